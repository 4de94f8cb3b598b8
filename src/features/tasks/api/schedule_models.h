#pragma once

// Schedules (周期任务): the recurrence rule with its JSON form and Chinese
// description, the schedule record with its template, the draft the client
// sends, and one past run. The client computes no occurrence times.

#include "features/tasks/api/task_models.h"
#include "features/tasks/api/task_requests.h"

namespace orvane {

// The time zone every draft and preview names.
inline const QString kScheduleTimeZone = QStringLiteral("Asia/Shanghai");

enum class ScheduleRuleType { daily, weekly, monthlyDay, monthlyNthWeekday };

QString scheduleRuleTypeWire(ScheduleRuleType type);
QString scheduleRuleTypeLabel(ScheduleRuleType type);
// Exact wire value; anything else (missing included) fails with "未知的周期类型：<value>".
ScheduleRuleType parseScheduleRuleType(JsonValue value);

struct ScheduleRule {
    ScheduleRuleType type = ScheduleRuleType::daily;
    int hour = 9;
    int minute = 0;
    QList<int> weekdays; // 1 = Monday … 7 = Sunday
    QList<int> days;     // 1–31, −1 = the last day
    int nth = 1;         // 1–4, −1 = the last
    int weekday = 1;

    // "HH:mm".
    QString time() const;
    bool isValid() const;
    QString description() const;

    boost::json::object toJson() const;
    static ScheduleRule fromJson(JsonObject object);

    friend bool operator==(const ScheduleRule &, const ScheduleRule &) = default;
};

struct ScheduleTemplateItem {
    QString key;
    ItemKind kind = ItemKind::action;
    TaskContent content;
    QStringList dependsOn;

    static ScheduleTemplateItem fromJson(JsonObject object);
};

struct ScheduleTemplate {
    QString title;
    QString description;
    QList<ScheduleTemplateItem> items;
    QList<AttachmentMeta> attachments;

    // For each id in order, every attachment of the list with that id.
    QList<AttachmentMeta> attachmentsFor(const QStringList &ids) const;

    static ScheduleTemplate fromJson(JsonObject object);
};

struct TaskSchedule {
    QString id;
    QString name;
    std::optional<QString> blueprintId;
    std::optional<QString> blueprintTitle;
    std::optional<ScheduleTemplate> scheduleTemplate;
    std::optional<QString> taskTitle;
    QStringList assigneeIds;
    TaskPriority priority = TaskPriority::normal;
    bool allowOtherMembersEdit = false;
    ScheduleRule rule;
    QString ruleText;
    bool enabled = false;
    std::optional<QString> pausedReason;
    std::optional<Instant> nextRunAt;
    qint64 version = 0;
    bool canManage = false;

    QString displayTitle() const;

    static TaskSchedule fromJson(JsonObject object);
};

struct ScheduleTemplateDraft {
    QString title;
    QString description;
    QList<TaskItemDraft> items;

    boost::json::object toJson() const;
};

struct ScheduleDraft {
    QString name;
    std::optional<QString> blueprintId;
    std::optional<ScheduleTemplateDraft> scheduleTemplate;
    std::optional<QString> taskTitle;
    QStringList assigneeIds;
    TaskPriority priority = TaskPriority::normal;
    bool allowOtherMembersEdit = false;
    ScheduleRule rule;
    bool enabled = true;

    boost::json::object toJson() const;
};

struct ScheduleRun {
    Instant occurrenceAt{};
    QString status;
    std::optional<QString> errorCode;

    static ScheduleRun fromJson(JsonObject object);
};

} // namespace orvane
