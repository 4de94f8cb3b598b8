#pragma once

#include "features/attachments/api/attachment_models.h"

#include <QRgb>
#include <QString>
#include <array>
#include <cstddef>
#include <optional>

namespace orvane::settings {

// The two skin looks of the storage chart's legs, in display order.
enum class StockingChartStyle { porcelain, sunlit };
// The nine stocking colours, in display order.
enum class StockingColorPreset { black, opaqueBlack, glossyNude, white, burgundy, navy, violet, caramel, sakura };

inline constexpr std::array<StockingChartStyle, 2> allStockingChartStyles{StockingChartStyle::porcelain,
                                                                          StockingChartStyle::sunlit};
inline constexpr std::array<StockingColorPreset, 9> allStockingColorPresets{
    StockingColorPreset::black,  StockingColorPreset::opaqueBlack, StockingColorPreset::glossyNude,
    StockingColorPreset::white,  StockingColorPreset::burgundy,    StockingColorPreset::navy,
    StockingColorPreset::violet, StockingColorPreset::caramel,     StockingColorPreset::sakura};

// "porcelain" / "sunlit"; "清透水光" / "午后窗光"; the fun lab's swatch.
QString stockingChartStyleId(StockingChartStyle style);
QString stockingChartStyleLabel(StockingChartStyle style);
QRgb stockingChartStyleSkinTone(StockingChartStyle style);
// Any other id, or none, is sunlit.
StockingChartStyle stockingChartStyleFromId(const std::optional<QString> &id);

// "black", "opaque_black", …; "魅影黑丝", …; the swatch colour.
QString stockingColorPresetId(StockingColorPreset preset);
QString stockingColorPresetLabel(StockingColorPreset preset);
QRgb stockingColorPresetColor(StockingColorPreset preset);
// Any other id, or none, is black.
StockingColorPreset stockingColorPresetFromId(const std::optional<QString> &id);

// The user's chart settings. Plumpness is kept sanitised (finite, 0..1) by
// copyWith; two values are equal when they agree in the flags and looks and
// in plumpness to the thousandth (see plumpnessBucket).
struct CacheStockingSettings {
    bool enabled = false;
    StockingChartStyle skinStyle = StockingChartStyle::sunlit;
    StockingColorPreset stockingColor = StockingColorPreset::black;
    double plumpness = 0.2;

    struct Change {
        std::optional<bool> enabled;
        std::optional<StockingChartStyle> skinStyle;
        std::optional<StockingColorPreset> stockingColor;
        std::optional<double> plumpness;
    };
    CacheStockingSettings copyWith(const Change &change) const;

    // round(clamp(p, 0, 1) × 1000), 200 for a value that is not finite.
    static int plumpnessBucket(double plumpness);
    // A non-finite value is 0.2, any other is clamped to 0..1.
    static double sanitizePlumpness(double plumpness);

    friend bool operator==(const CacheStockingSettings &a, const CacheStockingSettings &b);
};
std::size_t qHash(const CacheStockingSettings &settings, std::size_t seed = 0);

// How a stocking colour is drawn: the baker's and the painter's material.
struct StockingColorSpec {
    QRgb skinTint;
    QRgb faceColor;
    QRgb edgeColor;
    QRgb highlight;
    QRgb rimLight;
    QRgb bandColor;
    QRgb bandHighlight;
    QRgb lineColor;
    QRgb strapColor;
    QRgb strapHighlight;
    double density;
    double edgeExponent;
    double tintStrength;
    double glossStrength;
    bool isOpaque;
    bool isGlossy;
    bool isLight;

    // dark: the palette is dark; sunlit: the skin style is sunlit.
    static StockingColorSpec of(StockingColorPreset preset, bool dark, bool sunlit);
};

// One leg of the chart, as the storage page hands it over.
struct CacheStockingDatum {
    std::optional<CachedAttachmentCategory> category;
    std::optional<QString> key; // an explicit identity (a cloud source group)
    QString label;
    std::optional<QString> detailLabel;
    qint64 bytes = 0;
    int fileCount = 0;
    QRgb color = 0xFF000000;
    bool tappable = false;

    // key when set, else the category's name ("image", …), else label.
    QString keyId() const;

    friend bool operator==(const CacheStockingDatum &, const CacheStockingDatum &) = default;
};

// "image", "thumbnail", "voice", "video", "file", "other".
QString cachedAttachmentCategoryName(CachedAttachmentCategory category);

} // namespace orvane::settings
