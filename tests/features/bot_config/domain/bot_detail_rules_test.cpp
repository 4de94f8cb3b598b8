// The detail page's rules per bridge mode: status, recovery hint and row
// summaries; the checks of a save in order and the bodies they give; the list
// row's pill and subtitle.
#include "features/bot_config/domain/bot_detail_rules.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

namespace orvane::botconfig {
namespace {

using namespace bots;

// The base bot holds just the chat category and both chat scopes, so a form made from it passes
// the scope and category checks and a test changes only what it is about. Only hosted fills byok;
// hostedOn then tells a running configuration from a paused one and has no effect without it.
OrvaneBot botOf(BotBridgeMode mode, bool hosted = false, bool hostedOn = true)
{
    OrvaneBot b;
    b.id = QStringLiteral("b1");
    b.name = QStringLiteral("Scout");
    b.bridgeMode = mode;
    b.scopes = {QStringLiteral("chat:read"), QStringLiteral("chat:send")};
    b.toolCategories = {QStringLiteral("chat")};
    if (hosted) {
        BotByokConfig c;
        c.enabled = hostedOn;
        c.provider = BotByokProvider::deepseek;
        c.baseUrl = QStringLiteral("https://api.deepseek.com/anthropic");
        c.model = QStringLiteral("deepseek-chat");
        b.byok = c;
    }
    return b;
}

TEST(BotDetailStatus, FollowsTheTableOfEachBridgeMode)
{
    // One row is one bot plus the two facts that come from outside it: appOnline and
    // directComplete go straight into the DetailView, the rest into the bot. An empty hint means
    // that no recovery hint is shown.
    struct Case {
        const char *what;
        BotBridgeMode mode;
        bool hosted, hostedOn, active, online, appOnline, directComplete;
        const char *label;
        StatusTone tone;
        const char *hint;
    };
    // The rows also pin which condition wins. The offline app row has the same bot as the
    // connected external row and differs only in appOnline, so being offline hides an otherwise
    // connected bot. The direct ready row has online false and still reads as success, because
    // that mode goes by directComplete. The last three rows are all active and not online, so only
    // the mode and its hosted configuration tell them apart.
    const Case cases[] = {
        {"offline app", BotBridgeMode::external, false, true, true, true, false, false, "本机已离线", StatusTone::muted,
         "联网后自动同步"},
        {"disabled external", BotBridgeMode::external, false, true, false, false, true, false, "已停用",
         StatusTone::danger, ""},
        {"paused hosted", BotBridgeMode::hostedByok, true, false, true, false, true, false, "已暂停",
         StatusTone::danger, "已暂停，可重新开启"},
        {"direct without key", BotBridgeMode::localDirect, false, true, true, false, true, false, "待配置密钥",
         StatusTone::warning, ""},
        {"direct ready", BotBridgeMode::localDirect, false, true, true, false, true, true, "本机就绪",
         StatusTone::success, ""},
        {"connected external", BotBridgeMode::external, false, true, true, true, true, false, "在线",
         StatusTone::success, ""},
        {"bridge computer away", BotBridgeMode::localBridge, false, true, true, false, true, false, "电脑未连接",
         StatusTone::muted, "电脑连接后自动恢复"},
        {"external not connected", BotBridgeMode::external, false, true, true, false, true, false, "令牌接入",
         StatusTone::muted, "外部接入后自动恢复"},
        {"hosted idle", BotBridgeMode::hostedByok, true, true, true, false, true, false, "待机中",
         StatusTone::secondary, ""},
    };
    for (const Case &c : cases) {
        OrvaneBot b = botOf(c.mode, c.hosted, c.hostedOn);
        b.status = c.active ? OrvaneBotStatus::active : OrvaneBotStatus::disabled;
        b.online = c.online;
        // Status and hint are computed from the same view, so a row fails if the two drift apart
        // for one state.
        const DetailView v{c.appOnline, b, c.directComplete};
        EXPECT_EQ(detailStatus(v), (DetailStatus{QString::fromUtf8(c.label), c.tone})) << c.what;
        EXPECT_EQ(recoveryHint(v), QString::fromUtf8(c.hint)) << c.what;
    }
}

TEST(BotDetailSummaries, ReadAsTheRowsShowThem)
{
    OrvaneBot hosted = botOf(BotBridgeMode::hostedByok, true);
    BotDetailForm f = BotDetailForm::fromBot(hosted);
    f.reasoningEffort = BotByokReasoningEffort::high;
    // The limit is shown in units of 1024: 16384 / 1024 = 16, so 16K. The summary has room for two
    // parts, and an effort that is on takes the place of the compact threshold.
    f.maxOutputTokens = 16384;
    EXPECT_EQ(paramsSummary(hosted, f), QStringLiteral("思考高 · 16K"));
    f.reasoningEffort = BotByokReasoningEffort::off;
    // 10000 / 1024 is about 9.77 and is cut down to 9K, not rounded to 10K. With the effort off
    // the compact threshold fills the second part; botOf sets none, so the 40% is a default.
    f.maxOutputTokens = 10000;
    EXPECT_EQ(paramsSummary(hosted, f), QStringLiteral("9K · 压缩40%"));

    // All four flags on: only the first two.
    f.triggerOnMention = f.triggerOnTaskAssigned = f.overhearEnabled = f.safetyCheckEnabled = true;
    EXPECT_EQ(behaviorSummary(f, true), QStringLiteral("@唤醒 · 任务自动"));
    // With false as the second argument the mention and task flags are left out although both are
    // still on, so overhearing is all that shows.
    EXPECT_EQ(behaviorSummary(f, false), QStringLiteral("旁听开"));
    f.overhearEnabled = false;
    // Mention, task and safety check are still on here, yet without overhearing this variant falls
    // back to the default text.
    EXPECT_EQ(behaviorSummary(f, false), QStringLiteral("默认"));

    // The prompt is trimmed before it is judged: blanks alone count as not set, and the next
    // prompt, five characters with its outer spaces, counts as 3.
    f.systemPrompt = QStringLiteral("   ");
    EXPECT_EQ(personaSummary(f), QStringLiteral("未设置"));
    f.systemPrompt = QStringLiteral(" 你好呀 ");
    EXPECT_EQ(personaSummary(f), QStringLiteral("已设 3 字"));

    // Thresholds outside the slider are clamped when the page opens.
    OrvaneBot low = hosted;
    // 0.25 lies below the slider's lower end and reads as 30%. botOf gives no output limit either,
    // so the 8K is a default as well.
    low.autoCompactThreshold = 0.25;
    EXPECT_EQ(paramsSummary(low, BotDetailForm::fromBot(low)), QStringLiteral("8K · 压缩30%"));

    OrvaneBot bridge = botOf(BotBridgeMode::localBridge);
    BotDetailForm bf = BotDetailForm::fromBot(bridge);
    EXPECT_EQ(modelSummary(bridge, bf, false), QStringLiteral("已绑定"));
    // The engine and alias are set on the bot after bf was made, and the summary still follows
    // them: for a bridge bot it reads these from the bot, not from the form.
    bridge.localEngine = QStringLiteral("codex");
    bridge.localWorkspaceAlias = QStringLiteral("repo");
    EXPECT_EQ(modelSummary(bridge, bf, false), QStringLiteral("Codex · repo"));
    EXPECT_EQ(paramsSummary(bridge, bf), QStringLiteral("默认"));
    // The bridge has its own effort field in the form; left unset it reads as the default.
    bf.localReasoningEffort = BotByokReasoningEffort::low;
    EXPECT_EQ(paramsSummary(bridge, bf), QStringLiteral("低"));

    OrvaneBot direct = botOf(BotBridgeMode::localDirect);
    BotDetailForm df = BotDetailForm::fromBot(direct);
    EXPECT_EQ(modelSummary(direct, df, false), QStringLiteral("deepseek-chat")); // not loaded yet
    // A missing key may only be reported once the stored credential has been looked up. Before
    // that the row shows the model, so it does not ask for a key that may well exist.
    df.directCredentialLoaded = true;
    EXPECT_EQ(modelSummary(direct, df, false), QStringLiteral("待配置密钥"));
    EXPECT_EQ(capabilitiesSummary(direct, df), QStringLiteral("1 类工具"));
    // A hosted bot counts its categories and its scopes, while the direct bot above counts
    // categories only, although botOf gives both the same two scopes.
    EXPECT_EQ(capabilitiesSummary(hosted, f), QStringLiteral("1 类 · 2 权限"));
}

TEST(BotDetailSummaries, EffortRaisesTheOutputLimitButNeverLowersIt)
{
    // Low effort needs 16384, so 8192 is lifted to it. The two calls below already have enough and
    // get their own value back, also when the effort is turned off.
    EXPECT_EQ(outputLimitForEffort(BotByokReasoningEffort::low, 8192), 16384);
    EXPECT_EQ(outputLimitForEffort(BotByokReasoningEffort::off, 16384), 16384);
    EXPECT_EQ(outputLimitForEffort(BotByokReasoningEffort::max, 65536), 65536);
}

TEST(BotDetailSave, ChecksFailInTheirOrderWithTheirMessages)
{
    struct Case {
        const char *what;
        // Edits the fresh bot and form of its row; the form starts valid, so the expected message
        // comes from this edit alone.
        std::function<void(OrvaneBot &, BotDetailForm &)> edit;
        const char *error;
    };
    const Case cases[] = {
        {"blank name", [](OrvaneBot &, BotDetailForm &f) { f.name = QStringLiteral("  "); }, "请输入 Bot 名称"},
        {"no scope", [](OrvaneBot &, BotDetailForm &f) { f.scopes.clear(); }, "请至少保留一项能力权限"},
        {"no category", [](OrvaneBot &, BotDetailForm &f) { f.toolCategories.clear(); }, "请至少选择一类工具与能力"},
        {"category without its scope",
         [](OrvaneBot &, BotDetailForm &f) { f.toolCategories << QStringLiteral("tasks"); },
         "工具类别「任务协作」缺少所需权限，请检查能力权限"},
        {"first hosting without key", [](OrvaneBot &, BotDetailForm &f) { f.hostingEnabled = true; },
         "首次启用云端托管请填写 API Key"},
        {"hosted over http",
         [](OrvaneBot &, BotDetailForm &f) {
             // No key is filled in here either, yet the message is about the address: the address
             // is checked before the key. The row above reaches the key check because its address
             // is still the default one.
             f.hostingEnabled = true;
             f.baseUrl = QStringLiteral("http://api.example.com");
         },
         "接口地址必须以 https:// 开头"},
        {"model not fetched",
         [](OrvaneBot &, BotDetailForm &f) {
             // With a key given and the address left at its default, the save gets as far as the
             // model, which must be picked into selectedModel and not just be present in the form.
             f.hostingEnabled = true;
             f.apiKey = QStringLiteral("sk-1");
         },
         "请先验证密钥并从拉取列表中选择模型"},
        {"unknown window",
         [](OrvaneBot &, BotDetailForm &f) {
             f.hostingEnabled = true;
             f.apiKey = QStringLiteral("sk-1");
             // A picked model passes the model check, but no context window can be derived from
             // this name and no override is set, so the save stops and names the model.
             f.selectedModel = QStringLiteral("mystery-1");
         },
         "无法自动识别「mystery-1」的上下文窗口，请手动选择后再保存"},
    };
    for (const Case &c : cases) {
        // An external bot without byok makes every row that enables hosting a first setup, where
        // no stored key can stand in for an empty apiKey field.
        OrvaneBot b = botOf(BotBridgeMode::external);
        BotDetailForm f = BotDetailForm::fromBot(b);
        c.edit(b, f);
        EXPECT_EQ(planSave(b, b, f, true).error, QString::fromUtf8(c.error)) << c.what;
    }
    // The same bot on the direct side: an empty scope list sends the three basics.
    OrvaneBot d = botOf(BotBridgeMode::localDirect);
    BotDetailForm df = BotDetailForm::fromBot(d);
    df.scopes.clear();
    df.directContextWindowOverride = 64000;
    // Both ends of the range are allowed, and an empty text means no temperature at all, which is
    // valid too.
    for (const char *t : {"2", "0", ""}) {
        df.directTemperature = QString::fromLatin1(t);
        const SavePlan plan = planSave(d, d, df, true);
        EXPECT_EQ(plan.error, QString()) << t;
        // Clearing the scopes is an error for the external bot in the table above; here the plan
        // fills in the basics instead of failing.
        EXPECT_EQ(*plan.update.scopes, (QStringList{QStringLiteral("orvanes:read"), QStringLiteral("chat:read"),
                                                    QStringLiteral("chat:send")}));
        EXPECT_FALSE(*plan.update.overhearEnabled);
    }
    // One value just past each end of the range, and one that is no number; all three share a
    // message.
    for (const char *t : {"2.01", "-0.1", "warm"}) {
        df.directTemperature = QString::fromLatin1(t);
        EXPECT_EQ(planSave(d, d, df, true).error, QStringLiteral("温度参数需填写 0.0 到 2.0 之间的数字，或留空")) << t;
    }
    // The loop leaves an invalid temperature in the form. It has to go before the address is
    // tested, or the plan could stop at the temperature message.
    df.directTemperature.clear();
    df.directBaseUrl = QStringLiteral("http://models.example.com");
    EXPECT_EQ(planSave(d, d, df, true).error, QStringLiteral("非本机地址仅支持 HTTPS，防止 API Key 与对话明文传输。"));
    // Plain http is accepted for the machine itself, because nothing then crosses the network; the
    // plan keeps scheme and port as typed.
    df.directBaseUrl = QStringLiteral("http://127.0.0.1:8080");
    EXPECT_EQ(planSave(d, d, df, true).direct->baseUrl, QStringLiteral("http://127.0.0.1:8080"));
}

TEST(BotDetailSave, LocalBridgeDropsSandboxAndModerationAndClearsItsOverrides)
{
    OrvaneBot b = botOf(BotBridgeMode::localBridge);
    BotDetailForm f = BotDetailForm::fromBot(b);
    // A bridge bot takes no duties. The body must still carry an empty array, since a missing key
    // would not tell the service to remove them.
    f.duties = {BotDuty::joinReview};
    f.scopes = {QStringLiteral("chat:read"), QStringLiteral("sandbox:use"), QStringLiteral("moderation:mute_member"),
                QStringLiteral("tasks:read")};
    // A blank model counts as no override. The body sends null for it and for the unset effort;
    // at() throws when a key is absent, so leaving them out fails the test as well.
    f.localModel = QStringLiteral("  ");
    const SavePlan plan = planSave(b, b, f, true);
    ASSERT_EQ(plan.error, QString());
    const boost::json::object body = botUpdateBody(plan.update);
    EXPECT_EQ(body.at("scopes"), (boost::json::array{"chat:read", "tasks:read"}));
    EXPECT_EQ(body.at("duties"), boost::json::array{});
    EXPECT_TRUE(body.at("localModel").is_null());
    EXPECT_TRUE(body.at("localReasoningEffort").is_null());
    EXPECT_FALSE(plan.byok.has_value());
}

TEST(BotDetailSave, HostedBodySendsWebSearchOnlyForDeepSeekAndClearsARemovedOverride)
{
    OrvaneBot b = botOf(BotBridgeMode::hostedByok, true);
    // The stored override is what makes the null below necessary: the form drops it, and the body
    // must say so explicitly.
    b.byok->contextWindowOverride = 64000;
    BotDetailForm f = BotDetailForm::fromBot(b);
    f.contextWindowOverride.reset();
    // With the override gone the window comes from this resolved value.
    f.resolvedContextWindow = 128000;
    f.webSearchEnabled = true;
    SavePlan plan = planSave(b, b, f, true);
    ASSERT_EQ(plan.error, QString());
    boost::json::object body = byokUpsertBody(*plan.byok);
    EXPECT_TRUE(body.at("webSearchEnabled").as_bool());
    EXPECT_TRUE(body.at("contextWindowOverride").is_null());
    EXPECT_FALSE(body.contains("apiKey")); // the stored key stays
    EXPECT_TRUE(body.at("enabled").as_bool());

    // The form keeps webSearchEnabled on while the provider changes. The body must send false all
    // the same, so the switch is filtered when the plan is built and not when the user picks a
    // provider.
    f.provider = BotByokProvider::openaiCompatible;
    f.baseUrl = QStringLiteral("https://relay.example.com/v1");
    plan = planSave(b, b, f, true);
    ASSERT_EQ(plan.error, QString());
    EXPECT_FALSE(byokUpsertBody(*plan.byok).at("webSearchEnabled").as_bool());

    // An unchanged stored configuration needs no resolvable window; a paused bot stays paused.
    OrvaneBot paused = botOf(BotBridgeMode::hostedByok, true, false);
    BotDetailForm pf = BotDetailForm::fromBot(paused);
    plan = planSave(paused, paused, pf, true);
    ASSERT_EQ(plan.error, QString());
    EXPECT_FALSE(byokUpsertBody(*plan.byok).at("enabled").as_bool());
}

TEST(BotListRowRules, PillAndSubtitleFollowTheBot)
{
    OrvaneBot token = botOf(BotBridgeMode::external);
    EXPECT_EQ(botListPill(token).text, QStringLiteral("令牌"));
    // botOf gives two scopes, and for an external bot their number is the subtitle.
    EXPECT_EQ(botListSubtitle(token), QStringLiteral("2 项权限"));

    OrvaneBot paused = botOf(BotBridgeMode::hostedByok, true, false);
    EXPECT_EQ(botListPill(paused), (BotPill{QStringLiteral("已暂停"), StatusTone::danger}));
    EXPECT_EQ(botListSubtitle(paused), QStringLiteral("DeepSeek · deepseek-chat（已暂停）"));
    EXPECT_TRUE(botListPill(botOf(BotBridgeMode::hostedByok, true)).accent);

    OrvaneBot bridge = botOf(BotBridgeMode::localBridge);
    // Until an engine is bound the description fills the subtitle. Once engine and alias are set
    // they replace it, although the description is still there, and the path is not shown when
    // there is an alias.
    bridge.description = QStringLiteral("备用");
    EXPECT_EQ(botListSubtitle(bridge), QStringLiteral("本地遥控 · 备用"));
    bridge.localEngine = QStringLiteral("claude");
    bridge.localWorkspaceAlias = QStringLiteral("web");
    bridge.localWorkspacePath = QStringLiteral("/src/web");
    EXPECT_EQ(botListSubtitle(bridge), QStringLiteral("本地遥控 · Claude Code · web"));
    EXPECT_EQ(botListPill(bridge).text, QStringLiteral("本地"));

    OrvaneBot direct = botOf(BotBridgeMode::localDirect);
    EXPECT_EQ(botListSubtitle(direct), QStringLiteral("端侧直连 · 密钥仅存本机"));
    // Being disabled takes precedence over the pill of the bridge mode.
    direct.status = OrvaneBotStatus::disabled;
    EXPECT_EQ(botListPill(direct).text, QStringLiteral("已停用"));
}

} // namespace
} // namespace orvane::botconfig
