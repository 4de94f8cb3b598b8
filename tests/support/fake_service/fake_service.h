#pragma once

#include "support/fake_service/fake_accounts.h"
#include "support/fake_service/fake_http.h"
#include "support/fake_service/fake_realtime.h"
#include "support/fake_service/fake_store.h"
#include "support/fake_service/route_pattern.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QTcpServer;

namespace orvane::test {

class HttpConnection;

struct FakeServiceOptions {
    // A loopback address the client accepts; 127.0.0.1 is used only when this one cannot be bound.
    QString host = QStringLiteral("127.0.0.2");
    quint16 port = 0; // 0: an ephemeral port, kept across stop() and start()
    int accessTokenLifetimeSeconds = 900;
    bool startNow = true;
};

// The Orvane service as a real HTTP/1.1 + websocket server on loopback.
//
// - Everything lives below `baseUrl()` (http://127.0.0.2:<port>/api/v1); the
//   realtime websocket is `<base>/realtime` on the same port.
// - Every request is recorded in arrival order. Answers come from handlers
//   registered per method and path pattern ("/tasks/{id}"); unknown routes get
//   404 with a NOT_FOUND envelope. The /auth resource and /health are there
//   from the start (see routes/), and a test may replace any of them.
// - A handler may throw a FakeResponse (requireUser() does) to answer early.
// - Delays, heartbeats and token expiry run on the process-wide Clock: with a
//   ManualClock installed, delayed answers go out when the test advances it.
//   Declare the ManualClock before the FakeService so that it outlives it.
class FakeService : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<FakeResponse(const FakeRequest &)>;

    explicit FakeService(FakeServiceOptions options = FakeServiceOptions(), QObject *parent = nullptr);
    ~FakeService() override;

    // Listening. stop() also cuts every open connection, websockets included;
    // start() listens again on the same address and port.
    bool start();
    void stop();
    bool isRunning() const;
    QString host() const { return m_host; }
    quint16 port() const { return m_port; }
    QString baseUrl() const;     // http://<host>:<port>/api/v1
    QString realtimeUrl() const; // ws://<host>:<port>/api/v1/realtime
    static QString basePath() { return QStringLiteral("/api/v1"); }

    // Routes. A later registration of the same method and pattern replaces the
    // earlier one; among matching patterns the one with more literal segments
    // wins, then the later one.
    void on(const QByteArray &method, const QString &pattern, Handler handler);
    void removeRoute(const QByteArray &method, const QString &pattern);
    // The handler registered for exactly this method and pattern, or an empty one.
    Handler handler(const QByteArray &method, const QString &pattern) const;

    // Envelopes. Every answer made here carries the next request id "req-N"
    // (also in the x-request-id header).
    QString nextRequestId();
    FakeResponse ok(const boost::json::value &data, int status = 200);
    FakeResponse error(int status, const QString &code, const QString &message,
                       const boost::json::value &details = nullptr);
    FakeResponse noContent();

    // Authentication for handlers: the account of the request's bearer token,
    // or a thrown 401 AUTH_INVALID_TOKEN answer.
    const FakeAccount &requireUser(const FakeRequest &request);
    // The body as a JSON object, or a thrown 400 VALIDATION_FAILED answer.
    boost::json::object requireJsonObject(const FakeRequest &request);

    // Recording. pathOrPattern is below the base, exact or with {name} segments; empty means any.
    const QList<FakeRequest> &requests() const { return m_requests; }
    QList<FakeRequest> requestsTo(const QString &pathOrPattern, const QByteArray &method = {}) const;
    int requestCount(const QString &pathOrPattern = {}, const QByteArray &method = {}) const;
    // The newest matching request, or nothing.
    std::optional<FakeRequest> lastRequest(const QString &pathOrPattern = {}, const QByteArray &method = {}) const;
    // Runs the event loop until `count` matching requests have arrived, or the deadline (real time) passes.
    bool waitForRequests(int count, int timeoutMs = 5000, const QString &pathOrPattern = {},
                         const QByteArray &method = {});
    void clearRequests();

