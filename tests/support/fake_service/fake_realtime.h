#pragma once

#include "core/time/clock.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWebSocketProtocol>
#include <memory>
#include <optional>

#include <boost/json.hpp>
#include <functional>

class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

namespace orvane::test {

class FakeAccounts;

// One realtime connection as the fake service saw it. Records stay after the
// connection ends.
struct FakeRealtimeConnection {
    int id = 0;
    QUrl url;                     // as requested, query included
    QString token;                // the `token` query member
    std::optional<QString> since; // the `since` query member, when sent
    QString userId;               // the account of the token (empty when tokens are not checked)
    QStringList received;         // text frames from the client, in order
    bool open = true;
    // How the client closed it (when it did): its close code and reason.
    int clientCloseCode = 0;
    QString clientCloseReason;
};

// The websocket side of the fake service at <base>/realtime. Heartbeats and
// their interval run on the process-wide clock.
class FakeRealtime : public QObject {
    Q_OBJECT
public:
    FakeRealtime(FakeAccounts *accounts, QObject *parent = nullptr);
    ~FakeRealtime() override;

    // Takes over a socket whose upgrade request is still unread.
    void adopt(QTcpSocket *socket);

    const QList<FakeRealtimeConnection> &connections() const { return m_records; }
    const FakeRealtimeConnection *connection(int id) const;
    int openCount() const;
    // The id of the newest open connection, or 0.
    int latestOpenId() const;
    // Waits (running the event loop) until this many connections have been accepted in all.
    bool waitForConnections(int total, int timeoutMs = 5000);
    // Waits until the connection has received this many frames from the client.
    bool waitForFrames(int connectionId, int count, int timeoutMs = 5000);
    // Waits until the connection is closed.
    bool waitForClosed(int connectionId, int timeoutMs = 5000);

    // Sends one JSON frame; returns how many connections it went to.
    int sendToAll(const boost::json::value &frame);
    bool sendTo(int connectionId, const boost::json::value &frame);
    // Sends a text frame as given (for frames that are not JSON).
    bool sendText(int connectionId, const QString &text);
    // {"kind":"hello","latestEventId":…,"orvaneIds":[…]}; the configured values when none are given.
    bool sendHello(int connectionId, std::optional<QString> latestEventId = std::nullopt,
                   std::optional<QStringList> orvaneIds = std::nullopt);

    // Closes from the server side with a close frame.
    void drop(int connectionId, QWebSocketProtocol::CloseCode code = QWebSocketProtocol::CloseCodeGoingAway,
              const QString &reason = QString());
    // Cuts the TCP connection without a close frame.
    void abort(int connectionId);
    void abortAll();

    // Whether a hello goes out as soon as a connection opens (default true).
    void setAutoHello(bool on) { m_autoHello = on; }
    void setLatestEventId(const QString &id) { m_latestEventId = id; }
    void setHelloOrvaneIds(const QStringList &ids) { m_orvaneIds = ids; }
    // {"kind":"heartbeat"} to every open connection at this interval (default 25 s; 0 turns it off).
    void setHeartbeatInterval(qint64 ms);
    // While silent, no heartbeats go out (frames sent explicitly still do).
    void setSilent(bool silent) { m_silent = silent; }
    bool isSilent() const { return m_silent; }
    // Whether connections need a valid access token (default true).
    void setRequireValidToken(bool on) { m_requireToken = on; }
    bool requiresValidToken() const { return m_requireToken; }
    // Called after the automatic hello of a connection that asked to resume
    // (`since`): sends what the connection missed (the store replays its events).
    void setResume(std::function<void(int connectionId, const QString &since)> resume) { m_resume = std::move(resume); }

    // Frames whose kind begins with "transfer." go to every other open
    // connection of their targetUserId (and to an in-process user of that id),
    // with fromUserId set to the sender; when none is there, or no target is
    // named, the sender gets {"kind":"transfer.error","code":"TARGET_OFFLINE"}.
    // An in-process user (the development service's demo peer) receives its
    // frames through `deliver`, on a later turn of the event loop as over a socket.
    void attachLocalUser(const QString &userId, std::function<void(const boost::json::object &)> deliver);
    void detachLocalUser(const QString &userId);
    // A transfer frame sent by an in-process user.
    void relayFromLocalUser(const QString &userId, const boost::json::object &frame);

Q_SIGNALS:
    void connected(int connectionId);
    void frameReceived(int connectionId, const QString &text);
    void closed(int connectionId);

private:
    void onNewConnection();
    void beat();
    void ensureHeartbeat();
    FakeRealtimeConnection *record(int id);
    bool waitFor(const std::function<bool()> &done, int timeoutMs);
    void relayText(int connectionId, const QString &text);
    // Relays a transfer frame of `fromUserId`; the answer to the sender, when
    // it cannot be delivered, goes to `answer`. `exceptConnection` is the
    // sending connection (0 for an in-process user).
    void relay(const QString &fromUserId, boost::json::object frame, int exceptConnection,
               const std::function<void(const boost::json::object &)> &answer);
    void deliverLocal(const QString &userId, const boost::json::object &frame);

    FakeAccounts *m_accounts;
    QWebSocketServer *m_server;
    QList<FakeRealtimeConnection> m_records;
    QHash<int, QPointer<QWebSocket>> m_sockets;
    QList<QPointer<QTcpSocket>> m_handshaking;
    int m_nextId = 1;
    bool m_autoHello = true;
    QString m_latestEventId = QStringLiteral("0");
    QStringList m_orvaneIds;
    qint64 m_heartbeatMs = 25000;
    bool m_silent = false;
    bool m_requireToken = true;
    std::unique_ptr<ClockTimer> m_heartbeat;
    std::function<void(int, const QString &)> m_resume;
    QHash<QString, std::function<void(const boost::json::object &)>> m_localUsers;
};

} // namespace orvane::test
