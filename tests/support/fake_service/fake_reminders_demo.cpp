// The demo reminders of the development service: the default list and four
// more in other colours and icons, and some fifteen reminders over every view
// (daily and other repeats, flagged, high priority, overdue, snoozed), two of
// them made from hall messages.
#include "support/fake_service/fake_chat.h"
#include "support/fake_service/fake_reminders.h"
#include "support/fake_service/fake_service.h"

#include <QDateTime>

namespace orvane::test {

namespace {

// Reads the installed Clock, so a ManualClock moves the demo data with it. Rounding down to whole
// seconds keeps sub-second parts out of the times that are later reckoned from it as plain
// offsets.
Instant demoNow()
{
    return std::chrono::floor<std::chrono::seconds>(Clock::instance().now());
}

// The next moment after `after` at that wall-clock time in the service's zone,
// `days` days on from today (0: today when still ahead, else the next day).
Instant nextAt(Instant after, int hour, int minute, int days = 0)
{
    // "Today" is the calendar day in the service's zone. Near midnight this can differ from the
    // UTC day, and a date taken from UTC would then shift the reminder by a day.
    const QTimeZone zone(kFakeReminderZone);
    const qint64 ms = std::chrono::floor<std::chrono::milliseconds>(after).time_since_epoch().count();
    const QDate today = QDateTime::fromMSecsSinceEpoch(ms, zone).date();
    QDateTime at(today.addDays(days), QTime(hour, minute), zone);
    // The comparison is strict about the future: a time equal to `after` counts as past. At
    // exactly 10:30, nextAt(now, 10, 30) gives 10:30 tomorrow; at 10:29 it gives today. Adding
    // whole calendar days keeps the wall-clock time.
    while (at.toMSecsSinceEpoch() <= ms)
        at = at.addDays(1);
    return Instant(std::chrono::milliseconds(at.toMSecsSinceEpoch()));
}

// Uses the same zone as nextAt(), so that a time near midnight gets the weekday on which nextAt()
// placed it.
int dayOfWeek(Instant t)
{
    const qint64 ms = std::chrono::floor<std::chrono::milliseconds>(t).time_since_epoch().count();
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone(kFakeReminderZone)).date().dayOfWeek();
}

// The next moment at that time on a day that `wanted` accepts (Monday 1 … Sunday 7).
template <typename Wanted> Instant nextDayAt(Instant after, int hour, int minute, Wanted wanted)
{
    // Starts from the first future occurrence and moves on a day at a time. On Saturday at noon,
    // asking for 9:45 on a working day gives Sunday (7), which is refused, then Monday (1). Seven
    // steps cover a full week, and the limit also ends the loop when `wanted` accepts no day.
    Instant t = nextAt(after, hour, minute);
    for (int i = 0; i < 7 && !wanted(dayOfWeek(t)); ++i)
        t += std::chrono::days(1);
    return t;
}

// Text messages of other members in the hall, newest first.
QList<const FakeChatMessage *> hallTexts(FakeService &service, const QString &userId)
{
    // The pointers refer to messages held by the fake chat, so they are to be used before the
    // hall's message list changes. A user without a space gets an empty list.
    QList<const FakeChatMessage *> out;
    const QList<FakeSpace *> spaces = service.store().spacesOf(userId);
    if (spaces.isEmpty())
        return out;
    const FakeConversation &hall = fakeChat(service).hallOf(spaces.first()->id);
    // Messages are walked from the end of the list, and the walk stops once two are found.
    // Recalled messages, those without a sender and the user's own are passed over.
    for (auto it = hall.messages.crbegin(); it != hall.messages.crend() && out.size() < 2; ++it)
        if (it->kind == QLatin1String("TEXT") && !it->recalled && it->senderId && *it->senderId != userId)
            out.append(&*it);
    return out;
}

} // namespace

