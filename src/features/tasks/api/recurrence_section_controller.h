#pragma once

#include "core/providers/list_model.h"
#include "core/time/clock.h"
#include "features/tasks/api/schedule_models.h"
#include "features/tasks/api/schedule_repository.h"
#include "features/tasks/api/schedule_texts.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::schedules {

// One recent run of a schedule as the section lists it.
struct RecurrenceRunRow {
    QString key;
    QString title;
    QString subtitle;
    ScheduleRunTone tone = ScheduleRunTone::other;
};

// The state of one recurrence section ("发布方式"), owned by the page that
// shows it (the create-task page in schedule mode, the blueprint editor) and
// shown by the schedules' RecurrenceSection (its QML type is theirs: see
// schedules/application/recurrence/recurrence_section_type.h): the
// automatic-publication switch, the rule being edited and, for an existing
// schedule, its "启用" switch. The host reads `rule()`, `recurring()` and
// `scheduleEnabled()` when it saves, and `settingsChanged` feeds its fingerprint.
//
// Once attached to the schedule repository the section also keeps the
// service's preview of the next run times (asked 280 ms after the last edit
// of the rule, on the injectable clock) and the recent runs of an existing
// schedule. The last times stay on the card while a new preview is on its
// way, and only the answer to the newest request replaces them: an older
// answer arriving late is dropped, a failed or malformed one clears them
// (the card then says it cannot compute), and the runs always settle.
class RecurrenceSectionController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString orvaneId READ orvaneId NOTIFY settingsChanged FINAL)
    Q_PROPERTY(bool recurring READ recurring NOTIFY settingsChanged FINAL)
    // False while an existing schedule is edited: the page cannot leave schedule mode.
    Q_PROPERTY(bool recurringSwitchShown READ recurringSwitchShown NOTIFY settingsChanged FINAL)
    Q_PROPERTY(bool editingSchedule READ editingSchedule NOTIFY settingsChanged FINAL)
    Q_PROPERTY(bool scheduleEnabled READ scheduleEnabled NOTIFY settingsChanged FINAL)
    Q_PROPERTY(QString offHint READ offHint NOTIFY settingsChanged FINAL)
    Q_PROPERTY(QString ruleDescription READ ruleDescription NOTIFY settingsChanged FINAL)
    // The rule's fields, for the rule card.
    // The wire value (the option grid's value) and the kind the card switches on.
    Q_PROPERTY(QString ruleType READ ruleType NOTIFY settingsChanged FINAL)
    Q_PROPERTY(
        orvane::schedules::RecurrenceSectionController::RuleKind ruleKind READ ruleKind NOTIFY settingsChanged FINAL)
    Q_PROPERTY(QVariantList weekdays READ weekdays NOTIFY settingsChanged FINAL)
    Q_PROPERTY(QVariantList days READ days NOTIFY settingsChanged FINAL)
    // Bit n set for weekday n (1–7); bit d − 1 for month day d (1–31).
    Q_PROPERTY(int weekdayMask READ weekdayMask NOTIFY settingsChanged FINAL)
    Q_PROPERTY(int dayMask READ dayMask NOTIFY settingsChanged FINAL)
    Q_PROPERTY(bool lastDaySelected READ lastDaySelected NOTIFY settingsChanged FINAL)
    Q_PROPERTY(int nth READ nth NOTIFY settingsChanged FINAL)
    Q_PROPERTY(int weekday READ weekday NOTIFY settingsChanged FINAL)
    Q_PROPERTY(int ruleHour READ ruleHour NOTIFY settingsChanged FINAL)
    Q_PROPERTY(int ruleMinute READ ruleMinute NOTIFY settingsChanged FINAL)
    Q_PROPERTY(QString ruleTime READ ruleTime NOTIFY settingsChanged FINAL)
    Q_PROPERTY(bool ruleValid READ ruleValid NOTIFY settingsChanged FINAL)
    // The description, or "请至少选择一天".
    Q_PROPERTY(QString ruleSentence READ ruleSentence NOTIFY settingsChanged FINAL)
    Q_PROPERTY(bool dayHintShown READ dayHintShown NOTIFY settingsChanged FINAL)
    Q_PROPERTY(QString toggleSubtitle READ toggleSubtitle NOTIFY settingsChanged FINAL)
    Q_PROPERTY(QString enabledSubtitle READ enabledSubtitle NOTIFY settingsChanged FINAL)
    // The paused-reason sentence of a paused schedule, or empty.
    Q_PROPERTY(QString pausedNotice READ pausedNotice NOTIFY settingsChanged FINAL)
    // The preview card.
    Q_PROPERTY(bool previewLoading READ previewLoading NOTIFY viewChanged FINAL)
    // The card's body text when it lists no times, else empty.
    Q_PROPERTY(QString previewNote READ previewNote NOTIFY viewChanged FINAL)
    // The last preview request failed (the note is then an error).
    Q_PROPERTY(bool previewFailed READ previewFailed NOTIFY viewChanged FINAL)
    Q_PROPERTY(QStringList previewLines READ previewLines NOTIFY viewChanged FINAL)
    Q_PROPERTY(
        orvane::schedules::RecurrenceSectionController::RunsState runsState READ runsState NOTIFY viewChanged FINAL)
    Q_PROPERTY(QString runsFailure READ runsFailure NOTIFY viewChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *runs READ runsModel CONSTANT FINAL)
    // The choices of the rule card's option grids (the grid's own format:
    // key, value, label).
    Q_PROPERTY(QVariantList ruleTypeOptions READ ruleTypeOptions CONSTANT FINAL)
    Q_PROPERTY(QVariantList nthOptions READ nthOptions CONSTANT FINAL)
