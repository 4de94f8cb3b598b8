// Records of on-device bots: lenient readers, clamps, round trips and the
// derived values.
#include "core/json/json_format_exception.h"
#include "features/local_direct_bots/api/local_direct_bot_models.h"
#include "features/local_direct_bots/api/local_direct_context.h"

#include <QRegularExpression>
#include <boost/json.hpp>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::localdirect;
namespace json = boost::json;

namespace {

json::object obj(std::string_view text)
{
    return json::parse(text).as_object();
}

} // namespace

TEST(LocalDirectBotModels, BotWithOnlyAProviderTakesEveryDefault)
{
    const Instant before = localDirectNow();
    const LocalDirectBot b = LocalDirectBot::fromJson(obj(R"({"provider":"anthropic"})"));
    EXPECT_EQ(b.name, "端侧 Bot");
    EXPECT_EQ(b.avatarPreset, std::nullopt);
    EXPECT_EQ(b.provider, LocalDirectProvider::anthropic);
    EXPECT_EQ(b.baseUrl, "https://api.anthropic.com");
    EXPECT_EQ(b.apiKey, "");
    EXPECT_EQ(b.model, "claude-sonnet-4-5");
    EXPECT_EQ(b.personaPrompt, "");
    EXPECT_EQ(b.reasoningEffort, BotByokReasoningEffort::off);
    EXPECT_EQ(b.maxOutputTokens, 8192);
    EXPECT_EQ(b.temperature, std::nullopt);
    EXPECT_EQ(b.contextWindowOverride, std::nullopt);
    EXPECT_EQ(b.apiDeclaredContextWindow, std::nullopt);
    EXPECT_TRUE(QRegularExpression("^ld_[0-9a-z]+_[0-9a-z]{8}$").match(b.id).hasMatch()) << b.id.toStdString();
    EXPECT_GE(b.createdAt, before);
    EXPECT_GE(b.updatedAt, before);
}

TEST(LocalDirectBotModels, ReaderClampsAndDefaults)
{
    struct Case {
        const char *json;
        qint64 maxTokens;
        std::optional<double> temperature;
        BotByokReasoningEffort effort;
    };
    const Case cases[] = {
        {R"({"maxOutputTokens":100})", 256, std::nullopt, BotByokReasoningEffort::off},
        {R"({"maxOutputTokens":500000})", 131072, std::nullopt, BotByokReasoningEffort::off},
        {R"({"maxOutputTokens":1024.9})", 1024, std::nullopt, BotByokReasoningEffort::off},
        {R"({"maxOutputTokens":"2048"})", 8192, std::nullopt, BotByokReasoningEffort::off},
        {R"({"temperature":3})", 8192, 2.0, BotByokReasoningEffort::off},
        {R"({"temperature":-1})", 8192, 0.0, BotByokReasoningEffort::off},
        {R"({"temperature":null})", 8192, std::nullopt, BotByokReasoningEffort::off},
        {R"({"reasoningEnabled":true})", 8192, std::nullopt, BotByokReasoningEffort::high},
        {R"({"reasoningEnabled":true,"reasoningEffort":"medium"})", 8192, std::nullopt, BotByokReasoningEffort::off},
        {R"({"reasoningEnabled":false,"reasoningEffort":"max"})", 8192, std::nullopt, BotByokReasoningEffort::max},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const LocalDirectBot b = LocalDirectBot::fromJson(obj(c.json));
        EXPECT_EQ(b.maxOutputTokens, c.maxTokens);
        EXPECT_EQ(b.temperature, c.temperature);
        EXPECT_EQ(b.reasoningEffort, c.effort);
        const LocalDirectBotCredential cr = LocalDirectBotCredential::fromJson(obj(c.json));
        EXPECT_EQ(cr.maxOutputTokens, c.maxTokens);
        EXPECT_EQ(cr.temperature, c.temperature);
        EXPECT_EQ(cr.reasoningEffort, c.effort);
    }
    // A temperature that was not set is not written back.
    EXPECT_FALSE(LocalDirectBot::fromJson(obj(R"({"temperature":null})")).toJson().contains("temperature"));
    // Wrong types where text is expected fail the record.
    EXPECT_THROW(LocalDirectBot::fromJson(obj(R"({"name":5})")), JsonFormatException);
    EXPECT_THROW(LocalDirectMessage::fromJson(obj(R"({"content":[]})")), JsonFormatException);
    EXPECT_THROW(LocalDirectImageAttachment::fromJson(obj(R"({"mimeType":1})")), JsonFormatException);
    EXPECT_THROW(LocalDirectBotCredential::fromJson(obj(R"({"apiKey":true})")), JsonFormatException);
    // Unknown provider texts and other types give deepseek.
    EXPECT_EQ(LocalDirectBot::fromJson(obj(R"({"provider":"other"})")).provider, LocalDirectProvider::deepseek);
    EXPECT_EQ(LocalDirectBot::fromJson(obj(R"({"provider":3})")).provider, LocalDirectProvider::deepseek);
}

