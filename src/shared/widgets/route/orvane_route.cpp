/*
 * Moves a single route between position 0 (out) and 1 (in), and decides who may close it. Closing
 * always goes through the navigator's popRoute; the maybePop path first asks the guards registered
 * on the route. A page route also turns touch and trackpad swipes into position changes: input
 * starts a tracked gesture, the recognizer accepts or rejects it, and an accepted one either drags
 * the page or, where the page may not be dragged, asks for a pop at the end. A modal route adds
 * closing by its barrier and by Escape.
 */
#include "shared/widgets/route/orvane_route.h"

#include "core/time/clock.h"
#include "shared/design/motion/ambient_motion.h"
#include "shared/design/motion/curves.h"
#include "shared/design/motion/frame_ticker.h"
#include "shared/widgets/route/back_gesture_blocker.h"
#include "shared/widgets/route/orvane_navigator.h"
#include "shared/widgets/route/orvane_promise.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QPointerEvent>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTimer>
#include <algorithm>

namespace orvane {

// ---------------------------------------------------------------------------
// OrvaneRoute

OrvaneRoute::OrvaneRoute(QQuickItem *parent) : QQuickItem(parent) {}

OrvaneRoute::~OrvaneRoute()
{
    // The frame callback captures this route, so it has to be unsubscribed before the object goes.
    stopAnimation();
    // The page leaves the window while this is still a route: what it holds
    // (an unsaved-changes guard) looks up its route then, and must not meet
    // one that is half destroyed.
    const QList<QQuickItem *> children = childItems();
    for (QQuickItem *child : children)
        child->setParentItem(nullptr);
}

void OrvaneRoute::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    emit nameChanged();
}

OrvaneNavigator *OrvaneRoute::navigator() const
{
    return m_navigator.data();
}

OrvanePromise *OrvaneRoute::promise() const
{
    return m_promise.data();
}

bool OrvaneRoute::isCurrent() const
{
    // False as soon as popping starts, even though the route stays visible until its exit
    // animation ends.
    return m_navigator && !m_popping && m_navigator->currentRoute() == this;
}

bool OrvaneRoute::isFirst() const
{
    // indexOf gives -1 for a route that has left the stack, so a popped route is never the first.
    return m_navigator && m_navigator->indexOf(this) == 0;
}

void OrvaneRoute::setContentParent(QQuickItem *item)
{
    if (m_contentParent == item)
        return;
    m_contentParent = item;
    emit contentParentChanged();
}

void OrvaneRoute::setTransitionMs(int ms)
{
    if (m_transitionMs == ms)
        return;
    m_transitionMs = ms;
    emit transitionChanged();
}

void OrvaneRoute::setReverseTransitionMs(int ms)
{
    if (m_reverseMs == ms)
        return;
    m_reverseMs = ms;
    emit transitionChanged();
}

bool OrvaneRoute::popRefused() const
{
    // One refusing guard is enough. The owner is tested first, so a guard whose owner is gone is
    // neither called nor counted.
    return std::any_of(m_guards.begin(), m_guards.end(),
                       [](const Guard &g) { return g.owner && !g.guard->popAllowed(); });
}

void OrvaneRoute::addGuard(PopGuard *guard, QObject *owner)
{
    // Adding the same guard twice keeps the first entry together with its first owner.
    for (const Guard &g : m_guards)
        if (g.guard == guard)
            return;
    m_guards.push_back({guard, owner});
    emit guardsChanged();
}

void OrvaneRoute::removeGuard(PopGuard *guard)
{
    const auto before = m_guards.size();
    // Entries whose owner has gone are swept out as well, so guardsChanged can be emitted even
    // when the given guard was not registered.
    std::erase_if(m_guards, [guard](const Guard &g) { return g.guard == guard || !g.owner; });
    if (m_guards.size() != before)
        emit guardsChanged();
}

