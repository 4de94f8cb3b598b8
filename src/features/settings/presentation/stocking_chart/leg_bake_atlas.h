#pragma once

#include "features/settings/domain/cache_stocking_types.h"
#include "features/settings/presentation/stocking_chart/chart_metrics.h"
#include "features/settings/presentation/stocking_chart/leg_texture_baker.h"

namespace orvane {
class ClockTimer;
}

#include <QObject>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvane::settings {

// Everything that changes a leg texture, quantised: half logical pixels of the
// chart's size, half steps of the device ratio clamped to 1.5..3, whole
// percents of plumpness.
struct BakeCacheKey {
    int widthHalves = 0;
    int heightHalves = 0;
    int pixelRatioHalves = 0;
    bool isDark = false;
    StockingChartStyle style = StockingChartStyle::sunlit;
    StockingColorPreset preset = StockingColorPreset::black;
    int plumpnessPercent = 0;
    int legCount = 0;

    static BakeCacheKey make(QSizeF chartSize, double devicePixelRatio, bool dark, StockingChartStyle style,
                             StockingColorPreset preset, double plumpness, int legCount);
    // Equal in everything but the chart's size.
    bool sameLook(const BakeCacheKey &other) const;

    friend bool operator==(const BakeCacheKey &, const BakeCacheKey &) = default;
};
std::size_t qHash(const BakeCacheKey &key, std::size_t seed = 0);

// The baked legs of one look: max(legCount, 1) of them; leg i of a chart uses
// legs[i mod size].
struct LegBakeAtlas {
    BakeCacheKey key;
    std::vector<BakedLeg> legs;

    // Returns when every leg is baked (a worker of the chart calls it); the
    // legs are baked side by side on the global pool, the caller taking its
    // share. pixelRatio is the clamped ratio, plumpness the chart's own. Logs
    // once when any leg's images could not be allocated.
    static LegBakeAtlas bake(StockingColorPreset preset, const BakeCacheKey &key, const ChartMetrics &metrics,
                             bool dark, StockingChartStyle style, double pixelRatio, double plumpness);
    // Releases every image (each exactly once).
    void dispose();
    bool disposed() const { return m_disposed; }

private:
    bool m_disposed = false;
};

// The chart's atlas holder. ensure() answers at once with the atlas to draw
// (or none before the first bake) and, when the look or size changed, bakes
// the new one on a worker: at once for a new look, once the size has been
// still for 150 ms for a resize (the old atlas is drawn stretched meanwhile).
// A bake that an older key or a later request has overtaken is dropped. A
// replaced atlas is released after the next drawn frame (frameDrawn()), each
// exactly once, also when the holder goes first.
class LegAtlasCache : public QObject {
    Q_OBJECT

public:
    explicit LegAtlasCache(QObject *parent = nullptr);
    ~LegAtlasCache() override;

    struct Look {
        bool dark = false;
        StockingChartStyle style = StockingChartStyle::sunlit;
        StockingColorPreset preset = StockingColorPreset::black;
        double plumpness = 0.2;
    };
    // devicePixelRatio 0 stands for "not reported" and is taken as 2. A chart
    // without data bakes nothing.
    const LegBakeAtlas *ensure(const ChartMetrics &metrics, const Look &look, double devicePixelRatio);
    const LegBakeAtlas *current() const { return m_current.get(); }
    // Call after each frame that drew with the current atlas.
    void frameDrawn();

    // How many bakes were started and how many landed (for tests and benches).
    int bakesStarted() const { return m_bakesStarted; }
    int bakesLanded() const { return m_bakesLanded; }
    static constexpr int resizeSettleMs = 150;

    // Called with each atlas the holder releases, just before its images go
    // (a test hook: every atlas must come through here exactly once).
    void setReleaseObserver(std::function<void(const LegBakeAtlas *)> observer);

signals:
    // A new atlas landed: the legs should repaint.
    void atlasChanged();

private:
    void startBake();
    void land(std::uint64_t generation, std::shared_ptr<LegBakeAtlas> atlas);
    void retire(std::shared_ptr<LegBakeAtlas> atlas);
    void release(const std::shared_ptr<LegBakeAtlas> &atlas);

    std::shared_ptr<LegBakeAtlas> m_current;
    std::vector<std::shared_ptr<LegBakeAtlas>> m_retired;
    std::optional<BakeCacheKey> m_wanted;
    ChartMetrics m_wantedMetrics;
    Look m_wantedLook;
    double m_wantedRatio = 2;
    std::uint64_t m_generation = 0;
    std::unique_ptr<ClockTimer> m_settle; // on the process-wide Clock
    int m_bakesStarted = 0;
    int m_bakesLanded = 0;
    std::function<void(const LegBakeAtlas *)> m_releaseObserver;
};

} // namespace orvane::settings
