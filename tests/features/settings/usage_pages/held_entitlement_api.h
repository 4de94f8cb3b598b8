/*
 * Both coroutine calls go through `record`, which appends a `Call` to the shared `calls` list
 * before `hold` is read, so a test can count and inspect requests in either mode. A held coroutine
 * then suspends on its own `Call`'s latch, and the test resumes it by taking that entry from
 * `calls` and answering or failing it. The peek methods just return the cached fields and leave no
 * entry.
 */
#pragma once

// An entitlement resource whose answers the test gives: with `hold` set each
// call waits until the test answers it (in any order), else it answers at once
// with the balance and ledger below or the failure set. For what the
// development service cannot do: answer out of order on cue, or fail with
// something that is not a service error.

#include "core/networking/latch.h"
#include "features/settings/data/entitlement_repository.h"

#include <QString>
#include <exception>
#include <memory>
#include <optional>
#include <qcoro/qcorosignal.h>
#include <vector>

namespace orvane::test {

class HeldEntitlementApi : public settings::EntitlementApi {
public:
    struct Call {
        bool ledger = false;
        int limit = 0;
        qint64 offset = 0;
        Latch answered;
        std::optional<settings::UserEntitlementOverview> overview;
        std::optional<settings::ComputeCreditLedgerPage> page;
        std::exception_ptr failure;

        // Fits a call with `ledger` false: `getOverview` dereferences `overview`, while
        // `listLedger` reads `page`. The result is stored before the latch is set, as setting it
        // may resume the waiting coroutine.
        void answer(double balance)
        {
            settings::UserEntitlementOverview o;
            o.computeCredits.balanceCredits = balance;
            overview = o;
            answered.set();
        }
        void answer(settings::ComputeCreditLedgerPage p)
        {
            page = std::move(p);
            answered.set();
        }
        void fail(std::exception_ptr error)
        {
            failure = std::move(error);
            answered.set();
        }
    };

    static settings::UserEntitlementOverview overviewOf(double balance)
    {
        settings::UserEntitlementOverview o;
        o.computeCredits.balanceCredits = balance;
        return o;
    }

    QCoro::Task<settings::UserEntitlementOverview> getOverview() const override
    {
        // The coroutine holds its own reference, so the latch outlives a test that clears `calls`
        // during the wait.
        std::shared_ptr<Call> call = record(false, 0, 0);
        if (!hold) {
            if (failure)
                std::rethrow_exception(failure);
            co_return overviewOf(balance);
        }
        // A signal wait sees only later emissions, so a latch that is already set must skip it or
        // the call would hang.
        if (!call->answered.isSet()) {
            auto fired = qCoro(&call->answered, &Latch::fired);
            co_await fired;
        }
        if (call->failure)
            std::rethrow_exception(call->failure);
        co_return *call->overview;
    }
    std::optional<settings::UserEntitlementOverview> peekOverview() const override { return cachedOverview; }
    QCoro::Task<settings::ComputeCreditLedgerPage> listLedger(int limit, qint64 offset) const override
    {
        std::shared_ptr<Call> call = record(true, limit, offset);
        if (!hold) {
            if (failure)
                std::rethrow_exception(failure);
            co_return ledger;
        }
        if (!call->answered.isSet()) {
            auto fired = qCoro(&call->answered, &Latch::fired);
            co_await fired;
        }
        if (call->failure)
            std::rethrow_exception(call->failure);
        co_return *call->page;
    }
    std::optional<settings::ComputeCreditLedgerPage> peekLedger(int, qint64) const override { return cachedLedger; }

    // Read once per call: clearing it later does not release calls already waiting.
    bool hold = false;
    double balance = 24.5;
    settings::ComputeCreditLedgerPage ledger;
    // Used only while `hold` is false; a held call throws its own `Call::failure`. Null means
    // success.
    std::exception_ptr failure;
    std::optional<settings::UserEntitlementOverview> cachedOverview;
    std::optional<settings::ComputeCreditLedgerPage> cachedLedger;
    mutable std::vector<std::shared_ptr<Call>> calls;

private:
    std::shared_ptr<Call> record(bool isLedger, int limit, qint64 offset) const
    {
        auto call = std::make_shared<Call>();
        call->ledger = isLedger;
        call->limit = limit;
        call->offset = offset;
        calls.push_back(call);
        return call;
    }
};

} // namespace orvane::test
