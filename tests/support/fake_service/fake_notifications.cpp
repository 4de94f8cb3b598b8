/*
 * Keeps notifications in one list in order of creation and pushes each new one to its user's open
 * websocket connections. The hooks for joins and task events build a payload and go through
 * create(), which assigns the id, stamps the time, stores the entry and sends the frame. The
 * queries and read marks then work on the stored entries, filtered by user. References and
 * pointers handed out point into that list, so they hold only until the next create(). The state
 * belongs to one service and is found through a registry keyed by the service's address.
 */
#include "support/fake_service/fake_notifications.h"

#include "support/fake_service/fake_helpers.h"
#include "support/fake_service/fake_service.h"

#include <QObject>
#include <memory>

namespace orvane::test {

namespace {

using fake_helpers::registryOf;
using fake_helpers::textOrNull;
using fake_helpers::u8;

} // namespace

// The payload member has to be a JSON boolean: a payload with "important": 1 or "important":
// "true" counts as not important, as does one without the member.
bool FakeNotification::importantAnnouncement() const
{
    const auto *v = payload.if_contains("important");
    return type == QLatin1String("SYSTEM_ANNOUNCEMENT") && v && v->is_bool() && v->as_bool();
}

// Creates the state on the first call for a service and returns the same object on later calls.
FakeNotifications &fakeNotifications(FakeService &service)
{
    auto &map = registryOf<FakeNotifications>();
    auto it = map.find(&service);
    if (it == map.end()) {
        it = map.insert(&service, std::make_shared<FakeNotifications>(service));
        // The pointer is used only as a map key, since the service is already being destroyed when
        // the lambda runs. Without the removal, a later service allocated at the same address
        // would inherit the old notifications.
        FakeService *key = &service;
        QObject::connect(&service, &QObject::destroyed, [key] { registryOf<FakeNotifications>().remove(key); });
    }
    return *it.value();
}

// The returned reference is to the stored entry, so a caller may still adjust it, but such edits
// do not reach the frame, which has been sent by then. Use the reference before the next create(),
// because appending can move the entries.
FakeNotification &FakeNotifications::create(const QString &userId, const QString &type, boost::json::object payload,
                                            std::optional<QString> orvaneId, std::optional<QString> taskId)
{
    FakeNotification n;
    // The counter is shared with announce() and runs across users. Without a start tag the first
    // id is ntf_1; after setStartTag("a") it would be ntf_a_1.
    n.id = QStringLiteral("ntf_%1%2").arg(m_idPrefix).arg(m_next++);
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

// Stores one notification per account, all with the same announcement id. The id takes a number
// from the shared counter first: on a fresh state with two accounts this gives ann_1, then ntf_2
// and ntf_3.
QString FakeNotifications::announce(const QString &title, const QString &body, bool important,
                                    std::optional<QString> actionUrl)
{
    const QString announcementId = QStringLiteral("ann_%1%2").arg(m_idPrefix).arg(m_next++);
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

// Newest first means the reverse of the order of creation; createdAt is not compared. Code that
// backdates entries therefore has to create them oldest first.
QList<FakeNotification *> FakeNotifications::of(const QString &userId)
{
    QList<FakeNotification *> out;
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        if (it->userId == userId)
            out.append(&*it);
    return out;
}

// The user is part of the match, so the id of another user's notification gives null, just like an
// unknown id.
FakeNotification *FakeNotifications::find(const QString &userId, const QString &id)
{
    for (FakeNotification &n : m_items)
        if (n.userId == userId && n.id == id)
            return &n;
    return nullptr;
}

QStringList FakeNotifications::readIds(const QString &userId)
{
    QStringList out;
    for (const FakeNotification &n : m_items)
        if (n.userId == userId && n.readAt)
            out.append(n.id);
    return out;
}

// Entries that are already read keep their first read time and are not counted. Ids repeated in
// the input count once: for {a, a, b} with b already read the result is 1.
int FakeNotifications::markRead(const QString &userId, const QStringList &ids)
{
    const QSet<QString> wanted(ids.begin(), ids.end());
    int marked = 0;
    for (FakeNotification &n : m_items) {
        if (n.userId != userId || n.readAt || !wanted.contains(n.id))
            continue;
        n.readAt = Clock::instance().now();
        ++marked;
    }
    return marked;
}

// The comparison binds tighter than the addition, so each entry adds 1 when it is this user's and
// unread, otherwise 0.
int FakeNotifications::unreadCount(const QString &userId)
{
    int count = 0;
    for (const FakeNotification &n : m_items)
        count += n.userId == userId && !n.readAt;
    return count;
}

// The pushed form of a notification. It has no read mark, because create() sends it while the
// entry is still unread.
boost::json::object FakeNotifications::frame(const FakeNotification &n) const
{
    return {{"kind", "notification"},
            {"notificationId", u8(n.id)},
            {"orvaneId", textOrNull(n.orvaneId)},
            {"taskId", textOrNull(n.taskId)},
            {"type", u8(n.type)},
            {"createdAt", u8(isoUtc(n.createdAt))},
            {"payload", n.payload}};
}

// Sends to every matching connection, so a user with two open connections receives the frame on
// both. With none open nothing is queued; the notification is then found only through the list.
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
    // The member is left out, not set to null, when the change is not about one announcement.
    if (announcementId)
        frame["announcementId"] = u8(*announcementId);
    publishTo(userId, frame);
}

// Notifies each owner and admin of the space separately, so each has their own read mark. Members
// with other roles get nothing.
void FakeNotifications::joinRequested(const FakeSpace &space, const FakeJoinRequest &request)
{
    for (const FakeMember &m : space.members) {
        if (m.role != QLatin1String("OWNER") && m.role != QLatin1String("ADMIN"))
            continue;
        create(m.userId, QStringLiteral("ORVANE_JOIN_REQUESTED"),
               {{"applicantDisplayName", u8(request.displayName)}, {"orvaneName", u8(space.name)}}, space.id);
    }
}

// Goes to the applicant alone; the decision selects the type, while the payload is the same in
// both cases.
void FakeNotifications::joinDecided(const FakeSpace &space, const FakeJoinRequest &request, bool approved,
                                    const QString &resolverName)
{
    create(request.userId, approved ? QStringLiteral("ORVANE_JOIN_APPROVED") : QStringLiteral("ORVANE_JOIN_REJECTED"),
           {{"orvaneName", u8(space.name)}, {"resolverDisplayName", u8(resolverName)}}, space.id);
}

// Expects only the assignees that were just added, since everyone in the list except the actor is
// notified. Someone who assigns a task to themselves hears nothing. If the actor has no account,
// the notification is still created, without the actor's name and avatar.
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

// The creator is added only when not already an assignee, so nobody is told twice: creator a with
// assignees b and c gives a, b, c, while creator b gives b, c. Whoever completed the task is not
// left out.
void FakeNotifications::completed(const FakeTask &task)
{
    QStringList audience = task.assigneeIds;
    if (!audience.contains(task.createdBy))
        audience.prepend(task.createdBy);
    for (const QString &userId : audience)
        create(userId, QStringLiteral("TASK_COMPLETED"), {{"taskTitle", u8(task.title)}}, task.orvaneId, task.id);
}

// Needs the demo spaces and tasks in the store beforehand, as it looks them up there. If the
// account has no space or a task title is not found, the entry is still created without that link.
void seedDemoNotifications(FakeService &service, const QString &userId)
{
    FakeNotifications &n = fakeNotifications(service);
    FakeStore &store = service.store();
    const QList<FakeSpace *> spaces = store.spacesOf(userId);
    const std::optional<QString> spaceId = spaces.isEmpty() ? std::nullopt : std::optional(spaces.first()->id);
    const std::string spaceName = spaces.isEmpty() ? std::string() : u8(spaces.first()->name);
    // Matches the whole title exactly, so a title in the table below has to change together with
    // the task it names.
    const auto taskTitled = [&store](const char *title) -> std::optional<QString> {
        for (const FakeTask &t : store.tasks())
            if (t.title == QString::fromUtf8(title))
                return t.id;
        return std::nullopt;
    };
    const auto now = Clock::instance().now();
    // The rows run from the oldest to the newest, 80 hours down to 1, because the list order
    // follows creation and not createdAt. A new row belongs at the place its hoursAgo gives it.
    // Each payload has to be a JSON object, or parsing it throws.
    struct Seed {
        const char *key;
        const char *type;
        const char *payload; // "orvaneName" is added where the space is named
        bool space;          // about the demo space
        const char *task;    // the title of the demo task it is about
        int hoursAgo;
        bool read;
    } seeds[] = {
        {"storage", "ORVANE_STORAGE_WARNING", R"({"percent":87.5})", true, nullptr, 80, true},
        {"bot-paused", "HOSTED_BOT_PAUSED", R"({})", false, nullptr, 74, true},
        {"completed", "TASK_COMPLETED", R"({"taskTitle":"团队周会纪要"})", true, "团队周会纪要", 60, true},
        {"cancelled", "TASK_CANCELLED",
         R"({"actorDisplayName":"周一舟","taskTitle":"旧版活动页下线","reason":"方案已变更，不再执行。"})", true,
         "旧版活动页下线", 52, true},
        {"report-resolved", "REPORT_RESOLVED", R"({"actionLabel":"已删除违规内容"})", true, nullptr, 50, true},
        {"published", "TASK_PUBLISHED", R"({"actorDisplayName":"林小满","taskTitle":"新版官网上线"})", true,
         "新版官网上线", 48, true},
        {"urgent", "TASK_URGENT", R"({"actorDisplayName":"林小满","taskTitle":"新版官网上线"})", true, "新版官网上线",
         47, true},
        {"join-approved", "ORVANE_JOIN_APPROVED", R"({"resolverDisplayName":"林小满"})", true, nullptr, 40, true},
        {"assignee-removed", "TASK_ASSIGNEE_REMOVED", R"({"actorDisplayName":"周一舟","taskTitle":"季度复盘材料准备"})",
         true, "季度复盘材料准备", 34, true},
        {"item-added", "ITEM_ADDED",
         R"({"actorDisplayName":"林小满","itemText":"切换线上流量","taskTitle":"新版官网上线"})", true, "新版官网上线",
         30, false},
        {"item-modified", "ITEM_MODIFIED",
         R"({"actorDisplayName":"林小满","previousText":"完成验收","itemText":"完成页面验收","taskTitle":"新版官网上线"})",
         true, "新版官网上线", 28, false},
        {"item-removed", "ITEM_REMOVED",
         R"({"actorDisplayName":"周一舟","itemText":"预约会议室","taskTitle":"季度复盘材料准备"})", true,
         "季度复盘材料准备", 26, true},
        {"join-requested", "ORVANE_JOIN_REQUESTED", R"({"applicantDisplayName":"许念"})", true, nullptr, 20, false},
        {"member-removed", "ORVANE_MEMBER_REMOVED",
         R"({"actorDisplayName":"林小满","removedUserId":"usr_demo_removed","removedDisplayName":"陈默"})", true,
         nullptr, 18, true},
        {"credits-low", "COMPUTE_CREDITS_LOW", R"({"remainingCredits":24})", false, nullptr, 12, false},
        {"updated", "TASK_UPDATED", R"({"actorDisplayName":"周一舟","taskTitle":"季度复盘材料准备"})", true,
         "季度复盘材料准备", 6, false},
        {"report-handled", "REPORT_BOT_HANDLED",
         R"({"botName":"值班助手","actionLabel":"已隐藏该消息","moderationNote":"含有广告链接"})", true, nullptr, 4,
         true},
        {"assigned", "TASK_ASSIGNEE_ADDED", R"({"actorDisplayName":"林小满","taskTitle":"新版官网上线"})", true,
         "新版官网上线", 3, false},
        {"revoked", "ITEM_CONFIRMATION_REVOKED",
         R"({"actorDisplayName":"周一舟","itemText":"完成页面验收","taskTitle":"新版官网上线"})", true, "新版官网上线",
         1, false},
    };
    for (const Seed &s : seeds) {
        boost::json::object payload = boost::json::parse(s.payload).as_object();
        if (s.space && !spaceName.empty())
            payload["orvaneName"] = spaceName;
        FakeNotification &added =
            n.create(userId, QString::fromLatin1(s.type), std::move(payload), s.space ? spaceId : std::nullopt,
                     s.task ? taskTitled(s.task) : std::nullopt);
        // Replaces the counter's id with one built from the row's key, such as ntf_demo_storage.
        // Keys have to be unique, since find() stops at the first match, and renaming one detaches
        // the read marks kept for it.
        added.id = QStringLiteral("ntf_demo_") + QString::fromLatin1(s.key);
        added.createdAt = now - std::chrono::hours(s.hoursAgo);
        if (s.read)
            added.readAt = added.createdAt;
    }
    // Created last and not backdated, so it heads the user's list, and it stays unread.
    FakeNotification &announcement = n.create(userId, QStringLiteral("SYSTEM_ANNOUNCEMENT"),
                                              {{"title", "岚驿新版本上线"},
                                               {"body", "新增通知中心与提醒横幅。点按下方按钮了解更新内容。"},
                                               {"important", true},
                                               {"announcementId", "ann_demo"},
                                               {"actionUrl", "https://orvane.test/news/notifications"},
                                               {"actionLabel", "了解更新"}});
    announcement.id = QStringLiteral("ntf_demo_announcement");
}

} // namespace orvane::test
