/*
 * Turns each friend, friend-request, block and user-card operation into one request on the shared
 * ApiClient. Calls with a result build the path, await the client, then hand the body to
 * parseApiObject, which uses the model's fromJson. The remaining changes only await the client and
 * return no value. The class keeps no state besides the client pointer, so a caller that wants the
 * lists after a change has to ask for them again. peekCard is the one method that neither suspends
 * nor sends.
 */
#include "features/chat/data/social_repository.h"

#include "core/json/api_parsing.h"
#include "core/json/json_body.h"
#include "features/attachments/api/api_path.h"

#include <boost/json.hpp>

namespace orvane::chat {

namespace {

// card() and peekCard() both build their path here, so the peek looks under the same path that the
// fetch used.
QString cardPath(const QString &userId)
{
    return apiPath({"users", PathPart::id(userId), "card"});
}

// Boost.JSON strings hold UTF-8 while QString holds UTF-16. The explicit length keeps a text whole
// even with a null character in it.
boost::json::string utf8(const QString &s)
{
    const QByteArray u = s.toUtf8();
    return boost::json::string(u.constData(), std::size_t(u.size()));
}

} // namespace

QCoro::Task<UserCard> SocialRepository::card(QString userId) const
{
    // This copy of the pointer lives in the coroutine frame and keeps the client alive across the
    // co_await, even if the repository is destroyed while the request runs. The other coroutines
    // here do the same.
    const auto api = m_api;
    const QString path = cardPath(userId);
    const JsonBody body = co_await api->get(path);
    UserCard card = parseApiObject(body.value(), &UserCard::fromJson);
    co_return card;
}

std::optional<UserCard> SocialRepository::peekCard(const QString &userId) const
{
    return peekSafely([&]() -> std::optional<UserCard> {
        const JsonBody body = m_api->peek(cardPath(userId));
        // The cached body still has its outer object, so the card is taken from under "data".
        return parseCached(body.value(), [](JsonValue v) { return UserCard::fromJson(jsonMap(v, "data")); });
    });
}

QCoro::Task<UserCard> SocialRepository::lookup(QString query) const
{
    const auto api = m_api;
    const QString path = QStringLiteral("/users/lookup");
    const QueryParams params{{QStringLiteral("q"), query}};
    const JsonBody body = co_await api->get(path, params);
    UserCard card = parseApiObject(body.value(), &UserCard::fromJson);
    co_return card;
}

QCoro::Task<QList<Friend>> SocialRepository::friends() const
{
    const auto api = m_api;
    const QString path = QStringLiteral("/friends");
    const JsonBody body = co_await api->get(path);
    QList<Friend> list = parseApiObject(body.value(), [](JsonObject o) {
        return jsonObjectList(field(o, "items"), "friends.items", &Friend::fromJson);
    });
    co_return list;
}

QCoro::Task<> SocialRepository::removeFriend(QString userId) const
{
    const auto api = m_api;
    const QString path = apiPath({"friends", PathPart::id(userId)});
    co_await api->del(path);
}

QCoro::Task<> SocialRepository::setRemark(QString userId, QString remark) const
{
    const auto api = m_api;
    // The remark goes out exactly as given: an empty one is still sent as an empty string, unlike
    // the note in sendRequest.
    boost::json::value body = boost::json::object{{"remark", utf8(remark)}};
    const QString path = apiPath({"friends", PathPart::id(userId)});
    co_await api->patch(path, std::move(body));
}

QCoro::Task<FriendRequests> SocialRepository::requests() const
{
    const auto api = m_api;
    const QString path = QStringLiteral("/friend-requests");
    const JsonBody body = co_await api->get(path);
    FriendRequests requests = parseApiObject(body.value(), &FriendRequests::fromJson);
    co_return requests;
}

QCoro::Task<SendRequestResult> SocialRepository::sendRequest(QString userId, QString message) const
{
    const auto api = m_api;
    boost::json::object payload{{"userId", utf8(userId)}};
    // A message of spaces only trims to nothing, and the body then holds just userId; " hi " is
    // sent as "hi".
    const QString note = message.trimmed();
    if (!note.isEmpty())
        payload["message"] = utf8(note);
    std::optional<boost::json::value> body = boost::json::value(std::move(payload));
    const QString path = QStringLiteral("/friend-requests");
    const JsonBody answer = co_await api->post(path, std::move(body));
    SendRequestResult result = parseApiObject(answer.value(), &SendRequestResult::fromJson);
    co_return result;
}

QCoro::Task<> SocialRepository::accept(QString requestId) const
{
    const auto api = m_api;
    const QString path = apiPath({"friend-requests", PathPart::id(requestId), "accept"});
    co_await api->post(path);
}

QCoro::Task<> SocialRepository::reject(QString requestId) const
{
    const auto api = m_api;
    const QString path = apiPath({"friend-requests", PathPart::id(requestId), "reject"});
    co_await api->post(path);
}

QCoro::Task<> SocialRepository::cancel(QString requestId) const
{
    const auto api = m_api;
    const QString path = apiPath({"friend-requests", PathPart::id(requestId), "cancel"});
    co_await api->post(path);
}

QCoro::Task<> SocialRepository::block(QString userId) const
{
    const auto api = m_api;
    const QString path = apiPath({"blocks", PathPart::id(userId)});
    co_await api->put(path);
}

QCoro::Task<> SocialRepository::unblock(QString userId) const
{
    const auto api = m_api;
    const QString path = apiPath({"blocks", PathPart::id(userId)});
    co_await api->del(path);
}

QCoro::Task<QList<BlockedUser>> SocialRepository::blocked() const
{
    const auto api = m_api;
    const QString path = QStringLiteral("/blocks");
    const JsonBody body = co_await api->get(path);
    QList<BlockedUser> list = parseApiObject(body.value(), [](JsonObject o) {
        return jsonObjectList(field(o, "items"), "blocks.items", &BlockedUser::fromJson);
    });
    co_return list;
}

} // namespace orvane::chat
