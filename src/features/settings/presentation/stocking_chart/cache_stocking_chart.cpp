/*
 * Builds the chart's child items, keeps them laid out, and decides when they repaint and what
 * drives their motion. Input, look, theme, width and pixel ratio lead to relayout(), which
 * computes the metrics and asks for the atlas; refreshLegs() and refreshAxes() then compare a
 * fresh layer description with the last one and repaint on a difference. Levels run on an
 * animation controller, while the rig is stepped by either the frame ticker or the idle timer.
 * create() must run before most of this, and m_disposing silences the callbacks during teardown.
 */
#include "features/settings/presentation/stocking_chart/cache_stocking_chart.h"

#include "core/time/clock.h"
#include "features/attachments/api/attachment_models.h"
#include "features/settings/presentation/stocking_chart/chart_parts.h"
#include "shared/design/motion/ambient_motion.h"
#include "shared/design/motion/animation_controller.h"
#include "shared/design/motion/app_foreground.h"
#include "shared/design/motion/frame_ticker.h"
#include "shared/design/motion/spring_curve.h"
#include "shared/design/ornaments/theme_palette.h"

#include <QAccessible>
#include <QCursor>
#include <QPainter>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>

namespace orvane::settings {

namespace {

constexpr qint64 kRiseMs = 780;
constexpr qint64 kMoveMs = 540;
// Must agree with the fixed 0.05 s step in onIdleTimerTick(), or the idle motion runs at the wrong
// speed.
constexpr qint64 kIdleIntervalMs = 50;
constexpr double kUnboundedWidth = 320;

bool springActive(const LegSpring &s)
{
    return s.active();
}

} // namespace

CacheStockingChart::CacheStockingChart(QQuickItem *parent)
    : QQuickItem(parent), m_rig(std::make_unique<LegRig>(0)), m_levels(std::make_unique<AnimationController>(kRiseMs)),
      m_atlas(std::make_unique<LegAtlasCache>())
{
    m_levels->setOnValue([this] {
        if (m_legsLayer && !m_disposing)
            m_legsLayer->repaint();
    });
    connect(m_rig.get(), &LegRig::changed, this, [this] {
        if (m_legsLayer && !m_disposing)
            m_legsLayer->repaint();
    });
    // A new atlas is a new input of the legs' layer.
    connect(m_atlas.get(), &LegAtlasCache::atlasChanged, this, [this] { refreshLegs(); });
    // A theme change needs the full relayout(), not just a repaint, because the dark flag is part
    // of the look the atlas is asked for.
    m_theme = std::make_unique<ThemePalette>([this] {
        if (m_disposing || !m_created)
            return;
        relayout();
    });

    m_legsLayer = new StockingLayerItem([this](QPainter &p) { paintLegs(p); }, this);
    m_axesLayer = new StockingLayerItem([this](QPainter &p) { paintAxes(p); }, this);
    StockingPlayArea::Handlers area;
    area.down = [this](QPointF p) { handleEagerDown(p); };
    area.move = [this](QPointF p, QPointF d) { handleEagerMove(p, d); };
    area.up = [this](QPointF p, QPointF v) { handleEagerUp(p, v); };
    area.cancel = [this] { handleEagerCancel(); };
    area.hover = [this](QPointF p) { handleAreaHover(p); };
    area.hoverExit = [this] { handleAreaHoverExit(); };
    m_playArea = new StockingPlayArea(std::move(area), this);
    m_playArea->setObjectName(QStringLiteral("cache-stocking-play-area"));
    // Hidden until relayout() finds data to show.
    for (QQuickItem *child : {static_cast<QQuickItem *>(m_legsLayer), static_cast<QQuickItem *>(m_axesLayer),
                              static_cast<QQuickItem *>(m_playArea)})
        child->setVisible(false);
    m_chartSize = QSizeF(0, 0);
}

CacheStockingChart::~CacheStockingChart()
{
    // Set before anything is torn down: the callbacks that can still fire below test it and leave
    // the half-destroyed chart alone.
    m_disposing = true;
    // A leg held to the end: the page gets its scrolling back once the frame
    // in progress is over, if it is still there.
    if (m_interacting) {
        m_interacting = false;
        // The queued call captures this pointer and nothing of the chart, since the chart is gone
        // when it runs. With the latch as context object, the call is dropped if the latch dies
        // first.
        const QPointer<StockingChartLatch> latch = m_latch;
        if (latch)
            QMetaObject::invokeMethod(
                latch.data(),
                [latch] {
                    if (latch)
                        latch->report(false);
                },
                Qt::QueuedConnection);
    }
    if (m_ambientToken)
        AmbientMotion::unsubscribe(m_ambientToken);
    if (m_foregroundToken)
        AppForeground::unsubscribe(m_foregroundToken);
    stopIdleTimer();
    stopTicker();
    // The children go first, while everything they report to still stands.
    qDeleteAll(m_cells);
    m_cells.clear();
    delete m_playArea;
    delete m_axesLayer;
    delete m_legsLayer;
    m_playArea = nullptr;
    m_axesLayer = m_legsLayer = nullptr;
    m_theme.reset();
    m_atlas.reset();
    m_levels.reset();
    m_rig.reset();
}

QSizeF CacheStockingChart::sizeFor(double width)
{
    // NaN, infinity, 0 and negative widths all fall back to 320. Width 320 gives height 252.8; 280
    // would give 221.2 and is raised to 228; 400 would give 316 and is cut to 294.
    const double w = std::isfinite(width) && width > 0 ? width : kUnboundedWidth;
    return {w, std::clamp(w * 0.79, 228.0, 294.0)};
}

void CacheStockingChart::setInput(const CacheStockingChartInput &input)
{
    if (input == m_input)
        return;
    // Kept because applyInput() compares the old data with the new to decide whether the legs
    // move.
    const QList<CacheStockingDatum> old = m_input.data;
    m_input = input;
    // A chart made in C++ gets no componentComplete() call but already counts as complete, so its
    // first differing input creates it. One made in QML waits until its initial properties are
    // set.
    if (m_created)
        applyInput(old);
    else if (isComponentComplete())
        create();
    emit inputChanged();
}

void CacheStockingChart::setLook(const CacheStockingLook &look)
{
    if (look == m_look)
        return;
    m_look = look;
    if (m_created)
        relayout();
    emit lookChanged();
}

void CacheStockingChart::setLatch(StockingChartLatch *latch)
{
    if (latch == m_latch)
        return;
    // A held leg moves with the latch: the old page is let go, the new one told.
    if (m_interacting && m_latch)
        m_latch->report(false);
    m_latch = latch;
    if (m_interacting && m_latch)
        m_latch->report(true);
    emit latchChanged();
}

void CacheStockingChart::componentComplete()
{
    QQuickItem::componentComplete();
    if (!m_created)
        create();
}

void CacheStockingChart::create()
{
    // Set first, because mayRun() and the callbacks subscribed below test it. The cells must exist
    // before relayout() places them, and the targets must be set before syncEnvironment(), which
    // under reduced motion jumps straight to m_levelsTo.
    m_created = true;
    m_rig->resize(int(m_input.data.size()));
    m_appForeground = AppForeground::isForeground();
    m_ambientToken = AmbientMotion::subscribe([this] { syncEnvironment(); });
    m_foregroundToken = AppForeground::subscribe([this] { setAppForeground(AppForeground::isForeground()); });
    watchWindow(window());
    rebuildCells();
    relayout();
    syncTargets(true, true);
    syncEnvironment();
    refreshLegs();
    refreshAxes();
}

// Looks only at what moves a leg or changes which datum it stands for. A changed label alone
// starts no motion; applyInput() still refreshes the cells and the axes for it.
bool CacheStockingChart::dataChanged(const QList<CacheStockingDatum> &a, const QList<CacheStockingDatum> &b)
{
    if (a.size() != b.size())
        return true;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].bytes != b[i].bytes || a[i].fileCount != b[i].fileCount || a[i].keyId() != b[i].keyId())
            return true;
    return false;
}

