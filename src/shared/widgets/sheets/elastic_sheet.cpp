/*
 * Turns vertical drags into a sheet displacement and decides at release whether the sheet closes
 * or returns to rest. Mouse and touch events funnel into press, move and release, which feed
 * dragStart, dragUpdate and dragEnd; these keep the raw finger distance apart from the
 * displacement shown. One frame subscription at a time, held in m_tick, runs either the spring or
 * the close animation, so both call stop() before subscribing. While m_closing is set, drags are
 * ignored; a refused pop clears it.
 */
#include "shared/widgets/sheets/elastic_sheet.h"

#include "core/time/clock.h"
#include "shared/design/motion/curves.h"
#include "shared/design/motion/frame_ticker.h"
#include "shared/design/motion/haptics.h"
#include "shared/widgets/route/orvane_route.h"

#include <QMouseEvent>
#include <QTouchEvent>
#include <algorithm>
#include <cmath>

namespace orvane {
namespace elasticsheet {

// With h = 400, a pull of 100 gives (1 - 1 / 1.1375) * 200, about 24, and no pull reaches 200. h
// must not be zero; the controller's h() falls back to 400 until a panel height is set.
double rubber(double x, double h)
{
    return (1.0 - 1.0 / (x * 0.55 / h + 1.0)) * h * 0.5;
}

double displacementFor(double raw, double h)
{
    return raw >= 0 ? raw : -rubber(-raw, h);
}

// With h = 400 the distance limit is 120: a release at 130 closes when v is 0 but not when v is
// -300, while a fling at 800 closes from a displacement of 10. A sheet stretched upwards stays
// open at any speed.
bool closes(double displacement, double v, double h)
{
    return displacement > 0 && (v > 700 || (displacement > 0.3 * h && v > -250));
}

double availableHeight(double windowHeight, double keyboard, double topInset)
{
    return std::max(160.0, windowHeight - keyboard - topInset - 12);
}

// In a window 800 high, factor 0.9 allows 720, but a keyboard of 300 and a top inset of 40 leave
// 800 - 300 - 40 - 12 = 448, so the panel gets 448.
double panelLimit(double windowHeight, double keyboard, double topInset, double factor)
{
    return std::min(windowHeight * factor, availableHeight(windowHeight, keyboard, topInset));
}

// Computes the position directly from the elapsed time, so uneven frames do not add up errors. The
// default values give a zeta of about 0.78, hence the first branch, which swings slightly past 0
// before it settles.
double Spring::position(double x0, double v0, double t) const
{
    const double w0 = std::sqrt(stiffness / mass);
    const double zeta = damping / (2.0 * std::sqrt(stiffness * mass));
    if (zeta < 1.0) {
        const double wd = w0 * std::sqrt(1.0 - zeta * zeta);
        const double a = x0, b = (v0 + zeta * w0 * x0) / wd;
        return std::exp(-zeta * w0 * t) * (a * std::cos(wd * t) + b * std::sin(wd * t));
    }
    // The other two branches divide by wd or by r2 - r1, which are both zero at this damping.
    if (zeta == 1.0)
        return std::exp(-w0 * t) * (x0 + (v0 + w0 * x0) * t);
    const double s = w0 * std::sqrt(zeta * zeta - 1.0);
    const double r1 = -zeta * w0 + s, r2 = -zeta * w0 - s;
    const double c2 = (v0 - r1 * x0) / (r2 - r1), c1 = x0 - c2;
    return c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t);
}

double Spring::velocity(double x0, double v0, double t) const
{
    const double dt = 1e-4;
    return (position(x0, v0, t + dt) - position(x0, v0, t)) / dt;
}

} // namespace elasticsheet

ElasticSheetController::ElasticSheetController(QQuickItem *parent) : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
}

ElasticSheetController::~ElasticSheetController()
{
    stop();
}

void ElasticSheetController::setPanelHeight(double h)
{
    if (qFuzzyCompare(m_panelHeight, h))
        return;
    m_panelHeight = h;
    emit panelHeightChanged();
}

void ElasticSheetController::setRoute(OrvaneRoute *route)
{
    if (m_route == route)
        return;
    m_route = route;
    emit routeChanged();
}

void ElasticSheetController::setDisplacement(double d)
{
    if (m_displacement == d)
        return;
    m_displacement = d;
    emit displacementChanged();
}

void ElasticSheetController::setClosing(bool on)
{
    if (m_closing == on)
        return;
    m_closing = on;
    emit closingChanged();
}

void ElasticSheetController::setDragging(bool on)
{
    if (m_dragging == on)
        return;
    m_dragging = on;
    emit draggingChanged();
}

// A zero m_tick means no subscription, so repeated calls do nothing. The destructor needs this
// call because the frame callbacks capture this.
void ElasticSheetController::stop()
{
    if (m_tick) {
        FrameTicker::instance().unsubscribe(m_tick);
        m_tick = 0;
    }
}

void ElasticSheetController::dragStart()
{
    if (m_closing)
        return;
    stop();
    // A new grab of a stretched sheet continues the stretch where it was.
    if (m_displacement >= 0)
        m_raw = m_displacement;
    else
        m_raw = -std::abs(m_raw);
    setDragging(true);
}

