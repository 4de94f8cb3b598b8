/*
 * Holds one space's schedules and presents them to the page as rows of variant maps. build takes
 * what the cache has, then queues a publish and a load; refresh, realtime changes and version
 * conflicts load again. publish rebuilds the rows from the list, the role and m_busy, and raises
 * the revision that serves as state. A load may write only while its number is the newest. A
 * switch marks its schedule in m_busy for the whole round trip, shows failures as toasts, and
 * clears the mark at the end. After an await, members are reached through a QPointer that has been
 * tested.
 */
#include "features/schedules/presentation/list/schedule_list_controller.h"

#include "core/diagnostics/uncaught.h"
#include "core/errors/api_exception.h"
#include "core/realtime/realtime_providers.h"
#include "features/schedules/presentation/schedule_texts.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QPointer>
#include <QTimer>
#include <QtDebug>

namespace orvane {

namespace {

bool isManagerRole(OrvaneRole role)
{
    return role == OrvaneRole::owner || role == OrvaneRole::admin;
}

} // namespace

// Builds the map for one card from its arguments alone. The keys are plain strings, so a renamed
// key must be changed in whatever reads the card as well.
QVariantMap scheduleCardData(const TaskSchedule &schedule, bool mayToggle, bool busy, bool tappable)
{
    QVariantMap card;
    card["id"] = schedule.id;
    card["name"] = schedule.name;
    card["ruleText"] = schedule.ruleText;
    card["enabled"] = schedule.enabled;
    // The blueprint id, not the title, selects the branch: a blueprint without a title still gets
    // the book icon, with empty text.
    if (schedule.blueprintId) {
        card["sourceIcon"] = QStringLiteral("book");
        card["sourceText"] = schedule.blueprintTitle.value_or(QString());
    } else {
        card["sourceIcon"] = QStringLiteral("checklist");
        // A schedule with neither blueprint nor template shows "0 个条目".
        const qsizetype items = schedule.scheduleTemplate ? schedule.scheduleTemplate->items.size() : 0;
        card["sourceText"] = QString::number(items) + QStringLiteral(" 个条目");
    }
    card["urgent"] = schedule.priority == TaskPriority::urgent;
    // Two assignees give "2 人"; none gives an empty string.
    card["assigneesText"] = schedule.assigneeIds.isEmpty()
                                ? QString()
                                : QString::number(schedule.assigneeIds.size()) + QStringLiteral(" 人");
    QString status;
    QString tone;
    // The next run is shown only for an enabled schedule that has a time, so the dereference below
    // always has a value.
    if (schedule.enabled && schedule.nextRunAt) {
        status = QStringLiteral("下次发布：") + scheduleTimeLabel(*schedule.nextRunAt);
        tone = QStringLiteral("success");
    } else if (!schedule.enabled && schedule.pausedReason) {
        status = schedulePausedSentence(*schedule.pausedReason);
        tone = QStringLiteral("warning");
    } else {
        status = QStringLiteral("已暂停");
        tone = QStringLiteral("muted");
    }
    card["statusText"] = status;
    card["statusTone"] = tone;
    // Compares the tone chosen above, so a changed tone name must be changed here too or the
    // border is lost.
    card["warningBorder"] = tone == QLatin1String("warning");
    card["mayToggle"] = mayToggle;
    card["busy"] = busy;
    card["tappable"] = tappable;
    card["blueprintId"] = schedule.blueprintId.value_or(QString());
    return card;
}

ScheduleListController::ScheduleListController()
    : m_rows([](const ScheduleCardRow &r) { return r.id; },
             {{"scheduleId", [](const ScheduleCardRow &r) { return QVariant(r.id); }},
              {"card", [](const ScheduleCardRow &r) { return QVariant(r.card); }}},
             this)
{}

quint64 ScheduleListController::build(Ref &ref, QString orvaneId)
{
    m_orvaneId = orvaneId;
    m_schedulesRepo = ref.read(scheduleRepositoryProvider);
    m_orvanes = ref.read(orvaneRepositoryProvider);
    // Cache first: a cached list shows at once, with the role of the cached
    // space detail (none: no switches until the service answers).
    std::optional<OrvaneDetail> detail;
    // An exception from the cache is treated like a missing detail, so it cannot stop build.
    try {
        detail = m_orvanes->peekDetail(orvaneId);
    } catch (...) {
        detail.reset();
    }
    if (detail)
        m_orvaneName = detail->name;
    if (auto cached = m_schedulesRepo->peekList(orvaneId)) {
        m_schedules = std::move(*cached);
        // A cached list without a cached detail is shown with no manager rights until a load
        // brings the role.
        m_canManage = detail && isManagerRole(detail->myRole);
    }
    QPointer<ScheduleListController> self(this);
    // The listener captures a QPointer instead of this, so a change arriving after destruction
    // does nothing.
    m_changes = ref.read(orvaneChangesProvider)->listen([self](const RealtimeOrvaneChange &change) {
        if (self)
            self->onChange(change);
    });
    ref.onDispose([this] {
        // Ends every answer still on its way.
        ++m_loadSequence;
        m_changes = EventSubscription();
    });
    // Runs from the event loop after build has returned, so that setState is not called while the
    // first state is still being made.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self || !self->mounted())
                return;
            self->publish();
            spawnDetached(self->load());
        },
        Qt::QueuedConnection);
    // Returning the raised counter gives a first state that the next publish is sure to differ
    // from.
    return ++m_revision;
}

