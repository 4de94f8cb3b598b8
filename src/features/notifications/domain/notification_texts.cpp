#include "features/notifications/domain/notification_texts.h"

#include <QHash>
#include <QStringBuilder>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <boost/json.hpp>

namespace orvane::notifications {

namespace {

// A payload text as the wording reads it: the value's own UTF-8 bytes (not
// copied) without the blanks around it. Joined into a QString with `%`, it is
// decoded straight into the result, so a title or body costs one allocation.
using Utf8 = QByteArray;

Utf8 utf8Literal(const char8_t *text, qsizetype size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(text), size);
}
#define ORVANE_UTF8(text) utf8Literal(u8##text, qsizetype(sizeof(u8##text) - 1))

// The code point that starts at p (valid UTF-8, as the JSON reader keeps it),
// and its length in bytes.
char32_t codePointAt(const unsigned char *p, const unsigned char *end, int &length)
{
    const unsigned char lead = *p;
    length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (end - p < length) {
        length = 1;
        return lead;
    }
    if (length == 1)
        return lead;
    char32_t cp = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i)
        cp = (cp << 6) | (p[i] & 0x3F);
    return cp;
}

// The bytes without leading and trailing white space (the characters
// QString::trimmed drops).
std::string_view trimmedUtf8(std::string_view text)
{
    auto *begin = reinterpret_cast<const unsigned char *>(text.data());
    auto *end = begin + text.size();
    while (begin < end) {
        int length = 1;
        if (!QChar::isSpace(codePointAt(begin, end, length)))
            break;
        begin += length;
    }
    while (end > begin) {
        const unsigned char *start = end - 1;
        while (start > begin && (*start & 0xC0) == 0x80)
            --start;
        int length = 1;
        if (!QChar::isSpace(codePointAt(start, end, length)))
            break;
        end = start;
    }
    return {reinterpret_cast<const char *>(begin), size_t(end - begin)};
}

QString utf16(const Utf8 &text)
{
    return QString::fromUtf8(text);
}

// What a row's wording reads of the payload.
struct Words {
    const boost::json::object &payload;
    const std::optional<QString> &viewer;

    // The text of a key: a string value that is not blank, trimmed.
    std::optional<Utf8> text(const char *key) const
    {
        const auto *v = payload.if_contains(key);
        if (!v || !v->is_string())
            return std::nullopt;
        const std::string_view t = trimmedUtf8(std::string_view(v->get_string()));
        if (t.empty())
            return std::nullopt;
        return QByteArray::fromRawData(t.data(), qsizetype(t.size()));
    }
    Utf8 actor() const { return text("actorDisplayName").value_or(ORVANE_UTF8("有人")); }
    std::optional<Utf8> task() const { return text("taskTitle"); }
    std::optional<Utf8> space() const { return text("orvaneName"); }
    std::optional<Utf8> item() const { return text("itemText"); }
    QString taskElse() const
    {
        const auto t = task();
        return t ? utf16(*t) : QStringLiteral("点按查看任务");
    }
    QString taskLineElse() const
    {
        const auto t = task();
        return t ? QString(QStringLiteral("所属任务：") % *t) : QStringLiteral("点按查看任务");
    }
    // The actor, the verb and the quoted item (when there is one).
    QString actorItem(const QString &verb, const QString &after = QString()) const
    {
        const auto i = item();
        return i ? QString(actor() % verb % QStringLiteral("「") % *i % QStringLiteral("」") % after)
                 : QString(actor() % verb % after);
    }
    // A number of the payload, or none for any other value.
    std::optional<double> number(const char *key) const
    {
        const auto *v = payload.if_contains(key);
        if (!v)
            return std::nullopt;
        if (v->is_int64())
            return double(v->as_int64());
        if (v->is_uint64())
            return double(v->as_uint64());
        if (v->is_double() && std::isfinite(v->as_double()))
            return v->as_double();
        return std::nullopt;
    }
};

using Wording = NotificationText (*)(const Words &);

struct TypeRow {
    const char *type;
    const char *bannerTitle;
    const char *iconLabel;
    NotificationTone tone;
    const char *icon;
    Wording words;
};

NotificationText taskRow(const Words &w, const QString &verb)
{
    return {w.actor() % verb, w.taskElse()};
}

