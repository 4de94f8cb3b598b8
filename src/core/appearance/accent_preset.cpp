/*
 * Holds the table of accent presets and derives the tones each one needs for light and dark. A
 * preset is only an index into the table, from which its name, label and base colour are read.
 * tone() blends that base colour towards white or black on first request and caches the result per
 * preset and brightness.
 */
#include "core/appearance/accent_preset.h"

#include <QHash>
#include <cmath>
#include <memory>

namespace orvane {
namespace {

// Rows are found by the preset's numeric id, so their order must match the Id enumeration.
struct PresetRow {
    const char *id;
    const char *label;
    quint32 color;
};

// In display order; the order is also the enumeration order.
constexpr PresetRow kRows[AccentPreset::count] = {
    {"royal", "皇家紫", 0xFF5B3CF5}, {"sea", "宝蓝", 0xFF2F6BFF},        {"sky", "天青", 0xFF0088E0},
    {"mint", "青碧", 0xFF00A57C},    {"grass", "草绿", 0xFF1FA34F},      {"lime", "橄榄", 0xFF5E9A00},
    {"amber", "橙", 0xFFF27A00},     {"coral", "朱红", 0xFFF03A2E},      {"rose", "玫红", 0xFFF0285A},
    {"pink", "桃粉", 0xFFE02E92},    {"amethyst", "紫罗兰", 0xFFA24BD6}, {"graphite", "石墨", 0xFF2A2D36},
};

constexpr quint32 kWhite = 0xFFFFFFFF;
constexpr quint32 kBlack = 0xFF000000;
constexpr quint32 kGraphiteDarkMain = 0xFFB9BECA;

// A dark main colour is lifted 14% towards white, so royal's 0xFF5B3CF5 becomes 0xFF7257F6;
// graphite takes a fixed light grey instead. Soft and gradient follow from the main colour, not
// from the base.
AccentTone derive(AccentPreset p, Brightness b)
{
    AccentTone t;
    if (b == Brightness::light)
        t.main = p.color();
    else
        t.main = p.id() == AccentPreset::graphite ? kGraphiteDarkMain : mixArgb(p.color(), kWhite, 0.14);
    t.soft = b == Brightness::light ? mixArgb(t.main, kWhite, 0.42) : mixArgb(t.main, kBlack, 0.35);
    t.gradient = {mixArgb(t.main, kBlack, 0.18), t.main, mixArgb(t.main, kWhite, 0.22)};
    return t;
}

} // namespace

QString brightnessName(Brightness b)
{
    return b == Brightness::light ? QStringLiteral("light") : QStringLiteral("dark");
}

// Blends each 8-bit channel, alpha included: t = 0 gives a, t = 1 gives b. Opaque black and white
// at 0.5 give 127.5 per colour channel, rounded to 128, so 0xFF808080.
quint32 mixArgb(quint32 a, quint32 b, double t)
{
    quint32 out = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const double x = double((a >> shift) & 0xFF) / 255.0;
        const double y = double((b >> shift) & 0xFF) / 255.0;
        const double v = x + (y - x) * t;
        const quint32 c = quint32(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
        out |= c << shift;
    }
    return out;
}

QString AccentPreset::name() const
{
    return QString::fromLatin1(kRows[m_id].id);
}
QString AccentPreset::label() const
{
    return QString::fromUtf8(kRows[m_id].label);
}
quint32 AccentPreset::color() const
{
    return kRows[m_id].color;
}

AccentPreset AccentPreset::fromId(const std::optional<QString> &id)
{
    // The match is exact and case-sensitive; an absent or unknown id falls through to royal.
    if (id) {
        for (int i = 0; i < count; ++i) {
            if (*id == QLatin1String(kRows[i].id))
                return AccentPreset(Id(i));
        }
    }
    return AccentPreset(royal);
}

const std::array<AccentPreset, AccentPreset::count> &AccentPreset::values()
{
    static const std::array<AccentPreset, count> all = [] {
        std::array<AccentPreset, count> a;
        for (int i = 0; i < count; ++i)
            a[i] = AccentPreset(Id(i));
        return a;
    }();
    return all;
}

const AccentTone &AccentPreset::tone(Brightness brightness) const
{
    // Keyed "<id>|<brightness>"; at most 24 entries, never cleared.
    static QHash<QString, std::shared_ptr<const AccentTone>> cache;
    const QString key = name() + QLatin1Char('|') + brightnessName(brightness);
    auto it = cache.constFind(key);
    if (it == cache.constEnd())
        it = cache.insert(key, std::make_shared<const AccentTone>(derive(*this, brightness)));
    // The tone lives behind a shared pointer, so the returned reference stays valid when a later
    // insert makes the hash move its entries.
    return *it.value();
}

} // namespace orvane
