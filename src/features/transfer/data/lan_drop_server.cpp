#include "features/transfer/data/lan_drop_server.h"

#include <QFile>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>
#include <map>
#include <optional>
#include <stdexcept>

namespace orvane::transfer {

namespace {

Q_LOGGING_CATEGORY(lcDrop, "orvane.transfer.drop")

// The longest request head (request line and headers) we read before giving up.
constexpr qsizetype maxRequestHead = 8 * 1024;
// One read from the file; at most maxQueued bytes wait in a socket's buffer.
constexpr qint64 chunkSize = 512 * 1024;
constexpr qint64 maxQueued = 1024 * 1024;

bool constantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    // Walks the expected length whatever the given one is, so the time taken
    // tells nothing about how much of the token matched.
    unsigned diff = a.size() == b.size() ? 0u : 1u;
    for (qsizetype i = 0; i < b.size(); ++i) {
        const auto x = static_cast<unsigned char>(i < a.size() ? a[i] : 0);
        diff |= x ^ static_cast<unsigned char>(b[i]);
    }
    return diff == 0;
}

bool isTokenChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '!':
    case '#':
    case '$':
    case '%':
    case '&':
    case '\'':
    case '*':
    case '+':
    case '-':
    case '.':
    case '^':
    case '_':
    case '`':
    case '|':
    case '~':
        return true;
    default:
        return false;
    }
}

bool isToken(QByteArrayView s)
{
    if (s.isEmpty())
        return false;
    for (char c : s)
        if (!isTokenChar(c))
            return false;
    return true;
}

struct RequestHead {
    QByteArray method;
    QByteArray target;
};

// The request line and header lines of a head that ends in an empty line;
// nothing when any of it is malformed.
std::optional<RequestHead> parseRequestHead(QByteArrayView head)
{
    QList<QByteArrayView> lines;
    qsizetype from = 0;
    while (from < head.size()) {
        const qsizetype end = head.indexOf(QByteArrayView("\r\n"), from);
        if (end < 0)
            return std::nullopt;
        lines.append(head.sliced(from, end - from));
        from = end + 2;
    }
    // The head ends with "\r\n\r\n": the last line is empty, and only that one.
    if (lines.size() < 2 || !lines.last().isEmpty())
        return std::nullopt;
    lines.removeLast();

    const QByteArrayView requestLine = lines.first();
    const qsizetype sp1 = requestLine.indexOf(' ');
    const qsizetype sp2 = sp1 < 0 ? -1 : requestLine.indexOf(' ', sp1 + 1);
    if (sp1 < 0 || sp2 < 0 || requestLine.indexOf(' ', sp2 + 1) >= 0)
        return std::nullopt;
    const QByteArrayView method = requestLine.first(sp1);
    const QByteArrayView target = requestLine.sliced(sp1 + 1, sp2 - sp1 - 1);
    const QByteArrayView version = requestLine.sliced(sp2 + 1);
    if (!isToken(method) || (version != "HTTP/1.1" && version != "HTTP/1.0"))
        return std::nullopt;
    if (target.isEmpty() || target.front() != '/')
        return std::nullopt;
    for (char c : target)
        if (c <= 0x20 || c >= 0x7f)
            return std::nullopt;

    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArrayView line = lines[i];
        const qsizetype colon = line.indexOf(':');
        // No folded continuation lines, no space before the colon.
        if (colon <= 0 || !isToken(line.first(colon)))
            return std::nullopt;
        for (char c : line.sliced(colon + 1))
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f)
                return std::nullopt;
    }
    return RequestHead{method.toByteArray(), target.toByteArray()};
}

QByteArray statusHead(int code, const char *reason, qint64 contentLength, bool octetStream)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(code) + ' ' + reason + "\r\n";
    if (octetStream)
        out += "Content-Type: application/octet-stream\r\n";
    out += "Content-Length: " + QByteArray::number(contentLength) + "\r\nConnection: close\r\n\r\n";
    return out;
}

} // namespace

struct LocalHttpTransferServer::Impl {
    struct HostedFile {
        QString token;
        QString path;
        qint64 size = 0;
        Completed completed;
        Progress progress;
    };

    enum class Phase { ReadingHead, Streaming, Closing };

    struct Connection {
        QPointer<QTcpSocket> socket;
        Phase phase = Phase::ReadingHead;
        QByteArray head;
        QString transferId;
        std::unique_ptr<QFile> file;
        qint64 size = 0;
        qint64 queued = 0;  // body bytes handed to the socket
        qint64 drained = 0; // body bytes the socket has passed on
        Completed completed;
        Progress progress;
    };

    LocalHttpTransferServer *owner = nullptr;
    LocalAddressProvider addresses;
    std::unique_ptr<QTcpServer> server;
    QHash<QString, HostedFile> hosted;
    std::map<quint64, Connection> connections;
    quint64 nextConnection = 1;
    QByteArray readBuffer;

