#pragma once

// One unauthenticated HTTP request outside the service client, for covers
// moved without the media bridge: no token, no idempotency key, no offline
// cache. Redirects are not followed.

#include "core/networking/http_headers.h"

#include <QByteArray>
#include <QUrl>

#include <qcoro/qcorotask.h>

namespace orvane::charactercards {

struct PlainHttpAnswer {
    int status = 0;
    QByteArray body;
};

// The answer of any status. A reply that does not finish within timeoutMs
// (on Clock) is aborted and fails with TimeoutException; a transport
// failure without a status fails with HttpClientException.
QCoro::Task<PlainHttpAnswer> plainHttpRequest(QByteArray method, QUrl url, QByteArray body, HttpHeaders headers,
                                              qint64 timeoutMs);

} // namespace orvane::charactercards