NotificationText itemModified(const Words &w)
{
    const auto previous = w.text("previousText");
    const auto current = w.item();
    QString title = previous && current && *previous != *current
                        ? QString(w.actor() % QStringLiteral(" 将条目「") % *previous % QStringLiteral("」改为") %
                                  QStringLiteral("「") % *current % QStringLiteral("」"))
                        : w.actorItem(QStringLiteral(" 修改了条目"));
    const auto task = w.task();
    QString body = task ? QString(QStringLiteral("所属任务：") % *task % QStringLiteral(" · 已有的确认需要重新确认"))
                        : QStringLiteral("已有的确认需要重新确认");
    return {title, body};
}

NotificationText storageWarning(const Words &w)
{
    const auto n = w.number("percent");
    // Halves away from zero.
    const qint64 percent = n ? qint64(std::round(std::clamp(*n, -1e15, 1e15))) : 75;
    const QString p = QString::number(percent) % QStringLiteral("%");
    const auto space = w.space();
    return {space ? QString(QStringLiteral("「") % *space % QStringLiteral("」的存储空间已用 ") % p)
                  : QString(QStringLiteral("岚驿存储空间已用 ") % p),
            QStringLiteral("可删除不再需要的任务或附件；用满后将无法上传新附件")};
}

NotificationText memberRemoved(const Words &w)
{
    const auto space = w.space();
    const QString label =
        space ? QString(QStringLiteral("岚驿「") % *space % QStringLiteral("」")) : QStringLiteral("岚驿");
    const auto removedName = w.text("removedDisplayName");
    const auto removedId = w.text("removedUserId");
    const auto actor = w.text("actorDisplayName");
    const bool me = (w.viewer && removedId && *w.viewer == utf16(*removedId)) || !removedName;
    if (me)
        return {QStringLiteral("你已被移出") % label,
                actor ? QString(QStringLiteral("由 ") % *actor % QStringLiteral(" 操作，你将无法再查看其中的任务"))
                      : QStringLiteral("你将无法再查看其中的任务")};
    return {*removedName % QStringLiteral(" 已被移出") % label,
            actor ? QString(QStringLiteral("由 ") % *actor % QStringLiteral(" 操作"))
                  : QStringLiteral("成员名单已更新")};
}

NotificationText computeLow(const Words &w)
{
    const auto *v = w.payload.if_contains("remainingCredits");
    QString number;
    if (v && v->is_int64())
        number = QString::number(v->as_int64());
    else if (v && v->is_uint64())
        number = QString::number(v->as_uint64());
    else if (v && v->is_double() && std::isfinite(v->as_double()))
        number = std::trunc(v->as_double()) == v->as_double() ? QString::number(qint64(v->as_double()))
                                                              : QString::number(v->as_double());
    return {QStringLiteral("算力点余额预警"),
            number.isEmpty() ? QStringLiteral("账号算力点已低于 30 点，点按前往查看")
                             : QString(QStringLiteral("当前剩余 ") % number %
                                       QStringLiteral(" 点（低于 30 点），点按前往「算力与用量」查看"))};
}

NotificationText reportBotHandled(const Words &w)
{
    const Utf8 bot = w.text("botName").value_or(ORVANE_UTF8("岚驿助手"));
    const auto space = w.space();
    const Utf8 action = w.text("actionLabel").value_or(ORVANE_UTF8("已处理"));
    const auto note = w.text("moderationNote");
    return {space ? QString(bot % QStringLiteral(" 处理了「") % *space % QStringLiteral("」的举报"))
                  : QString(bot % QStringLiteral(" 处理了一条举报")),
            note ? QString(action % QStringLiteral(" · ") % *note) : utf16(action)};
}

NotificationText defaultWords(const Words &w)
{
    const auto task = w.task();
    return {task ? QString(QStringLiteral("任务「") % *task % QStringLiteral("」有新动态"))
                 : QStringLiteral("任务有新动态"),
            QStringLiteral("点按查看")};
}

// The text of a key as a QString, or the fallback.
QString textElse(const Words &w, const char *key, const QString &fallback)
{
    const auto t = w.text(key);
    return t ? utf16(*t) : fallback;
}

using T = NotificationTone;