void CacheStockingChart::applyInput(const QList<CacheStockingDatum> &oldData)
{
    const int count = int(m_input.data.size());
    // With another count, the held leg and the active and pressed indices may point at a different
    // datum or past the end, so they are dropped before the rig and the cells are rebuilt. With
    // the same count the cells stay and only take on the new texts.
    if (oldData.size() != m_input.data.size()) {
        clearDrag();
        m_activeIndex.reset();
        m_pressedIndex.reset();
        setScrollLocked(false);
        m_rig->resize(count);
        rebuildCells();
        relayout();
    } else {
        for (StockingLabelCell *cell : std::as_const(m_cells))
            applyCellAccessibility(cell);
    }
    if (dataChanged(oldData, m_input.data)) {
        if (!AmbientMotion::accents()) {
            syncTargets(false, false);
        } else {
            syncTargets(true, false);
            // The nudge alone schedules no frames; the call after it starts the driver that fits
            // the rig's state.
            m_rig->nudgeAllOnDataChange();
            ensurePhysicsRunning();
        }
    }
    refreshLegs();
    refreshAxes();
}

// ---- layout ----

void CacheStockingChart::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Height is a result of relayout(), through implicitHeight, so reacting to it here would only
    // repeat the work.
    if (m_created && !m_disposing && newGeometry.width() != oldGeometry.width())
        relayout();
}