TEST(LocalDirectBotModels, RecordsRoundTrip)
{
    LocalDirectBot b = LocalDirectBot::fromJson(obj(R"({"id":"ld_1","name":" 小助手 ","avatarPreset":"a:1",
        "provider":"google_vertex","baseUrl":"https://x.example/v1","apiKey":"k","model":"m","personaPrompt":" p ",
        "reasoningEffort":"low","maxOutputTokens":4096,"temperature":0.5,"contextWindowOverride":64000,
        "apiDeclaredContextWindow":128000,"createdAt":"2026-01-02T03:04:05.123456Z","updatedAt":"2026-01-03T00:00:00Z"})"));
    EXPECT_EQ(b.name, "小助手");
    EXPECT_EQ(b.personaPrompt, " p ");
    const json::object written = b.toJson();
    EXPECT_EQ(written.at("reasoningEnabled"), true);
    EXPECT_EQ(written.at("reasoningEffort"), "low");
    EXPECT_EQ(LocalDirectBot::fromJson(written), b);
    std::vector<std::string> keys;
    for (const auto &kv : written)
        keys.emplace_back(kv.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "avatarPreset", "provider", "baseUrl", "apiKey", "model",
                                              "personaPrompt", "reasoningEnabled", "reasoningEffort", "maxOutputTokens",
                                              "temperature", "contextWindowOverride", "apiDeclaredContextWindow",
                                              "createdAt", "updatedAt"}));

    LocalDirectBotCredential c = LocalDirectBotCredential::fromJson(
        obj(R"({"botId":"b1","botToken":"t","provider":"openai_compatible","apiKey":"k","model":"m",
                "reasoningEffort":"max","updatedAt":"2026-01-03T00:00:00Z"})"));
    EXPECT_EQ(LocalDirectBotCredential::fromJson(c.toJson()), c);

    LocalDirectMessage m;
    m.id = "m1";
    m.role = "assistant";
    m.content = "答";
    m.reasoning = "想";
    m.reasoningSignature = "sig";
    LocalDirectImageAttachment img;
    img.sha256 = "ab";
    img.attachmentId = "att";
    img.base64Data = "AAAA";
    img.deepSeekFileId = "file-1";
    m.images = {img};
    m.createdAt = *parseIso8601(std::string_view("2026-01-01T00:00:00.5Z"));
    LocalDirectSessionRecord s;
    s.botId = "b1";
    s.contextEpoch = 3;
    s.summaryAnchor = "摘要";
    s.turns = {m};
    s.deepSeekFileHandles = {{"ab", "file-1"}};
    s.lastHallSeq = 42;
    s.updatedAt = m.createdAt;
    const LocalDirectSessionRecord back = LocalDirectSessionRecord::fromJson(s.toJson());
    LocalDirectSessionRecord expected = s;
    expected.turns[0].images[0].base64Data.reset(); // image bytes never reach a file
    EXPECT_EQ(back, expected);
}

