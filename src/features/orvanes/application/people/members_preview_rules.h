#pragma once

// The rules of the management page's people sections: the members preview's
// role summary and row count, and the join-requests card's counts.

#include "features/orvanes/api/orvane_models.h"

#include <QList>
#include <QString>

namespace orvane::orvanes {

// "共 <n> 人 · 所有者 <o>[ · 管理员 <a>] · 成员 <m>[ · Bot <b>]", counted by role.
QString membersSummary(const QList<OrvaneMember> &members);

struct MembersPreviewShape {
    int rows = 0;         // member rows shown (at most 5)
    bool showAll = false; // the row to see every member
    bool lastRowRoundedBottom = false;
};
MembersPreviewShape membersPreviewShape(qsizetype total);
inline constexpr int membersPreviewRows = 5;

struct JoinRequestsCardShape {
    bool shown = false;   // a known page with at least one request
    int rows = 0;         // at most 3
    QString pill;         // "<count> 待审批", "+" after it when there are more pages
    bool showAll = false; // more than 3 requests, or a next page
    QString showAllLabel; // "查看全部 (<count>)", with the same "+"
};
JoinRequestsCardShape joinRequestsCardShape(const JoinRequestPage &page);
inline constexpr int joinRequestsCardRows = 3;

} // namespace orvane::orvanes
