#pragma once

#include "core/providers/provider_registry.h"

namespace orvane::chat {

// Every provider of the chat feature: the conversation list and unread
// totals, pins, the social state and the bots' activities, the room.
void registerChatProviders(ProviderRegistry &registry);

} // namespace orvane::chat
