/*
 * Drives a VoiceRecordingController through presses, drags, releases and interruptions against a
 * fake host, then checks the start-up sweep, the clock text, the error texts and the waveform. The
 * controller tests share the fixture's host, clock and toasts, plus a list that catches what would
 * be sent. A gesture runs in a fixed order: press until the recorder answers, move, release, then
 * wait until it is no longer busy. Holding the host's start or stop behind a gate lets a test act
 * while that call is still open.
 */
#include "features/chat/application/room/voice/voice_format.h"
#include "features/chat/application/room/voice/voice_recording_controller.h"
#include "voice_host_fixture.h"

#include <QDir>
#include <QFileInfo>

namespace orvane::chat::test {
namespace {

using Intent = VoiceRecordingController::ReleaseIntent;

// Swaps the real sending for a list, so a test can tell sent, dropped and kept recordings apart by
// the size of sent and by the file on disk.
class VoiceRecordingTest : public VoiceHostTest {
protected:
    void SetUp() override
    {
        VoiceHostTest::SetUp();
        // The lambda only forwards and is not a coroutine itself. Its capture therefore need not
        // outlive the call: this travels on as a plain argument.
        recorder.setSend([this](VoiceRecording r) { return record(this, r); });
    }
    // A coroutine copies its parameters into its own frame, so taking self and the recording by
    // value keeps both valid however late the body runs.
    static QCoro::Task<> record(VoiceRecordingTest *self, VoiceRecording recording)
    {
        self->sent.append(recording);
        co_return;
    }
    // Press and wait until the recorder runs.
    void startRecording(QPointF at = {200, 600})
    {
        runUntil(recorder.press(at));
        // An ASSERT in a helper leaves only the helper. The calling test goes on after a failure
        // here, so its later checks may fail as well.
        ASSERT_TRUE(recorder.recording());
    }
    void settle()
    {
        // The result of the wait is dropped: running into the 2000 ms limit is no failure by
        // itself and shows only in the checks that follow.
        waitUntil([&] { return !recorder.busy(); }, 2000);
    }
    bool exists(const QString &path) const { return QFileInfo::exists(path); }

