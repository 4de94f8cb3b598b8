// The client's one registration function: every module's providers, once.
#include "app/provider_registration.h"
#include "core/providers/provider_container.h"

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

} // namespace
} // namespace orvane