void CacheStockingChart::relayout()
{
    const int count = int(m_input.data.size());
    if (count == 0) {
        // An empty chart size is the mark of "nothing to show": both paint functions return on it,
        // and the layer descriptions carry count 0 or no data and no metrics.
        m_chartSize = QSizeF(0, 0);
        m_metrics = ChartMetrics{};
        setImplicitSize(0, 0);
        for (QQuickItem *child : {static_cast<QQuickItem *>(m_legsLayer), static_cast<QQuickItem *>(m_axesLayer),
                                  static_cast<QQuickItem *>(m_playArea)})
            child->setVisible(false);
        refreshLegs();
        refreshAxes();
        return;
    }
    // If no width was set from outside, this makes width() 320 at once, by way of a nested
    // relayout(), so the size below is computed from the real width.
    setImplicitWidth(kUnboundedWidth);
    const QSizeF size = sizeFor(width());
    setImplicitHeight(size.height());
    m_chartSize = size;
    m_metrics = ChartMetrics::compute(count, size, m_look.plumpness);

    for (StockingLayerItem *layer : {m_legsLayer, m_axesLayer}) {
        layer->setPosition({0, 0});
        layer->setSize(size);
        layer->setVisible(true);
    }
    m_playArea->setPosition({m_metrics.plotLeft, 10});
    m_playArea->setSize(
        {std::max(40.0, m_metrics.plotRight - m_metrics.plotLeft), std::max(60.0, m_metrics.baselineY - 8)});
    m_playArea->setVisible(true);

    // Five legs over a span of 260 get cells 52 wide; twenty would get 13 and are held at 18.
    const double cellWidth = std::max(18.0, (m_metrics.spanRight - m_metrics.spanLeft) / std::max(count, 1));
    for (StockingLabelCell *cell : std::as_const(m_cells)) {
        cell->setPosition({m_metrics.spanLeft + cell->index() * cellWidth, m_metrics.baselineY + 1});
        cell->setSize({cellWidth, std::max(36.0, size.height() - m_metrics.baselineY)});
    }

    const auto &palette = ThemePalette::current();
    // Theme, look, width and pixel ratio changes all end here, so that the atlas is asked for
    // again with the new values. A finished atlas reports back through atlasChanged, which
    // refreshes the legs.
    m_atlas->ensure(m_metrics,
                    LegAtlasCache::Look{palette.isDark(), m_look.skinStyle, m_look.stockingColor, m_look.plumpness},
                    window() ? window()->effectiveDevicePixelRatio() : 0);
    refreshLegs();
    refreshAxes();
}

