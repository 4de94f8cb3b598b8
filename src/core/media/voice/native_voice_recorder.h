#pragma once

#include <QAudioDevice>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>

#include <qcoro/qcorotask.h>

class QMediaDevices;

class QAudioInput;
class QMediaCaptureSession;
class QMediaRecorder;

namespace orvane {

class ClockTimer;
class VoiceLevelMeter;

// Records voice messages from the default microphone into AAC in an M4A
// file (audio/mp4), with an input level for the meter taken from a second,
// raw capture of the same device. One recording at a time.
class NativeVoiceRecorder : public QObject {
    Q_OBJECT

public:
    // `folder` receives the recordings (created mode 700; files are 600).
    explicit NativeVoiceRecorder(QString folder, QObject *parent = nullptr);
    ~NativeVoiceRecorder() override;

    // Starts recording and answers once sound from the microphone is reaching
    // the file. Host errors: RECORDER_BUSY, NO_MICROPHONE, RECORD_START_FAILED
    // (also when the device sends nothing within the start timeout).
    QCoro::Task<> start();
    // {"path", "name", "mimeType", "durationMs"} of the finished file (the
    // length of the sound written to it), or
    // nothing when no recording was running or no sound reached the file.
    // Host error RECORD_FAILED when the file could not be finished.
    QCoro::Task<QVariant> stop();
    // Ends the recording and deletes its file.
    void cancel();

    bool isRecording() const { return bool(m_recorder); }
    // 0.0..1.0 from the latest buffer (0 while not recording).
    double level() const;

    // How long start() and stop() wait for the backend.
    void setTimeouts(qint64 startMs, qint64 stopMs)
    {
        m_startTimeoutMs = startMs;
        m_stopTimeoutMs = stopMs;
    }

signals:
    // The system took the microphone away mid-recording (the device went, or
    // the backend failed); the file so far can still be stopped and sent.
    void interrupted();

private:
    void openPipeline();
    void closePipeline();
    void teardown();
    void onDevicesChanged();

    QString m_folder;
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QAudioInput> m_input;
    std::unique_ptr<QMediaRecorder> m_recorder;
    std::unique_ptr<VoiceLevelMeter> m_meter;
    std::unique_ptr<ClockTimer> m_devicePoll;
    QMediaDevices *m_devices = nullptr; // a child, from the first recording on
    QAudioDevice m_device;
    QString m_path;
    qint64 m_lastDurationMs = 0;
    bool m_failed = false;
    bool m_interrupted = false;
    bool m_starting = false;
    qint64 m_startTimeoutMs = 5000;
    qint64 m_stopTimeoutMs = 5000;
};

} // namespace orvane
