/*
 * Builds create-bot forms in memory and checks what the domain rules make of them: a numbered
 * refusal, or a settled request and the JSON it turns into. The check tests start from a form that
 * passes in one mode, alter it and hand it over with a list of computers. The toggle, mode and
 * summary tests call the rule functions directly and read the form back. Those functions change
 * the form in place, so later expectations in a test depend on the calls before them. Short cases
 * for service field errors, address checks, model filtering and step choices close the set.
 */
#include "core/json/json_write.h"
#include "features/bot_config/domain/bot_detail_rules.h"
#include "features/bot_config/domain/create_bot_form.h"

#include <boost/json.hpp>
#include <functional>
#include <gtest/gtest.h>

namespace orvane::botconfig {
namespace {

using bots::BotByokReasoningEffort;
using bots::BotDuty;

// Gives a computer on which a form passes without choosing anything: it is online and offers a
// ready engine and a workspace. Tests that need a failing computer take this one and spoil a
// single property.
LocalHostSummary readyHost(const char *id = "h1")
{
    LocalHostSummary h;
    h.id = QString::fromUtf8(id);
    h.displayName = QStringLiteral("书房电脑");
    h.platform = QStringLiteral("macos");
    h.online = true;
    // The first engine is installed but not ready. A form that names no engine therefore settles
    // on codex, the second entry, and picking qxr by hand is what triggers check 9.
    h.engines = {{QStringLiteral("qxr"), true, false, std::nullopt},
                 {QStringLiteral("codex"), true, true, std::nullopt}};
    h.workspaces = {{QStringLiteral("proj"), QStringLiteral("/Users/me/proj")}};
    return h;
}

// Finds the definition by its id, since the toggle functions take the whole definition and not the
// id.
const bots::BotToolCategoryDef &category(const char *id)
{
    for (const auto &c : bots::botToolCategories()) {
        if (c.id == QLatin1String(id))
            return c;
    }
    // Throwing makes a misspelt id fail the test at once, as there is no definition a reference
    // could be bound to.
    throw std::logic_error("no such category");
}

// A form that passes every check in its mode.
CreateBotForm validForm(BotCreateMode mode)
{
    CreateBotForm f = newCreateBotForm({QStringLiteral("o1"), QStringLiteral("岚"), false, true, true});
    // A new form with these flags opens in byok, so the wanted mode has to be set here. The last
    // argument being true is what lets local direct be selected.
    selectCreateMode(f, mode, true);
    // The spaces around the name are deliberate: every settled form from this helper also shows
    // that the request carries the trimmed text.
    f.name = QStringLiteral("  值班助手  ");
    f.toolCategories = {QStringLiteral("chat")};
    // Both keys are filled in whatever the mode, so the same helper serves local direct, where a
    // blank key is check 3, and byok, where it is check 22.
    f.directApiKey = QStringLiteral("sk-local");
    f.apiKey = QStringLiteral("sk-hosted");
    // Byok needs both of these: without the flag the form stops at check 23, and with a model that
    // is not accepted it stops at check 24.
    f.modelsVerified = true;
    f.selectedModel = QStringLiteral("deepseek-chat");
    return f;
}

// The defaults describe a caller who may use local modes and has one ready computer, so a test
// passes only the argument it wants to vary.
CreateCheckResult check(const CreateBotForm &f, bool canLocal = true, QList<LocalHostSummary> hosts = {readyHost()})
{
    return checkCreateForm(f, canLocal, hosts);
}

// Walks through the refusals one by one. Each row changes a passing form so that one numbered
// check stops it, and states where in the form the failure must be reported.
TEST(CreateBotChecks, EachCheckReportsItsKindAndSection)
{
    using M = BotCreateMode;
    struct Case {
        int number;
        M mode;
        std::function<void(CreateBotForm &)> change;
        // The defaults stand for a failure that belongs to no section or field, as with the
        // connection checks of local direct and byok. Rows that expect a place in the form name
        // both.
        FormSection section = FormSection::none;
        FormField field = FormField::none;
        bool canLocal = true;
        QList<LocalHostSummary> hosts = {readyHost()};
    };
    // The temperature rows cover both sides of the range, 2.01 and -0.1, and text that is no
    // number. The "nan" row matters on its own: comparisons with NaN are false, so a plain "below
    // 0 or above 2" test would let it pass.
    const std::vector<Case> cases{
        {1, M::localDirect, [](auto &) {}, FormSection::none, FormField::none, false},
        {1, M::localBridge, [](auto &) {}, FormSection::none, FormField::none, false},
        {2, M::localDirect, [](auto &f) { f.directBaseUrl = QStringLiteral("http://models.example.cn/v1"); }},
        {3, M::localDirect, [](auto &f) { f.directApiKey = QStringLiteral("  "); }},
        {4, M::localDirect, [](auto &f) { f.directModel = QString(); }},
        {5, M::localDirect, [](auto &f) { f.directTemperature = QStringLiteral("2.01"); }},
        {5, M::localDirect, [](auto &f) { f.directTemperature = QStringLiteral("-0.1"); }},
        {5, M::localDirect, [](auto &f) { f.directTemperature = QStringLiteral("warm"); }},
        {5, M::localDirect, [](auto &f) { f.directTemperature = QStringLiteral("nan"); }},
        {6, M::localDirect, [](auto &f) { f.directModel = QStringLiteral("my-own-model"); }},
        {7, M::localBridge, [](auto &) {}, FormSection::host, FormField::host, true, {}},
        {8, M::localBridge, [](auto &f) { f.selectedHostId = QStringLiteral("gone"); }, FormSection::host,
         FormField::host},
        {9, M::localBridge, [](auto &f) { f.selectedEngine = QStringLiteral("qxr"); }, FormSection::engine,
         FormField::engine},
        {10, M::localBridge, [](auto &f) { f.selectedWorkspacePath = QStringLiteral("/elsewhere"); },
         FormSection::workspace, FormField::workspace},
        {11, M::localBridge, [](auto &f) { f.useCustomWorkspace = true; }, FormSection::workspace,
         FormField::workspace},
        {12, M::localBridge,
         [](auto &f) {
             // With the switch alone the typed path is still empty, which is the row above, check
             // 11.
             f.useCustomWorkspace = true;
             // Not empty, so check 11 passes, but a tilde is not expanded and the path does not
             // count as absolute.
             f.customWorkspacePath = QStringLiteral("~/proj");
         },
         FormSection::workspace, FormField::workspace},
        {13, M::localBridge,
         [](auto &f) {
             f.useCustomWorkspace = true;
             // One slash and 512 letters make 513 characters. The path is absolute, so check 12
             // passes and the length is what refuses it; the limits test accepts 512.
             f.customWorkspacePath = QLatin1Char('/') + QString(512, QLatin1Char('a'));
         },
         FormSection::workspace, FormField::workspace},
        {14, M::externalToken, [](auto &f) { f.name = QStringLiteral("   "); }, FormSection::profile, FormField::name},
        {15, M::externalToken, [](auto &f) { f.name = QString(41, QChar(0x4e00)); }, FormSection::profile,
         FormField::name},
        {16, M::externalToken, [](auto &f) { f.description = QString(201, QLatin1Char('d')); }, FormSection::profile,
         FormField::description},
        {17, M::localBridge,
         [](auto &f) {
             // A bridge request leaves both of these scopes out, as the arguments test further
             // down shows, so a list holding nothing else is refused as if it were empty.
             f.scopes = {QStringLiteral("sandbox:use"), QStringLiteral("moderation:mute_member")};
         },
         FormSection::capabilities, FormField::scopes},
        {18, M::localDirect, [](auto &f) { f.toolCategories = {QStringLiteral("tasks")}; }, FormSection::capabilities,
         FormField::toolCategory},
        {19, M::externalToken, [](auto &f) { f.scopes.removeAll(QStringLiteral("chat:read")); },
         FormSection::capabilities, FormField::toolCategory},
        {20, M::byok, [](auto &f) { f.personaPrompt = QString(32001, QLatin1Char('p')); }, FormSection::persona,
         FormField::persona},
        {21, M::byok, [](auto &f) { f.baseUrl = QStringLiteral("http://api.deepseek.com"); }},
        {22, M::byok, [](auto &f) { f.apiKey = QString(); }},
        {23, M::byok, [](auto &f) { f.modelsVerified = false; }},
        {24, M::byok, [](auto &f) { f.selectedModel = QStringLiteral("house-model"); }},
    };
    for (const Case &c : cases) {
        // A fresh form for each row keeps one row's change from reaching the next.
        CreateBotForm f = validForm(c.mode);
        c.change(f);
        const CreateCheckResult r = check(f, c.canLocal, c.hosts);
        // Stops the whole test on a settled result, because std::get below would throw on the
        // wrong alternative. The number in the message tells which row it was.
        ASSERT_TRUE(std::holds_alternative<CreateCheckFailure>(r)) << "check " << c.number;
        const auto &failure = std::get<CreateCheckFailure>(r);
        EXPECT_EQ(failure.number, c.number);
        EXPECT_EQ(failure.section, c.section) << "check " << c.number;
        EXPECT_EQ(failure.field, c.field) << "check " << c.number;
        EXPECT_FALSE(failure.message.isEmpty());
        // A failure counts as a field failure exactly when it has text to show at a field. Rows
        // without a field must leave that text empty and still have a general message.
        EXPECT_EQ(failure.isField(), !failure.fieldText.isEmpty()) << "check " << c.number;
    }
}

// Sits on the largest accepted values, the other side of the refusing rows above: 40 against 41
// for the name, 200 against 201 for the description, 32000 against 32001 for the persona.
TEST(CreateBotChecks, LimitsCountTrimmedCodeUnitsAndAcceptTheEdge)
{
    CreateBotForm f = validForm(BotCreateMode::externalToken);
    // The raw text is 2 + 40 + 2 = 44 characters long. It passes only because the limit is applied
    // after trimming, which leaves 40.
    f.name = QStringLiteral("  ") + QString(40, QChar(0x4e00)) + QStringLiteral("  ");
    f.description = QString(200, QLatin1Char('d'));
    f.personaPrompt = QString(32000, QLatin1Char('p'));
    ASSERT_TRUE(std::holds_alternative<SettledCreate>(check(f)));
    EXPECT_EQ(std::get<SettledCreate>(check(f)).request.name, QString(40, QChar(0x4e00)));
    CreateBotForm d = validForm(BotCreateMode::localDirect);
    // An empty temperature is valid and means none was given. Both ends of the range, 0 and 2, are
    // included.
    for (const char *t : {"", "0", "2", "1.5"}) {
        d.directTemperature = QString::fromUtf8(t);
        EXPECT_TRUE(std::holds_alternative<SettledCreate>(check(d))) << t;
    }
    CreateBotForm b = validForm(BotCreateMode::localBridge);
    b.useCustomWorkspace = true;
    // One slash and 511 letters give exactly 512 characters, the longest custom path accepted.
    b.customWorkspacePath = QLatin1Char('/') + QString(511, QLatin1Char('a'));
    EXPECT_TRUE(std::holds_alternative<SettledCreate>(check(b)));
}

// Gives the request as the text that would be sent. Comparing whole strings also pins the order of
// the keys and shows that no extra key slipped in.
std::string body(const SettledCreate &s)
{
    return writeJson(bots::botCreateBody(s.request));
}

// Fills forms with values their mode may not send and checks that the request holds just what
// belongs to that mode.
TEST(CreateBotChecks, EachModeSendsItsOwnArguments)
{
    CreateBotForm direct = validForm(BotCreateMode::localDirect);
    // Local direct has no use for the duty, its config or overhearing. All are set here so that
    // the empty list, the empty object and the false below prove they are dropped, not merely
    // unset.
    direct.duties = {BotDuty::discussionRecap};
    direct.dutyConfigs.discussionRecap = bots::DiscussionRecapDutyConfig{};
    direct.overhearEnabled = true;
    direct.directTemperature = QStringLiteral("0.7");
    const auto sd = std::get<SettledCreate>(check(direct));
    EXPECT_EQ(body(sd), R"({"name":"值班助手","description":"","personaPrompt":"","duties":[],"dutyConfigs":{},)"
                        R"("overhearEnabled":false,"scopes":["orvanes:read","chat:read","chat:send"],)"
                        R"("toolCategories":["chat"],"bridgeMode":"LOCAL_DIRECT"})");
    // The address and temperature travel beside the request in the settled result; the body above
    // contains neither. The form was given no address, so the provider's default is filled in.
    EXPECT_EQ(sd.directBaseUrl, localdirect::providerDefaultBaseUrl(LocalDirectProvider::deepseek));
    EXPECT_EQ(sd.directTemperature, 0.7);

    CreateBotForm bridge = validForm(BotCreateMode::localBridge);
    // Both scopes and the moderation category are added on top of the form's own, and none of them
    // reaches the body: the eight scopes sent are the ones the form already had.
    bridge.scopes << QStringLiteral("sandbox:use") << QStringLiteral("moderation:mute_member");
    bridge.toolCategories << QStringLiteral("moderation");
    bridge.localModel = QStringLiteral("  gpt-5  ");
    bridge.localReasoningEffort = BotByokReasoningEffort::high;
    // Host, engine and workspace were never chosen on this form. They come from the one computer
    // passed in: h1, its ready engine codex and its workspace with the alias it carries. The model
    // name is trimmed.
    EXPECT_EQ(body(std::get<SettledCreate>(check(bridge))),
              R"({"name":"值班助手","description":"","personaPrompt":"","duties":[],"dutyConfigs":{},)"
              R"("overhearEnabled":true,"scopes":["orvanes:read","chat:read","chat:send","tasks:read",)"
              R"("attachments:read","attachments:write","tasks:write","tasks:confirm_action"],)"
              R"("toolCategories":["chat"],"bridgeMode":"LOCAL_BRIDGE","hostId":"h1","localEngine":"codex",)"
              R"("localWorkspacePath":"/Users/me/proj","localWorkspaceAlias":"proj","localModel":"gpt-5",)"
              R"("localReasoningEffort":"high"})");

    CreateBotForm hosted = validForm(BotCreateMode::byok);
    hosted.duties = {BotDuty::discussionRecap};
    const std::string h = body(std::get<SettledCreate>(check(hosted)));
    // A hosted bot is recognised by the absence of this key, so not even a null may be written.
    // Unlike local direct, its duties are sent.
    EXPECT_EQ(h.find("bridgeMode"), std::string::npos);
    EXPECT_NE(h.find(R"("duties":["DISCUSSION_RECAP"])"), std::string::npos);
    // The model settings go out in a body of their own, built from the form without running the
    // checks. An unset context window is written as an explicit null.
    const std::string upsert = writeJson(bots::byokUpsertBody(hostedUpsertRequest(hosted)));
    EXPECT_NE(upsert.find(R"("contextWindowOverride":null)"), std::string::npos);
    EXPECT_NE(upsert.find(R"("webSearchEnabled":true)"), std::string::npos);
    // Only the provider changes here, yet web search goes off: the value is worked out from the
    // provider when the request is built.
    hosted.provider = bots::BotByokProvider::anthropic;
    EXPECT_FALSE(hostedUpsertRequest(hosted).webSearchEnabled);
    hosted.contextWindowOverride = 65536;
    EXPECT_NE(writeJson(bots::byokUpsertBody(hostedUpsertRequest(hosted))).find(R"("contextWindowOverride":65536)"),
              std::string::npos);
}

// A computer the user picked must not be swapped silently for another. h1 could serve, but h2 was
// chosen and is offline, so the form is refused.
TEST(CreateBotChecks, AChosenComputerThatWentOfflineIsRefusedEvenWithOthersOnline)
{
    CreateBotForm f = validForm(BotCreateMode::localBridge);
    LocalHostSummary gone = readyHost("h2");
    gone.online = false;
    chooseHost(f, gone);
    const auto r = check(f, true, {readyHost("h1"), gone});
    EXPECT_EQ(std::get<CreateCheckFailure>(r).message,
              QStringLiteral("所选电脑已离线或不可用，请刷新后重新选择在线电脑"));
    LocalHostSummary bare = readyHost("h3");
    bare.workspaces.clear();
    // A computer without workspaces offers nothing to pick from, so choosing it switches the form
    // to a typed path.
    chooseHost(f, bare);
    EXPECT_TRUE(f.useCustomWorkspace);
}

TEST(CreateBotModes, OverhearFollowsTheModeUntilTheUserSetsIt)
{
    // The two last flags decide the opening mode: byok if the fourth value is true, otherwise
    // local direct if the fifth is, otherwise external token. The end of this test covers the
    // other two cases.
    CreateBotForm f = newCreateBotForm({QStringLiteral("o"), {}, false, true, true});
    EXPECT_EQ(f.mode, BotCreateMode::byok);
    selectCreateMode(f, BotCreateMode::localBridge, true);
    EXPECT_TRUE(f.overhearEnabled);
    selectCreateMode(f, BotCreateMode::localDirect, true);
    // This is the form's value only; a local direct request still sends false, as the arguments
    // test shows.
    EXPECT_TRUE(f.overhearEnabled);
    selectCreateMode(f, BotCreateMode::externalToken, true);
    EXPECT_FALSE(f.overhearEnabled);
    f.overhearEnabled = true;
    // The touched flag is what protects the value. Without it the switch to byok would be free to
    // set overhearing by mode again.
    f.overhearTouched = true;
    selectCreateMode(f, BotCreateMode::byok, true);
    EXPECT_TRUE(f.overhearEnabled);
    // A refused switch returns its reason and leaves the form as it was, so the mode is still byok
    // afterwards.
    EXPECT_EQ(selectCreateMode(f, BotCreateMode::localDirect, false).refusal, QStringLiteral("仅单人岚驿可用"));
    EXPECT_EQ(f.mode, BotCreateMode::byok);
    EXPECT_EQ(newCreateBotForm({QStringLiteral("o"), {}, false, false, true}).mode, BotCreateMode::localDirect);
    EXPECT_EQ(newCreateBotForm({QStringLiteral("o"), {}, false, false, false}).mode, BotCreateMode::externalToken);
}

// Follows one form through a chain of toggles; each expectation relies on the state left by the
// steps before.
TEST(CreateBotToggles, CategoriesScopesAndDuties)
{
    CreateBotForm f = newCreateBotForm({QStringLiteral("o"), {}, false, true, true});
    // A short scope list, so that it shows when a later step adds a scope.
    f.scopes = {QStringLiteral("orvanes:read"), QStringLiteral("tasks:read"), QStringLiteral("chat:read")};
    EXPECT_FALSE(toggleToolCategory(f, category("tasks")).refusal);
    EXPECT_TRUE(f.toolCategories.contains(QStringLiteral("tasks")));
    // Selecting chat needs just what is already there. It does not grant the wider scopes, which
    // is why both stay absent.
    toggleToolCategory(f, category("chat"));
    EXPECT_FALSE(f.scopes.contains(QStringLiteral("chat:send")));
    EXPECT_FALSE(f.scopes.contains(QStringLiteral("attachments:read")));
    // The second call deselects the category. The scope behind it is kept, since categories depend
    // on scopes and not the reverse.
    toggleToolCategory(f, category("tasks"));
    EXPECT_FALSE(f.toolCategories.contains(QStringLiteral("tasks")));
    EXPECT_TRUE(f.scopes.contains(QStringLiteral("tasks:read")));

    // A refusal names what has to be switched on first, which may be a duty, any one scope of a
    // group, or a particular permission.
    EXPECT_EQ(toggleToolCategory(f, category("recap")).refusal, QStringLiteral("请先开启：「讨论整理」职责"));
    EXPECT_EQ(toggleToolCategory(f, category("moderation")).refusal, QStringLiteral("请先开启：任一治理权限"));
    f.scopes.removeAll(QStringLiteral("tasks:read"));
    EXPECT_EQ(toggleToolCategory(f, category("blueprints")).refusal, QStringLiteral("请先开启：查看蓝图模板"));

    // Switching this duty on does not enable it yet; the result asks for the settings sheet.
    // Applying a config, as the next line does, is the step that enables it.
    EXPECT_TRUE(toggleDutySwitch(f, BotDuty::discussionRecap, true).needsSheet);
    applyDutyConfig(f, BotDuty::discussionRecap, f.dutyConfigs.copyWith(bots::DiscussionRecapDutyConfig{}));
    toggleToolCategory(f, category("recap"));
    EXPECT_TRUE(f.toolCategories.contains(QStringLiteral("recap")));
    // The recap category depended on the duty, so it is deselected along with it, and the notice
    // lists what was lost.
    EXPECT_EQ(toggleDutySwitch(f, BotDuty::discussionRecap, false).notice,
              QStringLiteral("已取消缺少权限的工具类别：讨论整理"));

    bots::ReportModerationDutyConfig report;
    report.rules = QStringLiteral("不许刷屏");
    // The report config is the third argument; the two before it stay empty. Applying it also
    // grants the scopes the duty works with.
    applyDutyConfig(f, BotDuty::reportModeration, f.dutyConfigs.copyWith(std::nullopt, std::nullopt, report));
    EXPECT_TRUE(f.scopes.contains(QStringLiteral("moderation:delete_message")));
    toggleDutySwitch(f, BotDuty::reportModeration, false);
    EXPECT_FALSE(f.scopes.contains(QStringLiteral("moderation:delete_message")));
    EXPECT_FALSE(f.scopes.contains(QStringLiteral("moderation:handle_reports")));
    // Switching the duty off takes back its moderation scopes but not this one, which was missing
    // earlier in the test and arrived during the steps since.
    EXPECT_TRUE(f.scopes.contains(QStringLiteral("chat:send")));

    // A scope withdrawn drops the categories that needed it.
    EXPECT_EQ(toggleScope(f, QStringLiteral("chat:read")).notice,
              QStringLiteral("已取消缺少权限的工具类别：聊天与消息"));
    // The local direct fixed scopes make chat ready whatever _scopes holds.
    CreateBotForm d = validForm(BotCreateMode::localDirect);
    d.scopes.clear();
    d.toolCategories.clear();
    EXPECT_FALSE(toggleToolCategory(d, category("chat")).refusal);
    // While the form is being submitted a toggle is ignored without a refusal. Chat was just
    // selected, so a working toggle would have removed it.
    d.submitting = true;
    EXPECT_FALSE(toggleToolCategory(d, category("chat")).refusal);
    EXPECT_TRUE(d.toolCategories.contains(QStringLiteral("chat")));
}

TEST(CreateBotSummaries, RowsAndSubpageValues)
{
    CreateBotForm f = newCreateBotForm({QStringLiteral("o"), {}, false, true, true});
    EXPECT_EQ(createBehaviorSummary(f, true), QStringLiteral("@唤醒"));
    EXPECT_EQ(createParamsSummary(f), QStringLiteral("默认 · 8K"));
    f.overhearEnabled = true;
    // The safety check is on in the next two summaries and adds no part to either.
    f.safetyCheckEnabled = true;
    EXPECT_EQ(createBehaviorSummary(f, true), QStringLiteral("@唤醒 · 旁听开"));
    f.triggerOnMention = false;
    f.overhearEnabled = false;
    // With no part left to list, the text falls back to the default word instead of being blank.
    EXPECT_EQ(createBehaviorSummary(f, false), QStringLiteral("默认"));
    setReasoningEffort(f, BotByokReasoningEffort::high);
    EXPECT_EQ(createParamsSummary(f), QStringLiteral("思考高 · 16K"));
    // Choosing high raised the size from 8K to 16K. Turning the effort off again drops the word
    // but keeps the 16K.
    setReasoningEffort(f, BotByokReasoningEffort::off);
    EXPECT_EQ(createParamsSummary(f), QStringLiteral("默认 · 16K"));
    setTriggerOnTaskAssigned(f, true);
    // Switching the trigger off leaves these two scopes in place.
    setTriggerOnTaskAssigned(f, false);
    EXPECT_TRUE(f.scopes.contains(QStringLiteral("tasks:confirm_action")));
    EXPECT_TRUE(f.scopes.contains(QStringLiteral("attachments:write")));

    // With no category selected the row becomes a warning that asks for at least one.
    EXPECT_EQ(capabilitiesRow(f),
              (CapabilitiesRow{true, QStringLiteral("请至少选择 1 类工具"), QStringLiteral("待选择")}));
    f.toolCategories = {QStringLiteral("chat"), QStringLiteral("tasks")};
    EXPECT_EQ(capabilitiesRow(f).value, QStringLiteral("2 类 · 8 权限"));
    selectCreateMode(f, BotCreateMode::localDirect, true);
    // The permission count disappears, because local direct uses fixed scopes and the form's own
    // list does not apply.
    EXPECT_EQ(capabilitiesRow(f).value, QStringLiteral("2 类"));
    EXPECT_EQ(dutiesRowValue(f), QStringLiteral("未开启"));

    selectCreateMode(f, BotCreateMode::localBridge, true);
    EXPECT_EQ(createParamsSummary(f), QStringLiteral("默认"));
    f.localReasoningEffort = BotByokReasoningEffort::max;
    EXPECT_EQ(createParamsSummary(f), QStringLiteral("极致"));
    // A model name, trimmed, replaces the effort in the text, although the effort is still set to
    // max.
    f.localModel = QStringLiteral("  opus  ");
    EXPECT_EQ(createParamsSummary(f), QStringLiteral("opus"));
    EXPECT_EQ(localBridgeSelectionSummary(f, {readyHost()}), QStringLiteral("书房电脑 · Codex · proj"));
    // Switching to a typed path before one is entered puts a reminder in the workspace part; the
    // engine and computer stay.
    useTypedWorkspace(f);
    EXPECT_EQ(localBridgeSelectionSummary(f, {readyHost()}), QStringLiteral("书房电脑 · Codex · 待填路径"));
    // Without computers there is nothing to summarise, so no value comes back rather than an empty
    // text.
    EXPECT_EQ(localBridgeSelectionSummary(f, {}), std::nullopt);
}

// Spreads the errors of a refused request over the form and returns the section to scroll to.
TEST(CreateBotServiceErrors, FieldErrorsLandOnTheirFieldsAndTheFirstSectionScrolls)
{
    CreateBotErrors e;
    // An error from an earlier attempt; it must be gone after the call, since the new answer does
    // not mention it.
    e.toolCategory = QStringLiteral("旧");
    const FormSection s = applyServiceFieldErrors(
        e, QStringLiteral("名称重复"),
        {{QStringLiteral("scopes"), QStringLiteral("权限无效")}, {QStringLiteral("name"), QStringLiteral("名称重复")}});
    // The name error came second in the list, yet its section wins: the form's order decides, not
    // the order of the answer.
    EXPECT_EQ(s, FormSection::profile);
    EXPECT_EQ(e.name, QStringLiteral("名称重复"));
    EXPECT_EQ(e.scopes, QStringLiteral("权限无效"));
    EXPECT_EQ(e.error, QStringLiteral("名称重复"));
    EXPECT_EQ(e.toolCategory, std::nullopt);
    // Alias and path share one error slot and one section; in this pair the path's text is the one
    // kept.
    EXPECT_EQ(applyServiceFieldErrors(e, QStringLiteral("x"),
                                      {{QStringLiteral("localWorkspaceAlias"), QStringLiteral("别名")},
                                       {QStringLiteral("localWorkspacePath"), QStringLiteral("路径")}}),
              FormSection::workspace);
    EXPECT_EQ(e.workspace, QStringLiteral("路径"));
    EXPECT_EQ(applyServiceFieldErrors(e, QStringLiteral("x"), {}), FormSection::none);
}

TEST(CreateBotHelpers, UrlsFilterAndSteps)
{
    // Surrounding spaces and the case of the scheme do not matter, but a scheme without a host is
    // not enough.
    EXPECT_TRUE(isHttpsUrl(QStringLiteral("  HTTPS://api.example.cn/v1 ")));
    EXPECT_FALSE(isHttpsUrl(QStringLiteral("http://api.example.cn")));
    EXPECT_FALSE(isHttpsUrl(QStringLiteral("https://")));
    EXPECT_FALSE(isHttpsUrl(QString()));
    // Blank input is no error here: it stands for the provider's own address.
    EXPECT_EQ(validateLocalDirectBaseUrl(QStringLiteral(" "), LocalDirectProvider::anthropic).url,
              localdirect::providerDefaultBaseUrl(LocalDirectProvider::anthropic));
    EXPECT_EQ(
        validateLocalDirectBaseUrl(QStringLiteral("http://localhost:11434/v1"), LocalDirectProvider::openaiCompatible)
            .url,
        QStringLiteral("http://localhost:11434/v1"));
    // Plain http is accepted for this machine, as just shown, and refused for another host with a
    // text that explains why.
    EXPECT_EQ(
        validateLocalDirectBaseUrl(QStringLiteral("http://models.example.cn"), LocalDirectProvider::openaiCompatible)
            .error,
        QStringLiteral("非本机地址仅支持 HTTPS，防止 API Key 与对话明文传输。"));

    const QList<bots::ByokModelOption> models{{QStringLiteral("deepseek-chat"), QStringLiteral("DeepSeek Chat"), {}},
                                              {QStringLiteral("gpt-5"), QStringLiteral("GPT Five"), {}},
                                              {QStringLiteral("claude"), QStringLiteral("Chat Claude"), {}}};
    // The result holds positions in the list, not models. The trimmed query matches regardless of
    // case: entry 0 by id and name, entry 2 by its name alone, "Chat Claude".
    EXPECT_EQ(filterModelOptions(models, QStringLiteral("  CHAT ")), (QList<int>{0, 2}));
    EXPECT_EQ(filterModelOptions(models, QString()), (QList<int>{0, 1, 2}));
    EXPECT_TRUE(filterModelOptions(models, QStringLiteral("zzz")).isEmpty());
    // 12, 30 and 60 are offered in both cases, and the current value is slotted in by size: 45
    // lands between 30 and 60.
    EXPECT_EQ(maxStepChoices(20), (QList<qint64>{12, 20, 30, 60}));
    EXPECT_EQ(maxStepChoices(45), (QList<qint64>{12, 30, 45, 60}));
}

} // namespace
} // namespace orvane::botconfig
