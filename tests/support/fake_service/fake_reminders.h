#pragma once

// The reminders of the fake service: each user's reminder lists (a default
// list "提醒", made on first use, that takes the reminders of a deleted list)
// and reminders, the views and counts of the reminders hub reckoned in a
// named time zone, repeats, snoozes, completion and reopening. Every write is
// published to its user as "reminder.changed"; a timer on the process-wide
// clock publishes "reminder.due" when a reminder's nextFireAt passes, then
// moves a repeating one on. The resource is routes/reminder_routes.cpp.

#include "core/time/clock.h"
#include "core/time/iso8601.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <memory>
#include <optional>
#include <vector>

#include <boost/json.hpp>

namespace orvane::test {

class FakeService;

// The zone the service reckons days and repeats in when a request names none.
inline const char *const kFakeReminderZone = "Asia/Shanghai";

struct FakeReminderList {
    QString id;
    QString userId;
    QString name;
    QString color = QStringLiteral("iris");
    QString icon = QStringLiteral("list");
    bool isDefault = false;
    int sortOrder = 0;
    Instant createdAt;
    Instant updatedAt;
};

struct FakeReminder {
    QString id;
    QString userId;
    QString listId;
    QString title;
    std::optional<QString> notes;
    bool completed = false;
    QString priority = QStringLiteral("NONE");
    bool flagged = false;
    std::optional<Instant> remindAt;
    std::optional<Instant> nextFireAt;
    std::optional<Instant> snoozedUntil;
    QString repeatRule = QStringLiteral("NONE");
    QString repeatTimezone = QString::fromLatin1(kFakeReminderZone);
    std::optional<QString> sourceConversationId;
    std::optional<QString> sourceMessageId;
    std::optional<boost::json::object> sourceSnapshot;
    std::optional<Instant> lastFiredAt;
    std::optional<Instant> completedAt;
    Instant createdAt;
    Instant updatedAt;

    bool repeats() const { return repeatRule != QLatin1String("NONE") && remindAt.has_value(); }
    // The moment it is due: the end of a snooze, else the remind time.
    std::optional<Instant> dueAt() const { return snoozedUntil ? snoozedUntil : remindAt; }
};

// What a new reminder is made of; ids and times are the service's.
struct FakeReminderDraft {
    std::optional<QString> id; // default: the next "rem_…" id
    std::optional<QString> listId;
    QString title;
    std::optional<QString> notes;
    QString priority = QStringLiteral("NONE");
    bool flagged = false;
    std::optional<Instant> remindAt;
    QString repeatRule = QStringLiteral("NONE");
    QString repeatTimezone = QString::fromLatin1(kFakeReminderZone);
    std::optional<QString> sourceConversationId;
    std::optional<QString> sourceMessageId;
};

// The smart views of GET /reminders.
enum class FakeReminderView { None, Today, Scheduled, Flagged, All, Completed };

class FakeReminders {
public:
    explicit FakeReminders(FakeService &service);
    ~FakeReminders();
    FakeReminders(const FakeReminders &) = delete;
    FakeReminders &operator=(const FakeReminders &) = delete;

    // ---- lists ----
    // The user's lists, the default one first (made here when the user has none).
    QList<FakeReminderList *> listsOf(const QString &userId);
    FakeReminderList &defaultListOf(const QString &userId);
    FakeReminderList *findList(const QString &userId, const QString &id);
    FakeReminderList &addList(const QString &userId, const QString &name, const QString &color, const QString &icon);
    // Moves the list's reminders into the default list, then removes it. The
    // default list is never removed (false).
    bool removeList(const QString &userId, const QString &id);
    int pendingCount(const FakeReminderList &list) const;

    // ---- reminders ----
    // A new pending reminder (into the default list unless one is named, which
    // must exist). Made from a chat message when both source ids are given;
    // the snapshot comes from the chat's own messages where it knows them.
    FakeReminder &add(const QString &userId, FakeReminderDraft draft);
    FakeReminder *find(const QString &userId, const QString &id);
    void remove(const QString &userId, const QString &id);
    QList<FakeReminder *> remindersOf(const QString &userId);

    // The selection of GET /reminders: the view (none: every reminder, pending
    // ones first), then the list and the search text (title and notes, any
    // case), ordered by the moment each is due, those without one last; at
    // most `limit`. Days are reckoned in `zone`.
    QList<FakeReminder *> select(const QString &userId, FakeReminderView view, const QTimeZone &zone,
                                 const std::optional<QString> &listId, const QString &search, int limit);
    // The counts of the hub in `zone`, with the lists.
    boost::json::object summaryJson(const QString &userId, const QTimeZone &zone);

    // The actions. Each sets updatedAt, works out the next firing and re-arms the timer.
    void snooze(FakeReminder &reminder, int minutes);
    // A repeating reminder moves its remind time on by its rule (past now) and
    // stays pending; any other one is completed.
    void complete(FakeReminder &reminder);
    void reopen(FakeReminder &reminder);
    // After the routes changed members of a reminder directly: updatedAt, the
    // next firing, the timer.
    void touched(FakeReminder &reminder, bool timeChanged);

    // ---- wire forms and events ----
    boost::json::object reminderJson(const FakeReminder &reminder) const;
    boost::json::object listJson(const FakeReminderList &list) const;
    // "reminder.changed" to the user's connections: the action, the entity's id
    // and, for a reminder, the reminder.
    void publishChanged(const QString &userId, const QString &action, const QString &entityId,
                        const std::optional<boost::json::object> &reminder = std::nullopt);

    // The next moment of a repeat rule after `from`, reckoned in the zone.
    static Instant nextOccurrence(Instant from, const QString &rule, const QTimeZone &zone);

    // Ids of this start's own from now on ("rem_<tag>_1", "rml_<tag>_2").
    void setStartTag(const QString &tag) { m_idPrefix = tag + QLatin1Char('_'); }

private:
    // When the reminder fires next: a snooze still running, else a remind time
    // still ahead, else a repeat's next moment after now; none once completed.
    void schedule(FakeReminder &reminder, Instant now) const;
    void arm();
    void fireDue();
    std::optional<boost::json::object> snapshotOf(const QString &userId, const QString &conversationId,
                                                  const QString &messageId);
    void publishTo(const QString &userId, const boost::json::object &frame);
    QString nextId(const char *kind);

    FakeService &m_service;
    std::vector<std::unique_ptr<FakeReminderList>> m_lists;
    std::vector<std::unique_ptr<FakeReminder>> m_reminders;
    std::unique_ptr<ClockTimer> m_timer;
    quint64 m_next = 1;
    QString m_idPrefix;
};

// The reminder state of a service (made with it, gone with it).
FakeReminders &fakeReminders(FakeService &service);

// The demo reminders of the account (after the demo chat): the default list
// and "工作", a dozen reminders over every view (an overdue one, daily,
// weekday, weekly and monthly ones, flagged ones, ones without a time, two
// completed), two made from messages of the demo space's hall, one of them
// due `dueSoonSeconds` after now.
constexpr int kDemoReminderAfterSeconds = 120;
void seedDemoReminders(FakeService &service, const QString &userId, int dueSoonSeconds = kDemoReminderAfterSeconds);

} // namespace orvane::test
