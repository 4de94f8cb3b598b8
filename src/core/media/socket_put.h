#pragma once

#include "core/networking/http_headers.h"

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

namespace orvane {

// A PUT of a whole file over one plain TCP connection, written by the client
// itself: the request head, then the file in large blocks straight from disk,
// never more than a few MiB queued at once. The network manager moves a body
// in small pieces (about 95 MB/s on loopback); this moves it as fast as the
// socket takes it.
//
// Only for plain http with no proxy configured for the URL (directPutApplies);
// everything else goes through the network manager. Outcomes match the
// manager's path: any 2xx is success, other statuses fail with HTTP_<status>,
// an unreachable or vanished peer with NETWORK_UNREACHABLE, inactivity with
// NETWORK_TIMEOUT; redirects are not followed. A header whose name or value
// holds CR, LF or NUL is refused before anything is sent.
class SocketPut {
public:
    static bool directPutApplies(QNetworkAccessManager *network, const QUrl &url);
    static QCoro::Task<> upload(QUrl url, QString path, HttpHeaders headers, qint64 inactivityMs);
};

} // namespace orvane