void OrvaneRoute::reportRefusal(const QVariant &result)
{
    // A copy: a guard may go away while it is told.
    std::vector<Guard> guards = m_guards;
    // Each guard is asked again, because telling an earlier one may have changed its answer; only
    // those that still refuse hear of it.
    for (const Guard &g : guards)
        if (g.owner && !g.guard->popAllowed())
            g.guard->popRefused(result);
}

void OrvaneRoute::maybePopWith(const QVariant &result)
{
    if (!m_navigator || m_popping || !isCurrent())
        return;
    // Guards come before the check for the first route, so a refusing guard on the first page is
    // still told of the attempt, although that page could not be popped anyway.
    if (popRefused()) {
        reportRefusal(result);
        return;
    }
    if (isFirst())
        return;
    // A valid result counts as a decision; an invalid one closes the route undecided.
    m_navigator->popRoute(this, result, result.isValid());
}

// Skips the guards and always counts as a decision, even with an invalid value. popRoute ignores
// the call unless this route is on top.
void OrvaneRoute::close(const QVariant &value)
{
    if (m_navigator && !m_popping)
        m_navigator->popRoute(this, value, true);
}

// Skips the guards like close, but leaves the promise without a decision.
void OrvaneRoute::dismiss()
{
    if (m_navigator && !m_popping)
        m_navigator->popRoute(this, QVariant(), false);
}

void OrvaneRoute::attach(OrvaneNavigator *navigator, OrvanePromise *promise)
{
    m_navigator = navigator;
    m_promise = promise;
    emit navigatorChanged();
    emit stackChanged();
}

void OrvaneRoute::setPopping()
{
    if (m_popping)
        return;
    // Nothing here sets it back: a route that starts to leave cannot return to the stack. The
    // signal goes out because isCurrent depends on this flag.
    m_popping = true;
    emit stackChanged();
}

void OrvaneRoute::setPosition(double value)
{
    value = std::clamp(value, 0.0, 1.0);
    // qFuzzyCompare does not work against zero, so both sides are shifted by 1; otherwise a
    // position of 0 would hardly ever compare as equal.
    if (qFuzzyCompare(1.0 + m_position, 1.0 + value))
        return;
    m_position = value;
    emit positionChanged();
}

// Starts from wherever the route stands and replaces any running animation, whose done callback is
// then dropped uncalled. When there is no time or no distance to cover, the target is set and done
// runs before this returns, so callers must be ready for that.
void OrvaneRoute::animateTo(double target, int ms, std::function<double(double)> curve, std::function<void()> done)
{
    stopAnimation();
    if (ms <= 0 || qFuzzyCompare(1.0 + m_position, 1.0 + target)) {
        setPosition(target);
        if (done)
            done();
        return;
    }
    m_animating = true;
    m_animFrom = m_position;
    m_animTo = target;
    m_animMs = ms;
    m_curve = std::move(curve);
    m_done = std::move(done);
    m_animStart = Clock::instance().monotonicMs();
    m_tickToken = FrameTicker::instance().subscribe([this](qint64 now) {
        // Clamped below as well, since a tick may carry a time slightly before m_animStart;
        // clamped above so that a late frame ends exactly on the target.
        const double t = std::clamp(double(now - m_animStart) / m_animMs, 0.0, 1.0);
        // Without a curve the progress is linear. From 0.4 to 1 at k = 0.5 the position becomes
        // 0.4 + 0.6 * 0.5 = 0.7.
        const double k = m_curve ? m_curve(t) : t;
        setPosition(m_animFrom + (m_animTo - m_animFrom) * k);
        if (t >= 1.0) {
            // Moved out first because stopAnimation clears m_done. Stopping comes before the call,
            // so that done can start a new animation without having it cancelled.
            auto done = std::move(m_done);
            stopAnimation();
            if (done)
                done();
        }
    });
}

void OrvaneRoute::stopAnimation()
{
    if (m_tickToken) {
        FrameTicker::instance().unsubscribe(m_tickToken);
        m_tickToken = 0;
    }
    m_animating = false;
    m_done = nullptr;
}

