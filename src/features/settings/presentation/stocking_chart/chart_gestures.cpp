// The chart's pointer input: hover and the held leg over the legs, and the
// labels under them.

#include "features/settings/presentation/stocking_chart/cache_stocking_chart.h"
#include "features/settings/presentation/stocking_chart/chart_parts.h"
#include "features/settings/presentation/stocking_chart/leg_poses.h"
#include "shared/design/motion/haptics.h"

#include <algorithm>
#include <cmath>

namespace orvane::settings {

namespace {

// An offset of exactly 0 yields 0, which the callers pass on as "no side".
double signOf(double v)
{
    return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0);
}

// A press that moved less than this is a poke.
constexpr double kTapSlop = 6;
// A drag is classified once it moved more than this along an axis.
constexpr double kClassifySlop = 4;
// Below this level a leg counts as bare: a drag on it always rubs.
constexpr double kBareLevel = 0.008;

} // namespace

// Inverts y = baselineY − t × legLength: with a baseline of 256 and a length of 230, y = 141 gives
// 115 / 230 = 0.5. The clamp keeps a pointer above or below the leg on a usable height, so y = 256
// gives 0.06 and not 0.
double CacheStockingChart::tAt(double y) const
{
    if (m_metrics.legLength <= 0)
        return 0.06;
    return std::clamp((m_metrics.baselineY - y) / m_metrics.legLength, 0.06, 0.94);
}

// Measures how far x lies from the leg's mid-line at height t, in half widths of the leg there: −1
// is its left edge and 1 its right. The limit of 1.3 keeps a pointer far beside the leg from
// producing a large offset.
double CacheStockingChart::relXAt(int index, double x, double t) const
{
    const LegEdges edges = poseFor(index, m_metrics.paired, m_look.plumpness).sample(t, 0);
    const double centre = m_metrics.legCenter(index);
    const double mid = centre + (edges.left + edges.right) / 2 * m_metrics.legWidth;
    // The floor of 10 px also rules out a division by zero; on a leg 12 px wide its edge then
    // reads 0.6 instead of 1.
    const double half = std::max(10.0, (edges.right - edges.left) / 2 * m_metrics.legWidth);
    return std::clamp((x - mid) / half, -1.3, 1.3);
}

// tAt, relXAt and hitIndex work in the coordinates of m_metrics, so a local point has to pass
// through here first.
QPointF CacheStockingChart::chartPoint(QPointF local) const
{
    return {m_metrics.plotLeft + local.x(), local.y() + 10};
}

void CacheStockingChart::handleAreaHover(QPointF local)
{
    // hitIndex answers 0 even when there are no legs, so empty data has to stop here.
    if (m_disposing || m_input.data.isEmpty())
        return;
    const QPointF p = chartPoint(local);
    // The height comes first because the hit test compares the legs' mid-lines at that height.
    const double t = tAt(p.y());
    const int index = m_metrics.hitIndex(p.x(), m_look.plumpness, t);
    const double relX = relXAt(index, p.x(), t);
    setActive(index);
    m_rig->onHover(index, relX, t);
    ensurePhysicsRunning();
}

void CacheStockingChart::handleAreaHoverExit()
{
    if (m_disposing)
        return;
    if (m_activeIndex)
        setActive(std::nullopt);
    m_rig->onHoverExitAll();
    ensurePhysicsRunning();
}

void CacheStockingChart::clearDrag()
{
    m_dragLeg.reset();
    m_dragStart.reset();
    m_dragStartLevel = 0;
    m_dragSide = 0;
    m_dragMaxDistance = 0;
    m_panIntent = PanIntent::undecided;
}

