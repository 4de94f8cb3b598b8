#pragma once

// The chat lists' controllers over the real fake service (see LiveFeatureTest).

#include "features/chat/application/chat_registration.h"
#include "features/live_feature_fixture.h"

namespace orvane::test {

class ChatListsTest : public LiveFeatureTest {
protected:
    void registerFeature(ProviderRegistry &registry) override { chat::registerChatProviders(registry); }
};

} // namespace orvane::test
