/*
 * Fetches one offered file from whichever candidate address works. downloadViaLocalHttp drops
 * unusable and repeated URLs, sends a HEAD to the rest through probeReachableUris, then runs
 * downloadFromUri on those that answered, one after another. Both coroutines keep their state in a
 * heap object (ProbeRound, Attempt) that the reply and timer callbacks reach by raw pointer; the
 * callbacks record a result and set its Latch, which wakes the coroutine. An empty result from an
 * attempt moves on to the next URL, while a TransferVerificationError ends the whole download.
 */
#include "features/transfer/data/lan_download.h"

#include "core/networking/latch.h"
#include "core/time/clock.h"
#include "features/transfer/data/received_files.h"

#include <QFile>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <memory>

#include <qcoro/qcorosignal.h>

namespace orvane::transfer {

namespace {

Q_LOGGING_CATEGORY(lcLanDownload, "orvane.transfer.download")

// Probes that answer within this window after the first are tried too.
constexpr qint64 probeWindowMs = 120;
// How long a GET may take from the request going out to the response head.
constexpr qint64 responseHeadTimeoutMs = 5000;
// Bytes the network layer holds for us before it stops reading the socket.
constexpr qint64 replyBufferBytes = 2 * 1024 * 1024;
// The most one read takes from a reply; cancellation is checked again between reads.
constexpr qint64 maxReadBytes = 1024 * 1024;

// Puts deletion off until control is back in the event loop, as a client or reply may still have
// one of its signals on the stack.
struct DeleteLater {
    void operator()(QObject *o) const
    {
        if (o)
            o->deleteLater();
    }
};

// One client per probe or attempt, so that nothing is shared between
// addresses and closing it drops its connections. No proxy (the peer is on
// the local network) and no redirects (a drop URL never moves).
std::unique_ptr<QNetworkAccessManager, DeleteLater> makeClient()
{
    std::unique_ptr<QNetworkAccessManager, DeleteLater> client(new QNetworkAccessManager());
    client->setProxy(QNetworkProxy::NoProxy);
    client->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // ProbeRound and Attempt delete their replies themselves, after disconnecting them.
    client->setAutoDeleteReplies(false);
    return client;
}

QNetworkRequest makeRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // The cache is bypassed both ways: an answer has to come from the peer itself, and the file is
    // not stored a second time.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    return request;
}

// For log lines: never the path or the query, which hold the token.
QString hostOf(const QUrl &url)
{
    return url.host() + QLatin1Char(':') + QString::number(url.port());
}

bool isCancelled(const LanDownloadRequest &request)
{
    // Without a cancelled callback the request counts as not cancelled; calling an empty
    // std::function would throw.
    return request.cancelled && request.cancelled();
}

QList<QUrl> distinctUrls(const QStringList &texts)
{
    QList<QUrl> out;
    QSet<QString> seen;
    for (const QString &text : texts) {
        const QUrl url(text.trimmed(), QUrl::StrictMode);
        if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
            continue;
        // Only the key is normalized, the URL keeps its given form: "/a/../drop/x" and "/drop/x"
        // on one host and port count as the same, and the first of them stays.
        const QString key = url.adjusted(QUrl::NormalizePathSegments).toString(QUrl::FullyEncoded);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        out.append(url);
    }
    return out;
}

// State of one round of parallel HEAD requests. The reply handlers use done as their context
// object, so disconnecting a reply from it silences them all.
struct ProbeRound {
    struct Probe {
        std::unique_ptr<QNetworkAccessManager, DeleteLater> client;
        QPointer<QNetworkReply> reply;
        std::unique_ptr<ClockTimer> timer;
    };
    std::vector<Probe> probes;
    QList<QUrl> reachable;
    int pending = 0;
    std::unique_ptr<ClockTimer> window;
    Latch done;

