/*
 * Turns an app palette into the colours of one mascot frame, taking some as they are and blending
 * others toward white.
 */
#include "shared/design/sprite/sprite_colors.h"

#include "core/appearance/accent_preset.h"
#include "shared/design/app_v2_palette.h"

namespace orvane {

QColor mixColor(const QColor &a, const QColor &b, double t)
{
    // Works on 8-bit ARGB values, so alpha is blended too.
    return QColor::fromRgba(mixArgb(a.rgba(), b.rgba(), t));
}

SpriteColors SpriteColors::fromPalette(const AppV2Palette &p)
{
    SpriteColors c;
    c.body = p.spriteColors();
    // Face and ink are fixed, the same under every palette.
    c.face = QColor::fromRgba(0xFFFFFFFF);
    c.ink = QColor::fromRgba(0xFF241A2E);
    c.gold = p.gold;
    // At 0.45 a channel of 100 rises to about 170.
    c.star = mixColor(p.gold, Qt::white, 0.45);
    c.tear = mixColor(p.accentSoft, Qt::white, 0.28);
    c.blush = p.danger;
    c.anger = p.danger;
    c.badge = p.success;
    c.shadow = p.textPrimary;
    c.dim = p.textTertiary;
    return c;
}

} // namespace orvane
