/*
 * Runs the websocket end of the fake service: it takes over TCP sockets, completes their
 * handshakes and keeps a record of every connection, including closed ones. Records and live
 * sockets are held apart and joined by connection id, so tests can still inspect a connection
 * after its socket has gone. Incoming text is recorded, announced by a signal and, for transfer
 * frames, relayed to the target user's connections or to a user attached within the process. The
 * wait functions spin a local event loop that those same signals wake.
 */
#include "support/fake_service/fake_realtime.h"

#include "support/fake_service/fake_accounts.h"

#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

namespace orvane::test {

FakeRealtime::FakeRealtime(FakeAccounts *accounts, QObject *parent)
    : QObject(parent), m_accounts(accounts),
      m_server(new QWebSocketServer(QStringLiteral("orvane-fake-service"), QWebSocketServer::NonSecureMode, this))
{
    connect(m_server, &QWebSocketServer::newConnection, this, &FakeRealtime::onNewConnection);
}

// The heartbeat goes first so that no beat falls into the teardown. abortAll() also cuts the live
// sockets' signals, which keeps their handlers from running on a half-destroyed object.
FakeRealtime::~FakeRealtime()
{
    m_heartbeat.reset();
    abortAll();
    // Websockets go before the TCP sockets under them; closed ones may still await deleteLater.
    qDeleteAll(findChildren<QWebSocket *>(QString(), Qt::FindDirectChildrenOnly));
}

// The socket is noted before the handshake starts, so that abortAll() also reaches a client that
// never completes it. Entries whose sockets have been destroyed are purged here, at the next
// adoption.
void FakeRealtime::adopt(QTcpSocket *socket)
{
    socket->setParent(this);
    m_handshaking.removeIf([](const QPointer<QTcpSocket> &p) { return p.isNull(); });
    m_handshaking.append(socket);
    m_server->handleConnection(socket);
}

void FakeRealtime::onNewConnection()
{
    while (m_server->hasPendingConnections()) {
        QWebSocket *ws = m_server->nextPendingConnection();
        if (!ws)
            continue;
        ws->setParent(this);
        FakeRealtimeConnection rec;
        rec.id = m_nextId++;
        rec.url = ws->requestUrl();
        const QUrlQuery query(rec.url);
        rec.token = query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
        if (query.hasQueryItem(QStringLiteral("since")))
            rec.since = query.queryItemValue(QStringLiteral("since"), QUrl::FullyDecoded);
        // A token that belongs to no account does not refuse the connection; it only leaves userId
        // empty, and such a connection cannot relay transfer frames.
        if (const FakeAccount *user = m_accounts->userForAccessToken(rec.token))
            rec.userId = user->id;
        // The handlers below capture the id and look the record up each time, because a later
        // connection can make the list move its records.
        const int id = rec.id;
        m_records.append(rec);
        m_sockets.insert(id, ws);

        connect(ws, &QWebSocket::textMessageReceived, this, [this, id](const QString &text) {
            if (auto *r = record(id))
                r->received.append(text);
            Q_EMIT frameReceived(id, text);
            relayText(id, text);
        });
        connect(ws, &QWebSocket::disconnected, this, [this, id, ws] {
            if (auto *r = record(id)) {
                // The close code and reason are kept only when the client ended the connection.
                // drop() and abort() clear the open flag beforehand, so their own closing is not
                // recorded as the client's.
                if (r->open) {
                    r->open = false;
                    r->clientCloseCode = int(ws->closeCode());
                    r->clientCloseReason = ws->closeReason();
                }
            }
            m_sockets.remove(id);
            ws->deleteLater();
            Q_EMIT closed(id);
        });
        ensureHeartbeat();
        Q_EMIT connected(id);
        // The hello precedes the resumption, so a client that reconnects with "since" sees the
        // hello before any events it missed. Without the automatic hello, the resume callback is
        // not called either.
        if (m_autoHello) {
            sendHello(id);
            if (rec.since && m_resume)
                m_resume(id, *rec.since);
        }
    }
}

FakeRealtimeConnection *FakeRealtime::record(int id)
{
    for (auto &r : m_records) {
        if (r.id == id)
            return &r;
    }
    return nullptr;
}

// The pointer is into the record list and holds only until the next connection is added. An
// unknown id gives null.
const FakeRealtimeConnection *FakeRealtime::connection(int id) const
{
    return const_cast<FakeRealtime *>(this)->record(id);
}

int FakeRealtime::openCount() const
{
    int n = 0;
    for (const auto &r : m_records)
        n += r.open ? 1 : 0;
    return n;
}

// Records are appended with rising ids, so the first open one from the back is the newest. 0 means
// that none is open.
int FakeRealtime::latestOpenId() const
{
    for (auto it = m_records.crbegin(); it != m_records.crend(); ++it) {
        if (it->open)
            return it->id;
    }
    return 0;
}

// The condition is tested before the deadline, so one that comes true just as time runs out still
// counts. It is tested again only after a connection, a frame, a close or the timeout; a change
// that raises none of these signals does not wake the loop.
bool FakeRealtime::waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(timeoutMs);
    while (!done()) {
        if (!deadline.isActive())
            return false;
        QEventLoop loop;
        connect(this, &FakeRealtime::connected, &loop, &QEventLoop::quit);
        connect(this, &FakeRealtime::frameReceived, &loop, &QEventLoop::quit);
        connect(this, &FakeRealtime::closed, &loop, &QEventLoop::quit);
        connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// The total includes connections that have closed since: after one connection and one reconnect it
// is 2.
bool FakeRealtime::waitForConnections(int total, int timeoutMs)
{
    return waitFor([&] { return m_records.size() >= total; }, timeoutMs);
}

// Counts the frames since the connection was opened, not since this call. An unknown id runs into
// the timeout.
bool FakeRealtime::waitForFrames(int connectionId, int count, int timeoutMs)
{
    return waitFor(
        [&] {
            const auto *r = connection(connectionId);
            return r && r->received.size() >= count;
        },
        timeoutMs);
}

// drop() and abort() mark the record closed at once, so a wait after either returns without
// waiting for the client's side.
bool FakeRealtime::waitForClosed(int connectionId, int timeoutMs)
{
    return waitFor(
        [&] {
            const auto *r = connection(connectionId);
            return r && !r->open;
        },
        timeoutMs);
}

// True means the text was handed to a connected socket, not that the client has read it.
bool FakeRealtime::sendText(int connectionId, const QString &text)
{
    QWebSocket *ws = m_sockets.value(connectionId);
    if (!ws || ws->state() != QAbstractSocket::ConnectedState)
        return false;
    ws->sendTextMessage(text);
    ws->flush();
    return true;
}

bool FakeRealtime::sendTo(int connectionId, const boost::json::value &frame)
{
    return sendText(connectionId, QString::fromStdString(boost::json::serialize(frame)));
}

int FakeRealtime::sendToAll(const boost::json::value &frame)
{
    const QString text = QString::fromStdString(boost::json::serialize(frame));
    int sent = 0;
    for (const auto &r : std::as_const(m_records)) {
        if (r.open && sendText(r.id, text))
            ++sent;
    }
    return sent;
}

// An argument that is given replaces the configured value even when it is empty: an empty list
// sends no ids, while nullopt sends the stored ones.
bool FakeRealtime::sendHello(int connectionId, std::optional<QString> latestEventId,
                             std::optional<QStringList> orvaneIds)
{
    boost::json::array ids;
    for (const QString &id : orvaneIds.value_or(m_orvaneIds))
        ids.emplace_back(id.toStdString());
    boost::json::object hello;
    hello["kind"] = "hello";
    hello["latestEventId"] = latestEventId.value_or(m_latestEventId).toStdString();
    hello["orvaneIds"] = std::move(ids);
    return sendTo(connectionId, hello);
}

void FakeRealtime::drop(int connectionId, QWebSocketProtocol::CloseCode code, const QString &reason)
{
    QWebSocket *ws = m_sockets.value(connectionId);
    if (!ws)
        return;
    if (auto *r = record(connectionId))
        r->open = false;
    ws->close(code, reason);
}

void FakeRealtime::abort(int connectionId)
{
    QWebSocket *ws = m_sockets.value(connectionId);
    if (!ws)
        return;
    if (auto *r = record(connectionId))
        r->open = false;
    ws->abort();
}

// Unlike abort(), this disconnects the handlers first, so closed() is not emitted for these
// connections; the bookkeeping they would do is done here instead.
void FakeRealtime::abortAll()
{
    // Works on a copy of the ids because the loop takes entries out of the hash.
    const QList<int> ids = m_sockets.keys();
    for (int id : ids) {
        QWebSocket *ws = m_sockets.take(id);
        if (auto *r = record(id))
            r->open = false;
        if (ws) {
            // Possibly inside one of its own signals: it goes through the event loop
            // (or with this object, whichever comes first).
            ws->disconnect(this);
            ws->abort();
            ws->deleteLater();
        }
    }
    for (const auto &s : std::as_const(m_handshaking)) {
        if (s)
            s->abort();
    }
}

// The text search is a cheap filter that spares parsing other frames; relay() then checks the kind
// itself. Invalid JSON and values that are not objects are ignored without an answer.
void FakeRealtime::relayText(int connectionId, const QString &text)
{
    const FakeRealtimeConnection *from = connection(connectionId);
    if (!from || from->userId.isEmpty() || !text.contains(QLatin1String("transfer.")))
        return;
    boost::system::error_code ec;
    boost::json::value value = boost::json::parse(text.toStdString(), ec);
    if (ec || !value.is_object())
        return;
    const QString userId = from->userId;
    relay(userId, std::move(value.as_object()), connectionId,
          [this, connectionId](const boost::json::object &answer) { sendTo(connectionId, answer); });
}

// Delivers a transfer frame to all of the target's open connections except the sending one, so a
// user can transfer between two of their own devices. The sender is answered only when nobody was
// reached.
void FakeRealtime::relay(const QString &fromUserId, boost::json::object frame, int exceptConnection,
                         const std::function<void(const boost::json::object &)> &answer)
{
    const auto *kind = frame.if_contains("kind");
    if (!kind || !kind->is_string() || !kind->as_string().starts_with("transfer."))
        return;
    // Overwrites any sender the client put into the frame, so the receiver sees the account behind
    // the connection.
    frame["fromUserId"] = fromUserId.toStdString();
    const auto *target = frame.if_contains("targetUserId");
    const QString targetId = target && target->is_string()
                                 ? QString::fromUtf8(target->as_string().data(), qsizetype(target->as_string().size()))
                                 : QString();
    int delivered = 0;
    if (!targetId.isEmpty()) {
        const QString text = QString::fromStdString(boost::json::serialize(frame));
        for (const auto &r : std::as_const(m_records)) {
            if (r.open && r.id != exceptConnection && r.userId == targetId && sendText(r.id, text))
                ++delivered;
        }
        if (m_localUsers.contains(targetId) && targetId != fromUserId) {
            deliverLocal(targetId, frame);
            ++delivered;
        }
    }
    if (delivered > 0)
        return;
    // A frame without a targetUserId ends here too. The transferId is copied back so that the
    // sender can match the error to its transfer.
    boost::json::object error{{"kind", "transfer.error"}, {"code", "TARGET_OFFLINE"}};
    if (const auto *id = frame.if_contains("transferId"); id && id->is_string())
        error["transferId"] = *id;
    answer(error);
}

void FakeRealtime::attachLocalUser(const QString &userId, std::function<void(const boost::json::object &)> deliver)
{
    m_localUsers.insert(userId, std::move(deliver));
}

void FakeRealtime::detachLocalUser(const QString &userId)
{
    m_localUsers.remove(userId);
}

void FakeRealtime::relayFromLocalUser(const QString &userId, const boost::json::object &frame)
{
    relay(userId, frame, 0, [this, userId](const boost::json::object &answer) { deliverLocal(userId, answer); });
}

// Queued, so the callback runs after the current relay has returned and may itself send frames
// without nesting. The frame is captured by value because the caller's object may be gone by then.
void FakeRealtime::deliverLocal(const QString &userId, const boost::json::object &frame)
{
    QMetaObject::invokeMethod(
        this,
        [this, userId, frame] {
            // Looked up again: the user may have gone meanwhile.
            const auto deliver = m_localUsers.value(userId);
            if (deliver)
                deliver(frame);
        },
        Qt::QueuedConnection);
}

// Discards the running timer so that the new interval applies at once. With no connection open,
// the next one starts it; zero or less turns heartbeats off.
void FakeRealtime::setHeartbeatInterval(qint64 ms)
{
    m_heartbeatMs = ms;
    m_heartbeat.reset();
    if (openCount() > 0)
        ensureHeartbeat();
}

void FakeRealtime::ensureHeartbeat()
{
    // A timer of a test clock that has gone since is inactive for good: make a new one.
    if ((m_heartbeat && m_heartbeat->isActive()) || m_heartbeatMs <= 0)
        return;
    m_heartbeat = Clock::instance().createTimer();
    m_heartbeat->setSingleShot(false);
    m_heartbeat->setCallback([this] { beat(); });
    m_heartbeat->start(m_heartbeatMs);
}

// Silence skips the sending but leaves the timer running, so heartbeats resume at the next tick
// once it ends.
void FakeRealtime::beat()
{
    if (m_silent)
        return;
    sendToAll(boost::json::object{{"kind", "heartbeat"}});
}

} // namespace orvane::test
