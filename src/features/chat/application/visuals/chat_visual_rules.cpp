/*
 * Turns chat state into plain drawing descriptions, so that the views only paint what they are
 * given. A sticker becomes a mascot mood and an accessory name through a fixed table. A wallpaper
 * preset, a brightness and the page colour become a fill, an ink and a veil. Neither function here
 * keeps state between calls.
 */
#include "features/chat/application/visuals/chat_visual_rules.h"

#include "core/providers/ui_providers.h"

#include <algorithm>
#include <cmath>

namespace orvane::chat {

StickerLook stickerLook(ChatSticker sticker)
{
    switch (sticker) {
    case ChatSticker::happy:
        return {"happy", "none"};
    case ChatSticker::love:
        return {"happy", "hearts"};
    case ChatSticker::cheer:
        return {"happy", "sparkles"};
    case ChatSticker::ok:
        return {"idle", "check"};
    case ChatSticker::laugh:
        return {"laugh", "none"};
    case ChatSticker::thanks:
        return {"happy", "rosette"};
    case ChatSticker::hello:
        return {"idle", "wave"};
    case ChatSticker::hug:
        return {"happy", "arms"};
    case ChatSticker::party:
        return {"laugh", "partyHat"};
    case ChatSticker::star:
        return {"surprised", "starEyes"};
    case ChatSticker::cool:
        return {"smirk", "sunglasses"};
    case ChatSticker::salute:
        return {"idle", "salute"};
    case ChatSticker::thinking:
        return {"thinking", "none"};
    case ChatSticker::question:
        return {"thinking", "questionMark"};
    case ChatSticker::surprised:
        return {"surprised", "none"};
    case ChatSticker::shy:
        return {"shy", "none"};
    case ChatSticker::smirk:
        return {"smirk", "none"};
    case ChatSticker::speechless:
        return {"speechless", "dots"};
    case ChatSticker::awkward:
        return {"idle", "sweat"};
    case ChatSticker::sorry:
        return {"sorry", "sweat"};
    case ChatSticker::sleepy:
        return {"sleepy", "none"};
    case ChatSticker::sad:
        return {"sad", "none"};
    case ChatSticker::cry:
        return {"sad", "tears"};
    case ChatSticker::angry:
        return {"angry", "anger"};
    }
    // The switch has no default, so a compiler that warns about unhandled enum values can point at
    // a sticker added without a look. A value that matches no case ends here.
    return {"idle", "none"};
}

BackdropLook backdropLook(const QString &presetId, double brightness, bool dark, QColor pageBackground)
{
    const ChatBackgroundPreset &preset = ChatBackgroundPreset::byId(presetId);
    // NaN would pass through std::clamp unchanged, so anything not finite counts as no adjustment.
    // A brightness of 0.5 becomes 0.2, while infinity becomes 0, not 0.2.
    const double b = std::isfinite(brightness) ? std::clamp(brightness, -0.2, 0.2) : 0.0;
    BackdropLook look;
    // Only a plain preset without a visible adjustment is empty. Plain with a brightness of 0.1
    // goes on, with no fill but with a white veil over the page.
    if (preset.isPlain && std::abs(b) < 0.0005) {
        look.empty = true;
        return look;
    }
    if (!preset.isPlain)
        look.fill = preset.colorsFor(pageBackground, dark);
    look.ink = preset.inkFor(dark);
    if (std::abs(b) > 0.0005) {
        QColor veil = b > 0 ? QColor(Qt::white) : QColor(Qt::black);
        // The size of the brightness is the veil's opacity: -0.1 gives black at alpha 0.1, so the
        // colours beneath stay mostly visible.
        veil.setAlphaF(float(std::min(std::abs(b), 0.2)));
        look.veil = veil;
    }
    return look;
}

} // namespace orvane::chat
