#include "fake_service_fixture.h"

#include "support/manual_clock.h"

#include <QWebSocket>

namespace orvane::test {
namespace {

// A client websocket that keeps what it receives.
struct Client {
    Client()
    {
        QObject::connect(&ws, &QWebSocket::textMessageReceived, [this](const QString &t) { frames.append(t); });
    }
    bool open(const QString &url)
    {
        ws.open(QUrl(url));
        return waitUntil([&] { return ws.state() == QAbstractSocket::ConnectedState; }, 5000);
    }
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
    QString url(const QString &query) const { return service->realtimeUrl() + "?" + query; }
    QString userId;
    QString token;
};

TEST_F(RealtimeTest, RoundTripWithHelloRecordsAndFramesBothWays)
{
    service->realtime().setLatestEventId("120");
    service->realtime().setHelloOrvaneIds({"o-1"});
    Client client;
    ASSERT_TRUE(client.open(url("token=" + token + "&since=117")));
    ASSERT_TRUE(service->realtime().waitForConnections(1));

    const FakeRealtimeConnection *rec = service->realtime().connection(service->realtime().latestOpenId());
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->token, token);
    EXPECT_EQ(rec->since, QStringLiteral("117"));
    EXPECT_EQ(rec->userId, userId);
    EXPECT_EQ(rec->url.path(), "/api/v1/realtime");
    // The handshake is recorded like any request.
    EXPECT_EQ(service->requestCount("/realtime", "GET"), 1);

    ASSERT_TRUE(waitUntil([&] { return client.frames.size() == 1; }));
    EXPECT_EQ(client.frame(0), boost::json::parse(R"({"kind":"hello","latestEventId":"120","orvaneIds":["o-1"]})"));

    client.ws.sendTextMessage(R"({"kind":"transfer.invite","transferId":"t1"})");
    ASSERT_TRUE(service->realtime().waitForFrames(rec->id, 1));
    EXPECT_EQ(rec->received.at(0), R"({"kind":"transfer.invite","transferId":"t1"})");

    EXPECT_EQ(service->realtime().sendToAll(boost::json::object{{"kind", "friends_changed"}}), 1);
    ASSERT_TRUE(service->realtime().sendText(rec->id, "not json"));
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
    EXPECT_FALSE(service->realtime().connection(id)->since.has_value());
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
    service->realtime().drop(service->realtime().latestOpenId(), QWebSocketProtocol::CloseCodeGoingAway, "bye");
    ASSERT_TRUE(waitUntil([&] { return client.ws.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(client.ws.closeCode(), QWebSocketProtocol::CloseCodeGoingAway);
    EXPECT_EQ(client.ws.closeReason(), "bye");
    EXPECT_EQ(service->realtime().openCount(), 0);

    Client aborted;
    ASSERT_TRUE(aborted.open(url("token=" + token)));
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
    EXPECT_EQ(service->realtime().connections().size(), 2);
    EXPECT_EQ(service->requestCount("/realtime"), 3);

    service->realtime().setRequireValidToken(false);
    Client anyToken;
    EXPECT_TRUE(anyToken.open(url("token=anything")));
}

TEST_F(RealtimeTest, HeartbeatsFollowTheClockUntilSilenced)
{
    ManualClock clock;
    service->realtime().setAutoHello(false);
    service->realtime().setHeartbeatInterval(25000);
    Client client;
    ASSERT_TRUE(client.open(url("token=" + token)));
    ASSERT_TRUE(service->realtime().waitForConnections(1));

    clock.advance(25000);
    ASSERT_TRUE(waitUntil([&] { return client.frames.size() == 1; }));
    EXPECT_EQ(client.frame(0), boost::json::parse(R"({"kind":"heartbeat"})"));

    service->realtime().setSilent(true);
    clock.advance(100000);
    runFor(100);
    EXPECT_EQ(client.frames.size(), 1);
}

} // namespace
} // namespace orvane::test
