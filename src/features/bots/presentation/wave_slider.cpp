/*
 * Draws a two-way slider and runs its gestures: dragging one knob right rejects, dragging the
 * other left approves. A drag sets a fill from 0 to 1, and letting go either commits or springs
 * back. One repeating timer drives both the wave and the spring, and it runs only while the slider
 * is dragged, springing or busy. The active side, the fill and the busy flag are shared by the
 * knob positions, the centre text and the painting, which all take their value from progress().
 * Drag calls go in the order begin, update, end or cancel.
 */
#include "features/bots/presentation/wave_slider.h"

#include "core/time/clock.h"
#include "shared/design/painters/task_confirm_painters.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace orvane::bots {

namespace {

// Both limits are in units of fill, not pixels: on a 200 pixel travel they are 0.4 pixels and 4
// pixels per second. Below both, the spring counts as settled.
constexpr double distanceTolerance = 0.002;
constexpr double velocityTolerance = 0.02;

// Natural angular frequency of the spring in radians per second, which is why onFrame converts its
// milliseconds to seconds.
double omega()
{
    return std::sqrt(BidirectionalWaveSlider::stiffness / BidirectionalWaveSlider::mass);
}

} // namespace

BidirectionalWaveSlider::BidirectionalWaveSlider(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // Travel and knob positions are computed from the width, so a resize has to announce a new
    // frame as well as repaint.
    connect(this, &QQuickItem::widthChanged, this, &BidirectionalWaveSlider::changed);
}

BidirectionalWaveSlider::~BidirectionalWaveSlider() = default;

// Being busy keeps the clock running and holds the fill at 1 for the chosen side. When it ends,
// the fill springs back to 0 and the side is cleared, unless a drag is in progress.
void BidirectionalWaveSlider::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    const bool wasBusy = m_busy;
    m_busy = busy;
    emit busyChanged();
    if (busy)
        startClock();
    if (wasBusy && !busy && !m_dragging)
        springTo(0, 0, true); // the committed side drains back
    changed();
    // Runs last, after the flags and any new spring are set, because it decides from them whether
    // the clock is still needed.
    stopClockIfIdle();
}

void BidirectionalWaveSlider::setReducedMotion(bool on)
{
    if (m_reducedMotion == on)
        return;
    m_reducedMotion = on;
    emit reducedMotionChanged();
    changed();
}

void BidirectionalWaveSlider::setPalette(const AppV2Palette &palette)
{
    m_palette = palette;
    emit paletteChanged();
    update();
}

// The one source for the visible fill. A drag wins over the busy state, and busy wins over the
// spring's own value, so a commit spring still under way shows as full once busy is set.
double BidirectionalWaveSlider::progress() const
{
    if (m_dragging)
        return m_dragFill;
    if (m_busy && m_side != Side::none)
        return 1;
    return m_fill;
}

double BidirectionalWaveSlider::travel() const
{
    // The lower bound of 1 keeps the division in updateDrag from meeting zero or a negative number
    // when the slider is no wider than a knob.
    return std::clamp(width() - slot, 1.0, 4000.0);
}

double BidirectionalWaveSlider::rejectKnobX() const
{
    const double offset = m_side == Side::reject ? progress() * travel() : 0.0;
    return std::clamp(offset, 0.0, std::max(0.0, width() - slot));
}

double BidirectionalWaveSlider::approveKnobX() const
{
    const double offset = m_side == Side::approve ? progress() * travel() : 0.0;
    return std::clamp(width() - slot - offset, 0.0, std::max(0.0, width() - slot));
}

// The knob not in use fades three times as fast as the fill grows: at 0.2 it is at 0.4, and from
// one third on it is gone.
double BidirectionalWaveSlider::rejectKnobOpacity() const
{
    return m_side == Side::approve ? std::clamp(1 - 3 * progress(), 0.0, 1.0) : 1.0;
}

double BidirectionalWaveSlider::approveKnobOpacity() const
{
    return m_side == Side::reject ? std::clamp(1 - 3 * progress(), 0.0, 1.0) : 1.0;
}

bool BidirectionalWaveSlider::clockRunning() const
{
    return m_clock && m_clock->isActive();
}

// Busy comes before any drag state. Up to a fill of 0.02 the slider still counts as idle, so a
// tiny movement does not change the text.
BidirectionalWaveSlider::CenterMode BidirectionalWaveSlider::centerMode() const
{
    const double p = progress();
    if (m_busy)
        return CenterMode::busy;
    if (m_side == Side::approve && p > 0.02)
        return p >= commitThreshold ? CenterMode::releaseApprove : CenterMode::continueApprove;
    if (m_side == Side::reject && p > 0.02)
        return p >= commitThreshold ? CenterMode::releaseReject : CenterMode::continueReject;
    return CenterMode::idle;
}

