/*
 * Holds the publication rule being edited and keeps two asynchronous views beside it: the coming
 * run times and the past runs. The editing calls build a changed copy of the rule and hand it to
 * setRule(), which emits settingsChanged and, if the serialized rule differs, schedules a preview.
 * Each coroutine takes a counter value when it starts and compares it after its co_await, so an
 * answer overtaken by a newer edit, a new setup or a detach is dropped. Both requests need a
 * repository: setup() before attach() only stores values, and attach() then starts the requests.
 */
#include "features/tasks/api/recurrence_section_controller.h"

#include "core/actions/action_state.h"
#include "core/diagnostics/uncaught.h"
#include "core/json/json_write.h"
#include "features/tasks/api/schedule_texts.h"

#include <QPointer>
#include <QtDebug>
#include <algorithm>
#include <boost/json.hpp>

namespace orvane::schedules {

// ruleKind() casts the rule type by number, so both enums must keep the same order. Comparing the
// last value catches a kind that was inserted into only one of them.
static_assert(int(RecurrenceSectionController::RuleKind::monthlyNthWeekday) == int(ScheduleRuleType::monthlyNthWeekday),
              "the kinds follow the rule types");

namespace {

QVariantList toVariants(const QList<int> &values)
{
    QVariantList out;
    for (int v : values)
        out.append(v);
    return out;
}

QList<int> sortedUnique(QList<int> values)
{
    // std::unique drops only neighbouring equals, so the sort has to come first: {5, 1, 5} becomes
    // {1, 5, 5}, then {1, 5}.
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

} // namespace

// The first lambda gives the identity of a row, the others fill its roles. The tone goes out as an
// int whose values RunTone mirrors for QML.
RecurrenceSectionController::RecurrenceSectionController(QObject *parent)
    : QObject(parent), m_runRows([](const RecurrenceRunRow &r) { return r.key; },
                                 {{"occurrenceLabel", [](const RecurrenceRunRow &r) { return QVariant(r.title); }},
                                  {"statusLabel", [](const RecurrenceRunRow &r) { return QVariant(r.subtitle); }},
                                  {"tone", [](const RecurrenceRunRow &r) { return QVariant(int(r.tone)); }}},
                                 this)
{}

RecurrenceSectionController::~RecurrenceSectionController() = default;

void RecurrenceSectionController::setup(QString orvaneId, ScheduleRule rule, std::optional<TaskSchedule> schedule,
                                        bool recurring, bool scheduleEnabled, QString offHint)
{
    m_orvaneId = std::move(orvaneId);
    m_rule = std::move(rule);
    m_schedule = std::move(schedule);
    // An edited schedule is always in schedule mode.
    m_recurring = m_schedule.has_value() || recurring;
    m_scheduleEnabled = scheduleEnabled;
    m_offHint = std::move(offHint);
    // Before attach() there is nobody to ask. On a later setup this restarts both requests with
    // the new values.
    if (m_repository)
        start();
}

void RecurrenceSectionController::attach(std::shared_ptr<ScheduleRepository> repository)
{
    m_repository = std::move(repository);
    // A null repository leaves the section detached, with its values kept and no request made.
    if (m_repository)
        start();
}

// Moving both counters makes every waiting coroutine find its number stale. The loading flag has
// to be cleared here, because the dropped answer will no longer do it.
void RecurrenceSectionController::detach()
{
    if (m_previewTimer)
        m_previewTimer->stop();
    ++m_previewSequence;
    ++m_generation;
    m_repository.reset();
    if (m_previewLoading) {
        m_previewLoading = false;
        emit viewChanged();
    }
}

void RecurrenceSectionController::start()
{
    // Both counters move before the new requests take their numbers, so answers to the earlier
    // ones cannot match.
    ++m_generation;
    ++m_previewSequence;
    if (m_previewTimer)
        m_previewTimer->stop();
    m_preview.reset();
    m_previewLoading = false;
    m_previewFailed = false;
    // An unset list is what runsState() reports as loading; loadRuns() ends that state by setting
    // one, even after a failure.
    m_runs.reset();
    m_runsFailure.clear();
    m_runRows.apply({});
    if (m_recurring)
        schedulePreview();
    if (m_schedule)
        spawnDetached(this, loadRuns(m_generation, m_orvaneId, m_schedule->id), "load a schedule's runs");
    emit viewChanged();
}

std::string RecurrenceSectionController::ruleJson() const
{
    // Holds only the fields that the current rule type sends, which lets setRule() tell whether an
    // edit changes the question put to the service.
    return writeJson(m_rule.toJson());
}

void RecurrenceSectionController::setRecurring(bool on)
{
    if (m_schedule || on == m_recurring)
        return;
    m_recurring = on;
    emit settingsChanged();
    if (on && m_repository)
        schedulePreview();
}

void RecurrenceSectionController::setScheduleEnabled(bool on)
{
    if (!m_schedule || on == m_scheduleEnabled)
        return;
    m_scheduleEnabled = on;
    emit settingsChanged();
}

void RecurrenceSectionController::setRule(ScheduleRule rule)
{
    if (rule == m_rule)
        return;
    // Must be taken before the assignment. With a daily rule, a change of the month days still
    // emits settingsChanged but leaves this text equal, so no preview is asked.
    const std::string before = ruleJson();
    m_rule = std::move(rule);
    emit settingsChanged();
    // Fields of the other types are kept but not sent: they ask for nothing.
    if (m_recurring && m_repository && ruleJson() != before)
        schedulePreview();
}

void RecurrenceSectionController::schedulePreview()
{
    // The number moves even if no request follows: emptying the weekdays must also discard the
    // answer to the previous selection.
    ++m_previewSequence;
    if (m_previewTimer)
        m_previewTimer->stop();
    // Whatever is on its way answers an older rule.
    m_previewLoading = false;
    m_previewFailed = false;
    if (!m_rule.isValid()) {
        // An empty list, not an unset one, since previewNote() reads unset as a failure. When a
        // day is picked again, the card therefore shows no error while the new answer is pending.
        m_preview = QList<Instant>();
        emit viewChanged();
        return;
    }
    // The times of the previous rule stay on the card until the new answer
    // (or a failure) replaces them.
    m_pendingRule = m_rule;
    // The one single-shot timer is reused, and every edit restarts it: edits at 0, 100 and 200 ms
    // lead to a single request at 480 ms.
    if (!m_previewTimer) {
        m_previewTimer = Clock::instance().createTimer();
        m_previewTimer->setSingleShot(true);
        m_previewTimer->setCallback([this] { firePreview(); });
    }
    m_previewTimer->start(previewDelayMs);
    emit viewChanged();
}

void RecurrenceSectionController::firePreview()
{
    if (!m_repository)
        return;
    m_previewLoading = true;
    emit viewChanged();
    // The current number still belongs to m_pendingRule, because each place that moves the counter
    // also stops the timer.
    spawnDetached(this, requestPreview(m_previewSequence, m_orvaneId, m_pendingRule), "preview a schedule rule");
}

QCoro::Task<> RecurrenceSectionController::requestPreview(quint64 sequence, QString orvaneId, ScheduleRule rule)
{
    // The controller may be destroyed during the co_await, so after it members are reached only
    // through this pointer, once it has been tested.
    QPointer<RecurrenceSectionController> self(this);
    // A share of its own keeps the repository alive until the answer comes, even if detach() lets
    // go of the member meanwhile.
    const std::shared_ptr<ScheduleRepository> repository = m_repository;
    std::optional<QList<Instant>> answer;
    bool failed = false;
    try {
        QList<Instant> times = co_await repository->preview(orvaneId, rule);
        answer = std::move(times);
    } catch (...) {
        // Every failure, a malformed answer included, ends as the card's error.
        qWarning().noquote() << "schedule preview failed:" << ActionFeedback::userMessage(std::current_exception());
        failed = true;
    }
    // The null test must come first, as the counter is a member. If request 4 is on its way and an
    // edit moves the counter to 5, answer 4 ends here; schedulePreview() has already cleared the
    // loading flag.
    if (!self || sequence != self->m_previewSequence)
        co_return;
    self->m_preview = std::move(answer);
    self->m_previewFailed = failed;
    self->m_previewLoading = false;
    emit self->viewChanged();
}

QCoro::Task<> RecurrenceSectionController::loadRuns(quint64 generation, QString orvaneId, QString scheduleId)
{
    QPointer<RecurrenceSectionController> self(this);
    const std::shared_ptr<ScheduleRepository> repository = m_repository;
    QList<ScheduleRun> runs;
    QString failure;
    try {
        runs = co_await repository->runs(orvaneId, scheduleId);
    } catch (...) {
        failure = ActionFeedback::userMessage(std::current_exception());
        qWarning().noquote() << "schedule runs failed:" << failure;
    }
    // Compared with the generation, not the preview number, so editing the rule does not throw
    // away the runs being loaded.
    if (!self || generation != self->m_generation)
        co_return;
    // Set after a failure too, then as an empty list, so that the section leaves the loading
    // state.
    self->m_runs = runs;
    self->m_runsFailure = failure.isEmpty() ? QString() : QStringLiteral("发布记录加载失败：") + failure;
    std::vector<RecurrenceRunRow> rows;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const ScheduleRun &run = runs[i];
        // The key is the position in the answer, which stays unique even if two runs carry the
        // same time.
        rows.push_back(
            {QString::number(i), scheduleTimeLabel(run.occurrenceAt), scheduleRunSubtitle(run), scheduleRunTone(run)});
    }
    self->m_runRows.apply(std::move(rows));
    emit self->viewChanged();
}

QVariantList RecurrenceSectionController::weekdays() const
{
    return toVariants(m_rule.weekdays);
}

QVariantList RecurrenceSectionController::days() const
{
    return toVariants(m_rule.days);
}

int RecurrenceSectionController::weekdayMask() const
{
    int mask = 0;
    for (int d : m_rule.weekdays) {
        // Bit 0 stays unused: weekdays {1, 3} give 2 + 8 = 10. Values outside the range are
        // skipped, which also keeps the shift valid.
        if (d >= 1 && d <= 7)
            mask |= 1 << d;
    }
    return mask;
}

int RecurrenceSectionController::dayMask() const
{
    int mask = 0;
    for (int d : m_rule.days) {
        // Shifting by d − 1 puts day 31 in bit 30 and keeps the mask non-negative; days {1, 15}
        // give 1 + 16384 = 16385. The last day (−1) has no bit and is reported by
        // lastDaySelected().
        if (d >= 1 && d <= 31)
            mask |= 1 << (d - 1);
    }
    return mask;
}

QString RecurrenceSectionController::ruleSentence() const
{
    return m_rule.isValid() ? m_rule.description() : QStringLiteral("请至少选择一天");
}

bool RecurrenceSectionController::dayHintShown() const
{
    // Days 29 to 31 are missing from some months. The last day is stored as −1 and so does not
    // raise the hint.
    return m_rule.type == ScheduleRuleType::monthlyDay &&
           std::any_of(m_rule.days.begin(), m_rule.days.end(), [](int d) { return d >= 29; });
}

QString RecurrenceSectionController::toggleSubtitle() const
{
    if (!m_recurring)
        return m_offHint;
    return ruleSentence();
}

QString RecurrenceSectionController::enabledSubtitle() const
{
    return m_scheduleEnabled ? QStringLiteral("到点自动发布") : QStringLiteral("已暂停，不会发布");
}

QString RecurrenceSectionController::pausedNotice() const
{
    // Looks at the stored schedule, not at the edited switch, so the notice stays while the user
    // flips that switch.
    if (!m_schedule || m_schedule->enabled || !m_schedule->pausedReason)
        return QString();
    return schedulePausedSentence(*m_schedule->pausedReason);
}

QString RecurrenceSectionController::previewNote() const
{
    // Validity is tested first, because an incomplete rule needs a choice from the user whatever
    // the last preview brought.
    if (!m_rule.isValid())
        return QStringLiteral("选择日期后显示。");
    if (!m_preview)
        return QStringLiteral("暂时无法计算，请检查网络。");
    return QString();
}

QStringList RecurrenceSectionController::previewLines() const
{
    QStringList out;
    // While the switch is off, setRule() asks for no preview, so m_preview may still hold the
    // times of an older rule; an incomplete rule must hide them.
    if (m_rule.isValid() && m_preview) {
        for (const Instant &t : *m_preview)
            out.append(scheduleTimeLabel(t));
    }
    return out;
}

RecurrenceSectionController::RunsState RecurrenceSectionController::runsState() const
{
    if (!m_runs)
        return RunsState::loading;
    // Has to precede the emptiness test, since a failed load leaves an empty list as well.
    if (!m_runsFailure.isEmpty())
        return RunsState::failed;
    return m_runs->isEmpty() ? RunsState::empty : RunsState::list;
}

void RecurrenceSectionController::chooseType(const QString &wire)
{
    ScheduleRule next = m_rule;
    if (wire == QLatin1String("DAILY")) {
        next.type = ScheduleRuleType::daily;
    } else if (wire == QLatin1String("WEEKLY")) {
        next.type = ScheduleRuleType::weekly;
        // Filling only an empty set makes the rule valid at once, yet brings back an earlier
        // selection when the user returns to this type.
        if (next.weekdays.isEmpty())
            next.weekdays = {localWeekdayToday()};
    } else if (wire == QLatin1String("MONTHLY_DAY")) {
        next.type = ScheduleRuleType::monthlyDay;
        if (next.days.isEmpty())
            next.days = {1};
    } else if (wire == QLatin1String("MONTHLY_NTH_WEEKDAY")) {
        next.type = ScheduleRuleType::monthlyNthWeekday;
    } else {
        // An unknown value leaves the rule as it is and emits nothing.
        return;
    }
    setRule(std::move(next));
}

void RecurrenceSectionController::toggleWeekday(int weekday)
{
    if (weekday < 1 || weekday > 7)
        return;
    ScheduleRule next = m_rule;
    if (next.weekdays.contains(weekday))
        next.weekdays.removeAll(weekday);
    else
        next.weekdays.append(weekday);
    // Sorting makes the result independent of the order of the clicks: 5 then 1 gives {1, 5}.
    next.weekdays = sortedUnique(next.weekdays);
    setRule(std::move(next));
}

void RecurrenceSectionController::chooseWeekday(int weekday)
{
    if (weekday < 1 || weekday > 7)
        return;
    ScheduleRule next = m_rule;
    next.weekday = weekday;
    setRule(std::move(next));
}

void RecurrenceSectionController::toggleDay(int day)
{
    // −1 is let through as the last day; 0 and other values outside 1–31 are ignored.
    if (day != -1 && (day < 1 || day > 31))
        return;
    ScheduleRule next = m_rule;
    if (next.days.contains(day))
        next.days.removeAll(day);
    else
        next.days.append(day);
    next.days = sortedUnique(next.days);
    setRule(std::move(next));
}

void RecurrenceSectionController::chooseNth(int nth)
{
    if (nth != -1 && (nth < 1 || nth > 4))
        return;
    ScheduleRule next = m_rule;
    next.nth = nth;
    setRule(std::move(next));
}

void RecurrenceSectionController::setTime(int hour, int minute)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return;
    // Hour and minute change in one rule, so a picked time counts as one edit and emits one
    // signal.
    ScheduleRule next = m_rule;
    next.hour = hour;
    next.minute = minute;
    setRule(std::move(next));
}

