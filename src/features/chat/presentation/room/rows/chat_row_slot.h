#pragma once

#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace orvane::chat {

// A part of a message row that exists only while the row shows it. While
// active and given a component, the slot holds one view made from that
// component in the component's own context (so a component of a file whose
// ids are bound can be made, which Qt 6.4's Loader refuses) and is as large
// as the view; otherwise it holds nothing and is 0 × 0, so a column or a
// parent sized by its children leaves no room for it. Another component
// replaces the view; the same one again keeps it. A view that goes is
// hidden and unparented at once and deleted later (it may be the one that
// made it go).
class ChatRowSlot : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged FINAL)
    Q_PROPERTY(QQmlComponent *sourceComponent READ sourceComponent WRITE setSourceComponent NOTIFY
                   sourceComponentChanged FINAL)
    Q_PROPERTY(QQuickItem *item READ item NOTIFY itemChanged FINAL)

public:
    explicit ChatRowSlot(QQuickItem *parent = nullptr);
    ~ChatRowSlot() override;

    bool active() const { return m_active; }
    void setActive(bool active);
    QQmlComponent *sourceComponent() const { return m_component; }
    void setSourceComponent(QQmlComponent *component);
    QQuickItem *item() const { return m_item; }

signals:
    void activeChanged();
    void sourceComponentChanged();
    void itemChanged();

protected:
    void componentComplete() override;

private:
    void update();
    void clear();
    void followItemSize();

    bool m_active = true;
    QPointer<QQmlComponent> m_component;
    QPointer<QQuickItem> m_item;
    QPointer<QQmlComponent> m_itemComponent; // the component m_item was made from
};

} // namespace orvane::chat
