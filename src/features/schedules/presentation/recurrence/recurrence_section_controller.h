#pragma once

#include "features/schedules/domain/schedule_models.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace orvane {

// The state of one recurrence section ("发布方式"), owned by the page that
// shows it (the create-task page in schedule mode, the blueprint editor): the
// automatic-publication switch, the rule being edited and, for an existing
// schedule, its "启用" switch. The host reads `rule()`, `recurring()` and
// `scheduleEnabled()` when it saves, and `changed` feeds its fingerprint.
class RecurrenceSectionController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the page that shows the section")
    Q_PROPERTY(QString orvaneId READ orvaneId NOTIFY changed FINAL)
    Q_PROPERTY(bool recurring READ recurring NOTIFY changed FINAL)
    // False while an existing schedule is edited: the page cannot leave schedule mode.
    Q_PROPERTY(bool recurringSwitchShown READ recurringSwitchShown NOTIFY changed FINAL)
    Q_PROPERTY(bool editingSchedule READ editingSchedule NOTIFY changed FINAL)
    Q_PROPERTY(bool scheduleEnabled READ scheduleEnabled NOTIFY changed FINAL)
    Q_PROPERTY(QString offHint READ offHint NOTIFY changed FINAL)
    Q_PROPERTY(QString ruleDescription READ ruleDescription NOTIFY changed FINAL)
public:
    explicit RecurrenceSectionController(QObject *parent = nullptr) : QObject(parent) {}

    // Sets everything at once (no `changed` is emitted: the host takes its
    // baseline after this).
    void setup(QString orvaneId, ScheduleRule rule, std::optional<TaskSchedule> schedule, bool recurring,
               bool scheduleEnabled, QString offHint);

    QString orvaneId() const { return m_orvaneId; }
    bool recurring() const { return m_recurring; }
    bool recurringSwitchShown() const { return !m_schedule.has_value(); }
    bool editingSchedule() const { return m_schedule.has_value(); }
    bool scheduleEnabled() const { return m_scheduleEnabled; }
    QString offHint() const { return m_offHint; }
    QString ruleDescription() const { return m_rule.description(); }
    const ScheduleRule &rule() const { return m_rule; }
    const std::optional<TaskSchedule> &schedule() const { return m_schedule; }

    // Ignored while an existing schedule is edited.
    Q_INVOKABLE void setRecurring(bool on);
    // Only for an existing schedule.
    Q_INVOKABLE void setScheduleEnabled(bool on);
    void setRule(ScheduleRule rule);

signals:
    // Any of the switch, the rule or the "启用" value changed.
    void changed();

private:
    QString m_orvaneId;
    ScheduleRule m_rule;
    std::optional<TaskSchedule> m_schedule;
    bool m_recurring = false;
    bool m_scheduleEnabled = true;
    QString m_offHint;
};

} // namespace orvane
