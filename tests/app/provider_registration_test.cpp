// The client's one registration function: every module's providers, once.
#include "app/provider_registration.h"
#include "core/providers/provider_container.h"
#include "core/realtime/realtime_sync_registry.h"
#include "shared/widgets/offline_banner/offline_banner_controller.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(ClientProviders, EveryModuleRegistersItsProvidersOnceAndASecondRegistrationFails)
{
    ProviderContainer container;
    registerClientProviders(container.registry());
    const QStringList names = container.registry().names();
    for (const char *name : {"themeStyle", "accentPreset", "ambientBackdrop", "themeMode", "nightModeSettings",
                             "cardOpacity", "chatBubbleStyle", "chatBackground"})
        EXPECT_TRUE(names.contains(name)) << name;
    EXPECT_THROW(registerClientProviders(container.registry()), DuplicateProviderError);
}

TEST(ClientProviders, EveryListTheOfflineBannerReloadsIsRegistered)
{
    // What a successful probe reloads, in order.
    const QStringList wanted{"orvaneList",   "notifications", "blueprintFavorites", "blueprintList", "taskList",
                             "taskOverview", "taskDetail",    "timeline",           "localHosts"};
    EXPECT_EQ(OfflineBannerController::refreshTargets(), wanted);
    ProviderContainer container;
    registerClientProviders(container.registry());
    // The notification centre and the local hosts are not part of this client yet.
    const QStringList notBuilt{"notifications", "localHosts"};
    for (const QString &target : wanted) {
        if (!notBuilt.contains(target)) {
            EXPECT_TRUE(RealtimeSyncRegistry::instance().hasTarget(target)) << target.toStdString();
        }
    }
}

} // namespace
} // namespace orvane
