#pragma once

#include "features/chat/domain/chat_emoji.h"

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

namespace orvane::chat {

// How a sticker is drawn: the mascot in a mood with an accessory (the names
// OrvaneSprite takes).
struct StickerLook {
    QString mood;
    QString accessory;
};
StickerLook stickerLook(ChatSticker sticker);

// What the chat wallpaper draws for a preset, a brightness and the page's
// brightness: nothing at all, or a fill (one colour or a diagonal gradient;
// none for the plain preset, which shows the page behind), the doodle ink
// when the preset has one, and a white or black veil for the brightness.
struct BackdropLook {
    bool empty = false;
    QList<QColor> fill;
    std::optional<QColor> ink;
    QColor veil = Qt::transparent;
};
BackdropLook backdropLook(const QString &presetId, double brightness, bool dark, QColor pageBackground);

} // namespace orvane::chat