QString BidirectionalWaveSlider::centerText() const
{
    switch (centerMode()) {
    case CenterMode::busy:
        return QStringLiteral("正在提交…");
    case CenterMode::releaseApprove:
        return m_approveReleaseHint;
    case CenterMode::continueApprove:
        return QStringLiteral("← 继续左滑以") + m_approveLabel;
    case CenterMode::releaseReject:
        return m_rejectReleaseHint;
    case CenterMode::continueReject:
        return QStringLiteral("继续右滑以") + m_rejectLabel + QStringLiteral(" →");
    case CenterMode::idle:
        break;
    }
    return QString();
}

// Starts from zero even if a spring was still running; that spring is stopped first, or onFrame
// would go on writing m_fill and might clear the side.
void BidirectionalWaveSlider::beginDrag(Side side, double globalX)
{
    if (m_busy || side == Side::none)
        return;
    m_springing = false;
    startClock();
    emit selectionTick();
    m_side = side;
    m_dragging = true;
    m_dragStartX = globalX;
    // Travel is fixed for the whole drag, so a resize halfway does not change how far the pointer
    // has to go.
    m_travel = std::max(1.0, travel());
    m_dragFill = 0;
    m_fill = 0;
    m_armed = false;
    changed();
}

void BidirectionalWaveSlider::updateDrag(double globalX)
{
    if (!m_dragging || m_side == Side::none)
        return;
    const double delta = globalX - m_dragStartX;
    // Approve runs leftwards, so its sign is flipped. Starting at 300 with a travel of 200, a
    // pointer at 200 gives a delta of -100 and a fill of 0.5; for reject the same move clamps to
    // 0.
    const double fill = std::clamp((m_side == Side::approve ? -delta : delta) / m_travel, 0.0, 1.0);
    // Arming and disarming use separate levels so that a pointer trembling at the threshold does
    // not tick over and over. The flag only governs the tick; endDrag decides from the fill
    // itself.
    if (!m_armed && fill >= commitThreshold) {
        m_armed = true;
        emit selectionTick();
    } else if (m_armed && fill < disarmLevel) {
        m_armed = false;
    }
    if (fill == m_dragFill)
        return;
    m_dragFill = fill;
    changed();
}

void BidirectionalWaveSlider::endDrag(double velocity)
{
    if (!m_dragging || m_side == Side::none)
        return;
    // Copied before m_dragging is cleared, since progress() then switches to m_fill and the spring
    // starts from it; otherwise the knob would jump.
    m_fill = m_dragFill;
    m_dragging = false;
    // Turns the pointer velocity into one that is positive towards commit. Dividing by the travel
    // gives fill per second: -400 on approve with a travel of 200 becomes +2.
    const double toward = m_side == Side::approve ? -velocity : velocity;
    if (m_dragFill >= commitThreshold) {
        emit commitImpact();
        // The side is saved and the signal sent last, so a handler that calls back into the
        // slider, for example to set it busy, finds the drag already ended and cannot change which
        // signal goes out.
        const Side committed = m_side;
        springTo(1, toward / m_travel, false);
        changed();
        if (committed == Side::approve)
            emit approved();
        else
            emit rejected();
        return;
    }
    springTo(0, toward / m_travel, true);
    changed();
}

void BidirectionalWaveSlider::cancelDrag()
{
    if (!m_dragging)
        return;
    m_fill = m_dragFill;
    m_dragging = false;
    springTo(0, 0, true);
    changed();
}

// Plays a complete drag from position 0 across the full travel, so the keyboard goes through the
// same steps and signals as the pointer. beginDrag must come first because it sets the m_travel
// used in the next call.
void BidirectionalWaveSlider::commitByKeyboard(Side side)
{
    if (m_busy || side == Side::none)
        return;
    beginDrag(side, 0);
    updateDrag(side == Side::approve ? -m_travel : m_travel);
    endDrag(0);
}

// Starts a spring from the current m_fill; velocity is in fill per second. With reduced motion it
// jumps straight to the target instead. clearSideOnDone is false for a commit, so the chosen side
// stays filled.
void BidirectionalWaveSlider::springTo(double target, double velocity, bool clearSideOnDone)
{
    if (m_reducedMotion) {
        m_springing = false;
        m_fill = target;
        if (clearSideOnDone && target == 0)
            m_side = Side::none;
        stopClockIfIdle();
        changed();
        return;
    }
    m_springFrom = m_fill;
    m_springTarget = target;
    m_springVelocity = velocity;
    m_springStartMs = Clock::instance().monotonicMs();
    m_clearSideOnDone = clearSideOnDone;
    m_springing = true;
    startClock();
}

