/*
 * Turns blueprint operations into API calls and their answers into model values. Reads await a GET
 * and parse its body; the peek variants ask the client's cache for the same path and use the same
 * reader, without suspending. Writes send, drop the cached answers they make stale, and then
 * parse. Each coroutine works on its own copy of the client pointer, so the client outlives the
 * wait even if the repository does not.
 */
#include "features/tasks/api/blueprint_repository.h"

#include "core/json/api_parsing.h"
#include "core/json/json_body.h"
#include "features/attachments/api/api_path.h"
#include "features/attachments/api/json_rules.h"

#include <boost/json.hpp>

namespace orvane {

namespace {

// Serves as the GET path and as the path to forget, so the two cannot drift apart.
const QString kFavorites = QStringLiteral("/users/me/blueprint-favorites");

QString spaceBlueprints(const QString &orvaneId)
{
    return apiPath({"orvanes", PathPart::id(orvaneId), "blueprints"});
}

QString blueprintPath(const QString &id)
{
    return apiPath({"blueprints", PathPart::id(id)});
}

QList<BlueprintSummary> readSummaries(JsonValue body)
{
    return parseApiObjectList(body, &BlueprintSummary::fromJson);
}

BlueprintView readView(JsonValue body)
{
    return parseApiObject(body, &BlueprintView::fromJson);
}

// A missing field gives false instead of failing the call.
bool readFavorite(JsonValue body)
{
    return parseApiObject(body, [](JsonObject o) { return isJsonTrue(field(o, "favorite")); });
}

} // namespace

QCoro::Task<QList<BlueprintSummary>> BlueprintRepository::list(QString orvaneId) const
{
    // Past a suspension, this may be gone; the local shared pointer and the by-value parameters
    // live in the coroutine frame.
    auto api = m_apiClient;
    auto request = api->get(spaceBlueprints(orvaneId));
    const JsonBody body = co_await request;
    co_return readSummaries(body.value());
}

std::optional<QList<BlueprintSummary>> BlueprintRepository::peekList(const QString &orvaneId) const
{
    return peekSafely([&] { return parseCached(m_apiClient->peek(spaceBlueprints(orvaneId)).value(), readSummaries); });
}

QCoro::Task<BlueprintView> BlueprintRepository::get(QString id) const
{
    auto api = m_apiClient;
    auto request = api->get(blueprintPath(id));
    const JsonBody body = co_await request;
    co_return readView(body.value());
}

std::optional<BlueprintView> BlueprintRepository::peekGet(const QString &id) const
{
    return peekSafely([&] { return parseCached(m_apiClient->peek(blueprintPath(id)).value(), readView); });
}

QCoro::Task<BlueprintView> BlueprintRepository::create(QString orvaneId, CreateBlueprintRequest request,
                                                       QString idempotencyKey) const
{
    auto api = m_apiClient;
    const QString path = spaceBlueprints(orvaneId);
    std::optional<QString> key;
    // An empty key becomes no key at all, so unrelated creates do not share an empty one.
    if (!idempotencyKey.isEmpty())
        key = idempotencyKey;
    auto sending = api->post(path, boost::json::value(request.toJson()), key);
    const JsonBody result = co_await sending;
    // The POST goes to the path that list reads, so this drops the space's cached list. Doing it
    // before readView matters: if the answer cannot be parsed, the blueprint may still exist and
    // the old list would hide it. If the POST itself throws, nothing is forgotten.
    auto forget = api->forgetCached(path);
    co_await forget;
    co_return readView(result.value());
}

QCoro::Task<BlueprintView> BlueprintRepository::update(QString id, UpdateBlueprintRequest request) const
{
    auto api = m_apiClient;
    const QString path = blueprintPath(id);
    auto sending = api->put(path, boost::json::value(request.toJson()));
    const JsonBody result = co_await sending;
    auto forget = api->forgetCached(path);
    co_await forget;
    co_return readView(result.value());
}

QCoro::Task<> BlueprintRepository::deleteBlueprint(QString id) const
{
    auto api = m_apiClient;
    const QString path = blueprintPath(id);
    auto sending = api->del(path);
    // The answer's body is ignored, so its shape cannot make a delete fail.
    co_await sending;
    auto forgetBlueprint = api->forgetCached(path);
    co_await forgetBlueprint;
    // The cached favourites could still hold a row for the deleted blueprint.
    auto forgetFavorites = api->forgetCached(kFavorites);
    co_await forgetFavorites;
}

QCoro::Task<QList<BlueprintSummary>> BlueprintRepository::favorites() const
{
    auto api = m_apiClient;
    auto request = api->get(kFavorites);
    const JsonBody body = co_await request;
    co_return readSummaries(body.value());
}

QCoro::Task<bool> BlueprintRepository::favorite(QString id) const
{
    auto api = m_apiClient;
    auto sending = api->put(kFavorites + QLatin1Char('/') + pathSegment(id));
    const JsonBody result = co_await sending;
    // The PUT goes to the entry, such as kFavorites + "/abc", but the list is what was cached, so
    // the list's path is forgotten.
    auto forget = api->forgetCached(kFavorites);
    co_await forget;
    co_return readFavorite(result.value());
}

QCoro::Task<bool> BlueprintRepository::unfavorite(QString id) const
{
    auto api = m_apiClient;
    auto sending = api->del(kFavorites + QLatin1Char('/') + pathSegment(id));
    const JsonBody result = co_await sending;
    auto forget = api->forgetCached(kFavorites);
    co_await forget;
    // This is the state after the call and not a success flag, so false is the normal result here.
    co_return readFavorite(result.value());
}

} // namespace orvane
