#pragma once

// The time picker's wheels placed at a value at once, without turning there
// (Qt 6.4's compiler cannot type a Tumbler's position modes).

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace orvane {

class PickerWheels : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // Centres the wheel (a Tumbler) on `index` and makes it the current one.
    Q_INVOKABLE static void centre(QQuickItem *wheel, int index);
};

} // namespace orvane