void CacheStockingChart::rebuildCells()
{
    // A cell may be the one whose tap led here: it goes once its event is over.
    for (StockingLabelCell *cell : std::as_const(m_cells)) {
        cell->setVisible(false);
        cell->setParentItem(nullptr);
        cell->deleteLater();
    }
    m_cells.clear();
    StockingLabelCell::Handlers on;
    on.highlight = [this](int i) { handleLabelHighlight(i); };
    on.unhighlight = [this](int i) { handleLabelUnhighlight(i); };
    on.tap = [this](int i) { handleLabelTapped(i); };
    // A cell is made for an index, not for a datum. New values at the same count therefore need no
    // new cells, only applyCellAccessibility().
    for (int i = 0; i < m_input.data.size(); ++i) {
        auto *cell = new StockingLabelCell(i, on, this);
        cell->setObjectName(QStringLiteral("cache-stocking-label-") + m_input.data[i].keyId());
        m_cells << cell;
        applyCellAccessibility(cell);
    }
}

QString CacheStockingChart::labelCellName(int index) const
{
    if (index < 0 || index >= m_input.data.size())
        return {};
    const CacheStockingDatum &d = m_input.data[index];
    const QString title = d.detailLabel && !d.detailLabel->isEmpty() ? *d.detailLabel : d.label;
    // The three values go in with one arg() call: chained calls would also replace a "%2" that
    // happens to stand in the title.
    return QStringLiteral("%1，%2 个文件，%3").arg(title, QString::number(d.fileCount), formatByteSize(d.bytes));
}

void CacheStockingChart::applyCellAccessibility(StockingLabelCell *cell) const
{
    const int i = cell->index();
    if (i >= m_input.data.size())
        return;
    const CacheStockingDatum &d = m_input.data[i];
    const bool button = labelOpens(i);
    // The name is written again because an input of the same count can put another datum at this
    // index.
    cell->setObjectName(QStringLiteral("cache-stocking-label-") + d.keyId());
    cell->setCursor(button ? Qt::PointingHandCursor : Qt::ArrowCursor);
    cell->setActiveFocusOnTab(true);
    // The attached Accessible properties resolve through the QML context the
    // chart was made in; a chart made in C++ has none.
    QQmlContext *context = qmlContext(this);
    if (!context)
        return;
    QQmlProperty(cell, QStringLiteral("Accessible.role"), context)
        .write(int(button ? QAccessible::Button : QAccessible::StaticText));
    QQmlProperty(cell, QStringLiteral("Accessible.name"), context).write(labelCellName(i));
    // An assistive tool's press taps the cell, as Enter does.
    for (QObject *child : cell->children()) {
        // The attached type is private to Qt, so it is found by class name and connected by signal
        // text. This function runs again for kept cells on each new input; UniqueConnection keeps
        // one press from tapping several times.
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            QObject::connect(child, SIGNAL(pressAction()), cell, SLOT(activate()), Qt::UniqueConnection);
    }
}

// ---- environment ----

void CacheStockingChart::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (m_disposing)
        return;
    if (change == ItemSceneChange) {
        watchWindow(value.window);
        if (m_created)
            syncEnvironment();
    } else if (change == ItemVisibleHasChanged) {
        if (m_created)
            syncEnvironment();
    } else if (change == ItemDevicePixelRatioHasChanged) {
        if (m_created)
            relayout();
    }
}

void CacheStockingChart::watchWindow(QQuickWindow *window)
{
    if (window == m_window)
        return;
    // The old window's connections go first, or its visibility and frames would keep driving a
    // chart that has moved to another window. Without a window, none are made.
    disconnect(m_windowVisible);
    disconnect(m_windowSwapped);
    m_window = window;
    if (!window)
        return;
    m_windowVisible = connect(window, &QWindow::visibleChanged, this, [this] {
        if (m_created && !m_disposing)
            syncEnvironment();
    });
    // With the threaded render loop, frameSwapped comes from the render thread; queueing brings
    // the slot to the chart's own thread, where the flag and the atlas cache are used.
    m_windowSwapped =
        connect(window, &QQuickWindow::frameSwapped, this, &CacheStockingChart::onFrameSwapped, Qt::QueuedConnection);
}

