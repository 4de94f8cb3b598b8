#pragma once

// What the controller tests share: an in-process relay in place of the
// realtime service (it hands each message to the user named in targetUserId,
// adding fromUserId, on a later turn of the event loop as a socket would),
// an in-memory WebRTC backend, and a raw HTTP reader that can stall.

#include "core/providers/provider_container.h"
#include "core/realtime/realtime_events.h"
#include "core/time/clock.h"
#include "features/transfer/api/transfer_controller.h"
#include "features/transfer/api/transfer_peers.h"
#include "features/transfer/data/realtime_transfer_signals.h"
#include "features/transfer/domain/transfer_engine.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <boost/json.hpp>
#include <map>
#include <memory>
#include <vector>

namespace orvane::transfer::harness {

inline QString str(const boost::json::object &o, const char *key)
{
    const auto *v = o.if_contains(key);
    return v && v->is_string() ? QString::fromUtf8(v->as_string().data(), int(v->as_string().size())) : QString();
}

class Relay;

class RelayPort final : public TransferSignalPort {
public:
    RelayPort(Relay *relay, QString userId) : m_relay(relay), userId(std::move(userId)) {}
    bool send(const boost::json::object &message) override;
    EventSubscription subscribe(std::function<void(const TransferSignalEnvelope &)> onSignal) override
    {
        m_listener = std::move(onSignal);
        const int generation = ++m_generation;
        return EventSubscription([this, generation] {
            if (generation == m_generation)
                m_listener = nullptr;
        });
    }
    // Hands a message to this side's controller now, as the service would.
    void deliver(boost::json::object message, std::optional<QString> fromUserId)
    {
        TransferSignalEnvelope envelope;
        envelope.kind = str(message, "kind");
        envelope.transferId = str(message, "transferId");
        if (fromUserId)
            message["fromUserId"] = fromUserId->toStdString();
        envelope.fromUserId = fromUserId;
        envelope.raw = std::move(message);
        if (m_listener && !envelope.transferId.isEmpty())
            m_listener(envelope);
    }
    // What this side sent, with the clock's time of each send.
    std::vector<boost::json::object> sent;
    std::vector<qint64> sentAtMs;
    std::vector<boost::json::object> sentOf(const QString &kind) const
    {
        std::vector<boost::json::object> out;
        for (const auto &m : sent)
            if (str(m, "kind") == kind)
                out.push_back(m);
        return out;
    }
    bool connected = true;
    // Where its messages are handed over (its controller's thread); the
    // relay's own thread when unset.
    QPointer<QObject> context;

private:
    Relay *m_relay;
    std::function<void(const TransferSignalEnvelope &)> m_listener;
    int m_generation = 0;

public:
    const QString userId;
};

class Relay : public QObject {
public:
    // Real time a message takes through the service (0: the next turn of
    // the event loop).
    int delayMs = 0;
    std::shared_ptr<RelayPort> port(const QString &userId)
    {
        auto p = std::make_shared<RelayPort>(this, userId);
        m_ports[userId] = p;
        return p;
    }
    void route(const QString &from, const boost::json::object &message)
    {
        const QString target = str(message, "targetUserId");
        auto it = m_ports.find(target);
        if (it == m_ports.end())
            return;
        std::weak_ptr<RelayPort> weak = it->second;
        auto p = weak.lock();
        QObject *context = p && p->context ? p->context.data() : this;
        auto deliver = [weak, from, message] {
            if (auto port = weak.lock())
                port->deliver(message, from);
        };
        if (delayMs > 0)
            QTimer::singleShot(delayMs, context, deliver);
        else
            QMetaObject::invokeMethod(context, deliver, Qt::QueuedConnection);
    }

private:
    std::map<QString, std::weak_ptr<RelayPort>> m_ports;
};

inline bool RelayPort::send(const boost::json::object &message)
{
    sent.push_back(message);
    sentAtMs.push_back(Clock::instance().monotonicMs());
    if (!connected)
        return false;
    m_relay->route(userId, message);
    return true;
}

// An engine that only records what the controller asks of it.
class FakeEngine final : public WebRtcTransferEngine {
public:
    explicit FakeEngine(TransferEngineParams p) : params(std::move(p)) {}
    QCoro::Task<> startAsSender() override
    {
        ++sendStarts;
        params.onStatus(TransferStatus::Connecting, std::nullopt, std::nullopt);
        co_return;
    }
    QCoro::Task<> startAsReceiver() override
    {
        ++receiveStarts;
        params.onStatus(TransferStatus::Connecting, std::nullopt, std::nullopt);
        co_return;
    }
    void handleRemoteSignal(const QString &kind, const boost::json::object &payload) override
    {
        remoteSignals.emplace_back(kind, payload);
    }
    QCoro::Task<> cancel() override
    {
        cancelled = true;
        params.onStatus(TransferStatus::Cancelled, std::nullopt, std::nullopt);
        co_return;
    }
    QCoro::Task<> dispose() override
    {
        disposed = true;
        co_return;
    }

