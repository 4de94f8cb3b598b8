/*
 * Checks the HTTP layer of the fake service: a handler is registered for a method and a path
 * pattern, an incoming request is matched to it and recorded, and the answer goes back with its
 * status, headers and body. Patterns are relative to the API base, so a handler must be registered
 * before the request that needs it is sent. Most tests go through Qt's network client; those about
 * exact bytes or chunked framing write to a plain TCP socket. The recorded requests are then read
 * back from the service.
 */
#include "fake_service_fixture.h"

#include <QTcpSocket>

namespace orvane::test {
namespace {

using RoutingTest = FakeServiceTest;

// The port is known only at run time, so the expected URLs are built from the one the service
// reports. The health route answers here without the test registering it.
TEST_F(RoutingTest, ListensOnTheSecondLoopbackAddressUnderTheApiBase)
{
    EXPECT_EQ(service->host(), QStringLiteral("127.0.0.2"));
    EXPECT_NE(service->port(), 0);
    EXPECT_EQ(service->baseUrl(), QStringLiteral("http://127.0.0.2:%1/api/v1").arg(service->port()));
    EXPECT_EQ(service->realtimeUrl(), QStringLiteral("ws://127.0.0.2:%1/api/v1/realtime").arg(service->port()));

    const HttpResult health = send("GET", "/health");
    EXPECT_EQ(health.status, 200);
    EXPECT_EQ(health.json().at("data").at("status"), "ok");
}

// The pattern with {id} is registered before the literal route, so the literal one winning shows
// that registration order does not decide.
TEST_F(RoutingTest, PrefersLiteralSegmentsAndDecodesCapturedOnes)
{
    service->on("GET", "/tasks/{id}", [this](const FakeRequest &r) {
        return service->ok(boost::json::object{{"route", "one"}, {"id", r.params.value("id").toStdString()}});
    });
    service->on("GET", "/tasks/archive", [this](const FakeRequest &) {
        return service->ok(boost::json::object{{"route", "archive"}});
    });
    service->on("GET", "/tasks/{id}/items/{itemId}", [this](const FakeRequest &r) {
        return service->ok(boost::json::object{{"item", r.params.value("itemId").toStdString()}});
    });

    EXPECT_EQ(send("GET", "/tasks/archive").json().at("data").at("route"), "archive");
    // The path is split into segments before they are decoded. The encoded slash therefore stays
    // inside one segment, and the handler receives "a/b c" instead of the request missing the
    // route.
    const auto one = send("GET", "/tasks/a%2Fb%20c").json().at("data");
    EXPECT_EQ(one.at("route"), "one");
    EXPECT_EQ(one.at("id"), "a/b c");
    EXPECT_EQ(send("GET", "/tasks/7/items/9").json().at("data").at("item"), "9");

    // A later registration replaces the handler of the same route.
    service->on("GET", "/tasks/archive", [this](const FakeRequest &) {
        return service->ok(boost::json::object{{"route", "archive-2"}});
    });
    EXPECT_EQ(send("GET", "/tasks/archive").json().at("data").at("route"), "archive-2");
}

// Three ways to miss all give the same 404 and envelope, including a known path with another
// method, which does not get a 405.
TEST_F(RoutingTest, UnknownRoutesAnswer404WithAnErrorEnvelope)
{
    struct Case {
        QByteArray method;
        QString url;
    };
    const Case cases[] = {
        {"GET", service->baseUrl() + "/nothing/here"},
        {"POST", service->baseUrl() + "/health"},                                   // known path, other method
        {"GET", QStringLiteral("http://127.0.0.2:%1/health").arg(service->port())}, // outside the base
    };
    // Builds the request from a full URL, since one of the cases lies outside the API base.
    for (const auto &c : cases) {
        QNetworkRequest request{QUrl(c.url)};
        const HttpResult r = finish(nam.sendCustomRequest(request, c.method));
        EXPECT_EQ(r.status, 404) << c.url.toStdString();
        const auto body = r.json();
        EXPECT_EQ(body.at("error").at("code"), "NOT_FOUND");
        // The wording is left free; only its presence as a string is fixed.
        EXPECT_TRUE(body.at("error").at("message").is_string());
        EXPECT_TRUE(body.at("requestId").is_string());
    }
}

// Success and error answers draw their ids from one sequence, so a log can be put in order
// whatever the outcomes were.
TEST_F(RoutingTest, EnvelopesCarryIncreasingRequestIds)
{
    service->on("POST", "/things", [this](const FakeRequest &) {
        return service->ok(boost::json::object{{"n", 1}}, 201);
    });
    service->on("DELETE", "/things/{id}", [this](const FakeRequest &) {
        // The object passed last comes back as error.details.
        return service->error(409, "TASK_VERSION_CONFLICT", "stale", boost::json::object{{"currentVersion", 3}});
    });

    const HttpResult created = send("POST", "/things", "{}");
    EXPECT_EQ(created.status, 201);
    EXPECT_EQ(created.header("content-type"), "application/json; charset=utf-8");
    const auto first = created.json().as_object();
    EXPECT_EQ(first.at("data").at("n"), 1);
    const std::string firstId(first.at("requestId").as_string());
    // The id is sent twice, in the body and as a header, and the two must match.
    EXPECT_EQ(created.header("x-request-id").toStdString(), firstId);

    const HttpResult conflict = send("DELETE", "/things/1");
    EXPECT_EQ(conflict.status, 409);
    const auto second = conflict.json();
    EXPECT_EQ(second.at("error").at("code"), "TASK_VERSION_CONFLICT");
    EXPECT_EQ(second.at("error").at("details").at("currentVersion"), 3);
    // With a start position of 0, rfind can match only at the beginning, so this tests the prefix.
    EXPECT_EQ(firstId.rfind("req-", 0), 0u);
    // Cutting four characters drops "req-" and leaves the number. If the first id were req-7, the
    // second would have to be req-8.
    EXPECT_EQ(std::stoi(std::string(second.at("requestId").as_string()).substr(4)), std::stoi(firstId.substr(4)) + 1);
}

// A request is kept both raw and parsed: target is what was sent, while path, query and params are
// derived from it.
TEST_F(RoutingTest, RecordsEveryRequestInArrivalOrder)
{
    service->on("PATCH", "/orvanes/{id}", [this](const FakeRequest &) { return service->noContent(); });

    // The key b appears twice with a between, and one value is percent-encoded, to test order,
    // repeats and decoding together.
    const HttpResult a = send("GET", "/health?b=2&a=%E4%BD%A0%20x&b=3");
    const HttpResult b = send("PATCH", "/orvanes/42", R"({"name":"岚驿"})", {{"X-Custom-Header", "Yes"}});
    EXPECT_EQ(b.status, 204);

    ASSERT_EQ(service->requests().size(), 2);
    const FakeRequest &get = service->requests()[0];
    EXPECT_EQ(get.index, 0);
    EXPECT_EQ(get.method, "GET");
    EXPECT_EQ(get.path, "/health");
    // Keeps the API base, the query and the encoding as sent, where path has none of them.
    EXPECT_EQ(get.target, "/api/v1/health?b=2&a=%E4%BD%A0%20x&b=3");
    // A list of pairs, because a map would lose the second b and the order.
    const QList<QPair<QString, QString>> query{{"b", "2"}, {"a", QStringLiteral("你 x")}, {"b", "3"}};
    EXPECT_EQ(get.query, query);

    const FakeRequest &patch = service->requests()[1];
    EXPECT_EQ(patch.index, 1);
    EXPECT_EQ(patch.params.value("id"), "42");
    EXPECT_EQ(patch.body, QByteArray(R"({"name":"岚驿"})"));
    // Header names are stored in lower case, as the loop below checks for the whole request, while
    // the value keeps its capital.
    EXPECT_EQ(patch.header("x-custom-header"), "Yes");
    for (const auto &h : patch.headers)
        EXPECT_EQ(h.first, h.first.toLower());

    // The count accepts the route pattern as well as the concrete path, and a method given as
    // second argument narrows it.
    EXPECT_EQ(service->requestCount("/orvanes/{id}"), 1);
    EXPECT_EQ(service->requestCount("/orvanes/42", "PATCH"), 1);
    EXPECT_EQ(service->requestCount("/orvanes/42", "GET"), 0);
    EXPECT_EQ(service->requestsTo("/health").size(), 1);
    ASSERT_TRUE(service->lastRequest().has_value());
    EXPECT_EQ(service->lastRequest()->index, 1);
}

// start() returns before an answer is there, so both requests can be on their way when the wait
// begins.
TEST_F(RoutingTest, WaitingForRequestsRunsTheEventLoopUntilTheyArriveOrTheDeadline)
{
    QNetworkReply *r1 = start("GET", "/health");
    QNetworkReply *r2 = start("GET", "/health");
    EXPECT_TRUE(service->waitForRequests(2, 5000, "/health"));
    // No third request was sent, so this runs into its 200 ms deadline and returns false.
    EXPECT_FALSE(service->waitForRequests(3, 200, "/health"));
    finish(r1);
    finish(r2);
}

// The head goes out exactly as the handler wrote it, and a kept-alive
// connection carries the next request.
TEST_F(RoutingTest, WritesExactlyTheHandlersHeadersOnAKeptAliveConnection)
{
    // The header name in mixed case must go out unchanged, although names of incoming requests are
    // lowered when recorded.
    service->on("GET", "/raw", [](const FakeRequest &) {
        FakeResponse r = FakeResponse::text(200, "application/json", "{\"data\":1}");
        return r.withHeader("X-Mixed-Case", "v");
    });
    QTcpSocket socket;
    socket.connectToHost(service->host(), service->port());
    ASSERT_TRUE(socket.waitForConnected(3000));
    const QByteArray request = "GET /api/v1/raw HTTP/1.1\r\nHost: x\r\n\r\n";
    // The body {"data":1} is 10 bytes long; the service adds that length after the handler's own
    // headers.
    const QByteArray expected = "HTTP/1.1 200 OK\r\ncontent-type: application/json\r\nX-Mixed-Case: v\r\n"
                                "content-length: 10\r\n\r\n{\"data\":1}";
    for (int i = 0; i < 2; ++i) {
        socket.write(request);
        QByteArray got;
        // The answer may arrive in pieces, so they are collected. Waiting for at least the
        // expected size, not for equality, lets surplus bytes show up in the comparison.
        ASSERT_TRUE(waitUntil([&] {
            got += socket.readAll();
            return got.size() >= expected.size();
        }));
        EXPECT_EQ(got, expected);
    }
    ASSERT_EQ(service->requests().size(), 2);
    // The same connection id on both requests proves that the second one did not come over a new
    // connection.
    EXPECT_EQ(service->requests()[0].connectionId, service->requests()[1].connectionId);
}

// The service has to join a body sent in chunks before the handler sees it.
TEST_F(RoutingTest, ReadsChunkedBodies)
{
    service->on("POST", "/echo", [](const FakeRequest &r) { return FakeResponse::text(200, "text/plain", r.body); });
    QTcpSocket socket;
    socket.connectToHost(service->host(), service->port());
    ASSERT_TRUE(socket.waitForConnected(3000));
    // Chunks of 5 and 7 bytes make "hello, world". The extension after the second size must be
    // skipped, and the chunk of size 0 ends the body.
    socket.write("POST /api/v1/echo HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
                 "5\r\nhello\r\n7;ext=1\r\n, world\r\n0\r\n\r\n");
    QByteArray got;
    ASSERT_TRUE(waitUntil([&] {
        got += socket.readAll();
        return got.endsWith("hello, world");
    }));
    // The recorded body holds the joined text without the chunk sizes.
    EXPECT_EQ(service->requests().at(0).body, "hello, world");
}

} // namespace
} // namespace orvane::test
