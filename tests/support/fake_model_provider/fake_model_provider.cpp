/*
 * Serves canned HTTP responses on a local port, cutting the body into chunks and pausing on demand
 * so a client's streaming code can be tested. Each accepted socket gets an Exchange that gathers
 * one request, logs it, picks the response by path and then writes from a single-shot timer. The
 * exchanges work through raw pointers on the provider's response table, request log, random
 * generator and open count. A response is copied once its request is complete, so setResponse()
 * has to run before that.
 */
#include "support/fake_model_provider/fake_model_provider.h"

#include <QFile>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace orvane::test {

// The first match wins when a header is repeated. A missing header and one with an empty value
// both give an empty array.
QByteArray FakeModelRequest::header(const QByteArray &name) const
{
    for (const auto &[k, v] : headers) {
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    }
    return {};
}

// The seed fixes the sequence of chunk sizes, as long as the connections draw from the shared
// generator in the same order.
FakeModelProvider::FakeModelProvider(QHostAddress address, quint16 port, quint32 seed) : m_random(seed)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakeModelProvider::onConnection);
    m_server.listen(address, port);
}

FakeModelProvider::~FakeModelProvider() = default;

QUrl FakeModelProvider::baseUrl() const
{
    // Asks the server for its port, because a requested port of 0 lets the system choose one.
    return QUrl(QStringLiteral("http://localhost:%1").arg(m_server.serverPort()));
}

void FakeModelProvider::setResponse(const QByteArray &path, FakeModelResponse response)
{
    m_responses.insert(path, std::move(response));
}

QByteArray FakeModelProvider::fixture(const QString &name)
{
    QFile f(QStringLiteral(ORVANE_FIXTURE_DIR "/") + name);
    // qFatal ends the process, so a caller never mistakes a missing fixture for an empty one.
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture %s is missing", qPrintable(name));
    return f.readAll();
}

