#pragma once

#include "core/networking/http_headers.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

namespace orvane {

// One HTTP request as the service client builds it; the body is held whole.
struct HttpRequest {
    QString method; // capitals
    QUrl url;
    HttpHeaders headers;
    QByteArray body; // empty: no body
};

// A response as the native layer delivered it. The status is not judged here.
struct HttpResponse {
    int statusCode = 0;
    HttpHeaders headers; // names in lower case
    QByteArray body;
    qint64 contentLength = 0; // the body's byte count
};

// The HTTP client of the service transport: it hands the whole request to the
// host's native networking over orvane/native_http_probe (method `request`)
// and builds the response from the answer.
//
// send() fails with
// - TimeoutException when no answer arrives within the channel time-out;
// - HttpClientException (carrying the request's URL) when the native side
//   gives no answer ("原生网络层没有返回结果") or reports a failed exchange
//   ("<message> (<domain>/<code>)", the message with secrets redacted);
// - MissingPluginException / PlatformException from the channel itself.
class NativeUrlSessionClient {
public:
    explicit NativeUrlSessionClient(qint64 channelTimeoutMs = 25'000) : m_channelTimeoutMs(channelTimeoutMs) {}

    qint64 channelTimeoutMs() const { return m_channelTimeoutMs; }

    // The request reads DesktopNetworkPrefs::bypassProxy() when it is sent.
    QCoro::Task<HttpResponse> send(HttpRequest request) const;

private:
    qint64 m_channelTimeoutMs;
};

} // namespace orvane
