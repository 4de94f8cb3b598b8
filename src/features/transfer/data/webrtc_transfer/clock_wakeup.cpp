#include "features/transfer/data/webrtc_transfer/clock_wakeup.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <limits>

namespace orvane::transfer {

ClockWakeup::~ClockWakeup()
{
    // A timer must not call back into a gone owner.
    for (const auto &entry : m_entries)
        entry->timer.reset();
}

void ClockWakeup::notify()
{
    const auto entries = m_entries;
    for (const auto &entry : entries)
        wake(entry);
}

void ClockWakeup::wake(const std::shared_ptr<Entry> &entry)
{
    if (entry->woken)
        return;
    entry->woken = true;
    m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), entry), m_entries.end());
    // Never resumed inside the caller (a signal handler, the timer's own
    // callback): the waiter may release what called.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [entry] {
            entry->timer.reset();
            entry->handle.resume();
        },
        Qt::QueuedConnection);
}

void ClockWakeup::Awaiter::await_suspend(std::coroutine_handle<> handle)
{
    auto entry = std::make_shared<Entry>();
    entry->handle = handle;
    if (ms >= 0) {
        std::weak_ptr<Entry> weak = entry;
        ClockWakeup *self = owner;
        entry->timer = singleShot(ms, [self, weak] {
            if (auto e = weak.lock())
                self->wake(e);
        });
    }
    owner->m_entries.push_back(std::move(entry));
}

QCoro::Task<bool> ClockWakeup::until(qint64 timeoutMs, std::function<bool()> done)
{
    const qint64 deadline =
        timeoutMs < 0 ? std::numeric_limits<qint64>::max() : Clock::instance().monotonicMs() + timeoutMs;
    while (!done()) {
        const qint64 left = timeoutMs < 0 ? -1 : deadline - Clock::instance().monotonicMs();
        if (timeoutMs >= 0 && left <= 0)
            co_return false;
        co_await Awaiter{this, left};
    }
    co_return true;
}

} // namespace orvane::transfer
