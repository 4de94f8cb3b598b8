/*
 * Moves the focus between a pane's items with the arrow keys. On a key press the scope collects
 * its shown, enabled tab-focusable descendants, maps them and the focused item to scene
 * rectangles, and lets panefocus::pick choose the nearest in that direction. The key is accepted
 * before the search, so it stops at this scope even when no item is found.
 */
#include "features/shell/widgets/split_pane/pane_focus_scope.h"

#include <QKeyEvent>
#include <QQuickWindow>
#include <cmath>
#include <limits>
#include <optional>

namespace orvane::shell {

namespace panefocus {

int pick(const QRectF &from, const std::vector<QRectF> &candidates, Direction direction)
{
    int best = -1;
    double bestScore = std::numeric_limits<double>::infinity();
    const QPointF c = from.center();
    for (int i = 0; i < int(candidates.size()); ++i) {
        const QRectF &r = candidates[size_t(i)];
        // Items with no width or height are passed over but keep their index, which the caller
        // relies on.
        if (!r.isValid())
            continue;
        double along = 0;
        double across = 0;
        switch (direction) {
        case Direction::left:
            along = from.left() - r.right();
            across = std::abs(r.center().y() - c.y());
            break;
        case Direction::right:
            along = r.left() - from.right();
            across = std::abs(r.center().y() - c.y());
            break;
        case Direction::up:
            along = from.top() - r.bottom();
            across = std::abs(r.center().x() - c.x());
            break;
        case Direction::down:
            along = r.top() - from.bottom();
            across = std::abs(r.center().x() - c.x());
            break;
        }
        // A candidate that overlaps the starting edge or lies behind it is out; one that just
        // touches it has 0 here and stays in.
        if (along < 0)
            continue;
        // A candidate 10 away and 30 sideways scores 70 and loses to one 40 away and 5 sideways,
        // at 50. On a tie the earlier candidate stays.
        const double score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

} // namespace panefocus

namespace {

std::optional<panefocus::Direction> directionOf(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return panefocus::Direction::left;
    case Qt::Key_Right:
        return panefocus::Direction::right;
    case Qt::Key_Up:
        return panefocus::Direction::up;
    case Qt::Key_Down:
        return panefocus::Direction::down;
    default:
        return std::nullopt;
    }
}

bool shown(const QQuickItem *item, const QQuickItem *scope)
{
    for (const QQuickItem *i = item; i && i != scope; i = i->parentItem()) {
        if (!i->isVisible() || !i->isEnabled())
            return false;
    }
    return true;
}

// Goes depth first. A hidden or disabled child cuts off its whole subtree, while a focusable one
// is still searched, so an item and its descendant can both be listed.
void collect(QQuickItem *item, std::vector<QQuickItem *> &out)
{
    for (QQuickItem *child : item->childItems()) {
        if (!child->isVisible() || !child->isEnabled())
            continue;
        if (child->activeFocusOnTab())
            out.push_back(child);
        collect(child, out);
    }
}

} // namespace

PaneFocusScope::PaneFocusScope(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemIsFocusScope);
}

void PaneFocusScope::keyPressEvent(QKeyEvent *event)
{
    const auto direction = directionOf(event->key());
    // The keypad modifier is let through because keypad arrows carry it, as do the ordinary arrow
    // keys on macOS. With Shift, Ctrl or the like the key is passed on.
    if (!direction || event->modifiers() & ~Qt::KeypadModifier) {
        event->ignore();
        return;
    }
    // The key went unhandled below: it moves the focus or stops here.
    event->accept();
    QQuickItem *current = window() ? window()->activeFocusItem() : nullptr;
    if (!current || !isAncestorOf(current) || !shown(current, this))
        return;
    std::vector<QQuickItem *> items;
    collect(this, items);
    std::vector<QRectF> rects;
    std::vector<QQuickItem *> others;
    for (QQuickItem *item : items) {
        // Ancestors and descendants of the focused item share its area, so they are no move away
        // from it. others and rects grow together, which lets the index from pick address both.
        if (item == current || item->isAncestorOf(current) || current->isAncestorOf(item))
            continue;
        others.push_back(item);
        // Scene coordinates make items under different parents comparable.
        rects.push_back(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())));
    }
    const QRectF from = current->mapRectToScene(QRectF(0, 0, current->width(), current->height()));
    const int next = panefocus::pick(from, rects, *direction);
    if (next >= 0)
        others[size_t(next)]->forceActiveFocus(Qt::OtherFocusReason);
}

// Applies the same test as the press, so the release of a taken arrow key does not travel outwards
// either.
void PaneFocusScope::keyReleaseEvent(QKeyEvent *event)
{
    if (directionOf(event->key()) && !(event->modifiers() & ~Qt::KeypadModifier))
        event->accept();
    else
        event->ignore();
}

} // namespace orvane::shell
