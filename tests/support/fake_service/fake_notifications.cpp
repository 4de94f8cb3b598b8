#include "support/fake_service/fake_notifications.h"

#include "support/fake_service/fake_service.h"

#include <QObject>
#include <memory>

namespace orvane::test {

namespace {

std::string u8(const QString &s)
{
    return s.toStdString();
}

QHash<FakeService *, std::shared_ptr<FakeNotifications>> &registry()
{
    static QHash<FakeService *, std::shared_ptr<FakeNotifications>> map;
    return map;
}

boost::json::value idOrNull(const std::optional<QString> &id)
{
    return id ? boost::json::value(u8(*id)) : boost::json::value(nullptr);
}

} // namespace

bool FakeNotification::importantAnnouncement() const
{
    const auto *v = payload.if_contains("important");
    return type == QLatin1String("SYSTEM_ANNOUNCEMENT") && v && v->is_bool() && v->as_bool();
}

FakeNotifications &fakeNotifications(FakeService &service)
{
    auto &map = registry();
    auto it = map.find(&service);
    if (it == map.end()) {
        it = map.insert(&service, std::make_shared<FakeNotifications>(service));
        FakeService *key = &service;
        QObject::connect(&service, &QObject::destroyed, [key] { registry().remove(key); });
    }
    return *it.value();
}

FakeNotification &FakeNotifications::create(const QString &userId, const QString &type, boost::json::object payload,
                                            std::optional<QString> orvaneId, std::optional<QString> taskId)
{
    FakeNotification n;
    n.id = QStringLiteral("ntf_%1").arg(m_next++);
    n.userId = userId;
    n.type = type;
    n.orvaneId = std::move(orvaneId);
    n.taskId = std::move(taskId);
    n.payload = std::move(payload);
    n.createdAt = Clock::instance().now();
    m_items.append(std::move(n));
    FakeNotification &added = m_items.last();
    publishTo(userId, frame(added));
    return added;
}

QString FakeNotifications::announce(const QString &title, const QString &body, bool important,
                                    std::optional<QString> actionUrl)
{
    const QString announcementId = QStringLiteral("ann_%1").arg(m_next++);
    for (const auto &account : m_service.accounts().all()) {
        boost::json::object payload{
            {"title", u8(title)}, {"body", u8(body)}, {"important", important}, {"announcementId", u8(announcementId)}};
        if (actionUrl) {
            payload["actionUrl"] = u8(*actionUrl);
            payload["actionLabel"] = "查看详情";
        }
        create(account->id, QStringLiteral("SYSTEM_ANNOUNCEMENT"), std::move(payload));
    }
    return announcementId;
}

QList<FakeNotification *> FakeNotifications::of(const QString &userId)
{
    QList<FakeNotification *> out;
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        if (it->userId == userId)
            out.append(&*it);
    return out;
}

FakeNotification *FakeNotifications::find(const QString &userId, const QString &id)
{
    for (FakeNotification &n : m_items)
        if (n.userId == userId && n.id == id)
            return &n;
    return nullptr;
}

int FakeNotifications::unreadCount(const QString &userId)
{
    int count = 0;
    for (const FakeNotification &n : m_items)
        count += n.userId == userId && !n.readAt;
    return count;
}

boost::json::object FakeNotifications::frame(const FakeNotification &n) const
{
    return {{"kind", "notification"},       {"notificationId", u8(n.id)}, {"orvaneId", idOrNull(n.orvaneId)},
            {"taskId", idOrNull(n.taskId)}, {"type", u8(n.type)},         {"createdAt", u8(isoUtc(n.createdAt))},
            {"payload", n.payload}};
}

void FakeNotifications::publishTo(const QString &userId, const boost::json::object &frame)
{
    FakeRealtime &rt = m_service.realtime();
    for (const FakeRealtimeConnection &c : rt.connections()) {
        // Connections of a service that does not check tokens belong to nobody and hear everything.
        if (c.open && (c.userId.isEmpty() || c.userId == userId))
            rt.sendTo(c.id, frame);
    }
}

void FakeNotifications::publishChanged(const QString &userId, std::optional<QString> announcementId)
{
    boost::json::object frame{{"kind", "notifications_changed"}};
    if (announcementId)
        frame["announcementId"] = u8(*announcementId);
    publishTo(userId, frame);
}

void FakeNotifications::joinRequested(const FakeSpace &space, const FakeJoinRequest &request)
{
    for (const FakeMember &m : space.members) {
        if (m.role != QLatin1String("OWNER") && m.role != QLatin1String("ADMIN"))
            continue;
        create(m.userId, QStringLiteral("ORVANE_JOIN_REQUESTED"),
               {{"applicantDisplayName", u8(request.displayName)}, {"orvaneName", u8(space.name)}}, space.id);
    }
}

void FakeNotifications::joinDecided(const FakeSpace &space, const FakeJoinRequest &request, bool approved,
                                    const QString &resolverName)
{
    create(request.userId, approved ? QStringLiteral("ORVANE_JOIN_APPROVED") : QStringLiteral("ORVANE_JOIN_REJECTED"),
           {{"orvaneName", u8(space.name)}, {"resolverDisplayName", u8(resolverName)}}, space.id);
}

void FakeNotifications::assigned(const FakeTask &task, const QStringList &newAssignees, const QString &actorId)
{
    const FakeAccount *actor = m_service.accounts().findById(actorId);
    for (const QString &userId : newAssignees) {
        if (userId == actorId)
            continue;
        boost::json::object payload{{"taskTitle", u8(task.title)}};
        if (actor) {
            payload["actorDisplayName"] = u8(actor->displayName);
            if (actor->avatarPreset)
                payload["actorAvatarPreset"] = u8(*actor->avatarPreset);
        }
        create(userId, QStringLiteral("TASK_ASSIGNEE_ADDED"), std::move(payload), task.orvaneId, task.id);
    }
}

void FakeNotifications::completed(const FakeTask &task)
{
    QStringList audience = task.assigneeIds;
    if (!audience.contains(task.createdBy))
        audience.prepend(task.createdBy);
    for (const QString &userId : audience)
        create(userId, QStringLiteral("TASK_COMPLETED"), {{"taskTitle", u8(task.title)}}, task.orvaneId, task.id);
}

void seedDemoNotifications(FakeService &service, const QString &userId)
{
    FakeNotifications &n = fakeNotifications(service);
    const auto now = Clock::instance().now();
    struct Seed {
        const char *type;
        const char *payload;
        int hoursAgo;
        bool read;
    } seeds[] = {
        {"ORVANE_STORAGE_WARNING", R"({"orvaneName":"晨光合租屋","percent":87.5})", 80, true},
        {"TASK_COMPLETED", R"({"taskTitle":"整理客厅"})", 50, true},
        {"ITEM_MODIFIED",
         R"({"actorDisplayName":"林小满","previousText":"买牛奶","itemText":"买燕麦奶","taskTitle":"周末采购"})", 30,
         false},
        {"ORVANE_JOIN_REQUESTED", R"({"applicantDisplayName":"周一鸣","orvaneName":"晨光合租屋"})", 26, true},
        {"TASK_ASSIGNEE_ADDED", R"({"actorDisplayName":"林小满","taskTitle":"修理水龙头"})", 3, false},
        {"ITEM_CONFIRMATION_REVOKED", R"({"actorDisplayName":"陈默","itemText":"倒垃圾","taskTitle":"本周值日"})", 1,
         false},
    };
    for (const Seed &s : seeds) {
        FakeNotification &added =
            n.create(userId, QString::fromLatin1(s.type), boost::json::parse(s.payload).as_object());
        added.createdAt = now - std::chrono::hours(s.hoursAgo);
        if (s.read)
            added.readAt = added.createdAt;
    }
    n.create(userId, QStringLiteral("SYSTEM_ANNOUNCEMENT"),
             {{"title", "岚驿新版本上线"},
              {"body", "新增通知中心与提醒横幅。点按下方按钮了解更新内容。"},
              {"important", true},
              {"announcementId", "ann_demo"},
              {"actionUrl", "https://orvane.test/news/notifications"},
              {"actionLabel", "了解更新"}});
}

} // namespace orvane::test
