#pragma once

#include "shared/widgets/icons/glyph_item.h"

#include <QtQml/qqmlregistration.h>

namespace orvane::chat {

// The chat's own two glyphs, drawn on a 24 × 24 grid scaled to the item:
// "forum" (two speech bubbles, the hall's mark) and "tune" (three sliders).
class ChatGlyph : public orvane::GlyphItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ChatGlyph(QQuickItem *parent = nullptr);

protected:
    double strokeOf(const QString &name) const override;
    void draw(QPainter *painter, const QString &name, const QColor &color) const override;
};

} // namespace orvane::chat
