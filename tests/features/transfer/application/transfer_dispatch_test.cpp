// What received messages do to the sessions, and how the controller drives
// a WebRTC engine (an in-memory one here).

#include "features/transfer/api/transfer_controller.h"
#include "features/transfer/domain/transfer_messages.h"
#include "support/manual_clock.h"
#include "support/run_until.h"
#include "support/temp_home.h"
#include "transfer_harness.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

namespace orvane::transfer::harness {
namespace {

using orvane::test::ManualClock;
using orvane::test::runUntil;

// Alice is the other side and Bob is this client: the port under test is opened for Bob.
const QString alice = QStringLiteral("u-a");
const QString bob = QStringLiteral("u-b");

// Runs a real controller for Bob against an in-memory relay port and a backend that records the
// engines it is asked for. Tests push messages in through `receive`, then look at the sessions, at
// what the port has sent and at the callbacks kept in each engine's parameters.
class TransferDispatchTest : public orvane::test::TempHomeTest {
public:
    void SetUp() override { controller = std::make_unique<TransferController>(loopbackDeps(port, backend)); }
    // A message from the service to this client (user u-b).
    void receive(boost::json::object message, std::optional<QString> from = alice)
    {
        // The sender is handed over beside the message and not in its body; `std::nullopt` stands
        // for a message that names no sender.
        port->deliver(std::move(message), std::move(from));
    }
    std::optional<TransferStatus> status(const QString &id) const
    {
        auto s = controller->find(id);
        return s ? std::optional(s->status) : std::nullopt;
    }
    // Offers a real file of 1000 bytes, which sets the range of valid resume offsets. An offer
    // that fails returns an empty id.
    QString offerToAlice()
    {
        QDir().mkpath(home.path() + QStringLiteral("/out"));
        const QString path = home.path() + QStringLiteral("/out/a.bin");
        orvane::test::writeFile(path, QByteArray(1000, 'a'));
        return runUntil(controller->sendFile(path, QStringLiteral("Alice"), alice)).value_or(QString());
    }

