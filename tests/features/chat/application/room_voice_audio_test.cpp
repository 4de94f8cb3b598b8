// The room's recorder and player on the real bridge: Qt Multimedia against a
// PulseAudio server of the test's own (a silent speaker, and a microphone that
// hears a 440 Hz tone through a null sink's monitor). They skip, saying why,
// where the machine has no PulseAudio, GStreamer's gst-launch-1.0 or ffprobe.
//
// A null sink renders two-second blocks while no stream asks it for less, and
// a stream that connects then hears nothing until the next block: up to two
// seconds without a single sample at the start of every recording. A reader of
// the tone's monitor that asks for 10 ms (parec) stays connected for the whole
// run, so the test microphone answers at once, as a sound card's does; one
// case makes a fresh, slow one on purpose.

#include "core/actions/action_state.h"
#include "core/media/native/file_picker.h"
#include "core/media/native/native_media_channel.h"
#include "core/media/voice/native_voice_channel.h"
#include "core/media/voice/voice_bridge.h"
#include "features/chat/application/room/voice/voice_playback_controller.h"
#include "features/chat/application/room/voice/voice_recording_controller.h"
#include "support/fake_channels.h"
#include "support/private_pulse.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMediaDevices>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <optional>
#include <sys/prctl.h>

#include <gtest/gtest.h>

// The sound server's client library and GLib keep a few small allocations
// for the life of the process once Qt Multimedia has spoken to the server;
// so does the SRT library GStreamer's plugin scan loads (now and then, at exit).
extern "C" __attribute__((used)) const char *__lsan_default_suppressions()
{
    return "leak:libpulse.so\nleak:libpulsecommon\nleak:libglib-2.0.so\nleak:libgstreamer-1.0.so\n"
           "leak:libsrt-gnutls.so\nleak:__vasprintf_internal\n";
}

namespace orvane::chat {
namespace {

using test::runUntil;
using test::waitUntil;

class RoomPulseServer : public ::testing::Environment {
public:
    static RoomPulseServer *instance;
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
        if (!keepMicrophoneAwake()) {
            m_reason = QStringLiteral("the test microphone sent no sound");
            return;
        }
        m_ready = true;
    }

    void TearDown() override
    {
        if (m_keeper.state() != QProcess::NotRunning) {
            m_keeper.terminate();
            if (!m_keeper.waitForFinished(5000))
                m_keeper.kill();
            m_keeper.waitForFinished(5000);
        }
        m_pulse.stop();
    }

    // Whether a fresh stream on `source` gets samples within `timeoutMs`.
    static bool hearsSound(const QString &source, int timeoutMs)
    {
        QProcess p;
        p.start(QStringLiteral("parec"),
                {QStringLiteral("--raw"), QStringLiteral("--latency-msec=10"), QStringLiteral("-d"), source});
        const bool heard = p.waitForReadyRead(timeoutMs);
        p.kill();
        p.waitForFinished(5000);
        return heard;
    }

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

    static bool listed(const QByteArray &id)
    {
        const auto inputs = QMediaDevices::audioInputs();
        return std::any_of(inputs.begin(), inputs.end(), [&](const QAudioDevice &d) { return d.id() == id; });
    }
    // Swaps the test microphone for one of the same name that sends its first
    // samples about two seconds after it appears (its fresh null sink's first
    // block). The same name, because Qt keeps the default input it read at
    // start-up. The module ids go to `modules` for restoreMicrophone().
    static bool swapInSlowMicrophone(QStringList *modules)
    {
        const QByteArray mic = QByteArrayLiteral("orvane_mic");
        if (!unplugMicrophone() || !waitUntil([&] { return !listed(mic); }, 5000))
            return false;
        for (const QString &arguments :
             {QStringLiteral("module-null-sink sink_name=orvane_slow_tone"),
              QStringLiteral("module-sine sink=orvane_slow_tone frequency=440"),
              QStringLiteral("module-remap-source master=orvane_slow_tone.monitor source_name=orvane_mic")}) {
            QString id;
            if (!pactl(QStringList{QStringLiteral("load-module")} + arguments.split(QLatin1Char(' ')), &id))
                return false;
            modules->prepend(id);
        }
        return waitUntil([&] { return listed(mic); }, 5000);
    }
    static bool restoreMicrophone(const QStringList &modules)
    {
        for (const QString &id : modules)
            pactl({QStringLiteral("unload-module"), id});
        const QByteArray mic = QByteArrayLiteral("orvane_mic");
        return waitUntil([&] { return !listed(mic); }, 5000) && plugMicrophone() &&
               waitUntil([&] { return listed(mic); }, 5000);
    }