QString RecurrenceSectionController::weekdayName(int weekday)
{
    static const QStringList names{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                                   QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六"),
                                   QStringLiteral("日")};
    return weekday >= 1 && weekday <= 7 ? names[weekday - 1] : QString();
}

namespace {

QVariantMap option(const QString &key, const QVariant &value, const QString &label)
{
    return {{QStringLiteral("key"), key}, {QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
}

} // namespace

QVariantList RecurrenceSectionController::ruleTypeOptions()
{
    // The value of each option must be a text that chooseType() compares with, otherwise picking
    // it does nothing.
    return {option(QStringLiteral("rule-type-DAILY"), QStringLiteral("DAILY"), QStringLiteral("每天")),
            option(QStringLiteral("rule-type-WEEKLY"), QStringLiteral("WEEKLY"), QStringLiteral("每周")),
            option(QStringLiteral("rule-type-MONTHLY_DAY"), QStringLiteral("MONTHLY_DAY"), QStringLiteral("每月几号")),
            option(QStringLiteral("rule-type-MONTHLY_NTH_WEEKDAY"), QStringLiteral("MONTHLY_NTH_WEEKDAY"),
                   QStringLiteral("每月第几个周几"))};
}

QVariantList RecurrenceSectionController::nthOptions()
{
    QVariantList options;
    // −1 stands last to follow the ordinals; its key becomes "rule-nth--1".
    for (int nth : {1, 2, 3, 4, -1})
        options.append(option(QStringLiteral("rule-nth-%1").arg(nth), nth, nthLabel(nth)));
    return options;
}

QString RecurrenceSectionController::nthLabel(int nth)
{
    static const QString numerals = QStringLiteral("一二三四");
    if (nth == -1)
        return QStringLiteral("最后一个");
    if (nth >= 1 && nth <= 4)
        return QStringLiteral("第") + numerals[nth - 1] + QStringLiteral("个");
    return QString();
}

} // namespace orvane::schedules
