// The room's pickers against the fake service: the forward target, the
// members to mention, the quick reminder, and what a sticker or a picked
// task sends into the room with the composer's quote and mentions.
#include "../room_fixture.h"

#include "core/local_notifications/fake_local_notification_service.h"
#include "core/local_notifications/local_notification_providers.h"
#include "features/chat/application/room/actions/pick_sheets.h"
#include "features/chat/application/room/actions/room_actions_controller.h"
#include "features/chat/application/room/composer/chat_composer_controller.h"
#include "features/orvanes/api/orvane_repository.h"
#include "features/tasks/api/task_repository.h"

#include "support/scoped_time_zone.h"

#include <QSignalSpy>
#include <QTimeZone>
#include <tuple>

namespace orvane::test {
namespace {

QStringList rowIds(ListModelBase *model, const char *role)
{
    QStringList out;
    const int r = model->roleNames().key(role);
    for (int i = 0; i < model->rowCount(); ++i)
        out << model->data(model->index(i), r).toString();
    return out;
}

class RoomPickersTest : public RoomTest {
protected:
    QStringList hookCalls;
    std::shared_ptr<OrvaneRepository> orvanes() { return std::make_shared<OrvaneRepository>(api); }
    FakeAccount &addMember(const QString &name, const QString &role = QStringLiteral("MEMBER"))
    {
        FakeAccount &a =
            service.accounts().createAccount(name + QStringLiteral("@example.cn"), QStringLiteral("password-1"), name);
        service.store().addMember(*service.store().space(spaceId), a.id, role, a.displayName);
        return a;
    }
    std::unique_ptr<ChatRoomActionsController> actionsWith(ChatRoomController *room, ChatComposerController *composer)
    {
        auto actions = std::make_unique<ChatRoomActionsController>(room, container.read(chatRepositoryProvider),
                                                                   std::optional<QString>(owner->id));
        RoomSheetServices services;
        services.orvanes = orvanes();
        services.tasks = std::make_shared<TaskRepository>(api);
        services.reminders = std::make_shared<reminders::ReminderRepository>(api);
        services.reminderHooks = {[this] { hookCalls << QStringLiteral("before %1").arg(reminderPosts()); },
                                  [this] { hookCalls << QStringLiteral("after %1").arg(reminderPosts()); }};
        services.composer = composer;
        actions->setSheetServices(services);
        return actions;
    }
    int reminderPosts() const { return service.requestCount(QStringLiteral("/reminders"), "POST"); }
    ChatComposerController *composerOf(const QString &conversationId)
    {
        watches.push_back(container.watch(chatComposerProvider(conversationId)));
        return container.notifier(chatComposerProvider(conversationId));
    }
};

// Only conversations the user may write in are offered, the room's own one
// marked; the search appears above seven candidates and finds a direct chat
// by its label or by the peer's own name, ignoring case.
TEST_F(RoomPickersTest, ForwardTargetsAreWritableConversationsFoundByLabelOrPeer)
{
    QStringList friends;
    for (int i = 0; i < 7; ++i) {
        FakeAccount &a = service.accounts().createAccount(
            QStringLiteral("f%1@example.cn").arg(i), QStringLiteral("password-1"), QStringLiteral("Friend%1").arg(i));
        friends << chat().directBetween(owner->id, a.id).id;
    }
    FakeAccount &stranger = service.accounts().createAccount(QStringLiteral("x@example.cn"),
                                                             QStringLiteral("password-1"), QStringLiteral("路人"));
    const QString strangerChat = chat().directBetween(owner->id, stranger.id).id;
    chat().areFriends = [&stranger](const QString &a, const QString &b) {
        return a != stranger.id && b != stranger.id;
    };

    ForwardPickerController picker(container.read(chatRepositoryProvider), hall);
    EXPECT_EQ(picker.phase(), ForwardPickerController::Phase::Loading);
    picker.start();
    ASSERT_TRUE(waitUntil([&] { return picker.phase() == ForwardPickerController::Phase::List; }));
    const QStringList ids = picker.visibleIds();
    EXPECT_EQ(ids.size(), 8) << "the hall and seven friends";
    EXPECT_FALSE(ids.contains(strangerChat)) << "no longer a friend: the user cannot write there";
    EXPECT_TRUE(picker.searchShown());
    const QStringList lines = rowIds(picker.rows(), "line");
    EXPECT_EQ(lines.at(ids.indexOf(hall)), QStringLiteral("当前会话"));
    EXPECT_EQ(lines.at(ids.indexOf(friends.at(3))), QStringLiteral("私聊"));

    picker.setQuery(QStringLiteral("  friend3 "));
    EXPECT_EQ(picker.visibleIds(), QStringList{friends.at(3)});
    picker.setQuery(QStringLiteral("晨星"));
    EXPECT_EQ(picker.visibleIds(), QStringList{hall});
    picker.setQuery(QStringLiteral(" 无此会话 "));
    EXPECT_EQ(picker.phase(), ForwardPickerController::Phase::NoMatch);
    EXPECT_EQ(picker.noMatch(), QStringLiteral("没有找到“无此会话”"));

    // One candidate less than eight: no search field.
    const QList<Conversation> seven =
        forwardCandidates(runUntil(container.read(chatRepositoryProvider)->conversations())).mid(0, 7);
    EXPECT_EQ(filterForwardTargets(seven, QString()).size(), 7);
}

// A first load that fails shows the error with a retry; the retry lists them.
TEST_F(RoomPickersTest, ForwardTargetsLoadFailureOffersARetry)
{
    service.serverError(500, onRoute("GET", QStringLiteral("/conversations")), 1);
    ForwardPickerController picker(container.read(chatRepositoryProvider), hall);
    picker.start();
    ASSERT_TRUE(waitUntil([&] { return picker.phase() == ForwardPickerController::Phase::Error; }));
    EXPECT_FALSE(picker.error().isEmpty());
    picker.retry();
    ASSERT_TRUE(waitUntil([&] { return picker.phase() == ForwardPickerController::Phase::List; }));
    EXPECT_EQ(picker.visibleIds(), QStringList{hall});
}

// Members but me, in the detail's order with their role labels; 全体成员 for
// owners and admins only while the search is empty; the search field from
// seven members on.
TEST_F(RoomPickersTest, MentionPickerOffersMembersButMeAndEveryoneToManagers)
{
    addMember(QStringLiteral("Alpha"), QStringLiteral("ADMIN"));
    for (int i = 0; i < 4; ++i)
        addMember(QStringLiteral("Beta%1").arg(i));

    MentionPickerController owners(orvanes(), spaceId, owner->id, true);
    owners.start();
    ASSERT_TRUE(waitUntil([&] { return owners.phase() == MentionPickerController::Phase::List; }));
    EXPECT_EQ(owners.visibleIds().size(), 6) << "every member but me";
    EXPECT_FALSE(owners.visibleIds().contains(owner->id));
    EXPECT_FALSE(owners.searchShown()) << "six members: no search";
    EXPECT_TRUE(owners.allShown());
    const QStringList labels = rowIds(owners.rows(), "roleLabel");
    EXPECT_EQ(labels.at(owners.visibleIds().indexOf(member->id)), QString());
    EXPECT_TRUE(labels.contains(QStringLiteral("管理员")));

    owners.setQuery(QStringLiteral("BETA"));
    EXPECT_EQ(owners.visibleIds().size(), 4);
    EXPECT_FALSE(owners.allShown()) << "全体成员 only with an empty search";
    owners.setQuery(QStringLiteral("zz"));
    EXPECT_EQ(owners.phase(), MentionPickerController::Phase::NoMatch);

    addMember(QStringLiteral("Gamma"));
    MentionPickerController members(orvanes(), spaceId, member->id, false);
    members.start();
    ASSERT_TRUE(waitUntil([&] { return members.visibleIds().size() == 7; }))
        << "the fresh detail replaces the cached one";
    EXPECT_TRUE(members.searchShown()) << "seven members";
    EXPECT_FALSE(members.allShown());
    EXPECT_TRUE(members.visibleIds().contains(owner->id));
}

// The custom pick from the clock: today to 1 January five years on, starting
// an hour ahead (across a day's and a year's end); only its days make a
// moment, at the chosen minute in the machine's zone.
TEST(QuickReminderCustomPick, RunsFromTodayToFiveYearsOnStartingAnHourAhead)
{
    ScopedTimeZone zone("Asia/Shanghai");
    const auto instant = [](const char *iso) { return *parseIso8601(QString::fromLatin1(iso)); };
    struct Case {
        const char *now;
        CustomReminderPick pick;
    } cases[] = {
        {"2026-03-07T09:41:30+08:00", {{2026, 3, 7}, {2031, 1, 1}, {2026, 3, 7}, 10, 41}},
        {"2026-12-31T23:30:00+08:00", {{2026, 12, 31}, {2031, 1, 1}, {2027, 1, 1}, 0, 30}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(customReminderPick(instant(c.now)), c.pick) << c.now;

    const CustomReminderPick pick = customReminderPick(instant("2026-03-07T09:41:30+08:00"));
    EXPECT_EQ(customReminderMoment(pick, {2026, 3, 7}, 0, 0), instant("2026-03-07T00:00:00+08:00"))
        << "earlier today is kept as chosen";
    EXPECT_EQ(customReminderMoment(pick, {2031, 1, 1}, 23, 59), instant("2031-01-01T23:59:00+08:00"));
    for (const auto &[day, hour, minute] : {std::tuple{CalendarDay{2026, 3, 6}, 9, 0},
                                            {CalendarDay{2031, 1, 2}, 9, 0},
                                            {CalendarDay{2026, 2, 30}, 9, 0},
                                            {CalendarDay{2026, 3, 8}, 24, 0},
                                            {CalendarDay{2026, 3, 8}, 9, 60},
                                            {CalendarDay{2026, 3, 8}, -1, 0}})
        EXPECT_FALSE(customReminderMoment(pick, day, hour, minute))
            << day.year << "-" << day.month << "-" << day.day << " " << hour << ":" << minute;
    EXPECT_FALSE(customReminderMoment(CustomReminderPick{}, {2026, 3, 8}, 9, 0)) << "no pick begun";
}

// A preset creates the reminder with the message as its source; a blank
// title falls back to the suggestion as given; a second tap while the first
// runs sends nothing; a refusal leaves the sheet ready for another pick.
TEST_F(RoomPickersTest, QuickReminderCreatesFromTheMessageOncePerTap)
{
    seedMessages(1, QStringLiteral("记得带钥匙"));
    auto *room = openRoom();
    auto actions = actionsWith(room, nullptr);
    const ChatMessage message = room->current().messages().last();
    QuickReminderController *sheet = actions->openQuickReminder(message.id);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), QStringLiteral("记得带钥匙 0"));
    EXPECT_EQ(sheet->header(), QStringLiteral("成员 · 晨星"));

    const QString path = QStringLiteral("/reminders");
    service.serverError(503, onRoute("POST", path), 1);
    EXPECT_TRUE(sheet->choosePreset(0));
    ASSERT_TRUE(waitUntil([&] { return !sheet->submitting()->busy(); }));
    EXPECT_FALSE(sheet->submitting()->error().isEmpty());
    EXPECT_FALSE(sheet->created());

    sheet->setTitle(QStringLiteral("   "));
    EXPECT_TRUE(sheet->choosePreset(3));
    EXPECT_FALSE(sheet->choosePreset(3)) << "the first request still runs";
    ASSERT_TRUE(waitUntil([&] { return sheet->created().has_value(); }));
    const QList<FakeRequest> sent = service.requestsTo(path, "POST");
    ASSERT_EQ(sent.size(), 2);
    const boost::json::object body = sent.back().json()->as_object();
    EXPECT_EQ(body.at("title").as_string(), "记得带钥匙 0");
    EXPECT_EQ(body.at("sourceConversationId").as_string(), hall.toStdString());
    EXPECT_EQ(body.at("sourceMessageId").as_string(), message.id.toStdString());
    EXPECT_EQ(body.at("repeatRule").as_string(), "NONE");
    EXPECT_EQ(body.at("repeatTimezone").as_string(), "Asia/Shanghai");
    EXPECT_TRUE(std::string_view(body.at("remindAt").as_string()).ends_with("Z"));
    EXPECT_TRUE(sheet->doneText().startsWith(QStringLiteral("已设提醒 · 明天 09:00")));
    EXPECT_EQ(hookCalls, (QStringList{"before 0", "before 1", "after 2"}))
        << "leave is asked before each request; the state follows a success only";
    actions->releaseSheet(sheet);
}

// An answer of the wrong shape is refused and shown like a failure: submitting
// ends, nothing counts as created, the sheet stays and can pick again.
TEST_F(RoomPickersTest, AMalformedAnswerIsShownAndTheSheetStaysReady)
{
    seedMessages(1, QStringLiteral("记得带钥匙"));
    auto *room = openRoom();
    auto actions = actionsWith(room, nullptr);
    QuickReminderController *sheet = actions->openQuickReminder(room->current().messages().last().id);
    ASSERT_TRUE(sheet);
    QStringList shown;
    ActionFeedback::setErrorSink([&shown](const std::exception_ptr &e) { shown << ActionFeedback::userMessage(e); });
    const auto created = service.handler("POST", QStringLiteral("/reminders"));
    service.on("POST", QStringLiteral("/reminders"), [this](const FakeRequest &) {
        return service.ok(boost::json::object{{"id", 7}}, 201);
    });
    QSignalSpy closes(sheet, &QuickReminderController::reminderCreated);

    EXPECT_TRUE(sheet->choosePreset(0));
    ASSERT_TRUE(waitUntil([&] { return !sheet->submitting()->busy(); }));
    EXPECT_EQ(shown.size(), 1);
    EXPECT_FALSE(sheet->submitting()->error().isEmpty());
    EXPECT_FALSE(sheet->created());
    EXPECT_EQ(closes.count(), 0);
    EXPECT_EQ(hookCalls, (QStringList{"before 0"})) << "no reload after a failure";

    service.on("POST", QStringLiteral("/reminders"), created);
    EXPECT_TRUE(sheet->choosePreset(0));
    ASSERT_TRUE(waitUntil([&] { return sheet->created().has_value(); }));
    EXPECT_EQ(closes.count(), 1);
    ActionFeedback::setErrorSink({});
    actions->releaseSheet(sheet);
}

// The room's hooks reach the one scheduler of the container: leave to show
// reminders is asked of the desktop's notification service.
TEST_F(RoomPickersTest, TheRoomsHooksAskTheDesktopForLeave)
{
    auto desktop = std::make_shared<FakeLocalNotificationService>();
    container.override(localNotificationServiceProvider, std::static_pointer_cast<LocalNotificationService>(desktop));
    const QuickReminderHooks hooks = quickReminderHooks(container);
    ASSERT_TRUE(hooks.beforeCreate && hooks.afterCreate);
    hooks.beforeCreate();
    EXPECT_TRUE(waitUntil([&] { return desktop->calls().contains(QStringLiteral("permission")); }))
        << desktop->calls().join(u',').toStdString();
}

// The reminder exists once the service answers: the reminders' state follows
// even when the sheet closed while the request ran.
TEST_F(RoomPickersTest, QuickReminderStateFollowsAfterTheSheetClosed)
{
    seedMessages(1, QStringLiteral("记得带钥匙"));
    auto *room = openRoom();
    auto actions = actionsWith(room, nullptr);
    QuickReminderController *sheet = actions->openQuickReminder(room->current().messages().last().id);
    ASSERT_TRUE(sheet);
    service.delayResponses(150, onRoute("POST", QStringLiteral("/reminders")), 1);
    EXPECT_TRUE(sheet->choosePreset(1));
    ASSERT_TRUE(waitUntil([&] { return reminderPosts() == 1; }));
    actions->releaseSheet(sheet);
    runFor(5);
    EXPECT_EQ(hookCalls, (QStringList{"before 0"}));
    clock.advance(150);
    ASSERT_TRUE(waitUntil([&] { return hookCalls.size() == 2; }));
    EXPECT_EQ(hookCalls, (QStringList{"before 0", "after 1"}));
}

// A custom day, hour and minute: out of the pick's range is refused; a time
// earlier today is sent as chosen, seconds zero.
TEST_F(RoomPickersTest, ACustomTimeEarlierTodayIsSentUnchanged)
{
    seedMessages(1, QStringLiteral("记得带钥匙"));
    auto *room = openRoom();
    auto actions = actionsWith(room, nullptr);
    QuickReminderController *sheet = actions->openQuickReminder(room->current().messages().last().id);
    ASSERT_TRUE(sheet);
    const CalendarDay today = CalendarDay::fromDate(
        toQDateTime(std::chrono::time_point_cast<std::chrono::microseconds>(clock.now())).toLocalTime().date());
    EXPECT_FALSE(sheet->chooseCustom(today, 0, 0)) << "no pick begun";
    ASSERT_TRUE(sheet->beginCustomPick());
    EXPECT_EQ(sheet->customFirst(), today);
    EXPECT_FALSE(sheet->chooseCustom(CalendarDay::fromDate(today.toDate().addDays(-1)), 9, 0));
    EXPECT_FALSE(sheet->chooseCustom(today, 24, 0));

    const QDateTime midnight(today.toDate(), QTime(0, 0));
    ASSERT_TRUE(sheet->chooseCustom(today, 0, 0));
    EXPECT_FALSE(sheet->beginCustomPick()) << "not while submitting";
    EXPECT_FALSE(sheet->chooseCustom(today, 1, 0)) << "nor a second time";
    ASSERT_TRUE(waitUntil([&] { return sheet->created().has_value(); }));
    const QList<FakeRequest> sent = service.requestsTo(QStringLiteral("/reminders"), "POST");
    ASSERT_EQ(sent.size(), 1);
    const std::string remindAt(sent.back().json()->as_object().at("remindAt").as_string());
    EXPECT_EQ(QDateTime::fromString(QString::fromStdString(remindAt), Qt::ISODateWithMs), midnight) << remindAt;
    actions->releaseSheet(sheet);
}

// A direct chat has no space: without a current one the task picker refuses
// with NO_ORVANE and opens nothing; mentions are a hall's.
TEST_F(RoomPickersTest, PickersThatNeedASpaceRefuseInADirectChat)
{
    const QString direct = chat().directBetween(owner->id, member->id).id;
    auto *directRoom = openRoom(direct);
    auto directActions = actionsWith(directRoom, nullptr);
    QStringList shown;
    ActionFeedback::setErrorSink([&shown](const std::exception_ptr &e) { shown << ActionFeedback::userMessage(e); });
    EXPECT_EQ(directActions->openTaskPicker(), nullptr);
    EXPECT_EQ(shown, QStringList{QStringLiteral("先选择一个岚驿，才能引用它的任务。")});
    ActionFeedback::setErrorSink({});
    EXPECT_EQ(directActions->openMentionPicker(), nullptr);

    auto *hallRoom = openRoom();
    auto hallActions = actionsWith(hallRoom, nullptr);
    TaskPickerController *picker = hallActions->openTaskPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(hallActions->taskPickerSubtitle(), QStringLiteral("来自「晨星」"));
    hallActions->releaseSheet(picker);
}

} // namespace
} // namespace orvane::test
