#include "core/media/voice/native_voice_recorder.h"

#include "core/logging/app_logger.h"
#include "core/media/voice/mp4_file.h"
#include "core/media/voice/voice_level_meter.h"
#include "core/platform/platform_channels.h"
#include "core/platform/private_files.h"
#include "core/time/clock.h"

#include <QAudioInput>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QRandomGenerator>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace orvane {
namespace {

constexpr qint64 kPollMs = 10;
// How long the meter may hear the device while the recording gets nothing
// before the recording's pipeline counts as stalled, and how often it is made again.
constexpr qint64 kStallMs = 500;
constexpr int kMaxRestarts = 3;
// Qt 6.4's PulseAudio backend updates its device list without telling anyone.
constexpr qint64 kDevicePollMs = 250;

[[noreturn]] void hostError(const char *code)
{
    throw PlatformException(QString::fromLatin1(code));
}

QString newRecordingName()
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss_zzz"));
    const QString salt = QString::number(QRandomGenerator::global()->generate() & 0xFFFFFF, 16);
    return QStringLiteral("voice_%1_%2.m4a").arg(stamp, salt);
}

} // namespace

NativeVoiceRecorder::NativeVoiceRecorder(QString folder, QObject *parent) : QObject(parent), m_folder(std::move(folder))
{
    m_devicePoll = Clock::instance().createTimer();
    m_devicePoll->setSingleShot(false);
    m_devicePoll->setCallback([this] { onDevicesChanged(); });
}

NativeVoiceRecorder::~NativeVoiceRecorder()
{
    if (m_recorder) {
        const QString path = m_path;
        teardown();
        QFile::remove(path);
    }
}

QCoro::Task<> NativeVoiceRecorder::start()
{
    if (m_recorder || m_starting)
        hostError("RECORDER_BUSY");
    // The device watcher enumerates the audio system: made at the first
    // recording, not when the client starts.
    if (!m_devices) {
        m_devices = new QMediaDevices(this);
        connect(m_devices, &QMediaDevices::audioInputsChanged, this, &NativeVoiceRecorder::onDevicesChanged);
    }
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull())
        hostError("NO_MICROPHONE");
    QString error;
    if (!ensurePrivateDir(m_folder, &error)) {
        AppLogger::instance().warn(QStringLiteral("无法创建录音目录"), error);
        hostError("RECORD_START_FAILED");
    }
    const QString path = QDir(m_folder).filePath(newRecordingName());
    {
        // Made owner-only before the backend opens it, so no sound is ever readable by others.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || !restrictToOwner(path))
            hostError("RECORD_START_FAILED");
    }

    m_device = device;
    m_path = path;
    m_failed = false;
    m_interrupted = false;
    m_starting = true;
    // The meter listens from the start: while the recording has no sound yet,
    // it tells a device still waking up from a recording that stalled.
    m_meter = std::make_unique<VoiceLevelMeter>(device);
    openPipeline();
    QPointer<NativeVoiceRecorder> self(this);
    const qint64 deadline = Clock::instance().monotonicMs() + m_startTimeoutMs;
    // The backend reports "recording" as soon as its pipeline is built, but a
    // device may take a while to deliver its first samples (a Bluetooth headset
    // switching profile, a sound server waking a suspended source). The answer
    // waits until sound is reaching the file, so that the clock the user sees
    // and what they say are both inside the recording.
    const auto capturing = [this] {
        return m_recorder->recorderState() == QMediaRecorder::RecordingState && m_lastDurationMs > 0;
    };
    int restarts = 0;
    qint64 heardAtMs = -1;
    while (true) {
        if (capturing() || m_failed)
            break;
        const qint64 now = Clock::instance().monotonicMs();
        if (now >= deadline)
            break;
        if (m_meter->heard()) {
            if (heardAtMs < 0) {
                heardAtMs = now;
            } else if (now - heardAtMs >= kStallMs && restarts < kMaxRestarts) {
                // The device sends sound that never reaches the recording. Qt
                // 6.4's GStreamer pipeline links the encoder while the source
                // is already pushing, and a buffer that meets the encoder before
                // it is ready stops the source for good. A new pipeline
                // nearly always wins that race; a few are tried at most.
                AppLogger::instance().warn(QStringLiteral("录音没有收到声音，重新开始"), m_device.description());
                ++restarts;
                heardAtMs = now;
                closePipeline();
                openPipeline();
            }
        }
        co_await sleepFor(kPollMs);
        if (!self)
            co_return;
        if (!m_recorder)
            co_return; // cancelled meanwhile
    }
    m_starting = false;
    if (m_failed || !capturing()) {
        if (!m_failed && m_recorder->recorderState() == QMediaRecorder::RecordingState)
            AppLogger::instance().warn(QStringLiteral("麦克风没有送来声音"), m_device.description());
        teardown();
        QFile::remove(path);
        hostError("RECORD_START_FAILED");
    }
    m_devicePoll->start(kDevicePollMs);
}

