/*
 * Keeps one reminder listing in step with its provider and runs what the user does to a card.
 * build() listens to the items provider, follow() turns what arrives into a phase and card rows,
 * and the free functions above them work out texts, menu entries and editor options without
 * touching the controller. The complete, flag, snooze and delete actions look the reminder up in
 * m_items, then hand a copy or its id to a coroutine that calls the repository. After success they
 * invalidate through the sync controller, so the listing changes by coming back through follow(),
 * not by editing m_items. Coroutines hold a QPointer to the controller, which may be gone when
 * they resume.
 */
#include "features/reminders/application/reminder_list_controller.h"

#include "core/networking/next_emission.h"
#include "core/time/clock.h"
#include "features/reminders/api/reminder_navigation.h"
#include "features/reminders/application/reminder_state.h"
#include "features/reminders/data/reminder_repository.h"
#include "shared/design/motion/haptics.h"

#include <QDateTime>
#include <QPointer>
#include <QVariantMap>
#include <algorithm>
#include <exception>

namespace orvane::reminders {

namespace {

// Cuts the clock's time to microseconds, the precision taken here for Instant.
Instant nowInstant()
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
}

// The machine's local date of a moment, as a day number.
qint64 localDay(Instant moment)
{
    // Floors rather than truncates, so a moment before 1970 with a fraction of a millisecond still
    // falls to the earlier one.
    const qint64 ms = std::chrono::floor<std::chrono::milliseconds>(moment).time_since_epoch().count();
    return QDateTime::fromMSecsSinceEpoch(ms).date().toJulianDay();
}

} // namespace

// A field may be left out of the hash at the cost of collisions, but one hashed here must also
// count in the route's equality, or equal routes would get different hashes.
size_t qHash(const ReminderListRoute &route, size_t seed)
{
    return qHashMulti(seed, route.title, route.accent.rgba(), route.view, route.listId, route.search, route.routeName);
}

// Later cards take longer, up to a ceiling: position 0 gives 220, position 3 gives 292, and from
// position 6 on (144, cut to 140) it stays at 360.
int reminderCardEntranceMs(int position)
{
    return 220 + std::clamp(24 * position, 0, 140);
}

QString reminderSourceLine(const ReminderSourceSnapshot &snapshot)
{
    return snapshot.senderName + QStringLiteral(" · ") + snapshot.conversationTitle + QStringLiteral("：") +
           snapshot.preview;
}

QString reminderSnoozeNote(int minutes)
{
    // Below an hour the minutes are shown as they are, so 15 reads as 15 分钟; 60 goes to the next
    // line and reads as 1 小时.
    if (minutes < 60)
        return QStringLiteral("已延后 %1 分钟").arg(minutes);
    return QStringLiteral("已延后 %1 小时").arg(minutes / 60);
}

// The repeat rule is read from the reminder as it was shown, the next time from the one the
// service returned. A reminder that does not repeat, or comes back without a time, gets no note.
std::optional<QString> reminderCompletionNote(const ReminderItem &shown, const ReminderItem &returned, Instant now)
{
    if (shown.repeatRule == ReminderRepeatRule::none || !returned.remindAt)
        return std::nullopt;
    return QStringLiteral("已完成本次 · 下次 ") + formatReminderTime(*returned.remindAt, now);
}

ReminderEditorOptions reminderEditorOptions(const ReminderListRoute &route, std::optional<ReminderItem> reminder,
                                            Instant now)
{
    const ReminderListQuery query = route.query();
    ReminderEditorOptions options;
    // Read before the move below, so the later test does not depend on a moved-from optional.
    const bool creating = !reminder.has_value();
    options.initial = std::move(reminder);
    options.initialListId = query.listId;
    options.initialFlagged = query.view == ReminderViewFilter::flagged;
    // Only a new reminder opened from the today view gets a time: at 14:20 the editor starts with
    // 15:20. An edited one without a time gets no suggestion.
    if (creating && query.view == ReminderViewFilter::today)
        options.initialRemindAt = now + std::chrono::hours(1);
    return options;
}