OrvaneRoute *routeOf(const QQuickItem *item)
{
    // The search starts with the item itself and returns the nearest route around it.
    for (const QQuickItem *p = item; p; p = p->parentItem())
        if (auto *route = qobject_cast<OrvaneRoute *>(const_cast<QQuickItem *>(p)))
            return route;
    return nullptr;
}

// ---------------------------------------------------------------------------
// OrvanePageRoute

namespace {
double standardSlop()
{
    // Read once, when a page route is constructed; 10 is used when there are no style hints.
    return QGuiApplication::styleHints() ? QGuiApplication::styleHints()->startDragDistance() : 10;
}

bool isMouseLike(const QPointingDevice *device)
{
    // With no device known, the event counts as a mouse event and so starts no swipe.
    if (!device)
        return true;
    const auto type = device->type();
    return type == QInputDevice::DeviceType::Mouse || type == QInputDevice::DeviceType::TouchPad;
}
} // namespace

OrvanePageRoute::OrvanePageRoute(QQuickItem *parent) : OrvaneRoute(parent), m_recognizer(standardSlop())
{
    // Lets childMouseEventFilter see presses that go to controls inside the page, so a swipe can
    // begin on top of a button or a list.
    setFiltersChildMouseEvents(true);
    setAcceptTouchEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    // Whether swiping is enabled depends on the platform's animation setting; this passes its
    // changes on to bindings.
    m_motionToken = AmbientMotion::subscribe([this] { emit backGestureEnabledChanged(); });
}

OrvanePageRoute::~OrvanePageRoute()
{
    // The subscription captures this object and must end with it.
    AmbientMotion::unsubscribe(m_motionToken);
    // Clears the navigator's gesture flag, which would otherwise stay set after a page is
    // destroyed in the middle of a drag.
    if (m_detector == Detector::active)
        finishGesture();
}

bool OrvanePageRoute::backGestureEnabled() const
{
    return !AmbientMotion::platformDisablesAnimations();
}

void OrvanePageRoute::setCoverage(double c)
{
    if (qFuzzyCompare(1.0 + m_coverage, 1.0 + c))
        return;
    m_coverage = c;
    emit coverageChanged();
}

bool OrvanePageRoute::mayDrive() const
{
    // The page itself may follow the finger only if it is attached to a navigator; its place in
    // the stack, its guards and whether it is at rest go into the decision.
    return navigator() && backgesture::swipeMayDriveRoute(isFirst(), popRefused(), isSettled() && !isPopping());
}

bool OrvanePageRoute::delegates() const
{
    // A delegated swipe does not move the page. When it ends, dragEnd may call maybePop, which is
    // how a refusing guard gets told.
    return navigator() && backgesture::swipeDelegates(isCurrent(), isFirst(), popRefused());
}

void OrvanePageRoute::pointerDown(int id, QPointF scenePos, QQuickItem *receiver)
{
    // A pointer that went down in a blocker belongs to it.
    const bool blocked = BackGestureBlockers::take(id);
    if (blocked || BackGestureBlocker::covers(this, receiver, scenePos))
        return;
    if (m_detector == Detector::active || m_detector == Detector::delegating)
        return;
    if (!backGestureEnabled())
        return;
    const bool drive = mayDrive();
    // Dragging takes precedence; delegation is considered only when the page may not be dragged.
    const bool delegating = !drive && delegates();
    if (!drive && !delegating)
        return;
    // Tracking moves nothing yet: the recognizer still has to tell a swipe from a tap or a scroll.
    m_detector = Detector::tracking;
    m_pointId = id;
    m_recognizer.down(mapFromScene(scenePos));
    m_velocity.reset();
    m_velocity.add(Clock::instance().monotonicMs(), mapFromScene(scenePos));
    m_lastX = mapFromScene(scenePos).x();
}