    quint16 ensureStarted()
    {
        if (server)
            return server->serverPort();
        auto fresh = std::make_unique<QTcpServer>();
        if (!fresh->listen(QHostAddress::AnyIPv4, 0))
            throw std::runtime_error("drop server cannot listen: " + fresh->errorString().toStdString());
        QObject::connect(fresh.get(), &QTcpServer::newConnection, owner, [this] { acceptPending(); });
        server = std::move(fresh);
        return server->serverPort();
    }

    void stopServer()
    {
        if (!server)
            return;
        server->close();
        // Not deleted here: we may be inside one of its signals. A child of
        // ours meanwhile, so that it goes with us at the latest.
        QTcpServer *closed = server.release();
        closed->setParent(owner);
        closed->deleteLater();
    }

    void acceptPending()
    {
        if (!server)
            return;
        while (QTcpSocket *socket = server->nextPendingConnection()) {
            // The connection outlives the server: withdrawing the last file
            // closes the listener, not the responses it has begun.
            socket->setParent(owner);
            const quint64 id = nextConnection++;
            Connection &c = connections[id];
            c.socket = socket;
            QObject::connect(socket, &QTcpSocket::readyRead, owner, [this, id] { onReadyRead(id); });
            QObject::connect(socket, &QTcpSocket::bytesWritten, owner,
                             [this, id](qint64 bytes) { onBytesWritten(id, bytes); });
            QObject::connect(socket, &QTcpSocket::disconnected, owner, [this, id] { drop(id, false); });
            QObject::connect(socket, &QTcpSocket::errorOccurred, owner, [this, id] { drop(id, true); });
            if (socket->bytesAvailable() > 0)
                onReadyRead(id);
        }
    }

    Connection *find(quint64 id)
    {
        auto it = connections.find(id);
        return it == connections.end() ? nullptr : &it->second;
    }

    // Forgets the connection; its callbacks never run again. abort cuts the
    // socket, otherwise it closes once its buffer has gone out.
    void drop(quint64 id, bool abort)
    {
        auto it = connections.find(id);
        if (it == connections.end())
            return;
        QPointer<QTcpSocket> socket = it->second.socket;
        connections.erase(it);
        if (!socket)
            return;
        QObject::disconnect(socket, nullptr, owner, nullptr);
        if (abort) {
            socket->abort();
            socket->deleteLater();
        } else if (socket->state() == QAbstractSocket::UnconnectedState) {
            socket->deleteLater();
        } else {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromHost();
        }
    }

    void answer(quint64 id, int code, const char *reason)
    {
        Connection *c = find(id);
        if (!c)
            return;
        c->phase = Phase::Closing;
        c->socket->write(statusHead(code, reason, 0, false));
        drop(id, false);
    }

    // A head we cannot read is no GET or HEAD of a drop URL either: it gets
    // the 404 of every route we do not serve (we answer 200, 403 or 404).
    void onReadyRead(quint64 id)
    {
        Connection *c = find(id);
        if (!c)
            return;
        if (c->phase != Phase::ReadingHead) {
            c->socket->readAll(); // nothing after the head is read
            return;
        }
        const qsizetype before = c->head.size();
        c->head += c->socket->read(maxRequestHead + 4 - c->head.size());
        // Lines end in CR LF only; a bare line feed would otherwise leave us
        // waiting for an end that never comes.
        for (qsizetype i = std::max<qsizetype>(before, 0); i < c->head.size(); ++i) {
            if (c->head[i] == '\n' && (i == 0 || c->head[i - 1] != '\r')) {
                answer(id, 404, "Not Found");
                return;
            }
        }
        const qsizetype end = c->head.indexOf("\r\n\r\n");
        if (end < 0) {
            if (c->head.size() > maxRequestHead)
                answer(id, 404, "Not Found");
            return;
        }
        if (end + 4 > maxRequestHead + 4) {
            answer(id, 404, "Not Found");
            return;
        }
        const std::optional<RequestHead> request = parseRequestHead(QByteArrayView(c->head).first(end + 4));
        c->socket->readAll();
        if (!request) {
            answer(id, 404, "Not Found");
            return;
        }
        handleRequest(id, *request);
    }

    void handleRequest(quint64 id, const RequestHead &request)
    {
        const bool head = request.method == "HEAD";
        if (!head && request.method != "GET") {
            answer(id, 404, "Not Found");
            return;
        }
        const qsizetype q = request.target.indexOf('?');
        const QByteArray rawPath = q < 0 ? request.target : request.target.first(q);
        const QByteArray rawQuery = q < 0 ? QByteArray() : request.target.sliced(q + 1);
        const QList<QByteArray> segments = rawPath.sliced(1).split('/');
        if (segments.size() != 2 || segments[0] != "drop") {
            answer(id, 404, "Not Found");
            return;
        }
        const QString transferId = QUrl::fromPercentEncoding(segments[1]);
        const auto entry = hosted.constFind(transferId);
        const QUrlQuery query(QString::fromLatin1(rawQuery));
        if (entry == hosted.cend() || !query.hasQueryItem(QStringLiteral("token")) ||
            !constantTimeEquals(query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded).toUtf8(),
                                entry->token.toUtf8())) {
            answer(id, 403, "Forbidden");
            return;
        }
        auto file = std::make_unique<QFile>(entry->path);
        if (!file->exists() || (!head && !file->open(QIODevice::ReadOnly))) {
            answer(id, 404, "Not Found");
            return;
        }

