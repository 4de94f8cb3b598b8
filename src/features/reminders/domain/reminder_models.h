#pragma once

// The user's reminders, reminder lists and the hub's counts as the service
// sends them, with the enumerations' wire values and labels and the one
// formatter of reminder times. Readers are strict: a value of the wrong type
// raises JsonFormatException naming the bare key; the few lenient fields say so.

#include "core/json/json_fwd.h"
#include "core/time/iso8601.h"

#include <QList>
#include <QString>
#include <optional>

namespace orvane::reminders {

// Declaration order matters: option lists are shown in it.
enum class ReminderStatus { pending, completed };
enum class ReminderPriority { none, low, medium, high };
enum class ReminderRepeatRule { none, daily, weekdays, weekly, monthly };
enum class ReminderSourceType { standalone, chatMessage };
enum class ReminderViewFilter { today, scheduled, flagged, all, completed };

// "NONE", "LOW", "MEDIUM", "HIGH".
QString wireValue(ReminderPriority priority);
// "", "!", "!!", "!!!".
QString priorityMark(ReminderPriority priority);
// "NONE", "DAILY", "WEEKDAYS", "WEEKLY", "MONTHLY".
QString wireValue(ReminderRepeatRule rule);
// "不重复", "每天", "工作日", "每周", "每月".
QString repeatLabel(ReminderRepeatRule rule);
// "today", "scheduled", "flagged", "all", "completed".
QString wireValue(ReminderViewFilter view);
// "今天", "计划", "旗标", "全部", "已完成".
QString viewLabel(ReminderViewFilter view);

// Never fail: null gives none, any other value's text form is compared
// case-sensitively with the wire values, no match gives none ("NONE" too).
ReminderPriority parseReminderPriority(JsonValue value);
ReminderRepeatRule parseReminderRepeatRule(JsonValue value);

struct ReminderSourceSnapshot {
    QString senderName = QStringLiteral("成员");
    QString preview = QStringLiteral("[消息]");
    QString conversationTitle = QStringLiteral("会话");

    static ReminderSourceSnapshot fromJson(JsonObject object);
    bool operator==(const ReminderSourceSnapshot &) const = default;
};

struct ReminderItem {
    QString id;
    std::optional<QString> listId;
    QString title;
    std::optional<QString> notes;
    ReminderStatus status = ReminderStatus::pending;
    ReminderPriority priority = ReminderPriority::none;
    bool flagged = false;
    std::optional<Instant> remindAt;
    std::optional<Instant> nextFireAt;
    std::optional<Instant> snoozedUntil;
    ReminderRepeatRule repeatRule = ReminderRepeatRule::none;
    ReminderSourceType sourceType = ReminderSourceType::standalone;
    std::optional<QString> sourceConversationId;
    std::optional<QString> sourceMessageId;
    std::optional<ReminderSourceSnapshot> sourceSnapshot;

    bool completed() const { return status == ReminderStatus::completed; }
    // Pending, with a remindAt, and its due moment (snoozedUntil when set,
    // else remindAt) strictly before `now`.
    bool isOverdue(Instant now) const;
    // The same against the process clock.
    bool isOverdue() const;

    static ReminderItem fromJson(JsonObject object);
    bool operator==(const ReminderItem &) const = default;
};

struct ReminderList {
    QString id;
    QString name;
    QString color = QStringLiteral("iris");
    QString icon = QStringLiteral("list");
    bool isDefault = false;
    int pendingCount = 0;

    static ReminderList fromJson(JsonObject object);
    bool operator==(const ReminderList &) const = default;
};

// The hub's counts; the default value is the zero summary.
struct ReminderSummary {
    int todayCount = 0;
    int overdueCount = 0;
    int scheduledCount = 0;
    int flaggedCount = 0;
    int allPendingCount = 0;
    int completedCount = 0;
    QList<ReminderList> lists;

    static ReminderSummary fromJson(JsonObject object);
    bool operator==(const ReminderSummary &) const = default;
};

// "今天 HH:MM", "明天 …", "昨天 …" by calendar dates in the machine's zone
// (a 23- or 25-hour day is still one day); "M月D日 HH:MM" in the current
// year; else "Y/M/D HH:MM". The zone is looked up once and again whenever
// TZ changes; the offsets of recent moments are kept between two of the
// zone's transitions, so that a list of times converts without asking it.
QString formatReminderTime(Instant moment, Instant now);
// The same against the process clock.
QString formatReminderTime(Instant moment);

} // namespace orvane::reminders
