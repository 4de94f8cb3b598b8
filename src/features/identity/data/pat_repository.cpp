/*
 * Talks to the token endpoints and turns their JSON into PAT models. list() and peekList() share
 * the reader readTokens(), one on a fresh answer and the other on the cached body. create() and
 * revoke() change the server's list, so they drop the cached copy under the same kTokens path
 * before they return.
 */
#include "features/identity/data/pat_repository.h"

#include "core/json/api_parsing.h"
#include "core/json/json_body.h"
#include "features/attachments/api/api_path.h"

#include <boost/json.hpp>

namespace orvane {

namespace {

const QString kTokens = QStringLiteral("/users/me/tokens");

// Runs a reader and turns its JsonFormatException into the invalid-response error; other
// exceptions pass through unchanged.
template <typename Read> auto readStrictly(Read &&read)
{
    try {
        return read();
    } catch (const JsonFormatException &e) {
        detail::rethrowAsInvalidResponse(e);
    }
}

QList<PatToken> readTokens(JsonValue body)
{
    const JsonObject o = jsonMap(body, "tokens");
    return jsonObjectList(field(o, "items"), "tokens.items", &PatToken::fromJson);
}

boost::json::array strings(const QStringList &list)
{
    boost::json::array out;
    for (const QString &s : list)
        out.emplace_back(s.toStdString());
    return out;
}

} // namespace

boost::json::object PatRepository::createBody(const CreateRequest &r)
{
    boost::json::object body;
    body["name"] = r.name.toStdString();
    body["scopes"] = strings(r.scopes);
    // No list and an empty list are different requests: an unset allowedOrvaneIds is sent as null,
    // an empty one as [].
    body["allowedOrvaneIds"] =
        r.allowedOrvaneIds ? boost::json::value(strings(*r.allowedOrvaneIds)) : boost::json::value(nullptr);
    body["allowPersonalScope"] = r.allowPersonalScope;
    body["expiresInDays"] = r.expiresInDays;
    return body;
}

QCoro::Task<QList<PatToken>> PatRepository::list() const
{
    // The coroutine holds its own shared pointer, so the client outlives the request even if this
    // repository is released meanwhile.
    auto api = m_apiClient;
    auto request = api->get(kTokens);
    const JsonBody body = co_await request;
    co_return readStrictly([&] { return readTokens(body.value()); });
}

std::optional<QList<PatToken>> PatRepository::peekList() const
{
    return peekSafely([&] { return parseCached(m_apiClient->peek(kTokens).value(), readTokens); });
}

QCoro::Task<CreatedPatToken> PatRepository::create(CreateRequest request) const
{
    auto api = m_apiClient;
    auto sending = api->post(kTokens, boost::json::value(createBody(request)));
    const JsonBody result = co_await sending;
    CreatedPatToken created = parseApiObject(result.value(), &CreatedPatToken::fromJson);
    auto forget = api->forgetCached(kTokens);
    co_await forget;
    co_return created;
}

QCoro::Task<PatToken> PatRepository::revoke(QString id) const
{
    auto api = m_apiClient;
    auto sending = api->del(kTokens + QLatin1Char('/') + pathSegment(id));
    const JsonBody result = co_await sending;
    // The revoked token comes wrapped in an "item" object. It is read into a value of its own
    // before the next co_await.
    PatToken token = readStrictly([&] {
        const JsonObject o = jsonMap(result.value(), "revokedPat");
        return PatToken::fromJson(jsonMap(field(o, "item"), "revokedPat.item"));
    });
    auto forget = api->forgetCached(kTokens);
    co_await forget;
    co_return token;
}

} // namespace orvane