        Connection &c = *find(id);
        c.socket->write(statusHead(200, "OK", entry->size, true));
        if (head) {
            c.phase = Phase::Closing;
            drop(id, false);
            return;
        }
        c.phase = Phase::Streaming;
        c.transferId = transferId;
        c.file = std::move(file);
        c.size = entry->size;
        c.completed = entry->completed;
        c.progress = entry->progress;
        pump(id);
    }

    // Tops the socket's buffer up to maxQueued, never past the recorded size.
    void pump(quint64 id)
    {
        Connection *c = find(id);
        if (!c || c->phase != Phase::Streaming)
            return;
        while (c->queued < c->size && c->socket->bytesToWrite() + chunkSize <= maxQueued) {
            const qint64 want = std::min(chunkSize, c->size - c->queued);
            if (readBuffer.size() < want)
                readBuffer.resize(want);
            const qint64 got = c->file->read(readBuffer.data(), want);
            if (got < 0) {
                qCWarning(lcDrop) << "reading a hosted file failed:" << c->file->errorString();
                drop(id, true);
                return;
            }
            if (got == 0) {
                // The file shrank since it was hosted: the response ends short
                // once what was queued has gone out, without completion.
                c->phase = Phase::Closing;
                drop(id, false);
                return;
            }
            c->socket->write(readBuffer.constData(), got);
            c->queued += got;
        }
        if (c->size == 0)
            finish(id);
    }

    void onBytesWritten(quint64 id, qint64 bytes)
    {
        Connection *c = find(id);
        if (!c || c->phase != Phase::Streaming)
            return;
        // The head went out first; only body bytes count as served.
        const qint64 pendingBody = std::min(c->queued, c->socket->bytesToWrite());
        const qint64 drained = c->queued - pendingBody;
        Q_UNUSED(bytes);
        if (drained > c->drained) {
            c->drained = drained;
            if (c->progress) {
                const Progress progress = c->progress;
                progress(drained);
                c = find(id); // the callback may have withdrawn the file
                if (!c)
                    return;
            }
        }
        if (c->drained == c->size)
            finish(id);
        else
            pump(id);
    }

    void finish(quint64 id)
    {
        Connection *c = find(id);
        if (!c)
            return;
        const Completed completed = c->completed;
        c->phase = Phase::Closing;
        drop(id, false);
        if (completed)
            completed();
    }

    void abortResponses(const QString &transferId)
    {
        std::vector<quint64> ids;
        for (const auto &[id, c] : connections)
            if (c.phase == Phase::Streaming && c.transferId == transferId)
                ids.push_back(id);
        for (quint64 id : ids)
            drop(id, true);
    }
};

LocalHttpTransferServer::LocalHttpTransferServer(LocalAddressProvider addresses, QObject *parent)
    : QObject(parent), d(std::make_unique<Impl>())
{
    d->owner = this;
    d->addresses = std::move(addresses);
}

LocalHttpTransferServer::~LocalHttpTransferServer()
{
    dispose();
}

QStringList LocalHttpTransferServer::hostFile(const QString &filePath, qint64 size, Completed completed,
                                              Progress progress, const QString &token, const QString &transferId)
{
    const quint16 port = d->ensureStarted();
    // A replaced entry's responses belong to the old offer: they end with it.
    d->abortResponses(transferId);
    d->hosted.insert(transferId, Impl::HostedFile{token, filePath, size, std::move(completed), std::move(progress)});
    const QString suffix = QStringLiteral(":%1/drop/%2?token=%3")
                               .arg(port)
                               .arg(QString::fromLatin1(QUrl::toPercentEncoding(transferId)),
                                    QString::fromLatin1(QUrl::toPercentEncoding(token)));
    QStringList urls;
    for (const QString &address : d->addresses ? d->addresses() : QStringList())
        urls.append(QStringLiteral("http://") + address + suffix);
    return urls;
}

void LocalHttpTransferServer::unhost(const QString &transferId)
{
    if (!d->hosted.remove(transferId))
        return;
    d->abortResponses(transferId);
    if (d->hosted.isEmpty())
        d->stopServer();
}

void LocalHttpTransferServer::dispose()
{
    d->hosted.clear();
    while (!d->connections.empty())
        d->drop(d->connections.begin()->first, true);
    // Answers still going out after their connection was let go.
    for (QTcpSocket *socket : findChildren<QTcpSocket *>(Qt::FindDirectChildrenOnly)) {
        QObject::disconnect(socket, nullptr, nullptr, nullptr);
        socket->abort();
        socket->deleteLater();
    }
    d->stopServer();
}

bool LocalHttpTransferServer::running() const
{
    return d->server != nullptr;
}

quint16 LocalHttpTransferServer::port() const
{
    return d->server ? d->server->serverPort() : 0;
}

} // namespace orvane::transfer
