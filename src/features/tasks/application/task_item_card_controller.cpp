/*
 * Drives one task item card: it stores the inputs given by its owner, turns drags and key presses
 * into requests, and animates the fill, burst and wave that are drawn. Setters and gestures end in
 * publish, which compares three groups of derived values with those last shown and signals the
 * groups that differ. A confirmation is shown optimistically, and its outcome comes back through
 * setPhase. A revoke holds the card cleared while the fill animation and the reply to
 * revokeRequested are joined under a generation number. start must follow the initial inputs,
 * because earlier changes set no fill or burst.
 */
#include "features/tasks/application/task_item_card_controller.h"

#include "core/connectivity/app_connectivity.h"
#include "core/time/clock.h"
#include "core/time/orvane_time.h"
#include "shared/design/motion/ambient_motion.h"
#include "shared/design/motion/curves.h"
#include "shared/design/motion/frame_ticker.h"
#include "shared/design/motion/haptics.h"
#include "shared/design/motion/spring_curve.h"

#include <QJSValue>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace orvane {

using namespace item_card;

namespace {

double easeInCubic(double t)
{
    return t * t * t;
}

double springCurve(double t)
{
    // mass 1, stiffness 360, damping 32 over 0.36 s
    return SpringCurve::entrance.transform(t);
}

// A timer must not be destroyed inside its own callback: it is stopped now
// and let go on the next turn of the event loop.
void retire(QObject *context, std::unique_ptr<ClockTimer> timer)
{
    if (!timer)
        return;
    timer->stop();
    // The lambda does nothing but own the timer, which dies with it after the current callback has
    // returned. A shared_ptr is used because it keeps the lambda copyable.
    QTimer::singleShot(0, context, [t = std::shared_ptr<ClockTimer>(std::move(timer))] {});
}

// A value from QML can arrive as a QJSValue wrapped in the variant. Unwrapping it first lets the
// null test and toMap see the script value itself.
QVariant plain(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<QJSValue>())
        return v.value<QJSValue>().toVariant();
    return v;
}

bool sameConfirmation(const ConfirmationView &a, const ConfirmationView &b)
{
    return a.id == b.id && a.userId == b.userId && a.displayName == b.displayName && a.avatarPreset == b.avatarPreset &&
           a.confirmedAt == b.confirmedAt && a.attachmentIds == b.attachmentIds;
}

// The fields the card reads.
bool sameItem(const TaskItemView &a, const TaskItemView &b)
{
    // A difference here only marks the item as new for parametersChanged, which may then end a
    // cleared hold. setItemView stores and publishes the item in either case.
    return a.id == b.id && a.kind == b.kind && a.currentVersion == b.currentVersion && a.content == b.content &&
           a.edited == b.edited && a.confirmed == b.confirmed && a.myConfirmationId == b.myConfirmationId &&
           a.canConfirm == b.canConfirm && a.canRevokeOwn == b.canRevokeOwn &&
           std::equal(a.activeConfirmations.cbegin(), a.activeConfirmations.cend(), b.activeConfirmations.cbegin(),
                      b.activeConfirmations.cend(), sameConfirmation);
}

std::optional<ApiException> errorFromVariant(const QVariant &raw)
{
    const QVariant v = plain(raw);
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    const QVariantMap m = v.toMap();
    const QString code = m.value(QStringLiteral("code")).toString();
    // An error without a code gives none here; settleRevoke then puts its general failure in
    // place, so such an error still counts as a failure.
    if (code.isEmpty())
        return std::nullopt;
    return ApiException(code, m.value(QStringLiteral("message")).toString());
}

} // namespace

TaskItemCardController::TaskItemCardController(QObject *parent) : QObject(parent)
{
    // Both subscriptions capture this and last until the destructor ends them by token. The online
    // state is read once as well, so the card begins with the current value.
    m_gateToken = AmbientMotion::subscribe([this] { publish(); });
    m_online = AppConnectivity::isOnline();
    m_onlineToken = AppConnectivity::online().subscribe([this](const bool &online) { setOnline(online); });
}

TaskItemCardController::~TaskItemCardController()
{
    AmbientMotion::unsubscribe(m_gateToken);
    AppConnectivity::online().unsubscribe(m_onlineToken);
    // Cleared directly instead of through stopFill, which would run the stored callback and emit
    // signals from an object being destroyed.
    m_fillMotion = {};
    if (m_tickerToken)
        FrameTicker::instance().unsubscribe(m_tickerToken);
}

