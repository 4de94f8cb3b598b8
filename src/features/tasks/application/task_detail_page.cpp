// The detail page's side of TaskDetailController: what the page shows of the
// detail state (grouped, each group signalled only when it changed), the item
// cards' state, and the page's actions.
#include "features/tasks/application/task_detail_controller.h"

#include "core/auth/auth_providers.h"
#include "core/connectivity/app_connectivity.h"
#include "core/errors/api_exception.h"
#include "core/errors/network_failure.h"
#include "core/logging/app_logger.h"
#include "core/media/system_file_export.h"
#include "core/realtime/realtime_providers.h"
#include "core/time/clock.h"
#include "core/time/orvane_time.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/tasks/api/task_repository.h"
#include "features/tasks/api/task_ticket_moments.h"
#include "features/tasks/application/task_detail_rules.h"
#include "features/tasks/application/task_item_card_controller.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <algorithm>

namespace orvane::tasks {

namespace {

using detailpage::ActionFlags;

// Calls count() and complete() once here, so the result holds plain values that signalChanges can
// compare with the header shown before.
DetailSectionHeader headerOf(const detailpage::SectionHeader &h)
{
    DetailSectionHeader out;
    out.name = h.name;
    out.count = h.count();
    out.complete = h.complete();
    out.note = h.note;
    out.total = h.total;
    return out;
}

// An empty key leaves a row unnamed; infoRows gives keys only to the creator and attachment expiry
// rows. Subtitle and tone matter only to rows that need more than a plain value.
QVariant infoRow(const QString &key, const QString &label, const QString &icon, const QString &value,
                 const QString &subtitle = QString(), DetailInfoRow::Tone tone = DetailInfoRow::Tone::plain)
{
    return QVariant::fromValue(DetailInfoRow{key, label, icon, value, subtitle, tone});
}

// Wraps the text in an ApiException so that page-made messages take the same reporting path as
// failures caught from the service.
void toastError(const QString &code, const QString &message)
{
    ActionFeedback::reportError(std::make_exception_ptr(ApiException(code, message)));
}

// No error gives an invalid QVariant, which is how a row or a finished revoke says that nothing
// went wrong.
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
    // An exception_ptr can't be inspected directly, so it is rethrown to recover its type. The
    // pointer must hold an exception, as it does when taken from current_exception() inside a
    // catch block.
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        // The explicit optional picks the overload above, so both overloads build the {code,
        // message} map in one place.
        return errorValue(std::optional<ApiException>(e));
    } catch (...) {
    }
    // Runs only for errors that are not ApiException. A failure the classifier recognises still
    // gets a code; the rest fall through to the map that carries a message alone.
    if (auto known = NetworkFailure::classifyKnownClientError(error))
        return errorValue(known);
    return QVariantMap{{QStringLiteral("message"), ActionFeedback::userMessage(error)}};
}

bool isCompleted(const TaskSnapshot &s)
{
    return s.executionStatus == ExecutionStatus::completed;
}

// The outcome of one audit export, for the result dialog.
struct AuditExportOutcome {
    AuditExportResult result;
    QString title;
    QString subtitle;
};

QVariantList purgedValues(const QList<PurgedAttachmentInfo> &purged)
{
    QVariantList out;
    for (const PurgedAttachmentInfo &p : purged)
        out.append(QVariantMap{{QStringLiteral("id"), p.id}, {QStringLiteral("fileName"), p.fileName}});
    return out;
}

} // namespace

// Rows are matched between two rebuilds by item id, so an item that stays in the task counts as
// the same row even when its contents changed.
KeyedListModel<DetailCardRow>::KeyOf TaskDetailController::detailCardKey()
{
    return [](const DetailCardRow &r) { return r.item.id; };
}

// Each role pairs the name a delegate uses with a reader on the row. The readers only unpack what
// rebuildRows computed, so a new role needs its field filled there too. lastError is already a
// QVariant and is returned as it is.
std::vector<KeyedListModel<DetailCardRow>::Role> TaskDetailController::detailCardRoles()
{
    return {{"itemId", [](const DetailCardRow &r) { return QVariant(r.item.id); }},
            {"card", [](const DetailCardRow &r) { return QVariant::fromValue<QObject *>(r.card.data()); }},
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
            {"stripAttachments", [](const DetailCardRow &r) { return QVariant::fromValue(r.stripAttachments); }},
            {"stripPurged", [](const DetailCardRow &r) { return QVariant(r.stripPurged); }},
            {"stripExpired", [](const DetailCardRow &r) { return QVariant(r.stripExpired); }},
            {"evidenceConfirmations", [](const DetailCardRow &r) { return QVariant(r.evidenceConfirmations); }},
            {"evidenceAttachments", [](const DetailCardRow &r) { return QVariant::fromValue(r.evidenceAttachments); }},
            {"staged", [](const DetailCardRow &r) { return QVariant::fromValue(r.staged); }}};
}