    ~ProbeRound()
    {
        // Probes still out are not waited for.
        for (Probe &p : probes) {
            if (p.reply) {
                // Must precede abort(), which emits finished at once and would run the handler on
                // a round being destroyed.
                QObject::disconnect(p.reply, nullptr, &done, nullptr);
                if (!p.reply->isFinished() && p.reply->error() == QNetworkReply::NoError)
                    p.reply->abort();
                p.reply->deleteLater();
            }
        }
    }
};

QCoro::Task<QList<QUrl>> probeReachableUris(QList<QUrl> urls, int timeoutMs)
{
    // With no probe nothing would ever set the latch, and the wait below would not end.
    if (urls.isEmpty())
        co_return {};
    auto round = std::make_unique<ProbeRound>();
    ProbeRound *r = round.get();
    r->probes.resize(urls.size());
    r->pending = int(urls.size());
    for (qsizetype i = 0; i < urls.size(); ++i) {
        ProbeRound::Probe &probe = r->probes[size_t(i)];
        const QUrl url = urls[i];
        probe.client = makeClient();
        QNetworkReply *reply = probe.client->head(makeRequest(url));
        probe.reply = reply;
        probe.timer = Clock::instance().createTimer();
        probe.timer->setSingleShot(true);
        // Aborting makes the reply emit finished with an error, so a timed-out probe is counted in
        // pending by the same handler as the others.
        probe.timer->setCallback([reply = QPointer<QNetworkReply>(reply)] {
            if (reply)
                reply->abort();
        });
        probe.timer->start(timeoutMs);
        ClockTimer *timer = probe.timer.get();
        // The time-out again for the answer once the request is out.
        QObject::connect(reply, &QNetworkReply::requestSent, &r->done, [timer, timeoutMs] { timer->start(timeoutMs); });
        QObject::connect(reply, &QNetworkReply::finished, &r->done, [r, reply, timer, url] {
            timer->stop();
            --r->pending;
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // A redirect ends without a network error under the manual policy, so the status is
            // checked too.
            if (reply->error() == QNetworkReply::NoError && status == 200) {
                // URLs are appended as they answer, which puts the quickest first. With answers
                // after 40, 100 and 170 ms the window runs from 40 to 160 ms, and the third URL is
                // left out.
                r->reachable.append(url);
                if (!r->window) {
                    r->window = Clock::instance().createTimer();
                    r->window->setSingleShot(true);
                    r->window->setCallback([r] { r->done.set(); });
                    r->window->start(probeWindowMs);
                }
            } else {
                qCDebug(lcLanDownload) << "probe of" << hostOf(url) << "failed: status" << status << reply->error();
            }
            if (r->pending == 0)
                r->done.set();
        });
    }
    // If the latch is set already, its signal has passed and waiting for it would never end.
    if (!r->done.isSet()) {
        auto settled = qCoro(&r->done, &Latch::fired);
        co_await settled;
    }
    QList<QUrl> reachable = r->reachable;
    co_return reachable;
}

// How an attempt ended. Oversized makes downloadFromUri throw; NotOk, Failed and Cancelled make it
// return nothing.
enum class Outcome { Running, BodyEnded, NotOk, Cancelled, Oversized, Failed };

// Owns all that one GET uses. While files is set the destructor deletes the part file, so every
// early return or exception in downloadFromUri cleans up by itself.
struct Attempt {
    std::unique_ptr<QNetworkAccessManager, DeleteLater> client;
    QPointer<QNetworkReply> reply;
    std::unique_ptr<ClockTimer> timer;
    std::optional<ReceiveFiles> files;
    qint64 received = 0;
    QByteArray buffer; // one read's worth, reused
    Outcome outcome = Outcome::Running;
    QString failure;
    Latch done;

    ~Attempt()
    {
        if (reply) {
            QObject::disconnect(reply, nullptr, &done, nullptr);
            if (!reply->isFinished() && reply->error() == QNetworkReply::NoError)
                reply->abort();
            reply->deleteLater();
        }
        discardPart();
    }

    void stop(Outcome why, QString reason = {})
    {
        // The first outcome stands; a later time-out or error does not replace it.
        if (outcome != Outcome::Running)
            return;
        outcome = why;
        failure = std::move(reason);
        if (timer)
            timer->stop();
        // The reply is aborted when the attempt ends, not from inside one
        // of its own signals; what it delivers meanwhile is ignored.
        done.set();
    }

