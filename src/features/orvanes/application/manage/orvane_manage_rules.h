#pragma once

// The rules of the space management, members and join-request pages as plain
// functions: member order, counts and filters, what the member sheet offers,
// the order and meta line of invite codes, and the join-request search.

#include "core/providers/list_model.h"
#include "features/orvanes/api/orvane_models.h"

#include <QList>
#include <QString>
#include <vector>

namespace orvane::orvanes {

// A member as the member lists draw it (the management page's preview and the
// members page): whether it is the user, and whether it opens or closes its
// rounded group.
struct MemberListRow {
    OrvaneMember member;
    bool me = false;
    bool first = false;
    bool last = false;
};
// The key and the roles of a list of such rows.
QString memberListKey(const MemberListRow &row);
std::vector<KeyedListModel<MemberListRow>::Role> memberListRoles();

// Owner, admins, members, bots (by role only), then earlier joiners first.
QList<OrvaneMember> sortedMembers(QList<OrvaneMember> members);

enum class MemberFilter { all, staff, member, bot };

struct MemberCounts {
    int total = 0;
    int staff = 0;
    int plain = 0;
    int bots = 0;
};

MemberCounts countMembers(const QList<OrvaneMember> &members);
// The sorted members that pass the filter and whose display name contains the
// trimmed, lower-cased search text.
QList<OrvaneMember> shownMembers(const QList<OrvaneMember> &members, MemberFilter filter, const QString &search);
// The same from a list already in sortedMembers order: no re-sort, so a
// keystroke costs one pass over the members.
QList<OrvaneMember> filterSortedMembers(const QList<OrvaneMember> &sorted, MemberFilter filter, const QString &search);
// The line shown when nothing passes.
QString membersEmptyText(const QString &search);

enum class MemberAction { viewCard, changeRole, remove };

struct MemberSheetEntry {
    MemberAction action;
    QString label;
    bool destructive = false;
    friend bool operator==(const MemberSheetEntry &, const MemberSheetEntry &) = default;
};

struct MemberSheet {
    QString title;
    QString message;
    QList<MemberSheetEntry> entries;
    // The role a role change sets.
    OrvaneRole targetRole = OrvaneRole::admin;
    // A role change that takes the viewer's own admin rights away asks first.
    bool roleChangeNeedsConfirm = false;
};

// `joinedText` is the joining time as the page shows it.
MemberSheet memberSheet(const OrvaneDetail &detail, const OrvaneMember &member, const QString &myUserId,
                        const QString &joinedText);
QString removeMemberMessage(const OrvaneMember &member);

// Valid codes first, then expired ones, each in the order the service gave.
QList<OrvaneInvite> orderedInvites(const QList<OrvaneInvite> &invites);
// The rows shown: the first three collapsed, all expanded.
QList<OrvaneInvite> visibleInvites(const QList<OrvaneInvite> &invites, bool expanded);
// "" when no toggle is shown (three codes or fewer).
QString inviteToggleLabel(int count, bool expanded);
// `timeText` is the expiry as the page shows it.
QString inviteMeta(const OrvaneInvite &invite, const QString &timeText);

// Appends a further page to the loaded requests, keeping the loaded order and
// dropping requests already there (pages shift while requests are decided).
void mergeJoinRequestPage(QList<JoinRequest> &loaded, const QList<JoinRequest> &page);
QList<JoinRequest> searchJoinRequests(const QList<JoinRequest> &items, const QString &search);
QString joinRequestsEmptyText(const QString &search);

// The rows of the settings section a viewer sees, in order: "avatar",
// "membersCanPublish", "joinApprovalRequired", "hallTaskFeed", then "bots",
// "asr", "leave" or "delete" as the viewer's rights and role give them.
QStringList manageSettingsRows(const OrvaneDetail &detail);
// Empty when the viewer may change the settings.
QString manageSettingsFooter(const OrvaneDetail &detail);
// Members whose role or account type is BOT.
int botCount(const OrvaneDetail &detail);

// "yyyy-MM-dd HH:mm", local time.
QString orvaneTimeFull(Instant instant);

} // namespace orvane::orvanes