void TaskItemCardController::start()
{
    m_complete = true;
    const bool confirmed = confirmedForMe();
    // Fill and burst take their resting values before the phase is applied, so a card that is
    // confirmed at first display appears full without animating. The flag below makes playSeal
    // skip its haptic and motion too.
    m_fill = confirmed ? 1 : 0;
    if (confirmed)
        m_burst.value = 1;
    m_syncingInitially = true;
    syncFromPhase();
    m_syncingInitially = false;
    publish();
}

// ---- parameters ----

void TaskItemCardController::setItemView(const TaskItemView &item)
{
    // The old phase and confirmation are read before the item is replaced, since both are needed
    // to tell whether the visuals must follow.
    const ConfirmPhase oldPhase = m_phase;
    const bool oldConfirmed = confirmedForMe();
    const bool same = m_haveItem && sameItem(m_item, item);
    m_item = item;
    m_haveItem = true;
    parametersChanged(oldPhase, oldConfirmed, !same);
    inputChanged();
}

void TaskItemCardController::setPhase(ConfirmPhase phase)
{
    if (phase == m_phase)
        return;
    const ConfirmPhase oldPhase = m_phase;
    const bool oldConfirmed = confirmedForMe();
    m_phase = phase;
    parametersChanged(oldPhase, oldConfirmed, false);
    inputChanged();
}

void TaskItemCardController::setLastErrorException(const std::optional<ApiException> &error)
{
    const bool same = error.has_value() == m_lastError.has_value() &&
                      (!error || (error->code() == m_lastError->code() && error->message() == m_lastError->message()));
    if (same)
        return;
    m_lastError = error;
    inputChanged();
}

void TaskItemCardController::setBlockedReason(const QString &reason)
{
    // An empty string from the owner stands for no reason.
    std::optional<QString> next = reason.isEmpty() ? std::nullopt : std::optional<QString>(reason);
    if (next == m_blockedReason)
        return;
    m_blockedReason = std::move(next);
    inputChanged();
}

void TaskItemCardController::setMyUserId(const QString &id)
{
    if (id == m_myUserId)
        return;
    m_myUserId = id;
    inputChanged();
}

void TaskItemCardController::setMyDisplayName(const QString &name)
{
    // A blank name falls back to "我"; any other keeps its outer blanks.
    const QString next = name.trimmed().isEmpty() ? QStringLiteral("我") : name;
    if (next == m_myDisplayName)
        return;
    m_myDisplayName = next;
    inputChanged();
}

void TaskItemCardController::setIsNext(bool next)
{
    if (next == m_isNext)
        return;
    m_isNext = next;
    inputChanged();
}

void TaskItemCardController::setIsFinal(bool final)
{
    if (final == m_isFinal)
        return;
    m_isFinal = final;
    inputChanged();
}

void TaskItemCardController::setDependencyNote(const QString &note)
{
    if (note == m_dependencyNote)
        return;
    m_dependencyNote = note;
    inputChanged();
}

void TaskItemCardController::setOnline(bool online)
{
    if (online == m_online)
        return;
    m_online = online;
    inputChanged();
}

void TaskItemCardController::setCardWidth(double width)
{
    if (width == m_cardWidth)
        return;
    // A drag under way keeps the track width it took in dragStart, so a resize does not shift its
    // fill.
    m_cardWidth = width;
    emit cardWidthChanged();
    publish();
}

// ---- reads ----

QString TaskItemCardController::title() const
{
    return m_item.content.title.value_or(QString()).trimmed();
}

QString TaskItemCardController::editedLabel() const
{
    return QStringLiteral("已修改 · 第 ") + QString::number(m_item.currentVersion) + QStringLiteral(" 版  ›");
}

CardInputs TaskItemCardController::inputs() const
{
    CardInputs in;
    in.item = m_item;
    in.phase = m_phase;
    in.blockedReason = m_blockedReason;
    in.online = m_online;
    in.optimisticConfirm = m_optimisticConfirm;
    in.revoking = m_revoking;
    in.holdCleared = m_holdCleared;
    in.dragging = m_dragging;
    in.dragFill = m_dragFill;
    in.fill = m_fill;
    return in;
}

