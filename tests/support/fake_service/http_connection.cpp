/*
 * Parses HTTP/1.x requests from one TCP socket, hands each to a callback and writes the answer
 * back, one request at a time. A state field drives it: the head is read first, then a sized or
 * chunked body, and parsing rests in Busy until respond returns it to Head. Gone is final and
 * turns later answers into no-ops. A websocket upgrade is passed on with its head still in the
 * socket, so that takeSocket can give the whole handshake to another owner.
 */
#include "support/fake_service/http_connection.h"

#include <QMetaObject>

namespace orvane::test {

namespace {
constexpr qsizetype kMaxHead = 64 * 1024;
constexpr qint64 kMaxBody = 256LL * 1024 * 1024;

// Compares whole comma-separated entries without regard to case: "keep-alive, Upgrade" contains
// "upgrade", while "upgraded" does not.
bool containsToken(const QByteArray &value, const QByteArray &token)
{
    for (const QByteArray &part : value.split(',')) {
        if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The name must be given in lower case, since readRequests stores names that way. The first of
// several equal headers wins, and a missing one reads as empty.
QByteArray headerOf(const HeaderList &headers, const QByteArray &name)
{
    for (const auto &h : headers) {
        if (h.first == name)
            return h.second;
    }
    return {};
}

bool hasHeaderNamed(const HeaderList &headers, const QByteArray &lowerName)
{
    for (const auto &h : headers) {
        if (h.first.toLower() == lowerName)
            return true;
    }
    return false;
}
} // namespace

HttpConnection::HttpConnection(QTcpSocket *socket, int id, RequestHandler onRequest, QObject *parent)
    : QObject(parent), m_socket(socket), m_id(id), m_onRequest(std::move(onRequest))
{
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, &HttpConnection::readRequests);
    // Runs for a close from either side. After takeSocket the link is cut, so closed is not
    // emitted for a socket that was handed over.
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        m_state = State::Gone;
        Q_EMIT closed(m_id);
    });
    // Bytes may already be waiting when the connection is accepted.
    QMetaObject::invokeMethod(this, &HttpConnection::readRequests, Qt::QueuedConnection);
}

