#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace orvane {

// A text style over the application's default font: what it sets overrides,
// what it leaves unset is inherited. Sizes and letter spacing are logical
// pixels; `height` is the line height as a multiple of the size.
//
// In QML: `font: style.font; color: style.color; lineHeight: style.lineHeight`
// (the line height is proportional).
class TextStyle {
    Q_GADGET
    QML_VALUE_TYPE(textStyle)
    Q_PROPERTY(QFont font READ font)
    Q_PROPERTY(QColor color READ colorOrInvalid)
    Q_PROPERTY(double size MEMBER size)
    Q_PROPERTY(int weight MEMBER weight)
    Q_PROPERTY(double letterSpacing MEMBER letterSpacing)
    Q_PROPERTY(double lineHeight READ lineHeight)

public:
    std::optional<QColor> color;
    double size = 14;
    int weight = 400; // 100..900, 400 regular, 600 semi-bold
    double letterSpacing = 0;
    std::optional<double> height;
    // Digits of equal width ("tnum"). Qt 6.4 has no font-feature switch, so a
    // family whose default digits are tabular is put first instead.
    bool tabularFigures = false;

    // The default font of the application with this style's overrides.
    QFont font() const;
    QColor colorOrInvalid() const { return color.value_or(QColor()); }
    double lineHeight() const { return height.value_or(1.0); }

    // The families this client draws text with: the app default (CJK), and
    // the tabular-digit family list used for figures.
    static QStringList defaultFamilies();
    static QStringList tabularFamilies();
    // The colour emoji font.
    static QString emojiFamily();

    friend bool operator==(const TextStyle &, const TextStyle &) = default;
};

} // namespace orvane
