#include "shared/widgets/lists/row_pool_drain.h"

#include "core/time/clock.h"

namespace orvane {

RowPoolDrain::RowPoolDrain(QObject *parent) : QObject(parent)
{
    m_timer = Clock::instance().createTimer();
    m_timer->setSingleShot(true);
    m_timer->setCallback([this] { drain(); });
}

RowPoolDrain::~RowPoolDrain() = default;

void RowPoolDrain::setView(QQuickItem *view)
{
    if (m_view == view)
        return;
    disconnect(m_moved);
    disconnect(m_counted);
    m_view = view;
    // A scroll, a jump or rows arriving: the pool is drained once all of them rest.
    if (view && view->metaObject()->indexOfSignal("contentYChanged()") >= 0)
        m_moved = connect(view, SIGNAL(contentYChanged()), this, SLOT(restart()));
    if (view && view->metaObject()->indexOfSignal("countChanged()") >= 0)
        m_counted = connect(view, SIGNAL(countChanged()), this, SLOT(restart()));
    restart();
    emit viewChanged();
}

void RowPoolDrain::setDelay(int delay)
{
    if (m_delay == delay)
        return;
    m_delay = delay;
    emit delayChanged();
}

void RowPoolDrain::restart()
{
    if (m_view)
        m_timer->start(m_delay);
}

void RowPoolDrain::drain()
{
    if (!m_view || !m_view->property("reuseItems").toBool())
        return;
    // Still being dragged or flicked: the pool is needed yet.
    if (m_view->property("moving").toBool()) {
        restart();
        return;
    }
    // Told not to reuse rows, a list drains its pool at once; it reuses them again from then on.
    m_view->setProperty("reuseItems", false);
    m_view->setProperty("reuseItems", true);
}

} // namespace orvane