// The values are the keys runItemAction() compares against, so a new or renamed one must be
// changed in both places. A completed reminder gets no snooze entries, just flag, edit and delete.
QList<ReminderItemAction> reminderItemActions(const ReminderItem &reminder)
{
    QList<ReminderItemAction> out;
    if (!reminder.completed()) {
        out.append({QStringLiteral("snooze:15"), QStringLiteral("延后 15 分钟")});
        out.append({QStringLiteral("snooze:60"), QStringLiteral("延后 1 小时")});
    }
    out.append({QStringLiteral("flag"), reminder.flagged ? QStringLiteral("取消旗标") : QStringLiteral("添加旗标")});
    out.append({QStringLiteral("edit"), QStringLiteral("编辑详情")});
    out.append({QStringLiteral("delete"), QStringLiteral("删除提醒"), true});
    return out;
}

// Builds a row from scratch. The reminder itself and the local day are stored with it, because
// reminderCardRows() compares them later to decide whether the row can be kept.
ReminderCardRow ReminderCardRow::of(const ReminderItem &reminder, Instant now, int position, bool busy)
{
    ReminderCardRow r;
    r.reminderId = reminder.id;
    r.title = reminder.title;
    r.notes = reminder.notes.value_or(QString());
    r.mark = priorityMark(reminder.priority);
    r.markCoral = reminder.priority == ReminderPriority::high;
    r.completed = reminder.completed();
    r.flagged = reminder.flagged;
    r.overdue = reminder.isOverdue(now);
    r.busy = busy;
    // A snooze hides the original remind time: with a remind time of 09:00 snoozed until 09:15,
    // the card shows 09:15.
    const std::optional<Instant> shownTime = reminder.snoozedUntil ? reminder.snoozedUntil : reminder.remindAt;
    r.snoozed = reminder.snoozedUntil.has_value();
    if (shownTime)
        r.timeText = formatReminderTime(*shownTime, now);
    if (reminder.repeatRule != ReminderRepeatRule::none)
        r.repeatText = repeatLabel(reminder.repeatRule);
    r.hasMeta = !r.timeText.isEmpty() || !r.repeatText.isEmpty();
    if (reminder.sourceSnapshot) {
        r.hasSource = true;
        r.sourceText = reminderSourceLine(*reminder.sourceSnapshot);
    }
    // Both ids must be present and non-empty. openSource() relies on this flag before it
    // dereferences them.
    r.sourceOpens = reminder.sourceType == ReminderSourceType::chatMessage && reminder.sourceConversationId &&
                    !reminder.sourceConversationId->isEmpty() && reminder.sourceMessageId &&
                    !reminder.sourceMessageId->isEmpty();
    r.entranceMs = reminderCardEntranceMs(position);
    r.source = reminder;
    r.day = localDay(now);
    return r;
}

// Gives one row per item in the order of items, copying a shown row when nothing its content
// depends on has changed. With no shown model every row is built anew.
std::vector<ReminderCardRow> reminderCardRows(const QList<ReminderItem> &items, Instant now, const QSet<QString> &busy,
                                              const KeyedListModel<ReminderCardRow> *shown)
{
    const qint64 today = localDay(now);
    std::vector<ReminderCardRow> rows;
    rows.reserve(size_t(items.size()));
    int position = 0;
    for (const ReminderItem &item : items) {
        const bool isBusy = busy.contains(item.id);
        const int at = shown ? shown->indexOfKey(item.id) : -1;
        if (at >= 0) {
            const ReminderCardRow &before = shown->rows()[size_t(at)];
            // The stored day and overdue flag stand in for the clock: a row shown at 10:00 is kept
            // at 10:05, but built again after midnight or once its reminder falls overdue, even if
            // the reminder is the same.
            if (before.day == today && before.source == item && before.overdue == item.isOverdue(now)) {
                // Busy state and position are not part of the comparison, so they are refreshed on
                // the copy. A field that depends on anything else than the reminder, the day or
                // overdue must be refreshed here too.
                ReminderCardRow row = before;
                row.busy = isBusy;
                row.entranceMs = reminderCardEntranceMs(position++);
                rows.push_back(std::move(row));
                continue;
            }
        }
        rows.push_back(ReminderCardRow::of(item, now, position++, isBusy));
    }
    return rows;
}

