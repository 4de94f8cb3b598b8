/*
 * Turns typed calls into requests on the shared client and JSON answers into models. Fetches await
 * a get and parse its body, while the peeks look up the same path in the client's cache and answer
 * at once. Changes mostly run in a fixed order: build the paths, await the request, forget the
 * cached answers it made stale, then parse the result. A failure at any of these steps throws and
 * skips the rest, so the order decides what a failed call leaves behind.
 */
#include "features/orvanes/api/orvane_repository.h"

#include "core/json/api_parsing.h"
#include "core/json/json_body.h"
#include "features/attachments/api/api_path.h"

#include <boost/json.hpp>
#include <stdexcept>

namespace orvane {

namespace {

// PathPart::id marks the segment as caller data, so an unusable id throws here. Callers build
// their path before the request for that reason.
QString spacePath(const QString &orvaneId)
{
    return apiPath({"orvanes", PathPart::id(orvaneId)});
}

// The tail goes in as a plain segment and not as an id; callers pass fixed literals such as
// "settings".
QString spacePath(const QString &orvaneId, const char *tail)
{
    return apiPath({"orvanes", PathPart::id(orvaneId), tail});
}

// Boost.JSON strings hold bytes, so text is converted to UTF-8 before it goes into a body.
std::string utf8(const QString &s)
{
    return s.toStdString();
}

// A reader over an object with a list inside; a format failure becomes
// INVALID_RESPONSE, as for every other answer.
template <typename Read> auto readStrictly(Read &&read)
{
    try {
        return read();
    } catch (const JsonFormatException &e) {
        detail::rethrowAsInvalidResponse(e);
    }
}

// The invites sit under "items" of an object, so the body is first read as an object and then its
// list is read.
QList<OrvaneInvite> readInvites(JsonValue body)
{
    return readStrictly([&] {
        const JsonObject o = jsonMap(body, "invites");
        return jsonObjectList(field(o, "items"), "invites.items", &OrvaneInvite::fromJson);
    });
}

JoinRequestPage readJoinRequests(JsonValue body)
{
    return readStrictly([&] {
        const JsonObject o = jsonMap(body, "joinRequests");
        JoinRequestPage page;
        page.items = jsonObjectList(field(o, "items"), "joinRequests.items", &JoinRequest::fromJson);
        // A view into the parsed document, which is why the text is copied into a QString before
        // this returns.
        std::string_view cursor;
        const JsonValue next = field(o, "nextCursor");
        // The cursor is read leniently, unlike the items: a missing, null or non-string nextCursor
        // leaves the page's cursor at its default and does not fail the page. An empty string is
        // still stored as a cursor.
        if (!next.isMissing() && next.element().get(cursor) == simdjson::SUCCESS)
            page.nextCursor = QString::fromUtf8(cursor.data(), qsizetype(cursor.size()));
        return page;
    });
}

QList<MyJoinRequest> readMyJoinRequests(JsonValue body)
{
    return readStrictly([&] {
        const JsonObject o = jsonMap(body, "myJoinRequests");
        return jsonObjectList(field(o, "items"), "myJoinRequests.items",
                              [](JsonObject item) { return MyJoinRequest::fromJson(item); });
    });
}

// Used for both the fetched and the cached list, so the two are parsed by the same rules.
QList<OrvaneSummary> readSummaries(JsonValue body)
{
    return parseApiObjectList(body, &OrvaneSummary::fromJson);
}

OrvaneDetail readDetail(JsonValue body)
{
    return parseApiObject(body, &OrvaneDetail::fromJson);
}

// Peeks answer none for an id that cannot form a path, where the fetching methods throw.
// Exceptions other than ApiException still pass through.
template <typename Fn> auto peekPath(Fn &&pathOf) -> std::optional<QString>
{
    try {
        return pathOf();
    } catch (const ApiException &) {
        return std::nullopt;
    }
}

} // namespace

// The code is sent exactly as given. The note is trimmed, and a blank one gets no key: "  hi " is
// sent as "hi", while "   " leaves just the code.
boost::json::object OrvaneRepository::joinBody(const QString &code, const std::optional<QString> &note)
{
    boost::json::object body;
    body["code"] = utf8(code);
    if (note && !note->trimmed().isEmpty())
        body["note"] = utf8(note->trimmed());
    return body;
}

// An unset field gets no key, which keeps "not changed" apart from false: a change holding just
// hallTaskFeed = false gives {"hallTaskFeed": false}, and an empty change gives {}.
boost::json::object OrvaneRepository::settingsBody(const SettingsChange &c)
{
    boost::json::object body;
    if (c.membersCanPublish)
        body["membersCanPublish"] = *c.membersCanPublish;
    if (c.joinApprovalRequired)
        body["joinApprovalRequired"] = *c.joinApprovalRequired;
    if (c.hallTaskFeed)
        body["hallTaskFeed"] = *c.hallTaskFeed;
    // Clearing has to send an explicit null, since a missing key means the change does not mention
    // the bot. With both the flag and an id set, the flag wins and the id is not sent.
    if (c.clearDefaultBot)
        body["defaultBotUserId"] = nullptr;
    else if (c.defaultBotUserId)
        body["defaultBotUserId"] = utf8(*c.defaultBotUserId);
    return body;
}

// Enabled, provider and base URL are present in the body even when the trimmed URL is empty.
boost::json::object OrvaneRepository::asrConfigBody(const AsrConfigChange &c)
{
    boost::json::object body;
    body["enabled"] = c.enabled;
    body["provider"] = utf8(orvaneAsrProviderWire(c.provider));
    body["baseUrl"] = utf8(c.baseUrl.trimmed());
    if (c.model && !c.model->trimmed().isEmpty())
        body["model"] = utf8(c.model->trimmed());
    // A blank key is left out and not sent as "", so a form whose key field was not filled in
    // makes no statement about the key. The model above follows the same rule.
    if (c.apiKey && !c.apiKey->trimmed().isEmpty())
        body["apiKey"] = utf8(c.apiKey->trimmed());
    return body;
}

// The first-page fetch and peekJoinRequests both take their query from here, so they ask for the
// same entry. Without a cursor it is status=PENDING and limit=50; a cursor adds a third pair, even
// when its text is empty.
QueryParams OrvaneRepository::joinRequestQuery(const std::optional<QString> &cursor)
{
    QueryParams q{{QStringLiteral("status"), QStringLiteral("PENDING")},
                  {QStringLiteral("limit"), QStringLiteral("50")}};
    if (cursor)
        q.append({QStringLiteral("cursor"), *cursor});
    return q;
}

QCoro::Task<QList<OrvaneSummary>> OrvaneRepository::list() const
{
    // The coroutine holds its own shared pointer, so after a suspension it does not depend on this
    // repository still existing. The other coroutines here do the same.
    auto api = m_apiClient;
    auto request = api->get(QStringLiteral("/orvanes"));
    const JsonBody body = co_await request;
    co_return readSummaries(body.value());
}

// Must use the same path as list(), whose cached answer it reads.
std::optional<QList<OrvaneSummary>> OrvaneRepository::peekList() const
{
    return parseCached(m_apiClient->peek(QStringLiteral("/orvanes")).value(), readSummaries);
}

QCoro::Task<OrvaneDetail> OrvaneRepository::create(QString name, bool joinApprovalRequired) const
{
    auto api = m_apiClient;
    boost::json::object body;
    body["name"] = utf8(name);
    body["joinApprovalRequired"] = joinApprovalRequired;
    auto request = api->post(QStringLiteral("/orvanes"), boost::json::value(std::move(body)));
    const JsonBody result = co_await request;
    // The space exists once the post has succeeded, so the old list is dropped before parsing: an
    // unreadable answer then still cannot leave the stale list in the cache.
    auto forget = api->forgetCached(QStringLiteral("/orvanes"));
    co_await forget;
    co_return readDetail(result.value());
}

QCoro::Task<JoinOrvaneOutcome> OrvaneRepository::join(QString code, std::optional<QString> note) const
{
    auto api = m_apiClient;
    auto request = api->post(QStringLiteral("/orvanes/join"), boost::json::value(joinBody(code, note)));
    const JsonBody result = co_await request;
    // The list is forgotten whatever the outcome says, because the outcome is parsed after this
    // step.
    auto forget = api->forgetCached(QStringLiteral("/orvanes"));
    co_await forget;
    co_return parseApiObject(result.value(), [](JsonObject o) { return JoinOrvaneOutcome::fromJson(o); });
}

QCoro::Task<OrvaneDetail> OrvaneRepository::detail(QString orvaneId) const
{
    auto api = m_apiClient;
    // Built inside the coroutine, so a bad id reaches the caller when the task is awaited, not at
    // the call itself.
    const QString path = spacePath(orvaneId);
    auto request = api->get(path);
    const JsonBody body = co_await request;
    co_return readDetail(body.value());
}

std::optional<OrvaneDetail> OrvaneRepository::peekDetail(const QString &orvaneId) const
{
    const auto path = peekPath([&] { return spacePath(orvaneId); });
    if (!path)
        return std::nullopt;
    // The temporary body lives until the end of the full expression, so the parse is done before
    // it is released.
    return parseCached(m_apiClient->peek(*path).value(), readDetail);
}

QCoro::Task<> OrvaneRepository::deleteOrvane(QString orvaneId) const
{
    auto api = m_apiClient;
    const QString path = spacePath(orvaneId);
    auto request = api->del(path);
    co_await request;
    // Both the space's own detail and the list that names it are stale after a deletion.
    auto forgetSpace = api->forgetCached(path);
    co_await forgetSpace;
    auto forgetList = api->forgetCached(QStringLiteral("/orvanes"));
    co_await forgetList;
}

QCoro::Task<> OrvaneRepository::leave(QString orvaneId) const
{
    auto api = m_apiClient;
    // The detail is cached under the space's path, not under the "leave" path that is posted to,
    // so it is built separately.
    const QString space = spacePath(orvaneId);
    auto request = api->post(spacePath(orvaneId, "leave"));
    co_await request;
    auto forgetSpace = api->forgetCached(space);
    co_await forgetSpace;
    auto forgetList = api->forgetCached(QStringLiteral("/orvanes"));
    co_await forgetList;
}

QCoro::Task<OrvaneDetail> OrvaneRepository::updateSettings(QString orvaneId, SettingsChange change) const
{
    auto api = m_apiClient;
    const QString space = spacePath(orvaneId);
    auto request = api->patch(spacePath(orvaneId, "settings"), boost::json::value(settingsBody(change)));
    const JsonBody result = co_await request;
    // The patch goes to "settings", but the answers to forget are the detail and the list.
    auto forgetSpace = api->forgetCached(space);
    co_await forgetSpace;
    auto forgetList = api->forgetCached(QStringLiteral("/orvanes"));
    co_await forgetList;
    co_return readDetail(result.value());
}

QCoro::Task<OrvaneDetail> OrvaneRepository::changeMemberRole(QString orvaneId, QString userId, OrvaneRole role) const
{
    // Runs before any path or body is built. As this is a coroutine, the exception surfaces when
    // the caller awaits the task.
    if (role == OrvaneRole::owner || role == OrvaneRole::bot)
        throw std::invalid_argument("不能授予 OWNER 或 BOT 角色（服务端契约限制）");
    auto api = m_apiClient;
    const QString space = spacePath(orvaneId);
    const QString path = apiPath({"orvanes", PathPart::id(orvaneId), "members", PathPart::id(userId)});
    boost::json::object body;
    body["role"] = utf8(orvaneRoleWire(role));
    auto request = api->patch(path, boost::json::value(std::move(body)));
    const JsonBody result = co_await request;
    auto forget = api->forgetCached(space);
    co_await forget;
    // The answer is the whole updated detail, so a caller can show the new role without another
    // fetch.
    co_return readDetail(result.value());
}

// Returns no detail: a caller that shows the members has to fetch the space again, and the cached
// copy is forgotten so that it is not shown in the meantime.
QCoro::Task<> OrvaneRepository::removeMember(QString orvaneId, QString userId) const
{
    auto api = m_apiClient;
    const QString space = spacePath(orvaneId);
    const QString path = apiPath({"orvanes", PathPart::id(orvaneId), "members", PathPart::id(userId)});
    auto request = api->del(path);
    co_await request;
    auto forget = api->forgetCached(space);
    co_await forget;
}

QCoro::Task<QList<OrvaneInvite>> OrvaneRepository::listInvites(QString orvaneId) const
{
    auto api = m_apiClient;
    auto request = api->get(spacePath(orvaneId, "invites"));
    const JsonBody body = co_await request;
    co_return readInvites(body.value());
}

QCoro::Task<OrvaneInvite> OrvaneRepository::createInvite(QString orvaneId) const
{
    auto api = m_apiClient;
    auto request = api->post(spacePath(orvaneId, "invites"));
    const JsonBody result = co_await request;
    co_return parseApiObject(result.value(), &OrvaneInvite::fromJson);
}

QCoro::Task<> OrvaneRepository::revokeInvite(QString orvaneId, QString inviteId) const
{
    auto api = m_apiClient;
    const QString path = apiPath({"orvanes", PathPart::id(orvaneId), "invites", PathPart::id(inviteId)});
    auto request = api->del(path);
    co_await request;
}

// Fetches one page. Pass the page's nextCursor back in for the next one: 120 pending requests
// would come as pages of at most 50, so three calls.
QCoro::Task<JoinRequestPage> OrvaneRepository::listJoinRequests(QString orvaneId, std::optional<QString> cursor) const
{
    auto api = m_apiClient;
    auto request = api->get(spacePath(orvaneId, "join-requests"), joinRequestQuery(cursor));
    const JsonBody body = co_await request;
    co_return readJoinRequests(body.value());
}

std::optional<JoinRequestPage> OrvaneRepository::peekJoinRequests(const QString &orvaneId) const
{
    const auto path = peekPath([&] { return spacePath(orvaneId, "join-requests"); });
    if (!path)
        return std::nullopt;
    const JsonBody body = m_apiClient->peek(*path, joinRequestQuery());
    // Nothing cached and a cached JSON null both count as none; any other body goes to the strict
    // reader, which throws when it cannot be read.
    if (body.isNone() || body.value().isNull())
        return std::nullopt;
    return readJoinRequests(body.value());
}

QCoro::Task<> OrvaneRepository::approveJoinRequest(QString orvaneId, QString requestId) const
{
    auto api = m_apiClient;
    const QString requests = spacePath(orvaneId, "join-requests");
    const QString path =
        apiPath({"orvanes", PathPart::id(orvaneId), "join-requests", PathPart::id(requestId), "approve"});
    auto request = api->post(path);
    co_await request;
    auto forgetRequests = api->forgetCached(requests);
    co_await forgetRequests;
    // An approval adds a member, so the cached detail goes stale along with the requests. A
    // rejection leaves the members as they were and forgets the requests alone.
    auto forgetSpace = api->forgetCached(spacePath(orvaneId));
    co_await forgetSpace;
}

QCoro::Task<> OrvaneRepository::rejectJoinRequest(QString orvaneId, QString requestId) const
{
    auto api = m_apiClient;
    const QString requests = spacePath(orvaneId, "join-requests");
    const QString path =
        apiPath({"orvanes", PathPart::id(orvaneId), "join-requests", PathPart::id(requestId), "reject"});
    auto request = api->post(path);
    co_await request;
    auto forget = api->forgetCached(requests);
    co_await forget;
}

QCoro::Task<QList<MyJoinRequest>> OrvaneRepository::myJoinRequests() const
{
    auto api = m_apiClient;
    // The pending filter is applied through the query; the items that come back are not filtered
    // again here.
    auto request = api->get(QStringLiteral("/users/me/join-requests"), joinRequestQuery());
    const JsonBody body = co_await request;
    co_return readMyJoinRequests(body.value());
}

QCoro::Task<OrvaneAsrConfig> OrvaneRepository::getAsrConfig(QString orvaneId) const
{
    auto api = m_apiClient;
    auto request = api->get(spacePath(orvaneId, "asr-config"));
    const JsonBody body = co_await request;
    co_return parseApiObject(body.value(), &OrvaneAsrConfig::fromJson);
}

std::optional<OrvaneAsrConfig> OrvaneRepository::peekAsrConfig(const QString &orvaneId) const
{
    const auto path = peekPath([&] { return spacePath(orvaneId, "asr-config"); });
    if (!path)
        return std::nullopt;
    return parseCached(m_apiClient->peek(*path).value(),
                       [](JsonValue v) { return parseApiObject(v, &OrvaneAsrConfig::fromJson); });
}

QCoro::Task<OrvaneAsrConfig> OrvaneRepository::upsertAsrConfig(QString orvaneId, AsrConfigChange change) const
{
    auto api = m_apiClient;
    // The configuration is written and read under one path, so forgetting that path covers the
    // change.
    const QString path = spacePath(orvaneId, "asr-config");
    auto request = api->put(path, boost::json::value(asrConfigBody(change)));
    const JsonBody result = co_await request;
    auto forget = api->forgetCached(path);
    co_await forget;
    co_return parseApiObject(result.value(), &OrvaneAsrConfig::fromJson);
}

QCoro::Task<> OrvaneRepository::deleteAsrConfig(QString orvaneId) const
{
    auto api = m_apiClient;
    const QString path = spacePath(orvaneId, "asr-config");
    auto request = api->del(path);
    co_await request;
    auto forget = api->forgetCached(path);
    co_await forget;
}

} // namespace orvane