CardFacts TaskItemCardController::facts() const
{
    return cardFacts(inputs());
}

bool TaskItemCardController::confirmedForMe() const
{
    // Done for everyone is not enough: while my co-signature is awaited the card remains
    // unconfirmed from my side, and its fill rests at 0.
    return m_item.isDone() && !m_item.awaitingMyCosign();
}

double TaskItemCardController::glow() const
{
    if (!facts().sealed || m_dragging || m_revoking)
        return 0;
    // The burst value advances linearly, so the easing is applied here on reading.
    return curves::easeOut.transform(m_burst.value);
}

double TaskItemCardController::burstProgress() const
{
    // Only a seal played by playSeal counts as a burst. Runs that merely restore or fade the glow
    // leave forward false and show 0 here.
    if (m_burst.running && m_burst.forward && facts().sealed && !reduceMotion())
        return m_burst.value;
    return 0;
}

double TaskItemCardController::wave() const
{
    return m_waveValue;
}

double TaskItemCardController::ringOpacity() const
{
    const double f = fill();
    // While dragging, the ring fades from 1 at empty to 0.55 at full; at rest the full ring goes
    // down to 0.5.
    if (m_dragging)
        return std::max(0.55, 1 - 0.45 * f);
    return std::clamp(1 - 0.5 * f, 0.5, 1.0);
}

bool TaskItemCardController::ringActive() const
{
    return m_dragging || fillAnimating();
}

TaskItemCardController::RingGlyph TaskItemCardController::ringGlyph() const
{
    switch (ringIcon(facts())) {
    case RingIcon::dots:
        return RingGlyph::DotsRing;
    case RingIcon::lock:
        return RingGlyph::LockRing;
    case RingIcon::check:
        return RingGlyph::CheckRing;
    case RingIcon::chevron:
        break;
    }
    return RingGlyph::ChevronRing;
}

TaskItemCardController::Outline TaskItemCardController::outline() const
{
    // A failed phase outranks the sealed outline, even if the item is confirmed.
    if (m_phase == ConfirmPhase::failed)
        return Outline::FailedOutline;
    if (confirmedForMe())
        return Outline::SealedOutline;
    return Outline::NoOutline;
}

bool TaskItemCardController::reduceMotion() const
{
    return AmbientMotion::platformDisablesAnimations();
}

QString TaskItemCardController::lastErrorCodeLine() const
{
    return m_lastError ? failureCodeLine(m_lastError->code(), m_lastError->isVersionConflict()) : QString();
}

QString TaskItemCardController::revokeErrorCodeLine() const
{
    return m_revokeError ? failureCodeLine(m_revokeError->code(), m_revokeError->isVersionConflict()) : QString();
}

Footer TaskItemCardController::footer() const
{
    FooterInputs in;
    in.item = m_item;
    in.facts = facts();
    in.phase = m_phase;
    in.revoking = m_revoking;
    in.isNext = m_isNext;
    in.online = m_online;
    in.blockedReason = m_blockedReason;
    in.myUserId = m_myUserId;
    in.myDisplayName = m_myDisplayName;
    return footerFor(in);
}

TaskItemCardController::FooterKind TaskItemCardController::footerKind() const
{
    switch (footer().kind) {
    case item_card::FooterKind::none:
        return FooterKind::NoFooter;
    case item_card::FooterKind::revoking:
        return FooterKind::RevokingFooter;
    case item_card::FooterKind::mine:
        return FooterKind::MineFooter;
    case item_card::FooterKind::cosign:
        return FooterKind::CosignFooter;
    case item_card::FooterKind::hint:
        return FooterKind::HintFooter;
    case item_card::FooterKind::confirmers:
        break;
    }
    return FooterKind::ConfirmersFooter;
}

QString TaskItemCardController::footerName() const
{
    const Footer f = footer();
    return f.first ? f.first->displayName : QString();
}

QString TaskItemCardController::footerAvatarPreset() const
{
    const Footer f = footer();
    return f.first ? f.first->avatarPreset.value_or(QString()) : QString();
}

QDateTime TaskItemCardController::footerTime() const
{
    const Footer f = footer();
    if (f.kind != item_card::FooterKind::confirmers || !f.first)
        return {};
    // The confirmation time is reduced to milliseconds since the epoch, read as UTC and then
    // turned into local time. Footers other than the list of confirmers get an invalid time.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(f.first->confirmedAt.time_since_epoch());
    return QDateTime::fromMSecsSinceEpoch(ms.count(), Qt::UTC).toLocalTime();
}

