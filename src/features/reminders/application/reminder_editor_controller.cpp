/*
 * Backs the sheet in which a reminder is created or edited. User input changes m_draft, and
 * rebuild() then derives the quick presets, the selected pills and the time text from the draft
 * and the current time; a timer calls it every minute because these depend on the clock. The
 * reminder lists arrive through a listener on the summary provider. save() checks the draft and
 * hands a copy to store(), which sends it and refreshes the other reminder data, and onStored()
 * reports the result.
 */
#include "features/reminders/application/reminder_editor_controller.h"

#include "core/errors/api_exception.h"
#include "core/text/first_grapheme.h"
#include "core/time/clock.h"
#include "features/reminders/application/reminder_list_style.h"
#include "features/reminders/application/reminder_state.h"
#include "shared/design/app_v2_palette.h"
#include "shared/design/motion/haptics.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QDateTime>
#include <QPointer>
#include <QVariantMap>

namespace orvane::reminders {

namespace {

constexpr qint64 kRebuildTickMs = 60'000;

Instant clockNow()
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
}

// Folds empty text into "none", so that callers have a single case for a missing id.
std::optional<QString> nonEmpty(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

// A refused save: the reason in the error tone, the one the toast shows, with
// no error code under it (nothing failed but the form).
void refuse(const QString &message)
{
    OrvaneToast::show(message, std::nullopt, OrvaneTone::coral);
}

void selectionHaptic()
{
    Haptics::play(Haptics::Kind::selectionClick);
}

} // namespace

// When editing, the item's own values win, and the options fill in only a missing list or time.
// initialFlagged applies to a new reminder alone.
ReminderEditorDraft ReminderEditorDraft::from(const ReminderEditorOptions &options)
{
    ReminderEditorDraft draft;
    if (const std::optional<ReminderItem> &item = options.initial) {
        draft.title = item->title;
        draft.notes = item->notes.value_or(QString());
        draft.listId = nonEmpty(item->listId) ? item->listId : nonEmpty(options.initialListId);
        draft.remindAt = item->remindAt ? item->remindAt : options.initialRemindAt;
        draft.repeatRule = item->repeatRule;
        draft.priority = item->priority;
        draft.flagged = item->flagged;
    } else {
        draft.listId = nonEmpty(options.initialListId);
        draft.remindAt = options.initialRemindAt;
        draft.flagged = options.initialFlagged;
    }
    return draft;
}

// Returns the message for the first rule broken, or an empty string when the draft may be saved.
// The title is tested trimmed, so one made of spaces is refused.
QString reminderDraftRefusal(const ReminderEditorDraft &draft)
{
    if (draft.title.trimmed().isEmpty())
        return QStringLiteral("请先输入提醒内容");
    // A repeat needs a first moment to count from.
    if (draft.repeatRule != ReminderRepeatRule::none && !draft.remindAt)
        return QStringLiteral("设置重复前请先选择提醒时间");
    return QString();
}

ReminderCreate reminderCreateRequest(const ReminderEditorDraft &draft)
{
    ReminderCreate request;
    request.title = draft.title.trimmed();
    request.remindAt = draft.remindAt;
    request.listId = draft.listId;
    request.notes = draft.notes.trimmed();
    request.priority = draft.priority;
    request.flagged = draft.flagged;
    request.repeatRule = draft.repeatRule;
    return request;
}

// Sends the whole draft, not just what was changed. The clear flags state outright that notes or
// time were removed, and they are derived from the same values they accompany, so the two cannot
// disagree.
ReminderUpdate reminderUpdateRequest(const ReminderEditorDraft &draft)
{
    ReminderUpdate request;
    request.flagged = draft.flagged;
    request.listId = draft.listId;
    request.title = draft.title.trimmed();
    request.notes = draft.notes.trimmed();
    // Tested after trimming, so notes holding only spaces are cleared.
    request.clearNotes = request.notes->isEmpty();
    request.priority = draft.priority;
    request.remindAt = draft.remindAt;
    request.clearRemindAt = !draft.remindAt;
    request.repeatRule = draft.repeatRule;
    return request;
}

// Works out where the date and time pickers open. Without a time it proposes one hour from now: at
// 23:30 that is tomorrow at 00:30.
ReminderCustomPick ReminderCustomPick::at(Instant now, std::optional<Instant> remindAt)
{
    const Instant start = remindAt ? *remindAt : now + std::chrono::hours(1);
    const QDateTime nowLocal = toQDateTime(now).toLocalTime();
    const QDateTime startLocal = toQDateTime(start).toLocalTime();
    ReminderCustomPick pick;
    // The range runs from 1 January of last year to 1 January ten years ahead; in 2025 that is
    // 2024-01-01 to 2035-01-01.
    pick.first = CalendarDay{nowLocal.date().year() - 1, 1, 1};
    pick.last = CalendarDay{nowLocal.date().year() + 10, 1, 1};
    // An overdue time moves the day to today but keeps its clock time, so yesterday 09:15 opens as
    // today 09:15.
    pick.initial = CalendarDay::fromDate(start < now ? nowLocal.date() : startLocal.date());
    pick.hour = startLocal.time().hour();
    pick.minute = startLocal.time().minute();
    return pick;
}

// Reads the day and time as local time. Out-of-range parts give none, so no invalid date reaches
// the conversion.
std::optional<Instant> reminderPickedMoment(const CalendarDay &day, int hour, int minute)
{
    if (!day.valid() || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return std::nullopt;
    return instantFromQDateTime(QDateTime(day.toDate(), QTime(hour, minute), Qt::LocalTime));
}

// The draft is built from m_options because the parameter has already been moved from, so
// m_options must stay declared before m_draft. The first function given to each pill model yields
// a row's key: the index for presets, the list id for lists.
ReminderEditorController::ReminderEditorController(ProviderContainer &container, ReminderEditorOptions options,
                                                   QObject *parent)
    : QObject(parent), m_container(container), m_options(std::move(options)),
      m_draft(ReminderEditorDraft::from(m_options)),
      m_presetPills([](const ReminderPresetPill &p) { return QString::number(p.index); },
                    {{"index", [](const ReminderPresetPill &p) { return QVariant(p.index); }},
                     {"text", [](const ReminderPresetPill &p) { return QVariant(p.text); }},
                     {"selected", [](const ReminderPresetPill &p) { return QVariant(p.selected); }}}),
      m_listPills([](const ReminderListPill &p) { return p.listId; },
                  {{"listId", [](const ReminderListPill &p) { return QVariant(p.listId); }},
                   {"name", [](const ReminderListPill &p) { return QVariant(p.name); }},
                   {"icon", [](const ReminderListPill &p) { return QVariant(p.icon); }},
                   {"colorKey", [](const ReminderListPill &p) { return QVariant(p.colorKey); }},
                   {"selected", [](const ReminderListPill &p) { return QVariant(p.selected); }}})
{
    m_summary = m_container.listen(
        reminderSummaryProvider,
        [this](const AsyncValue<ReminderSummary> &summary) {
            // No lists before the first answer or after a failed first load;
            // a reload keeps the lists shown (and the pills open) until it answers.
            const ReminderSummary *value = summary.valueOrNull();
            setLists(value ? value->lists : QList<ReminderList>());
        },
        true);
    m_tick = Clock::instance().createTimer();
    m_tick->setSingleShot(false);
    m_tick->setCallback([this] { rebuild(); });
    m_tick->start(kRebuildTickMs);
    // Fills the pills and the time text now, as the first tick is a minute away.
    rebuild();
}

ReminderEditorController::~ReminderEditorController() = default;

QString ReminderEditorController::heading() const
{
    return editing() ? QStringLiteral("编辑提醒") : QStringLiteral("新建提醒");
}

void ReminderEditorController::setTitle(const QString &title)
{
    // Cut first and compared afterwards, so typing beyond the limit changes nothing and emits
    // nothing.
    const QString limited = graphemesWithinUnits(title, kTitleLimit);
    if (limited == m_draft.title)
        return;
    m_draft.title = limited;
    emit titleChanged();
    rebuild();
}

void ReminderEditorController::setNotes(const QString &notes)
{
    const QString limited = graphemesWithinUnits(notes, kNotesLimit);
    if (limited == m_draft.notes)
        return;
    m_draft.notes = limited;
    emit notesChanged();
    rebuild();
}

// Accent marks a time that no preset pill shows as selected. m_matched comes from the last
// rebuild(), so the draft's time must not change without one.
ReminderEditorController::TimeTone ReminderEditorController::timeTone() const
{
    if (!m_draft.remindAt)
        return TimeTone::Muted;
    return m_matched < 0 ? TimeTone::Accent : TimeTone::Plain;
}

QVariantList ReminderEditorController::repeatOptions()
{
    QVariantList options;
    // The order here is the order of the options. chooseRepeat() walks the same set, so a new rule
    // has to be added in both places.
    for (ReminderRepeatRule rule : {ReminderRepeatRule::none, ReminderRepeatRule::daily, ReminderRepeatRule::weekdays,
                                    ReminderRepeatRule::weekly, ReminderRepeatRule::monthly}) {
        options.append(QVariantMap{{QStringLiteral("key"), QStringLiteral("reminder-repeat-") + wireValue(rule)},
                                   {QStringLiteral("value"), wireValue(rule)},
                                   {QStringLiteral("label"), reminders::repeatLabel(rule)}});
    }
    return options;
}

namespace {

// Picks the list to display: the chosen one, or the first when none is chosen or the id is
// unknown, and null when there are no lists. The fallback does not touch the draft. The pointer
// goes into `lists` and is valid only while that stays unchanged.
const ReminderList *shownList(const QList<ReminderList> &lists, const std::optional<QString> &listId)
{
    if (lists.isEmpty())
        return nullptr;
    if (listId) {
        for (const ReminderList &list : lists)
            if (list.id == *listId)
                return &list;
    }
    return &lists.first();
}

} // namespace

QString ReminderEditorController::listName() const
{
    const ReminderList *list = shownList(m_lists, m_draft.listId);
    return list ? list->name : QString();
}

QString ReminderEditorController::listIcon() const
{
    const ReminderList *list = shownList(m_lists, m_draft.listId);
    return list ? reminderListIcon(list->icon) : QString();
}

QString ReminderEditorController::listColorKey() const
{
    const ReminderList *list = shownList(m_lists, m_draft.listId);
    return list ? list->color : QString();
}

QColor ReminderEditorController::listColor(const AppV2Palette &palette, const QString &key) const
{
    return reminderAccentColor(palette, key);
}

void ReminderEditorController::setFlagged(bool flagged)
{
    // An unchanged value returns before the haptic, so only a real change is felt.
    if (flagged == m_draft.flagged)
        return;
    selectionHaptic();
    m_draft.flagged = flagged;
    emit flagChanged();
    rebuild();
}

void ReminderEditorController::toggleFlag()
{
    setFlagged(!m_draft.flagged);
}

void ReminderEditorController::setRemindAt(std::optional<Instant> at)
{
    m_draft.remindAt = at;
    rebuild();
}

// The index refers to the presets of the last rebuild(), and one outside them is ignored. Tapping
// the selected pill again removes the time.
void ReminderEditorController::tapPreset(int index)
{
    if (index < 0 || index >= m_quickPresets.size())
        return;
    if (index == m_matched) {
        clearTime();
        return;
    }
    selectionHaptic();
    setRemindAt(m_quickPresets.at(index).at);
}

// A repeat without a time would be refused on saving, so the rule is reset and its options closed
// along with the time.
void ReminderEditorController::clearTime()
{
    selectionHaptic();
    m_draft.remindAt.reset();
    // Must be read before the two resets below, which would erase what it compares.
    const bool repeatWas = m_draft.repeatRule != ReminderRepeatRule::none || m_repeatOpen;
    m_draft.repeatRule = ReminderRepeatRule::none;
    m_repeatOpen = false;
    if (repeatWas)
        emit repeatChanged();
    rebuild();
}

void ReminderEditorController::toggleRepeatOptions()
{
    // Without a time there is nothing to repeat, so the options stay shut.
    if (!m_draft.remindAt)
        return;
    selectionHaptic();
    m_repeatOpen = !m_repeatOpen;
    emit repeatChanged();
    rebuild();
}

// Takes the "value" of an entry from repeatOptions(). Text that matches no rule leaves the draft
// and the open options as they are.
void ReminderEditorController::chooseRepeat(const QString &wire)
{
    for (ReminderRepeatRule rule : {ReminderRepeatRule::none, ReminderRepeatRule::daily, ReminderRepeatRule::weekdays,
                                    ReminderRepeatRule::weekly, ReminderRepeatRule::monthly}) {
        if (wireValue(rule) != wire)
            continue;
        m_draft.repeatRule = rule;
        m_repeatOpen = false;
        emit repeatChanged();
        rebuild();
        return;
    }
}

void ReminderEditorController::toggleListOptions()
{
    if (!listChoosable())
        return;
    selectionHaptic();
    m_listOpen = !m_listOpen;
    emit listChanged();
    rebuild();
}

void ReminderEditorController::chooseList(const QString &listId)
{
    // The lists may have been reloaded since the pill was drawn, so an id no longer among them is
    // ignored.
    bool known = false;
    for (const ReminderList &list : m_lists)
        known = known || list.id == listId;
    if (!known)
        return;
    selectionHaptic();
    m_draft.listId = listId;
    m_listOpen = false;
    emit listChanged();
    rebuild();
}

// Starts the custom choice, which runs beginCustomPick(), pickDay(), pickTime(). Dropping the
// earlier day keeps an abandoned choice from leaking into this one.
void ReminderEditorController::beginCustomPick()
{
    m_pickedDay.reset();
    m_customPick = ReminderCustomPick::at(clockNow(), m_draft.remindAt);
    emit customPickChanged();
}

// An invalid day is ignored and leaves an earlier pick standing.
void ReminderEditorController::pickDay(const CalendarDay &day)
{
    if (day.valid())
        m_pickedDay = day;
}

// Completes the choice and returns whether the time was set. On false the draft is unchanged.
bool ReminderEditorController::pickTime(int hour, int minute)
{
    if (!m_pickedDay)
        return false;
    const std::optional<Instant> at = reminderPickedMoment(*m_pickedDay, hour, minute);
    // The day is used up even when the time turns out invalid, so another attempt must pick a day
    // again.
    m_pickedDay.reset();
    if (!at)
        return false;
    selectionHaptic();
    setRemindAt(at);
    return true;
}

// Equal lists return early, so a reload that brings nothing new causes no signals. The options
// close when there is no longer a choice to make.
void ReminderEditorController::setLists(const QList<ReminderList> &lists)
{
    if (lists == m_lists)
        return;
    m_lists = lists;
    if (!listChoosable())
        m_listOpen = false;
    emit listChanged();
    rebuildLists();
}

void ReminderEditorController::rebuildLists()
{
    // Uses the same choice as listName(), so the selected pill and the name shown agree even when
    // the first list stands in.
    const ReminderList *shown = shownList(m_lists, m_draft.listId);
    const QString shownId = shown ? shown->id : QString();
    std::vector<ReminderListPill> pills;
    pills.reserve(std::size_t(m_lists.size()));
    for (const ReminderList &list : std::as_const(m_lists))
        pills.push_back({list.id, list.name, reminderListIcon(list.icon), list.color, list.id == shownId});
    m_listPills.apply(std::move(pills));
}

// Safe to call at any time, since it derives everything from the draft, the lists and the clock
// and leaves the draft alone.
void ReminderEditorController::rebuild()
{
    // Read once, so that the presets and the time text are worked out for the same moment.
    const Instant now = clockNow();
    m_quickPresets = ReminderQuickPreset::build(now);
    // The presets depend on the current time, so a selected one may stop matching on a later tick
    // although the draft has not changed.
    const int matched = matchReminderPreset(m_quickPresets, m_draft.remindAt);
    const QString value = m_draft.remindAt ? formatReminderTime(*m_draft.remindAt, now) : QStringLiteral("未设置");

    std::vector<ReminderPresetPill> pills;
    pills.reserve(std::size_t(m_quickPresets.size()));
    for (int i = 0; i < m_quickPresets.size(); ++i) {
        const ReminderQuickPreset &preset = m_quickPresets.at(i);
        pills.push_back({i, preset.label + QLatin1Char(' ') + preset.timeText, i == matched});
    }
    m_presetPills.apply(std::move(pills));
    rebuildLists();

    // The value text tells a set time from an unset one.
    if (matched != m_matched || value != m_timeValue) {
        // Stored before the signal, because timeTone() and tapPreset() read m_matched. A tick that
        // alters neither value emits nothing.
        m_matched = matched;
        m_timeValue = value;
        emit timeChanged();
    }
}

// Returns false when a save is already running or the draft is refused. The draft goes along as a
// copy, so edits made during the request do not affect it.
bool ReminderEditorController::save()
{
    if (m_saving.busy())
        return false;
    if (const QString refusal = reminderDraftRefusal(m_draft); !refusal.isEmpty()) {
        refuse(refusal);
        return false;
    }
    // No id means create; an id means update that reminder.
    std::optional<QString> id;
    if (m_options.initial)
        id = m_options.initial->id;
    return runAction(m_saving, this, &ReminderEditorController::store, &ReminderEditorController::onStored, m_draft,
                     id);
}

// Members are used only before the first wait. Afterwards the container pointer, the parameters
// and local shared pointers suffice, so the save can finish after the controller is gone, though
// the container itself must still exist.
QCoro::Task<ReminderItem> ReminderEditorController::store(ReminderEditorDraft draft, std::optional<QString> reminderId)
{
    ProviderContainer *container = &m_container;
    const std::shared_ptr<ReminderRepository> repository = container->read(reminderRepositoryProvider);
    ReminderItem saved;
    if (!reminderId) {
        const std::shared_ptr<ReminderLocalScheduler> scheduler = container->read(reminderLocalSchedulerProvider);
        // Runs detached, so an unanswered permission question does not hold up the save. It is
        // asked when creating, not when editing.
        spawnDetached(scheduler.get(), scheduler->requestPermissionIfNeeded(), "ask leave to show reminders");
        saved = co_await repository->create(reminderCreateRequest(draft));
    } else {
        saved = co_await repository->update(*reminderId, reminderUpdateRequest(draft));
    }
    // The reminder exists whether or not the sheet is still open.
    const std::shared_ptr<ReminderSyncController> sync = container->read(reminderSyncProvider);
    // Reached only when the service accepted the change; an exception from either request leaves
    // the coroutine before this.
    sync->invalidateAll();
    sync->startSyncLocalSchedule();
    co_return saved;
}

void ReminderEditorController::onStored(ReminderItem reminder)
{
    Haptics::play(Haptics::Kind::lightImpact);
    // Set before the signal, so that a slot can already read the stored reminder.
    m_savedReminder = reminder;
    emit saved(reminder.id);
}

// Deletion waits for the event loop, so a caller still running inside this object can return
// first. The timer is stopped now so that it does not tick in between.
void ReminderEditorController::release()
{
    m_tick->stop();
    deleteLater();
}

} // namespace orvane::reminders