// ---- what the page follows ----

void TaskDetailController::followEnvironment(const Ref &ref)
{
    QPointer<TaskDetailController> self(this);
    // The value handed to the listener is ignored and both providers are read again, which lets
    // one generic callback serve a bool and a RealtimeStatus. The guard covers a notification that
    // comes after the controller is gone or unmounted.
    auto changed = [self](const auto &) {
        if (self && self->mounted()) {
            self->readEnvironment(self->ref());
            self->refreshPage();
        }
    };
    ref.listen(appConnectivityOnlineProvider, std::function<void(const bool &)>(changed));
    ref.listen(realtimeStatusProvider, std::function<void(const RealtimeStatus &)>(changed));
    // The first read only fills the members; no rows are rebuilt and no signal is sent from here.
    readEnvironment(ref);
}

// Copies the connection state into members, because evidence rules, the info rows and exportAudit
// read it later without going back to the providers. Call refreshPage afterwards for the page to
// notice a change.
void TaskDetailController::readEnvironment(const Ref &ref)
{
    m_online = ref.read(appConnectivityOnlineProvider);
    const RealtimeStatus status = ref.read(realtimeStatusProvider);
    m_realtimeConnected = status.isConnected();
    m_realtimeLabel = status.label();
}

// Brings the page in line with the current state in a fixed order: completion check, rows, group
// signals, then the completion moment, so its handlers find rows and values already up to date.
void TaskDetailController::refreshPage()
{
    if (m_disposed)
        return;
    const TaskDetailState &s = current();
    // Uses the flag left by the previous refresh, so it must be read before the next line
    // overwrites it. A live running task sets the flag; the next refresh showing it completed
    // gives moment = true and clears the flag, so a further refresh of the completed task gives
    // false.
    const bool moment = m_liveBeforeCompletion && s.snapshot && isCompleted(*s.snapshot);
    // Cached snapshots don't arm the flag. A task shown as running from the cache and then
    // reported completed by the service therefore causes no completion moment.
    m_liveBeforeCompletion = s.snapshot && !s.fromCache && !isCompleted(*s.snapshot);
    rebuildRows();
    signalChanges();
    if (moment)
        emit completionMoment();
}

// Collects the getters into four groups and compares each with the copy last signalled. A property
// that belongs to a group but is not collected here can change without its signal, so add new ones
// to the matching struct as well.
void TaskDetailController::signalChanges()
{
    LoadValues load;
    load.hasSnapshot = hasSnapshot();
    load.awaitingTask = awaitingTask();
    load.failed = failed();
    load.syncing = syncing();
    load.fromCache = fromCache();
    load.errorMessage = errorMessage();
    load.errorDetail = errorDetail();
    load.softBanner = softBanner();
    load.remoteError = remoteError();
    if (!(load == m_shownLoad)) {
        // The stored copy is replaced before the signal goes out, so a handler that leads back
        // here compares with the new values and doesn't signal the same change again.
        m_shownLoad = std::move(load);
        emit loadChanged();
    }

    ContentValues content;
    content.title = title();
    content.description = description();
    content.cancelled = cancelled();
    content.cancelledText = cancelledText();
    content.completed = completed();
    content.completedText = completedText();
    content.statusText = statusText();
    content.statusRole = statusRole();
    content.urgent = urgent();
    content.fromBlueprint = fromBlueprint();
    content.assigneeNames = assigneeNames();
    content.stations = stations();
    content.hasPreconditions = hasPreconditions();
    content.hasFinal = hasFinal();
    content.preconditionHeader = preconditionHeader();
    content.actionHeader = actionHeader();
    content.finalHeader = finalHeader();
    content.canShare = canShare();
    content.canEdit = canEdit();
    if (!(content == m_shownContent)) {
        m_shownContent = std::move(content);
        emit contentChanged();
    }

    // The rows include the realtime line and an expiry text worked out from the clock, so a
    // connection change can alter this group while the snapshot stays the same. The passing of
    // time shows only at the next refresh.
    if (QVariantList info = infoRows(); info != m_shownInfo) {
        m_shownInfo = std::move(info);
        emit infoChanged();
    }

    // Holds the user id and the online flag beside the section flags, so going offline signals
    // this group even when no section appears or disappears.
    PermissionValues permissions;
    permissions.myUserId = myUserId();
    permissions.online = online();
    permissions.showActions = showActions();
    permissions.showExport = showExport();
    permissions.showClearUrgent = showClearUrgent();
    permissions.showVoid = showVoid();
    permissions.showDelete = showDelete();
    if (!(permissions == m_shownPermissions)) {
        m_shownPermissions = std::move(permissions);
        emit permissionsChanged();
    }
}

