/*
 * Sends one request on the media network manager and suspends the coroutine until the reply ends.
 * The finished signal sets a latch, and a timer aborts a slow reply after marking it as timed out;
 * abort also emits finished, so both endings arrive through the latch. The mark and the status
 * then decide between an answer and an exception.
 */
#include "features/character_cards/data/plain_http.h"

#include "core/errors/client_errors.h"
#include "core/errors/network_failure.h"
#include "core/media/media_network.h"
#include "core/networking/latch.h"
#include "core/time/clock.h"

#include <QBuffer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <memory>

#include <qcoro/qcorosignal.h>

namespace orvane::charactercards {

namespace {

struct ReplyDeleter {
    void operator()(QNetworkReply *reply) const
    {
        if (!reply)
            return;
        // Disconnected first, because abort() emits finished and would still reach the latch
        // during cleanup.
        reply->disconnect();
        if (!reply->isFinished())
            reply->abort();
        reply->deleteLater();
    }
};

} // namespace

QCoro::Task<PlainHttpAnswer> plainHttpRequest(QByteArray method, QUrl url, QByteArray body, HttpHeaders headers,
                                              qint64 timeoutMs)
{
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers.entries())
        request.setRawHeader(name.toUtf8(), value.toUtf8());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkAccessManager *network = mediaNetworkAccessManager();
    auto *buffer = new QBuffer();
    buffer->setData(body);
    buffer->open(QIODevice::ReadOnly);
    if (!body.isEmpty())
        request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(network->sendCustomRequest(request, method, buffer));
    // The upload reads from the buffer, so it has to live as long as the reply.
    buffer->setParent(reply.get());

    auto done = std::make_shared<Latch>();
    auto timedOut = std::make_shared<bool>(false);
    QObject::connect(reply.get(), &QNetworkReply::finished, done.get(), &Latch::set);
    const QPointer<QNetworkReply> watched(reply.get());
    std::unique_ptr<ClockTimer> timer = singleShot(timeoutMs, [watched, timedOut] {
        if (watched && !watched->isFinished()) {
            *timedOut = true;
            watched->abort();
        }
    });
    // Covers a reply that ended before the connection was made; its signal would otherwise be
    // missed and the wait never end.
    if (reply->isFinished())
        done->set();
    if (!done->isSet()) {
        auto finished = qCoro(done.get(), &Latch::fired);
        co_await finished;
    }
    timer.reset();
    // Checked before the status, because an aborted reply may already have received one.
    if (*timedOut)
        throw TimeoutException(QStringLiteral("request timed out"));
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        throw HttpClientException(NetworkFailure::describeNetworkError(reply->error(), reply->errorString()),
                                  reply->url());
    PlainHttpAnswer answer;
    answer.status = status.toInt();
    answer.body = reply->readAll();
    co_return answer;
}

} // namespace orvane::charactercards
