/*
 * Turns the message carried by a realtime event into a typed record by writing it out as JSON text
 * and parsing that again with the strict reader.
 */
#include "features/chat/api/chat_event_message.h"

#include "core/json/api_parsing.h"
#include "core/json/json_document.h"

#include <boost/json.hpp>

namespace orvane::chat {

std::optional<ChatMessage> parseEventMessage(const RealtimeChatEvent &event)
{
    if (!event.message)
        return std::nullopt;
    try {
        const JsonDocument doc = JsonDocument::parse(boost::json::serialize(*event.message));
        return ChatMessage::fromJson(jsonMap(doc.root(), "message"));
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace orvane::chat
