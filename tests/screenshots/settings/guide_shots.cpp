#include "guide_shots.h"

#include "core/platform/platform_channels.h"
#include "core/platform/setup_guide_channel.h"
#include "features/settings/api/settings_face.h"
#include "support/page/page_harness.h"

namespace orvane::screenshots {

namespace {

QVariantMap statusOf(bool fromDiskImage)
{
    if (fromDiskImage)
        return {{QStringLiteral("isRunningFromDmg"), true},
                {QStringLiteral("isInApplications"), false},
                {QStringLiteral("microphone"), QStringLiteral("notDetermined")},
                {QStringLiteral("notifications"), QStringLiteral("granted")},
                {QStringLiteral("localNetwork"), QStringLiteral("requested")},
                {QStringLiteral("fullDiskAccess"), QStringLiteral("optional")}};
    return {{QStringLiteral("isRunningFromDmg"), false},
            {QStringLiteral("isInApplications"), true},
            {QStringLiteral("microphone"), QStringLiteral("granted")},
            {QStringLiteral("notifications"), QStringLiteral("granted")},
            {QStringLiteral("localNetwork"), QStringLiteral("granted")},
            {QStringLiteral("fullDiskAccess"), QStringLiteral("granted")}};
}

QCoro::Task<QVariant> answerFromDiskImage(QString method, QVariantMap)
{
    co_return method == u"getStatus" ? QVariant(statusOf(true)) : QVariant(true);
}

QCoro::Task<QVariant> answerInstalled(QString method, QVariantMap)
{
    co_return method == u"getStatus" ? QVariant(statusOf(false)) : QVariant(true);
}

} // namespace

void prepareSetupGuideFromDiskImage(test::PageHarness &page)
{
    settings::registerSettingsProviders(page.container().registry());
    ChannelRegistry::instance().setMethodHandler(setupguide::channelName(), &answerFromDiskImage);
}

QVariantMap setupGuideLaunchProperties(test::PageHarness &)
{
    return {{QStringLiteral("showStartButton"), true}};
}

void prepareSetupGuideInstalled(test::PageHarness &page)
{
    settings::registerSettingsProviders(page.container().registry());
    ChannelRegistry::instance().setMethodHandler(setupguide::channelName(), &answerInstalled);
}

} // namespace orvane::screenshots