void ScheduleListController::onChange(const RealtimeOrvaneChange &change)
{
    // Only a schedules change in this very space causes a load.
    if (mounted() && change.orvaneId == m_orvaneId && change.scope == OrvaneChangeScope::schedules)
        spawnDetached(load());
}

QString ScheduleListController::mode() const
{
    // An unset list means nothing has been loaded yet and an empty one means the space has no
    // schedules. A failure matters here only in the first case.
    if (!m_schedules)
        return m_error ? QStringLiteral("error") : QStringLiteral("skeleton");
    return m_schedules->isEmpty() ? QStringLiteral("empty") : QStringLiteral("list");
}

ErrorInfo ScheduleListController::errorInfo() const
{
    return m_error ? ErrorInfo::of(m_error) : ErrorInfo();
}

// Returns null both when no list is held and when the id is unknown. The pointer does not survive
// a replacement of m_schedules.
const TaskSchedule *ScheduleListController::find(const QString &id) const
{
    if (!m_schedules)
        return nullptr;
    for (const TaskSchedule &s : *m_schedules) {
        if (s.id == id)
            return &s;
    }
    return nullptr;
}

QString ScheduleListController::blueprintIdOf(const QString &scheduleId) const
{
    const TaskSchedule *s = find(scheduleId);
    return s && s->blueprintId ? *s->blueprintId : QString();
}

void ScheduleListController::publish()
{
    if (!mounted())
        return;
    std::vector<ScheduleCardRow> rows;
    if (m_schedules) {
        // The busy flag is read from m_busy on each rebuild, so a change to that set shows only
        // after the next publish.
        for (const TaskSchedule &s : *m_schedules)
            rows.push_back({s.id, scheduleCardData(s, m_canManage && s.canManage, m_busy.contains(s.id), m_canManage)});
    }
    m_rows.apply(std::move(rows));
    // Raised on each call, even when the rows are the same, so fields outside the row model are
    // announced too.
    setState(++m_revision);
}

void ScheduleListController::refresh()
{
    if (mounted())
        spawnDetached(load());
}

