// The local hosts of the account, the check of a workspace path on one of
// them, and bot creation with the field refusals of the service. Refusals:
// LOCAL_HOST_NOT_FOUND, ORVANE_NOT_FOUND and VALIDATION_FAILED.
#include "support/fake_service/fake_bot_create.h"
#include "support/fake_service/fake_bots.h"
#include "support/fake_service/routes/route_families.h"
#include "support/fake_service/routes/route_helpers.h"

#include <QObject>
#include <memory>

namespace orvane::test {

using namespace routes;

namespace {

QHash<FakeService *, std::shared_ptr<FakeBotCreate>> &registry()
{
    static QHash<FakeService *, std::shared_ptr<FakeBotCreate>> map;
    return map;
}

QString textOf(const boost::json::object &o, const char *key)
{
    const auto *v = o.if_contains(key);
    return v && v->is_string() ? QString::fromUtf8(v->get_string().data(), qsizetype(v->get_string().size()))
                               : QString();
}

using FieldRefusal = std::pair<const char *, const char *>;

FakeResponse fieldRefusal(FakeService &s, const QList<FieldRefusal> &fields)
{
    boost::json::array list;
    for (const auto &[path, message] : fields)
        list.push_back(boost::json::object{{"path", path}, {"messages", boost::json::array{message}}});
    return s.error(400, QStringLiteral("VALIDATION_FAILED"), QString::fromUtf8(fields.first().second),
                   boost::json::object{{"fields", list}});
}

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
    boost::json::object h{
        {"id", u8(id)},
        {"displayName", u8(displayName)},
        {"platform", "macos"},
        {"enabled", true},
        {"online", true},
        {"engines", boost::json::array{boost::json::object{
                        {"engine", "codex"}, {"installed", true}, {"ready", true}, {"version", "0.41"}}}},
        {"workspaces",
         boost::json::array{boost::json::object{{"alias", "orvane"}, {"path", "/Users/me/Projects/orvane"}}}},
        {"runningBots", boost::json::array{}},
        {"createdAt", "2026-01-05T09:00:00.000Z"},
        {"updatedAt", "2026-01-05T09:00:00.000Z"}};
    for (const auto &kv : patch)
        h[kv.key()] = kv.value();
    m_hosts.append(std::move(h));
    return m_hosts.last();
}

FakeBotCreate &fakeBotCreate(FakeService &service)
{
    auto &map = registry();
    auto it = map.find(&service);
    if (it == map.end()) {
        it = map.insert(&service, std::make_shared<FakeBotCreate>(service));
        FakeService *key = &service;
        QObject::connect(&service, &QObject::destroyed, [key] { registry().remove(key); });
    }
    return *it.value();
}

void installBotCreateRoutes(FakeService &service)
{
    FakeService *s = &service;
    service.on("GET", QStringLiteral("/local-hosts"), [s](const FakeRequest &r) {
        s->requireUser(r);
        boost::json::array items;
        for (const boost::json::object &h : fakeBotCreate(*s).hosts())
            items.push_back(h);
        return s->ok(boost::json::object{{"items", items}});
    });
    service.on("POST", QStringLiteral("/local-hosts/{hostId}/validate-workspace"), [s](const FakeRequest &r) {
        s->requireUser(r);
        if (!hostById(fakeBotCreate(*s), param(r, "hostId")))
            throw s->error(404, QStringLiteral("LOCAL_HOST_NOT_FOUND"), QStringLiteral("电脑主机不存在"));
        const QString path = textOf(s->requireJsonObject(r), "workspacePath").trimmed();
        if (!path.startsWith(QLatin1Char('/')) || path.contains(QLatin1String("missing")))
            return s->ok(boost::json::object{
                {"valid", false}, {"resolvedPath", nullptr}, {"alias", nullptr}, {"message", "目录不存在"}});
        QString resolved = path;
        while (resolved.size() > 1 && resolved.endsWith(QLatin1Char('/')))
            resolved.chop(1);
        return s->ok(boost::json::object{{"valid", true},
                                         {"resolvedPath", u8(resolved)},
                                         {"alias", u8(resolved.section(QLatin1Char('/'), -1))},
                                         {"message", nullptr}});
    });
    service.on("POST", QStringLiteral("/orvanes/{orvaneId}/bots"), [s](const FakeRequest &r) {
        const FakeAccount &me = s->requireUser(r);
        FakeSpace *space = s->store().space(param(r, "orvaneId"));
        if (!space || !space->member(me.id))
            throw s->error(404, QStringLiteral("ORVANE_NOT_FOUND"), QStringLiteral("岚驿不存在"));
        const boost::json::object body = s->requireJsonObject(r);
        const QString name = textOf(body, "name");
        if (name.isEmpty())
            throw invalid(*s, "name", "must be a non-empty string");
        FakeBotCreate &fake = fakeBotCreate(*s);
        QList<FieldRefusal> refused;
        if (fake.takenNames.contains(name))
            refused.append(FieldRefusal{"name", "名称已被占用"});
        if (const auto *scopes = body.if_contains("scopes"); scopes && scopes->is_array()) {
            for (const auto &scope : scopes->get_array()) {
                if (scope.is_string() && scope.get_string().starts_with("unknown:"))
                    refused.append(FieldRefusal{"scopes", "包含未知权限"});
            }
        }
        const QString mode = textOf(body, "bridgeMode");
        if (mode == QLatin1String("LOCAL_BRIDGE")) {
            if (!hostById(fake, textOf(body, "hostId")))
                refused.append(FieldRefusal{"hostId", "电脑主机不存在"});
            if (!textOf(body, "localWorkspacePath").startsWith(QLatin1Char('/')))
                refused.append(FieldRefusal{"localWorkspacePath", "工作区不可用"});
        }
        if (!refused.isEmpty())
            throw fieldRefusal(*s, refused);
        const QString userId = QStringLiteral("botu-%1").arg(fakeBots(*s).botsOf(space->id).size() + 1);
        boost::json::object patch = body;
        patch["createdBy"] = u8(me.id);
        boost::json::object &bot =
            fakeBots(*s).addBot(space->id, userId, name, mode.isEmpty() ? QStringLiteral("EXTERNAL") : mode, patch);
        const bool provisioned = mode == QLatin1String("LOCAL_BRIDGE") && fake.provisionOnHost;
        return s->ok(boost::json::object{{"token", "ovb_secret_" + std::string(bot.at("id").as_string())},
                                         {"item", bot},
                                         {"provisionedOnHost", provisioned}},
                     201);
    });
}

void seedDemoLocalHost(FakeService &service)
{
    FakeBotCreate &fake = fakeBotCreate(service);
    if (fake.hosts().isEmpty())
        fake.addHost(QStringLiteral("host-demo"), QStringLiteral("我的 Mac"));
}

} // namespace orvane::test
