#pragma once

#include "shared/widgets/route/back_gesture_rules.h"
#include "shared/widgets/route/orvane_route.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The rules of the elastic bottom sheet, apart from any window.
namespace elasticsheet {

// Upward pull with growing resistance; never more than h / 2.
double rubber(double x, double h);
// The displacement for a raw drag distance.
double displacementFor(double raw, double h);
// Whether a release at `displacement` with vertical velocity `v` (pixels per
// second, downwards positive) closes the sheet.
bool closes(double displacement, double v, double h);
// Height of the available area and the panel.
double availableHeight(double windowHeight, double keyboard, double topInset);
// The panel's exact height with a fixed factor, or its maximum without one.
double panelLimit(double windowHeight, double keyboard, double topInset, double factor);

// A damped spring from `x0` with velocity `v0` towards 0: mass 1, stiffness
// 420, damping 32 unless told otherwise.
struct Spring {
    double mass = 1, stiffness = 420, damping = 32;
    double position(double x0, double v0, double t) const;
    double velocity(double x0, double v0, double t) const;
};

} // namespace elasticsheet

// Drives a sheet's vertical displacement from the drags of its handle and
// header: follows the finger downwards, stretches with resistance upwards,
// closes past the threshold or on a fling, springs back otherwise. When the
// route refuses to close, the sheet springs back to rest and takes drags again.
class ElasticSheetController : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double displacement READ displacement NOTIFY displacementChanged)
    Q_PROPERTY(double panelHeight READ panelHeight WRITE setPanelHeight NOTIFY panelHeightChanged)
    Q_PROPERTY(bool closing READ closing NOTIFY closingChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)
    Q_PROPERTY(orvane::OrvaneRoute *route READ route WRITE setRoute NOTIFY routeChanged)

public:
    explicit ElasticSheetController(QQuickItem *parent = nullptr);
    ~ElasticSheetController() override;

    double displacement() const { return m_displacement; }
    double panelHeight() const { return m_panelHeight; }
    void setPanelHeight(double h);
    bool closing() const { return m_closing; }
    bool dragging() const { return m_dragging; }
    OrvaneRoute *route() const { return m_route; }
    void setRoute(OrvaneRoute *route);
    bool isAnimating() const { return m_tick != 0; }

    Q_INVOKABLE void dragStart();
    Q_INVOKABLE void dragUpdate(double dy);
    Q_INVOKABLE void dragEnd(double velocity);
    Q_INVOKABLE void dragCancel() { dragEnd(0); }

signals:
    void displacementChanged();
    void panelHeightChanged();
    void closingChanged();
    void draggingChanged();
    void routeChanged();
    // The close animation ended: the sheet asks its route to pop.
    void closeRequested();

protected:
    // The drag zone: the handle and the header (this item's area), by mouse
    // or touch.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void touchEvent(QTouchEvent *event) override;

private:
    double h() const { return m_panelHeight > 0 ? m_panelHeight : 400; }
    void setDisplacement(double d);
    void setClosing(bool on);
    void setDragging(bool on);
    void stop();
    void springBack(double velocity);
    void animateClose();
    void closeFinished();
    void routeRefusedPop();
    void press(QPointF scenePos);
    void move(QPointF scenePos);
    void release(QPointF scenePos);

    double m_displacement = 0;
    double m_raw = 0;
    double m_panelHeight = 0;
    bool m_closing = false;
    bool m_dragging = false;
    QPointer<OrvaneRoute> m_route;
    QMetaObject::Connection m_refusal;
    int m_tick = 0;
    qint64 m_animStart = 0;
    double m_from = 0, m_v0 = 0;
    bool m_closeAnim = false;
    bool m_pointerDown = false;
    double m_lastY = 0;
    VelocityTracker m_velocity;
};

} // namespace orvane
