/*
 * Plays a ticket moment as a chain of stages, each started by the end of a wait or an animation,
 * or by the user's pull or tap. The pose getters compute the ticket's place from the stage, the
 * pull and the animation values whenever they are read, so signals carry no numbers. A receipt or
 * a received ticket stops at printed until it is torn off, while a send runs through by itself.
 * Clearing m_shown turns the callbacks still pending into no-ops.
 */
#include "features/tickets/application/scene/ticket_scene_controller.h"

#include "core/actions/action_state.h"
#include "core/time/clock.h"

#include <QTimer>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvane::tickets {

namespace {

constexpr qint64 frameMs = 16;
constexpr CubicCurve easeInCubic{0.55, 0.055, 0.675, 0.19};

double easeOutCubic(double t)
{
    return curves::easeOutCubic.transform(t);
}

} // namespace

// At least 1 ms, because value() divides by the duration.
TicketSceneAnimation::TicketSceneAnimation(int durationMs, std::function<void()> onFrame)
    : m_durationMs(std::max(1, durationMs)), m_onFrame(std::move(onFrame))
{}

TicketSceneAnimation::~TicketSceneAnimation() = default;

double TicketSceneAnimation::value() const
{
    if (!m_running)
        return m_value;
    // The value comes from elapsed time, not from counted frames, so late ticks do not slow the
    // motion. With 1150 ms, a run from 0 stands at 0.5 after 575 ms.
    const double elapsed = double(Clock::instance().monotonicMs() - m_start) / m_durationMs;
    const double v = m_backwards ? m_from - elapsed : m_from + elapsed;
    return std::clamp(v, 0.0, 1.0);
}

void TicketSceneAnimation::run(double from, bool backwards, std::function<void()> done)
{
    // Ends an earlier run first and drops its done callback uncalled, so only the new run can
    // complete.
    stop();
    m_from = std::clamp(from, 0.0, 1.0);
    m_value = m_from;
    m_backwards = backwards;
    m_done = std::move(done);
    m_start = Clock::instance().monotonicMs();
    m_running = true;
    // Only the remaining distance is timed, which keeps the speed constant: from 0.25 forwards in
    // a 320 ms animation, the end comes after 240 ms.
    const double span = backwards ? m_from : 1 - m_from;
    if (!m_frames) {
        m_frames = Clock::instance().createTimer();
        m_frames->setCallback([this] {
            if (m_onFrame)
                m_onFrame();
        });
    }
    m_frames->setSingleShot(false);
    m_frames->start(frameMs);
    m_end = singleShot(qint64(std::llround(span * m_durationMs)), [this] {
        m_value = m_backwards ? 0.0 : 1.0;
        m_running = false;
        if (m_frames)
            m_frames->stop();
        // Moved out before it is called, since the callback may start this animation again and
        // store a new one. The last frame is reported first, with the value exactly at its end.
        auto done = std::move(m_done);
        m_done = {};
        if (m_onFrame)
            m_onFrame();
        if (done)
            done();
    });
}

void TicketSceneAnimation::stop()
{
    // The current value is frozen while the run still counts as running; after the flag is
    // cleared, value() would return the old stored one.
    if (m_running)
        m_value = value();
    m_running = false;
    m_done = {};
    if (m_frames)
        m_frames->stop();
    m_end.reset();
}

void TicketSceneAnimation::setValue(double value)
{
    stop();
    m_value = std::clamp(value, 0.0, 1.0);
}

TicketSceneController::TicketSceneController(TicketData data, TicketMomentKind kind, TicketStyleSettings style,
                                             std::optional<QString> peer, TicketSceneTiming timing,
                                             std::shared_ptr<TicketFeedback> feedback, QObject *parent)
    : QObject(parent), m_data(std::move(data)), m_kind(kind), m_style(style), m_peer(std::move(peer)), m_timing(timing),
      m_feedback(std::move(feedback)), m_feed(timing.printMs, [this] { emit motionChanged(); }),
      m_drop(timing.dropMs + 380, [this] { emit motionChanged(); }), m_release(320, [this] { emit motionChanged(); }),
      m_stamp(320, [this] { emit motionChanged(); }), m_bump(460, [this] { emit motionChanged(); })
{
    // A blank name counts as no peer, so label() and status() fall back to their texts without a
    // name.
    if (m_peer && m_peer->trimmed().isEmpty())
        m_peer.reset();
    // A send starts with the ticket fully printed.
    if (m_kind == TicketMomentKind::send)
        m_feed.setValue(1);
}

