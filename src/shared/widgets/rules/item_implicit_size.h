#pragma once

// An item's implicit size as typed, final properties, for a binding over an
// item of any type (`Item.implicitWidth` read through the base type is one a
// derived type may shadow, so it does not compile ahead of time).

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace orvane {

//   ItemImplicitSize { id: leadSize; item: root.leadContent }
//   implicitWidth: leadSize.implicitWidth
// Both are 0 without an item.
class ItemImplicitSize : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *item READ item WRITE setItem NOTIFY itemChanged FINAL)
    Q_PROPERTY(double implicitWidth READ implicitWidth NOTIFY implicitWidthChanged FINAL)
    Q_PROPERTY(double implicitHeight READ implicitHeight NOTIFY implicitHeightChanged FINAL)

public:
    using QObject::QObject;

    QQuickItem *item() const { return m_item; }
    void setItem(QQuickItem *item);
    double implicitWidth() const { return m_item ? m_item->implicitWidth() : 0.0; }
    double implicitHeight() const { return m_item ? m_item->implicitHeight() : 0.0; }

signals:
    void itemChanged();
    void implicitWidthChanged();
    void implicitHeightChanged();

private:
    QPointer<QQuickItem> m_item;
    QMetaObject::Connection m_width;
    QMetaObject::Connection m_height;
    QMetaObject::Connection m_gone;
};

} // namespace orvane
