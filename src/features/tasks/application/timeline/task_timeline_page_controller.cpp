/*
 * Turns a task's timeline state into the rows, mode and messages its page shows. build() only
 * schedules the subscriptions; from then on a change in the timeline or the task detail runs
 * recompute(), which derives everything afresh and signals just the parts that differ. User
 * actions go the other way, to the timeline's notifier, and their outcome comes back through the
 * same subscription.
 */
#include "features/tasks/application/timeline/task_timeline_page_controller.h"

#include "core/actions/action_state.h"
#include "core/time/orvane_time.h"
#include "features/tasks/application/task_detail_controller.h"
#include "features/tasks/application/task_overview_controllers.h"

#include <QPointer>

namespace orvane::tasks {

// Rows are identified by the entry's key; the names listed are the roles a delegate reads.
TaskTimelinePageController::TaskTimelinePageController()
    : m_rows([](const TimelineEntry &e) { return e.key; },
             {{"entryKey", [](const TimelineEntry &e) { return QVariant(e.key); }},
              {"header", [](const TimelineEntry &e) { return QVariant(e.header); }},
              {"firstHeader", [](const TimelineEntry &e) { return QVariant(e.firstHeader); }},
              {"label", [](const TimelineEntry &e) { return QVariant(e.label); }},
              {"time", [](const TimelineEntry &e) { return QVariant(e.time); }},
              {"actor", [](const TimelineEntry &e) { return QVariant(e.actor); }},
              {"avatar", [](const TimelineEntry &e) { return QVariant(e.avatar); }},
              {"icon", [](const TimelineEntry &e) { return QVariant(e.icon); }},
              {"tone", [](const TimelineEntry &e) { return QVariant(int(e.tone)); }},
              {"lastOfDay", [](const TimelineEntry &e) { return QVariant(e.lastOfDay); }}},
             this)
{}

quint64 TaskTimelinePageController::build(Ref &ref, QString taskId)
{
    m_taskId = taskId;
    ref.onDispose([this] {
        m_timeline = Subscription();
        m_detail = Subscription();
    });
    QPointer<TaskTimelinePageController> self(this);
    // Queued, so it runs from the event loop after build() has returned its revision: recompute()
    // calls setState(), which belongs after that. The page may be disposed in between, hence the
    // check of self and mounted(). The direct recompute() at the end shows data that is already
    // loaded without waiting for a change.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self || !self->mounted())
                return;
            ProviderContainer &container = self->ref().container();
            const auto again = [self](const auto &) {
                if (self && self->mounted())
                    self->recompute();
            };
            self->m_timeline = container.listen(timelineProvider(self->m_taskId), again);
            self->m_detail = container.listen(tasks::taskDetailProvider(self->m_taskId), again);
            self->recompute();
        },
        Qt::QueuedConnection);
    return ++m_revision;
}

void TaskTimelinePageController::recompute()
{
    if (!mounted())
        return;
    ProviderContainer &container = ref().container();
    const auto timeline = container.read(timelineProvider(m_taskId));
    const auto detail = container.read(tasks::taskDetailProvider(m_taskId));
    // Stays empty while the detail is not loaded; the rows are made without these names and made
    // again when the detail arrives.
    QList<AssigneeView> assignees;
    if (const tasks::TaskDetailState *d = detail.valueOrNull(); d && d->snapshot)
        assignees = d->snapshot->assignees;
    const auto nameOf = [&assignees](const QString &userId) -> std::optional<QString> {
        for (const AssigneeView &a : assignees)
            if (a.id == userId)
                return a.displayName;
        return std::nullopt;
    };

    // The shown values are put aside and the members reset, so each branch below sets only what
    // applies to it and the comparison at the end finds the differences.
    const Mode mode = m_mode;
    const std::exception_ptr error = m_error;
    const bool loadingMore = m_loadingMore;
    const bool hasOlder = m_hasOlder;
    const QString softError = m_softError;
    m_error = nullptr;
    m_softError.clear();
    m_loadingMore = false;
    m_hasOlder = false;
    std::vector<TimelineEntry> entries;
    // A value wins over an error: once events are held, a failure does not replace them with the
    // error page.
    if (const TimelineState *s = timeline.valueOrNull()) {
        m_loadingMore = s->loadingMore;
        m_hasOlder = s->nextBeforeSequence.has_value();
        if (s->softError)
            m_softError = s->softError->userMessage() + QStringLiteral("。记录可能不是最新的。");
        m_mode = s->events.isEmpty() ? Mode::Empty : Mode::List;
        for (const TimelineRow &row : timelineRows(s->events)) {
            TimelineEntry e;
            e.key = row.key;
            e.header = row.header;
            e.firstHeader = row.firstHeader;
            // Header rows carry a label only; eventIndex is read just for event rows.
            if (row.header) {
                e.label = row.label;
            } else {
                const TimelineEvent &event = s->events.at(row.eventIndex);
                const TimelineTypeLook look = timelineTypeLook(event.type);
                e.label = timelineEventSummary(event, nameOf);
                e.time = OrvaneTime::hourMinute(event.occurredAt);
                if (event.actor && !event.actor->displayName.isEmpty()) {
                    e.actor = event.actor->displayName;
                    e.avatar = event.actor->avatarPreset.value_or(QString());
                }
                e.icon = look.icon;
                e.tone = look.tone;
                e.lastOfDay = row.lastOfDay;
            }
            entries.push_back(std::move(e));
        }
    } else if (timeline.hasError()) {
        m_mode = Mode::Error;
        m_error = timeline.error();
    } else {
        m_mode = Mode::Skeleton;
    }
    // Applied before the signals, so a page that switches to the list on contentChanged finds its
    // rows in place.
    m_rows.apply(std::move(entries));
    // Exception pointers are equal only when they refer to the same exception object, so a second
    // failure with the same text is still announced.
    if (m_mode != mode || m_error != error)
        emit contentChanged();
    if (m_loadingMore != loadingMore || m_hasOlder != hasOlder)
        emit pagingChanged();
    if (m_softError != softError)
        emit softErrorChanged();
    setState(++m_revision);
}

// Keeps the events on show while the timeline fetches; with nothing loaded yet the timeline starts
// a new first load itself.
void TaskTimelinePageController::refresh()
{
    if (!mounted())
        return;
    if (auto *t = ref().container().notifier(timelineProvider(m_taskId)))
        spawnDetached(this, t->refresh(), "refresh the timeline"); // the timeline keeps the failure
}

// Repeated calls need no guard here, as the timeline ignores them while an older page is being
// loaded.
void TaskTimelinePageController::loadMore()
{
    if (!mounted())
        return;
    if (auto *t = ref().container().notifier(timelineProvider(m_taskId)))
        spawnDetached(this, t->loadMore(), "load older timeline events"); // the timeline keeps the failure
}

// Discards the timeline's state whether or not it holds events, unlike refresh().
void TaskTimelinePageController::reload()
{
    if (mounted())
        ref().container().invalidate(timelineProvider(m_taskId));
}

} // namespace orvane::tasks