// Looks up without creating and returns null for an unknown id. Use it where a missing card is a
// normal result, such as a revoke that ends after its item left the task.
TaskItemCardController *TaskDetailController::cardOf(const QString &itemId) const
{
    const auto it = m_cards.find(itemId);
    return it == m_cards.end() ? nullptr : it->second;
}

// Returns the existing card or creates one. The controller is its QObject parent, and m_cards
// keeps it across rebuilds so that its state and connections survive. A new card is not started
// here; rebuildRows does that once it has been filled.
TaskItemCardController *TaskDetailController::cardFor(const QString &itemId)
{
    if (auto *card = cardOf(itemId))
        return card;
    auto *card = new TaskItemCardController(this);
    m_cards.emplace(itemId, card);
    connect(card, &TaskItemCardController::pressStartRequested, this, [this, itemId] { pressStart(itemId); });
    connect(card, &TaskItemCardController::pressCancelRequested, this, [this, itemId] { pressCancel(itemId); });
    connect(card, &TaskItemCardController::submitRequested, this, [this, itemId] { submit(itemId); });
    connect(card, &TaskItemCardController::blockedTapRequested, this, [this, itemId] { blockedTap(itemId); });
    // The card's generation number travels with the request and comes back through settleRevoke,
    // which ties the result to the attempt that asked for it.
    connect(card, &TaskItemCardController::revokeRequested, this, [this, itemId](int generation) {
        spawnDetached(this, runRevoke(itemId, generation), "revoke confirmation");
    });
    return card;
}