ReminderListController::ReminderListController()
    : m_cards([](const ReminderCardRow &r) { return r.reminderId; },
              {{"row", [](const ReminderCardRow &r) { return QVariant::fromValue(r); }}})
{}

ReminderListController::~ReminderListController() = default;

// The query is kept because runRefresh() must invalidate the same provider that is listened to
// here. The returned revision grows by one with each build, so no two builds of a controller give
// the same value.
quint64 ReminderListController::build(Ref &ref, ReminderListRoute route)
{
    m_route = std::move(route);
    m_query = m_route.query();
    QPointer<ReminderListController> self(this);
    ref.listen(
        reminderItemsProvider(m_query),
        [self](const AsyncValue<QList<ReminderItem>> &value) {
            if (self)
                self->follow(value);
        },
        true);
    return ++m_revision;
}

QString ReminderListController::emptyTitle() const
{
    return completedView() ? QStringLiteral("暂无已完成提醒") : QStringLiteral("暂无提醒");
}

QString ReminderListController::emptyIcon() const
{
    return completedView() ? QStringLiteral("check-circle") : QStringLiteral("bell");
}

// Items win over loading and error: a value that still carries items keeps the list on display
// during a reload or after a failed one. The loading flag is set before the signal, since
// runRefresh() reads it when the signal wakes it.
void ReminderListController::follow(const AsyncValue<QList<ReminderItem>> &value)
{
    m_listingLoading = value.isLoading();
    if (const QList<ReminderItem> *items = value.valueOrNull()) {
        m_items = *items;
        m_hasItems = true;
        m_errorInfo = ErrorInfo();
        rebuildRows();
        m_phase = m_items.isEmpty() ? Phase::Empty : Phase::Listed;
    } else if (value.hasError()) {
        // m_items is left alone here, so find() still answers from the last items received.
        m_phase = Phase::Failed;
        m_errorInfo = ErrorInfo::of(value.error());
    } else {
        m_phase = Phase::Loading;
    }
    emit listingChanged();
}

void ReminderListController::rebuildRows()
{
    // The current rows serve as the cache for the new ones; the whole new vector is built before
    // apply() replaces them.
    m_cards.apply(reminderCardRows(m_items, nowInstant(), m_busy, &m_cards));
}

// The set is the lasting record and the row a copy of it. An id without a row is still noted, and
// the next rebuildRows() reads it from the set.
void ReminderListController::setBusy(const QString &reminderId, bool busy)
{
    if (busy)
        m_busy.insert(reminderId);
    else
        m_busy.remove(reminderId);
    const int at = m_cards.indexOfKey(reminderId);
    if (at < 0)
        return;
    ReminderCardRow row = m_cards.rows()[size_t(at)];
    row.busy = busy;
    m_cards.replace(std::move(row));
}

// The pointer goes into m_items and is good only until follow() assigns a new list. Callers copy
// what they need before any coroutine suspends.
const ReminderItem *ReminderListController::find(const QString &reminderId) const
{
    for (const ReminderItem &item : m_items) {
        if (item.id == reminderId)
            return &item;
    }
    return nullptr;
}

bool ReminderListController::toggleCompletion(const QString &reminderId)
{
    const ReminderItem *shown = find(reminderId);
    if (!mounted() || !shown || m_busy.contains(reminderId))
        return false;
    // Marked before the action starts, so a second tap on the same card is refused by the test
    // above. This changes rows and not m_items, so shown still points at its item.
    setBusy(reminderId, true);
    Haptics::play(Haptics::Kind::mediumImpact);
    return runAction(m_completing, this, &ReminderListController::runToggleCompletion, *shown);
}

