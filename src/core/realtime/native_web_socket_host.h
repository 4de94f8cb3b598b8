#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QWebSocket>
#include <map>
#include <memory>

#include <qcoro/qcorotask.h>

namespace orvane {

class ChannelRegistry;
class ClockTimer;
class EventSink;

// The native side of "orvane/native_ws" and "orvane/native_ws/events", on
// QWebSocket. It holds one socket at a time: connect replaces any socket it
// holds (the old one is cut off first, so none of its late signals is
// reported). Each event carries the connectionId given with connect, and
// send and close that name another connection do nothing.
//
//   connect {url, connectionId, bypassProxy?} -> true; bypassProxy: a direct
//           connection (QNetworkProxy::NoProxy)
//   send    {text, connectionId?}            -> whether the frame went out
//   close   {connectionId?}                  -> true
//   events  {type: "open"} | {type: "message", text} |
//           {type: "closed", code, reason} | {type: "error", message}
//
// Every socket's end is reported with one "closed" event, also when it never
// opened. Install one per process (start-up); tests make their own.
class NativeWebSocketHost : public QObject {
    Q_OBJECT
public:
    // How long a closing socket waits for the peer's close frame.
    static constexpr qint64 closeTimeoutMs = 5000;

    explicit NativeWebSocketHost(ChannelRegistry &registry, QObject *parent = nullptr);
    ~NativeWebSocketHost() override;

    // The current socket's connection id, or 0 (tests).
    quint64 currentConnectionId() const { return m_socket ? m_socketId : 0; }

private:
    QCoro::Task<QVariant> handle(QString method, QVariantMap args);
    bool openSocket(const QUrl &url, quint64 connectionId, bool bypassProxy);
    void dropSocket();
    void closeSocket();
    bool matches(const QVariantMap &args) const;
    void reportEnd(QWebSocket *socket, quint64 id, bool withCloseFrame);
    void emitEvent(QVariantMap event, quint64 id);

    ChannelRegistry &m_registry;
    QPointer<QWebSocket> m_socket;
    quint64 m_socketId = 0;
    bool m_ended = false;
    bool m_closeHandshake = false;
    std::map<QString, EventSink *> m_sinks; // by listener argument
    std::unique_ptr<ClockTimer> m_closeTimer;
};

} // namespace orvane
