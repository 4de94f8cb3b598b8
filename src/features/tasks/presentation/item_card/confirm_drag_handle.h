#pragma once

// The ring's gesture area. It takes the pointer on press, before any
// enclosing Flickable or swipe-back handler can see a movement, and keeps the
// grab for the whole drag; the drag's start, moves, release (with the
// pointer's speed) and cancellation go to the card's controller. While no
// drag is possible a press is a plain tap. Enter and Space activate it, as
// does the accessibility press (wired in QML).

#include "features/tasks/application/task_item_card_controller.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <deque>

namespace orvane {

class ConfirmDragHandle : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        orvane::TaskItemCardController *controller READ controller WRITE setController NOTIFY controllerChanged FINAL)
    Q_PROPERTY(bool pressed READ isPressed NOTIFY pressedChanged FINAL)

public:
    // Samples older than this before the newest move do not count toward the speed.
    static constexpr qint64 velocityWindowMs = 100;
    // A pointer that rested this long before release is released at rest.
    static constexpr qint64 restMs = 120;

    explicit ConfirmDragHandle(QQuickItem *parent = nullptr);

    TaskItemCardController *controller() const { return m_controller; }
    void setController(TaskItemCardController *controller);
    bool isPressed() const { return m_pressed; }

    // What Enter does: the keyboard confirmation.
    Q_INVOKABLE void activate();

    // The pointer's horizontal speed in px/s from the samples of a drag
    // (x in logical pixels, t in ms), positive to the right.
    struct Sample {
        double x;
        qint64 t;
    };
    static double velocityOf(const std::deque<Sample> &samples, qint64 releaseT);

signals:
    void controllerChanged();
    void pressedChanged();
    void tapped();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void touchEvent(QTouchEvent *event) override;
    void touchUngrabEvent() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool canDrag() const;
    void begin(double globalX, qint64 t);
    void move(double globalX, qint64 t);
    void end(double globalX, qint64 t);
    void cancel();
    void setPressed(bool pressed);

    QPointer<TaskItemCardController> m_controller;
    std::deque<Sample> m_samples;
    bool m_pressed = false;
    bool m_dragging = false;
    int m_touchId = -1;
};

} // namespace orvane
