/*
 * Holds the form of a page that publishes a task to a space, sends one to friends, or creates and
 * edits a recurring schedule. Setters write into m_form, and publish() then rebuilds the rows and
 * signals the property groups that changed. Blueprints and schedules are loaded into the same
 * form, after which takeBaseline() records the result as the starting point. submit() checks the
 * form and hands it to publishTask() or saveSchedule(). The coroutines hold the page by QPointer
 * and look at it again after a wait, since it may have closed.
 */
#include "features/tasks/application/create/create_task_controller.h"

#include "core/errors/api_exception.h"
#include "core/json/json_write.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/tasks/api/blueprint_repository.h"
#include "features/tasks/api/schedule_repository.h"
#include "features/tasks/api/schedule_texts.h"
#include "features/tasks/api/task_list_controller.h"
#include "features/tasks/api/task_repository.h"
#include "features/tasks/api/task_ticket_moments.h"
#include "features/tasks/application/task_overview_controllers.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QUuid>
#include <boost/json.hpp>
#include <utility>

namespace orvane {

namespace {

// Copies a fetched blueprint into the form's own shape. The order of the items is kept, because
// publish() numbers the preview rows by it.
DraftBlueprint draftBlueprintOf(const BlueprintView &view)
{
    DraftBlueprint bp;
    bp.id = view.id;
    bp.title = view.title;
    bp.description = view.description;
    bp.currentVersion = view.currentVersion;
    for (const BlueprintItem &item : view.items) {
        DraftBlueprint::Item i;
        i.kind = item.kind;
        // A title of blanks counts as none and stays unset; any other is taken as it is,
        // untrimmed.
        if (item.content.title && !item.content.title->trimmed().isEmpty())
            i.title = item.content.title;
        i.text = item.content.text;
        bp.items.append(i);
    }
    return bp;
}

// A request body as text: attempts that would send the same text share one key.
QString jsonText(const boost::json::object &body)
{
    return QString::fromStdString(boost::json::serialize(body));
}

} // namespace

CreateTaskController::CreateTaskController()
    : m_blueprintRows([](const PreviewRow &r) { return r.rowId; },
                      {{"rowId", [](const PreviewRow &r) { return QVariant(r.rowId); }},
                       {"header", [](const PreviewRow &r) { return QVariant(r.header); }},
                       {"title", [](const PreviewRow &r) { return QVariant(r.title); }},
                       {"text", [](const PreviewRow &r) { return QVariant(r.text); }},
                       {"count", [](const PreviewRow &r) { return QVariant(r.count); }}}),
      m_blueprintPicker([this]() -> std::shared_ptr<BlueprintRepository> {
          // Evaluated when a listing starts, not here. Before the controller is mounted it gives
          // no repository, and the picker then fails with UNSUPPORTED.
          return mounted() ? ref().read(blueprintRepositoryProvider) : nullptr;
      })
{
    connect(&m_picker, &AssigneePickerState::accepted, this, [this](const QStringList &ids) {
        m_form.setAssignees(ids);
        m_edited = true;
        publish();
    });
    connect(&m_dependencySheet, &DependencySheetState::applied, this,
            [this](const QString &key, const QStringList &ids) {
                // Only a change that the form accepts counts as an edit.
                if (m_form.setDependencies(key, IdSet(ids))) {
                    m_edited = true;
                    publish();
                }
            });
    // The section's switch, rule and "启用" value are part of the form.
    connect(&m_recurrence, &schedules::RecurrenceSectionController::settingsChanged, this, [this] {
        m_form.recurring = recurring();
        m_form.scheduleEnabled = m_recurrence.scheduleEnabled();
        m_edited = true;
        publish();
    });
    // Has to come after the connection above, through which setupRecurrence() passes its values
    // on. The baseline is taken last, so that an untouched form equals it.
    setupRecurrence(schedules::defaultScheduleRule(), false, true);
    takeBaseline();
    publish();
}

QCoro::Task<quint64> CreateTaskController::build(Ref ref, QString formKey)
{
    // "<space id>|<form>": an empty space id is a task sent to friends.
    const QString orvaneId = formKey.section(QLatin1Char('|'), 0, 0);
    m_orvaneId = orvaneId;
    if (orvaneId.isEmpty()) {
        // Friends come from the social data, which this client does not load yet.
        m_membersLoading = false;
    } else {
        // The listener may be called long after build() has returned, so it holds the page weakly.
        QPointer<CreateTaskController> self(this);
        ref.listen(
            orvaneDetailProvider(orvaneId),
            [self](const AsyncValue<OrvaneDetailValue> &value) {
                if (!self)
                    return;
                // While there is neither a value nor an error, everything stays as it was. An
                // error keeps the members loaded earlier and only adds its message.
                if (value.hasValue()) {
                    self->m_role = value.value().detail.myRole;
                    self->m_members = value.value().detail.members;
                    self->m_membersError.clear();
                    self->m_membersLoading = false;
                } else if (value.hasError()) {
                    self->m_membersError = ActionFeedback::userMessage(value.error());
                    self->m_membersLoading = false;
                }
                self->publish();
            },
            true);
    }
    // The constructor set the section up without a space id. Now that the id is known it is done
    // again, with the section's present rule, switch and enabled value passed back in so that none
    // is lost.
    setupRecurrence(m_recurrence.rule(), m_recurrence.recurring(), m_recurrence.scheduleEnabled());
    // A second build() keeps the repository that is already attached.
    if (!m_recurrence.attached())
        m_recurrence.attach(ref.read(scheduleRepositoryProvider));
    takeBaseline();
    publish();
    // A new number for each build, so the notifier's value differs from the one before.
    co_return ++m_revision;
}

void CreateTaskController::setTitle(const QString &title)
{
    // A field that writes back the text it was just given must not mark the page as edited, since
    // that would shut out preselect() and startRecurring().
    if (title == m_form.title)
        return;
    m_form.title = title;
    m_edited = true;
    publish();
}

void CreateTaskController::setDescription(const QString &description)
{
    if (description == m_form.description)
        return;
    m_form.description = description;
    m_edited = true;
    publish();
}

void CreateTaskController::setUrgent(bool urgent)
{
    m_form.priority = urgent ? TaskPriority::urgent : TaskPriority::normal;
    m_edited = true;
    publish();
}

void CreateTaskController::setPrivateTask(bool on)
{
    m_form.privateTask = on;
    publish();
}

void CreateTaskController::setAllowOthersEdit(bool on)
{
    m_form.allowOthersEdit = on;
    m_edited = true;
    publish();
}

QString CreateTaskController::assigneeValue() const
{
    return m_form.assigneeIds.isEmpty() ? QStringLiteral("暂不指派")
                                        : QStringLiteral("%1 人").arg(m_form.assigneeIds.size());
}

// Names follow the order of the member list, not the order of choosing. An assignee who is not
// among the loaded members has no name here, so assigneeValue() may count more people than are
// named.
QString CreateTaskController::assigneeNames() const
{
    QStringList names;
    for (const OrvaneMember &m : m_members) {
        if (m_form.assigneeIds.contains(m.userId))
            names.append(m.displayName);
    }
    return names.join(QStringLiteral("、"));
}

QString CreateTaskController::blueprintHeading() const
{
    return m_form.blueprint ? QStringLiteral("来自蓝图「%1」").arg(m_form.blueprint->title) : QString();
}

QString CreateTaskController::blueprintVersionLabel() const
{
    return m_form.blueprint ? QStringLiteral("第 %1 版").arg(m_form.blueprint->currentVersion) : QString();
}

// Adds assignees the page was opened with, as long as the user has not edited anything. They
// become part of the baseline and do not set m_edited, so closing the page untouched loses nothing
// of the user's.
void CreateTaskController::preselect(const QVariant &chosen)
{
    const QStringList userIds = chosen.toStringList();
    if (m_edited || userIds.isEmpty())
        return;
    QStringList ids = m_form.assigneeIds;
    ids.append(userIds);
    m_form.setAssignees(ids);
    takeBaseline();
    publish();
}

void CreateTaskController::addDraft(int kind)
{
    if (!draft_edit::addDraft(m_form, kind))
        return;
    m_edited = true;
    publish();
}

void CreateTaskController::removeDraft(const QString &key)
{
    switch (draft_edit::removeDraft(m_form, m_attachmentValues, key)) {
    // A refusal leaves the form unedited but tells the user why, whereas `none` ends without a
    // word.
    case draft_edit::Removal::refused:
        refuse(draft_edit::lastActionRefusal());
        return;
    case draft_edit::Removal::none:
        return;
    case draft_edit::Removal::removed:
        m_edited = true;
        publish();
        return;
    }
}

void CreateTaskController::setFlow(int kind, int mode)
{
    if (!draft_edit::setFlow(m_form, kind, mode))
        return;
    m_edited = true;
    publish();
}

void CreateTaskController::setDraftTitle(const QString &key, const QString &text)
{
    // The member pointer picks the field that the shared helper writes; setDraftContent() uses the
    // same helper for the text. When it returns false there is nothing to publish.
    if (!draft_edit::setText(m_form, key, &ItemDraft::title, text))
        return;
    m_edited = true;
    publish();
}

void CreateTaskController::setDraftContent(const QString &key, const QString &text)
{
    if (!draft_edit::setText(m_form, key, &ItemDraft::content, text))
        return;
    m_edited = true;
    publish();
}

void CreateTaskController::setDraftAttachments(const QString &key, const QStringList &attachmentIds)
{
    if (isDirect())
        return; // a task to friends carries no attachments
    ItemDraft *d = m_form.draft(key);
    // The comparison includes the order, so the same ids in another order are an edit.
    if (!d || d->attachmentIds == attachmentIds)
        return;
    d->attachmentIds = attachmentIds;
    m_edited = true;
    publish();
}

// Keeps the full records beside the form, which itself holds only their ids. Tasks to friends and
// unknown draft keys are ignored.
void CreateTaskController::setDraftAttachmentValues(const QString &key, const attachments::AttachmentList &attachments)
{
    if (isDirect() || !m_form.draft(key))
        return;
    const QList<AttachmentMeta> metas = attachments.records();
    QStringList ids;
    for (const AttachmentMeta &meta : metas)
        ids.append(meta.id);
    // Stored before the ids are set, because setDraftAttachments() publishes and the rows are then
    // built from these records.
    m_attachmentValues.insert(key, attachments::AttachmentList::of(metas));
    setDraftAttachments(key, ids);
}

void CreateTaskController::setDraftUploading(const QString &key, bool uploading)
{
    if (ItemDraft *d = m_form.draft(key)) {
        // Progress of an upload is not an edit by the user, so m_edited stays as it is.
        d->uploading = uploading;
        publish();
    }
}

void CreateTaskController::openAssigneePicker()
{
    m_picker.begin(m_members, m_form.assigneeIds);
}

void CreateTaskController::openDependencySheet(const QString &key)
{
    draft_edit::openDependencySheet(m_form, m_dependencySheet, key);
}

// Works only after a failed load. Invalidating the provider makes it load again, and the listener
// set in build() then ends the loading state and, on success, removes the message.
void CreateTaskController::retryMembers()
{
    if (isDirect() || m_membersError.isEmpty())
        return;
    m_membersLoading = true;
    publish();
    ref().invalidate(orvaneDetailProvider(m_orvaneId));
}

// Reads a blueprint handed over as a plain map. Missing fields turn into empty texts and a version
// of 0, and only a missing id makes the whole map useless.
void CreateTaskController::useBlueprint(const QVariantMap &blueprint)
{
    DraftBlueprint bp;
    bp.id = blueprint.value(QStringLiteral("id")).toString();
    bp.title = blueprint.value(QStringLiteral("title")).toString();
    bp.description = blueprint.value(QStringLiteral("description")).toString();
    bp.currentVersion = blueprint.value(QStringLiteral("currentVersion")).toLongLong();
    for (const QVariant &v : blueprint.value(QStringLiteral("items")).toList()) {
        const QVariantMap m = v.toMap();
        const auto kind = itemKindFromWire(m.value(QStringLiteral("kind")).toString());
        // An item of an unknown kind is left out, and the others are still taken.
        if (!kind)
            continue;
        DraftBlueprint::Item item;
        item.kind = *kind;
        const QString t = m.value(QStringLiteral("title")).toString();
        if (!t.trimmed().isEmpty())
            item.title = t;
        item.text = m.value(QStringLiteral("text")).toString();
        bp.items.append(item);
    }
    // The id is what a published task or a schedule refers to, so a blueprint without one is not
    // applied.
    if (bp.id.isEmpty())
        return;
    useBlueprint(std::move(bp));
}

void CreateTaskController::useBlueprint(DraftBlueprint blueprint)
{
    if (isDirect())
        return;
    // Everything else the user set stays: assignees, urgency, the switches,
    // schedule mode with its rule and "启用" value.
    m_form.applyBlueprint(std::move(blueprint));
    // The settings stay the same, but the section's hint depends on offHint(), whose words change
    // once the form has a blueprint.
    setupRecurrence(m_recurrence.rule(), m_recurrence.recurring(), m_recurrence.scheduleEnabled());
    // Like a page opened from the blueprint: what it brings is the new baseline.
    takeBaseline();
    publish();
    // Sent after publish(), so whoever reads the form on this signal finds the new texts.
    emit fieldsReset();
}

void CreateTaskController::useBlueprint(const BlueprintView &blueprint)
{
    if (blueprint.id.isEmpty())
        return;
    useBlueprint(draftBlueprintOf(blueprint));
}

void CreateTaskController::pickBlueprint(const QString &blueprintId)
{
    if (isDirect() || blueprintId.isEmpty())
        return;
    // The fetch runs as an action of its own, apart from m_submitting, so its progress and failure
    // do not mix with those of a submission.
    runAction(m_pickingBlueprint, this, &CreateTaskController::fetchBlueprint, blueprintId);
}

QCoro::Task<> CreateTaskController::fetchBlueprint(QString blueprintId)
{
    QPointer<CreateTaskController> self(this);
    auto repository = ref().read(blueprintRepositoryProvider);
    auto fetching = repository->get(blueprintId);
    const BlueprintView blueprint = co_await fetching;
    // The page may be destroyed, or still exist but be unmounted; in both cases the blueprint is
    // dropped.
    if (!self || !self->mounted())
        co_return;
    self->useBlueprint(blueprint);
}

void CreateTaskController::refuse(const QString &message)
{
    // Notes of this page are shown in the one tone that is displayed.
    OrvaneToast::show(message, std::nullopt, OrvaneTone::coral);
}

// Checks in a fixed order and stops at the first problem: title, items, a schedule still loading
// or failed to load, then the rule or the friends. True means that a request has been started, not
// that it succeeded.
bool CreateTaskController::submit()
{
    // m_submitted stays set after a success, so a second press cannot send the form again while
    // the page is closing.
    if (m_submitting.busy() || m_submitted)
        return false;
    const QString title = m_form.title.trimmed();
    if (title.isEmpty()) {
        m_titleError = QStringLiteral("请填写任务标题。");
        publish();
        return false;
    }
    // A submission that gets past the title check takes the title's message
    // away, whatever stops it later.
    if (!m_titleError.isEmpty()) {
        m_titleError.clear();
        publish();
    }
    // Built once here, and the same items are handed to the request, so what was checked is what
    // is sent.
    const TaskDraftForm::Built built = m_form.buildItems();
    if (built.error) {
        refuse(*built.error);
        return false;
    }
    if (m_scheduleLoading || !m_loadingSchedule.error().isEmpty()) {
        // The schedule this page edits is not here: saving would make a new one.
        refuse(m_scheduleLoading ? QStringLiteral("正在载入周期任务，请稍候。") : m_loadingSchedule.error());
        return false;
    }
    if (recurring()) {
        // Checked only when the task recurs; a one-off task ignores whatever rule the section
        // holds.
        if (!m_recurrence.rule().isValid()) {
            OrvaneToast::error(
                ApiException(QStringLiteral("SCHEDULE_INVALID"), QStringLiteral("请为周期发布至少选择一天。")));
            return false;
        }
        m_titleError.clear();
        publish();
        return runAction(m_submitting, this, &CreateTaskController::saveSchedule, title, built.items);
    }
    // A space task may go out without assignees, but one sent to friends needs somebody to receive
    // it.
    if (isDirect() && m_form.assigneeIds.isEmpty()) {
        OrvaneToast::error(
            ApiException(QStringLiteral("VALIDATION_FAILED"), QStringLiteral("请至少选择一位好友指派。")));
        return false;
    }
    m_titleError.clear();
    publish();
    return runAction(m_submitting, this, &CreateTaskController::publishTask, title, built.items);
}

// Sends the one-off task, to friends or into the space. Title and items come in as checked by
// submit(); the remaining fields are read from the form before the first wait.
QCoro::Task<> CreateTaskController::publishTask(QString title, QList<TaskItemDraft> items)
{
    QPointer<CreateTaskController> self(this);
    auto repository = ref().read(taskRepositoryProvider);
    const QString description = m_form.description.trimmed();
    TaskSnapshot task;
    if (isDirect()) {
        CreateDirectTaskRequest request;
        request.title = title;
        request.description = description;
        request.assigneeIds = m_form.assigneeIds;
        request.allowOtherMembersEdit = m_form.allowOthersEdit;
        request.items = items;
        request.priority = m_form.priority;
        // After a failure m_requestKey is not cleared, so pressing again with an unchanged form
        // repeats the key, while a changed title makes another body and with it another key.
        const QString key = m_requestKey.keyFor(
            jsonText(request.toJson()), QStringLiteral("direct-%1").arg(QDateTime::currentMSecsSinceEpoch() * 1000));
        auto sending = repository->createDirect(request, key);
        task = co_await sending;
    } else {
        CreateTaskRequest request;
        request.title = title;
        request.description = description;
        if (m_form.blueprint) {
            // What equals the blueprint's is left to the service, which takes the blueprint's.
            if (title == m_form.blueprint->title)
                request.title = std::nullopt;
            if (description == m_form.blueprint->description)
                request.description.clear();
            // With title "A" in both the blueprint and the form, the request carries no title,
            // only this id; with "B" in the form it carries both.
            request.sourceBlueprintId = m_form.blueprint->id;
        }
        request.assigneeIds = m_form.assigneeIds;
        request.allowOtherMembersEdit = m_form.allowOthersEdit;
        request.items = items;
        request.priority = m_form.priority;
        // Only a space task is given a visibility; the request to friends above is sent without
        // one.
        request.visibility = m_form.privateTask ? TaskVisibility::privateTask : TaskVisibility::publicTask;
        const QString key =
            m_requestKey.keyFor(jsonText(request.toJson()), QStringLiteral("create-") + ApiClient::newIdempotencyKey());
        auto sending = repository->create(m_orvaneId, request, key);
        task = co_await sending;
    }
    // From here on everything goes through `self`, which may have been cleared during the wait.
    if (!self || !self->mounted())
        co_return;
    self->m_requestKey.clear();
    self->m_submitted = true;
    // Kept for runSendMoment(), which does nothing without it.
    self->m_published = task;
    // The task list, the overview across spaces and, for a space task, that space's overview are
    // out of date now and have to be read again.
    self->ref().invalidate(taskListProvider);
    self->ref().invalidate(taskOverviewProvider(QStringLiteral("__my_all__")));
    if (!self->isDirect())
        self->ref().invalidate(taskOverviewProvider(self->m_orvaneId));
    self->publish();
    // Once this run has ended and the page is no longer busy, so that its
    // guard lets it close.
    const QString taskId = task.id;
    // Qt drops the queued call if the page is destroyed before its turn comes.
    QMetaObject::invokeMethod(
        self, [self, taskId] { emit self->published(taskId); }, Qt::QueuedConnection);
}

// Runs detached, so the caller does not wait; publishFinished tells when the moment is over. The
// item is held weakly, because it can disappear while the moment plays.
void CreateTaskController::playSendMoment(QQuickItem *context)
{
    spawnDetached(this, runSendMoment(QPointer<QQuickItem>(context)), "send moment");
}

QCoro::Task<> CreateTaskController::runSendMoment(QPointer<QQuickItem> context)
{
    QPointer<CreateTaskController> self(this);
    if (!m_published || !mounted())
        co_return;
    // A copy in the coroutine's own frame, which stays valid if the controller goes away during
    // the wait.
    const TaskSnapshot task = *m_published;
    QStringList names;
    for (const AssigneeView &a : task.assignees)
        names.append(a.displayName);
    const std::shared_ptr<TaskTicketMoments> moments = ref().read(taskTicketMomentsProvider);
    try {
        auto playing = moments->play(context, task, TicketMomentKind::send, sendPeerText(names));
        co_await playing;
    } catch (...) {
        // The page closes all the same.
    }
    // Reached after a failed moment as well, so publishFinished still comes as long as the page
    // exists.
    if (!self)
        co_return;
    emit self->publishFinished(task.id);
}

// Writes the form as a recurring schedule: an update when the page was opened on one, else a new
// one. With a blueprint only its id goes along, otherwise the title, description and items are
// stored as a template.
QCoro::Task<> CreateTaskController::saveSchedule(QString title, QList<TaskItemDraft> items)
{
    QPointer<CreateTaskController> self(this);
    auto repository = ref().read(scheduleRepositoryProvider);
    ScheduleDraft draft;
    // The name is cut at 60 UTF-16 units. A title of 75 gives a name of 60, while the template or
    // the task title below keeps all 75.
    draft.name = title.left(60);
    if (m_form.blueprint) {
        // The service publishes from the blueprint as it is at each run.
        draft.blueprintId = m_form.blueprint->id;
        // Left unset when it equals the blueprint's title, so a title is stored only where it
        // differs.
        if (title != m_form.blueprint->title)
            draft.taskTitle = title;
    } else {
        ScheduleTemplateDraft t;
        t.title = title;
        t.description = m_form.description.trimmed();
        t.items = std::move(items);
        draft.scheduleTemplate = std::move(t);
    }
    draft.assigneeIds = m_form.assigneeIds;
    draft.priority = m_form.priority;
    draft.allowOtherMembersEdit = m_form.allowOthersEdit;
    draft.rule = m_recurrence.rule();
    draft.enabled = m_recurrence.scheduleEnabled();
    const QString orvaneId = m_orvaneId;
    if (m_schedule) {
        // An update names the schedule and the version that was loaded into the page; only the
        // creation below takes a request key.
        auto sending = repository->update(orvaneId, m_schedule->id, m_schedule->version, draft, std::nullopt);
        (void)co_await sending;
    } else {
        const QString key = m_requestKey.keyFor(jsonText(draft.toJson()), ApiClient::newIdempotencyKey());
        auto sending = repository->create(orvaneId, draft, key);
        (void)co_await sending;
    }
    if (!self || !self->mounted())
        co_return;
    self->m_requestKey.clear();
    self->m_submitted = true;
    self->publish();
    // Once the page is no longer busy (see publishTask).
    QMetaObject::invokeMethod(
        self, [self] { emit self->scheduleSaved(); }, Qt::QueuedConnection);
}

void CreateTaskController::answerDeleteSchedule(bool confirmed)
{
    // Takes the answer to the delete question. m_schedule must be set, because deleteSchedule()
    // reads its id without a further check.
    if (!confirmed || !m_schedule || m_deleting.busy() || m_submitted)
        return;
    runAction(m_deleting, this, &CreateTaskController::deleteSchedule);
}

QCoro::Task<> CreateTaskController::deleteSchedule()
{
    QPointer<CreateTaskController> self(this);
    auto repository = ref().read(scheduleRepositoryProvider);
    auto deleting = repository->deleteSchedule(m_orvaneId, m_schedule->id);
    co_await deleting;
    if (!self || !self->mounted())
        co_return;
    // Counts as submitted too, so submit() cannot save a schedule that has just been deleted.
    self->m_submitted = true;
    self->publish();
    emit self->scheduleDeleted();
}

void CreateTaskController::startRecurring()
{
    startRecurring(std::nullopt);
}

// Opens the page with the recurring switch already on. It does nothing for friends, after an edit,
// or when a schedule is being edited, since it would overwrite what is there.
void CreateTaskController::startRecurring(std::optional<ScheduleRule> initialRule)
{
    if (isDirect() || m_edited || m_schedule)
        return;
    // Without a rule from the caller, the section keeps the one it has.
    setupRecurrence(initialRule.value_or(m_recurrence.rule()), true, true);
    takeBaseline();
    publish();
}

// Writes a stored schedule into the form, blueprint first, since it decides whether the template's
// items are read at all. A schedule with neither blueprint nor template gives only its display
// title.
void CreateTaskController::editSchedule(TaskSchedule schedule, std::optional<BlueprintView> blueprint)
{
    // Once, when the page opens (a load may end after the first keystrokes).
    if (isDirect() || m_schedule)
        return;
    if (blueprint && !blueprint->id.isEmpty())
        m_form.applyBlueprint(draftBlueprintOf(*blueprint));
    // The schedule's people, urgency and editing right.
    QStringList ids = m_form.assigneeIds;
    ids.append(schedule.assigneeIds);
    m_form.setAssignees(ids);
    m_form.priority = schedule.priority;
    m_form.allowOthersEdit = schedule.allowOtherMembersEdit;
    if (m_form.blueprint) {
        // The items come from the blueprint; only a title of its own.
        if (schedule.taskTitle && !schedule.taskTitle->isEmpty())
            m_form.title = *schedule.taskTitle;
    } else if (!schedule.scheduleTemplate) {
        m_form.title = schedule.displayTitle();
    } else {
        const ScheduleTemplate &t = *schedule.scheduleTemplate;
        m_form.title = t.title;
        m_form.description = t.description;
        // The attachment records are kept by draft key, so those of the drafts about to be cleared
        // are removed while the keys can still be read.
        for (const ItemDraft &d : m_form.group(ItemKind::action))
            m_attachmentValues.remove(d.key);
        m_form.group(ItemKind::action).clear();
        for (const ScheduleTemplateItem &item : t.items) {
            // Ids the template's index does not hold are left out.
            const QList<AttachmentMeta> metas = t.attachmentsFor(item.content.attachments);
            QStringList attachmentIds;
            for (const AttachmentMeta &meta : metas)
                attachmentIds.append(meta.id);
            // The final confirmation is a single fixed draft of the form, so it is overwritten in
            // place and not appended to a group.
            if (item.kind == ItemKind::finalConfirmation) {
                ItemDraft &final = m_form.finalDraft();
                final.content = item.content.text;
                final.title = item.content.title.value_or(QString());
                final.attachmentIds = attachmentIds;
                m_attachmentValues.insert(final.key, attachments::AttachmentList::of(metas));
                continue;
            }
            ItemDraft d;
            d.kind = item.kind;
            // The template's own keys are kept, because the dependsOn sets of other items refer to
            // them. Only an item without a key gets a new one.
            d.key = item.key.isEmpty() ? newDraftKey() : item.key;
            d.title = item.content.title.value_or(QString());
            d.content = item.content.text;
            d.attachmentIds = attachmentIds;
            d.dependsOn = IdSet(item.dependsOn);
            m_attachmentValues.insert(d.key, attachments::AttachmentList::of(metas));
            m_form.group(item.kind).append(d);
        }
        // A template without action items would leave the group empty after the clearing above, so
        // one blank draft is put back.
        if (m_form.group(ItemKind::action).isEmpty())
            m_form.addDraft(ItemKind::action);
        for (ItemKind kind : {ItemKind::precondition, ItemKind::action}) {
            QStringList keys;
            DependencyMap deps;
            // Done after all items are in, since the mode follows from the whole group, its keys
            // in order and what each of them depends on.
            for (const ItemDraft &d : m_form.group(kind)) {
                keys.append(d.key);
                deps.set(d.key, d.dependsOn);
            }
            // Custom sets stay as they came; the other modes give the same sets.
            m_form.setFlow(kind, inferFlowMode(keys, deps));
        }
    }
    // Set before setupRecurrence(), which passes m_schedule on to the section. The argument is
    // moved from, so the next line reads the member instead.
    m_schedule = std::move(schedule);
    setupRecurrence(m_schedule->rule, true, m_schedule->enabled);
    takeBaseline();
    publish();
    emit fieldsReset();
}

void CreateTaskController::openSchedule(const QString &scheduleId, const QString &blueprintId)
{
    if (isDirect() || scheduleId.isEmpty() || m_schedule || m_scheduleLoading)
        return;
    // Set before the action starts, so submit() refuses and a second openSchedule() is ignored
    // from this moment on.
    m_scheduleLoading = true;
    publish();
    runAction(m_loadingSchedule, this, &CreateTaskController::loadSchedule, scheduleId, blueprintId);
}

QCoro::Task<> CreateTaskController::loadSchedule(QString scheduleId, QString blueprintId)
{
    QPointer<CreateTaskController> self(this);
    // Cleared however the load ends; a failure stays in m_loadingSchedule.
    struct Done {
        QPointer<CreateTaskController> page;
        // Runs on each way out of the coroutine, whether a return, an exception or the normal end.
        // The page is held weakly, as it may be gone by then.
        ~Done()
        {
            if (page) {
                page->m_scheduleLoading = false;
                page->publish();
            }
        }
    } done{self};
    auto schedules = ref().read(scheduleRepositoryProvider);
    auto blueprints = ref().read(blueprintRepositoryProvider);
    const QString orvaneId = m_orvaneId;
    auto listing = schedules->list(orvaneId);
    const QList<TaskSchedule> all = co_await listing;
    if (!self || !self->mounted())
        co_return;
    std::optional<TaskSchedule> found;
    for (const TaskSchedule &s : all) {
        if (s.id == scheduleId)
            found = s;
    }
    // The exception ends up as the error of m_loadingSchedule, and submit() refuses while that is
    // there, so the page cannot create a new schedule in place of the one it did not find.
    if (!found)
        throw ApiException(QStringLiteral("SCHEDULE_NOT_FOUND"), QStringLiteral("周期任务不存在或已删除。"));
    std::optional<BlueprintView> blueprint;
    // The caller's blueprint goes first: with an empty argument and a schedule made from "b7",
    // "b7" is fetched; with "b9" as the argument, "b9" is.
    const QString sourceId = !blueprintId.isEmpty() ? blueprintId : found->blueprintId.value_or(QString());
    if (!sourceId.isEmpty()) {
        try {
            auto fetching = blueprints->get(sourceId);
            BlueprintView view = co_await fetching;
            blueprint = std::move(view);
        } catch (const ApiException &e) {
            // Any other failure ends the load, because the blueprint may still exist and opening
            // without it would show the schedule as something it is not.
            if (e.code() != QLatin1String("BLUEPRINT_NOT_FOUND"))
                throw;
            // A deleted blueprint: the schedule opens without it.
        }
        if (!self || !self->mounted())
            co_return;
    }
    // Cleared before editSchedule() publishes, so the page shows the schedule and the end of
    // loading together. Clearing it once more in Done changes nothing.
    self->m_scheduleLoading = false;
    self->editSchedule(std::move(*found), std::move(blueprint));
}

// The one place where the section is given its values. The form then takes them back from the
// section, so that both hold the same settings.
void CreateTaskController::setupRecurrence(ScheduleRule rule, bool recurringOn, bool enabled)
{
    m_recurrence.setup(m_orvaneId, std::move(rule), m_schedule, recurringOn, enabled, offHint());
    m_form.recurring = recurring();
    m_form.scheduleEnabled = m_recurrence.scheduleEnabled();
    // setup() is silent: tell the section's bindings, then forget the edit.
    const bool edited = m_edited;
    // The handler connected in the constructor runs within this call, setting m_edited and
    // publishing, which is why the flag is saved before and put back after.
    emit m_recurrence.settingsChanged();
    m_edited = edited;
}

QString CreateTaskController::offHint() const
{
    return m_form.blueprint ? QStringLiteral("到点按最新蓝图自动发布。") : QStringLiteral("到点按本页内容自动发布。");
}

// Call it after the last programmatic change to the form or the rule; whatever is changed later
// differs from the stored fingerprint.
void CreateTaskController::takeBaseline()
{
    m_initialFingerprint = fingerprint();
}

QString CreateTaskController::fingerprint() const
{
    // The rule sits beside the form's own fields.
    const std::string rule = writeJson(m_recurrence.rule().toJson());
    return m_form.fingerprint() + QLatin1Char('\n') + QString::fromStdString(rule);
}

bool CreateTaskController::canSchedule() const
{
    // The role is unset until the space's details have arrived, so the answer is no at first and
    // can turn to yes later for an owner or an admin.
    return !isDirect() && m_role && (*m_role == OrvaneRole::owner || *m_role == OrvaneRole::admin);
}

QString CreateTaskController::pageTitle() const
{
    // Asked before recurring(), because a schedule opened for editing has the recurring switch on
    // as well and would otherwise be titled as a new one.
    if (editingSchedule())
        return QStringLiteral("编辑周期任务");
    if (recurring())
        return QStringLiteral("新建周期任务");
    return isDirect() ? QStringLiteral("发给好友") : QStringLiteral("发布任务");
}

QString CreateTaskController::submitLabel() const
{
    if (recurring())
        return editingSchedule() ? QStringLiteral("保存周期任务") : QStringLiteral("创建周期任务");
    return QStringLiteral("发布任务");
}

// Brings everything the page shows in line with the form. The row models are updated first and the
// signals come last, so a handler of any signal finds the rows already current. Setters call it
// after each accepted change.
void CreateTaskController::publish()
{
    draft_edit::showRows(m_form, m_attachmentValues, m_preconditionRows, m_actionRows);
    std::vector<PreviewRow> preview;
    if (m_form.blueprint) {
        for (ItemKind kind : {ItemKind::precondition, ItemKind::action, ItemKind::finalConfirmation}) {
            const QString wire = itemKindWire(kind);
            std::vector<PreviewRow> items;
            // The index runs over all items of the blueprint, not over those of one kind. With two
            // actions followed by a precondition, the precondition's row id ends in "-2", and the
            // ids stay unique.
            for (int i = 0; i < m_form.blueprint->items.size(); ++i) {
                const DraftBlueprint::Item &item = m_form.blueprint->items[i];
                if (item.kind == kind)
                    items.push_back(
                        {wire + QStringLiteral("-%1").arg(i), false, item.title.value_or(QString()), item.text, 0});
            }
            preview.push_back({wire, true, itemKindLabel(kind), QString(), static_cast<int>(items.size())});
            // A kind without items still gets its header, with a count of 0, and one row saying
            // so.
            if (items.empty())
                preview.push_back({wire + QStringLiteral("-none"), false, QString(), QStringLiteral("无"), 0});
            preview.insert(preview.end(), items.begin(), items.end());
        }
    }
    // Without a blueprint the preview is empty, which removes the rows of an earlier one.
    m_blueprintRows.apply(std::move(preview));
    Shown now;
    now.mode = {isDirect(),  attachmentScope(), pageTitle(),    canSchedule(), recurrenceShown(),
                recurring(), editingSchedule(), privateShown(), submitLabel(), submitBusyLabel()};
    now.form = {title(),
                description(),
                titleError(),
                urgent(),
                privateTask(),
                allowOthersEdit(),
                preconditionFlow(),
                actionFlow(),
                preconditionCount(),
                actionCount(),
                finalKey(),
                finalTitle(),
                finalContent(),
                QVariant::fromValue(finalAttachments()),
                blueprintWouldOverwrite()};
    now.members = {membersLoading(), membersError(), assigneeValue(), assigneeNames()};
    now.blueprint = {hasBlueprint(), blueprintValue(), blueprintHeading(), blueprintVersionLabel()};
    now.status = {dirty(), submitted(), scheduleLoading()};
    // The new values are stored before any signal goes out, so a handler that leads to another
    // publish() compares with them and does not repeat the same signals.
    const Shown before = std::exchange(m_shown, now);
    if (now.mode != before.mode)
        emit modeChanged();
    if (now.form != before.form)
        emit formChanged();
    if (now.members != before.members)
        emit membersChanged();
    if (now.blueprint != before.blueprint)
        emit blueprintChanged();
    if (now.status != before.status)
        emit statusChanged();
    // Sent on every call, also when none of the groups above differs, for example when only the
    // text of a draft row has changed.
    emit changed();
}

QString CreateTaskForms::newFormKey(const QString &orvaneId) const
{
    // The random part gives each opened page a form of its own, even for the same space. Space
    // "s1" gives "s1|" and the random part; an empty id gives a key starting with the bar, which
    // build() reads as a task to friends.
    return orvaneId + QLatin1Char('|') + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

void registerCreateTaskProviders(ProviderRegistry &registry)
{
    registry.add(createTaskProvider);
}

} // namespace orvane