    // Harmless to call twice, since files is empty after the first call: the verification failures
    // call it before they throw, and the destructor calls it again.
    void discardPart()
    {
        if (!files)
            return;
        if (files->partFile)
            files->partFile->close();
        QFile::remove(files->part);
        files.reset();
    }
};

void onHead(Attempt &a, const LanDownloadRequest &request)
{
    // Runs for metaDataChanged and again from every onBody, but the part file is allocated only
    // once, and only after a 200.
    if (a.files || a.outcome != Outcome::Running)
        return;
    const int status = a.reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200) {
        a.stop(Outcome::NotOk, QStringLiteral("status %1").arg(status));
        return;
    }
    // Caught here because an exception must not leave a handler called by Qt's signal delivery.
    try {
        a.files = allocateReceiveFiles(request.fileName);
    } catch (const std::exception &e) {
        a.stop(Outcome::Failed, QString::fromUtf8(e.what()));
        return;
    }
    a.timer->start(request.idleTimeoutMs);
}

void onBody(Attempt &a, const LanDownloadRequest &request)
{
    // Also covers a reply that finishes without any body: files is then set before the outcome can
    // become BodyEnded.
    onHead(a, request);
    if (a.outcome != Outcome::Running)
        return;
    // Restarted whenever data arrives, so it limits silence, not the length of the whole download.
    a.timer->start(request.idleTimeoutMs);
    while (a.reply && a.reply->bytesAvailable() > 0) {
        if (isCancelled(request)) {
            a.stop(Outcome::Cancelled);
            return;
        }
        if (a.buffer.isEmpty())
            a.buffer.resize(maxReadBytes);
        const qint64 got = a.reply->read(a.buffer.data(), maxReadBytes);
        if (got <= 0)
            return;
        // Past the announced size the body is not the offered file: keep
        // one byte beyond it, so that the count tells so, and stop.
        const qint64 room = request.expectedSize + 1 - a.received;
        // With 1000 bytes expected, 900 received and 300 read, room is 101: 101 bytes are written,
        // received becomes 1001 and the attempt stops as Oversized.
        const qint64 take = std::min<qint64>(got, room);
        if (a.files->partFile->write(a.buffer.constData(), take) != take) {
            a.stop(Outcome::Failed, a.files->partFile->errorString());
            return;
        }
        a.received += take;
        if (take < got || a.received > request.expectedSize) {
            a.stop(Outcome::Oversized);
            return;
        }
        if (request.progress)
            request.progress(a.received);
    }
}

