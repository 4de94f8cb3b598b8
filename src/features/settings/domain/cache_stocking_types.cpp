/*
 * Maps the chart's looks to stored ids, labels and swatches, normalises the user's chart settings,
 * and picks the drawing material for a stocking colour. The tables are indexed by enum value, and
 * the lookup by id scans the enum arrays through the same tables, so enum, array and table must
 * change together. Equality and hashing of the settings share one rounding of plumpness. The
 * material depends on nothing but the preset, the palette and the skin style.
 */
#include "features/settings/domain/cache_stocking_types.h"

#include <QHashFunctions>
#include <algorithm>
#include <cmath>

namespace orvane::settings {

namespace {

// One look of a table: its stored id, its label and its swatch.
struct LookRow {
    const char *id;
    const char *label;
    QRgb swatch;
};

// Rows stand in the order of StockingChartStyle. stockingChartStyleFromId matches these ids, so a
// renamed id makes a value stored under the old one fall back to sunlit.
constexpr LookRow kStyles[] = {
    {"porcelain", "清透水光", 0xFFF6E0DB},
    {"sunlit", "午后窗光", 0xFFEDC6B0},
};

// Rows stand in the order of StockingColorPreset: white has the value 3 and finds kPresets[3]. An
// enumerator inserted without a row at the same place would shift the looks after it. The swatches
// are 0xAARRGGBB with full alpha.
constexpr LookRow kPresets[] = {
    {"black", "魅影黑丝", 0xFF342828},       {"opaque_black", "纯黑裤袜", 0xFF23222A},
    {"glossy_nude", "油亮肉丝", 0xFFE7BEA6}, {"white", "雪雾白丝", 0xFFF4F0F7},
    {"burgundy", "勃艮第酒红", 0xFF9C223B},  {"navy", "深海绀蓝", 0xFF264591},
    {"violet", "微醺紫罗兰", 0xFF7736A3},    {"caramel", "焦糖可可", 0xFFA85B31},
    {"sakura", "樱花粉丝", 0xFFF0739D},
};

// The index is not checked, so the argument must be a named enumerator. Overloading on the enum
// type lets lookFromId serve both tables.
const LookRow &row(StockingChartStyle style)
{
    return kStyles[static_cast<int>(style)];
}

const LookRow &row(StockingColorPreset preset)
{
    return kPresets[static_cast<int>(preset)];
}

// The five coloured stockings share one shape: their own colours, density and
// edge exponent, a light skin tint and all three flags off.
struct ColouredRow {
    // These ten colours keep the order of the first ten fields of StockingColorSpec.
    QRgb skinTint, faceColor, edgeColor, highlight, rimLight, bandColor, bandHighlight, lineColor, strapColor,
        strapHighlight;
    // Gloss has two entries where the spec has one, because it is the one value of these rows that
    // depends on the palette.
    double density, edgeExponent, tintStrength, glossLight, glossDark;
};

constexpr ColouredRow kBurgundy{0xFFF5C2CC, 0xFFB8304C, 0xFF630F24, 0xFFFFD9E0, 0xFFF2B6C2,
                                0xFF6B1229, 0xFFCC546C, 0xFF590E20, 0xFF631126, 0xFFC95A70,
                                0.19,       2.15,       0.22,       0.11,       0.13};
constexpr ColouredRow kNavy{0xFFCDDDF7, 0xFF3759B0, 0xFF162A6E, 0xFFE0EAFF, 0xFFC2D4FA,
                            0xFF1C3278, 0xFF6380CF, 0xFF152763, 0xFF1B3073, 0xFF6D88D1,
                            0.21,       2.1,        0.22,       0.11,       0.13};
constexpr ColouredRow kViolet{0xFFE7CBF7, 0xFF8C45BD, 0xFF45176E, 0xFFF3E0FF, 0xFFE1C4F5,
                              0xFF4D1C7A, 0xFFA76AD1, 0xFF3E1466, 0xFF491A73, 0xFFAB70D4,
                              0.2,        2.12,       0.22,       0.11,       0.13};
constexpr ColouredRow kCaramel{0xFFF8D8BC, 0xFFC4713E, 0xFF703413, 0xFFFFE7D0, 0xFFF3D1B4,
                               0xFF753918, 0xFFD68D5E, 0xFF662E11, 0xFF6E3516, 0xFFD48D60,
                               0.18,       2.16,       0.22,       0.12,       0.13};
constexpr ColouredRow kSakura{0xFFFFD4E3, 0xFFF778A4, 0xFFBF386C, 0xFFFFECF2, 0xFFFFD0E0,
                              0xFFC23D70, 0xFFFF9EC0, 0xFFAD3161, 0xFFBC3A6C, 0xFFFFA3C3,
                              0.17,       2.15,       0.18,       0.12,       0.14};

// Values reach StockingColorSpec by position, so swapping two fields of the same type there would
// still compile and mix up the colours. kBurgundy yields a gloss of 0.13 for a dark palette and
// 0.11 otherwise.
StockingColorSpec coloured(const ColouredRow &r, bool dark)
{
    return {r.skinTint,
            r.faceColor,
            r.edgeColor,
            r.highlight,
            r.rimLight,
            r.bandColor,
            r.bandHighlight,
            r.lineColor,
            r.strapColor,
            r.strapHighlight,
            r.density,
            r.edgeExponent,
            r.tintStrength,
            dark ? r.glossDark : r.glossLight,
            false,
            false,
            false};
}

// The member of all whose id is id; fallback for none or any other id.
template <typename Look, std::size_t N>
Look lookFromId(const std::array<Look, N> &all, const std::optional<QString> &id, Look fallback)
{
    if (id) {
        for (Look look : all) {
            // The match is exact and case-sensitive: "opaque_black" is found, while "opaqueBlack"
            // ends at the fallback.
            if (*id == QLatin1String(row(look).id))
                return look;
        }
    }
    return fallback;
}

} // namespace

QString stockingChartStyleId(StockingChartStyle style)
{
    return QString::fromLatin1(row(style).id);
}

QString stockingChartStyleLabel(StockingChartStyle style)
{
    // Labels hold Chinese text and need UTF-8 decoding; the ids are plain ASCII, so Latin-1 is
    // enough for them.
    return QString::fromUtf8(row(style).label);
}

QRgb stockingChartStyleSkinTone(StockingChartStyle style)
{
    return row(style).swatch;
}

StockingChartStyle stockingChartStyleFromId(const std::optional<QString> &id)
{
    return lookFromId(allStockingChartStyles, id, StockingChartStyle::sunlit);
}

QString stockingColorPresetId(StockingColorPreset preset)
{
    return QString::fromLatin1(row(preset).id);
}

QString stockingColorPresetLabel(StockingColorPreset preset)
{
    return QString::fromUtf8(row(preset).label);
}

QRgb stockingColorPresetColor(StockingColorPreset preset)
{
    return row(preset).swatch;
}

StockingColorPreset stockingColorPresetFromId(const std::optional<QString> &id)
{
    return lookFromId(allStockingColorPresets, id, StockingColorPreset::black);
}

CacheStockingSettings CacheStockingSettings::copyWith(const Change &change) const
{
    CacheStockingSettings next = *this;
    // The test asks whether a change is present, not what it holds, so an explicit false still
    // switches the chart off.
    if (change.enabled)
        next.enabled = *change.enabled;
    if (change.skinStyle)
        next.skinStyle = *change.skinStyle;
    if (change.stockingColor)
        next.stockingColor = *change.stockingColor;
    // Runs even when the change has no plumpness, so an out-of-range value assigned directly to
    // the field is corrected by the next copy.
    next.plumpness = sanitizePlumpness(change.plumpness.value_or(plumpness));
    return next;
}

int CacheStockingSettings::plumpnessBucket(double plumpness)
{
    // Must come before the clamp: NaN would pass through it, and converting NaN to int is
    // undefined. 200 is the bucket of 0.2, the value sanitizePlumpness substitutes, so sanitising
    // does not move a value to another bucket.
    if (!std::isfinite(plumpness))
        return 200;
    // Clamping first keeps the result within 0..1000. 0.1234 becomes 123.4 and then bucket 123;
    // 1.7 becomes bucket 1000.
    return static_cast<int>(std::round(std::clamp(plumpness, 0.0, 1.0) * 1000));
}

double CacheStockingSettings::sanitizePlumpness(double plumpness)
{
    // Infinity also takes the default here instead of being clamped to 1.
    if (!std::isfinite(plumpness))
        return 0.2;
    return std::clamp(plumpness, 0.0, 1.0);
}

bool operator==(const CacheStockingSettings &a, const CacheStockingSettings &b)
{
    // Comparing buckets instead of a difference keeps equality transitive. 0.2001 and 0.2004 both
    // fall in bucket 200 and are equal; 0.2004 and 0.2006 fall in 200 and 201 and are not, though
    // they lie closer together.
    return a.enabled == b.enabled && a.skinStyle == b.skinStyle && a.stockingColor == b.stockingColor &&
           CacheStockingSettings::plumpnessBucket(a.plumpness) == CacheStockingSettings::plumpnessBucket(b.plumpness);
}

std::size_t qHash(const CacheStockingSettings &settings, std::size_t seed)
{
    // Hashes the bucket, not the raw plumpness, because values that compare equal must have equal
    // hashes.
    return qHashMulti(seed, settings.enabled, static_cast<int>(settings.skinStyle),
                      static_cast<int>(settings.stockingColor),
                      CacheStockingSettings::plumpnessBucket(settings.plumpness));
}

StockingColorSpec StockingColorSpec::of(StockingColorPreset preset, bool dark, bool sunlit)
{
    // Each braced list fills the spec by position: ten colours, four numbers, then isOpaque,
    // isGlossy and isLight. There is no default case, so compilers that check enum switches can
    // point out a preset added without a material.
    switch (preset) {
    case StockingColorPreset::black:
        // Sheer: the skin under it picks the base colours.
        return {sunlit ? 0xFFD9C7BE : 0xFFD5C6C3,
                sunlit ? 0xFF473532 : 0xFF403235,
                0xFF1A1214,
                sunlit ? 0xFFF6E2D6 : 0xFFF3E2DC,
                0xFFE6D9DD,
                0xFF2B1F22,
                0xFF846B6E,
                0xFF24191D,
                0xFF23191D,
                0xFF705F67,
                0.28,
                1.82,
                0.34,
                dark ? 0.15 : 0.14,
                false,
                false,
                false};
    // The skin style plays no part here: full density and zero tint go with isOpaque, and the
    // palette alone shifts the colours.
    case StockingColorPreset::opaqueBlack:
        return {0xFFFFFFFF,
                dark ? 0xFF34323F : 0xFF2E2C37,
                dark ? 0xFF1C1B23 : 0xFF17161D,
                dark ? 0xFF535061 : 0xFF494655,
                dark ? 0xFF43404F : 0xFF3B3846,
                dark ? 0xFF212029 : 0xFF1B1A22,
                dark ? 0xFF383644 : 0xFF312F3B,
                dark ? 0xFF423F4E : 0xFF141319,
                dark ? 0xFF22212A : 0xFF1A1920,
                dark ? 0xFF363442 : 0xFF2C2A35,
                1.0,
                1.0,
                0,
                0,
                true,
                false,
                false};
    // The skin style picks the tint, face and edge colours, while the palette changes only the
    // gloss, 0.5 when dark and 0.56 otherwise.
    case StockingColorPreset::glossyNude:
        return {sunlit ? 0xFFF7DEC9 : 0xFFF9E1D5,
                sunlit ? 0xFFDFAA8E : 0xFFE3B19D,
                sunlit ? 0xFF9F6B56 : 0xFFA7766A,
                0xFFFFF8F2,
                0xFFFFEFE6,
                0xFFBC8A75,
                0xFFFEE5D6,
                0xFF9E7266,
                0xFFB78874,
                0xFFFFEAD9,
                0.17,
                1.72,
                0.24,
                dark ? 0.5 : 0.56,
                false,
                true,
                false};
    // The palette changes the face, edge, line and strap colours and the gloss; sunlit is ignored.
    case StockingColorPreset::white:
        return {0xFFFFFFFF,
                dark ? 0xFFF2EFF7 : 0xFFF8F5FB,
                dark ? 0xFFFAF8FE : 0xFFFFFFFF,
                0xFFFFFFFF,
                0xFFFFFFFF,
                0xFFD0C7DA,
                0xFFFFFFFF,
                dark ? 0xFF8E869E : 0xFFA297B0,
                dark ? 0xFFE0DAE9 : 0xFFD5CEDF,
                0xFFFFFFFF,
                0.48,
                1.42,
                0,
                dark ? 0.15 : 0.18,
                false,
                false,
                true};
    // The five coloured presets do not take sunlit, so they look the same on both skins.
    case StockingColorPreset::burgundy:
        return coloured(kBurgundy, dark);
    case StockingColorPreset::navy:
        return coloured(kNavy, dark);
    case StockingColorPreset::violet:
        return coloured(kViolet, dark);
    case StockingColorPreset::caramel:
        return coloured(kCaramel, dark);
    case StockingColorPreset::sakura:
        return coloured(kSakura, dark);
    }
    // Reached only by a value outside the enum. The recursion ends after one step, because the
    // black case returns directly.
    return of(StockingColorPreset::black, dark, sunlit);
}

// The explicit key goes first so that legs sharing a category, or having none, can still be told
// apart. A leg with no key and the category image gets "image" whatever its label says.
QString CacheStockingDatum::keyId() const
{
    if (key)
        return *key;
    if (category)
        return cachedAttachmentCategoryName(*category);
    return label;
}

QString cachedAttachmentCategoryName(CachedAttachmentCategory category)
{
    switch (category) {
    case CachedAttachmentCategory::image:
        return QStringLiteral("image");
    case CachedAttachmentCategory::thumbnail:
        return QStringLiteral("thumbnail");
    case CachedAttachmentCategory::voice:
        return QStringLiteral("voice");
    case CachedAttachmentCategory::video:
        return QStringLiteral("video");
    case CachedAttachmentCategory::file:
        return QStringLiteral("file");
    case CachedAttachmentCategory::other:
        return QStringLiteral("other");
    }
    return QStringLiteral("other");
}

} // namespace orvane::settings
