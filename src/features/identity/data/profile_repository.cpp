/*
 * Sends profile changes, avatar uploads and the account deletion to the API and reads the answers
 * into models. Both avatar uploads run through uploadWithTicket(), which differs between them only
 * in its base path; the callers then read the completion's data as a user or as an orvane. Each
 * coroutine that calls the client directly first copies the shared pointer, so the client lives
 * until the answer arrives. Nothing is kept between calls.
 */
#include "features/identity/data/profile_repository.h"

#include "core/errors/api_exception.h"
#include "core/json/api_parsing.h"
#include "core/json/json_body.h"
#include "core/media/media_bridge_exception.h"
#include "features/attachments/api/api_path.h"
#include "features/attachments/api/json_rules.h"

#include <QHostAddress>
#include <boost/json.hpp>

namespace orvane {

namespace {

struct Ticket {
    QString avatarId;
    QString url;
    HttpHeaders headers;
};

Ticket readTicket(JsonValue body)
{
    const JsonObject o = jsonMap(body, "avatarTicket");
    Ticket t;
    t.avatarId = jsonString(field(o, "avatarId"), "avatarTicket.avatarId");
    const JsonObject upload = jsonMap(field(o, "upload"), "avatarTicket.upload");
    t.url = jsonString(field(upload, "url"), "upload.url");
    JsonObject headers;
    const JsonValue h = field(upload, "headers");
    // Headers are optional: when the field is missing or is not an object, the ticket is still
    // accepted with an empty header set. Values go through jsonValueText, so each one ends up as
    // text.
    if (!h.isMissing() && h.element().get(headers) == simdjson::SUCCESS) {
        for (auto member : headers) {
            const std::string_view key = member.key;
            t.headers.set(QString::fromUtf8(key.data(), qsizetype(key.size())), jsonValueText(JsonValue(member.value)));
        }
    }
    return t;
}

// Marked noreturn so that storageUrl() can end on a call to it without returning a URL.
[[noreturn]] void refuseUrl(const QString &why)
{
    throw ApiException(QStringLiteral("INVALID_RESPONSE"), QStringLiteral("服务端返回的数据格式异常：") + why);
}

bool isLoopback(const QString &host)
{
    const QString h = host.toLower();
    if (h == QLatin1String("localhost"))
        return true;
    const QHostAddress address(h);
    return !address.isNull() && address.isLoopback();
}

// Ticket, storage PUT, completion; the completion's data.
QCoro::Task<JsonBody> uploadWithTicket(std::shared_ptr<ApiClient> api, std::shared_ptr<MediaBridge> media,
                                       AppConfig config, PreparedUpload upload, QString basePath)
{
    // The ticket is requested for exactly this file, by its size and hash, so the later PUT has to
    // send the same prepared upload.
    boost::json::object body;
    body["byteSize"] = upload.byteSize;
    body["sha256"] = upload.sha256.toStdString();
    auto asking = api->post(basePath, boost::json::value(std::move(body)));
    const JsonBody ticketBody = co_await asking;
    Ticket ticket;
    try {
        ticket = readTicket(ticketBody.value());
    } catch (const JsonFormatException &e) {
        detail::rethrowAsInvalidResponse(e);
    }
    // Checked before any byte is sent, so a refused URL ends the upload here. With the base
    // "/users/me/avatar" and the avatarId "a1", the completion path is
    // "/users/me/avatar/a1/complete".
    const QUrl url = ProfileRepository::storageUrl(ticket.url, config);
    const QString completion = basePath + QLatin1Char('/') + pathSegment(ticket.avatarId) + QStringLiteral("/complete");

    std::optional<MediaBridgeException> failed;
    try {
        auto putting = media->upload(url, upload.path, ticket.headers);
        co_await putting;
    } catch (const MediaBridgeException &e) {
        failed = e;
    }
    // Throwing here keeps the completion from being posted for a file that was not stored.
    if (failed)
        throw ApiException(failed->code(), failed->message());

    auto completing = api->post(completion);
    JsonBody done = co_await completing;
    co_return done;
}

} // namespace

QUrl ProfileRepository::storageUrl(const QString &ticketUrl, const AppConfig &config)
{
    QUrl url(ticketUrl, QUrl::StrictMode);
    if (!url.isValid())
        refuseUrl(QStringLiteral("上传地址无效"));
    // A ticket URL such as "/put/7" takes scheme and host from the API base, and "//host/put/7"
    // takes just the scheme. The checks below run on the resolved URL, so with an http base on a
    // host that is not loopback both are refused.
    if (url.scheme().isEmpty())
        url = QUrl(config.apiBase()).resolved(url);
    const QString scheme = url.scheme().toLower();
    if (url.host().isEmpty())
        refuseUrl(QStringLiteral("上传地址缺少主机"));
    if (scheme == QLatin1String("https"))
        return url;
    if (scheme == QLatin1String("http") && isLoopback(url.host()))
        return url;
    refuseUrl(QStringLiteral("上传地址只接受 https：") + scheme);
}

boost::json::object ProfileRepository::updateBody(const ProfileChange &c)
{
    // Only fields that are set are written, so an unset one is absent from the body rather than
    // null. A set but empty or false value is still sent: discoverable = false gives
    // {"discoverable": false}.
    boost::json::object o;
    if (c.sticker)
        o["sticker"] = *c.sticker;
    if (c.discoverable)
        o["discoverable"] = *c.discoverable;
    if (c.displayName)
        o["displayName"] = c.displayName->toStdString();
    if (c.avatarPreset)
        o["avatarPreset"] = c.avatarPreset->toStdString();
    if (c.proRingPreset)
        o["proRingPreset"] = c.proRingPreset->toStdString();
    if (c.notificationRetentionDays)
        o["notificationRetentionDays"] = *c.notificationRetentionDays;
    return o;
}

QCoro::Task<UserProfile> ProfileRepository::update(ProfileChange change) const
{
    auto api = m_apiClient;
    auto sending = api->patch(QStringLiteral("/users/me"), boost::json::value(updateBody(change)));
    const JsonBody result = co_await sending;
    co_return UserProfile::fromJson(jsonMap(result.value(), "user"));
}

QCoro::Task<UserProfile> ProfileRepository::uploadAvatar(PreparedUpload upload) const
{
    auto run = uploadWithTicket(m_apiClient, m_mediaBridge, m_appConfig, upload, QStringLiteral("/users/me/avatar"));
    const JsonBody result = co_await run;
    co_return UserProfile::fromJson(jsonMap(result.value(), "user"));
}

QCoro::Task<OrvaneDetail> ProfileRepository::uploadOrvaneAvatar(QString orvaneId, PreparedUpload upload) const
{
    const QString base = apiPath({"orvanes", PathPart::id(orvaneId), "avatar"});
    auto run = uploadWithTicket(m_apiClient, m_mediaBridge, m_appConfig, upload, base);
    const JsonBody result = co_await run;
    co_return OrvaneDetail::fromJson(jsonMap(result.value(), "orvane"));
}

QCoro::Task<OrvaneDetail> ProfileRepository::removeOrvaneAvatar(QString orvaneId) const
{
    auto api = m_apiClient;
    auto sending = api->del(apiPath({"orvanes", PathPart::id(orvaneId), "avatar"}));
    const JsonBody result = co_await sending;
    co_return OrvaneDetail::fromJson(jsonMap(result.value(), "orvane"));
}

QCoro::Task<> ProfileRepository::deleteAccount(QString password) const
{
    auto api = m_apiClient;
    boost::json::object body;
    body["password"] = password.toStdString();
    auto sending = api->del(QStringLiteral("/users/me"), boost::json::value(std::move(body)));
    // The answer's body is not read; finishing without an exception is the success signal.
    co_await sending;
}

} // namespace orvane
