#pragma once

#include "core/time/clock.h"
#include "shared/widgets/tooltip/tooltip_placement.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>
#include <memory>

class QQuickWindow;

namespace orvane {

// When an OrvaneToolTip shows and where. It watches its target's window: the
// pointer resting on the target, or keyboard focus reaching it (Tab or
// Backtab), shows the tip after the delay; leaving, a press or a key hides
// it, and a press keeps it hidden until the pointer has left the target. The
// position is the placement rule's, relative to the target (the tooltip's
// parent), and is worked out again when the window or the bubble resizes.
class ToolTipTracker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged)
    // Beside the target (a rail of icons) instead of above or below it.
    Q_PROPERTY(bool beside READ beside WRITE setBeside NOTIFY placementChanged)
    Q_PROPERTY(QSizeF bubbleSize READ bubbleSize WRITE setBubbleSize NOTIFY placementChanged)
    Q_PROPERTY(int delay READ delay WRITE setDelay NOTIFY delayChanged)
    // Shown whatever the pointer and focus do (the gallery's samples).
    Q_PROPERTY(bool pinned READ pinned WRITE setPinned NOTIFY pinnedChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    // The bubble's top-left corner in the target's coordinates.
    Q_PROPERTY(QPointF position READ position NOTIFY positionChanged)

public:
    // Qt 6.4's style hints (QStyleHints, Qt.styleHints) carry no tooltip
    // delay; this is the one the desktop platforms use.
    static constexpr int defaultDelayMs = 700;

    explicit ToolTipTracker(QObject *parent = nullptr);
    ~ToolTipTracker() override;

    QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *target);
    bool beside() const { return m_beside; }
    void setBeside(bool beside);
    QSizeF bubbleSize() const { return m_bubble; }
    void setBubbleSize(QSizeF size);
    int delay() const { return m_delay; }
    void setDelay(int ms);
    bool pinned() const { return m_pinned; }
    void setPinned(bool pinned);
    bool shown() const { return m_shown; }
    QPointF position() const { return m_position; }
    ToolTipPlacement::Side side() const { return m_side; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void targetChanged();
    void placementChanged();
    void delayChanged();
    void pinnedChanged();
    void shownChanged();
    void positionChanged();

private:
    void watchWindow();
    void pointerAt(QPointF scenePos);
    // Asks for the tip: starts the delay unless it shows or waits already.
    void want();
    void hide();
    void setShown(bool shown);
    void place();

    QPointer<QQuickItem> m_target;
    QPointer<QQuickWindow> m_window;
    bool m_beside = false;
    QSizeF m_bubble;
    int m_delay = defaultDelayMs;
    bool m_pinned = false;
    bool m_hovered = false;
    bool m_keyboardFocus = false;
    bool m_pressedInside = false; // hidden by a press until the pointer leaves
    bool m_shown = false;
    QPointF m_position;
    ToolTipPlacement::Side m_side = ToolTipPlacement::Side::above;
    std::unique_ptr<ClockTimer> m_wait;
    QMetaObject::Connection m_windowConnection, m_widthConnection, m_heightConnection, m_visibleConnection;
};

} // namespace orvane
