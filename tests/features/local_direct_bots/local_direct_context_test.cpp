// Message preparation, context windows, metrics and memory compaction (the
// compaction against the loopback model provider).
#include "features/local_direct_bots/api/local_direct_context.h"
#include "features/local_direct_bots/api/local_direct_llm_client.h"
#include "features/local_direct_bots/domain/local_direct_session_assembly.h"
#include "support/fake_model_provider/fake_model_provider.h"
#include "support/run_until.h"

#include <QNetworkAccessManager>
#include <boost/json.hpp>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::localdirect;
using namespace orvane::test;

namespace {

LocalDirectMessage msg(const QString &role, const QString &content, const QString &id = {})
{
    LocalDirectMessage m;
    m.id = id.isEmpty() ? generateLocalDirectId() : id;
    m.role = role;
    m.content = content;
    return m;
}

QStringList roles(const QList<LocalDirectMessage> &list)
{
    QStringList out;
    for (const auto &m : list)
        out << m.role;
    return out;
}

} // namespace

TEST(LocalDirectAssembly, HistoryBudgetAndNormalisation)
{
    QList<LocalDirectMessage> forty;
    for (int i = 0; i < 40; ++i)
        forty << msg(i % 2 ? "assistant" : "user", QString::number(i), QString::number(i));
    const auto kept = trimHistoryForContext(forty);
    ASSERT_EQ(kept.size(), 30);
    EXPECT_EQ(kept.first().id, "10");
    const auto huge = trimHistoryForContext({msg("user", "a"), msg("user", QString(60000, 'x'))});
    ASSERT_EQ(huge.size(), 1);
    EXPECT_EQ(huge[0].content.size(), 60000);
    LocalDirectMessage failed = msg("assistant", "出错了");
    failed.isError = true;
    EXPECT_EQ(trimHistoryForContext({msg("user", "q"), failed, msg("user", "  ")}).size(), 1);

    LocalDirectMessage withImage = msg("user", " 第二条 ");
    withImage.images = {LocalDirectImageAttachment{}};
    const auto merged = normalizeMessagesForLlm({msg("assistant", "欢迎"), msg("user", "第一条"), withImage,
                                                 msg("assistant", "   "), msg("assistant", "回复")});
    ASSERT_EQ(merged.size(), 2);
    EXPECT_EQ(merged[0].content, "第一条\n\n第二条");
    EXPECT_EQ(merged[0].images.size(), 1);
    EXPECT_EQ(roles(merged), (QStringList{"user", "assistant"}));

    LocalDirectBot bot;
    bot.name = "小岚";
    EXPECT_TRUE(buildStableSystemPrompt(bot).startsWith("你在岚驿大厅以「小岚」的身份回复。"));
    bot.personaPrompt = "  设定  ";
    EXPECT_TRUE(buildStableSystemPrompt(bot).startsWith("设定\n\n你在岚驿大厅以「小岚」"));

    LocalDirectSessionRecord s;
    s.summaryAnchor = " 旧摘要 ";
    const auto assembled = assembleSessionMessages(s, msg("user", "新消息"));
    EXPECT_EQ(roles(assembled), (QStringList{"user", "assistant", "user"}));
    EXPECT_EQ(assembled[0].id, "summary-anchor-u");
    EXPECT_EQ(assembled[0].content, "<memory_summary>\n旧摘要\n</memory_summary>");
    EXPECT_EQ(assembled[1].content, "已记住以上历史对话摘要，请继续。");
}

