// Real recording and playback through Qt Multimedia. A PulseAudio server of
// the test's own (a child process with a silent speaker and a microphone that
// hears a 440 Hz tone: a sine played into a second null sink, whose monitor
// is remapped as an ordinary source) stands in for the sound card, so these run on machines
// without one; they skip when PulseAudio or sox is not installed.
#include "core/media/voice/mp4_file.h"
#include "core/media/voice/native_sound_effects.h"
#include "core/media/voice/native_voice_channel.h"
#include "core/media/voice/native_voice_player.h"
#include "core/media/voice/voice_bridge.h"

#include "support/fake_channels.h"
#include "support/private_pulse.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDir>
#include <QMediaDevices>
#include <QProcess>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/prctl.h>

namespace orvane {
namespace {

using test::runUntil;
using test::waitUntil;

// Qt connects to the sound server once per process, at its first use of
// audio, so the server is started before any test runs, and only in a run
// that includes these tests.
class PulseServer : public ::testing::Environment {
public:
    static PulseServer *instance;
    static bool running() { return instance && instance->m_ready; }
    static QString skipReason() { return instance ? instance->m_reason : QStringLiteral("not set up"); }

    void SetUp() override
    {
        if (!test::PrivatePulse::selected("RealAudio")) {
            m_reason = QStringLiteral("not selected");
            return;
        }
        m_reason = m_pulse.start({QStringLiteral("module-null-sink sink_name=orvane_tone"),
                                  QStringLiteral("module-sine sink=orvane_tone frequency=440"),
                                  QStringLiteral("module-remap-source ") + micArguments()});
        if (!m_reason.isEmpty())
            return;
        QString said;
        if (!pactl({QStringLiteral("set-default-source"), QStringLiteral("orvane_mic")}, &said)) {
            m_reason = QStringLiteral("pactl could not set the default source: ") + said;
            return;
        }
        m_ready = true;
    }

    void TearDown() override { m_pulse.stop(); }

    static QString micArguments() { return QStringLiteral("master=orvane_tone.monitor source_name=orvane_mic"); }
    static bool plugMicrophone()
    {
        QStringList args{QStringLiteral("load-module"), QStringLiteral("module-remap-source")};
        args << micArguments().split(QLatin1Char(' '));
        return pactl(args) && pactl({QStringLiteral("set-default-source"), QStringLiteral("orvane_mic")});
    }
    static bool unplugMicrophone()
    {
        return pactl({QStringLiteral("unload-module"), QStringLiteral("module-remap-source")});
    }

    // pactl against our server (device hot-plugging).
    static bool pactl(const QStringList &args, QString *output = nullptr)
    {
        return test::PrivatePulse::pactl(args, output);
    }

private:
    test::PrivatePulse m_pulse;
    bool m_ready = false;
    QString m_reason;
};

PulseServer *PulseServer::instance = static_cast<PulseServer *>(::testing::AddGlobalTestEnvironment(new PulseServer));

// A tone made by sox, as a child process.
QString makeTone(const QString &path, double seconds)
{
    QProcess sox;
    sox.start(QStringLiteral("sox"),
              {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"), QStringLiteral("-c"),
               QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"), path, QStringLiteral("synth"),
               QString::number(seconds), QStringLiteral("sine"), QStringLiteral("440")});
    if (!sox.waitForFinished(20000) || sox.exitCode() != 0)
        return QString();
    return path;
}

class RealAudio : public test::TempHomeTest {
protected:
    // Timers hand their QTimer to the event loop when they go; the last
    // member to go (this one) lets the loop take them.
    struct DeferredDeletes {
        ~DeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    } deferredDeletes;

    void SetUp() override
    {
        if (!PulseServer::running())
            GTEST_SKIP() << "no sound server for real audio: " << PulseServer::skipReason().toStdString();
        if (QMediaDevices::audioOutputs().isEmpty() || QMediaDevices::audioInputs().isEmpty())
            GTEST_SKIP() << "the sound server shows no devices";
        if (QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty())
            GTEST_SKIP() << "sox is not installed";
        media =
            registerNativeMediaChannel(channels.registry, NativeMediaOptions{.picker = std::shared_ptr<FilePicker>()});
        service = registerNativeVoice(channels.registry, *media, {.recordingsFolder = recordings()});
        QObject::connect(&voice, &VoiceBridge::voiceEvent, [this](const QVariantMap &e) { events << e; });
    }
    void TearDown() override
    {
        if (service) {
            runUntil(voice.stopVoice());
            runUntil(voice.cancelVoiceRecording());
        }
    }