QString TaskItemCardController::footerTimeText(bool narrow) const
{
    const Footer f = footer();
    if (f.kind != item_card::FooterKind::confirmers || !f.first)
        return {};
    return narrow ? OrvaneTime::monthDayMinute(f.first->confirmedAt) : OrvaneTime::precise(f.first->confirmedAt);
}

bool TaskItemCardController::isAnimating() const
{
    return fillAnimating() || m_burst.running || m_waveRunning;
}

// ---- phase ----

void TaskItemCardController::parametersChanged(ConfirmPhase oldPhase, bool oldConfirmed, bool newItem)
{
    if (!m_complete)
        return;
    const bool confirmed = confirmedForMe();
    // After a revoke the item may still say confirmed until fresh data arrives. The cleared look
    // therefore lasts until the item differs or is no longer confirmed for me.
    if (m_holdCleared) {
        if (newItem || !confirmed)
            releaseClearedVisual();
    }
    // While a hold or a revoke is on, the revoke steps own the fill, and a phase change must not
    // refill the card.
    if (m_holdCleared || m_revoking)
        return;
    // Without this, an update that leaves phase and confirmation as they were would restart the
    // animations.
    if (m_phase == oldPhase && confirmed == oldConfirmed)
        return;
    syncFromPhase();
}

void TaskItemCardController::syncFromPhase()
{
    if (m_holdCleared)
        return;
    switch (m_phase) {
    case ConfirmPhase::idle:
        m_optimisticConfirm = false;
        if (confirmedForMe()) {
            setFillNow(1);
            // A burst still running is left to finish, so going from authoritativeConfirmed to
            // idle does not cut the seal short.
            if (!m_burst.running)
                setBurstNow(1);
        } else {
            if (m_burst.value > 0)
                runBurst(0, 220);
            animateFillTimed(0, 220, easeInCubic);
        }
        break;
    // Nothing moves here: during a press the gesture itself sets the fill.
    case ConfirmPhase::pressing:
        break;
    case ConfirmPhase::submitting:
        animateFillTimed(1, 180, springCurve);
        break;
    case ConfirmPhase::authoritativeConfirmed:
        m_optimisticConfirm = false;
        animateFillTimed(1, 180, springCurve);
        playSeal();
        break;
    case ConfirmPhase::failed:
        m_optimisticConfirm = false;
        animateFillTimed(0, 220, easeInCubic);
        break;
    }
    publish();
}

void TaskItemCardController::playSeal()
{
    if (m_syncingInitially || reduceMotion()) {
        setBurstNow(1);
        return;
    }
    Haptics::play(Haptics::Kind::lightImpact);
    // The seal replays from zero even if some glow is left. forward is set after runBurst because
    // runBurst clears it.
    m_burst.value = 0;
    runBurst(1, burstMs);
    m_burst.forward = true;
}

// ---- animations ----

qint64 TaskItemCardController::now() const
{
    return Clock::instance().monotonicMs();
}

void TaskItemCardController::stopFill()
{
    if (m_fillMotion.kind == Motion::none)
        return;
    // The callback is taken out before the motion is cleared and runs last, since it may start a
    // new motion. It runs on interruption as well as on completion, so a waiting submit or revoke
    // join still goes ahead.
    auto then = std::move(m_fillMotion.then);
    m_fillMotion = {};
    // A drag keeps the wave moving although no fill motion runs.
    if (!m_dragging)
        stopWave();
    syncTicker();
    if (then)
        then();
}

void TaskItemCardController::setFillNow(double v)
{
    // A motion left running would overwrite the new value on the next frame.
    stopFill();
    m_fill = std::clamp(v, 0.0, 1.0);
}

// Springs the fill to the target, with velocity in fill units per second. With reduced motion the
// fill jumps and the callback runs before this method returns, so callers must have set up
// whatever the callback reads.
void TaskItemCardController::animateFillTo(double target, double velocity, std::function<void()> then)
{
    stopFill();
    if (reduceMotion()) {
        m_fill = target;
        publish();
        if (then)
            then();
        return;
    }
    startWave();
    m_fillMotion.kind = Motion::spring;
    m_fillMotion.from = m_fill;
    m_fillMotion.to = target;
    m_fillMotion.velocity = velocity;
    m_fillMotion.startMs = now();
    m_fillMotion.then = std::move(then);
    syncTicker();
    publish();
}