void CacheStockingChart::syncEnvironment()
{
    if (m_disposing)
        return;
    const bool ambient = AmbientMotion::enabled();
    const bool tickerMode = isVisible() && window() && window()->isVisible();
    bool changed = false;
    // The rig hears about ambient motion only when the setting flips. If neither flag changes, the
    // running drivers are left as they are.
    if (ambient != m_ambientEnabled) {
        m_ambientEnabled = ambient;
        m_rig->setIdleEnabled(ambient);
        changed = true;
    }
    if (tickerMode != m_tickerEnabled) {
        m_tickerEnabled = tickerMode;
        changed = true;
    }
    if (!m_didInitDependencies) {
        m_didInitDependencies = true;
        if (!AmbientMotion::accents()) {
            // Reduced motion from the start: the legs stand at their levels.
            m_levelsFrom = m_levelsTo;
            m_levelsPaused = false;
            m_levels->setValue(1);
            ++m_levelsVersion;
            refreshLegs();
        }
    }
    if (changed)
        syncIdleOrPhysicsScheduler();
}

void CacheStockingChart::setAppForeground(bool value)
{
    if (value == m_appForeground || m_disposing)
        return;
    m_appForeground = value;
    syncIdleOrPhysicsScheduler();
}

// ---- levels ----

void CacheStockingChart::syncTargets(bool animate, bool fromZero)
{
    // Taken before m_levelsTo is replaced, because currentLevels() reads it. A move interrupted
    // halfway thus goes on from the height on screen instead of jumping.
    std::vector<double> start = fromZero ? std::vector<double>(std::size_t(m_input.data.size()), 0.0) : currentLevels();
    const ChartScale scale = computeScale(std::span(m_input.data.constData(), std::size_t(m_input.data.size())));
    m_ceiling = scale.ceiling;
    if (!animate)
        start = scale.levels;
    m_levelsFrom = std::move(start);
    m_levelsTo = scale.levels;
    ++m_levelsVersion;
    // A new run replaces a paused one; a pause left set here would make gateLevels() resume an
    // animation that no longer applies.
    m_levelsPaused = false;
    if (animate) {
        m_levels->setDuration(fromZero ? kRiseMs : kMoveMs);
        m_levels->forward(0);
        // If the chart is not shown or the application is behind, the run just started is halted
        // here and marked as paused, to go on later.
        gateLevels();
    } else {
        m_levels->setValue(1);
    }
}

std::vector<double> CacheStockingChart::currentLevels() const
{
    const std::size_t n = m_levelsTo.size();
    std::vector<double> out;
    out.reserve(n);
    const double v = m_levels ? m_levels->value() : 1.0;
    // On the first rise the legs start one after another, c being the share of the time spent on
    // the delays. With 5 legs c is 0.22 and step 0.055: at v = 0.5 leg 0 is at 0.5 / 0.78 = 0.64
    // and leg 4 at 0.28 / 0.78 = 0.36; leg 0 is done at v = 0.78, leg 4 at 1. From 10 legs on, c
    // stays at 0.45.
    const double c = n >= 2 ? std::min(0.45, double(n - 1) * 0.055) : 0.0;
    const double step = n >= 2 ? c / double(n - 1) : 0.0;
    // Decides between the cascade and a common move: a single leg growing from 0 among standing
    // ones takes the plain progress. An empty list passes as well, so legs with no earlier levels
    // rise in cascade.
    const bool allFromZero = std::all_of(m_levelsFrom.begin(), m_levelsFrom.end(), [](double l) { return l == 0; });
    for (std::size_t i = 0; i < n; ++i) {
        // After the count grew from 3 to 5, the start list holds 3 levels and the two new legs
        // begin at 0.
        const double from = i < m_levelsFrom.size() ? m_levelsFrom[i] : 0.0;
        const double to = m_levelsTo[i];
        if (std::abs(to - from) < 0.00001) {
            out.push_back(to);
            continue;
        }
        double progress = v;
        if (from == 0 && to > 0 && allFromZero && n >= 2)
            progress = std::clamp((v - double(i) * step) / (1 - c), 0.0, 1.0);
        // Holds the level within 0 to 0.9 whatever the curve returns on the way.
        out.push_back(std::clamp(from + (to - from) * SpringCurve::cascade.transform(progress), 0.0, 0.9));
    }
    return out;
}