void CacheStockingChart::handleEagerDown(QPointF local)
{
    if (m_disposing || m_input.data.isEmpty())
        return;
    const QPointF p = chartPoint(local);
    const double t = tAt(p.y());
    const int index = m_metrics.hitIndex(p.x(), m_look.plumpness, t);
    const std::vector<double> levels = currentLevels();
    // A leg without an entry in the levels counts as level 0, which makes a drag on it a rub.
    const double level = index >= 0 && std::size_t(index) < levels.size() ? levels[std::size_t(index)] : 0.0;
    const double relX = relXAt(index, p.x(), t);
    // handleEagerUp and handleEagerCancel both take this lock off again.
    setScrollLocked(true);
    m_dragLeg = index;
    m_dragStart = p;
    m_dragStartLevel = level;
    // A press within 0.26 half widths of the mid-line belongs to neither side.
    m_dragSide = std::abs(relX) >= 0.26 ? signOf(relX) : 0.0;
    m_dragMaxDistance = 0;
    m_panIntent = PanIntent::undecided;
    m_rig->startPan(index, relX, t);
    setActive(index);
    Haptics::play(Haptics::Kind::lightImpact);
    ensurePhysicsRunning();
    refreshAxes(); // the callout hides while a leg is held
}

// Distances are taken from the press point, so the rig receives the whole displacement on each
// move; only h comes from the step since the last event. The intent is chosen once and then holds
// until the drag is cleared, even if the pointer changes direction.
void CacheStockingChart::handleEagerMove(QPointF local, QPointF delta)
{
    if (m_disposing || !m_dragLeg || !m_dragStart)
        return;
    const int leg = *m_dragLeg;
    const QPointF p = chartPoint(local);
    const double dx = p.x() - m_dragStart->x();
    const double dy = p.y() - m_dragStart->y();
    // The maximum is kept, not the current distance, so a long drag that ends where it began is
    // not taken for a poke.
    m_dragMaxDistance = std::max(m_dragMaxDistance, std::hypot(dx, dy));
    const double t = tAt(p.y());

    if (m_panIntent == PanIntent::undecided && (std::abs(dx) > kClassifySlop || std::abs(dy) > kClassifySlop)) {
        // On a covered leg a mostly vertical drag pulls: dx = 5 sets the limit at 4.5, so dy = 4.6
        // pulls and dy = 4 rubs.
        if (m_dragStartLevel > kBareLevel)
            m_panIntent = std::abs(dy) >= 0.9 * std::abs(dx) ? PanIntent::pullStocking : PanIntent::rubLeg;
        else
            m_panIntent = PanIntent::rubLeg;
    }

    const double unit = std::max(14.0, m_metrics.legWidth);
    const double g = std::clamp(dx / unit, -2.2, 2.2);
    const double h = std::clamp(delta.x() / unit, -1.5, 1.5);
    switch (m_panIntent) {
    case PanIntent::pullStocking: {
        double e = m_metrics.legLength > 0 ? -dy / m_metrics.legLength : 0.0;
        // Bounds the change so that start level plus e stays within 0.035 to 0.89: a start at 0.5
        // allows −0.465 to 0.39. Clamping at 0 keeps "no change" inside the range for levels that
        // already lie beyond a bound.
        const double lo = std::clamp(0.035 - m_dragStartLevel, -0.85, 0.0);
        const double hi = std::clamp(0.89 - m_dragStartLevel, 0.0, 0.85);
        // Past a bound the pull gives way softly, by less than 0.03 in total. With hi = 0.39, a
        // drag to 0.49 is 0.1 over and yields about 0.39 + 0.021.
        if (e < lo)
            e = lo - (1 - std::exp(-12 * (lo - e))) * 0.03;
        else if (e > hi)
            e = hi + (1 - std::exp(-12 * (e - hi))) * 0.03;
        m_rig->updateStockingPull(leg, g, e, h, t);
        break;
    }
    case PanIntent::rubLeg:
        m_rig->updateDirectionalRub(leg, g, m_dragSide, h, t);
        break;
    case PanIntent::undecided:
        break;
    }
    ensurePhysicsRunning();
}