void NativeVoiceRecorder::openPipeline()
{
    m_lastDurationMs = 0;
    m_session = std::make_unique<QMediaCaptureSession>();
    m_input = std::make_unique<QAudioInput>(m_device);
    m_recorder = std::make_unique<QMediaRecorder>();
    m_session->setAudioInput(m_input.get());
    m_session->setRecorder(m_recorder.get());

    QMediaFormat format(QMediaFormat::Mpeg4Audio);
    // AAC where the backend can encode it (every voice message peer plays it).
    if (format.supportedAudioCodecs(QMediaFormat::Encode).contains(QMediaFormat::AudioCodec::AAC))
        format.setAudioCodec(QMediaFormat::AudioCodec::AAC);
    m_recorder->setMediaFormat(format);
    m_recorder->setAudioChannelCount(1);
    m_recorder->setAudioBitRate(64000);
    m_recorder->setQuality(QMediaRecorder::NormalQuality);
    m_recorder->setOutputLocation(QUrl::fromLocalFile(m_path));
    connect(m_recorder.get(), &QMediaRecorder::durationChanged, this, [this](qint64 ms) {
        if (ms > 0)
            m_lastDurationMs = ms;
    });
    connect(m_recorder.get(), &QMediaRecorder::errorOccurred, this,
            [this](QMediaRecorder::Error, const QString &message) {
                AppLogger::instance().warn(QStringLiteral("录音出错"), message);
                const bool wasRecording = !m_starting && !m_failed;
                m_failed = true;
                if (wasRecording && !m_interrupted) {
                    m_interrupted = true;
                    emit interrupted();
                }
            });
    m_recorder->record();
}

void NativeVoiceRecorder::closePipeline()
{
    if (m_recorder)
        m_recorder->disconnect(this);
    if (m_session) {
        m_session->setRecorder(nullptr);
        m_session->setAudioInput(nullptr);
    }
    m_recorder.reset();
    m_input.reset();
    m_session.reset();
}

QCoro::Task<QVariant> NativeVoiceRecorder::stop()
{
    if (!m_recorder || m_starting)
        co_return QVariant();
    m_meter.reset();
    const QString requested = m_path;
    m_recorder->stop();
    QPointer<NativeVoiceRecorder> self(this);
    QMediaRecorder *recorder = m_recorder.get();
    const qint64 deadline = Clock::instance().monotonicMs() + m_stopTimeoutMs;
    QString path = requested;
    bool complete = false;
    qint64 capturedMs = 0;
    while (true) {
        if (recorder->recorderState() == QMediaRecorder::StoppedState) {
            const QString actual = recorder->actualLocation().toLocalFile();
            if (!actual.isEmpty())
                path = actual;
            // The length of what reached the file. durationChanged comes on a
            // timer of the backend's (every 100 ms here) that stops before the
            // last samples are written, so it runs short by up to that much.
            capturedMs = recorder->duration();
            complete = isCompleteMp4(path);
            if (complete)
                break;
        }
        if (Clock::instance().monotonicMs() >= deadline)
            break;
        co_await sleepFor(kPollMs);
        if (!self || m_recorder.get() != recorder)
            co_return QVariant(); // cancelled or gone meanwhile
    }
    // Never the wall clock: a device that delivered little must not pass for a long recording.
    const qint64 durationMs = std::max(capturedMs, m_lastDurationMs);
    teardown();
    const QFileInfo info(path);
    if (!info.exists() || info.size() == 0) {
        QFile::remove(path);
        QFile::remove(requested);
        co_return QVariant();
    }
    if (!complete) {
        AppLogger::instance().warn(QStringLiteral("录音文件没有写完"), path);
        QFile::remove(path);
        QFile::remove(requested);
        hostError("RECORD_FAILED");
    }
    if (path != requested)
        QFile::remove(requested); // the backend wrote elsewhere; drop the placeholder
    restrictToOwner(path);
    co_return QVariantMap{
        {QStringLiteral("path"), path},
        {QStringLiteral("name"), info.fileName()},
        {QStringLiteral("mimeType"), QStringLiteral("audio/mp4")},
        {QStringLiteral("durationMs"), std::max<qint64>(0, durationMs)},
    };
}

void NativeVoiceRecorder::cancel()
{
    if (!m_recorder)
        return;
    const QString path = m_path;
    const QString actual = m_recorder->actualLocation().toLocalFile();
    // Tearing the pipeline down closes the file; nothing writes to it afterwards.
    teardown();
    QFile::remove(path);
    if (!actual.isEmpty())
        QFile::remove(actual);
}

void NativeVoiceRecorder::teardown()
{
    m_devicePoll->stop();
    m_meter.reset();
    m_starting = false;
    closePipeline();
    m_path.clear();
}

double NativeVoiceRecorder::level() const
{
    return m_meter ? m_meter->level() : 0.0;
}

void NativeVoiceRecorder::onDevicesChanged()
{
    if (!m_recorder || m_interrupted)
        return;
    const auto inputs = QMediaDevices::audioInputs();
    const bool present =
        std::any_of(inputs.begin(), inputs.end(), [&](const QAudioDevice &d) { return d.id() == m_device.id(); });
    if (!present) {
        m_interrupted = true;
        m_devicePoll->stop();
        emit interrupted();
    }
}

} // namespace orvane
