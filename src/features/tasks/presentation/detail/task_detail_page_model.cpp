/*
 * Presents one task to the detail page. The model subscribes to the task's provider and to
 * connectivity, realtime status and the signed-in user, keeps a copy of the latest state, and
 * rebuilds three card lists from it before emitting changed. The getters compute their answers
 * from that copy on each call. User actions run as coroutines through the task's controller or the
 * repository; their outcome returns as a new provider state, a toast or a signal.
 */
#include "features/tasks/presentation/detail/task_detail_page_model.h"

#include "core/auth/auth_providers.h"
#include "core/connectivity/app_connectivity.h"
#include "core/errors/api_exception.h"
#include "core/errors/network_failure.h"
#include "core/logging/app_logger.h"
#include "core/media/system_file_export.h"
#include "core/realtime/realtime_providers.h"
#include "core/time/clock.h"
#include "core/time/orvane_time.h"
#include "features/attachments/presentation/thumbnails/attachment_values.h"
#include "features/orvanes/application/orvane_providers.h"
#include "features/tasks/application/task_list_controller.h"
#include "features/tasks/application/task_overview_controllers.h"
#include "features/tasks/presentation/detail/ticket_moment.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QQmlEngine>
#include <algorithm>

namespace orvane {

namespace {

using detailpage::ActionFlags;

QVariantMap headerMap(const detailpage::SectionHeader &h)
{
    return {{QStringLiteral("name"), h.name},
            {QStringLiteral("count"), h.count()},
            {QStringLiteral("complete"), h.complete()},
            {QStringLiteral("note"), h.note},
            {QStringLiteral("total"), h.total}};
}

// subtitle and tone stay empty strings when a row has none; key is empty for the rows that pass
// none.
QVariantMap infoRow(const QString &key, const QString &label, const QString &icon, const QString &value,
                    const QString &subtitle = QString(), const QString &tone = QString())
{
    return {{QStringLiteral("key"), key},     {QStringLiteral("label"), label},       {QStringLiteral("icon"), icon},
            {QStringLiteral("value"), value}, {QStringLiteral("subtitle"), subtitle}, {QStringLiteral("tone"), tone}};
}

// Wraps the texts in an ApiException because the feedback helper takes an exception pointer, so
// local failures are reported the same way as service failures.
void toastError(const QString &code, const QString &message)
{
    ActionFeedback::reportError(std::make_exception_ptr(ApiException(code, message)));
}

QVariant optionalValue(const std::optional<QString> &v)
{
    return v ? QVariant(*v) : QVariant();
}

// Parts of a time below one millisecond are cut, as QDateTime holds milliseconds; the result is in
// UTC.
QDateTime dateTimeOf(Instant t)
{
    return QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count(), Qt::UTC);
}

// No error gives an invalid QVariant. runRevoke relies on this: a null failure means success.
QVariant errorValue(const std::optional<ApiException> &e)
{
    if (!e)
        return {};
    return QVariantMap{{QStringLiteral("code"), e->code()}, {QStringLiteral("message"), e->message()}};
}

// A failure as the item card takes it: {code, message} for a service or known
// client failure, a map without a code (the card's own wording) otherwise.
QVariant errorValue(const std::exception_ptr &error)
{
    // Rethrowing is the way to learn the type behind the pointer. The pointer must not be null, so
    // callers pass one taken inside a catch block.
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        return errorValue(std::optional<ApiException>(e));
    } catch (...) {
    }
    // Reached by whatever is not an ApiException. Known client failures still get a code; the rest
    // carry only a message.
    if (auto known = NetworkFailure::classifyKnownClientError(error))
        return errorValue(known);
    return QVariantMap{{QStringLiteral("message"), ActionFeedback::userMessage(error)}};
}

QVariantList purgedValues(const QList<PurgedAttachmentInfo> &purged)
{
    QVariantList out;
    for (const PurgedAttachmentInfo &p : purged)
        out.append(QVariantMap{{QStringLiteral("id"), p.id}, {QStringLiteral("fileName"), p.fileName}});
    return out;
}

// Cards are identified by item id, so a rebuilt row is matched to the earlier row of the same
// item.
KeyedListModel<DetailCardRow>::KeyOf cardKey()
{
    return [](const DetailCardRow &r) { return r.item.id; };
}

