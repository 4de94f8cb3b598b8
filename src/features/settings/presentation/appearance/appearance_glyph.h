#pragma once

#include "shared/widgets/icons/glyph_item.h"

#include <QtQml/qqmlregistration.h>

namespace orvane::settings {

// The appearance page's glyphs on a 24 × 24 grid scaled to the item:
// "brightness-auto", "light-mode", "dark-mode", "night-light", "bedtime",
// "sun", "reaction", "restart" and "check". Unknown names draw nothing.
class AppearanceGlyph : public orvane::GlyphItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit AppearanceGlyph(QQuickItem *parent = nullptr);

protected:
    double strokeOf(const QString &name) const override;
    void draw(QPainter *painter, const QString &name, const QColor &color) const override;
};

} // namespace orvane::settings