QCoro::Task<> ScheduleListController::load()
{
    QPointer<ScheduleListController> self(this);
    // Takes the newest number. Disposal raises the counter as well, so a load still running then
    // no longer matches.
    const quint64 sequence = ++m_loadSequence;
    // The id and both repositories are copied into the coroutine frame, so the requests do not
    // depend on the controller staying alive.
    const QString orvaneId = m_orvaneId;
    const std::shared_ptr<ScheduleRepository> schedulesRepo = m_schedulesRepo;
    const std::shared_ptr<OrvaneRepository> orvanes = m_orvanes;
    // Overlapping loads each add one: with two running, the first to end leaves the count at 1.
    ++m_loadsRunning;
    publish();
    std::optional<QList<TaskSchedule>> schedules;
    std::optional<OrvaneDetail> detail;
    std::exception_ptr failure;
    try {
        // Both requests run together.
        QCoro::Task<QList<TaskSchedule>> listTask = schedulesRepo->list(orvaneId);
        // Called before the first co_await, as a QCoro task begins running at the call; awaiting
        // the list first would put the requests one after the other.
        QCoro::Task<OrvaneDetail> detailTask = orvanes->detail(orvaneId);
        QList<TaskSchedule> list = co_await std::move(listTask);
        schedules = std::move(list);
        OrvaneDetail d = co_await std::move(detailTask);
        detail = std::move(d);
    } catch (...) {
        // Kept for after the try block, where the controller and the sequence are checked before
        // the error is stored.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Every load that finds the controller alive gives back its count, including one whose answer
    // is about to be dropped.
    --self->m_loadsRunning;
    if (sequence != self->m_loadSequence || !self->mounted()) {
        // A newer load owns the page; this answer is dropped.
        self->publish();
        co_return;
    }
    if (failure) {
        qWarning().noquote() << "schedule list failed:" << ErrorInfo::of(failure).message;
        // Only the error is set; the list, role and name from the last good load stay in place.
        self->m_error = failure;
    } else {
        QList<TaskSchedule> fresh = std::move(*schedules);
        // A switch answered after this load left: keep its newer copy.
        for (TaskSchedule &s : fresh) {
            // A switch answered with version 8 while this load was carrying version 7 keeps 8, so
            // the card does not jump back.
            if (const TaskSchedule *held = self->find(s.id); held && held->version > s.version)
                s = *held;
        }
        self->m_schedules = std::move(fresh);
        // Cleared on success, so an old failure does not outlive a good answer.
        self->m_error = nullptr;
        self->m_canManage = isManagerRole(detail->myRole);
        self->m_orvaneName = detail->name;
    }
    self->publish();
}

void ScheduleListController::toggle(const QString &scheduleId, bool enabled)
{
    if (!mounted() || m_busy.contains(scheduleId) || !find(scheduleId))
        return;
    spawnDetached(toggleTask(scheduleId, enabled));
}

QCoro::Task<> ScheduleListController::toggleTask(QString scheduleId, bool enabled)
{
    QPointer<ScheduleListController> self(this);
    const TaskSchedule *held = find(scheduleId);
    // Repeated from toggle because the coroutine relies on it: two runs for one schedule would
    // share a single busy mark, and the first to end would clear it.
    if (!held || m_busy.contains(scheduleId))
        co_return;
    // Taken by value now, as held may dangle once the coroutine suspends.
    const qint64 version = held->version;
    const QString orvaneId = m_orvaneId;
    const std::shared_ptr<ScheduleRepository> repo = m_schedulesRepo;
    // Marked and published before the request, so the card shows as busy while enabled keeps its
    // old value until the answer.
    m_busy.insert(scheduleId);
    publish();
    bool reload = false;
    try {
        TaskSchedule updated = co_await repo->update(orvaneId, scheduleId, version, std::nullopt, enabled);
        if (self && self->mounted() && self->m_schedules) {
            // The current list is searched by id because a load may have replaced it during the
            // await.
            for (TaskSchedule &s : *self->m_schedules) {
                if (s.id == updated.id)
                    s = updated;
            }
        }
    } catch (const ApiException &e) {
        if (self && self->mounted()) {
            OrvaneToast::error(e);
            // Only remembered here, since C++ does not allow co_await in a catch handler. Other
            // API errors show their toast without a reload.
            reload = e.code() == QLatin1String("SCHEDULE_VERSION_CONFLICT");
        }
    } catch (...) {
        if (self && self->mounted())
            OrvaneToast::error(std::current_exception());
    }
    if (!self)
        co_return;
    // The busy mark stays on during the reload, so the switch cannot be used again with the
    // version that was just refused.
    if (reload)
        co_await self->load();
    // Tested again because the reload is another await during which the controller can be
    // destroyed.
    if (!self)
        co_return;
    // Success and both kinds of failure end here, as the handlers above do not rethrow; otherwise
    // the schedule would stay busy.
    self->m_busy.remove(scheduleId);
    self->publish();
}

} // namespace orvane
