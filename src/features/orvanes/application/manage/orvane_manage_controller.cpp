/*
 * Runs the management page of one space: settings, avatar, invite codes, the member preview, and
 * leaving or deleting the space. The space's detail comes in through a listener, is kept in
 * m_detail and is turned into rows by publish(); the invite list is loaded separately once the
 * viewer may manage members. The public methods check rights and busy state and then hand a task
 * to an ActionState, and several of those tasks pass through run(), which reloads the detail when
 * the service refuses. After a wait, tasks check that the controller is still there before
 * touching its members.
 */
#include "features/orvanes/application/manage/orvane_manage_controller.h"

#include "core/actions/action_state.h"
#include "core/auth/auth_providers.h"
#include "core/errors/api_exception.h"
#include "core/realtime/realtime_providers.h"
#include "features/orvanes/api/orvane_avatar_service.h"
#include "features/orvanes/application/manage/orvane_manage_rules.h"
#include "features/orvanes/application/people/members_preview_rules.h"

#include <QPointer>
#include <QTimer>
#include <QtDebug>
#include <qcoro/qcorosignal.h>
#include <vector>

namespace orvane::orvanes {

OrvaneManageController::OrvaneManageController()
    : m_invites(
          [](const InviteRow &r) { return r.invite.id; },
          {{"inviteId", [](const InviteRow &r) { return QVariant(r.invite.id); }},
           {"code", [](const InviteRow &r) { return QVariant(r.invite.code); }},
           {"expired", [](const InviteRow &r) { return QVariant(r.invite.expired); }},
           {"meta",
            [](const InviteRow &r) { return QVariant(inviteMeta(r.invite, orvaneTimeFull(r.invite.expiresAt))); }}}),
      m_preview(memberListKey, memberListRoles())
{
    m_concerns.follow(this);
    // One change at a time: the page's controls wait while it runs.
    connect(&m_acting, &ActionState::busyChanged, this, [this] {
        if (mounted())
            publish();
    });
}

// The repository and user id are set before the listeners are attached, because onDetail leads to
// publish() and the invite load, which use them.
QCoro::Task<quint64> OrvaneManageController::build(Ref ref, QString orvaneId)
{
    m_orvaneId = orvaneId;
    m_repository = ref.watch(orvaneRepositoryProvider);
    // Without a session user the id is empty.
    m_userId = ref.watch(sessionUserIdProvider)->value_or(QString());
    QPointer<OrvaneManageController> self(this);
    ref.listen(
        orvaneDetailProvider(orvaneId),
        [self](const AsyncValue<OrvaneDetailValue> &value) {
            if (self)
                self->onDetail(value);
        },
        true);
    m_changes = ref.read(orvaneChangesProvider)->listen([self](const RealtimeOrvaneChange &change) {
        if (self)
            self->onChange(change);
    });
    co_return ++m_revision;
}

// Takes over each new state of the detail. The last detail is kept when a state carries no value,
// so a failed reload does not blank the page.
void OrvaneManageController::onDetail(const AsyncValue<OrvaneDetailValue> &value)
{
    // Only a first load counts as loading; a refresh with a value at hand keeps the page as it is.
    m_detailLoading = value.isLoading() && !value.hasValue();
    m_detailError = value.hasError() ? ActionFeedback::userMessage(value.error()) : QString();
    m_detailErrorInfo = value.hasError() ? ErrorInfo::of(value.error()) : ErrorInfo();
    if (value.hasValue())
        m_detail = value.value().detail;
    publish();
    // The invite list loads once the card can show it.
    if (m_detail && m_detail->capabilities.canManageMembers && !m_inviteList && !m_invitesLoading) {
        QPointer<OrvaneManageController> self(this);
        // Deferred to the event loop, so the load doesn't start inside the listener's call.
        // loadInvites checks its conditions again, as they may have changed by then.
        QTimer::singleShot(0, this, [self] {
            if (self && self->mounted())
                self->loadInvites();
        });
    }
}

// Refreshes only a list that has been loaded before; the first load belongs to onDetail.
void OrvaneManageController::onChange(const RealtimeOrvaneChange &change)
{
    if (change.orvaneId == m_orvaneId && change.scope == OrvaneChangeScope::members && m_inviteList)
        spawnDetached(this, loadInvitesTask(), "load invites");
}

// Rebuilds both row models from the present state, so it has to be called after a change to the
// detail, the invites or the expanded flag. Without a detail or an invite list the matching model
// becomes empty.
void OrvaneManageController::publish()
{
    std::vector<InviteRow> rows;
    if (m_inviteList) {
        for (const OrvaneInvite &i : visibleInvites(*m_inviteList, m_invitesExpanded))
            rows.push_back({i});
    }
    m_invites.apply(rows);
    std::vector<MemberListRow> preview;
    if (m_detail) {
        const QList<OrvaneMember> sorted = sortedMembers(m_detail->members);
        const orvanes::MembersPreviewShape shape = orvanes::membersPreviewShape(sorted.size());
        // The flags depend on the position: with 3 rows, row 0 is marked as first and only row 2
        // can get the rounded bottom, if the shape asks for it.
        for (int i = 0; i < shape.rows; ++i) {
            const bool last = i == shape.rows - 1;
            preview.push_back({sorted[i], sorted[i].userId == m_userId, i == 0, last && shape.lastRowRoundedBottom});
        }
    }
    m_preview.apply(preview);
    // Before build() has returned there is no value to replace; its co_return then supplies the
    // first revision.
    if (state().hasValue())
        setData(++m_revision);
}

QString OrvaneManageController::avatarUploadLabel() const
{
    return hasAvatar() ? QStringLiteral("更换") : QStringLiteral("上传头像");
}

QString OrvaneManageController::membersSummary() const
{
    return m_detail ? orvanes::membersSummary(m_detail->members) : QString();
}

bool OrvaneManageController::previewShowAll() const
{
    return m_detail && orvanes::membersPreviewShape(m_detail->members.size()).showAll;
}

QString OrvaneManageController::previewAllLabel() const
{
    return QStringLiteral("查看全部 %1 位成员").arg(memberCount());
}

QString OrvaneManageController::roleLabel() const
{
    return m_detail ? orvaneRoleLabel(m_detail->myRole) : QString();
}

QStringList OrvaneManageController::settingsRows() const
{
    return m_detail ? manageSettingsRows(*m_detail) : QStringList();
}

QString OrvaneManageController::settingsFooter() const
{
    return m_detail ? manageSettingsFooter(*m_detail) : QString();
}

// Empty instead of a zero count, so the row shows nothing when there are no bots.
QString OrvaneManageController::botsTrailing() const
{
    const int n = m_detail ? botCount(*m_detail) : 0;
    return n > 0 ? QStringLiteral("%1 个").arg(n) : QString();
}

void OrvaneManageController::setInvitesExpanded(bool expanded)
{
    if (expanded == m_invitesExpanded)
        return;
    m_invitesExpanded = expanded;
    publish();
}

QString OrvaneManageController::inviteToggle() const
{
    return m_inviteList ? inviteToggleLabel(static_cast<int>(m_inviteList->size()), m_invitesExpanded) : QString();
}

QString OrvaneManageController::inviteHint() const
{
    return canManageMembers() ? QStringLiteral("7 天内有效，撤销后立即失效。")
                              : QStringLiteral("仅管理员可生成邀请码。");
}

OrvaneDetailController *OrvaneManageController::detailController()
{
    return ref().notifier(orvaneDetailProvider(m_orvaneId));
}

void OrvaneManageController::refresh()
{
    if (busy())
        return;
    if (auto *detail = detailController())
        spawnDetached(this, detail->refresh(), "refresh the space");
}

// Awaits an action and logs its service errors under the label. A refusal for lack of rights or a
// version conflict first reloads the detail, so the page shows the current state; other errors
// pass straight through. In both cases the error reaches the caller, and the action is not
// repeated.
QCoro::Task<> OrvaneManageController::run(QString label, QCoro::Task<> action)
{
    QPointer<OrvaneManageController> self(this);
    std::exception_ptr refused;
    try {
        co_await action;
    } catch (const ApiException &error) {
        qWarning().noquote() << QStringLiteral("岚驿管理操作失败：%1 code=%2").arg(label, error.code())
                             << error.toString();
        // A lost right or a stale version: show the service's state and the viewer's current rights.
        if (!error.isPermissionDenied() && !error.isVersionConflict())
            throw;
        // Kept for later because co_await is not allowed inside a catch handler, and the reload
        // has to be awaited.
        refused = std::current_exception();
    }
    if (!refused)
        co_return;
    if (self && self->mounted()) {
        try {
            if (OrvaneDetailController *detail = self->detailController())
                co_await detail->refresh();
        } catch (const ApiException &) {
            // The detail shows its own error.
        }
    }
    // Thrown after the reload, so the action still ends as failed even though the page is up to
    // date again.
    std::rethrow_exception(refused);
}

// Sends the opposite of the value in the last known detail: if membersCanPublish is true there,
// false is requested. m_detail is not changed here; the new value arrives through the detail
// listener.
bool OrvaneManageController::toggleSetting(Setting setting)
{
    if (busy() || !canUpdateSettings())
        return false;
    QString label;
    bool next = false;
    switch (setting) {
    case Setting::MembersCanPublish:
        label = QStringLiteral("更新发布权限");
        next = !m_detail->settings.membersCanPublish;
        break;
    case Setting::JoinApprovalRequired:
        label = QStringLiteral("更新加入审批设置");
        next = !m_detail->settings.joinApprovalRequired;
        break;
    case Setting::HallTaskFeed:
        label = QStringLiteral("更新大厅任务动态");
        next = !m_detail->settings.hallTaskFeed;
        break;
    default:
        return false;
    }
    // A QCoro task starts running as soon as it is called, here while the arguments are built. The
    // busy and rights checks therefore have to stand before this line.
    return runAction(m_acting, this, &OrvaneManageController::run, label, toggleTask(setting, next));
}

QCoro::Task<> OrvaneManageController::toggleTask(Setting setting, bool value)
{
    OrvaneDetailController *detail = detailController();
    if (!detail)
        co_return;
    // Exactly one of the three gets a value and the others stay empty. Turning hallTaskFeed off
    // passes empty, empty, false, so "off" is distinct from "not touched".
    std::optional<bool> publishFlag, approvalFlag, hallFlag;
    if (setting == Setting::MembersCanPublish)
        publishFlag = value;
    else if (setting == Setting::JoinApprovalRequired)
        approvalFlag = value;
    else
        hallFlag = value;
    co_await detail->updateSettings(publishFlag, approvalFlag, hallFlag);
}

void OrvaneManageController::loadInvites()
{
    if (!canManageMembers() || m_inviteList || m_invitesLoading)
        return;
    spawnDetached(this, loadInvitesTask(), "load invites");
}

// Loads the list and logs failures instead of throwing them. m_invitesLoading lets one load run at
// a time; a second call returns without waiting for the first.
QCoro::Task<> OrvaneManageController::loadInvitesTask()
{
    if (m_invitesLoading)
        co_return;
    m_invitesLoading = true;
    QPointer<OrvaneManageController> self(this);
    auto repository = m_repository;
    const QString orvaneId = m_orvaneId;
    std::optional<QList<OrvaneInvite>> loaded;
    try {
        QList<OrvaneInvite> list = co_await repository->listInvites(orvaneId);
        loaded = std::move(list);
    } catch (const ApiException &error) {
        qWarning().noquote() << QStringLiteral("加载邀请码失败：%1").arg(error.code());
    } catch (const std::exception &error) {
        qWarning().noquote() << QStringLiteral("加载邀请码失败：%1").arg(QString::fromUtf8(error.what()));
    }
    if (!self || !self->mounted())
        co_return;
    self->m_invitesLoading = false;
    // A failure keeps the list that is there. If there was none, an empty one is stored, which
    // stops onDetail from starting another load with each new detail state.
    if (loaded)
        self->m_inviteList = std::move(loaded);
    else if (!self->m_inviteList)
        self->m_inviteList = QList<OrvaneInvite>();
    self->publish();
}

bool OrvaneManageController::createInvite()
{
    // Guarded by its own state: a double tap sends one request.
    if (busy() || !canManageMembers())
        return false;
    return runAction(m_creating, this, &OrvaneManageController::createInviteTask);
}

// Shows the new invite at the top right away and then reloads the list from the service.
QCoro::Task<> OrvaneManageController::createInviteTask()
{
    OrvaneDetailController *detail = detailController();
    if (!detail)
        co_return;
    QPointer<OrvaneManageController> self(this);
    OrvaneInvite invite = co_await detail->createInvite();
    if (!self || !self->mounted())
        co_return;
    QList<OrvaneInvite> list = self->m_inviteList.value_or(QList<OrvaneInvite>());
    list.prepend(invite);
    self->m_inviteList = list;
    self->publish();
    // The list already holds the new invite, so it stays visible even if this reload fails.
    co_await self->loadInvitesTask();
}

bool OrvaneManageController::revokeInvite(const QString &inviteId)
{
    if (busy() || !canManageMembers())
        return false;
    return runAction(m_acting, this, &OrvaneManageController::run, QStringLiteral("撤销邀请码"), revokeTask(inviteId));
}

// The row goes only after the service has accepted the call; if it throws, the list is untouched
// and run() deals with the error.
QCoro::Task<> OrvaneManageController::revokeTask(QString inviteId)
{
    OrvaneDetailController *detail = detailController();
    if (!detail)
        co_return;
    QPointer<OrvaneManageController> self(this);
    co_await detail->revokeInvite(inviteId);
    // The invite list may not be loaded yet, and then there is no row to remove.
    if (!self || !self->mounted() || !self->m_inviteList)
        co_return;
    self->m_inviteList->removeIf([&](const OrvaneInvite &i) { return i.id == inviteId; });
    self->publish();
}

// For members other than the owner; an owner has deleteOrvane instead. Both use leaveTask directly
// and not run(), so a refusal does not reload the detail.
bool OrvaneManageController::leave()
{
    if (busy() || !m_detail || m_detail->myRole == OrvaneRole::owner)
        return false;
    return runAction(m_acting, this, &OrvaneManageController::leaveTask, false);
}

bool OrvaneManageController::deleteOrvane()
{
    if (busy() || !m_detail || m_detail->myRole != OrvaneRole::owner)
        return false;
    return runAction(m_acting, this, &OrvaneManageController::leaveTask, true);
}

// The order matters: leave or delete, reload the space list, select a remaining space, then close.
// Selecting before the reload could pick the space that was just left.
QCoro::Task<> OrvaneManageController::leaveTask(bool deleting)
{
    QPointer<OrvaneManageController> self(this);
    auto repository = m_repository;
    const QString orvaneId = m_orvaneId;
    if (deleting) {
        OrvaneDetailController *detail = detailController();
        if (detail)
            co_await detail->deleteOrvane();
    } else {
        co_await repository->leave(orvaneId);
    }
    if (!self || !self->mounted())
        co_return;
    // One reload of the list, awaited: a failed one keeps the page open.
    self->ref().invalidate(orvaneListProvider);
    QPointer<OrvaneListController> list(self->ref().notifier(orvaneListProvider));
    // Each change of the notifier wakes the loop, which looks at the state again. The pointers are
    // part of the condition because the list or this controller can go away during the wait.
    while (list && self && self->mounted() && list->state().isLoading())
        co_await qCoro(list.data(), &NotifierObject::changed);
    if (!self || !self->mounted())
        co_return;
    // Leaves before the selection and the closed signal, so the active space stays as it was and
    // the caller gets the error.
    if (list && list->state().hasError())
        std::rethrow_exception(list->state().error());
    const auto &value = self->ref().read(orvaneListProvider);
    // Stays empty when no space is left, and the active selection is then given no space.
    std::optional<OrvaneSummary> first;
    if (value.hasValue() && !value.value().items.isEmpty())
        first = value.value().items.first();
    if (ActiveOrvaneController *active = self->ref().notifier(activeOrvaneProvider))
        active->select(first);
    // Last step: the page may close once a new active space has been selected.
    emit self->closed();
}

bool OrvaneManageController::changeAvatar(const QString &croppedPath)
{
    if (busy() || !canUpdateSettings() || croppedPath.isEmpty())
        return false;
    return runAction(m_acting, this, &OrvaneManageController::run, QStringLiteral("更新岚驿头像"),
                     avatarTask(croppedPath, false));
}

// Needs an avatar to remove. The empty path is just a placeholder, as avatarTask does not read it
// when removing.
bool OrvaneManageController::removeAvatar()
{
    if (busy() || !canUpdateSettings() || !hasAvatar())
        return false;
    return runAction(m_acting, this, &OrvaneManageController::run, QStringLiteral("移除岚驿头像"),
                     avatarTask(QString(), true));
}

// Serves both upload and removal. Errors from the service leave this task before the reloads below
// and reach run().
QCoro::Task<> OrvaneManageController::avatarTask(QString croppedPath, bool removing)
{
    QPointer<OrvaneManageController> self(this);
    // Copied because it is needed again after the wait, when the detail provider for this space is
    // looked up.
    const QString orvaneId = m_orvaneId;
    std::shared_ptr<OrvaneAvatarService> service = ref().read(orvaneAvatarServiceProvider);
    if (removing) {
        auto sending = service->remove(orvaneId);
        co_await sending;
    } else {
        auto sending = service->upload(orvaneId, croppedPath);
        co_await sending;
    }
    if (!self || !self->mounted())
        co_return;
    // The page and the space list show the new avatar once they reload.
    self->ref().invalidate(orvaneDetailProvider(orvaneId));
    self->ref().invalidate(orvaneListProvider);
}

} // namespace orvane::orvanes
