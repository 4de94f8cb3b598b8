#include "core/media/http_file_transfer.h"

#include "core/errors/client_errors.h"
#include "core/errors/network_failure.h"
#include "core/media/media_bridge_exception.h"
#include "core/media/socket_put.h"
#include "core/networking/latch.h"
#include "core/time/clock.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <memory>

#include <qcoro/qcorosignal.h>

namespace orvane {

namespace {

// Ends a reply with its coroutine: nothing of the frame is called back after
// it is gone, and a transfer abandoned midway is aborted.
struct ReplyDeleter {
    void operator()(QNetworkReply *reply) const
    {
        if (!reply)
            return;
        reply->disconnect();
        if (!reply->isFinished())
            reply->abort();
        reply->deleteLater();
    }
};

// Watches one reply: every sign of progress restarts the inactivity timer;
// when it fires the reply is aborted. `done` is set when the reply finishes.
class TransferWatch {
public:
    TransferWatch(QNetworkReply *reply, qint64 inactivityMs) : m_reply(reply), m_inactivityMs(inactivityMs)
    {
        m_timer = Clock::instance().createTimer();
        m_timer->setSingleShot(true);
        m_timer->setCallback([this] {
            m_timedOut = true;
            if (m_reply && !m_reply->isFinished())
                m_reply->abort();
        });
        const auto touch = [this] { m_timer->start(m_inactivityMs); };
        QObject::connect(reply, &QNetworkReply::uploadProgress, &done, touch);
        QObject::connect(reply, &QNetworkReply::downloadProgress, &done, touch);
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &done, touch);
        QObject::connect(reply, &QIODevice::readyRead, &done, touch);
        QObject::connect(reply, &QNetworkReply::finished, &done, [this] {
            m_timer->stop();
            done.set();
        });
        if (reply->isFinished())
            done.set();
        else
            m_timer->start(m_inactivityMs);
    }

    bool timedOut() const { return m_timedOut; }
    Latch done;

private:
    QPointer<QNetworkReply> m_reply;
    qint64 m_inactivityMs;
    std::unique_ptr<ClockTimer> m_timer;
    bool m_timedOut = false;
};

// Connection-level failures: the peer could not be reached or went away.
bool isSocketLevel(QNetworkReply::NetworkError error)
{
    using E = QNetworkReply::NetworkError;
    switch (error) {
    case E::ConnectionRefusedError:
    case E::RemoteHostClosedError:
    case E::HostNotFoundError:
    case E::TimeoutError:
    case E::TemporaryNetworkFailureError:
    case E::NetworkSessionFailedError:
    case E::BackgroundRequestNotAllowedError:
    case E::UnknownNetworkError:
    case E::ProxyConnectionRefusedError:
    case E::ProxyConnectionClosedError:
    case E::ProxyNotFoundError:
    case E::ProxyTimeoutError:
    case E::UnknownProxyError:
        return true;
    default:
        return false;
    }
}

std::optional<int> httpStatus(QNetworkReply *reply)
{
    const QVariant v = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!v.isValid())
        return std::nullopt;
    return v.toInt();
}

// The outcome of a finished reply in the bridge's vocabulary.
void checkOutcome(QNetworkReply *reply, const TransferWatch &watch, const QString &label, bool onlyOk)
{
    if (watch.timedOut())
        throw MediaBridgeException(QStringLiteral("NETWORK_TIMEOUT"), label + QStringLiteral("超时"));
    const QNetworkReply::NetworkError error = reply->error();
    if (isSocketLevel(error)) {
        throw MediaBridgeException(QStringLiteral("NETWORK_UNREACHABLE"),
                                   QStringLiteral("网络不可用，") + label + QStringLiteral("失败"));
    }
    if (error == QNetworkReply::SslHandshakeFailedError)
        throw TlsException(NetworkFailure::describeNetworkError(error, reply->errorString()), true);
    if (const auto status = httpStatus(reply)) {
        const bool ok = onlyOk ? *status == 200 : (*status >= 200 && *status <= 299);
        if (!ok) {
            const QString s = QString::number(*status);
            throw MediaBridgeException(QStringLiteral("HTTP_") + s,
                                       label + QStringLiteral("失败（HTTP ") + s + QStringLiteral("）"));
        }
        if (error == QNetworkReply::NoError)
            return;
    }
    throw HttpClientException(NetworkFailure::describeNetworkError(error, reply->errorString()), reply->url());
}

} // namespace

