/*
 * Holds the edit state of one recurrence section and emits changed only when a setter really
 * alters a value. setup fills everything at once; the presence of a schedule then decides which
 * switch works, setRecurring without one and setScheduleEnabled with one.
 */
#include "features/schedules/presentation/recurrence/recurrence_section_controller.h"

namespace orvane {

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
}

void RecurrenceSectionController::setRecurring(bool on)
{
    if (m_schedule || on == m_recurring)
        return;
    m_recurring = on;
    emit changed();
}

void RecurrenceSectionController::setScheduleEnabled(bool on)
{
    // Without a schedule, the value given to setup stays.
    if (!m_schedule || on == m_scheduleEnabled)
        return;
    m_scheduleEnabled = on;
    emit changed();
}

void RecurrenceSectionController::setRule(ScheduleRule rule)
{
    if (rule == m_rule)
        return;
    m_rule = std::move(rule);
    emit changed();
}

} // namespace orvane
