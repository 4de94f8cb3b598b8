// The model client: endpoint rules, request bodies, the line reader and each
// protocol's events, and whole calls against the loopback model provider
// (random chunks, stalls, error statuses, cancellation).
#include "features/local_direct_bots/api/local_direct_context.h"
#include "features/local_direct_bots/api/local_direct_endpoints.h"
#include "features/local_direct_bots/api/local_direct_llm_client.h"
#include "features/local_direct_bots/data/local_direct_protocols.h"
#include "features/local_direct_bots/data/local_direct_sse.h"
#include "support/fake_model_provider/fake_model_provider.h"
#include "support/run_until.h"

#include <QNetworkAccessManager>
#include <boost/json.hpp>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::localdirect;
using namespace orvane::test;
namespace json = boost::json;

namespace {

// Folds the deltas of one reply into a value that can be compared. Equality covers every member,
// the delta count included, so two runs match only when the reply was also cut into the same
// number of deltas.
struct Accumulated {
    QString text, reasoning, signature;
    std::optional<QString> finishReason;
    std::optional<LocalDirectTurnUsage> usage;
    int usageDeltas = 0;
    int deltas = 0;
    void add(const LocalDirectStreamDelta &d)
    {
        ++deltas;
        text += d.text;
        reasoning += d.reasoning;
        signature += d.signature;
        // A blank finish reason does not replace a real one: "stop" followed by " " leaves "stop".
        if (d.finishReason && !d.finishReason->trimmed().isEmpty())
            finishReason = d.finishReason;
        if (d.usage) {
            // The latest usage replaces the earlier one instead of being added to it. The counter
            // shows whether a handler reported usage once, several times or not at all.
            usage = d.usage;
            ++usageDeltas;
        }
    }
    bool operator==(const Accumulated &) const = default;
};

// Feeds bytes through the line reader and a protocol's handler, as the frame does.
Accumulated readEvents(LocalDirectProtocol protocol, const QList<QByteArray> &chunks)
{
    Accumulated acc;
    auto handler = makeEventHandler(protocol);
    const DeltaSink sink = [&](const LocalDirectStreamDelta &d) { acc.add(d); };
    SseLineReader reader([&](std::string_view payload) {
        boost::system::error_code ec;
        // The view has no terminating zero, so the length is passed along. Parsing with an error
        // code lets a payload that is not JSON be skipped where the throwing overload would end
        // the run; the is_object check is needed because get_object does not check the kind
        // itself.
        const json::value v = json::parse(json::string_view(payload.data(), payload.size()), ec);
        if (!ec && v.is_object())
            handler->handle(v.get_object(), sink);
    });
    for (const QByteArray &c : chunks)
        EXPECT_EQ(reader.feed(c), SseLineReader::Result::ok);
    // The reader's finish can still deliver a payload from a last line without a line break, so it
    // has to run before the handler's own finish.
    EXPECT_EQ(reader.finish(), SseLineReader::Result::ok);
    handler->finish(sink);
    return acc;
}

// One recorded reply with the route it is served on and what it must decode to. The usage braces
// start with input, output and cached input tokens; the flag at the end is false for the two
// Anthropic-style providers and true for the others.
struct FixtureCase {
    const char *fixture;
    LocalDirectProvider provider;
    const char *route;
    QString text, reasoning, signature;
    std::optional<QString> finish;
    LocalDirectTurnUsage usage;
};

// Shared by the pure decoding test and the whole-call test, so both hold a provider to the same
// expectations. Routes leave out the query: the Gemini address ends in ?alt=sse, the route does
// not. Its route also names the model, so it matches only while the provider's default model is
// gemini-2.5-flash.
const std::vector<FixtureCase> &fixtureCases()
{
    static const std::vector<FixtureCase> cases = {
        {"anthropic_basic.sse",
         LocalDirectProvider::anthropic,
         "/v1/messages",
         "你好，我是助手 🤖。",
         "先想一想，再回答。",
         "EqQBCgIYAhIM1gbcDa9GJwZA2b3h",
         QStringLiteral("max_tokens"),
         {25, 42, 300, 10, false}},
        {"deepseek_basic.sse",
         LocalDirectProvider::deepseek,
         "/anthropic/v1/messages",
         "深度求索的回答",
         "推理",
         "",
         QStringLiteral("end_turn"),
         {120, 17, 64, 0, false}},
        {"openai_responses_basic.sse",
         LocalDirectProvider::openaiResponses,
         "/v1/responses",
         "Hello, 世界",
         "考虑问题",
         "",
         QStringLiteral("max_output_tokens"),
         {1200, 256, 900, 0, true}},
        {"openai_chat_basic.sse",
         LocalDirectProvider::openaiCompatible,
         "/v1/chat/completions",
         "兼容接口",
         "想",
         "",
         QStringLiteral("stop"),
         {50, 7, 32, 0, true}},
        {"gemini_basic.sse",
         LocalDirectProvider::googleGemini,
         "/v1beta/models/gemini-2.5-flash:streamGenerateContent",
         "双子座回答",
         "思考中",
         "",
         QStringLiteral("MAX_TOKENS"),
         {30, 21, 8, 0, true}},
    };
    return cases;
}

// Builds a bot whose resolved endpoint lands on the routes above. DeepSeek gets "/anthropic" added
// because its address is taken as given when it is not the provider's own host. Vertex needs a key
// starting with "AQ.", since key forms are checked against the provider. Limits, effort and
// temperature keep their defaults.
LocalDirectBot botFor(LocalDirectProvider provider, const QUrl &base)
{
    LocalDirectBot b;
    b.id = "bot-1";
    b.name = "测试";
    b.provider = provider;
    b.baseUrl = base.toString() + (provider == LocalDirectProvider::deepseek ? "/anthropic" : "");
    b.apiKey = provider == LocalDirectProvider::googleVertex ? "AQ.test-key" : "sk-test-key";
    b.model = providerDefaultModel(provider);
    return b;
}

QList<LocalDirectMessage> oneUserMessage(const QString &text = "你好")
{
    LocalDirectMessage m;
    m.id = "u1";
    m.role = "user";
    m.content = text;
    return {m};
}

// The throwing overloads are used here, so a body that is not a JSON object fails the test at
// once.
json::object bodyOf(const QByteArray &bytes)
{
    return json::parse(json::string_view(bytes.constData(), size_t(bytes.size()))).as_object();
}

// How a call ended. An empty error alone says little, as it also holds while the call is running
// and after a cancellation; done tells that the coroutine has come to its end.
struct Outcome {
    Accumulated acc;
    std::optional<QString> error;
    bool done = false;
};

// The bot and the messages are taken by value, so they live in the coroutine frame across
// suspensions. The client and the outcome are plain pointers and must outlive the call. An
// exception of another type than LocalDirectLlmError leaves done false, so the caller's wait runs
// out.
QCoro::Task<> runStream(const LocalDirectLlmClient *client, LocalDirectBot bot, QNetworkAccessManager *http,
                        QList<LocalDirectMessage> messages, Outcome *out, QPointer<LocalDirectStreamCancel> cancel)
{
    try {
        co_await client->streamCompletion(
            bot, http, messages, [out](const LocalDirectStreamDelta &d) { out->acc.add(d); }, cancel);
    } catch (const LocalDirectLlmError &e) {
        out->error = e.message();
    }
    out->done = true;
}

// Runs one call to its end by waiting until done is set. The network manager and the outcome are
// locals that the coroutine points to, so the function must not return while the call is still
// running. The empty last argument means that no cancel object is given.
Outcome stream(const LocalDirectLlmClient &client, const LocalDirectBot &bot,
               const QList<LocalDirectMessage> &messages = oneUserMessage())
{
    QNetworkAccessManager http;
    Outcome out;
    auto task = runStream(&client, bot, &http, messages, &out, {});
    EXPECT_TRUE(waitUntil([&] { return out.done; }, 20000));
    return out;
}

} // namespace