    // Faults. A fault applies to the requests its scope matches, at most `times`
    // of them (-1: until cleared); the newest matching fault of each sort wins.
    // A delay combines with any other fault.
    void addFault(const FaultScope &scope, const Fault &fault);
    void delayResponses(qint64 ms, const FaultScope &scope = everywhere(), int times = -1);
    // Closes the connection without answering; the handler does not run.
    // QNetworkAccessManager sends a request again, once, when its connection
    // closes before any byte of the answer, so a client on it notices a drop
    // only when two requests in a row are dropped: hence the default of every
    // request until cleared.
    void dropConnection(const FaultScope &scope = everywhere(), int times = -1);
    // The handler runs; its answer is cut after half of the body.
    void dropMidBody(const FaultScope &scope = everywhere(), int times = 1);
    // A 5xx answer, with an INTERNAL_ERROR envelope or an empty body; the handler does not run.
    void serverError(int status = 500, const FaultScope &scope = everywhere(), int times = 1, bool withEnvelope = true);
    // A 502 text/html page, as a proxy in front of the service would give.
    void htmlBadGateway(const FaultScope &scope = everywhere(), int times = 1);
    // The handler's answer with "content-type: application/json" and no charset (bytes stay UTF-8).
    void jsonWithoutCharset(const FaultScope &scope = everywhere(), int times = -1);
    // The handler's answer re-encoded as Latin-1 with "content-type: text/plain".
    void plainTextLatin1(const FaultScope &scope = everywhere(), int times = -1);
    // The next matching request gets 401 AUTH_INVALID_TOKEN; later ones are answered normally.
    void unauthorizedOnce(const FaultScope &scope = everywhere());
    void clearFaults();

    FakeAccounts &accounts() { return m_accounts; }
    FakeRealtime &realtime() { return *m_realtime; }
    // Spaces, tasks, blueprints, schedules and tokens (empty at first; the
    // standalone service seeds the demo data).
    FakeStore &store() { return *m_store; }

    // Called with every request after it is answered (the standalone service logs with it).
    void setAnswerObserver(std::function<void(const FakeRequest &, int status)> observer)
    {
        m_observer = std::move(observer);
    }

Q_SIGNALS:
    void requestReceived(int index);

private:
    struct Route {
        QByteArray method;
        RoutePattern pattern;
        Handler handler;
        quint64 order = 0;
    };
    struct ActiveFault {
        FaultScope scope;
        RoutePattern pattern;
        Fault fault;
        quint64 order = 0;
    };

    void onNewConnection();
    void onRequest(HttpConnection *connection, const QByteArray &method, const QByteArray &target, HeaderList headers,
                   QByteArray body, bool upgrade);
    const Route *findRoute(const FakeRequest &request, QHash<QString, QString> *params) const;
    FakeResponse dispatch(const Route *route, const FakeRequest &request);
    FakeResponse faultResponse(const Fault &fault);
    std::optional<Fault> takeFault(const FakeRequest &request, bool delay);
    void answer(HttpConnection *connection, const FakeRequest &request, const FakeResponse &response, bool partial);
    void later(HttpConnection *connection, qint64 delayMs, std::function<void()> fn);
    void acceptUpgrade(HttpConnection *connection);
    bool matches(const FakeRequest &request, const QString &pathOrPattern, const QByteArray &method) const;

    FakeServiceOptions m_options;
    QString m_host;
    quint16 m_port = 0;
    bool m_everStarted = false;
    QTcpServer *m_server = nullptr;
    FakeAccounts m_accounts;
    FakeRealtime *m_realtime = nullptr;
    std::unique_ptr<FakeStore> m_store;
    QHash<int, QPointer<HttpConnection>> m_connections;
    int m_nextConnectionId = 1;
    QList<Route> m_routes;
    QList<ActiveFault> m_faults;
    quint64 m_order = 0;
    QList<FakeRequest> m_requests;
    int m_nextRequestIndex = 0;
    int m_nextRequestId = 1;
    std::function<void(const FakeRequest &, int)> m_observer;
};

} // namespace orvane::test
