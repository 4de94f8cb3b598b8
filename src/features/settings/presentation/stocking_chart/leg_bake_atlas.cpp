/*
 * Turns the chart's size, look and device ratio into a quantised key and keeps the leg textures
 * baked for it. ensure() compares that key with the drawn one and the last wanted one, then starts
 * a bake at once or restarts the settle timer. The bake runs on worker threads from copied inputs,
 * and its result comes back through a watcher to land(), which takes it only while its generation
 * and key still match. A replaced atlas waits in m_retired until frameDrawn(). The cache's members
 * have no lock, so they belong to the thread the object lives on.
 */
#include "features/settings/presentation/stocking_chart/leg_bake_atlas.h"

#include "core/time/clock.h"
#include "features/settings/presentation/stocking_chart/leg_poses.h"

#include <QFutureWatcher>
#include <QHashFunctions>
#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>
#include <exception>
#include <numeric>

Q_LOGGING_CATEGORY(lcStockingBake, "orvane.settings.stocking")

namespace orvane::settings {

namespace {

// The ratio a bake uses: 0 (or anything unusable) is "not reported", taken
// as 2; the rest is clamped to 1.5..3.
double bakeRatio(double devicePixelRatio)
{
    if (!std::isfinite(devicePixelRatio) || devicePixelRatio <= 0)
        devicePixelRatio = 2;
    return std::clamp(devicePixelRatio, 1.5, 3.0);
}

int roundHalves(double value)
{
    // A width of 100.3 gives 201 (200.6 rounded). NaN and infinity become 0 because lround has no
    // defined result for them.
    return std::isfinite(value) ? int(std::lround(value * 2)) : 0;
}

} // namespace

BakeCacheKey BakeCacheKey::make(QSizeF chartSize, double devicePixelRatio, bool dark, StockingChartStyle style,
                                StockingColorPreset preset, double plumpness, int legCount)
{
    // NaN would pass through std::clamp unchanged, so it is replaced first.
    const double p = std::isfinite(plumpness) ? std::clamp(plumpness, 0.0, 1.0) : 0.2;
    BakeCacheKey key;
    key.widthHalves = roundHalves(chartSize.width());
    key.heightHalves = roundHalves(chartSize.height());
    // Ratios of 2.5 and 2.6 both give 5 and share one key, so the one asked for first sets the
    // resolution of the atlas they share.
    key.pixelRatioHalves = int(std::lround(bakeRatio(devicePixelRatio) * 2));
    key.isDark = dark;
    key.style = style;
    key.preset = preset;
    key.plumpnessPercent = int(std::lround(p * 100));
    key.legCount = legCount;
    return key;
}

bool BakeCacheKey::sameLook(const BakeCacheKey &other) const
{
    // A field added to the key belongs here too, unless it is part of the size: otherwise ensure()
    // takes its change for a resize and delays the bake.
    return pixelRatioHalves == other.pixelRatioHalves && isDark == other.isDark && style == other.style &&
           preset == other.preset && plumpnessPercent == other.plumpnessPercent && legCount == other.legCount;
}

std::size_t qHash(const BakeCacheKey &key, std::size_t seed)
{
    // Covers the same eight fields that operator== compares, so equal keys hash alike.
    return qHashMulti(seed, key.widthHalves, key.heightHalves, key.pixelRatioHalves, key.isDark, int(key.style),
                      int(key.preset), key.plumpnessPercent, key.legCount);
}

LegBakeAtlas LegBakeAtlas::bake(StockingColorPreset preset, const BakeCacheKey &key, const ChartMetrics &metrics,
                                bool dark, StockingChartStyle style, double pixelRatio, double plumpness)
{
    const LegTextureBaker baker(dark, style, preset);
    LegBakeAtlas atlas;
    atlas.key = key;
    // At least one leg, so that picking legs[i mod size] has no zero divisor.
    const int count = std::max(key.legCount, 1);
    // Each leg is baked from its own index alone, so the legs share the pool's
    // threads; the caller waits for all of them (and works on some itself).
    QList<int> indices(count);
    std::iota(indices.begin(), indices.end(), 0);
    // The lambda borrows baker and metrics by reference, which holds because blockingMapped
    // returns only after the last call. Several threads use the one baker at once, so bakeLeg must
    // not change shared state.
    const QList<BakedLeg> legs = QtConcurrent::blockingMapped(indices, [&](int i) {
        const LegPose pose = poseFor(i, metrics.paired, plumpness);
        // In a paired chart the odd legs (1, 3, 5) mirror the even ones.
        const bool mirrored = metrics.paired && i % 2 == 1;
        return baker.bakeLeg(mirrored, pose, pixelRatio, metrics.legLength, metrics.legWidth);
    });
    atlas.legs.assign(legs.begin(), legs.end());
    const int failed =
        int(std::count_if(atlas.legs.begin(), atlas.legs.end(), [](const BakedLeg &leg) { return !leg.valid(); }));
    if (failed > 0)
        qCWarning(lcStockingBake).nospace()
            << "could not allocate the textures of " << failed << " of " << count << " chart legs (" << metrics.legWidth
            << " x " << metrics.legLength << " at ratio " << pixelRatio << "); they are drawn flat";
    return atlas;
}

void LegBakeAtlas::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    // The legs stay in the vector with null images, so its size still holds; pixels go once no
    // other QImage shares them.
    for (BakedLeg &leg : legs) {
        leg.skinImage = QImage();
        leg.stockingImage = QImage();
    }
}

