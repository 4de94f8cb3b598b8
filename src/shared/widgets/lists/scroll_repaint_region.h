#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// Laid over a scrolling view (the same rectangle), it tells Qt Quick's
// software renderer that the whole view repaints while the view's content
// moves, which is what happens anyway. Told so first, the renderer keeps one
// rectangle as its dirty region instead of a union of every row's old and new
// places, which it otherwise builds, rectangle by rectangle, three times a
// frame. It draws nothing, takes no input and does nothing under a GPU
// renderer or while the content stands still.
class ScrollRepaintRegion : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged FINAL)

public:
    explicit ScrollRepaintRegion(QQuickItem *parent = nullptr);

    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);

signals:
    void viewChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    QPointer<QQuickItem> m_view;
    QMetaObject::Connection m_moved;
};

} // namespace orvane
