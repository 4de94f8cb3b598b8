/*
 * Keeps the schedule list of one space and turns it into card rows for QML. build fills it from
 * the cache and queues the first publish and load; later loads come from refresh, realtime changes
 * and version conflicts. Answers update the list, error, role and space name, and publish derives
 * the rows, signals and new state from them. m_loadSequence decides which load may write, while an
 * ActionState per switched schedule tells whether its switch is busy. Coroutines hold a QPointer
 * and test it before touching members after an await, since the controller can be destroyed
 * meanwhile.
 */
#include "features/schedules/application/list/schedule_list_controller.h"

#include "core/diagnostics/uncaught.h"
#include "core/errors/api_exception.h"
#include "core/realtime/realtime_providers.h"
#include "features/tasks/api/schedule_texts.h"

#include <QPointer>
#include <QTimer>
#include <QtDebug>

namespace orvane::schedules {

namespace {

bool isManagerRole(OrvaneRole role)
{
    return role == OrvaneRole::owner || role == OrvaneRole::admin;
}

} // namespace

// Pure mapping from a schedule to its card; the three flags come from publish, which knows the
// role and the running switches.
ScheduleCard scheduleCardData(const TaskSchedule &schedule, bool mayToggle, bool busy, bool tappable)
{
    ScheduleCard card;
    card.id = schedule.id;
    card.name = schedule.name;
    card.ruleText = schedule.ruleText;
    card.enabled = schedule.enabled;
    // A blueprint id decides the source chip. Without one the template's items are counted, so
    // three items read "3 个条目" and a missing template counts as 0.
    if (schedule.blueprintId) {
        card.sourceIcon = QStringLiteral("book");
        card.sourceText = schedule.blueprintTitle.value_or(QString());
    } else {
        card.sourceIcon = QStringLiteral("checklist");
        const qsizetype items = schedule.scheduleTemplate ? schedule.scheduleTemplate->items.size() : 0;
        card.sourceText = QString::number(items) + QStringLiteral(" 个条目");
    }
    card.urgent = schedule.priority == TaskPriority::urgent;
    // With nobody assigned the text is empty rather than "0 人".
    card.assigneesText = schedule.assigneeIds.isEmpty()
                             ? QString()
                             : QString::number(schedule.assigneeIds.size()) + QStringLiteral(" 人");
    if (schedule.enabled && schedule.nextRunAt) {
        card.statusText = QStringLiteral("下次发布：") + scheduleTimeLabel(*schedule.nextRunAt);
        card.statusTone = ScheduleCard::Tone::success;
    } else if (!schedule.enabled && schedule.pausedReason) {
        // The warning tone needs both a disabled schedule and a recorded reason; a disabled one
        // without a reason is shown as muted.
        card.statusText = schedulePausedSentence(*schedule.pausedReason);
        card.statusTone = ScheduleCard::Tone::warning;
    } else {
        card.statusText = QStringLiteral("已暂停");
        card.statusTone = ScheduleCard::Tone::muted;
    }
    // Derived from the tone, so the border and the status line cannot disagree.
    card.warningBorder = card.statusTone == ScheduleCard::Tone::warning;
    card.mayToggle = mayToggle;
    card.busy = busy;
    card.tappable = tappable;
    card.blueprintId = schedule.blueprintId.value_or(QString());
    return card;
}

ScheduleListController::ScheduleListController()
    : m_rows([](const ScheduleCardRow &r) { return r.id; },
             {{"scheduleId", [](const ScheduleCardRow &r) { return QVariant(r.id); }},
              {"card", [](const ScheduleCardRow &r) { return QVariant::fromValue(r.card); }}},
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
    // A throwing cache read counts as no cached detail: the name stays empty, the role gives no
    // rights, and the load still runs.
    try {
        detail = m_orvanes->peekDetail(orvaneId);
    } catch (...) {
        detail.reset();
    }
    if (detail)
        m_orvaneName = detail->name;
    // Without a cached list m_schedules stays unset, which mode() reports as skeleton; a cached
    // empty list is set and reports empty.
    if (auto cached = m_schedulesRepo->peekList(orvaneId)) {
        m_schedules = std::move(*cached);
        m_canManage = detail && isManagerRole(detail->myRole);
    }
    QPointer<ScheduleListController> self(this);
    m_changes = ref.read(orvaneChangesProvider)->listen([self](const RealtimeOrvaneChange &change) {
        if (self)
            self->onChange(change);
    });
    ref.onDispose([this] {
        // Ends every answer still on its way.
        ++m_loadSequence;
        m_changes = EventSubscription();
    });
    // Queued so that build returns its first state before publish calls setState. The controller
    // may have been unmounted by the time the event loop gets here, hence the check.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self || !self->mounted())
                return;
            self->publish();
            spawnDetached(self, self->load(), "load the schedules");
        },
        Qt::QueuedConnection);
    // The state is just a counter. Each publish raises it, so the new state differs from the last
    // although the data lives in members.
    return ++m_revision;
}

