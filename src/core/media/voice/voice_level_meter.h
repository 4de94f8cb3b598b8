#pragma once

#include <QAudioDevice>
#include <QAudioFormat>
#include <QByteArray>
#include <atomic>
#include <memory>

class QThread;

namespace orvane {

// The input level of a microphone for the recording meter: a raw capture of
// the device, on a thread of its own (opening a capture stream may block for
// a while), read as 0.0..1.0 from the latest buffer. Created when recording
// starts, destroyed when it ends.
class VoiceLevelMeter {
public:
    explicit VoiceLevelMeter(const QAudioDevice &device);
    ~VoiceLevelMeter();
    VoiceLevelMeter(const VoiceLevelMeter &) = delete;
    VoiceLevelMeter &operator=(const VoiceLevelMeter &) = delete;

    double level() const { return m_level->load(std::memory_order_relaxed); }
    // Whether any samples have come from the device yet.
    bool heard() const { return m_heard->load(std::memory_order_relaxed); }

    // One buffer's level: its RMS in dBFS, with -50 dB and below as 0 and full scale as 1.
    static double levelOf(const QByteArray &samples, const QAudioFormat &format);

private:
    std::shared_ptr<std::atomic<double>> m_level = std::make_shared<std::atomic<double>>(0.0);
    std::shared_ptr<std::atomic<bool>> m_heard = std::make_shared<std::atomic<bool>>(false);
    QThread *m_thread = nullptr;
};

} // namespace orvane