// Turns the snapshot, the confirm machines and the staged evidence into three row lists, and
// pushes the same facts into each item's card. Without a snapshot all three lists become empty and
// every card is dropped.
void TaskDetailController::rebuildRows()
{
    std::vector<DetailCardRow> pre, act, fin;
    const TaskDetailState &state = current();
    // Starts as a copy of all the cards and loses each one whose item is still present. With cards
    // A, B, C and items A, C, D, only B is left for removal, while D gets a new card.
    std::map<QString, TaskItemCardController *> gone = m_cards;
    if (state.snapshot) {
        const TaskSnapshot &s = *state.snapshot;
        const auto next = detailpage::nextActionableItemId(s);
        const auto final = s.finalConfirmation();
        for (const TaskItemView &item : s.items) {
            DetailCardRow row;
            row.item = item;
            const auto machine = state.machineFor(item.id);
            // An item without a machine has no confirmation under way, so it counts as idle and
            // its lastError stays an invalid value.
            const ConfirmPhase phase = machine ? machine->phase() : ConfirmPhase::idle;
            row.phase = confirmPhaseName(phase);
            if (machine)
                row.lastError = errorValue(machine->error());
            row.blockedReason = detailpage::blockedReason(s, item).value_or(QString());
            row.dependencyNote = detailpage::dependencyNote(s, item).value_or(QString());
            row.isNext = next && *next == item.id;
            row.isFinal = final && final->id == item.id;
            // Sealed either by the snapshot or by the item's own machine. A done item that still
            // waits for this user's cosign stays open; an authoritativeConfirmed phase seals the
            // item even if the snapshot doesn't show it as done yet.
            row.sealed = (item.isDone() && !item.awaitingMyCosign()) || phase == ConfirmPhase::authoritativeConfirmed;
            const QList<AttachmentMeta> staged = state.evidenceFor(item.id);
            row.stagedCount = int(staged.size());
            row.evidenceCanAdd = detailpage::evidenceCanAdd(s, item, m_online);
            row.evidenceShown = detailpage::evidenceShown(s, item, staged, m_online);
            QStringList names;
            for (const ConfirmationView &c : item.activeConfirmations)
                names.append(c.displayName);
            row.confirmedBy = names.join(QStringLiteral("、"));
            row.scope = s.orvaneId.value_or(QString());
            // The strip shows the files attached to the item's content, not the evidence of its
            // confirmations. It needs a space id as well as at least one attachment id.
            if (s.orvaneId && !item.content.attachments.isEmpty()) {
                const QStringList &ids = item.content.attachments;
                const QList<AttachmentMeta> known = s.attachmentsFor(ids);
                const QList<PurgedAttachmentInfo> purged = s.purgedAttachmentsFor(ids);
                row.stripShown = true;
                row.stripAttachments = attachments::AttachmentList::of(known);
                row.stripPurged = purgedValues(purged);
                // Ids that are neither known nor purged count as expired: 5 ids with 3 known and 1
                // purged give 1. The clamp keeps the count between 0 and the number of ids, should
                // an id turn up in both lists.
                row.stripExpired = std::clamp(int(ids.size() - known.size() - purged.size()), 0, int(ids.size()));
            }
            // Filled only when the evidence area shows; otherwise these fields keep their defaults
            // and the lookups are skipped.
            if (row.evidenceShown) {
                QStringList named;
                for (const ConfirmationView &c : item.activeConfirmations) {
                    row.evidenceConfirmations.append(QVariantMap{{QStringLiteral("displayName"), c.displayName},
                                                                 {QStringLiteral("attachmentIds"), c.attachmentIds}});
                    // Gathers the ids of all active confirmations so that their attachments are
                    // resolved in a single lookup, while each confirmation above keeps its own id
                    // list.
                    named.append(c.attachmentIds);
                }
                row.evidenceAttachments = attachments::AttachmentList::of(s.attachmentsFor(named));
                row.staged = attachments::AttachmentList::of(staged);
            }

            // The item's card state follows the row.
            gone.erase(item.id);
            // Must be asked before cardFor, which creates the missing card and would make every
            // card look old.
            const bool fresh = cardOf(item.id) == nullptr;
            TaskItemCardController *card = cardFor(item.id);
            card->setMyUserId(myUserId());
            card->setItemView(item);
            card->setPhase(phase);
            card->setLastErrorException(machine ? machine->error() : std::nullopt);
            card->setBlockedReason(row.blockedReason);
            card->setDependencyNote(row.dependencyNote);
            card->setIsNext(row.isNext);
            card->setIsFinal(row.isFinal);
            // Runs after the setters above, so a new card starts with its item, phase and flags in
            // place. Cards kept from an earlier rebuild are only updated, not started again.
            if (fresh)
                card->start();
            row.card = card;

            // The final test comes first, so the item chosen by finalConfirmation lands only in
            // the final list, whatever its kind. An item that matches none of the three branches
            // gets no row.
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
    // The cards of items that left the task go once their rows have.
    for (const auto &[id, card] : gone) {
        // The loop walks the copy, so erasing from m_cards doesn't disturb it, and id still refers
        // to a live key. deleteLater puts off the destruction to the event loop, so a signal
        // handler of that card still on the stack can finish.
        m_cards.erase(id);
        card->deleteLater();
    }
}

// ---- what the page shows ----

QString TaskDetailController::errorMessage() const
{
    return failed() ? detailpage::errorLines(current().snapshotError).message : QString();
}

QString TaskDetailController::errorDetail() const
{
    return failed() ? detailpage::errorLines(current().snapshotError).detail : QString();
}

QString TaskDetailController::softBanner() const
{
    // Needs both a snapshot to show and a remote error, so the banner accompanies content that is
    // on the page rather than standing in for it.
    const TaskDetailState &s = current();
    return s.snapshot && s.remoteError ? detailpage::softBannerText(s.remoteError) : QString();
}

bool TaskDetailController::cancelled() const
{
    const auto &s = current().snapshot;
    return s && s->isCancelled();
}

QString TaskDetailController::cancelledText() const
{
    // cancelled() is true only with a snapshot, which makes the dereference valid; completedText
    // relies on completed() in the same way.
    return cancelled() ? detailpage::cancelledBannerText(*current().snapshot) : QString();
}

bool TaskDetailController::completed() const
{
    const auto &s = current().snapshot;
    return s && s->executionStatus == ExecutionStatus::completed;
}

QString TaskDetailController::completedText() const
{
    return completed() ? detailpage::completedBannerText(*current().snapshot) : QString();
}

QString TaskDetailController::description() const
{
    const auto &s = current().snapshot;
    // A description of nothing but whitespace counts as none. Any other text is returned
    // untrimmed, with its own spacing and line breaks.
    if (!s || s->description.trimmed().isEmpty())
        return {};
    return s->description;
}

QString TaskDetailController::statusText() const
{
    const auto &s = current().snapshot;
    return s ? detailpage::statusTag(*s).text : QString();
}

TaskDetailController::StatusRole TaskDetailController::statusRole() const
{
    const auto &s = current().snapshot;
    // Converts by number, so StatusRole and DetailStatusTone must keep matching values: reordering
    // one alone would change the roles shown. Without a snapshot the role is muted.
    return StatusRole(int(s ? detailpage::statusTag(*s).role : DetailStatusTone::muted));
}

bool TaskDetailController::urgent() const
{
    const auto &s = current().snapshot;
    return s && detailpage::showsUrgentTag(*s);
}

bool TaskDetailController::fromBlueprint() const
{
    const auto &s = current().snapshot;
    return s && s->sourceBlueprint.has_value();
}

QStringList TaskDetailController::assigneeNames() const
{
    QStringList names;
    if (const auto &s = current().snapshot)
        for (const AssigneeView &a : s->assignees)
            names.append(a.displayName);
    return names;
}

namespace {

DetailStation::State stationStateOf(detailpage::StationState state)
{
    // There is no default branch, so a compiler can warn when a new state is added. A value that
    // no case returns for ends up as locked.
    switch (state) {
    case detailpage::StationState::done:
        return DetailStation::State::done;
    case detailpage::StationState::current:
        return DetailStation::State::current;
    case detailpage::StationState::locked:
        break;
    }
    return DetailStation::State::locked;
}

} // namespace

QVariantList TaskDetailController::stations() const
{
    QVariantList out;
    const auto &s = current().snapshot;
    if (!s)
        return out;
    // The enum is translated because the page gets its own DetailStation type, and the accessible
    // name is worked out now so that it travels as plain text.
    for (const detailpage::Station &st : detailpage::gateStations(*s))
        out.append(
            QVariant::fromValue(DetailStation{st.name, st.status, stationStateOf(st.state), st.accessibleName()}));
    return out;
}

bool TaskDetailController::hasPreconditions() const
{
    const auto &s = current().snapshot;
    return s && !s->preconditions().isEmpty();
}

bool TaskDetailController::hasFinal() const
{
    const auto &s = current().snapshot;
    return s && s->finalConfirmation().has_value();
}

DetailSectionHeader TaskDetailController::preconditionHeader() const
{
    const auto &s = current().snapshot;
    return s ? headerOf(detailpage::preconditionHeader(*s)) : DetailSectionHeader();
}

DetailSectionHeader TaskDetailController::actionHeader() const
{
    const auto &s = current().snapshot;
    return s ? headerOf(detailpage::actionHeader(*s)) : DetailSectionHeader();
}

DetailSectionHeader TaskDetailController::finalHeader() const
{
    const auto &s = current().snapshot;
    return s ? headerOf(detailpage::finalHeader(*s)) : DetailSectionHeader();
}

// Builds the rows in display order. The creator and the attachment expiry appear only when the
// snapshot has them; the realtime row closes every list that has a snapshot.
QVariantList TaskDetailController::infoRows() const
{
    QVariantList rows;
    if (!current().snapshot)
        return rows;
    const TaskSnapshot &s = *current().snapshot;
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
        // The current time comes from the shared Clock and is cut to microseconds to fit the
        // rule's argument. The rule returns both the value and the subtitle, so the two texts rest
        // on the same instant.
        const auto lines = detailpage::attachmentsExpiry(
            *s.attachmentsExpireAt, std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now()));
        rows.append(infoRow(QStringLiteral("detail-attachments-expiry"), QStringLiteral("附件"), QStringLiteral("info"),
                            lines.value, lines.subtitle));
    }
    // The status label is shown only while disconnected; a working connection has a fixed text and
    // the success tone.
    rows.append(m_realtimeConnected ? infoRow(QString(), QStringLiteral("实时同步"), QStringLiteral("check"),
                                              QStringLiteral("已连接"), QString(), DetailInfoRow::Tone::success)
                                    : infoRow(QString(), QStringLiteral("实时同步"), QStringLiteral("blocked"),
                                              m_realtimeLabel, QString(), DetailInfoRow::Tone::warning));
    return rows;
}

