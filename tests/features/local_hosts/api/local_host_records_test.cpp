// The host records as the service and the daemon send them: required and
// defaulted fields, the lists' tolerance of a non-array, the failure paths,
// and the counts that arrive as arbitrary JSON numbers.
#include "core/json/json_document.h"
#include "features/local_hosts/api/local_host_records.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <climits>
#include <functional>
#include <string>

using namespace orvane;
using namespace orvane::localhosts;

namespace {

JsonObject objectOf(const JsonDocument &doc)
{
    // The second argument names the root in error messages. It differs from the paths that the
    // failure cases look for, so a root of the wrong type can't pass for a field failure.
    return jsonMap(doc.root(), "test");
}

// Builds a host from the required fields plus `extra`, which holds bare JSON members without
// braces, such as "online":true. The comma is added only when there is something to follow it,
// since JSON allows no trailing comma.
LocalHostSummary host(const std::string &extra)
{
    const std::string text = R"({"id":"h1","displayName":"书房","platform":"linux",)"
                             R"("createdAt":"2026-01-02T03:04:05Z","updatedAt":"2026-01-02T03:04:05.123456Z")" +
                             (extra.empty() ? std::string() : "," + extra) + "}";
    const JsonDocument doc = JsonDocument::parse(text);
    return LocalHostSummary::fromJson(objectOf(doc));
}

// The message of the format error a reader raises, empty when it reads.
QString failureOf(const std::function<void()> &read)
{
    // Only the format error is turned into text. Another kind of exception passes through and
    // fails the test, so a crash in a reader isn't mistaken for a proper rejection.
    try {
        read();
    } catch (const JsonFormatException &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// The record type can't be deduced from the text, so callers name it, as in
// read<LocalHostWorkspace>(text).
template <typename Record> Record read(const std::string &text)
{
    const JsonDocument doc = JsonDocument::parse(text);
    return Record::fromJson(objectOf(doc));
}

template <typename Record> QString failureReading(const std::string &text)
{
    // Parsing and reading both run inside the lambda, and so within the try block of failureOf. A
    // text that is accepted gives an empty message, which contains no path and fails the caller's
    // check.
    return failureOf([&] { (void)read<Record>(text); });
}

} // namespace

TEST(LocalHostSummaryTest, ReadsEveryFieldAndDefaultsTheOptionalOnes)
{
    const LocalHostSummary h = host("");
    EXPECT_EQ(h.id, "h1");
    EXPECT_EQ(h.displayName, "书房");
    EXPECT_EQ(h.platform, "linux");
    // A missing fingerprint stays unset, while a missing appVersion becomes an empty string.
    // Callers can tell absent from empty only for the first.
    EXPECT_FALSE(h.machineFingerprint);
    EXPECT_EQ(h.appVersion, "");
    EXPECT_TRUE(h.enabled);
    EXPECT_FALSE(h.online);
    EXPECT_TRUE(h.engines.isEmpty());
    EXPECT_EQ(h.boundBotCount, 0);
    EXPECT_FALSE(h.lastSeenAt);
    EXPECT_EQ(toIso8601(h.updatedAt), "2026-01-02T03:04:05.123456Z");

    const LocalHostSummary full =
        host(R"("machineFingerprint":"fp","appVersion":"1.2.0","enabled":false,"online":true,)"
             R"("lastSeenAt":"2026-01-02T04:00:00+01:00",)"
             R"("engines":[{"engine":"codex","installed":true},{"engine":"agy","installed":true,"ready":false}],)"
             R"("runningBots":[{"botId":"b1"},{"botId":"b2","status":"paused"},{"botId":"b3","status":"odd"}])");
    EXPECT_EQ(full.machineFingerprint, QStringLiteral("fp"));
    EXPECT_EQ(full.appVersion, "1.2.0");
    EXPECT_FALSE(full.enabled);
    EXPECT_TRUE(full.online);
    // The offset is applied and the time is given in UTC: 04:00 at +01:00 is 03:00. The output has
    // six fraction digits even when the input had none.
    EXPECT_EQ(toIso8601(*full.lastSeenAt), "2026-01-02T03:00:00.000000Z");
    // codex sends no ready and takes it from installed, which is true. agy is installed too, but
    // its explicit false keeps it out.
    ASSERT_EQ(full.readyEngines().size(), 1);
    EXPECT_EQ(full.readyEngines().first().engine, "codex");
    // b1 has no status and defaults to running, so it counts. The paused b2 and b3 with its
    // unknown status don't.
    EXPECT_EQ(full.activeBotCount(), 1);

    const LocalHostSummary gone = full.offline();
    EXPECT_FALSE(gone.online);
    // Putting online back must give a host equal to `full`. This shows that offline() works on a
    // copy and that no other compared field changes with it.
    LocalHostSummary same = gone;
    same.online = true;
    EXPECT_EQ(same, full);
}

TEST(LocalHostSummaryTest, LoneBoolsAndListsFollowTheirOwnRules)
{
    // Only a real JSON bool sets these flags. Strings, numbers and null leave the defaults, so
    // "enabled":"false" still reads as enabled. A list field that isn't an array reads as empty,
    // and a lone object isn't wrapped into a list of one. The leniency stops at the list itself: a
    // bad element inside an array is an error, as the engines[1] case further down shows.
    struct Case {
        const char *extra;
        bool enabled, online;
        qsizetype engines;
    } cases[] = {
        {R"("enabled":"false","online":"true")", true, false, 0},
        {R"("enabled":0,"online":1)", true, false, 0},
        {R"("enabled":null,"online":null,"engines":null)", true, false, 0},
        {R"("engines":{"engine":"codex"})", true, false, 0},
        {R"("engines":"codex","workspaces":7,"runningBots":true,"boundBots":{})", true, false, 0},
        {R"("engines":[])", true, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.extra);
        const LocalHostSummary h = host(c.extra);
        EXPECT_EQ(h.enabled, c.enabled);
        EXPECT_EQ(h.online, c.online);
        EXPECT_EQ(h.engines.size(), c.engines);
        EXPECT_TRUE(h.workspaces.isEmpty() && h.runningBots.isEmpty() && h.boundBots.isEmpty());
    }
}

TEST(LocalHostSummaryTest, BoundBotCountIsTheLargerOfTheListAndARangeCheckedNumber)
{
    const std::string threeBots = R"("boundBots":[{"id":"a"},{"id":"b"},{"id":"c"}])";
    // The number is cut towards zero, held between 0 and INT_MAX, then compared with the length of
    // the list. So 2 with three bots gives 3, 5.9 without a list gives 5, and the string "9" is
    // ignored and leaves the list's 3. The large values cover the ways Boost.JSON stores a number:
    // signed, unsigned and double. 2147483646.99 must lose its fraction and not round up to
    // INT_MAX.
    struct Case {
        std::string extra;
        int expected;
    } cases[] = {
        {R"("boundBotCount":2,)" + threeBots, 3},
        {R"("boundBotCount":5.9)", 5},
        {R"("boundBotCount":"9",)" + threeBots, 3},
        {R"("boundBotCount":null)", 0},
        {R"("boundBotCount":-4,)" + threeBots, 3},
        {R"("boundBotCount":-0.5)", 0},
        // Numbers no int holds: a plain cast would be undefined.
        {R"("boundBotCount":1e300)", INT_MAX},
        {R"("boundBotCount":-1e300,)" + threeBots, 3},
        {R"("boundBotCount":3000000000)", INT_MAX},
        {R"("boundBotCount":18446744073709551615)", INT_MAX},
        {R"("boundBotCount":-9223372036854775808)", 0},
        {R"("boundBotCount":2147483646.99)", 2147483646},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.extra);
        EXPECT_EQ(host(c.extra).boundBotCount, c.expected);
    }
}

TEST(LocalHostRecordsTest, KeptCountsAreRangeCheckedTheSameWay)
{
    // Here a value that isn't a number gives no count, which is different from the 0 that a
    // negative number gives. 4294967296 is 2 to the power of 32, so keeping just its low 32 bits
    // would give 0 where INT_MAX is expected.
    struct Case {
        const char *json;
        std::optional<int> expected;
    } cases[] = {
        {"3", 3},
        {"2.9", 2},
        {"-2", 0},
        {"1e300", INT_MAX},
        {"-1e300", 0},
        {"4294967296", INT_MAX},
        {"18446744073709551615", INT_MAX},
        {"\"3\"", std::nullopt},
        {"null", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(jsonCountOrNone(boost::json::parse(c.json)), c.expected);
    }
}

TEST(LocalHostRecordsTest, FailuresNameTheFieldPath)
{
    // Holds both timestamps, so that a case lacks only the field it is about. The createdAt case
    // leaves it out and writes updatedAt itself.
    const std::string base = R"("createdAt":"2026-01-02T03:04:05Z","updatedAt":"2026-01-02T03:04:05Z")";
    // A field with a default may be absent, but a wrong type is still an error, as with the
    // numeric appVersion. The index in engines[1] counts from zero: the first entry is valid and
    // the second is the number 3. Errors inside a bound or running bot start from that record's
    // own name, not from localHost.
    struct Case {
        std::string text;
        const char *path;
    } cases[] = {
        {R"({"displayName":"a","platform":"linux",)" + base + "}", "localHost.id"},
        {R"({"id":"h","displayName":null,"platform":"linux",)" + base + "}", "localHost.displayName"},
        {R"({"id":"h","displayName":"a",)" + base + "}", "localHost.platform"},
        {R"({"id":"h","displayName":"a","platform":"linux","appVersion":3,)" + base + "}", "localHost.appVersion"},
        {R"({"id":"h","displayName":"a","platform":"linux","updatedAt":"2026-01-02T03:04:05Z"})",
         "localHost.createdAt"},
        {R"({"id":"h","displayName":"a","platform":"linux","lastSeenAt":"yesterday",)" + base + "}",
         "localHost.lastSeenAt"},
        {R"({"id":"h","displayName":"a","platform":"linux","engines":[{"engine":"codex","installed":true},3],)" + base +
             "}",
         "localHost.engines[1]"},
        {R"({"id":"h","displayName":"a","platform":"linux","boundBots":[{"name":"x"}],)" + base + "}", "boundBot.id"},
        {R"({"id":"h","displayName":"a","platform":"linux","runningBots":[{"botId":"b","engine":7}],)" + base + "}",
         "runningBot.engine"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Only the path is looked for, so the rest of the message can be reworded freely. The
        // second read runs only when the check fails, to print what came back.
        EXPECT_TRUE(failureReading<LocalHostSummary>(c.text).contains(QLatin1String(c.path)))
            << failureReading<LocalHostSummary>(c.text).toStdString();
    }
    // installed has no default: both a missing value and a string are errors, unlike ready, which
    // falls back.
    EXPECT_TRUE(failureReading<LocalHostEngineInfo>(R"({"engine":"codex"})").contains("engine.installed"));
    EXPECT_TRUE(
        failureReading<LocalHostEngineInfo>(R"({"engine":"codex","installed":"yes"})").contains("engine.installed"));
    EXPECT_TRUE(failureReading<LocalHostWorkspace>(R"({"alias":"a"})").contains("workspace.path"));
    EXPECT_TRUE(failureReading<LocalHostRunningBot>(R"({"status":"running"})").contains("runningBot.botId"));
    // The empty host lacks its id as well, so the missing token has to be reported ahead of the
    // host's own fields.
    EXPECT_TRUE(failureReading<RegisteredLocalHost>(R"({"host":{}})").contains("registerHost.hostToken"));
    EXPECT_TRUE(failureReading<RegisteredLocalHost>(R"({"hostToken":"t","host":[]})").contains("registerHost.host"));
    EXPECT_TRUE(failureReading<ValidateLocalWorkspaceResult>(R"({"valid":true,"alias":1})")
                    .contains("validateWorkspace.alias"));
}

TEST(LocalHostRecordsTest, EnginesWorkspacesAndBotsTakeTheirDefaults)
{
    const auto engine = read<LocalHostEngineInfo>(R"({"engine":"claude","installed":true,"ready":"true"})");
    EXPECT_TRUE(engine.ready); // a non-bool ready takes installed
    EXPECT_EQ(engine.displayName(), "Claude Code");
    // Without ready the engine follows installed. A real bool takes precedence, even true for an
    // engine that isn't installed.
    EXPECT_FALSE(read<LocalHostEngineInfo>(R"({"engine":"x","installed":false})").ready);
    EXPECT_TRUE(read<LocalHostEngineInfo>(R"({"engine":"x","installed":false,"ready":true})").ready);
    const auto versioned =
        read<LocalHostEngineInfo>(R"({"engine":"x","installed":true,"version":"1.0","binaryPath":"/usr/bin/x"})");
    EXPECT_EQ(versioned.version, QStringLiteral("1.0"));
    EXPECT_EQ(versioned.binaryPath, QStringLiteral("/usr/bin/x"));

    // A missing, empty or null alias becomes the last part of the path. The trailing slash of
    // /Users/a/code/app/ is ignored, giving app, and backslashes separate too, giving proj. The
    // root has no last part, so the path itself is the alias. A missing or null source becomes
    // scanned.
    struct WorkspaceCase {
        const char *text, *alias, *source;
    } workspaces[] = {
        {R"({"path":"/Users/a/code/app/"})", "app", "scanned"},
        {R"({"path":"C:\\work\\proj","alias":""})", "proj", "scanned"},
        {R"({"path":"/","alias":null,"source":"manual"})", "/", "manual"},
        {R"({"path":"/srv/x","alias":"我的项目","source":null})", "我的项目", "scanned"},
    };
    for (const WorkspaceCase &c : workspaces) {
        SCOPED_TRACE(c.text);
        const auto w = read<LocalHostWorkspace>(c.text);
        EXPECT_EQ(w.alias, QString::fromUtf8(c.alias));
        EXPECT_EQ(w.source, QString::fromUtf8(c.source));
    }

    // A null engine takes the default, although a number there is an error in the failure cases
    // above. busy must be a real bool, so the string "true" reads as false.
    const auto bot = read<LocalHostRunningBot>(R"({"botId":"b","engine":null,"busy":"true"})");
    EXPECT_EQ(bot.engine, "qxr");
    EXPECT_EQ(bot.status, "running");
    EXPECT_TRUE(bot.isRunning());
    EXPECT_FALSE(bot.busy);
    const auto paused = read<LocalHostRunningBot>(
        R"({"botId":"b","botUserId":"u","orvaneId":"o","orvaneName":"空间","botName":"小助手","engine":"codex",)"
        R"("workspaceAlias":"app","workspacePath":"/a/app","status":"paused","busy":true,"lastError":"boom"})");
    EXPECT_TRUE(paused.isPaused());
    EXPECT_TRUE(paused.busy);
    EXPECT_EQ(paused.orvaneName, QStringLiteral("空间"));
    EXPECT_EQ(paused.lastError, QStringLiteral("boom"));

    // A null name becomes an empty string, while localEngine is kept as sent. The status default
    // is upper case here, unlike the running bot's.
    const auto bound = read<LocalHostBoundBot>(R"({"id":"b","name":null,"localEngine":"codex"})");
    EXPECT_EQ(bound.name, "");
    EXPECT_EQ(bound.status, "ACTIVE");
    EXPECT_EQ(bound.localEngine, QStringLiteral("codex"));

    // The string "true" doesn't count as valid, so a workspace is accepted only on a real bool. A
    // null message stays unset and doesn't become empty text.
    const auto check = read<ValidateLocalWorkspaceResult>(R"({"valid":"true","resolvedPath":"/a","message":null})");
    EXPECT_FALSE(check.valid);
    EXPECT_EQ(check.resolvedPath, QStringLiteral("/a"));
    EXPECT_FALSE(check.message);
}

TEST(LocalHostRecordsTest, EngineLabels)
{
    // Ids are matched by exact case. An id without a label of its own is put in upper case, so
    // gemini gives GEMINI, and Codex misses the entry for codex and gives CODEX.
    const std::pair<const char *, const char *> labels[] = {
        {"qxr", "QXR"},       {"agy", "Antigravity (AGY)"}, {"codex", "Codex"}, {"claude", "Claude Code"},
        {"gemini", "GEMINI"}, {"Codex", "CODEX"},
    };
    for (const auto &[id, label] : labels)
        EXPECT_EQ(localEngineDisplayName(QString::fromUtf8(id)), QString::fromUtf8(label)) << id;
}

TEST(LocalHostRecordsTest, TheListIsTheItemsOfTheDataObject)
{
    const JsonDocument doc = JsonDocument::parse(std::string_view(
        R"({"items":[{"id":"h1","displayName":"a","platform":"linux","createdAt":"2026-01-02T03:04:05Z",)"
        R"("updatedAt":"2026-01-02T03:04:05Z"}]})"));
    ASSERT_EQ(parseLocalHostList(doc.root()).size(), 1);
    // Unlike the lists inside a host, the outer shape is strict: a bare array is an error and not
    // an empty list.
    EXPECT_TRUE(failureOf([] {
                    const JsonDocument bare = JsonDocument::parse(std::string_view("[]"));
                    (void)parseLocalHostList(bare.root());
                }).contains("localHosts"));
    // One bad item fails the whole list instead of being skipped, and the error gives its
    // position, counted from zero.
    EXPECT_TRUE(failureOf([] {
                    const JsonDocument bad = JsonDocument::parse(std::string_view(R"({"items":[1]})"));
                    (void)parseLocalHostList(bad.root());
                }).contains("localHosts.items[0]"));
}