bool CacheStockingChart::levelsAnimating() const
{
    return m_levels && m_levels->isAnimating();
}

// ---- frames ----

bool CacheStockingChart::mayRun() const
{
    return m_created && !m_disposing && m_appForeground && m_tickerEnabled;
}

bool CacheStockingChart::rigMoving() const
{
    // Blush and tilt are tested for their value and for the distance to their target: a blush of 0
    // with target 0.5 has not moved yet, but is about to and needs frames.
    for (const LegPhysics &leg : m_rig->legs()) {
        if (springActive(leg.press) || springActive(leg.sway) || springActive(leg.pull) || springActive(leg.jiggle) ||
            leg.blush > 0.001 || std::abs(leg.blush - leg.blushTarget) > 0.001 || std::abs(leg.tilt) > 0.001 ||
            std::abs(leg.tilt - leg.tiltTarget) > 0.001)
            return true;
    }
    for (const PairPhysics &pair : m_rig->pairs())
        if (springActive(pair.squeeze))
            return true;
    return false;
}

void CacheStockingChart::ensurePhysicsRunning()
{
    if (!mayRun() || !AmbientMotion::accents())
        return;
    // The two drivers exclude each other. Each branch stops one before starting the other, or the
    // rig would be stepped twice for the same time.
    if (m_rig->isPureIdle()) {
        stopTicker();
        startIdleTimer();
    } else {
        stopIdleTimer();
        startTicker();
    }
}

void CacheStockingChart::startTicker()
{
    if (m_physicsToken)
        return;
    // Forgets the last frame's time, so that the first step after a pause is 1/60 s and not the
    // whole length of the pause.
    m_lastTickMs.reset();
    m_physicsToken = FrameTicker::instance().subscribe([this](qint64 now) { onPhysicsTick(now); });
}

void CacheStockingChart::stopTicker()
{
    if (m_physicsToken) {
        FrameTicker::instance().unsubscribe(m_physicsToken);
        m_physicsToken = 0;
    }
    m_lastTickMs.reset();
}

void CacheStockingChart::startIdleTimer()
{
    // A timer that exists is a running timer, which is also how idleTimerRunning() reads it; a
    // second start therefore does nothing.
    if (!m_appForeground || !m_tickerEnabled || !m_ambientEnabled || !m_rig->isPureIdle() || m_idleTimer)
        return;
    m_idleTimer = Clock::instance().createTimer();
    m_idleTimer->setSingleShot(false);
    m_idleTimer->setCallback([this] { onIdleTimerTick(); });
    m_idleTimer->start(kIdleIntervalMs);
}

void CacheStockingChart::stopIdleTimer()
{
    if (!m_idleTimer)
        return;
    m_idleTimer->stop();
    // It may be running this very callback: it is kept until the next one
    // stops (or the chart goes).
    m_idleTimerRetired = std::move(m_idleTimer);
}

void CacheStockingChart::onIdleTimerTick()
{
    if (mayRun() && m_ambientEnabled) {
        if (m_rig->isPureIdle()) {
            ++m_idleTicks;
            m_rig->tick(0.05);
        } else {
            // Something set the rig moving between two ticks. The timer gives way, and
            // ensurePhysicsRunning() takes the ticker unless motion is reduced.
            stopIdleTimer();
            ensurePhysicsRunning();
        }
        return;
    }
    stopIdleTimer();
}

