/*
 * Checks how bots, bot lists, local runtime state and a few small answers are read from JSON, and
 * what is derived from them afterwards. Most bot tests describe only a difference: bot() merges it
 * over a valid record, and readBot() passes the text through readFailure to OrvaneBot::fromJson
 * and returns the result. Failure tests look for the path of the first bad field in the message,
 * which makes the reading order part of what is checked. Other tests cover defaults, clamped
 * values, the enabled and paused states, the chosen workspace and copying.
 */
#include "../../feature_fixture.h"
#include "core/json/json_document.h"
#include "core/json/json_readers.h"
#include "features/bots/api/bot_models.h"
#include "features/bots/api/bot_tool_categories.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace orvane::bots {
namespace {

using test::readFailure;

// A valid bot with `patch` merged over it (null removes a key).
std::string bot(std::string_view patch = "{}")
{
    boost::json::object o = boost::json::parse(R"({
        "id":"b1","orvaneId":"o1","botUserId":"u-b1","name":"Scout","status":"ACTIVE",
        "bridgeMode":"EXTERNAL","scopes":["chat:read"],"tokenPrefix":"ovb_12",
        "createdBy":"u1","createdAt":"2026-01-01T00:00:00Z","updatedAt":"2026-01-02T00:00:00Z"})")
                                .as_object();
    const boost::json::value changes = boost::json::parse(patch);
    for (const auto &kv : changes.as_object()) {
        // There are no exceptions to this rule here, so a patch can test a missing key but not a
        // key holding null.
        if (kv.value().is_null())
            o.erase(kv.key());
        else
            o[kv.key()] = kv.value();
    }
    return boost::json::serialize(o);
}

// A complete byok object kept as text, to be spliced into patches. It has no maxOutputTokens,
// which lets a later test see the default of 8192. Tests that vary it edit a std::string copy.
const char *byok = R"({"enabled":true,"provider":"deepseek","baseUrl":"https://x","model":"m","apiKeyMask":"sk-***",
    "systemPrompt":"SYS","triggerOnMention":true,"triggerOnTaskAssigned":false,"maxSteps":8,
    "reasoningEffort":"high","updatedAt":"2026-01-01T00:00:00Z"})";

// For patches that must read without error. An empty failure text means success, and the callback
// copies the record out. If reading fails, the test is marked failed but goes on with a
// default-constructed bot.
OrvaneBot readBot(std::string_view patch)
{
    OrvaneBot out;
    const QString failure = readFailure(bot(patch), &OrvaneBot::fromJson, [&](const OrvaneBot &b) { out = b; });
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    return out;
}

// Several rows break two fields at once, and the reported path tells which is read first:
// personaPrompt before id, id before name, scopes before tokenPrefix, localState before createdBy.
// Reordering the reads in fromJson changes these messages.
TEST(BotModels, FirstFailingPathFollowsTheKeyOrder)
{
    struct Row {
        std::string patch;
        const char *path;
    };
    const std::vector<Row> rows{
        // byok is read first: a bad byok wins over a missing id
        {std::string(R"({"id":null,"byok":{"enabled":true}})"), "byok.provider"},
        {R"({"byok":{"enabled":true,"provider":"deepseek","baseUrl":"b","model":"m","apiKeyMask":"*",
            "triggerOnMention":true,"triggerOnTaskAssigned":false,"maxSteps":8,"reasoningEffort":"high"}})",
         "byok.updatedAt"},
        {R"({"personaPrompt":3,"id":null})", "bot.personaPrompt"},
        {R"({"id":null,"name":null})", "bot.id"},
        {R"({"status":null})", "bot.status"},
        {R"({"scopes":null,"tokenPrefix":null})", "bot.scopes"},
        {R"({"scopes":["a",3]})", "bot.scopes[]"},
        {R"({"toolCategories":[1]})", "bot.toolCategories[]"},
        {R"({"localState":{"engine":5},"createdBy":null})", "localState.engine"},
        {R"({"contextEpoch":"2"})", "bot.contextEpoch"},
        {R"({"createdAt":"yesterday"})", "bot.createdAt"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.patch);
        const QString failure = readFailure(bot(row.patch), &OrvaneBot::fromJson);
        // The path is searched within the message, so the wording around it may change. A trailing
        // [] in a path means that an element of the list was wrong, not the list itself.
        EXPECT_TRUE(failure.contains(QString::fromUtf8(row.path))) << failure.toStdString();
    }
}

