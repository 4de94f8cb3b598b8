// Space records read from the service's JSON: strict paths, lenient members
// and their defaults.
#include "features/feature_fixture.h"
#include "features/orvanes/api/orvane_models.h"

using namespace orvane;
using namespace orvane::test;

namespace {

// A bare member without braces or commas, because summary() splices it between two members that
// bring their own commas.
const char *kSettings = R"("settings":{})";

// Builds a valid list record around one role. The role goes into the JSON unescaped, so a caller
// can pass "owner" or "GUEST" to make exactly that field wrong. Text in `extra` lands right before
// the closing brace and must begin with its own comma.
std::string summary(const std::string &role, const std::string &extra = "")
{
    return R"({"id":"o1","name":"晨星","role":")" + role + R"(",)" + kSettings +
           R"(,"createdAt":"2026-03-01T08:00:00Z")" + extra + "}";
}

// Returns the stock record when `replace` is empty, and otherwise `replace` itself, whole and
// unmerged.
std::string detail(const std::string &replace = "")
{
    // Everything up to the second member is well formed. The 7 sits at index 1 behind a good
    // member, so a reader that reported index 0, or no index, would be caught.
    std::string d = R"({"id":"o1","name":"晨星","creatorUserId":"u1","settings":{},"myRole":"OWNER",)"
                    R"("capabilities":{"permissions":["a"],"canManageMembers":true,"canManageRoles":true,)"
                    R"("canUpdateSettings":true,"canPublishTasks":true},)"
                    R"("members":[{"role":"OWNER","userId":"u1","displayName":"A","joinedAt":"2026-03-01T08:00:00Z"},)"
                    R"(7],"createdAt":"2026-03-01T08:00:00Z","updatedAt":"2026-03-01T08:00:00Z"})";
    return replace.empty() ? d : replace;
}

// One row of the table below. `read` hides the record type behind a common signature, so
// summaries, details, settings, join answers and invites can share one loop.
struct FailureCase {
    const char *name;
    std::string json;
    std::function<QString(std::string_view)> read;
    const char *expected; // a part of the message
};

// These wrappers bind readFailure to one type each. It returns the error message, or an empty
// string when the record was read without trouble.
QString readSummary(std::string_view j)
{
    return readFailure(j, &OrvaneSummary::fromJson);
}
QString readDetail(std::string_view j)
{
    return readFailure(j, &OrvaneDetail::fromJson);
}
QString readSettings(std::string_view j)
{
    return readFailure(j, &OrvaneSettings::fromJson);
}
QString readJoin(std::string_view j)
{
    return readFailure(j, [](JsonObject o) { return JoinOrvaneOutcome::fromJson(o); });
}
QString readInvite(std::string_view j)
{
    return readFailure(j, &OrvaneInvite::fromJson);
}

TEST(OrvaneModels, MalformedRecordsNameTheFirstBadField)
{
    // Several rows hold more than one fault to pin the order of reading. The row with
    // "settings":[] also has "x" as its date, yet settings must be named. The row with a numeric
    // permission ends before members and both dates, yet the permission must be named. The GUEST
    // row has a valid outer role, so its message can only come from the nested space.
    const std::vector<FailureCase> cases = {
        {"lower-case role", summary("owner"), readSummary, "未知的岚驿角色：owner"},
        {"role of another type", R"({"id":"o1","name":"n","role":3,"settings":{},"createdAt":"2026-03-01T08:00:00Z"})",
         readSummary, "orvane.role"},
        {"settings not an object", R"({"id":"o1","name":"n","role":"OWNER","settings":[],"createdAt":"x"})",
         readSummary, "orvane.settings"},
        {"membersCanPublish as text", R"({"membersCanPublish":"yes"})", readSettings, "settings.membersCanPublish"},
        {"member list names its index", detail(), readDetail, "orvane.members[1]"},
        {"detail without updatedAt",
         R"({"id":"o1","name":"n","creatorUserId":"u1","settings":{},"myRole":"OWNER","capabilities":{"permissions":[],)"
         R"("canManageMembers":true,"canManageRoles":true,"canUpdateSettings":true,"canPublishTasks":true},"members":[],)"
         R"("createdAt":"2026-03-01T08:00:00Z"})",
         readDetail, "orvane.updatedAt"},
        {"permission that is no text",
         R"({"id":"o1","name":"n","creatorUserId":"u1","settings":{},"myRole":"OWNER","capabilities":{"permissions":[1]}})",
         readDetail, "capabilities.permissions[]"},
        {"joined without role", R"({"status":"JOINED","orvane":)" + summary("MEMBER") + "}", readJoin, "join.role"},
        {"joined with a bad space role", R"({"status":"JOINED","orvane":)" + summary("GUEST") + R"(,"role":"MEMBER"})",
         readJoin, "未知的岚驿角色：GUEST"},
        {"use count beyond the integer range",
         R"({"id":"i","code":"c","expiresAt":"2026-03-01T08:00:00Z","useCount":1e300})", readInvite, "invite.useCount"},
        {"use count as text", R"({"id":"i","code":"c","expiresAt":"2026-03-01T08:00:00Z","useCount":"2"})", readInvite,
         "invite.useCount"},
    };
    for (const auto &c : cases) {
        const QString message = c.read(c.json);
        // An empty message contains none of the expected texts, so a record that is wrongly
        // accepted fails here too.
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.expected))) << c.name << ": " << message.toStdString();
    }
}

