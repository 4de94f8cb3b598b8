/*
 * Turns the spring presets into easing curves that QML animations can use. Each static getter
 * wraps a plain forwarding function in a custom-type curve, so evaluating the curve at t calls
 * straight through to the matching SpringCurve.
 */
#include "shared/design/motion/spring_easing.h"

#include <QQmlEngine>

namespace orvane {

namespace {

// QEasingCurve takes a plain function pointer, so each preset gets its own.
qreal entranceAt(qreal t)
{
    return SpringCurve::entrance.transform(t);
}
qreal popAt(qreal t)
{
    return SpringCurve::pop.transform(t);
}
qreal cascadeAt(qreal t)
{
    return SpringCurve::cascade.transform(t);
}
qreal snapAt(qreal t)
{
    return SpringCurve::snap.transform(t);
}

QEasingCurve custom(QEasingCurve::EasingFunction fn)
{
    QEasingCurve curve;
    curve.setCustomType(fn);
    return curve;
}

} // namespace

QEasingCurve SpringEasing::entrance()
{
    return custom(&entranceAt);
}
QEasingCurve SpringEasing::pop()
{
    return custom(&popAt);
}
QEasingCurve SpringEasing::cascade()
{
    return custom(&cascadeAt);
}
QEasingCurve SpringEasing::snap()
{
    return custom(&snapAt);
}

SpringEasing *SpringEasing::create(QQmlEngine *, QJSEngine *)
{
    auto *easing = new SpringEasing;
    // The object has no parent and no pointer to it is kept here, so deletion is left to the QML
    // engine.
    QQmlEngine::setObjectOwnership(easing, QQmlEngine::JavaScriptOwnership);
    return easing;
}

} // namespace orvane
