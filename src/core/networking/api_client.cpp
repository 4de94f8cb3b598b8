/*
 * Sends requests to the service with the session's token and decides when the offline cache
 * answers instead. GETs and changes both go through authenticatedSend, which gets a token, sends,
 * and after a 401 refreshes and sends once more. Changes are first stopped by change while
 * offline; get wraps the send in cache reads and a background write. They are linked by the shared
 * OfflineState: an offline-class failure of a GET or change sets it, and a successful GET clears
 * it.
 */
#include "core/networking/api_client.h"

#include "core/networking/api_transport.h"

#include "core/errors/network_failure.h"
#include "core/logging/app_logger.h"
#include "core/offline/offline_cache.h"
#include "core/offline/offline_state.h"
#include "core/time/iso8601.h"

#include <QRandomGenerator>

#include <array>
#include <chrono>

namespace orvane {

namespace detail {
// Held through a shared_ptr to const, so each request coroutine can keep its own reference and
// outlive the ApiClient. The logger is a bare pointer and must outlive the last running request.
struct ApiClientState {
    std::shared_ptr<AccessTokenProvider> session;
    std::shared_ptr<const ApiTransport> transport;
    AppLogger *logger;
};
} // namespace detail

using State = detail::ApiClientState;

namespace {

const QString kGet = QStringLiteral("GET");

// UTC with milliseconds, and microseconds when there are any: 2025-03-01T08:15:30.123Z.
QString utcText(Instant t)
{
    using namespace std::chrono;
    // floor rounds towards the past, so an instant before 1970 still gets a time of day from 00:00
    // up; a plain cast would round towards zero and make it negative.
    const auto days = floor<std::chrono::days>(t);
    const year_month_day ymd(days);
    const hh_mm_ss<microseconds> hms(t - days);
    // For 30.123456 s this is 123456: the division prints .123 and the remainder appends 456. With
    // 123000 the remainder is 0 and the text stops at milliseconds.
    const auto micros = hms.subseconds().count();
    QString text = QString::asprintf("%04d-%02u-%02uT%02d:%02d:%02d.%03lld", int(ymd.year()), unsigned(ymd.month()),
                                     unsigned(ymd.day()), int(hms.hours().count()), int(hms.minutes().count()),
                                     int(hms.seconds().count()), static_cast<long long>(micros / 1000));
    if (micros % 1000 != 0)
        text += QString::asprintf("%03lld", static_cast<long long>(micros % 1000));
    return text + u'Z';
}

ApiException authRequired()
{
    return ApiException(QStringLiteral("AUTH_REQUIRED"), QStringLiteral("请先登录。"), 401);
}

HttpHeaders bearer(const QString &token)
{
    return HttpHeaders{{QStringLiteral("authorization"), QStringLiteral("Bearer ") + token}};
}

// The request with the session's token; after a 401 one refresh and one more
// attempt with the same idempotency key, whose outcome is final.
QCoro::Task<JsonBody> authenticatedSend(std::shared_ptr<const State> s, QString method, QString path,
                                        std::optional<boost::json::value> body, QueryParams query,
                                        std::optional<QString> idempotencyKey)
{
    auto ensure = s->session->ensureFreshAccessToken(std::chrono::seconds(60));
    const std::optional<QString> token = co_await ensure;
    if (!token)
        throw authRequired();

    ApiTransport::SendOptions options;
    options.body = std::move(body);
    options.query = std::move(query);
    options.headers = bearer(*token);
    // A key is made only when the caller gave none. It goes into options before the first send, so
    // the retry below repeats it and the service can recognise both attempts as one change.
    if (method != kGet) {
        QString key = idempotencyKey.value_or(QString());
        if (!idempotencyKey)
            key = ApiClient::newIdempotencyKey();
        options.headers.set(QStringLiteral("idempotency-key"), key);
    }

    // co_await is not allowed inside a catch handler, so the rejection is copied out and the
    // refresh runs after the block.
    std::optional<ApiException> rejected;
    try {
        // options goes in by copy because the retry needs the body, query and headers again; the
        // second send may move it.
        auto first = s->transport->send(method, path, options);
        JsonBody result = co_await first;
        co_return result;
    } catch (const ApiException &e) {
        if (e.httpStatus() != 401)
            throw;
        rejected = e;
    }

    s->logger->info(QStringLiteral("请求被 401 拒绝，尝试刷新会话后重试：") + rejected->code(), rejected->requestId());
    auto refresh = s->session->refreshAccessToken();
    const QString fresh = co_await refresh;
    options.headers.set(QStringLiteral("authorization"), QStringLiteral("Bearer ") + fresh);
    // Outside the try block, so a second 401 reaches the caller and cannot start another refresh.
    auto second = s->transport->send(method, path, std::move(options));
    JsonBody result = co_await second;
    co_return result;
}

QCoro::Task<JsonBody> change(std::shared_ptr<const State> s, QString method, QString path,
                             std::optional<boost::json::value> body, QueryParams query,
                             std::optional<QString> idempotencyKey)
{
    // Checked before a token is fetched, so a change refused here costs no network call. The 503
    // is made locally and does not come from the service.
    if (OfflineState::isOffline())
        throw ApiException(QStringLiteral("OFFLINE_READ_ONLY"), QStringLiteral("当前离线只读：联网后才能修改。"), 503);
    try {
        auto sent = authenticatedSend(s, method, path, std::move(body), std::move(query), std::move(idempotencyKey));
        JsonBody result = co_await sent;
        co_return result;
    } catch (const ApiException &e) {
        // From here on changes are refused by the check above until the flag is cleared, which
        // this client does only after a successful GET.
        if (NetworkFailure::isOfflineClass(e.code()))
            OfflineState::markOffline();
        throw;
    }
}

} // namespace

ApiClient::ApiClient(std::shared_ptr<AccessTokenProvider> session, std::shared_ptr<const ApiTransport> transport)
    : ApiClient(std::move(session), std::move(transport), AppLogger::instance())
{}

ApiClient::ApiClient(std::shared_ptr<AccessTokenProvider> session, std::shared_ptr<const ApiTransport> transport,
                     AppLogger &logger)
    : m_state(std::make_shared<const State>(State{std::move(session), std::move(transport), &logger}))
{}

bool ApiClient::isCacheable(const QString &path)
{
    return path != u"/health";
}

QString ApiClient::newIdempotencyKey()
{
    std::array<quint32, 4> words;
    QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
    std::array<quint8, 16> bytes;
    for (size_t i = 0; i < 16; ++i)
        bytes[i] = quint8(words[i / 4] >> (8 * (i % 4)));
    // The high half of byte 6 becomes the version, 4, and the top two bits of byte 8 become binary
    // 10: 0xAB turns into 0x4B here, 0xFF into 0xBF on the next line. The other 122 bits stay
    // random.
    bytes[6] = quint8((bytes[6] & 0x0F) | 0x40);
    bytes[8] = quint8((bytes[8] & 0x3F) | 0x80);

    static const char digits[] = "0123456789abcdef";
    QString out;
    out.reserve(36);
    for (size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out += u'-';
        out += QLatin1Char(digits[bytes[i] >> 4]);
        out += QLatin1Char(digits[bytes[i] & 0x0F]);
    }
    return out;
}

QCoro::Task<JsonBody> ApiClient::get(QString path, QueryParams query) const
{
    return get(std::move(path), std::move(query), GetOptions{});
}

QCoro::Task<JsonBody> ApiClient::get(QString path, QueryParams query, GetOptions options) const
{
    // The coroutine may resume after the client is gone, so from here on it uses this copy and not
    // m_state.
    const std::shared_ptr<const State> s = m_state;
    const bool cacheable = options.offlineCache && isCacheable(path);
    // User, epoch and key are fixed before the first suspension. Read later, they could belong to
    // another session, and this answer would be stored under the wrong user.
    const std::optional<QString> user = s->session->currentUserId();
    const quint64 epoch = s->session->sessionEpoch();
    const QString key = OfflineCache::keyFor(path, query, user.value_or(QStringLiteral("anonymous")));

    // While offline a cached entry is returned without a request. A miss falls through to the
    // network, and a success there clears the offline flag.
    if (cacheable && OfflineState::isOffline()) {
        auto lookup = OfflineCache::read(key);
        const std::optional<CachedResponse> cached = co_await lookup;
        if (cached) {
            OfflineState::markOffline(toQDateTime(cached->cachedAt));
            co_return noneIfNull(cached->data);
        }
    }

    std::optional<ApiException> failure;
    try {
        auto sent = authenticatedSend(s, kGet, path, std::nullopt, query, std::nullopt);
        JsonBody result = co_await sent;
        OfflineState::markOnline();
        // Stored in the background; a result never waits for the cache. An
        // answer that outlived its session (a sign-out, another user) is not
        // stored: sign-out has forgotten that user's entries.
        if (cacheable && s->session->sessionEpoch() == epoch && s->session->currentUserId() == user) {
            // Dropping the task does not cancel the write: a QCoro task starts when it is called
            // and runs on without being awaited.
            auto stored = OfflineCache::write(key, result);
        }
        co_return result;
    } catch (const ApiException &e) {
        if (!NetworkFailure::isOfflineClass(e.code()))
            throw;
        failure = e;
    }

    // Also runs when the flag was still clear at the start, so the very request that discovers the
    // outage can be answered from the cache.
    if (cacheable) {
        auto lookup = OfflineCache::read(key);
        const std::optional<CachedResponse> cached = co_await lookup;
        if (cached) {
            OfflineState::markOffline(toQDateTime(cached->cachedAt));
            s->logger->info(QStringLiteral("离线只读：使用缓存 ") + path + u'（' + utcText(cached->cachedAt) + u'）');
            co_return noneIfNull(cached->data);
        }
    }
    // Nothing cached, or caching was off for this request: the state goes offline without a cache
    // time and the caller gets the original failure.
    OfflineState::markOffline();
    throw *failure;
}

QCoro::Task<JsonBody> ApiClient::post(QString path) const
{
    return post(std::move(path), std::nullopt, std::nullopt);
}

QCoro::Task<JsonBody> ApiClient::put(QString path) const
{
    return put(std::move(path), std::nullopt);
}

QCoro::Task<JsonBody> ApiClient::del(QString path) const
{
    return del(std::move(path), std::nullopt, {});
}

QCoro::Task<JsonBody> ApiClient::post(QString path, std::optional<boost::json::value> body,
                                      std::optional<QString> idempotencyKey) const
{
    return change(m_state, QStringLiteral("POST"), std::move(path), std::move(body), {}, std::move(idempotencyKey));
}

QCoro::Task<JsonBody> ApiClient::put(QString path, std::optional<boost::json::value> body) const
{
    return change(m_state, QStringLiteral("PUT"), std::move(path), std::move(body), {}, std::nullopt);
}

QCoro::Task<JsonBody> ApiClient::patch(QString path, boost::json::value body) const
{
    return change(m_state, QStringLiteral("PATCH"), std::move(path), std::move(body), {}, std::nullopt);
}

QCoro::Task<JsonBody> ApiClient::del(QString path, std::optional<boost::json::value> body, QueryParams query) const
{
    return change(m_state, QStringLiteral("DELETE"), std::move(path), std::move(body), std::move(query), std::nullopt);
}

JsonBody ApiClient::peek(const QString &path, const QueryParams &query) const
{
    const std::optional<QString> user = m_state->session->currentUserId();
    if (!user || !isCacheable(path))
        return {};
    const std::optional<CachedResponse> cached = OfflineCache::peek(OfflineCache::keyFor(path, query, *user));
    return cached ? noneIfNull(cached->data) : JsonBody();
}

void ApiClient::seedCache(const QString &path, JsonBody body, const QueryParams &query) const
{
    const std::optional<QString> user = m_state->session->currentUserId();
    if (!user || !isCacheable(path))
        return;
    auto stored = OfflineCache::write(OfflineCache::keyFor(path, query, *user), std::move(body));
}

QCoro::Task<> ApiClient::forgetCached(QString path) const
{
    const std::optional<QString> user = m_state->session->currentUserId();
    if (!user)
        co_return;
    // With an empty query the key is the bare prefix, u1|/notes for user u1 and /notes, which also
    // covers u1|/notes/7. Awaited, unlike the cache writes, so the caller continues only once the
    // removal has finished.
    auto forgotten = OfflineCache::forgetPrefix(OfflineCache::keyFor(path, {}, *user));
    co_await forgotten;
}

// Follows the steps of authenticatedSend but needs no idempotency key, as it only reads. It reads
// the offline flag without setting it: a failed download does not make the client read-only.
QCoro::Task<DownloadResult> ApiClient::download(QString path) const
{
    const std::shared_ptr<const State> s = m_state;
    if (OfflineState::isOffline())
        throw ApiException(QStringLiteral("OFFLINE_READ_ONLY"), QStringLiteral("当前离线只读：联网后才能导出。"), 503);

    auto ensure = s->session->ensureFreshAccessToken(std::chrono::seconds(60));
    const std::optional<QString> token = co_await ensure;
    if (!token)
        throw authRequired();

    std::optional<ApiException> rejected;
    try {
        auto first = s->transport->download(bearer(*token), path);
        DownloadResult result = co_await first;
        co_return result;
    } catch (const ApiException &e) {
        if (e.httpStatus() != 401)
            throw;
        rejected = e;
    }

    s->logger->info(QStringLiteral("下载被 401 拒绝，尝试刷新会话后重试：") + rejected->code(), rejected->requestId());
    auto refresh = s->session->refreshAccessToken();
    const QString fresh = co_await refresh;
    auto second = s->transport->download(bearer(fresh), path);
    DownloadResult result = co_await second;
    co_return result;
}

QCoro::Task<> ApiClient::probe() const
{
    const std::shared_ptr<const State> s = m_state;
    // Goes straight to the transport, so it works signed out. The answer is dropped; only success
    // or the exception matters.
    auto sent = s->transport->send(kGet, QStringLiteral("/health"));
    co_await sent;
}

} // namespace orvane