void ScheduleListController::onChange(const RealtimeOrvaneChange &change)
{
    // Changes of other spaces and other scopes are ignored; a matching one fetches the whole list
    // again.
    if (mounted() && change.orvaneId == m_orvaneId && change.scope == OrvaneChangeScope::schedules)
        spawnDetached(this, load(), "load the schedules");
}

ScheduleListController::Mode ScheduleListController::mode() const
{
    // The error page appears only while no list is held. When a later load fails, the old list
    // stays on show and errorInfo() carries the failure.
    if (!m_schedules)
        return m_error ? Mode::error : Mode::skeleton;
    return m_schedules->isEmpty() ? Mode::empty : Mode::list;
}

bool ScheduleListController::busy(const QString &scheduleId) const
{
    // Uses find rather than operator[], so asking about a schedule does not create an ActionState
    // for it.
    const auto it = m_toggles.find(scheduleId);
    return it != m_toggles.end() && it->second->busy();
}

ErrorInfo ScheduleListController::errorInfo() const
{
    return m_error ? ErrorInfo::of(m_error) : ErrorInfo();
}

// The pointer leads into m_schedules and is valid only until that list is replaced or changed, so
// do not keep it across a co_await.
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
        // The switch needs both the manager role and the schedule's own canManage; opening the
        // card needs the role alone.
        for (const TaskSchedule &s : *m_schedules)
            rows.push_back({s.id, scheduleCardData(s, m_canManage && s.canManage, busy(s.id), m_canManage)});
    }
    m_rows.apply(std::move(rows));
    // What the page shows beside the rows, each told only when it changed.
    const Shown now{m_orvaneName, m_canManage, loading(), mode(), m_error};
    if (now.orvaneName != m_shown.orvaneName || now.canManage != m_shown.canManage)
        emit spaceChanged();
    if (now.loading != m_shown.loading)
        emit loadingChanged();
    // Exception pointers compare equal only for the same exception object, so a repeated failure
    // with the same message still counts as a change.
    if (now.mode != m_shown.mode || now.error != m_shown.error)
        emit contentChanged();
    // Stored after the comparisons; storing it earlier would make every comparison equal and
    // silence the signals.
    m_shown = now;
    setState(++m_revision);
}

void ScheduleListController::refresh()
{
    if (mounted())
        spawnDetached(this, load(), "load the schedules");
}

