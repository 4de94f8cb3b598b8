/*
 * Turns JSON text and password strings into sessions, profiles, verification answers and policy
 * messages, and checks what is read, refused, defaulted and written back. Input objects start from
 * complete samples that a test edits before they are serialised, parsed again and handed to the
 * reader under test. Results that depend on the time are read under a ManualClock, which has to be
 * in place before the reader runs because expiries are counted from its time. Stored forms are
 * checked for member order as well as for values, then read back where the round trip matters.
 */
#include "auth_test_util.h"

#include "core/auth/auth_session.h"
#include "core/auth/email_verification.h"
#include "core/auth/json_type_error.h"
#include "core/auth/password_policy.h"
#include "core/auth/user_profile.h"
#include "support/manual_clock.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono;

namespace {

// Gives expected instants in readable form. The text must be a valid ISO 8601 timestamp, because
// the parse result is dereferenced without a check.
Instant at(const char *iso)
{
    return *parseIso8601(std::string_view(iso));
}

// Builds a fresh sign-in answer on each call, so a test can change or erase members without
// affecting another. The access token carries a lifetime in seconds, while the refresh token
// carries an absolute expiry.
boost::json::object authResponse()
{
    return boost::json::object{
        {"accessTokenExpiresIn", 900}, {"accessToken", "acc-1"},
        {"refreshToken", "ref-1"},     {"refreshTokenExpiresAt", "2026-02-01T00:00:00Z"},
        {"user", userJson()},
    };
}

// Goes through withObject, so the edited object is serialised and parsed before the reader sees
// it. The profile outlives the parsed document, which is gone once withObject returns.
UserProfile profileFrom(const boost::json::object &o)
{
    return withObject(o, [](JsonObject j) { return UserProfile::fromJson(j); });
}

} // namespace

TEST(AuthSessionTest, AuthResponseExpiryCountsFromNowAndIsStoredInUtc)
{
    // Pins the present, since the answer gives the access token a lifetime and no date: 12:00:00
    // plus 900 seconds is 12:15:00.
    ManualClock clock(Clock::TimePoint(at("2026-01-10T12:00:00Z").time_since_epoch()));
    const AuthSession s = withObject(authResponse(), [](JsonObject o) { return AuthSession::fromAuthResponse(o); });
    EXPECT_EQ(s.accessTokenExpiresAt, at("2026-01-10T12:15:00Z"));
    EXPECT_EQ(s.accessToken, QStringLiteral("acc-1"));
    EXPECT_EQ(s.refreshTokenExpiresAt, at("2026-02-01T00:00:00Z"));
    EXPECT_EQ(s.user.id, QStringLiteral("u1"));

    const boost::json::object stored = s.toStorageJson();
    EXPECT_EQ(stored.at("accessTokenExpiresAt").as_string(), "2026-01-10T12:15:00.000Z");
    // Member order of the stored form is fixed.
    std::vector<std::string> keys;
    for (const auto &m : stored)
        keys.emplace_back(m.key());
    // A boost::json object iterates in insertion order, so comparing the collected keys as a
    // vector checks the order in which toStorageJson adds them.
    EXPECT_EQ(keys, (std::vector<std::string>{"storageVersion", "accessToken", "refreshToken", "accessTokenExpiresAt",
                                              "refreshTokenExpiresAt", "user"}));
}

TEST(AuthSessionTest, ExpiresInMustBeAnIntegralNumber)
{
    // The clock stands still between reading the answer and the later call to currentInstant,
    // which is why the difference can be compared for exactly 900 seconds.
    ManualClock clock;
    auto read = [](boost::json::value expiresIn) {
        boost::json::object o = authResponse();
        o["accessTokenExpiresIn"] = expiresIn;
        return withObject(o, [](JsonObject j) { return AuthSession::fromAuthResponse(j); });
    };
    // A floating-point number with no fraction counts as integral. The same digits as text are
    // refused, and so is null.
    EXPECT_EQ(read(900.0).accessTokenExpiresAt - currentInstant(), seconds(900));
    EXPECT_THROW(read("900"), JsonFormatException);
    EXPECT_THROW(read(nullptr), JsonFormatException);
}

TEST(AuthSessionTest, MissingUserIsAFormatErrorNamingUser)
{
    ManualClock clock;
    boost::json::object o = authResponse();
    // The remaining members stay valid, so the error can come from the missing user alone.
    o.erase("user");
    try {
        withObject(o, [](JsonObject j) { return AuthSession::fromAuthResponse(j); });
        // FAIL returns from the test, so this line is reached just when the reader accepted the
        // answer.
        FAIL() << "expected a format error";
    } catch (const JsonFormatException &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("user"))) << e.message().toStdString();
    }
}

