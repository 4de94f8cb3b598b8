/*
 * Checks how stored host preferences are read and written and how a fingerprint and a display name
 * are derived. Reading is lenient about members of the wrong type, which fall back to their
 * defaults, but strict about text that is not JSON, which throws. Writing leaves out the token, so
 * a round trip gives back everything except that member. One fingerprint check rebuilds the
 * expected hash from the machine id.
 */
#include "features/local_hosts/domain/host_prefs.h"

#include "core/crypto/sha256.h"
#include "core/json/json_document.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::localhosts;

namespace {

const QString kDefault = QStringLiteral("书房电脑");

} // namespace

TEST(HostPrefsReading, EveryMemberTakesOnlyItsOwnType)
{
    // The expected values follow the members in order: fingerprint, enabled, display name, host id
    // and token. An empty fingerprint counts as absent, and a blank name gives way to the default.
    const struct {
        const char *name;
        const char *json;
        HostPrefs expected;
    } cases[] = {
        {"full",
         R"({"fingerprint":"hw2_ab","enabled":true,"displayName":"  工作站 ","hostId":"h1","hostToken":"t1"})",
         {QStringLiteral("hw2_ab"), true, QStringLiteral("工作站"), QStringLiteral("h1"), QStringLiteral("t1")}},
        {"enabled as text", R"({"enabled":"true"})", {std::nullopt, false, kDefault, std::nullopt, std::nullopt}},
        {"blank name keeps the default",
         R"({"displayName":"   ","enabled":1})",
         {std::nullopt, false, kDefault, std::nullopt, std::nullopt}},
        {"empty fingerprint and wrong types",
         R"({"fingerprint":"","hostId":7,"hostToken":null,"displayName":3})",
         {std::nullopt, false, kDefault, std::nullopt, std::nullopt}},
        {"an array", R"([{"enabled":true}])", {std::nullopt, false, kDefault, std::nullopt, std::nullopt}},
        {"a number", "12", {std::nullopt, false, kDefault, std::nullopt, std::nullopt}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(readHostPrefs(QByteArray(c.json), kDefault), c.expected) << c.name;

    // Text cut short and empty input throw, unlike the array and the number above, which are valid
    // JSON and give defaults.
    EXPECT_ANY_THROW(readHostPrefs("{\"enabled\":tru", kDefault));
    EXPECT_ANY_THROW(readHostPrefs("", kDefault));
}

TEST(HostPrefsWriting, MembersInOrderTwoSpacesAndNoToken)
{
    HostPrefs prefs{QStringLiteral("hw2_\"x\""), true, QStringLiteral("我的电脑"), std::nullopt,
                    QStringLiteral("secret")};
    // A missing host id is written as null instead of being left out, and the quotes inside the
    // fingerprint are escaped.
    const QByteArray text = writeHostPrefs(prefs);
    EXPECT_EQ(text, QByteArray("{\n  \"fingerprint\": \"hw2_\\\"x\\\"\",\n  \"enabled\": true,\n"
                               "  \"displayName\": \"我的电脑\",\n  \"hostId\": null\n}"));
    EXPECT_FALSE(text.contains("secret"));
    // What is written reads back the same, without the token.
    prefs.legacyHostToken.reset();
    EXPECT_EQ(readHostPrefs(text, kDefault), prefs);
}

TEST(HostFingerprint, DerivedFromTheTrimmedLowerCaseMachineId)
{
    const QString fp = deriveHardwareFingerprint(QStringLiteral("AbC-1"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^hw2_[0-9a-f]{32}$")).match(fp).hasMatch()) << fp.toStdString();
    const struct {
        QString id;
        bool same;
    } cases[] = {{"abc-1", true}, {"  ABC-1\n", true}, {"abc-2", false}, {"abc1", false}};
    // Case and outer white space do not count, but the hyphen does: "abc1" gives another
    // fingerprint.
    for (const auto &c : cases)
        EXPECT_EQ(deriveHardwareFingerprint(c.id) == fp, c.same) << c.id.toStdString();
    // The material is a fixed 15-character prefix, the platform and the id.
    const QString prefix = QStringLiteral("orvane_host_v2:");
    // The hash has 64 hex digits, of which the first 32 are kept.
    EXPECT_EQ(fp, "hw2_" + Sha256::hex((prefix + "linux:abc-1").toUtf8()).left(32));

    const QString random = randomFingerprint();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(random).hasMatch());
    EXPECT_NE(random, randomFingerprint());
}

TEST(HostDisplayName, FromTheHostNameWithoutLocal)
{
    // The suffix goes in either case, but other domains stay. A name left empty becomes the
    // default, and 45 characters are cut to 40.
    const struct {
        QString host, name;
    } cases[] = {
        {"Dev-MacBook.LOCAL", "Dev-MacBook"},
        {" studio.local ", "studio"},
        {"build.example.org", "build.example.org"},
        {".local", "我的电脑"},
        {"", "我的电脑"},
        {QString(45, 'a'), QString(40, 'a')},
    };
    for (const auto &c : cases)
        EXPECT_EQ(displayNameFromHostName(c.host), c.name) << c.host.toStdString();
}