QCoro::Task<> ScheduleListController::load()
{
    QPointer<ScheduleListController> self(this);
    // With two loads running as 1 and 2, the answer to 1 finds m_loadSequence at 2 and is dropped,
    // whichever arrives first.
    const quint64 sequence = ++m_loadSequence;
    const QString orvaneId = m_orvaneId;
    const std::shared_ptr<ScheduleRepository> schedulesRepo = m_schedulesRepo;
    const std::shared_ptr<OrvaneRepository> orvanes = m_orvanes;
    // A counter rather than a flag, because loads can overlap: loading() turns false only when the
    // last one has ended.
    ++m_loadsRunning;
    publish();
    std::optional<QList<TaskSchedule>> schedules;
    std::optional<OrvaneDetail> detail;
    std::exception_ptr failure;
    try {
        // Both requests run together.
        QCoro::Task<QList<TaskSchedule>> listTask = schedulesRepo->list(orvaneId);
        // QCoro tasks start when called, so both requests are under way before the first co_await.
        QCoro::Task<OrvaneDetail> detailTask = orvanes->detail(orvaneId);
        QList<TaskSchedule> list = co_await std::move(listTask);
        schedules = std::move(list);
        OrvaneDetail d = co_await std::move(detailTask);
        detail = std::move(d);
    } catch (...) {
        // Either request failing fails the whole load, so a new list is never applied without the
        // role that belongs to it.
        failure = std::current_exception();
    }
    // Up to here only locals are used after the awaits; members may be touched once self is known
    // to be alive.
    if (!self)
        co_return;
    // Counted down before the sequence check, so that dropped loads also end the loading state.
    --self->m_loadsRunning;
    if (sequence != self->m_loadSequence || !self->mounted()) {
        // A newer load owns the page; this answer is dropped.
        self->publish();
        co_return;
    }
    if (failure) {
        qWarning().noquote() << "schedule list failed:" << ErrorInfo::of(failure).message;
        self->m_error = failure;
    } else {
        QList<TaskSchedule> fresh = std::move(*schedules);
        // A switch answered after this load left: keep its newer copy.
        for (TaskSchedule &s : fresh) {
            // If the page holds version 5 and the answer brings 4, version 5 stays; at equal
            // versions the answer wins. Schedules missing from the answer disappear.
            if (const TaskSchedule *held = self->find(s.id); held && held->version > s.version)
                s = *held;
        }
        self->m_schedules = std::move(fresh);
        self->m_error = nullptr;
        // No failure means both awaits finished, so schedules and detail are both set here.
        self->m_canManage = isManagerRole(detail->myRole);
        self->m_orvaneName = detail->name;
    }
    self->publish();
}

void ScheduleListController::toggle(const QString &scheduleId, bool enabled)
{
    if (!mounted() || busy(scheduleId) || !find(scheduleId))
        return;
    // The entry is created on the first switch and reused later, so the signal is connected once
    // per schedule. That signal runs publish, which refreshes the card's busy flag.
    auto &state = m_toggles[scheduleId];
    if (!state) {
        state = std::make_unique<ActionState>();
        connect(state.get(), &ActionState::changed, this, [this] { publish(); });
    }
    runAction(*state, this, &ScheduleListController::toggleTask, scheduleId, enabled);
}

QCoro::Task<> ScheduleListController::toggleTask(QString scheduleId, bool enabled)
{
    QPointer<ScheduleListController> self(this);
    const TaskSchedule *held = find(scheduleId);
    if (!held)
        co_return;
    // Copied before the await, because a load finishing meanwhile can replace the list that held
    // points into. The version goes with the request so that a conflicting change can be reported.
    const qint64 version = held->version;
    auto updating = m_schedulesRepo->update(m_orvaneId, scheduleId, version, std::nullopt, enabled);
    std::exception_ptr failure;
    bool conflict = false;
    try {
        TaskSchedule updated = co_await updating;
        if (self && self->mounted() && self->m_schedules) {
            // The list is searched again by id, since a load may have replaced it; if the schedule
            // is gone, nothing is written.
            for (TaskSchedule &s : *self->m_schedules) {
                if (s.id == updated.id)
                    s = updated;
            }
        }
    } catch (const ApiException &e) {
        // Someone else changed it meanwhile: the list is fetched again before the failure shows.
        conflict = e.code() == QLatin1String("SCHEDULE_VERSION_CONFLICT");
        failure = std::current_exception();
    }
    if (!self || !self->mounted())
        co_return;
    // co_await is not allowed inside a catch handler, so the exception is stored above and the
    // reload runs here.
    if (conflict)
        co_await self->load();
    // Rethrown so that the action started by toggle ends in failure instead of success.
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace orvane::schedules