bool TaskDetailController::canShare() const
{
    const auto &s = current().snapshot;
    return s && detailpage::canShare(*s);
}

bool TaskDetailController::canEdit() const
{
    const auto &s = current().snapshot;
    return s && detailpage::canEdit(*s);
}

namespace {

// The single source for the show… getters below. Without a snapshot they read a default
// ActionFlags, so each getter needs no check of its own.
ActionFlags flagsOf(const TaskDetailState &state, const QString &userId)
{
    return state.snapshot ? detailpage::actionFlags(*state.snapshot, userId) : ActionFlags();
}

} // namespace

bool TaskDetailController::showActions() const
{
    return flagsOf(current(), myUserId()).any();
}

bool TaskDetailController::showExport() const
{
    // Export follows the manager flag, while voiding below follows the creator flag, so the two
    // can differ for the same user.
    return flagsOf(current(), myUserId()).manager;
}

bool TaskDetailController::showClearUrgent() const
{
    return flagsOf(current(), myUserId()).clearUrgent;
}

bool TaskDetailController::showVoid() const
{
    return flagsOf(current(), myUserId()).creator;
}

bool TaskDetailController::showDelete() const
{
    return flagsOf(current(), myUserId()).deletable;
}

// ---- the item cards ----

void TaskDetailController::stageEvidence(const QString &itemId, const attachments::AttachmentList &attachments)
{
    setEvidence(itemId, attachments.records());
}