void seedDemoReminders(FakeService &service, const QString &userId, int dueSoonSeconds)
{
    FakeReminders &reminders = fakeReminders(service);
    // Read once and shared by all blocks, so that the offsets between the reminders hold exactly
    // however long the seeding takes.
    const Instant now = demoNow();
    const QString inbox = reminders.defaultListOf(userId).id;
    const QString work =
        reminders.addList(userId, QStringLiteral("工作"), QStringLiteral("amber"), QStringLiteral("work")).id;
    const QString shopping =
        reminders.addList(userId, QStringLiteral("购物清单"), QStringLiteral("mint"), QStringLiteral("shopping")).id;
    const QString home =
        reminders.addList(userId, QStringLiteral("家里"), QStringLiteral("sky"), QStringLiteral("home")).id;
    const QString ideas =
        reminders.addList(userId, QStringLiteral("灵感"), QStringLiteral("plum"), QStringLiteral("idea")).id;
    const QList<const FakeChatMessage *> hall = hallTexts(service, userId);

    // Returns the stored reminder by reference, which lets some blocks below rewrite its times
    // after it has been added.
    const auto add = [&](FakeReminderDraft d) -> FakeReminder & { return reminders.add(userId, std::move(d)); };
    // With too few hall messages the draft comes back without a source, so the reminder is still
    // added as an ordinary one.
    const auto fromHall = [&](FakeReminderDraft d, int index) {
        if (index < hall.size()) {
            d.sourceConversationId = hall[index]->conversationId;
            d.sourceMessageId = hall[index]->id;
        }
        return d;
    };

    // Due shortly after the start: the desktop notification and the banner, from a hall message.
    {
        FakeReminderDraft d;
        d.title = QStringLiteral("回复大厅里的这条消息");
        d.priority = QStringLiteral("HIGH");
        d.remindAt = now + std::chrono::seconds(dueSoonSeconds);
        add(fromHall(std::move(d), 0));
    }
    {
        FakeReminderDraft d;
        d.title = QStringLiteral("跟进大厅里的讨论");
        // One day on, so this is tomorrow at 9:00 even when seeding runs before 9:00 today.
        d.remindAt = nextAt(now, 9, 0, 1);
        add(fromHall(std::move(d), 1));
    }
    // Overdue: it fired three hours ago and was never completed.
    {
        FakeReminderDraft d;
        d.listId = work;
        d.title = QStringLiteral("提交报销单");
        d.notes = QStringLiteral("发票在抽屉里");
        d.priority = QStringLiteral("HIGH");
        FakeReminder &r = add(std::move(d));
        // The times are written straight into the stored reminder, so touched() has to follow once
        // both are set. Equal values in remindAt and lastFiredAt record that this due time has
        // already fired.
        r.remindAt = now - std::chrono::hours(3);
        r.lastFiredAt = r.remindAt;
        reminders.touched(r, true);
    }
    {
        FakeReminderDraft d;
        d.title = QStringLiteral("下午茶拼单");
        d.remindAt = now + std::chrono::minutes(40);
        add(std::move(d));
    }
    {
        FakeReminderDraft d;
        d.title = QStringLiteral("喝水");
        d.notes = QStringLiteral("起来走走");
        d.remindAt = nextAt(now, 10, 30);
        d.repeatRule = QStringLiteral("DAILY");
        add(std::move(d));
    }
    {
        FakeReminderDraft d;
        d.listId = work;
        d.title = QStringLiteral("站会");
        d.priority = QStringLiteral("LOW");
        // Days 1 to 5 are Monday to Friday, so the first due time falls on a day that fits the
        // WEEKDAYS rule.
        d.remindAt = nextDayAt(now, 9, 45, [](int day) { return day <= 5; });
        d.repeatRule = QStringLiteral("WEEKDAYS");
        add(std::move(d));
    }
    {
        FakeReminderDraft d;
        d.listId = work;
        d.title = QStringLiteral("周报");
        d.priority = QStringLiteral("MEDIUM");
        // Day 5 is Friday. On Friday at 15:00 this is today; at 16:00 sharp the search starts from
        // Saturday and takes six steps to the next Friday.
        d.remindAt = nextDayAt(now, 16, 0, [](int day) { return day == 5; });
        d.repeatRule = QStringLiteral("WEEKLY");
        add(std::move(d));
    }
    {
        FakeReminderDraft d;
        d.title = QStringLiteral("交房租");
        d.notes = QStringLiteral("转给房东");
        d.remindAt = nextAt(now, 9, 0, 10);
        d.repeatRule = QStringLiteral("MONTHLY");
        add(std::move(d));
    }
    {
        FakeReminderDraft d;
        d.listId = work;
        d.title = QStringLiteral("续签域名证书");
        d.priority = QStringLiteral("MEDIUM");
        d.flagged = true;
        d.remindAt = nextAt(now, 11, 0, 3);
        add(std::move(d));
    }
    {
        FakeReminderDraft d;
        // No remindAt is set here, so this one is flagged but has no due time.
        d.listId = inbox;
        d.title = QStringLiteral("读完《季度复盘》");
        d.flagged = true;
        add(std::move(d));
    }
    // Snoozed for another half hour after it came due.
    {
        FakeReminderDraft d;
        d.listId = home;
        d.title = QStringLiteral("给阳台的花浇水");
        FakeReminder &r = add(std::move(d));
        // The due time is moved into the past before snooze() runs, so that the reminder is one
        // that had come due.
        r.remindAt = now - std::chrono::minutes(10);
        reminders.snooze(r, 30);
    }
    {
        FakeReminderDraft d;
        d.listId = shopping;
        d.title = QStringLiteral("买牛奶和鸡蛋");
        d.remindAt = nextAt(now, 18, 30);
        add(std::move(d));
    }
    {
        FakeReminderDraft d;
        d.listId = shopping;
        d.title = QStringLiteral("换季的衣服");
        d.priority = QStringLiteral("LOW");
        add(std::move(d));
    }
    {
        FakeReminderDraft d;
        d.listId = ideas;
        d.title = QStringLiteral("周末徒步路线");
        d.flagged = true;
        d.priority = QStringLiteral("HIGH");
        add(std::move(d));
    }
    // Two completed ones.
    for (const auto &[title, hoursAgo] :
         {std::pair{QStringLiteral("订会议室"), 26}, {QStringLiteral("给客户回电话"), 2}}) {
        FakeReminderDraft d;
        d.listId = work;
        d.title = title;
        FakeReminder &r = add(std::move(d));
        // Due an hour before it was completed: with hoursAgo 26 it was due 27 hours ago and done
        // 26 hours ago.
        r.remindAt = now - std::chrono::hours(hoursAgo + 1);
        r.lastFiredAt = r.remindAt;
        // completedAt is written after complete(), so the past moment is what stays, whatever
        // complete() stored there.
        reminders.complete(r);
        r.completedAt = now - std::chrono::hours(hoursAgo);
    }
}

} // namespace orvane::test
