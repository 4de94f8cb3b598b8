/*
 * Keeps a list of the living blockers for covers() to search, and notes the ids of points pressed
 * on them in BackGestureBlockers. Events of child items come through the filter and the blocker's
 * own through touchEvent; both are recorded and neither is consumed.
 */
#include "shared/widgets/route/back_gesture_blocker.h"

#include "shared/widgets/route/back_gesture_rules.h"

#include <QPointerEvent>
#include <algorithm>
#include <vector>

namespace orvane {
namespace {
std::vector<BackGestureBlocker *> &liveBlockers()
{
    static std::vector<BackGestureBlocker *> list;
    return list;
}

// An item counts as its own ancestor, so a blocker that is itself the receiver is covered too.
bool isAncestor(const QQuickItem *ancestor, const QQuickItem *item)
{
    for (const QQuickItem *p = item; p; p = p->parentItem())
        if (p == ancestor)
            return true;
    return false;
}
} // namespace

BackGestureBlocker::BackGestureBlocker(QQuickItem *parent) : QQuickItem(parent)
{
    setFiltersChildMouseEvents(true);
    liveBlockers().push_back(this);
}

BackGestureBlocker::~BackGestureBlocker()
{
    std::erase(liveBlockers(), this);
}

bool BackGestureBlocker::covers(const QQuickItem *page, const QQuickItem *receiver, QPointF scenePos)
{
    for (const BackGestureBlocker *b : liveBlockers()) {
        if (!b->isVisible() || !isAncestor(page, b))
            continue;
        // Holds even when the position lies outside the blocker's bounds, as with a child that
        // extends past them.
        if (receiver && isAncestor(b, receiver))
            return true;
        if (b->contains(b->mapFromScene(scenePos)))
            return true;
    }
    return false;
}

void BackGestureBlocker::record(QEvent *event)
{
    if (!event->isPointerEvent())
        return;
    for (const QEventPoint &point : static_cast<QPointerEvent *>(event)->points()) {
        if (point.state() == QEventPoint::Pressed)
            BackGestureBlockers::add(point.id());
        else if (point.state() == QEventPoint::Released)
            BackGestureBlockers::remove(point.id());
    }
    // The points of a cancelled touch need not be in the Released state, so their ids are removed
    // here, whatever the loop above did.
    if (event->type() == QEvent::TouchCancel)
        for (const QEventPoint &point : static_cast<QPointerEvent *>(event)->points())
            BackGestureBlockers::remove(point.id());
}

bool BackGestureBlocker::childMouseEventFilter(QQuickItem *, QEvent *event)
{
    record(event);
    return false;
}

void BackGestureBlocker::touchEvent(QTouchEvent *event)
{
    record(event);
    event->ignore();
}

} // namespace orvane
