#pragma once

#include "core/networking/http_headers.h"

#include <QString>
#include <QUrl>
#include <optional>

#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

namespace orvane {

// Streamed file transfers to and from pre-signed storage URLs over the shared
// network manager. Neither holds a whole file in memory.
//
// A transfer fails on inactivity, not on its total duration: when no byte has
// moved in either direction (request body sent, response headers or body
// received) for `inactivityMs`, it is aborted with NETWORK_TIMEOUT. A large
// file on a slow but moving link therefore always completes.
//
// Failures: MediaBridgeException with HTTP_<status>, NETWORK_UNREACHABLE or
// NETWORK_TIMEOUT and the message for the given label ("上传" / "下载");
// TlsException, HttpClientException and FileSystemException pass through.
class HttpFileTransfer {
public:
    // PUT the file at `path` with the given headers and a content length equal
    // to the file's length. Any 2xx status is success; the response body is
    // read and discarded. Redirects are not followed.
    static QCoro::Task<> upload(QNetworkAccessManager *network, QUrl url, QString path, HttpHeaders headers,
                                qint64 inactivityMs);

    // GET into the file at `partPath` (created mode 600, truncated). Only
    // status 200 is success; any other status reads the body to the end and
    // fails. The body is taken as stored (no content decoding); one shorter
    // than its declared length is an interrupted download, even when Qt does
    // not report the early close. On failure the part file may hold a partial
    // body: the caller removes it. With `maxBytes`, a body that declares or
    // reaches more than that is aborted and fails with FILE_TOO_LARGE.
    static QCoro::Task<> download(QNetworkAccessManager *network, QUrl url, QString partPath, qint64 inactivityMs,
                                  std::optional<qint64> maxBytes = std::nullopt);
};

} // namespace orvane