void TaskItemCardController::animateFillTimed(double target, qint64 ms, std::function<double(double)> curve)
{
    // A resting fill already at its target needs no wave and no ticker.
    if (m_fillMotion.kind == Motion::none && m_fill == target)
        return;
    stopFill();
    if (reduceMotion()) {
        // Does not publish, unlike animateFillTo; syncFromPhase, its caller, does so at its end.
        m_fill = target;
        return;
    }
    startWave();
    m_fillMotion.kind = Motion::timed;
    m_fillMotion.from = m_fill;
    m_fillMotion.to = target;
    m_fillMotion.startMs = now();
    m_fillMotion.durationMs = ms;
    m_fillMotion.curve = std::move(curve);
    syncTicker();
}

void TaskItemCardController::runBurst(double target, qint64 ms)
{
    if (reduceMotion()) {
        setBurstNow(target);
        return;
    }
    m_burst.from = m_burst.value;
    m_burst.to = target;
    m_burst.startMs = now();
    // At least one millisecond, because onFrame divides by the duration. A burst already at its
    // target is not started.
    m_burst.durationMs = std::max<qint64>(1, ms);
    m_burst.running = m_burst.from != target;
    m_burst.forward = false;
    syncTicker();
}

void TaskItemCardController::setBurstNow(double v)
{
    m_burst.running = false;
    m_burst.forward = false;
    m_burst.value = std::clamp(v, 0.0, 1.0);
    syncTicker();
}

void TaskItemCardController::startWave()
{
    // A running wave keeps its start time, so chained motions do not make it jump.
    if (reduceMotion() || m_waveRunning)
        return;
    m_waveRunning = true;
    m_waveStartMs = now();
    syncTicker();
}

void TaskItemCardController::stopWave()
{
    if (!m_waveRunning)
        return;
    m_waveRunning = false;
    syncTicker();
}

void TaskItemCardController::syncTicker()
{
    // Keeps a frame subscription exactly while something moves; token 0 means none. It has to be
    // called after a change to the fill motion, the burst or the wave, or the card would miss
    // frames or go on ticking at rest.
    const bool need = isAnimating();
    if (need && !m_tickerToken) {
        QPointer<TaskItemCardController> self(this);
        m_tickerToken = FrameTicker::instance().subscribe([self](qint64 nowMs) {
            if (self)
                self->onFrame(nowMs);
        });
    } else if (!need && m_tickerToken) {
        FrameTicker::instance().unsubscribe(m_tickerToken);
        m_tickerToken = 0;
    }
}

// Values are computed from the time since each start, not added up per frame, so dropped frames do
// not alter the course. nowMs has to be on the same monotonic clock as now().
void TaskItemCardController::onFrame(qint64 nowMs)
{
    // Keeps the fraction of the current period: after 1.25 periods the value is 0.25.
    if (m_waveRunning)
        m_waveValue = std::fmod(double(nowMs - m_waveStartMs) / waveMs, 1.0);
    if (m_burst.running) {
        const double t = std::clamp(double(nowMs - m_burst.startMs) / m_burst.durationMs, 0.0, 1.0);
        m_burst.value = m_burst.from + (m_burst.to - m_burst.from) * t;
        if (t >= 1) {
            m_burst.running = false;
            m_burst.forward = false;
        }
    }
    if (m_fillMotion.kind != Motion::none) {
        bool finished = false;
        if (m_fillMotion.kind == Motion::spring) {
            const double secs = double(nowMs - m_fillMotion.startMs) / 1000.0;
            const FillSpring spring(m_fillMotion.from, m_fillMotion.to, m_fillMotion.velocity);
            // The clamp cuts off spring overshoot beyond empty or full. The limit of 3 seconds
            // ends a spring that has not settled by then.
            m_fill = std::clamp(spring.position(secs), 0.0, 1.0);
            finished = spring.isDone(secs) || secs > 3;
        } else {
            const double t = std::clamp(double(nowMs - m_fillMotion.startMs) / m_fillMotion.durationMs, 0.0, 1.0);
            m_fill = m_fillMotion.from + (m_fillMotion.to - m_fillMotion.from) * m_fillMotion.curve(t);
            finished = t >= 1;
        }
        if (finished) {
            // Lands exactly on the target, which the spring only approaches, before stopFill runs
            // the callback.
            m_fill = m_fillMotion.to;
            stopFill();
        }
    }
    syncTicker();
    publish();
}

