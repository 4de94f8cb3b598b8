/*
 * Runs the real sockets behind the channel names and answers connect, send and close. It keeps one
 * current socket; m_socket, m_socketId, m_ended and m_closeHandshake describe that one and are set
 * anew by openSocket(). Socket signals become event maps that emitEvent() passes to every
 * registered sink, marked with the connection id. An end reaches the sinks through reportEnd()
 * only, at most once for each socket, whereas dropSocket() removes a socket silently.
 */
#include "core/realtime/native_web_socket_host.h"

#include "core/diagnostics/uncaught.h"
#include "core/platform/platform_channels.h"
#include "core/realtime/native_web_socket_channel.h"
#include "core/time/clock.h"

#include <QNetworkProxy>
#include <QTimer>
#include <QWebSocket>
#include <vector>

namespace orvane {

namespace {

QString methodChannel()
{
    return QString::fromLatin1(NativeWebSocketChannel::methodChannel);
}
QString eventChannel()
{
    return QString::fromLatin1(NativeWebSocketChannel::eventChannel);
}
// The connection id a listener passes is its key: 7 becomes "7". Channels that overlap for a while
// thus keep separate entries, and one that cancels removes only its own.
QString listenerKey(const QVariant &arguments)
{
    return arguments.toString();
}

} // namespace

NativeWebSocketHost::NativeWebSocketHost(ChannelRegistry &registry, QObject *parent)
    : QObject(parent), m_registry(registry)
{
    // This handler holds a bare pointer to the host, so the destructor has to remove it.
    m_registry.setMethodHandler(methodChannel(), [this](QString method, QVariantMap args) {
        return handle(std::move(method), std::move(args));
    });
    // A subscription keeps its handler and may end after this host has gone.
    StreamHandler stream;
    QPointer<NativeWebSocketHost> self(this);
    stream.onListen = [self](const QVariant &arguments, EventSink *sink) {
        if (self)
            self->m_sinks[listenerKey(arguments)] = sink;
    };
    stream.onCancel = [self](const QVariant &arguments) {
        if (self)
            self->m_sinks.erase(listenerKey(arguments));
    };
    m_registry.setStreamHandler(eventChannel(), std::move(stream));
}

NativeWebSocketHost::~NativeWebSocketHost()
{
    // The handlers go first, so no request can open a socket during the teardown.
    m_registry.removeMethodHandler(methodChannel());
    m_registry.removeStreamHandler(eventChannel());
    m_sinks.clear();
    dropSocket();
}

// Arguments are taken by value, because a coroutine may outlive the caller's variables. Exceptions
// thrown here reach the caller through the task.
QCoro::Task<QVariant> NativeWebSocketHost::handle(QString method, QVariantMap args)
{
    if (method == QLatin1String("connect")) {
        const QVariant urlArg = args.value(QStringLiteral("url"));
        const QUrl url(urlArg.toString(), QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        // The type is tested as well, since toString() would also turn other values into text. A
        // relative address, one without a host or one with the scheme "http" is refused before the
        // current socket is touched.
        if (urlArg.typeId() != QMetaType::QString || !url.isValid() || url.host().isEmpty() ||
            (scheme != QLatin1String("ws") && scheme != QLatin1String("wss")))
            throw PlatformException(QStringLiteral("INVALID_URL"), QStringLiteral("WebSocket 地址无效"));
        // Channel ids count up from 1 and these from 2^62 + 1, so the two ranges do not meet in
        // practice.
        static quint64 ownIds = quint64(1) << 62; // for callers that bring no id
        const quint64 id = args.contains(QStringLiteral("connectionId"))
                               ? args.value(QStringLiteral("connectionId")).toULongLong()
                               : ++ownIds;
        co_return openSocket(url, id, args.value(QStringLiteral("bypassProxy")).toBool());
    }
    if (method == QLatin1String("send")) {
        const QVariant text = args.value(QStringLiteral("text"));
        if (text.typeId() != QMetaType::QString)
            throw PlatformException(QStringLiteral("INVALID_ARGUMENT"), QStringLiteral("text 必须是字符串"));
        // A text for a replaced or unconnected socket is answered with false; only a wrong
        // argument type throws.
        if (!m_socket || !matches(args) || m_socket->state() != QAbstractSocket::ConnectedState)
            co_return false;
        m_socket->sendTextMessage(text.toString());
        co_return true;
    }
    if (method == QLatin1String("close")) {
        // Closing a replaced or already ended connection changes nothing and is still answered
        // with true.
        if (m_socket && matches(args) && !m_ended)
            closeSocket();
        co_return true;
    }
    notImplemented(methodChannel(), method);
}

bool NativeWebSocketHost::matches(const QVariantMap &args) const
{
    const auto it = args.constFind(QStringLiteral("connectionId"));
    // A request without an id is taken to mean the current socket.
    return it == args.constEnd() || it->toULongLong() == m_socketId;
}

bool NativeWebSocketHost::openSocket(const QUrl &url, quint64 id, bool bypassProxy)
{
    dropSocket();
    auto *socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    if (bypassProxy)
        socket->setProxy(QNetworkProxy::NoProxy);
    m_socket = socket;
    // Id and flags are set before the signals are connected, so the handlers compare with the new
    // connection.
    m_socketId = id;
    m_ended = false;
    m_closeHandshake = false;

    // Signals are connected with this host as context, so dropSocket() can
    // cut a replaced socket off in one call.
    connect(socket, &QWebSocket::connected, this, [this, id] {
        emitEvent({{QStringLiteral("type"), QStringLiteral("open")}}, id);
    });
    connect(socket, &QWebSocket::textMessageReceived, this, [this, id](const QString &text) {
        emitEvent({{QStringLiteral("type"), QStringLiteral("message")}, {QStringLiteral("text"), text}}, id);
    });
    // A close handshake (from either side) is what gives the end a code and a reason.
    connect(socket, &QWebSocket::aboutToClose, this, [this, id] {
        if (id == m_socketId)
            m_closeHandshake = true;
    });
    // m_closeHandshake is read when the signal fires, not when it is connected, so it tells
    // whether aboutToClose came first.
    connect(socket, &QWebSocket::disconnected, this, [this, socket, id] { reportEnd(socket, id, m_closeHandshake); });
    connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            [this, socket, id](QAbstractSocket::SocketError) {
                emitEvent({{QStringLiteral("type"), QStringLiteral("error")},
                           {QStringLiteral("message"), socket->errorString()}},
                          id);
                // A socket that fails before it is connected ends without a
                // disconnected() signal; report its end once the failure has settled.
                QPointer<QWebSocket> guard(socket);
                // By the next turn disconnected() may have reported the end, or another connect
                // may have replaced the socket. The conditions cover both, and the guard is null
                // once the socket is deleted.
                QTimer::singleShot(0, this, [this, guard, id] {
                    if (guard && guard == m_socket && id == m_socketId && !m_ended &&
                        guard->state() == QAbstractSocket::UnconnectedState)
                        reportEnd(guard, id, false);
                });
            });
    // Opened last, when every handler is in place.
    socket->open(url);
    return true;
}

// The caller has checked that there is a current socket that has not ended.
void NativeWebSocketHost::closeSocket()
{
    QWebSocket *socket = m_socket;
    const quint64 id = m_socketId;
    if (socket->state() != QAbstractSocket::ConnectedState) {
        // Not open yet: nothing to shake hands with.
        reportEnd(socket, id, false);
        // reportEnd() has cut the signals and only scheduled the deletion, so the pointer is still
        // valid and the abort reports nothing more.
        socket->abort();
        return;
    }
    socket->close();
    // A peer that never answers the close frame does not keep the socket.
    if (!m_closeTimer)
        m_closeTimer = Clock::instance().createTimer();
    m_closeTimer->setSingleShot(true);
    QPointer<QWebSocket> guard(socket);
    // The one timer is used again for later closes, each with its own callback. If connection 4 is
    // closing and 5 opens meanwhile, the id no longer matches and socket 5 is left alone.
    m_closeTimer->setCallback([this, guard, id] {
        if (guard && guard == m_socket && id == m_socketId && !m_ended) {
            QWebSocket *s = guard;
            // Reported before the abort, so the end goes out with the handshake state known now
            // and the abort cannot report it again.
            reportEnd(s, id, m_closeHandshake);
            s->abort();
        }
    });
    m_closeTimer->start(closeTimeoutMs);
}

void NativeWebSocketHost::reportEnd(QWebSocket *socket, quint64 id, bool withCloseFrame)
{
    // Several paths may notice the same end: the signal, the zero timer, the close timer and
    // closeSocket(). The first one through sets m_ended and the others return here.
    if (socket != m_socket || id != m_socketId || m_ended)
        return;
    m_ended = true;
    QVariantMap event{{QStringLiteral("type"), QStringLiteral("closed")}};
    // Without a close frame from either side there is no code to report.
    if (withCloseFrame) {
        event.insert(QStringLiteral("code"), int(socket->closeCode()));
        event.insert(QStringLiteral("reason"), socket->closeReason());
    } else {
        event.insert(QStringLiteral("code"), QVariant());
        event.insert(QStringLiteral("reason"), QVariant());
    }
    QObject::disconnect(socket, nullptr, this, nullptr);
    // Cleared before the event goes out, because a listener may connect again while it is told;
    // the new socket must not be overwritten afterwards. Deletion is deferred since this may run
    // inside one of the socket's own signals.
    m_socket = nullptr;
    socket->deleteLater();
    emitEvent(std::move(event), id);
}

void NativeWebSocketHost::dropSocket()
{
    // A close timer still running belongs to the socket that is being dropped.
    if (m_closeTimer)
        m_closeTimer->stop();
    QWebSocket *socket = m_socket;
    m_socket = nullptr;
    if (!socket)
        return;
    // Nothing of the old socket is reported any more.
    QObject::disconnect(socket, nullptr, this, nullptr);
    // Aborted after the disconnect, so its disconnected() signal does not come back as a "closed"
    // event.
    socket->abort();
    socket->deleteLater();
}

void NativeWebSocketHost::emitEvent(QVariantMap event, quint64 id)
{
    // Each sink gets every event; the id is what lets a channel ignore those of another
    // connection.
    event.insert(QStringLiteral("connectionId"), id);
    const QVariant value(event);
    // A listener may subscribe or cancel while it is told.
    std::vector<QString> keys;
    keys.reserve(m_sinks.size());
    for (const auto &[key, sink] : m_sinks)
        keys.push_back(key);
    for (const QString &key : keys) {
        // Looked up again for each key: a sink removed by an earlier listener is skipped, and one
        // added under a new key waits for the next event.
        const auto it = m_sinks.find(key);
        if (it == m_sinks.end())
            continue;
        // Called from the socket's signals: nothing may escape into Qt's event loop.
        try {
            it->second->success(value);
        } catch (...) {
            // Caught for each sink separately, so one that throws does not keep the event from the
            // rest.
            reportUncaughtAsyncError(std::current_exception());
        }
    }
}

} // namespace orvane