// The role set is shared by all three card models. lastError goes out unwrapped because it already
// is a QVariant, invalid when there is no error.
std::vector<KeyedListModel<DetailCardRow>::Role> cardRoles()
{
    return {{"itemId", [](const DetailCardRow &r) { return QVariant(r.item.id); }},
            {"item", [](const DetailCardRow &r) { return QVariant(taskItemMap(r.item)); }},
            {"itemSummary", [](const DetailCardRow &r) { return QVariant(r.item.content.summary()); }},
            {"done", [](const DetailCardRow &r) { return QVariant(r.item.isDone()); }},
            {"edited", [](const DetailCardRow &r) { return QVariant(r.item.edited); }},
            {"phase", [](const DetailCardRow &r) { return QVariant(r.phase); }},
            {"lastError", [](const DetailCardRow &r) { return r.lastError; }},
            {"blockedReason", [](const DetailCardRow &r) { return QVariant(r.blockedReason); }},
            {"dependencyNote", [](const DetailCardRow &r) { return QVariant(r.dependencyNote); }},
            {"isNext", [](const DetailCardRow &r) { return QVariant(r.isNext); }},
            {"isFinal", [](const DetailCardRow &r) { return QVariant(r.isFinal); }},
            {"sealed", [](const DetailCardRow &r) { return QVariant(r.sealed); }},
            {"evidenceShown", [](const DetailCardRow &r) { return QVariant(r.evidenceShown); }},
            {"evidenceCanAdd", [](const DetailCardRow &r) { return QVariant(r.evidenceCanAdd); }},
            {"stagedCount", [](const DetailCardRow &r) { return QVariant(r.stagedCount); }},
            {"confirmedBy", [](const DetailCardRow &r) { return QVariant(r.confirmedBy); }},
            {"scope", [](const DetailCardRow &r) { return QVariant(r.scope); }},
            {"stripShown", [](const DetailCardRow &r) { return QVariant(r.stripShown); }},
            {"stripAttachments", [](const DetailCardRow &r) { return QVariant(r.stripAttachments); }},
            {"stripPurged", [](const DetailCardRow &r) { return QVariant(r.stripPurged); }},
            {"stripExpired", [](const DetailCardRow &r) { return QVariant(r.stripExpired); }},
            {"evidenceConfirmations", [](const DetailCardRow &r) { return QVariant(r.evidenceConfirmations); }},
            {"evidenceAttachments", [](const DetailCardRow &r) { return QVariant(r.evidenceAttachments); }},
            {"staged", [](const DetailCardRow &r) { return QVariant(r.staged); }}};
}

} // namespace

// The map form of an item for QML. Absent optional values such as title, avatarPreset or
// myConfirmationId become invalid variants, which QML sees as undefined, so they stay distinct
// from an empty string.
QVariantMap taskItemMap(const TaskItemView &item)
{
    QVariantList confirmations;
    for (const ConfirmationView &c : item.activeConfirmations)
        confirmations.append(QVariantMap{{QStringLiteral("id"), c.id},
                                         {QStringLiteral("userId"), c.userId},
                                         {QStringLiteral("displayName"), c.displayName},
                                         {QStringLiteral("avatarPreset"), optionalValue(c.avatarPreset)},
                                         {QStringLiteral("confirmedAt"), dateTimeOf(c.confirmedAt)},
                                         {QStringLiteral("attachmentIds"), c.attachmentIds}});
    return {{QStringLiteral("id"), item.id},
            {QStringLiteral("kind"), itemKindWire(item.kind)},
            {QStringLiteral("currentVersion"), item.currentVersion},
            {QStringLiteral("content"), QVariantMap{{QStringLiteral("title"), optionalValue(item.content.title)},
                                                    {QStringLiteral("text"), item.content.text},
                                                    {QStringLiteral("attachments"), item.content.attachments}}},
            {QStringLiteral("edited"), item.edited},
            {QStringLiteral("confirmed"), item.confirmed},
            {QStringLiteral("activeConfirmations"), confirmations},
            {QStringLiteral("myConfirmationId"), optionalValue(item.myConfirmationId)},
            {QStringLiteral("canConfirm"), item.canConfirm},
            {QStringLiteral("canRevokeOwn"), item.canRevokeOwn}};
}

TaskDetailPageModel::TaskDetailPageModel(QObject *parent)
    : QObject(parent), m_preconditionCards(cardKey(), cardRoles()), m_actionCards(cardKey(), cardRoles()),
      m_finalCards(cardKey(), cardRoles())
{}

TaskDetailPageModel::~TaskDetailPageModel() = default;

// Starts the model with a given container, without waiting for componentComplete or needing a QML
// engine.
void TaskDetailPageModel::attach(ProviderContainer *container)
{
    m_container = container;
    m_complete = true;
    follow();
}

