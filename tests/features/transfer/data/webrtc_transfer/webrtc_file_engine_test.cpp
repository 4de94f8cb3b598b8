/*
 * Runs whole transfers between two joined engines over an in-memory connection and checks what
 * each side reports, sends and leaves on disk. A test sets parameters and hooks on an EnginePair,
 * starts it, then turns the loop until the reports show an end. The hooks run inside the engine's
 * status callback, which lets a test hold, limit or close a channel at an exact point of the
 * transfer. Time comes from a manual clock: settle moves it while the loop turns, loopUntil leaves
 * it still, so the timeout tests wait with loopUntil and advance the clock themselves.
 */
#include "engine_pair.h"

#include "support/log_capture.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace orvane::transfer::enginetest {
namespace {

using S = TransferStatus;

constexpr qint64 KiB = 1024;
constexpr qint64 MiB = 1024 * 1024;

class WebRtcFileEngineTest : public test::TempHomeTest {
protected:
    // Runs the loop in real time only: the clock stands still.
    static bool loopUntil(const std::function<bool()> &pred) { return test::waitUntil(pred, 20000); }

    // The one part file of the save folder while a reception runs.
    QString partFile(const EnginePair &pair) const
    {
        // The listing includes hidden files, so the name is returned only when the folder holds
        // exactly one file of any kind; otherwise the result is empty, and QFileInfo gives size 0
        // for it.
        const QStringList files = pair.savedFiles();
        return files.size() == 1 ? pair.saveDir() + u'/' + files.first() : QString();
    }