TEST(AuthSessionTest, StorageFormRoundTripsWithMicroseconds)
{
    AuthSession s;
    s.accessToken = QStringLiteral("a");
    s.refreshToken = QStringLiteral("r");
    // The two expiries cover both precisions of the stored text. 123 microseconds need six digits,
    // while 120 milliseconds are a whole number of milliseconds and are written with three.
    s.accessTokenExpiresAt = at("2026-03-07T09:05:00.000123Z");
    s.refreshTokenExpiresAt = at("2026-04-07T09:05:00.120Z");
    s.user = profileFrom(userJson());
    const boost::json::object stored = s.toStorageJson();
    EXPECT_EQ(stored.at("accessTokenExpiresAt").as_string(), "2026-03-07T09:05:00.000123Z");
    EXPECT_EQ(stored.at("refreshTokenExpiresAt").as_string(), "2026-04-07T09:05:00.120Z");
    const AuthSession back = withObject(stored, [](JsonObject o) { return AuthSession::fromStorageJson(o); });
    EXPECT_EQ(back, s);
}

// A sign-in answer whose expiry lies outside the four-digit years is refused
// where it enters; a far expiry counted from now is stored so that it reads back.
TEST(AuthSessionTest, ExpiriesOutsideTheYearRangeNeverReachTheStoredSession)
{
    ManualClock clock(Clock::TimePoint(at("2026-01-10T12:00:00Z").time_since_epoch()));
    boost::json::object o = authResponse();
    // One hour west of UTC, this is 00:59:59 on 1 January 10000 in UTC. The year as written has
    // four digits, so the check must be made on the converted instant.
    o["refreshTokenExpiresAt"] = "9999-12-31T23:59:59-01:00";
    EXPECT_THROW(withObject(o, [](JsonObject j) { return AuthSession::fromAuthResponse(j); }), JsonFormatException);

    o = authResponse();
    o["accessTokenExpiresIn"] = 1'000'000'000'000; // about 31,700 years
    // The opposite offset moves the instant back to 22:59:59 UTC on the same day, which is still
    // inside the range.
    o["refreshTokenExpiresAt"] = "9999-12-31T23:59:59+01:00";
    const AuthSession s = withObject(o, [](JsonObject j) { return AuthSession::fromAuthResponse(j); });
    const boost::json::object stored = s.toStorageJson();
    // The far expiry is capped at the last microsecond of the year 9999, so that the stored text
    // keeps a four-digit year and can be parsed again.
    EXPECT_EQ(stored.at("accessTokenExpiresAt").as_string(), "9999-12-31T23:59:59.999999Z");
    EXPECT_EQ(stored.at("refreshTokenExpiresAt").as_string(), "9999-12-31T22:59:59.000Z");
    const AuthSession back = withObject(stored, [](JsonObject j) { return AuthSession::fromStorageJson(j); });
    EXPECT_EQ(back.refreshTokenExpiresAt, s.refreshTokenExpiresAt);
    // A capped expiry must still read back as far in the future. Otherwise a restored session
    // would look due for a refresh at once.
    EXPECT_FALSE(back.accessTokenExpiringSoon(std::chrono::seconds(60)));
}

TEST(AuthSessionTest, OtherStorageVersionIsRejected)
{
    // The object holds nothing but the version. Getting the exact version message, and not one
    // about a missing token, shows that the version is checked before the other members are
    // required.
    boost::json::object o{{"storageVersion", 2}};
    try {
        withObject(o, [](JsonObject j) { return AuthSession::fromStorageJson(j); });
        FAIL() << "expected a format error";
    } catch (const JsonFormatException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("不支持的会话文件版本：2"));
    }
}

TEST(AuthSessionTest, ExpiryChecksAreStrict)
{
    ManualClock clock(Clock::TimePoint(at("2026-01-10T12:00:00Z").time_since_epoch()));
    AuthSession s;
    // Both expiries sit exactly on their limits: one is 60 seconds ahead and the other equals the
    // present.
    s.accessTokenExpiresAt = at("2026-01-10T12:01:00Z");
    s.refreshTokenExpiresAt = at("2026-01-10T12:00:00Z");
    EXPECT_FALSE(s.accessTokenExpiringSoon(seconds(60))); // exactly 60 s left
    EXPECT_FALSE(s.refreshTokenExpired());                // expires exactly now
    // One millisecond leaves 59.999 seconds on the access token and puts the refresh expiry in the
    // past, so both answers flip.
    clock.setWallTime(clock.now() + milliseconds(1));
    EXPECT_TRUE(s.accessTokenExpiringSoon(seconds(60)));
    EXPECT_TRUE(s.refreshTokenExpired());
}

