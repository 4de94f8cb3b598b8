#pragma once

#include "core/media/voice/voice_bridge.h"

#include <QDateTime>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {
class ClockTimer;
}

namespace orvane::chat {

// Hold-to-talk on the composer's microphone button. The button hands its raw
// pointer events in; the hold overlay reads the flags, the clock, the drag
// and the input level. Releasing sends, dragging left past 110 px discards,
// dragging up past 96 px locks (hands-free until the next tap on the button,
// which sends, or the overlay's cancel). A recording ends by itself after one
// minute and is sent. One recording at a time; everything on the event loop.
//
// When the host loses its audio input mid-recording, the recording is stopped
// and kept: the overlay asks whether to send it (sendInterrupted) or throw it
// away (discardInterrupted). Every recording that is not sent is deleted.
class VoiceRecordingController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the chat page owns its recorder")
    Q_PROPERTY(bool recording READ recording NOTIFY flagsChanged FINAL)
    Q_PROPERTY(bool starting READ starting NOTIFY flagsChanged FINAL)
    Q_PROPERTY(bool locked READ locked NOTIFY flagsChanged FINAL)
    Q_PROPERTY(bool cancelArmed READ cancelArmed NOTIFY flagsChanged FINAL)
    Q_PROPERTY(bool lockArmed READ lockArmed NOTIFY flagsChanged FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY flagsChanged FINAL)
    Q_PROPERTY(bool interrupted READ interrupted NOTIFY flagsChanged FINAL)
    Q_PROPERTY(ReleaseIntent releaseIntent READ releaseIntent NOTIFY flagsChanged FINAL)
    Q_PROPERTY(int elapsedMs READ elapsedMs NOTIFY elapsedChanged FINAL)
    Q_PROPERTY(QString clockText READ clockText NOTIFY elapsedChanged FINAL)
    Q_PROPERTY(QPointF dragOffset READ dragOffset NOTIFY dragChanged FINAL)
    Q_PROPERTY(double level READ level NOTIFY levelChanged FINAL)

public:
    enum class ReleaseIntent { Send, Cancel, Lock };
    Q_ENUM(ReleaseIntent)

    static constexpr int kTickMs = 100;
    static constexpr int kMaxMs = 60000;
    static constexpr int kMinMs = 1000;
    static constexpr double kCancelAt = -110;
    static constexpr double kLockAt = -96;

    // Hands a finished recording on (the room's voice send). It owns the file
    // from then on.
    using SendFn = std::function<QCoro::Task<>(VoiceRecording)>;

    explicit VoiceRecordingController(std::shared_ptr<VoiceBridge> bridge, QObject *parent = nullptr);
    ~VoiceRecordingController() override;

    void setSend(SendFn send) { m_send = std::move(send); }
    // While a text, image or file send is being prepared a press does nothing.
    void setSendingBlocked(bool blocked) { m_sendingBlocked = blocked; }

    bool recording() const { return m_recording; }
    bool starting() const { return m_starting; }
    bool locked() const { return m_locked; }
    bool cancelArmed() const { return m_cancelArmed; }
    bool lockArmed() const { return m_lockArmed; }
    bool busy() const { return m_busy; }
    bool pointerDown() const { return m_pointerDown; }
    bool interrupted() const { return m_held.has_value(); }
    ReleaseIntent releaseIntent() const { return m_intent; }
    int elapsedMs() const { return m_elapsed; }
    QString clockText() const;
    QPointF dragOffset() const { return m_drag; }
    double level() const { return m_level; }

    // The button's pointer events, in global coordinates.
    Q_INVOKABLE void pointerDown(QPointF globalPosition);
    Q_INVOKABLE void pointerMove(QPointF globalPosition);
    Q_INVOKABLE void pointerUp();
    Q_INVOKABLE void pointerCancel();
    // The overlay's cancel button (locked mode).
    Q_INVOKABLE void cancelRecording();
    // The choice after an interruption.
    Q_INVOKABLE void sendInterrupted();
    Q_INVOKABLE void discardInterrupted();

    // The same steps for callers that wait for them.
    QCoro::Task<> press(QPointF globalPosition);
    void move(QPointF globalPosition);
    QCoro::Task<> release();
    QCoro::Task<> abortPointer();
    QCoro::Task<> finish();
    QCoro::Task<> cancel();
    QCoro::Task<> sendHeld();
    void discardHeld();
    // A voice event of the bridge; only "interrupted" concerns recording.
    void onVoiceEvent(const QVariantMap &event);

    // The page goes away: the host is told to cancel (not waited for), the
    // clock stops, a kept recording is deleted; later answers are dropped.
    void leave();
    bool left() const { return m_left; }

signals:
    void flagsChanged();
    void elapsedChanged();
    void dragChanged();
    void levelChanged();
    // The composer tray should close (a recording begins).
    void closeTrayRequested();

private:
    enum class StopFor { Send, Hold };
    QCoro::Task<> stopRecorder(StopFor purpose);
    QCoro::Task<> handleReleaseIntent();
    QCoro::Task<> deliver(VoiceRecording recording);
    QCoro::Task<> pollLevel();
    void tick();
    void startTicker();
    void stopTicker();
    void resetRecordingState();
    void setDrag(QPointF drag);
    void setLevel(double level);

    std::shared_ptr<VoiceBridge> m_bridge;
    SendFn m_send;
    bool m_sendingBlocked = false;
    bool m_recording = false;
    bool m_starting = false;
    bool m_locked = false;
    bool m_cancelArmed = false;
    bool m_lockArmed = false;
    bool m_pointerDown = false;
    bool m_busy = false;
    bool m_left = false;
    std::optional<QPointF> m_origin;
    ReleaseIntent m_intent = ReleaseIntent::Send;
    int m_elapsed = 0;
    QPointF m_drag;
    double m_level = 0;
    // Counts starts; a start whose recording was reset before the host
    // answered is abandoned.
    quint64 m_startGeneration = 0;
    std::unique_ptr<ClockTimer> m_ticker;
    std::optional<VoiceRecording> m_held;
};

// Deletes a recording file that will not be sent (quietly when it is gone).
void removeRecordingFile(const QString &path);

// The recorder's folder: recordings the previous runs left behind are
// deleted, except those an unsent message in the outbox still names and
// those written since the sweep began (this run's own). Runs once per
// process, on a worker.
void sweepStaleRecordingsOnce(QString recordingsFolder, QString outboxFolder);
// Synchronous, for tests: the number of files deleted. With `before` set,
// only files last written before it are deleted.
int sweepStaleRecordings(const QString &recordingsFolder, const QString &outboxFolder, const QDateTime &before = {});

} // namespace orvane::chat
