/*
 * Runs hold-to-record on the host's recorder, from the finger going down to the recording being
 * handed to m_send. press starts the recorder, move turns the drag into an intent, and release
 * carries it out: send, cancel or lock. Stopping goes through stopRecorder, which delivers the
 * recording or, after an interruption, holds it until the user decides. m_starting, m_recording
 * and m_busy say which step is under way and must be restored on each failure, or later presses
 * are refused. The functions at the end delete recording files, single ones and leftovers.
 */
#include "features/chat/application/room/voice/voice_recording_controller.h"

#include "core/actions/action_state.h"
#include "core/logging/app_logger.h"
#include "core/time/clock.h"
#include "features/chat/application/room/voice/voice_format.h"
#include "shared/design/motion/haptics.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <exception>

namespace orvane::chat {

VoiceRecordingController::VoiceRecordingController(std::shared_ptr<VoiceBridge> bridge, QObject *parent)
    : QObject(parent), m_bridge(std::move(bridge))
{
    if (m_bridge)
        connect(m_bridge.get(), &VoiceBridge::voiceEvent, this, &VoiceRecordingController::onVoiceEvent);
}

// Covers a controller destroyed without leave(); after an earlier leave() this does nothing.
VoiceRecordingController::~VoiceRecordingController()
{
    leave();
}

QString VoiceRecordingController::clockText() const
{
    return formatVoiceDuration(m_elapsed);
}

void VoiceRecordingController::pointerDown(QPointF globalPosition)
{
    spawnDetached(this, press(globalPosition), "voice press", DetachedFailure::Report);
}

void VoiceRecordingController::pointerMove(QPointF globalPosition)
{
    move(globalPosition);
}

void VoiceRecordingController::pointerUp()
{
    spawnDetached(this, release(), "voice release", DetachedFailure::Report);
}

void VoiceRecordingController::pointerCancel()
{
    spawnDetached(this, abortPointer(), "voice pointer cancel", DetachedFailure::Report);
}

void VoiceRecordingController::cancelRecording()
{
    spawnDetached(this, cancel(), "voice cancel", DetachedFailure::Report);
}

void VoiceRecordingController::sendInterrupted()
{
    spawnDetached(this, sendHeld(), "voice send after interruption", DetachedFailure::Report);
}

void VoiceRecordingController::discardInterrupted()
{
    discardHeld();
}

// Starts a recording unless sending is blocked, a stop or cancel is running, the page was left, or
// an interrupted recording still waits for its answer. The finger may lift or the press be
// cancelled while the host starts, so everything is checked again after the wait.
QCoro::Task<> VoiceRecordingController::press(QPointF globalPosition)
{
    if (m_sendingBlocked || m_busy || m_left || m_held)
        co_return;
    if (m_recording || m_starting) {
        // A tap on the microphone sends a locked recording; a press while
        // starting or on a held recording does nothing.
        if (m_recording && m_locked)
            co_await finish();
        co_return;
    }
    m_pointerDown = true;
    m_origin = globalPosition;
    m_intent = ReleaseIntent::Send;
    m_locked = m_cancelArmed = m_lockArmed = false;
    setDrag({});
    setLevel(0);
    Haptics::play(Haptics::Kind::mediumImpact);
    emit closeTrayRequested();
    m_starting = true;
    // Marks this start. If a press is cancelled and a new one begins before the host answers,
    // m_starting is true again, and only the number shows that the answer belongs to the old
    // press.
    const quint64 generation = ++m_startGeneration;
    emit flagsChanged();

    QPointer<VoiceRecordingController> self(this);
    const std::shared_ptr<VoiceBridge> bridge = m_bridge;
    try {
        co_await bridge->startVoiceRecording();
    } catch (const MediaBridgeException &error) {
        if (!self || self->m_left)
            co_return;
        // Clears the flags only if they are still this press's own; a newer press keeps its state.
        if (m_startGeneration == generation && m_starting) {
            m_starting = false;
            m_pointerDown = false;
            emit flagsChanged();
        }
        ActionFeedback::reportException(voiceBridgeError(error));
        co_return;
    } catch (...) {
        // Other failures are passed on, but m_starting is cleared first; left set, it would make
        // each later press return early.
        if (self && m_startGeneration == generation) {
            m_starting = false;
            m_pointerDown = false;
            emit flagsChanged();
        }
        throw;
    }
    if (!self || self->m_left || m_startGeneration != generation || !m_starting) {
        // The page went, or the press was cancelled, while the host was
        // starting: the recorder it started must not keep running.
        co_await bridge->cancelVoiceRecording();
        co_return;
    }
    m_starting = false;
    m_recording = true;
    emit flagsChanged();
    Haptics::play(Haptics::Kind::mediumImpact);
    m_elapsed = 0;
    emit elapsedChanged();
    startTicker();
    // release() does nothing while the host is starting, so a finger already lifted has its intent
    // carried out here.
    if (!m_pointerDown)
        co_await handleReleaseIntent();
}

// Only left and up count, up to 150 and 126, and the longer axis wins, with ties going to the
// horizontal. A move by (-40, -30) gives the drag (-40, 0); one by (-20, -60) gives (0, -60).
// Moves while the recorder is starting count too, so the intent can be set before it runs.
void VoiceRecordingController::move(QPointF globalPosition)
{
    if (!m_pointerDown || m_locked || !(m_recording || m_starting) || !m_origin)
        return;
    const QPointF d = globalPosition - *m_origin;
    const double x = std::clamp(d.x(), -150.0, 0.0);
    const double y = std::clamp(d.y(), -126.0, 0.0);
    const bool horizontal = std::abs(x) >= std::abs(y);
    setDrag(horizontal ? QPointF(x, 0) : QPointF(0, y));
    // x and y are never positive here, so a threshold is reached from above, with <=.
    const bool cancelArmed = horizontal && x <= kCancelAt;
    const bool lockArmed = !horizontal && y <= kLockAt;
    const ReleaseIntent intent =
        lockArmed ? ReleaseIntent::Lock : (cancelArmed ? ReleaseIntent::Cancel : ReleaseIntent::Send);
    // The click is felt when a threshold is crossed, in either direction, not on each move.
    const bool flagsMoved = cancelArmed != m_cancelArmed || lockArmed != m_lockArmed;
    const bool intentMoved = intent != m_intent;
    m_intent = intent;
    if (flagsMoved) {
        Haptics::play(Haptics::Kind::selectionClick);
        m_cancelArmed = cancelArmed;
        m_lockArmed = lockArmed;
    }
    if (flagsMoved || intentMoved)
        emit flagsChanged();
}

QCoro::Task<> VoiceRecordingController::release()
{
    // Cleared even when nothing else happens here: press reads it once the recorder has started.
    m_pointerDown = false;
    if (m_recording && !m_starting && !m_busy)
        co_await handleReleaseIntent();
}

// A pointer taken away is not a release: the recording is dropped whatever the drag had chosen.
QCoro::Task<> VoiceRecordingController::abortPointer()
{
    m_pointerDown = false;
    if (m_starting || m_recording)
        co_await cancel();
}

QCoro::Task<> VoiceRecordingController::handleReleaseIntent()
{
    if (!m_recording)
        co_return;
    switch (m_intent) {
    case ReleaseIntent::Send:
        co_await finish();
        break;
    case ReleaseIntent::Cancel:
        co_await cancel();
        break;
    // The recorder and its ticker keep running with the finger up; only the drag and the armed
    // flags go back to rest.
    case ReleaseIntent::Lock:
        if (m_left)
            co_return;
        Haptics::play(Haptics::Kind::mediumImpact);
        setDrag({});
        m_locked = true;
        m_cancelArmed = m_lockArmed = false;
        emit flagsChanged();
        break;
    }
}

QCoro::Task<> VoiceRecordingController::finish()
{
    co_await stopRecorder(StopFor::Send);
}

// Ends the recording and either sends or holds the result. A release, the time limit and an
// interruption can all ask for it; the first one raises m_busy and the others return.
QCoro::Task<> VoiceRecordingController::stopRecorder(StopFor purpose)
{
    if (!m_recording || m_busy)
        co_return;
    m_busy = true;
    stopTicker();
    emit flagsChanged();
    QPointer<VoiceRecordingController> self(this);
    const std::shared_ptr<VoiceBridge> bridge = m_bridge;
    VoiceRecording recording;
    try {
        recording = co_await bridge->stopVoiceRecording();
    } catch (const MediaBridgeException &error) {
        if (!self)
            co_return;
        // Lowered on failure as well, since press, cancel and this method all refuse to run while
        // it is set.
        m_busy = false;
        if (!m_left) {
            resetRecordingState();
            ActionFeedback::reportException(voiceBridgeError(error));
        }
        co_return;
    } catch (...) {
        if (self) {
            m_busy = false;
            if (!m_left)
                resetRecordingState();
        }
        throw;
    }
    if (!self || self->m_left) {
        // Nobody is left to send it.
        removeRecordingFile(recording.path);
        co_return;
    }
    m_busy = false;
    // Back to idle before delivery, so a new recording can begin while this one is still being
    // sent.
    resetRecordingState();
    // Uses the recorder's own length; m_elapsed only counts ticks and has just been reset.
    if (recording.durationMs < kMinMs) {
        removeRecordingFile(recording.path);
        ActionFeedback::reportException(voiceTooShortError());
        co_return;
    }
    if (purpose == StopFor::Hold) {
        m_held = recording;
        // The reset has already signalled, but before m_held was set, so the held recording needs
        // a signal of its own.
        emit flagsChanged();
        co_return;
    }
    co_await deliver(recording);
}

// Hands the recording to m_send. Without one the file is removed; with one, this method does not
// delete it, not even when sending fails.
QCoro::Task<> VoiceRecordingController::deliver(VoiceRecording recording)
{
    if (!m_send) {
        removeRecordingFile(recording.path);
        co_return;
    }
    // A copy keeps the callable alive through the wait, whatever happens to the controller.
    const SendFn send = m_send;
    try {
        co_await send(recording);
    } catch (const ApiException &error) {
        ActionFeedback::reportException(error);
    } catch (const MediaBridgeException &error) {
        ActionFeedback::reportException(ApiException(error.code(), error.message()));
    }
}

// Drops the recording, or a start still under way: the reset clears m_starting, and the waiting
// press then finds it false and cancels the recorder it got. While a stop or another cancel runs,
// this does nothing.
QCoro::Task<> VoiceRecordingController::cancel()
{
    if (m_busy)
        co_return;
    m_busy = true;
    stopTicker();
    emit flagsChanged();
    QPointer<VoiceRecordingController> self(this);
    const std::shared_ptr<VoiceBridge> bridge = m_bridge;
    try {
        co_await bridge->cancelVoiceRecording();
    } catch (...) {
        if (self) {
            m_busy = false;
            // The bubble must not stay stuck in recording because the host failed to cancel; the
            // failure itself goes on to the caller.
            if (!m_left)
                resetRecordingState();
        }
        throw;
    }
    if (!self)
        co_return;
    m_busy = false;
    if (!m_left)
        resetRecordingState();
}

QCoro::Task<> VoiceRecordingController::sendHeld()
{
    if (!m_held)
        co_return;
    VoiceRecording recording = *m_held;
    // Taken out before the wait, so a second tap finds nothing held and the recording is sent
    // once.
    m_held.reset();
    emit flagsChanged();
    co_await deliver(recording);
}

void VoiceRecordingController::discardHeld()
{
    if (!m_held)
        return;
    removeRecordingFile(m_held->path);
    m_held.reset();
    emit flagsChanged();
}

// Acts on the recorder's interruption only; the same signal carries the player's states. What was
// recorded so far is held, not sent, until sendHeld or discardHeld.
void VoiceRecordingController::onVoiceEvent(const QVariantMap &event)
{
    if (event.value(QStringLiteral("state")).toString() != QLatin1String("interrupted") || !m_recording)
        return;
    spawnDetached(this, stopRecorder(StopFor::Hold), "voice stop after interruption", DetachedFailure::Report);
}

void VoiceRecordingController::leave()
{
    if (m_left)
        return;
    // Set first, so that pending coroutines see it when they continue; a stop in progress then
    // deletes its file instead of sending it.
    m_left = true;
    stopTicker();
    if (m_held) {
        removeRecordingFile(m_held->path);
        m_held.reset();
    }
    if (m_bridge) {
        // So that no recording outlives its page. The host's cancel swallows
        // its own failures; nothing waits for it.
        spawnDetached(nullptr, m_bridge->cancelVoiceRecording(), "voice cancel on leaving");
    }
}

void VoiceRecordingController::startTicker()
{
    // Ends an earlier timer first, so that two never count the same recording.
    stopTicker();
    m_ticker = Clock::instance().createTimer();
    m_ticker->setSingleShot(false);
    m_ticker->setCallback([this] { tick(); });
    m_ticker->start(kTickMs);
}

void VoiceRecordingController::stopTicker()
{
    if (m_ticker) {
        m_ticker->stop();
        m_ticker.reset();
    }
}

// Advances the clock by one fixed step, asks for the level without waiting for it, and enforces
// the length limit.
void VoiceRecordingController::tick()
{
    if (m_left || !m_recording) {
        stopTicker();
        return;
    }
    m_elapsed += kTickMs;
    emit elapsedChanged();
    spawnDetached(this, pollLevel(), "voice level");
    // stopRecorder ends the ticker, so the limit is acted on once.
    if (m_elapsed >= kMaxMs)
        spawnDetached(this, finish(), "voice stop at one minute", DetachedFailure::Report);
}

QCoro::Task<> VoiceRecordingController::pollLevel()
{
    QPointer<VoiceRecordingController> self(this);
    const std::shared_ptr<VoiceBridge> bridge = m_bridge;
    const double reading = co_await bridge->voiceLevel();
    // The recording may have ended during the wait; a late reading would then lift the level that
    // the reset had put to 0.
    if (!self || m_left || !m_recording)
        co_return;
    // Boosts quiet speech: a reading of 0.5 gives 0.8, and from 0.625 up the target is 1.
    const double target = reading <= 0 ? 0.0 : std::clamp(reading * 1.6, 0.0, 1.0);
    // Rises at once but falls by 40 percent of the gap per reading: from 0.8 towards 0.3 it goes
    // to 0.6. The cut at 0.02 ends the fade, which would otherwise only approach 0.
    double next = target > m_level ? target : m_level * 0.6 + target * 0.4;
    if (next < 0.02)
        next = 0;
    setLevel(next);
}

// Puts the clock, drag, level and flags back to idle. m_busy is left to the callers, which lower
// it beforehand, and m_held is not touched.
void VoiceRecordingController::resetRecordingState()
{
    stopTicker();
    if (m_elapsed != 0) {
        m_elapsed = 0;
        emit elapsedChanged();
    }
    setDrag({});
    setLevel(0);
    // After leave() the flags stay as they are and nothing is signalled for them.
    if (m_left)
        return;
    m_recording = m_starting = m_locked = m_cancelArmed = m_lockArmed = m_pointerDown = false;
    m_intent = ReleaseIntent::Send;
    m_origin.reset();
    emit flagsChanged();
}

void VoiceRecordingController::setDrag(QPointF drag)
{
    if (drag == m_drag)
        return;
    m_drag = drag;
    emit dragChanged();
}

void VoiceRecordingController::setLevel(double level)
{
    if (level == m_level)
        return;
    m_level = level;
    emit levelChanged();
}

// An empty path or a file already gone is no error. A failed removal is logged with the file name
// only, without its folder.
void removeRecordingFile(const QString &path)
{
    if (path.isEmpty())
        return;
    if (QFileInfo(path).isFile() && !QFile::remove(path))
        AppLogger::instance().warn(QStringLiteral("录音临时文件删除失败"), QFileInfo(path).fileName());
}

// Deletes leftover recordings and returns how many went. Files named in an outbox entry, or
// modified at or after `before`, are kept. Subfolders are not searched.
int sweepStaleRecordings(const QString &recordingsFolder, const QString &outboxFolder, const QDateTime &before)
{
    QByteArray outboxText;
    QDirIterator outbox(outboxFolder, {QStringLiteral("*.json")}, QDir::Files);
    while (outbox.hasNext()) {
        QFile file(outbox.next());
        if (file.open(QIODevice::ReadOnly))
            outboxText += file.readAll();
    }
    int removed = 0;
    QDirIterator it(recordingsFolder, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        const QString path = it.next();
        // An unsent message names its file in the outbox (as JSON text, so
        // a "/" may be written "\/").
        const QFileInfo info(path);
        const QByteArray name = info.fileName().toUtf8();
        // Looks for the bare name anywhere in the joined text, which errs towards keeping: a.wav
        // also stays when only ba.wav is named.
        if (!name.isEmpty() && outboxText.contains(name))
            continue;
        // An invalid `before` switches the age test off, so each file the outbox does not name is
        // deleted.
        if (before.isValid() && info.lastModified() >= before)
            continue;
        if (QFile::remove(path))
            ++removed;
    }
    return removed;
}

// Runs the sweep at most once per process; later calls do nothing, even with other folders.
void sweepStaleRecordingsOnce(QString recordingsFolder, QString outboxFolder)
{
    static bool swept = false;
    if (swept)
        return;
    swept = true;
    // A recording this run starts while the sweep is still going is not its to delete.
    const QDateTime started = QDateTime::currentDateTime();
    // The file work runs on a pool thread. The lambda holds its own copies, because it can run
    // after this call has returned, and the start time was taken before queueing, so a wait in the
    // pool does not move the limit.
    QThreadPool::globalInstance()->start(
        [recordingsFolder, outboxFolder, started] { sweepStaleRecordings(recordingsFolder, outboxFolder, started); });
}

} // namespace orvane::chat
