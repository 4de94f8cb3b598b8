#include "features/chat/api/chat_local_media.h"
#include "features/chat/api/chat_models.h"
#include "features/chat/application/room/voice/voice_bubble_model.h"
#include "features/chat/application/room/voice/voice_playback_controller.h"
#include "voice_host_fixture.h"
#include <QSignalSpy>

namespace orvane::chat::test {
namespace {

QCoro::Task<QString> fetchAfter(std::shared_ptr<QPromise<void>> gate)
{
    QFuture<void> f = gate->future();
    co_await f;
    co_return QStringLiteral("/cache/att-1.m4a");
}

class VoicePlaybackTest : public VoiceHostTest {
protected:
    VoiceClip clip(const QString &id, qint64 durationMs = 10'000)
    {
        VoiceClip c;
        c.id = id;
        c.localFile = QStringLiteral("/voice/") + id + QStringLiteral(".m4a");
        c.durationMs = durationMs;
        return c;
    }
    // The last call of a method and its arguments.
    QVariantMap lastArgs(const QString &method) const
    {
        for (qsizetype i = host.calls.size() - 1; i >= 0; --i)
            if (host.calls[i] == method)
                return host.callArgs[i];
        return {};
    }
    void progress(const QString &id, qint64 positionMs, qint64 durationMs = 10'000)
    {
        host.emitEvent({{QStringLiteral("state"), QStringLiteral("progress")},
                        {QStringLiteral("path"), QStringLiteral("/voice/") + id + QStringLiteral(".m4a")},
                        {QStringLiteral("positionMs"), positionMs},
                        {QStringLiteral("durationMs"), durationMs}});
        QCoreApplication::processEvents();
    }

    VoicePlaybackController player{bridge};
};

TEST_F(VoicePlaybackTest, AnotherMessageStopsTheFirstWhichResumesWhereItWas)
{
    runUntil(player.toggle(clip(QStringLiteral("a"))));
    progress(QStringLiteral("a"), 3000);
    ASSERT_TRUE(waitUntil([&] { return player.state().positionMs == 3000; }));
    EXPECT_EQ(player.state().durationMs, 10'000);

    runUntil(player.toggle(clip(QStringLiteral("b"))));
    EXPECT_EQ(host.count(QStringLiteral("stopVoice")), 1);
    EXPECT_EQ(player.state().messageId, QStringLiteral("b"));
    EXPECT_EQ(player.state().savedPositions.value(QStringLiteral("a")), 3000);
    EXPECT_EQ(player.state().positionFor(QStringLiteral("a")), 3000);
    EXPECT_FALSE(lastArgs(QStringLiteral("playVoice")).contains(QStringLiteral("positionMs")));

    // A late event of the stopped file changes nothing.
    const VoicePlaybackState before = player.state();
    progress(QStringLiteral("a"), 7000);
    EXPECT_EQ(player.state(), before);

    runUntil(player.toggle(clip(QStringLiteral("a"))));
    EXPECT_EQ(player.state().messageId, QStringLiteral("a"));
    EXPECT_EQ(lastArgs(QStringLiteral("playVoice")).value(QStringLiteral("positionMs")).toLongLong(), 3000);
    EXPECT_EQ(lastArgs(QStringLiteral("playVoice")).value(QStringLiteral("path")).toString(),
              QStringLiteral("/voice/a.m4a"));
}

TEST_F(VoicePlaybackTest, PauseResumeAndTheEndForgetsThePosition)
{
    runUntil(player.toggle(clip(QStringLiteral("a"))));
    progress(QStringLiteral("a"), 4000);
    runUntil(player.toggle(clip(QStringLiteral("a"))));
    EXPECT_TRUE(player.state().paused);
    EXPECT_EQ(host.count(QStringLiteral("pauseVoice")), 1);
    EXPECT_EQ(player.state().savedPositions.value(QStringLiteral("a")), 4000);
    runUntil(player.toggle(clip(QStringLiteral("a"))));
    EXPECT_FALSE(player.state().paused);
    EXPECT_EQ(host.count(QStringLiteral("resumeVoice")), 1);

    host.emitEvent({{QStringLiteral("state"), QStringLiteral("completed")},
                    {QStringLiteral("path"), QStringLiteral("/voice/a.m4a")}});
    ASSERT_TRUE(waitUntil([&] { return !player.state().messageId; }));
    EXPECT_FALSE(player.state().savedPositions.contains(QStringLiteral("a")));
    runUntil(player.toggle(clip(QStringLiteral("a"))));
    EXPECT_FALSE(lastArgs(QStringLiteral("playVoice")).contains(QStringLiteral("positionMs")));

    // A player error ends it with the toast and keeps the positions.
    progress(QStringLiteral("a"), 2500);
    host.emitEvent(
        {{QStringLiteral("state"), QStringLiteral("error")}, {QStringLiteral("path"), QStringLiteral("/voice/a.m4a")}});
    ASSERT_TRUE(waitUntil([&] { return !player.state().messageId; }));
    EXPECT_EQ(player.state().savedPositions.value(QStringLiteral("a")), 2500);
    EXPECT_EQ(toasts, QStringList{QStringLiteral("VOICE_PLAYBACK_FAILED 语音播放失败")});
}

TEST_F(VoicePlaybackTest, SeeksNeverLandOnTheEndAndAlwaysPlay)
{
    const QList<std::array<qint64, 3>> targets{
        // position, duration, target
        {10'000, 10'000, 9'950},
        {20'000, 10'000, 9'950},
        {-5, 10'000, 0},
        {4'000, 10'000, 4'000},
        {30, 50, 0},
        {30, 0, 0},
    };
    for (const auto &[position, duration, target] : targets)
        EXPECT_EQ(VoicePlaybackController::seekTarget(position, duration), target) << position << "/" << duration;

    runUntil(player.seek(clip(QStringLiteral("a")), 10'000)); // not active: starts there
    EXPECT_EQ(lastArgs(QStringLiteral("playVoice")).value(QStringLiteral("positionMs")).toLongLong(), 9'950);
    runUntil(player.toggle(clip(QStringLiteral("a"))));
    ASSERT_TRUE(player.state().paused);
    runUntil(player.seek(clip(QStringLiteral("a")), 2'000)); // paused: seek, then resume
    EXPECT_EQ(lastArgs(QStringLiteral("seekVoice")).value(QStringLiteral("positionMs")).toLongLong(), 2'000);
    EXPECT_EQ(host.count(QStringLiteral("resumeVoice")), 1);
    EXPECT_FALSE(player.state().paused);
    EXPECT_EQ(player.state().positionMs, 2'000);
}

TEST_F(VoicePlaybackTest, ARemoteClipLoadsFirstAndAMissingOneSaysSo)
{
    VoiceClip remote;
    remote.id = QStringLiteral("r");
    remote.durationMs = 5000;
    runUntil(player.toggle(remote));
    EXPECT_EQ(toasts, QStringList{QStringLiteral("ATTACHMENT_NOT_FOUND 附件不存在或已无权查看。")});
    EXPECT_EQ(host.count(QStringLiteral("playVoice")), 0);

    toasts.clear();
    remote.attachment = AttachmentMeta{};
    remote.attachment->id = QStringLiteral("att-1");
    auto gate = std::make_shared<QPromise<void>>();
    gate->start();
    player.setFetch([gate](AttachmentMeta) { return fetchAfter(gate); });
    auto playing = player.toggle(remote);
    EXPECT_TRUE(player.state().loading);
    EXPECT_EQ(player.activeId(), std::nullopt); // not handed to the player yet
    gate->finish();
    runUntil(std::move(playing));
    EXPECT_FALSE(player.state().loading);
    EXPECT_EQ(player.activePath(), QStringLiteral("/cache/att-1.m4a"));
    EXPECT_EQ(lastArgs(QStringLiteral("playVoice")).value(QStringLiteral("path")).toString(),
              QStringLiteral("/cache/att-1.m4a"));
}

// A voice sent from here plays its uploaded file while it is there; once the
// temporary recording is gone it is fetched (from the cache) instead of
// being handed to the player as a missing file.
TEST_F(VoicePlaybackTest, ASentVoicePlaysItsUploadWhileItIsThereAndElseTheAttachment)
{
    ChatLocalMedia::clearForTesting();
    const QString recording = home.path() + QStringLiteral("/rec-1.m4a");
    orvane::test::writeFile(recording, "voice");
    ChatMessage sent;
    sent.id = QStringLiteral("v1");
    sent.kind = ChatMessageKind::voice;
    AttachmentMeta meta;
    meta.id = QStringLiteral("att-9");
    sent.attachment = meta;
    ChatLocalMedia::remember(QStringLiteral("att-9"), recording);
    EXPECT_EQ(VoiceClip::fromMessage(sent).localFile, recording);

    QFile::remove(recording);
    const VoiceClip clip = VoiceClip::fromMessage(sent);
    EXPECT_EQ(clip.localFile, std::nullopt);
    ASSERT_TRUE(clip.attachment);
    auto gate = std::make_shared<QPromise<void>>();
    gate->start();
    gate->finish();
    player.setFetch([gate](AttachmentMeta) { return fetchAfter(gate); });
    runUntil(player.toggle(clip));
    EXPECT_EQ(lastArgs(QStringLiteral("playVoice")).value(QStringLiteral("path")).toString(),
              QStringLiteral("/cache/att-1.m4a"));
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join('\n').toStdString();
    ChatLocalMedia::clearForTesting();
}

TEST_F(VoicePlaybackTest, TheBubbleFollowsThePlaybackAndScrubsOnce)
{
    VoiceBubbleModel bubble;
    bubble.setPlayback(&player);
    bubble.setMessageId(QStringLiteral("a"));
    QSignalSpy widths(&bubble, &VoiceBubbleModel::bubbleWidthChanged);
    bubble.setMessageDurationMs(30'000);
    EXPECT_EQ(widths.size(), 1);
    // The bubble's width gives the waveform its width: that must not ask the
    // bubble's width again (a binding loop in the row).
    bubble.setWaveWidth(130); // 24 bars
    EXPECT_EQ(widths.size(), 1);
    EXPECT_DOUBLE_EQ(bubble.bubbleWidth(), 220);
    EXPECT_EQ(bubble.clockText(), QStringLiteral("00:30"));
    EXPECT_FALSE(bubble.showProgress());
    EXPECT_EQ(bubble.playedBars(), bubble.barCount());

    QList<qint64> seeks;
    int toggles = 0;
    bubble.setActions([&] { ++toggles; }, [&](qint64 ms) { seeks.append(ms); });
    runUntil(player.toggle(clip(QStringLiteral("a"), 30'000)));
    progress(QStringLiteral("a"), 15'000, 30'000);
    EXPECT_TRUE(bubble.playing());
    EXPECT_EQ(bubble.clockText(), QStringLiteral("00:15"));
    EXPECT_EQ(bubble.playedBars(), bubble.barCount() / 2);
    EXPECT_DOUBLE_EQ(bubble.playheadX(), 0.5 * bubble.waveWidth() - 1.5);

    const double w = bubble.waveWidth();
    bubble.beginScrub(0.1 * w);
    bubble.updateScrub(0.8 * w);
    EXPECT_EQ(bubble.clockText(), QStringLiteral("00:24"));
    EXPECT_TRUE(seeks.isEmpty()); // only the display moves while scrubbing
    bubble.endScrub();
    EXPECT_EQ(seeks, QList<qint64>{24'000});

    // Without a length a tap plays or pauses instead of seeking.
    VoiceBubbleModel unknown;
    unknown.setMessageId(QStringLiteral("z"));
    unknown.setWaveWidth(100);
    unknown.setActions([&] { ++toggles; }, [&](qint64 ms) { seeks.append(ms); });
    unknown.tap(50);
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(seeks.size(), 1);
}

} // namespace
} // namespace orvane::chat::test
