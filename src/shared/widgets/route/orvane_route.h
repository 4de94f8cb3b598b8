#pragma once

#include "shared/widgets/route/back_gesture_rules.h"

#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <vector>

class QPointerEvent;

namespace orvane {

class OrvaneNavigator;
class OrvanePromise;

// Something on a route that may refuse to let it be popped (the
// unsaved-changes guard). It is told of every attempt it refused.
class PopGuard {
public:
    virtual ~PopGuard() = default;
    virtual bool popAllowed() const = 0;
    virtual void popRefused(const QVariant &result) = 0;
};

// One entry of a navigator: a pushed page or a modal. Its position runs from
// 0 (gone) to 1 (fully shown) and drives the QML transition.
class OrvaneRoute : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("pages are pushed with a navigator; modals come from OrvaneModals")
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(orvane::OrvaneNavigator *navigator READ navigator NOTIFY navigatorChanged)
    Q_PROPERTY(bool isCurrent READ isCurrent NOTIFY stackChanged)
    Q_PROPERTY(bool isFirst READ isFirst NOTIFY stackChanged)
    Q_PROPERTY(bool popping READ isPopping NOTIFY stackChanged)
    Q_PROPERTY(double position READ position NOTIFY positionChanged)
    Q_PROPERTY(bool popRefused READ popRefused NOTIFY guardsChanged)
    Q_PROPERTY(QQuickItem *contentParent READ contentParent WRITE setContentParent NOTIFY contentParentChanged)
    Q_PROPERTY(int transitionMs READ transitionMs WRITE setTransitionMs NOTIFY transitionChanged)
    Q_PROPERTY(int reverseTransitionMs READ reverseTransitionMs WRITE setReverseTransitionMs NOTIFY transitionChanged)

public:
    explicit OrvaneRoute(QQuickItem *parent = nullptr);
    ~OrvaneRoute() override;

    QString name() const { return m_name; }
    void setName(const QString &name);
    OrvaneNavigator *navigator() const;
    bool isCurrent() const;
    bool isFirst() const;
    bool isPopping() const { return m_popping; }
    double position() const { return m_position; }
    QQuickItem *contentParent() const
    {
        return m_contentParent ? m_contentParent.data() : const_cast<OrvaneRoute *>(this);
    }
    void setContentParent(QQuickItem *item);
    int transitionMs() const { return m_transitionMs; }
    void setTransitionMs(int ms);
    int reverseTransitionMs() const { return m_reverseMs; }
    void setReverseTransitionMs(int ms);
    virtual bool isPageRoute() const { return false; }
    // Modal routes run their animation linearly and shape it with their own
    // curves in QML; pages use the standard easing.
    virtual bool linearTransition() const { return false; }

    // True when some pop guard on this route refuses a pop now.
    bool popRefused() const;
    void addGuard(PopGuard *guard, QObject *owner);
    void removeGuard(PopGuard *guard);
    // Guards call this when their answer may have changed.
    void notifyGuardsChanged() { emit guardsChanged(); }
    // Tells every refusing guard of the attempt.
    void reportRefusal(const QVariant &result);

    OrvanePromise *promise() const;
    // The route's own animation is at rest at its target.
    bool isSettled() const { return !m_animating; }

    // Pops this route unless a pop guard refuses (then the guards are told).
    // (One invokable for each arity: QML's compiler picks no overload made by a
    // default argument.)
    Q_INVOKABLE void maybePop() { maybePopWith(QVariant()); }
    // The same, the route closing with `result`.
    Q_INVOKABLE void maybePopWith(const QVariant &result);
    // Closes this route with a chosen value (modal choices).
    Q_INVOKABLE void close(const QVariant &value);
    // Closes without a decision (the barrier; the close button goes through maybePop).
    Q_INVOKABLE void dismiss();