void TaskDetailPageModel::componentComplete()
{
    // A container set earlier through attach is kept; otherwise the one belonging to the QML
    // engine is looked up.
    if (!m_container)
        m_container = ProviderContainer::of(qmlEngine(this));
    // Until this is set, setTaskId only stores the id, so the initial property values lead to one
    // subscription instead of one per assignment.
    m_complete = true;
    follow();
}

void TaskDetailPageModel::setTaskId(const QString &taskId)
{
    if (taskId == m_taskId)
        return;
    m_taskId = taskId;
    emit taskIdChanged();
    if (m_complete)
        follow();
}

// Starts over for the current container and task id. It drops the subscriptions and the state copy
// first, then subscribes again; with no container or an empty id it ends with empty cards.
void TaskDetailPageModel::follow()
{
    // The old subscriptions go before anything else, so a late notice about the previous task
    // cannot land in the state reset below.
    m_detail = Subscription();
    m_environment.clear();
    // Also keeps the first state of the new task from being compared with the last state of the
    // old one in onDetailChanged.
    m_haveState = false;
    m_state = TaskDetailState();
    if (!m_container || m_taskId.isEmpty()) {
        rebuildRows();
        emit changed();
        return;
    }
    // The callbacks hold a guarded pointer, which turns null if the model is destroyed before a
    // notice arrives.
    QPointer<TaskDetailPageModel> self(this);
    m_environment.push_back(m_container->listen(appConnectivityOnlineProvider, [self](const bool &) {
        if (self)
            self->readEnvironment();
    }));
    m_environment.push_back(m_container->listen(realtimeStatusProvider, [self](const RealtimeStatus &) {
        if (self)
            self->readEnvironment();
    }));
    m_environment.push_back(m_container->listen(sessionUserIdProvider, [self](const auto &) {
        if (self)
            self->readEnvironment();
    }));
    // Read before the task: m_haveState is still false, so this only stores the values, and the
    // first row build below already knows whether the client is online.
    readEnvironment();
    m_detail = m_container->listen(taskDetailProvider(m_taskId), [self](const auto &) {
        if (self)
            self->onDetailChanged();
    });
    // Takes in a value the provider already holds, without waiting for its next change.
    onDetailChanged();
}

void TaskDetailPageModel::readEnvironment()
{
    if (!m_container)
        return;
    m_online = m_container->read(appConnectivityOnlineProvider);
    const RealtimeStatus status = m_container->read(realtimeStatusProvider);
    m_realtimeConnected = status.isConnected();
    m_realtimeLabel = status.label();
    const auto userId = m_container->read(sessionUserIdProvider);
    // Two layers may be empty here, the provider's value and the id inside it; either one gives an
    // empty user id.
    m_userId = userId && *userId ? **userId : QString();
    // The cards depend on m_online through the evidence checks, so they are rebuilt along with the
    // environment. Before the first task state there is nothing to rebuild, and no signal is sent.
    if (m_haveState) {
        rebuildRows();
        emit changed();
    }
}

// Null without a container or a task id, and each caller checks for that. Coroutines keep the
// result in a QPointer, since the controller is not owned here.
TaskDetailController *TaskDetailPageModel::controller() const
{
    if (!m_container || m_taskId.isEmpty())
        return nullptr;
    return m_container->notifier(taskDetailProvider(m_taskId));
}

void TaskDetailPageModel::onDetailChanged()
{
    if (!m_container)
        return;
    const auto value = m_container->read(taskDetailProvider(m_taskId));
    const TaskDetailState *next = value.valueOrNull();
    // A provider value without data leaves the last state on the page.
    if (!next)
        return;
    // Must be worked out before m_state is overwritten, as it compares old and new. The first
    // state never counts: opening a task that is already completed gives no moment, while a
    // completion arriving as a later state can.
    const bool moment = m_haveState && detailpage::completionMomentDue(m_state, *next);
    m_state = *next;
    m_haveState = true;
    rebuildRows();
    emit changed();
    // Sent after changed, so a listener that reads the properties finds the new state and the
    // rebuilt cards.
    if (moment)
        emit completionMoment();
}

