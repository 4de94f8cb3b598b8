/*
 * Carries an HTTP request over the native channel and turns the answer map back into a response.
 * send() packs the request into channel arguments, waits for the answer within the channel
 * time-out, and then either throws with the failure's text or reads status, headers and body from
 * the map.
 */
#include "core/networking/native_url_session_client.h"

#include "core/config/app_config.h"
#include "core/errors/client_errors.h"
#include "core/logging/redact.h"
#include "core/networking/native_http_channel.h"
#include "core/networking/with_timeout.h"
#include "core/platform/platform_channels.h"

#include <QVariantList>
#include <QVariantMap>

namespace orvane {

namespace {

QVariantMap argumentsFor(const HttpRequest &request)
{
    // The map sorts by name, so the order in which the headers were set is not passed on.
    QVariantMap headers;
    for (const auto &[name, value] : request.headers.entries())
        headers.insert(name, value);

    // The URL goes out fully encoded because the channel's handler parses it in strict mode.
    QVariantMap args{
        {QStringLiteral("url"), request.url.toString(QUrl::FullyEncoded)},
        {QStringLiteral("method"), request.method.toUpper()},
        {QStringLiteral("headers"), headers},
    };
    if (DesktopNetworkPrefs::bypassProxy().value())
        args.insert(QStringLiteral("bypassProxy"), true);
    // An empty body is left out altogether, since the handler takes the key's mere presence as a
    // request with a body.
    if (!request.body.isEmpty())
        args.insert(QStringLiteral("bodyBytes"), request.body);
    return args;
}

QByteArray bodyOf(const QVariantMap &answer)
{
    const QVariant bytes = answer.value(QStringLiteral("bodyBytes"));
    // The body may come as a byte array, as a list of numbers ([72, 105] gives "Hi") or as base64
    // text under another key; bodyBytes wins when both are present. Without either the body is
    // empty.
    if (bytes.isValid() && !bytes.isNull()) {
        if (bytes.typeId() == QMetaType::QByteArray)
            return bytes.toByteArray();
        if (bytes.canConvert<QVariantList>() && bytes.typeId() != QMetaType::QString) {
            const QVariantList list = bytes.toList();
            QByteArray out;
            out.reserve(list.size());
            for (const QVariant &v : list)
                out.append(char(quint8(v.toInt())));
            return out;
        }
        return bytes.toByteArray();
    }
    const QVariant base64 = answer.value(QStringLiteral("bodyBase64"));
    if (base64.isValid() && !base64.isNull())
        return QByteArray::fromBase64(base64.toString().toLatin1());
    return QByteArray();
}

HttpResponse responseFrom(const QVariantMap &answer)
{
    HttpResponse response;
    // An answer without a status gives 0 here, not a failure.
    response.statusCode = answer.value(QStringLiteral("httpStatus"), 0).toInt();
    const QVariantMap headers = answer.value(QStringLiteral("headers")).toMap();
    for (auto it = headers.constBegin(); it != headers.constEnd(); ++it)
        response.headers.set(it.key().toLower(), it.value().toString());
    response.body = bodyOf(answer);
    response.contentLength = response.body.size();
    return response;
}

QString failureText(const QVariantMap &answer)
{
    const QVariant message = answer.value(QStringLiteral("message"));
    const QVariant domain = answer.value(QStringLiteral("domain"));
    const QVariant code = answer.value(QStringLiteral("code"));
    const QString text = message.isValid() && !message.isNull() ? message.toString() : QStringLiteral("网络请求失败");
    const QString domainText = domain.isValid() && !domain.isNull() ? domain.toString() : QString();
    const QString codeText = code.isValid() && !code.isNull() ? code.toString() : QString();
    // Redaction covers the assembled text, domain and code included. A typical result is
    // "connection refused (QNetworkReply/1)"; when both are absent the suffix is " (/)".
    return redactSecrets(text + QStringLiteral(" (") + domainText + u'/' + codeText + u')');
}

} // namespace

QCoro::Task<HttpResponse> NativeUrlSessionClient::send(HttpRequest request) const
{
    // Members are read only before the wait; afterwards the coroutine uses just its own copies of
    // the request and the answer.
    const qint64 timeoutMs = m_channelTimeoutMs;
    const QVariantMap args = argumentsFor(request);

    auto call = ChannelRegistry::instance().invokeMethod(nativeHttpChannelName(), QStringLiteral("request"), args);
    auto bounded = withTimeout(std::move(call), timeoutMs);
    const QVariant answer = co_await bounded;

    if (!answer.isValid() || answer.isNull() || !answer.canConvert<QVariantMap>())
        throw HttpClientException(QStringLiteral("原生网络层没有返回结果"), request.url);
    const QVariantMap map = answer.toMap();
    if (map.value(QStringLiteral("status")).toString() != u"ok")
        throw HttpClientException(failureText(map), request.url);
    co_return responseFrom(map);
}

} // namespace orvane
