/*
 * Drives the host's player for the voice bubbles and keeps the one state they paint from. A
 * bubble's tap or seek is resolved to a clip, then goes through toggle or seek, which call start
 * when that clip is not the active one. start plays a local file at once or fetches the attachment
 * first; from then on the host's events move the position through onVoiceEvent. State changes go
 * through publish, and m_activeId with m_activePath says which file's events count. Coroutines
 * here can outlive the page, so they recheck the controller after a wait before touching its
 * members.
 */
#include "features/chat/application/room/voice/voice_playback_controller.h"

#include "core/actions/action_state.h"
#include "core/errors/api_exception.h"
#include "features/chat/api/chat_local_media.h"
#include "features/chat/api/chat_models.h"
#include "features/chat/application/room/voice/voice_format.h"

#include <QFileInfo>
#include <QPointer>
#include <algorithm>

namespace orvane::chat {

namespace {

// Empty when the event lacks the key or holds no number, so callers can tell a missing value from
// a real 0. Fractions are cut off: 1234.9 gives 1234.
std::optional<qint64> wholeMs(const QVariant &value)
{
    bool ok = false;
    const double v = value.toDouble(&ok);
    if (!value.isValid() || !ok)
        return std::nullopt;
    return qint64(v);
}

} // namespace

VoiceClip VoiceClip::fromMessage(const ChatMessage &message)
{
    VoiceClip clip;
    clip.id = message.id;
    clip.durationMs = message.voiceDurationMs().value_or(0);
    if (const auto local = message.localPath(); local && QFileInfo(*local).isFile())
        clip.localFile = *local;
    if (message.attachment) {
        clip.attachment = *message.attachment;
        // The file this client uploaded, while it is still there (a sent
        // recording is deleted once delivered; the cache keeps the upload).
        if (const auto uploaded = ChatLocalMedia::pathFor(message.attachment->id);
            !clip.localFile && uploaded && QFileInfo(*uploaded).isFile())
            clip.localFile = *uploaded;
    }
    return clip;
}

// The live position for the message in the state, the saved one for others, and 0 for a message
// without an entry.
qint64 VoicePlaybackState::positionFor(const QString &id) const
{
    if (isFor(id))
        return positionMs;
    return savedPositions.value(id, 0);
}

double VoicePlaybackState::progressFor(const QString &id, qint64 fallbackDurationMs) const
{
    // The player's own length wins once it is known; until then, and for other messages, the
    // caller's length is used. At 1500 ms of 6000 ms the result is 0.25.
    const qint64 duration = isFor(id) && durationMs > 0 ? durationMs : fallbackDurationMs;
    const qint64 position = positionFor(id);
    if (duration <= 0 || position <= 0)
        return 0;
    return std::clamp(double(position) / double(duration), 0.0, 1.0);
}

VoicePlaybackController::VoicePlaybackController(std::shared_ptr<VoiceBridge> bridge, QObject *parent)
    : QObject(parent), m_bridge(std::move(bridge))
{
    if (m_bridge)
        connect(m_bridge.get(), &VoiceBridge::voiceEvent, this, &VoicePlaybackController::onVoiceEvent);
}

VoicePlaybackController::~VoicePlaybackController()
{
    leave();
}

void VoicePlaybackController::toggleMessage(const QString &messageId)
{
    const auto clip = m_lookup ? m_lookup(messageId) : std::nullopt;
    if (clip)
        spawnDetached(this, toggle(*clip), "voice toggle", DetachedFailure::Report);
}

void VoicePlaybackController::seekMessage(const QString &messageId, qint64 positionMs)
{
    const auto clip = m_lookup ? m_lookup(messageId) : std::nullopt;
    if (clip)
        spawnDetached(this, seek(*clip, positionMs), "voice seek", DetachedFailure::Report);
}

qint64 VoicePlaybackController::durationFor(const VoiceClip &clip) const
{
    if (m_state.isFor(clip.id) && m_state.durationMs >= 1)
        return m_state.durationMs;
    return clip.durationMs;
}

// Keeps 50 ms before the end: in a 10000 ms clip a seek to 12000 lands on 9950. Lengths up to 50
// ms, including an unknown 0, give 0, which also keeps the upper bound of the clamp from falling
// below the lower one.
qint64 VoicePlaybackController::seekTarget(qint64 positionMs, qint64 durationMs)
{
    if (durationMs <= 50)
        return 0;
    return std::clamp<qint64>(positionMs, 0, durationMs - 50);
}

// Three cases: a clip that is not active starts from its saved position, a paused one resumes, a
// playing one pauses and saves its position. The new state is published before the host answers,
// so the button reacts at once. The clip is taken by value because it must live across the waits.
QCoro::Task<> VoicePlaybackController::toggle(VoiceClip clip)
{
    if (m_left)
        co_return;
    // While a file is being fetched m_activeId is still empty, so a tap on a loading message also
    // goes to start.
    if (m_activeId != clip.id) {
        co_await start(clip, m_state.savedPositions.value(clip.id, 0));
        co_return;
    }
    const qint64 duration = durationFor(clip);
    const qint64 position = m_state.positionMs;
    QPointer<VoicePlaybackController> self(this);
    // A copy of its own keeps the bridge alive through the wait even if this controller is
    // destroyed meanwhile.
    const std::shared_ptr<VoiceBridge> bridge = m_bridge;
    if (m_state.paused) {
        VoicePlaybackState next = m_state;
        next.durationMs = duration;
        next.paused = next.loading = false;
        publish(next);
        // co_await is not allowed inside a catch handler, so the failure is noted here and the
        // restart happens after it.
        bool failed = false;
        try {
            co_await bridge->resumeVoice();
        } catch (const MediaBridgeException &) {
            failed = true;
        }
        // self has to be tested first: m_left is a member and must not be read once the controller
        // is gone.
        if (failed && self && !m_left)
            co_await start(clip, position);
        co_return;
    }
    VoicePlaybackState next = m_state;
    next.savedPositions = savedWith(std::nullopt, clip.id, position);
    next.durationMs = duration;
    next.paused = true;
    next.loading = false;
    publish(next);
    co_await bridge->pauseVoice();
}

QCoro::Task<> VoicePlaybackController::start(VoiceClip clip, qint64 positionMs)
{
    if (m_left)
        co_return;
    // Read before stop(), which clears both the active id and the position.
    const std::optional<QString> previous = m_activeId;
    const std::optional<qint64> previousPosition = previous ? std::optional<qint64>(m_state.positionMs) : std::nullopt;
    QPointer<VoicePlaybackController> self(this);
    const std::shared_ptr<VoiceBridge> bridge = m_bridge;

    if (clip.localFile) {
        // Saves where the previous message was and asks the host to stop it before the new file is
        // played. The state copied on the next line already contains that saved position.
        stop(previous, previousPosition);
        VoicePlaybackState next = m_state;
        next.savedPositions = savedWith(std::nullopt, clip.id, positionMs);
        next.messageId = clip.id;
        next.positionMs = positionMs;
        next.durationMs = clip.durationMs;
        next.loading = next.paused = false;
        // Set before playVoice, so that events arriving while it is awaited already match the
        // active path.
        m_activeId = clip.id;
        m_activePath = *clip.localFile;
        publish(next);
        try {
            co_await bridge->playVoice(*clip.localFile, positionMs);
        } catch (const MediaBridgeException &error) {
            // A start that fails leaves no message active, but the position saved above stays for
            // the next try.
            if (self && !m_left) {
                stop();
                ActionFeedback::reportException(voiceBridgeError(error));
            }
        }
        co_return;
    }
    // Tested before stop(), so a clip that cannot be fetched leaves the current playback running.
    if (!clip.attachment || !m_fetch) {
        ActionFeedback::reportException(
            ApiException(QStringLiteral("ATTACHMENT_NOT_FOUND"), QStringLiteral("附件不存在或已无权查看。")));
        co_return;
    }
    stop(previous, previousPosition);
    VoicePlaybackState next = m_state;
    next.savedPositions = savedWith(std::nullopt, clip.id, positionMs);
    next.messageId = clip.id;
    next.positionMs = positionMs;
    next.durationMs = clip.durationMs;
    next.loading = true;
    next.paused = false;
    // Shows the loading state without an active id: there is no path yet that an event could
    // match.
    publish(next);
    // Copied so that the callable outlives the wait even if setFetch replaces it or the controller
    // goes away.
    const FetchFn fetch = m_fetch;
    QString file;
    try {
        file = co_await fetch(*clip.attachment);
    } catch (const ApiException &error) {
        if (self && !m_left) {
            stop();
            ActionFeedback::reportException(error);
        }
        co_return;
    }
    if (!self || m_left)
        co_return;
    // The loading test also covers one message started twice: the first answer clears the flag and
    // plays, the second is dropped here.
    if (!m_state.isFor(clip.id) || !m_state.loading)
        co_return; // another message was started meanwhile
    m_activeId = clip.id;
    m_activePath = file;
    // Taken afresh from m_state, because saved positions may have changed during the fetch.
    next = m_state;
    next.loading = false;
    publish(next);
    try {
        co_await bridge->playVoice(file, positionMs);
    } catch (const MediaBridgeException &error) {
        if (self && !m_left) {
            stop();
            ActionFeedback::reportException(voiceBridgeError(error));
        }
    }
}

// Returns the state to idle, keeping only the saved positions. With saveId that message's position
// is stored, or its entry removed when the position is below 1. It also ends a fetch in progress,
// since start then no longer finds its message loading.
void VoicePlaybackController::stop(std::optional<QString> saveId, std::optional<qint64> savePositionMs)
{
    VoicePlaybackState next;
    next.savedPositions = saveId ? savedWith(std::nullopt, saveId, savePositionMs.value_or(0)) : m_state.savedPositions;
    // Remembered before the reset: the host is asked to stop only if a file had been handed to it.
    const bool wasActive = m_activeId.has_value();
    m_activeId.reset();
    m_activePath.reset();
    publish(next);
    if (wasActive && m_bridge)
        spawnDetached(nullptr, m_bridge->stopVoice(), "voice stop");
}

// Moves the active message and plays on from there, even if it was paused; any other message is
// started at the target.
QCoro::Task<> VoicePlaybackController::seek(VoiceClip clip, qint64 positionMs)
{
    if (m_left)
        co_return;
    const qint64 duration = durationFor(clip);
    const qint64 target = seekTarget(positionMs, duration);
    if (m_activeId != clip.id) {
        co_await start(clip, target);
        co_return;
    }
    // Kept from before the publish, which already shows the message as playing.
    const bool wasPaused = m_state.paused;
    VoicePlaybackState next = m_state;
    next.savedPositions = savedWith(std::nullopt, clip.id, target);
    next.positionMs = target;
    next.durationMs = duration;
    next.loading = next.paused = false;
    publish(next);
    QPointer<VoicePlaybackController> self(this);
    const std::shared_ptr<VoiceBridge> bridge = m_bridge;
    co_await bridge->seekVoice(target);
    if (!wasPaused || !self || m_left)
        co_return;
    bool failed = false;
    try {
        co_await bridge->resumeVoice();
    } catch (const MediaBridgeException &) {
        failed = true;
    }
    // A player that can no longer resume is started again at the sought place.
    if (failed && self && !m_left)
        co_await start(clip, target);
}

// Applies a host event to the state. An event counts only while a message is active and the
// event's path equals the active one, so late events of an earlier file cannot move the new one.
void VoicePlaybackController::onVoiceEvent(const QVariantMap &event)
{
    if (m_left)
        return;
    const QString state = event.value(QStringLiteral("state")).toString();
    if (state == QLatin1String("interrupted"))
        return; // the recorder's
    if (!m_activePath || event.value(QStringLiteral("path")).toString() != *m_activePath || !m_activeId)
        return;
    const QString id = *m_activeId;
    const auto duration = [&] {
        const auto d = wholeMs(event.value(QStringLiteral("durationMs")));
        // A missing length or one below 1 ms keeps the length already known.
        return d && *d >= 1 ? *d : m_state.durationMs;
    };
    if (state == QLatin1String("progress") || state == QLatin1String("paused")) {
        const auto given = wholeMs(event.value(QStringLiteral("positionMs")));
        // Without a position, progress counts as 0 but paused keeps the current one.
        const qint64 position =
            state == QLatin1String("progress") ? given.value_or(0) : given.value_or(m_state.positionMs);
        VoicePlaybackState next = m_state;
        // Saved on each progress event, so a later stop or error still leaves the last reported
        // place to continue from.
        next.savedPositions = savedWith(std::nullopt, id, position);
        next.messageId = id;
        next.positionMs = position;
        next.durationMs = duration();
        next.loading = false;
        next.paused = state == QLatin1String("paused");
        publish(next);
    } else if (state == QLatin1String("completed")) {
        VoicePlaybackState next;
        // A message heard to its end loses its entry, so the next tap plays it from 0.
        next.savedPositions = savedWith(id, std::nullopt, 0);
        m_activeId.reset();
        m_activePath.reset();
        publish(next);
    } else if (state == QLatin1String("stopped") || state == QLatin1String("error")) {
        VoicePlaybackState next;
        next.savedPositions = m_state.savedPositions;
        m_activeId.reset();
        m_activePath.reset();
        publish(next);
        if (state == QLatin1String("error")) {
            const QString message = event.value(QStringLiteral("message")).toString();
            ActionFeedback::reportException(
                ApiException(QStringLiteral("VOICE_PLAYBACK_FAILED"),
                             message.trimmed().isEmpty() ? QStringLiteral("语音播放失败") : message));
        }
    }
}

// Safe to call twice, as the destructor calls it again. Once m_left is set, toggle, seek, start
// and events return at once, and pending answers are dropped.
void VoicePlaybackController::leave()
{
    if (m_left)
        return;
    if (m_activeId && m_bridge)
        spawnDetached(nullptr, m_bridge->stopVoice(), "voice stop on leaving");
    m_activeId.reset();
    m_activePath.reset();
    m_left = true;
}

// Equal states emit nothing. Callers set m_activeId and m_activePath first, so a slot called
// directly by the signal sees them matching the state.
void VoicePlaybackController::publish(VoicePlaybackState state)
{
    if (state == m_state)
        return;
    m_state = std::move(state);
    emit stateChanged();
}

// Builds a changed copy and leaves m_state alone. Clearing comes before setting, so with the same
// id in both the new value stays.
QHash<QString, qint64> VoicePlaybackController::savedWith(const std::optional<QString> &clearId,
                                                          const std::optional<QString> &setId, qint64 setMs) const
{
    QHash<QString, qint64> saved = m_state.savedPositions;
    if (clearId)
        saved.remove(*clearId);
    if (setId) {
        // Positions below 1 are removed, not stored: a missing entry reads as 0 anyway, and a
        // stored 0 would make two equivalent states compare unequal.
        if (setMs < 1)
            saved.remove(*setId);
        else
            saved.insert(*setId, setMs);
    }
    return saved;
}

} // namespace orvane::chat