TEST(LocalDirectContext, WindowsTriggersAndMetrics)
{
    struct W {
        QString model;
        std::optional<qint64> override_, declared;
        std::optional<ResolvedContextWindowResult> expected;
    };
    const W windows[] = {
        {"x", 4096, 128000, ResolvedContextWindowResult{128000, "api_declared"}},
        {"x", 2000000, std::nullopt, ResolvedContextWindowResult{2000000, "user_override"}},
        {"x", 2000001, std::nullopt, std::nullopt},
        {"CLAUDE-SONNET-4-5", std::nullopt, std::nullopt, ResolvedContextWindowResult{200000, "official_catalog"}},
        {"relay/vendor/gpt-4.1-mini", std::nullopt, std::nullopt,
         ResolvedContextWindowResult{1047576, "official_catalog"}},
        {"o3-mini", std::nullopt, std::nullopt, ResolvedContextWindowResult{200000, "official_catalog"}},
        {"gpt-5-anything", std::nullopt, std::nullopt, ResolvedContextWindowResult{400000, "official_catalog"}},
        {"deepseek-chat", std::nullopt, std::nullopt, ResolvedContextWindowResult{131072, "official_catalog"}},
        {"unknown-model", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const W &w : windows)
        EXPECT_EQ(resolveContextWindowStrict(w.model, w.override_, w.declared), w.expected) << w.model.toStdString();

    EXPECT_EQ(computeCompactionTriggerTokens(128000, 8192, 0.4), 51200);
    EXPECT_EQ(computeCompactionTriggerTokens(200000, 64000, 0.7), 200000 - 64000 - 20000);
    EXPECT_EQ(computeCompactionTriggerTokens(8192, 8192, 0.4), 2048);
    EXPECT_DOUBLE_EQ(computeCompactionRingProgress(500, 1000, 1.5), 500.0 / 1500.0);
    EXPECT_DOUBLE_EQ(computeCompactionRingProgress(500, 0, 0.4), 0.0);

    const bots::BotRuntimeMetrics openai = mergeBotRuntimeMetrics(9000, 0, 100000, true, 12000, 500, std::nullopt);
    EXPECT_DOUBLE_EQ(*openai.lastCacheHitRatio, 0.75);
    EXPECT_EQ(openai.contextUsedTokens, 12500);
    const bots::BotRuntimeMetrics anthropic = mergeBotRuntimeMetrics(9000, 0, 100000, false, 3000, 500, openai, 1.5);
    EXPECT_EQ(anthropic.cumulativeInputTokens, 24000);
    EXPECT_DOUBLE_EQ(*anthropic.lastCacheHitRatio, 0.75);
    EXPECT_DOUBLE_EQ(anthropic.compactionThresholdRatio, 0.4);
    EXPECT_EQ(anthropic.turnCount, 2);
}

TEST(LocalDirectContext, CompactionSummarisesTheOlderTurns)
{
    FakeModelProvider fake;
    fake.setResponse("/v1/chat/completions", {.body = "data: {\"choices\":[{\"delta\":{\"content\":\"  要点一\"}}]}\n\n"
                                                      "data: {\"choices\":[{\"delta\":{\"content\":\"；要点二 \"}}],"
                                                      "\"usage\":{\"prompt_tokens\":1000,\"completion_tokens\":20,"
                                                      "\"prompt_tokens_details\":{\"cached_tokens\":250}}}\n\n"});
    LocalDirectBot bot;
    bot.name = "小岚";
    bot.provider = LocalDirectProvider::openaiCompatible;
    bot.baseUrl = fake.baseUrl().toString();
    bot.apiKey = "sk-x";
    bot.model = "gpt-4o";
    bot.reasoningEffort = BotByokReasoningEffort::high;
    bot.maxOutputTokens = 16000;
    LocalDirectSessionRecord s;
    s.botId = "b1";
    s.contextEpoch = 4;
    s.lastHallSeq = 77;
    for (int i = 0; i < 6; ++i)
        s.turns << msg(i % 2 ? "assistant" : "user", QString(2600, QChar(u'字')), QString::number(i));
    bots::BotRuntimeMetrics previous;
    previous.turnCount = 6;
    previous.cumulativeInputTokens = 9;
    s.metrics = previous;

    const LocalDirectLlmClient client;
    QNetworkAccessManager http;
    // Window 10000: the keep budget is 1200 tokens, so only the two newest turns stay.
    const LocalDirectCompactionResult r = runUntil(client.compactSessionHotPrefix(bot, &http, 10000, s, 0.5));
    EXPECT_EQ(r.session.summaryAnchor, "要点一；要点二");
    ASSERT_EQ(r.session.turns.size(), 2);
    EXPECT_EQ(r.session.turns[0].id, "4");
    EXPECT_EQ(r.session.contextEpoch, 4);
    EXPECT_EQ(r.session.lastHallSeq, 77);
    EXPECT_EQ(r.session.metrics->turnCount, 6);
    EXPECT_EQ(r.session.metrics->cumulativeInputTokens, 9);
    EXPECT_DOUBLE_EQ(*r.session.metrics->lastCacheHitRatio, 0.25);
    EXPECT_EQ(r.session.metrics->contextUsedTokens, 3 + 64 + 2 * (1000 + 16));

    // The request: the old turns and the instruction, reasoning off, at most 4096 output tokens.
    ASSERT_EQ(fake.requests().size(), 1);
    const auto body = boost::json::parse(fake.requests()[0].body.toStdString()).as_object();
    EXPECT_EQ(body.at("max_tokens"), 4096);
    EXPECT_FALSE(body.contains("reasoning_effort"));
    const auto &messages = body.at("messages").as_array();
    EXPECT_EQ(messages.size(), 1 + 6 + 1);
    EXPECT_EQ(messages.back().at("content").as_string(), kCompactionInstruction.toStdString());

    // Fewer than two turns: nothing is sent.
    LocalDirectSessionRecord one = s;
    one.turns = {s.turns[0]};
    EXPECT_EQ(runUntil(client.compactSessionHotPrefix(bot, &http, 10000, one, 0.5)).session, one);
    EXPECT_EQ(fake.requests().size(), 1);

    // An empty summary keeps the session as it was.
    fake.setResponse("/v1/chat/completions", {.body = "data: {\"choices\":[{\"delta\":{\"content\":\"  \"}}]}\n"});
    try {
        runUntil(client.compactSessionHotPrefix(bot, &http, 10000, s, 0.5));
        ADD_FAILURE();
    } catch (const LocalDirectLlmError &e) {
        EXPECT_EQ(e.message(), llmtext::emptySummary);
    }
}