TicketSceneController::~TicketSceneController() = default;

void TicketSceneController::start()
{
    if (m_shown || m_closed)
        return;
    m_shown = true;
    if (m_feedback)
        spawnDetached(this, m_feedback->preload(m_style), "ticket sounds");
    run();
}

void TicketSceneController::dispose()
{
    m_shown = false;
    m_wait.reset();
    m_feed.stop();
    m_drop.stop();
    m_release.stop();
    m_stamp.stop();
    m_bump.stop();
}

// Motion is announced as well, because the ticket's position, angle and scale are chosen by stage
// and may change without an animation frame.
void TicketSceneController::setStage(Stage stage)
{
    if (m_stage == stage)
        return;
    m_stage = stage;
    emit stageChanged();
    emit motionChanged();
}

void TicketSceneController::wait(int ms, std::function<void()> then)
{
    // A wait is often started from the callback of the one before it: that
    // timer is kept until the event loop comes round, not destroyed under
    // its own running callback.
    if (m_wait) {
        m_retiredWaits.push_back(std::move(m_wait));
        QTimer::singleShot(0, this, [this] { m_retiredWaits.clear(); });
    }
    m_wait = singleShot(ms, [this, then = std::move(then)] {
        if (m_shown)
            then();
    });
}

// Takes the strength as a member function of the feedback, so that the check for a scene without
// feedback stands in one place.
void TicketSceneController::pulse(void (TicketFeedback::*strength)(const TicketStyleSettings &) const)
{
    if (m_feedback)
        (m_feedback.get()->*strength)(m_style);
}

void TicketSceneController::cue(TicketCue c)
{
    if (m_feedback)
        spawnDetached(this, m_feedback->play(m_style, c), "ticket sound");
}

// With the default timing a receipt starts printing after 460 ms and a received ticket after 460 +
// 560 = 1020 ms. A send is drawn back in 1150 ms, rests for 900 ms and asks to close 2510 ms after
// the start.
void TicketSceneController::run()
{
    wait(460, [this] {
        switch (m_kind) {
        case TicketMomentKind::receipt:
            print();
            return;
        case TicketMomentKind::receive:
            cue(TicketCue::arrive);
            pulse(&TicketFeedback::medium);
            wait(560, [this] { print(); });
            return;
        case TicketMomentKind::send:
            setStage(Stage::sending);
            cue(TicketCue::send);
            pulse(&TicketFeedback::light);
            m_feed.run(1, true, [this] {
                if (!m_shown)
                    return;
                setStage(Stage::sent);
                pulse(&TicketFeedback::medium);
                wait(900, [this] { close(true); });
            });
            return;
        }
    });
}

void TicketSceneController::print()
{
    setStage(Stage::feeding);
    cue(TicketCue::print);
    pulse(&TicketFeedback::light);
    m_feed.run(0, false, [this] {
        if (!m_shown)
            return;
        // From here the ticket takes input and nothing else is scheduled; the scene waits for a
        // pull, a tap or the skip button. Only a receipt is stamped.
        setStage(Stage::printed);
        if (m_kind == TicketMomentKind::receipt) {
            cue(TicketCue::stamp);
            pulse(&TicketFeedback::medium);
            m_stamp.run(0, false);
        }
    });
}

// While the ticket springs back, m_pull keeps the pull at release and is scaled down here: 40 with
// an eased progress of 0.75 gives 10.
double TicketSceneController::effectivePull() const
{
    if (m_release.isRunning())
        return m_pull * (1 - easeOutCubic(m_release.value()));
    return m_pull;
}

void TicketSceneController::dragStarted()
{
    m_tickStep = 0;
    m_lastTranslation = 0;
}

