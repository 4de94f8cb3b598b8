#pragma once

#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The rare part of a list row, made only while `when` holds:
//
//   Column {
//       MadeWhen {
//           when: root.row.carriesDivider
//           ChatUnreadDivider { width: column.width }
//       }
//   }
//
// The item (the default property, an implicit Component) is made in the
// context it was written in, so a bound file's ids reach it, and it is placed
// as a Repeater places its items: a child of the slot's parent, at the slot's
// place among its siblings. A Column lays it out, a parent's `childrenRect`
// counts it with its own position, and `parent` in it is the slot's parent.
// While `when` is false there is no item and nothing of it takes room.
//
// A Repeater over `cond ? 1 : 0` does the same, but keeps a delegate model
// with its groups and lists even when it makes nothing: some KiB for each of
// the dozens of rare parts a row declares, in every row the list holds.
class MadeWhen : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool when READ when WRITE setWhen NOTIFY whenChanged FINAL)
    Q_PROPERTY(QQmlComponent *delegate READ delegate WRITE setDelegate NOTIFY delegateChanged FINAL)
    Q_PROPERTY(QQuickItem *item READ item NOTIFY itemChanged FINAL)
    Q_CLASSINFO("DefaultProperty", "delegate")

public:
    explicit MadeWhen(QQuickItem *parent = nullptr);
    ~MadeWhen() override;

    bool when() const { return m_when; }
    void setWhen(bool when);
    QQmlComponent *delegate() const { return m_delegate; }
    void setDelegate(QQmlComponent *delegate);
    // The item while it exists, else null.
    QQuickItem *item() const { return m_item; }

signals:
    void whenChanged();
    void delegateChanged();
    void itemChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void sync();
    void make();
    void drop();
    void place();

    bool m_when = false;
    bool m_syncing = false;
    QPointer<QQmlComponent> m_delegate;
    QPointer<QQuickItem> m_item;
};

} // namespace orvane