void ElasticSheetController::dragUpdate(double dy)
{
    if (m_closing)
        return;
    // Resistance applies to the whole distance, not to each step. At h = 400, a raw value of -100
    // shows as about -24, and a further dy of 150 gives a raw value and a displacement of 50.
    m_raw += dy;
    setDisplacement(elasticsheet::displacementFor(m_raw, h()));
}

void ElasticSheetController::dragEnd(double v)
{
    if (m_closing)
        return;
    setDragging(false);
    if (elasticsheet::closes(m_displacement, v, h())) {
        // Set before the animation starts, so that a new grab cannot stop it halfway.
        setClosing(true);
        Haptics::play(Haptics::Kind::lightImpact);
        animateClose();
        return;
    }
    m_raw = 0;
    springBack(v);
}

// Starts from the current displacement and the release velocity, so the motion goes on from the
// finger without a jump.
void ElasticSheetController::springBack(double v)
{
    stop();
    m_from = m_displacement;
    m_v0 = v;
    m_closeAnim = false;
    m_animStart = Clock::instance().monotonicMs();
    const elasticsheet::Spring spring;
    m_tick = FrameTicker::instance().subscribe([this, spring](qint64 now) {
        const double t = double(now - m_animStart) / 1000.0;
        const double x = spring.position(m_from, m_v0, t);
        const double vx = spring.velocity(m_from, m_v0, t);
        // Both limits must hold: the spring crosses 0 at speed when it overshoots, and a test of
        // position alone would end it there. The last step then sets exactly 0.
        if (std::abs(x) < 0.5 && std::abs(vx) < 5) {
            stop();
            setDisplacement(0);
            return;
        }
        setDisplacement(x);
    });
}

void ElasticSheetController::animateClose()
{
    stop();
    m_from = m_displacement;
    m_closeAnim = true;
    m_animStart = Clock::instance().monotonicMs();
    // Ends 40 beyond the panel's height. The target is captured by value, so a height change
    // during the 170 ms does not move it.
    const double target = h() + 40;
    m_tick = FrameTicker::instance().subscribe([this, target](qint64 now) {
        const double t = std::clamp(double(now - m_animStart) / 170.0, 0.0, 1.0);
        setDisplacement(m_from + (target - m_from) * curves::easeOutCubic.transform(t));
        if (t >= 1.0) {
            stop();
            closeFinished();
        }
    });
}

void ElasticSheetController::closeFinished()
{
    emit closeRequested();
    // The pop may destroy this controller, so its members are read again only if the guarded
    // pointer is still set.
    QPointer<ElasticSheetController> self(this);
    if (m_route)
        m_route->maybePop();
    if (!self)
        return;
    // Popped: the sheet goes away with its route. Refused (a guard said no):
    // come back to rest and take drags again, instead of staying below the
    // window's edge behind a barrier that no longer reacts.
    if (!m_route || !m_route->isPopping())
        routeRefusedPop();
}

// Also runs when no route is set. Closing is cleared first, so the sheet can be grabbed again
// while it is still springing back.
void ElasticSheetController::routeRefusedPop()
{
    setClosing(false);
    m_raw = 0;
    springBack(0);
}

void ElasticSheetController::press(QPointF scenePos)
{
    m_pointerDown = true;
    m_lastY = scenePos.y();
    // Samples from the previous gesture would otherwise count towards this one's release velocity.
    m_velocity.reset();
    m_velocity.add(Clock::instance().monotonicMs(), scenePos);
    dragStart();
}

void ElasticSheetController::move(QPointF scenePos)
{
    if (!m_pointerDown)
        return;
    m_velocity.add(Clock::instance().monotonicMs(), scenePos);
    dragUpdate(scenePos.y() - m_lastY);
    m_lastY = scenePos.y();
}

void ElasticSheetController::release(QPointF scenePos)
{
    if (!m_pointerDown)
        return;
    // Cleared first, so an ungrab that follows the release does not end the same drag again as a
    // cancel.
    m_pointerDown = false;
    m_velocity.add(Clock::instance().monotonicMs(), scenePos);
    dragEnd(m_velocity.velocity().y());
}

void ElasticSheetController::mousePressEvent(QMouseEvent *event)
{
    // Mouse events synthesized from touch are left alone, since touchEvent already handles that
    // gesture.
    if (event->source() != Qt::MouseEventNotSynthesized) {
        event->ignore();
        return;
    }
    press(event->scenePosition());
}

void ElasticSheetController::mouseMoveEvent(QMouseEvent *event)
{
    move(event->scenePosition());
}

void ElasticSheetController::mouseReleaseEvent(QMouseEvent *event)
{
    release(event->scenePosition());
}

// Losing the grab ends the drag with velocity 0, so position alone decides: at h = 400, a sheet
// beyond 120 still closes.
void ElasticSheetController::mouseUngrabEvent()
{
    if (m_pointerDown) {
        m_pointerDown = false;
        dragCancel();
    }
}

void ElasticSheetController::touchEvent(QTouchEvent *event)
{
    if (event->points().isEmpty())
        return;
    const QEventPoint &p = event->points().first();
    switch (event->type()) {
    case QEvent::TouchBegin:
        press(p.scenePosition());
        break;
    case QEvent::TouchUpdate:
        move(p.scenePosition());
        break;
    case QEvent::TouchEnd:
        release(p.scenePosition());
        break;
    case QEvent::TouchCancel:
        if (m_pointerDown) {
            m_pointerDown = false;
            dragCancel();
        }
        break;
    default:
        break;
    }
    event->accept();
}

} // namespace orvane