    QString recordings() const { return QDir(home.path()).filePath(QStringLiteral("rec")); }
    QString tone(double seconds)
    {
        const QString path = makeTone(QDir(home.path()).filePath(QStringLiteral("tone_%1.wav").arg(seconds)), seconds);
        EXPECT_FALSE(path.isEmpty()) << "sox could not make a tone";
        return path;
    }
    // The first event in this state from `from` on, waiting for it.
    std::optional<QVariantMap> await(const QString &state, qsizetype from = 0, int timeoutMs = 15000)
    {
        std::optional<QVariantMap> found;
        waitUntil(
            [&] {
                for (qsizetype i = from; i < events.size(); ++i) {
                    if (events[i].value("state") == state) {
                        found = events[i];
                        return true;
                    }
                }
                return false;
            },
            timeoutMs);
        return found;
    }

    template <typename T> QString failure(QCoro::Task<T> task)
    {
        try {
            runUntil(std::move(task));
        } catch (const MediaBridgeException &e) {
            return e.code();
        }
        return QStringLiteral("(no failure)");
    }

    test::ScopedChannelRegistry channels;
    std::shared_ptr<NativeMediaChannel> media;
    std::shared_ptr<NativeVoiceService> service;
    MediaBridge bridge;
    VoiceBridge voice{bridge};
    QList<QVariantMap> events;
};

TEST_F(RealAudio, PlaysAClipToTheEndWithProgress)
{
    const QString clip = tone(1.2);
    runUntil(voice.playVoice(clip));
    const auto done = await(QStringLiteral("completed"));
    ASSERT_TRUE(done) << "playback did not complete";
    EXPECT_EQ(done->value("path").toString(), clip);

    qint64 last = -1;
    int progress = 0;
    for (const auto &e : events) {
        EXPECT_EQ(e.value("path").toString(), clip);
        if (e.value("state") != QLatin1String("progress"))
            continue;
        ++progress;
        EXPECT_GE(e.value("positionMs").toLongLong(), last);
        last = e.value("positionMs").toLongLong();
        EXPECT_NEAR(e.value("durationMs").toDouble(), 1200, 100);
    }
    EXPECT_GE(progress, 2);
    EXPECT_EQ(events.last().value("state"), QStringLiteral("completed"));
}

TEST_F(RealAudio, PauseResumeSeekStopAndSwitch)
{
    const QString clip = tone(4);
    runUntil(voice.playVoice(clip, 800));
    const auto first = await(QStringLiteral("progress"));
    ASSERT_TRUE(first);
    EXPECT_GE(first->value("positionMs").toLongLong(), 700) << "did not start from 800 ms";

    runUntil(voice.pauseVoice());
    const auto paused = await(QStringLiteral("paused"));
    ASSERT_TRUE(paused);
    EXPECT_GE(paused->value("positionMs").toLongLong(), 700);
    const qsizetype afterPause = events.size();
    test::runFor(2 * NativeVoicePlayer::progressIntervalMs + 100);
    EXPECT_EQ(events.size(), afterPause) << "progress kept coming while paused";

    runUntil(voice.seekVoice(2500));
    ASSERT_EQ(events.size(), afterPause + 1);
    EXPECT_EQ(events.last().value("positionMs").toLongLong(), 2500);
    runUntil(voice.resumeVoice());
    const auto resumed = await(QStringLiteral("progress"), afterPause + 1);
    ASSERT_TRUE(resumed);
    EXPECT_GE(resumed->value("positionMs").toLongLong(), 2400);

    // Another file takes over: the first one's listeners hear it stop.
    const QString other = tone(1);
    const qsizetype beforeSwitch = events.size();
    runUntil(voice.playVoice(other));
    const auto stopped = await(QStringLiteral("stopped"), beforeSwitch);
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->value("path").toString(), clip);
    const qsizetype beforeStop = events.size();
    runUntil(voice.stopVoice());
    const auto end = await(QStringLiteral("stopped"), beforeStop);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->value("path").toString(), other);
    EXPECT_EQ(failure(voice.resumeVoice()), QStringLiteral("NOTHING_TO_RESUME"));
}

