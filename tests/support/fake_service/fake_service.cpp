/*
 * Answers HTTP requests and websocket upgrades on loopback from a table of handlers, with faults
 * laid over the answers on demand. A connection hands its parsed request to onRequest(), which
 * records it, looks for a route, takes at most one delay and one other fault, and then sends an
 * answer, drops the connection or passes the socket to the realtime part. Routes and faults share
 * the counter m_order, by which the newer of two equal matches wins. Delays are applied at the
 * sending end through later(), so a handler has already run while its answer is still waiting.
 */
#include "support/fake_service/fake_service.h"

#include "support/fake_service/http_connection.h"
#include "support/fake_service/routes/route_families.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTimer>
#include <QUrlQuery>

namespace orvane::test {

namespace {
const QString kDefaultHost = QStringLiteral("127.0.0.2");

const char *kBadGatewayPage = "<!DOCTYPE html>\n<html><head><title>502 Bad Gateway</title></head>\n"
                              "<body><center><h1>502 Bad Gateway</h1></center><hr><center>nginx</center></body>"
                              "</html>\n";

// An empty `wanted` stands for any method. Case is ignored, so a fault or a query given as "get"
// matches GET.
bool methodMatches(const QByteArray &wanted, const QByteArray &method)
{
    return wanted.isEmpty() || wanted.compare(method, Qt::CaseInsensitive) == 0;
}
} // namespace

// m_host and m_port are read from m_options, not from the moved-from parameter, which relies on
// m_options being declared before them in the class.
FakeService::FakeService(FakeServiceOptions options, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_host(m_options.host), m_port(m_options.port)
{
    m_accounts.setAccessTokenLifetime(m_options.accessTokenLifetimeSeconds);
    // The order matters: the realtime part needs the accounts, and the store needs both. The
    // resume callback uses m_store, which exists by the time it is installed.
    m_realtime = new FakeRealtime(&m_accounts, this);
    m_store = std::make_unique<FakeStore>(&m_accounts, m_realtime);
    m_realtime->setResume([this](int connectionId, const QString &since) { m_store->replayTo(connectionId, since); });
    // Routes are in place before start(), so the first request to arrive already finds them.
    installDefaultRoutes(*this);
    if (m_options.startNow)
        start();
}

FakeService::~FakeService()
{
    // Listening ends first, so that no new connection comes in while the existing ones are taken
    // down.
    if (m_server)
        m_server->close();
    // Websockets first (they sit on TCP sockets), then the HTTP connections.
    delete m_realtime;
    m_realtime = nullptr;
    // A connection that has already been destroyed leaves a null QPointer, which delete accepts.
    for (const auto &c : std::as_const(m_connections))
        delete c.data();
    m_connections.clear();
}

bool FakeService::start()
{
    if (isRunning())
        return true;
    // The server object is made once and kept across stop(), so newConnection is connected a
    // single time however often the service is restarted.
    if (!m_server) {
        m_server = new QTcpServer(this);
        connect(m_server, &QTcpServer::newConnection, this, &FakeService::onNewConnection);
    }
    bool listening = m_server->listen(QHostAddress(m_host), m_port);
    // The fallback is limited to the time before the first successful start. After that, clients
    // may hold the base URL, and a restart on another address would leave them behind; a failed
    // restart returns false instead.
    if (!listening && !m_everStarted && m_host == kDefaultHost) {
        qWarning("fake service: cannot listen on %s (%s); using 127.0.0.1", qPrintable(m_host),
                 qPrintable(m_server->errorString()));
        m_host = QStringLiteral("127.0.0.1");
        listening = m_server->listen(QHostAddress(m_host), m_port);
    }
    if (!listening) {
        qWarning("fake service: cannot listen on %s:%u (%s)", qPrintable(m_host), unsigned(m_port),
                 qPrintable(m_server->errorString()));
        return false;
    }
    // Replaces a requested port 0 by the one the system gave. If that was 50123, a later start()
    // asks for 50123 again and the earlier URLs stay valid.
    m_port = m_server->serverPort();
    m_everStarted = true;
    return true;
}

void FakeService::stop()
{
    if (m_server)
        m_server->close();
    // The connection objects may be on the call stack (a handler can stop the
    // service), so they go through the event loop; the service owns them meanwhile.
    for (const auto &c : std::as_const(m_connections)) {
        if (c) {
            c->abort();
            c->deleteLater();
        }
    }
    m_connections.clear();
    // Upgraded sockets left m_connections in acceptUpgrade(), so the loop above does not reach
    // them.
    m_realtime->abortAll();
}

// False as well before the first start(), when there is no server object yet.
bool FakeService::isRunning() const
{
    return m_server && m_server->isListening();
}

QString FakeService::baseUrl() const
{
    // Meaningful once start() has succeeded: with an ephemeral port requested, the URL carries
    // port 0 until then.
    return QStringLiteral("http://%1:%2%3").arg(m_host).arg(m_port).arg(basePath());
}

QString FakeService::realtimeUrl() const
{
    return QStringLiteral("ws://%1:%2%3/realtime").arg(m_host).arg(m_port).arg(basePath());
}

void FakeService::onNewConnection()
{
    // One newConnection signal can stand for several waiting sockets, so the queue is emptied each
    // time.
    while (m_server->hasPendingConnections()) {
        QTcpSocket *socket = m_server->nextPendingConnection();
        // Ids count up and are not given out again, so a late `closed` signal cannot remove a
        // newer connection from the table.
        const int id = m_nextConnectionId++;
        auto *connection = new HttpConnection(
            socket, id,
            [this](HttpConnection *c, HttpConnection::Head head) {
                // Headers and body are moved out of the parsed head, while method and target go by
                // reference and stay valid for the length of this call.
                onRequest(c, head.method, head.target, std::move(head.headers), std::move(head.body), head.isUpgrade);
            },
            this);
        m_connections.insert(id, connection);
        // The object is still running its own code when it reports `closed`, so it is deleted from
        // the event loop and not here.
        connect(connection, &HttpConnection::closed, this, [this, connection](int cid) {
            m_connections.remove(cid);
            connection->deleteLater();
        });
    }
}

// ---- routes -------------------------------------------------------------

void FakeService::on(const QByteArray &method, const QString &pattern, Handler handler)
{
    // Patterns are compared as text. Registering "/tasks/{id}" twice leaves one route, but
    // "/tasks/{key}" beside it is a second one, and the tie between them goes to the later.
    // Methods are stored in upper case, so "get" and "GET" name the same route.
    removeRoute(method, pattern);
    m_routes.append({method.toUpper(), RoutePattern(pattern), std::move(handler), ++m_order});
}

void FakeService::removeRoute(const QByteArray &method, const QString &pattern)
{
    const QByteArray upper = method.toUpper();
    m_routes.removeIf([&](const Route &r) { return r.method == upper && r.pattern.text() == pattern; });
}

// Returns a copy, which stays usable after the route is replaced. A test can thus fetch a handler,
// register its own in its place and call the first from within it.
FakeService::Handler FakeService::handler(const QByteArray &method, const QString &pattern) const
{
    const QByteArray upper = method.toUpper();
    for (const Route &r : m_routes)
        if (r.method == upper && r.pattern.text() == pattern)
            return r.handler;
    return {};
}

// The result points into m_routes, so it is valid only until on() or removeRoute() changes the
// list. Requests outside the base path match no route, and `params` is left as it was when nothing
// matches.
const FakeService::Route *FakeService::findRoute(const FakeRequest &request, QHash<QString, QString> *params) const
{
    if (!request.belowBase)
        return nullptr;
    const Route *best = nullptr;
    QHash<QString, QString> bestParams;
    for (const Route &r : m_routes) {
        QHash<QString, QString> captured;
        if (r.method != request.method || !r.pattern.match(request.path, &captured))
            continue;
        // For GET /tasks/recent, "/tasks/recent" has two literal segments and "/tasks/{id}" has
        // one, so the first wins whichever was registered earlier. The order counts only between
        // equals.
        if (!best || r.pattern.literalCount() > best->pattern.literalCount() ||
            (r.pattern.literalCount() == best->pattern.literalCount() && r.order > best->order)) {
            best = &r;
            bestParams = std::move(captured);
        }
    }
    if (best && params)
        *params = std::move(bestParams);
    return best;
}

// A null route gives the 404 envelope, which onRequest() also uses for upgrades on a wrong path.
FakeResponse FakeService::dispatch(const Route *route, const FakeRequest &request)
{
    if (!route) {
        return error(404, QStringLiteral("NOT_FOUND"),
                     QStringLiteral("Cannot %1 %2").arg(QString::fromLatin1(request.method), request.path));
    }
    try {
        // A thrown FakeResponse becomes the answer unchanged; this is how requireUser() and
        // requireJsonObject() end a handler early. A std::exception becomes a 500 with its text as
        // the message. Exceptions of other types pass through.
        return route->handler(request);
    } catch (const FakeResponse &early) {
        return early;
    } catch (const std::exception &e) {
        qWarning("fake service: handler of %s %s failed: %s", request.method.constData(), qPrintable(request.path),
                 e.what());
        return error(500, QStringLiteral("INTERNAL_ERROR"), QString::fromUtf8(e.what()));
    }
}

// ---- envelopes ----------------------------------------------------------

QString FakeService::nextRequestId()
{
    return QStringLiteral("req-%1").arg(m_nextRequestId++);
}

FakeResponse FakeService::ok(const boost::json::value &data, int status)
{
    // Taken once, so that the body and the header carry the same id.
    const QString id = nextRequestId();
    boost::json::object body;
    body["data"] = data;
    body["requestId"] = id.toStdString();
    return FakeResponse::json(status, body).withHeader("x-request-id", id.toUtf8());
}

FakeResponse FakeService::error(int status, const QString &code, const QString &message,
                                const boost::json::value &details)
{
    const QString id = nextRequestId();
    boost::json::object err;
    err["code"] = code.toStdString();
    err["message"] = message.toStdString();
    // Null details leave the key out of the envelope altogether; they are not sent as a JSON null.
    if (!details.is_null())
        err["details"] = details;
    boost::json::object body;
    body["requestId"] = id.toStdString();
    body["error"] = std::move(err);
    return FakeResponse::json(status, body).withHeader("x-request-id", id.toUtf8());
}

// A 204 has no body, so the id travels in the header alone, but it still uses up a number.
FakeResponse FakeService::noContent()
{
    return FakeResponse::empty(204).withHeader("x-request-id", nextRequestId().toUtf8());
}

// Meant for code run by dispatch(), which turns the thrown answer into the response.
const FakeAccount &FakeService::requireUser(const FakeRequest &request)
{
    const FakeAccount *user = m_accounts.userForAccessToken(request.bearerToken());
    if (!user)
        throw error(401, QStringLiteral("AUTH_INVALID_TOKEN"), QStringLiteral("Access token is invalid or expired"));
    return *user;
}

boost::json::object FakeService::requireJsonObject(const FakeRequest &request)
{
    // Having no JSON value and having one of another type, such as an array, get the same 400.
    std::optional<boost::json::value> body = request.json();
    if (!body || !body->is_object())
        throw error(400, QStringLiteral("VALIDATION_FAILED"), QStringLiteral("Request body must be a JSON object"));
    // The object is moved out of the local optional, which saves a deep copy of the body.
    return std::move(body->as_object());
}

// ---- recording ----------------------------------------------------------

bool FakeService::matches(const FakeRequest &request, const QString &pathOrPattern, const QByteArray &method) const
{
    if (!methodMatches(method, request.method))
        return false;
    // Without a path, requests outside the base count too. With one, only those below the base can
    // match.
    if (pathOrPattern.isEmpty())
        return true;
    return request.belowBase && RoutePattern(pathOrPattern).match(request.path);
}

// Returns copies in arrival order, so the result outlives a clearRequests().
QList<FakeRequest> FakeService::requestsTo(const QString &pathOrPattern, const QByteArray &method) const
{
    QList<FakeRequest> out;
    for (const auto &r : m_requests) {
        if (matches(r, pathOrPattern, method))
            out.append(r);
    }
    return out;
}

int FakeService::requestCount(const QString &pathOrPattern, const QByteArray &method) const
{
    int n = 0;
    for (const auto &r : m_requests)
        n += matches(r, pathOrPattern, method) ? 1 : 0;
    return n;
}

std::optional<FakeRequest> FakeService::lastRequest(const QString &pathOrPattern, const QByteArray &method) const
{
    for (auto it = m_requests.crbegin(); it != m_requests.crend(); ++it) {
        if (matches(*it, pathOrPattern, method))
            return *it;
    }
    return std::nullopt;
}

// Counts all recorded matches, not just those arriving during the call. With two already recorded,
// waiting for two returns true at once; to wait for new ones, call clearRequests() first or raise
// the count.
bool FakeService::waitForRequests(int count, int timeoutMs, const QString &pathOrPattern, const QByteArray &method)
{
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(timeoutMs);
    while (requestCount(pathOrPattern, method) < count) {
        // The count is looked at once more after the deadline has fired and before this test, so a
        // request that came in just in time is still honoured.
        if (!deadline.isActive())
            return false;
        // Any request wakes the loop, matching or not, and the outer condition decides whether to
        // go on. A fresh loop for each round takes its connections with it when it goes out of
        // scope.
        QEventLoop loop;
        connect(this, &FakeService::requestReceived, &loop, &QEventLoop::quit);
        connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void FakeService::clearRequests()
{
    m_requests.clear();
}

// ---- faults -------------------------------------------------------------

void FakeService::addFault(const FaultScope &scope, const Fault &fault)
{
    // A stored fault with a count of 0 would never be counted down by takeFault() and would act
    // without end, so it is turned away here.
    if (fault.times == 0)
        return;
    m_faults.append({scope, RoutePattern(scope.pattern), fault, ++m_order});
}

void FakeService::delayResponses(qint64 ms, const FaultScope &scope, int times)
{
    Fault f;
    f.kind = FaultKind::Delay;
    f.delayMs = ms;
    f.times = times;
    addFault(scope, f);
}

void FakeService::dropConnection(const FaultScope &scope, int times)
{
    addFault(scope, {FaultKind::Drop, 0, 0, false, times});
}

void FakeService::dropMidBody(const FaultScope &scope, int times)
{
    addFault(scope, {FaultKind::DropMidBody, 0, 0, false, times});
}

void FakeService::serverError(int status, const FaultScope &scope, int times, bool withEnvelope)
{
    // The values are, in order: kind, delay, status, envelope and times. The other one-line fault
    // methods fill the same places.
    addFault(scope, {FaultKind::ServerError, 0, status, withEnvelope, times});
}

void FakeService::htmlBadGateway(const FaultScope &scope, int times)
{
    addFault(scope, {FaultKind::HtmlBadGateway, 0, 502, false, times});
}

void FakeService::jsonWithoutCharset(const FaultScope &scope, int times)
{
    addFault(scope, {FaultKind::JsonWithoutCharset, 0, 0, false, times});
}

void FakeService::plainTextLatin1(const FaultScope &scope, int times)
{
    addFault(scope, {FaultKind::PlainLatin1, 0, 0, false, times});
}

void FakeService::unauthorizedOnce(const FaultScope &scope)
{
    // A count of 1 lets the client's retry through, for instance after it has refreshed its token.
    addFault(scope, {FaultKind::Unauthorized, 0, 401, true, 1});
}

void FakeService::clearFaults()
{
    m_faults.clear();
}

// `delay` picks the sort of fault to look for: delays only, or everything but delays. The newest
// match is taken and one use of it is spent, so calling this twice for the same request and sort
// would use up two.
std::optional<Fault> FakeService::takeFault(const FakeRequest &request, bool delay)
{
    qsizetype chosen = -1;
    for (qsizetype i = 0; i < m_faults.size(); ++i) {
        const ActiveFault &f = m_faults[i];
        if ((f.fault.kind == FaultKind::Delay) != delay || !methodMatches(f.scope.method, request.method))
            continue;
        // An empty pattern matches requests outside the base as well; any other pattern matches
        // only below it.
        if (!f.scope.pattern.isEmpty() && !(request.belowBase && f.pattern.match(request.path)))
            continue;
        if (chosen < 0 || f.order > m_faults[chosen].order)
            chosen = i;
    }
    if (chosen < 0)
        return std::nullopt;
    // Copied before the entry may be removed from the list.
    const Fault fault = m_faults[chosen].fault;
    // A count of 2 goes to 1 and the fault stays; the next use brings it to 0 and removes it. A
    // count of -1 is not touched, so the fault stays until clearFaults().
    if (m_faults[chosen].fault.times > 0 && --m_faults[chosen].fault.times == 0)
        m_faults.removeAt(chosen);
    return fault;
}

// onRequest() calls this for the three kinds that replace the handler's answer; it carries out the
// other kinds itself, so they have no case of their own here.
FakeResponse FakeService::faultResponse(const Fault &fault)
{
    switch (fault.kind) {
    case FaultKind::ServerError:
        if (!fault.withEnvelope)
            return FakeResponse::empty(fault.status);
        return error(fault.status,
                     fault.status == 503 ? QStringLiteral("DEPENDENCY_UNAVAILABLE") : QStringLiteral("INTERNAL_ERROR"),
                     QStringLiteral("Internal server error"));
    case FaultKind::HtmlBadGateway:
        return FakeResponse::text(502, "text/html; charset=utf-8", kBadGatewayPage);
    case FaultKind::Unauthorized:
        return error(401, QStringLiteral("AUTH_INVALID_TOKEN"), QStringLiteral("Access token is invalid or expired"));
    default:
        return FakeResponse::empty(500);
    }
}

// ---- handling -----------------------------------------------------------

void FakeService::onRequest(HttpConnection *connection, const QByteArray &method, const QByteArray &target,
                            HeaderList headers, QByteArray body, bool upgrade)
{
    FakeRequest request;
    // Keeps counting across clearRequests(), so after a clear the index is no longer a position in
    // requests().
    request.index = m_nextRequestIndex++;
    request.connectionId = connection->id();
    request.method = method;
    request.target = QString::fromUtf8(target);
    // Splits at the first question mark: "/api/v1/tasks?limit=5" gives the path "/tasks" once the
    // base is cut off, and the raw query "limit=5".
    const qsizetype q = target.indexOf('?');
    const QString rawPath = QString::fromUtf8(q < 0 ? target : target.left(q));
    request.rawQuery = q < 0 ? QByteArray() : target.mid(q + 1);
    // The slash is part of the test so that "/api/v10/tasks" is not taken to be below "/api/v1".
    // The base on its own is accepted and becomes "/".
    if (rawPath == basePath() || rawPath.startsWith(basePath() + u'/')) {
        request.belowBase = true;
        request.path = rawPath.mid(basePath().size());
        if (request.path.isEmpty())
            request.path = QStringLiteral("/");
    } else {
        request.path = rawPath;
    }
    if (!request.rawQuery.isEmpty()) {
        QUrlQuery query;
        query.setQuery(QString::fromUtf8(request.rawQuery));
        request.query = query.queryItems(QUrl::FullyDecoded);
    }
    request.headers = std::move(headers);
    request.body = std::move(body);

    // Looked up before the request is recorded, so that the recorded copy holds the captured
    // parameters too. Upgrades do not go through the route table.
    const Route *route = upgrade ? nullptr : findRoute(request, &request.params);
    // Recorded before the signal, because waitForRequests() counts again when the signal wakes it.
    m_requests.append(request);
    Q_EMIT requestReceived(request.index);

    // Faults are taken after the signal, so a directly connected slot can still add one for this
    // very request. Two separate calls let a delay combine with another fault. An upgrade spends a
    // matching fault even if its kind, such as DropMidBody, has no effect there.
    const std::optional<Fault> delayFault = takeFault(request, true);
    const std::optional<Fault> fault = takeFault(request, false);
    const qint64 delay = delayFault ? delayFault->delayMs : 0;

    if (upgrade) {
        if (fault && fault->kind == FaultKind::Drop) {
            later(connection, delay, [connection] { connection->closeWithoutAnswer(); });
            return;
        }
        std::optional<FakeResponse> refusal;
        if (fault && (fault->kind == FaultKind::ServerError || fault->kind == FaultKind::HtmlBadGateway ||
                      fault->kind == FaultKind::Unauthorized)) {
            // Faults are looked at before path and token, so an upgrade that would be accepted can
            // be refused as well.
            refusal = faultResponse(*fault);
        } else if (!request.belowBase || request.path != QStringLiteral("/realtime")) {
            refusal = dispatch(nullptr, request);
        } else if (m_realtime->requiresValidToken() &&
                   !m_accounts.userForAccessToken(request.queryValue(QStringLiteral("token")).value_or(QString()))) {
            // For an upgrade the token is read from the query, not through bearerToken().
            refusal =
                error(401, QStringLiteral("AUTH_INVALID_TOKEN"), QStringLiteral("Access token is invalid or expired"));
        }
        if (refusal) {
            refusal->delayMs += delay;
            answer(connection, request, *refusal, false);
            return;
        }
        // The request is captured by value, since the local one is gone by the time a delay has
        // passed.
        later(connection, delay, [this, connection, request] {
            if (m_observer)
                m_observer(request, 101);
            acceptUpgrade(connection);
        });
        return;
    }

    if (fault && fault->kind == FaultKind::Drop) {
        later(connection, delay, [this, connection, request] {
            if (m_observer)
                m_observer(request, 0);
            // No answer goes out, which the observer sees as status 0.
            connection->closeWithoutAnswer();
        });
        return;
    }
    FakeResponse response;
    bool partial = false;
    if (fault && (fault->kind == FaultKind::ServerError || fault->kind == FaultKind::HtmlBadGateway ||
                  fault->kind == FaultKind::Unauthorized)) {
        response = faultResponse(*fault);
    } else {
        // The handler runs in full for the remaining faults, so its effects stand even when the
        // client gets a cut or altered answer.
        response = dispatch(route, request);
        if (fault && fault->kind == FaultKind::DropMidBody) {
            partial = true;
        } else if (fault && fault->kind == FaultKind::JsonWithoutCharset) {
            response.setHeader("content-type", "application/json");
        } else if (fault && fault->kind == FaultKind::PlainLatin1) {
            // Only characters within Latin-1 survive this: "é" shrinks from two bytes to one,
            // while Chinese text is lost.
            response.body = QString::fromUtf8(response.body).toLatin1();
            response.setHeader("content-type", "text/plain");
        }
    }
    // Adds to a delay the handler set itself: 200 ms from the handler and 300 ms from a fault make
    // 500 ms.
    response.delayMs += delay;
    answer(connection, request, response, partial);
}

// Without a delay, `fn` runs inside this call and so still within the connection's own callback.
// Code reached from here must therefore not delete the connection directly.
void FakeService::later(HttpConnection *connection, qint64 delayMs, std::function<void()> fn)
{
    if (delayMs > 0)
        connection->after(delayMs, std::move(fn));
    else
        fn();
}

void FakeService::answer(HttpConnection *connection, const FakeRequest &request, const FakeResponse &response,
                         bool partial)
{
    // Request and response are copied into the closure, because the caller's objects may be gone
    // when a delay ends. The observer is looked up at that time too, so one set in the meantime is
    // the one called.
    later(connection, response.delayMs, [this, connection, request, response, partial] {
        if (m_observer)
            m_observer(request, response.status);
        if (partial)
            connection->respondPartiallyAndClose(response);
        else
            connection->respond(response);
    });
}

void FakeService::acceptUpgrade(HttpConnection *connection)
{
    // The socket is taken out before the connection is given up for deletion, so that it can live
    // on with the realtime part. If there is none to take, the upgrade ends here quietly.
    QTcpSocket *socket = connection->takeSocket();
    m_connections.remove(connection->id());
    connection->deleteLater();
    if (socket)
        m_realtime->adopt(socket);
}

} // namespace orvane::test