void TaskDetailController::submit(const QString &itemId)
{
    // A service failure lands on the item's machine; anything else is reported.
    spawnDetached(this, submitConfirmation(itemId), "confirm item", DetachedFailure::Report);
}

void TaskDetailController::revoke(const QString &itemId)
{
    // Generation 0 means that no card started this revoke: settleRevoke is skipped and the outcome
    // is told through revokeFinished alone.
    spawnDetached(this, runRevoke(itemId, 0), "revoke confirmation");
}

// generation: the card's revoke attempt to settle (0 for none).
QCoro::Task<> TaskDetailController::runRevoke(QString itemId, int generation)
{
    // The controller can be destroyed while the request is under way, so this pointer is checked
    // before each later use. itemId is a by-value parameter for the same reason: the coroutine
    // keeps its own copy.
    QPointer<TaskDetailController> self(this);
    QVariant failure;
    try {
        (void)co_await revokeOwn(itemId);
    } catch (...) {
        // Taken inside the catch block, where current_exception() still refers to this failure.
        // The error ends here, so the code below runs after success and failure alike.
        failure = errorValue(std::current_exception());
        if (self)
            ActionFeedback::reportError(std::current_exception());
    }
    if (!self)
        co_return;
    // The card may have been removed by a rebuild during the wait. cardOf returns null then, where
    // cardFor would create a card for an item that left.
    if (generation != 0)
        if (TaskItemCardController *card = self->cardOf(itemId))
            card->settleRevoke(generation, failure);
    // Sent after the card has settled. An invalid failure value means that the revoke succeeded.
    emit self->revokeFinished(itemId, failure);
}

QString TaskDetailController::blockedReasonOf(const QString &itemId) const
{
    const auto &s = current().snapshot;
    if (!s)
        return {};
    const auto item = s->itemById(itemId);
    // Both an unknown item and one that is not blocked give an empty string, so callers can't tell
    // the two apart.
    return item ? detailpage::blockedReason(*s, *item).value_or(QString()) : QString();
}

void TaskDetailController::blockedTap(const QString &itemId)
{
    // The reason is worked out again at the tap. If the item has been unblocked or has left the
    // task since, no toast appears.
    const QString reason = blockedReasonOf(itemId);
    if (!reason.isEmpty())
        toastError(QStringLiteral("ITEM_BLOCKED"), reason);
}

// ---- reloads ----

void TaskDetailController::reloadLoudly()
{
    spawnDetached(this, reload(), "reload task", DetachedFailure::Report);
}

void TaskDetailController::refreshQuietly()
{
    spawnDetached(this, refreshSilently(), "refresh task", DetachedFailure::Report);
}