public:
    // The recent runs of an existing schedule.
    enum class RunsState { loading, empty, failed, list };
    Q_ENUM(RunsState)
    // The rule's type, in the order of ScheduleRuleType.
    enum class RuleKind { daily, weekly, monthlyDay, monthlyNthWeekday };
    Q_ENUM(RuleKind)
    // How a run of `runs` is drawn (its `tone`).
    enum class RunTone {
        publishedRun = int(ScheduleRunTone::published),
        skippedRun = int(ScheduleRunTone::skipped),
        failedRun = int(ScheduleRunTone::failed),
        otherRun = int(ScheduleRunTone::other)
    };
    Q_ENUM(RunTone)

    static constexpr qint64 previewDelayMs = 280;

    explicit RecurrenceSectionController(QObject *parent = nullptr);
    ~RecurrenceSectionController() override;

    // Sets everything at once (no `settingsChanged` is emitted: the host takes its
    // baseline after this). Once attached, the section starts over: a new
    // preview when on, and the runs of the schedule.
    void setup(QString orvaneId, ScheduleRule rule, std::optional<TaskSchedule> schedule, bool recurring,
               bool scheduleEnabled, QString offHint);
    // Starts the section's requests (the preview when on, the runs of an
    // existing schedule). The host calls it once after setup, with
    // `ref.read(scheduleRepositoryProvider)`.
    void attach(std::shared_ptr<ScheduleRepository> repository);
    bool attached() const { return m_repository != nullptr; }
    // Stops the pending preview and drops every answer still on its way (the
    // section leaves the screen).
    void detach();

    QString orvaneId() const { return m_orvaneId; }
    bool recurring() const { return m_recurring; }
    bool recurringSwitchShown() const { return !m_schedule.has_value(); }
    bool editingSchedule() const { return m_schedule.has_value(); }
    bool scheduleEnabled() const { return m_scheduleEnabled; }
    QString offHint() const { return m_offHint; }
    QString ruleDescription() const { return m_rule.description(); }
    const ScheduleRule &rule() const { return m_rule; }
    const std::optional<TaskSchedule> &schedule() const { return m_schedule; }

    QString ruleType() const { return scheduleRuleTypeWire(m_rule.type); }
    RuleKind ruleKind() const { return static_cast<RuleKind>(m_rule.type); }
    QVariantList weekdays() const;
    QVariantList days() const;
    int weekdayMask() const;
    int dayMask() const;
    bool lastDaySelected() const { return m_rule.days.contains(-1); }
    int nth() const { return m_rule.nth; }
    int weekday() const { return m_rule.weekday; }
    int ruleHour() const { return m_rule.hour; }
    int ruleMinute() const { return m_rule.minute; }
    QString ruleTime() const { return m_rule.time(); }
    bool ruleValid() const { return m_rule.isValid(); }
    QString ruleSentence() const;
    bool dayHintShown() const;
    QString toggleSubtitle() const;
    QString enabledSubtitle() const;
    QString pausedNotice() const;

    bool previewLoading() const { return m_previewLoading; }
    QString previewNote() const;
    bool previewFailed() const { return m_previewFailed; }
    QStringList previewLines() const;
    const std::optional<QList<Instant>> &preview() const { return m_preview; }
    bool previewPending() const { return m_previewTimer && m_previewTimer->isActive(); }
    RunsState runsState() const;
    QString runsFailure() const { return m_runsFailure; }
    ListModelBase *runsModel() { return &m_runRows; }
    const std::optional<QList<ScheduleRun>> &runs() const { return m_runs; }

    // Ignored while an existing schedule is edited.
    Q_INVOKABLE void setRecurring(bool on);
    // Only for an existing schedule.
    Q_INVOKABLE void setScheduleEnabled(bool on);
    void setRule(ScheduleRule rule);

    // Rule editing. Switching the type keeps the fields of the other types;
    // weekly without weekdays takes today's, month day without days day 1.
    Q_INVOKABLE void chooseType(const QString &wire);
    // Several weekdays (weekly); the set may become empty.
    Q_INVOKABLE void toggleWeekday(int weekday);
    // The one weekday of the nth-weekday type.
    Q_INVOKABLE void chooseWeekday(int weekday);
    // 1–31, or −1 for the last day; the set may become empty.
    Q_INVOKABLE void toggleDay(int day);
    // 1–4, or −1 for the last.
    Q_INVOKABLE void chooseNth(int nth);
    // The picked time of day (24-hour clock).
    Q_INVOKABLE void setTime(int hour, int minute);

    // "第一个" … "第四个", "最后一个".
    Q_INVOKABLE static QString nthLabel(int nth);
    // "一" … "日" for weekday 1 (Monday) … 7.
    Q_INVOKABLE static QString weekdayName(int weekday);
    // Whether bit `bit` of a weekday or day mask is set.
    Q_INVOKABLE static bool maskHas(int mask, int bit) { return bit >= 0 && bit < 32 && (mask & (1 << bit)) != 0; }
    static QVariantList ruleTypeOptions();
    static QVariantList nthOptions();

