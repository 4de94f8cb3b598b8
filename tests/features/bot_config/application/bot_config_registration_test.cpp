// The feature's registration enters its providers on a fresh container.
#include "core/providers/provider.h"
#include "features/bot_config/application/bot_config_registration.h"

#include <gtest/gtest.h>

namespace orvane::botconfig {
namespace {

TEST(BotConfigRegistration, RegistersOnAFreshContainer)
{
    ProviderContainer container;
    EXPECT_NO_THROW(registerBotConfigProviders(container.registry()));
}

} // namespace
} // namespace orvane::botconfig
