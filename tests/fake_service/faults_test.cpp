/*
 * Arms faults on the service and checks what a real HTTP client then sees: late answers, cut
 * connections, replaced answers, changed encodings and a stopped listener. Most tests use one
 * route whose handler counts its runs, so they can tell a fault that bypasses the handler from one
 * that spoils its answer. Faults are armed for a route and a number of requests, and several tests
 * end with a normal request to show that the fault is gone.
 */
#include "fake_service_fixture.h"

#include "support/manual_clock.h"

#include <QWebSocket>

namespace orvane::test {
namespace {

class FaultsTest : public FakeServiceTest {
protected:
    void SetUp() override
    {
        FakeServiceTest::SetUp();
        // The name holds one character that fits Latin-1 and two that do not, which the encoding
        // test below relies on.
        service->on("GET", "/things/{id}", [this](const FakeRequest &) {
            ++handled;
            return service->ok(boost::json::object{{"name", "café 岚驿"}});
        });
    }
    int handled = 0;
};

TEST_F(FaultsTest, DelayedAnswersWaitForTheServicesClock)
{
    ManualClock clock;
    service->delayResponses(5000, onRoute("GET", "/things/{id}"));

    QNetworkReply *reply = start("GET", "/things/1");
    // The request must have reached the service before the clock moves, so that the advances below
    // count towards its delay.
    ASSERT_TRUE(service->waitForRequests(1));
    runFor(100);
    EXPECT_FALSE(reply->isFinished());
    // Pins the boundary: at 4999 ms nothing may be answered, and one more millisecond makes the
    // full 5000. The short runs of the event loop give a premature answer the time to show itself.
    clock.advance(4999);
    runFor(50);
    EXPECT_FALSE(reply->isFinished());
    clock.advance(1);
    const HttpResult r = finish(reply);
    EXPECT_EQ(r.status, 200);
    // Other routes are not delayed.
    EXPECT_EQ(send("GET", "/health").status, 200);
}

TEST_F(FaultsTest, DroppedConnectionsGiveTheClientATransportError)
{
    struct Case {
        const char *name;
        std::function<void()> arm;
        // Tells where the cut falls: a drop before answering never reaches the handler, while a
        // drop in mid-body needs the handler's answer to cut short.
        bool handlerRuns;
    };
    // Armed for every request: the client's network layer may resend once on a closed connection.
    const Case cases[] = {
        {"before answering", [this] { service->dropConnection(onRoute("GET", "/things/{id}"), -1); }, false},
        {"mid-body", [this] { service->dropMidBody(onRoute("GET", "/things/{id}"), -1); }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        handled = 0;
        // Faults armed with -1 do not run out, so the previous case's fault must be removed before
        // the next one is armed.
        service->clearFaults();
        c.arm();
        const HttpResult r = finish(start("GET", "/things/1"));
        EXPECT_NE(r.error, QNetworkReply::NoError);
        // Compares only whether the handler ran, not how often, since a resend by the client can
        // run it twice.
        EXPECT_EQ(handled > 0, c.handlerRuns);
    }
    service->clearFaults();
    EXPECT_EQ(send("GET", "/things/1").status, 200);
}

TEST_F(FaultsTest, ErrorAnswersReplaceTheHandlerForAsManyRequestsAsAsked)
{
    struct Case {
        const char *name;
        std::function<void()> arm;
        int status;
        // Empty stands for an answer with no content type, which the loop then also requires to
        // have no body.
        QByteArray contentType;
        std::string code; // empty: no envelope expected
    };
    const Case cases[] = {
        {"500", [this] { service->serverError(500, onRoute("GET", "/things/{id}")); }, 500,
         "application/json; charset=utf-8", "INTERNAL_ERROR"},
        {"502 empty", [this] { service->serverError(502, everywhere(), 1, false); }, 502, "", ""},
        {"html 502", [this] { service->htmlBadGateway(); }, 502, "text/html; charset=utf-8", ""},
        {"401 once", [this] { service->unauthorizedOnce(onRoute("GET", "/things/{id}")); }, 401,
         "application/json; charset=utf-8", "AUTH_INVALID_TOKEN"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        handled = 0;
        c.arm();
        const HttpResult failed = send("GET", "/things/1");
        EXPECT_EQ(failed.status, c.status);
        EXPECT_EQ(failed.header("content-type"), c.contentType);
        if (!c.code.empty()) {
            EXPECT_EQ(errorCode(failed), c.code);
        }
        if (c.contentType.isEmpty()) {
            EXPECT_TRUE(failed.body.isEmpty());
        }
        if (c.contentType.startsWith("text/html")) {
            EXPECT_TRUE(failed.body.contains("<html>"));
        }
        // The handler has not run for the failed request, so the count of 1 after the next request
        // comes from that one alone.
        EXPECT_EQ(handled, 0);
        // Each fault was armed for one request: the next one is answered normally.
        EXPECT_EQ(send("GET", "/things/1").status, 200);
        EXPECT_EQ(handled, 1);
    }
}

TEST_F(FaultsTest, RelabelledBodiesKeepTheHandlersContent)
{
    // Armed for a single request, so it is used up before the Latin-1 fault is armed and the two
    // never overlap.
    service->jsonWithoutCharset(onRoute("GET", "/things/{id}"), 1);
    const HttpResult utf8 = send("GET", "/things/1");
    EXPECT_EQ(utf8.header("content-type"), "application/json");
    EXPECT_TRUE(utf8.body.contains("café 岚驿"));

    // Latin-1 cannot hold the Chinese characters; they become "?".
    service->plainTextLatin1(onRoute("GET", "/things/{id}"), 1);
    const HttpResult latin1 = send("GET", "/things/1");
    EXPECT_EQ(latin1.header("content-type"), "text/plain");
    // In Latin-1 the é is the single byte E9, and the two Chinese characters give one question
    // mark each.
    EXPECT_TRUE(latin1.body.contains("caf\xe9 ??"));
    EXPECT_EQ(QString::fromLatin1(latin1.body).contains(QStringLiteral("café")), true);
}

TEST_F(FaultsTest, StopAndStartKeepTheSamePortAndCutOpenConnections)
{
    const auto token =
        service->accounts().issueTokens(service->accounts().createAccount("a@example.com", "password-1", "A").id);
    QWebSocket ws;
    ws.open(QUrl(service->realtimeUrl() + "?token=" + token.accessToken));
    ASSERT_TRUE(waitUntil([&] { return ws.state() == QAbstractSocket::ConnectedState; }));

    // Noted before the stop, for comparison after the restart; clients can then reconnect to the
    // address they already know.
    const quint16 port = service->port();
    service->stop();
    EXPECT_FALSE(service->isRunning());
    EXPECT_TRUE(waitUntil([&] { return ws.state() == QAbstractSocket::UnconnectedState; }));
    const HttpResult refused = send("GET", "/health");
    // A refused connection shows that the listener is really closed, which a timeout or a cut
    // connection would not.
    EXPECT_EQ(refused.error, QNetworkReply::ConnectionRefusedError);

    ASSERT_TRUE(service->start());
    EXPECT_EQ(service->port(), port);
    EXPECT_EQ(send("GET", "/health").status, 200);
}

} // namespace
} // namespace orvane::test
