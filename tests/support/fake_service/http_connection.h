#pragma once

#include "core/time/clock.h"
#include "support/fake_service/fake_http.h"

#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <functional>
#include <memory>

namespace orvane::test {

// One HTTP/1.1 connection of the fake service: reads requests one at a time
// (keep-alive, pipelined requests wait for the answer before them) and writes
// the answers the service gives it. Bytes of a request are only taken from the
// socket once the whole request is there, so a websocket upgrade can be handed
// over with its handshake still unread.
class HttpConnection : public QObject {
    Q_OBJECT
public:
    struct Head {
        QByteArray method;
        QByteArray target;
        HeaderList headers; // lower-case names
        QByteArray body;
        bool isUpgrade = false;  // "upgrade: websocket"
        bool wantsClose = false; // "connection: close"
    };
    using RequestHandler = std::function<void(HttpConnection *, Head)>;

    HttpConnection(QTcpSocket *socket, int id, RequestHandler onRequest, QObject *parent);
    ~HttpConnection() override;

    int id() const { return m_id; }
    bool isOpen() const;

    // Writes a full answer, then goes on with the next request.
    void respond(const FakeResponse &response);
    // Writes the head announcing the whole body, half of the body, then closes.
    void respondPartiallyAndClose(const FakeResponse &response);
    // Closes without writing anything.
    void closeWithoutAnswer();
    // Runs fn after ms on the process-wide clock, unless the connection goes first.
    void after(qint64 ms, std::function<void()> fn);
    // Gives the socket up, its unread bytes untouched (for a websocket upgrade).
    QTcpSocket *takeSocket();
    void abort();

Q_SIGNALS:
    void closed(int id);

private:
    void readRequests();
    void fail(int status, const QByteArray &message);
    void writeResponse(const FakeResponse &response, qsizetype bodyBytes);
    void resume();
    void consumeUnreadHead();

    QPointer<QTcpSocket> m_socket;
    int m_id;
    RequestHandler m_onRequest;
    enum class State { Head, Body, Chunked, Busy, Gone } m_state = State::Head;
    Head m_head;
    qint64 m_remaining = 0;
    qsizetype m_unreadHead = 0; // an upgrade request's head, left in the socket
    bool m_closeAfterAnswer = false;
    std::unique_ptr<ClockTimer> m_pending;
};

} // namespace orvane::test
