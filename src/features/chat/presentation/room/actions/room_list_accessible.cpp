/*
 * Presents a registered room list to assistive technology as the rows lying in its view, in
 * reading order. Registration puts the list in a shared set and installs a factory that answers
 * for the lists in that set. The interface keeps no list of children: each question about them
 * walks the item tree again through rowsInView. A change notice compares that result with the rows
 * last announced and sends an event when they differ. Both shared tables drop a list when it is
 * destroyed.
 */
#include "features/chat/presentation/room/actions/room_list_accessible.h"

#include <QHash>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QSet>
#include <algorithm>
#include <utility>

namespace orvane::chat {

namespace {

QSet<QObject *> &registeredLists()
{
    static QSet<QObject *> lists;
    return lists;
}

// The rows each registered list last told assistive technology of.
QHash<QObject *, QList<QQuickItem *>> &rowsSaid()
{
    static QHash<QObject *, QList<QQuickItem *>> said;
    return said;
}

QAccessibleInterface *roomListFactory(const QString &key, QObject *object)
{
    // Qt asks with the object's own class name first and then with those of its base classes, so a
    // list type derived in QML still gets here. A null answer lets the next factory try.
    if (key == QLatin1String("QQuickListView") && registeredLists().contains(object))
        return new RoomListAccessible(static_cast<QQuickItem *>(object));
    return nullptr;
}

// The accessible items below `item`: the nearest ones on each path down.
void accessibleBelow(QQuickItem *item, QList<QQuickItem *> &out)
{
    for (QQuickItem *child : item->childItems()) {
        if (!child->isVisible())
            continue;
        // The walk stops at an accessible item, since whatever lies inside it is reached through
        // that item: a row with a button in it gives the row alone.
        if (QAccessible::queryAccessibleInterface(child))
            out.append(child);
        else
            accessibleBelow(child, out);
    }
}

QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

QRect globalRect(const QQuickItem *item)
{
    // Rounds outward to whole pixels: a row from y 10.4 to 20.6 covers 10 to 21.
    const QRect scene = sceneRect(item).toAlignedRect();
    const QQuickWindow *w = item->window();
    return w ? QRect(w->mapToGlobal(scene.topLeft()), scene.size()) : scene;
}

} // namespace

RoomListAccessible::RoomListAccessible(QQuickItem *list) : QAccessibleObject(list) {}

QList<QQuickItem *> RoomListAccessible::rowsInView() const
{
    QList<QQuickItem *> rows;
    QQuickItem *view = list();
    if (!view)
        return rows;
    accessibleBelow(view, rows);
    // Each row's place is worked out once: the list asks at every move.
    const QRectF shown = sceneRect(view);
    QList<std::pair<QRectF, QQuickItem *>> placed;
    placed.reserve(rows.size());
    for (QQuickItem *row : std::as_const(rows)) {
        const QRectF r = sceneRect(row);
        // A row partly in view counts: with the view at 0 to 600, a row from -40 to 10 stays and
        // one from -40 to -5 goes. Rows without height are left out.
        if (r.height() > 0 && r.intersects(shown))
            placed.append({r, row});
    }
    // Child order follows creation, not place, hence the sort by top edge, then left edge.
    std::stable_sort(placed.begin(), placed.end(), [](const auto &a, const auto &b) {
        return a.first.y() != b.first.y() ? a.first.y() < b.first.y() : a.first.x() < b.first.x();
    });
    rows.clear();
    for (const auto &p : std::as_const(placed))
        rows.append(p.second);
    return rows;
}

QAccessibleInterface *RoomListAccessible::parent() const
{
    QQuickItem *view = list();
    if (!view)
        return nullptr;
    // Items without an interface are passed over; when no ancestor has one, the window stands as
    // parent.
    for (QQuickItem *up = view->parentItem(); up; up = up->parentItem())
        if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(up))
            return iface;
    return view->window() ? QAccessible::queryAccessibleInterface(view->window()) : nullptr;
}

int RoomListAccessible::childCount() const
{
    return int(rowsInView().size());
}

QAccessibleInterface *RoomListAccessible::child(int index) const
{
    const QList<QQuickItem *> rows = rowsInView();
    // The rows can change between childCount and this call, so an index that was valid a moment
    // ago may now be out of range.
    return index >= 0 && index < rows.size() ? QAccessible::queryAccessibleInterface(rows.at(index)) : nullptr;
}

int RoomListAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    // An interface whose object is no item casts to null, which is never among the rows, and so
    // gives -1.
    return int(rowsInView().indexOf(qobject_cast<QQuickItem *>(child->object())));
}

QAccessibleInterface *RoomListAccessible::childAt(int x, int y) const
{
    for (QQuickItem *row : rowsInView())
        if (globalRect(row).contains(x, y))
            return QAccessible::queryAccessibleInterface(row);
    return nullptr;
}

QString RoomListAccessible::text(QAccessible::Text t) const
{
    QQuickItem *view = list();
    if (!view || (t != QAccessible::Name && t != QAccessible::Description))
        return {};
    const char *name = t == QAccessible::Name ? "Accessible.name" : "Accessible.description";
    // The list's own QML context is needed to resolve the attached Accessible property by name.
    return QQmlProperty(view, QString::fromLatin1(name), qmlContext(view)).read().toString();
}

QAccessible::State RoomListAccessible::state() const
{
    QAccessible::State s;
    QQuickItem *view = list();
    if (!view)
        return s;
    s.invisible = !view->isVisible();
    s.focusable = view->activeFocusOnTab();
    s.focused = view->hasActiveFocus();
    return s;
}

QRect RoomListAccessible::rect() const
{
    QQuickItem *view = list();
    return view ? globalRect(view) : QRect();
}

QWindow *RoomListAccessible::window() const
{
    QQuickItem *view = list();
    return view ? view->window() : nullptr;
}

void speakRowsInView(QQuickItem *list)
{
    if (!list || registeredLists().contains(list))
        return;
    // Checked first, so installed after Qt Quick's own.
    QAccessible::installFactory(roomListFactory);
    // Must come before the query below: that query can run the factory, which turns away a list
    // not yet in the set.
    registeredLists().insert(list);
    // The pointer serves only as a key here, as the item part of the object is already gone. Left
    // in the set, it could match a later object at the same address.
    QObject::connect(list, &QObject::destroyed, [](QObject *gone) {
        registeredLists().remove(gone);
        rowsSaid().remove(gone);
    });
    // A list read before it was registered is read again.
    QAccessibleInterface *cached = QAccessible::queryAccessibleInterface(list);
    // Once the cached interface is deleted, the next query goes through the factories again.
    if (cached && !dynamic_cast<RoomListAccessible *>(cached))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cached));
}

void noteRowsInViewChanged(QQuickItem *list)
{
    if (!list || !QAccessible::isActive())
        return;
    auto *iface = dynamic_cast<RoomListAccessible *>(QAccessible::queryAccessibleInterface(list));
    if (!iface)
        return;
    // Said only when another row came into view or left it.
    QList<QQuickItem *> rows = iface->rowsInView();
    // A list not announced before starts with an empty entry, so its first rows in view count as a
    // change. Scrolling from rows A, B, C to B, C, D sends an event; moving a few pixels within A,
    // B, C sends none.
    QList<QQuickItem *> &before = rowsSaid()[list];
    if (rows == before)
        return;
    before = std::move(rows);
    QAccessibleEvent event(list, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
}

} // namespace orvane::chat