// Takes the reminder by value, as the list may be replaced while the request runs. The repository
// and sync pointers are read before the first wait and shared, so the invalidation also happens
// when the controller has gone.
QCoro::Task<> ReminderListController::runToggleCompletion(ReminderItem shown)
{
    QPointer<ReminderListController> self(this);
    std::exception_ptr failure;
    try {
        const std::shared_ptr<ReminderRepository> repository = ref().read(reminderRepositoryProvider);
        const std::shared_ptr<ReminderSyncController> sync = ref().read(reminderSyncProvider);
        std::optional<QString> note;
        if (shown.completed()) {
            co_await repository->reopen(shown.id);
            note = QStringLiteral("已重新打开");
        } else {
            const ReminderItem returned = co_await repository->complete(shown.id);
            note = reminderCompletionNote(shown, returned, nowInstant());
        }
        sync->invalidateAll();
        sync->startSyncLocalSchedule();
        if (self && note)
            self->m_completing.setNote(*note);
    } catch (...) {
        // Held back so that the busy mark is cleared on failure as well, then rethrown at the end
        // for the action to receive.
        failure = std::current_exception();
    }
    // Whatever happened, the circle reacts again.
    if (self)
        self->setBusy(shown.id, false);
    if (failure)
        std::rethrow_exception(failure);
}

bool ReminderListController::toggleFlag(const QString &reminderId)
{
    const ReminderItem *shown = find(reminderId);
    if (!mounted() || !shown)
        return false;
    return runAction(m_flagging, this, &ReminderListController::runToggleFlag, *shown);
}

QCoro::Task<> ReminderListController::runToggleFlag(ReminderItem shown)
{
    QPointer<ReminderListController> self(this);
    const std::shared_ptr<ReminderRepository> repository = ref().read(reminderRepositoryProvider);
    const std::shared_ptr<ReminderSyncController> sync = ref().read(reminderSyncProvider);
    ReminderUpdate update;
    // Sets just the flag in the update, to the opposite of what the card showed when tapped.
    update.flagged = !shown.flagged;
    co_await repository->update(shown.id, update);
    // The flag moves no time: the local notifications stay as they are.
    sync->invalidateAll();
    if (self)
        Haptics::play(Haptics::Kind::selectionClick);
}

bool ReminderListController::snooze(const QString &reminderId, int minutes)
{
    if (!mounted() || !find(reminderId) || minutes <= 0)
        return false;
    return runAction(m_snoozing, this, &ReminderListController::runSnooze, reminderId, minutes);
}

QCoro::Task<> ReminderListController::runSnooze(QString reminderId, int minutes)
{
    QPointer<ReminderListController> self(this);
    const std::shared_ptr<ReminderRepository> repository = ref().read(reminderRepositoryProvider);
    const std::shared_ptr<ReminderSyncController> sync = ref().read(reminderSyncProvider);
    co_await repository->snooze(reminderId, minutes);
    sync->invalidateAll();
    sync->startSyncLocalSchedule();
    // Past this point members are touched, which needs a living controller; the sync calls above
    // do not.
    if (!self)
        co_return;
    Haptics::play(Haptics::Kind::lightImpact);
    m_snoozing.setNote(reminderSnoozeNote(minutes));
}

bool ReminderListController::remove(const QString &reminderId)
{
    if (!mounted() || !find(reminderId))
        return false;
    return runAction(m_deleting, this, &ReminderListController::runRemove, reminderId);
}

// The row is not taken out here; it goes when the invalidated listing answers without the
// reminder.
QCoro::Task<> ReminderListController::runRemove(QString reminderId)
{
    QPointer<ReminderListController> self(this);
    const std::shared_ptr<ReminderRepository> repository = ref().read(reminderRepositoryProvider);
    const std::shared_ptr<ReminderSyncController> sync = ref().read(reminderSyncProvider);
    co_await repository->remove(reminderId);
    sync->invalidateAll();
    sync->startSyncLocalSchedule();
    if (self)
        m_deleting.setNote(QStringLiteral("已删除提醒"));
}

