#pragma once

#include "shared/design/app_v2_palette.h"

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>
#include <array>

namespace orvane {

// One box shadow: colour, offset, blur radius and spread (normal blur style).
class BoxShadow {
    Q_GADGET
    QML_VALUE_TYPE(boxShadow)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(QPointF offset MEMBER offset)
    Q_PROPERTY(double blurRadius MEMBER blurRadius)
    Q_PROPERTY(double spread MEMBER spread)

public:
    QColor color;
    QPointF offset;
    double blurRadius = 0;
    double spread = 0;

    friend bool operator==(const BoxShadow &, const BoxShadow &) = default;
};

// The standard card shadow: a near and a far black shadow, stronger in dark.
std::array<BoxShadow, 2> v20CardShadow(const AppV2Palette &palette);

} // namespace orvane
