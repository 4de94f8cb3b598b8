// The usage records as the service sends them: the four parts of the
// overview with their defaults, the loose numbers and flags that never fail,
// the ledger, and the text of a credit amount.

#include "features/settings/domain/entitlement_models.h"
#include "record_json.h"

#include <gtest/gtest.h>

namespace orvane::settings {
namespace {

using test::failureOf;
using test::readRecord;
using test::withMember;

// A complete, valid overview that the tests alter one member at a time. Its quota limits of 8 and
// 40 differ from the defaults of 5 and 50, so a reader that ignored what was sent would be
// noticed. The balance is given twice, at 60 seconds to a credit: 1470 / 60 = 24.5.
const std::string kUsageOverview =
    R"({"computeCredits":{"balanceSeconds":1470,"balanceCredits":24.5},)"
    R"("hostedBots":{"activeCount":1,"maxCount":3},)"
    R"("sandbox":{"monthlyFreeSeconds":3600,"monthlyUsedSeconds":1260,"dailySoftCapSeconds":900,)"
    R"("dailyUsedSeconds":120,"periodYm":"2026-12","dayYmd":"2026-12-31","exportMaxBytes":104857600},)"
    R"("quotas":{"accountStorageQuotaBytes":5368709120,"monthlyUploadQuotaBytes":2147483648,)"
    R"("singleFileMaxBytes":209715200,"maxOwnedOrvanes":8,"ownedOrvanesCount":2,"maxOrvaneHumanMembers":50,)"
    R"("maxCharacterCards":40,"characterCardsCount":3}})";

// A complete movement at the same rate of 60 seconds to a credit: -180 seconds are -3 credits.
// Keep it valid, as the failure rows below rely on their own change being the sole cause.
const std::string kMovement = R"({"id":"m1","deltaSeconds":-180,"deltaCredits":-3,"balanceAfterSeconds":1470,)"
                              R"("balanceAfterCredits":24.5,"kind":"SANDBOX_USAGE","refId":"run_1",)"
                              R"("createdAt":"2026-12-31T01:00:00Z"})";

TEST(UserEntitlementOverviewReader, ReadsTheFourPartsAndTheirDefaults)
{
    const auto o = readRecord<UserEntitlementOverview>(kUsageOverview);
    EXPECT_DOUBLE_EQ(o.computeCredits.balanceCredits, 24.5);
    // The expected parts are built by position, so reordering the members of these structs would
    // change what the numbers here mean.
    EXPECT_EQ(o.hostedBots, (HostedBotsOverview{1, 3}));
    // The sample's dailySoftCapSeconds of 900 and its period members have no place among these
    // values, although the next test shows that their shape is still checked.
    EXPECT_EQ(o.sandbox, (SandboxUsageOverview{3600, 1260, 120}));
    EXPECT_EQ(o.quotas, (AccountQuotasOverview{8, 2, 40, 3}));

    // The four parts must be present, but they may be empty: each missing member falls back to the
    // default of a freshly made record.
    const auto bare =
        readRecord<UserEntitlementOverview>(R"({"computeCredits":{},"hostedBots":{},"sandbox":{},"quotas":{}})");
    EXPECT_EQ(bare, UserEntitlementOverview{});
    EXPECT_EQ(bare.quotas.maxOwnedOrvanes, 5);
    EXPECT_EQ(bare.quotas.maxCharacterCards, 50);
    // Null counts as not given: the result is the default 5 and not the 8 of the sample.
    EXPECT_EQ(readRecord<UserEntitlementOverview>(withMember(kUsageOverview, "quotas.maxOwnedOrvanes", "null"))
                  .quotas.maxOwnedOrvanes,
              5);

    // The balance is a loose number: any JSON number, else 0.
    const std::pair<const char *, double> balances[] = {{"24", 24}, {"-3.5", -3.5}, {"\"24.5\"", 0}, {"null", 0},
                                                        {"", 0},    {"true", 0},    {"{}", 0}};
    // A number inside a string is not converted: "24.5" in quotes gives 0, as null, true and an
    // object do, and none of them makes the read fail.
    for (const auto &[value, credits] : balances) {
        EXPECT_DOUBLE_EQ(
            readRecord<UserEntitlementOverview>(withMember(kUsageOverview, "computeCredits.balanceCredits", value))
                .computeCredits.balanceCredits,
            credits)
            << value;
    }
}

TEST(UserEntitlementOverviewReader, AStrictMemberOfTheWrongShapeFailsWithItsPath)
{
    // `path` is the member changed in the sample and `named` the path expected in the message. The
    // four parts themselves are reported under "entitlement.", while members inside a part start
    // with the part's own name. Fractions such as 1.5 or 0.5 fail because these members are whole
    // numbers.
    const struct {
        const char *path;
        const char *value;
        const char *named;
    } rows[] = {
        {"computeCredits", "", "entitlement.computeCredits"},
        {"hostedBots", "[]", "entitlement.hostedBots"},
        {"sandbox", "null", "entitlement.sandbox"},
        {"quotas", "5", "entitlement.quotas"},
        {"computeCredits.balanceSeconds", "1.5", "computeCredits.balanceSeconds"},
        {"hostedBots.activeCount", "\"1\"", "hostedBots.activeCount"},
        {"hostedBots.maxCount", "true", "hostedBots.maxCount"},
        {"sandbox.monthlyFreeSeconds", "\"3600\"", "sandbox.monthlyFreeSeconds"},
        {"sandbox.monthlyUsedSeconds", "[]", "sandbox.monthlyUsedSeconds"},
        {"sandbox.dailySoftCapSeconds", "\"x\"", "sandbox.dailySoftCapSeconds"},
        {"sandbox.dailyUsedSeconds", "0.5", "sandbox.dailyUsedSeconds"},
        {"sandbox.periodYm", "202612", "sandbox.periodYm"},
        {"sandbox.dayYmd", "{}", "sandbox.dayYmd"},
        {"sandbox.exportMaxBytes", "\"1\"", "sandbox.exportMaxBytes"},
        {"quotas.accountStorageQuotaBytes", "\"5\"", "quotas.accountStorageQuotaBytes"},
        {"quotas.monthlyUploadQuotaBytes", "false", "quotas.monthlyUploadQuotaBytes"},
        {"quotas.singleFileMaxBytes", "[]", "quotas.singleFileMaxBytes"},
        {"quotas.maxOwnedOrvanes", "\"8\"", "quotas.maxOwnedOrvanes"},
        {"quotas.ownedOrvanesCount", "2.5", "quotas.ownedOrvanesCount"},
        {"quotas.maxOrvaneHumanMembers", "\"50\"", "quotas.maxOrvaneHumanMembers"},
        {"quotas.maxCharacterCards", "{}", "quotas.maxCharacterCards"},
        {"quotas.characterCardsCount", "\"3\"", "quotas.characterCardsCount"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.path);
        // Each row starts again from the valid sample, so changes do not pile up and the member
        // named must be the one altered.
        const QString message = failureOf<UserEntitlementOverview>(withMember(kUsageOverview, row.path, row.value));
        EXPECT_TRUE(message.contains(QStringLiteral("字段 %1 ").arg(QLatin1String(row.named))))
            << message.toStdString();
    }
}

TEST(ComputeCreditLedgerPageReader, ReadsMovementsAndAPageWithoutItems)
{
    // The second movement differs from the first in its id alone, which is enough to show that
    // both are read and that they keep their order.
    const auto p = readRecord<ComputeCreditLedgerPage>(
        R"({"items":[)" + kMovement + "," + withMember(kMovement, "id", "\"m2\"") + R"(],"total":45,"hasMore":true})");
    ASSERT_EQ(p.items.size(), 2);
    EXPECT_TRUE(p.hasMore);
    const ComputeCreditLedgerItem &m = p.items[0];
    EXPECT_EQ(m.id, QStringLiteral("m1"));
    EXPECT_DOUBLE_EQ(m.deltaCredits, -3);
    EXPECT_DOUBLE_EQ(m.balanceAfterCredits, 24.5);
    EXPECT_EQ(m.kind, QStringLiteral("SANDBOX_USAGE"));
    EXPECT_EQ(m.createdAt, *parseIso8601(std::string_view("2026-12-31T01:00:00Z")));
    EXPECT_EQ(p.items[1].id, QStringLiteral("m2"));

    // The pages cover `items` missing, null and empty, and `hasMore` missing, 1 and the string
    // "true". None of them fails: the list is empty and there is no further page.
    for (const char *json :
         {R"({})", R"({"items":null,"hasMore":1})", R"({"items":[],"total":null,"hasMore":"true"})"}) {
        const auto empty = readRecord<ComputeCreditLedgerPage>(json);
        EXPECT_TRUE(empty.items.isEmpty()) << json;
        EXPECT_FALSE(empty.hasMore) << json << ": only true is more";
    }
    // The credit amounts are loose, like the balance in the overview, and fall to 0. The matching
    // amounts in seconds are strict, as the next test shows.
    const auto loose = readRecord<ComputeCreditLedgerItem>(
        withMember(withMember(kMovement, "deltaCredits", "\"-3\""), "balanceAfterCredits", ""));
    EXPECT_DOUBLE_EQ(loose.deltaCredits, 0);
    EXPECT_DOUBLE_EQ(loose.balanceAfterCredits, 0);
}

TEST(ComputeCreditLedgerPageReader, AStrictMemberOfTheWrongShapeFailsWithItsPath)
{
    // Members that the record may not expose, such as refId and the amounts in seconds, are
    // checked too. A time must be ISO 8601, so "31.12.2026" fails although it is a string.
    const struct {
        const char *path;
        const char *value;
        const char *named;
    } rows[] = {
        {"id", "", "ledger.id"},
        {"id", "7", "ledger.id"},
        {"deltaSeconds", "-1.5", "ledger.deltaSeconds"},
        {"balanceAfterSeconds", "\"1\"", "ledger.balanceAfterSeconds"},
        {"kind", "", "ledger.kind"},
        {"refId", "3", "ledger.refId"},
        {"createdAt", "", "ledger.createdAt"},
        {"createdAt", "\"31.12.2026\"", "ledger.createdAt"},
    };
    for (const auto &row : rows) {
        // The trace carries the value as well as the path, because id and createdAt each appear in
        // two rows.
        SCOPED_TRACE(std::string(row.path) + " = " + row.value);
        // The page around the movement has neither `total` nor `hasMore`. Both may be missing, so
        // the failure can only come from the movement.
        const QString message =
            failureOf<ComputeCreditLedgerPage>(R"({"items":[)" + withMember(kMovement, row.path, row.value) + "]}");
        EXPECT_TRUE(message.contains(QStringLiteral("字段 %1 ").arg(QLatin1String(row.named))))
            << message.toStdString();
    }
    // These fail at the level of the page. An entry that is not an object is named with its index,
    // counted from 0.
    const std::pair<const char *, const char *> pages[] = {
        {R"({"items":{}})", "ledger.items"},
        {R"({"items":["m1"]})", "ledger.items[0]"},
        {R"({"items":[],"total":"45"})", "ledger.total"},
    };
    for (const auto &[json, named] : pages) {
        const QString message = failureOf<ComputeCreditLedgerPage>(json);
        // The space after the path keeps the first two rows apart: "ledger.items " does not match
        // a message about "ledger.items[0] ".
        EXPECT_TRUE(message.contains(QStringLiteral("字段 %1 ").arg(QLatin1String(named)))) << message.toStdString();
    }
}

TEST(ComputeCreditLedgerItemTest, TheKindLabelOrTheKindItself)
{
    // Two kinds have a label here; an unknown kind is shown as it came, so a new kind on the
    // service still gives some text. The match is case-sensitive, and an empty kind stays empty.
    const std::pair<const char *, const char *> rows[] = {
        {"SANDBOX_USAGE", "云沙箱按秒扣减"},
        {"MANUAL_GRANT", "内测/运营授时"},
        {"REFERRAL_BONUS", "REFERRAL_BONUS"},
        {"sandbox_usage", "sandbox_usage"},
        {"", ""},
    };
    for (const auto &[kind, label] : rows) {
        ComputeCreditLedgerItem item;
        // The kinds are plain ASCII, but the labels hold Chinese text in UTF-8. Reading a label as
        // Latin-1 would turn each of its bytes into a character of its own.
        item.kind = QString::fromLatin1(kind);
        EXPECT_EQ(item.kindLabel(), QString::fromUtf8(label)) << kind;
    }
}

TEST(FormatComputeCreditsTest, WholeWithinHalfAHundredthElseOneDecimal)
{
    // An amount less than 0.005 from a whole number is shown whole: 12.004 is 0.004 away and gives
    // 12, while 12.006 is 0.006 away and gives 12.0. Rounding to one decimal can still end in
    // zero, as 29.96 gives 30.0 and 0.04 gives 0.0. A tiny negative amount such as -0.001 loses
    // its minus sign, and a million has neither separators nor an exponent.
    const std::pair<double, const char *> rows[] = {
        {12.004, "12 点"}, {12.006, "12.0 点"}, {29.96, "30.0 点"},  {-3.5, "-3.5 点"},
        {0, "0 点"},       {24.5, "24.5 点"},   {-12.004, "-12 点"}, {-0.001, "0 点"},
        {11.996, "12 点"}, {0.04, "0.0 点"},    {1e6, "1000000 点"},
    };
    for (const auto &[credits, text] : rows)
        EXPECT_EQ(formatComputeCredits(credits), QString::fromUtf8(text)) << credits;
}

} // namespace
} // namespace orvane::settings
