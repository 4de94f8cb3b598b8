/*
 * Pure functions that turn member lists, totals and request pages into the texts, row counts and
 * flags the people sections show. They keep no state, so equal input gives equal output.
 */
#include "features/orvanes/application/people/members_preview_rules.h"

#include <QStringList>
#include <algorithm>

namespace orvane::orvanes {

QString membersSummary(const QList<OrvaneMember> &members)
{
    qsizetype owners = 0, admins = 0, bots = 0;
    for (const OrvaneMember &m : members) {
        owners += m.role == OrvaneRole::owner;
        admins += m.role == OrvaneRole::admin;
        bots += m.role == OrvaneRole::bot;
    }
    const qsizetype total = members.size();
    QStringList parts{QStringLiteral("共 %1 人").arg(total), QStringLiteral("所有者 %1").arg(owners)};
    if (admins > 0)
        parts << QStringLiteral("管理员 %1").arg(admins);
    // Plain members are what remains after the three counted roles: 10 people with 1 owner, 2
    // admins and 1 bot leave 6.
    parts << QStringLiteral("成员 %1").arg(total - owners - admins - bots);
    if (bots > 0)
        parts << QStringLiteral("Bot %1").arg(bots);
    return parts.join(QStringLiteral(" · "));
}

MembersPreviewShape membersPreviewShape(qsizetype total)
{
    MembersPreviewShape shape;
    shape.rows = int(std::min<qsizetype>(total, membersPreviewRows));
    // Strictly more than the limit: 5 members give 5 rows and no extra row, 6 give 5 rows plus the
    // extra one. The last member row is rounded only when nothing follows it.
    shape.showAll = total > membersPreviewRows;
    shape.lastRowRoundedBottom = total > 0 && !shape.showAll;
    return shape;
}

JoinRequestsCardShape joinRequestsCardShape(const JoinRequestPage &page)
{
    JoinRequestsCardShape shape;
    const qsizetype count = page.items.size();
    if (count == 0)
        return shape;
    const QString more = page.nextCursor ? QStringLiteral("+") : QString();
    shape.shown = true;
    shape.rows = int(std::min<qsizetype>(count, joinRequestsCardRows));
    shape.pill = QStringLiteral("%1%2 待审批").arg(count).arg(more);
    // A next page forces the row even for a short page: 2 items with a cursor give "2+ 待审批" and
    // "查看全部 (2+)".
    shape.showAll = count > joinRequestsCardRows || page.nextCursor.has_value();
    shape.showAllLabel = QStringLiteral("查看全部 (%1%2)").arg(count).arg(more);
    return shape;
}

} // namespace orvane::orvanes
