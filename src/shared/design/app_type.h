/*
 * Declares the factories for single text styles and the value type that collects them into a
 * theme's ramp. TypeRamp::of() derives the roles from one palette, and the properties expose to
 * QML the same public fields that C++ uses.
 */
#pragma once

#include "shared/design/app_v2_palette.h"
#include "shared/design/text_style.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The type ramp the themes are made of.
struct AppType {
    static TextStyle display(QColor color, double size);
    static TextStyle heading(QColor color, double size);
    // Only this family takes a weight; the ramp passes 500 or 600 for stronger titles and labels.
    static TextStyle body(QColor color, double size, int weight = 400);
    // Font fallback of monospaced text (code in chat messages).
    static const QStringList &monoFallback();
};

// The fifteen roles of the themes' text theme.
class TypeRamp {
    // A gadget has no signals, so QML learns of a new ramp only through the property that holds
    // it.
    Q_GADGET
    QML_VALUE_TYPE(typeRamp)
    Q_PROPERTY(orvane::TextStyle displayLarge MEMBER displayLarge)
    Q_PROPERTY(orvane::TextStyle displayMedium MEMBER displayMedium)
    Q_PROPERTY(orvane::TextStyle displaySmall MEMBER displaySmall)
    Q_PROPERTY(orvane::TextStyle headlineLarge MEMBER headlineLarge)
    Q_PROPERTY(orvane::TextStyle headlineMedium MEMBER headlineMedium)
    Q_PROPERTY(orvane::TextStyle headlineSmall MEMBER headlineSmall)
    Q_PROPERTY(orvane::TextStyle titleLarge MEMBER titleLarge)
    Q_PROPERTY(orvane::TextStyle titleMedium MEMBER titleMedium)
    Q_PROPERTY(orvane::TextStyle titleSmall MEMBER titleSmall)
    Q_PROPERTY(orvane::TextStyle bodyLarge MEMBER bodyLarge)
    Q_PROPERTY(orvane::TextStyle bodyMedium MEMBER bodyMedium)
    Q_PROPERTY(orvane::TextStyle bodySmall MEMBER bodySmall)
    Q_PROPERTY(orvane::TextStyle labelLarge MEMBER labelLarge)
    Q_PROPERTY(orvane::TextStyle labelMedium MEMBER labelMedium)
    Q_PROPERTY(orvane::TextStyle labelSmall MEMBER labelSmall)

public:
    // The MEMBER entries above refer to these names; renaming a field means changing its entry
    // too.
    TextStyle displayLarge, displayMedium, displaySmall;
    TextStyle headlineLarge, headlineMedium, headlineSmall;
    TextStyle titleLarge, titleMedium, titleSmall;
    TextStyle bodyLarge, bodyMedium, bodySmall;
    TextStyle labelLarge, labelMedium, labelSmall;

    // The ramp holds copies of the palette's colours, so a changed palette needs a new call.
    static TypeRamp of(const AppV2Palette &palette);

    // Memberwise over the fifteen styles, so TextStyle must be comparable as well.
    friend bool operator==(const TypeRamp &, const TypeRamp &) = default;
};

} // namespace orvane
