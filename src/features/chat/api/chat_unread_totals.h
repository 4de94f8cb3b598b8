#pragma once

// The chat's unread totals (messages and friend requests) as a value other
// features watch: the same figures the messages tab's badge shows, kept by
// the chat's own unread controller.

#include "core/providers/async_value.h"
#include "core/providers/provider.h"
#include "features/chat/api/conversation_models.h"

namespace orvane::chat {

extern const Provider<AsyncValue<ChatUnread>> chatUnreadTotalsProvider;

} // namespace orvane::chat
