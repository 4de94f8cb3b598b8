#pragma once

#include "shared/design/motion/spring_curve.h"

#include <QEasingCurve>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace orvane {

// The four spring presets as easing curves for QML animations: each is a
// custom-type QEasingCurve whose value at progress t is the preset's
// SpringCurve::transform(t), so `easing: SpringEasing.snap` on a
// NumberAnimation moves exactly like the C++ wrappers.
class SpringEasing : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QEasingCurve entrance READ entrance CONSTANT)
    Q_PROPERTY(QEasingCurve pop READ pop CONSTANT)
    Q_PROPERTY(QEasingCurve cascade READ cascade CONSTANT)
    Q_PROPERTY(QEasingCurve snap READ snap CONSTANT)

public:
    static QEasingCurve entrance();
    static QEasingCurve pop();
    static QEasingCurve cascade();
    static QEasingCurve snap();

    static SpringEasing *create(QQmlEngine *, QJSEngine *);

private:
    SpringEasing() = default;
};

} // namespace orvane