LegAtlasCache::LegAtlasCache(QObject *parent) : QObject(parent), m_settle(Clock::instance().createTimer())
{
    m_settle->setSingleShot(true);
    m_settle->setCallback([this] {
        // The wanted atlas may already be the drawn one, and then there is nothing to bake.
        if (m_wanted && !(m_current && m_current->key == *m_wanted))
            startBake();
    });
}

LegAtlasCache::~LegAtlasCache()
{
    // Watchers of bakes still running are children and go with us: their
    // results are dropped with the future, never landed.
    ++m_generation;
    m_settle->stop();
    if (m_current) {
        release(m_current);
        m_current.reset();
    }
    // The list is emptied before the releases, so an observer that calls back into the cache finds
    // nothing to release twice.
    auto retired = std::move(m_retired);
    m_retired.clear();
    for (const auto &atlas : retired)
        release(atlas);
}

void LegAtlasCache::setReleaseObserver(std::function<void(const LegBakeAtlas *)> observer)
{
    m_releaseObserver = std::move(observer);
}

const LegBakeAtlas *LegAtlasCache::ensure(const ChartMetrics &metrics, const Look &look, double devicePixelRatio)
{
    // A chart without data shows an empty box and bakes nothing.
    if (metrics.count <= 0)
        return m_current.get();
    const double ratio = bakeRatio(devicePixelRatio);
    const BakeCacheKey key =
        BakeCacheKey::make(metrics.size, ratio, look.dark, look.style, look.preset, look.plumpness, metrics.count);
    if (m_current && m_current->key == key) {
        if (m_wanted && *m_wanted != key) {
            // Back to what is already drawn: whatever was pending is moot.
            m_settle->stop();
            // Makes a bake still running stale. If its key is wanted again later, a new bake is
            // started and only that one can land.
            ++m_generation;
        }
        m_wanted = key;
        return m_current.get();
    }
    if (m_wanted && *m_wanted == key)
        return m_current.get(); // already baking or waiting for the size to settle

    // Only the size changed, against what is drawn or what was last asked for
    // (a new look still baking): wait for the size to settle.
    const bool resizeOnly = m_current && (m_current->key.sameLook(key) || (m_wanted && m_wanted->sameLook(key)));
    m_wanted = key;
    // Kept because the bake may start later, from the timer, when the arguments of this call are
    // gone.
    m_wantedMetrics = metrics;
    m_wantedLook = look;
    m_wantedRatio = ratio;
    if (!resizeOnly) {
        m_settle->stop();
        startBake();
    } else {
        m_settle->start(resizeSettleMs); // restarts: the size must be still for resizeSettleMs
    }
    return m_current.get();
}

void LegAtlasCache::frameDrawn()
{
    auto retired = std::move(m_retired);
    m_retired.clear();
    for (const auto &atlas : retired)
        release(atlas);
}

void LegAtlasCache::startBake()
{
    if (!m_wanted)
        return;
    ++m_bakesStarted;
    // Each start outdates the bakes before it; they run on, but land() drops them.
    const std::uint64_t generation = ++m_generation;
    const BakeCacheKey key = *m_wanted;
    const ChartMetrics metrics = m_wantedMetrics;
    const Look look = m_wantedLook;
    const double ratio = m_wantedRatio;

    auto *watcher = new QFutureWatcher<std::shared_ptr<LegBakeAtlas>>(this);
    // Connected before setFuture() so that a quick bake's finished signal is not missed. With this
    // object as context, the handler runs on its thread.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        std::shared_ptr<LegBakeAtlas> atlas = watcher->future().result();
        watcher->deleteLater();
        land(generation, std::move(atlas));
    });
    watcher->setFuture(QtConcurrent::run([key, metrics, look, ratio]() -> std::shared_ptr<LegBakeAtlas> {
        // An exception that left the worker would be thrown again by result() in the finished
        // handler, so it is turned into a null atlas here.
        try {
            return std::make_shared<LegBakeAtlas>(
                LegBakeAtlas::bake(look.preset, key, metrics, look.dark, look.style, ratio, look.plumpness));
        } catch (const std::exception &error) {
            qCWarning(lcStockingBake) << "chart leg bake failed:" << error.what();
        } catch (...) {
            qCWarning(lcStockingBake) << "chart leg bake failed";
        }
        return nullptr;
    }));
}

void LegAtlasCache::land(std::uint64_t generation, std::shared_ptr<LegBakeAtlas> atlas)
{
    // After a failed bake the old atlas stays and m_wanted keeps the key, so ensure() does not
    // start the same bake again on each call.
    if (!atlas)
        return;
    if (generation != m_generation || !m_wanted || atlas->key != *m_wanted) {
        release(atlas); // overtaken, or its key is no longer wanted
        return;
    }
    ++m_bakesLanded;
    // Retired, not released: the pointer ensure() gave out may be in use until the next frame is
    // drawn. An overtaken atlas was not handed out and can go at once.
    if (m_current)
        retire(std::move(m_current));
    m_current = std::move(atlas);
    emit atlasChanged();
}

void LegAtlasCache::retire(std::shared_ptr<LegBakeAtlas> atlas)
{
    m_retired.push_back(std::move(atlas));
}

void LegAtlasCache::release(const std::shared_ptr<LegBakeAtlas> &atlas)
{
    if (!atlas)
        return;
    if (m_releaseObserver)
        m_releaseObserver(atlas.get());
    atlas->dispose();
}

} // namespace orvane::settings