void TicketSceneController::dragMoved(double translationY)
{
    // The translation is recorded even before the ticket is printed, so a drag begun too early
    // does not make it jump once it can move.
    const double delta = translationY - m_lastTranslation;
    m_lastTranslation = translationY;
    if (m_stage != Stage::printed || !m_shown)
        return;
    // Catching the ticket during its spring back takes over the pull now shown; stopping alone
    // would jump back to the full pull at release.
    if (m_release.isRunning()) {
        m_pull = effectivePull();
        m_release.stop();
    }
    const double next = std::clamp(m_pull + delta, 0.0, maxPull);
    // Whole steps of 7 pixels: a pull of 20 is step 2 and 21 is step 3. Crossing a step in either
    // direction gives a pulse.
    const int step = int(next / tickPixels);
    if (step != m_tickStep) {
        m_tickStep = step;
        pulse(&TicketFeedback::tick);
    }
    m_pull = next;
    // A pull of exactly 52 still holds. One large move can pass the threshold, but the clamp lets
    // the tear start from 80 at most.
    if (next > tearPull) {
        tearOff();
        return;
    }
    emit motionChanged();
}

void TicketSceneController::dragEnded()
{
    // After a tear the stage is no longer printed, so the end of the same drag does not start a
    // spring back.
    if (m_stage != Stage::printed || m_pull == 0)
        return;
    m_release.run(0, false, [this] {
        if (m_stage != Stage::printed)
            return;
        m_pull = 0;
        emit motionChanged();
    });
}

void TicketSceneController::tapped()
{
    tearOff();
}

void TicketSceneController::tearOff()
{
    if (m_stage != Stage::printed || !m_shown)
        return;
    // Read before the release stops, since effectivePull() depends on it running. The fall then
    // begins at the pose last shown; a tap on a resting ticket begins at 0.
    m_tearFrom = effectivePull();
    m_release.stop();
    setStage(Stage::tearing);
    cue(TicketCue::tear);
    pulse(&TicketFeedback::heavy);
    m_drop.run(0, false, [this] {
        if (!m_shown)
            return;
        cue(TicketCue::tuck);
        pulse(&TicketFeedback::light);
        setStage(Stage::stowed);
        m_bump.run(0, false);
        // Longer than the 460 ms dip of the holder, which therefore finishes before the scene asks
        // to close.
        wait(620, [this] { close(true); });
    });
}

void TicketSceneController::close(bool finished)
{
    if (m_closed || !m_shown)
        return;
    m_closed = true;
    // What is still pending ends without effect; the drawn pose stays while the route fades.
    m_shown = false;
    // Stopped but not destroyed, because close() may be running inside this timer's own callback.
    if (m_wait)
        m_wait->stop();
    emit closeRequested(finished);
}

QString TicketSceneController::label() const
{
    switch (m_kind) {
    case TicketMomentKind::receipt:
        return m_data.title;
    case TicketMomentKind::send:
        return QStringLiteral("发布任务");
    case TicketMomentKind::receive:
        break;
    }
    return m_peer.value_or(QStringLiteral("有人")) + QStringLiteral(" 发来一张任务单");
}

QString TicketSceneController::holderName() const
{
    if (m_kind == TicketMomentKind::receive)
        return QStringLiteral("我的任务");
    return ticketEraTexts(m_style.era).holderName;
}

QString TicketSceneController::ticketName() const
{
    return m_kind == TicketMomentKind::receive ? QStringLiteral("撕下任务单") : QStringLiteral("撕下回执");
}

// Follows the stage, with separate wording for a received ticket. The sent stage leaves the switch
// and names the peer when there is one.
QString TicketSceneController::status() const
{
    const bool receive = m_kind == TicketMomentKind::receive;
    switch (m_stage) {
    case Stage::waiting:
        if (receive)
            return QStringLiteral("来了一张新任务");
        return m_kind == TicketMomentKind::send ? QStringLiteral("任务单写好了") : QStringLiteral("任务完成");
    case Stage::feeding:
        return receive ? QStringLiteral("来了一张新任务") : QStringLiteral("正在出票");
    case Stage::printed:
        return receive ? QStringLiteral("向下拽，撕下任务单") : QStringLiteral("向下拽，撕下回执");
    case Stage::tearing:
        return receive ? QStringLiteral("接下了") : QStringLiteral("撕下来了");
    case Stage::stowed:
        return receive ? QStringLiteral("已放进我的任务") : QStringLiteral("已收进") + holderName();
    case Stage::sending:
        return QStringLiteral("正在发出");
    case Stage::sent:
        break;
    }
    return m_peer ? QStringLiteral("已发给 ") + *m_peer : QStringLiteral("已发布");
}