    // The navigator's side (internal).
    void attach(OrvaneNavigator *navigator, OrvanePromise *promise);
    void setPopping();
    void animateTo(double target, int ms, std::function<double(double)> curve, std::function<void()> done = {});
    void stopAnimation();
    void setPosition(double value);

signals:
    void nameChanged();
    void navigatorChanged();
    void stackChanged();
    void positionChanged();
    void guardsChanged();
    void contentParentChanged();
    void transitionChanged();
    // Emitted once the route is out of its navigator's stack.
    void popped();

private:
    QString m_name;
    QPointer<OrvaneNavigator> m_navigator;
    QPointer<OrvanePromise> m_promise;
    QPointer<QQuickItem> m_contentParent;
    struct Guard {
        PopGuard *guard;
        QPointer<QObject> owner;
    };
    std::vector<Guard> m_guards;
    double m_position = 0;
    bool m_popping = false;
    bool m_animating = false;
    int m_transitionMs = 420;
    int m_reverseMs = 340;
    int m_tickToken = 0;
    qint64 m_animStart = 0;
    double m_animFrom = 0, m_animTo = 0;
    int m_animMs = 0;
    std::function<double(double)> m_curve;
    std::function<void()> m_done;
};

// A page pushed with orvaneRoute: slides in from the right over the page
// below and can be swiped back to the right by touch or stylus (never the
// mouse), from anywhere on the page.
class OrvanePageRoute : public orvane::OrvaneRoute {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool gestureInProgress READ gestureInProgress NOTIFY gestureChanged)
    Q_PROPERTY(bool backGestureEnabled READ backGestureEnabled NOTIFY backGestureEnabledChanged)
    // 0..1: how far the page route above covers this one (the page below
    // slides a third of the width to the left in step).
    Q_PROPERTY(double coverage READ coverage NOTIFY coverageChanged)

public:
    explicit OrvanePageRoute(QQuickItem *parent = nullptr);
    ~OrvanePageRoute() override;

    bool isPageRoute() const override { return true; }
    bool gestureInProgress() const { return m_gestureInProgress; }
    bool backGestureEnabled() const;
    double coverage() const { return m_coverage; }
    void setCoverage(double c);

    enum class Detector { idle, tracking, delegating, active };
    Detector detectorState() const { return m_detector; }
    double delegatedTravel() const { return m_delegatedTravel; }

signals:
    void gestureChanged();
    void backGestureEnabledChanged();
    void coverageChanged();

protected:
    bool childMouseEventFilter(QQuickItem *item, QEvent *event) override;
    void touchEvent(QTouchEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    // Returns true when the event is taken from the page's own controls.
    bool handlePointer(QPointerEvent *event, QQuickItem *receiver);
    void pointerDown(int id, QPointF scenePos, QQuickItem *receiver);
    void dragStart();
    void dragUpdate(double dx);
    void dragEnd(double velocityX);
    void dragCancel();
    void startGesture();
    void updateGesture(double fraction);
    void endGesture(double velocity);
    void finishGesture();
    bool mayDrive() const;
    bool delegates() const;

    Detector m_detector = Detector::idle;
    int m_pointId = -1;
    RightSwipeRecognizer m_recognizer;
    VelocityTracker m_velocity;
    double m_lastX = 0;
    double m_delegatedTravel = 0;
    bool m_gestureInProgress = false;
    bool m_nativeGesture = false;
    double m_coverage = 0;
    int m_motionToken = 0;
};

// A modal route (dialog, sheet, menu, pop-confirm) with its barrier.
class OrvaneModalRoute : public orvane::OrvaneRoute {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool barrierDismissible READ barrierDismissible WRITE setBarrierDismissible NOTIFY barrierChanged)
    Q_PROPERTY(QString barrierLabel READ barrierLabel WRITE setBarrierLabel NOTIFY barrierChanged)

public:
    explicit OrvaneModalRoute(QQuickItem *parent = nullptr);
    bool linearTransition() const override { return true; }

    bool barrierDismissible() const { return m_barrierDismissible; }
    void setBarrierDismissible(bool on);
    QString barrierLabel() const { return m_barrierLabel; }
    void setBarrierLabel(const QString &label);

    // A tap on the barrier: closes without a decision when dismissible.
    Q_INVOKABLE void barrierTapped();

signals:
    void barrierChanged();

protected:
    // Escape, when nothing inside the modal took it, closes it as the barrier does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_barrierDismissible = true;
    QString m_barrierLabel;
};

// The route an item lies on, or none.
OrvaneRoute *routeOf(const QQuickItem *item);

} // namespace orvane