// clang-format off
const TypeRow kRows[] = {
    {"TASK_PUBLISHED", "新的通知", "新任务", T::accent, "store",
     [](const Words &w) { return taskRow(w, QStringLiteral(" 发布了新任务")); }},
    {"TASK_URGENT", "新的紧急任务", "紧急任务", T::danger, "bolt",
     [](const Words &w) { return taskRow(w, QStringLiteral(" 发布了紧急任务")); }},
    {"TASK_UPDATED", "新的通知", "任务更新", T::accentSoft, "edit",
     [](const Words &w) { return taskRow(w, QStringLiteral(" 修改了任务信息")); }},
    {"TASK_ASSIGNEE_ADDED", "你被指派了任务", "指派变更", T::warning, "group",
     [](const Words &w) { return taskRow(w, QStringLiteral(" 把一项任务指派给你")); }},
    {"TASK_ASSIGNEE_REMOVED", "新的通知", "任务更新", T::accentSoft, "edit",
     [](const Words &w) { return taskRow(w, QStringLiteral(" 调整了任务的负责人")); }},
    {"ITEM_ADDED", "新的通知", "任务更新", T::accentSoft, "edit",
     [](const Words &w) { return NotificationText{w.actorItem(QStringLiteral(" 新增了条目")), w.taskLineElse()}; }},
    {"ITEM_MODIFIED", "新的通知", "任务更新", T::accentSoft, "edit", &itemModified},
    {"ITEM_REMOVED", "新的通知", "任务更新", T::accentSoft, "edit",
     [](const Words &w) { return NotificationText{w.actorItem(QStringLiteral(" 删除了条目")), w.taskLineElse()}; }},
    {"ITEM_CONFIRMATION_REVOKED", "新的通知", "确认撤销", T::danger, "back",
     [](const Words &w) {
         return NotificationText{w.item() ? w.actorItem(QStringLiteral(" 撤销了对"), QStringLiteral("的确认"))
                                          : QString(w.actor() % QStringLiteral(" 撤销了一项确认")),
                                 w.taskLineElse()};
     }},
    {"TASK_COMPLETED", "任务已完成", "任务完成", T::success, "check-circle",
     [](const Words &w) {
         const auto task = w.task();
         return NotificationText{task ? QString(QStringLiteral("任务「") % *task % QStringLiteral("」已完成")) : QStringLiteral("任务已完成"),
                                 QStringLiteral("全部条目都已确认")};
     }},
    {"TASK_CANCELLED", "任务已作废", "任务作废", T::danger, "close",
     [](const Words &w) {
         const auto task = w.task();
         const auto reason = w.text("reason");
         return NotificationText{task ? QString(w.actor() % QStringLiteral(" 作废了任务「") % *task % QStringLiteral("」"))
                                      : QString(w.actor() % QStringLiteral(" 作废了一项任务")),
                                 reason ? QString(QStringLiteral("原因：") % *reason) : QStringLiteral("任务已停止，不再需要确认")};
     }},
    {"ORVANE_STORAGE_WARNING", "岚驿存储空间快满了", "存储提醒", T::warning, "storage", &storageWarning},
    {"ORVANE_DELETED", "岚驿已删除", "岚驿删除", T::danger, "trash",
     [](const Words &w) {
         const auto space = w.space();
         const auto by = w.text("deletedByDisplayName");
         return NotificationText{space ? QString(QStringLiteral("岚驿「") % *space % QStringLiteral("」已被删除"))
                                       : QStringLiteral("你所在的一个岚驿已被删除"),
                                 by ? QString(QStringLiteral("由 ") % *by % QStringLiteral(" 删除，其中的任务与记录已不再可用"))
                                    : QStringLiteral("其中的任务与记录已不再可用")};
     }},
    {"ORVANE_MEMBER_REMOVED", "成员关系已变更", "成员移除", T::warning, "logout", &memberRemoved},
    {"ORVANE_JOIN_REQUESTED", "新的通知", "加入申请", T::warning, "group",
     [](const Words &w) {
         const auto space = w.space();
         const Utf8 applicant = w.text("applicantDisplayName").value_or(ORVANE_UTF8("有人"));
         return NotificationText{space ? QString(applicant % QStringLiteral(" 申请加入「") % *space % QStringLiteral("」"))
                                       : QString(applicant % QStringLiteral(" 申请加入岚驿")),
                                 QStringLiteral("点按前往审批")};
     }},
    {"ORVANE_JOIN_APPROVED", "新的通知", "申请通过", T::success, "check-circle",
     [](const Words &w) {
         const auto space = w.space();
         const auto resolver = w.text("resolverDisplayName");
         return NotificationText{space ? QString(QStringLiteral("你已加入「") % *space % QStringLiteral("」")) : QStringLiteral("你的加入申请已通过"),
                                 resolver ? QString(QStringLiteral("由 ") % *resolver % QStringLiteral(" 批准")) : QStringLiteral("现在可以查看和领取任务了")};
     }},
    {"ORVANE_JOIN_REJECTED", "新的通知", "申请拒绝", T::danger, "blocked",
     [](const Words &w) {
         const auto space = w.space();
         const auto resolver = w.text("resolverDisplayName");
         return NotificationText{space ? QString(QStringLiteral("加入「") % *space % QStringLiteral("」的申请未通过")) : QStringLiteral("你的加入申请未通过"),
                                 resolver ? QString(QStringLiteral("由 ") % *resolver % QStringLiteral(" 处理")) : QStringLiteral("可以联系岚驿管理员了解原因")};
     }},
    {"COMPUTE_CREDITS_LOW", "算力点余额不足 30 点", "算力预警", T::warning, "bolt", &computeLow},
    {"HOSTED_BOT_PAUSED", "云托管 Bot 已暂停", "托管暂停", T::warning, "clock",
     [](const Words &) {
         return NotificationText{QStringLiteral("云托管 Bot 已自动暂停"),
                                 QStringLiteral("人设、模型配置与密钥均已完整保留，点按前往「算力与用量」查看状态")};
     }},
    {"REPORT_BOT_HANDLED", "新的通知", "举报审核", T::accent, "info", &reportBotHandled},
    {"REPORT_RESOLVED", "新的通知", "举报审核", T::success, "check",
     [](const Words &w) {
         const auto space = w.space();
         return NotificationText{space ? QString(QStringLiteral("你在「") % *space % QStringLiteral("」提交的举报已处理")) : QStringLiteral("你提交的举报已处理"),
                                 textElse(w, "actionLabel", QStringLiteral("已完成核实"))};
     }},
    {"SYSTEM_ANNOUNCEMENT", "官方公告", "系统公告", T::accent, "envelope",
     [](const Words &w) {
         return NotificationText{textElse(w, "title", QStringLiteral("官方公告")),
                                 textElse(w, "body", QStringLiteral("点按查看完整公告"))};
     }},
};
const TypeRow kDefaultRow{"", "新的通知", "任务更新", T::accentSoft, "edit", &defaultWords};
// clang-format on