HttpConnection::~HttpConnection()
{
    m_pending.reset();
    if (m_socket) {
        // abort() can emit disconnected at once, which would run the handler above on an object
        // that is being destroyed.
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

bool HttpConnection::isOpen() const
{
    return m_socket && m_state != State::Gone && m_socket->state() == QAbstractSocket::ConnectedState;
}

void HttpConnection::readRequests()
{
    // The request callback may delete this object, so the loop checks the guard before touching
    // any member again.
    QPointer<HttpConnection> self(this);
    while (self && m_socket) {
        if (m_state == State::Head) {
            const qint64 available = m_socket->bytesAvailable();
            if (available <= 0)
                return;
            // Peeking leaves an incomplete head in the socket, and the next readyRead looks at it
            // again from its start.
            const QByteArray data = m_socket->peek(std::min<qint64>(available, kMaxHead + 4));
            qsizetype skip = 0;
            while (skip < data.size() && (data[skip] == '\r' || data[skip] == '\n'))
                ++skip;
            if (skip > 0) {
                m_socket->read(skip);
                continue;
            }
            // For "GET / HTTP/1.1", "Host: a" and the blank line, end is 23 and the head takes 27
            // bytes with its four-byte terminator.
            const qsizetype end = data.indexOf("\r\n\r\n");
            if (end < 0) {
                if (data.size() > kMaxHead)
                    fail(431, "request head too large");
                return;
            }
            const QList<QByteArray> lines = data.left(end).split('\n');
            const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
            if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.") || requestLine[0].isEmpty() ||
                !requestLine[1].startsWith('/')) {
                fail(400, "malformed request line");
                return;
            }
            Head head;
            head.method = requestLine[0].toUpper();
            head.target = requestLine[1];
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const QByteArray line = lines[i].trimmed();
                const qsizetype colon = line.indexOf(':');
                // Refuses a line with no colon as well as one with an empty name.
                if (colon <= 0) {
                    fail(400, "malformed header line");
                    return;
                }
                head.headers.emplaceBack(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
            }
            const QByteArray connection = headerOf(head.headers, "connection");
            // HTTP/1.1 stays open unless told to close; HTTP/1.0 closes unless it asks for
            // keep-alive.
            head.wantsClose = containsToken(connection, "close") ||
                              (requestLine[2] == "HTTP/1.0" && !containsToken(connection, "keep-alive"));
            head.isUpgrade = head.method == "GET" && containsToken(headerOf(head.headers, "upgrade"), "websocket");
            if (head.isUpgrade) {
                // The handshake stays in the socket for whoever takes it over.
                m_state = State::Busy;
                m_closeAfterAnswer = true;
                // Remembered so that a refusal can drain the head, which is still unread at this
                // point.
                m_unreadHead = end + 4;
                m_onRequest(this, std::move(head));
                return;
            }
            m_socket->read(end + 4);
            m_head = std::move(head);
            // Checked before content-length, which is therefore ignored when both headers are
            // present.
            if (containsToken(headerOf(m_head.headers, "transfer-encoding"), "chunked")) {
                m_state = State::Chunked;
                continue;
            }
            const QByteArray lengthText = headerOf(m_head.headers, "content-length");
            bool okLength = true;
            // Without a length the body is empty, and the request is dispatched in this same pass.
            m_remaining = lengthText.isEmpty() ? 0 : lengthText.toLongLong(&okLength);
            if (!okLength || m_remaining < 0) {
                fail(400, "malformed content-length");
                return;
            }
            if (m_remaining > kMaxBody) {
                fail(413, "request body too large");
                return;
            }
            m_state = State::Body;
        }
        if (m_state == State::Body) {
            if (m_remaining > 0) {
                // A 10-byte body arriving as 4 and then 6 bytes leaves m_remaining at 6, returns,
                // and finishes on the next readyRead.
                const QByteArray part = m_socket->read(m_remaining);
                m_head.body += part;
                m_remaining -= part.size();
                if (m_remaining > 0)
                    return;
            }
        } else if (m_state == State::Chunked) {
            // Nothing is consumed until the last chunk and its trailer are there, so each call
            // decodes the body again from its first byte. "4", "Wiki", "0" and a blank line, each
            // ended by CRLF, are 14 bytes: the data chunk moves pos to 9, the zero chunk to 12,
            // and consumed becomes 14.
            const QByteArray data = m_socket->peek(m_socket->bytesAvailable());
            QByteArray body;
            qsizetype pos = 0;
            qsizetype consumed = -1;
            for (;;) {
                const qsizetype lineEnd = data.indexOf("\r\n", pos);
                if (lineEnd < 0)
                    break;
                QByteArray sizeText = data.mid(pos, lineEnd - pos);
                if (const qsizetype semi = sizeText.indexOf(';'); semi >= 0)
                    sizeText.truncate(semi);
                bool okSize = false;
                // Chunk sizes are hexadecimal: "1a" means 26 bytes. Any extension after a
                // semicolon has been cut off before.
                const qint64 size = sizeText.trimmed().toLongLong(&okSize, 16);
                if (!okSize || size < 0 || body.size() + size > kMaxBody) {
                    fail(okSize ? 413 : 400, "malformed chunked body");
                    return;
                }
                pos = lineEnd + 2;
                if (size == 0) {
                    // The zero chunk is followed either by a blank line or by trailer fields
                    // ending in one; the trailers are dropped.
                    if (data.mid(pos, 2) == "\r\n") {
                        consumed = pos + 2;
                    } else if (const qsizetype trailerEnd = data.indexOf("\r\n\r\n", pos); trailerEnd >= 0) {
                        consumed = trailerEnd + 4;
                    }
                    break;
                }
                if (pos + size + 2 > data.size())
                    break;
                body += data.mid(pos, size);
                pos += size + 2;
            }
            if (consumed < 0)
                return;
            m_socket->read(consumed);
            m_head.body = std::move(body);
        } else {
            return;
        }
        // Must precede the callback, which may answer before it returns: respond then sets Head,
        // and the loop goes on to a request already waiting in the socket.
        m_state = State::Busy;
        m_closeAfterAnswer = m_head.wantsClose;
        Head head = std::move(m_head);
        m_head = Head();
        m_onRequest(this, std::move(head));
    }
}

// Closes after the answer, because after malformed input the start of the next request is unknown.
void HttpConnection::fail(int status, const QByteArray &message)
{
    const QByteArray code = status == 413 ? "PAYLOAD_TOO_LARGE" : "VALIDATION_FAILED";
    boost::json::object error{{"code", code.toStdString()}, {"message", message.toStdString()}};
    FakeResponse r = FakeResponse::json(status, boost::json::object{{"requestId", "req-malformed"}, {"error", error}});
    m_closeAfterAnswer = true;
    respond(r);
}

// Sends at most bodyBytes of the body, but the generated content-length counts all of it.
void HttpConnection::writeResponse(const FakeResponse &response, qsizetype bodyBytes)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    for (const auto &h : response.headers)
        out += h.first + ": " + h.second + "\r\n";
    const bool bodiless = response.status == 204 || response.status == 304 || response.status < 200;
    if (!bodiless && !hasHeaderNamed(response.headers, "content-length"))
        out += "content-length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "\r\n";
    if (!bodiless)
        out += response.body.left(bodyBytes);
    m_socket->write(out);
}

