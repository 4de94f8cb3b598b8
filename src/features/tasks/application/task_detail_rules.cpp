/*
 * Derives the texts, tags, gate stations and permission flags of the task detail page from a task
 * snapshot, without keeping state between calls. The checks build on one another: blockedReason
 * decides whether an item can be confirmed, nextActionableItemId asks it item by item, and
 * evidenceShown falls back on evidenceCanAdd. A cancelled task is tested ahead of a completed one
 * wherever both would give a text. An exception first goes through the network classifier; if that
 * gives no API error, its type name fills the detail line.
 */
#include "features/tasks/application/task_detail_rules.h"

#include "core/errors/api_exception.h"
#include "core/errors/client_errors.h"
#include "core/errors/network_failure.h"
#include "core/time/orvane_time.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace orvane::detailpage {

namespace {

constexpr int kLabelLength = 14;

// An item that is done but still awaits my co-signature is not settled, so it stays open to
// confirmation and to new evidence.
bool settledForMe(const TaskItemView &item)
{
    return item.isDone() && !item.awaitingMyCosign();
}

bool isCompleted(const TaskSnapshot &s)
{
    return s.executionStatus == ExecutionStatus::completed;
}

// A linear search; the pointer refers into the snapshot's own list, so it is good only while that
// snapshot lives unchanged. Null means that no item has this id.
const TaskItemView *findItem(const TaskSnapshot &s, const QString &id)
{
    for (const TaskItemView &i : s.items)
        if (i.id == id)
            return &i;
    return nullptr;
}

QString demangled(const char *name)
{
    int status = 0;
    // With a null buffer the function allocates the result with malloc, so it has to be released
    // with free once QString has copied it. On failure the mangled name is used, and freeing null
    // does nothing.
    char *out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    QString text = status == 0 && out ? QString::fromLatin1(out) : QString::fromLatin1(name);
    std::free(out);
    return text;
}

QString typeNameOf(const std::exception_ptr &error)
{
    // Rethrowing is the way to reach the object behind an exception_ptr. Handlers are tried in
    // order, so a ClientError gives its own name before the general handler can take it; there,
    // typeid on the reference yields the dynamic type.
    try {
        std::rethrow_exception(error);
    } catch (const ClientError &e) {
        return e.typeName();
    } catch (const std::exception &e) {
        return demangled(typeid(e).name());
    } catch (...) {
        return QStringLiteral("unknown");
    }
}

std::optional<ApiException> asApiException(const std::exception_ptr &error)
{
    if (!error)
        return std::nullopt;
    return NetworkFailure::classifyKnownClientError(error);
}

} // namespace

QString itemLabel(const TaskItemView &item)
{
    const QString title = item.content.title.value_or(QString()).trimmed();
    QString name = title.isEmpty() ? item.content.text : title;
    // Exactly 14 code units stay whole; 15 become the first 14 plus the ellipsis.
    if (name.size() > kLabelLength)
        name = name.left(kLabelLength) + QStringLiteral("…");
    return QStringLiteral("「") + name + QStringLiteral("」");
}

// The first matching reason wins, from the whole task down to the single item: voided, completed,
// already settled, stage gate, then dependencies and permission. Moving a check changes the text a
// user sees when several apply at once.
std::optional<QString> blockedReason(const TaskSnapshot &s, const TaskItemView &item)
{
    if (s.isCancelled())
        return QStringLiteral("任务已作废，不能确认或撤销。");
    if (isCompleted(s))
        return QStringLiteral("任务已完成，不能再确认。");
    if (settledForMe(item))
        return QStringLiteral("该条目已确认。");
    if (item.kind == ItemKind::action && !s.gates.preconditionsComplete)
        return QStringLiteral("需先完成全部前置条件。");
    if (item.kind == ItemKind::finalConfirmation && !s.gates.finalReady)
        return QStringLiteral("需先完成全部执行条目。");
    // canConfirm is consulted only once nothing blocks the item, so a missing permission is not
    // reported while earlier items are still open.
    if (item.blockedBy.isEmpty()) {
        if (item.canConfirm)
            return std::nullopt;
        return QStringLiteral("当前账号没有确认该条目的权限。");
    }
    // Ids that match no item of the snapshot are dropped. If none is left the general sentence is
    // used, since the list would be empty; with two blockers A and B the text reads
    // "需先确认「A」、「B」。".
    QStringList labels;
    for (const QString &id : item.blockedBy)
        if (const TaskItemView *blocker = findItem(s, id))
            labels.append(itemLabel(*blocker));
    if (labels.isEmpty())
        return QStringLiteral("需先确认前序条目。");
    return QStringLiteral("需先确认") + labels.join(QStringLiteral("、")) + QStringLiteral("。");
}

