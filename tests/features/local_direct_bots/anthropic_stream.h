/*
 * Builds the bytes of a streamed model answer: sseEvent frames one JSON object as a server-sent
 * event, and anthropicStream joins such events in protocol order, from message_start through one
 * text block to message_stop. Both are pure functions with no state between calls.
 */
#pragma once

// A model provider's answer as the Anthropic messages API streams it, for
// the fake model provider of the on-device bot tests.

#include <QByteArray>
#include <QStringList>
#include <boost/json.hpp>

namespace orvane::test {

// The object must hold a string under "type", or the access throws. {"type":"message_stop"}
// becomes an event line, a data line with the whole object and the blank line that ends the event.
inline QByteArray sseEvent(const boost::json::object &data)
{
    return "event: " + QByteArray::fromStdString(std::string(data.at("type").as_string())) +
           "\ndata: " + QByteArray::fromStdString(boost::json::serialize(data)) + "\n\n";
}

// An Anthropic messages stream of the given text pieces.
inline QByteArray anthropicStream(const QStringList &pieces, const char *stopReason = "end_turn", bool usage = true)
{
    QByteArray out;
    boost::json::object start{{"type", "message_start"},
                              {"message",
                               {{"id", "msg_1"},
                                {"type", "message"},
                                {"role", "assistant"},
                                {"content", boost::json::array{}},
                                {"model", "claude-sonnet-4-5"}}}};
    if (usage)
        start["message"].as_object()["usage"] = {{"input_tokens", 120}, {"output_tokens", 1}};
    out += sseEvent(start);
    out +=
        sseEvent({{"type", "content_block_start"}, {"index", 0}, {"content_block", {{"type", "text"}, {"text", ""}}}});
    // One delta for each piece, so the caller decides where the text is split; an empty list gives
    // a block that opens and closes without text.
    for (const QString &p : pieces)
        out += sseEvent({{"type", "content_block_delta"},
                         {"index", 0},
                         {"delta", {{"type", "text_delta"}, {"text", p.toStdString()}}}});
    out += sseEvent({{"type", "content_block_stop"}, {"index", 0}});
    boost::json::object delta{{"type", "message_delta"}, {"delta", {{"stop_reason", stopReason}}}};
    // Differs from the 1 in message_start, so a test can tell which count a reader kept. With
    // usage false both are left out.
    if (usage)
        delta["usage"] = {{"output_tokens", 900}};
    out += sseEvent(delta);
    out += sseEvent({{"type", "message_stop"}});
    return out;
}

} // namespace orvane::test