void BidirectionalWaveSlider::startClock()
{
    if (!m_clock) {
        m_clock = Clock::instance().createTimer();
        m_clock->setSingleShot(false);
        m_clock->setCallback([this] { onFrame(); });
    }
    if (!m_clock->isActive()) {
        // Resets the frame time on a restart, so the time the clock stood still does not push the
        // wave forward.
        m_lastFrameMs = Clock::instance().monotonicMs();
        m_clock->start(frameMs);
    }
}

void BidirectionalWaveSlider::stopClockIfIdle()
{
    if (m_clock && m_clock->isActive() && !m_dragging && !m_springing && !m_busy)
        m_clock->stop();
}

void BidirectionalWaveSlider::onFrame()
{
    const qint64 now = Clock::instance().monotonicMs();
    if (!m_reducedMotion) {
        // The wave phase is a fraction of one cycle and wraps below 1, so 0.9 plus 0.2 becomes
        // 0.1.
        m_wave = std::fmod(m_wave + double(now - m_lastFrameMs) / double(waveCycleMs), 1.0);
    }
    m_lastFrameMs = now;
    if (m_springing) {
        // Underdamped spring from m_springFrom towards m_springTarget.
        const double t = double(now - m_springStartMs) / 1000.0;
        const double w = omega();
        const double z = dampingRatio;
        // Needs a damping ratio below 1: at 1 this is zero and the division below fails.
        const double wd = w * std::sqrt(1 - z * z);
        const double a = m_springFrom - m_springTarget;
        // Chosen so that at t = 0 the position equals m_springFrom and the speed equals
        // m_springVelocity. Each frame is computed from the start time, so late or skipped frames
        // add no error.
        const double b = (m_springVelocity + z * w * a) / wd;
        const double decay = std::exp(-z * w * t);
        const double x = m_springTarget + decay * (a * std::cos(wd * t) + b * std::sin(wd * t));
        const double v = decay * ((b * wd - z * w * a) * std::cos(wd * t) - (a * wd + z * w * b) * std::sin(wd * t));
        // Only the shown fill is clamped. The settling test uses the raw x, because a spring
        // swinging past its target would otherwise seem to be at rest there.
        m_fill = std::clamp(x, 0.0, 1.0);
        // Speed is tested too, since a spring passing through its target is close to it but still
        // moving.
        if (std::fabs(x - m_springTarget) < distanceTolerance && std::fabs(v) < velocityTolerance) {
            m_springing = false;
            m_fill = m_springTarget;
            // The side is kept while busy, because progress() needs it to show a full track;
            // setBusy(false) then starts the spring that clears it.
            if (m_clearSideOnDone && m_springTarget == 0 && !m_dragging && !m_busy)
                m_side = Side::none;
        }
    }
    changed();
    stopClockIfIdle();
}

void BidirectionalWaveSlider::changed()
{
    emit frameChanged();
    update();
}

void BidirectionalWaveSlider::paint(QPainter *painter)
{
    ++m_paints;
    const QSizeF size(width(), height());
    const double p = progress();
    const double radius = size.height() / 2;
    QPainterPath track;
    // Inset by half a pixel so that the one pixel border lies wholly inside the item.
    track.addRoundedRect(QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(track, m_palette.fill);
    if (m_side != Side::none) {
        painter->save();
        // Keeps the wave within the rounded ends; the restore below lifts the clip again before
        // the border is drawn.
        painter->setClipPath(track);
        TaskWaveFillInput in;
        in.progress = p;
        in.palette = m_palette;
        in.reduceMotion = m_reducedMotion;
        in.wavePhase = m_wave * 2 * M_PI;
        in.direction = m_side == Side::approve ? TaskWaveDirection::rightToLeft : TaskWaveDirection::leftToRight;
        in.tone = m_side == Side::approve ? TaskWaveTone::approve : TaskWaveTone::reject;
        paintTaskWaveFill(*painter, size, in);
        painter->restore();
    }
    QColor border = m_palette.border;
    if (m_side != Side::none) {
        border = m_side == Side::approve ? m_palette.success : m_palette.danger;
        // The border strengthens with the fill, from an alpha of 0.35 at rest to 0.7 when full.
        border.setAlphaF(float(std::clamp(0.35 + 0.35 * p, 0.0, 1.0)));
    }
    painter->setPen(QPen(border, 1));
    painter->drawPath(track);
}

} // namespace orvane::bots