    // Outlives the engines: a pair is local to its test body and is destroyed before the fixture's
    // members.
    test::ManualClock clock;
};

TEST_F(WebRtcFileEngineTest, AFileCrossesTheChannelAndIsVerifiedOnBothSides)
{
    // The 123 extra bytes keep the size off a round number, so the last piece is a partial one.
    EnginePair pair(patternBytes(3 * MiB + 123), home.path());
    pair.start();
    ASSERT_TRUE(pair.settle([&] { return pair.sender.reports.ended() && pair.receiver.reports.ended(); }, clock));

    // Whole lists are compared, so a repeated or skipped status fails too. Only the receiver
    // passes through Verifying; the sender stays in Transferring until it completes.
    EXPECT_EQ(pair.sender.reports.statuses, (std::vector<S>{S::Connecting, S::Transferring, S::Completed}));
    EXPECT_EQ(pair.receiver.reports.statuses,
              (std::vector<S>{S::Connecting, S::Transferring, S::Verifying, S::Completed}));
    // The sender has saved nothing, so it reports the path of the file it read.
    EXPECT_EQ(pair.sender.reports.savedPath, pair.source);
    ASSERT_TRUE(pair.receiver.reports.savedPath);
    EXPECT_EQ(test::readFile(*pair.receiver.reports.savedPath), pair.content);
    EXPECT_EQ(pair.savedFiles(), QStringList{QStringLiteral("report.bin")}); // no part file beside it
    // Progress may repeat a value but not fall, and it must end on the full size. The emptiness
    // check has to stop the test first, because back() on an empty vector is undefined.
    for (const Reports *r : {&pair.sender.reports, &pair.receiver.reports}) {
        EXPECT_TRUE(std::is_sorted(r->progress.begin(), r->progress.end()));
        ASSERT_FALSE(r->progress.empty());
        EXPECT_EQ(r->progress.back(), pair.content.size());
    }
}

TEST_F(WebRtcFileEngineTest, AnEmptyFileSendsOnlyTheEndOfFileAndVerifies)
{
    EnginePair pair(QByteArray(), home.path());
    int binaryMessages = 0;
    // The channel exists by the time Transferring is reported, and counting from there catches
    // data from the start of the transfer.
    pair.receiver.onStatus = [&](S s) {
        if (s == S::Transferring)
            QObject::connect(pair.receiverChannel(), &webrtc::DataChannel::binaryReceived, &pair.context,
                             [&] { ++binaryMessages; });
    };
    pair.start();
    ASSERT_TRUE(pair.settle([&] { return pair.sender.reports.ended() && pair.receiver.reports.ended(); }, clock));

    EXPECT_EQ(pair.receiver.reports.last(), S::Completed);
    EXPECT_EQ(pair.sender.reports.last(), S::Completed);
    // A zero-length chunk would count as a message as well, so the end of file must travel as text
    // alone.
    EXPECT_EQ(binaryMessages, 0);
    ASSERT_TRUE(pair.receiver.reports.savedPath);
    EXPECT_TRUE(QFileInfo::exists(*pair.receiver.reports.savedPath));
    EXPECT_EQ(QFileInfo(*pair.receiver.reports.savedPath).size(), 0);
}

// The receiver acknowledges only what it has flushed to its part file, every
// 256 KiB, in increasing order; done carries the whole count.
TEST_F(WebRtcFileEngineTest, AcknowledgementsFollowFlushesAndIncrease)
{
    // 2 MiB + 5000 is 2102152 bytes. With at least 262144 between acknowledgements no more than
    // eight fit, and the last 5000 bytes are left for done to cover.
    EnginePair pair(patternBytes(2 * MiB + 5000), home.path());
    std::vector<qint64> acks;
    std::vector<qint64> onDisk;
    std::optional<qint64> done;
    pair.sender.onStatus = [&](S s) {
        if (s != S::Transferring)
            return;
        // What arrives as text on the sender's channel is what the receiver sent: the
        // acknowledgements and the final done.
        QObject::connect(pair.senderChannel(), &webrtc::DataChannel::textReceived, &pair.context,
                         [&](const QString &text) {
                             const auto o = boost::json::parse(text.toStdString()).as_object();
                             const qint64 n = o.at("ack").to_number<qint64>();
                             // The done message has an ack count too. It is kept apart because its
                             // distance from the last acknowledgement may be less than a full
                             // step.
                             if (o.contains("done")) {
                                 done = n;
                                 return;
                             }
                             acks.push_back(n);
                             // Read at the moment the acknowledgement arrives, while the part file
                             // is still there. The file may have grown since the message was sent,
                             // hence "at least" in the check below.
                             onDisk.push_back(QFileInfo(partFile(pair)).size());
                         });
    };
    pair.start();
    ASSERT_TRUE(pair.settle([&] { return pair.sender.reports.ended() && pair.receiver.reports.ended(); }, clock));

    ASSERT_EQ(pair.sender.reports.last(), S::Completed);
    ASSERT_FALSE(acks.empty());
    for (size_t i = 0; i < acks.size(); ++i) {
        EXPECT_GE(onDisk[i], acks[i]) << "ack " << i << " covers bytes not yet in the file";
        // The first acknowledgement is measured from 0, so it too must cover a full step.
        EXPECT_GE(acks[i] - (i ? acks[i - 1] : 0), acknowledgementStepBytes) << "ack " << i;
    }
    EXPECT_EQ(done, pair.content.size());
    EXPECT_EQ(pair.sender.reports.progress.back(), pair.content.size());
}

// A channel whose buffer holds less than the window: the sender waits for it
// to drain instead of failing or spinning.
TEST_F(WebRtcFileEngineTest, TheChannelsBufferPacesTheSender)
{
    // 2 MiB is less than the 4 MiB window, so the window cannot stop the sender here and only the
    // channel's buffer can.
    EnginePair pair(patternBytes(2 * MiB), home.path());
    // Three chunks fit and leave 100 bytes over, so a fourth is too large for the room left until
    // something drains.
    pair.sender.onStatus = [&](S s) {
        if (s == S::Transferring)
            pair.senderChannel()->setMaxBufferedAmount(3 * fileChunkBytes + 100);
    };
    pair.start();
    ASSERT_TRUE(pair.settle([&] { return pair.sender.reports.ended() && pair.receiver.reports.ended(); }, clock));
    EXPECT_EQ(pair.sender.reports.last(), S::Completed);
    EXPECT_EQ(test::readFile(*pair.receiver.reports.savedPath), pair.content);
}

// A receiver that stops acknowledging (its side never gets the data) holds
// the sender at 4 MiB + one chunk in flight; after 60 s the sender gives up.
TEST_F(WebRtcFileEngineTest, TheWindowBoundsWhatIsInFlightAndASilentReceiverFailsTheSenderAfterAMinute)
{
    // 8 MiB is more than the window plus one chunk, so the sender is stopped by the window and not
    // by the end of its file.
    EnginePair pair(patternBytes(8 * MiB), home.path());
    // Held data stays in the sender's own buffer, which makes bufferedAmount the count of bytes in
    // flight.
    pair.sender.onStatus = [&](S s) {
        if (s == S::Transferring)
            pair.senderChannel()->holdDelivery(true);
    };
    pair.start();
    // settle would move the clock by 10 ms a turn and use up part of the wait measured below, so
    // the loop runs with the clock still.
    ASSERT_TRUE(loopUntil([&] { return pair.senderChannel() && pair.senderChannel()->bufferedAmount() > 0; }));
    test::runFor(50);
    EXPECT_EQ(pair.senderChannel()->bufferedAmount(), unacknowledgedWindowBytes + fileChunkBytes);

    // One millisecond short of the limit nothing may change; two more put the clock one past it
    // (59999, then 60001 ms).
    clock.advance(acknowledgementWaitMs - 1);
    EXPECT_FALSE(pair.sender.reports.ended());
    EXPECT_EQ(pair.senderChannel()->bufferedAmount(), unacknowledgedWindowBytes + fileChunkBytes);
    clock.advance(2);
    ASSERT_TRUE(loopUntil([&] { return pair.sender.reports.ended(); }));
    EXPECT_EQ(pair.sender.reports.last(), S::Failed);
    EXPECT_EQ(pair.sender.reports.error, noAcknowledgementMessage);
}

// Acknowledgements as a peer may send them: only a finite number from 0 to
// the bytes handed to the channel counts, by its integer part, and only when
// it is above the last; none other opens the window.
TEST_F(WebRtcFileEngineTest, OnlyAcknowledgementsWithinTheBytesSentCount)
{
    // With delivery held the receiver has nothing to acknowledge, so the acknowledgements the
    // sender sees are the ones written by this test.
    EnginePair pair(patternBytes(8 * MiB), home.path());
    pair.sender.onStatus = [&](S s) {
        if (s == S::Transferring)
            pair.senderChannel()->holdDelivery(true);
    };
    pair.start();
    ASSERT_TRUE(loopUntil([&] { return pair.senderChannel() && pair.senderChannel()->bufferedAmount() > 0; }));
    test::runFor(50);
    const qint64 handed = unacknowledgedWindowBytes + fileChunkBytes;
    ASSERT_EQ(pair.senderChannel()->bufferedAmount(), handed);

    struct Case {
        QString text;
        std::vector<qint64> progressAfter;
    };
    // The cases share one pair and run in order, so each starts from what the earlier ones left.
    // The first sets the count to 1000 (the integer part of 1000.7), and every refused one must
    // leave the list at {1000}. The last shows that the range is checked on the integer part:
    // handed + 0.5 is taken as handed, while handed + 1 was refused.
    const std::vector<Case> cases = {
        {QStringLiteral("{\"ack\":1000.7}"), {1000}},
        {QStringLiteral("{\"ack\":999}"), {1000}},  // lower: nothing
        {QStringLiteral("{\"ack\":1000}"), {1000}}, // equal: nothing
        {QStringLiteral("{\"ack\":-5}"), {1000}},
        {QStringLiteral("{\"ack\":\"5000\"}"), {1000}},
        {QStringLiteral("{\"ack\":true}"), {1000}},
        {QStringLiteral("{\"ack\":1e400}"), {1000}},                // not a number this side can hold
        {QStringLiteral("{\"ack\":18446744073709551615}"), {1000}}, // beyond the bytes sent
        {QStringLiteral("{\"ack\":%1}").arg(handed + 1), {1000}},
        {QStringLiteral("[1,2]"), {1000}},
        {QStringLiteral("not json"), {1000}},
        {QStringLiteral("{\"ack\":%1.5}").arg(handed), {1000, handed}},
    };
    for (const Case &c : cases) {
        // Only the sender's direction is held, so text from the receiver's end still gets through.
        pair.receiverChannel()->sendText(c.text);
        test::runFor(20);
        EXPECT_EQ(pair.sender.reports.progress, c.progressAfter) << c.text.toStdString();
        // Even the accepted 1000 frees too little: handed - 1000 bytes are still in flight, which
        // is above the window, so no further chunk goes out. The last case is left out because it
        // does open the window.
        if (c.progressAfter.back() < handed) { // the window stays shut
            EXPECT_EQ(pair.senderChannel()->bufferedAmount(), handed) << c.text.toStdString();
        }
    }
    // The last one opened the window: the sender went on.
    EXPECT_GT(pair.senderChannel()->bufferedAmount(), handed);
    // Even with the rest of the file handed over, the sender has to wait for a done that cannot
    // come.
    EXPECT_FALSE(pair.sender.reports.ended());
}

TEST_F(WebRtcFileEngineTest, TheResumeOffsetIsClampedToTheFile)
{
    struct Case {
        qint64 offset;
        S receiverEnd;
        qint64 received;
    };
    // 300 * 1024 + 7 = 307207 bytes. Offset -5 becomes 0 and all of them arrive; size + 100
    // becomes size and none do; 102400 leaves 204807.
    const qint64 size = 300 * KiB + 7;
    for (const Case &c :
         {Case{-5, S::Completed, size}, Case{size + 100, S::Failed, 0}, Case{100 * KiB, S::Failed, size - 100 * KiB}}) {
        SCOPED_TRACE(c.offset);
        EnginePair pair(patternBytes(size), home.path());
        // The receiver's parameters were copied when the pair was made, so it knows nothing of the
        // offset and expects the whole file. That is why a skipped start ends in a failed
        // verification.
        pair.senderParams.resumeOffset = c.offset;
        pair.start();
        ASSERT_TRUE(pair.settle([&] { return pair.receiver.reports.ended(); }, clock));
        EXPECT_EQ(pair.receiver.reports.last(), c.receiverEnd);
        if (c.receiverEnd == S::Failed)
            EXPECT_EQ(pair.receiver.reports.error, verificationFailedMessage(size, c.received));
        else
            EXPECT_EQ(pair.receiver.reports.progress.back(), c.received);
    }
}

// Fault: the receiver used to append whatever came until the end of file.
TEST_F(WebRtcFileEngineTest, MoreBytesThanAnnouncedAbortTheReceptionBeforeTheyReachTheDisk)
{
    const qint64 announced = 100 * KiB + 5;
    EnginePair pair(patternBytes(MiB), home.path());
    // Only the receiver is told the smaller size; the sender still sends its full 1 MiB.
    pair.receiverParams.fileSize = announced;
    // Stays -1 if Failed is never reported, which the lower bound below would catch.
    qint64 partSizeAtFailure = -1;
    // The size is taken inside the report because the folder must be empty once the transfer has
    // ended.
    pair.receiver.onStatus = [&](S s) {
        if (s == S::Failed)
            partSizeAtFailure = QFileInfo(partFile(pair)).size();
    };
    pair.start();
    ASSERT_TRUE(pair.settle([&] { return pair.receiver.reports.ended() && pair.sender.reports.ended(); }, clock));

    EXPECT_EQ(pair.receiver.reports.last(), S::Failed);
    // 100 * 1024 + 5 = 102405 were announced. The second number also counts the message that
    // crossed that limit, although its bytes may not reach the file.
    EXPECT_EQ(pair.receiver.reports.error, QStringLiteral("文件校验失败（期望 102405 字节，实际 131072 字节）"));
    EXPECT_GE(partSizeAtFailure, 0);
    EXPECT_LE(partSizeAtFailure, announced);
    EXPECT_TRUE(pair.savedFiles().isEmpty());
    EXPECT_EQ(pair.sender.reports.last(), S::Failed); // its channel closed under it
    EXPECT_EQ(pair.sender.reports.error, channelClosedMessage);
}

TEST_F(WebRtcFileEngineTest, ASecondEndOfFileAndDataAfterTheFirstAreIgnored)
{
    EnginePair pair(patternBytes(MiB + 17), home.path());
    pair.receiver.onStatus = [&](S s) {
        if (s != S::Verifying)
            return;
        // Sent straight through the sender's channel, past its engine, once the receiver has taken
        // the real end of file.
        pair.senderChannel()->sendBinary(QByteArray(1000, 'x'));
        pair.senderChannel()->sendText(QStringLiteral("{\"eof\":true}"));
    };
    pair.start();
    ASSERT_TRUE(pair.settle([&] { return pair.sender.reports.ended() && pair.receiver.reports.ended(); }, clock));

    // A second end of file that was acted on would show here as another Verifying.
    EXPECT_EQ(pair.receiver.reports.statuses,
              (std::vector<S>{S::Connecting, S::Transferring, S::Verifying, S::Completed}));
    EXPECT_EQ(test::readFile(*pair.receiver.reports.savedPath), pair.content);
    EXPECT_EQ(pair.sender.reports.last(), S::Completed);
}

TEST_F(WebRtcFileEngineTest, CancellingWhileVerifyingEndsCancelledWithoutAnyFile)
{
    EnginePair pair(patternBytes(3 * MiB), home.path());
    // The callback runs inside the engine's own call, so the cancel is put off to a later turn of
    // the loop.
    pair.receiver.onStatus = [&](S s) {
        if (s == S::Verifying) // once the digest is under way
            QTimer::singleShot(0, &pair.context, [&] { test::runUntil(pair.receiver.engine->cancel()); });
    };
    pair.start();
    ASSERT_TRUE(pair.settle([&] { return pair.receiver.reports.ended(); }, clock));
    // The digest finishing afterwards reports nothing.
    test::runFor(200);
    // Gives timers still pending a chance to fire before the reports are compared.
    clock.advance(1000);

    EXPECT_EQ(pair.receiver.reports.statuses,
              (std::vector<S>{S::Connecting, S::Transferring, S::Verifying, S::Cancelled}));
    // Neither the part file nor a finished one may remain.
    EXPECT_TRUE(pair.savedFiles().isEmpty());
}

TEST_F(WebRtcFileEngineTest, TheChannelClosingWhileTheReceiverVerifiesDoesNotFailIt)
{
    EnginePair pair(patternBytes(MiB), home.path());
    // After the end of file the receiver needs nothing more from the channel: checking and saving
    // are local. The sender still needs done, so the same close fails it.
    pair.receiver.onStatus = [&](S s) {
        if (s == S::Verifying)
            pair.senderChannel()->close();
    };
    pair.start();
    ASSERT_TRUE(pair.settle([&] { return pair.sender.reports.ended() && pair.receiver.reports.ended(); }, clock));

    EXPECT_EQ(pair.receiver.reports.last(), S::Completed);
    EXPECT_EQ(test::readFile(*pair.receiver.reports.savedPath), pair.content);
    EXPECT_EQ(pair.sender.reports.error, channelClosedMessage);
}

TEST_F(WebRtcFileEngineTest, ASenderWithoutDoneFailsTwoMinutesAfterTheEndOfFile)
{
    // 100 KiB fits inside the window, so the sender can hand over the data and the end of file
    // without one acknowledgement.
    EnginePair pair(patternBytes(100 * KiB), home.path());
    pair.sender.onStatus = [&](S s) {
        if (s == S::Transferring)
            pair.senderChannel()->holdDelivery(true); // nothing reaches the receiver
    };
    pair.start();
    ASSERT_TRUE(loopUntil([&] { return pair.senderChannel() && pair.senderChannel()->bufferedAmount() > 0; }));
    test::runFor(50);

    // This also runs past the 60 s allowed for acknowledgements, which must not end a sender that
    // only waits for done.
    clock.advance(remoteDoneWaitMs - 1);
    EXPECT_FALSE(pair.sender.reports.ended());
    clock.advance(2);
    ASSERT_TRUE(loopUntil([&] { return pair.sender.reports.ended(); }));
    EXPECT_EQ(pair.sender.reports.error, noDoneMessage);
}

TEST_F(WebRtcFileEngineTest, ASenderWithoutItsFileFails)
{
    struct Case {
        std::optional<QString> path;
        QString error;
    };
    // No path at all and a path to a file that does not exist are told apart by their messages.
    for (const Case &c : {Case{std::nullopt, noSourcePathMessage},
                          Case{home.path() + QStringLiteral("/gone.bin"), sourceMissingMessage}}) {
        EnginePair pair(patternBytes(KiB), home.path());
        pair.senderParams.localFilePath = c.path;
        pair.start();
        ASSERT_TRUE(pair.settle([&] { return pair.sender.reports.ended() && pair.receiver.reports.ended(); }, clock));
        EXPECT_EQ(pair.sender.reports.error, c.error);
        // The receiver is not told the reason; it only sees the channel close.
        EXPECT_EQ(pair.receiver.reports.error, channelClosedMessage);
        EXPECT_TRUE(pair.savedFiles().isEmpty());
    }
}

} // namespace
} // namespace orvane::transfer::enginetest