// Runs one event through the gesture's states, from idle to tracking and then to active or
// delegating. It returns true only when an accepted drag used the event; childMouseEventFilter
// passes that on to keep the event from the child. While the gesture is merely tracked, the child
// goes on receiving its input.
bool OrvanePageRoute::handlePointer(QPointerEvent *event, QQuickItem *receiver)
{
    if (event->pointCount() < 1)
        return false;
    // The mouse never swipes a page back; mouse events made from a touch are
    // handled as the touch they came from.
    const auto type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent *>(event)->source() != Qt::MouseEventNotSynthesized)
        return false;
    if (isMouseLike(event->pointingDevice()))
        return false;

    bool taken = false;
    for (const QEventPoint &point : event->points()) {
        const int id = point.id();
        switch (point.state()) {
        case QEventPoint::Pressed:
            if (m_detector == Detector::idle)
                pointerDown(id, point.scenePosition(), receiver);
            else
                BackGestureBlockers::take(id);
            break;
        case QEventPoint::Updated: {
            // Once a finger is tracked, others are ignored until it lifts or the recognizer
            // rejects it.
            if (id != m_pointId || m_detector == Detector::idle)
                break;
            const QPointF pos = mapFromScene(point.scenePosition());
            m_velocity.add(Clock::instance().monotonicMs(), pos);
            if (m_detector == Detector::tracking) {
                const auto state = m_recognizer.move(pos);
                if (state == RightSwipeRecognizer::State::rejected) {
                    m_detector = Detector::idle;
                    m_pointId = -1;
                } else if (state == RightSwipeRecognizer::State::accepted) {
                    // From here on the point's events come to the page, and the control that was
                    // pressed loses its grab.
                    event->setExclusiveGrabber(point, this);
                    dragStart();
                    // The travel up to acceptance counts as the first update.
                    dragUpdate(pos.x() - m_recognizer.start().x());
                    m_lastX = pos.x();
                    taken = true;
                }
                break;
            }
            dragUpdate(pos.x() - m_lastX);
            m_lastX = pos.x();
            taken = true;
            break;
        }
        case QEventPoint::Released:
            if (id != m_pointId)
                break;
            if (m_detector == Detector::tracking) {
                // Lifted before the swipe was accepted: it was a tap or a short move, and stays
                // with the child.
                m_detector = Detector::idle;
                m_pointId = -1;
            } else if (m_detector != Detector::idle) {
                // The lift is a sample too, so a finger that rests before lifting does not count
                // as a fling.
                m_velocity.add(Clock::instance().monotonicMs(), mapFromScene(point.scenePosition()));
                dragEnd(m_velocity.velocity().x());
                taken = true;
            }
            break;
        default:
            break;
        }
    }
    if (event->type() == QEvent::TouchCancel && m_detector != Detector::idle) {
        if (m_detector == Detector::tracking) {
            m_detector = Detector::idle;
            m_pointId = -1;
        } else {
            dragCancel();
        }
    }
    return taken;
}

bool OrvanePageRoute::childMouseEventFilter(QQuickItem *item, QEvent *event)
{
    // Returning true stops the event from reaching the child.
    if (event->isPointerEvent())
        return handlePointer(static_cast<QPointerEvent *>(event), item);
    return false;
}

void OrvanePageRoute::touchEvent(QTouchEvent *event)
{
    handlePointer(event, this);
    // Take the touch so that its updates reach the gesture.
    event->setAccepted(m_detector != Detector::idle || event->type() == QEvent::TouchBegin);
}

void OrvanePageRoute::mousePressEvent(QMouseEvent *event)
{
    // A stylus that reaches the page as a mouse: handled like touch.
    if (isMouseLike(event->pointingDevice())) {
        event->ignore();
        return;
    }
    handlePointer(event, this);
    // A press that starts no tracking is left unaccepted, so it can go on to the items beneath.
    event->setAccepted(m_detector != Detector::idle);
}

void OrvanePageRoute::mouseMoveEvent(QMouseEvent *event)
{
    handlePointer(event, this);
}

