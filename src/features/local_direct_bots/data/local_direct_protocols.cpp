/*
 * Turns a bot, its messages and a system prompt into one streamed HTTP request, and turns the
 * events of the reply into deltas for a sink. buildStreamRequest checks the key, then picks
 * endpoint, body builder and key header by provider; each builder fills a JSON tree and ends in
 * ImageSplices::write. On the way back makeEventHandler supplies the handler for the protocol,
 * which takes parsed events through handle and then one finish call at the end of the body. The
 * Anthropic and Gemini handlers hold token counts until that call, so a handler serves a single
 * stream.
 */
#include "features/local_direct_bots/data/local_direct_protocols.h"

#include "core/json/json_write.h"
#include "features/local_direct_bots/api/local_direct_endpoints.h"

#include <boost/json.hpp>

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace orvane::localdirect {

namespace json = boost::json;

namespace {

json::string str(const QString &s)
{
    // The size is passed along with the pointer, so a NUL inside the text does not cut it.
    // json::string copies the bytes, so utf8 may go out of scope on return.
    const QByteArray utf8 = s.toUtf8();
    return json::string(json::string_view(utf8.constData(), size_t(utf8.size())));
}

QString qstr(const json::string &s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// An absent key and a value of another type both give nullptr, so callers need one check. The
// pointer looks into `o` and is valid only while `o` lives unchanged.
const json::object *objectAt(const json::object &o, std::string_view key)
{
    const json::value *v = o.if_contains(key);
    return v && v->is_object() ? &v->get_object() : nullptr;
}

// A JSON null also gives nullptr, so "finish_reason": null reads the same as no finish_reason at
// all.
const json::string *stringAt(const json::object &o, std::string_view key)
{
    const json::value *v = o.if_contains(key);
    return v && v->is_string() ? &v->get_string() : nullptr;
}

// Guards the later *img.base64Data: the builders dereference it only after this test has passed.
bool hasData(const LocalDirectImageAttachment &img)
{
    return img.base64Data && !img.base64Data->isEmpty();
}

// The images of one request body. Each goes into the JSON tree as a short
// marker, and its base64 text is copied once, straight from the record into
// the written body in the marker's place, instead of through UTF-8 strings,
// the tree and the writer. The marker carries a random tag, so no text of the
// conversation can stand for it; a text that is not plain base64 goes the
// ordinary way, escaped by the writer.
class ImageSplices {
public:
    ImageSplices() : m_tag(QByteArray::number(QRandomGenerator::system()->generate64(), 36) + "I") {}

    // The image data as a JSON string value, after `prefix`.
    json::string data(const QString &base64, const QString &prefix = {})
    {
        // The prefix is joined to the text here because the whole string then passes through the
        // writer and gets escaped as one value.
        if (!isPlainBase64(base64))
            return str(prefix + base64);
        // The index is taken before the push_back below, so it equals the slot the pointer is
        // about to fill.
        const QByteArray marker = "\x01" + m_tag + QByteArray::number(m_parts.size()) + "\x02";
        // Only the address is kept. The string must stay alive and unchanged until write() has
        // run, which holds in the builders because they write before returning and take the
        // messages by const reference.
        m_parts.push_back(&base64);
        const QByteArray head = prefix.toUtf8() + marker;
        return json::string(json::string_view(head.constData(), size_t(head.size())));
    }
    // Needs image data to be present; callers test hasData first. For image/png the tree receives
    // "data:image/png;base64," followed by the marker, and the prefix is escaped by the writer as
    // usual.
    json::string dataUri(const LocalDirectImageAttachment &img)
    {
        return data(*img.base64Data, QStringLiteral("data:") + img.mimeType + QStringLiteral(";base64,"));
    }

    // Replaces the markers in the written text with the image data. The number inside a marker
    // picks the image, so the order in which markers turn up in the text does not matter, and
    // write() can run again with the same result.
    QByteArray write(const json::object &body) const
    {
        const std::string text = writeJson(body);
        if (m_parts.empty())
            return QByteArray(text.data(), qsizetype(text.size()));
        // The writer escapes the markers' control characters as \u0001 and \u0002.
        const std::string open = "\\u0001" + m_tag.toStdString();
        const std::string close = "\\u0002";
        // Text plus all images is slightly more than needed, since the markers drop out. The one
        // reservation therefore covers the result and large images are not moved by regrowth.
        qsizetype total = qsizetype(text.size());
        for (const QString *part : m_parts)
            total += part->size();
        QByteArray out;
        out.reserve(total);
        size_t at = 0;
        while (true) {
            const size_t found = text.find(open, at);
            if (found == std::string::npos)
                break;
            const size_t digits = found + open.size();
            const size_t end = text.find(close, digits);
            if (end == std::string::npos)
                break;
            const size_t index = size_t(std::stoul(text.substr(digits, end - digits)));
            out.append(text.data() + at, qsizetype(found - at));
            appendLatin1(out, *m_parts.at(index));
            at = end + close.size();
        }
        // Copies what follows the last marker; without it the body would lose its closing quotes
        // and brackets.
        out.append(text.data() + at, qsizetype(text.size() - at));
        return out;
    }

private:
    // Checks the alphabet only, not length or padding, because the point is that the text needs no
    // escaping and is one byte per character. The URL-safe characters - and _, and line breaks,
    // fail the test.
    static bool isPlainBase64(const QString &text)
    {
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (!((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+' || u == '/' ||
                  u == '='))
                return false;
        }
        return true;
    }
    // Keeps the low byte of each UTF-16 unit, which is right only for text that passed
    // isPlainBase64. One unit becomes one byte, which the size sum in write() relies on.
    static void appendLatin1(QByteArray &out, const QString &text)
    {
        const qsizetype from = out.size();
        out.resize(from + text.size());
        // Taken after the resize, because resizing may move the buffer and leave an earlier
        // pointer dangling.
        char *to = out.data() + from;
        const char16_t *src = reinterpret_cast<const char16_t *>(text.constData());
        for (qsizetype i = 0; i < text.size(); ++i)
            to[i] = char(src[i]);
    }

    QByteArray m_tag;
    // Not owned. The position in this vector is the number written in the marker.
    std::vector<const QString *> m_parts;
};

// std::clamp needs low <= high. With low 512, a bot set to 100 sends 512.
qint64 outputLimit(const LocalDirectBot &bot, qint64 low, qint64 high)
{
    return std::clamp(bot.maxOutputTokens, low, high);
}

// OpenAI effort wire values: max is sent as high.
QString openAiEffort(BotByokReasoningEffort e)
{
    return e == BotByokReasoningEffort::max ? QStringLiteral("high") : bots::reasoningEffortWire(e);
}

// Wraps token counts in a piece of their own; its other fields keep their defaults, so a receiver
// must not expect text in it.
LocalDirectStreamDelta usageDelta(const LocalDirectTurnUsage &u)
{
    LocalDirectStreamDelta d;
    d.usage = u;
    return d;
}

// Fallback error text: when a provider's error event has no message, the user still gets the event
// itself as JSON.
QString renderEvent(const json::object &event)
{
    return QString::fromStdString(writeJson(event));
}

} // namespace

// Takes nullptr so that the result of if_contains can be passed straight in. A number sent as a
// string counts as 0.
qint64 usageCount(const json::value *v)
{
    if (!v)
        return 0;
    if (v->is_int64())
        return v->get_int64();
    // Boost parses integers beyond the signed range as uint64. They are capped at INT64_MAX, since
    // a plain cast would turn them negative.
    if (v->is_uint64())
        return qint64(std::min<std::uint64_t>(v->get_uint64(), std::uint64_t(INT64_MAX)));
    if (v->is_double()) {
        const double d = v->get_double();
        // Converting a double outside the qint64 range is undefined behaviour, so NaN, infinities
        // and magnitudes above 9e18 give 0 before the cast. A value such as 12.9 gives 12.
        if (!std::isfinite(d) || std::fabs(d) > 9e18)
            return 0;
        return qint64(std::trunc(d));
    }
    return 0;
}

// The first match wins and case is ignored, as HTTP header names require. A missing header and one
// with an empty value both return an empty array.
QByteArray LocalDirectHttpRequest::header(const QByteArray &name) const
{
    for (const auto &[k, v] : headers) {
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    }
    return {};
}

LocalDirectProtocol protocolOf(LocalDirectProvider provider)
{
    // The two Google providers differ in their endpoint but share one body and event format, hence
    // one protocol.
    switch (provider) {
    case LocalDirectProvider::deepseek:
        return LocalDirectProtocol::deepseek;
    case LocalDirectProvider::openaiResponses:
        return LocalDirectProtocol::openaiResponses;
    case LocalDirectProvider::openaiCompatible:
        return LocalDirectProtocol::openaiCompatible;
    case LocalDirectProvider::anthropic:
        return LocalDirectProtocol::anthropic;
    case LocalDirectProvider::googleGemini:
    case LocalDirectProvider::googleVertex:
        return LocalDirectProtocol::gemini;
    }
    // Reached only by a value that no case lists. Leaving out a default label lets compilers warn
    // when a new provider has no case.
    return LocalDirectProtocol::deepseek;
}

// ---- error texts ----

QString extractErrorMessage(const QByteArray &body, int status)
{
    const QString prefix = QStringLiteral("模型接口返回 HTTP %1").arg(status);
    // With an error_code, parse reports bad JSON instead of throwing, so an HTML or plain text
    // error page simply falls through to the raw text below.
    boost::system::error_code ec;
    const json::value v = json::parse(json::string_view(body.constData(), size_t(body.size())), ec);
    if (!ec && v.is_object()) {
        const json::object &o = v.get_object();
        // The nested error.message is tried before a top-level message. An "error" that is a plain
        // string is not an object, so it ends in the raw text unless a top-level message exists.
        if (const json::object *err = objectAt(o, "error"))
            if (const json::string *m = stringAt(*err, "message"))
                return prefix + QStringLiteral("：") + qstr(*m);
        if (const json::string *m = stringAt(o, "message"))
            return prefix + QStringLiteral("：") + qstr(*m);
    }
    const QString text = QString::fromUtf8(body).trimmed();
    if (text.isEmpty())
        return prefix;
    // Counts UTF-16 units after trimming: a 200-unit page is shown as its first 160 units and an
    // ellipsis, while one of exactly 160 is shown whole.
    if (text.size() > 160)
        return prefix + QStringLiteral("：") + text.left(160) + QStringLiteral("…");
    return prefix + QStringLiteral("：") + text;
}

// Prefers "message", then "type", and skips blank ones: {"message":" ","type":"overloaded_error"}
// gives overloaded_error. A value with no usable text, such as {"code":429}, comes back as its
// JSON, so the result still tells something.
QString inlineErrorMessage(const json::value &value)
{
    if (value.is_object()) {
        const json::object &o = value.get_object();
        for (const char *key : {"message", "type"}) {
            if (const json::string *s = stringAt(o, key)) {
                const QString t = qstr(*s).trimmed();
                if (!t.isEmpty())
                    return t;
            }
        }
    } else if (value.is_string()) {
        const QString t = qstr(value.get_string()).trimmed();
        if (!t.isEmpty())
            return t;
    }
    return QString::fromStdString(writeJson(value));
}

// ---- Anthropic messages (and DeepSeek) ----

qint64 anthropicThinkingBudget(BotByokReasoningEffort effort, bool deepSeek)
{
    // DeepSeek gets twice the Anthropic budget at each level. Off leaves the switch and returns 0,
    // which both callers read as no thinking budget.
    switch (effort) {
    case BotByokReasoningEffort::low:
        return deepSeek ? 4096 : 2048;
    case BotByokReasoningEffort::high:
        return deepSeek ? 16384 : 8192;
    case BotByokReasoningEffort::max:
        return deepSeek ? 32768 : 16384;
    case BotByokReasoningEffort::off:
        break;
    }
    return 0;
}

qint64 anthropicMaxTokens(const LocalDirectBot &bot, bool deepSeek)
{
    const qint64 limit = outputLimit(bot, 512, kMaxOutputTokens);
    // The thinking budget counts against max_tokens and has to be smaller than it. A limit at or
    // below the budget is therefore raised to budget + 4096: high effort on Anthropic with a limit
    // of 4096 or 8192 sends 8192 + 4096 = 12288, while a limit of 10000 stays.
    const qint64 budget = anthropicThinkingBudget(bot.reasoningEffort, deepSeek);
    if (budget > 0 && limit <= budget)
        return std::min<qint64>(budget + 4096, 65536);
    return limit;
}

// Builds the Messages API body for both Anthropic and DeepSeek; the deepSeek flag selects the
// points where they differ. The out-parameter reports whether any image went out as a file id,
// which the caller needs for its headers.
QByteArray buildAnthropicBody(const LocalDirectBot &bot, bool deepSeek, const QList<LocalDirectMessage> &messages,
                              const QString &systemPrompt, bool *usesUploadedFile)
{
    ImageSplices images;
    const qint64 budget = anthropicThinkingBudget(bot.reasoningEffort, deepSeek);
    bool fileRefs = false;
    // boost::json::object keeps insertion order, so the order of these assignments sets the order
    // of the members in the tree.
    json::object body;
    body["model"] = str(requestModel(bot));
    body["max_tokens"] = anthropicMaxTokens(bot, deepSeek);
    body["stream"] = true;
    if (!systemPrompt.isEmpty()) {
        if (deepSeek) {
            body["system"] = str(systemPrompt);
        } else {
            // cache_control can be attached to a content block but not to a bare string, so the
            // Anthropic system prompt is sent as an array of one block.
            json::object block{{"type", "text"}, {"text", str(systemPrompt)}};
            block["cache_control"] = json::object{{"type", "ephemeral"}};
            body["system"] = json::array{std::move(block)};
        }
    }
    // For DeepSeek, off is stated explicitly; for Anthropic the thinking member is simply left
    // out.
    if (deepSeek && bot.reasoningEffort == BotByokReasoningEffort::off)
        body["thinking"] = json::object{{"type", "disabled"}};
    if (budget > 0)
        body["thinking"] = json::object{{"type", "enabled"}, {"budget_tokens", budget}};
    if (deepSeek && bot.reasoningEffort != BotByokReasoningEffort::off)
        body["output_config"] = json::object{{"effort", str(bots::reasoningEffortWire(bot.reasoningEffort))}};
    // Temperature goes out only with reasoning off, because Anthropic's extended thinking does not
    // accept a changed temperature. The test is for presence, so a temperature of 0 is still sent.
    if (bot.reasoningEffort == BotByokReasoningEffort::off && bot.temperature)
        body["temperature"] = *bot.temperature;

    json::array list;
    list.reserve(size_t(messages.size()));
    for (const LocalDirectMessage &m : messages) {
        json::array blocks;
        // Thinking goes first, since the API expects it ahead of the text it led to. Trimming
        // serves only the blank test; the reasoning is sent exactly as stored, because a signature
        // belongs to the exact text. Unsigned reasoning is sent to DeepSeek and dropped for
        // Anthropic, which requires a signature.
        if (m.isAssistant() && !m.reasoning.trimmed().isEmpty()) {
            if (m.reasoningSignature && !m.reasoningSignature->isEmpty())
                blocks.push_back(json::object{
                    {"type", "thinking"}, {"thinking", str(m.reasoning)}, {"signature", str(*m.reasoningSignature)}});
            else if (deepSeek)
                blocks.push_back(json::object{{"type", "thinking"}, {"thinking", str(m.reasoning)}});
        }
        if (!m.isAssistant()) {
            for (const LocalDirectImageAttachment &img : m.images) {
                // For DeepSeek an uploaded file id wins over inline data, which keeps the image
                // out of the body. An image with neither a file id nor data adds no block.
                if (deepSeek && img.deepSeekFileId && !img.deepSeekFileId->isEmpty()) {
                    fileRefs = true;
                    blocks.push_back(json::object{
                        {"type", "image"},
                        {"source", json::object{{"type", "file"}, {"file_id", str(*img.deepSeekFileId)}}}});
                } else if (hasData(img)) {
                    blocks.push_back(json::object{{"type", "image"},
                                                  {"source", json::object{{"type", "base64"},
                                                                          {"media_type", str(img.mimeType)},
                                                                          {"data", images.data(*img.base64Data)}}}});
                }
            }
        }
        // Keeps every message at one block or more: an empty message becomes a single space, while
        // an image without text needs no filler.
        if (!m.content.isEmpty() || blocks.empty())
            blocks.push_back(
                json::object{{"type", "text"}, {"text", str(m.content.isEmpty() ? QStringLiteral(" ") : m.content)}});
        list.push_back(json::object{{"role", str(m.role)}, {"content", std::move(blocks)}});
    }
    if (!deepSeek && list.size() >= 2) {
        // A cache mark covers the prompt up to and including its block. Set on the message before
        // the newest one, it covers the earlier conversation: with three messages, index 1 is
        // marked. back() has an element because of the one-block rule above.
        json::array &blocks = list[list.size() - 2].get_object()["content"].get_array();
        blocks.back().get_object()["cache_control"] = json::object{{"type", "ephemeral"}};
    }
    // The move empties `list`, so the cache mark has to be set before it.
    body["messages"] = std::move(list);
    if (usesUploadedFile)
        *usesUploadedFile = fileRefs;
    return images.write(body);
}

namespace {

// Gathers token counts over several events and reports them once in finish. The counts are not
// reset, so a second stream through the same object would start with the first one's numbers.
// Event types without a branch are ignored.
class AnthropicHandler final : public ProtocolEventHandler {
public:
    void handle(const json::object &event, const DeltaSink &sink) override
    {
        const json::string *type = stringAt(event, "type");
        if (!type)
            return;
        if (*type == "message_start") {
            const json::object *message = objectAt(event, "message");
            const json::object *usage = message ? objectAt(*message, "usage") : nullptr;
            if (!usage)
                return;
            m_input = usageCount(usage->if_contains("input_tokens"));
            m_cacheRead = usageCount(usage->if_contains("cache_read_input_tokens"));
            m_cacheCreation = usageCount(usage->if_contains("cache_creation_input_tokens"));
            // Output counts in the stream are running totals, so the larger is kept rather than a
            // sum: 1 at the start and 57 later give 57, not 58.
            m_output = std::max(m_output, usageCount(usage->if_contains("output_tokens")));
            m_seen = true;
        } else if (*type == "message_delta") {
            if (const json::object *usage = objectAt(event, "usage")) {
                m_output = std::max(m_output, usageCount(usage->if_contains("output_tokens")));
                // Overwrites a count only when the event really carries a number. Calling
                // usageCount directly would turn a missing member into 0 and wipe the value from
                // message_start.
                const auto replace = [usage](const char *key, qint64 &into) {
                    const json::value *v = usage->if_contains(key);
                    if (v && v->is_number())
                        into = usageCount(v);
                };
                replace("input_tokens", m_input);
                replace("cache_read_input_tokens", m_cacheRead);
                replace("cache_creation_input_tokens", m_cacheCreation);
                m_seen = true;
            }
            // Why the reply stopped: a reply cut at max tokens must not pass
            // for a complete one.
            if (const json::object *delta = objectAt(event, "delta"))
                if (const json::string *reason = stringAt(*delta, "stop_reason")) {
                    // Sent at once, so the finish reason reaches the sink before the usage piece
                    // from finish().
                    const QString r = qstr(*reason).trimmed();
                    if (!r.isEmpty()) {
                        LocalDirectStreamDelta d;
                        d.finishReason = r;
                        sink(d);
                    }
                }
        } else if (*type == "content_block_delta") {
            const json::object *delta = objectAt(event, "delta");
            if (!delta)
                return;
            const json::string *kind = stringAt(*delta, "type");
            if (!kind)
                return;
            LocalDirectStreamDelta d;
            if (*kind == "text_delta") {
                if (const json::string *s = stringAt(*delta, "text"))
                    d.text = qstr(*s);
                else
                    return;
            } else if (*kind == "thinking_delta") {
                if (const json::string *s = stringAt(*delta, "thinking"))
                    d.reasoning = qstr(*s);
                else
                    return;
            } else if (*kind == "signature_delta") {
                if (const json::string *s = stringAt(*delta, "signature"))
                    d.signature = qstr(*s);
                else
                    return;
            } else {
                // Other delta kinds produce nothing, not even an empty piece.
                return;
            }
            sink(d);
        } else if (*type == "error") {
            const json::object *err = objectAt(event, "error");
            const json::string *m = err ? stringAt(*err, "message") : nullptr;
            // Leaves handle by exception, so finish() is not reached from here and the gathered
            // counts are not sent by this code.
            throw ProviderStreamError(llmtext::providerErrorPrefix + (m ? qstr(*m) : renderEvent(event)));
        }
    }

    void finish(const DeltaSink &sink) override
    {
        if (!m_seen)
            return;
        // The values are positional: input, output, cache read, cache creation, and a flag that is
        // false here and true in the other handlers.
        sink(usageDelta({m_input, m_output, m_cacheRead, m_cacheCreation, false}));
    }

private:
    qint64 m_input = 0, m_output = 0, m_cacheRead = 0, m_cacheCreation = 0;
    // Tells a reply without usage data from one whose counts are all 0; only the latter is
    // reported.
    bool m_seen = false;
};

// ---- OpenAI Responses ----

class ResponsesHandler final : public ProtocolEventHandler {
public:
    // Keeps no state: the closing event carries the complete usage, so it is passed on at once and
    // finish() stays the empty default.
    void handle(const json::object &event, const DeltaSink &sink) override
    {
        const json::string *type = stringAt(event, "type");
        if (!type)
            return;
        if (*type == "response.output_text.delta") {
            if (const json::string *s = stringAt(event, "delta")) {
                LocalDirectStreamDelta d;
                d.text = qstr(*s);
                sink(d);
            }
        } else if (*type == "response.reasoning_summary_text.delta" || *type == "response.reasoning_text.delta") {
            if (const json::string *s = stringAt(event, "delta")) {
                LocalDirectStreamDelta d;
                d.reasoning = qstr(*s);
                sink(d);
            }
        } else if (*type == "response.completed" || *type == "response.incomplete") {
            const json::object *response = objectAt(event, "response");
            if (!response)
                return;
            if (*type == "response.incomplete") {
                // A reply cut short (at max output tokens, by a filter) says so.
                const json::object *details = objectAt(*response, "incomplete_details");
                const json::string *reason = details ? stringAt(*details, "reason") : nullptr;
                const QString r = reason ? qstr(*reason).trimmed() : QString();
                LocalDirectStreamDelta d;
                // Without a usable reason the piece still says "incomplete", so the receiver can
                // tell a cut reply from a finished one. A completed response sends no finish
                // reason.
                d.finishReason = r.isEmpty() ? QStringLiteral("incomplete") : r;
                sink(d);
            }
            if (const json::object *usage = objectAt(*response, "usage")) {
                const json::object *details = objectAt(*usage, "input_tokens_details");
                // Missing input_tokens_details means 0 cached tokens. The fourth value, cache
                // creation, is a fixed 0 here.
                sink(usageDelta({usageCount(usage->if_contains("input_tokens")),
                                 usageCount(usage->if_contains("output_tokens")),
                                 details ? usageCount(details->if_contains("cached_tokens")) : 0, 0, true}));
            }
        } else if (*type == "response.failed" || *type == "error") {
            const json::value *err = event.if_contains("error");
            // An "error" event may carry the error at the top, while response.failed nests it
            // under "response". A null at the top counts as absent, so the nested one is tried
            // next. If neither has a message, the whole event becomes the text.
            if (!err || err->is_null()) {
                if (const json::object *response = objectAt(event, "response"))
                    err = response->if_contains("error");
            }
            const json::string *m = err && err->is_object() ? stringAt(err->get_object(), "message") : nullptr;
            throw ProviderStreamError(llmtext::providerErrorPrefix + (m ? qstr(*m) : renderEvent(event)));
        }
    }
};

// ---- OpenAI-compatible chat completions ----

class ChatCompletionsHandler final : public ProtocolEventHandler {
public:
    void handle(const json::object &event, const DeltaSink &sink) override
    {
        // This protocol has no event types, so an error is recognised by its member. "error": null
        // is let through as no error.
        if (const json::value *err = event.if_contains("error"); err && !err->is_null())
            throw ProviderStreamError(llmtext::providerErrorPrefix + inlineErrorMessage(*err));
        // Must come before the check of choices: the closing usage chunk has an empty choices
        // array, and the early return there would lose the counts.
        if (const json::object *usage = objectAt(event, "usage")) {
            const json::object *details = objectAt(*usage, "prompt_tokens_details");
            // The flat prompt_cache_hit_tokens is read only if the details object is absent; a
            // details object without cached_tokens gives 0.
            const qint64 cached = details ? usageCount(details->if_contains("cached_tokens"))
                                          : usageCount(usage->if_contains("prompt_cache_hit_tokens"));
            sink(usageDelta({usageCount(usage->if_contains("prompt_tokens")),
                             usageCount(usage->if_contains("completion_tokens")), cached, 0, true}));
        }
        const json::value *choices = event.if_contains("choices");
        if (!choices || !choices->is_array() || choices->get_array().empty() ||
            !choices->get_array().front().is_object())
            return;
        // Only the first choice is read; further ones would mix separate answers into one reply.
        const json::object &choice = choices->get_array().front().get_object();
        LocalDirectStreamDelta d;
        if (const json::string *reason = stringAt(choice, "finish_reason")) {
            const QString r = qstr(*reason).trimmed();
            if (!r.isEmpty())
                d.finishReason = r;
        }
        if (const json::object *delta = objectAt(choice, "delta")) {
            if (const json::string *s = stringAt(*delta, "content"))
                d.text = qstr(*s);
            // Servers name this field differently. With else-if, a chunk that carries both names
            // yields its reasoning once, from reasoning_content.
            if (const json::string *s = stringAt(*delta, "reasoning_content"))
                d.reasoning = qstr(*s);
            else if (const json::string *s2 = stringAt(*delta, "reasoning"))
                d.reasoning = qstr(*s2);
        }
        // Drops chunks with nothing to show, such as the first one that only names the role.
        if (d.text.isEmpty() && d.reasoning.isEmpty() && !d.finishReason)
            return;
        sink(d);
    }
};

// ---- Gemini ----

class GeminiHandler final : public ProtocolEventHandler {
public:
    void handle(const json::object &event, const DeltaSink &sink) override
    {
        if (const json::value *err = event.if_contains("error"); err && !err->is_null())
            throw ProviderStreamError(llmtext::providerErrorPrefix + inlineErrorMessage(*err));
        if (const json::object *meta = objectAt(event, "usageMetadata")) {
            // Usage metadata can repeat during the stream with updated totals, so the newest
            // replaces the older and finish() sends one piece. Answer and thought tokens are
            // counted apart and added: 40 and 90 give an output of 130.
            m_usage = LocalDirectTurnUsage{usageCount(meta->if_contains("promptTokenCount")),
                                           usageCount(meta->if_contains("candidatesTokenCount")) +
                                               usageCount(meta->if_contains("thoughtsTokenCount")),
                                           usageCount(meta->if_contains("cachedContentTokenCount")), 0, true};
        }
        // A blocked prompt comes without candidates, so this has to run before the candidates
        // check returns. A blockReason of SAFETY is reported as BLOCKED_SAFETY, which keeps it
        // apart from a candidate's own finishReason.
        if (const json::object *feedback = objectAt(event, "promptFeedback"))
            if (const json::string *reason = stringAt(*feedback, "blockReason")) {
                const QString r = qstr(*reason).trimmed();
                if (!r.isEmpty()) {
                    LocalDirectStreamDelta d;
                    d.finishReason = QStringLiteral("BLOCKED_") + r;
                    sink(d);
                }
            }
        const json::value *candidates = event.if_contains("candidates");
        if (!candidates || !candidates->is_array() || candidates->get_array().empty() ||
            !candidates->get_array().front().is_object())
            return;
        const json::object &candidate = candidates->get_array().front().get_object();
        // The reason goes out before the parts of the same event, so text can still follow it; a
        // receiver must not stop at the finish reason.
        if (const json::string *reason = stringAt(candidate, "finishReason")) {
            const QString r = qstr(*reason).trimmed();
            if (!r.isEmpty()) {
                LocalDirectStreamDelta d;
                d.finishReason = r;
                sink(d);
            }
        }
        const json::object *content = objectAt(candidate, "content");
        const json::value *parts = content ? content->if_contains("parts") : nullptr;
        if (!parts || !parts->is_array())
            return;
        for (const json::value &p : parts->get_array()) {
            if (!p.is_object())
                continue;
            const json::string *t = stringAt(p.get_object(), "text");
            if (!t || t->empty())
                continue;
            // Thoughts arrive as ordinary text parts with a true "thought" flag. A missing or
            // non-boolean flag counts as answer text.
            const json::value *thought = p.get_object().if_contains("thought");
            LocalDirectStreamDelta d;
            if (thought && thought->is_bool() && thought->get_bool())
                d.reasoning = qstr(*t);
            else
                d.text = qstr(*t);
            sink(d);
        }
    }

    void finish(const DeltaSink &sink) override
    {
        if (m_usage)
            sink(usageDelta(*m_usage));
    }

private:
    // Empty until an event brings usage metadata, so a stream without any sends no usage piece.
    std::optional<LocalDirectTurnUsage> m_usage;
};

} // namespace

// Returns a new handler on each call, which gives every stream its own token counts. DeepSeek
// shares the Anthropic handler because it uses the same events. A value outside the enumerators
// gives nullptr.
std::unique_ptr<ProtocolEventHandler> makeEventHandler(LocalDirectProtocol protocol)
{
    switch (protocol) {
    case LocalDirectProtocol::anthropic:
    case LocalDirectProtocol::deepseek:
        return std::make_unique<AnthropicHandler>();
    case LocalDirectProtocol::openaiResponses:
        return std::make_unique<ResponsesHandler>();
    case LocalDirectProtocol::openaiCompatible:
        return std::make_unique<ChatCompletionsHandler>();
    case LocalDirectProtocol::gemini:
        return std::make_unique<GeminiHandler>();
    }
    return nullptr;
}

// ---- OpenAI bodies ----

QByteArray buildOpenAiResponsesBody(const LocalDirectBot &bot, const QList<LocalDirectMessage> &messages,
                                    const QString &systemPrompt)
{
    // Holds pointers into `messages` for the images; the call to write() at the end puts their
    // data into the text.
    ImageSplices images;
    json::object body;
    body["model"] = str(requestModel(bot));
    body["stream"] = true;
    body["max_output_tokens"] = outputLimit(bot, kMinOutputTokens, kMaxOutputTokens);
    if (!systemPrompt.isEmpty())
        body["instructions"] = str(systemPrompt);
    // Effort and temperature exclude each other: with reasoning on, a set temperature is left out
    // of the body.
    if (bot.reasoningEffort != BotByokReasoningEffort::off)
        body["reasoning"] = json::object{{"effort", str(openAiEffort(bot.reasoningEffort))}};
    else if (bot.temperature)
        body["temperature"] = *bot.temperature;
    json::array input;
    for (const LocalDirectMessage &m : messages) {
        // Earlier replies must be typed output_text and user text input_text. For assistant
        // messages only the content is sent; their images and reasoning are left out.
        if (m.isAssistant()) {
            input.push_back(json::object{
                {"role", "assistant"},
                {"content", json::array{json::object{{"type", "output_text"}, {"text", str(m.content)}}}}});
            continue;
        }
        json::array blocks;
        if (!m.content.isEmpty())
            blocks.push_back(json::object{{"type", "input_text"}, {"text", str(m.content)}});
        for (const LocalDirectImageAttachment &img : m.images) {
            if (hasData(img))
                blocks.push_back(json::object{{"type", "input_image"}, {"image_url", images.dataUri(img)}});
        }
        // Covers a message with no text whose images all lack data, so the content array is not
        // sent empty.
        if (blocks.empty())
            blocks.push_back(json::object{{"type", "input_text"}, {"text", " "}});
        input.push_back(json::object{{"role", "user"}, {"content", std::move(blocks)}});
    }
    body["input"] = std::move(input);
    return images.write(body);
}

QByteArray buildOpenAiChatBody(const LocalDirectBot &bot, const QList<LocalDirectMessage> &messages,
                               const QString &systemPrompt)
{
    ImageSplices images;
    json::object body;
    body["model"] = str(requestModel(bot));
    json::array list;
    // This protocol has no separate field for the system prompt, so it goes in as the first
    // message.
    if (!systemPrompt.isEmpty())
        list.push_back(json::object{{"role", "system"}, {"content", str(systemPrompt)}});
    for (const LocalDirectMessage &m : messages) {
        // Content stays a plain string unless a user message has an image with data; only then is
        // the block form needed. That also means the block list below holds at least one image and
        // needs no filler text.
        const bool withImages = !m.isAssistant() && std::any_of(m.images.cbegin(), m.images.cend(), hasData);
        if (!withImages) {
            list.push_back(json::object{{"role", str(m.role)}, {"content", str(m.content)}});
            continue;
        }
        json::array blocks;
        if (!m.content.isEmpty())
            blocks.push_back(json::object{{"type", "text"}, {"text", str(m.content)}});
        for (const LocalDirectImageAttachment &img : m.images) {
            if (hasData(img))
                blocks.push_back(
                    json::object{{"type", "image_url"}, {"image_url", json::object{{"url", images.dataUri(img)}}}});
        }
        list.push_back(json::object{{"role", "user"}, {"content", std::move(blocks)}});
    }
    body["messages"] = std::move(list);
    body["stream"] = true;
    // Asks the server for the closing chunk with token counts, which ChatCompletionsHandler turns
    // into a usage piece. Without it, streamed replies normally carry no usage.
    body["stream_options"] = json::object{{"include_usage", true}};
    body["max_tokens"] = outputLimit(bot, kMinOutputTokens, kMaxOutputTokens);
    if (bot.reasoningEffort != BotByokReasoningEffort::off)
        body["reasoning_effort"] = str(openAiEffort(bot.reasoningEffort));
    else if (bot.temperature)
        body["temperature"] = *bot.temperature;
    return images.write(body);
}

// ---- Gemini body ----

qint64 geminiThinkingBudget(BotByokReasoningEffort effort)
{
    // Off gives 0, but buildGeminiBody then leaves out thinkingConfig altogether, so this 0 is not
    // sent.
    switch (effort) {
    case BotByokReasoningEffort::low:
        return 2048;
    case BotByokReasoningEffort::high:
        return 8192;
    case BotByokReasoningEffort::max:
        return 24576;
    case BotByokReasoningEffort::off:
        break;
    }
    return 0;
}

QByteArray buildGeminiBody(const LocalDirectBot &bot, const QList<LocalDirectMessage> &messages,
                           const QString &systemPrompt)
{
    // The body names neither the model nor streaming; for Gemini both belong to the URL that
    // buildStreamRequest resolves.
    ImageSplices images;
    json::object body;
    if (!systemPrompt.isEmpty())
        body["systemInstruction"] = json::object{{"parts", json::array{json::object{{"text", str(systemPrompt)}}}}};
    json::array contents;
    for (const LocalDirectMessage &m : messages) {
        json::array parts;
        if (!m.content.isEmpty())
            parts.push_back(json::object{{"text", str(m.content)}});
        if (!m.isAssistant()) {
            for (const LocalDirectImageAttachment &img : m.images) {
                if (hasData(img))
                    parts.push_back(json::object{{"inlineData", json::object{{"mimeType", str(img.mimeType)},
                                                                             {"data", images.data(*img.base64Data)}}}});
            }
        }
        // Keeps the parts array from being empty, for example for an assistant message without
        // content, whose images are skipped above.
        if (parts.empty())
            parts.push_back(json::object{{"text", " "}});
        // Gemini calls the assistant's role "model", so the stored role name cannot be passed
        // through as in the chat body.
        contents.push_back(json::object{{"role", m.isAssistant() ? "model" : "user"}, {"parts", std::move(parts)}});
    }
    body["contents"] = std::move(contents);
    json::object config;
    config["maxOutputTokens"] = outputLimit(bot, kMinOutputTokens, 65536);
    if (bot.reasoningEffort == BotByokReasoningEffort::off && bot.temperature)
        config["temperature"] = *bot.temperature;
    // includeThoughts makes the service return its thoughts as flagged parts, which GeminiHandler
    // reports as reasoning. The budget is a separate setting and would not bring them by itself.
    if (bot.reasoningEffort != BotByokReasoningEffort::off)
        config["thinkingConfig"] =
            json::object{{"includeThoughts", true}, {"thinkingBudget", geminiThinkingBudget(bot.reasoningEffort)}};
    body["generationConfig"] = std::move(config);
    return images.write(body);
}

// ---- the whole request ----

LocalDirectHttpRequest buildStreamRequest(const LocalDirectBot &bot, const QList<LocalDirectMessage> &messages,
                                          const QString &systemPrompt)
{
    // Runs first, so a key that does not fit the provider throws before an endpoint is resolved or
    // a body is built.
    assertLocalDirectKeyMatchesProvider(bot.provider, bot.apiKey);
    // Trimmed because a space or line break copied along with the key would end up inside the
    // header value.
    const QByteArray key = bot.apiKey.trimmed().toUtf8();
    LocalDirectHttpRequest r;
    r.headers = {{"content-type", "application/json"}, {"accept", "text/event-stream"}};
    switch (bot.provider) {
    case LocalDirectProvider::deepseek:
    case LocalDirectProvider::anthropic: {
        const bool deepSeek = bot.provider == LocalDirectProvider::deepseek;
        r.url = deepSeek ? resolveDeepSeekMessagesEndpoint(bot.baseUrl) : resolveAnthropicEndpoint(bot.baseUrl);
        bool files = false;
        // The body has to be built before the headers are complete: only the builder knows whether
        // a file id was used, and the beta header below depends on it.
        r.body = buildAnthropicBody(bot, deepSeek, messages, systemPrompt, &files);
        r.headers.append(QPair<QByteArray, QByteArray>("x-api-key", key));
        r.headers.append(QPair<QByteArray, QByteArray>("anthropic-version", "2023-06-01"));
        if (files)
            r.headers.append(QPair<QByteArray, QByteArray>("anthropic-beta", "files-api-2025-04-14"));
        break;
    }
    case LocalDirectProvider::openaiResponses:
        r.url = resolveOpenAiResponsesEndpoint(bot.baseUrl);
        r.body = buildOpenAiResponsesBody(bot, messages, systemPrompt);
        r.headers.append(QPair<QByteArray, QByteArray>("authorization", "Bearer " + key));
        break;
    case LocalDirectProvider::openaiCompatible:
        r.url = resolveOpenAiChatEndpoint(bot.baseUrl);
        r.body = buildOpenAiChatBody(bot, messages, systemPrompt);
        r.headers.append(QPair<QByteArray, QByteArray>("authorization", "Bearer " + key));
        break;
    case LocalDirectProvider::googleGemini:
    case LocalDirectProvider::googleVertex:
        // Only the endpoint depends on which Google provider it is; body and key header are the
        // same. The model goes into the URL here, and the key travels in a header.
        r.url = bot.provider == LocalDirectProvider::googleGemini
                    ? resolveGeminiStreamEndpoint(bot.baseUrl, bot.model)
                    : resolveGoogleVertexGenerateUri(bot.baseUrl, bot.model, true);
        r.body = buildGeminiBody(bot, messages, systemPrompt);
        r.headers.append(QPair<QByteArray, QByteArray>("x-goog-api-key", key));
        break;
    }
    return r;
}

} // namespace orvane::localdirect