void HttpConnection::consumeUnreadHead()
{
    // Closing with unread bytes would reset the connection and could cost the
    // peer the answer, so a refused upgrade's head is read first.
    if (m_socket && m_unreadHead > 0)
        m_socket->read(m_unreadHead);
    m_unreadHead = 0;
}

void HttpConnection::respond(const FakeResponse &response)
{
    if (!m_socket || m_state == State::Gone)
        return;
    consumeUnreadHead();
    writeResponse(response, response.body.size());
    if (m_closeAfterAnswer || response.header("connection").compare("close", Qt::CaseInsensitive) == 0) {
        // Unlike abort(), disconnectFromHost() still sends what has been written before it closes.
        m_state = State::Gone;
        m_socket->disconnectFromHost();
        return;
    }
    m_state = State::Head;
    // Bytes that came in while Busy raise no further readyRead, so parsing has to be restarted
    // here.
    resume();
}

void HttpConnection::respondPartiallyAndClose(const FakeResponse &response)
{
    if (!m_socket || m_state == State::Gone)
        return;
    FakeResponse announced = response;
    // A 10-byte body announces 10 and sends 5; an empty one announces 1 and sends none, so the
    // peer is left short in both cases.
    const qsizetype full = std::max<qsizetype>(response.body.size(), 1);
    announced.setHeader("content-length", QByteArray::number(full));
    writeResponse(announced, response.body.size() / 2);
    m_state = State::Gone;
    m_socket->flush();
    m_socket->disconnectFromHost();
}

void HttpConnection::closeWithoutAnswer()
{
    if (!m_socket || m_state == State::Gone)
        return;
    consumeUnreadHead();
    m_state = State::Gone;
    m_socket->disconnectFromHost();
}

void HttpConnection::after(qint64 ms, std::function<void()> fn)
{
    // The callback works on copies: what it runs may destroy the timer holding it.
    m_pending = singleShot(ms, [self = QPointer<HttpConnection>(this), fn = std::move(fn)] {
        const QPointer<HttpConnection> connection = self;
        const std::function<void()> work = fn;
        // Work that comes due after the connection has gone is dropped.
        if (connection && connection->m_state != State::Gone)
            work();
    });
}

// The socket remains a child of this object, so the new owner must reparent it before this object
// is destroyed. An unread upgrade head is left in it.
QTcpSocket *HttpConnection::takeSocket()
{
    QTcpSocket *socket = m_socket;
    if (socket)
        socket->disconnect(this);
    m_socket = nullptr;
    m_state = State::Gone;
    return socket;
}

void HttpConnection::abort()
{
    m_pending.reset();
    if (m_socket) {
        // Set first because aborting can emit disconnected, and with it closed, before the call
        // returns.
        m_state = State::Gone;
        m_socket->abort();
    }
}

void HttpConnection::resume()
{
    // Queued, so that an answer given inside the request callback does not re-enter the parsing
    // loop.
    QMetaObject::invokeMethod(this, &HttpConnection::readRequests, Qt::QueuedConnection);
}

} // namespace orvane::test