std::optional<QString> dependencyNote(const TaskSnapshot &s, const TaskItemView &item)
{
    if (item.kind == ItemKind::finalConfirmation)
        return std::nullopt;
    // One pass over the items of the same kind finds out whether any of them has a dependency and
    // how many share this item's level. Without a dependency the kind has no flow, and no note is
    // given.
    bool flow = false;
    int company = 0;
    for (const TaskItemView &other : s.items) {
        if (other.kind != item.kind)
            continue;
        flow = flow || !other.dependsOn.isEmpty();
        if (other.dependencyLevel == item.dependencyLevel)
            ++company;
    }
    if (!flow)
        return std::nullopt;
    QString placement;
    for (const QString &id : item.dependsOn)
        if (const TaskItemView *before = findItem(s, id))
            placement += itemLabel(*before);
    // Labels are joined without a separator because their brackets already part them: "在「A」「B」之后".
    // An item without known predecessors is a start.
    placement =
        placement.isEmpty() ? QStringLiteral("起始") : QStringLiteral("在") + placement + QStringLiteral("之后");
    // Levels count from zero, steps from one. The level count includes the item itself, so level 1
    // with three items gives "第 2 步" and "与另外 2 条同时进行".
    QString note =
        QStringLiteral("第 ") + QString::number(item.dependencyLevel + 1) + QStringLiteral(" 步 · ") + placement;
    if (company >= 2)
        note += QStringLiteral("，与另外 ") + QString::number(company - 1) + QStringLiteral(" 条同时进行");
    return note;
}

std::optional<QString> nextActionableItemId(const TaskSnapshot &s)
{
    // blockedReason is computed afresh for the items in list order until one passes, so the list
    // order sets the priority.
    for (const TaskItemView &item : s.items)
        if (!blockedReason(s, item) && (!item.isDone() || item.awaitingMyCosign()))
            return item.id;
    return std::nullopt;
}

// The second station goes from locked to current when the preconditions are complete, and to done
// when the actions are. A task with no preconditions shows "无" instead of "0/0".
std::array<Station, 3> gateStations(const TaskSnapshot &s)
{
    const qsizetype preconditions = s.preconditions().size();
    const auto final = s.finalConfirmation();
    Station first{QStringLiteral("前置条件"),
                  preconditions == 0
                      ? QStringLiteral("无")
                      : QString::number(s.confirmedPreconditions()) + QLatin1Char('/') + QString::number(preconditions),
                  s.gates.preconditionsComplete ? StationState::done : StationState::current};
    Station second{QStringLiteral("执行条目"),
                   QString::number(s.confirmedActions()) + QLatin1Char('/') + QString::number(s.actions().size()),
                   s.gates.actionsComplete         ? StationState::done
                   : s.gates.preconditionsComplete ? StationState::current
                                                   : StationState::locked};
    // Starts locked and is then raised. A finished final confirmation is tested before the gate,
    // so it shows as done whatever finalReady says.
    Station third{QStringLiteral("最终确认"), QStringLiteral("未开放"), StationState::locked};
    if (final && final->isDone())
        third = {third.name, QStringLiteral("已确认"), StationState::done};
    else if (s.gates.finalReady)
        third = {third.name, QStringLiteral("待确认"), StationState::current};
    return {first, second, third};
}

SectionHeader preconditionHeader(const TaskSnapshot &s)
{
    return {QStringLiteral("前置条件"), s.confirmedPreconditions(), int(s.preconditions().size()), QString()};
}

SectionHeader actionHeader(const TaskSnapshot &s)
{
    return {QStringLiteral("执行条目"), s.confirmedActions(), int(s.actions().size()),
            s.gates.preconditionsComplete ? QString() : QStringLiteral("前置条件完成后解锁。")};
}

SectionHeader finalHeader(const TaskSnapshot &s)
{
    const auto final = s.finalConfirmation();
    QString note;
    if (isCompleted(s))
        note = QStringLiteral("任务已完成，所有内容已冻结。");
    else if (!s.gates.finalReady)
        note = QStringLiteral("前置条件与执行条目全部完成后开放。");
    // The total is fixed at 1, so a snapshot without a final confirmation counts 0/1 and does not
    // read as complete.
    return {QStringLiteral("最终确认"), final && final->isDone() ? 1 : 0, 1, note};
}