QCoro::Task<> HttpFileTransfer::upload(QNetworkAccessManager *network, QUrl url, QString path, HttpHeaders headers,
                                       qint64 inactivityMs)
{
    if (SocketPut::directPutApplies(network, url)) {
        auto direct = SocketPut::upload(url, path, std::move(headers), inactivityMs);
        co_await direct;
        co_return;
    }
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        throw FileSystemException(QStringLiteral("Cannot open file: ") + file->errorString(), path,
                                  QFile::exists(path) ? FileSystemException::Kind::Other
                                                      : FileSystemException::Kind::NotFound);
    }
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers.entries())
        request.setRawHeader(name.toUtf8(), value.toUtf8());
    request.setHeader(QNetworkRequest::ContentLengthHeader, file->size());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(network->put(request, file.get()));
    file.release()->setParent(reply.get()); // the body lives exactly as long as the reply
    // The answer's body is not needed; drop it as it arrives.
    QObject::connect(reply.get(), &QIODevice::readyRead, reply.get(),
                     [r = reply.get()] { r->skip(r->bytesAvailable()); });

    TransferWatch watch(reply.get(), inactivityMs);
    if (!watch.done.isSet()) {
        auto finished = qCoro(&watch.done, &Latch::fired);
        co_await finished;
    }
    checkOutcome(reply.get(), watch, QStringLiteral("上传"), false);
}

QCoro::Task<> HttpFileTransfer::download(QNetworkAccessManager *network, QUrl url, QString partPath,
                                         qint64 inactivityMs, std::optional<qint64> maxBytes)
{
    QFile part(partPath);
    if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw FileSystemException(QStringLiteral("Cannot create file: ") + part.errorString(), partPath);

    QNetworkRequest request(url);
    // The file's own bytes, as stored: nothing is decoded on the way, so the
    // body can be checked against its declared length.
    request.setRawHeader("Accept-Encoding", "identity");
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(network->get(request));
    // Bounded: when the disk is slower than the network, the socket waits
    // instead of the body piling up in memory.
    reply->setReadBufferSize(qint64(1) << 20);
    std::optional<QString> writeError;
    bool tooLarge = false;
    qint64 written = 0;
    QNetworkReply *r = reply.get();
    const auto drain = [r, &part, &writeError, &written, &tooLarge, maxBytes] {
        const QByteArray chunk = r->readAll();
        if (writeError || tooLarge || httpStatus(r) != 200)
            return; // a failed answer's body is read to the end and dropped
        if (maxBytes && written + chunk.size() > *maxBytes) {
            tooLarge = true;
            r->abort();
            return;
        }
        if (part.write(chunk) != chunk.size()) {
            writeError = part.errorString();
            r->abort();
            return;
        }
        written += chunk.size();
    };
    QObject::connect(r, &QIODevice::readyRead, r, drain);
    if (maxBytes) {
        QObject::connect(r, &QNetworkReply::metaDataChanged, r, [r, &tooLarge, maxBytes] {
            const QVariant declared = r->header(QNetworkRequest::ContentLengthHeader);
            if (declared.isValid() && declared.toLongLong() > *maxBytes && !tooLarge) {
                tooLarge = true;
                r->abort();
            }
        });
    }

    TransferWatch watch(r, inactivityMs);
    if (!watch.done.isSet()) {
        auto finished = qCoro(&watch.done, &Latch::fired);
        co_await finished;
    }
    QObject::disconnect(r, &QIODevice::readyRead, r, nullptr);
    QObject::disconnect(r, &QNetworkReply::metaDataChanged, r, nullptr);
    if (!watch.timedOut() && !tooLarge && r->bytesAvailable() > 0)
        drain();
    if (tooLarge)
        throw MediaBridgeException(QStringLiteral("FILE_TOO_LARGE"), QStringLiteral("文件过大，已停止下载"));
    if (writeError)
        throw FileSystemException(QStringLiteral("Cannot write file: ") + *writeError, partPath);
    checkOutcome(r, watch, QStringLiteral("下载"), true);
    // A connection closed before the declared length is not always reported
    // as an error: a short body is an interrupted download, never a file.
    const QVariant declared = r->header(QNetworkRequest::ContentLengthHeader);
    if (declared.isValid() && declared.toLongLong() != written) {
        throw MediaBridgeException(QStringLiteral("NETWORK_UNREACHABLE"), QStringLiteral("网络不可用，下载失败"));
    }
    if (!part.flush())
        throw FileSystemException(QStringLiteral("Cannot write file: ") + part.errorString(), partPath);
    part.close();
}

} // namespace orvane
