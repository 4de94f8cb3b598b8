/*
 * Keeps the fake service's spaces, tasks, blueprints and schedules in memory, judges who may see
 * or confirm a task, and renders all of it as the JSON that clients receive. A task change is
 * reported through recordEvent, which raises the task's counters, stores the event and sends its
 * frame to the connections allowed to see it; replayTo later rebuilds the same frames from the
 * stored events. Lookups return pointers to elements inside the store's own lists, so they must
 * not be kept across an addition to or removal from those lists. Near the end, recurrence helpers
 * turn a schedule's rule into run times, counted in Asia/Shanghai time, and into Chinese text.
 */
#include "support/fake_service/fake_store.h"

#include "support/fake_service/fake_accounts.h"
#include "support/fake_service/fake_helpers.h"
#include "support/fake_service/fake_realtime.h"

#include <QDateTime>
#include <QTimeZone>
#include <algorithm>

namespace orvane::test {

namespace {

using fake_helpers::now;
using fake_helpers::textOrNull;
using fake_helpers::u8;

// An unset time is written as JSON null, so the key stays in the object instead of disappearing.
boost::json::value isoUtcOrNull(const std::optional<Clock::TimePoint> &t)
{
    return t ? boost::json::value(u8(isoUtc(*t))) : boost::json::value(nullptr);
}

boost::json::array texts(const QStringList &list)
{
    boost::json::array out;
    for (const QString &s : list)
        out.emplace_back(u8(s));
    return out;
}

// Lower numbers carry more rights, and callers test `rank(role) <= 1` for owner or admin. An
// unknown role, including the empty one roleIn gives for a non-member, ranks 3 and fails that
// test.
int rank(const QString &role)
{
    if (role == QLatin1String("OWNER"))
        return 0;
    if (role == QLatin1String("ADMIN"))
        return 1;
    if (role == QLatin1String("MEMBER"))
        return 2;
    return 3;
}

// The title key is left out when there is no title, unlike most optional fields in this store,
// which are written as null.
boost::json::object contentJson(const std::optional<QString> &title, const QString &text,
                                const QStringList &attachments)
{
    boost::json::object c;
    c["contentSchemaVersion"] = 1;
    if (title)
        c["title"] = u8(*title);
    c["text"] = u8(text);
    c["attachments"] = texts(attachments);
    return c;
}

} // namespace

// get_string requires a value that holds a string, hence the check first; a number, a null or an
// object gives a null QString. The length is passed on, so the text need not be null-terminated.
QString utf8Text(const boost::json::value &value)
{
    if (!value.is_string())
        return QString();
    const auto &s = value.get_string();
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Doubles as the membership test: nullptr means the user is not in the space. The pointer goes
// stale once a member is added to or removed from the list.
FakeMember *FakeSpace::member(const QString &userId)
{
    for (FakeMember &m : members) {
        if (m.userId == userId)
            return &m;
    }
    return nullptr;
}

FakeItem *FakeTask::item(const QString &itemId)
{
    for (FakeItem &i : items) {
        if (i.id == itemId)
            return &i;
    }
    return nullptr;
}

// A task without any PRECONDITION item counts as complete here, because all_of is true when
// nothing fails the test. Its ACTION items are therefore open from the start.
bool FakeTask::preconditionsComplete() const
{
    return std::all_of(items.begin(), items.end(),
                       [](const FakeItem &i) { return i.kind != QLatin1String("PRECONDITION") || i.done(); });
}

// The opposite of the precondition rule for an empty set: with no ACTION item the result is false.
// canConfirmItem then refuses the final confirmation with FINAL_CONFIRMATION_NOT_READY.
bool FakeTask::actionsComplete() const
{
    bool any = false;
    for (const FakeItem &i : items) {
        if (i.kind == QLatin1String("ACTION")) {
            any = true;
            if (!i.done())
                return false;
        }
    }
    return any;
}

// Derived on each call and not stored, so it cannot drift from the items. COMPLETED depends on
// completedAt alone, which settleCompletion sets; before that, one done item of any kind is enough
// for IN_PROGRESS.
QString FakeTask::executionStatus() const
{
    if (completedAt)
        return QStringLiteral("COMPLETED");
    const bool anyDone = std::any_of(items.begin(), items.end(), [](const FakeItem &i) { return i.done(); });
    return anyDone ? QStringLiteral("IN_PROGRESS") : QStringLiteral("NOT_STARTED");
}

// One counter serves every prefix, so two kinds of object never share a number. With prefix "x",
// tag "b" and the counter at 7 the id is "x_b_7"; without a tag it is "x_7".
QString FakeStore::newId(const char *prefix)
{
    QString id = QString::fromLatin1(prefix) + QLatin1Char('_');
    if (!m_startTag.isEmpty())
        id += m_startTag + QLatin1Char('_');
    return id + QString::number(m_nextId++);
}

// Taking the larger value keeps event ids from going backwards, which replayTo relies on when it
// compares them. With the next id at 40, a first id of 10 leaves 40 in place and one of 1000 moves
// it to 1000.
void FakeStore::setStartTag(const QString &tag, quint64 firstEventId)
{
    m_startTag = tag;
    m_nextEventId = std::max(m_nextEventId, firstEventId);
}

// The account's name wins. A user without an account gets the name held by the first space that
// lists them, and one found nowhere is shown by the raw id.
QString FakeStore::displayNameOf(const QString &userId)
{
    if (const FakeAccount *a = m_accounts->findById(userId))
        return a->displayName;
    for (const FakeSpace &s : m_spaces) {
        for (const FakeMember &m : s.members) {
            if (m.userId == userId)
                return m.displayName;
        }
    }
    return userId;
}

// ---- spaces ----

FakeSpace &FakeStore::createSpace(const QString &name, const FakeAccount &owner, bool joinApprovalRequired)
{
    FakeSpace s;
    // Draws on the same counter as newId but leaves the start tag out, so a space id is just
    // "orv_" and a number.
    s.id = QStringLiteral("orv_") + QString::number(m_nextId++);
    s.name = name;
    s.creatorUserId = owner.id;
    s.joinApprovalRequired = joinApprovalRequired;
    s.createdAt = s.updatedAt = now();
    // The owner is stored as an ordinary member with the OWNER role. Role checks read only the
    // member list, so without this entry the creator would have no rights in the space.
    s.members.append({owner.id, QStringLiteral("OWNER"), QStringLiteral("HUMAN"), owner.displayName, now()});
    m_spaces.append(s);
    // Refers to the stored copy, not to the local `s`, so a caller can go on changing the space
    // through it until the list of spaces changes.
    return m_spaces.last();
}

// Gives nullptr for an unknown id. Tasks, blueprints and schedules hold only the space's id, so
// their code has to expect this once a space has been removed.
FakeSpace *FakeStore::space(const QString &id)
{
    for (FakeSpace &s : m_spaces) {
        if (s.id == id)
            return &s;
    }
    return nullptr;
}

QList<FakeSpace *> FakeStore::spacesOf(const QString &userId)
{
    QList<FakeSpace *> out;
    for (FakeSpace &s : m_spaces) {
        if (s.member(userId))
            out.append(&s);
    }
    return out;
}

QList<FakeSpace *> FakeStore::allSpaces()
{
    QList<FakeSpace *> out;
    for (FakeSpace &s : m_spaces)
        out.append(&s);
    return out;
}

// A user who is already a member is left exactly as they are: neither role nor name is updated,
// and updatedAt stays. Connections are not told here; publishSpaceChange does that.
void FakeStore::addMember(FakeSpace &space, const QString &userId, const QString &role, const QString &displayName,
                          const QString &accountType)
{
    if (space.member(userId))
        return;
    space.members.append({userId, role, accountType, displayName, now()});
    space.updatedAt = now();
}

// Takes away only the space itself. Tasks and blueprints that carry its id remain, and their JSON
// then shows a null space name. An unknown id changes nothing.
void FakeStore::removeSpace(const QString &id)
{
    m_spaces.removeIf([&](const FakeSpace &s) { return s.id == id; });
}

boost::json::object FakeStore::summaryJson(const FakeSpace &s, const QString &viewerId) const
{
    boost::json::object o;
    o["id"] = u8(s.id);
    o["name"] = u8(s.name);
    // The fallback for a viewer who is not in the member list. Whether the viewer may see the
    // space at all is not judged here, so a caller has to settle that first.
    QString role = QStringLiteral("MEMBER");
    for (const FakeMember &m : s.members) {
        if (m.userId == viewerId)
            role = m.role;
    }
    o["role"] = u8(role);
    boost::json::object settings;
    settings["membersCanPublish"] = s.membersCanPublish;
    settings["hallTaskFeed"] = s.hallTaskFeed;
    settings["joinApprovalRequired"] = s.joinApprovalRequired;
    settings["hallRetentionDays"] = s.hallRetentionDays;
    settings["defaultBotUserId"] = textOrNull(s.defaultBotUserId);
    o["settings"] = settings;
    o["createdAt"] = u8(isoUtc(s.createdAt));
    o["avatar"] = textOrNull(s.avatar);
    return o;
}

boost::json::object FakeStore::detailJson(const FakeSpace &s, const QString &viewerId) const
{
    boost::json::object summary = summaryJson(s, viewerId);
    // Reads the role back from the summary, so that both forms of the JSON agree on it and the
    // capabilities below follow from the same value.
    const QString role = utf8Text(summary["role"]);
    boost::json::object o;
    o["id"] = u8(s.id);
    o["name"] = u8(s.name);
    o["creatorUserId"] = u8(s.creatorUserId);
    o["settings"] = summary["settings"];
    o["myRole"] = u8(role);
    const bool admin = rank(role) <= 1;
    boost::json::object caps;
    boost::json::array permissions;
    if (admin)
        permissions.emplace_back("orvane.manage");
    // An owner or admin can always publish; a plain member only while membersCanPublish is on.
    // canPublishTasks below uses the same condition, so the two must change together.
    if (admin || s.membersCanPublish)
        permissions.emplace_back("BLUEPRINT_CREATE");
    caps["permissions"] = permissions;
    caps["canManageMembers"] = admin;
    // Narrower than the other capabilities: an ADMIN manages members and settings but not roles.
    caps["canManageRoles"] = role == QLatin1String("OWNER");
    caps["canUpdateSettings"] = admin;
    caps["canPublishTasks"] = admin || s.membersCanPublish;
    o["capabilities"] = caps;
    boost::json::array members;
    for (const FakeMember &m : s.members) {
        boost::json::object mo;
        mo["role"] = u8(m.role);
        mo["accountType"] = u8(m.accountType);
        mo["userId"] = u8(m.userId);
        mo["displayName"] = u8(m.displayName);
        mo["joinedAt"] = u8(isoUtc(m.joinedAt));
        mo["avatarPreset"] = nullptr;
        mo["isPro"] = false;
        mo["proRingPreset"] = nullptr;
        members.emplace_back(mo);
    }
    o["members"] = members;
    o["createdAt"] = u8(isoUtc(s.createdAt));
    o["updatedAt"] = u8(isoUtc(s.updatedAt));
    o["avatar"] = textOrNull(s.avatar);
    return o;
}

boost::json::object FakeStore::inviteJson(const FakeInvite &i) const
{
    boost::json::object o;
    o["id"] = u8(i.id);
    o["code"] = u8(i.code);
    o["expiresAt"] = u8(isoUtc(i.expiresAt));
    o["createdAt"] = u8(isoUtc(i.createdAt));
    boost::json::object by;
    by["displayName"] = u8(i.createdByName);
    o["createdBy"] = by;
    o["useCount"] = i.useCount;
    // The boundary counts as expired: an invite whose expiresAt equals the present moment can no
    // longer be shown as valid. It is worked out on each call, so it changes without any write to
    // the invite.
    o["expired"] = i.expiresAt <= now();
    return o;
}

boost::json::object FakeStore::joinRequestJson(const FakeJoinRequest &r) const
{
    boost::json::object o;
    o["id"] = u8(r.id);
    o["orvaneId"] = u8(r.orvaneId);
    o["userId"] = u8(r.userId);
    o["displayName"] = u8(r.displayName);
    o["status"] = u8(r.status);
    o["requestedAt"] = u8(isoUtc(r.requestedAt));
    o["avatarPreset"] = nullptr;
    o["note"] = textOrNull(r.note);
    return o;
}

// The requester's own view: it names the space and tells when the request was resolved, where
// joinRequestJson names the user who asks. If the space is gone, orvaneName is an empty string,
// not null.
boost::json::object FakeStore::myJoinRequestJson(const FakeJoinRequest &r) const
{
    boost::json::object o;
    o["id"] = u8(r.id);
    o["orvaneId"] = u8(r.orvaneId);
    QString name;
    for (const FakeSpace &s : m_spaces) {
        if (s.id == r.orvaneId)
            name = s.name;
    }
    o["orvaneName"] = u8(name);
    o["status"] = u8(r.status);
    o["requestedAt"] = u8(isoUtc(r.requestedAt));
    o["resolvedAt"] = isoUtcOrNull(r.resolvedAt);
    o["note"] = textOrNull(r.note);
    return o;
}

boost::json::object FakeStore::asrJson(const FakeSpace &s) const
{
    boost::json::object o;
    o["supported"] = true;
    // Without a configuration the same kind of object is returned with its fields null or false,
    // so a client can read the keys either way.
    if (!s.asrConfig) {
        o["configured"] = false;
        o["enabled"] = false;
        o["provider"] = nullptr;
        o["baseUrl"] = nullptr;
        o["model"] = nullptr;
        o["apiKeyMask"] = nullptr;
        o["updatedAt"] = nullptr;
        return o;
    }
    // The key itself never leaves the service: only its mask.
    for (const auto &member : *s.asrConfig) {
        if (member.key() != "apiKey")
            o[member.key()] = member.value();
    }
    // Written after the copy, so it holds true whatever the stored configuration contains under
    // that key.
    o["configured"] = true;
    return o;
}

void FakeStore::publishSpaceChange(const FakeSpace &space, const QString &scope)
{
    boost::json::object frame;
    frame["kind"] = "orvane_changed";
    frame["orvaneId"] = u8(space.id);
    frame["scope"] = u8(scope);
    // The recipients are the members at the moment of the call. A user removed from the space
    // before it gets no frame, so the order of removal and publishing decides whether they hear of
    // it.
    QStringList users;
    for (const FakeMember &m : space.members)
        users.append(m.userId);
    for (const FakeRealtimeConnection &c : m_realtime->connections()) {
        // A connection with an empty user id is tied to no user and receives the change of every
        // space.
        if (c.open && (c.userId.isEmpty() || users.contains(c.userId)))
            m_realtime->sendTo(c.id, frame);
    }
}

// ---- tasks ----

FakeTask *FakeStore::task(const QString &id)
{
    for (FakeTask &t : m_tasks) {
        if (t.id == id)
            return &t;
    }
    return nullptr;
}

// An empty string covers three cases: a task outside any space, a space that no longer exists, and
// a user who is not a member. Callers treat them alike, as having no role.
QString FakeStore::roleIn(const FakeTask &task, const QString &userId)
{
    if (!task.orvaneId)
        return QString();
    FakeSpace *s = space(*task.orvaneId);
    FakeMember *m = s ? s->member(userId) : nullptr;
    return m ? m->role : QString();
}

// A direct task is visible to its creator and assignees only. A space task needs membership first,
// so even its creator loses sight of it after leaving the space; when it is PRIVATE, the member
// must also be its creator or an assignee.
bool FakeStore::canSee(const FakeTask &task, const QString &userId)
{
    const bool involved = task.createdBy == userId || task.assigneeIds.contains(userId);
    if (task.isDirect())
        return involved;
    if (roleIn(task, userId).isEmpty())
        return false;
    return task.visibility != QLatin1String("PRIVATE") || involved;
}

// The checks run from the task as a whole down to single dependencies, and the first that fails
// sets the code in `refusal`. An item confirmed by the same user while preconditions are open thus
// reports CONFIRMATION_ALREADY_EXISTS, not PRECONDITIONS_INCOMPLETE. Whether the user may see the
// task is not checked here; taskJson asks canSee beforehand.
bool FakeStore::canConfirmItem(FakeTask &task, FakeItem &item, const QString &userId, QString *refusal)
{
    // `refusal` may be null, as it is when taskJson wants only the yes or no.
    auto refuse = [&](const char *code) {
        if (refusal)
            *refusal = QString::fromLatin1(code);
        return false;
    };
    // Cancelled, deleted and completed tasks all freeze, so no confirmation can be added after
    // settleCompletion has set completedAt.
    if (task.lifecycleStatus == QLatin1String("CANCELLED") || task.deletedAt || task.completedAt)
        return refuse("TASK_FROZEN");
    for (const FakeConfirmation &c : item.confirmations) {
        if (c.userId == userId)
            return refuse("CONFIRMATION_ALREADY_EXISTS");
    }
    if (item.kind == QLatin1String("ACTION") && !task.preconditionsComplete())
        return refuse("PRECONDITIONS_INCOMPLETE");
    if (item.kind == QLatin1String("FINAL_CONFIRMATION") && !(task.preconditionsComplete() && task.actionsComplete()))
        return refuse("FINAL_CONFIRMATION_NOT_READY");
    for (const QString &dep : item.dependsOn) {
        const FakeItem *d = task.item(dep);
        // A dependency id that matches no item of the task is passed over, so it does not block
        // the item.
        if (d && !d->done())
            return refuse("DEPENDENCIES_INCOMPLETE");
    }
    return true;
}

// Builds the task as one viewer sees it: role, capabilities and the confirm and revoke flags
// depend on `viewerId`, so the result must not be reused for another user.
boost::json::object FakeStore::taskJson(const FakeTask &constTask, const QString &viewerId)
{
    // item() and canConfirmItem take a non-const object, which is the only need for the cast. The
    // code below must go on just reading the task, since callers pass it as const.
    FakeTask &t = const_cast<FakeTask &>(constTask);
    const QString role = roleIn(t, viewerId);
    const bool manager = rank(role) <= 1 && !role.isEmpty();
    const bool creator = t.createdBy == viewerId;
    boost::json::object o;
    o["id"] = u8(t.id);
    o["orvaneId"] = textOrNull(t.orvaneId);
    std::optional<QString> orvaneName;
    if (t.orvaneId) {
        if (FakeSpace *s = space(*t.orvaneId))
            orvaneName = s->name;
    }
    o["orvaneName"] = textOrNull(orvaneName);
    o["scope"] = t.isDirect() ? "DIRECT" : "ORVANE";
    o["visibility"] = u8(t.visibility);
    o["title"] = u8(t.title);
    o["description"] = u8(t.description);
    o["createdBy"] = u8(t.createdBy);
    boost::json::object creatorJson;
    creatorJson["id"] = u8(t.createdBy);
    creatorJson["displayName"] = u8(displayNameOf(t.createdBy));
    creatorJson["avatarPreset"] = nullptr;
    o["creator"] = creatorJson;
    if (t.sourceBlueprintId) {
        boost::json::object sb;
        sb["id"] = u8(*t.sourceBlueprintId);
        sb["version"] = t.sourceBlueprintVersion;
        o["sourceBlueprint"] = sb;
    } else {
        o["sourceBlueprint"] = nullptr;
    }
    o["allowOtherMembersEdit"] = t.allowOtherMembersEdit;
    o["lifecycleStatus"] = u8(t.lifecycleStatus);
    o["executionStatus"] = u8(t.executionStatus());
    o["taskVersion"] = t.taskVersion;
    o["lastEventSequence"] = t.lastEventSequence;
    o["completedAt"] = isoUtcOrNull(t.completedAt);
    o["createdAt"] = u8(isoUtc(t.createdAt));
    o["updatedAt"] = u8(isoUtc(t.updatedAt));
    o["myRole"] = role.isEmpty() ? boost::json::value(nullptr) : boost::json::value(u8(role));
    boost::json::array assignees;
    for (const QString &id : t.assigneeIds) {
        boost::json::object a;
        a["id"] = u8(id);
        a["displayName"] = u8(displayNameOf(id));
        a["avatarPreset"] = nullptr;
        assignees.emplace_back(a);
    }
    o["assignees"] = assignees;
    boost::json::array items;
    QList<FakeItem *> ordered;
    for (FakeItem &i : t.items)
        ordered.append(&i);
    // Items go out in their stored order; sortOrder is reported but does not sort them here.
    for (FakeItem *i : ordered) {
        boost::json::object io;
        io["id"] = u8(i->id);
        io["kind"] = u8(i->kind);
        io["sortOrder"] = i->sortOrder;
        io["currentVersion"] = i->version;
        io["content"] = contentJson(i->title, i->text, i->attachments);
        io["edited"] = i->edited;
        io["confirmed"] = i->done();
        boost::json::array confirmations;
        // The id of the viewer's own confirmation, if there is one. It feeds myConfirmationId and
        // is a condition for canRevokeOwn.
        std::optional<QString> mine;
        for (const FakeConfirmation &c : i->confirmations) {
            boost::json::object co;
            co["id"] = u8(c.id);
            co["userId"] = u8(c.userId);
            co["displayName"] = u8(c.displayName);
            co["accountType"] = u8(c.accountType);
            co["confirmedAt"] = u8(isoUtc(c.confirmedAt));
            co["eventSequence"] = c.eventSequence;
            // The confirmer's profile sticker and avatar, as they are now.
            const FakeAccount *confirmer = m_accounts->findById(c.userId);
            co["sticker"] = confirmer ? confirmer->sticker : boost::json::value(nullptr);
            co["avatarPreset"] = confirmer && confirmer->avatarPreset ? boost::json::value(u8(*confirmer->avatarPreset))
                                                                      : boost::json::value(nullptr);
            co["attachmentIds"] = texts(c.attachmentIds);
            confirmations.emplace_back(co);
            if (c.userId == viewerId)
                mine = c.id;
        }
        io["activeConfirmations"] = confirmations;
        io["myConfirmationId"] = textOrNull(mine);
        const bool member = canSee(t, viewerId);
        // Visibility is tested first because canConfirmItem looks only at the state of the task
        // and the item, not at who belongs to the space.
        io["canConfirm"] = member && canConfirmItem(t, *i, viewerId, nullptr);
        // Revoking needs a confirmation of one's own on a published task that is not yet complete;
        // completion locks the confirmations in place.
        io["canRevokeOwn"] = mine.has_value() && !t.completedAt && t.lifecycleStatus == QLatin1String("PUBLISHED");
        io["dependsOn"] = texts(i->dependsOn);
        // `blocked` takes only the dependencies still open, while the level becomes 1 for any
        // dependency found in the task, done or not. An item that depends on a done A and an open
        // B gets blockedBy [B] and dependencyLevel 1.
        QStringList blocked;
        int level = 0;
        for (const QString &dep : i->dependsOn) {
            if (const FakeItem *d = t.item(dep)) {
                level = 1;
                if (!d->done())
                    blocked.append(dep);
            }
        }
        io["blockedBy"] = texts(blocked);
        io["dependencyLevel"] = level;
        items.emplace_back(io);
    }
    o["items"] = items;
    boost::json::object gates;
    gates["preconditionsComplete"] = t.preconditionsComplete();
    gates["actionsComplete"] = t.actionsComplete();
    gates["finalReady"] = t.preconditionsComplete() && t.actionsComplete();
    o["gates"] = gates;
    boost::json::object caps;
    // Three ways to edit: being the creator, an owner or admin of the space, or any member when
    // the task allows it. Deleting below leaves out the third.
    const bool canEdit = creator || manager || (t.allowOtherMembersEdit && !role.isEmpty());
    caps["canEditTask"] = canEdit;
    caps["canChangeAssignees"] = canEdit;
    caps["canConfirmAny"] = canSee(t, viewerId);
    caps["canDelete"] = creator || manager;
    o["capabilities"] = caps;
    o["priority"] = u8(t.priority);
    o["cancelledAt"] = isoUtcOrNull(t.cancelledAt);
    o["cancelReason"] = textOrNull(t.cancelReason);
    QStringList attachmentIds;
    for (const FakeItem &i : t.items) {
        attachmentIds += i.attachments;
        for (const FakeConfirmation &c : i.confirmations)
            attachmentIds += c.attachmentIds;
    }
    // The same attachment may hang on several items or confirmations; without this step it would
    // be listed more than once.
    attachmentIds.removeDuplicates();
    // attachmentsJson is a callback that may be unset, and calling an empty one would fail; the
    // list is then empty.
    o["attachments"] = attachmentsJson ? attachmentsJson(attachmentIds) : boost::json::array();
    o["purgedAttachments"] = boost::json::array();
    o["sourceScheduleId"] = textOrNull(t.sourceScheduleId);
    o["attachmentsExpireAt"] = nullptr;
    return o;
}

// Picks its fields from the full taskJson, so a list row and the detail view cannot disagree. The
// price is that the whole task is rendered for each row.
boost::json::object FakeStore::taskRowJson(const FakeTask &t, const QString &viewerId)
{
    boost::json::object full = taskJson(t, viewerId);
    boost::json::object o;
    for (const char *key : {"id", "orvaneId", "orvaneName", "scope", "visibility", "title", "description",
                            "executionStatus", "taskVersion", "completedAt", "updatedAt"})
        o[key] = full[key];
    boost::json::object counts;
    int pt = 0, pc = 0, at = 0, ac = 0;
    bool final = false;
    for (const FakeItem &i : t.items) {
        if (i.kind == QLatin1String("PRECONDITION")) {
            ++pt;
            // done() adds as 0 or 1, so three preconditions with two done give a total of 3 and 2
            // confirmed.
            pc += i.done();
        } else if (i.kind == QLatin1String("ACTION")) {
            ++at;
            ac += i.done();
        } else if (i.done()) {
            // Reached for any kind other than PRECONDITION and ACTION; a single done item of that
            // sort is enough.
            final = true;
        }
    }
    counts["preconditionsTotal"] = pt;
    counts["preconditionsConfirmed"] = pc;
    counts["actionsTotal"] = at;
    counts["actionsConfirmed"] = ac;
    counts["finalConfirmed"] = final;
    o["counts"] = counts;
    o["assignees"] = full["assignees"];
    o["isAssignedToMe"] = t.assigneeIds.contains(viewerId);
    o["priority"] = full["priority"];
    o["lifecycleStatus"] = full["lifecycleStatus"];
    o["cancelledAt"] = full["cancelledAt"];
    o["deletedAt"] = isoUtcOrNull(t.deletedAt);
    // Thirty days of 24 hours after deletion: a task deleted on 1 March at 08:00 UTC shows 31
    // March at 08:00 UTC. The date is only reported here; nothing is removed by it.
    o["purgeAt"] = t.deletedAt ? boost::json::value(u8(isoUtc(*t.deletedAt + std::chrono::hours(24 * 30))))
                               : boost::json::value(nullptr);
    return o;
}

// The actor's name is looked up anew on each call, while actorDisplayName in the summary keeps the
// name as it was when the event was recorded.
boost::json::object FakeStore::eventJson(const FakeTask &t, const FakeEvent &e)
{
    boost::json::object o;
    o["eventId"] = u8(e.eventId);
    o["sequence"] = e.sequence;
    o["taskVersion"] = e.taskVersion;
    o["type"] = u8(e.type);
    if (e.actorId) {
        boost::json::object actor;
        actor["id"] = u8(*e.actorId);
        actor["displayName"] = u8(displayNameOf(*e.actorId));
        actor["avatarPreset"] = nullptr;
        o["actor"] = actor;
    } else {
        o["actor"] = nullptr;
    }
    o["itemId"] = textOrNull(e.itemId);
    o["occurredAt"] = u8(isoUtc(e.occurredAt));
    o["payload"] = e.payload;
    o["summary"] = e.summary;
    (void)t;
    return o;
}

// Call it after the task has been changed, because the frame goes out before it returns and its
// receivers are chosen by the task's state at that moment. The returned reference points into
// task.events and may go stale at the next recordEvent on the same task.
FakeEvent &FakeStore::recordEvent(FakeTask &task, const QString &type, const std::optional<QString> &actorId,
                                  const std::optional<QString> &itemId, boost::json::object payload,
                                  boost::json::object summary)
{
    task.taskVersion += 1;
    task.lastEventSequence += 1;
    task.updatedAt = now();
    FakeEvent e;
    // Event ids run across all tasks, sequences within one task. If the next id is 10 and tasks A,
    // B and A each record an event, the ids are 10, 11 and 12, and the sequences of two fresh
    // tasks are 1, 1 and 2.
    e.eventId = QString::number(m_nextEventId++);
    e.sequence = task.lastEventSequence;
    e.taskVersion = task.taskVersion;
    e.type = type;
    e.actorId = actorId;
    e.itemId = itemId;
    e.occurredAt = now();
    // A name the caller has already put in the summary is kept; otherwise the present name is
    // stored with the event.
    if (actorId && !summary.contains("actorDisplayName"))
        summary["actorDisplayName"] = u8(displayNameOf(*actorId));
    e.payload = std::move(payload);
    e.summary = std::move(summary);
    task.events.append(e);
    // Set before publishing, so the latest id already covers the event when its frame is sent.
    m_realtime->setLatestEventId(e.eventId);
    publishTask(task, task.events.last());
    return task.events.last();
}

// Meant to follow a confirmation. One done FINAL_CONFIRMATION item completes the task, even if it
// has others, and a second call does nothing because completedAt is then set.
void FakeStore::settleCompletion(FakeTask &task, const QString &actorId)
{
    bool finalDone = false;
    for (const FakeItem &i : task.items) {
        if (i.kind == QLatin1String("FINAL_CONFIRMATION") && i.done())
            finalDone = true;
    }
    if (finalDone && !task.completedAt) {
        // Set before recordEvent, so the task already reads as COMPLETED while the event is
        // published.
        task.completedAt = now();
        recordEvent(task, QStringLiteral("TASK_COMPLETED"), actorId, std::nullopt);
    }
}

// A first, wide choice: it may name a user twice and, for a PRIVATE task, includes members who may
// not see it. receivesTask narrows it with canSee, so it should not be used alone to decide who
// gets a frame.
QStringList FakeStore::audienceOf(const FakeTask &task)
{
    QStringList users{task.createdBy};
    users += task.assigneeIds;
    if (task.orvaneId) {
        if (FakeSpace *s = space(*task.orvaneId)) {
            for (const FakeMember &m : s->members)
                users.append(m.userId);
        }
    }
    return users;
}

boost::json::object FakeStore::taskFrame(const FakeTask &task, const FakeEvent &event)
{
    boost::json::object frame;
    frame["kind"] = "task_event";
    frame["eventId"] = u8(event.eventId);
    frame["orvaneId"] = textOrNull(task.orvaneId);
    frame["taskId"] = u8(task.id);
    frame["itemId"] = textOrNull(event.itemId);
    frame["sequence"] = event.sequence;
    frame["taskVersion"] = event.taskVersion;
    frame["type"] = u8(event.type);
    frame["occurredAt"] = u8(isoUtc(event.occurredAt));
    frame["actorUserId"] = textOrNull(event.actorId);
    frame["payload"] = event.payload;
    // Without an actor this key is absent, while actorUserId is present as null.
    if (event.actorId) {
        boost::json::object actor;
        actor["id"] = u8(*event.actorId);
        actor["displayName"] = u8(displayNameOf(*event.actorId));
        frame["actor"] = actor;
    }
    frame["summary"] = event.summary;
    return frame;
}

// A connection with an empty user id receives every task's events; one with a user must be in the
// audience and also pass canSee.
bool FakeStore::receivesTask(const FakeRealtimeConnection &connection, const FakeTask &task)
{
    if (!connection.open)
        return false;
    if (connection.userId.isEmpty())
        return true;
    return audienceOf(task).contains(connection.userId) && canSee(task, connection.userId);
}

void FakeStore::publishTask(const FakeTask &task, const FakeEvent &event)
{
    // Built once and sent to everyone, so it must hold nothing that depends on the viewer, such as
    // roles or capabilities.
    const boost::json::object frame = taskFrame(task, event);
    for (const FakeRealtimeConnection &c : m_realtime->connections()) {
        if (receivesTask(c, task))
            m_realtime->sendTo(c.id, frame);
    }
}

// Sends the task events after `since`, which itself is excluded: "41" starts with event 42. An
// empty or non-numeric value, or an unknown connection, sends nothing. Only task events are stored
// in the tasks, so space changes are not replayed.
void FakeStore::replayTo(int connectionId, const QString &since)
{
    bool ok = false;
    const qulonglong after = since.toULongLong(&ok);
    const FakeRealtimeConnection *connection = m_realtime->connection(connectionId);
    if (!ok || !connection)
        return;
    std::vector<std::pair<qulonglong, boost::json::object>> missed;
    for (const FakeTask &task : std::as_const(m_tasks)) {
        // Access is judged by the task as it is now, not as it was at the time of each event: a
        // user added later gets the earlier events too, and one who has lost access gets none.
        if (!receivesTask(*connection, task))
            continue;
        for (const FakeEvent &event : task.events) {
            const qulonglong id = event.eventId.toULongLong();
            if (id > after)
                missed.emplace_back(id, taskFrame(task, event));
        }
    }
    // Events are stored task by task, so the collected ones are interleaved by id to restore the
    // order in which they happened. The ids are compared as numbers; as text, "100" would come
    // before "99".
    std::sort(missed.begin(), missed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[id, frame] : missed)
        m_realtime->sendTo(connectionId, frame);
}

// ---- blueprints, schedules, tokens ----

FakeBlueprint *FakeStore::blueprint(const QString &id)
{
    for (FakeBlueprint &b : m_blueprints) {
        if (b.id == id)
            return &b;
    }
    return nullptr;
}

boost::json::object FakeStore::blueprintSummaryJson(const FakeBlueprint &b, const QString &viewerId)
{
    boost::json::object o;
    o["id"] = u8(b.id);
    o["orvaneId"] = u8(b.orvaneId);
    o["title"] = u8(b.title);
    o["description"] = u8(b.description);
    o["currentVersion"] = b.version;
    o["itemCount"] = b.items.size();
    boost::json::object author;
    author["id"] = u8(b.authorId);
    author["displayName"] = u8(displayNameOf(b.authorId));
    o["author"] = author;
    // Favourites are kept per viewer; a viewer who has none gets an empty collection here, without
    // an entry being added.
    o["isFavorite"] = m_favorites.value(viewerId).contains(b.id);
    FakeSpace *s = space(b.orvaneId);
    FakeMember *m = s ? s->member(viewerId) : nullptr;
    // The author may edit even without being a member of the space any more; otherwise it takes an
    // owner or admin role.
    const bool edit = b.authorId == viewerId || (m && rank(m->role) <= 1);
    boost::json::object caps;
    caps["canEdit"] = edit;
    caps["canDelete"] = edit;
    o["capabilities"] = caps;
    o["orvaneName"] = s ? boost::json::value(u8(s->name)) : boost::json::value(nullptr);
    // Tells whether this viewer belongs to the blueprint's space; it is false for an outsider as
    // well as for a space that is gone.
    o["sourceAvailable"] = m != nullptr;
    o["sourceDeleted"] = false;
    o["updatedAt"] = u8(isoUtc(b.updatedAt));
    return o;
}

boost::json::object FakeStore::blueprintJson(const FakeBlueprint &b, const QString &viewerId)
{
    boost::json::object summary = blueprintSummaryJson(b, viewerId);
    boost::json::object o;
    for (const char *key : {"id", "orvaneId", "title", "description", "currentVersion", "author"})
        o[key] = summary[key];
    boost::json::array items;
    // The position in the list is the order, counted from 0, so moving an item in the list
    // renumbers those around it.
    int order = 0;
    for (const FakeBlueprintItem &i : b.items) {
        boost::json::object io;
        io["key"] = u8(i.key);
        io["kind"] = u8(i.kind);
        io["content"] = contentJson(i.title, i.text, i.attachments);
        io["dependsOn"] = texts(i.dependsOn);
        io["sortOrder"] = order++;
        items.emplace_back(io);
    }
    o["items"] = items;
    o["attachments"] = boost::json::array();
    o["createdAt"] = u8(isoUtc(b.createdAt));
    o["updatedAt"] = u8(isoUtc(b.updatedAt));
    o["isFavorite"] = summary["isFavorite"];
    o["capabilities"] = summary["capabilities"];
    o["deleted"] = false;
    return o;
}

// Both ids must match, so a schedule asked for under another space's id is not found.
FakeSchedule *FakeStore::schedule(const QString &orvaneId, const QString &id)
{
    for (FakeSchedule &s : m_schedules) {
        if (s.id == id && s.orvaneId == orvaneId)
            return &s;
    }
    return nullptr;
}

boost::json::object FakeStore::scheduleJson(const FakeSchedule &s, const QString &viewerId)
{
    boost::json::object o;
    o["id"] = u8(s.id);
    o["orvaneId"] = u8(s.orvaneId);
    o["name"] = u8(s.name);
    if (s.blueprintId) {
        boost::json::object b;
        b["id"] = u8(*s.blueprintId);
        const FakeBlueprint *bp = blueprint(*s.blueprintId);
        // The schedule keeps the id of a blueprint that can no longer be found, and a placeholder
        // title is shown in place of its name.
        b["title"] = bp ? u8(bp->title) : std::string("已删除的蓝图");
        o["blueprint"] = b;
    } else {
        o["blueprint"] = nullptr;
    }
    o["template"] = s.templateJson ? boost::json::value(*s.templateJson) : boost::json::value(nullptr);
    o["taskTitle"] = textOrNull(s.taskTitle);
    o["assigneeIds"] = texts(s.assigneeIds);
    o["priority"] = u8(s.priority);
    o["allowOtherMembersEdit"] = s.allowOtherMembersEdit;
    o["rule"] = s.rule;
    o["ruleText"] = u8(ruleText(s.rule));
    o["timezone"] = "Asia/Shanghai";
    o["enabled"] = s.enabled;
    o["pausedReason"] = textOrNull(s.pausedReason);
    // A disabled schedule has no coming runs, so nextRunAt is null and upcoming is empty.
    // Otherwise up to three are worked out from the present moment, and the first of them is
    // nextRunAt.
    const QList<Clock::TimePoint> next = s.enabled ? occurrences(s.rule, now(), 3) : QList<Clock::TimePoint>();
    o["nextRunAt"] = next.isEmpty() ? boost::json::value(nullptr) : boost::json::value(u8(isoUtc(next.first())));
    boost::json::array upcoming;
    for (const auto &t : next)
        upcoming.emplace_back(u8(isoUtc(t)));
    o["upcoming"] = upcoming;
    // Takes the last entry of `runs`, so runs have to be appended in order of time. The time shown
    // is that of the planned occurrence.
    o["lastRunAt"] =
        s.runs.isEmpty() ? boost::json::value(nullptr) : boost::json::value(u8(isoUtc(s.runs.last().occurrenceAt)));
    o["version"] = s.version;
    boost::json::object by;
    by["id"] = u8(s.createdBy);
    by["displayName"] = u8(displayNameOf(s.createdBy));
    o["createdBy"] = by;
    FakeSpace *sp = space(s.orvaneId);
    FakeMember *m = sp ? sp->member(viewerId) : nullptr;
    boost::json::object caps;
    // Only the space's owner and admins manage a schedule; unlike a blueprint's author, its
    // creator gets no right from having made it.
    caps["canManage"] = m && rank(m->role) <= 1;
    o["capabilities"] = caps;
    return o;
}

boost::json::object FakeStore::tokenJson(const FakeToken &t) const
{
    boost::json::object o;
    o["id"] = u8(t.id);
    o["name"] = u8(t.name);
    // Only the first 12 characters of the token are put into the JSON.
    o["tokenPrefix"] = u8(t.token.left(12));
    o["scopes"] = texts(t.scopes);
    // An unset list is written as null and a set but empty one as [], so the two stay distinct for
    // the client.
    o["allowedOrvaneIds"] =
        t.allowedOrvaneIds ? boost::json::value(texts(*t.allowedOrvaneIds)) : boost::json::value(nullptr);
    o["allowPersonalScope"] = t.allowPersonalScope;
    o["expiresAt"] = u8(isoUtc(t.expiresAt));
    o["lastUsedAt"] = nullptr;
    o["revokedAt"] = isoUtcOrNull(t.revokedAt);
    o["createdAt"] = u8(isoUtc(t.createdAt));
    // Revocation outranks expiry: a token that is both shows REVOKED. One that expires at this
    // very moment is already EXPIRED.
    const char *status = t.revokedAt ? "REVOKED" : (t.expiresAt <= now() ? "EXPIRED" : "ACTIVE");
    o["status"] = status;
    return o;
}

// ---- recurrence ----

namespace {
// Entries that are not stored as signed integers, such as "3" or 3.0, are skipped; a missing key
// or a value that is no array gives an empty list.
QList<int> ints(const boost::json::object &rule, const char *key)
{
    QList<int> out;
    if (const auto *v = rule.if_contains(key); v && v->is_array()) {
        for (const auto &e : v->get_array()) {
            if (e.is_int64())
                out.append(int(e.get_int64()));
        }
    }
    return out;
}

int intOf(const boost::json::object &rule, const char *key, int fallback)
{
    const auto *v = rule.if_contains(key);
    return v && v->is_int64() ? int(v->get_int64()) : fallback;
}

QString ruleType(const boost::json::object &rule)
{
    const auto *v = rule.if_contains("type");
    return v ? utf8Text(*v) : QString();
}

// Tests a single calendar day and leaves the time of day to occurrences. An unknown type matches
// no day.
bool matchesDay(const boost::json::object &rule, QDate d)
{
    const QString type = ruleType(rule);
    if (type == QLatin1String("DAILY"))
        return true;
    // Qt counts weekdays from 1 for Monday to 7 for Sunday, so the rule's numbers must do the
    // same.
    if (type == QLatin1String("WEEKLY"))
        return ints(rule, "weekdays").contains(d.dayOfWeek());
    if (type == QLatin1String("MONTHLY_DAY")) {
        const QList<int> days = ints(rule, "days");
        // -1 stands for the last day of the month, whatever its length. A plain 31 matches only in
        // months that have 31 days.
        return days.contains(d.day()) || (days.contains(-1) && d.day() == d.daysInMonth());
    }
    if (type == QLatin1String("MONTHLY_NTH_WEEKDAY")) {
        if (d.dayOfWeek() != intOf(rule, "weekday", 1))
            return false;
        const int nth = intOf(rule, "nth", 1);
        // The weekday is the last of its kind if adding a week leaves the month: with 31 days that
        // holds from the 25th on, as 25 + 7 = 32.
        if (nth == -1)
            return d.day() + 7 > d.daysInMonth();
        // Days 1 to 7 hold the first of each weekday, 8 to 14 the second, and so on: the 15th
        // gives 14 / 7 + 1 = 3. A fifth exists only from the 29th, so some months have no match.
        return (d.day() - 1) / 7 + 1 == nth;
    }
    return false;
}
} // namespace

// Walks day by day from the date of `from` and collects matching days at the rule's time. A
// missing time, or one that does not split into two parts at a colon, gives an empty list.
QList<Clock::TimePoint> FakeStore::occurrences(const boost::json::object &rule, Clock::TimePoint from, int count)
{
    QList<Clock::TimePoint> out;
    const auto *timeValue = rule.if_contains("time");
    const QStringList parts = timeValue ? utf8Text(*timeValue).split(QLatin1Char(':')) : QStringList();
    if (parts.size() != 2)
        return out;
    const QTime time(parts[0].toInt(), parts[1].toInt());
    const QTimeZone zone("Asia/Shanghai");
    const qint64 fromMs = std::chrono::duration_cast<std::chrono::milliseconds>(from.time_since_epoch()).count();
    // The start date is taken in the schedule's zone, not in UTC: 17:00 UTC on 1 May is already
    // 01:00 on 2 May in Shanghai, so the search begins on the 2nd.
    QDate day = QDateTime::fromMSecsSinceEpoch(fromMs, zone).date();
    // The limit of 800 days ends the search for a rule that matches rarely or never, so fewer than
    // `count` times may come back.
    for (int i = 0; i < 800 && out.size() < count; ++i, day = day.addDays(1)) {
        if (!matchesDay(rule, day))
            continue;
        const QDateTime at(day, time, zone);
        // Only times strictly after `from` count, so passing in one occurrence yields the next.
        // For a daily 09:00 rule asked at 10:00, today is skipped and tomorrow comes first.
        if (at.toMSecsSinceEpoch() <= fromMs)
            continue;
        out.append(Clock::TimePoint(std::chrono::milliseconds(at.toMSecsSinceEpoch())));
    }
    return out;
}

QString FakeStore::ruleText(const boost::json::object &rule)
{
    const auto *timeValue = rule.if_contains("time");
    const QString time = timeValue ? utf8Text(*timeValue) : QString();
    static const QString numerals = QStringLiteral("一二三四五六日");
    // Numbers 1 to 7 map to the characters, with 7 as 日 for Sunday; any other number is written in
    // digits, which also keeps the index within the string.
    auto numeral = [](int k) { return k >= 1 && k <= 7 ? QString(numerals[k - 1]) : QString::number(k); };
    const QString type = ruleType(rule);
    if (type == QLatin1String("WEEKLY")) {
        QStringList names;
        QList<int> days = ints(rule, "weekdays");
        // Sorted on a copy, so the text does not depend on the order in the rule: weekdays [5, 1]
        // at 09:00 read 每周一、五 09:00.
        std::sort(days.begin(), days.end());
        for (int d : days)
            names.append(numeral(d));
        return QStringLiteral("每周") + names.join(QStringLiteral("、")) + QLatin1Char(' ') + time;
    }
    if (type == QLatin1String("MONTHLY_DAY")) {
        QStringList names;
        QList<int> days = ints(rule, "days");
        // -1 sorts before the real days, so the last day of the month is named first: [15, -1]
        // gives 每月最后一天、15日.
        std::sort(days.begin(), days.end());
        for (int d : days)
            names.append(d == -1 ? QStringLiteral("最后一天") : QString::number(d) + QStringLiteral("日"));
        return QStringLiteral("每月") + names.join(QStringLiteral("、")) + QLatin1Char(' ') + time;
    }
    if (type == QLatin1String("MONTHLY_NTH_WEEKDAY")) {
        const int nth = intOf(rule, "nth", 1);
        // For nth 2 and weekday 5 at 09:00 this gives 每月第二个周五 09:00; with nth -1 the middle part
        // reads 最后一个.
        return QStringLiteral("每月") +
               (nth == -1 ? QStringLiteral("最后一个") : QStringLiteral("第") + numeral(nth) + QStringLiteral("个")) +
               QStringLiteral("周") + numeral(intOf(rule, "weekday", 1)) + QLatin1Char(' ') + time;
    }
    return QStringLiteral("每天 ") + time;
}

} // namespace orvane::test