signals:
    // Any of the switch, the rule or the "启用" value changed.
    void settingsChanged();
    // The preview or the runs changed.
    void viewChanged();

private:
    void schedulePreview();
    void firePreview();
    QCoro::Task<> requestPreview(quint64 sequence, QString orvaneId, ScheduleRule rule);
    QCoro::Task<> loadRuns(quint64 generation, QString orvaneId, QString scheduleId);
    void start();
    std::string ruleJson() const;

    QString m_orvaneId;
    ScheduleRule m_rule;
    std::optional<TaskSchedule> m_schedule;
    bool m_recurring = false;
    bool m_scheduleEnabled = true;
    QString m_offHint;

    std::shared_ptr<ScheduleRepository> m_repository;
    std::unique_ptr<ClockTimer> m_previewTimer;
    ScheduleRule m_pendingRule;
    // Every scheduling of a preview takes a new number; only the answer to
    // the request of the newest number is applied.
    quint64 m_previewSequence = 0;
    // A new setup or a detach ends every answer of the earlier runs request.
    quint64 m_generation = 0;
    std::optional<QList<Instant>> m_preview;
    bool m_previewLoading = false;
    bool m_previewFailed = false;
    std::optional<QList<ScheduleRun>> m_runs;
    QString m_runsFailure;
    KeyedListModel<RecurrenceRunRow> m_runRows;
};

} // namespace orvane::schedules
