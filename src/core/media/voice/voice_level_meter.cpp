/*
 * Captures raw audio on a thread of its own and reduces each chunk read to a level from 0.0 to
 * 1.0. MeterWorker opens the device on that thread and writes the level and a heard flag into
 * atomics it shares with VoiceLevelMeter, which stay valid until both sides have let go. The
 * meter's constructor starts the thread; its destructor asks it to end, and the worker then stops
 * the capture and deletes itself.
 */
#include "core/media/voice/voice_level_meter.h"

#include <QAudioSource>
#include <QIODevice>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orvane {
namespace {

// Scales a sample to -1..1: UInt8 192 gives (192 - 128) / 128 = 0.5, as does Int16 16384. The
// memcpy avoids reading through a pointer that may be misaligned, and a non-finite float counts as
// 0 so that it cannot spoil the whole sum.
double sampleAt(const char *p, QAudioFormat::SampleFormat format)
{
    switch (format) {
    case QAudioFormat::UInt8:
        return (double(*reinterpret_cast<const quint8 *>(p)) - 128.0) / 128.0;
    case QAudioFormat::Int16: {
        qint16 s;
        std::memcpy(&s, p, sizeof s);
        return s / 32768.0;
    }
    case QAudioFormat::Int32: {
        qint32 s;
        std::memcpy(&s, p, sizeof s);
        return s / 2147483648.0;
    }
    case QAudioFormat::Float: {
        float s;
        std::memcpy(&s, p, sizeof s);
        return std::isfinite(s) ? std::clamp(double(s), -1.0, 1.0) : 0.0;
    }
    default:
        return 0.0;
    }
}

// Lives on the meter's thread: the capture and its reads.
class MeterWorker : public QObject {
public:
    MeterWorker(QAudioDevice device, std::shared_ptr<std::atomic<double>> level,
                std::shared_ptr<std::atomic<bool>> heard)
        : m_device(std::move(device)), m_level(std::move(level)), m_heard(std::move(heard))
    {}

    void start()
    {
        QAudioFormat format = m_device.preferredFormat();
        format.setChannelCount(1);
        if (!m_device.isFormatSupported(format))
            format = m_device.preferredFormat();
        m_source = new QAudioSource(m_device, format, this);
        m_io = m_source->start();
        if (m_io)
            connect(m_io, &QIODevice::readyRead, this, [this] {
                const QByteArray samples = m_io->readAll();
                if (samples.isEmpty())
                    return;
                m_level->store(VoiceLevelMeter::levelOf(samples, m_source->format()), std::memory_order_relaxed);
                // Set by any data, even pure silence: it tells that the device delivers, not that
                // it is loud.
                m_heard->store(true, std::memory_order_relaxed);
            });
    }

    void stop()
    {
        if (m_source)
            m_source->stop();
        m_level->store(0.0);
    }

private:
    QAudioDevice m_device;
    std::shared_ptr<std::atomic<double>> m_level;
    std::shared_ptr<std::atomic<bool>> m_heard;
    QAudioSource *m_source = nullptr;
    QIODevice *m_io = nullptr;
};

} // namespace

// Maps RMS loudness from -50..0 dB onto 0..1: an RMS of 0.1 is -20 dB, so (-20 + 50) / 50 = 0.6.
// Trailing bytes short of a whole sample are ignored, and several channels are averaged together.
double VoiceLevelMeter::levelOf(const QByteArray &samples, const QAudioFormat &format)
{
    const int bytes = format.bytesPerSample();
    if (bytes <= 0 || samples.size() < bytes)
        return 0.0;
    const qsizetype count = samples.size() / bytes;
    double sum = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const double v = sampleAt(samples.constData() + i * bytes, format.sampleFormat());
        sum += v * v;
    }
    const double rms = std::sqrt(sum / double(count));
    if (rms <= 0)
        return 0.0;
    return std::clamp((20.0 * std::log10(rms) + 50.0) / 50.0, 0.0, 1.0);
}

VoiceLevelMeter::VoiceLevelMeter(const QAudioDevice &device)
{
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("voice-level"));
    auto *worker = new MeterWorker(device, m_level, m_heard);
    worker->moveToThread(m_thread);
    QObject::connect(m_thread, &QThread::started, worker, [worker] { worker->start(); });
    // Direct, because finished is emitted on the ending thread, whose event loop no longer runs
    // queued calls. Deleting the worker also frees the audio source, its child.
    QObject::connect(
        m_thread, &QThread::finished, worker,
        [worker] {
            worker->stop();
            delete worker;
        },
        Qt::DirectConnection);
    m_thread->start();
}

VoiceLevelMeter::~VoiceLevelMeter()
{
    m_level->store(0.0);
    // The worker stops its capture on its own thread as that thread ends.
    m_thread->quit();
    // A QThread must not be deleted while running, so on a timeout the object is left behind.
    if (!m_thread->wait(5000))
        return; // stuck in the audio system: leave it rather than block on
    delete m_thread;
}

} // namespace orvane