void OrvanePageRoute::mouseReleaseEvent(QMouseEvent *event)
{
    handlePointer(event, this);
}

bool OrvanePageRoute::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        // A trackpad's two-finger swipe, where the platform reports it.
        auto *ge = static_cast<QNativeGestureEvent *>(event);
        switch (ge->gestureType()) {
        case Qt::BeginNativeGesture:
            if (m_detector == Detector::idle && backGestureEnabled()) {
                const bool drive = mayDrive();
                const bool delegating = !drive && delegates();
                if (drive || delegating) {
                    // Marks the gesture as the trackpad's, so pan events do nothing while a touch
                    // is driving the page.
                    m_nativeGesture = true;
                    m_detector = Detector::tracking;
                    // There is no finger position here, so the gesture starts at 0 and x is the
                    // sum of the pan deltas; vertical movement is not used.
                    m_recognizer.down({});
                    m_velocity.reset();
                    m_velocity.add(Clock::instance().monotonicMs(), {});
                    m_lastX = 0;
                }
            }
            return true;
        case Qt::PanNativeGesture:
            if (m_nativeGesture && m_detector != Detector::idle) {
                const double x = m_lastX + ge->delta().x();
                m_velocity.add(Clock::instance().monotonicMs(), {x, 0});
                if (m_detector == Detector::tracking) {
                    const auto state = m_recognizer.move({x, 0});
                    if (state == RightSwipeRecognizer::State::rejected) {
                        m_detector = Detector::idle;
                        // With the flag down, the remaining pans of this gesture are ignored until
                        // a new one begins.
                        m_nativeGesture = false;
                    } else if (state == RightSwipeRecognizer::State::accepted) {
                        dragStart();
                        // Passes the whole travel since the start, so the page catches up with the
                        // fingers; later pans pass only their own delta.
                        dragUpdate(x);
                    }
                } else {
                    dragUpdate(ge->delta().x());
                }
                m_lastX = x;
            }
            return true;
        case Qt::EndNativeGesture:
            if (m_nativeGesture) {
                m_nativeGesture = false;
                if (m_detector == Detector::tracking)
                    m_detector = Detector::idle;
                else if (m_detector != Detector::idle) {
                    // Lifting is a sample too: fingers held still before they
                    // lift end the swipe without a fling.
                    m_velocity.add(Clock::instance().monotonicMs(), {m_lastX, 0});
                    dragEnd(m_velocity.velocity().x());
                }
            }
            return true;
        default:
            break;
        }
    }
    return OrvaneRoute::event(event);
}

void OrvanePageRoute::dragStart()
{
    // Asked again, since a guard or the stack may have changed between the press and the
    // acceptance. If neither dragging nor delegation is possible any more, the gesture is dropped.
    const bool drive = mayDrive();
    if (!drive && delegates()) {
        m_detector = Detector::delegating;
        m_delegatedTravel = 0;
        return;
    }
    if (drive) {
        m_detector = Detector::active;
        startGesture();
    } else {
        m_detector = Detector::idle;
    }
}

void OrvanePageRoute::dragUpdate(double dx)
{
    if (m_detector == Detector::delegating) {
        m_delegatedTravel += dx;
    } else if (m_detector == Detector::active) {
        // An item without width has no fraction to move by; this avoids dividing by zero.
        if (width() <= 0)
            return;
        updateGesture(dx / width());
    }
}

void OrvanePageRoute::dragEnd(double velocityX)
{
    // The state is reset before anything is called, so code reached through a pop finds the
    // detector idle.
    const Detector was = m_detector;
    m_detector = Detector::idle;
    m_pointId = -1;
    if (was == Detector::delegating) {
        if (backgesture::delegatedSwipeDecides(m_delegatedTravel, velocityX) && navigator())
            navigator()->maybePop();
    } else if (was == Detector::active) {
        // Velocity is passed in page widths, like the position: 720 on a page 360 wide becomes 2.
        endGesture(width() > 0 ? velocityX / width() : 0);
    }
}