TEST(OrvaneModels, SettingsDefaultsAndRetention)
{
    struct Case {
        const char *json;
        bool publish, feed, approval;
        int retention;
    };
    // Retention takes 180 and 7.0 (read as 7), while 45 and the text "7" both fall back to 90. A
    // null or text hallTaskFeed falls back to true, unlike membersCanPublish, where text is an
    // error in the test above. The last row shows that a real false is kept while a null beside it
    // still takes the default.
    const std::vector<Case> cases = {
        {R"({})", true, true, true, 90},
        {R"({"hallRetentionDays":45})", true, true, true, 90},
        {R"({"hallRetentionDays":180})", true, true, true, 180},
        {R"({"hallRetentionDays":"7"})", true, true, true, 90},
        {R"({"hallRetentionDays":7.0})", true, true, true, 7},
        {R"({"hallTaskFeed":null})", true, true, true, 90},
        {R"({"hallTaskFeed":"false"})", true, true, true, 90},
        {R"({"hallTaskFeed":false,"membersCanPublish":false,"joinApprovalRequired":null})", false, false, true, 90},
    };
    for (const auto &c : cases) {
        // The checks run inside the callback, on the record just read. The empty-message check
        // after it is what reports a row that could not be read at all.
        const QString failure = readFailure(c.json, &OrvaneSettings::fromJson, [&](const OrvaneSettings &s) {
            EXPECT_EQ(s.membersCanPublish, c.publish) << c.json;
            EXPECT_EQ(s.hallTaskFeed, c.feed) << c.json;
            EXPECT_EQ(s.joinApprovalRequired, c.approval) << c.json;
            EXPECT_EQ(s.hallRetentionDays, c.retention) << c.json;
            // None of the rows supplies a bot id, so it has to stay unset rather than become an
            // empty string.
            EXPECT_FALSE(s.defaultBotUserId) << c.json;
        });
        EXPECT_TRUE(failure.isEmpty()) << c.json << failure.toStdString();
    }
}

TEST(OrvaneModels, MembersAccountTypeAvatarAndRing)
{
    struct Case {
        const char *extra;
        const char *role;
        const char *accountType;
        bool bot;
        std::optional<QString> avatar;
        std::optional<QString> ring;
    };
    // The role BOT beats an explicit "HUMAN", and " BOT " is trimmed before it is compared. With
    // neither, the account type is HUMAN. A blank avatar counts as none and " fox " becomes "fox".
    // A ring needs isPro to be a real true, so the text "true" gives none, and a bot gets none
    // even with isPro set.
    const std::vector<Case> cases = {
        {R"("accountType":"HUMAN")", "BOT", "BOT", true, std::nullopt, std::nullopt},
        {R"("accountType":" BOT ")", "ADMIN", "BOT", true, std::nullopt, std::nullopt},
        {R"("avatarPreset":"   ")", "MEMBER", "HUMAN", false, std::nullopt, std::nullopt},
        {R"("avatarPreset":" fox ")", "MEMBER", "HUMAN", false, QStringLiteral("fox"), std::nullopt},
        {R"("isPro":true,"proRingPreset":" aurora ")", "MEMBER", "HUMAN", false, std::nullopt,
         QStringLiteral("aurora")},
        {R"("isPro":"true","proRingPreset":"aurora")", "MEMBER", "HUMAN", false, std::nullopt, std::nullopt},
        {R"("isPro":true,"proRingPreset":"aurora")", "BOT", "BOT", true, std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        // The row's fragment goes last, directly before the brace, so it needs no comma of its
        // own.
        const std::string json = std::string(R"({"role":")") + c.role +
                                 R"(","userId":"u","displayName":"D","joinedAt":"2026-03-01T08:00:00+08:00",)" +
                                 c.extra + "}";
        const QString failure = readFailure(json, &OrvaneMember::fromJson, [&](const OrvaneMember &m) {
            EXPECT_EQ(m.accountType, QString::fromLatin1(c.accountType)) << json;
            EXPECT_EQ(m.isBot(), c.bot) << json;
            EXPECT_EQ(m.avatarPreset, c.avatar) << json;
            EXPECT_EQ(m.proRingPreset, c.ring) << json;
        });
        EXPECT_TRUE(failure.isEmpty()) << json << failure.toStdString();
    }
    // A number as account type is an error, not a reason to fall back to HUMAN. The record also
    // lacks userId, displayName and joinedAt, so the type must be reported ahead of them.
    EXPECT_TRUE(
        readFailure(R"({"role":"MEMBER","accountType":1})", &OrvaneMember::fromJson).contains("member.accountType"));
}

