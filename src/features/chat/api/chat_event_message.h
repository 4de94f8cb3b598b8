#pragma once

#include "core/realtime/realtime_events.h"
#include "features/chat/api/chat_models.h"

#include <optional>

namespace orvane::chat {

// The message of a realtime event as a record, or none when it is absent or
// does not read.
std::optional<ChatMessage> parseEventMessage(const RealtimeChatEvent &event);

} // namespace orvane::chat
