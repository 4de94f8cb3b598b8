#pragma once

#include "shared/design/painted/painted_picture_item.h"

#include <QPointF>
#include <QQuickItem>
#include <deque>
#include <functional>
#include <optional>

class QPainter;

namespace orvane::settings {

// One of the chart's two painted layers: it draws whatever its owner paints
// and counts its pictures.
class StockingLayerItem : public orvane::PaintedPictureItem {
    Q_OBJECT

public:
    explicit StockingLayerItem(std::function<void(QPainter &)> paintFn, QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;
    // Asks for a new picture (counted).
    void repaint();
    int repaintRequests() const { return m_requests; }
    int paints() const { return m_paints; }

private:
    std::function<void(QPainter &)> m_paint;
    int m_requests = 0;
    int m_paints = 0;
};

// The release velocity of one pointer, in px/s, from its positions over the
// last 100 ms (a least-squares line through them).
class PointerVelocityTracker {
public:
    void add(QPointF position, qint64 timeMs);
    QPointF velocity() const;
    // Zero once the pointer has stood still longer than a pause before timeMs.
    QPointF velocityAt(qint64 timeMs) const;

private:
    struct Sample {
        QPointF position;
        qint64 timeMs;
    };
    std::deque<Sample> m_samples;
};

// The area over the legs. It claims a pointer as soon as it goes down (the
// list around the chart never takes the drag over), follows that one pointer
// only, and hands its press, moves, release (with the velocity) and loss to
// its owner in its own coordinates. Hover goes to the owner too.
class StockingPlayArea : public QQuickItem {
    Q_OBJECT

public:
    struct Handlers {
        std::function<void(QPointF)> down;
        std::function<void(QPointF position, QPointF delta)> move;
        std::function<void(QPointF position, QPointF velocity)> up;
        std::function<void()> cancel;
        std::function<void(QPointF)> hover;
        std::function<void()> hoverExit;
    };

    explicit StockingPlayArea(Handlers handlers, QQuickItem *parent = nullptr);

    bool tracking() const { return m_pointer.has_value(); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void touchEvent(QTouchEvent *event) override;
    void touchUngrabEvent() override;
    void hoverEnterEvent(QHoverEvent *event) override;
    void hoverMoveEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;

private:
    static constexpr int kMouse = -1;
    bool pressAt(int pointer, QPointF position, qint64 timeMs);
    void moveTo(QPointF position, qint64 timeMs);
    void releaseAt(QPointF position, qint64 timeMs);
    void cancel();

    Handlers m_on;
    std::optional<int> m_pointer;
    QPointF m_last;
    PointerVelocityTracker m_velocity;
};

// The cell under one leg: its label's hover, press and tap, and, as a button,
// the keyboard (Tab to reach it, Enter or Space to tap it).
class StockingLabelCell : public QQuickItem {
    Q_OBJECT

public:
    struct Handlers {
        std::function<void(int)> highlight; // hover or press began
        std::function<void(int)> unhighlight;
        std::function<void(int)> tap;
    };

    StockingLabelCell(int index, Handlers handlers, QQuickItem *parent = nullptr);
    int index() const { return m_index; }

public slots:
    // A tap from the keyboard or an assistive tool's press action.
    void activate() { m_on.tap(m_index); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void touchEvent(QTouchEvent *event) override;
    void touchUngrabEvent() override;
    void hoverEnterEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // A cell reached by Tab shows as highlighted.
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int m_index;
    Handlers m_on;
    bool m_pressed = false;
    std::optional<int> m_touch;
};

} // namespace orvane::settings