// Builds every card from m_state and sorts the cards into the three models in the order of the
// snapshot's items. Without a snapshot the three lists are applied empty, which clears the page.
void TaskDetailPageModel::rebuildRows()
{
    std::vector<DetailCardRow> pre, act, fin;
    if (m_state.snapshot) {
        const TaskSnapshot &s = *m_state.snapshot;
        const auto next = detailpage::nextActionableItemId(s);
        const auto final = s.finalConfirmation();
        for (const TaskItemView &item : s.items) {
            DetailCardRow row;
            row.item = item;
            const auto machine = m_state.machineFor(item.id);
            // An item without a confirmation machine counts as idle and has no last error.
            const ConfirmPhase phase = machine ? machine->phase() : ConfirmPhase::idle;
            row.phase = confirmPhaseName(phase);
            if (machine)
                row.lastError = errorValue(machine->error());
            row.blockedReason = detailpage::blockedReason(s, item).value_or(QString());
            row.dependencyNote = detailpage::dependencyNote(s, item).value_or(QString());
            row.isNext = next && *next == item.id;
            row.isFinal = final && final->id == item.id;
            // A done item stays open while the user's own cosign is still awaited. In the other
            // direction, a machine that reached authoritativeConfirmed seals the card even if the
            // snapshot does not yet show the item as done.
            row.sealed = (item.isDone() && !item.awaitingMyCosign()) || phase == ConfirmPhase::authoritativeConfirmed;
            // Evidence held in the local state for this item, as opposed to the attachments of
            // confirmations already made, which are gathered further down.
            const QList<AttachmentMeta> staged = m_state.evidenceFor(item.id);
            row.stagedCount = int(staged.size());
            row.evidenceCanAdd = detailpage::evidenceCanAdd(s, item, m_online);
            row.evidenceShown = detailpage::evidenceShown(s, item, staged, m_online);
            QStringList names;
            for (const ConfirmationView &c : item.activeConfirmations)
                names.append(c.displayName);
            // Two confirmations by A and B read "A、B"; none gives an empty string.
            row.confirmedBy = names.join(QStringLiteral("、"));
            row.scope = s.orvaneId.value_or(QString());
            // The strip needs both a space id and at least one attachment in the item's content;
            // otherwise its fields keep their initial values.
            if (s.orvaneId && !item.content.attachments.isEmpty()) {
                const QStringList &ids = item.content.attachments;
                const QList<AttachmentMeta> known = s.attachmentsFor(ids);
                const QList<PurgedAttachmentInfo> purged = s.purgedAttachmentsFor(ids);
                row.stripShown = true;
                row.stripAttachments = attachmentValues(known);
                row.stripPurged = purgedValues(purged);
                // What is neither known nor purged counts as expired: 5 ids with 3 known and 1
                // purged leave 1. The clamp keeps the number between 0 and the id count, should
                // the two lists together exceed the ids.
                row.stripExpired = std::clamp(int(ids.size() - known.size() - purged.size()), 0, int(ids.size()));
            }
            if (row.evidenceShown) {
                // Collects the attachment ids of all active confirmations, so their records are
                // looked up in one call, while each confirmation also keeps its own ids for
                // display.
                QStringList named;
                for (const ConfirmationView &c : item.activeConfirmations) {
                    row.evidenceConfirmations.append(QVariantMap{{QStringLiteral("displayName"), c.displayName},
                                                                 {QStringLiteral("attachmentIds"), c.attachmentIds}});
                    named.append(c.attachmentIds);
                }
                row.evidenceAttachments = attachmentValues(s.attachmentsFor(named));
                row.staged = attachmentValues(staged);
            }
            // Tested before the kind, so the final item lands in this list alone whatever its
            // kind. An item that is not the final one and is neither precondition nor action
            // appears in no list.
            if (row.isFinal)
                fin.push_back(row);
            else if (item.kind == ItemKind::precondition)
                pre.push_back(row);
            else if (item.kind == ItemKind::action)
                act.push_back(row);
        }
    }
    m_preconditionCards.apply(pre);
    m_actionCards.apply(act);
    m_finalCards.apply(fin);
}

bool TaskDetailPageModel::loading() const
{
    // A failed first load ends loading too, since snapshotError is then set.
    return !m_state.snapshot && !m_state.snapshotError;
}

QString TaskDetailPageModel::errorMessage() const
{
    return failed() ? detailpage::errorLines(m_state.snapshotError).message : QString();
}

QString TaskDetailPageModel::errorDetail() const
{
    return failed() ? detailpage::errorLines(m_state.snapshotError).detail : QString();
}

QString TaskDetailPageModel::softBanner() const
{
    // Shown only over a snapshot that is still on the page; without one there is no banner.
    return m_state.snapshot && m_state.remoteError ? detailpage::softBannerText(m_state.remoteError) : QString();
}

QString TaskDetailPageModel::cancelledText() const
{
    // Dereferences the snapshot, so cancelled() may be true only while one is held.
    return cancelled() ? detailpage::cancelledBannerText(*m_state.snapshot) : QString();
}

bool TaskDetailPageModel::completed() const
{
    return m_state.snapshot && m_state.snapshot->executionStatus == ExecutionStatus::completed;
}