void TaskDetailController::loadAnew()
{
    // ref() is used only while mounted. This invalidates the controller's own provider instead of
    // starting a fetch here, unlike the two reloads above.
    if (mounted())
        ref().invalidateSelf();
}

// ---- the actions section ----

bool TaskDetailController::clearUrgent()
{
    // Each action hands runAction its own flag, so clearing urgency, voiding and deleting are
    // tracked separately.
    return runAction(m_clearingUrgent, this, &TaskDetailController::runClearUrgent);
}

QCoro::Task<> TaskDetailController::runClearUrgent()
{
    co_await updatePriority();
}

bool TaskDetailController::voidTask(const QString &reason)
{
    return runAction(m_voiding, this, &TaskDetailController::runVoid, reason);
}

QCoro::Task<> TaskDetailController::runVoid(QString reason)
{
    const QString trimmed = reason.trimmed();
    // A blank reason is sent as no reason at all: "  " becomes nullopt, while " duplicate "
    // becomes "duplicate".
    co_await cancel(trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed));
}

bool TaskDetailController::deleteTask()
{
    return runAction(m_deleting, this, &TaskDetailController::runDelete);
}

QCoro::Task<> TaskDetailController::runDelete()
{
    QPointer<TaskDetailController> self(this);
    // The repository and the task id are copied to locals before the wait, so the request doesn't
    // depend on members that may change or vanish meanwhile.
    const auto repo = m_repository;
    if (!repo || !current().snapshot)
        co_return;
    const QString taskId = m_taskId;
    (void)co_await repo->deleteTask(taskId);
    if (!self || !self->mounted())
        co_return;
    // Reached only when the delete succeeded, since a failure leaves the coroutine by exception
    // and the page stays open. The lists are invalidated before the page is asked to close.
    self->invalidateLists();
    emit self->closeRequested();
}

// Refuses to start while an export is busy or the app is offline. The busy state outlasts the
// coroutine: after a written file it holds until auditDialogClosed is called for the result
// dialog.
bool TaskDetailController::exportAudit()
{
    if (m_exporting || !m_online)
        return false;
    // Set before the coroutine is spawned, because an export that ends without suspending clears
    // the flag again through auditDialogClosed. Setting it afterwards would leave the page busy.
    m_exporting = true;
    emit exportingChanged();
    spawnDetached(this, runExport(), "export audit");
    return true;
}

void TaskDetailController::auditDialogClosed()
{
    // Makes a second call harmless, so the dialog and runExport can both end the export without
    // sending an extra signal.
    if (!m_exporting)
        return;
    m_exporting = false;
    emit exportingChanged();
}

