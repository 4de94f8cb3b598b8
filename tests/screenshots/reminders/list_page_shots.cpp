/*
 * Seeds the default reminder list with one reminder for each state a row can show here, then
 * builds the route that opens that list. Each reminder is added from a draft, changed through the
 * returned reference, and reported with touched; snoozing and completing come after that. Times
 * are relative to the app's clock, so rows stay overdue or upcoming whenever the shot is taken.
 */
#include "reminders/list_page_shots.h"

#include "core/time/clock.h"
#include "features/reminders/api/reminders_face.h"
#include "features/reminders/application/reminder_list_route.h"
#include "support/fake_service/fake_reminders.h"
#include "support/page/page_harness.h"

#include <boost/json.hpp>

namespace orvane::screenshots {

namespace {

const QString kEmail = QStringLiteral("page@example.cn");

// Gives an empty id when the account does not exist.
QString userIdOf(test::PageHarness &page)
{
    const test::FakeAccount *account = page.service().accounts().findByEmail(kEmail);
    return account ? account->id : QString();
}

// Cuts the clock to the full minute before adding the offset, so no seconds remain: at 10:17:42,
// minus 20 minutes gives 09:57:00.
Instant at(std::chrono::minutes fromNow)
{
    return std::chrono::floor<std::chrono::minutes>(
               std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now())) +
           fromNow;
}

} // namespace

void prepareReminderListPage(test::PageHarness &page)
{
    reminders::registerReminderProviders(page.container().registry());
    page.signIn();
    const QString me = userIdOf(page);
    test::FakeReminders &reminders = test::fakeReminders(page.service());
    // Returns a reference to the reminder held by the fake service, so the assignments below
    // change the stored one. Each reference is finished with before the next reminder is added.
    const auto add = [&](QString title, QString priority = QStringLiteral("NONE"),
                         QString repeat = QStringLiteral("NONE")) -> test::FakeReminder & {
        test::FakeReminderDraft d;
        d.title = std::move(title);
        d.priority = std::move(priority);
        d.repeatRule = std::move(repeat);
        return reminders.add(me, std::move(d));
    };
    using std::chrono::hours;
    using std::chrono::minutes;

    test::FakeReminder &overdue = add(QStringLiteral("提交报销单"), QStringLiteral("HIGH"));
    overdue.remindAt = at(-hours(3));
    overdue.notes = QStringLiteral("发票在抽屉里，记得附上行程单");
    reminders.touched(overdue, true);

    test::FakeReminder &snoozed = add(QStringLiteral("给客户回电话"), QStringLiteral("MEDIUM"));
    snoozed.remindAt = at(-minutes(20));
    reminders.touched(snoozed, true);
    // Snoozed only after its due time, 20 minutes ago, has been set and reported.
    reminders.snooze(snoozed, 60);

    test::FakeReminder &daily = add(QStringLiteral("喝水"), QStringLiteral("LOW"), QStringLiteral("DAILY"));
    daily.remindAt = at(hours(2));
    daily.notes = QStringLiteral("起来走走");
    reminders.touched(daily, true);

    test::FakeReminder &chat = add(QStringLiteral("回复大厅里的这条消息"));
    // More than a day ahead, so it falls on a later date whatever the hour of the run.
    chat.remindAt = at(hours(26));
    chat.flagged = true;
    chat.sourceConversationId = QStringLiteral("conv_hall");
    chat.sourceMessageId = QStringLiteral("msg_1");
    chat.sourceSnapshot = boost::json::object{{"senderName", "林岚"},
                                              {"conversationTitle", "产品大厅"},
                                              {"preview", "周五之前把发布说明定稿，顺便确认一下截图和更新日志"}};
    reminders.touched(chat, true);

    test::FakeReminder &flagged = add(QStringLiteral("读完《季度复盘》"));
    flagged.flagged = true;
    // The only reminder without a time, and the only one reported with false.
    reminders.touched(flagged, false);

    test::FakeReminder &done = add(QStringLiteral("订会议室"));
    done.remindAt = at(-hours(26));
    reminders.touched(done, true);
    // Comes last, once the due time of 26 hours ago is in place.
    reminders.complete(done);
}

QVariantMap reminderListPageRoute(test::PageHarness &page)
{
    reminders::ReminderListRoute route;
    route.title = QStringLiteral("提醒");
    route.accent = QColor(QStringLiteral("#6366F1"));
    route.listId = test::fakeReminders(page.service()).defaultListOf(userIdOf(page)).id;
    // Built from the list id, so that has to be set first.
    route.routeName = QStringLiteral("reminder-list-") + route.listId;
    return {{QStringLiteral("route"), QVariant::fromValue(route)}};
}

} // namespace orvane::screenshots
