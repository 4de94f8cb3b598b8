/*
 * Asks the service for the presence of several users in one request. The ids are first reduced to
 * a distinct list, which becomes the JSON body, and the "users" array of the answer becomes the
 * records.
 */
#include "features/presence/data/presence_repository.h"

#include "core/json/api_parsing.h"
#include "core/json/json_body.h"
#include "core/json/json_readers.h"

#include <QSet>
#include <boost/json.hpp>

namespace orvane::presence {

QCoro::Task<QList<UserPresence>> PresenceRepository::batch(QStringList userIds) const
{
    QStringList ids;
    QSet<QString> seen;
    for (const QString &id : userIds) {
        if (id.isEmpty() || seen.contains(id))
            continue;
        seen.insert(id);
        ids.append(id);
    }
    if (ids.isEmpty())
        co_return QList<UserPresence>{};
    boost::json::array list;
    list.reserve(std::size_t(ids.size()));
    for (const QString &id : ids) {
        const QByteArray u = id.toUtf8();
        list.emplace_back(boost::json::string(u.constData(), std::size_t(u.size())));
    }
    boost::json::object body;
    body["userIds"] = std::move(list);
    // The coroutine holds its own share of the client, so the wait does not depend on the
    // repository staying alive.
    const auto api = m_api;
    const JsonBody answer = co_await api->post(QStringLiteral("/presence/batch"), boost::json::value(std::move(body)));
    QList<UserPresence> out = parseApiObject(answer.value(), [](JsonObject o) {
        return jsonObjectList(field(o, "users"), "presence.users", &UserPresence::fromJson);
    });
    co_return out;
}

} // namespace orvane::presence