void CacheStockingChart::onPhysicsTick(qint64 nowMs)
{
    ++m_physicsTicks;
    // An 8 ms frame steps 0.008 s. After a 200 ms stall the gap is cut to 0.05 and then to 0.033
    // for the rig, so a late frame slows the motion rather than throwing the springs far in one
    // step.
    const double dt = m_lastTickMs ? std::clamp(double(nowMs - *m_lastTickMs) / 1000.0, 0.001, 0.05) : 1.0 / 60.0;
    m_lastTickMs = nowMs;
    if (!m_rig->isPureIdle()) {
        const bool active = m_rig->tick(std::clamp(dt, 0.001, 0.033));
        // A rig that reports no more activity ends the frames without starting the idle timer. One
        // that has just become purely idle falls through to the hand-over below.
        if (!active) {
            stopTicker();
            return;
        }
        if (!m_rig->isPureIdle())
            return;
    }
    stopTicker();
    startIdleTimer();
}

void CacheStockingChart::gateLevels()
{
    // The rise or move of the levels waits while the chart is not shown or
    // the application is behind, and goes on from where it stood.
    if (!m_levels)
        return;
    const bool open = m_appForeground && m_tickerEnabled;
    if (!open && m_levels->isAnimating()) {
        m_levels->stop();
        m_levelsPaused = true;
    } else if (open && m_levelsPaused) {
        m_levelsPaused = false;
        m_levels->forward(m_levels->value());
    }
}

void CacheStockingChart::syncIdleOrPhysicsScheduler()
{
    // The levels are gated first and in each case, since they run on their own controller and not
    // on the rig's drivers.
    gateLevels();
    if (!m_appForeground || !m_tickerEnabled) {
        stopIdleTimer();
        stopTicker();
        return;
    }
    if (m_rig->isPureIdle()) {
        stopTicker();
        startIdleTimer();
        return;
    }
    stopIdleTimer();
    if (!AmbientMotion::accents()) {
        // Reduced motion: no physics frames either.
        stopTicker();
        return;
    }
    // A rig that is neither purely idle, held nor moving gets no driver, so a resting chart costs
    // no frames.
    if (m_rig->isDragging() || rigMoving())
        ensurePhysicsRunning();
}

// ---- painting ----

LegsLayer CacheStockingChart::legsLayerNow(std::span<const double> levels) const
{
    // The description borrows: levels is the caller's span and metrics points at m_metrics. It
    // must be used before either changes, which is why refreshLegs() swaps the pointer before
    // keeping one.
    LegsLayer layer;
    layer.count = m_chartSize.isEmpty() ? 0 : int(m_input.data.size());
    layer.levels = levels;
    layer.levelsVersion = m_levelsVersion;
    layer.dark = ThemePalette::current().isDark();
    layer.skinStyle = m_look.skinStyle;
    layer.stockingColor = m_look.stockingColor;
    layer.plumpness = m_look.plumpness;
    layer.metrics = layer.count > 0 ? &m_metrics : nullptr;
    layer.atlas = m_atlas ? m_atlas->current() : nullptr;
    layer.rig = m_rig.get();
    return layer;
}

AxesLayer CacheStockingChart::axesLayerNow() const
{
    AxesLayer layer;
    const bool shown = !m_chartSize.isEmpty();
    if (shown)
        layer.data = std::span(m_input.data.constData(), std::size_t(m_input.data.size()));
    layer.ceilingBytes = m_ceiling;
    layer.totalBytes = m_input.totalBytes;
    const auto &palette = ThemePalette::current();
    layer.dark = palette.isDark();
    layer.textColor = palette.textPrimary;
    layer.activeIndex = m_activeIndex;
    layer.pressedIndex = m_pressedIndex;
    // A pressed label wins over the active leg. While a leg is dragged the active one shows no
    // callout, but a pressed label still does.
    if (m_pressedIndex)
        layer.calloutIndex = m_pressedIndex;
    else if (!m_rig->isDragging())
        layer.calloutIndex = m_activeIndex;
    // The callout takes the target level, not the animated one, so it does not need a repaint of
    // the axes for each frame of a rise. An index beyond the levels leaves the layer's default.
    if (layer.calloutIndex && *layer.calloutIndex >= 0 && std::size_t(*layer.calloutIndex) < m_levelsTo.size())
        layer.calloutLevel = m_levelsTo[std::size_t(*layer.calloutIndex)];
    layer.metrics = shown ? &m_metrics : nullptr;
    return layer;
}