// Checks how a typed base address becomes a full endpoint. An empty base gives the provider's
// public host, and a base that already names an endpoint is kept or has its ending swapped, so
// ".../v1/chat/completions" yields ".../v1/responses" for the Responses protocol.
TEST(LocalDirectEndpoints, ResolutionTable)
{
    struct Case {
        QString got;
        QString expected;
    };
    const Case cases[] = {
        {resolveAnthropicEndpoint("https://relay.example/v1///").toString(), "https://relay.example/v1/messages"},
        {resolveAnthropicEndpoint("https://relay.example").toString(), "https://relay.example/v1/messages"},
        {resolveAnthropicEndpoint("").toString(), "https://api.anthropic.com/v1/messages"},
        {resolveAnthropicEndpoint("https://r.example/x/messages").toString(), "https://r.example/x/messages"},
        {resolveDeepSeekMessagesEndpoint("").toString(), "https://api.deepseek.com/anthropic/v1/messages"},
        {resolveDeepSeekMessagesEndpoint("https://api.deepseek.com").toString(),
         "https://api.deepseek.com/anthropic/v1/messages"},
        {resolveDeepSeekMessagesEndpoint("https://relay.example/ds/v1").toString(),
         "https://relay.example/ds/v1/messages"},
        {resolveOpenAiResponsesEndpoint("https://relay.example/v1/chat/completions").toString(),
         "https://relay.example/v1/responses"},
        {resolveOpenAiResponsesEndpoint("").toString(), "https://api.openai.com/v1/responses"},
        {resolveOpenAiChatEndpoint("https://relay.example").toString(), "https://relay.example/v1/chat/completions"},
        {resolveOpenAiChatEndpoint("http://localhost:8080/v1/").toString(),
         "http://localhost:8080/v1/chat/completions"},
        {resolveGeminiStreamEndpoint("", " models/gemini-2.5-pro ").toString(),
         "https://generativelanguage.googleapis.com/v1beta/models/gemini-2.5-pro:streamGenerateContent?alt=sse"},
        {resolveGoogleVertexGenerateUri("", "publishers/google/models/gemini-2.5-flash", true).toString(),
         "https://aiplatform.googleapis.com/v1/publishers/google/models/"
         "gemini-2.5-flash:streamGenerateContent?alt=sse"},
        {resolveGoogleVertexGenerateUri("https://aiplatform.googleapis.com/v1/publishers/google/models", "m", false)
             .toString(),
         "https://aiplatform.googleapis.com/v1/publishers/google/models/m:generateContent"},
        {resolveGoogleVertexPublisherPrefix("/v1beta1"), "/v1beta1/publishers/google"},
        {resolveGoogleVertexPublisherPrefix("/v1/projects/p/locations/l"),
         "/v1/projects/p/locations/l/publishers/google"},
        {resolveGoogleVertexPublisherPrefix("/"), "/v1/publishers/google"},
        {resolveDeepSeekFilesEndpoint("").toString(), "https://api.deepseek.com/anthropic/v1/files"},
        {resolveModelsEndpoint(LocalDirectProvider::deepseek, "").toString(), "https://api.deepseek.com/v1/models"},
        {resolveModelsEndpoint(LocalDirectProvider::openaiCompatible, "https://r.example/v1/chat/completions")
             .toString(),
         "https://r.example/v1/models"},
        {resolveModelsEndpoint(LocalDirectProvider::googleGemini, "").toString(),
         "https://generativelanguage.googleapis.com/v1beta/models"},
        {resolveModelsEndpoint(LocalDirectProvider::googleVertex, "").toString(),
         "https://aiplatform.googleapis.com/v1/publishers/google/models?pageSize=1000"},
        {resolveModelsEndpoint(LocalDirectProvider::anthropic, "").toString(), "https://api.anthropic.com/v1/models"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(LocalDirectEndpoints, OnlyHttpsLeavesThisComputer)
{
    for (const char *ok : {"http://localhost:1/v1", "http://127.0.0.1/v1", "http://[::1]:9/v1", "HTTPS://x.example/v1",
                           "https://10.0.0.2/v1"})
        EXPECT_NO_THROW(resolveOpenAiChatEndpoint(ok)) << ok;
    // Turns a refusal into its text, so that the two kinds can be told apart: httpsOnly for a
    // readable address with a scheme or host that is not allowed, invalidAddress when the scheme
    // or the host is missing.
    const auto messageOf = [](const QString &base) {
        try {
            resolveOpenAiChatEndpoint(base);
        } catch (const LocalDirectLlmError &e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_EQ(messageOf("http://192.168.1.5/v1"), llmtext::httpsOnly);
    EXPECT_EQ(messageOf("http://127.0.0.2/v1"), llmtext::httpsOnly);
    EXPECT_EQ(messageOf("ftp://x.example/v1"), llmtext::httpsOnly);
    EXPECT_EQ(messageOf("no scheme at all"), llmtext::invalidAddress);
    EXPECT_EQ(messageOf("https://"), llmtext::invalidAddress);
}

// The check looks at the start of the key after skipping leading spaces. It concerns the two
// Google providers, whose keys are easily mixed up; an OpenAI-compatible relay may use a key
// beginning with "AQ.".
TEST(LocalDirectEndpoints, GoogleKeyFormsMustMatchTheProvider)
{
    EXPECT_NO_THROW(assertLocalDirectKeyMatchesProvider(LocalDirectProvider::googleGemini, "AIzaSyKey"));
    EXPECT_NO_THROW(assertLocalDirectKeyMatchesProvider(LocalDirectProvider::googleVertex, "AQ.Ab8key"));
    EXPECT_NO_THROW(assertLocalDirectKeyMatchesProvider(LocalDirectProvider::openaiCompatible, "AQ.anything"));
    try {
        assertLocalDirectKeyMatchesProvider(LocalDirectProvider::googleGemini, "  AQ.Ab8key");
        // Reached only when nothing was thrown; without it a missing refusal would pass unnoticed.
        ADD_FAILURE();
    } catch (const LocalDirectLlmError &e) {
        EXPECT_EQ(e.message(), "检测到 AQ. 开头密钥（Vertex Express），请将协议切换为「Google Vertex Express」。");
    }
    try {
        assertLocalDirectKeyMatchesProvider(LocalDirectProvider::googleVertex, "AIzaSyKey");
        ADD_FAILURE();
    } catch (const LocalDirectLlmError &e) {
        EXPECT_EQ(e.message(), "检测到 AIza 开头密钥（AI Studio），请将协议切换为「Google AI Studio」。");
    }
}

TEST(LocalDirectRequests, AnthropicAndDeepSeekBodies)
{
    LocalDirectBot b = botFor(LocalDirectProvider::anthropic, QUrl("https://api.anthropic.com"));
    b.maxOutputTokens = 8192;
    b.reasoningEffort = BotByokReasoningEffort::max;
    // Anthropic counts thinking inside max_tokens, so the limit must exceed the thinking budget.
    // For high effort the body below carries a budget of 8192, and the configured 8192 is raised
    // to 12288, which leaves 4096 for the answer.
    EXPECT_EQ(anthropicMaxTokens(b, false), 20480);
    b.reasoningEffort = BotByokReasoningEffort::high;
    EXPECT_EQ(anthropicMaxTokens(b, false), 12288);
    b.reasoningEffort = BotByokReasoningEffort::max;
    b.maxOutputTokens = 100000;
    // A configured limit that is already large enough is kept as it is, even at the highest
    // effort.
    EXPECT_EQ(anthropicMaxTokens(b, false), 100000);

    // Two messages: the earlier one's last block and the system prompt carry the cache breakpoints.
    LocalDirectMessage a;
    a.role = "assistant";
    a.content = "上一轮";
    // Reasoning without a signature is where the two dialects differ: the Anthropic body leaves it
    // out, as thinking blocks there must be signed, while the DeepSeek body sends it back as a
    // thinking block.
    a.reasoning = "没有签名的推理";
    LocalDirectMessage u;
    // This message has an image and no text, so its content must be the image block alone, without
    // an empty text block beside it.
    u.role = "user";
    LocalDirectImageAttachment img;
    img.base64Data = "AAAA";
    img.mimeType = "image/png";
    u.images = {img};
    b.reasoningEffort = BotByokReasoningEffort::high;
    b.maxOutputTokens = 8192;
    b.temperature = 0.7;
    const json::object body = bodyOf(buildAnthropicBody(b, false, {oneUserMessage()[0], a, u}, "系统"));
    EXPECT_EQ(body.at("max_tokens"), 12288);
    // The system prompt becomes an array of blocks here because cache_control is attached to a
    // block; the DeepSeek body, which has no breakpoints, sends a plain string.
    EXPECT_EQ(json::serialize(body.at("system")),
              R"([{"type":"text","text":"系统","cache_control":{"type":"ephemeral"}}])");
    EXPECT_EQ(json::serialize(body.at("thinking")), R"({"type":"enabled","budget_tokens":8192})");
    // The bot has a temperature of 0.7, but it is left out while thinking is on, since Anthropic
    // does not accept a changed temperature together with thinking.
    EXPECT_FALSE(body.contains("temperature"));
    const json::array &msgs = body.at("messages").as_array();
    EXPECT_EQ(
        json::serialize(msgs[1]),
        R"({"role":"assistant","content":[{"type":"text","text":"上一轮","cache_control":{"type":"ephemeral"}}]})");
    // The newest message carries no breakpoint: the cached part ends with the turn before it.
    EXPECT_EQ(
        json::serialize(msgs[2]),
        R"({"role":"user","content":[{"type":"image","source":{"type":"base64","media_type":"image/png","data":"AAAA"}}]})");

    // DeepSeek: thinking switched off explicitly, the temperature sent, no breakpoints, unsigned reasoning sent back.
    LocalDirectBot d = botFor(LocalDirectProvider::deepseek, QUrl("https://api.deepseek.com"));
    d.temperature = 0.3;
    const json::object off = bodyOf(buildAnthropicBody(d, true, {oneUserMessage()[0], a}, "系统"));
    // Boost.JSON keeps object keys in the order they were parsed, so this comparison fixes the
    // order in which the builder writes them and also shows that no further key is sent.
    std::vector<std::string> keys;
    for (const auto &kv : off)
        keys.emplace_back(kv.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"model", "max_tokens", "stream", "system", "thinking", "temperature",
                                              "messages"}));
    EXPECT_EQ(off.at("system"), "系统");
    EXPECT_EQ(json::serialize(off.at("thinking")), R"({"type":"disabled"})");
    EXPECT_EQ(
        json::serialize(off.at("messages").as_array()[1]),
        R"({"role":"assistant","content":[{"type":"thinking","thinking":"没有签名的推理"},{"type":"text","text":"上一轮"}]})");
    d.reasoningEffort = BotByokReasoningEffort::low;
    LocalDirectMessage withFile = u;
    // The image still has its base64 data, but an uploaded file id takes precedence, and the block
    // refers to the file instead of repeating the bytes.
    withFile.images[0].deepSeekFileId = "file-9";
    // Set by the builder when a block refers to an uploaded file. Such a request needs the files
    // beta header, which is checked on the complete request further down.
    bool files = false;
    const json::object low = bodyOf(buildAnthropicBody(d, true, {withFile}, "", &files));
    EXPECT_EQ(json::serialize(low.at("thinking")), R"({"type":"enabled","budget_tokens":4096})");
    EXPECT_EQ(json::serialize(low.at("output_config")), R"({"effort":"low"})");
    EXPECT_FALSE(low.contains("temperature"));
    // An empty system prompt leaves the key out altogether; no empty string is sent.
    EXPECT_FALSE(low.contains("system"));
    EXPECT_TRUE(files);
    EXPECT_EQ(json::serialize(low.at("messages").as_array()[0].at("content").as_array()[0]),
              R"({"type":"image","source":{"type":"file","file_id":"file-9"}})");
    // The same message through the complete request builder, which adds the headers that the body
    // builder does not deal with.
    const LocalDirectHttpRequest request =
        buildStreamRequest(d.copyWith({.reasoningEffort = BotByokReasoningEffort::low}), {withFile}, QString());
    EXPECT_EQ(request.header("anthropic-beta"), "files-api-2025-04-14");
    EXPECT_EQ(request.header("x-api-key"), "sk-test-key");
    EXPECT_EQ(request.header("anthropic-version"), "2023-06-01");
    EXPECT_EQ(request.header("accept"), "text/event-stream");
}

TEST(LocalDirectRequests, OpenAiAndGeminiBodies)
{
    LocalDirectBot b = botFor(LocalDirectProvider::openaiResponses, QUrl("https://api.openai.com/v1"));
    // The Responses body has no step above "high", so max is sent as "high". The temperature of
    // 1.0 is missing from the expected body because reasoning is on.
    b.reasoningEffort = BotByokReasoningEffort::max;
    b.temperature = 1.0;
    LocalDirectMessage u = oneUserMessage("看图")[0];
    LocalDirectImageAttachment img;
    // No MIME type is set, so the data URL falls back to image/jpeg.
    img.base64Data = "QUJD";
    u.images = {img, img};
    const json::object responses = bodyOf(buildOpenAiResponsesBody(b, {u}, "说明"));
    EXPECT_EQ(
        json::serialize(responses),
        R"({"model":"gpt-5-mini","stream":true,"max_output_tokens":8192,"instructions":"说明","reasoning":{"effort":"high"},)"
        R"("input":[{"role":"user","content":[{"type":"input_text","text":"看图"},)"
        R"({"type":"input_image","image_url":"data:image/jpeg;base64,QUJD"},{"type":"input_image","image_url":"data:image/jpeg;base64,QUJD"}]}]})");

    b.provider = LocalDirectProvider::openaiCompatible;
    b.reasoningEffort = BotByokReasoningEffort::off;
    LocalDirectMessage noData = u;
    // An attachment without data is dropped. With no image left, the user content shrinks from an
    // array of parts to a plain string.
    noData.images = {LocalDirectImageAttachment{}};
    const json::object chat = bodyOf(buildOpenAiChatBody(b, {noData}, "说明"));
    // With reasoning off the temperature is sent; 1E0 is how Boost.JSON writes the double 1.0. The
    // serialized text is compared as a whole, so the order of keys counts as well.
    EXPECT_EQ(
        json::serialize(chat),
        R"({"model":"gpt-5-mini","messages":[{"role":"system","content":"说明"},{"role":"user","content":"看图"}],)"
        R"("stream":true,"stream_options":{"include_usage":true},"max_tokens":8192,"temperature":1E0})");
    b.reasoningEffort = BotByokReasoningEffort::low;
    // Chat completions take the effort as a flat reasoning_effort string, where the Responses body
    // nests it under reasoning.
    EXPECT_EQ(bodyOf(buildOpenAiChatBody(b, {u}, "")).at("reasoning_effort"), "low");

    LocalDirectBot g = botFor(LocalDirectProvider::googleGemini, QUrl("https://generativelanguage.googleapis.com"));
    // Above the Gemini ceiling: the body must carry 65536 instead of 100000, with thinking on or
    // off.
    g.maxOutputTokens = 100000;
    LocalDirectMessage a;
    a.role = "assistant";
    // An assistant turn with an image and no text. The image is not sent in the model role, and a
    // single space stands in so that the list of parts is not empty.
    a.content = "";
    a.images = {img};
    const json::object off = bodyOf(buildGeminiBody(g, {u, a}, ""));
    EXPECT_EQ(json::serialize(off.at("generationConfig")), R"({"maxOutputTokens":65536})");
    EXPECT_EQ(json::serialize(off.at("contents").as_array()[1]), R"({"role":"model","parts":[{"text":" "}]})");
    g.reasoningEffort = BotByokReasoningEffort::max;
    // Highest effort gives a thinking budget of 24576 and asks for the thoughts to be included;
    // the output limit stays at its ceiling.
    EXPECT_EQ(json::serialize(bodyOf(buildGeminiBody(g, {u}, "")).at("generationConfig")),
              R"({"maxOutputTokens":65536,"thinkingConfig":{"includeThoughts":true,"thinkingBudget":24576}})");
    const LocalDirectHttpRequest request = buildStreamRequest(g, {u}, "");
    EXPECT_EQ(request.header("x-goog-api-key"), "sk-test-key");
    // Gemini also accepts the key as a query parameter, but there it would appear wherever the
    // address is logged, so it must travel in the header.
    EXPECT_FALSE(request.url.toString().contains("sk-test-key"));
}

// Decodes each fixture whole and compares it with the expectations, then cuts it in two at every
// byte offset and demands an equal result. A cut may fall inside a field name, an escape or a
// multi-byte character, so neither the reader nor the handler may depend on how the network
// delivers the bytes. The work grows with the square of the fixture's size, so fixtures should
// stay small.
TEST(LocalDirectEvents, EveryChunkSplitGivesTheSameReply)
{
    for (const FixtureCase &c : fixtureCases()) {
        SCOPED_TRACE(c.fixture);
        const QByteArray bytes = FakeModelProvider::fixture(c.fixture);
        const Accumulated whole = readEvents(protocolOf(c.provider), {bytes});
        EXPECT_EQ(whole.text, c.text);
        EXPECT_EQ(whole.reasoning, c.reasoning);
        EXPECT_EQ(whole.signature, c.signature);
        EXPECT_EQ(whole.finishReason, c.finish);
        EXPECT_EQ(whole.usage, c.usage);
        // Anthropic spreads usage over message_start and message_delta, yet the handler must put
        // it together and report it once.
        EXPECT_EQ(whole.usageDeltas, 1);
        for (qsizetype i = 1; i < bytes.size(); ++i) {
            const Accumulated split = readEvents(protocolOf(c.provider), {bytes.left(i), bytes.mid(i)});
            ASSERT_EQ(split, whole) << "split at " << i;
        }
    }
}

// The first reader has a cap of 16 bytes a line and two callbacks: one for payloads and one for
// each finished line, whether or not it holds a payload.
TEST(LocalDirectEvents, LineReaderRules)
{
    QStringList payloads;
    int lines = 0;
    SseLineReader reader([&](std::string_view p) { payloads << QString::fromUtf8(p.data(), qsizetype(p.size())); },
                         [&] { ++lines; }, 16);
    // CR LF, a lone CR and a lone LF each end a line. This feed stops after a CR and the next
    // begins with its LF, so the reader must remember the CR or it would count an extra empty
    // line.
    EXPECT_EQ(reader.feed("data: [DONE]\r\n: comment\rdata:  a \r"), SseLineReader::Result::ok);
    EXPECT_EQ(reader.feed("\ndata:b\n\nevent: x\ndata:c"), SseLineReader::Result::ok);
    EXPECT_EQ(reader.finish(), SseLineReader::Result::ok);
    // "[DONE]", the comment and the event line give no payload, and spaces around "a" are trimmed.
    // The "c" has no line break after it and arrives through finish.
    EXPECT_EQ(payloads, (QStringList{"a", "b", "c"}));
    // Three lines from the first feed, then "data:b", the empty line and "event: x", and last
    // "data:c" at finish: seven.
    EXPECT_EQ(lines, 7);

    SseLineReader capped([](std::string_view) {}, {}, 16);
    // Exactly 16 bytes, six for "data: " and ten digits, so the line is still within the cap. The
    // next feed continues the same line to 23 bytes, which shows that the count runs across feeds.
    EXPECT_EQ(capped.feed("data: 0123456789"), SseLineReader::Result::ok);
    EXPECT_EQ(capped.feed("ABCDEFG\n"), SseLineReader::Result::lineTooLong);
    SseLineReader bad([](std::string_view) {});
    // The bytes 0xFF and 0xFE cannot occur in UTF-8, so the line is reported as malformed instead
    // of being passed on with replacement characters.
    EXPECT_EQ(bad.feed("data: \xff\xfe\n"), SseLineReader::Result::malformedUtf8);

    // Protocol details: a payload that is not JSON is skipped; an error event ends the stream.
    Accumulated acc = readEvents(
        LocalDirectProtocol::openaiCompatible,
        {"data: not json\n",
         R"(data: {"error":null,"choices":[{"delta":{},"finish_reason":"length"}]})"
         "\n",
         R"(data: {"usage":{"prompt_tokens":9,"prompt_cache_hit_tokens":4,"completion_tokens":2},"choices":[{"delta":{"content":"x"}}]})"
         "\n"});
    // An error field that is null is not an error. The finish reason arrives one payload before
    // the text and the usage, and both are still taken.
    EXPECT_EQ(acc.finishReason, "length");
    EXPECT_EQ(acc.text, "x");
    // The 9 is the prompt, 2 the completion and 4 the part of the prompt served from the cache.
    EXPECT_EQ(acc.usage, (LocalDirectTurnUsage{9, 2, 4, 0, true}));
    // The handler throws inside the reader's payload callback, so the exception passes through
    // feed to the caller and is not turned into a Result value.
    EXPECT_THROW(readEvents(LocalDirectProtocol::gemini, {R"(data: {"error":{"message":" 配额 "}})"
                                                          "\n"}),
                 ProviderStreamError);
    const Accumulated smaller =
        readEvents(LocalDirectProtocol::anthropic,
                   {R"(data: {"type":"message_start","message":{"usage":{"input_tokens":5,"output_tokens":30}}})"
                    "\n"
                    R"(data: {"type":"message_delta","usage":{"output_tokens":3}})"
                    "\n"});
    // The later event reports 3 output tokens after the first reported 30; the larger count is
    // kept.
    EXPECT_EQ(smaller.usage->outputTokens, 30);
    // A stream that carried no usage must not yield a made-up usage of zeros when the handler
    // finishes.
    EXPECT_EQ(readEvents(LocalDirectProtocol::anthropic, {"data: {\"type\":\"ping\"}\n"}).usageDeltas, 0);
    const Accumulated blocked =
        readEvents(LocalDirectProtocol::gemini, {R"(data: {"promptFeedback":{"blockReason":"SAFETY"}})"
                                                 "\n"});
    // A blocked prompt brings no candidate and thus no ordinary finish reason, so one is built
    // from "BLOCKED_" and the reason given.
    EXPECT_EQ(blocked.finishReason, "BLOCKED_SAFETY");
}

TEST(LocalDirectErrors, ErrorTexts)
{
    // The message is found either under error or at the top level. A blank body leaves the bare
    // status text without a colon.
    EXPECT_EQ(extractErrorMessage(R"({"error":{"message":"Rate limited"}})", 429),
              "模型接口返回 HTTP 429：Rate limited");
    EXPECT_EQ(extractErrorMessage(R"({"message":"bad key"})", 401), "模型接口返回 HTTP 401：bad key");
    EXPECT_EQ(extractErrorMessage("   ", 502), "模型接口返回 HTTP 502");
    // The page is 313 bytes long: 6 for the opening tag, 300 for the filling and 7 for the closing
    // tag. The error shows its first 160 characters and an ellipsis.
    const QByteArray html = "<html>" + QByteArray(300, 'x') + "</html>";
    EXPECT_EQ(extractErrorMessage(html, 500), "模型接口返回 HTTP 500：" + QString::fromLatin1(html.left(160)) + "…");
    // The fallbacks in turn: with no message the type is used, a string stands for itself, and
    // another value is written out as JSON. Strings are trimmed.
    EXPECT_EQ(inlineErrorMessage(json::parse(R"({"type":" overloaded "})")), "overloaded");
    EXPECT_EQ(inlineErrorMessage(json::parse(R"(" 文本 ")")), "文本");
    EXPECT_EQ(inlineErrorMessage(json::parse("42")), "42");
}

// Calls that are not about the time limits run with the client's own limits
// (a minute and more): a loaded machine never turns them into time-outs.
class LocalDirectCalls : public ::testing::Test {
protected:
    LocalDirectLlmClient client;
    // GoogleTest creates the fixture anew for each test, so configured responses and recorded
    // requests do not carry over from one test to the next.
    FakeModelProvider fake;
};

TEST_F(LocalDirectCalls, EachProtocolStreamsThroughTheFrame)
{
    for (const FixtureCase &c : fixtureCases()) {
        SCOPED_TRACE(c.fixture);
        FakeModelResponse r;
        r.body = FakeModelProvider::fixture(c.fixture);
        r.chunkMax = 64;
        fake.setResponse(c.route, r);
        // Requests pile up in the fake, so they are cleared in each round for the count of one to
        // hold.
        fake.clearRequests();
        const Outcome out = stream(client, botFor(c.provider, fake.baseUrl()));
        // The streamed part is evaluated only when the assertion fails, and then the error has a
        // value, so the dereference is valid.
        ASSERT_EQ(out.error, std::nullopt) << out.error->toStdString();
        EXPECT_EQ(out.acc.text, c.text);
        EXPECT_EQ(out.acc.reasoning, c.reasoning);
        EXPECT_EQ(out.acc.finishReason, c.finish);
        EXPECT_EQ(out.acc.usage, c.usage);
        // Exactly one request: a plain completion involves no probe and no repeated attempt.
        ASSERT_EQ(fake.requests().size(), 1);
        EXPECT_EQ(fake.requests()[0].method, "POST");
        EXPECT_EQ(fake.requests()[0].header("content-type"), "application/json");
        EXPECT_EQ(fake.requests()[0].header("accept"), "text/event-stream");
    }
}

// Each case shortens only the limit it is about, and the provider stays
// silent several times that long, so that the other limit never decides.
TEST_F(LocalDirectCalls, TimeOutsErrorsAndLimits)
{
    using std::chrono::milliseconds;
    const LocalDirectBot bot = botFor(LocalDirectProvider::openaiCompatible, fake.baseUrl());
    const QByteArray body = FakeModelProvider::fixture("openai_chat_basic.sse");
    // One row per way a call can end. Limits not named in a row keep the client's defaults, and an
    // empty error means that the call must complete with its full text.
    struct Case {
        const char *name;
        LocalDirectLlmSettings limits;
        FakeModelResponse response;
        std::optional<QString> error;
    };
    std::vector<Case> cases;
    cases.push_back({"no headers",
                     {.sendTimeout = milliseconds(400)},
                     {.body = body, .stallBeforeHeadersMs = 3000},
                     llmtext::connectTimeout});
    // The headers and 100 bytes have arrived by the time the provider goes quiet, so the idle text
    // must appear and not the connect one.
    cases.push_back({"silence mid-stream",
                     {.streamIdleTimeout = milliseconds(400)},
                     {.body = body, .stallAfterBytes = 100, .stallMs = 3000},
                     llmtext::idleTimeout});
    // Silent for twice the idle limit, with a comment line every twentieth of it.
    cases.push_back(
        {"comments keep it alive",
         {.streamIdleTimeout = milliseconds(1000)},
         {.body = body, .chunkMin = 8, .chunkMax = 8, .stallAfterBytes = 100, .stallMs = 2000, .keepAliveEveryMs = 50},
         std::nullopt});
    cases.push_back(
        {"error status",
         {},
         {.status = 429, .contentType = "application/json", .body = R"({"error":{"message":"Rate limited"}})"},
         "模型接口返回 HTTP 429：Rate limited"});
    // The body is 1 MiB, yet the error text holds 160 characters of it, so an error page of any
    // size gives a short message.
    cases.push_back({"huge error page",
                     {},
                     {.status = 503, .contentType = "text/html", .body = QByteArray(1 << 20, 'x'), .chunkMin = 4096},
                     "模型接口返回 HTTP 503：" + QString(160, 'x') + "…"});
    // With the six bytes of "data: " the line is 16 bytes over the cap. The large chunks keep the
    // transfer of such a long line short.
    cases.push_back(
        {"endless line",
         {},
         {.body = "data: " + QByteArray(kMaxSseLineBytes + 10, 'x') + "\n", .chunkMin = 60000, .chunkMax = 65536},
         llmtext::lineTooLong});
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        fake.setResponse("/v1/chat/completions", c.response);
        // Limits are given at construction, so each row gets its own client. The temporary lives
        // until stream returns, which is long enough for the pointer held by the coroutine.
        const Outcome out = stream(LocalDirectLlmClient(c.limits), bot);
        EXPECT_EQ(out.error, c.error);
        if (!c.error) {
            EXPECT_EQ(out.acc.text, "兼容接口");
        }
    }

    // A key made of spaces counts as missing.
    Outcome noKey = stream(client, botFor(LocalDirectProvider::anthropic, fake.baseUrl()).copyWith({.apiKey = " "}));
    EXPECT_EQ(noKey.error, llmtext::missingKey);
    fake.clearRequests();
    // A whole call applies the same address rule as the endpoint resolvers and reports it as its
    // error.
    noKey = stream(client, botFor(LocalDirectProvider::anthropic, QUrl("http://192.168.0.9:1")));
    EXPECT_EQ(noKey.error, llmtext::httpsOnly);
}

// Cancels in the middle of a reply and checks three things: the call ends without an error, the
// connection is closed, and no delta arrives afterwards.
TEST_F(LocalDirectCalls, CancellingAbortsTheRequest)
{
    FakeModelResponse r;
    r.body = FakeModelProvider::fixture("anthropic_basic.sse");
    r.chunkMax = 32;
    r.chunkDelayMs = 30;
    // The provider keeps the connection open after its body, so the connection count can fall to
    // zero only because the client let go. The delay between the small chunks leaves time to
    // cancel before the text is complete.
    r.holdOpen = true;
    fake.setResponse("/v1/messages", r);
    QNetworkAccessManager http;
    Outcome out;
    LocalDirectStreamCancel cancel;
    int afterCancel = 0;
    const LocalDirectLlmClient patient;
    auto task = runStream(&patient, botFor(LocalDirectProvider::anthropic, fake.baseUrl()), &http, oneUserMessage(),
                          &out, &cancel);
    // Waiting for some reasoning proves that the stream is under way; cancelling earlier would
    // test a request that has not delivered anything.
    ASSERT_TRUE(waitUntil([&] { return fake.openConnections() == 1 && !out.acc.reasoning.isEmpty(); }));
    cancel.cancel();
    ASSERT_TRUE(waitUntil([&] { return out.done; }));
    // The count is taken once the call has ended. The pause below is longer than three chunk
    // delays, so deltas that still came through would show.
    afterCancel = out.acc.deltas;
    EXPECT_EQ(out.error, std::nullopt);
    EXPECT_TRUE(waitUntil([&] { return fake.openConnections() == 0; }));
    runFor(100);
    EXPECT_EQ(out.acc.deltas, afterCancel);
    EXPECT_NE(out.acc.text, "你好，我是助手 🤖。");
}

// Vertex may refuse to list models for a key that otherwise works. The client then sends a tiny
// generate request and, when that succeeds, offers its fixed list.
TEST_F(LocalDirectCalls, ModelListsAndTheVertexProbe)
{
    fake.setResponse("/v1/publishers/google/models",
                     {.status = 404, .contentType = "application/json", .body = R"({"error":{"message":"nf"}})"});
    fake.setResponse("/v1/publishers/google/models/gemini-2.5-flash:generateContent",
                     {.contentType = "application/json", .body = R"({"candidates":[]})"});
    const auto vertex =
        runUntil(client.fetchModelOptions("AQ.key", fake.baseUrl().toString(), LocalDirectProvider::googleVertex));
    EXPECT_EQ(vertex, vertexExpressFixedModels());
    // The order matters: first the list request, then the probe, which carries the key in its
    // header and asks for a single output token to keep the cost down.
    ASSERT_EQ(fake.requests().size(), 2);
    EXPECT_EQ(fake.requests()[0].path, "/v1/publishers/google/models?pageSize=1000");
    EXPECT_EQ(fake.requests()[1].header("x-goog-api-key"), "AQ.key");
    EXPECT_EQ(bodyOf(fake.requests()[1].body).at("generationConfig").at("maxOutputTokens"), 1);

    fake.setResponse("/v1/models",
                     {.contentType = "application/json",
                      .body = R"({"data":[{"id":"m-a","display_name":"A","context_length":4096},)"
                              R"({"id":"m-a","display_name":"again"},{"id":"gpt-4o","context_length":32768},)"
                              R"({"id":7},{"id":"  "}]})"});
    // The base is a complete chat address, which is turned into the model list address next to it.
    // The key is trimmed before it goes into the header.
    const auto openai = runUntil(client.fetchModelOptions(" sk-x ", fake.baseUrl().toString() + "/v1/chat/completions",
                                                          LocalDirectProvider::openaiCompatible));
    // The first entry with an id wins, so "again" is dropped, as are the numeric and the blank id.
    // A missing display name falls back to the id. The context length of 4096 is not passed on,
    // while 32768 is.
    EXPECT_EQ(openai, (QList<LocalDirectModelOption>{{"m-a", "A", std::nullopt}, {"gpt-4o", "gpt-4o", 32768}}));
    EXPECT_EQ(fake.requests().last().header("authorization"), "Bearer sk-x");

    // A model whose listed methods allow embedding but no generation is left out. An entry without
    // a method list is kept, and the "models/" prefix is removed from its id.
    EXPECT_EQ(parseModelOptions(
                  LocalDirectProvider::googleGemini,
                  R"({"models":[{"name":"models/embedding-001","supportedGenerationMethods":["embedContent"]},)"
                  R"({"name":"models/gemini-2.5-pro","displayName":"Gemini 2.5 Pro","inputTokenLimit":1048576}]})"),
              (QList<LocalDirectModelOption>{{"gemini-2.5-pro", "Gemini 2.5 Pro", 1048576}}));
    // An empty Anthropic list falls back to one default model, so there is still something to
    // choose.
    EXPECT_EQ(parseModelOptions(LocalDirectProvider::anthropic, "[]"),
              (QList<LocalDirectModelOption>{{"claude-sonnet-4-5", "claude-sonnet-4-5", 200000}}));
    // A bare array at the top level is accepted too. Reading through value(0) gives a default
    // entry if the list is empty, so the comparison fails cleanly where an index would be out of
    // range.
    EXPECT_EQ(parseModelOptions(LocalDirectProvider::openaiCompatible, R"([{"id":"local"}])").value(0).id, "local");
}

TEST_F(LocalDirectCalls, DeepSeekUploadIsAMultipartPost)
{
    fake.setResponse("/anthropic/v1/files", {.contentType = "application/json", .body = R"({"id":" file-abc "})"});
    const LocalDirectBot bot = botFor(LocalDirectProvider::deepseek, fake.baseUrl());
    // The file name is empty, so the part must be sent as "image.jpg" with a generic binary type.
    // The id in the reply has spaces around it and comes back trimmed.
    EXPECT_EQ(runUntil(client.uploadDeepSeekFile(bot, QByteArray("\x89PNG-bytes"), "")), "file-abc");
    ASSERT_EQ(fake.requests().size(), 1);
    const FakeModelRequest &req = fake.requests()[0];
    EXPECT_TRUE(req.header("content-type").startsWith("multipart/form-data; boundary="));
    EXPECT_EQ(req.header("x-api-key"), "sk-test-key");
    EXPECT_EQ(req.header("anthropic-beta"), "files-api-2025-04-14");
    // The empty line between the part's headers and its value belongs to the multipart format, so
    // it is matched together with them.
    EXPECT_TRUE(req.body.contains("name=\"purpose\"\r\n\r\nuser_data"));
    EXPECT_TRUE(req.body.contains("name=\"file\"; filename=\"image.jpg\""));
    EXPECT_TRUE(req.body.contains("application/octet-stream"));
    EXPECT_TRUE(req.body.contains("\x89PNG-bytes"));

    // Replaces the response on the same route: a successful status without an id must still be an
    // error, as there would be nothing to refer to later.
    fake.setResponse("/anthropic/v1/files", {.contentType = "application/json", .body = R"({"object":"file"})"});
    try {
        runUntil(client.uploadDeepSeekFile(bot, "x", "a.png"));
        ADD_FAILURE();
    } catch (const LocalDirectLlmError &e) {
        EXPECT_EQ(e.message(), llmtext::uploadNoFileId);
    }
    try {
        // The upload exists for DeepSeek alone; another provider gets its own error text even
        // though the address can be reached.
        runUntil(client.uploadDeepSeekFile(botFor(LocalDirectProvider::anthropic, fake.baseUrl()), "x", "a.png"));
        ADD_FAILURE();
    } catch (const LocalDirectLlmError &e) {
        EXPECT_EQ(e.message(), llmtext::uploadNotDeepSeek);
    }
}

// Destroys the network manager during a running call. The coroutine must wake up and end with an
// error instead of waiting for a reply that no longer exists.
TEST_F(LocalDirectCalls, ClosingTheHttpClientEndsTheStream)
{
    FakeModelResponse r;
    r.body = FakeModelProvider::fixture("anthropic_basic.sse");
    r.chunkMax = 32;
    r.chunkDelayMs = 30;
    r.holdOpen = true;
    fake.setResponse("/v1/messages", r);
    // Held by pointer so that it can be destroyed before the call ends.
    auto http = std::make_unique<QNetworkAccessManager>();
    Outcome out;
    const LocalDirectLlmClient patient;
    auto task = runStream(&patient, botFor(LocalDirectProvider::anthropic, fake.baseUrl()), http.get(),
                          oneUserMessage(), &out, {});
    ASSERT_TRUE(waitUntil([&] { return !out.acc.reasoning.isEmpty(); }));
    // A network manager owns its replies, so they go with it. The coroutine still holds the raw
    // pointer, so the client must finish without using the manager again.
    http.reset();
    ASSERT_TRUE(waitUntil([&] { return out.done; }, 5000));
    // Unlike a cancellation, which ends quietly, losing the manager is reported as an error.
    EXPECT_TRUE(out.error.has_value());
    EXPECT_TRUE(waitUntil([&] { return fake.openConnections() == 0; }));
}

TEST(LocalDirectRequests, ImageDataGoesIntoTheBodyAsWrittenWhateverTheTextsHold)
{
    LocalDirectBot b = botFor(LocalDirectProvider::openaiCompatible, QUrl("https://api.openai.com/v1"));
    // Texts that look like what the body writer marks images with.
    LocalDirectMessage u = oneUserMessage(QString::fromUtf8("看\x01"
                                                            "0I0\x02图 \\u0001 \"引号\""))[0];
    LocalDirectImageAttachment plain, odd;
    plain.base64Data = QString(4096, QLatin1Char('Q')) + "+/=";
    // A quote and a control character: pasted into the body unescaped, this would break the JSON,
    // so the writer has to tell such data apart from plain base64.
    odd.base64Data = QStringLiteral("not\"base64\x01");
    u.images = {plain, odd, plain};
    // The same message goes through four body formats, which place the image data differently but
    // must all keep it unchanged.
    for (LocalDirectProvider p : {LocalDirectProvider::openaiCompatible, LocalDirectProvider::openaiResponses,
                                  LocalDirectProvider::anthropic, LocalDirectProvider::googleGemini}) {
        b.provider = p;
        // Parsing fails if an unescaped quote broke the body. Serializing again brings equivalent
        // escapes into one form, so the searches below work for every format.
        const json::object body = bodyOf(buildStreamRequest(b, {u}, "").body);
        const std::string text = json::serialize(body);
        // Each image's data stands whole, in order; the texts are untouched.
        const std::string plainData = plain.base64Data->toStdString();
        const size_t first = text.find(plainData);
        ASSERT_NE(first, std::string::npos) << int(p);
        // The search resumes behind the first match, so the second copy of the same image must be
        // present in its own right.
        EXPECT_NE(text.find(plainData, first + plainData.size()), std::string::npos) << int(p);
        EXPECT_NE(text.find(R"(not\"base64\u0001)"), std::string::npos) << int(p);
        EXPECT_NE(text.find(R"(看\u00010I0\u0002图 \\u0001 \"引号\")"), std::string::npos) << int(p);
    }
}
