/*
 * Edits a new or an existing blueprint together with the one recurring schedule that may belong to
 * it. build() fills the form and takes a baseline for telling unsaved changes, after which
 * loadScheduling() adds the members, the rights and the schedules. Edits go into m_form or the
 * recurrence section and end in publish(), which compares a snapshot of all shown values and emits
 * the matching signals. Saving sends the blueprint first and the schedule second, since a new
 * schedule needs the saved id. After each wait the coroutines check that the page still exists
 * before touching it.
 */
#include "features/blueprints/application/editor/blueprint_editor_controller.h"

#include "core/diagnostics/uncaught.h"
#include "core/errors/api_exception.h"
#include "core/json/api_parsing.h"
#include "core/logging/app_logger.h"
#include "core/networking/api_client.h"
#include "core/time/clock.h"
#include "features/blueprints/application/actions/blueprint_actions.h"
#include "features/blueprints/application/blueprint_providers.h"
#include "features/orvanes/api/orvane_repository.h"
#include "features/tasks/api/blueprint_repository.h"
#include "features/tasks/api/schedule_repository.h"
#include "features/tasks/api/schedule_texts.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QDateTime>
#include <QPointer>
#include <QUuid>
#include <boost/json.hpp>
#include <chrono>
#include <utility>

namespace orvane::blueprints {

namespace {

const QString kOffHint = QStringLiteral("到点按最新蓝图自动发布任务。");
// The error code that tells a stale expectedVersion from other failures in saveBlueprint().
const QString kConflictCode = QStringLiteral("BLUEPRINT_VERSION_CONFLICT");

// Gates the schedule part: for other roles the schedules are neither requested nor saved.
bool manages(OrvaneRole role)
{
    return role == OrvaneRole::owner || role == OrvaneRole::admin;
}

} // namespace

BlueprintEditorController::BlueprintEditorController()
{
    m_loadedScheduling.rule = schedules::defaultScheduleRule();
    // The section gets a default rule before any space is known, so currentState() and publish()
    // below have a valid rule to read.
    m_recurrence.setup(QString(), m_loadedScheduling.rule, std::nullopt, false, true, kOffHint);
    connect(&m_recurrence, &schedules::RecurrenceSectionController::settingsChanged, this, [this] { publish(); });
    connect(&m_saving, &ActionState::changed, this, [this] { publish(); });
    connect(&m_picker, &AssigneePickerState::accepted, this, [this](const QStringList &ids) {
        m_assigneeIds = IdSet(ids).toList();
        publish();
    });
    connect(&m_dependencySheet, &DependencySheetState::applied, this,
            [this](const QString &key, const QStringList &ids) {
                // A change that the form does not accept is not published.
                if (m_form.setDependencies(key, IdSet(ids)))
                    publish();
            });
    // A provisional baseline for the blank form; build() takes it again once a blueprint is
    // loaded.
    m_initialDraft = currentState();
    publish();
}

QCoro::Task<quint64> BlueprintEditorController::build(Ref ref, QString formKey)
{
    // "s1|b7|<uuid>" opens blueprint b7 in space s1. "s1||<uuid>" leaves the blueprint id empty,
    // which skips the loading below and starts with a blank form. The third part is not read.
    m_orvaneId = formKey.section(QLatin1Char('|'), 0, 0);
    m_blueprintId = formKey.section(QLatin1Char('|'), 1, 1);
    m_recurrence.setup(m_orvaneId, m_loadedScheduling.rule, std::nullopt, false, true, kOffHint);
    // Guarded because build() may run again on the same controller, while the repository is to be
    // attached once.
    if (!m_recurrence.attached())
        m_recurrence.attach(ref.read(scheduleRepositoryProvider));
    if (!m_blueprintId.isEmpty()) {
        auto repository = ref.read(blueprintRepositoryProvider);
        // A cached copy is good enough to start from. Its version becomes m_expectedVersion, so if
        // it is out of date, the save is answered with a conflict rather than replacing newer work
        // unnoticed.
        std::optional<BlueprintView> view = peekSafely([&] { return repository->peekGet(m_blueprintId); });
        if (!view) {
            auto fetching = repository->get(m_blueprintId);
            view = co_await fetching;
        }
        m_blueprint = *view;
        m_form = BlueprintEditorForm::fromBlueprint(*view);
        m_expectedVersion = view->currentVersion;
        // m_attachmentValues repeats each draft's attachments under its key in the form the page
        // shows. The final draft is entered separately, as the loop below covers only the two
        // groups.
        for (const BlueprintDraft *d : {&m_form.finalDraft()})
            m_attachmentValues.insert(d->key, attachments::AttachmentList::of(d->attachments));
        for (ItemKind kind : {ItemKind::precondition, ItemKind::action}) {
            for (const BlueprintDraft &d : m_form.group(kind))
                m_attachmentValues.insert(d.key, attachments::AttachmentList::of(d.attachments));
        }
    }
    // Taken after the form is filled; earlier, a blueprint just opened would already count as
    // changed.
    m_initialDraft = currentState();
    publish();
    // Its first request suspends it, so the baseline above is always taken first.
    spawnDetached(this, loadScheduling(), "load the blueprint's schedules");
    co_return ++m_revision;
}

QCoro::Task<> BlueprintEditorController::loadScheduling()
{
    QPointer<BlueprintEditorController> self(this);
    const QString orvaneId = m_orvaneId;
    const QString blueprintId = m_blueprintId;
    std::shared_ptr<OrvaneRepository> spaces;
    std::shared_ptr<ScheduleRepository> schedules;
    try {
        spaces = ref().read(orvaneRepositoryProvider);
        schedules = ref().read(scheduleRepositoryProvider);
    } catch (...) {
        co_return; // the page is already gone
    }
    OrvaneDetail detail;
    QList<TaskSchedule> kept;
    try {
        auto asking = spaces->detail(orvaneId);
        detail = co_await asking;
        // Schedules are listed only for someone who manages the space and for a blueprint that
        // already exists; a new one cannot have any.
        if (manages(detail.myRole) && !blueprintId.isEmpty()) {
            auto listing = schedules->list(orvaneId);
            const QList<TaskSchedule> all = co_await listing;
            for (const TaskSchedule &s : all) {
                if (s.blueprintId == blueprintId)
                    kept.append(s);
            }
        }
    } catch (const ApiException &) {
        co_return; // the section stays hidden; the blueprint can still be saved
    }
    if (!self || !self->mounted())
        co_return;
    // Must be read before the schedule is adopted, since the values set below are part of
    // currentState(). It tells whether the user has already edited something while the request
    // ran.
    const bool unchanged = self->currentState() == self->m_initialDraft;
    self->m_canSchedule = manages(detail.myRole);
    self->m_members = detail.members;
    self->m_schedules = kept;
    // Only a single schedule is edited here. With none the section keeps its default rule, and
    // with two or more scheduleNotice() sends the user to the schedules' own page.
    if (kept.size() == 1) {
        const TaskSchedule &s = kept.first();
        QStringList ids = self->m_assigneeIds;
        ids.append(s.assigneeIds);
        self->m_assigneeIds = IdSet(ids).toList();
        self->m_priority = s.priority;
        self->m_recurrence.setup(orvaneId, s.rule, s, true, s.enabled, kOffHint);
        // setup() is silent; the section on screen follows the adopted schedule.
        emit self->m_recurrence.settingsChanged();
    }
    // Remembers the section as it stands after loading, so saveSchedule() can tell whether the
    // user touched it.
    self->m_loadedScheduling = self->scheduling();
    // The baseline moves along only if nothing had been edited. If a title was typed during
    // loading, the old baseline stays and the page still counts as changed.
    if (unchanged)
        self->m_initialDraft = self->currentState();
    self->publish();
}

// Joins what the recurrence section holds with the assignees and priority kept here. Baseline,
// comparison and saving all use this one form.
BlueprintScheduling BlueprintEditorController::scheduling() const
{
    BlueprintScheduling s;
    s.recurring = m_recurrence.recurring();
    s.rule = m_recurrence.rule();
    s.enabled = m_recurrence.scheduleEnabled();
    s.assigneeIds = m_assigneeIds;
    s.priority = m_priority;
    return s;
}

attachments::AttachmentList BlueprintEditorController::finalAttachments() const
{
    return m_attachmentValues.value(finalKey());
}

QString BlueprintEditorController::scheduleNotice() const
{
    // The same limit of two at which saveSchedule() stops sending anything.
    return m_schedules.size() >= 2
               ? QStringLiteral("已有 %1 个周期任务，请在「周期任务」中管理。").arg(m_schedules.size())
               : QString();
}

QString BlueprintEditorController::assigneeValue() const
{
    return m_assigneeIds.isEmpty() ? QStringLiteral("暂不指派") : QStringLiteral("%1 人").arg(m_assigneeIds.size());
}

QString BlueprintEditorController::assigneeNames() const
{
    if (!m_members || m_assigneeIds.isEmpty())
        return {};
    QStringList names;
    // Goes through the members, so names come in the members' order, and an id that no member has
    // is left out. assigneeValue() still counts it: 3 ids with 2 known members read "3 人" and two
    // names.
    for (const OrvaneMember &m : *m_members) {
        if (m_assigneeIds.contains(m.userId))
            names.append(m.displayName);
    }
    return names.join(QStringLiteral("、"));
}

void BlueprintEditorController::setUrgent(bool urgent)
{
    const TaskPriority next = urgent ? TaskPriority::urgent : TaskPriority::normal;
    if (next == m_priority)
        return;
    m_priority = next;
    publish();
}

void BlueprintEditorController::setTitle(const QString &title)
{
    // Writing back the same text returns early, so it neither publishes nor clears a shown title
    // error.
    if (title == m_form.title)
        return;
    m_form.title = title;
    m_titleError.clear(); // typing clears a shown title error
    publish();
}

void BlueprintEditorController::setDescription(const QString &description)
{
    if (description == m_form.description)
        return;
    m_form.description = description;
    publish();
}

void BlueprintEditorController::addDraft(int kind)
{
    if (draft_edit::addDraft(m_form, kind))
        publish();
}

void BlueprintEditorController::removeDraft(const QString &key)
{
    // A refusal is told to the user, an unknown outcome changes nothing, and only a real removal
    // publishes. The attachment values are passed along because they are kept per draft key.
    switch (draft_edit::removeDraft(m_form, m_attachmentValues, key)) {
    case draft_edit::Removal::refused:
        refuse(draft_edit::lastActionRefusal());
        return;
    case draft_edit::Removal::none:
        return;
    case draft_edit::Removal::removed:
        publish();
        return;
    }
}

void BlueprintEditorController::setFlow(int kind, int mode)
{
    if (draft_edit::setFlow(m_form, kind, mode))
        publish();
}

void BlueprintEditorController::setDraftTitle(const QString &key, const QString &text)
{
    if (draft_edit::setText(m_form, key, &BlueprintDraft::title, text))
        publish();
}

void BlueprintEditorController::setDraftText(const QString &key, const QString &text)
{
    if (draft_edit::setText(m_form, key, &BlueprintDraft::text, text))
        publish();
}

void BlueprintEditorController::setDraftAttachmentValues(const QString &key,
                                                         const attachments::AttachmentList &attachments)
{
    BlueprintDraft *d = m_form.draft(key);
    if (!d)
        return;
    const QList<AttachmentMeta> metas = attachments.records();
    m_attachmentValues.insert(key, attachments::AttachmentList::of(metas));
    // The old ids are copied before the list is replaced. The values are stored in any case, but
    // the page is told only when the ids themselves differ.
    QStringList before = d->attachmentIds();
    d->attachments = metas;
    if (before != d->attachmentIds())
        publish();
}

void BlueprintEditorController::setDraftAttachmentsBusy(const QString &key, bool busy)
{
    if (BlueprintDraft *d = m_form.draft(key)) {
        d->attachmentsBusy = busy;
        publish();
    }
}

void BlueprintEditorController::openAssigneePicker()
{
    // The members arrive with loadScheduling(); until then, or if that request failed, the picker
    // does not open.
    if (m_members)
        m_picker.begin(*m_members, m_assigneeIds);
}

void BlueprintEditorController::openDependencySheet(const QString &key)
{
    const BlueprintDraft *d = m_form.draft(key);
    // The final confirmation takes no dependencies of its own, so there is nothing to choose for
    // it.
    if (!d || d->kind == ItemKind::finalConfirmation)
        return;
    draft_edit::openDependencySheet(m_form, m_dependencySheet, key);
}

void BlueprintEditorController::refuse(const QString &message)
{
    // Notes of this page are shown in the one tone that is displayed.
    OrvaneToast::show(message, std::nullopt, OrvaneTone::coral);
}

// Returns false if a save is already running or the form does not build. A title error is kept for
// the title field, while any other error is shown as a toast. Only a valid form clears the old
// notices and starts the request.
bool BlueprintEditorController::save()
{
    if (busy())
        return false;
    BlueprintEditorForm::Built built = m_form.build();
    if (built.titleError) {
        m_titleError = *built.titleError;
        publish();
        return false;
    }
    if (built.error) {
        refuse(*built.error);
        return false;
    }
    m_titleError.clear();
    m_conflictNotice.clear();
    publish();
    // The built form is moved into the coroutine, so text typed during the request is not part of
    // what is sent.
    return runAction(m_saving, this, &BlueprintEditorController::saveBlueprint, std::move(built));
}

QCoro::Task<> BlueprintEditorController::saveBlueprint(BlueprintEditorForm::Built built)
{
    QPointer<BlueprintEditorController> self(this);
    auto repository = ref().read(blueprintRepositoryProvider);
    // Read once at the start, because m_blueprintId is set below after a creation and the rest of
    // the function must still know how the save began.
    const bool editing = isEdit();
    QCoro::Task<BlueprintView> sending;
    if (editing) {
        UpdateBlueprintRequest request;
        // Example: the page holds version 4 while the service is at 5. The update fails with the
        // conflict code, adoptConflictVersion() sets 5, and the next save sends 5 with the drafts
        // as typed.
        request.expectedVersion = m_expectedVersion;
        request.title = built.title;
        request.description = built.description;
        request.items = built.items;
        sending = repository->update(m_blueprintId, request);
    } else {
        CreateBlueprintRequest request;
        request.title = built.title;
        request.description = built.description;
        request.items = built.items;
        // The same content sent again (a retry after a lost answer) reuses
        // the key and gets the first blueprint back.
        const std::string body = boost::json::serialize(request.toJson());
        const QString key = m_createKey.keyFor(QString::fromStdString(body), ApiClient::newIdempotencyKey());
        sending = repository->create(m_orvaneId, request, key);
    }
    BlueprintView saved;
    // The exception is kept and handled after the try block, since co_await is not allowed inside
    // a catch handler and a conflict needs another request.
    std::exception_ptr failure;
    bool conflict = false;
    try {
        saved = co_await sending;
    } catch (const ApiException &e) {
        // Only an update sends an expected version, so the code is not treated as a conflict for a
        // creation.
        conflict = editing && e.code() == kConflictCode;
        failure = std::current_exception();
    }
    if (failure) {
        // Someone saved a newer version meanwhile: the page moves to it before
        // the failure shows, and the drafts stay as typed.
        if (conflict && self && self->mounted()) {
            auto loading = reportingFailure(self->adoptConflictVersion());
            co_await loading;
        }
        std::rethrow_exception(failure);
    }
    // If the page closed during the request, the blueprint is saved but the schedule step and
    // finished() are left out.
    if (!self || !self->mounted())
        co_return;

    // From here the page edits the saved blueprint at its new version.
    self->m_createKey.clear();
    self->m_blueprint = saved;
    self->m_blueprintId = saved.id;
    self->m_expectedVersion = saved.currentVersion;
    // The lists of all spaces are invalidated, but a detail only after an update: a blueprint just
    // created has had no detail page yet.
    self->ref().invalidate(blueprintListProvider);
    if (editing)
        self->ref().invalidate(blueprintDetailProvider(saved.id));

    auto scheduling = self->saveSchedule(saved);
    std::exception_ptr scheduleFailure;
    try {
        co_await scheduling;
    } catch (...) {
        // Held until after the handler, so the page's state can be brought up to date before the
        // failure is passed on.
        scheduleFailure = std::current_exception();
    }
    if (!self || !self->mounted())
        co_return;
    if (scheduleFailure) {
        // The blueprint is saved: only the schedule settings still differ
        // from what the service holds, and the page stays open with them.
        self->m_initialDraft = self->m_form.draftState(self->m_loadedScheduling);
        self->publish();
        std::rethrow_exception(scheduleFailure);
    }
    // Set and published before finished(), so a handler of that signal already sees the page as
    // saved.
    self->m_saved = true;
    self->publish();
    emit self->finished(saved.id);
}

QCoro::Task<> BlueprintEditorController::adoptConflictVersion()
{
    QPointer<BlueprintEditorController> self(this);
    auto fetching = fetchCurrentVersion();
    const qint64 version = co_await fetching;
    if (!self || !self->mounted())
        co_return;
    // Only the version number is taken over, not the other person's content. The next save would
    // therefore replace that content with these drafts, which is why the notice asks for a check.
    self->m_expectedVersion = version;
    self->m_conflictNotice =
        QStringLiteral("蓝图刚被其他人修改过，已载入第 %1 版。你的草稿仍保留，请核对后再保存。").arg(version);
    self->publish();
}

QCoro::Task<> BlueprintEditorController::saveSchedule(BlueprintView saved)
{
    QPointer<BlueprintEditorController> self(this);
    // Taken before the request, so the comparison and the data sent describe the same moment even
    // if the section changes meanwhile.
    const BlueprintScheduling now = scheduling();
    // Nothing is sent without the right to manage schedules, with several schedules, or when the
    // section is not recurring; an existing schedule is then left as it is.
    if (!m_canSchedule || m_schedules.size() >= 2 || !now.recurring)
        co_return;
    // An untouched section sends nothing: saving the blueprint must not
    // rewrite a schedule that someone set up elsewhere.
    if (now.fingerprint() == m_loadedScheduling.fingerprint())
        co_return;
    auto repository = ref().read(scheduleRepositoryProvider);
    const std::optional<TaskSchedule> existing =
        m_schedules.size() == 1 ? std::optional<TaskSchedule>(m_schedules.first()) : std::nullopt;
    QCoro::Task<TaskSchedule> sending;
    if (existing) {
        // The fingerprints differ at this point. If rule, assignees and priority are all equal,
        // the change is the switch: turning an unchanged schedule off sends no draft, just enabled
        // = false.
        const bool onlyEnabled = now.rule == m_loadedScheduling.rule &&
                                 now.assigneeIds == m_loadedScheduling.assigneeIds &&
                                 now.priority == m_loadedScheduling.priority;
        std::optional<ScheduleDraft> draft;
        if (!onlyEnabled) {
            // The schedule's own name, task title and editing right carry over.
            ScheduleDraft d;
            d.name = existing->name;
            d.blueprintId = saved.id;
            d.taskTitle = existing->taskTitle;
            d.allowOtherMembersEdit = existing->allowOtherMembersEdit;
            d.rule = now.rule;
            d.assigneeIds = now.assigneeIds;
            d.priority = now.priority;
            d.enabled = now.enabled;
            draft = d;
        }
        // The version last received goes along with the update, as it does for the blueprint
        // itself.
        sending = repository->update(m_orvaneId, existing->id, existing->version, draft, now.enabled);
    } else {
        ScheduleDraft d;
        d.name = blueprintScheduleName(saved.title);
        d.blueprintId = saved.id;
        d.rule = now.rule;
        d.assigneeIds = now.assigneeIds;
        d.priority = now.priority;
        d.allowOtherMembersEdit = false;
        d.enabled = now.enabled;
        const std::string body = boost::json::serialize(d.toJson());
        // The key is bound to the serialized draft, as in saveBlueprint(): repeating the same
        // content after a lost answer reuses it, while a changed rule gets a new one.
        const QString key = m_scheduleKey.keyFor(QString::fromStdString(body), ApiClient::newIdempotencyKey());
        sending = repository->create(m_orvaneId, d, key);
    }
    TaskSchedule answer;
    std::optional<ApiException> failure;
    try {
        answer = co_await sending;
    } catch (const ApiException &e) {
        failure = e;
    }
    if (failure) {
        // Said as what it is: the blueprint itself is saved.
        throw ApiException(failure->code(), QStringLiteral("蓝图已保存，但周期设置没有保存：") + failure->message(),
                           failure->httpStatus());
    }
    if (self && self->mounted()) {
        // Dropped only after success; a failed attempt keeps its key for the retry.
        self->m_scheduleKey.clear();
        self->adoptSchedule(answer);
    }
}

// Takes the service's answer as the new state of the section. settingsChanged() triggers publish()
// through the constructor's connection, so the schedule, assignees and priority have to be in
// place before it. The loaded state is taken last, which makes the next untouched save send
// nothing.
void BlueprintEditorController::adoptSchedule(const TaskSchedule &schedule)
{
    m_schedules = {schedule};
    m_assigneeIds = IdSet(schedule.assigneeIds).toList();
    m_priority = schedule.priority;
    m_recurrence.setup(m_orvaneId, schedule.rule, schedule, true, schedule.enabled, kOffHint);
    emit m_recurrence.settingsChanged();
    m_loadedScheduling = scheduling();
}

bool BlueprintEditorController::reloadFresh()
{
    // A blueprint not saved yet has no version to fetch.
    if (!isEdit())
        return false;
    return runAction(m_reloading, this, &BlueprintEditorController::fetchFresh);
}

QCoro::Task<> BlueprintEditorController::fetchFresh()
{
    QPointer<BlueprintEditorController> self(this);
    auto fetching = fetchCurrentVersion();
    const qint64 version = co_await fetching;
    if (!self || !self->mounted())
        co_return;
    // Same step as after a conflict, but asked for by the user, so a toast reports it instead of
    // the lasting notice.
    self->m_expectedVersion = version;
    OrvaneToast::show(QStringLiteral("已载入第 %1 版，草稿仍保留。").arg(version));
    self->publish();
}

QCoro::Task<qint64> BlueprintEditorController::fetchCurrentVersion()
{
    auto repository = ref().read(blueprintRepositoryProvider);
    // Goes through get() and not the cached copy, which may be the very version that has become
    // outdated.
    auto fetching = repository->get(m_blueprintId);
    const BlueprintView fresh = co_await fetching;
    co_return fresh.currentVersion;
}

// Every change of this controller ends here. It rebuilds the rows, collects the shown values in
// four groups and emits a group's signal only if that group differs. Typing a title changes the
// form group, and the status group too if the page was unedited before, but not the schedule
// group. A newly shown value has to join its group, or its change goes unannounced.
void BlueprintEditorController::publish()
{
    draft_edit::showRows(m_form, m_attachmentValues, m_preconditionRows, m_actionRows);
    Shown now;
    now.identity = {orvaneId(), blueprintId()};
    now.form = {title(),
                description(),
                titleError(),
                conflictNotice(),
                expectedVersion(),
                preconditionFlow(),
                actionFlow(),
                preconditionCount(),
                actionCount(),
                finalKey(),
                finalTitle(),
                finalContent(),
                QVariant::fromValue(finalAttachments())};
    now.schedule = {canSchedule(),   scheduleCount(), recurring(), membersLoaded(),
                    assigneeValue(), assigneeNames(), urgent()};
    now.status = {dirty(), saved(), savedVersion(), busy()};
    // The new snapshot is stored before any signal goes out, so a handler that leads back into
    // publish() compares with current values and does not emit the same change again.
    const Shown before = std::exchange(m_shown, now);
    if (now.identity != before.identity)
        emit identityChanged();
    if (now.form != before.form)
        emit formChanged();
    if (now.schedule != before.schedule)
        emit scheduleChanged();
    if (now.status != before.status)
        emit statusChanged();
    emit changed();
}

QString BlueprintEditorForms::newFormKey(const QString &orvaneId, const QString &blueprintId) const
{
    // The random part gives each opening of the editor its own controller, so two new blueprints
    // begun in the same space do not share a form.
    return orvaneId + QLatin1Char('|') + blueprintId + QLatin1Char('|') +
           QUuid::createUuid().toString(QUuid::WithoutBraces);
}

void registerBlueprintEditorProviders(ProviderRegistry &registry)
{
    registry.add(blueprintEditorProvider);
}

} // namespace orvane::blueprints
