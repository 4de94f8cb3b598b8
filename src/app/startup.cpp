#include "app/startup.h"

#include "core/diagnostics/perf_overlay.h"
#include "core/diagnostics/uncaught.h"
#include "core/logging/app_logger.h"
#include "core/logging/qt_message_routing.h"
#include "core/storage/app_paths.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

namespace orvane {
namespace {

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
    // The application folder holds personal data: owner-only, even when an
    // earlier version created it with looser permissions.
    AppPaths::ensureAppSupportDirectory();
    AppLogger::bootstrap(path);
}

} // namespace

int runClient(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("orvane_client"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("岚驿"));

    openLog();
    PerfOverlay::load();
    installQtMessageRouting();
    installTerminateLogging();

    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/Orvane/App/qml/Main.qml")));
    if (engine.rootObjects().isEmpty()) {
        AppLogger::instance().error(QStringLiteral("主窗口加载失败"));
        AppLogger::instance().flush();
        return 1;
    }
    const int code = app.exec();
    AppLogger::instance().flush();
    return code;
}

} // namespace orvane