TEST_F(RealAudio, RecordsAnM4aThatPlaysBack)
{
    runUntil(voice.startVoiceRecording());
    // The microphone hears a tone, so the meter moves.
    double level = 0;
    EXPECT_TRUE(waitUntil(
        [&] {
            level = runUntil(voice.voiceLevel());
            return level > 0.2;
        },
        10000))
        << "level stayed at " << level;
    test::runFor(800);
    const VoiceRecording rec = runUntil(voice.stopVoiceRecording(), 15000);

    EXPECT_TRUE(rec.path.startsWith(recordings()));
    EXPECT_TRUE(rec.name.endsWith(QStringLiteral(".m4a")));
    EXPECT_EQ(rec.mimeType, QStringLiteral("audio/mp4"));
    EXPECT_GE(rec.durationMs, 600);
    EXPECT_LE(rec.durationMs, 5000);
    EXPECT_TRUE(isCompleteMp4(rec.path));
    EXPECT_EQ(test::fileMode(rec.path), 0600);
    EXPECT_EQ(test::fileMode(recordings()), 0700);
    EXPECT_EQ(QDir(recordings()).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(runUntil(voice.voiceLevel()), 0.0);

    runUntil(voice.playVoice(rec.path));
    const auto done = await(QStringLiteral("completed"));
    ASSERT_TRUE(done) << "the recording did not play";
    EXPECT_NEAR(done->value("durationMs").toDouble(), double(rec.durationMs), 400);
}

TEST_F(RealAudio, CancelOrSecondStartLeaveNoFile)
{
    runUntil(voice.startVoiceRecording());
    try {
        runUntil(voice.startVoiceRecording());
        ADD_FAILURE() << "a second recording started";
    } catch (const MediaBridgeException &e) {
        EXPECT_EQ(e.code(), QStringLiteral("RECORDER_BUSY"));
        EXPECT_EQ(e.message(), QStringLiteral("无法开始录音"));
    }
    test::runFor(300);
    runUntil(voice.cancelVoiceRecording());
    EXPECT_TRUE(waitUntil([&] { return QDir(recordings()).entryList(QDir::Files).isEmpty(); }));
    EXPECT_EQ(failure(voice.stopVoiceRecording()), QStringLiteral("RECORD_EMPTY"));
}

TEST_F(RealAudio, UnpluggedMicrophoneInterruptsTheRecording)
{
    runUntil(voice.startVoiceRecording());
    test::runFor(300);
    ASSERT_TRUE(PulseServer::unplugMicrophone());
    const bool interrupted = await(QStringLiteral("interrupted"), 0, 10000).has_value();
    // Put the microphone back for the tests after this one.
    EXPECT_TRUE(PulseServer::plugMicrophone());
    EXPECT_TRUE(interrupted);
    // The recorder then finishes as if released: it answers, whatever reached the file.
    try {
        const VoiceRecording rec = runUntil(voice.stopVoiceRecording(), 15000);
        EXPECT_TRUE(isCompleteMp4(rec.path));
    } catch (const MediaBridgeException &e) {
        EXPECT_TRUE(e.code() == QLatin1String("RECORD_EMPTY") || e.code() == QLatin1String("RECORD_FAILED"))
            << e.code().toStdString();
    }
}

TEST_F(RealAudio, SoundEffectsLoadOnceAndPlay)
{
    const QString tick = tone(0.2);
    runUntil(voice.loadSfx({tick}));
    QSoundEffect *effect = service->soundEffects().effect(tick);
    ASSERT_NE(effect, nullptr);
    ASSERT_TRUE(
        waitUntil([&] { return effect->status() == QSoundEffect::Ready || effect->status() == QSoundEffect::Error; }));
    ASSERT_EQ(effect->status(), QSoundEffect::Ready);
    bool played = false;
    QObject watching; // ends the connection with this test
    QObject::connect(effect, &QSoundEffect::playingChanged, &watching, [&] { played = played || effect->isPlaying(); });
    runUntil(voice.playSfx(tick));
    EXPECT_TRUE(waitUntil([&] { return played; }));
    EXPECT_EQ(service->soundEffects().effect(tick), effect); // loaded once, kept
    EXPECT_FLOAT_EQ(effect->volume(), 1.0f);
}

} // namespace
} // namespace orvane