// Values that are missing, unknown or out of range and still give a usable bot. An unknown status
// counts as disabled, an unreadable bridge mode as external, and duties that are not recognised
// are dropped from the list.
TEST(BotModels, TolerantFieldsAndDefaults)
{
    const OrvaneBot plain = readBot("{}");
    EXPECT_TRUE(plain.toolCategories.isEmpty());
    EXPECT_EQ(plain.contextEpoch, 1);
    EXPECT_EQ(plain.autoCompactThreshold, 0.4);
    EXPECT_FALSE(plain.overhearEnabled);
    EXPECT_EQ(readBot(R"({"status":"PAUSED"})").status, OrvaneBotStatus::disabled);
    EXPECT_EQ(readBot(R"({"bridgeMode":4})").bridgeMode, BotBridgeMode::external);
    EXPECT_EQ(readBot(R"({"bridgeMode":null})").bridgeMode, BotBridgeMode::external);
    EXPECT_EQ(readBot(R"({"duties":["JOIN_REVIEW","NOPE",3]})").duties, QList<BotDuty>{BotDuty::joinReview});
    // Numbers are clamped to the range 0.3 to 0.7, so 0.9 becomes 0.7 and 0.1 becomes 0.3. The
    // text "0.5" is not converted and gives the default of 0.4.
    EXPECT_EQ(readBot(R"({"autoCompactThreshold":0.9})").autoCompactThreshold, 0.7);
    EXPECT_EQ(readBot(R"({"autoCompactThreshold":0.1})").autoCompactThreshold, 0.3);
    EXPECT_EQ(readBot(R"({"autoCompactThreshold":"0.5"})").autoCompactThreshold, 0.4);
    // The default of overhearEnabled depends on the mode: true for LOCAL_BRIDGE, false for the
    // external bot above. An explicit false still wins.
    EXPECT_TRUE(readBot(R"({"bridgeMode":"LOCAL_BRIDGE"})").overhearEnabled);
    EXPECT_FALSE(readBot(R"({"bridgeMode":"LOCAL_BRIDGE","overhearEnabled":false})").overhearEnabled);
    EXPECT_FALSE(readBot(R"({"online":"true"})").online);
    // An empty persona prompt is filled from the byok system prompt. Without byok it stays empty.
    EXPECT_EQ(readBot(std::string(R"({"personaPrompt":"","byok":)") + byok + "}").personaPrompt, "SYS");
    EXPECT_EQ(readBot(R"({"personaPrompt":""})").personaPrompt, "");
    // A byok that is not an object is ignored, while an object with missing fields makes the whole
    // bot fail, as the path test shows.
    EXPECT_FALSE(readBot(R"({"byok":"on"})").byok);
    // Swaps the eight letters of "deepseek" for a name that is no known provider; the reader then
    // falls back to the OpenAI-compatible one.
    const OrvaneBot hosted = readBot(std::string(R"({"byok":)") +
                                     std::string(byok).replace(std::string(byok).find("deepseek"), 8, "nobody") + "}");
    EXPECT_EQ(hosted.byok->provider, BotByokProvider::openaiCompatible);
    EXPECT_EQ(hosted.byok->maxOutputTokens, 8192);
}

// A hosted bot needs a byok to be enabled, an external one does not. A byok that is switched off
// disables the external bot too, and a DISABLED status overrides a working byok. In these rows
// paused is the opposite of enabled.
TEST(BotModels, EnabledAndPausedByModeAndConfiguration)
{
    struct Row {
        std::string patch;
        bool enabled, paused;
    };
    // The 14 characters replaced are exactly "enabled":true with its quotes, so the rest of the
    // object stays valid JSON.
    const std::string disabledByok =
        std::string(byok).replace(std::string(byok).find(R"("enabled":true)"), 14, R"("enabled":false)");
    const std::vector<Row> rows{
        {R"({"bridgeMode":"HOSTED_BYOK"})", false, true},
        {R"({"bridgeMode":"EXTERNAL"})", true, false},
        {std::string(R"({"bridgeMode":"EXTERNAL","byok":)") + disabledByok + "}", false, true},
        {std::string(R"({"bridgeMode":"HOSTED_BYOK","byok":)") + byok + "}", true, false},
        {std::string(R"({"bridgeMode":"HOSTED_BYOK","status":"DISABLED","byok":)") + byok + "}", false, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.patch);
        const OrvaneBot b = readBot(row.patch);
        EXPECT_EQ(b.isEffectivelyEnabled(), row.enabled);
        EXPECT_EQ(b.isHostedPaused(), row.paused);
    }
}

// A missing role or permission reads as no rights, never as an error. The items are different: a
// missing list or an entry that is not an object fails under bots.items.
TEST(BotModels, ListWithoutRoleGrantsNothing)
{
    OrvaneBotList list;
    const std::string items = "[" + bot() + "]";
    ASSERT_TRUE(readFailure(R"({"items":)" + items + "}", &OrvaneBotList::fromJson, [&](const OrvaneBotList &l) {
                    list = l;
                }).isEmpty());
    EXPECT_FALSE(list.isOwner());
    EXPECT_FALSE(list.canCreateLocalBridgeBot);
    ASSERT_TRUE(readFailure(R"({"myRole":"OWNER","canCreateLocalBridgeBot":true,"items":[]})", &OrvaneBotList::fromJson,
                            [&](const OrvaneBotList &l) { list = l; })
                    .isEmpty());
    EXPECT_TRUE(list.isOwner());
    EXPECT_TRUE(list.canCreateLocalBridgeBot);
    EXPECT_TRUE(readFailure(R"({"items":[3]})", &OrvaneBotList::fromJson).contains("bots.items"));
    EXPECT_TRUE(readFailure(R"({})", &OrvaneBotList::fromJson).contains("bots.items"));
}