TEST(LocalDirectBotModels, MessageAndSessionReaders)
{
    const LocalDirectMessage sys = LocalDirectMessage::fromJson(obj(R"({"role":"system","isError":1})"));
    EXPECT_EQ(sys.role, "user");
    EXPECT_FALSE(sys.isError);
    EXPECT_TRUE(sys.id.startsWith("ld_"));
    const LocalDirectMessage withImages =
        LocalDirectMessage::fromJson(obj(R"({"images":[1,{"attachmentId":"  "},{"sha256":"x"}]})"));
    ASSERT_EQ(withImages.images.size(), 2);
    EXPECT_EQ(withImages.images[0].attachmentId, std::nullopt);
    EXPECT_EQ(withImages.images[0].mimeType, "image/jpeg");
    EXPECT_EQ(withImages.images[0].fileName, "image.jpg");

    const LocalDirectSessionRecord s = LocalDirectSessionRecord::fromJson(
        obj(R"({"deepSeekFileHandles":{"a":"f1","b":2,"c":"f3"},"summaryAnchor":"  ","turns":[{},"x"]})"));
    EXPECT_EQ(s.deepSeekFileHandles, (QMap<QString, QString>{{"a", "f1"}, {"c", "f3"}}));
    EXPECT_EQ(s.summaryAnchor, std::nullopt);
    EXPECT_EQ(s.contextEpoch, 1);
    EXPECT_EQ(s.lastHallSeq, 0);
    EXPECT_EQ(s.turns.size(), 1);
}

TEST(LocalDirectBotModels, DerivedValues)
{
    LocalDirectMessage m;
    m.content = QString(26, 'x');
    m.images = {LocalDirectImageAttachment{}, LocalDirectImageAttachment{}};
    EXPECT_EQ(m.estimatedTokens(), 10 + 2048 + 16);
    EXPECT_EQ(LocalDirectMessage{}.estimatedTokens(), 16);

    LocalDirectBotCredential c;
    // Short keys show nothing; longer ones at most their last four characters.
    for (const auto &[key, mask] : std::vector<std::pair<QString, QString>>{{"abcdefgh", "••••"},
                                                                            {"abcdefghi", "••••"},
                                                                            {" sk-1234567890abcdef ", "••••"},
                                                                            {"sk-1234567890abcdefgh", "•••efgh"},
                                                                            {"", "••••"}}) {
        c.apiKey = key;
        EXPECT_EQ(c.apiKeyMask(), mask) << key.toStdString();
    }

    c.botToken = "t";
    c.apiKey = "k";
    c.model = "  ";
    EXPECT_FALSE(c.hasCompleteConfig());
    c.model = "m";
    EXPECT_TRUE(c.hasCompleteConfig());

    LocalDirectBot b;
    b.reasoningEffort = BotByokReasoningEffort::max;
    EXPECT_EQ(b.copyWith({}).reasoningEffort, BotByokReasoningEffort::off);
    EXPECT_EQ(b.copyWith({.reasoningEnabled = true}).reasoningEffort, BotByokReasoningEffort::high);
    EXPECT_EQ(b.copyWith({.reasoningEffort = BotByokReasoningEffort::low, .reasoningEnabled = true}).reasoningEffort,
              BotByokReasoningEffort::low);
}

TEST(LocalDirectBotModels, GeneratedIdsAreDistinctAndWellFormed)
{
    QSet<QString> seen;
    const QRegularExpression form("^ld_[0-9a-z]+_[0-9a-z]{8}$");
    for (int i = 0; i < 200; ++i) {
        const QString id = generateLocalDirectId();
        EXPECT_TRUE(form.match(id).hasMatch()) << id.toStdString();
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 200);
}