namespace {

// One connection: reads one request, then writes the response on a timer.
class Exchange : public QObject {
public:
    Exchange(QTcpSocket *socket, FakeModelProvider *owner, const QHash<QByteArray, FakeModelResponse> *responses,
             QList<FakeModelRequest> *log, QRandomGenerator *random, int *open)
        : m_socket(socket), m_owner(owner), m_responses(responses), m_log(log), m_random(random), m_open(open)
    {
        // The socket owns the exchange: on disconnect the socket is deleted later and takes this
        // object along, which lowers the open count.
        setParent(socket);
        ++*m_open;
        connect(socket, &QTcpSocket::readyRead, this, [this] { onRead(); });
        connect(socket, &QTcpSocket::disconnected, this, [this] {
            // Deletion is deferred, so without this a pending step could still write to the closed
            // socket.
            m_timer.stop();
            m_socket->deleteLater();
        });
        connect(&m_timer, &QTimer::timeout, this, [this] { step(); });
        m_timer.setSingleShot(true);
    }
    ~Exchange() override { --*m_open; }

private:
    void onRead()
    {
        m_in.append(m_socket->readAll());
        if (m_parsed)
            return;
        // A request may arrive in pieces; m_in keeps what came so far until the blank line is
        // there.
        const qsizetype end = m_in.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = m_in.left(end).split('\n');
        FakeModelRequest request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            // Splits at the first colon only, so "host: localhost:8080" keeps its port.
            const qsizetype colon = lines[i].indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = lines[i].left(colon).trimmed().toLower();
            const QByteArray value = lines[i].mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name == "content-length")
                length = value.toLongLong();
        }
        // The body starts 4 bytes after `end`. With end = 60 and a length of 10, 74 bytes must be
        // in before going on. Without a content-length the body is taken as empty.
        if (m_in.size() - (end + 4) < length)
            return;
        request.body = m_in.mid(end + 4, length);
        m_parsed = true;
        // Routes ignore the query: "/a?b=1" looks up "/a", while the logged path keeps it whole.
        const QByteArray route =
            request.path.left(request.path.indexOf('?') < 0 ? request.path.size() : request.path.indexOf('?'));
        m_response = m_responses->value(
            route, FakeModelResponse{404, "application/json", R"({"error":{"message":"no such route"}})"});
        // Logged before the signal, so a slot already finds the request in the list.
        m_log->append(request);
        emit m_owner->requestReceived();
        m_timer.start(m_response.stallBeforeHeadersMs);
    }

    void step()
    {
        if (!m_headersSent) {
            m_headersSent = true;
            QByteArray head = "HTTP/1.1 " + QByteArray::number(m_response.status) + " Status\r\n";
            head += "content-type: " + m_response.contentType + "\r\n";
            // An event stream gets no length; its end is the closing of the connection.
            if (m_response.contentType != "text/event-stream")
                head += "content-length: " + QByteArray::number(m_response.body.size()) + "\r\n";
            head += "connection: close\r\n\r\n";
            m_socket->write(head);
            m_timer.start(0);
            return;
        }
        // m_stalled makes the pause happen once. A negative stallAfterBytes turns it off, and 0
        // pauses between the headers and the body.
        if (m_response.stallAfterBytes >= 0 && m_sent >= m_response.stallAfterBytes && !m_stalled) {
            m_stalled = true;
            m_stallLeft = m_response.stallMs;
        }
        if (m_stallLeft > 0) {
            // With stallMs 250 and a keep-alive every 100, the waits are 100, 100 and 50. Nothing
            // is written on entering the stall, then comments go out at 100 and 200, and the body
            // resumes at 250. Without keep-alives it is one silent wait.
            const int every = m_response.keepAliveEveryMs > 0 ? m_response.keepAliveEveryMs : m_stallLeft;
            const int wait = std::min(every, m_stallLeft);
            m_stallLeft -= wait;
            if (m_response.keepAliveEveryMs > 0 && m_keepAliveDue)
                m_socket->write(": keep-alive\n\n");
            m_keepAliveDue = true;
            m_timer.start(wait);
            return;
        }
        if (m_sent >= m_response.body.size()) {
            // Returns without starting the timer, so the connection stays open until the client
            // leaves.
            if (m_response.holdOpen)
                return;
            m_socket->flush();
            m_socket->disconnectFromHost();
            return;
        }
        // With 3 and 7 this draws 3 + (0 to 4). A maximum below the minimum gives the minimum, as
        // bounded(1) is 0.
        qsizetype n = m_response.chunkMin +
                      qsizetype(m_random->bounded(std::max(1, m_response.chunkMax - m_response.chunkMin + 1)));
        // Ends the chunk exactly at the stall point: with 8 sent and a stall after 10, a draw of 5
        // becomes 2.
        if (m_response.stallAfterBytes >= 0 && !m_stalled)
            n = std::min(n, m_response.stallAfterBytes - m_sent);
        n = std::max<qsizetype>(1, std::min(n, m_response.body.size() - m_sent));
        m_socket->write(m_response.body.constData() + m_sent, n);
        m_sent += n;
        m_timer.start(m_response.chunkDelayMs);
    }

    QTcpSocket *m_socket;
    FakeModelProvider *m_owner;
    const QHash<QByteArray, FakeModelResponse> *m_responses;
    QList<FakeModelRequest> *m_log;
    QRandomGenerator *m_random;
    int *m_open;
    QByteArray m_in;
    bool m_parsed = false;
    FakeModelResponse m_response;
    QTimer m_timer;
    bool m_headersSent = false;
    qsizetype m_sent = 0;
    bool m_stalled = false;
    int m_stallLeft = 0;
    bool m_keepAliveDue = false;
};

} // namespace

void FakeModelProvider::onConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket *socket = m_server.nextPendingConnection())
        new Exchange(socket, this, &m_responses, &m_requests, &m_random, &m_open);
}

} // namespace orvane::test