TEST(BotModels, LocalStateAndWorkspace)
{
    BotLocalRuntimeState s;
    // Reads into the shared state and returns a copy, so the expressions below can take a field at
    // once. After a failed read it would return the previous state, with the failure already
    // recorded.
    auto read = [&](std::string_view json) {
        const QString f =
            readFailure(json, &BotLocalRuntimeState::fromJson, [&](const BotLocalRuntimeState &r) { s = r; });
        EXPECT_TRUE(f.isEmpty()) << f.toStdString();
        return s;
    };
    // The workspace path takes precedence over a different currentCwd.
    EXPECT_EQ(read(R"({"workspace":{"alias":"w","path":"/w"},"currentCwd":"/other"})").currentCwd, "/w");
    // The name is trimmed and given a leading slash, so "  compact " becomes "/compact".
    EXPECT_EQ(read(R"({"nativeCommands":[{"name":"  compact "}]})").nativeCommands[0].name, "/compact");
    EXPECT_EQ(read(R"({"recentSessions":[{"id":"s","title":"   "}]})").recentSessions[0].title, "岚驿会话");
    EXPECT_EQ(read("{}").engine, "external");

    struct Row {
        const char *json;
        const char *alias;
        const char *path;
    };
    // The alias comes from the last path component, for slashes and backslashes alike; a trailing
    // slash is skipped for the alias but kept in the path. A blank directory falls back to the
    // first allowed one, and a directory found in the allowed list takes its alias from there.
    const Row rows[] = {
        {R"({"currentCwd":"/Users/a/proj/"})", "proj", "/Users/a/proj/"},
        {R"({"currentCwd":"C:\\work\\x"})", "x", "C:\\work\\x"},
        {R"({"currentCwd":"/"})", "/", "/"},
        {R"({"currentCwd":"  ","allowedCwds":[{"alias":"first","path":"/f"},{"alias":"b","path":"/b"}]})", "first",
         "/f"},
        {R"({"currentCwd":"/b","allowedCwds":[{"alias":"first","path":"/f"},{"alias":"bee","path":"/b"}]})", "bee",
         "/b"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.json);
        const auto w = read(row.json).resolvedWorkspace();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->alias, QString::fromUtf8(row.alias));
        EXPECT_EQ(w->path, QString::fromUtf8(row.path));
    }
    // With neither a current directory nor an allowed one there is nothing to resolve, and the
    // result is empty.
    EXPECT_FALSE(read("{}").resolvedWorkspace());
    EXPECT_TRUE(readFailure(R"({"allowedCwds":[{"alias":"a"}]})", &BotLocalRuntimeState::fromJson)
                    .contains("localState.cwd.path"));
}

// copyWith replaces what it is given and must carry the rest over. Fields that are not parameters
// of the call, such as toolCategories, are the ones easily lost.
TEST(BotModels, CopyKeepsWhatIsNotReplaced)
{
    const OrvaneBot b = readBot(R"({"toolCategories":["chat"],"autoCompactThreshold":0.5,"online":true})");
    BotRuntimeMetrics m;
    m.contextUsedTokens = 5;
    const OrvaneBot c = b.copyWith(false, BotLocalRuntimeState{}, m);
    EXPECT_FALSE(c.online);
    EXPECT_TRUE(c.localState);
    EXPECT_EQ(c.runtimeMetrics, m);
    EXPECT_EQ(c.toolCategories, QStringList{"chat"});
    EXPECT_EQ(c.autoCompactThreshold, 0.5);
    // The two trailing flags drop the local state and the metrics even though values for both are
    // passed in the same call. The empty first argument keeps the online value of c, which is
    // false.
    const OrvaneBot d = c.copyWith(std::nullopt, BotLocalRuntimeState{}, m, true, true);
    EXPECT_FALSE(d.localState);
    EXPECT_FALSE(d.runtimeMetrics);
    EXPECT_FALSE(d.online);
}

TEST(BotModels, SmallAnswers)
{
    ByokModelOption m;
    ASSERT_TRUE(
        readFailure(R"({"id":"gpt","displayName":"  "})", &ByokModelOption::fromJson, [&](const ByokModelOption &r) {
            m = r;
        }).isEmpty());
    // A display name of blanks falls back to the model id, so there is always something to show.
    EXPECT_EQ(m.displayName, "gpt");
    EXPECT_TRUE(
        readFailure(R"({"ok":true,"model":3})", &TestByokConnectionResult::fromJson).contains("byokTest.model"));
    EXPECT_TRUE(readFailure(R"({"token":"t"})", &CreatedOrvaneBot::fromJson).contains("createdBot.item"));
}

} // namespace
} // namespace orvane::bots
