/*
 * Connects real websocket clients to the in-process service and checks both ends: the frames a
 * client receives and the connection records the service keeps. Connecting is asynchronous on each
 * side, so tests wait for the client's state and then for the service's record or the hello before
 * going on. Since automatic hellos count as frames, the expected frame counts start from one
 * unless a test turns them off. The transfer tests follow frames from one user to another through
 * the service's relay, with sockets and with a user attached in process.
 */
#include "fake_service_fixture.h"

#include "support/manual_clock.h"

#include <QWebSocket>

namespace orvane::test {
namespace {

// A client websocket that keeps what it receives.
struct Client {
    // Frames are kept as raw text, so a test can also receive something that is not JSON. The
    // handler holds a pointer to this object, which must stay in place.
    Client()
    {
        QObject::connect(&ws, &QWebSocket::textMessageReceived, [this](const QString &t) { frames.append(t); });
    }
    bool open(const QString &url)
    {
        ws.open(QUrl(url));
        return waitUntil([&] { return ws.state() == QAbstractSocket::ConnectedState; }, 5000);
    }
    // Call it only after waiting for enough frames, and only for one that holds JSON; anything
    // else makes the parser throw.
    boost::json::value frame(int i) const { return boost::json::parse(frames.at(i).toStdString()); }
    QWebSocket ws;
    QStringList frames;
};

class RealtimeTest : public FakeServiceTest {
protected:
    void SetUp() override
    {
        FakeServiceTest::SetUp();
        const auto &account = service->accounts().createAccount("a@example.com", "right-pass", "A");
        userId = account.id;
        token = service->accounts().issueTokens(userId).accessToken;
    }
    // The query is added as given, so a test can leave out the cursor or use a bad token.
    QString url(const QString &query) const { return service->realtimeUrl() + "?" + query; }
    QString userId;
    QString token;
};

TEST_F(RealtimeTest, RoundTripWithHelloRecordsAndFramesBothWays)
{
    // Set before the client connects, because the hello is sent on connecting and carries these
    // values.
    service->realtime().setLatestEventId("120");
    service->realtime().setHelloOrvaneIds({"o-1"});
    Client client;
    ASSERT_TRUE(client.open(url("token=" + token + "&since=117")));
    ASSERT_TRUE(service->realtime().waitForConnections(1));

    // The pointer stays in use while the connection lives: the received list read further down has
    // grown since this lookup.
    const FakeRealtimeConnection *rec = service->realtime().connection(service->realtime().latestOpenId());
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->token, token);
    EXPECT_EQ(rec->since, QStringLiteral("117"));
    EXPECT_EQ(rec->userId, userId);
    EXPECT_EQ(rec->url.path(), "/api/v1/realtime");
    // The handshake is recorded like any request.
    EXPECT_EQ(service->requestCount("/realtime", "GET"), 1);

    ASSERT_TRUE(waitUntil([&] { return client.frames.size() == 1; }));
    // The hello reports the service's latest id, 120, and not the client's cursor, 117. Comparing
    // parsed values makes key order and spacing irrelevant.
    EXPECT_EQ(client.frame(0), boost::json::parse(R"({"kind":"hello","latestEventId":"120","orvaneIds":["o-1"]})"));

    client.ws.sendTextMessage(R"({"kind":"typing","roomId":"r1"})");
    ASSERT_TRUE(service->realtime().waitForFrames(rec->id, 1));
    EXPECT_EQ(rec->received.at(0), R"({"kind":"typing","roomId":"r1"})");

