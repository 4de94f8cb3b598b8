#pragma once

// A model provider on a loopback address: a real HTTP/1.1 server that answers
// each path with a prepared response. Streamed bodies are written in random
// chunks (one byte to a few KiB) and may stall before the headers, after some
// bytes, or keep sending comment lines. Every request is recorded.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QUrl>

namespace orvane::test {

struct FakeModelResponse {
    int status = 200;
    QByteArray contentType = "text/event-stream";
    QByteArray body;
    // Chunk sizes drawn from [chunkMin, chunkMax].
    int chunkMin = 1;
    int chunkMax = 4096;
    int chunkDelayMs = 0;
    // Nothing at all (not even headers) for this long.
    int stallBeforeHeadersMs = 0;
    // After this many body bytes, nothing for stallMs.
    qsizetype stallAfterBytes = -1;
    int stallMs = 0;
    // While stalled, a ": keep-alive" comment line this often (0: none).
    int keepAliveEveryMs = 0;
    // Leaves the connection open after the body (the client must end it).
    bool holdOpen = false;
};

struct FakeModelRequest {
    QByteArray method;
    QByteArray path; // with the query
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QByteArray header(const QByteArray &name) const;
};

class FakeModelProvider : public QObject {
    Q_OBJECT
public:
    explicit FakeModelProvider(QHostAddress address = QHostAddress::LocalHost, quint16 port = 0, quint32 seed = 1);
    ~FakeModelProvider() override;

    // http://localhost:<port> (the loopback name the client accepts over plain http).
    QUrl baseUrl() const;
    quint16 port() const { return m_server.serverPort(); }

    // The response for a path (without the query); the default answers 404.
    void setResponse(const QByteArray &path, FakeModelResponse response);
    const QList<FakeModelRequest> &requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }
    int openConnections() const { return m_open; }

    // A recorded stream under tests/features/local_direct_bots/fixtures.
    static QByteArray fixture(const QString &name);

signals:
    void requestReceived();

private:
    void onConnection();
    QTcpServer m_server;
    QHash<QByteArray, FakeModelResponse> m_responses;
    QList<FakeModelRequest> m_requests;
    QRandomGenerator m_random;
    int m_open = 0;
};

} // namespace orvane::test