// One GET into a fresh part file. The verified file's path; nothing when the
// attempt broke off, timed out, was refused or was cancelled.
QCoro::Task<std::optional<QString>> downloadFromUri(QUrl url, LanDownloadRequest request)
{
    // Ends in one of three ways: the saved path, nothing (the caller tries the next URL), or an
    // exception when size or digest is wrong.
    auto attempt = std::make_unique<Attempt>();
    Attempt *a = attempt.get();
    a->client = makeClient();
    QNetworkReply *reply = a->client->get(makeRequest(url));
    a->reply = reply;
    reply->setReadBufferSize(replyBufferBytes);
    a->timer = Clock::instance().createTimer();
    a->timer->setSingleShot(true);
    // One timer serves three phases in turn: connecting, waiting for the head, and gaps in the
    // body. Whether files is set tells the last from the first two.
    a->timer->setCallback([a] {
        a->stop(Outcome::Failed, a->files ? QStringLiteral("no byte for too long") : QStringLiteral("timed out"));
    });
    a->timer->start(request.connectTimeoutMs);
    // The request was taken by value and lives in the coroutine frame, so this pointer stays valid
    // across the waits below.
    const LanDownloadRequest *req = &request;
    QObject::connect(reply, &QNetworkReply::requestSent, &a->done, [a] {
        // Once the head is in, the idle time-out is running and must not be replaced by the one
        // for the head.
        if (!a->files)
            a->timer->start(responseHeadTimeoutMs);
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &a->done, [a, req] { onHead(*a, *req); });
    QObject::connect(reply, &QNetworkReply::readyRead, &a->done, [a, req] { onBody(*a, *req); });
    QObject::connect(reply, &QNetworkReply::finished, &a->done, [a, req] {
        if (a->outcome != Outcome::Running)
            return;
        if (a->reply->error() != QNetworkReply::NoError) {
            a->stop(Outcome::Failed, a->reply->errorString());
            return;
        }
        // Takes what is still buffered in the reply before the body is declared complete.
        onBody(*a, *req);
        if (a->outcome != Outcome::Running)
            return;
        a->timer->stop();
        a->outcome = Outcome::BodyEnded;
        a->done.set();
    });

    if (!a->done.isSet()) {
        auto settled = qCoro(&a->done, &Latch::fired);
        co_await settled;
    }

    switch (a->outcome) {
    case Outcome::Running:
    case Outcome::BodyEnded:
        break;
    case Outcome::Oversized:
        qCWarning(lcLanDownload) << "body from" << hostOf(url) << "runs past the announced" << request.expectedSize
                                 << "bytes";
        a->discardPart();
        throw TransferVerificationError(request.expectedSize, a->received);
    case Outcome::NotOk:
    case Outcome::Failed:
        qCInfo(lcLanDownload) << "download from" << hostOf(url) << "failed:" << a->failure;
        co_return std::nullopt;
    case Outcome::Cancelled:
        co_return std::nullopt;
    }

    // Refers into a->files, so it must not be used after discardPart() or reset().
    ReceiveFiles &files = *a->files;
    // Brings out write errors still hidden in the file's buffer before the file is hashed by its
    // path.
    if (!files.partFile->flush()) {
        qCInfo(lcLanDownload) << "writing the part file failed:" << files.partFile->errorString();
        co_return std::nullopt;
    }
    files.partFile->close();
    if (isCancelled(request))
        co_return std::nullopt;
    const qint64 received = a->received;
    // A body that ended early fails here without being hashed, and a request without a digest is
    // never accepted.
    if (received != request.expectedSize || request.expectedSha256.isEmpty()) {
        a->discardPart();
        throw TransferVerificationError(request.expectedSize, received);
    }
    QString digest;
    try {
        digest = co_await computeFileSha256(files.part);
    } catch (const std::exception &e) {
        qCInfo(lcLanDownload) << "hashing the part file failed:" << e.what();
        co_return std::nullopt;
    }
    // Hashing a large file takes time; this is the last point where a cancellation still prevents
    // the final name.
    if (isCancelled(request))
        co_return std::nullopt;
    // Compared as plain text, so the expected digest must use the same letter case as
    // computeFileSha256. The sizes matched by now, so the exception carries two equal numbers.
    if (digest != request.expectedSha256) {
        a->discardPart();
        throw TransferVerificationError(request.expectedSize, received);
    }
    QString saved;
    try {
        saved = finishReceivedFile(files);
    } catch (const std::exception &e) {
        qCWarning(lcLanDownload) << "naming the received file failed:" << e.what();
        co_return std::nullopt;
    }
    a->files.reset(); // nothing left to discard
    co_return saved;
}

} // namespace

TransferVerificationError::TransferVerificationError(qint64 expected, qint64 received)
    : std::runtime_error(
          QStringLiteral("文件校验失败（期望 %1 字节，实际 %2 字节）").arg(expected).arg(received).toStdString())
{}

QCoro::Task<std::optional<QString>> downloadViaLocalHttp(LanDownloadRequest request)
{
    if (isCancelled(request))
        co_return std::nullopt;
    const QList<QUrl> urls = distinctUrls(request.urls);
    if (urls.isEmpty())
        co_return std::nullopt;
    const QList<QUrl> reachable = co_await probeReachableUris(urls, request.connectTimeoutMs);
    if (reachable.isEmpty() || isCancelled(request))
        co_return std::nullopt;
    for (const QUrl &url : reachable) {
        // downloadFromUri returns nothing for a cancellation as well as for a failure, so it is
        // asked again before each URL. A TransferVerificationError is not caught here: the
        // remaining URLs are then not tried.
        if (isCancelled(request))
            co_return std::nullopt;
        std::optional<QString> saved = co_await downloadFromUri(url, request);
        if (saved)
            co_return saved;
    }
    co_return std::nullopt;
}

} // namespace orvane::transfer
