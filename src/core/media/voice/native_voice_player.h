#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

class QAudioOutput;
class QMediaDevices;
class QMediaPlayer;

namespace orvane {

class ClockTimer;

// Plays voice messages (one at a time) and reports what happens as voice
// events: "progress" every 200 ms while playing (once the length is known), "paused", "completed",
// "stopped" and "error", each with the "path" it was asked to play.
class NativeVoicePlayer : public QObject {
    Q_OBJECT

public:
    explicit NativeVoicePlayer(QObject *parent = nullptr);
    ~NativeVoicePlayer() override;

    // Starts `path` from positionMs; a file already playing is stopped first
    // (its listeners hear "stopped"). Host errors: NOT_FOUND, NO_AUDIO_OUTPUT.
    void play(const QString &path, qint64 positionMs);
    void pause();
    // Host error NOTHING_TO_RESUME when nothing is paused or playing.
    void resume();
    void seek(qint64 positionMs);
    void stop();

    static constexpr qint64 progressIntervalMs = 200;

signals:
    void event(const QVariantMap &event);

private:
    QVariantMap eventOf(const QString &state) const;
    void finish(const QString &state);
    void applyPendingPosition();

    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<QAudioOutput> m_output;
    QMediaDevices *m_devices = nullptr; // a child, from the first playback on
    std::unique_ptr<ClockTimer> m_progress;
    QString m_path; // the file being played or paused; empty when idle
    std::optional<qint64> m_pendingPositionMs;
};

} // namespace orvane
