/*
 * Works out what a voice message's bubble shows from three inputs: the message, the width of its
 * wave and the shared playback state. Nothing about playback is stored here; the getters read the
 * controller's state afresh and check that it belongs to this message. While a scrub runs, its
 * ratio overrides the player's position, and the player is told only when the scrub ends. Most
 * getters are refreshed through playbackChanged, so the setters emit it too.
 */
#include "features/chat/application/room/voice/voice_bubble_model.h"

#include "features/chat/application/room/voice/voice_format.h"
#include "shared/design/motion/haptics.h"

#include <algorithm>
#include <cmath>

namespace orvane::chat {

VoiceBubbleModel::VoiceBubbleModel(QObject *parent) : QObject(parent), m_bubbleWidth(bubbleWidth())
{
    // The width follows the duration, which may change with any playback update. Comparing with
    // the last width keeps position ticks from signalling a new layout.
    connect(this, &VoiceBubbleModel::playbackChanged, this, [this] {
        const double width = bubbleWidth();
        if (width == m_bubbleWidth)
            return;
        m_bubbleWidth = width;
        emit bubbleWidthChanged();
    });
}

void VoiceBubbleModel::setPlayback(VoicePlaybackController *playback)
{
    if (m_playback == playback)
        return;
    // Without this the former controller would go on refreshing this bubble.
    disconnect(m_connection);
    m_playback = playback;
    if (playback)
        m_connection =
            connect(playback, &VoicePlaybackController::stateChanged, this, &VoiceBubbleModel::playbackChanged);
    emit inputsChanged();
    emit playbackChanged();
}

void VoiceBubbleModel::setMessageId(const QString &id)
{
    if (m_messageId == id)
        return;
    m_messageId = id;
    // The bars are derived from the id alone, so they are ready before any audio is loaded.
    m_waveform = voiceWaveform(id);
    emit inputsChanged();
    emit shapeChanged();
    emit playbackChanged();
}

void VoiceBubbleModel::setMessageDurationMs(int ms)
{
    if (m_messageDurationMs == ms)
        return;
    m_messageDurationMs = ms;
    emit inputsChanged();
    emit playbackChanged();
}

void VoiceBubbleModel::setWaveWidth(double width)
{
    if (m_waveWidth == width)
        return;
    m_waveWidth = width;
    emit shapeChanged();
    emit playbackChanged();
}

void VoiceBubbleModel::setActions(std::function<void()> toggle, std::function<void(qint64)> seek)
{
    m_toggle = std::move(toggle);
    m_seek = std::move(seek);
}

VoicePlaybackState VoiceBubbleModel::state() const
{
    return m_playback ? m_playback->state() : VoicePlaybackState{};
}

bool VoiceBubbleModel::active() const
{
    return state().isFor(m_messageId);
}

bool VoiceBubbleModel::loading() const
{
    const VoicePlaybackState s = state();
    return s.isFor(m_messageId) && s.loading;
}

bool VoiceBubbleModel::playing() const
{
    const VoicePlaybackState s = state();
    return s.isFor(m_messageId) && !s.loading && !s.paused;
}

qint64 VoiceBubbleModel::duration() const
{
    // The player's own length wins once it is known for this message; until then the length sent
    // with the message stands in.
    const VoicePlaybackState s = state();
    if (s.isFor(m_messageId) && s.durationMs >= 1)
        return s.durationMs;
    return m_messageDurationMs;
}

double VoiceBubbleModel::bubbleWidth() const
{
    // Grows from 180 to 260 over the first minute: 30 s gives 220, and anything past 60 s stays at
    // 260.
    return 180 + 80 * std::clamp(double(duration()) / 60000.0, 0.0, 1.0);
}

int VoiceBubbleModel::barCount() const
{
    // A width of 107.5 gives 110 / 5.5 = 20 bars. A width of 0 still gives 8, and from 217.5 on it
    // stays at 40.
    return std::clamp(int(std::floor((m_waveWidth + 2.5) / 5.5)), 8, 40);
}

QList<int> VoiceBubbleModel::bars() const
{
    const int n = barCount();
    QList<int> out;
    out.reserve(n);
    // Spreads 20 samples over n bars: with 40 bars each sample is used twice, with 8 the picks are
    // 0, 2, 5, 7 and so on. A missing sample becomes 6.
    for (int i = 0; i < n; ++i)
        out.append(m_waveform.value(i * 20 / n, 6));
    return out;
}

double VoiceBubbleModel::progress() const
{
    if (m_scrubbing)
        return m_scrubRatio;
    return state().progressFor(m_messageId, m_messageDurationMs);
}

bool VoiceBubbleModel::showProgress() const
{
    if (m_scrubbing || (active() && !loading()))
        return true;
    return state().positionFor(m_messageId) > 0;
}

int VoiceBubbleModel::playedBars() const
{
    // With no progress to show, all bars count as played, so an unplayed message has a uniform
    // wave.
    if (!showProgress())
        return barCount();
    const int n = barCount();
    const double p = progress();
    int played = 0;
    // A bar counts once progress reaches its middle: at 0.5 of 20 bars, 10 are played.
    for (int i = 0; i < n; ++i)
        if (p >= (i + 0.5) / n)
            ++played;
    return played;
}

QString VoiceBubbleModel::clockText() const
{
    const VoicePlaybackState s = state();
    const qint64 d = duration();
    if (m_scrubbing)
        return formatVoiceDuration(qint64(std::llround(m_scrubRatio * double(d))));
    if (s.isFor(m_messageId))
        return formatVoiceDuration(s.positionMs);
    const qint64 saved = s.savedPositions.value(m_messageId, 0);
    if (saved >= 1 && d > 0)
        return formatVoiceDuration(saved);
    return formatVoiceDuration(d);
}

bool VoiceBubbleModel::playheadVisible() const
{
    return m_scrubbing || (showProgress() && duration() > 0);
}

double VoiceBubbleModel::playheadX() const
{
    const double w = playheadWidth();
    // The inner max keeps the upper bound from falling below 0 when the wave is narrower than the
    // playhead, since clamp needs ordered bounds.
    return std::clamp(progress() * m_waveWidth - w / 2, 0.0, std::max(0.0, m_waveWidth - w));
}

double VoiceBubbleModel::ratioAt(double x) const
{
    if (m_waveWidth <= 0)
        return 0;
    return std::clamp(x / m_waveWidth, 0.0, 1.0);
}

void VoiceBubbleModel::toggle()
{
    // An action given through setActions replaces the direct call to the controller.
    if (m_toggle)
        m_toggle();
    else if (m_playback)
        m_playback->toggleMessage(m_messageId);
}

void VoiceBubbleModel::seekTo(qint64 ms)
{
    if (m_seek)
        m_seek(ms);
    else if (m_playback)
        m_playback->seekMessage(m_messageId, ms);
}

void VoiceBubbleModel::tap(double x)
{
    const qint64 d = duration();
    // Without a length a tap has no position to map to, so it plays or pauses instead.
    if (d <= 0) {
        toggle();
        return;
    }
    Haptics::play(Haptics::Kind::selectionClick);
    seekTo(qint64(std::llround(ratioAt(x) * double(d))));
}

void VoiceBubbleModel::beginScrub(double x)
{
    m_scrubbing = true;
    m_scrubRatio = ratioAt(x);
    m_scrubTenth = int(std::floor(m_scrubRatio * 10));
    Haptics::play(Haptics::Kind::selectionClick);
    emit playbackChanged();
}

void VoiceBubbleModel::updateScrub(double x)
{
    if (!m_scrubbing)
        return;
    m_scrubRatio = ratioAt(x);
    const int tenth = int(std::floor(m_scrubRatio * 10));
    // One haptic tick per tenth crossed, in either direction: 0.29 to 0.31 ticks, 0.31 to 0.38
    // does not.
    if (tenth != m_scrubTenth) {
        m_scrubTenth = tenth;
        Haptics::play(Haptics::Kind::selectionClick);
    }
    emit playbackChanged();
}

void VoiceBubbleModel::endScrub()
{
    if (!m_scrubbing)
        return;
    // Cleared before the signal so that getters return to the player's state; the ratio itself is
    // kept for the seek below.
    m_scrubbing = false;
    const qint64 d = duration();
    emit playbackChanged();
    if (d < 1)
        toggle();
    else
        seekTo(qint64(std::llround(m_scrubRatio * double(d))));
}

void VoiceBubbleModel::cancelScrub()
{
    if (!m_scrubbing)
        return;
    m_scrubbing = false;
    emit playbackChanged();
}

} // namespace orvane::chat