QString TaskDetailPageModel::completedText() const
{
    // completed() is false without a snapshot, which guards the dereference.
    return completed() ? detailpage::completedBannerText(*m_state.snapshot) : QString();
}

QString TaskDetailPageModel::description() const
{
    // A description of spaces alone counts as empty. Any other is returned as written, with its
    // outer whitespace.
    if (!m_state.snapshot || m_state.snapshot->description.trimmed().isEmpty())
        return {};
    return m_state.snapshot->description;
}

QString TaskDetailPageModel::statusText() const
{
    return m_state.snapshot ? detailpage::statusTag(*m_state.snapshot).text : QString();
}

QString TaskDetailPageModel::statusRole() const
{
    return m_state.snapshot ? detailpage::statusTag(*m_state.snapshot).role : QString();
}

bool TaskDetailPageModel::urgent() const
{
    return m_state.snapshot && detailpage::showsUrgentTag(*m_state.snapshot);
}

QStringList TaskDetailPageModel::assigneeNames() const
{
    QStringList names;
    if (m_state.snapshot)
        for (const AssigneeView &a : m_state.snapshot->assignees)
            names.append(a.displayName);
    return names;
}

QVariantList TaskDetailPageModel::stations() const
{
    QVariantList out;
    if (!m_state.snapshot)
        return out;
    for (const detailpage::Station &st : detailpage::gateStations(*m_state.snapshot))
        out.append(QVariantMap{{QStringLiteral("name"), st.name},
                               {QStringLiteral("status"), st.status},
                               {QStringLiteral("state"), detailpage::stationStateName(st.state)},
                               {QStringLiteral("accessibleName"), st.accessibleName()}});
    return out;
}

bool TaskDetailPageModel::hasPreconditions() const
{
    return m_state.snapshot && !m_state.snapshot->preconditions().isEmpty();
}

bool TaskDetailPageModel::hasFinal() const
{
    return m_state.snapshot && m_state.snapshot->finalConfirmation().has_value();
}

QVariantMap TaskDetailPageModel::preconditionHeader() const
{
    return m_state.snapshot ? headerMap(detailpage::preconditionHeader(*m_state.snapshot)) : QVariantMap();
}

QVariantMap TaskDetailPageModel::actionHeader() const
{
    return m_state.snapshot ? headerMap(detailpage::actionHeader(*m_state.snapshot)) : QVariantMap();
}

QVariantMap TaskDetailPageModel::finalHeader() const
{
    return m_state.snapshot ? headerMap(detailpage::finalHeader(*m_state.snapshot)) : QVariantMap();
}

// The rows come in a fixed order. The creator and attachment expiry rows appear only when the
// snapshot has those values; the realtime row comes last and reflects the connection, not the
// task.
QVariantList TaskDetailPageModel::infoRows() const
{
    QVariantList rows;
    if (!m_state.snapshot)
        return rows;
    const TaskSnapshot &s = *m_state.snapshot;
    if (s.creator)
        rows.append(infoRow(QStringLiteral("detail-creator"), QStringLiteral("发布者"), QStringLiteral("at"),
                            s.creator->displayName));
    rows.append(
        infoRow(QString(), QStringLiteral("发布时间"), QStringLiteral("clock"), OrvaneTime::precise(s.createdAt)));
    rows.append(
        infoRow(QString(), QStringLiteral("最近更新"), QStringLiteral("refresh"), OrvaneTime::precise(s.updatedAt)));
    rows.append(infoRow(QString(), QStringLiteral("来源"), QStringLiteral("book"),
                        s.sourceBlueprint ? QStringLiteral("蓝图") : QStringLiteral("空白任务")));
    rows.append(infoRow(QString(), QStringLiteral("其他成员可编辑"), QStringLiteral("eye"),
                        s.allowOtherMembersEdit ? QStringLiteral("允许") : QStringLiteral("不允许")));
    if (s.attachmentsExpireAt) {
        // Measured against the clock at the time of the call, so the text moves on only when the
        // property is read again.
        const auto lines = detailpage::attachmentsExpiry(
            *s.attachmentsExpireAt, std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now()));
        rows.append(infoRow(QStringLiteral("detail-attachments-expiry"), QStringLiteral("附件"), QStringLiteral("info"),
                            lines.value, lines.subtitle));
    }
    // The status label is used only while disconnected; a live connection has its own fixed text
    // and tone.
    rows.append(m_realtimeConnected ? infoRow(QString(), QStringLiteral("实时同步"), QStringLiteral("check"),
                                              QStringLiteral("已连接"), QString(), QStringLiteral("success"))
                                    : infoRow(QString(), QStringLiteral("实时同步"), QStringLiteral("blocked"),
                                              m_realtimeLabel, QString(), QStringLiteral("warning")));
    return rows;
}

