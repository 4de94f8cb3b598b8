#pragma once

// The room list as assistive technology reads it: the rows the view shows,
// top to bottom, each once. The list keeps rows ready above and below the
// view and reuses rows that scrolled away; Qt Quick would list every one of
// them as showing, in the order they were made.

#include <QAccessibleObject>
#include <QList>
#include <QPointer>
#include <QQuickItem>

namespace orvane::chat {

class RoomListAccessible : public QAccessibleObject {
public:
    explicit RoomListAccessible(QQuickItem *list);

    QAccessibleInterface *parent() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override { return QAccessible::List; }
    QAccessible::State state() const override;
    QRect rect() const override;
    QWindow *window() const override;

    // The accessible items inside the list that lie in its view, in reading order.
    QList<QQuickItem *> rowsInView() const;

private:
    QQuickItem *list() const { return static_cast<QQuickItem *>(object()); }
};

// Has the list read as above from now on: a list already read the Qt Quick
// way is read again. The list must stay alive while it is registered; it
// leaves on destruction.
void speakRowsInView(QQuickItem *list);

// Tells assistive technology that the rows in view may have changed.
void noteRowsInViewChanged(QQuickItem *list);

} // namespace orvane::chat
