#include "app/startup.h"

#include "app/app_appearance.h"
#include "app/desktop_tray.h"
#include "app/frame_log.h"
#include "app/framework_errors.h"
#include "app/idle_heap_trim.h"
#include "app/provider_registration.h"
#include "app/single_instance.h"
#include "app/transfer_webrtc.h"
#include "app/window_placement.h"
#include "core/actions/action_state.h"
#include "core/auth/local_sign_out.h"
#include "features/orvanes/api/orvane_providers.h"

#include "core/diagnostics/perf_overlay.h"
#include "core/diagnostics/uncaught.h"
#include "core/logging/app_logger.h"
#include "core/logging/qt_message_routing.h"
#include "core/logging/startup_marks.h"
#include "core/media/push_bridge.h"
#include "core/offline/offline_cache.h"
#include "core/platform/platform_channels.h"
#include "core/platform_settings/platform_appearance.h"
#include "core/platform_settings/platform_haptics.h"
#include "core/providers/provider_container.h"
#include "core/storage/app_paths.h"
#include "core/storage/ui_prefs.h"
#include "core/wiring/native_channels.h"
#include "features/identity/presentation/avatar/profile_avatar_service.h"
#include "features/local_direct_bots/application/local_direct_demo_credential.h"
#include "features/local_direct_bots/application/local_direct_hall_runner.h"
#include "features/photo_annotate/api/photo_annotate_demo_folder.h"
#include "features/photo_annotate/api/photo_annotate_registration.h"
#include "shared/design/app_theme.h"
#include "shared/design/app_v2_palette.h"
#include "shared/design/motion/ambient_motion.h"
#include "shared/design/motion/haptics.h"
#include "shared/design/scene_graph_backend.h"
#include "shared/design/sticker_fonts.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <memory>