bool TaskDetailPageModel::canShare() const
{
    return m_state.snapshot && detailpage::canShare(*m_state.snapshot);
}

bool TaskDetailPageModel::canEdit() const
{
    return m_state.snapshot && detailpage::canEdit(*m_state.snapshot);
}

// Depends on the user as well as on the task. The user id is an empty string when none is known,
// and without a snapshot the default flags apply.
detailpage::ActionFlags TaskDetailPageModel::flags() const
{
    return m_state.snapshot ? detailpage::actionFlags(*m_state.snapshot, m_userId) : ActionFlags();
}

std::shared_ptr<TaskRepository> TaskDetailPageModel::repository() const
{
    return m_container ? m_container->read(taskRepositoryProvider) : nullptr;
}

// ---- the item cards ----

void TaskDetailPageModel::pressStart(const QString &itemId)
{
    if (auto *c = controller())
        c->pressStart(itemId);
}

void TaskDetailPageModel::pressCancel(const QString &itemId)
{
    if (auto *c = controller())
        c->pressCancel(itemId);
}

void TaskDetailPageModel::submit(const QString &itemId)
{
    runSubmit(itemId);
}

// Takes the id by value: the coroutine may outlive the call that started it, and a reference would
// then dangle after the first suspension. The other coroutines here take their strings by value
// for the same reason.
QCoro::Task<> TaskDetailPageModel::runSubmit(QString itemId)
{
    QPointer<TaskDetailController> c = controller();
    if (!c)
        co_return;
    try {
        co_await c->submitConfirmation(itemId); // its failure lands on the item's machine
    } catch (...) {
        // Only failures that did not end up on the machine get here, so they are logged and shown
        // as a toast.
        AppLogger::instance().warn(QStringLiteral("确认未预期异常 itemId=") + itemId,
                                   NetworkFailure::describe(std::current_exception()));
        ActionFeedback::reportError(std::current_exception());
    }
}

void TaskDetailPageModel::revoke(const QString &itemId)
{
    runRevoke(itemId);
}

// Answers each call with one revokeFinished as long as the model lives: at once when there is no
// controller, otherwise after the request, with a null failure for success.
QCoro::Task<> TaskDetailPageModel::runRevoke(QString itemId)
{
    QPointer<TaskDetailPageModel> self(this);
    QPointer<TaskDetailController> c = controller();
    if (!c) {
        // Whoever waits for the answer hears one.
        emit revokeFinished(itemId, QVariantMap{{QStringLiteral("code"), QStringLiteral("REVOKE_FAILED")},
                                                {QStringLiteral("message"), QStringLiteral("撤销确认失败，请重试。")}});
        co_return;
    }
    QVariant failure;
    try {
        (void)co_await c->revokeOwn(itemId);
    } catch (...) {
        // Turned into a value inside the catch block, because the signal goes out after it, where
        // current_exception() no longer gives this error.
        failure = errorValue(std::current_exception());
        if (self)
            ActionFeedback::reportError(std::current_exception());
    }
    // The model may have been destroyed during the wait. In that case neither the success toast
    // nor the signal follows.
    if (!self)
        co_return;
    if (failure.isNull())
        OrvaneToast::success(QStringLiteral("已撤销确认"));
    emit self->revokeFinished(itemId, failure);
}

void TaskDetailPageModel::setEvidence(const QString &itemId, const QVariantList &attachments)
{
    if (auto *c = controller())
        c->setEvidence(itemId, attachmentsFromValues(attachments));
}

// Empty for an unknown item, for an item that is not blocked and when no snapshot is held.
QString TaskDetailPageModel::blockedReasonOf(const QString &itemId) const
{
    if (!m_state.snapshot)
        return {};
    const auto item = m_state.snapshot->itemById(itemId);
    return item ? detailpage::blockedReason(*m_state.snapshot, *item).value_or(QString()) : QString();
}

void TaskDetailPageModel::blockedTap(const QString &itemId)
{
    const QString reason = blockedReasonOf(itemId);
    // An empty reason means there is nothing to explain, so the tap stays silent.
    if (!reason.isEmpty())
        toastError(QStringLiteral("ITEM_BLOCKED"), reason);
}

// ---- reloads ----

void TaskDetailPageModel::reload()
{
    runReload(0);
}

void TaskDetailPageModel::refreshSilently()
{
    runReload(1);
}

