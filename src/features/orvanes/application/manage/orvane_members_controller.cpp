/*
 * Feeds the members page of one space from that space's detail provider. build subscribes to the
 * provider, onDetail stores each detail or error and sorts the members once, and publish rebuilds
 * the rows from the sorted list, the filter and the search text. Changing the filter or the search
 * goes through publish too. Role changes and removals are handed to OrvaneDetailController and
 * leave the rows alone; these follow when the provider delivers its next value. The end of the
 * code registers the providers of the management pages.
 */
#include "features/orvanes/application/manage/orvane_members_controller.h"

#include "core/actions/action_state.h"
#include "core/auth/auth_providers.h"
#include "core/errors/api_exception.h"
#include "features/orvanes/api/orvane_avatar_service.h"
#include "features/orvanes/application/manage/join_requests_controller.h"
#include "features/orvanes/application/manage/orvane_manage_controller.h"
#include "features/orvanes/application/people/join_requests_card_controller.h"

#include <QPointer>
#include <QVariantList>
#include <vector>

namespace orvane::orvanes {

OrvaneMembersController::OrvaneMembersController() : m_rows(memberListKey, memberListRoles())
{
    m_concerns.follow(this);
}

QCoro::Task<quint64> OrvaneMembersController::build(Ref ref, QString orvaneId)
{
    m_orvaneId = orvaneId;
    m_userId = *ref.watch(sessionUserIdProvider);
    // The callback may run after this object is gone; the QPointer is null by then and the value
    // is dropped.
    QPointer<OrvaneMembersController> self(this);
    ref.listen(
        orvaneDetailProvider(orvaneId),
        [self](const AsyncValue<OrvaneDetailValue> &value) {
            if (self)
                self->onDetail(value);
        },
        true);
    // The value is a mere counter: it differs each time to mark a change, while the page reads the
    // actual data through the getters.
    co_return ++m_revision;
}

void OrvaneMembersController::onDetail(const AsyncValue<OrvaneDetailValue> &value)
{
    // Error and value are tested separately. A failure fills the error fields but leaves the last
    // detail and its sorted members in place, so a list already shown stays; a later value without
    // an error clears them.
    m_detailError = value.hasError() ? ActionFeedback::userMessage(value.error()) : QString();
    m_detailErrorInfo = value.hasError() ? ErrorInfo::of(value.error()) : ErrorInfo();
    if (value.hasValue()) {
        m_detail = value.value().detail;
        // Sorted once per detail; a keystroke only filters.
        m_sorted = sortedMembers(m_detail->members);
    }
    publish();
}

// Filter and MemberFilter are cast into each other by number in setFilter, filter and chosenChip,
// so both must list the same entries in the same order. Comparing the last entry catches one added
// before it on a single side.
static_assert(static_cast<int>(OrvaneMembersController::Filter::Bot) == static_cast<int>(MemberFilter::bot),
              "the page's filters are the rules' filters");

QStringList OrvaneMembersController::chipLabels() const
{
    // Counts cover the whole space, whatever the filter and search are; without a detail they are
    // all zero.
    const MemberCounts c = countMembers(m_detail ? m_detail->members : QList<OrvaneMember>());
    QStringList labels{QStringLiteral("全部 %1").arg(c.total), QStringLiteral("所有者 · 管理员 %1").arg(c.staff),
                       QStringLiteral("成员 %1").arg(c.plain)};
    // The bot chip is the last one, so leaving it out at zero does not shift the indexes filterAt
    // relies on.
    if (c.bots > 0)
        labels << QStringLiteral("Bot %1").arg(c.bots);
    return labels;
}

OrvaneMembersController::Filter OrvaneMembersController::filterAt(int index) const
{
    // Index 2 gives Member; 0, negative and too large indexes all fall back to All.
    return index >= 1 && index <= 3 ? static_cast<Filter>(index) : Filter::All;
}

void OrvaneMembersController::setFilter(Filter filter)
{
    const auto next = static_cast<MemberFilter>(filter);
    if (next == m_filter)
        return;
    m_filter = next;
    publish();
}

void OrvaneMembersController::setSearchText(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    publish();
}

void OrvaneMembersController::publish()
{
    std::vector<MemberListRow> rows;
    if (m_detail) {
        const QList<OrvaneMember> shown = filterSortedMembers(m_sorted, m_filter, m_search);
        // Group ends are taken from the filtered list, so they move with each search. A single row
        // is both first and last, and without a user id no row counts as the viewer's own.
        for (qsizetype i = 0; i < shown.size(); ++i)
            rows.push_back({shown[i], m_userId && shown[i].userId == *m_userId, i == 0, i == shown.size() - 1});
    }
    m_rows.apply(rows);
    // Until build has delivered its first revision there is no value to replace, so just the rows
    // are filled.
    if (state().hasValue())
        setData(++m_revision);
}

std::optional<OrvaneMember> OrvaneMembersController::member(const QString &userId) const
{
    if (!m_detail)
        return std::nullopt;
    // Searches the full detail, not the shown rows, so a member hidden by the filter is still
    // found.
    for (const OrvaneMember &m : m_detail->members)
        if (m.userId == userId)
            return m;
    return std::nullopt;
}

MemberSheetView OrvaneMembersController::sheetFor(const QString &userId) const
{
    const std::optional<OrvaneMember> m = member(userId);
    if (!m || !m_detail)
        return {};
    // A missing user id becomes an empty string, which memberSheet treats as matching nobody.
    const MemberSheet sheet = memberSheet(*m_detail, *m, m_userId.value_or(QString()), orvaneTimeFull(m->joinedAt));
    QVariantList entries;
    for (const MemberSheetEntry &e : sheet.entries) {
        // The page passes these words back to choose the action, so they must stay in step with
        // the QML side.
        const char *action = e.action == MemberAction::viewCard     ? "card"
                             : e.action == MemberAction::changeRole ? "role"
                                                                    : "remove";
        // `value` is what the action sheet answers with.
        entries.append(QVariantMap{{"action", QString::fromLatin1(action)},
                                   {"value", QString::fromLatin1(action)},
                                   {"label", e.label},
                                   {"destructive", e.destructive}});
    }
    return {sheet.title, sheet.message, entries, sheet.roleChangeNeedsConfirm, removeMemberMessage(*m)};
}

bool OrvaneMembersController::changeRole(const QString &userId)
{
    // Shares m_acting with removeMember, so the page watches one state for both actions.
    return runAction(m_acting, this, &OrvaneMembersController::changeRoleTask, userId);
}

bool OrvaneMembersController::removeMember(const QString &userId)
{
    return runAction(m_acting, this, &OrvaneMembersController::removeTask, userId);
}

void OrvaneMembersController::refresh()
{
    if (auto *detail = ref().notifier(orvaneDetailProvider(m_orvaneId)))
        spawnDetached(this, detail->refresh(), "refresh the space");
}

// The id is taken by value because the coroutine must own it while it is suspended.
QCoro::Task<> OrvaneMembersController::changeRoleTask(QString userId)
{
    const std::optional<OrvaneMember> m = member(userId);
    if (!m || !m_detail)
        co_return;
    // The sheet is worked out again from the current detail, since rights or roles may have
    // changed after the page opened it; if the role change is no longer offered, nothing is sent.
    // The joining text is empty because only the entries and the target role are used.
    const MemberSheet sheet = memberSheet(*m_detail, *m, m_userId.value_or(QString()), QString());
    if (!std::any_of(sheet.entries.begin(), sheet.entries.end(),
                     [](const MemberSheetEntry &e) { return e.action == MemberAction::changeRole; }))
        co_return;
    OrvaneDetailController *detail = ref().notifier(orvaneDetailProvider(m_orvaneId));
    if (!detail)
        co_return;
    co_await detail->changeMemberRole(userId, sheet.targetRole);
}

QCoro::Task<> OrvaneMembersController::removeTask(QString userId)
{
    OrvaneDetailController *detail = ref().notifier(orvaneDetailProvider(m_orvaneId));
    if (!detail)
        co_return;
    co_await detail->removeMember(userId);
}

void registerOrvaneManageProviders(ProviderRegistry &registry)
{
    registry.add(orvaneManageProvider);
    registry.add(orvaneMembersProvider);
    registry.add(joinRequestsProvider);
    registry.add(orvaneAvatarServiceProvider);
    registry.add(orvanes::joinRequestsCardProvider);
}

} // namespace orvane::orvanes
