/*
 * Positions a wheel by finding positionViewAtIndex at run time through its meta-object, and sets
 * currentIndex instead when the method is absent or the call fails.
 */
#include "shared/widgets/pickers/picker_wheels.h"

#include <QMetaMethod>
#include <QQuickItem>

namespace orvane {

void PickerWheels::centre(QQuickItem *wheel, int index)
{
    if (!wheel)
        return;
    const QMetaObject *meta = wheel->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.name() != "positionViewAtIndex" || method.parameterCount() != 2)
            continue;
        int mode = 1; // Center: the enum is a plain int
        // The argument is passed under the type name the method itself declares, because invoke()
        // matches arguments by name and would not accept a plain int for the enum.
        const QByteArray modeType = method.parameterTypeName(1);
        const bool placed = method.invoke(wheel, Qt::DirectConnection, Q_ARG(int, index),
                                          QGenericArgument(modeType.constData(), &mode));
        if (placed)
            return;
        break;
    }
    wheel->setProperty("currentIndex", index);
}

} // namespace orvane