QCoro::Task<> TaskDetailController::runExport()
{
    QPointer<TaskDetailController> self(this);
    const auto repo = m_repository;
    const QString taskId = m_taskId;
    // Records whether a result dialog was requested, which decides who clears the busy state at
    // the end.
    bool dialog = false;
    try {
        // Thrown inside the try block, so a missing repository is reported and clears the busy
        // state just as a failed download does.
        if (!repo)
            throw ApiException(QStringLiteral("INTERNAL_ERROR"), QStringLiteral("任务资源不可用"));
        AuditExportDownload download = co_await repo->downloadAudit(taskId);
        if (!self)
            co_return;
        SystemExportResult saved = co_await SystemFileExport::saveBytes(download.bytes, download.fileName);
        if (!self)
            co_return;
        std::optional<AuditExportOutcome> outcome;
        switch (saved.status) {
        // Cancelling is the user's choice, so it gets a plain toast instead of an error. No
        // outcome is set and the export ends at once.
        case SystemExportStatus::cancelled:
            OrvaneToast::show(QStringLiteral("已取消保存审计文件。"));
            break;
        case SystemExportStatus::failed:
            ActionFeedback::reportError(std::make_exception_ptr(
                ApiException(QStringLiteral("EXPORT_SAVE_FAILED"),
                             saved.message.value_or(QStringLiteral("系统保存失败，请重试。")))));
            break;
        case SystemExportStatus::saved:
            outcome = AuditExportOutcome{{saved.savedPath.value_or(QString()), download.bytes.size(), false},
                                         QStringLiteral("审计导出完成"),
                                         QStringLiteral("已保存任务审计记录（含修订与确认历史）。")};
            break;
        // Without a system save dialog, the bytes already downloaded are written by the
        // repository's fallback. The path and size in the result dialog then come from that write.
        case SystemExportStatus::unsupported: {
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
        if (self)
            ActionFeedback::reportError(std::current_exception());
    } catch (...) {
        // Errors other than ApiException are logged with a description before they are reported.
        // The log line doesn't need the controller, so it is written even when the page has gone.
        AppLogger::instance().error(QStringLiteral("审计导出未预期异常"),
                                    NetworkFailure::describe(std::current_exception()));
        if (self)
            ActionFeedback::reportError(std::current_exception());
    }
    // With no dialog to close, the busy state is cleared here. A cancelled save frees the export
    // button now; a saved file frees it only when the dialog closes.
    if (self && !dialog)
        self->auditDialogClosed();
}

void TaskDetailController::copyPath(const QString &path)
{
    if (auto *clipboard = QGuiApplication::clipboard())
        clipboard->setText(path);
}

void TaskDetailController::revealPath(const QString &path)
{
    spawnDetached(this, runReveal(path), "reveal export");
}

QCoro::Task<> TaskDetailController::runReveal(QString path)
{
    QPointer<TaskDetailController> self(this);
    bool shown = false;
    // A thrown error and a plain false mean the same to the user, so both end in the one toast
    // that suggests copying the path.
    try {
        shown = co_await SystemFileExport::revealInFinder(path);
    } catch (...) {
        shown = false;
    }
    if (self && !shown)
        toastError(QStringLiteral("REVEAL_FAILED"), QStringLiteral("无法打开所在目录，请手动复制路径。"));
}

// Looks up the name in the space list as it stands now, without waiting for a load. A missing
// snapshot, a task without a space, a list with no value yet and an id not in the list all give
// the default name.
QString TaskDetailController::shareSpaceName() const
{
    const auto &s = current().snapshot;
    if (!s || !s->orvaneId || !mounted())
        return QStringLiteral("岚驿");
    const auto list = ref().read(orvaneListProvider);
    if (const auto *value = list.valueOrNull())
        for (const OrvaneSummary &o : value->items)
            if (o.id == *s->orvaneId)
                return o.name;
    return QStringLiteral("岚驿");
}

void TaskDetailController::playCompletionMoment(QQuickItem *context)
{
    // The item is handed over as a QPointer because it may be destroyed while the scene is being
    // prepared or played.
    spawnDetached(this, runCompletionMoment(QPointer<QQuickItem>(context)), "completion moment");
}

QCoro::Task<> TaskDetailController::runCompletionMoment(QPointer<QQuickItem> context)
{
    const QPointer<TaskDetailController> self(this);
    const auto &s = current().snapshot;
    if (!s || !mounted()) {
        // The page still gets its answer when nothing can be played, so whatever waits for
        // completionMomentEnded isn't left hanging.
        emit completionMomentEnded(CompletionScene::NotPlayed);
        co_return;
    }
    // A copy, since s refers into the current state, which a refresh may replace while the scene
    // plays.
    const TaskSnapshot snapshot = *s;
    const std::shared_ptr<TaskTicketMoments> moments = ref().read(taskTicketMomentsProvider);
    TicketMomentResult result = TicketMomentResult::notPlayed;
    try {
        // Starting the scene and waiting for it both sit in the try block, so a failure at either
        // point counts as not played.
        auto playing = moments->play(context, snapshot, TicketMomentKind::receipt, std::nullopt);
        result = co_await playing;
    } catch (...) {
        // A scene that failed to show leaves the page its confetti.
        result = TicketMomentResult::notPlayed;
    }
    if (!self)
        co_return;
    switch (result) {
    case TicketMomentResult::finished:
        emit completionMomentEnded(CompletionScene::Finished);
        break;
    case TicketMomentResult::skipped:
        emit completionMomentEnded(CompletionScene::Skipped);
        break;
    case TicketMomentResult::notPlayed:
        emit completionMomentEnded(CompletionScene::NotPlayed);
        break;
    }
}

QString TaskDetailController::walletSpaceId() const
{
    const auto &s = current().snapshot;
    if (!s || !s->orvaneId)
        return {};
    return *s->orvaneId;
}

void TaskDetailController::share()
{
    // canShare() is true only with a snapshot, so the snapshot can be dereferenced below. A task
    // without a space sends an empty id together with the default space name.
    if (!canShare())
        return;
    emit shareRequested(m_taskId, current().snapshot->orvaneId.value_or(QString()), shareSpaceName());
}

} // namespace orvane::tasks
