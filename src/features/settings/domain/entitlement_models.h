#pragma once

// The signed-in user's usage as the service answers: the compute credit
// balance, hosted bots, cloud sandbox time, account quotas, and the ledger of
// credit movements. Strict readers name the failing path; loose numbers (any
// JSON number, else 0) and loose flags (only true) never fail.

#include "core/json/json_fwd.h"
#include "core/time/iso8601.h"

#include <QList>
#include <QString>

namespace orvane::settings {

struct ComputeCreditsOverview {
    double balanceCredits = 0; // loose number

    static ComputeCreditsOverview fromJson(JsonObject object);
    friend bool operator==(const ComputeCreditsOverview &, const ComputeCreditsOverview &) = default;
};

struct HostedBotsOverview {
    qint64 activeCount = 0;
    qint64 maxCount = 0;

    static HostedBotsOverview fromJson(JsonObject object);
    friend bool operator==(const HostedBotsOverview &, const HostedBotsOverview &) = default;
};

struct SandboxUsageOverview {
    qint64 monthlyFreeSeconds = 0;
    qint64 monthlyUsedSeconds = 0;
    qint64 dailyUsedSeconds = 0;

    static SandboxUsageOverview fromJson(JsonObject object);
    friend bool operator==(const SandboxUsageOverview &, const SandboxUsageOverview &) = default;
};

struct AccountQuotasOverview {
    qint64 maxOwnedOrvanes = 5;
    qint64 ownedOrvanesCount = 0;
    qint64 maxCharacterCards = 50;
    qint64 characterCardsCount = 0;

    static AccountQuotasOverview fromJson(JsonObject object);
    friend bool operator==(const AccountQuotasOverview &, const AccountQuotasOverview &) = default;
};

// GET /users/me/entitlement.
struct UserEntitlementOverview {
    ComputeCreditsOverview computeCredits;
    HostedBotsOverview hostedBots;
    SandboxUsageOverview sandbox;
    AccountQuotasOverview quotas;

    static UserEntitlementOverview fromJson(JsonObject object);
    friend bool operator==(const UserEntitlementOverview &, const UserEntitlementOverview &) = default;
};

// One change of the balance.
struct ComputeCreditLedgerItem {
    QString id;
    double deltaCredits = 0;        // loose number; negative for a deduction
    double balanceAfterCredits = 0; // loose number
    QString kind;
    Instant createdAt{};

    // "云沙箱按秒扣减", "内测/运营授时", else the kind itself.
    QString kindLabel() const;

    static ComputeCreditLedgerItem fromJson(JsonObject object);
    friend bool operator==(const ComputeCreditLedgerItem &, const ComputeCreditLedgerItem &) = default;
};

// GET /users/me/entitlement/ledger; items missing or null is an empty page.
struct ComputeCreditLedgerPage {
    QList<ComputeCreditLedgerItem> items;
    bool hasMore = false; // loose flag

    static ComputeCreditLedgerPage fromJson(JsonObject object);
    friend bool operator==(const ComputeCreditLedgerPage &, const ComputeCreditLedgerPage &) = default;
};

// "12 点" within 0.005 of a whole number (halves away from zero), else "12.3 点".
QString formatComputeCredits(double credits);

} // namespace orvane::settings
