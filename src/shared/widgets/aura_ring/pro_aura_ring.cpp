/*
 * Keeps a painter value describing the ring's current look and asks for a redraw only when
 * shouldRepaint tells a rebuilt one apart from it. Size, preset and clock ticks lead straight to
 * rebuild, while visibility, window and motion-gate changes go through syncSubscription, which
 * joins or leaves the clock and then rebuilds.
 */
#include "shared/widgets/aura_ring/pro_aura_ring.h"

#include "shared/design/motion/ambient_motion.h"
#include "shared/widgets/aura_ring/pro_aura_clock.h"

namespace orvane {

ProAuraRing::ProAuraRing(QQuickItem *parent) : PaintedPictureItem(parent)
{
    setAntialiasing(true);
    m_painter.preset = &proRingPresetSpecFor(std::nullopt);
    m_painter.metrics = ProAuraMetrics::forSize(0);
    m_painter.phase = restingPhase;
    m_gateToken = AmbientMotion::subscribe([this] { syncSubscription(); });
}

ProAuraRing::~ProAuraRing()
{
    // Both callbacks capture this, so both must be dropped before the item is gone.
    AmbientMotion::unsubscribe(m_gateToken);
    if (m_clockToken)
        ProAuraClock::instance().removeListener(m_clockToken);
}

void ProAuraRing::setRingSize(qreal size)
{
    if (size == m_size)
        return;
    m_size = size;
    setImplicitSize(size, size);
    // Comes before the signal because innerSize, also announced by sizeChanged, is read from the
    // rebuilt metrics.
    rebuild();
    emit sizeChanged();
}

void ProAuraRing::setPreset(const QString &preset)
{
    if (preset == m_preset)
        return;
    m_preset = preset;
    rebuild();
    emit presetChanged();
}

bool ProAuraRing::motionAllowed(const QQuickWindow *window) const
{
    // Hidden rings (a page below another, a collapsed row) and rings not in a
    // window do not move.
    return AmbientMotion::enabled() && isVisible() && window != nullptr;
}

void ProAuraRing::syncSubscription()
{
    syncSubscription(window());
}

void ProAuraRing::syncSubscription(const QQuickWindow *window)
{
    const bool want = motionAllowed(window);
    if (want == isSubscribed())
        return;
    auto &clock = ProAuraClock::instance();
    if (want)
        m_clockToken = clock.addListener([this] { rebuild(); });
    else {
        clock.removeListener(m_clockToken);
        m_clockToken = 0;
    }
    // The token must be settled first, since rebuild takes the clock's phase when subscribed and
    // 0.72 otherwise.
    rebuild();
    emit turningChanged();
}

void ProAuraRing::rebuild()
{
    ProAuraRingPainter next;
    next.preset = &proRingPresetSpecFor(m_preset.isEmpty() ? std::nullopt : std::optional<QString>(m_preset));
    next.metrics = ProAuraMetrics::forSize(m_size);
    next.phase = isSubscribed() ? ProAuraClock::instance().phase() : restingPhase;
    next.sparkles = m_size >= sparkleMinSize;
    // Compared before m_painter is overwritten; the new value is stored even when nothing is
    // redrawn.
    const bool repaint = next.shouldRepaint(m_painter);
    m_painter = next;
    if (repaint)
        update();
}

void ProAuraRing::paint(QPainter *painter)
{
    m_painter.paint(*painter, size());
}

void ProAuraRing::itemChange(ItemChange change, const ItemChangeData &value)
{
    PaintedPictureItem::itemChange(change, value);
    // The change carries the new window, null when the item leaves its scene, which ends the
    // subscription.
    if (change == ItemSceneChange)
        syncSubscription(value.window);
    else if (change == ItemVisibleHasChanged)
        syncSubscription();
}

void ProAuraRing::componentComplete()
{
    QQuickItem::componentComplete();
    syncSubscription();
}

} // namespace orvane