TEST(AuthSessionTest, EqualityNoticesProfileChanges)
{
    AuthSession a;
    a.user = profileFrom(userJson());
    AuthSession b = a.copyWithUser(a.user);
    EXPECT_EQ(a, b);
    // The id stays the same. UserProfile's own equality goes by id, so a session that relied on it
    // would miss this change and the two would still compare equal.
    b.user.displayName = QStringLiteral("Bea");
    EXPECT_NE(a, b);
}

TEST(UserProfileTest, ReadsEveryMemberAndWritesThemBackInOrder)
{
    boost::json::object in = userJson();
    // The sample has a null sticker, so one is put in here to have a present value to carry
    // through the round trip.
    in["sticker"] = boost::json::object{{"shape", "circle"}, {"glyphs", boost::json::array{"岚"}}};
    in["avatarPreset"] = "  grad:3  ";
    const UserProfile p = profileFrom(in);
    EXPECT_EQ(p.avatarPreset, QStringLiteral("grad:3"));
    // The values from here on differ from the defaults (30 against 90 days, false against true,
    // nobody against friends), so a member that was skipped while reading would show.
    EXPECT_EQ(p.notificationRetentionDays, 30);
    EXPECT_EQ(p.userCode, QStringLiteral("A1B2"));
    EXPECT_FALSE(p.discoverable);
    EXPECT_EQ(p.presenceVisibility, PresenceVisibility::nobody);
    EXPECT_EQ(p.proRingPreset, QStringLiteral("ring-2"));
    ASSERT_TRUE(p.sticker);

    const boost::json::object out = p.toJson();
    std::vector<std::string> keys;
    for (const auto &m : out)
        keys.emplace_back(m.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "email", "displayName", "createdAt", "sticker", "avatarPreset",
                                              "notificationRetentionDays", "userCode", "discoverable",
                                              "presenceVisibility", "proRingPreset"}));
    EXPECT_EQ(out.at("createdAt").as_string(), "2026-01-02T03:04:05.000Z");
    // Uses hasSameFields because == would be satisfied by the id alone.
    EXPECT_TRUE(profileFrom(out).hasSameFields(p));
}

