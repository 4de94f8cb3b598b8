#pragma once

#include "features/settings/application/stocking_chart/stocking_chart_input.h"
#include "features/settings/presentation/stocking_chart/chart_metrics.h"
#include "features/settings/presentation/stocking_chart/leg_bake_atlas.h"
#include "features/settings/presentation/stocking_chart/leg_physics.h"
#include "features/settings/presentation/stocking_chart/stocking_chart_painter.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <vector>

namespace orvane {
class AnimationController;
class ClockTimer;
class ThemePalette;
} // namespace orvane

namespace orvane::settings {

class StockingLayerItem;
class StockingPlayArea;
class StockingLabelCell;

// The storage chart: one stockinged leg per datum whose stocking is pulled up
// to the datum's share, with the axes and a label under each leg. The legs
// and the axes are two painted children, so that a moving leg never repaints
// the texts. Pointer input over the legs (hover, press, rub, pull, poke) goes
// to the spring rig; a label opens what the input's tap target says.
//
// Height follows the width: clamp(width × 0.79, 228, 294), 320 wide when no
// width is given; implicitHeight carries it. Without data the chart is 0 × 0
// and draws nothing.
//
// Frames: the shared frame ticker while a spring moves, a 50 ms clock timer
// while the legs only sway, neither when nothing moves; none of them while
// the application is in the background or the chart is not shown, and no
// physics frames under reduced motion.
class CacheStockingChart : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::settings::CacheStockingChartInput input READ input WRITE setInput NOTIFY inputChanged FINAL)
    Q_PROPERTY(orvane::settings::CacheStockingLook look READ look WRITE setLook NOTIFY lookChanged FINAL)
    // The page's latch; the chart reports a held leg through it.
    Q_PROPERTY(orvane::settings::StockingChartLatch *latch READ latch WRITE setLatch NOTIFY latchChanged FINAL)
    // A leg is held (the last value reported to the latch).
    Q_PROPERTY(bool interacting READ interacting NOTIFY interactingChanged FINAL)

public:
    explicit CacheStockingChart(QQuickItem *parent = nullptr);
    ~CacheStockingChart() override;

    CacheStockingChartInput input() const { return m_input; }
    void setInput(const CacheStockingChartInput &input);
    CacheStockingLook look() const { return m_look; }
    void setLook(const CacheStockingLook &look);
    StockingChartLatch *latch() const { return m_latch; }
    void setLatch(StockingChartLatch *latch);
    bool interacting() const { return m_interacting; }

    enum class PanIntent { undecided, pullStocking, rubLeg };

    // What the chart shows and schedules now (tests, benches).
    QSizeF chartSize() const { return m_chartSize; }
    const ChartMetrics &metrics() const { return m_metrics; }
    const LegRig &rig() const { return *m_rig; }
    std::vector<double> currentLevels() const;
    const std::vector<double> &targetLevels() const { return m_levelsTo; }
    double ceiling() const { return m_ceiling; }
    int levelsVersion() const { return m_levelsVersion; }
    bool levelsAnimating() const;
    std::optional<int> activeIndex() const { return m_activeIndex; }
    std::optional<int> pressedIndex() const { return m_pressedIndex; }
    PanIntent panIntent() const { return m_panIntent; }
    bool tickerRunning() const { return m_physicsToken != 0; }
    bool idleTimerRunning() const { return m_idleTimer != nullptr; }
    int physicsTicks() const { return m_physicsTicks; }
    int idleTicks() const { return m_idleTicks; }
    int legsRepaints() const;
    int axesRepaints() const;
    StockingLayerItem *legsLayer() const { return m_legsLayer; }
    StockingLayerItem *axesLayer() const { return m_axesLayer; }
    StockingPlayArea *playArea() const { return m_playArea; }
    QList<StockingLabelCell *> labelCells() const { return m_cells; }
    const LegAtlasCache &atlasCache() const { return *m_atlas; }
    LegAtlasCache &atlasCache() { return *m_atlas; }
    // The accessible name of leg i's label cell.
    QString labelCellName(int index) const;

    // The chart's height for a width (0 or less: not given, 320 wide).
    static QSizeF sizeFor(double width);