// ---- gestures ----

void TaskItemCardController::dragStart(double globalX)
{
    const CardFacts f = facts();
    if (!f.canConfirmDrag && !f.canRevokeDrag)
        return;
    // Ends a running motion first, including its callback, so that the finger alone sets the fill
    // from here on.
    stopFill();
    if (f.canRevokeDrag && m_burst.value > 0)
        runBurst(0, 200);
    startWave();
    Haptics::play(Haptics::Kind::selectionClick);
    m_dragging = true;
    m_dragRevokes = f.canRevokeDrag;
    m_dragStartX = globalX;
    // At least 1, since dragEnd divides by it; a card without a width yet would otherwise give a
    // zero or negative track.
    m_dragTrackWidth = std::max(1.0, trackWidth(m_cardWidth));
    // A revoke starts from a full card and empties it, a confirmation starts from an empty one.
    m_dragFill = m_dragRevokes ? 1 : 0;
    m_fill = m_dragFill;
    m_thresholdCrossed = false;
    m_revokeError.reset();
    syncTicker();
    publish();
}

void TaskItemCardController::dragUpdate(double globalX)
{
    if (!m_dragging)
        return;
    m_dragFill = dragFill(m_dragRevokes, globalX - m_dragStartX, m_dragTrackWidth);
    // The click comes once per drag: moving back and forth over the threshold does not repeat it.
    if (!m_thresholdCrossed && thresholdReached(m_dragRevokes, m_dragFill)) {
        m_thresholdCrossed = true;
        Haptics::play(Haptics::Kind::selectionClick);
    }
    publish();
}

void TaskItemCardController::dragEnd(double velocity)
{
    if (!m_dragging)
        return;
    // The resting fill takes over the dragged value before the drag flag falls, so the spring
    // starts where the finger let go.
    m_fill = m_dragFill;
    m_dragging = false;
    // The fill grows as the pointer moves left, hence the minus: -600 px/s on a track of 300 px
    // gives +2 per second.
    const double fillVelocity = -velocity / m_dragTrackWidth;
    if (!m_dragRevokes) {
        if (confirmCommits(m_fill, velocity)) {
            Haptics::play(Haptics::Kind::mediumImpact);
            m_optimisticConfirm = true;
            emit pressStartRequested();
            // The spring starts before the submit is requested, so a phase that changes during
            // that signal can replace it. Unlike the keyboard path, the request does not wait for
            // the fill to end.
            animateFillTo(1, fillVelocity);
            emit submitRequested();
        } else {
            emit pressCancelRequested();
            animateFillTo(0, fillVelocity);
        }
    } else if (revokeCommits(m_fill, velocity)) {
        Haptics::play(Haptics::Kind::lightImpact);
        submitRevoke(fillVelocity);
    } else {
        // A revoke that falls short brings back the glow faded by dragStart and refills the card.
        runBurst(1, 260);
        animateFillTo(1, fillVelocity);
    }
    publish();
}

void TaskItemCardController::dragCancel()
{
    if (!m_dragging)
        return;
    // A cancelled drag does not commit, however far it went: the card returns to its starting fill
    // without any velocity.
    if (m_dragRevokes)
        runBurst(1, 260);
    m_fill = m_dragFill;
    m_dragging = false;
    if (!m_dragRevokes)
        emit pressCancelRequested();
    animateFillTo(m_dragRevokes ? 1 : 0, 0);
    publish();
}

void TaskItemCardController::keyboardConfirm()
{
    const CardFacts f = facts();
    if (f.canConfirmDrag) {
        m_optimisticConfirm = true;
        emit pressStartRequested();
        QPointer<TaskItemCardController> self(this);
        // The fill plays first and its end submits. With reduced motion the submit follows at
        // once, still after pressStartRequested.
        animateFillTo(1, 0, [self] {
            if (self)
                emit self->submitRequested();
        });
    } else if (f.canRevokeDrag) {
        submitRevoke(0);
    } else {
        emit blockedTapRequested();
    }
    publish();
}