TEST(UserProfileTest, DefaultsForAbsentAndOddMembers)
{
    struct Case {
        const char *name;
        std::function<void(boost::json::object &)> edit;
        std::function<void(const UserProfile &)> check;
    };
    // Each case edits the complete sample and checks the member it touched. Unusable values of
    // discoverable, presenceVisibility and userCode fall back to the default, so the text "false"
    // still gives true and lower-case "everyone" gives friends. Retention days lose their
    // fraction, so 7.9 becomes 7 and not 8. The avatar preset is trimmed, but the user code keeps
    // its spaces.
    const std::vector<Case> cases = {
        {"absent optional members",
         [](boost::json::object &o) {
             for (const char *k : {"sticker", "avatarPreset", "notificationRetentionDays", "userCode", "discoverable",
                                   "presenceVisibility", "proRingPreset"})
                 o.erase(k);
         },
         [](const UserProfile &p) {
             // With the member gone the default of 90 applies, not the 30 of the sample.
             EXPECT_EQ(p.notificationRetentionDays, 90);
             EXPECT_TRUE(p.discoverable);
             EXPECT_EQ(p.userCode, QString());
             EXPECT_EQ(p.presenceVisibility, PresenceVisibility::friends);
             EXPECT_FALSE(p.sticker);
             EXPECT_FALSE(p.avatarPreset);
             EXPECT_FALSE(p.proRingPreset);
         }},
        {"discoverable null", [](boost::json::object &o) { o["discoverable"] = nullptr; },
         [](const UserProfile &p) { EXPECT_TRUE(p.discoverable); }},
        {"discoverable text", [](boost::json::object &o) { o["discoverable"] = "false"; },
         [](const UserProfile &p) { EXPECT_TRUE(p.discoverable); }},
        {"presence in lower case", [](boost::json::object &o) { o["presenceVisibility"] = "everyone"; },
         [](const UserProfile &p) { EXPECT_EQ(p.presenceVisibility, PresenceVisibility::friends); }},
        {"presence EVERYONE", [](boost::json::object &o) { o["presenceVisibility"] = "EVERYONE"; },
         [](const UserProfile &p) { EXPECT_EQ(p.presenceVisibility, PresenceVisibility::everyone); }},
        {"blank avatar preset", [](boost::json::object &o) { o["avatarPreset"] = "   "; },
         [](const UserProfile &p) {
             EXPECT_FALSE(p.avatarPreset);
             // The blank preset is written as an explicit null, so the member stays in the output.
             EXPECT_TRUE(p.toJson().at("avatarPreset").is_null());
         }},
        {"retention days truncated", [](boost::json::object &o) { o["notificationRetentionDays"] = 7.9; },
         [](const UserProfile &p) { EXPECT_EQ(p.notificationRetentionDays, 7); }},
        {"user code that is not text", [](boost::json::object &o) { o["userCode"] = 12; },
         [](const UserProfile &p) { EXPECT_EQ(p.userCode, QString()); }},
        {"user code kept untrimmed", [](boost::json::object &o) { o["userCode"] = " X "; },
         [](const UserProfile &p) { EXPECT_EQ(p.userCode, QStringLiteral(" X ")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new sample for each case keeps one edit from leaking into the next.
        boost::json::object o = userJson();
        c.edit(o);
        c.check(profileFrom(o));
    }
}

TEST(UserProfileTest, RequiredMembersAndMistypedOptionalsFailDifferently)
{
    for (const char *k : {"id", "email", "displayName", "createdAt"}) {
        SCOPED_TRACE(k);
        boost::json::object o = userJson();
        o.erase(k);
        try {
            profileFrom(o);
            FAIL();
        } catch (const JsonFormatException &e) {
            // The message carries the member's path, such as "user.id", and not the label "test"
            // that withObject gives the root.
            EXPECT_TRUE(e.message().contains(QStringLiteral("user.") + QLatin1String(k)));
        }
    }
    // These optional members may be absent, but a present value of the wrong type is an error and
    // not a reason to use the default. Retention days given as the text "30" are not converted.
    const std::vector<std::pair<const char *, boost::json::value>> mistyped = {
        {"sticker", "star"}, {"avatarPreset", 3}, {"proRingPreset", true}, {"notificationRetentionDays", "30"}};
    for (const auto &[k, v] : mistyped) {
        SCOPED_TRACE(k);
        boost::json::object o = userJson();
        o[k] = v;
        EXPECT_THROW(profileFrom(o), JsonTypeError);
    }
}

TEST(UserProfileTest, EqualByIdButComparedFieldByField)
{
    const UserProfile a = profileFrom(userJson());
    UserProfile b = a;
    b.displayName = QStringLiteral("Other");
    // Equal although the names differ, because the ids match. Code that needs to notice an edited
    // profile has to call hasSameFields.
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a.hasSameFields(b));

    // Stickers compare by keys and values, whatever their member order.
    boost::json::object x = userJson(), y = userJson();
    x["sticker"] = boost::json::object{{"a", 1}, {"b", boost::json::array{1, 2}}};
    y["sticker"] = boost::json::object{{"b", boost::json::array{1, 2}}, {"a", 1}};
    EXPECT_TRUE(profileFrom(x).hasSameFields(profileFrom(y)));
    // Member order is ignored but array order counts, so [1, 2] and [2, 1] make different
    // stickers.
    y["sticker"] = boost::json::object{{"b", boost::json::array{2, 1}}, {"a", 1}};
    EXPECT_FALSE(profileFrom(x).hasSameFields(profileFrom(y)));
    y["sticker"] = nullptr;
    EXPECT_FALSE(profileFrom(x).hasSameFields(profileFrom(y)));
}

TEST(EmailVerificationTest, ChallengeDefaultsAndConversions)
{
    const auto read = [](const boost::json::object &o) {
        return withObject(o, [](JsonObject j) { return EmailVerificationChallenge::fromJson(j); });
    };
    // The email alone is enough. The wait falls back to 30 seconds, the delivery to "sent", and
    // the expiry stays unset.
    const EmailVerificationChallenge bare = read({{"email", "a@b.c"}});
    EXPECT_EQ(bare.resendAfterSeconds, 30);
    EXPECT_FALSE(bare.expiresAt);
    EXPECT_EQ(bare.emailDelivery, QStringLiteral("sent"));
    EXPECT_FALSE(bare.emailDeliveryFailed());

    const EmailVerificationChallenge full = read({{"email", "a@b.c"},
                                                  {"verificationRequired", true},
                                                  {"resendAfterSeconds", 59.9},
                                                  {"expiresAt", "2026-03-07T17:05:00+08:00"},
                                                  {"emailDelivery", " failed "}});
    // The fraction is dropped, so 59.9 gives 59 and not 60.
    EXPECT_EQ(full.resendAfterSeconds, 59);
    // 17:05 at eight hours ahead of UTC is 09:05 UTC.
    EXPECT_EQ(full.expiresAt, at("2026-03-07T09:05:00Z"));
    EXPECT_TRUE(full.emailDeliveryFailed());

    // A blank delivery counts as absent, and an expiry that is a number does not make the reader
    // throw. Text that is not a timestamp does, as the next check shows.
    EXPECT_EQ(read({{"email", "a@b.c"}, {"emailDelivery", "  "}, {"expiresAt", 5}}).emailDelivery,
              QStringLiteral("sent"));
    EXPECT_THROW(read({{"email", "a@b.c"}, {"expiresAt", "tomorrow"}}), JsonFormatException);
    EXPECT_THROW(read({{"email", "a@b.c"}, {"verificationRequired", "yes"}}), JsonFormatException);
    EXPECT_THROW(read({{"resendAfterSeconds", 30}}), JsonFormatException);

    const auto local = EmailVerificationChallenge::fromEmail(QStringLiteral("x@y.z"));
    EXPECT_EQ(local.email, QStringLiteral("x@y.z"));
    // A challenge built from an address alone has no wait, unlike one read from JSON without the
    // member, which gets 30 seconds.
    EXPECT_EQ(local.resendAfterSeconds, 0);
    EXPECT_EQ(local.emailDelivery, QStringLiteral("sent"));
    EXPECT_FALSE(local.expiresAt);
}

TEST(EmailVerificationTest, ResendNeedsSecondsAndEmail)
{
    const auto read = [](const boost::json::object &o) {
        return withObject(o, [](JsonObject j) { return EmailVerificationResend::fromJson(j); });
    };
    EXPECT_EQ(read({{"email", "a@b.c"}, {"resendAfterSeconds", 60}}).resendAfterSeconds, 60);
    EXPECT_THROW(read({{"resendAfterSeconds", 60}}), JsonFormatException);
    // Here the seconds are required, whereas a challenge without them takes a default.
    EXPECT_THROW(read({{"email", "a@b.c"}}), JsonFormatException);
}

TEST(PasswordPolicyTest, RulesInOrderWithTheLabelFirst)
{
    // Exactly eight characters, the shortest length allowed, with both ends of the visible ASCII
    // range in it: '!' and '~'.
    const QString visible = QStringLiteral("!~aZ09#x");
    const QString charRule = QStringLiteral("仅支持英文、数字与符号（可见 ASCII 字符），不能包含空格或中文。");
    struct Case {
        QString password;
        std::optional<QString> expected;
    };
    // Lengths sit on and just beyond the limits: 7 and 129 fail, 8 and 128 pass. The entries with
    // forbidden characters are eight units long, so they get past the length rules and reach the
    // character rule.
    const std::vector<Case> cases = {
        {QStringLiteral("abcdefg"), QStringLiteral("密码至少 8 位。")},
        {QString(129, u'a'), QStringLiteral("密码最多 128 位。")},
        {visible, std::nullopt},
        {QString(128, u'~'), std::nullopt},
        {QStringLiteral("abcd efg"), QStringLiteral("密码") + charRule},
        {QStringLiteral("abcdefg\t"), QStringLiteral("密码") + charRule},
        {QStringLiteral("岚驿岚驿岚驿岚驿"), QStringLiteral("密码") + charRule},
        // Length counts UTF-16 code units: four astral characters are eight.
        {QString::fromUtf8("😀😀😀😀"), QStringLiteral("密码") + charRule},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        EXPECT_EQ(passwordPolicyError(c.password), c.expected);
    }
    // The label replaces the default word at the start of the message; the rule itself is
    // unchanged.
    EXPECT_EQ(passwordPolicyError(QStringLiteral("short"), QStringLiteral("新密码")),
              QStringLiteral("新密码至少 8 位。"));
}