    ManualClock clock;
    Relay relay;
    std::shared_ptr<RelayPort> port = relay.port(bob);
    std::shared_ptr<FakeBackend> backend = std::make_shared<FakeBackend>();
    // Declared last and so destroyed first, while the port, the backend and the clock still exist.
    std::unique_ptr<TransferController> controller;
};

TEST_F(TransferDispatchTest, InvitesMakeOneIncomingSessionOnlyWhenTheyMay)
{
    const QString id = hexId('1');
    const QString good = dropUrl(40000, id);
    struct Case {
        const char *name;
        std::function<void(TransferDispatchTest &)> before;
        std::optional<QString> from;
        QStringList urls;
        int sessions;
        QStringList keptUrls;
    };
    // A cancel that overtakes its invite is remembered, so the late invite makes no session. In
    // the last case one URL has a public host, one belongs to another transfer id and one is not
    // HTTP; the valid one is listed twice and kept once.
    const std::vector<Case> cases = {
        {"first invite", nullptr, alice, {good}, 1, {good}},
        {"the same invite again",
         [&](TransferDispatchTest &t) { t.receive(inviteBody(id, bob, {good})); },
         alice,
         {good},
         1,
         {good}},
        {"without fromUserId", nullptr, std::nullopt, {good}, 0, {}},
        {"with an empty fromUserId", nullptr, QString(), {good}, 0, {}},
        {"after a cancel of that id",
         [&](TransferDispatchTest &t) { t.receive(peerBody("transfer.cancel", id, bob)); },
         alice,
         {good},
         0,
         {}},
        {"with URLs that must not be fetched",
         nullptr,
         alice,
         {QStringLiteral("http://8.8.8.8:80/drop/%1?token=%2").arg(id, QString(32, u'a')), dropUrl(40000, hexId('2')),
          QStringLiteral("file:///etc/passwd"), good, good},
         1,
         {good}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one transfer id, so each needs a controller that has not yet seen it.
        controller = std::make_unique<TransferController>(loopbackDeps(port, backend));
        if (c.before)
            c.before(*this);
        receive(inviteBody(id, bob, c.urls), c.from);
        ASSERT_EQ(controller->sessions().size(), c.sessions);
        // Without a session there is no first element to look at.
        if (c.sessions == 0)
            continue;
        const TransferSession s = controller->sessions().first();
        EXPECT_EQ(s.status, TransferStatus::Incoming);
        EXPECT_EQ(s.peerUserId, alice);
        EXPECT_FALSE(s.peerName);
        EXPECT_EQ(s.localUrls, c.keptUrls);
    }
}

// An invite's name is sanitised like any other; one that sent none is "file".
TEST_F(TransferDispatchTest, AnInviteNamesItsFileAsTheSanitiserDoes)
{
    // A missing name and an empty one take different fallbacks. In the last case both kinds of
    // slash end a folder part, which leaves "a<b>.txt", and the two angle brackets become
    // underscores.
    const struct {
        std::optional<const char *> sent;
        QString kept;
    } cases[] = {
        {"report.pdf", QStringLiteral("report.pdf")},
        {std::nullopt, QStringLiteral("file")},
        {"", QStringLiteral("received_file")},
        {"..\\up/a<b>.txt", QStringLiteral("a_b_.txt")},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sent.value_or("<absent>"));
        // A counter padded to 24 digits gives each case its own id; with a repeated one the second
        // invite would count as already known.
        const QString id = QStringLiteral("%1").arg(++n, 24, 10, QLatin1Char('0'));
        auto invite = inviteBody(id, bob, {});
        if (c.sent)
            invite["fileName"] = *c.sent;
        else
            invite.erase("fileName");
        receive(std::move(invite));
        ASSERT_TRUE(controller->find(id));
        EXPECT_EQ(controller->find(id)->fileName, c.kept);
    }
}

// A peer's message must name its sender, and that sender must be the
// session's peer; an error comes from the service and names nobody.
TEST_F(TransferDispatchTest, PeerMessagesCountOnlyFromTheSessionsPeer)
{
    struct Case {
        const char *kind;
        std::optional<QString> from;
        TransferStatus expected;
    };
    // An absent, an empty and a wrong sender must each leave the session as it was. The error is
    // the opposite case: it takes effect with no sender at all.
    const std::vector<Case> cases = {
        {"transfer.cancel", std::nullopt, TransferStatus::Incoming},
        {"transfer.cancel", QString(), TransferStatus::Incoming},
        {"transfer.cancel", QStringLiteral("u-x"), TransferStatus::Incoming},
        {"transfer.cancel", alice, TransferStatus::Cancelled},
        {"transfer.reject", QStringLiteral("u-x"), TransferStatus::Incoming},
        // Only the offering side is accepted: no engine starts here.
        {"transfer.accept", alice, TransferStatus::Incoming},
        {"transfer.error", std::nullopt, TransferStatus::Failed},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " from " + c.from.value_or(QStringLiteral("<none>")).toStdString());
        const QString id = QStringLiteral("%1").arg(++n, 24, 10, QLatin1Char('0'));
        receive(inviteBody(id, bob, {}));
        receive(peerBody(c.kind, id, bob), c.from);
        EXPECT_EQ(status(id), c.expected);
    }
    // The newest session comes first, so this is the one from the last case, the error.
    const TransferSession errored = controller->sessions().first();
    EXPECT_EQ(errored.errorMessage, QStringLiteral("TRANSFER_ERROR"));
    EXPECT_TRUE(backend->engines.empty());
}

// Without URLs the acceptance goes straight to WebRTC: one engine however
// often the user accepts, and the accept is repeated until the first offer.
TEST_F(TransferDispatchTest, AcceptingWithoutUrlsStartsOneReceivingEngineAndRepeatsTheAcceptUntilTheOffer)
{
    const QString id = hexId('3');
    receive(inviteBody(id, bob, {}, 5000));
    runUntil(controller->acceptIncoming(id));
    // The second acceptance must not start another engine, as after a double click.
    runUntil(controller->acceptIncoming(id));
    ASSERT_EQ(backend->engines.size(), 1u);
    FakeEngine &engine = *backend->engines[0];
    EXPECT_EQ(engine.receiveStarts, 1);
    EXPECT_EQ(engine.params.direction, TransferDirection::Receive);
    EXPECT_EQ(engine.params.resumeOffset, 0);
    EXPECT_EQ(engine.params.fileSize, 5000);
    EXPECT_FALSE(engine.params.localFilePath);
    EXPECT_EQ(status(id), TransferStatus::Connecting);
    EXPECT_EQ(controller->find(id)->channelLabel, webRtcChannelLabel);

    // Accepts go out at once and then every 3 seconds, so 6 seconds give those at 0, 3 and 6:
    // three in all.
    clock.advance(6000);
    auto accepts = port->sentOf(QStringLiteral("transfer.accept"));
    ASSERT_EQ(accepts.size(), 3u);
    EXPECT_EQ(str(accepts[0], "selectedChannel"), QStringLiteral("webrtc"));
    EXPECT_EQ(accepts[0].at("offset").to_number<qint64>(), 0);

    auto signal = peerBody("transfer.signal", id, bob);
    signal["signalKind"] = "ice";
    // A payload that is not a JSON object is dropped before it reaches the engine, and so is the
    // next signal, which has an object but no kind.
    signal["payload"] = "not an object";
    receive(signal);
    EXPECT_TRUE(engine.remoteSignals.empty());
    // Without a kind the engine could not tell an offer from a candidate.
    signal.erase("signalKind");
    signal["payload"] = boost::json::object{{"sdp", "v=0"}};
    receive(signal);
    EXPECT_TRUE(engine.remoteSignals.empty());
    signal["signalKind"] = "offer";
    signal["payload"] = boost::json::object{{"sdp", "v=0"}};
    receive(signal);
    ASSERT_EQ(engine.remoteSignals.size(), 1u);
    EXPECT_EQ(engine.remoteSignals[0].first, QStringLiteral("offer"));
    // Ten more accepts would fit into these 30 seconds; the count stays at three because the offer
    // has ended the repeats.
    clock.advance(30'000);
    EXPECT_EQ(port->sentOf(QStringLiteral("transfer.accept")).size(), 3u);

    // The engine supplies just the kind and the payload; the controller adds the session's peer as
    // the target.
    engine.params.sendSignal(QStringLiteral("answer"), boost::json::object{{"sdp", "v=0"}});
    const auto answers = port->sentOf(QStringLiteral("transfer.signal"));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(str(answers[0], "targetUserId"), alice);
    EXPECT_EQ(str(answers[0], "signalKind"), QStringLiteral("answer"));
}

// An accept that no offer answers goes 20 times, then the reception fails
// the way an unanswered invite does, and the sender is told.
TEST_F(TransferDispatchTest, AnUnansweredWebRtcAcceptFailsAfterTwentySends)
{
    const QString id = hexId('9');
    receive(inviteBody(id, bob, {}));
    runUntil(controller->acceptIncoming(id));
    // One accept goes at once and 19 steps of 3 seconds add the others, the twentieth at 57
    // seconds. By the end of that step the session already reads as failed.
    for (int i = 0; i < 19; ++i)
        clock.advance(3000);
    EXPECT_EQ(port->sentOf(QStringLiteral("transfer.accept")).size(), 20u);
    const TransferSession failed = *controller->find(id);
    EXPECT_EQ(failed.status, TransferStatus::Failed);
    EXPECT_EQ(failed.errorMessage, QStringLiteral("等待对方回应超时，请确认对方在线后重试"));
    EXPECT_TRUE(backend->engines[0]->disposed);
    const auto cancels = port->sentOf(QStringLiteral("transfer.cancel"));
    // One cancel, addressed to Alice and carrying the timeout reason, so that her side does not go
    // on waiting for this reception.
    ASSERT_EQ(cancels.size(), 1u);
    EXPECT_EQ(str(cancels[0], "targetUserId"), alice);
    EXPECT_EQ(str(cancels[0], "reason"), timeoutCancelledReason);
}

// The sender starts one engine from the offset asked for, however often the
// accept comes, withdraws its LAN offer, and refuses offsets out of range.
TEST_F(TransferDispatchTest, AWebRtcAcceptStartsOneSendingEngine)
{
    const QString id = offerToAlice();
    // Read while the LAN offer still stands, to ask the same address again after the switch to
    // WebRTC.
    const QString url = controller->find(id)->localUrls.value(0);
    // The file has 1000 bytes, so these are the nearest values outside 0 to 1000. A refused offset
    // must not use up the offer: the accept at 400 below still has to work.
    for (const qint64 offset : {qint64(-1), qint64(1001)}) {
        auto accept = peerBody("transfer.accept", id, alice);
        accept["selectedChannel"] = "webrtc";
        accept["offset"] = offset;
        receive(accept, alice);
    }
    EXPECT_TRUE(backend->engines.empty());

    auto accept = peerBody("transfer.accept", id, alice);
    accept["selectedChannel"] = "webrtc";
    accept["offset"] = 400;
    receive(accept, alice);
    receive(accept, alice);
    orvane::test::runFor(50);
    ASSERT_EQ(backend->engines.size(), 1u);
    FakeEngine &engine = *backend->engines[0];
    EXPECT_EQ(engine.sendStarts, 1);
    EXPECT_EQ(engine.params.resumeOffset, 400);
    EXPECT_EQ(engine.params.localFilePath, controller->find(id)->localFilePath);
    EXPECT_EQ(status(id), TransferStatus::Connecting);
    EXPECT_EQ(controller->find(id)->channelLabel, webRtcChannelLabel);
    EXPECT_NE(headStatus(url), 200);
    const std::size_t invites = port->sentOf(QStringLiteral("transfer.invite")).size();
    // Long enough for repeated invites to show up; the accept must have stopped them.
    clock.advance(30'000);
    EXPECT_EQ(port->sentOf(QStringLiteral("transfer.invite")).size(), invites);
}

// A second offer of the same file to the same user while the first is
// being prepared starts nothing; once the first exists it is the answer.
TEST_F(TransferDispatchTest, OfferingTheSameFileTwiceMakesOneSession)
{
    QDir().mkpath(home.path() + QStringLiteral("/out"));
    const QString path = home.path() + QStringLiteral("/out/a.bin");
    // A megabyte keeps the preparation of the first offer busy while the second call comes in.
    orvane::test::writeFile(path, QByteArray(1 << 20, 'a'));
    auto first = controller->sendFile(path, QStringLiteral("Alice"), alice);
    // The first call is started but not awaited, so this one meets a file still in preparation and
    // gets no id, not the id of the first.
    EXPECT_FALSE(runUntil(controller->sendFile(path, QStringLiteral("Alice"), alice)));
    const auto id = runUntil(std::move(first));
    ASSERT_TRUE(id);
    EXPECT_EQ(runUntil(controller->sendFile(path, QStringLiteral("Alice"), alice)), id);
    EXPECT_EQ(controller->sessions().size(), 1);
    // Once it has ended, the same file goes again as a new offer.
    runUntil(controller->cancelTransfer(*id));
    const auto again = runUntil(controller->sendFile(path, QStringLiteral("Alice"), alice));
    ASSERT_TRUE(again);
    // The match is made against offers still running, so a cancelled session does not block a new
    // one for the same file.
    EXPECT_NE(*again, *id);
    // A file that does not exist yields no id either.
    EXPECT_FALSE(runUntil(controller->sendFile(home.path() + QStringLiteral("/out/missing.bin"), QString(), alice)));
}

// What the engine reports becomes the session's state, until the session
// has ended: after that nothing changes it.
TEST_F(TransferDispatchTest, EngineReportsDriveTheSessionUntilItEnds)
{
    const QString id = hexId('4');
    receive(inviteBody(id, bob, {}, 2000));
    runUntil(controller->acceptIncoming(id));
    ASSERT_EQ(backend->engines.size(), 1u);
    FakeEngine &engine = *backend->engines[0];

    // The callback takes the status, an optional error text and an optional path of the saved
    // file.
    engine.params.onStatus(TransferStatus::Transferring, std::nullopt, std::nullopt);
    EXPECT_EQ(status(id), TransferStatus::Transferring);
    engine.params.onProgress(1500);
    EXPECT_EQ(controller->find(id)->transferredBytes, 1500);
    engine.params.onStatus(TransferStatus::Verifying, std::nullopt, std::nullopt);
    EXPECT_EQ(status(id), TransferStatus::Verifying);
    engine.params.onStatus(TransferStatus::Completed, std::nullopt, QStringLiteral("/saved/report.pdf"));
    const TransferSession done = *controller->find(id);
    EXPECT_EQ(done.status, TransferStatus::Completed);
    // The last progress report said 1500; completion itself brings the count up to the full 2000
    // bytes.
    EXPECT_EQ(done.transferredBytes, 2000);
    EXPECT_EQ(done.localFilePath, QStringLiteral("/saved/report.pdf"));

    // Five late inputs follow: an engine failure, a progress report, the peer's cancel, the
    // service's error and the user's own cancel. Comparing the whole session with the earlier copy
    // catches a change in any compared field.
    engine.params.onStatus(TransferStatus::Failed, QStringLiteral("late"), std::nullopt);
    engine.params.onProgress(10);
    receive(peerBody("transfer.cancel", id, bob));
    receive(peerBody("transfer.error", id, bob), std::nullopt);
    runUntil(controller->cancelTransfer(id));
    EXPECT_EQ(*controller->find(id), done);
}

// A received cancel cancels the running engine; an error or a reject, the
// other's or this user's, only disposes it (fault: a reject left it running,
// sending or saving the file of a session that reads rejected).
TEST_F(TransferDispatchTest, ACancelCancelsTheEngineAndAnErrorOrARejectDisposesIt)
{
    struct Case {
        const char *kind;
        std::optional<QString> from;
        bool cancelled;
        TransferStatus end;
    };
    // A null kind means that no message arrives and this user declines through `rejectIncoming`
    // instead.
    const Case cases[] = {
        {"transfer.cancel", alice, true, TransferStatus::Cancelled},
        {"transfer.error", std::nullopt, false, TransferStatus::Failed},
        {"transfer.reject", alice, false, TransferStatus::Rejected},
        {nullptr, std::nullopt, false, TransferStatus::Rejected}, // declined here
    };
    char n = '5';
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind ? c.kind : "rejectIncoming");
        const QString id = hexId(n++);
        receive(inviteBody(id, bob, {}));
        runUntil(controller->acceptIncoming(id));
        // The acceptance just above created this engine, so the newest entry belongs to the
        // current case.
        FakeEngine &engine = *backend->engines.back();
        if (c.kind)
            receive(peerBody(c.kind, id, bob), c.from);
        else
            controller->rejectIncoming(id);
        orvane::test::runFor(20);
        EXPECT_EQ(engine.cancelled, c.cancelled);
        // Exactly one of the two flags may be set: a cancelled engine is not also marked as
        // disposed at this point.
        EXPECT_EQ(engine.disposed, !c.cancelled);
        EXPECT_EQ(status(id), c.end);
        // An accept still being repeated would give up after 57 seconds and send a timeout cancel.
        // None within 60 seconds shows that the repeats ended with the session.
        clock.advance(60'000);
        EXPECT_EQ(port->sentOf(QStringLiteral("transfer.cancel")).size(), 0u);
    }
}

// Signing out ends everything: sessions, resends, hosted files, engines.
TEST_F(TransferDispatchTest, ResetEndsEverything)
{
    // One outgoing offer with a hosted file and one accepted reception with an engine are both
    // alive when the reset comes. The address is taken now because the session holding it will be
    // gone.
    const QString sent = offerToAlice();
    const QString url = controller->find(sent)->localUrls.value(0);
    const QString id = hexId('7');
    receive(inviteBody(id, bob, {}));
    runUntil(controller->acceptIncoming(id));
    controller->resetAll();
    orvane::test::runFor(20);
    EXPECT_TRUE(controller->sessions().isEmpty());
    EXPECT_TRUE(backend->engines[0]->disposed);
    EXPECT_EQ(headStatus(url), -1);
    const std::size_t before = port->sent.size();
    // Covers forty of the 3-second repeats; a timer that outlived the reset would add to the
    // count.
    clock.advance(120'000);
    EXPECT_EQ(port->sent.size(), before);
    // The controller also stays closed to new invites after the reset, so a message arriving late
    // cannot open a session again.
    receive(inviteBody(hexId('8'), bob, {}));
    EXPECT_TRUE(controller->sessions().isEmpty());
}

} // namespace
} // namespace orvane::transfer::harness