// ---- revoke ----

void TaskItemCardController::submitRevoke(double velocity)
{
    if (m_revoking || m_dragging)
        return;
    // The number ties the timeout, the fill callback and the owner's reply to this attempt; those
    // of an earlier one no longer match and are ignored.
    const int g = ++m_revokeGeneration;
    stopFill();
    m_fill = std::clamp(m_fill, 0.0, 1.0);
    retire(this, std::move(m_holdFallbackTimer));
    QPointer<TaskItemCardController> self(this);
    // Ends the cleared hold if no changed item arrives in time, so the card does not stay empty
    // for good.
    m_holdFallbackTimer = singleShot(holdFallbackMs, [self] {
        if (self)
            self->onHoldFallbackTimeout();
    });
    if (m_burst.value > 0)
        runBurst(0, 220);
    m_revoking = true;
    m_holdCleared = true;
    m_optimisticConfirm = false;
    m_revokeError.reset();
    publish();

    if (m_pendingRevoke)
        retire(this, std::move(m_pendingRevoke->timeout));
    // Must exist before the fill starts and before the request is emitted: with reduced motion the
    // fill callback runs immediately, and a handler may answer within the signal.
    m_pendingRevoke = std::make_unique<PendingRevoke>();
    m_pendingRevoke->generation = g;
    m_pendingRevoke->timeout = singleShot(revokeTimeoutMs, [self, g] {
        if (!self || !self->m_pendingRevoke || self->m_pendingRevoke->generation != g || self->m_pendingRevoke->settled)
            return;
        // Counts as the reply, so a later settleRevoke for this generation is dropped.
        self->m_pendingRevoke->settled = true;
        self->m_pendingRevoke->failure =
            ApiException(QStringLiteral("REVOKE_TIMEOUT"), QStringLiteral("撤销确认等待超时，请下拉刷新后重试。"));
        self->joinRevoke(g);
    });
    animateFillTo(0, velocity, [self, g] {
        if (!self || !self->m_pendingRevoke || self->m_pendingRevoke->generation != g)
            return;
        self->m_pendingRevoke->fillDone = true;
        self->joinRevoke(g);
    });
    emit revokeRequested(g);
}

void TaskItemCardController::settleRevoke(int generation, const QVariant &raw)
{
    if (!m_pendingRevoke || m_pendingRevoke->generation != generation || m_pendingRevoke->settled)
        return;
    m_pendingRevoke->settled = true;
    const QVariant error = plain(raw);
    // Null or undefined means success. Any other value is a failure, even one that carries no
    // readable code.
    if (error.isValid() && !error.isNull()) {
        if (auto api = errorFromVariant(error))
            m_pendingRevoke->failure = *api;
        else
            m_pendingRevoke->failure =
                ApiException(QStringLiteral("REVOKE_FAILED"), QStringLiteral("撤销确认失败，请重试。"));
    }
    joinRevoke(generation);
}

// Called from both sides, the reply and the fill. The first to arrive returns here and the second
// completes the revoke, so even an instant answer lets the card empty first.
void TaskItemCardController::joinRevoke(int g)
{
    if (!m_pendingRevoke || m_pendingRevoke->generation != g || !m_pendingRevoke->settled || !m_pendingRevoke->fillDone)
        return;
    // Taken out of the member before the outcome is applied, so a nested call finds nothing left
    // to join. The timeout is retired, not destroyed, because this may be running inside its
    // callback.
    std::unique_ptr<PendingRevoke> done = std::move(m_pendingRevoke);
    retire(this, std::move(done->timeout));
    if (g == m_revokeGeneration) {
        if (done->failure)
            applyRevokeFailure(*done->failure);
        else
            onRevokeSucceeded();
        if (m_revoking)
            m_revoking = false;
    }
    publish();
}

void TaskItemCardController::onRevokeSucceeded()
{
    m_revoking = false;
    // While the hold lasts the fill stays empty and the next changed item settles it. If the
    // fallback ended the hold during the revoke, the fill is set from the item here.
    if (!m_holdCleared)
        setFillNow(confirmedForMe() ? 1 : 0);
    publish();
}

