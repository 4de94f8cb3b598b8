/*
 * Turns the JSON answers about usage into plain value structs and formats credits for display. The
 * overview reader takes its four sections one by one and hands each to that section's own reader;
 * the ledger page does the same for its items. Counts go through strict readers with a path for
 * error messages, while credit amounts and hasMore are read loosely. Some members are read and
 * their result dropped, so they are still checked although the structs do not keep them.
 */
#include "features/settings/domain/entitlement_models.h"

#include "core/json/json_readers.h"

#include <cmath>

namespace orvane::settings {

namespace {

// The missing test comes first, so element() is asked only of a present value. The number 1 and
// the text "true" both give false, because simdjson does not convert them to bool.
bool isJsonTrue(JsonValue value)
{
    bool b = false;
    return !value.isMissing() && value.element().get(b) == simdjson::SUCCESS && b;
}

// Any JSON number as a double; anything else, also a missing member, is 0.
double looseNumber(JsonValue value)
{
    if (value.isMissing())
        return 0;
    // The type is looked up once and each case fetches exactly that type, which is why
    // value_unsafe can be used without an error check.
    const simdjson::dom::element e = value.element();
    switch (e.type()) {
    case simdjson::dom::element_type::INT64:
        return double(e.get_int64().value_unsafe());
    // simdjson reports an integer as UINT64 when it is too large for int64, so both integer cases
    // are needed. Above 2^53 the double may be rounded.
    case simdjson::dom::element_type::UINT64:
        return double(e.get_uint64().value_unsafe());
    case simdjson::dom::element_type::DOUBLE:
        return e.get_double().value_unsafe();
    default:
        return 0;
    }
}

// The key finds the member, and the path only names it for the strict reader. The fallback
// replaces an absent value; a real 0 is kept.
qint64 countOr(JsonObject o, std::string_view key, std::string_view path, qint64 fallback)
{
    return jsonIntOrNull(field(o, key), path).value_or(fallback);
}

} // namespace

ComputeCreditsOverview ComputeCreditsOverview::fromJson(JsonObject o)
{
    ComputeCreditsOverview c;
    (void)jsonIntOrNull(field(o, "balanceSeconds"), "computeCredits.balanceSeconds");
    // The balance comes from balanceCredits alone and is not computed from balanceSeconds.
    c.balanceCredits = looseNumber(field(o, "balanceCredits"));
    return c;
}

HostedBotsOverview HostedBotsOverview::fromJson(JsonObject o)
{
    HostedBotsOverview h;
    h.activeCount = countOr(o, "activeCount", "hostedBots.activeCount", 0);
    h.maxCount = countOr(o, "maxCount", "hostedBots.maxCount", 0);
    return h;
}

SandboxUsageOverview SandboxUsageOverview::fromJson(JsonObject o)
{
    SandboxUsageOverview s;
    s.monthlyFreeSeconds = countOr(o, "monthlyFreeSeconds", "sandbox.monthlyFreeSeconds", 0);
    s.monthlyUsedSeconds = countOr(o, "monthlyUsedSeconds", "sandbox.monthlyUsedSeconds", 0);
    (void)jsonIntOrNull(field(o, "dailySoftCapSeconds"), "sandbox.dailySoftCapSeconds");
    s.dailyUsedSeconds = countOr(o, "dailyUsedSeconds", "sandbox.dailyUsedSeconds", 0);
    (void)jsonStringOrNull(field(o, "periodYm"), "sandbox.periodYm");
    (void)jsonStringOrNull(field(o, "dayYmd"), "sandbox.dayYmd");
    (void)jsonIntOrNull(field(o, "exportMaxBytes"), "sandbox.exportMaxBytes");
    return s;
}

AccountQuotasOverview AccountQuotasOverview::fromJson(JsonObject o)
{
    AccountQuotasOverview q;
    (void)jsonIntOrNull(field(o, "accountStorageQuotaBytes"), "quotas.accountStorageQuotaBytes");
    (void)jsonIntOrNull(field(o, "monthlyUploadQuotaBytes"), "quotas.monthlyUploadQuotaBytes");
    (void)jsonIntOrNull(field(o, "singleFileMaxBytes"), "quotas.singleFileMaxBytes");
    // The fallbacks 5 and 50 repeat the member defaults in the struct, so a default-built value
    // and an answer without these limits agree. Change them in both places.
    q.maxOwnedOrvanes = countOr(o, "maxOwnedOrvanes", "quotas.maxOwnedOrvanes", 5);
    q.ownedOrvanesCount = countOr(o, "ownedOrvanesCount", "quotas.ownedOrvanesCount", 0);
    (void)jsonIntOrNull(field(o, "maxOrvaneHumanMembers"), "quotas.maxOrvaneHumanMembers");
    q.maxCharacterCards = countOr(o, "maxCharacterCards", "quotas.maxCharacterCards", 50);
    q.characterCardsCount = countOr(o, "characterCardsCount", "quotas.characterCardsCount", 0);
    return q;
}

UserEntitlementOverview UserEntitlementOverview::fromJson(JsonObject o)
{
    UserEntitlementOverview e;
    // The sections are read in a fixed order, so with several bad members the first one in this
    // order is the one that fails.
    e.computeCredits =
        ComputeCreditsOverview::fromJson(jsonMap(field(o, "computeCredits"), "entitlement.computeCredits"));
    e.hostedBots = HostedBotsOverview::fromJson(jsonMap(field(o, "hostedBots"), "entitlement.hostedBots"));
    e.sandbox = SandboxUsageOverview::fromJson(jsonMap(field(o, "sandbox"), "entitlement.sandbox"));
    e.quotas = AccountQuotasOverview::fromJson(jsonMap(field(o, "quotas"), "entitlement.quotas"));
    return e;
}

// An unknown kind is returned as received, so a new kind of movement still shows some text. The
// comparison is case-sensitive.
QString ComputeCreditLedgerItem::kindLabel() const
{
    if (kind == QLatin1String("SANDBOX_USAGE"))
        return QStringLiteral("云沙箱按秒扣减");
    if (kind == QLatin1String("MANUAL_GRANT"))
        return QStringLiteral("内测/运营授时");
    return kind;
}

ComputeCreditLedgerItem ComputeCreditLedgerItem::fromJson(JsonObject o)
{
    ComputeCreditLedgerItem i;
    i.id = jsonString(field(o, "id"), "ledger.id");
    (void)jsonIntOrNull(field(o, "deltaSeconds"), "ledger.deltaSeconds");
    i.deltaCredits = looseNumber(field(o, "deltaCredits"));
    (void)jsonIntOrNull(field(o, "balanceAfterSeconds"), "ledger.balanceAfterSeconds");
    i.balanceAfterCredits = looseNumber(field(o, "balanceAfterCredits"));
    i.kind = jsonString(field(o, "kind"), "ledger.kind");
    (void)jsonStringOrNull(field(o, "refId"), "ledger.refId");
    i.createdAt = jsonDateTime(field(o, "createdAt"), "ledger.createdAt");
    return i;
}

ComputeCreditLedgerPage ComputeCreditLedgerPage::fromJson(JsonObject o)
{
    ComputeCreditLedgerPage p;
    const JsonValue items = field(o, "items");
    // The list reader is skipped for null, and the page keeps its default empty list.
    if (!items.isNull())
        p.items = jsonObjectList(items, "ledger.items", &ComputeCreditLedgerItem::fromJson);
    (void)jsonIntOrNull(field(o, "total"), "ledger.total");
    p.hasMore = isJsonTrue(field(o, "hasMore"));
    return p;
}

QString formatComputeCredits(double credits)
{
    const double nearest = std::round(credits); // halves away from zero
    // Absorbs small fractional remainders: 11.996 is 0.004 from 12 and shows "12 点". A tiny
    // negative such as -0.003 rounds to -0, which the comparison with 0 replaces by plain 0.
    if (std::abs(credits - nearest) < 0.005)
        return QString::number(nearest == 0 ? 0.0 : nearest, 'f', 0) + QStringLiteral(" 点"); // no "-0"
    // 12.34 shows "12.3 点". 12.99 is 0.01 from 13, too far for the whole-number form, and shows
    // "13.0 点".
    return QString::number(credits, 'f', 1) + QStringLiteral(" 点");
}

} // namespace orvane::settings