    // pactl against our server (device hot-plugging).
    static bool pactl(const QStringList &args, QString *output = nullptr)
    {
        return test::PrivatePulse::pactl(args, output);
    }

private:
    // The tone's sink renders in small blocks from the first one on.
    bool keepMicrophoneAwake()
    {
        m_keeper.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_keeper.setStandardOutputFile(QProcess::nullDevice());
        m_keeper.start(QStringLiteral("parec"), {QStringLiteral("--raw"), QStringLiteral("--latency-msec=10"),
                                                 QStringLiteral("-d"), QStringLiteral("orvane_tone.monitor")});
        return m_keeper.waitForStarted(5000) && hearsSound(QStringLiteral("orvane_mic"), 5000);
    }

    test::PrivatePulse m_pulse;
    QProcess m_keeper;
    bool m_ready = false;
    QString m_reason;
};

RoomPulseServer *RoomPulseServer::instance =
    static_cast<RoomPulseServer *>(::testing::AddGlobalTestEnvironment(new RoomPulseServer));

QString toolMissing(std::initializer_list<const char *> tools)
{
    for (const char *tool : tools)
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QString::fromLatin1(tool) + QStringLiteral(" is not installed");
    return {};
}

// The length ffprobe reads from the file's container, in ms (-1 on failure).
qint64 probedMs(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("ffprobe"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
             QStringLiteral("format=duration"), QStringLiteral("-of"), QStringLiteral("default=nw=1:nk=1"), path});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return -1;
    bool ok = false;
    const double s = QString::fromUtf8(p.readAllStandardOutput()).trimmed().toDouble(&ok);
    return ok ? qint64(s * 1000 + 0.5) : -1;
}

QCoro::Task<> keep(QList<VoiceRecording> *sent, VoiceRecording recording)
{
    sent->append(recording);
    co_return;
}

class RoomRealAudio : public test::TempHomeTest {
protected:
    struct DeferredDeletes {
        ~DeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    } deferredDeletes;

    void SetUp() override
    {
        if (!RoomPulseServer::running())
            GTEST_SKIP() << "no sound server for real audio: " << RoomPulseServer::skipReason().toStdString();
        if (QMediaDevices::audioOutputs().isEmpty() || QMediaDevices::audioInputs().isEmpty())
            GTEST_SKIP() << "the sound server shows no devices";
        media =
            registerNativeMediaChannel(channels.registry, NativeMediaOptions{.picker = std::shared_ptr<FilePicker>()});
        service = registerNativeVoice(channels.registry, *media,
                                      {.recordingsFolder = QDir(home.path()).filePath(QStringLiteral("rec"))});
    }
    void TearDown() override
    {
        if (service) {
            runUntil(voice->stopVoice());
            runUntil(voice->cancelVoiceRecording());
        }
    }

    // Presses the microphone, holds it `ms` once the press has answered, and
    // releases: what was sent (if anything) and the error toasts' texts.
    struct Hold {
        std::optional<VoiceRecording> sent;
        qint64 heldMs = 0;
        QString toasts;
    };
    Hold holdToTalk(int ms)
    {
        VoiceRecordingController recorder(voice);
        QList<VoiceRecording> sent;
        recorder.setSend([&sent](VoiceRecording r) { return keep(&sent, r); });
        QStringList toasts;
        ActionFeedback::setErrorSink(
            [&toasts](const std::exception_ptr &e) { toasts << ActionFeedback::userMessage(e); });
        const auto unhook = qScopeGuard([] { ActionFeedback::setErrorSink({}); });
        Hold hold;
        runUntil(recorder.press({0, 0}), 15000);
        if (!recorder.recording()) {
            hold.toasts = QStringLiteral("the press did not start a recording: ") + toasts.join(QLatin1Char('\n'));
            return hold;
        }
        QElapsedTimer held;
        held.start();
        waitUntil([&] { return held.elapsed() >= ms; }, ms + 5000);
        hold.heldMs = held.elapsed();
        runUntil(recorder.release(), 15000);
        hold.toasts = toasts.join(QLatin1Char('\n'));
        if (sent.size() == 1)
            hold.sent = sent.first();
        else if (!sent.isEmpty())
            hold.toasts += QStringLiteral("\nsent %1 recordings").arg(sent.size());
        return hold;
    }

