#pragma once

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <optional>
#include <type_traits>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

namespace orvane {

// Runs fn on a worker thread of the global pool and resumes on the caller's
// event loop with its result; whatever fn throws is rethrown to the caller.
// fn must not touch objects of the event loop's thread.
template <typename F> auto runOnWorker(F fn) -> QCoro::Task<std::invoke_result_t<F &>>
{
    using R = std::invoke_result_t<F &>;
    struct Outcome {
        std::optional<R> value;
        std::exception_ptr error;
    };
    QFuture<Outcome> future = QtConcurrent::run([fn = std::move(fn)]() mutable {
        Outcome outcome;
        try {
            outcome.value.emplace(fn());
        } catch (...) {
            outcome.error = std::current_exception();
        }
        return outcome;
    });
    Outcome outcome = co_await future;
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    R result = std::move(*outcome.value);
    co_return result;
}

} // namespace orvane