signals:
    void inputChanged();
    void lookChanged();
    void latchChanged();
    void interactingChanged();
    // A label with files was tapped: its category's name ("image", …) on the
    // category target, its keyId on the datum target.
    void categoryTapped(const QString &category);
    void datumTapped(const QString &keyId);

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    // Creation and configuration.
    void create();
    void applyInput(const QList<CacheStockingDatum> &oldData);
    void relayout();
    void rebuildCells();
    void applyCellAccessibility(StockingLabelCell *cell) const;
    void syncEnvironment();
    void watchWindow(QQuickWindow *window);

    // Levels.
    void syncTargets(bool animate, bool fromZero);
    static bool dataChanged(const QList<CacheStockingDatum> &a, const QList<CacheStockingDatum> &b);

    // Frames.
    void ensurePhysicsRunning();
    void startIdleTimer();
    void stopIdleTimer();
    void startTicker();
    void stopTicker();
    void onIdleTimerTick();
    void onPhysicsTick(qint64 nowMs);
    void syncIdleOrPhysicsScheduler();
    void gateLevels();
    void setAppForeground(bool value);
    bool rigMoving() const;
    bool mayRun() const;

    // Painting.
    LegsLayer legsLayerNow(std::span<const double> levels) const;
    AxesLayer axesLayerNow() const;
    void refreshLegs();
    void refreshAxes();
    void paintLegs(QPainter &painter);
    void paintAxes(QPainter &painter);
    void onFrameSwapped();

    // State setters.
    void setActive(std::optional<int> index);
    void setPressedLabel(std::optional<int> index);
    void setScrollLocked(bool value);

    // Pointer input (chart_gestures.cpp).
    double tAt(double y) const;
    double relXAt(int index, double x, double t) const;
    QPointF chartPoint(QPointF local) const;
    void handleAreaHover(QPointF local);
    void handleAreaHoverExit();
    void handleEagerDown(QPointF local);
    void handleEagerMove(QPointF local, QPointF delta);
    void handleEagerUp(QPointF local, QPointF velocity);
    void handleEagerCancel();
    void clearDrag();
    void handleLabelHighlight(int index);
    void handleLabelUnhighlight(int index);
    void handleLabelTapped(int index);
    void handleLabelTap(int index);
    // A tap on leg i's label opens its category or its source (else it pokes).
    bool labelOpens(int index) const;

    CacheStockingChartInput m_input;
    CacheStockingLook m_look;
    QPointer<StockingChartLatch> m_latch;
    bool m_interacting = false;

    bool m_created = false;
    bool m_disposing = false;
    std::unique_ptr<LegRig> m_rig;
    std::unique_ptr<AnimationController> m_levels;
    std::unique_ptr<LegAtlasCache> m_atlas;
    std::unique_ptr<ThemePalette> m_theme;
    std::vector<double> m_levelsFrom;
    std::vector<double> m_levelsTo;
    int m_levelsVersion = 0;
    bool m_levelsPaused = false;
    double m_ceiling = 0;
    std::optional<int> m_activeIndex;
    std::optional<int> m_pressedIndex;
    bool m_didInitDependencies = false;
    bool m_ambientEnabled = false;
    bool m_tickerEnabled = true;
    bool m_appForeground = true;
    std::optional<qint64> m_lastTickMs;
    std::unique_ptr<ClockTimer> m_idleTimer;
    std::unique_ptr<ClockTimer> m_idleTimerRetired;
    int m_physicsToken = 0;
    int m_ambientToken = 0;
    int m_foregroundToken = 0;
    int m_physicsTicks = 0;
    int m_idleTicks = 0;

    QSizeF m_chartSize;
    ChartMetrics m_metrics;
    StockingLayerItem *m_legsLayer = nullptr;
    StockingLayerItem *m_axesLayer = nullptr;
    StockingPlayArea *m_playArea = nullptr;
    QList<StockingLabelCell *> m_cells;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_windowVisible;
    QMetaObject::Connection m_windowSwapped;
    bool m_drewWithAtlas = false;

    // What each layer last asked to be drawn with.
    LegsLayer m_legsShown;
    ChartMetrics m_legsShownMetrics;
    AxesLayer m_axesShown;
    QList<CacheStockingDatum> m_axesShownData;
    ChartMetrics m_axesShownMetrics;

    // The leg held by the current press.
    std::optional<int> m_dragLeg;
    std::optional<QPointF> m_dragStart;
    double m_dragStartLevel = 0;
    double m_dragSide = 0;
    double m_dragMaxDistance = 0;
    PanIntent m_panIntent = PanIntent::undecided;
};

} // namespace orvane::settings
