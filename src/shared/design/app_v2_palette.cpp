/*
 * Resolves a colour table and an accent into a palette of roles. of() selects the table for a
 * brightness and fromVurire() converts it, scaling the card colour by the process-wide opacity
 * factor in force at that moment. A new factor shows only in palettes built afterwards, so it has
 * to be set before the rebuild.
 */
#include "shared/design/app_v2_palette.h"

#include <algorithm>

namespace orvane {
namespace {

double g_cardOpacity = 1.0;

// fromRgba keeps the top byte as alpha; the QColor constructor taking a QRgb would ignore it.
QColor argb(quint32 c)
{
    return QColor::fromRgba(c);
}

} // namespace

AppV2Palette AppV2Palette::fromVurire(const VurireColors &table, AccentPreset accent)
{
    const AccentTone &tone = accent.tone(table.brightness);
    QColor card = argb(table.card);
    // Multiplies the table's alpha instead of replacing it: alpha 0.8 at factor 0.5 gives 0.4.
    card.setAlphaF(float(card.alphaF() * g_cardOpacity));

    AppV2Palette p;
    p.brightness = table.brightness;
    p.background = argb(table.background);
    p.card = card;
    p.elevated = argb(table.elevated);
    p.fill = argb(table.fill);
    p.textPrimary = argb(table.textPrimary);
    p.textSecondary = argb(table.textSecondary);
    p.textTertiary = argb(table.textTertiary);
    p.divider = argb(table.divider);
    p.border = argb(table.border);
    p.accent = argb(tone.main);
    p.accentSoft = argb(tone.soft);
    p.success = argb(table.success);
    p.danger = argb(table.danger);
    p.warning = argb(table.warning);
    p.violet = argb(table.violet);
    // panel takes the scaled card colour, so it turns translucent together with the cards.
    p.panel = card;
    p.muted = p.textTertiary;
    p.ink = p.textPrimary;
    p.onAccent = argb(0xFFFFFFFF);
    p.inverse = p.textPrimary;
    p.onInverse = argb(table.onInverse);
    p.gold = argb(table.gold);
    p.accentPreset = accent;
    return p;
}

AppV2Palette AppV2Palette::of(Brightness brightness, AccentPreset accent)
{
    return fromVurire(VurireColors::resolve(brightness), accent);
}

std::array<QColor, 3> AppV2Palette::spriteColors() const
{
    const auto &g = accentPreset.tone(brightness).gradient;
    return {argb(g[0]), argb(g[1]), argb(g[2])};
}

QList<QColor> AppV2Palette::spriteColorList() const
{
    const auto c = spriteColors();
    return {c[0], c[1], c[2]};
}

double AppV2Palette::cardOpacity()
{
    return g_cardOpacity;
}

// Input outside the range is pulled in: 0.3 becomes 0.5 and 1.4 becomes 1.0.
void AppV2Palette::setCardOpacity(double factor)
{
    // NaN falls to the opaque end rather than poisoning every card colour.
    g_cardOpacity = factor == factor ? std::clamp(factor, 0.5, 1.0) : 1.0;
}

void AppV2Palette::applyCardOpacity(AmbientBackdropMode mode, double setting)
{
    setCardOpacity(mode == AmbientBackdropMode::off ? 1.0 : setting);
}

const AppV2Palette &AppV2Palette::light()
{
    static const AppV2Palette p = of(Brightness::light);
    return p;
}

const AppV2Palette &AppV2Palette::dark()
{
    static const AppV2Palette p = of(Brightness::dark);
    return p;
}

Observable<AppV2Palette> &AppV2Palette::current()
{
    // This may be the first use of light(), which fixes that palette's card opacity for the rest
    // of the run.
    static Observable<AppV2Palette> palette(light());
    return palette;
}

} // namespace orvane