// Invalidates the provider itself, whereas reload and refreshSilently ask the controller it
// already has.
void TaskDetailPageModel::loadAnew()
{
    if (m_container && !m_taskId.isEmpty())
        m_container->invalidate(taskDetailProvider(m_taskId));
}

// 0 runs the plain reload, any other value the silent refresh. An exception from either ends as a
// toast.
QCoro::Task<> TaskDetailPageModel::runReload(int how)
{
    QPointer<TaskDetailController> c = controller();
    if (!c)
        co_return;
    try {
        if (how == 0)
            co_await c->reload();
        else
            co_await c->refreshSilently();
    } catch (...) {
        ActionFeedback::reportError(std::current_exception());
    }
}

// ---- the actions section ----

bool TaskDetailPageModel::clearUrgent()
{
    // runAction receives the busy flag that belongs to this action; clearing, voiding and deleting
    // each have their own.
    return runAction(m_clearingUrgent, this, &TaskDetailPageModel::runClearUrgent);
}

QCoro::Task<> TaskDetailPageModel::runClearUrgent()
{
    QPointer<TaskDetailController> c = controller();
    if (!c)
        co_return;
    // There is no catch here: a failure skips the success toast and leaves the coroutine toward
    // whoever awaits it. runVoid and runDelete work the same way.
    co_await c->updatePriority();
    OrvaneToast::success(QStringLiteral("已取消紧急，任务仍继续执行"));
}

bool TaskDetailPageModel::voidTask(const QString &reason)
{
    return runAction(m_voiding, this, &TaskDetailPageModel::runVoid, reason);
}

QCoro::Task<> TaskDetailPageModel::runVoid(QString reason)
{
    QPointer<TaskDetailController> c = controller();
    if (!c)
        co_return;
    const QString trimmed = reason.trimmed();
    // A blank reason is sent as none, so "   " becomes no reason and " duplicate " becomes
    // "duplicate".
    co_await c->cancel(trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed));
    OrvaneToast::success(QStringLiteral("任务已作废"));
}

bool TaskDetailPageModel::deleteTask()
{
    return runAction(m_deleting, this, &TaskDetailPageModel::runDelete);
}

// Deletes the task through the repository, then invalidates the lists and counts that included it
// and asks the page to close.
QCoro::Task<> TaskDetailPageModel::runDelete()
{
    QPointer<TaskDetailPageModel> self(this);
    const auto repo = repository();
    if (!repo || !m_state.snapshot)
        co_return;
    // Id and space are copied before the wait, because the model may follow another task or
    // receive a new state by the time the answer arrives.
    const QString taskId = m_taskId;
    const std::optional<QString> orvaneId = m_state.snapshot->orvaneId;
    (void)co_await repo->deleteTask(taskId);
    if (!self || !self->m_container)
        co_return;
    self->m_container->invalidate(taskListProvider);
    // The counts of the task's own space and those over all spaces both change. Without a space id
    // the two calls name the same provider.
    self->m_container->invalidate(taskOverviewProvider(orvaneId.value_or(kMyAllOrvanes)));
    self->m_container->invalidate(taskOverviewProvider(kMyAllOrvanes));
    // Comes last, since a listener may close the page and with it destroy this model.
    emit self->closeRequested();
}

// Starts at most one export at a time, and only while online; true means that it was started, not
// that it succeeded.
bool TaskDetailPageModel::exportAudit()
{
    if (m_exporting || !m_online)
        return false;
    // Set before the coroutine starts, since it runs at once up to its first wait. If it fails
    // there, without a repository for example, it calls auditDialogClosed, which needs the flag to
    // be set.
    m_exporting = true;
    emit changed();
    runExport();
    return true;
}

// Ends the exporting state. runExport calls it when it sent no auditExported; after that signal
// the flag stays set, and further exports are refused, until this is called from outside.
void TaskDetailPageModel::auditDialogClosed()
{
    if (!m_exporting)
        return;
    m_exporting = false;
    emit changed();
}