void OrvanePageRoute::dragCancel()
{
    const Detector was = m_detector;
    m_detector = Detector::idle;
    m_pointId = -1;
    // A dragged page still has to settle, so it goes on with no velocity; a delegated swipe ends
    // without asking for a pop.
    if (was == Detector::active)
        endGesture(0);
}

void OrvanePageRoute::startGesture()
{
    if (m_gestureInProgress)
        return;
    // The field being edited gives up its focus and the on-screen keyboard closes, so neither
    // stays behind while the page moves.
    if (QQuickWindow *w = window())
        if (QQuickItem *focus = w->activeFocusItem())
            focus->setFocus(false);
    QGuiApplication::inputMethod()->hide();
    m_gestureInProgress = true;
    if (navigator())
        navigator()->setUserGesture(true);
    // The drag now sets the position; a running animation would overwrite it on the next frame.
    stopAnimation();
    emit gestureChanged();
}

void OrvanePageRoute::updateGesture(double fraction)
{
    // Moving right lowers the position: 90 pixels on a page 360 wide is 0.25, taking it from 1 to
    // 0.75. setPosition holds it within 0 and 1.
    setPosition(position() - fraction);
}

void OrvanePageRoute::endGesture(double velocity)
{
    if (!navigator()) {
        finishGesture();
        return;
    }
    const auto decision = backgesture::settle(position(), velocity);
    const auto ease = [](double t) { return curves::easeOutCubic.transform(t); };
    // A page that is no longer on top when the finger lifts goes back to 1, whatever was decided.
    if (decision.goesAway && isCurrent()) {
        // popRoute settles the promise and emits signals, and a handler may delete this page
        // before the next line runs.
        QPointer<OrvanePageRoute> self(this);
        // Popped without its own animation, because the one below continues from where the finger
        // left the page, with the duration chosen for it. The last false selects this; popRoute
        // then deletes the route when it reaches 0.
        navigator()->popRoute(this, QVariant(), false, false);
        if (self)
            animateTo(0, decision.durationMs, ease, [self] {
                if (self)
                    self->finishGesture();
            });
    } else {
        // Capturing this directly is enough, as the base destructor stops the animation and drops
        // the callback.
        animateTo(1, decision.durationMs, ease, [this] { finishGesture(); });
    }
}

void OrvanePageRoute::finishGesture()
{
    // Reached from the end of the settling animation and from the destructor, so a repeated call
    // must do nothing. The navigator's gesture flag thus stays up from the start of the drag until
    // the page has come to rest.
    if (!m_gestureInProgress)
        return;
    m_gestureInProgress = false;
    if (navigator())
        navigator()->setUserGesture(false);
    emit gestureChanged();
}

// ---------------------------------------------------------------------------
// OrvaneModalRoute

OrvaneModalRoute::OrvaneModalRoute(QQuickItem *parent) : OrvaneRoute(parent)
{
    setTransitionMs(320);
    setReverseTransitionMs(320);
}

void OrvaneModalRoute::setBarrierDismissible(bool on)
{
    if (m_barrierDismissible == on)
        return;
    m_barrierDismissible = on;
    emit barrierChanged();
}

void OrvaneModalRoute::setBarrierLabel(const QString &label)
{
    if (m_barrierLabel == label)
        return;
    m_barrierLabel = label;
    emit barrierChanged();
}

void OrvaneModalRoute::barrierTapped()
{
    // A tap on the barrier of a modal that has another route above it, or is already closing, does
    // nothing.
    if (m_barrierDismissible && isCurrent())
        dismiss();
}

void OrvaneModalRoute::keyPressEvent(QKeyEvent *event)
{
    // Only a plain Escape closes the modal, under the same conditions as a barrier tap. In all
    // other cases the key goes on to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_barrierDismissible && isCurrent()) {
        event->accept();
        dismiss();
        return;
    }
    OrvaneRoute::keyPressEvent(event);
}

} // namespace orvane