    test::ScopedChannelRegistry channels;
    std::shared_ptr<NativeMediaChannel> media;
    std::shared_ptr<NativeVoiceService> service;
    MediaBridge bridge;
    std::shared_ptr<VoiceBridge> voice = std::make_shared<VoiceBridge>(bridge);
};

TEST_F(RoomRealAudio, AClipMadeWithGStreamerPlaysWithProgressThenCompletes)
{
    if (const QString missing = toolMissing({"gst-launch-1.0"}); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " (package gstreamer1.0-tools): the 3.0 s clip cannot be made";
    const QString clip = QDir(home.path()).filePath(QStringLiteral("tone.m4a"));
    QProcess gst;
    gst.start(QStringLiteral("gst-launch-1.0"),
              {QStringLiteral("-q"), QStringLiteral("audiotestsrc"), QStringLiteral("num-buffers=129"),
               QStringLiteral("samplesperbuffer=1024"), QStringLiteral("!"), QStringLiteral("audio/x-raw,rate=44100"),
               QStringLiteral("!"), QStringLiteral("audioconvert"), QStringLiteral("!"), QStringLiteral("avenc_aac"),
               QStringLiteral("!"), QStringLiteral("mp4mux"), QStringLiteral("!"), QStringLiteral("filesink"),
               QStringLiteral("location=") + clip});
    ASSERT_TRUE(gst.waitForFinished(30000) && gst.exitCode() == 0) << gst.readAllStandardError().toStdString();

    VoicePlaybackController player(voice);
    VoiceClip c;
    c.id = QStringLiteral("m1");
    c.localFile = clip;
    c.durationMs = 3000;
    QList<qint64> positions;
    QObject::connect(&player, &VoicePlaybackController::stateChanged, [&] {
        if (player.state().messageId)
            positions.append(player.state().positionMs);
    });
    runUntil(player.toggle(c));
    ASSERT_TRUE(waitUntil([&] { return !player.activeId().has_value(); }, 15000)) << "playback did not complete";
    EXPECT_GE(std::count_if(positions.begin(), positions.end(), [](qint64 p) { return p > 0; }), 2)
        << "no progress while playing";
    EXPECT_FALSE(player.state().savedPositions.contains(QStringLiteral("m1"))); // completed: from the start next time
}

TEST_F(RoomRealAudio, ARecordingsLengthIsTheFilesLength)
{
    if (const QString missing = toolMissing({"ffprobe"}); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << ": the recording's length cannot be checked";
    const Hold hold = holdToTalk(2500);
    ASSERT_TRUE(hold.sent) << hold.toasts.toStdString();
    const qint64 probed = probedMs(hold.sent->path);
    ASSERT_GT(probed, 0) << "ffprobe could not read the recording";
    EXPECT_NEAR(double(probed), double(hold.sent->durationMs), 60.0);
    EXPECT_GE(hold.sent->durationMs, hold.heldMs - 100);
}

// A microphone that wakes about two seconds after it is plugged in: the press
// answers once its sound arrives, and the hold that follows is all in the
// recording (it used to answer at once and lose the start, or all of it).
TEST_F(RoomRealAudio, ARecordingOnAMicrophoneSlowToWakeKeepsTheWholeHold)
{
    if (const QString missing = toolMissing({"ffprobe"}); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << ": the recording's length cannot be checked";
    QStringList modules;
    const auto restore = qScopeGuard([&modules] {
        EXPECT_TRUE(RoomPulseServer::restoreMicrophone(modules)) << "the test microphone did not come back";
    });
    ASSERT_TRUE(RoomPulseServer::swapInSlowMicrophone(&modules)) << "the slow microphone could not be plugged in";
    const Hold hold = holdToTalk(1200);
    ASSERT_TRUE(hold.sent) << hold.toasts.toStdString();
    EXPECT_GE(hold.sent->durationMs, hold.heldMs - 100);
    const qint64 probed = probedMs(hold.sent->path);
    ASSERT_GT(probed, 0) << "ffprobe could not read the recording";
    EXPECT_NEAR(double(probed), double(hold.sent->durationMs), 60.0);
}

} // namespace
} // namespace orvane::chat
