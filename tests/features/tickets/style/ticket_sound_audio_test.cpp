// A ticket sound really plays: the desktop's own side of the media channel
// (Qt Multimedia) against a PulseAudio server of the test's own with a silent
// speaker, on which the playing sound shows up as a sink input. Skips when
// PulseAudio is not installed.
#include "core/media/media_bridge.h"
#include "core/media/native/native_media_channel.h"
#include "core/media/voice/native_sound_effects.h"
#include "core/media/voice/native_voice_channel.h"
#include "features/tickets/application/ticket_style.h"
#include "support/fake_channels.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/prctl.h>

namespace orvane::tickets {
namespace {

using test::runUntil;
using test::waitUntil;

// Qt connects to the sound server once per process, at its first use of
// audio, so the server starts before any test runs, and only in a run that
// includes these tests.
class PulseServer : public ::testing::Environment {
public:
    static PulseServer *instance;
    static bool running() { return instance && instance->m_ready; }
    static QString skipReason() { return instance ? instance->m_reason : QStringLiteral("not set up"); }

    void SetUp() override
    {
        const std::string filter = ::testing::GTEST_FLAG(filter);
        if (filter.find("RealAudio") == std::string::npos && filter != "*") {
            m_reason = QStringLiteral("not selected");
            return;
        }
        const QString pulse = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (pulse.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty()) {
            m_reason = QStringLiteral("pulseaudio (with pactl) is not installed");
            return;
        }
        const QString socket = m_dir.filePath(QStringLiteral("native"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name :
             {"HOME", "XDG_RUNTIME_DIR", "PULSE_RUNTIME_PATH", "XDG_CONFIG_HOME", "PULSE_STATE_PATH"})
            env.insert(QString::fromLatin1(name), m_dir.path());
        // Off the session bus, where a second server (a test beside this one) would give up.
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.remove(QStringLiteral("DISPLAY"));
        m_process.setProcessEnvironment(env);
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(pulse, {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                                QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                                QStringLiteral("--log-target=stderr"), QStringLiteral("-L"),
                                QStringLiteral("module-native-protocol-unix socket=%1 auth-anonymous=1").arg(socket),
                                QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=orvane_speaker")});
        if (!m_process.waitForStarted(5000)) {
            m_reason = QStringLiteral("pulseaudio did not start");
            return;
        }
        if (!waitUntil([&] { return QFileInfo::exists(socket) || m_process.state() != QProcess::Running; }, 10000) ||
            m_process.state() != QProcess::Running) {
            m_reason = QStringLiteral("pulseaudio did not come up: ") + QString::fromLocal8Bit(m_process.readAll());
            return;
        }
        qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
        QString said;
        if (!pactl({QStringLiteral("set-default-sink"), QStringLiteral("orvane_speaker")}, &said)) {
            m_reason = QStringLiteral("pactl could not set the default sink: ") + said;
            return;
        }
        m_ready = true;
    }

    void TearDown() override
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    static bool pactl(const QStringList &args, QString *output = nullptr)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("pactl"), args);
        const bool ok = p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (output)
            *output = QString::fromLocal8Bit(p.readAll()).trimmed();
        return ok;
    }

private:
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/orvane-pa-XXXXXX")};
    QProcess m_process;
    bool m_ready = false;
    QString m_reason;
};

PulseServer *PulseServer::instance = static_cast<PulseServer *>(::testing::AddGlobalTestEnvironment(new PulseServer));

// The sink inputs of this process on the test's server, one per stream.
int ownSinkInputs()
{
    QString listed;
    if (!PulseServer::pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")}, &listed))
        return 0;
    const QString mine = QStringLiteral("application.process.id = \"%1\"").arg(QCoreApplication::applicationPid());
    return int(listed.count(mine));
}

class TicketSoundRealAudio : public test::TempHomeTest {
protected:
    void SetUp() override
    {
        if (!PulseServer::running())
            GTEST_SKIP() << PulseServer::skipReason().toStdString();
        media = registerNativeMediaChannel(channels.registry);
        voice = registerNativeVoice(channels.registry, *media);
    }

    test::ScopedChannelRegistry channels;
    std::shared_ptr<NativeMediaChannel> media;
    std::shared_ptr<NativeVoiceService> voice;
};

TEST_F(TicketSoundRealAudio, APlayedCueIsASinkInputWhileItSounds)
{
    ASSERT_EQ(ownSinkInputs(), 0);
    TicketFeedback feedback(std::make_shared<MediaBridge>());
    // Played without a preload: the effect loads first, then sounds.
    runUntil(feedback.play({true, TicketEra::modern, true, true}, TicketCue::print));
    EXPECT_TRUE(waitUntil([] { return ownSinkInputs() > 0; }, 5000))
        << "no sink input of this process on the test's server while the sound plays";
    ASSERT_NE(voice->soundEffects().effect(home.appDir() + QStringLiteral("/sfx/c_print.wav")), nullptr);

    // Preloaded sounds are loaded effects before any of them plays.
    runUntil(feedback.preload({true, TicketEra::future, true, true}));
    EXPECT_NE(voice->soundEffects().effect(home.appDir() + QStringLiteral("/sfx/d_arrive.wav")), nullptr);
}

} // namespace
} // namespace orvane::tickets
