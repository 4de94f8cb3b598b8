/*
 * Decides at launch whether to open the macOS permission guide, and reads the permission status
 * that both this decision and the guide's own page use. The status is read first, then the seen
 * mark is checked and written, and only then is the page pushed.
 */
#include "features/settings/api/macos_setup_guide.h"

#include "core/logging/app_logger.h"
#include "core/platform/platform_channels.h"
#include "core/storage/ui_prefs.h"
#include "features/settings/application/guide/macos_setup_guide_controller.h"
#include "shared/widgets/route/engine_components.h"
#include "shared/widgets/route/orvane_modal_requests.h"
#include "shared/widgets/route/orvane_navigator.h"
#include "shared/widgets/route/orvane_promise.h"

#include <QQmlEngine>
#include <exception>

namespace orvane::settings {

QCoro::Task<std::optional<MacOsSetupStatus>> MacOsSetupGuide::fetchStatus(QString channel)
{
    try {
        const QVariant answer = co_await ChannelRegistry::instance().invokeMethod(channel, QStringLiteral("getStatus"));
        // The conversion sits inside the try as well, so an exception from it also ends as "no
        // status".
        co_return MacOsSetupStatus::fromMap(answer);
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<> MacOsSetupGuide::maybeShowOnLaunch(QPointer<QQuickItem> context)
{
    const std::optional<MacOsSetupStatus> status = co_await fetchStatus();
    // The item may be destroyed while the coroutine is suspended, so the pointer is tested again
    // after each wait that comes before its use.
    if (!context)
        co_return;
    // Running from the disk image shows the guide even when it was seen before. A failed read
    // counts as not running from it, which leaves the decision to the seen mark.
    const bool fromDiskImage = status && status->isRunningFromDmg;
    if (!fromDiskImage && UiPrefs::readMacOsSetupGuideSeen())
        co_return;
    try {
        co_await UiPrefs::writeMacOsSetupGuideSeen(true);
    } catch (const std::exception &e) {
        // Shown all the same; the next launch may show it again.
        AppLogger::instance().warn(QStringLiteral("权限引导的记录写入失败：%1").arg(QString::fromUtf8(e.what())));
    }
    if (!context)
        co_return;
    OrvaneNavigator *navigator = OrvaneNavigator::of(context);
    QQmlComponent *page = engineComponent(qmlEngine(context), QUrl(pageUrl));
    if (!navigator || !page)
        co_return;
    QPointer<OrvanePromise> closed =
        navigator->orvaneRoute(page, routeName,
                               {{QStringLiteral("initialStatus"), QVariant::fromValue(MacOsSetupInitialStatus(status))},
                                {QStringLiteral("showStartButton"), true}});
    co_await awaitModal(closed);
}

} // namespace orvane::settings