    // Built from the bridge of the base fixture, which is constructed before this member and
    // destroyed after it.
    VoiceRecordingController recorder{bridge};
    QList<VoiceRecording> sent;
};

// Each row is one whole gesture. Intent, armed flags and offset are read while the finger is still
// down, then the release has to act on that intent.
TEST_F(VoiceRecordingTest, TheDragDecidesWhatReleasingDoes)
{
    struct Case {
        const char *name;
        // Positions, not steps: every move is added to the same origin. {-120, 0} followed by
        // {-100, 0} ends 100 px left of the press, not 220.
        QList<QPointF> moves; // relative to the press
        Intent intent;
        bool cancelArmed, lockArmed;
        QPointF offset;
    };
    // The rows place the cancel threshold between 100 and 120 px to the left. Only the stronger
    // axis survives: (-50, -100) reports (0, -100), while the tie (-100, -100) reports (-100, 0).
    // The left offset stops at 150 px, so (-400, -10) becomes (-150, 0).
    const QList<Case> cases{
        {"left past the threshold", {{-120, 0}}, Intent::Cancel, true, false, {-120, 0}},
        {"back to 100 px", {{-120, 0}, {-100, 0}}, Intent::Send, false, false, {-100, 0}},
        {"a tie is horizontal", {{-100, -100}}, Intent::Send, false, false, {-100, 0}},
        {"mostly up locks", {{-50, -100}}, Intent::Lock, false, true, {0, -100}},
        {"below and right clamp to zero", {{40, 30}}, Intent::Send, false, false, {0, 0}},
        {"far left is clamped", {{-400, -10}}, Intent::Cancel, true, false, {-150, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One recorder and one host serve all rows, so both logs start empty. Every row must also
        // end idle, or the next startRecording would find the recorder still in use.
        sent.clear();
        host.calls.clear();
        const QPointF origin(200, 600);
        startRecording(origin);
        for (const QPointF &m : c.moves)
            recorder.move(origin + m);
        EXPECT_EQ(recorder.releaseIntent(), c.intent);
        EXPECT_EQ(recorder.cancelArmed(), c.cancelArmed);
        EXPECT_EQ(recorder.lockArmed(), c.lockArmed);
        EXPECT_EQ(recorder.dragOffset(), c.offset);
        runUntil(recorder.release());
        settle();
        switch (c.intent) {
        case Intent::Send:
            EXPECT_EQ(sent.size(), 1);
            EXPECT_FALSE(recorder.recording());
            break;
        case Intent::Cancel:
            // Cancelling has its own host call. A stop here would mean that the recording was
            // finished as if to be sent.
            EXPECT_EQ(host.count(QStringLiteral("cancelVoiceRecording")), 1);
            EXPECT_EQ(host.count(QStringLiteral("stopVoiceRecording")), 0);
            EXPECT_TRUE(sent.isEmpty());
            EXPECT_FALSE(recorder.recording());
            break;
        case Intent::Lock:
            // Still recording hands-free; further drags are ignored; the next
            // press on the microphone sends.
            EXPECT_TRUE(recorder.recording());
            EXPECT_TRUE(recorder.locked());
            EXPECT_FALSE(recorder.lockArmed());
            // Locking ends the drag, so the offset and the armed flag go back to their idle values
            // although the recording runs on.
            EXPECT_EQ(recorder.dragOffset(), QPointF());
            // 140 px left is past the cancel threshold, as the 120 px row shows, so only the lock
            // can keep cancelArmed false here.
            recorder.move(origin + QPointF(-140, 0));
            EXPECT_FALSE(recorder.cancelArmed());
            // This press ends the locked recording and starts no new one. It also brings the
            // recorder back to idle for the next row.
            runUntil(recorder.press(origin));
            settle();
            EXPECT_EQ(sent.size(), 1);
            EXPECT_FALSE(recorder.locked());
            break;
        }
        // The toasts are not cleared between rows, so a toast from one row fails this check in the
        // later rows too.
        EXPECT_TRUE(toasts.isEmpty()) << toasts.join(QLatin1Char('\n')).toStdString();
    }
}

// The release arrives before the host has answered the start. The controller has to remember it,
// stop as soon as the start completes, and then refuse the 300 ms result.
TEST_F(VoiceRecordingTest, AQuickTapIsTooShortAndLeavesNoFile)
{
    host.holdStart = true;
    host.nextDurationMs = 300;
    auto pressing = recorder.press({10, 10});
    ASSERT_TRUE(waitUntil([&] { return bool(host.startGate); }));
    EXPECT_TRUE(recorder.starting());
    // The release returns although the start is still held, so it cannot be waiting for it. The
    // state stays at starting until the gate opens.
    runUntil(recorder.release()); // released before the recorder answered
    EXPECT_TRUE(recorder.starting());
    FakeVoiceHost::release(host.startGate);
    runUntil(std::move(pressing));
    settle();
    EXPECT_EQ(host.count(QStringLiteral("stopVoiceRecording")), 1);
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(toasts, QStringList{QStringLiteral("VOICE_TOO_SHORT 说话时间太短，请按住说话。")});
    // ASSERT rather than EXPECT, because first() on an empty list is not allowed.
    ASSERT_EQ(host.recordings.size(), 1);
    EXPECT_FALSE(exists(host.recordings.first()));
    EXPECT_FALSE(recorder.recording() || recorder.starting() || recorder.busy());
}

// Time comes from the fake clock, so the minute passes at once. The three advances add up to the
// limit, and the recorder must then finish without a release.
TEST_F(VoiceRecordingTest, OneMinuteSendsByItselfAndTheTickerStops)
{
    host.levelReading = 0.4;
    startRecording();
    clock.advance(300);
    EXPECT_EQ(recorder.elapsedMs(), 300);
    // The clock text rounds to the nearest second: 300 ms still reads 00:00, and 500 ms would read
    // 00:01.
    EXPECT_EQ(recorder.clockText(), QStringLiteral("00:00"));
    ASSERT_TRUE(waitUntil([&] { return recorder.level() > 0; }));
    EXPECT_DOUBLE_EQ(recorder.level(), 0.64); // 0.4 × 1.6, taken at once on the way up
    host.levelReading = 0;
    // The checks below count on a single falling reading from this step: a second one would give
    // 0.64 × 0.6 × 0.6 = 0.2304.
    clock.advance(100);
    ASSERT_TRUE(waitUntil([&] { return recorder.level() < 0.64; }));
    EXPECT_NEAR(recorder.level(), 0.384, 1e-9); // 0.64 × 0.6 on the way down

    // 300 + 100 + 59'600 = 60'000 ms, exactly one minute since the start.
    clock.advance(59'600); // the finger is still down
    ASSERT_TRUE(waitUntil([&] { return sent.size() == 1; }));
    EXPECT_EQ(host.count(QStringLiteral("stopVoiceRecording")), 1);
    EXPECT_FALSE(recorder.recording());
    EXPECT_EQ(recorder.elapsedMs(), 0);
    EXPECT_EQ(clock.activeTimerCount(), 0);
    // Compared with the count after another second: an unchanged number shows that the host is no
    // longer asked for levels.
    const int levels = host.count(QStringLiteral("voiceLevel"));
    clock.advance(1000);
    EXPECT_EQ(host.count(QStringLiteral("voiceLevel")), levels);
    // The finger lifts only after the automatic send. This late release must not send the
    // recording a second time.
    runUntil(recorder.release());
    EXPECT_EQ(sent.size(), 1);
}

TEST_F(VoiceRecordingTest, StartingAndBusyKeepPressesOut)
{
    // A press while starting starts nothing more.
    host.holdStart = true;
    auto pressing = recorder.press({0, 0});
    // The gate appears once the start call has reached the host, so the second press surely falls
    // into the starting phase.
    ASSERT_TRUE(waitUntil([&] { return bool(host.startGate); }));
    runUntil(recorder.press({0, 0}));
    EXPECT_EQ(host.count(QStringLiteral("startVoiceRecording")), 1);
    FakeVoiceHost::release(host.startGate);
    runUntil(std::move(pressing));
    ASSERT_TRUE(recorder.recording());

    // While a stop is in flight, neither a press nor a cancel does anything.
    host.holdStop = true;
    // The task is kept and awaited later, since this release cannot finish until the stop gate
    // opens.
    auto releasing = recorder.release();
    ASSERT_TRUE(waitUntil([&] { return bool(host.stopGate); }));
    EXPECT_TRUE(recorder.busy());
    runUntil(recorder.press({0, 0}));
    // The ignored cancel must not lose the recording either: after the gate opens, it is sent
    // once.
    runUntil(recorder.cancel());
    EXPECT_EQ(host.count(QStringLiteral("startVoiceRecording")), 1);
    EXPECT_EQ(host.count(QStringLiteral("cancelVoiceRecording")), 0);
    FakeVoiceHost::release(host.stopGate);
    runUntil(std::move(releasing));
    EXPECT_EQ(sent.size(), 1);

    // While the composer prepares a send, a press does nothing.
    recorder.setSendingBlocked(true);
    runUntil(recorder.press({0, 0}));
    // Still the one start from the top of the test, so none of the three later presses reached the
    // host.
    EXPECT_EQ(host.count(QStringLiteral("startVoiceRecording")), 1);
    EXPECT_FALSE(recorder.starting());
}

// A failed start becomes a toast with the code and its text. The pointer state is cleared too,
// although no release follows the press.
TEST_F(VoiceRecordingTest, ARefusedMicrophoneShowsWhyAndReturnsToIdle)
{
    host.startError = PlatformException(QStringLiteral("MIC_PERMISSION_DENIED"));
    runUntil(recorder.press({0, 0}));
    EXPECT_EQ(toasts, QStringList{QStringLiteral(
                          "MIC_PERMISSION_DENIED 没有麦克风权限。请在系统设置里允许「岚驿」使用麦克风。")});
    EXPECT_FALSE(recorder.starting() || recorder.recording() || recorder.pointerDown());
}

// Covers leaving in three phases, each with a controller of its own on the shared host. What has
// to be undone differs: a running recording, a start not yet answered, or a stop whose file is
// still to come.
TEST_F(VoiceRecordingTest, LeavingThePageCancelsOnTheHost)
{
    {
        SCOPED_TRACE("while recording");
        auto page = std::make_unique<VoiceRecordingController>(bridge);
        runUntil(page->press({0, 0}));
        ASSERT_TRUE(page->recording());
        // Destroying the controller without calling leave() must cancel as well, and it must take
        // its timer along.
        page.reset();
        ASSERT_TRUE(waitUntil([&] { return host.count(QStringLiteral("cancelVoiceRecording")) == 1; }));
        EXPECT_EQ(clock.activeTimerCount(), 0);
    }
    {
        SCOPED_TRACE("while the recorder is starting");
        host.calls.clear();
        host.holdStart = true;
        auto page = std::make_unique<VoiceRecordingController>(bridge);
        auto pressing = page->press({0, 0});
        ASSERT_TRUE(waitUntil([&] { return bool(host.startGate); }));
        page->leave();
        FakeVoiceHost::release(host.startGate);
        runUntil(std::move(pressing));
        // Told once on leaving and once more when the late start answered,
        // so nothing keeps recording.
        EXPECT_EQ(host.count(QStringLiteral("cancelVoiceRecording")), 2);
        EXPECT_FALSE(page->recording());
    }
    {
        SCOPED_TRACE("while a stop is in flight");
        host.calls.clear();
        // The block before left the start held; without this reset the press below would never
        // complete.
        host.holdStart = false;
        host.holdStop = true;
        auto page = std::make_unique<VoiceRecordingController>(bridge);
        // This controller needs its own send callback. Without one, an empty sent list would prove
        // nothing.
        page->setSend([this](VoiceRecording r) { return record(this, r); });
        runUntil(page->press({0, 0}));
        auto releasing = page->release();
        ASSERT_TRUE(waitUntil([&] { return bool(host.stopGate); }));
        // The stop still completes and hands over a file. Having left, the controller must delete
        // that file instead of sending it.
        page->leave();
        FakeVoiceHost::release(host.stopGate);
        runUntil(std::move(releasing));
        EXPECT_TRUE(sent.isEmpty());
        EXPECT_FALSE(exists(host.recordings.last()));
    }
}

// An interruption reported by the host ends the recording but keeps its file. Until sendHeld,
// discardHeld or leave settles what happens to it, a new press is refused.
TEST_F(VoiceRecordingTest, AnInterruptionStopsAndAsks)
{
    for (const bool send : {true, false}) {
        SCOPED_TRACE(send ? "the user sends it" : "the user drops it");
        sent.clear();
        startRecording();
        clock.advance(2000);
        host.emitEvent({{QStringLiteral("state"), QStringLiteral("interrupted")}});
        ASSERT_TRUE(waitUntil([&] { return recorder.interrupted(); }));
        EXPECT_FALSE(recorder.recording());
        EXPECT_TRUE(sent.isEmpty()); // nothing goes without the user's word
        const QString file = host.recordings.last();
        EXPECT_TRUE(exists(file));
        runUntil(recorder.press({0, 0})); // the choice comes first
        EXPECT_FALSE(recorder.starting());
        if (send) {
            runUntil(recorder.sendHeld());
            ASSERT_EQ(sent.size(), 1);
            // The path is that of the interrupted recording, so what goes out is the kept file and
            // not a new one.
            EXPECT_EQ(sent.first().path, file);
        } else {
            // Not awaited: the file must be gone by the time the call returns. The same holds for
            // leave() below.
            recorder.discardHeld();
            EXPECT_TRUE(sent.isEmpty());
            EXPECT_FALSE(exists(file));
        }
        EXPECT_FALSE(recorder.interrupted());
    }
    // A kept recording the page leaves behind is deleted.
    startRecording();
    host.emitEvent({{QStringLiteral("state"), QStringLiteral("interrupted")}});
    ASSERT_TRUE(waitUntil([&] { return recorder.interrupted(); }));
    const QString file = host.recordings.last();
    recorder.leave();
    EXPECT_FALSE(exists(file));
}

// A recording goes only if it is older than the given start time and no outbox file mentions it.
// a.m4a meets both conditions, b.m4a is mentioned, and c.m4a is too new.
TEST(VoiceRecordings, TheStartUpSweepKeepsOnlyWhatTheOutboxNames)
{
    QTemporaryDir recordings, outbox;
    // Files of an earlier run: a minute old, so the sweep's start is clearly after them.
    const auto make = [](const QString &path, const QByteArray &text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        ASSERT_TRUE(f.flush()); // a write flushed at close would stamp the file anew
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    };
    make(recordings.filePath(QStringLiteral("a.m4a")), "a");
    make(recordings.filePath(QStringLiteral("b.m4a")), "b");
    // The path in the JSON has escaped slashes and points to another directory than the temporary
    // one. Keeping b.m4a therefore cannot depend on comparing full paths.
    make(outbox.filePath(QStringLiteral("u1.json")), R"({"rows":[{"body":{"localPath":"\/cache\/voice\/b.m4a"}}]})");
    // A recording of this run, begun while the sweep is under way, stays.
    const QString fresh = recordings.filePath(QStringLiteral("c.m4a"));
    make(fresh, "c");
    {
        QFile f(fresh);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Five seconds ahead puts the file clearly after the start time passed to the sweep, even
        // where file times are coarse.
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    }
    // The result is the number of files removed, here a.m4a alone.
    EXPECT_EQ(sweepStaleRecordings(recordings.path(), outbox.path(), QDateTime::currentDateTime()), 1);
    EXPECT_FALSE(QFileInfo::exists(recordings.filePath(QStringLiteral("a.m4a"))));
    EXPECT_TRUE(QFileInfo::exists(recordings.filePath(QStringLiteral("b.m4a"))));
    EXPECT_TRUE(QFileInfo::exists(fresh));
}

TEST(VoiceFormat, ClockAndBridgeErrors)
{
    // Rounds half up to whole seconds and clamps to 00:00 and 60:00. 65'400 ms is 65.4 s and reads
    // 01:05; 3'599'500 ms rounds up to 3600 s and so reads 60:00.
    const QList<QPair<qint64, QString>> clocks{
        {0, QStringLiteral("00:00")},          {499, QStringLiteral("00:00")},
        {500, QStringLiteral("00:01")},        {65'400, QStringLiteral("01:05")},
        {3'599'400, QStringLiteral("59:59")},  {3'599'500, QStringLiteral("60:00")},
        {99'999'999, QStringLiteral("60:00")}, {-2000, QStringLiteral("00:00")},
    };
    for (const auto &[ms, text] : clocks)
        EXPECT_EQ(formatVoiceDuration(ms), text) << ms;

    // A known code has a fixed text that wins over the host's message. An unknown code shows the
    // host's message, or a general text if that is only blanks.
    const QList<QPair<MediaBridgeException, QString>> errors{
        {{QStringLiteral("MIC_UNAVAILABLE"), QStringLiteral("x")}, QStringLiteral("这台设备没有可用的麦克风。")},
        {{QStringLiteral("RECORD_EMPTY"), QStringLiteral("录音没有保存成功，请重试")},
         QStringLiteral("录音失败，请重试。")},
        {{QStringLiteral("HOST_ODD"), QStringLiteral("  ")}, QStringLiteral("语音操作失败，请重试。")},
        {{QStringLiteral("HOST_ODD"), QStringLiteral("设备忙")}, QStringLiteral("设备忙")},
    };
    for (const auto &[error, text] : errors) {
        const ApiException api = voiceBridgeError(error);
        EXPECT_EQ(api.code(), error.code());
        EXPECT_EQ(api.message(), text);
    }
}

TEST(VoiceFormat, TheWaveformIsStableAndInRange)
{
    // The bars are derived from this hash, so pinning its results guards against a change that
    // would redraw the waveform of every known id.
    EXPECT_EQ(fnv1a32(""), 0x811c9dc5u);
    EXPECT_EQ(fnv1a32("a"), 0xe40c292cu);
    EXPECT_EQ(fnv1a32("foobar"), 0xbf9cf968u);
    const QList<int> bars = voiceWaveform(QStringLiteral("m-42"));
    ASSERT_EQ(bars.size(), 20);
    // A remainder of 17 lies between 0 and 16, and adding 6 gives 6 to 22.
    for (const int h : bars) {
        EXPECT_GE(h, 6);
        EXPECT_LE(h, 22);
    }
    EXPECT_EQ(voiceWaveform(QStringLiteral("m-42")), bars);
    EXPECT_NE(voiceWaveform(QStringLiteral("m-43")), bars);
    // The first bar from the seed by hand: x = (seed × 1103515245 + 12345) mod 2^31.
    const quint64 seed = fnv1a32("m-42") & 0x7fffffffu;
    // The seed is cut to 31 bits and held in 64, so the product stays below 2^62 and cannot wrap
    // before the remainder is taken.
    EXPECT_EQ(bars.first(), int(((seed * 1103515245u + 12345u) % 2147483648u) % 17) + 6);
}

} // namespace
} // namespace orvane::chat::test