TEST(OrvaneModels, InvitesJoinRequestsOutcomesAndAsr)
{
    // Optional members of the wrong type are dropped: a text createdBy leaves it unset and the
    // text "true" leaves expired false. A fractional count loses its fraction, 2.7 to 2.
    readFailure(
        R"({"id":"i","code":"c","expiresAt":"2026-03-01T08:00:00Z","createdBy":"amy","useCount":2.7,"expired":"true"})",
        &OrvaneInvite::fromJson, [](const OrvaneInvite &i) {
            EXPECT_FALSE(i.createdBy);
            EXPECT_EQ(i.useCount, 2);
            EXPECT_FALSE(i.expired);
        });
    // An object without a name still counts as a creator: the optional is set and holds an empty
    // string, which differs from the unset one above.
    readFailure(R"({"id":"i","code":"c","expiresAt":"2026-03-01T08:00:00Z","createdBy":{}})", &OrvaneInvite::fromJson,
                [](const OrvaneInvite &i) {
                    EXPECT_EQ(i.createdBy, QString());
                    EXPECT_EQ(i.useCount, 0);
                });
    // Truncation goes toward zero: -3.9 gives -3, where rounding down would give -4.
    readFailure(R"({"id":"i","code":"c","expiresAt":"2026-03-01T08:00:00Z","useCount":-3.9})", &OrvaneInvite::fromJson,
                [](const OrvaneInvite &i) { EXPECT_EQ(i.useCount, -3); });

    const JsonDocument pending = JsonDocument::parse(std::string_view(R"({"status":"PENDING"})"));
    // PENDING needs neither a space nor a request, while JOINED without a role is refused in the
    // first test.
    const JoinOrvaneOutcome p = JoinOrvaneOutcome::fromJson(jsonMap(pending.root(), "r"));
    EXPECT_TRUE(p.pending());
    EXPECT_FALSE(p.orvane);
    EXPECT_FALSE(p.request);

    // The space here has only an id and a name, and the request carries no space name of its own.
    // The numeric resolvedAt is ignored instead of failing the whole answer.
    const JsonDocument filed = JsonDocument::parse(std::string_view(
        R"({"status":"PENDING","orvane":{"id":"o9","name":"远山"},"request":{"id":"r1","orvaneId":"o9","status":"PENDING",)"
        R"("requestedAt":"2026-03-01T08:00:00Z","resolvedAt":12}})"));
    const JoinOrvaneOutcome f = JoinOrvaneOutcome::fromJson(jsonMap(filed.root(), "r"));
    ASSERT_TRUE(f.request && f.orvane);
    // The request's space name is filled in from the space next to it.
    EXPECT_EQ(f.request->orvaneName, QStringLiteral("远山"));
    EXPECT_FALSE(f.request->resolvedAt);
    // A space without role and settings gets the cautious values: plain member and no publishing.
    // An empty settings object read on its own gives true for publishing instead.
    EXPECT_EQ(f.orvane->role, OrvaneRole::member);
    EXPECT_FALSE(f.orvane->settings.membersCanPublish);

    readFailure(R"({})", &OrvaneAsrConfig::fromJson, [](const OrvaneAsrConfig &c) {
        EXPECT_FALSE(c.configured);
        // The only flag among these that is true when absent.
        EXPECT_TRUE(c.supported);
        EXPECT_FALSE(c.enabled);
        EXPECT_FALSE(c.provider);
    });
    // The 0 is not a boolean, so it does not switch `supported` off and the default true stands.
    readFailure(R"({"provider":"openai_compatible","supported":0})", &OrvaneAsrConfig::fromJson,
                [](const OrvaneAsrConfig &c) {
                    EXPECT_EQ(c.provider, OrvaneAsrProvider::openaiCompatible);
                    EXPECT_TRUE(c.supported);
                });
}

} // namespace
