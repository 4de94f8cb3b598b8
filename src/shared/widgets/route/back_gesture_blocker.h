#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// A region whose own horizontal drags (a slider, a press-and-hold button, a
// zoomable image, a drag-to-decide control) never start a swipe-back.
class BackGestureBlocker : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit BackGestureBlocker(QQuickItem *parent = nullptr);
    ~BackGestureBlocker() override;

    // True when a visible blocker inside `page` holds the receiver of a
    // pointer or contains its scene position.
    static bool covers(const QQuickItem *page, const QQuickItem *receiver, QPointF scenePos);

protected:
    bool childMouseEventFilter(QQuickItem *item, QEvent *event) override;
    void touchEvent(QTouchEvent *event) override;

private:
    void record(QEvent *event);
};

} // namespace orvane
