/*
 * Turns member, invite and join-request data into what the management pages show: ordered and
 * filtered lists, counts, labels, the entries of a member's sheet and the keys of the settings
 * rows. The functions keep no state between calls, and only mergeJoinRequestPage changes an
 * argument in place. What a viewer may do is read from the detail's capabilities and the roles,
 * never stored here. Members are sorted first and filtered afterwards; shownMembers does both,
 * while a caller that keeps a sorted list calls filterSortedMembers alone.
 */
#include "features/orvanes/application/manage/orvane_manage_rules.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>
#include <algorithm>

namespace orvane::orvanes {

QString memberListKey(const MemberListRow &row)
{
    return row.member.userId;
}

// The role names are what the list delegates bind to, and roleKey carries the numeric OrvaneRole
// that OrvaneMembersController::Role mirrors for QML.
std::vector<KeyedListModel<MemberListRow>::Role> memberListRoles()
{
    return {
        {"userId", [](const MemberListRow &r) { return QVariant(r.member.userId); }},
        {"displayName", [](const MemberListRow &r) { return QVariant(r.member.displayName); }},
        {"avatarPreset", [](const MemberListRow &r) { return QVariant(r.member.avatarPreset.value_or(QString())); }},
        {"isMe", [](const MemberListRow &r) { return QVariant(r.me); }},
        {"joinedText",
         [](const MemberListRow &r) {
             return QVariant(QStringLiteral("加入于 ") + orvaneTimeFull(r.member.joinedAt));
         }},
        {"roleKey", [](const MemberListRow &r) { return QVariant(int(r.member.role)); }},
        {"roleLabel",
         [](const MemberListRow &r) {
             // A plain member gets an empty label, so the row carries a role text just for the
             // other roles.
             return QVariant(r.member.role == OrvaneRole::member ? QString() : orvaneRoleLabel(r.member.role));
         }},
        {"firstInGroup", [](const MemberListRow &r) { return QVariant(r.first); }},
        {"lastInGroup", [](const MemberListRow &r) { return QVariant(r.last); }}};
}

QList<OrvaneMember> sortedMembers(QList<OrvaneMember> members)
{
    // Roles compare by their enum number, so the order of OrvaneRole's values is the order on the
    // page. The sort is stable: members with the same role and joining time keep the order they
    // came in.
    std::stable_sort(members.begin(), members.end(), [](const OrvaneMember &a, const OrvaneMember &b) {
        if (a.role != b.role)
            return static_cast<int>(a.role) < static_cast<int>(b.role);
        return a.joinedAt < b.joinedAt;
    });
    return members;
}

MemberCounts countMembers(const QList<OrvaneMember> &members)
{
    MemberCounts c;
    c.total = static_cast<int>(members.size());
    for (const OrvaneMember &m : members) {
        if (m.role == OrvaneRole::owner || m.role == OrvaneRole::admin)
            ++c.staff;
        else if (m.role == OrvaneRole::bot)
            ++c.bots;
    }
    // Plain members are what remains after the other two groups, so the three always add up to the
    // total. With one owner, two admins, three bots and four others, total is 10, staff 3, bots 3
    // and plain 10 - 3 - 3 = 4.
    c.plain = c.total - c.staff - c.bots;
    return c;
}

static bool passes(const OrvaneMember &m, MemberFilter filter)
{
    switch (filter) {
    case MemberFilter::all:
        return true;
    case MemberFilter::staff:
        return m.role == OrvaneRole::owner || m.role == OrvaneRole::admin;
    case MemberFilter::member:
        return m.role == OrvaneRole::member;
    case MemberFilter::bot:
        return m.role == OrvaneRole::bot;
    }
    // Reached just for a number outside the enum, which a cast could produce; such a filter lets
    // nobody pass.
    return false;
}

QList<OrvaneMember> shownMembers(const QList<OrvaneMember> &members, MemberFilter filter, const QString &search)
{
    return filterSortedMembers(sortedMembers(members), filter, search);
}

QList<OrvaneMember> filterSortedMembers(const QList<OrvaneMember> &sorted, MemberFilter filter, const QString &search)
{
    // A search of blanks trims to an empty query, which matches everyone, so the role filter alone
    // decides then.
    const QString query = search.trimmed().toLower();
    QList<OrvaneMember> out;
    for (const OrvaneMember &m : sorted) {
        if (passes(m, filter) && (query.isEmpty() || m.displayName.contains(query, Qt::CaseInsensitive)))
            out.append(m);
    }
    return out;
}

void mergeJoinRequestPage(QList<JoinRequest> &loaded, const QList<JoinRequest> &page)
{
    // Seeded with the loaded ids and extended with each appended one, so a repeat inside the page
    // is dropped as well. Loaded a, b and page b, c, c give a, b, c; for b the copy already loaded
    // stays.
    QSet<QString> known;
    known.reserve(loaded.size() + page.size());
    for (const JoinRequest &r : loaded)
        known.insert(r.id);
    for (const JoinRequest &r : page) {
        if (!known.contains(r.id)) {
            known.insert(r.id);
            loaded.append(r);
        }
    }
}

QString membersEmptyText(const QString &search)
{
    // A search text wins over the filter: the line names the search even when a role filter also
    // narrowed the list.
    const QString trimmed = search.trimmed();
    if (!trimmed.isEmpty())
        return QStringLiteral("没有找到“") + trimmed + QStringLiteral("”");
    return QStringLiteral("这一类还没有成员");
}

MemberSheet memberSheet(const OrvaneDetail &detail, const OrvaneMember &member, const QString &myUserId,
                        const QString &joinedText)
{
    MemberSheet sheet;
    // An unknown viewer comes in as an empty id and must match nobody, so the member is then
    // treated as someone else.
    const bool isMe = !myUserId.isEmpty() && member.userId == myUserId;
    const bool isBot = member.isBot();
    const bool isOwner = member.role == OrvaneRole::owner;
    // The viewer is not excluded here, so an admin with the right may step down. Removal below
    // does exclude the viewer, whose own way out is leaving the space.
    const bool canChangeRole = detail.capabilities.canManageRoles && !isOwner && !isBot;
    const bool canRemove = detail.capabilities.canManageMembers && !isOwner && !isMe;
    // The change is a toggle: an admin becomes a member, anyone else an admin. It is set even when
    // no role change is offered, so a caller must look for the changeRole entry before using it.
    sheet.targetRole = member.role == OrvaneRole::admin ? OrvaneRole::member : OrvaneRole::admin;
    sheet.title = member.displayName;
    sheet.message = isBot ? QStringLiteral("岚驿专属 Bot · 加入于 ") + joinedText
                          : orvaneRoleLabel(member.role) + QStringLiteral(" · 加入于 ") + joinedText;
    if (!isMe && !isBot)
        sheet.entries.append({MemberAction::viewCard, QStringLiteral("查看名片"), false});
    if (canChangeRole) {
        sheet.entries.append(
            {MemberAction::changeRole, QStringLiteral("设为") + orvaneRoleLabel(sheet.targetRole), false});
        sheet.roleChangeNeedsConfirm = isMe && sheet.targetRole == OrvaneRole::member;
    }
    if (canRemove)
        sheet.entries.append(
            {MemberAction::remove, isBot ? QStringLiteral("移除 Bot") : QStringLiteral("移出岚驿"), true});
    return sheet;
}

QString removeMemberMessage(const OrvaneMember &member)
{
    return QStringLiteral("确定将 ") + member.displayName +
           QStringLiteral(" 移出岚驿？移出后无法再访问此岚驿，任务历史中的指派记录会保留。");
}

QList<OrvaneInvite> orderedInvites(const QList<OrvaneInvite> &invites)
{
    // Two passes keep the given order within each group: expired a, valid b, expired c, valid d
    // become b, d, a, c.
    QList<OrvaneInvite> out;
    for (const OrvaneInvite &i : invites)
        if (!i.expired)
            out.append(i);
    for (const OrvaneInvite &i : invites)
        if (i.expired)
            out.append(i);
    return out;
}

QList<OrvaneInvite> visibleInvites(const QList<OrvaneInvite> &invites, bool expanded)
{
    // Ordering comes before the cut, so valid codes take the collapsed places first. With fewer
    // than three codes, mid returns what there is. The 3 must agree with the one in
    // inviteToggleLabel.
    const QList<OrvaneInvite> ordered = orderedInvites(invites);
    return expanded ? ordered : ordered.mid(0, 3);
}

QString inviteToggleLabel(int count, bool expanded)
{
    if (count <= 3)
        return {};
    // The count has to be that of the whole list, not of the visible rows: 5 codes collapsed to 3
    // leave 2 to unfold.
    return expanded ? QStringLiteral("收起") : QStringLiteral("展开其余 %1 个").arg(count - 3);
}

QString inviteMeta(const OrvaneInvite &invite, const QString &timeText)
{
    // Optional parts are left out rather than shown empty. A valid code used twice with a known
    // creator reads as expiry, use count and creator joined by "，"; an unused one without a
    // creator is the expiry alone.
    QStringList parts;
    parts << (invite.expired ? QStringLiteral("已于 ") + timeText + QStringLiteral(" 过期")
                             : QStringLiteral("至 ") + timeText);
    if (invite.useCount > 0)
        parts << QStringLiteral("已使用 %1 次").arg(invite.useCount);
    if (invite.createdBy && !invite.createdBy->isEmpty())
        parts << *invite.createdBy + QStringLiteral(" 生成");
    return parts.join(QStringLiteral("，"));
}

QList<JoinRequest> searchJoinRequests(const QList<JoinRequest> &items, const QString &search)
{
    const QString query = search.trimmed().toLower();
    if (query.isEmpty())
        return items;
    QList<JoinRequest> out;
    for (const JoinRequest &r : items)
        if (r.displayName.toLower().contains(query))
            out.append(r);
    return out;
}

QString joinRequestsEmptyText(const QString &search)
{
    const QString trimmed = search.trimmed();
    if (!trimmed.isEmpty())
        return QStringLiteral("没有找到“") + trimmed + QStringLiteral("”");
    return QStringLiteral("没有待审批的申请");
}

QStringList manageSettingsRows(const OrvaneDetail &detail)
{
    // These keys are looked up by string in OrvaneManageController, for example by showBotsRow, so
    // renaming one here alone hides its row. The owner gets "delete" and everyone else "leave",
    // never both: an admin who manages members sees the four fixed rows, then "bots" and "leave".
    QStringList rows{QStringLiteral("avatar"), QStringLiteral("membersCanPublish"),
                     QStringLiteral("joinApprovalRequired"), QStringLiteral("hallTaskFeed")};
    if (detail.capabilities.canManageMembers)
        rows << QStringLiteral("bots");
    if (detail.myRole == OrvaneRole::owner)
        rows << QStringLiteral("asr") << QStringLiteral("delete");
    else
        rows << QStringLiteral("leave");
    return rows;
}

QString manageSettingsFooter(const OrvaneDetail &detail)
{
    if (detail.capabilities.canUpdateSettings)
        return {};
    return QStringLiteral("当前角色「") + orvaneRoleLabel(detail.myRole) + QStringLiteral("」仅可查看。");
}

int botCount(const OrvaneDetail &detail)
{
    // Counts through isBot() rather than by role alone, so the result can differ from the bots of
    // countMembers.
    return static_cast<int>(
        std::count_if(detail.members.begin(), detail.members.end(), [](const OrvaneMember &m) { return m.isBot(); }));
}

QString orvaneTimeFull(Instant instant)
{
    // Anything finer than a millisecond is cut off, which the minute-precise text cannot show. The
    // result depends on the time zone of the machine.
    const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(instant.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace orvane::orvanes
