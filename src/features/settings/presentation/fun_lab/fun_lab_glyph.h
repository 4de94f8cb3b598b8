#pragma once

#include "features/settings/presentation/appearance/appearance_glyph.h"

#include <QtQml/qqmlregistration.h>

namespace orvane::settings {

// The fun lab's row glyphs on the 24 × 24 grid: "pen", "ticket", "diamond",
// "speaker" and "vibration", besides the appearance glyphs ("restart",
// "check", …).
class FunLabGlyph : public orvane::settings::AppearanceGlyph {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FunLabGlyph(QQuickItem *parent = nullptr);

protected:
    double strokeOf(const QString &name) const override;
    void draw(QPainter *painter, const QString &name, const QColor &color) const override;
};

} // namespace orvane::settings