// A table row with its texts as strings, made once: a look-up hands out
// shared copies, never a new string.
struct TypeEntry {
    const TypeRow *row;
    QString bannerTitle, iconLabel, icon;
};

// The rows by the length of their type: a look-up compares the type with the
// few names of its length (most lengths have one), with no hashing.
struct TypeIndex {
    static constexpr qsizetype kLongest = 32;
    std::vector<TypeEntry> entries; // the table's rows, then the default row
    std::array<std::vector<std::pair<QString, int>>, kLongest + 1> byLength;

    int find(const QString &type) const
    {
        if (type.size() > kLongest)
            return int(entries.size()) - 1;
        for (const auto &[name, at] : byLength[size_t(type.size())])
            if (name == type)
                return at;
        return int(entries.size()) - 1;
    }
};

const TypeEntry &entryFor(const QString &type)
{
    static const TypeIndex index = [] {
        TypeIndex t;
        const auto add = [&t](const TypeRow &r) {
            t.entries.push_back(
                {&r, QString::fromUtf8(r.bannerTitle), QString::fromUtf8(r.iconLabel), QString::fromLatin1(r.icon)});
        };
        for (const TypeRow &r : kRows) {
            const QString name = QString::fromLatin1(r.type);
            Q_ASSERT(name.size() <= TypeIndex::kLongest);
            t.byLength[size_t(name.size())].emplace_back(name, int(t.entries.size()));
            add(r);
        }
        add(kDefaultRow);
        return t;
    }();
    return index.entries[size_t(index.find(type))];
}

} // namespace

NotificationText describeNotification(const QString &type, const boost::json::object &payload,
                                      const std::optional<QString> &viewerUserId)
{
    return entryFor(type).row->words(Words{payload, viewerUserId});
}

QString notificationBannerTitle(const QString &type)
{
    return entryFor(type).bannerTitle;
}

QString iconLabelForNotificationType(const QString &type)
{
    return entryFor(type).iconLabel;
}

NotificationVisual notificationVisualForType(const QString &type)
{
    const TypeEntry &entry = entryFor(type);
    return {entry.row->tone, entry.icon};
}

QString toneName(NotificationTone tone)
{
    switch (tone) {
    case NotificationTone::accent:
        return QStringLiteral("accent");
    case NotificationTone::accentSoft:
        return QStringLiteral("accentSoft");
    case NotificationTone::success:
        return QStringLiteral("success");
    case NotificationTone::danger:
        return QStringLiteral("danger");
    case NotificationTone::warning:
        return QStringLiteral("warning");
    }
    return QStringLiteral("accentSoft");
}

QStringList knownNotificationTypes()
{
    QStringList out;
    for (const TypeRow &r : kRows)
        out << QString::fromLatin1(r.type);
    return out;
}

} // namespace orvane::notifications