void TaskItemCardController::applyRevokeFailure(const ApiException &error)
{
    retire(this, std::move(m_holdFallbackTimer));
    // Error and flags are set before publishing, so the message shows at once while the card
    // refills and its glow returns.
    m_revokeError = error;
    m_revoking = false;
    m_holdCleared = false;
    publish();
    const bool confirmed = confirmedForMe();
    if (confirmed)
        runBurst(1, 240);
    animateFillTo(confirmed ? 1 : 0, 0);
}

void TaskItemCardController::releaseClearedVisual()
{
    retire(this, std::move(m_holdFallbackTimer));
    m_holdCleared = false;
    // During a revoke or a drag only the hold flag falls, since those own the fill. Otherwise fill
    // and glow jump to the item's state without animation.
    if (!m_revoking && !m_dragging) {
        m_optimisticConfirm = false;
        const double v = confirmedForMe() ? 1 : 0;
        setFillNow(v);
        setBurstNow(v);
    }
    publish();
}

void TaskItemCardController::onHoldFallbackTimeout()
{
    if (!m_holdCleared)
        return;
    releaseClearedVisual();
}

TaskItemCardController::ContentValues TaskItemCardController::contentValues() const
{
    ContentValues v;
    v.itemId = itemId();
    v.title = title();
    v.text = text();
    v.kind = kind();
    v.edited = edited();
    v.editedLabel = editedLabel();
    v.reduceMotion = reduceMotion();
    v.lastErrorMessage = lastErrorMessage();
    v.lastErrorCodeLine = lastErrorCodeLine();
    v.revokeErrorMessage = revokeErrorMessage();
    v.revokeErrorCodeLine = revokeErrorCodeLine();
    // Computed once for all footer values. The time fields are filled for the list of confirmers
    // alone, so other footers do not signal a change through them.
    const Footer f = footer();
    v.footerKind = f.kind;
    v.footerText = f.text;
    v.footerHint = f.hint;
    v.footerLockIcon = f.lockIcon;
    if (f.first) {
        v.footerName = f.first->displayName;
        v.footerAvatarPreset = f.first->avatarPreset.value_or(QString());
        if (f.kind == item_card::FooterKind::confirmers) {
            v.footerTime = footerTime();
            v.footerTimePrecise = OrvaneTime::precise(f.first->confirmedAt);
            v.footerTimeNarrow = OrvaneTime::monthDayMinute(f.first->confirmedAt);
        }
    }
    return v;
}

TaskItemCardController::InteractionValues TaskItemCardController::interactionValues() const
{
    const CardFacts f = facts();
    InteractionValues v;
    v.ringIcon = ringGlyph();
    v.ringLabel = item_card::ringLabel(f, m_blockedReason);
    v.outline = outline();
    v.showRing = f.showRing;
    v.locked = f.locked;
    v.sealed = f.sealed;
    v.busy = f.busy;
    v.canConfirmDrag = f.canConfirmDrag;
    v.canRevokeDrag = f.canRevokeDrag;
    v.dragging = m_dragging;
    v.revoking = m_revoking;
    v.holdCleared = m_holdCleared;
    return v;
}

TaskItemCardController::DragValues TaskItemCardController::dragValues() const
{
    DragValues v;
    v.fill = fill();
    v.glow = glow();
    v.burstProgress = burstProgress();
    v.wave = wave();
    v.ringLeft = ringLeft();
    v.ringOpacity = ringOpacity();
    v.ringActive = ringActive();
    v.progressText = progressText();
    return v;
}

void TaskItemCardController::inputChanged()
{
    // Emitted even if no derived value changes, for listeners that read the raw inputs.
    emit inputsChanged();
    publish();
}

void TaskItemCardController::publish()
{
    bool any = false;
    if (ContentValues content = contentValues(); !(content == m_shownContent)) {
        // The new values are stored before the signal goes out, so a handler that leads back into
        // publish compares against them and does not repeat it. Since the groups are apart, a
        // frame that moves only the fill emits dragChanged and leaves content bindings alone.
        m_shownContent = std::move(content);
        any = true;
        emit contentChanged();
    }
    if (InteractionValues interaction = interactionValues(); !(interaction == m_shownInteraction)) {
        m_shownInteraction = std::move(interaction);
        any = true;
        emit interactionChanged();
    }
    if (DragValues drag = dragValues(); !(drag == m_shownDrag)) {
        m_shownDrag = std::move(drag);
        any = true;
        emit dragChanged();
    }
    if (any)
        emit changed();
}

} // namespace orvane