void CacheStockingChart::handleEagerUp(QPointF /*local*/, QPointF velocity)
{
    if (m_disposing)
        return;
    // Copied out first, because clearDrag wipes these fields and the rest of the method still
    // needs them.
    const std::optional<int> leg = m_dragLeg;
    const PanIntent intent = m_panIntent;
    const double maxDistance = m_dragMaxDistance;
    const std::optional<QPointF> start = m_dragStart;
    clearDrag();
    setScrollLocked(false);
    if (leg) {
        // Classification starts beyond 4 px and a poke reaches up to 6, so a press that moved 5 px
        // may already be pulling or rubbing. That mode is ended before the poke begins.
        if (maxDistance < kTapSlop && start) {
            if (intent == PanIntent::pullStocking)
                m_rig->endStockingPull(*leg);
            else
                m_rig->endDirectionalRub(*leg, 0);
            // The poke lands where the press began, not where the pointer was let go.
            const double t = tAt(start->y());
            const double relX = relXAt(*leg, start->x(), t);
            const double side = std::abs(relX) > 0.25 ? signOf(relX) : 0.0;
            // The push points away from the touched side: a press right of the mid-line gives −1.
            // A dead-centre press has no side and takes 1.
            const double direction = relX == 0 ? 1.0 : -signOf(relX);
            m_rig->poke(*leg, side, direction, 0.95, t);
        } else if (intent != PanIntent::pullStocking) {
            // Scales px/s by 20 leg widths: at a width of 24, a release at 480 px/s is a fling of
            // 1.
            const double fling = std::clamp(velocity.x() / (std::max(14.0, m_metrics.legWidth) * 20), -2.8, 2.8);
            m_rig->endDirectionalRub(*leg, fling);
        } else {
            Haptics::play(Haptics::Kind::selectionClick);
            m_rig->endStockingPull(*leg);
        }
        ensurePhysicsRunning();
    }
    setActive(std::nullopt);
    refreshAxes();
}

// Ends the running mode like a release, but with neither poke nor fling, since an interrupted
// gesture says nothing about what was meant.
void CacheStockingChart::handleEagerCancel()
{
    if (m_disposing)
        return;
    const std::optional<int> leg = m_dragLeg;
    const PanIntent intent = m_panIntent;
    clearDrag();
    setScrollLocked(false);
    if (leg) {
        if (intent == PanIntent::pullStocking)
            m_rig->endStockingPull(*leg);
        else
            m_rig->endDirectionalRub(*leg, 0);
        ensurePhysicsRunning();
    }
    setActive(std::nullopt);
    refreshAxes();
}

void CacheStockingChart::handleLabelHighlight(int index)
{
    if (!m_disposing)
        setPressedLabel(index);
}

void CacheStockingChart::handleLabelUnhighlight(int index)
{
    // Only the label that is still pressed may clear the state, so a late call for label 1 does
    // not undo the highlight of label 2.
    if (!m_disposing && m_pressedIndex == index)
        setPressedLabel(std::nullopt);
}

void CacheStockingChart::handleLabelTapped(int index)
{
    if (m_disposing)
        return;
    // StockingLabelCell reports a tap in place of an unhighlight, so the highlight has to be
    // cleared here.
    setPressedLabel(std::nullopt);
    handleLabelTap(index);
}

// In category mode the datum must carry a category; handleLabelTap relies on this when it
// dereferences it.
bool CacheStockingChart::labelOpens(int index) const
{
    if (index < 0 || index >= m_input.data.size())
        return false;
    const CacheStockingDatum &datum = m_input.data[index];
    if (!datum.tappable || datum.fileCount <= 0)
        return false;
    switch (m_input.tapTarget) {
    case StockingTapTarget::datum:
        return true;
    case StockingTapTarget::category:
        return datum.category.has_value();
    case StockingTapTarget::none:
        break;
    }
    return false;
}

void CacheStockingChart::handleLabelTap(int index)
{
    if (index < 0 || index >= m_input.data.size())
        return;
    Haptics::play(Haptics::Kind::selectionClick);
    if (labelOpens(index)) {
        const CacheStockingDatum &datum = m_input.data[index];
        if (m_input.tapTarget == StockingTapTarget::datum)
            emit datumTapped(datum.keyId());
        else
            emit categoryTapped(cachedAttachmentCategoryName(*datum.category));
        return;
    }
    // A label that opens nothing answers with a poke of its leg. Odd legs are pushed by −1 and
    // even ones by 1, so the two legs of a pair, such as 2 and 3, move in opposite directions.
    m_rig->poke(index, 0, index % 2 == 1 ? -1 : 1, 0.85, 0.68);
    ensurePhysicsRunning();
}

} // namespace orvane::settings
