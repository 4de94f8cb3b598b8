/*
 * Runs the automatic and the manual update check, holds the release they find and drives its
 * prompt. Both checks read the running build from the media bridge, ask the repository about it
 * and end in presentRelease, which stores the release and signals the prompt host. The prompt's
 * texts are computed from that stored release at every read. The controller may be destroyed while
 * a coroutine is suspended, so the coroutines hold a QPointer to it and test that before touching
 * it again.
 */
#include "features/app_update/api/app_update_controller.h"

#include "core/actions/action_state.h"
#include "core/errors/api_exception.h"
#include "core/media/media_bridge_exception.h"
#include "core/providers/provider_registry.h"
#include "core/storage/ui_prefs.h"
#include "core/time/clock.h"
#include "core/wiring/media_bridge_provider.h"
#include "features/app_update/data/app_update_repository.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QDateTime>
#include <QPointer>

namespace orvane::appupdate {

namespace {

// Takes the time from the shared Clock, so that later() writes the end of a snooze and
// automaticCheck() compares it by the same clock.
QDateTime nowUtc()
{
    const qint64 ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::instance().now().time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

} // namespace

// The notifier's own value is a constant 0; what the prompt shows travels through the properties
// and their signals.
int AppUpdateController::build(Ref &ref)
{
    (void)ref;
    return 0;
}

QCoro::Task<> AppUpdateController::automaticCheck()
{
    QPointer<AppUpdateController> self(this);
    // Both services are fetched before the first suspension, because ref() is reached through the
    // controller, which may be gone on resuming.
    const auto media = ref().read(mediaBridgeProvider);
    const auto repository = ref().read(appUpdateRepositoryProvider);
    const AppInfo info = co_await media->appInfo();
    if (!self || info.build < 1)
        co_return;
    const AppReleaseInfo release = co_await repository->check(info);
    // The open flag is tested only now, after the awaits, since a manual check may have opened a
    // prompt in the meantime.
    if (!self || !release.updateAvailable || self->m_promptOpen)
        co_return;
    const auto snooze = UiPrefs::readUpdateSnooze();
    // A mandatory release ignores the snooze. Otherwise build 42, put off at 10:00, stays quiet
    // until 10:00 the next day, while build 43 prompts at once.
    if (!release.mandatory && snooze && isSnoozed(release, snooze->build, snooze->until, nowUtc()))
        co_return;
    self->presentRelease(release, info.label());
}

QCoro::Task<> runAutomaticUpdateCheck(QPointer<AppUpdateController> controller)
{
    if (controller)
        co_await controller->automaticCheck();
}

void AppUpdateController::manualCheck()
{
    if (m_promptOpen)
        return;
    spawnDetached(this, runManual(), "update check");
}

QCoro::Task<> AppUpdateController::runManual()
{
    QPointer<AppUpdateController> self(this);
    const auto media = ref().read(mediaBridgeProvider);
    const auto repository = ref().read(appUpdateRepositoryProvider);
    AppInfo info;
    try {
        info = co_await media->appInfo();
    } catch (...) {
        // A failed bridge call does not end the manual check; it goes on with a default AppInfo,
        // which then meets the same build test.
        info = AppInfo{};
    }
    if (!self)
        co_return;
    if (info.build < 1) {
        emit self->infoRequested(QStringLiteral("当前设备暂不支持在线更新"),
                                 QStringLiteral("当前版本：") + info.label());
        co_return;
    }
    try {
        const AppReleaseInfo release = co_await repository->check(info);
        if (!self)
            co_return;
        if (!release.updateAvailable) {
            emit self->infoRequested(QStringLiteral("已是最新版本"), QStringLiteral("当前版本：") + info.label());
            co_return;
        }
        self->presentRelease(release, info.label());
    } catch (const ApiException &e) {
        if (!self)
            co_return;
        if (e.code() == QLatin1String("NOT_FOUND"))
            emit self->infoRequested(QStringLiteral("暂时无法检查更新"),
                                     QStringLiteral("服务器尚未开启版本检查，请稍后再试。"));
        else
            OrvaneToast::error(e);
    }
}

void AppUpdateController::presentRelease(AppReleaseInfo release, QString appLabel)
{
    m_release = std::move(release);
    m_appLabel = std::move(appLabel);
    m_promptOpen = true;
    setError({});
    // The release, label, flag and error are all set before a signal goes out, and promptChanged
    // comes first, so bindings can already read the new release when the host is asked to show it.
    emit promptChanged();
    emit promptRequested();
}

void AppUpdateController::promptClosed()
{
    if (!m_promptOpen)
        return;
    // Only the flag falls. The release stays stored, so the prompt's texts remain readable while
    // it disappears.
    m_promptOpen = false;
    emit promptChanged();
}

void AppUpdateController::later()
{
    // The snooze is keyed on the build number, so a release without one is closed without being
    // put off.
    if (m_release && m_release->latestBuild && !m_release->mandatory) {
        const QDateTime until = nowUtc().addSecs(24 * 3600);
        spawnDetached(this, UiPrefs::writeUpdateSnooze(*m_release->latestBuild, until), "store the update snooze");
    }
    // This only asks the host to close; m_promptOpen stays true until the host reports
    // promptClosed().
    if (!mandatory())
        emit closeRequested();
}

void AppUpdateController::download()
{
    setError({});
    if (!m_release)
        return;
    const QString address = downloadAddress(*m_release, QString::fromLatin1(productWebsite));
    const DownloadTarget target = checkDownloadAddress(address);
    if (!target.allowed) {
        setError(target.error);
        return;
    }
    spawnDetached(this, openAddress(address), "open the download address");
}

QCoro::Task<> AppUpdateController::openAddress(QString address)
{
    QPointer<AppUpdateController> self(this);
    const auto media = ref().read(mediaBridgeProvider);
    try {
        co_await media->openUrl(address);
    } catch (const MediaBridgeException &e) {
        if (self)
            self->setError(e.message());
    }
}

void AppUpdateController::setError(const QString &text)
{
    if (text == m_error)
        return;
    m_error = text;
    emit errorChanged();
}

QString AppUpdateController::promptTitle() const
{
    return m_release ? updatePromptTitle(*m_release) : QString();
}

QString AppUpdateController::promptSubtitle() const
{
    return m_release ? updatePromptSubtitle(*m_release, m_appLabel) : QString();
}

QString AppUpdateController::notes() const
{
    return m_release ? m_release->notes.trimmed() : QString();
}

QString AppUpdateController::sizeLine() const
{
    return m_release ? updateSizeLine(*m_release) : QString();
}

QString AppUpdateController::downloadHost() const
{
    if (!m_release)
        return {};
    // Makes the same choice and check as download(), so the host shown is that of the address the
    // button would open; a refused address gives an empty host.
    return checkDownloadAddress(downloadAddress(*m_release, QString::fromLatin1(productWebsite))).host;
}

// The name checks make a repeated call harmless and leave a provider already registered under the
// same name in place.
void registerAppUpdateProviders(ProviderRegistry &registry)
{
    if (!registry.contains(appUpdateRepositoryProvider.name()))
        registry.add(appUpdateRepositoryProvider);
    if (!registry.contains(appUpdateProvider.name()))
        registry.add(appUpdateProvider);
}

} // namespace orvane::appupdate