QVariantList ReminderListController::actionItems(const QString &reminderId) const
{
    QVariantList out;
    const ReminderItem *reminder = find(reminderId);
    if (!reminder)
        return out;
    for (const ReminderItemAction &action : reminderItemActions(*reminder)) {
        out.append(QVariantMap{{QStringLiteral("value"), action.value},
                               {QStringLiteral("label"), action.label},
                               {QStringLiteral("destructive"), action.destructive}});
    }
    return out;
}

// The menu may have been opened before the reminder changed, so the value is checked against the
// actions on offer now. For example, snooze:15 does nothing once the reminder is completed.
void ReminderListController::runItemAction(const QString &reminderId, const QString &value)
{
    const ReminderItem *reminder = find(reminderId);
    if (!reminder)
        return;
    const QList<ReminderItemAction> offered = reminderItemActions(*reminder);
    if (std::none_of(offered.cbegin(), offered.cend(), [&](const ReminderItemAction &a) { return a.value == value; }))
        return;
    if (value == QLatin1String("snooze:15"))
        snooze(reminderId, 15);
    else if (value == QLatin1String("snooze:60"))
        snooze(reminderId, 60);
    else if (value == QLatin1String("flag"))
        toggleFlag(reminderId);
    else if (value == QLatin1String("edit"))
        emit editRequested(reminderId);
    else if (value == QLatin1String("delete"))
        remove(reminderId);
}

// An empty id opens the editor for a new reminder; an id no longer in the list gives null rather
// than a blank editor. The editor is a child of this controller and is destroyed with it at the
// latest.
ReminderEditorController *ReminderListController::newEditor(const QString &reminderId)
{
    if (!mounted())
        return nullptr;
    std::optional<ReminderItem> reminder;
    if (!reminderId.isEmpty()) {
        const ReminderItem *shown = find(reminderId);
        if (!shown)
            return nullptr;
        reminder = *shown;
    }
    return new ReminderEditorController(ref().container(), reminderEditorOptions(m_route, reminder, nowInstant()),
                                        this);
}

void ReminderListController::openSource(const QString &reminderId)
{
    const ReminderItem *reminder = find(reminderId);
    // Uses the card's own rule, so a source opens exactly when its row says it can. The position
    // and busy arguments have no effect on that flag.
    if (!mounted() || !reminder || !ReminderCardRow::of(*reminder, nowInstant(), 0, false).sourceOpens)
        return;
    ref()
        .read(reminderNavigationProvider)
        ->openSourceMessage(*reminder->sourceConversationId, *reminder->sourceMessageId);
}

void ReminderListController::refresh()
{
    if (!mounted() || m_refreshing)
        return;
    // Set before the coroutine starts, so another pull during a refresh is ignored until
    // runRefresh() clears it.
    m_refreshing = true;
    emit refreshingChanged();
    spawnDetached(this, runRefresh(), "refresh a reminder list");
}

QCoro::Task<> ReminderListController::runRefresh()
{
    QPointer<ReminderListController> self(this);
    try {
        ref().invalidate(reminderItemsProvider(m_query));
        ref().invalidate(reminderSummaryProvider);
        // The listing answers into follow(); its failure shows there. The
        // reload may begin on the next turn: wait for its first state.
        if (!m_listingLoading) {
            auto first = nextEmission(self, &ReminderListController::listingChanged);
            co_await first;
        }
        // One signal is not enough, since the first may just announce loading: loading wakes the
        // wait above, this loop waits again, and the items or the error end it. The pointer is
        // tested first on each turn because the controller can go during a wait.
        while (self && self->mounted() && self->m_listingLoading) {
            auto next = nextEmission(self, &ReminderListController::listingChanged);
            co_await next;
        }
    } catch (...) {
        // The page shows a failed reload through its error or stale display.
    }
    if (!self)
        co_return;
    // Reached after a caught exception too, so the refreshing flag does not stay set while the
    // controller lives.
    m_refreshing = false;
    emit refreshingChanged();
}

} // namespace orvane::reminders