    // Returns how many connections the frame went to, here the single open one.
    EXPECT_EQ(service->realtime().sendToAll(boost::json::object{{"kind", "friends_changed"}}), 1);
    ASSERT_TRUE(service->realtime().sendText(rec->id, "not json"));
    // Three frames in all: the hello, the broadcast object and the raw text, in the order they
    // were sent.
    ASSERT_TRUE(waitUntil([&] { return client.frames.size() == 3; }));
    EXPECT_EQ(client.frame(1).at("kind"), "friends_changed");
    EXPECT_EQ(client.frames.at(2), "not json");
}

TEST_F(RealtimeTest, HelloCanWaitAndConnectionsWithoutCursorHaveNoSince)
{
    service->realtime().setAutoHello(false);
    Client client;
    ASSERT_TRUE(client.open(url("token=" + token)));
    ASSERT_TRUE(service->realtime().waitForConnections(1));
    const int id = service->realtime().latestOpenId();
    // The cursor is optional in the record, so a client that sent none differs from one that sent
    // an empty value.
    EXPECT_FALSE(service->realtime().connection(id)->since.has_value());
    // Gives an unwanted hello time to arrive; checking at once would pass even if one were on its
    // way.
    runFor(100);
    EXPECT_TRUE(client.frames.isEmpty());
    ASSERT_TRUE(service->realtime().sendHello(id, QStringLiteral("9")));
    ASSERT_TRUE(waitUntil([&] { return client.frames.size() == 1; }));
    EXPECT_EQ(client.frame(0).at("latestEventId"), "9");
}

TEST_F(RealtimeTest, ServerSideDropsAndRefusedHandshakes)
{
    Client client;
    ASSERT_TRUE(client.open(url("token=" + token)));
    ASSERT_TRUE(service->realtime().waitForConnections(1));
    // The code and reason given here must reach the client unchanged, which tells an orderly close
    // from the abort tested next.
    service->realtime().drop(service->realtime().latestOpenId(), QWebSocketProtocol::CloseCodeGoingAway, "bye");
    ASSERT_TRUE(waitUntil([&] { return client.ws.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(client.ws.closeCode(), QWebSocketProtocol::CloseCodeGoingAway);
    EXPECT_EQ(client.ws.closeReason(), "bye");
    EXPECT_EQ(service->realtime().openCount(), 0);

    Client aborted;
    ASSERT_TRUE(aborted.open(url("token=" + token)));
    // Waits for 2 although the first connection is closed and only one is open: the count includes
    // connections that have ended.
    ASSERT_TRUE(service->realtime().waitForConnections(2));
    service->realtime().abort(service->realtime().latestOpenId());
    EXPECT_TRUE(waitUntil([&] { return aborted.ws.state() == QAbstractSocket::UnconnectedState; }));

    // An unknown token, and another path, are refused before the upgrade.
    for (const QString &u : {url("token=at_unknown"), service->baseUrl() + "/elsewhere?token=" + token}) {
        Client refused;
        refused.ws.open(QUrl(u));
        EXPECT_TRUE(waitUntil([&] { return refused.ws.state() == QAbstractSocket::UnconnectedState; }));
        EXPECT_TRUE(refused.frames.isEmpty());
    }
    // A refused handshake leaves no connection record, so just the dropped and the aborted
    // connection are listed.
    EXPECT_EQ(service->realtime().connections().size(), 2);
    // The unknown token's handshake is counted as a request although it was refused: 2 accepted +
    // 1 refused = 3. The other path does not count towards this route.
    EXPECT_EQ(service->requestCount("/realtime"), 3);

    service->realtime().setRequireValidToken(false);
    Client anyToken;
    EXPECT_TRUE(anyToken.open(url("token=anything")));
}

TEST_F(RealtimeTest, TransferFramesGoToTheTargetsOtherConnectionsFromTheSender)
{
    // Bob gets one connection and later loses it, while Carol has an account but never connects;
    // both cases must end as offline.
    const QString bob = service->accounts().createAccount("b@example.com", "right-pass", "B").id;
    const QString carol = service->accounts().createAccount("c@example.com", "right-pass", "C").id;
    Client a1, a2, b1;
    ASSERT_TRUE(a1.open(url("token=" + token)));
    ASSERT_TRUE(a2.open(url("token=" + token)));
    ASSERT_TRUE(b1.open(url("token=" + service->accounts().issueTokens(bob).accessToken)));
    // Each client has its hello before any transfer starts, so every count below is one hello plus
    // the relayed frames.
    ASSERT_TRUE(waitUntil([&] { return a1.frames.size() == 1 && a2.frames.size() == 1 && b1.frames.size() == 1; }));
    const auto last = [](const Client &c) { return c.frame(int(c.frames.size()) - 1).as_object(); };

    // A forged sender is overwritten; everything else goes as sent.
    a1.ws.sendTextMessage(QString::fromStdString(boost::json::serialize(
        boost::json::object{{"kind", "transfer.invite"},
                            {"transferId", "t1"},
                            {"targetUserId", bob.toStdString()},
                            {"fromUserId", "usr_forged"},
                            {"localUrls", boost::json::array{"http://10.0.0.2:1/drop/t1?token=x"}}})));
    ASSERT_TRUE(waitUntil([&] { return b1.frames.size() == 2; }));
    // The service puts the real sender's id in place of the forged one, so a receiver can rely on
    // fromUserId. The whole object is compared, which also shows that nothing was added or lost.
    EXPECT_EQ(last(b1), (boost::json::object{{"kind", "transfer.invite"},
                                             {"transferId", "t1"},
                                             {"targetUserId", bob.toStdString()},
                                             {"fromUserId", userId.toStdString()},
                                             {"localUrls", boost::json::array{"http://10.0.0.2:1/drop/t1?token=x"}}}));

    // To the sender's own other device, not back to the sending connection.
    a1.ws.sendTextMessage(
        QStringLiteral(R"({"kind":"transfer.cancel","transferId":"t2","targetUserId":"%1"})").arg(userId));
    // The target is the sender's own user id, so the other connection gets the frame. An echo to
    // a1 would upset its count and last frame in the loop below.
    ASSERT_TRUE(waitUntil([&] { return a2.frames.size() == 2; }));
    EXPECT_EQ(last(a2).at("fromUserId"), boost::json::value(userId.toStdString()));

    // Other kinds are not relayed.
    a1.ws.sendTextMessage(QStringLiteral(R"({"kind":"typing","transferId":"t3","targetUserId":"%1"})").arg(bob));

    // Nobody to give it to: the sender alone hears of it.
    b1.ws.close();
    // Closing takes effect on the service later; without this wait the first frame below could
    // still find Bob connected.
    ASSERT_TRUE(waitUntil([&] { return service->realtime().openCount() == 2; }));
    // In order: a user who has disconnected, one who never connected, no target, a target that is
    // not a string, and an unknown id. All get the same error code.
    const QStringList undeliverable{
        QStringLiteral(R"({"kind":"transfer.accept","transferId":"t4","targetUserId":"%1"})").arg(bob),
        QStringLiteral(R"({"kind":"transfer.invite","transferId":"t5","targetUserId":"%1"})").arg(carol),
        QStringLiteral(R"({"kind":"transfer.invite","transferId":"t6"})"),
        QStringLiteral(R"({"kind":"transfer.invite","transferId":"t7","targetUserId":42})"),
        QStringLiteral(R"({"kind":"transfer.signal","transferId":"t8","targetUserId":"usr_nobody"})")};
    for (int i = 0; i < undeliverable.size(); ++i) {
        SCOPED_TRACE(undeliverable[i].toStdString());
        a1.ws.sendTextMessage(undeliverable[i]);
        // The sender holds its hello plus one error per frame sent: 2 at i = 0 and 6 at i = 4,
        // where the transfer id is t8.
        ASSERT_TRUE(waitUntil([&] { return a1.frames.size() == 2 + i; }));
        EXPECT_EQ(last(a1), (boost::json::object{{"kind", "transfer.error"},
                                                 {"code", "TARGET_OFFLINE"},
                                                 {"transferId", "t" + std::to_string(4 + i)}}));
    }
    // Leaves time for stray frames before the counts are checked. Two frames each means that a2
    // saw none of the sender's errors and b1 never got the typing frame.
    runFor(50);
    EXPECT_EQ(a2.frames.size(), 2);
    EXPECT_EQ(b1.frames.size(), 2);
}

TEST_F(RealtimeTest, AnInProcessUserSendsAndReceivesThroughTheRelay)
{
    const QString peer = service->accounts().createAccount("p@example.com", "right-pass", "P").id;
    std::vector<boost::json::object> heard;
    // The callback takes the place of a socket. This user gets no hello, so its count starts at
    // zero while the websocket client's starts at one.
    service->realtime().attachLocalUser(peer, [&](const boost::json::object &f) { heard.push_back(f); });
    Client a;
    ASSERT_TRUE(a.open(url("token=" + token)));
    ASSERT_TRUE(waitUntil([&] { return a.frames.size() == 1; }));

    a.ws.sendTextMessage(
        QStringLiteral(R"({"kind":"transfer.invite","transferId":"t1","targetUserId":"%1"})").arg(peer));
    ASSERT_TRUE(waitUntil([&] { return heard.size() == 1; }));
    EXPECT_EQ(heard[0].at("fromUserId"), boost::json::value(userId.toStdString()));

    // Delivered on a later turn, as over a socket.
    service->realtime().relayFromLocalUser(
        peer, {{"kind", "transfer.accept"}, {"transferId", "t1"}, {"targetUserId", userId.toStdString()}});
    // This target does not exist, so the error comes back to the in-process sender through its own
    // callback.
    service->realtime().relayFromLocalUser(
        peer, {{"kind", "transfer.invite"}, {"transferId", "t2"}, {"targetUserId", "usr_nobody"}});
    // Checked before the event loop runs again: an error delivered from inside the call would
    // already have made this 2.
    EXPECT_EQ(heard.size(), 1);
    // The client then has the hello and the accept, and the in-process user has the earlier invite
    // and the error.
    ASSERT_TRUE(waitUntil([&] { return a.frames.size() == 2 && heard.size() == 2; }));
    EXPECT_EQ(a.frame(1).at("fromUserId"), boost::json::value(peer.toStdString()));
    EXPECT_EQ(a.frame(1).at("kind"), "transfer.accept");
    EXPECT_EQ(heard[1],
              (boost::json::object{{"kind", "transfer.error"}, {"code", "TARGET_OFFLINE"}, {"transferId", "t2"}}));

    // Gone: frames for it bounce.
    service->realtime().detachLocalUser(peer);
    a.ws.sendTextMessage(
        QStringLiteral(R"({"kind":"transfer.invite","transferId":"t3","targetUserId":"%1"})").arg(peer));
    ASSERT_TRUE(waitUntil([&] { return a.frames.size() == 3; }));
    EXPECT_EQ(a.frame(2).at("code"), "TARGET_OFFLINE");
    // Still the invite and the error: the callback is not called again after detaching.
    EXPECT_EQ(heard.size(), 2);
}

TEST_F(RealtimeTest, HeartbeatsFollowTheClockUntilSilenced)
{
    ManualClock clock;
    // Without the hello, the first heartbeat is the client's first frame, so the counts below are
    // of heartbeats alone.
    service->realtime().setAutoHello(false);
    service->realtime().setHeartbeatInterval(25000);
    Client client;
    ASSERT_TRUE(client.open(url("token=" + token)));
    ASSERT_TRUE(service->realtime().waitForConnections(1));

    // Exactly one interval passes, which must give exactly one heartbeat.
    clock.advance(25000);
    ASSERT_TRUE(waitUntil([&] { return client.frames.size() == 1; }));
    EXPECT_EQ(client.frame(0), boost::json::parse(R"({"kind":"heartbeat"})"));

    service->realtime().setSilent(true);
    // Four intervals of 25000 ms pass in silence, so up to four heartbeats would show if silencing
    // failed. The run after it gives them time to arrive.
    clock.advance(100000);
    runFor(100);
    EXPECT_EQ(client.frames.size(), 1);
}

} // namespace
} // namespace orvane::test
