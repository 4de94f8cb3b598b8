#pragma once

#include <QObject>

namespace orvane {

// A one-shot flag that coroutines can wait for. Check isSet() first, then
//   auto fired = qCoro(&latch, &Latch::fired);
//   co_await fired;
// Waiters resume from the event loop (a queued call), never from inside set().
class Latch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isSet() const { return m_set; }
    // Sets the flag and wakes the waiters; later calls do nothing.
    void set()
    {
        if (m_set)
            return;
        m_set = true;
        Q_EMIT fired();
    }

Q_SIGNALS:
    void fired();

private:
    bool m_set = false;
};

} // namespace orvane
