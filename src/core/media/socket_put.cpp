/*
 * Uploads a file with one HTTP PUT over a plain TCP socket, reading the file in blocks as the
 * socket drains. directPutApplies() tells whether a URL can be reached this way, without a proxy;
 * upload() does not ask again. upload() opens the file, builds the request head and starts a
 * PutSession, then suspends until the session has settled on one outcome, which it turns into a
 * normal return or an exception. Within the session the socket's signals drive sending, reading
 * and the inactivity timer, and the first outcome reached is final.
 */
#include "core/media/socket_put.h"

#include "core/errors/client_errors.h"
#include "core/media/media_bridge_exception.h"
#include "core/networking/latch.h"
#include "core/time/clock.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QPointer>
#include <QTcpSocket>

#include <memory>
#include <optional>

#include <qcoro/qcorosignal.h>

namespace orvane {

namespace {

constexpr qint64 kBlock = qint64(2) << 20;  // read from disk per write
constexpr qint64 kQueued = qint64(8) << 20; // most bytes waiting in the socket's buffer
constexpr qsizetype kMaxHead = 64 * 1024;   // a longer answer head is not an HTTP answer

// DefaultProxy means that no proxy was set on the manager itself, so the decision is left to the
// proxy query that follows in directPutApplies().
bool isDirect(const QNetworkProxy &proxy)
{
    return proxy.type() == QNetworkProxy::NoProxy || proxy.type() == QNetworkProxy::DefaultProxy;
}

// A line break inside a name or value would end the header line early and let the rest be read as
// further headers.
bool headerSafe(const QString &text)
{
    for (QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0)
            return false;
    }
    return true;
}

QByteArray requestHead(const QUrl &url, const HttpHeaders &headers, qint64 length)
{
    QByteArray target = url.path(QUrl::FullyEncoded).toUtf8();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toUtf8();
    QByteArray head = "PUT " + target + " HTTP/1.1\r\nHost: " + url.authority(QUrl::FullyEncoded).toUtf8() + "\r\n";
    for (const auto &[name, value] : headers.entries()) {
        // An unusable header stops the upload and is not silently left out. The URL in the error
        // loses its query, whose parameters do not belong in a message.
        if (!headerSafe(name) || !headerSafe(value) || name.trimmed().isEmpty())
            throw HttpClientException(QStringLiteral("Invalid header in upload request"),
                                      url.adjusted(QUrl::RemoveQuery));
        const QString lower = name.trimmed().toLower();
        // The transfer's own framing is not the caller's to set.
        if (lower == QLatin1String("host") || lower == QLatin1String("content-length") ||
            lower == QLatin1String("connection") || lower == QLatin1String("transfer-encoding") ||
            lower == QLatin1String("expect"))
            continue;
        head += name.trimmed().toUtf8() + ": " + value.trimmed().toUtf8() + "\r\n";
    }
    // The length tells the server where the body ends, so exactly this many bytes must follow. The
    // connection serves this one request.
    head += "Content-Length: " + QByteArray::number(length) + "\r\nConnection: close\r\n\r\n";
    return head;
}

// One PUT on one connection; `done` is set once the outcome is known.
class PutSession : public QObject {
public:
    enum class Outcome { pending, answered, unreachable, timedOut, readFailed, badAnswer };

    // The file is borrowed: it must be open and outlive the session. Its size is taken here as the
    // number of bytes to send and has to match the Content-Length in `head`.
    PutSession(QUrl url, QFile *file, QByteArray head, qint64 inactivityMs)
        : m_url(std::move(url)), m_file(file), m_head(std::move(head)), m_remaining(file->size()),
          m_inactivityMs(inactivityMs)
    {
        // Keeps the socket from picking up the application-wide proxy.
        m_socket.setProxy(QNetworkProxy::NoProxy);
        m_timer = Clock::instance().createTimer();
        m_timer->setSingleShot(true);
        m_timer->setCallback([this] { finish(Outcome::timedOut); });
        connect(&m_socket, &QTcpSocket::connected, this, [this] {
            touch();
            m_socket.write(m_head);
            pump();
        });
        // Each drained portion makes room in the socket's buffer, so this signal keeps the upload
        // going after the first pump().
        connect(&m_socket, &QTcpSocket::bytesWritten, this, [this] {
            touch();
            pump();
        });
        connect(&m_socket, &QTcpSocket::readyRead, this, [this] {
            touch();
            readAnswer();
        });
        connect(&m_socket, &QTcpSocket::errorOccurred, this, [this] {
            // The answer may have arrived just before the peer closed.
            readAnswer();
            finish(Outcome::unreachable);
        });
        // One close can raise both this signal and errorOccurred; the second finish() then has no
        // effect.
        connect(&m_socket, &QTcpSocket::disconnected, this, [this] {
            readAnswer();
            finish(Outcome::unreachable);
        });
    }

    ~PutSession() override
    {
        // abort() can emit disconnected, so the handlers are detached first; otherwise they would
        // run on a session being destroyed.
        m_socket.disconnect(this);
        m_socket.abort();
    }

    void start()
    {
        // The timer starts before connecting, so a host that does not respond is also covered by
        // the inactivity limit.
        touch();
        m_socket.connectToHost(m_url.host(), quint16(m_url.port(80)));
    }

    Latch done;
    Outcome outcome() const { return m_outcome; }
    int status() const { return m_status; }

private:
    // Restarts the limit at each sign of progress, so a slow upload may take longer in total than
    // m_inactivityMs. Once the outcome is known the timer stays stopped.
    void touch()
    {
        if (m_outcome == Outcome::pending)
            m_timer->start(m_inactivityMs);
    }

