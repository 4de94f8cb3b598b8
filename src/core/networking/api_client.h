#pragma once

#include "core/config/app_config.h"
#include "core/json/json_fwd.h"
#include "core/networking/access_token_provider.h"
#include "core/networking/download_result.h"

#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {

class AppLogger;
class ApiTransport;

namespace detail {
struct ApiClientState;
}

// The one authenticated client of the service API; every repository request
// passes through it. On top of the transport it adds the bearer token of the
// signed-in session, an idempotency key on every change, one token refresh
// and one retry after a 401, and the offline read-only mode: successful GETs
// are kept per user in the offline cache, and while the service cannot be
// reached GETs are answered from it and changes are refused.
//
// Results are the unwrapped `data` value (none for an empty body or null);
// every failure is an ApiException. The client keeps no state of its own and
// may be destroyed while requests run: each request holds what it needs.
//
// This header names the JSON types only: a caller that sends a body includes
// <boost/json.hpp>, one that reads the result core/json/json_body.h.
class ApiClient {
public:
    ApiClient(std::shared_ptr<AccessTokenProvider> session, std::shared_ptr<const ApiTransport> transport);
    ApiClient(std::shared_ptr<AccessTokenProvider> session, std::shared_ptr<const ApiTransport> transport,
              AppLogger &logger);

    // What one GET may do beyond the request itself.
    struct GetOptions {
        // False keeps the request out of the offline cache both ways: its
        // answer is not stored, and while offline it is sent rather than
        // answered from the cache, so an unreachable service fails it like a
        // path that was never cached. For answers that carry secrets.
        bool offlineCache = true;
    };

    QCoro::Task<JsonBody> get(QString path, QueryParams query = {}) const;
    QCoro::Task<JsonBody> get(QString path, QueryParams query, GetOptions options) const;
    // A retried send passes the key of its first attempt.
    QCoro::Task<JsonBody> post(QString path) const;
    QCoro::Task<JsonBody> post(QString path, std::optional<boost::json::value> body,
                               std::optional<QString> idempotencyKey = std::nullopt) const;
    QCoro::Task<JsonBody> put(QString path) const;
    QCoro::Task<JsonBody> put(QString path, std::optional<boost::json::value> body) const;
    QCoro::Task<JsonBody> patch(QString path, boost::json::value body) const;
    // DELETE (a C++ keyword, hence the name).
    QCoro::Task<JsonBody> del(QString path) const;
    QCoro::Task<JsonBody> del(QString path, std::optional<boost::json::value> body, QueryParams query = {}) const;

    // The cached result of that GET for the signed-in user, at once; none
    // without a session, for /health, or before the cache has loaded.
    JsonBody peek(const QString &path, const QueryParams &query = {}) const;
    // Stores body as the cached result of that GET for the signed-in user
    // without waiting; nothing without a session or for /health.
    void seedCache(const QString &path, JsonBody body, const QueryParams &query = {}) const;
    // Removes every cached GET of the signed-in user whose key begins with
    // "<userId>|<path>": all query variants and every longer path.
    QCoro::Task<> forgetCached(QString path) const;

    // Authenticated GET of a file (status 200 only). Refused while offline.
    QCoro::Task<DownloadResult> download(QString path) const;
    // GET /health without a token; completes when it succeeds. Touches
    // neither the offline flag nor the cache.
    QCoro::Task<> probe() const;

    // A version-4 UUID in canonical lower-case form, from the system's
    // cryptographically secure random source.
    static QString newIdempotencyKey();
    // Every path except /health.
    static bool isCacheable(const QString &path);

private:
    std::shared_ptr<const detail::ApiClientState> m_state;
};

} // namespace orvane
