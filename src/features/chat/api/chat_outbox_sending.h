#pragma once

// The chat's sending of messages left unsent, as a value other features
// watch: while something watches it, what the signed-in user's outbox holds
// goes out at start, at sign-in and whenever the realtime connection
// returns, whatever page is open. Its value is how many are on their way.

#include "core/providers/provider.h"

namespace orvane::chat {

extern const Provider<int> chatOutboxSendingProvider;

} // namespace orvane::chat