namespace orvane {
namespace {

// The push bookkeeping of a user whose session ended: no badge and no open
// conversation stay behind for the next account.
QCoro::Task<> forgetPushState(QString)
{
    auto badge = PushBridge::instance().setBadge(0);
    co_await badge;
    auto active = PushBridge::instance().setActiveConversation(std::nullopt);
    co_await active;
}

// Opens the log file, or stays on the console when there is no application folder.
void openLog()
{
    QString path;
    try {
        path = AppPaths::logFilePath();
    } catch (const StateError &) {
        AppLogger::instance().error(QStringLiteral("日志文件初始化失败（仅控制台输出）"));
        return;
    }
    AppLogger::bootstrap(path);
}

// The design layer's gates follow the desktop's settings.
void bindPlatformSettings()
{
    auto &appearance = PlatformAppearance::instance();
    AmbientMotion::setPlatformDisablesAnimations(appearance.disableAnimations().value());
    appearance.disableAnimations().subscribe(
        [](const bool &disable) { AmbientMotion::setPlatformDisablesAnimations(disable); });
    Haptics::setHandler([](Haptics::Kind kind) {
        switch (kind) {
        case Haptics::Kind::selectionClick:
            PlatformHaptics::play(PlatformHaptics::Kind::selectionClick);
            break;
        case Haptics::Kind::lightImpact:
            PlatformHaptics::play(PlatformHaptics::Kind::lightImpact);
            break;
        case Haptics::Kind::mediumImpact:
            PlatformHaptics::play(PlatformHaptics::Kind::mediumImpact);
            break;
        case Haptics::Kind::heavyImpact:
            PlatformHaptics::play(PlatformHaptics::Kind::heavyImpact);
            break;
        }
    });
}

} // namespace

int runClient(int argc, char **argv)
{
    StartupMarks::enableFromEnvironment();
    StartupMarks::mark("main");
    QGuiApplication app(argc, argv);
    StartupMarks::mark("gui-app");
    QGuiApplication::setApplicationName(QStringLiteral("orvane_client"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("岚驿"));
    // The decorations' own typefaces: names mapped onto the installed faces, no glyphs load here.
    registerStickerFonts();

    // One client per application folder: a second launch brings the first
    // window forward and leaves before it touches any file.
    std::unique_ptr<SingleInstance> instance;
    QString appDir;
    try {
        appDir = AppPaths::appSupportDirectory();
    } catch (const StateError &) {
        // No HOME: the log says so below, and there are no files to share.
    }
    // The application folder holds personal data: owner-only, even when an
    // earlier version created it with looser permissions.
    if (!appDir.isEmpty() && AppPaths::ensureAppSupportDirectory()) {
        instance = std::make_unique<SingleInstance>(appDir);
        switch (instance->acquire()) {
        case SingleInstance::Outcome::First:
            break;
        case SingleInstance::Outcome::Forwarded:
            return 0;
        case SingleInstance::Outcome::Failed:
            qCritical("orvane-client: another client holds %s but does not answer", qPrintable(appDir));
            return 1;
        }
    }

    openLog();
    if (instance) {
        if (const int removed = removeStaleTemporaryFiles(appDir); removed > 0)
            AppLogger::instance().info(QStringLiteral("已清理残留的临时文件 %1 个").arg(removed));
    }
    // The cache loads in the background; start-up never waits for it.
    spawnDetached(nullptr, OfflineCache::ensureLoaded(), "load the offline cache");
    PerfOverlay::load();
    LocalSignOut::add(QStringLiteral("push"), &forgetPushState);
    installQtMessageRouting();
    installTerminateLogging();
    installTransferPeerConnections();

    const auto nativeChannels = registerNativeChannels(ChannelRegistry::instance());
    photoannotate::registerPhotoAnnotateNativeChannel(ChannelRegistry::instance());
    bindPlatformSettings();
    AppTheme::installStyle();

    // The one root container: every service and piece of state lives in it.
    // Failures of page actions reach the user as the error toast.
    ActionFeedback::setErrorSink([](const std::exception_ptr &error) { OrvaneToast::error(error); });

    ProviderContainer container;
    registerClientProviders(container.registry());
    identity::useProfileAvatarService(container);
    useCurrentSpaceForAnnotations(container);
    localdirect::installLocalDirectDeviceSessions(container);
    localdirect::installLocalDirectBotsPresence(container);
    // The development service's demo on-device bot (make run).
    const Subscription demoBot =
        localdirect::adoptDemoCredential(container, qEnvironmentVariable("ORVANE_LOCAL_DIRECT_DEMO"));
    // The development run's photo folder for 相册标注 (make run).
    photoannotate::usePhotoAnnotateDemoFolder(container, qEnvironmentVariable("ORVANE_PHOTO_ANNOTATE_DEMO"));
    // The look follows the appearance preferences from the first frame on.
    AppAppearance appearance(container);
    chooseSceneGraphBackend();
    // Closing the window quits once the client has stopped what it runs
    // (the host daemon); the tray's channel outlives the window.
    DesktopTray tray;
    QQmlApplicationEngine engine;
    routeFrameworkErrors(engine);
    installQmlLoadLog(engine);
    engine.addImportPath(QStringLiteral("qrc:/")); // Qt 6.4 does not look for modules there itself
    container.exposeTo(engine);
    app.setQuitOnLastWindowClosed(false);
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &tray, [&tray] { tray.quitWhenReady(); });
    QObject::connect(&tray, &DesktopTray::readyToQuit, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    engine.setInitialProperties({{QStringLiteral("tray"), QVariant::fromValue(&tray)}});
    const std::shared_ptr<void> hostStateLog = installHostStateLog(container);
    StartupMarks::mark("engine");
    engine.load(QUrl(QStringLiteral("qrc:/Orvane/App/Main.qml")));
    if (engine.rootObjects().isEmpty()) {
        AppLogger::instance().error(QStringLiteral("主窗口加载失败"));
        AppLogger::instance().flush();
        return 1;
    }
    // The window comes up where it was left, on the screens there are now.
    std::unique_ptr<WindowPlacementKeeper> placement;
    if (auto *window = qobject_cast<QWindow *>(engine.rootObjects().constFirst())) {
        placement = std::make_unique<WindowPlacementKeeper>(
            window, appDir.isEmpty() ? QString() : appDir + QStringLiteral("/window_placement.json"));
        placement->restoreAndShow();
    }
    StartupMarks::mark("qml-loaded");
    if (auto *quick = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        quick && StartupMarks::enabled()) {
        auto once = std::make_shared<QMetaObject::Connection>();
        // Direct: the mark is taken on the render thread as the frame is swapped.
        *once = QObject::connect(
            quick, &QQuickWindow::frameSwapped, quick,
            [once] {
                StartupMarks::mark("first-frame");
                QObject::disconnect(*once);
            },
            Qt::DirectConnection);
    }
    if (auto *quickWindow = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst())) {
        appearance.attachWindow(quickWindow);
        installFrameLog(quickWindow);
        new IdleHeapTrim(quickWindow); // the window owns it
    }
    if (auto *window = qobject_cast<QWindow *>(engine.rootObjects().constFirst()); window && instance) {
        QObject::connect(instance.get(), &SingleInstance::raiseRequested, window, [window] {
            AppLogger::instance().info(QStringLiteral("再次启动：显示已打开的窗口"));
            if (window->windowStates() & Qt::WindowMinimized)
                window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
            window->show();
            window->raise();
            window->requestActivate();
        });
    }
    const int code = app.exec();
    if (placement)
        placement->save();
    // A change made right before quitting still reaches the disk.
    UiPrefs::flush();
    AppLogger::instance().flush();
    return code;
}

} // namespace orvane