void CacheStockingChart::refreshLegs()
{
    if (!m_legsLayer || m_disposing)
        return;
    // Passed without levels: refreshLegs() compares descriptions, and levelsVersion stands in for
    // the levels. Animation frames ask for their repaint directly.
    LegsLayer now = legsLayerNow({});
    if (legsNeedRepaint(m_legsShown, now))
        m_legsLayer->repaint();
    // The kept description must point at a copy. If it pointed at m_metrics, the next relayout()
    // would change both sides of the comparison and the difference would be lost.
    if (now.metrics) {
        m_legsShownMetrics = *now.metrics;
        now.metrics = &m_legsShownMetrics;
    }
    m_legsShown = now;
}

void CacheStockingChart::refreshAxes()
{
    if (!m_axesLayer || m_disposing)
        return;
    AxesLayer now = axesLayerNow();
    if (axesNeedRepaint(m_axesShown, now))
        m_axesLayer->repaint();
    // Replaced only after the comparison, because m_axesShown still spans the previous list. The
    // copy also keeps that span valid when m_input is assigned anew.
    m_axesShownData = m_input.data;
    if (!now.data.empty())
        now.data = std::span(m_axesShownData.constData(), std::size_t(m_axesShownData.size()));
    if (now.metrics) {
        m_axesShownMetrics = *now.metrics;
        now.metrics = &m_axesShownMetrics;
    }
    m_axesShown = now;
}

void CacheStockingChart::paintLegs(QPainter &painter)
{
    if (m_chartSize.isEmpty())
        return;
    // Levels are worked out at paint time, so a tick of the animation only has to request a
    // repaint. The vector has to outlive the layer, which holds just a span of it.
    const std::vector<double> levels = currentLevels();
    const LegsLayer layer = legsLayerNow(levels);
    paintStockingLegs(painter, m_chartSize, layer);
    if (layer.atlas)
        m_drewWithAtlas = true;
}

void CacheStockingChart::paintAxes(QPainter &painter)
{
    if (m_chartSize.isEmpty())
        return;
    paintStockingAxes(painter, m_chartSize, axesLayerNow());
}

void CacheStockingChart::onFrameSwapped()
{
    if (m_disposing || !m_drewWithAtlas)
        return;
    // Cleared before reporting, so one paint with the atlas gives one frameDrawn(), and frames in
    // which the legs were not redrawn with it give none.
    m_drewWithAtlas = false;
    m_atlas->frameDrawn();
}

int CacheStockingChart::legsRepaints() const
{
    return m_legsLayer ? m_legsLayer->repaintRequests() : 0;
}

int CacheStockingChart::axesRepaints() const
{
    return m_axesLayer ? m_axesLayer->repaintRequests() : 0;
}

// ---- state setters ----

void CacheStockingChart::setActive(std::optional<int> index)
{
    if (index == m_activeIndex)
        return;
    m_activeIndex = index;
    // The active index belongs to the axes' description alone, so hovering repaints no legs from
    // here.
    refreshAxes();
}

void CacheStockingChart::setPressedLabel(std::optional<int> index)
{
    if (index == m_pressedIndex)
        return;
    m_pressedIndex = index;
    refreshAxes();
}

void CacheStockingChart::setScrollLocked(bool value)
{
    // Equal values end here, so a repeated call sends the latch no second report. The member is
    // set before the report, so whoever reacts to it already reads the new interacting().
    if (value == m_interacting)
        return;
    m_interacting = value;
    if (m_latch)
        m_latch->report(value);
    emit interactingChanged();
}

} // namespace orvane::settings