    void pump()
    {
        // Keeps memory use bounded whatever the file's size. From an empty buffer four 2 MiB
        // blocks reach the 8 MiB mark and the loop stops until bytesWritten calls it again.
        while (m_outcome == Outcome::pending && m_remaining > 0 && m_socket.bytesToWrite() < kQueued) {
            const qint64 n = std::min(kBlock, m_remaining);
            QByteArray block(n, Qt::Uninitialized);
            // A short read, as when the file shrank meanwhile, cannot be made up for, because the
            // announced length has already been sent.
            if (m_file->read(block.data(), n) != n) {
                finish(Outcome::readFailed);
                return;
            }
            m_remaining -= n;
            m_socket.write(block);
        }
    }

    void readAnswer()
    {
        // Ignores whatever arrives after the decision, including the signals of the closing
        // connection.
        if (m_outcome != Outcome::pending)
            return;
        m_answer += m_socket.readAll();
        for (;;) {
            const qsizetype end = m_answer.indexOf("\r\n\r\n");
            if (end < 0) {
                if (m_answer.size() > kMaxHead)
                    finish(Outcome::badAnswer);
                return;
            }
            // "HTTP/1.1 200 OK" splits into "HTTP/1.1", "200" and "OK", and the second part must
            // be a number from 100 to 999. The reason text may be missing.
            const QByteArray line = m_answer.left(m_answer.indexOf("\r\n"));
            const QList<QByteArray> parts = line.split(' ');
            bool ok = false;
            const int status = parts.size() >= 2 && parts.first().startsWith("HTTP/1.") ? parts.at(1).toInt(&ok) : 0;
            if (!ok || status < 100 || status > 999) {
                finish(Outcome::badAnswer);
                return;
            }
            m_answer.remove(0, end + 4);
            if (status < 200)
                continue; // an interim answer (100 Continue): the final one follows
            // The head alone decides; the answer's body is not needed. An answer that comes before
            // the whole file is sent, such as an early 413, ends the upload too.
            m_status = status;
            finish(Outcome::answered);
            return;
        }
    }

    void finish(Outcome outcome)
    {
        if (m_outcome != Outcome::pending)
            return;
        // The outcome is stored before the latch is set, since upload() reads it once it resumes.
        m_outcome = outcome;
        m_timer->stop();
        done.set();
    }

    QUrl m_url;
    QFile *m_file;
    QByteArray m_head;
    qint64 m_remaining;
    qint64 m_inactivityMs;
    QTcpSocket m_socket;
    std::unique_ptr<ClockTimer> m_timer;
    QByteArray m_answer;
    Outcome m_outcome = Outcome::pending;
    int m_status = 0;
};

} // namespace

bool SocketPut::directPutApplies(QNetworkAccessManager *network, const QUrl &url)
{
    // Only plain http fits, as the socket does no TLS; credentials in the URL are turned down as
    // well.
    if (url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0 || url.host().isEmpty() ||
        !url.userInfo().isEmpty())
        return false;
    if (network && !isDirect(network->proxy()))
        return false;
    const QNetworkProxyQuery query(url);
    // The manager's own factory takes precedence; without one, or with a null manager, the
    // application's proxy settings answer.
    const QList<QNetworkProxy> proxies = network && network->proxyFactory()
                                             ? network->proxyFactory()->queryProxy(query)
                                             : QNetworkProxyFactory::proxyForQuery(query);
    // The list is in order of preference, so its first entry decides.
    return proxies.isEmpty() || proxies.first().type() == QNetworkProxy::NoProxy;
}

QCoro::Task<> SocketPut::upload(QUrl url, QString path, HttpHeaders headers, qint64 inactivityMs)
{
    auto file = std::make_unique<QFile>(path);
    // The session reads large blocks into its own memory, so QFile's buffer would only add a copy.
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        throw FileSystemException(QStringLiteral("Cannot open file: ") + file->errorString(), path,
                                  QFile::exists(path) ? FileSystemException::Kind::Other
                                                      : FileSystemException::Kind::NotFound);
    }
    const QByteArray head = requestHead(url, headers, file->size());
    // Declared after the file, so it is destroyed before the file it reads from.
    auto session = std::make_unique<PutSession>(url, file.get(), head, inactivityMs);
    session->start();
    // If the outcome is already known, the latch has fired and waiting for it would not end.
    if (!session->done.isSet()) {
        auto finished = qCoro(&session->done, &Latch::fired);
        co_await finished;
    }
    const QString label = QStringLiteral("上传");
    switch (session->outcome()) {
    case PutSession::Outcome::answered:
        break;
    case PutSession::Outcome::timedOut:
        throw MediaBridgeException(QStringLiteral("NETWORK_TIMEOUT"), label + QStringLiteral("超时"));
    case PutSession::Outcome::readFailed:
        throw FileSystemException(QStringLiteral("Cannot read file: ") + file->errorString(), path);
    case PutSession::Outcome::badAnswer:
        throw HttpClientException(QStringLiteral("Invalid answer to upload"), url.adjusted(QUrl::RemoveQuery));
    case PutSession::Outcome::pending:
    case PutSession::Outcome::unreachable:
        throw MediaBridgeException(QStringLiteral("NETWORK_UNREACHABLE"),
                                   QStringLiteral("网络不可用，") + label + QStringLiteral("失败"));
    }
    const int status = session->status();
    // Redirects are not followed: a 302 fails with the code "HTTP_302", just as a 500 fails with
    // "HTTP_500".
    if (status < 200 || status > 299) {
        const QString s = QString::number(status);
        throw MediaBridgeException(QStringLiteral("HTTP_") + s,
                                   label + QStringLiteral("失败（HTTP ") + s + QStringLiteral("）"));
    }
}

} // namespace orvane
