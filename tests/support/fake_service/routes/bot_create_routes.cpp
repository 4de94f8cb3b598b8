// Bot creation with the field refusals of the service (the local hosts it
// checks are the local-hosts resource's). Refusals: ORVANE_NOT_FOUND and
// VALIDATION_FAILED.
#include "support/fake_service/fake_bot_create.h"
#include "support/fake_service/fake_bots.h"
#include "support/fake_service/fake_helpers.h"
#include "support/fake_service/fake_local_hosts.h"
#include "support/fake_service/routes/route_families.h"
#include "support/fake_service/routes/route_helpers.h"

#include <QObject>
#include <memory>

namespace orvane::test {

using namespace routes;

namespace {

using fake_helpers::registryOf;
using fake_helpers::textOf;

using FieldRefusal = std::pair<const char *, const char *>;

// Gathers all refusals into one 400 answer. The list must not be empty, because the top-level
// message is taken from its first entry. Entries sharing a path are not merged: two unknown scopes
// give two "scopes" entries, each with one message.
FakeResponse fieldRefusal(FakeService &s, const QList<FieldRefusal> &fields)
{
    boost::json::array list;
    for (const auto &[path, message] : fields)
        list.push_back(boost::json::object{{"path", path}, {"messages", boost::json::array{message}}});
    return s.error(400, QStringLiteral("VALIDATION_FAILED"), QString::fromUtf8(fields.first().second),
                   boost::json::object{{"fields", list}});
}

// The pointer leads into the list behind hosts(), not to a copy, so it holds only until that list
// changes. Null means no host has this id.
boost::json::object *hostById(FakeBotCreate &fake, const QString &id)
{
    for (boost::json::object &h : fake.hosts()) {
        if (textOf(h, "id") == id)
            return &h;
    }
    return nullptr;
}

} // namespace

boost::json::object &FakeBotCreate::addHost(const QString &id, const QString &displayName,
                                            const boost::json::object &patch)
{
    return fakeLocalHosts(m_service).addHost(id, displayName, patch);
}

QList<boost::json::object> &FakeBotCreate::hosts()
{
    return fakeLocalHosts(m_service).hosts();
}

// Gives each service its own state, made on first use. The map holds shared pointers, so the
// returned reference survives a rehash or the insertion of another service.
FakeBotCreate &fakeBotCreate(FakeService &service)
{
    auto &map = registryOf<FakeBotCreate>();
    auto it = map.find(&service);
    if (it == map.end()) {
        it = map.insert(&service, std::make_shared<FakeBotCreate>(service));
        // The address serves only as a key. By the time destroyed is emitted the FakeService part
        // is already gone, so the lambda must not dereference it. Without the removal, a later
        // service at the same address would inherit this state.
        FakeService *key = &service;
        QObject::connect(&service, &QObject::destroyed, [key] { registryOf<FakeBotCreate>().remove(key); });
    }
    return *it.value();
}

void installBotCreateRoutes(FakeService &service)
{
    FakeService *s = &service;
    service.on("POST", QStringLiteral("/orvanes/{orvaneId}/bots"), [s](const FakeRequest &r) {
        const FakeAccount &me = s->requireUser(r);
        FakeSpace *space = s->store().space(param(r, "orvaneId"));
        if (!space || !space->member(me.id))
            throw s->error(404, QStringLiteral("ORVANE_NOT_FOUND"), QStringLiteral("岚驿不存在"));
        const boost::json::object body = s->requireJsonObject(r);
        const QString name = textOf(body, "name");
        // An empty name ends the request alone, while the refusals below are collected and sent
        // together.
        if (name.isEmpty())
            throw invalid(*s, "name", "must be a non-empty string");
        FakeBotCreate &fake = fakeBotCreate(*s);
        QList<FieldRefusal> refused;
        if (fake.takenNames.contains(name))
            refused.append(FieldRefusal{"name", "名称已被占用"});
        // A scopes member that is not an array is ignored, and so are elements that are not
        // strings.
        if (const auto *scopes = body.if_contains("scopes"); scopes && scopes->is_array()) {
            for (const auto &scope : scopes->get_array()) {
                if (scope.is_string() && scope.get_string().starts_with("unknown:"))
                    refused.append(FieldRefusal{"scopes", "包含未知权限"});
            }
        }
        // An empty mode skips the host checks and is stored as EXTERNAL further down.
        const QString mode = textOf(body, "bridgeMode");
        if (mode == QLatin1String("LOCAL_BRIDGE")) {
            if (!hostById(fake, textOf(body, "hostId")))
                refused.append(FieldRefusal{"hostId", "电脑主机不存在"});
            if (!textOf(body, "localWorkspacePath").startsWith(QLatin1Char('/')))
                refused.append(FieldRefusal{"localWorkspacePath", "工作区不可用"});
        }
        // Thrown before addBot, so a refused request leaves no bot behind.
        if (!refused.isEmpty())
            throw fieldRefusal(*s, refused);
        // With two bots in the space the next one gets botu-3.
        const QString userId = QStringLiteral("botu-%1").arg(fakeBots(*s).botsOf(space->id).size() + 1);
        boost::json::object patch = body;
        // Set after the copy of the body, so a createdBy sent by the client does not stand.
        patch["createdBy"] = u8(me.id);
        boost::json::object &bot =
            fakeBots(*s).addBot(space->id, userId, name, mode.isEmpty() ? QStringLiteral("EXTERNAL") : mode, patch);
        const bool provisioned = mode == QLatin1String("LOCAL_BRIDGE") && fake.provisionOnHost;
        // The token is the prefix plus the bot id. The bot token routes cut the prefix off again
        // to find the bot.
        return s->ok(boost::json::object{{"token", "ovb_secret_" + std::string(bot.at("id").as_string())},
                                         {"item", bot},
                                         {"provisionedOnHost", provisioned}},
                     201);
    });
}

} // namespace orvane::test
