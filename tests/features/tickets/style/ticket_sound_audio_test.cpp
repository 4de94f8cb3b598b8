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
#include "support/private_pulse.h"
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
        if (!test::PrivatePulse::selected("RealAudio")) {
            m_reason = QStringLiteral("not selected");
            return;
        }
        m_reason = m_pulse.start();
        if (!m_reason.isEmpty())
            return;
        m_ready = true;
    }

    void TearDown() override { m_pulse.stop(); }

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
