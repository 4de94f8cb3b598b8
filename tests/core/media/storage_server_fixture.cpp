/*
 * Plays the server side of one scripted HTTP exchange per connection. Accepting a socket appends
 * an empty entry to received and creates an Exchange, which collects the head, then the body, and
 * answers once the announced length is in. The script is copied at that moment, so a test must set
 * it before the client connects. Exchanges write to received by index, so entries must not be
 * removed while a connection is live.
 */
#include "storage_server_fixture.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

namespace orvane::test {

namespace {

class Exchange : public QObject {
public:
    Exchange(QTcpSocket *socket, StorageServer::Script script, QList<StorageServer::Received> *log, qsizetype index)
        : QObject(socket), m_socket(socket), m_script(std::move(script)), m_log(log), m_index(index)
    {
        // Without a cap QTcpSocket would keep draining the kernel buffer, and slow reading would
        // never hold the client back. The cap is never below one chunk: a readChunk of 1000 gives
        // 65536, one of 100000 gives 100000.
        if (m_script.readChunk > 0 || m_script.stopReadingAfter >= 0)
            m_socket->setReadBufferSize(std::max<qint64>(64 * 1024, m_script.readChunk));
        connect(m_socket, &QTcpSocket::readyRead, this, &Exchange::onReadable);
        if (m_script.readChunk > 0) {
            m_tick.setInterval(m_script.readIntervalMs);
            connect(&m_tick, &QTimer::timeout, this, &Exchange::readThrottled);
        }
    }

private:
    // Looked up afresh on each use, because a later connection appends to the list and may move
    // its entries.
    StorageServer::Received &entry() { return (*m_log)[m_index]; }

    void onReadable()
    {
        if (!m_headersDone) {
            m_head += m_socket->readAll();
            const qsizetype end = m_head.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            parseHead(m_head.left(end));
            const QByteArray rest = m_head.mid(end + 4);
            m_head.clear();
            m_headersDone = true;
            // Started before addBody, which stops the timer if the body is already complete; the
            // other order would leave it ticking.
            if (m_script.readChunk > 0)
                m_tick.start();
            // Called even when rest is empty, since a request without a body is answered from
            // here. Bytes that came along with the head are recorded whole, outside the pacing.
            addBody(rest);
            if (m_script.readChunk > 0)
                return;
        }
        if (m_script.readChunk > 0)
            return; // the timer reads
        readAvailable(m_socket->bytesAvailable());
    }

    void readThrottled() { readAvailable(std::min(m_script.readChunk, m_socket->bytesAvailable())); }

    void readAvailable(qint64 n)
    {
        if (stoppedReading() || n <= 0)
            return;
        // With a limit of 1000, 900 bytes stored and 500 available, this reads 100. The difference
        // is positive because stoppedReading() was false just above.
        if (m_script.stopReadingAfter >= 0)
            n = std::min(n, m_script.stopReadingAfter - qint64(entry().body.size()));
        addBody(m_socket->read(n));
    }

    bool stoppedReading() const
    {
        return m_script.stopReadingAfter >= 0 && (*m_log)[m_index].body.size() >= m_script.stopReadingAfter;
    }

    void parseHead(const QByteArray &head)
    {
        const QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        entry().method = requestLine.value(0);
        entry().target = requestLine.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            // Splitting at the first colon keeps a port in a Host value intact.
            if (colon > 0)
                entry().headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        // A missing or non-numeric length becomes 0, which completes the request as soon as the
        // head is read.
        m_expected = entry().headers.value("content-length", "0").toLongLong();
    }

    void addBody(const QByteArray &bytes)
    {
        entry().body += bytes;
        if (!m_answered && entry().body.size() >= m_expected) {
            entry().complete = true;
            m_tick.stop();
            answer();
        }
    }

    void answer()
    {
        m_answered = true;
        if (m_script.neverAnswer)
            return;
        // A body of 3 bytes declared as 10 leaves the client waiting for 7 more, until the close
        // or for good.
        const qint64 length = m_script.declaredLength >= 0 ? m_script.declaredLength : m_script.body.size();
        QByteArray response = "HTTP/1.1 " + QByteArray::number(m_script.status) + " Status\r\n";
        response += "Content-Length: " + QByteArray::number(length) + "\r\n";
        response += "Content-Type: application/octet-stream\r\n";
        response += "Connection: close\r\n\r\n";
        response += m_script.body;
        m_socket->write(response);
        if (m_script.closeAfterBody || length == m_script.body.size()) {
            QPointer<QTcpSocket> socket = m_socket;
            // The socket is also the timer's context, so the call is dropped if the socket dies
            // first.
            QTimer::singleShot(m_script.closeAfterBody ? 50 : 0, m_socket, [socket] {
                if (socket)
                    socket->disconnectFromHost();
            });
        }
    }

    QTcpSocket *m_socket;
    StorageServer::Script m_script;
    QList<StorageServer::Received> *m_log;
    qsizetype m_index;
    QByteArray m_head;
    bool m_headersDone = false;
    bool m_answered = false;
    qint64 m_expected = 0;
    QTimer m_tick;
};

} // namespace

StorageServer::StorageServer()
{
    m_server.listen(QHostAddress(QStringLiteral("127.0.0.2")), 0);
    // Accepted sockets inherit a small fixed receive buffer, so that what the
    // server has not read yet holds the client back soon, as on a real link.
    const int receiveBuffer = 256 * 1024;
    ::setsockopt(int(m_server.socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    connect(&m_server, &QTcpServer::newConnection, this, &StorageServer::accept);
}

StorageServer::~StorageServer() = default;

QUrl StorageServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.2:%1%2").arg(m_server.serverPort()).arg(path));
}

void StorageServer::accept()
{
    // One newConnection signal can stand for several waiting sockets, so the queue is drained.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        received.append(Received{});
        new Exchange(socket, script, &received, received.size() - 1);
    }
}

} // namespace orvane::test
