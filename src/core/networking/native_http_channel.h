#pragma once

#include "core/platform/platform_channels.h"

#include <QString>
#include <QtGlobal>

namespace orvane {

// The channel through which the service client reaches the host's HTTP stack.
QString nativeHttpChannelName(); // "orvane/native_http_probe"

struct NativeHttpOptions {
    // The longest one exchange may take on the native side, redirects
    // included, before it is aborted and answered as timed out. Callers on the
    // channel normally give up earlier (25 s); this bounds abandoned requests.
    qint64 timeoutMs = 30'000;
};

// Serves method `request` of orvane/native_http_probe in `registry`. Every
// exchange runs on one long-lived QNetworkAccessManager, created on first use
// in the main thread and owned by the application object.
//
// Arguments: `url` (absolute http or https URL as text), `method` (capitals),
// `headers` (map of texts), `bypassProxy` (true: connect directly, without
// the system proxy), `bodyBytes` (byte array, only for a non-empty body).
//
// Answer for a completed exchange, whatever its HTTP status:
//   {status: "ok", httpStatus, headers (lower-case names; repeated fields
//    joined by ", "), bodyBytes}
// Answer for a failed exchange:
//   {status: "error", message, domain: "QNetworkReply", code: the
//    QNetworkReply::NetworkError number}
// where message describes the failure in the words NetworkFailure classifies
// ("connection timed out", "connection refused", "TLS handshake: ...").
//
// TLS is verified as Qt does by default; certificate errors are never
// ignored. Redirects are followed only when they are not less safe (https
// never to http); a redirect that would carry an `authorization` header to
// another host is not followed, and the redirect response itself is answered.
void registerNativeHttpChannel(ChannelRegistry &registry, NativeHttpOptions options = {});

} // namespace orvane