    TransferEngineParams params;
    int sendStarts = 0;
    int receiveStarts = 0;
    bool cancelled = false;
    bool disposed = false;
    std::vector<std::pair<QString, boost::json::object>> remoteSignals;
};

class FakeBackend final : public TransferWebRtcBackend {
public:
    QCoro::Task<IceServersBundle> fetchIceServers() override
    {
        ++iceFetches;
        co_return IceServersBundle{};
    }
    std::shared_ptr<WebRtcTransferEngine> createEngine(TransferEngineParams params) override
    {
        auto engine = std::make_shared<FakeEngine>(std::move(params));
        engines.push_back(engine);
        return engine;
    }
    int iceFetches = 0;
    std::vector<std::shared_ptr<FakeEngine>> engines;
};

inline TransferControllerDeps loopbackDeps(std::shared_ptr<TransferSignalPort> port,
                                           std::shared_ptr<TransferWebRtcBackend> webRtc = unavailableWebRtcBackend())
{
    TransferControllerDeps deps;
    deps.signalPort = std::move(port);
    deps.webRtc = std::move(webRtc);
    deps.localAddresses = [] { return QStringList{QStringLiteral("127.0.0.1")}; };
    return deps;
}

// A GET of a drop URL over a bare socket that reads only as far as told, so
// that a response can be held in the middle of its body.
class HeldDownload {
public:
    explicit HeldDownload(const QString &url)
    {
        const QUrl u(url);
        socket.setReadBufferSize(64 * 1024);
        QObject::connect(&socket, &QTcpSocket::disconnected, [this] { closed = true; });
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] {
            if (reading)
                drain();
        });
        socket.connectToHost(u.host(), quint16(u.port()));
        const QByteArray request = "GET " + u.path(QUrl::FullyEncoded).toUtf8() + "?" +
                                   u.query(QUrl::FullyEncoded).toUtf8() + " HTTP/1.1\r\nHost: " + u.host().toUtf8() +
                                   "\r\nConnection: close\r\n\r\n";
        socket.write(request);
    }
    // Reads everything that comes from now on.
    void readAll()
    {
        reading = true;
        socket.setReadBufferSize(0);
        drain();
    }
    void drain()
    {
        const QByteArray chunk = socket.readAll();
        received += chunk.size();
    }
    // Bytes that arrived, the response head included.
    qint64 received = 0;
    bool closed = false;
    bool reading = false;
    QTcpSocket socket;
};

} // namespace orvane::transfer::harness

#include "support/run_until.h"

#include <QTcpServer>

namespace orvane::transfer::harness {

// The status of a HEAD of the URL; -1 when nothing answers.
inline int headStatus(const QString &url)
{
    const QUrl u(url);
    QTcpSocket socket;
    socket.connectToHost(u.host(), quint16(u.port()));
    QByteArray answer;
    bool gone = false;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { answer += socket.readAll(); });
    QObject::connect(&socket, &QTcpSocket::disconnected, [&] { gone = true; });
    QObject::connect(&socket, &QTcpSocket::errorOccurred, [&] { gone = true; });
    QObject::connect(&socket, &QTcpSocket::connected, [&] {
        socket.write("HEAD " + u.path(QUrl::FullyEncoded).toUtf8() + "?" + u.query(QUrl::FullyEncoded).toUtf8() +
                     " HTTP/1.1\r\nHost: " + u.host().toUtf8() + "\r\n\r\n");
    });
    orvane::test::waitUntil([&] { return gone || answer.contains("\r\n\r\n"); }, 5000);
    if (!answer.startsWith("HTTP/1.1 "))
        return -1;
    return answer.mid(9, 3).toInt();
}

// A loopback port nothing listens on.
inline quint16 closedLoopbackPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

inline QString dropUrl(quint16 port, const QString &id)
{
    return QStringLiteral("http://127.0.0.1:%1/drop/%2?token=%3").arg(port).arg(id, QString(32, u'a'));
}

inline QString hexId(char fill)
{
    return QString(24, QChar::fromLatin1(fill));
}

inline boost::json::object inviteBody(const QString &id, const QString &target, QStringList urls, qint64 size = 1024)
{
    boost::json::array list;
    for (const QString &u : urls)
        list.emplace_back(u.toStdString());
    return boost::json::object{{"kind", "transfer.invite"},
                               {"transferId", id.toStdString()},
                               {"targetUserId", target.toStdString()},
                               {"fileName", "report.pdf"},
                               {"fileSize", size},
                               {"sha256", std::string(64, 'b')},
                               {"localUrls", std::move(list)},
                               {"capabilities", boost::json::array{"lan", "webrtc"}}};
}

inline boost::json::object peerBody(const char *kind, const QString &id, const QString &target)
{
    return boost::json::object{
        {"kind", kind}, {"transferId", id.toStdString()}, {"targetUserId", target.toStdString()}};
}

// The local network's clients as a test sets them, in place of discovery
// (which the tests of the sheet and the peers never start). Installed before
// the container first reads the peers.
class FixedLanPeers final : public LanPeersController {
public:
    explicit FixedLanPeers(std::shared_ptr<QList<LanPeer>> feed) : m_feed(std::move(feed)) {}
    QList<LanPeer> build(Ref &) override { return *m_feed; }
    void publish(QList<LanPeer> peers) { setState(std::move(peers)); }

private:
    std::shared_ptr<QList<LanPeer>> m_feed;
};

class LanPeersFeed {
public:
    explicit LanPeersFeed(ProviderContainer &container) : m_container(container)
    {
        container.override(lanPeersProvider, [feed = m_feed] { return std::make_unique<FixedLanPeers>(feed); });
    }
    void set(QList<LanPeer> peers)
    {
        *m_feed = peers;
        static_cast<FixedLanPeers *>(m_container.notifier(lanPeersProvider))->publish(std::move(peers));
    }

private:
    ProviderContainer &m_container;
    std::shared_ptr<QList<LanPeer>> m_feed = std::make_shared<QList<LanPeer>>();
};

} // namespace orvane::transfer::harness
