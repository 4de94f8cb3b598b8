/*
 * Stands in for the storage service by turning each asynchronous request into a call object that
 * the test can hold. A request records its arguments, appends its call to a public list and
 * suspends on the call's latch. The test picks the call from that list and gives it a value or an
 * exception, which opens the latch and lets the request return or throw. List and coroutine share
 * ownership of the call, so either may let go first. Calls stay in their list after being
 * answered, so an index keeps meaning the same request.
 */
#pragma once

// A cloud storage resource whose answers the test gives one by one: every
// call waits until the test answers or fails it, so that the order in which
// answers arrive is the test's choice. Peeks answer from what the test put
// in the cache.

#include "core/networking/latch.h"

#include "features/settings/data/cloud_storage_repository.h"
#include <qcoro/qcorosignal.h>

#include <QObject>
#include <QPointer>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace orvane::test {

// One pending request. Either an answer or a failure has to be stored before the gate opens,
// because the waiter reads them as soon as it resumes.
template <typename T> struct ScriptedCall {
    using Value = T;
    std::shared_ptr<Latch> gate = std::make_shared<Latch>();
    std::optional<T> answer;
    std::exception_ptr failure;
    void answerWith(T value)
    {
        answer = std::move(value);
        gate->set();
    }
    void fail(std::exception_ptr error)
    {
        failure = std::move(error);
        gate->set();
    }
};

struct ScriptedListCall : ScriptedCall<settings::CloudStorageFilePage> {
    settings::CloudStorageListing listing;
    qint64 offset = 0;
};
struct ScriptedPurgeCall : ScriptedCall<settings::PurgeCloudStorageResult> {
    QStringList ids;
};

class ScriptedCloudStorage : public settings::CloudStorageApi {
public:
    QCoro::Task<settings::CloudStorageOverview> getOverview() const override
    {
        auto call = std::make_shared<ScriptedCall<settings::CloudStorageOverview>>();
        overviews.push_back(call);
        co_return co_await wait(call);
    }
    std::optional<settings::CloudStorageOverview> peekOverview() const override { return cachedOverview; }
    QCoro::Task<settings::CloudStorageFilePage> listFiles(settings::CloudStorageListing listing,
                                                          qint64 offset) const override
    {
        auto call = std::make_shared<ScriptedListCall>();
        call->listing = listing;
        call->offset = offset;
        lists.push_back(call);
        co_return co_await wait(call);
    }
    std::optional<settings::CloudStorageFilePage> peekFiles(const settings::CloudStorageListing &listing,
                                                            qint64 offset = 0) const override
    {
        // Only first pages can be peeked: the same listing with offset 50 gives nothing. If a
        // listing was added twice, the earlier entry wins.
        for (const auto &[key, page] : cachedPages)
            if (key == listing && offset == 0)
                return page;
        return std::nullopt;
    }
    QCoro::Task<settings::PurgeCloudStorageResult> purgeFiles(QStringList attachmentIds) const override
    {
        auto call = std::make_shared<ScriptedPurgeCall>();
        call->ids = attachmentIds;
        purges.push_back(call);
        co_return co_await wait(call);
    }

    // Fails every call still waiting, so that no coroutine outlives the test.
    void failPending() const
    {
        // Generic because the three lists hold different call types. Calls already answered or
        // failed are left as they are.
        const auto cut = [](auto &calls) {
            for (auto &call : calls)
                if (!call->gate->isSet())
                    call->fail(std::make_exception_ptr(std::runtime_error("test over")));
        };
        cut(overviews);
        cut(lists);
        cut(purges);
    }

    std::optional<settings::CloudStorageOverview> cachedOverview;
    std::vector<std::pair<settings::CloudStorageListing, settings::CloudStorageFilePage>> cachedPages;
    // Mutable because the interface's methods are const, yet each one has to record its call.
    mutable std::vector<std::shared_ptr<ScriptedCall<settings::CloudStorageOverview>>> overviews;
    mutable std::vector<std::shared_ptr<ScriptedListCall>> lists;
    mutable std::vector<std::shared_ptr<ScriptedPurgeCall>> purges;

private:
    // Takes the pointer by value, so the coroutine's own frame keeps the call and its latch alive
    // while suspended.
    template <typename Call> static QCoro::Task<typename Call::Value> wait(std::shared_ptr<Call> call)
    {
        // The signal is awaited only while the gate is closed; a call settled earlier goes
        // straight on to its result.
        if (!call->gate->isSet()) {
            auto fired = qCoro(call->gate.get(), &Latch::fired);
            co_await fired;
        }
        // A failure is looked at first, so the answer is dereferenced only when none was stored.
        if (call->failure)
            std::rethrow_exception(call->failure);
        co_return *call->answer;
    }
};

} // namespace orvane::test