StatusTag statusTag(const TaskSnapshot &s)
{
    if (s.isCancelled())
        return {QStringLiteral("已作废"), DetailStatusTone::muted};
    switch (s.executionStatus) {
    case ExecutionStatus::completed:
        return {QStringLiteral("已完成"), DetailStatusTone::success};
    case ExecutionStatus::inProgress:
        return {QStringLiteral("进行中"), DetailStatusTone::accent};
    case ExecutionStatus::notStarted:
        break;
    }
    return {QStringLiteral("未开始"), DetailStatusTone::muted};
}

bool showsUrgentTag(const TaskSnapshot &s)
{
    return s.priority == TaskPriority::urgent && !isCompleted(s);
}

ActionFlags actionFlags(const TaskSnapshot &s, const QString &userId)
{
    ActionFlags f;
    f.manager = !s.isCancelled() && s.myRole && (*s.myRole == OrvaneRole::owner || *s.myRole == OrvaneRole::admin);
    // The empty check keeps a missing user id from matching a task whose creator is empty too.
    // clearUrgent below builds on this flag and must be set after it.
    f.creator = s.lifecycleStatus == QLatin1String("PUBLISHED") && !isCompleted(s) && !userId.isEmpty() &&
                s.createdBy == userId;
    f.deletable = s.capabilities.canDelete;
    f.clearUrgent = f.creator && s.isActiveUrgent();
    return f;
}

bool canShare(const TaskSnapshot &s)
{
    return s.orvaneId.has_value() && s.visibility == TaskVisibility::publicTask;
}

bool canEdit(const TaskSnapshot &s)
{
    return !s.isCancelled() && (s.capabilities.canEditTask || s.capabilities.canChangeAssignees);
}

QString cancelledBannerText(const TaskSnapshot &s)
{
    const QString reason = s.cancelReason.value_or(QString());
    // Only the test trims: a reason of blanks counts as none, while any other is shown as stored.
    if (reason.trimmed().isEmpty())
        return QStringLiteral("记录仍可查看，但不能再确认或修改。");
    return QStringLiteral("原因：") + reason + QStringLiteral("。记录仍可查看，但不能再确认或修改。");
}

QString completedBannerText(const TaskSnapshot &s)
{
    if (!s.completedAt)
        return QStringLiteral("任务已完成");
    return QStringLiteral("任务已于 ") + OrvaneTime::precise(*s.completedAt) + QStringLiteral(" 完成");
}

ErrorLines errorLines(const std::exception_ptr &error)
{
    // A classified error shows its own message with code and, if present, request id, as in "错误码
    // X（id）".
    if (const auto api = asApiException(error)) {
        QString detail = QStringLiteral("错误码 ") + api->code();
        if (api->requestId() && !api->requestId()->isEmpty())
            detail += QStringLiteral("（") + *api->requestId() + QStringLiteral("）");
        return {api->userMessage(), detail};
    }
    return {NetworkFailure::describe(error), QStringLiteral("异常类型 ") + typeNameOf(error)};
}

QString softBannerText(const std::exception_ptr &error)
{
    return errorLines(error).message + QStringLiteral("。当前显示的可能不是最新内容。");
}

bool evidenceCanAdd(const TaskSnapshot &s, const TaskItemView &item, bool online)
{
    if (!s.orvaneId || settledForMe(item) || isCompleted(s) || s.isCancelled())
        return false;
    return online;
}

bool evidenceShown(const TaskSnapshot &s, const TaskItemView &item, const QList<AttachmentMeta> &staged, bool online)
{
    // Evidence already attached to an active confirmation keeps the panel visible even offline or
    // after completion; otherwise files staged here or the right to add some must justify it.
    if (!s.orvaneId)
        return false;
    for (const ConfirmationView &c : item.activeConfirmations)
        if (!c.attachmentIds.isEmpty())
            return true;
    return !staged.isEmpty() || evidenceCanAdd(s, item, online);
}

ExpiryLines attachmentsExpiry(Instant expiresAt, Instant now)
{
    // The exact moment of expiry already counts as expired.
    if (expiresAt > now)
        return {QStringLiteral("至 ") + OrvaneTime::precise(expiresAt),
                QStringLiteral("到期后删除附件文件，任务和确认记录保留")};
    return {QStringLiteral("已过期"), QStringLiteral("附件文件已删除，任务和确认记录保留")};
}

bool completionMomentDue(const tasks::TaskDetailState &before, const tasks::TaskDetailState &after)
{
    // The cached copy is ruled out as a starting point because a task completed earlier would
    // otherwise look newly completed once fresh data replaces it.
    return before.snapshot && after.snapshot && !before.fromCache && !isCompleted(*before.snapshot) &&
           isCompleted(*after.snapshot);
}

} // namespace orvane::detailpage
