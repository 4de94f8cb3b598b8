#pragma once

#include "shared/widgets/icons/glyph_item.h"

#include <QtQml/qqmlregistration.h>

namespace orvane::chat {

// The glyphs of voice messages and image sending, on a 24 × 24 grid scaled
// to the item: "mic", "mic-off", "lock", "lock-open", "chevron-up",
// "arrow-up", "play", "pause", "bin", "photos", "pen". Unknown names draw
// nothing.
class VoiceGlyph : public orvane::GlyphItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit VoiceGlyph(QQuickItem *parent = nullptr);

protected:
    double strokeOf(const QString &name) const override;
    void draw(QPainter *painter, const QString &name, const QColor &color) const override;
};

} // namespace orvane::chat
