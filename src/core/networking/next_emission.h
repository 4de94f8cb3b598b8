#pragma once

// Waiting for a signal that may fire again and again (a state's `changed`).
//
//   co_await nextEmission(QPointer<Room>(room), &Room::changed);
//
// qCoro(sender, signal) resumes its waiter by a queued call per emission: when
// the signal fires twice before the first call runs, the second one reaches a
// wait that has already finished and been freed. Here every emission only sets
// a latch, which fires once, so however often the sender emits (or if it is
// destroyed) the wait ends once, from the event loop.

#include "core/networking/latch.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

namespace orvane {

template <typename T, typename Signal> QCoro::Task<> nextEmission(QPointer<T> sender, Signal signal)
{
    if (!sender)
        co_return;
    const auto latch = std::make_unique<Latch>();
    Latch *raw = latch.get();
    QObject::connect(sender.data(), signal, raw, [raw] { raw->set(); });
    QObject::connect(sender.data(), &QObject::destroyed, raw, [raw] { raw->set(); });
    auto fired = qCoro(raw, &Latch::fired);
    co_await fired;
}

} // namespace orvane