// Downloads the audit, offers it to the system's save step and falls back to writing a file where
// that step is unsupported. After each wait it checks that the model still exists before going on.
QCoro::Task<> TaskDetailPageModel::runExport()
{
    QPointer<TaskDetailPageModel> self(this);
    const auto repo = repository();
    const QString taskId = m_taskId;
    bool dialog = false;
    try {
        // Thrown inside the try block so that it takes the same path as a failed download: a
        // toast, then the end of the exporting state.
        if (!repo)
            throw ApiException(QStringLiteral("INTERNAL_ERROR"), QStringLiteral("任务资源不可用"));
        AuditExportDownload download = co_await repo->downloadAudit(taskId);
        if (!self)
            co_return;
        SystemExportResult saved = co_await SystemFileExport::saveBytes(download.bytes, download.fileName);
        if (!self)
            co_return;
        // Stays empty for a cancelled or failed save, which have already shown their own toast;
        // only a written file leads to auditExported.
        std::optional<AuditExportOutcome> outcome;
        switch (saved.status) {
        case SystemExportStatus::cancelled:
            OrvaneToast::show(QStringLiteral("已取消保存审计文件。"));
            break;
        case SystemExportStatus::failed:
            ActionFeedback::reportError(std::make_exception_ptr(
                ApiException(QStringLiteral("EXPORT_SAVE_FAILED"),
                             saved.message.value_or(QStringLiteral("系统保存失败，请重试。")))));
            break;
        case SystemExportStatus::saved:
            // The byte count is that of the download. The path is empty if the system reported a
            // save without naming one, and false marks that the fallback was not used.
            outcome = AuditExportOutcome{{saved.savedPath.value_or(QString()), download.bytes.size(), false},
                                         QStringLiteral("审计导出完成"),
                                         QStringLiteral("已保存任务审计记录（含修订与确认历史）。")};
            break;
        case SystemExportStatus::unsupported: {
            // The fallback's result brings its own path, size and flag, and these are passed on
            // unchanged.
            AuditExportResult written = co_await TaskRepository::writeAuditFallback(taskId, download);
            if (!self)
                co_return;
            outcome = AuditExportOutcome{written, QStringLiteral("审计已导出（兼容模式）"),
                                         QStringLiteral("已保存到应用导出目录 exports/。")};
            break;
        }
        }
        if (outcome) {
            dialog = true;
            emit self->auditExported(outcome->result.path, outcome->result.byteCount, outcome->result.usedFallback,
                                     outcome->title, outcome->subtitle);
        }
    } catch (const ApiException &) {
        // Failures of this kind are expected and only shown. Others, caught below, are also
        // logged, even if the model is gone.
        if (self)
            ActionFeedback::reportError(std::current_exception());
    } catch (...) {
        AppLogger::instance().error(QStringLiteral("审计导出未预期异常"),
                                    NetworkFailure::describe(std::current_exception()));
        if (self)
            ActionFeedback::reportError(std::current_exception());
    }
    // With a dialog announced the flag must stay set; in all other endings it is cleared here, or
    // the export could not be started again.
    if (self && !dialog)
        self->auditDialogClosed();
}

void TaskDetailPageModel::copyPath(const QString &path)
{
    if (auto *clipboard = QGuiApplication::clipboard())
        clipboard->setText(path);
    OrvaneToast::success(QStringLiteral("保存路径已复制"));
}

void TaskDetailPageModel::revealPath(const QString &path)
{
    runReveal(path);
}

QCoro::Task<> TaskDetailPageModel::runReveal(QString path)
{
    QPointer<TaskDetailPageModel> self(this);
    bool shown = false;
    try {
        shown = co_await SystemFileExport::revealInFinder(path);
    } catch (...) {
        // An exception counts as not shown, so both kinds of failure end in the same toast
        // advising to copy the path by hand.
        shown = false;
    }
    if (self && !shown)
        toastError(QStringLiteral("REVEAL_FAILED"), QStringLiteral("无法打开所在目录，请手动复制路径。"));
}

// Looks the space up in the list already held by the provider. The fixed name stands in when the
// task has no space, the list has no value yet or the id is not in it.
QString TaskDetailPageModel::shareSpaceName() const
{
    if (!m_container || !m_state.snapshot || !m_state.snapshot->orvaneId)
        return QStringLiteral("岚驿");
    const auto list = m_container->read(orvaneListProvider);
    if (const auto *value = list.valueOrNull())
        for (const OrvaneSummary &o : value->items)
            if (o.id == *m_state.snapshot->orvaneId)
                return o.name;
    return QStringLiteral("岚驿");
}

QString TaskDetailPageModel::playCompletionMoment() const
{
    return ticketMomentResultName(TicketMoment::play(true));
}

// Empty when the task belongs to no space or is not loaded.
QString TaskDetailPageModel::walletSpaceId() const
{
    if (!m_state.snapshot || !m_state.snapshot->orvaneId)
        return {};
    return *m_state.snapshot->orvaneId;
}

void TaskDetailPageModel::share()
{
    // canShare() is false without a snapshot, which guards the dereference below.
    if (!canShare())
        return;
    emit shareRequested(m_taskId, m_state.snapshot->orvaneId.value_or(QString()), shareSpaceName());
}

} // namespace orvane
