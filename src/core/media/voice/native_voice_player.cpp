/*
 * Drives a QMediaPlayer, built on the first play() and then reused, and turns its signals and a
 * repeating timer into event() maps. m_path marks a playback as current: play() sets it, finish()
 * and stop() clear it, and the player's handlers send no event while it is empty. A wanted
 * position waits in m_pendingPositionMs until the backend can seek, and eventOf() reports it
 * meanwhile.
 */
#include "core/media/voice/native_voice_player.h"

#include "core/logging/app_logger.h"
#include "core/platform/platform_channels.h"
#include "core/time/clock.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

#include <algorithm>

namespace orvane {

NativeVoicePlayer::NativeVoicePlayer(QObject *parent) : QObject(parent)
{
    m_progress = Clock::instance().createTimer();
    m_progress->setSingleShot(false);
    m_progress->setCallback([this] {
        // Until the length is known a bar has nothing to show.
        if (!m_path.isEmpty() && m_player && m_player->playbackState() == QMediaPlayer::PlayingState &&
            m_player->duration() > 0)
            emit event(eventOf(QStringLiteral("progress")));
    });
}

NativeVoicePlayer::~NativeVoicePlayer()
{
    // The path, timer and output are declared after the player and so destroyed before it; a
    // signal sent by the dying player must not reach the handlers that use them.
    m_progress->stop();
    if (m_player)
        m_player->disconnect(this);
}

QVariantMap NativeVoicePlayer::eventOf(const QString &state) const
{
    QVariantMap e{{QStringLiteral("state"), state}, {QStringLiteral("path"), m_path}};
    if (m_player) {
        // A position still waiting wins over the player's own, so a start at 5000 shows as 5000
        // while the file loads.
        e.insert(QStringLiteral("positionMs"), m_pendingPositionMs.value_or(m_player->position()));
        e.insert(QStringLiteral("durationMs"), m_player->duration());
    }
    return e;
}

void NativeVoicePlayer::finish(const QString &state)
{
    // One failure can arrive both as errorOccurred and as InvalidMedia; the second finds the path
    // empty and sends nothing.
    if (m_path.isEmpty())
        return;
    m_progress->stop();
    // Built first because eventOf() reads m_path, and sent last so that a listener calling play()
    // finds the player idle.
    const QVariantMap e = eventOf(state);
    m_path.clear();
    m_pendingPositionMs.reset();
    emit event(e);
}

void NativeVoicePlayer::applyPendingPosition()
{
    if (!m_pendingPositionMs || !m_player)
        return;
    // A position set before the backend can seek is dropped silently.
    if (!m_player->isSeekable())
        return;
    const qint64 at = *m_pendingPositionMs;
    m_pendingPositionMs.reset();
    m_player->setPosition(at);
}

void NativeVoicePlayer::play(const QString &path, qint64 positionMs)
{
    // Both checks come before the current playback is touched: when one throws, the file already
    // playing goes on.
    if (!QFileInfo(path).isFile())
        throw PlatformException(QStringLiteral("NOT_FOUND"));
    if (QMediaDevices::audioOutputs().isEmpty())
        throw PlatformException(QStringLiteral("NO_AUDIO_OUTPUT"));
    if (!m_path.isEmpty()) {
        m_player->stop();
        finish(QStringLiteral("stopped"));
    }
    if (!m_player) {
        m_player = std::make_unique<QMediaPlayer>();
        m_output = std::make_unique<QAudioOutput>(QMediaDevices::defaultAudioOutput());
        // Qt's output stays on the device it was made with; follow the system's
        // default. Watched from the first playback on, not from start-up.
        if (!m_devices) {
            m_devices = new QMediaDevices(this);
            connect(m_devices, &QMediaDevices::audioOutputsChanged, this, [this] {
                if (m_output)
                    m_output->setDevice(QMediaDevices::defaultAudioOutput());
            });
        }
        m_player->setAudioOutput(m_output.get());
        connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            if (m_path.isEmpty())
                return;
            if (status == QMediaPlayer::EndOfMedia) {
                m_pendingPositionMs.reset();
                finish(QStringLiteral("completed"));
            } else if (status == QMediaPlayer::InvalidMedia) {
                finish(QStringLiteral("error"));
            } else {
                applyPendingPosition();
            }
        });
        connect(m_player.get(), &QMediaPlayer::seekableChanged, this, [this](bool seekable) {
            if (seekable)
                applyPendingPosition();
        });
        connect(m_player.get(), &QMediaPlayer::errorOccurred, this,
                [this](QMediaPlayer::Error error, const QString &message) {
                    if (error == QMediaPlayer::NoError || m_path.isEmpty())
                        return;
                    AppLogger::instance().warn(QStringLiteral("语音播放失败"), message);
                    m_player->stop();
                    finish(QStringLiteral("error"));
                });
        connect(m_player.get(), &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState s) {
            if (s == QMediaPlayer::PlayingState && !m_path.isEmpty())
                m_progress->start(progressIntervalMs);
            else
                m_progress->stop();
        });
    }
    // Set before setSource(), because status signals are ignored while the path is empty.
    m_path = path;
    if (positionMs > 0)
        m_pendingPositionMs = positionMs;
    else
        m_pendingPositionMs.reset();
    m_player->setSource(QUrl::fromLocalFile(path));
    applyPendingPosition();
    m_player->play();
}

void NativeVoicePlayer::pause()
{
    // A path is set only once the player exists, so a non-empty m_path is enough to use m_player
    // here and in the methods below.
    if (m_path.isEmpty() || m_player->playbackState() != QMediaPlayer::PlayingState)
        return;
    m_player->pause();
    emit event(eventOf(QStringLiteral("paused")));
}

void NativeVoicePlayer::resume()
{
    if (m_path.isEmpty())
        throw PlatformException(QStringLiteral("NOTHING_TO_RESUME"));
    if (m_player->playbackState() != QMediaPlayer::PlayingState)
        m_player->play();
}

void NativeVoicePlayer::seek(qint64 positionMs)
{
    if (m_path.isEmpty())
        return;
    // The upper bound needs a known length: with a duration of 8000, 9500 becomes 8000 and -200
    // becomes 0; with duration 0 just the lower bound applies.
    qint64 at = std::max<qint64>(0, positionMs);
    if (m_player->duration() > 0)
        at = std::min(at, m_player->duration());
    m_pendingPositionMs = at;
    applyPendingPosition();
    // A paused bar moves too.
    QVariantMap e = eventOf(QStringLiteral("progress"));
    // The pending value may be gone already while the player still reports its old position, so
    // the target overwrites what eventOf() found.
    e.insert(QStringLiteral("positionMs"), at);
    emit event(e);
}

void NativeVoicePlayer::stop()
{
    if (m_path.isEmpty())
        return;
    // Taken before the player stops, since stopping resets its position. The path is cleared
    // before m_player->stop() too, so signals caused by that call send no second event.
    const QVariantMap e = eventOf(QStringLiteral("stopped"));
    m_progress->stop();
    m_path.clear();
    m_pendingPositionMs.reset();
    m_player->stop();
    emit event(e);
}

} // namespace orvane