double TicketSceneController::slotShade() const
{
    switch (m_stage) {
    case Stage::feeding:
    case Stage::printed:
    case Stage::sending:
        return 1;
    case Stage::waiting:
        // A send begins with its ticket already out of the slot, so the shade is there from the
        // start.
        return m_kind == TicketMomentKind::send ? 1 : 0;
    default:
        return 0;
    }
}

double TicketSceneController::printT() const
{
    return m_timing.printCurve.transform(m_feed.value());
}

// The fall has two overlapping parts: a covers the first 30% of the drop, and b starts at 15% and
// lasts to the end. The ticket swings left by less than 4 pixels and is back at 0 when it lands.
double TicketSceneController::ticketX() const
{
    if (m_stage != Stage::tearing && m_stage != Stage::stowed)
        return 0;
    const double v = m_drop.value();
    const double a = easeOutCubic(std::clamp(v / 0.3, 0.0, 1.0));
    const double b = easeInCubic.transform(std::clamp((v - 0.15) / 0.85, 0.0, 1.0));
    return -4 * a * (1 - b);
}

// A printed ticket follows the pull at 0.3, so 40 moves it 12 pixels. The fall starts from that
// offset and ends at 30 + 424 = 454 whatever the pull was. In the other stages the feed moves it
// between -426.4, fully inside, and 0.
double TicketSceneController::ticketY() const
{
    switch (m_stage) {
    case Stage::printed:
        return 0.3 * effectivePull();
    case Stage::tearing:
    case Stage::stowed: {
        const double v = m_drop.value();
        const double a = easeOutCubic(std::clamp(v / 0.3, 0.0, 1.0));
        const double b = easeInCubic.transform(std::clamp((v - 0.15) / 0.85, 0.0, 1.0));
        const double f = m_tearFrom;
        return 0.3 * f + (30 - 0.3 * f) * a + 424 * b;
    }
    default:
        return -410 * 1.04 * (1 - printT());
    }
}

double TicketSceneController::ticketAngle() const
{
    switch (m_stage) {
    case Stage::printed:
        return -0.075 * effectivePull();
    case Stage::tearing:
    case Stage::stowed: {
        const double v = m_drop.value();
        const double a = easeOutCubic(std::clamp(v / 0.3, 0.0, 1.0));
        const double b = easeInCubic.transform(std::clamp((v - 0.15) / 0.85, 0.0, 1.0));
        const double f = m_tearFrom;
        // Starts at the pulled angle, -3 degrees for a pull of 40, leans towards -5 as a grows and
        // straightens to 0 as b reaches 1.
        return (-0.075 * f + (-5 + 0.075 * f) * a) * (1 - b);
    }
    default:
        return 0;
    }
}

double TicketSceneController::ticketScale() const
{
    if (m_stage != Stage::tearing && m_stage != Stage::stowed)
        return 1;
    const double b = easeInCubic.transform(std::clamp((m_drop.value() - 0.15) / 0.85, 0.0, 1.0));
    return 1 - 0.08 * b;
}

double TicketSceneController::ticketOpacity() const
{
    return m_stage == Stage::stowed || m_stage == Stage::sent ? 0 : 1;
}

double TicketSceneController::cardProgress() const
{
    return curves::easeOut.transform(m_stamp.value());
}

// Only a receipt with signers tilts. A pull of 40 gives 3 / 6 = 0.5 and 40 / 90 = 0.44; while
// printing, the second part sinks from 0.9 to 0.
QPointF TicketSceneController::cardTilt() const
{
    if (m_kind != TicketMomentKind::receipt || m_data.signers.isEmpty())
        return {};
    const double p = m_stage == Stage::printed ? effectivePull() : 0;
    return {-ticketAngle() / 6, 0.9 * (1 - printT()) + p / 90};
}

double TicketSceneController::holderY() const
{
    // Half a sine wave: 708 at rest, 716 halfway through the bump and 708 again at its end.
    return 708 + 8 * std::sin(std::numbers::pi * m_bump.value());
}

} // namespace orvane::tickets
