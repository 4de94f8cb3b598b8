#pragma once

#include "shared/widgets/icons/glyph_item.h"

#include <QtQml/qqmlregistration.h>

namespace orvane::chat {

// The room page's line icons on a 24 × 24 grid: "pin", "folder", "list",
// "bell-off", "double-down", "arrow-down", "arrow-up".
class RoomGlyph : public orvane::GlyphItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit RoomGlyph(QQuickItem *parent = nullptr);

protected:
    double strokeOf(const QString &name) const override;
    void draw(QPainter *painter, const QString &name, const QColor &color) const override;
};

} // namespace orvane::chat
