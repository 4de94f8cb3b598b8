// The room's actions in a window against the fake service: jumps that
// scroll the real list to rows far back, the pickers and sheets the menu,
// the tray and the header open, and the failed row's undo.
#include "core/realtime/realtime_providers.h"
#include "core/storage/chat_drafts.h"
#include "features/chat/application/chat_registration.h"
#include "features/chat/application/emoji/quick_reactions_controller.h"
#include "features/chat/application/room/chat_page_controller.h"
#include "hall_page_fixture.h"
#include "shared/widgets/route/orvane_modals.h"
#include "shared/widgets/toast/orvane_toast.h"
#include "support/fake_service/fake_chat.h"
#include "support/fake_service/fake_social.h"
#include "support/page/loader_requests.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QQuickItem>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace orvane::test {
namespace {

using namespace orvane::chat;

class RoomActionsPageTest : public HallPageTest {
protected:
    void SetUp() override
    {
        OrvaneSnackbar::resetForTesting();
        OrvaneSnackbar::attachOverlay();
        HallPageTest::SetUp();
    }
    void TearDown() override
    {
        HallPageTest::TearDown();
        OrvaneSnackbar::detachOverlay();
        OrvaneSnackbar::resetForTesting();
    }

    FakeConversation &hallConversation() { return *chat().conversation(hall); }
    // Messages of different lengths, so rows differ in height.
    void seed(int count)
    {
        for (int i = 0; i < count; ++i) {
            FakeChatDraft d;
            QString text = QStringLiteral("第 %1 条").arg(i);
            for (int k = 0; k < i % 5; ++k)
                text += QStringLiteral("，这一行写得长一些好让气泡换行");
            d.body = boost::json::object{{"text", text.toStdString()}};
            chat().append(hallConversation(), member->id, d, false);
        }
        // Read already, unless a test says otherwise: no first-unread jump.
        hallConversation().lastReadSeq.insert(me->id, hallConversation().lastSeq);
    }
    ChatPageController *open(const QString &conversationId)
    {
        QQuickItem *navigator =
            page.loadUrl(QUrl::fromLocalFile(QStringLiteral(ORVANE_CHAT_TEST_QML "/ChatPageInNavigator.qml")),
                         {{QStringLiteral("conversationId"), conversationId}});
        EXPECT_TRUE(navigator) << page.loadErrors().toStdString();
        if (!navigator || !page.waitOnScreen(QStringLiteral("ChatPage")))
            return nullptr;
        QQuickItem *root = page.findOnScreen(QStringLiteral("ChatPage"));
        EXPECT_TRUE(page.waitUntil([&] { return root->property("controller").value<QObject *>() != nullptr; }));
        auto *controller = qobject_cast<ChatPageController *>(root->property("controller").value<QObject *>());
        if (controller) {
            EXPECT_TRUE(page.waitUntil([&] { return controller->mode() == ChatPageController::Mode::Room; }));
        }
        return controller;
    }
    QQuickItem *list() const { return page.findOnScreen(QStringLiteral("chatRoomList")); }
    int rowCount() const { return list() ? list()->property("count").toInt() - 1 : -1; }
    void frames(int ms = 120)
    {
        page.waitUntil([] { return false; }, ms);
    }
    // The row of a message lies wholly inside the list's view, below the header.
    bool rowInView(const QString &messageId) const
    {
        QQuickItem *row = page.findOnScreen(QStringLiteral("chat-row-") + messageId);
        QQuickItem *view = list();
        if (!row || !view || row->height() <= 0)
            return false;
        const QRectF r = row->mapRectToItem(view, QRectF(0, 0, row->width(), row->height()));
        const double top = view->property("topMargin").toDouble();
        const double bottom = view->height() - view->property("bottomMargin").toDouble();
        return r.top() >= top - 1 && r.bottom() <= bottom + 1;
    }
    QQuickItem *actionsHost() const { return page.findOnScreen(QStringLiteral("chat-room-actions")); }
    void call(const char *function, const QString &arg = QString())
    {
        ASSERT_TRUE(actionsHost());
        if (arg.isNull()) {
            ASSERT_TRUE(QMetaObject::invokeMethod(actionsHost(), function));
        } else if (!QMetaObject::invokeMethod(actionsHost(), function, Q_ARG(QString, arg))) {
            ASSERT_TRUE(QMetaObject::invokeMethod(actionsHost(), function, Q_ARG(QVariant, arg)));
        }
    }
    // A visible item of a popup: popups draw in the window's overlay, beside the content.
    QQuickItem *inPopup(const QString &name)
    {
        std::function<QQuickItem *(QQuickItem *)> walk = [&](QQuickItem *item) -> QQuickItem * {
            if (!item->isVisible())
                return nullptr;
            if (item->objectName() == name)
                return item;
            for (QQuickItem *child : item->childItems()) {
                if (QQuickItem *hit = walk(child))
                    return hit;
            }
            return nullptr;
        };
        return walk(page.window().contentItem());
    }
    // The action sheet's row with this label.
    QQuickItem *sheetRow(const QString &label)
    {
        std::function<QQuickItem *(QQuickItem *)> walk = [&](QQuickItem *item) -> QQuickItem * {
            if (item->objectName() == QLatin1String("action-sheet-row") && item->property("label").toString() == label)
                return item;
            for (QQuickItem *child : item->childItems()) {
                if (QQuickItem *hit = walk(child))
                    return hit;
            }
            return nullptr;
        };
        return walk(page.window().contentItem());
    }
};

// A pin far above the loaded rows: the tap pages the history in, scrolls the
// real list until the row is built, lands it in view and highlights it; the
// return pill leads back to the newest end. The next tap goes to the next pin.
TEST_F(RoomActionsPageTest, APinFarBackIsScrolledIntoViewAndTheWayBackLeadsHome)
{
    seed(160);
    FakeConversation &h = hallConversation();
    const QString far = h.messages.at(12).id;
    const QString near = h.messages.at(150).id;
    h.pins.append(FakeChatPin{far, me->id, Clock::instance().now()});
    h.pins.append(FakeChatPin{near, me->id, Clock::instance().now()});
    ChatPageController *controller = open(hall);
    ASSERT_TRUE(controller);
    // The first page, and maybe the next older one: a page of short rows is not four views tall.
    ASSERT_TRUE(page.waitUntil([&] { return rowCount() >= 40 && controller->pinnedBar().count == 2; }));
    frames(400);

    page.click(page.findOnScreen(QStringLiteral("chat-pins-bar")));
    ASSERT_TRUE(page.waitUntil([&] { return controller->actions()->highlightId() == far; }, 8000))
        << page.errorToasts.join(',').toStdString() << " jumping " << controller->actions()->jumping();
    frames(200);
    EXPECT_TRUE(rowInView(far)) << "the pinned row is on screen";
    EXPECT_TRUE(controller->originVisible());
    EXPECT_FALSE(controller->originBelow() == false) << "the way back leads down to newer rows";
    EXPECT_EQ(controller->pinnedBar().label, QStringLiteral("置顶 2/2"));

    controller->returnToOrigin();
    ASSERT_TRUE(page.waitUntil([&] {
        const QVariant d = list()->property("contentY");
        return !controller->originVisible() && !controller->actions()->jumping() && d.isValid();
    }));
    frames(500);
    EXPECT_FALSE(rowInView(far));

    frames(800); // a second tap this soon would count as a double tap
    page.click(page.findOnScreen(QStringLiteral("chat-pins-bar")));
    ASSERT_TRUE(page.waitUntil([&] { return controller->actions()->highlightId() == near; }, 8000));
    frames(200);
    EXPECT_TRUE(rowInView(near));
}

// Opened with 60 unread messages, more than the first page holds: the room
// pages back once, scrolls to the first unread row, which carries the
// divider, and leaves it in view.
TEST_F(RoomActionsPageTest, OpeningWithUnreadScrollsToTheFirstUnreadOnce)
{
    seed(120);
    FakeConversation &h = hallConversation();
    h.lastReadSeq.insert(me->id, h.messages.at(59).seq);
    const QString firstUnread = h.messages.at(60).id;
    ChatPageController *controller = open(hall);
    ASSERT_TRUE(controller);
    ASSERT_TRUE(page.waitUntil([&] { return controller->actions()->firstUnreadSeq().has_value(); }));
    EXPECT_EQ(*controller->actions()->firstUnreadSeq(), h.messages.at(60).seq);
    ASSERT_TRUE(page.waitUntil([&] { return controller->actions()->autoLocateFinished(); }, 8000));
    frames(300);
    EXPECT_TRUE(rowInView(firstUnread));
    QQuickItem *row = page.findOnScreen(QStringLiteral("chat-row-") + firstUnread);
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->property("row").value<ChatMessageRowData>().carriesDivider);
}

// Forward from the menu: the target sheet lists the conversations and a tap
// sends the message there.
TEST_F(RoomActionsPageTest, TheForwardSheetSendsToTheTappedConversation)
{
    seed(3);
    fakeSocial(page.service()).befriend(me->id, member->id);
    const QString direct = chat().directBetween(me->id, member->id).id;
    ChatPageController *controller = open(hall);
    ASSERT_TRUE(controller);
    ASSERT_TRUE(page.waitUntil([&] { return rowCount() == 3; }));
    const QString messageId = hallConversation().messages.at(1).id;

    call("openForward", messageId);
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("forward-to-") + direct));
    EXPECT_TRUE(page.findOnScreen(QStringLiteral("forward-to-") + hall));
    page.click(page.findOnScreen(QStringLiteral("forward-to-") + direct));
    const QString path = QStringLiteral("/conversations/{id}/forward");
    ASSERT_TRUE(page.waitUntil([&] { return page.service().requestsTo(path, "POST").size() == 1; }));
    const boost::json::object body = page.service().requestsTo(path, "POST").front().json()->as_object();
    EXPECT_EQ(body.at("toConversationId").as_string(), direct.toStdString());
    EXPECT_EQ(body.at("messageIds").as_array().size(), 1u);
    ASSERT_TRUE(page.waitUntil([&] { return chat().conversation(direct)->messages.size() == 1; }));
}

// The tray's pickers: a member to mention becomes a chip of the next send;
// a task from the picker is posted as a task card; a sticker from the panel
// is sent as a sticker.
TEST_F(RoomActionsPageTest, MentionTaskAndStickerPicksReachTheRoom)
{
    seed(1);
    FakeTask task;
    task.orvaneId = spaceId;
    task.title = QStringLiteral("整理周报");
    task.createdBy = me->id;
    const QString taskId = page.service().store().addTask(task, me->id).id;
    ChatPageController *controller = open(hall);
    ASSERT_TRUE(controller);
    ASSERT_TRUE(page.waitUntil([&] { return rowCount() >= 1; }));

    call("runTrayAction", QStringLiteral("mention"));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("mention-") + member->id));
    EXPECT_TRUE(page.findOnScreen(QStringLiteral("mention-all"))) << "the owner may mention everyone";
    page.click(page.findOnScreen(QStringLiteral("mention-") + member->id));
    ASSERT_TRUE(page.waitUntil([&] { return controller->composer()->mentionTargetCount() == 1; }));

    call("runTrayAction", QStringLiteral("task"));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("task-picker-") + taskId));
    page.click(page.findOnScreen(QStringLiteral("task-picker-") + taskId));
    const QString messages = QStringLiteral("/conversations/{id}/messages");
    ASSERT_TRUE(page.waitUntil([&] { return page.service().requestsTo(messages, "POST").size() == 1; }));
    boost::json::object body = page.service().requestsTo(messages, "POST").back().json()->as_object();
    EXPECT_EQ(body.at("kind").as_string(), "TASK_CARD");
    EXPECT_EQ(body.at("mentions").as_array().size(), 1u) << "the chip went with the card";

    // A sticker while replying goes out as the reply; the quote bar clears.
    // The card can be quoted once the service has confirmed it.
    ASSERT_TRUE(page.waitUntil([&] { return controller->composer()->startQuoteByKey(controller->rows()->keyAt(0)); }));
    const QString quotedId = controller->rows()->rowAt(0).messageId;
    call("runTrayAction", QStringLiteral("sticker"));
    ASSERT_TRUE(page.waitUntil([&] { return controller->stickerPanelOpen(); }));
    // A pick of the panel's picker (its own test taps the cells).
    controller->actions()->stickers()->pickSticker(QStringLiteral("love"));
    ASSERT_TRUE(page.waitUntil([&] { return page.service().requestsTo(messages, "POST").size() == 2; }));
    body = page.service().requestsTo(messages, "POST").back().json()->as_object();
    EXPECT_EQ(body.at("kind").as_string(), "STICKER");
    EXPECT_EQ(body.at("replyToId").as_string(), quotedId.toStdString());
    EXPECT_FALSE(controller->composer()->hasQuote());
    EXPECT_TRUE(controller->stickerPanelOpen()) << "the panel stays for further picks";
}

// The message menu's reminder and member mute: the reminder sheet creates a
// reminder for the message; the mute sheet mutes the sender for an hour.
TEST_F(RoomActionsPageTest, ReminderAndMuteSheetsActOnTheMessage)
{
    seed(1);
    ChatPageController *controller = open(hall);
    ASSERT_TRUE(controller);
    ASSERT_TRUE(page.waitUntil([&] { return rowCount() == 1; }));
    const QString messageId = hallConversation().messages.at(0).id;

    call("openReminder", messageId);
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("quick-reminder-preset-1")));
    frames(700); // the sheet slides in
    page.click(page.findOnScreen(QStringLiteral("quick-reminder-preset-1")));
    ASSERT_TRUE(
        page.waitUntil([&] { return page.service().requestsTo(QStringLiteral("/reminders"), "POST").size() == 1; }));
    ASSERT_TRUE(page.waitUntil([&] { return !page.findOnScreen(QStringLiteral("chat-quick-reminder-sheet")); }))
        << "the sheet closes with the created reminder";
    EXPECT_TRUE(page.errorToasts.isEmpty()) << "the confirmation is not an error";

    call("openMute", messageId);
    ASSERT_TRUE(page.waitUntil([&] { return sheetRow(QStringLiteral("1 小时")) != nullptr; }));
    frames(700); // the sheet's rows slide in
    page.click(sheetRow(QStringLiteral("1 小时")));
    ASSERT_TRUE(page.waitUntil([&] { return !chat().mutesOf(spaceId).isEmpty(); }));
    EXPECT_EQ(chat().mutesOf(spaceId).front().userId, member->id);
}

// The reminder sheet's custom date and time: cancelling the date picker
// sends nothing; the day, then the time (both an hour from now, taken with
// Enter) create the reminder at that minute and close the sheet.
TEST_F(RoomActionsPageTest, TheReminderSheetsCustomPickGoesFromDayToTime)
{
    seed(1);
    ChatPageController *controller = open(hall);
    ASSERT_TRUE(controller);
    ASSERT_TRUE(page.waitUntil([&] { return rowCount() == 1; }));
    call("openReminder", hallConversation().messages.at(0).id);
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("quick-reminder-custom")));
    frames(700); // the sheet slides in

    QQuickItem *custom = page.findOnScreen(QStringLiteral("quick-reminder-custom"));
    page.click(custom);
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("date-picker-grid")));
    frames(300);
    page.click(page.findOnScreen(QStringLiteral("date-picker-cancel")));
    ASSERT_TRUE(page.waitUntil([&] { return !page.findOnScreen(QStringLiteral("date-picker-grid")); }));
    EXPECT_TRUE(page.findOnScreen(QStringLiteral("chat-quick-reminder-sheet"))) << "the sheet stays";
    frames(300); // the picker's dimming fades out
    EXPECT_TRUE(page.service().requestsTo(QStringLiteral("/reminders"), "POST").isEmpty());

    const QDateTime before = QDateTime::currentDateTime();
    page.click(page.findOnScreen(QStringLiteral("quick-reminder-custom")));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("date-picker-grid")));
    frames(300);
    page.pressKey(Qt::Key_Return); // the day
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("time-picker-hour")));
    // The date picker leaves as the time picker comes (its way out takes longer).
    EXPECT_TRUE(page.waitUntil([&] { return !page.findOnScreen(QStringLiteral("date-picker-grid")); }));
    frames(300);
    page.pressKey(Qt::Key_Return); // the time
    ASSERT_TRUE(
        page.waitUntil([&] { return page.service().requestsTo(QStringLiteral("/reminders"), "POST").size() == 1; }));
    const std::string remindAt(page.service()
                                   .requestsTo(QStringLiteral("/reminders"), "POST")
                                   .front()
                                   .json()
                                   ->as_object()
                                   .at("remindAt")
                                   .as_string());
    const QDateTime at = QDateTime::fromString(QString::fromStdString(remindAt), Qt::ISODateWithMs);
    ASSERT_TRUE(at.isValid()) << remindAt;
    EXPECT_EQ(at.time().second(), 0);
    const QDateTime startMinute = before.addSecs(3600).addSecs(-before.time().second());
    EXPECT_GE(at, startMinute.addSecs(-60)) << remindAt;
    EXPECT_LE(at, startMinute.addSecs(60)) << remindAt;
    ASSERT_TRUE(page.waitUntil([&] { return !page.findOnScreen(QStringLiteral("chat-quick-reminder-sheet")); }));
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

// A task card's tap and the message menu's 打开任务 both ask the page's host
// to open that task's detail; the tray's 发任务 asks for a task to the peer
// of a direct chat, and in a hall for nothing.
TEST_F(RoomActionsPageTest, TaskCardsAndTheTraysDirectTaskAskTheHostForTaskPages)
{
    FakeChatDraft d;
    d.kind = QStringLiteral("TASK_CARD");
    d.body = boost::json::object{{"taskId", "task-42"}, {"title", "整理仓库"}};
    chat().append(hallConversation(), member->id, d, false);
    hallConversation().lastReadSeq.insert(me->id, hallConversation().lastSeq);
    ChatPageController *controller = open(hall);
    ASSERT_TRUE(controller);
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("bounty-card-task-42")));
    QSignalSpy opened(page.findOnScreen(QStringLiteral("ChatPage")), SIGNAL(taskOpenRequested(QString)));
    frames(400);

    page.click(page.findOnScreen(QStringLiteral("bounty-card-task-42")));
    ASSERT_TRUE(page.waitUntil([&] { return opened.size() == 1; }));
    EXPECT_EQ(opened.at(0).at(0).toString(), QStringLiteral("task-42"));

    const QString messageId = hallConversation().messages.at(0).id;
    controller->actions()->openMenu(messageId);
    bool offered = false;
    for (const QVariant &item : controller->actions()->menuItems())
        offered = offered || item.toMap().value(QStringLiteral("value")) == QStringLiteral("task");
    EXPECT_TRUE(offered);
    EXPECT_TRUE(controller->actions()->chooseMenuValue(messageId, QStringLiteral("task")));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.at(1).at(0).toString(), QStringLiteral("task-42"));

    QSignalSpy hallTask(page.findOnScreen(QStringLiteral("ChatPage")), SIGNAL(directTaskRequested(QString)));
    call("runTrayAction", QStringLiteral("directTask"));
    EXPECT_EQ(hallTask.size(), 0) << "a hall has no peer";

    ChatPageController *direct = open(chat().directBetween(me->id, member->id).id);
    ASSERT_TRUE(direct);
    QSignalSpy directTask(page.findOnScreen(QStringLiteral("ChatPage")), SIGNAL(directTaskRequested(QString)));
    call("runTrayAction", QStringLiteral("directTask"));
    ASSERT_EQ(directTask.size(), 1);
    EXPECT_EQ(directTask.at(0).at(0).toString(), member->id);
}

// Another member's avatar (here from the keyboard) asks the host for that member's card, with
// bot commands in a hall; a command from the card goes into the hall
// mentioning the bot. My own rows and a selection open nothing.
TEST_F(RoomActionsPageTest, AnAvatarTapAsksForTheSendersCardAndItsCommandsGoIntoTheHall)
{
    seed(1);
    ChatPageController *controller = open(hall);
    ASSERT_TRUE(controller);
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("row-avatar")));
    QSignalSpy asked(page.findOnScreen(QStringLiteral("ChatPage")), SIGNAL(userCardRequested(QString, bool)));
    frames(400);

    // From the keyboard: the focused avatar opens the card with Return.
    QQuickItem *avatar = page.findOnScreen(QStringLiteral("row-avatar"));
    avatar->forceActiveFocus();
    page.pressKey(Qt::Key_Return);
    ASSERT_TRUE(page.waitUntil([&] { return asked.size() == 1; }));
    EXPECT_EQ(asked.at(0).at(0).toString(), member->id);
    EXPECT_TRUE(asked.at(0).at(1).toBool());

    ASSERT_TRUE(page.waitUntil([&] { return controller->composer()->me().has_value(); }));
    const QString memberMessage = hallConversation().messages.at(0).id;
    controller->actions()->enterMultiSelect(memberMessage);
    EXPECT_FALSE(controller->actions()->openSenderCard(memberMessage)) << "selecting";
    controller->actions()->exitMultiSelect();

    const int before = hallConversation().messages.size();
    EXPECT_TRUE(controller->actions()->sendBotCommandNow(member->id, QStringLiteral("@助手 /stop")));
    ASSERT_TRUE(page.waitUntil([&] { return hallConversation().messages.size() == before + 1; }));
    const FakeChatMessage &sent = hallConversation().messages.last();
    EXPECT_EQ(sent.senderId.value_or(QString()), me->id);
    EXPECT_EQ(sent.mentions, QStringList{member->id});
    ASSERT_TRUE(page.waitUntil([&] {
        return !controller->room()->current().messages().isEmpty() &&
               !controller->room()->current().messages().last().pendingKey;
    }));
    EXPECT_FALSE(controller->actions()->openSenderCard(controller->room()->current().messages().last().id))
        << "my own message";
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

// A failed row discarded from its sheet comes back with the snackbar's undo.
TEST_F(RoomActionsPageTest, ADiscardedFailedRowComesBackWithUndo)
{
    ChatPageController *controller = open(hall);
    ASSERT_TRUE(controller);
    page.service().serverError(400, onRoute("POST", QStringLiteral("/conversations/{id}/messages")));
    ASSERT_TRUE(page.waitUntil([&] { return controller->composer()->me().has_value(); }));
    controller->composer()->noteInput(QStringLiteral("发不出去"), 4, 4);
    controller->composer()->submit();
    ASSERT_TRUE(page.waitUntil([&] {
        return controller->room()->hasState() && !controller->room()->current().messages().isEmpty() &&
               controller->room()->current().messages().last().failed;
    }));
    const QString key = controller->room()->rowKeyOf(controller->room()->current().messages().last());

    controller->actions()->discardFailed(key);
    call("showDiscarded");
    EXPECT_TRUE(controller->room()->current().messages().isEmpty());
    ASSERT_TRUE(page.waitUntil([] { return OrvaneSnackbar::instance()->visible(); }));
    EXPECT_EQ(OrvaneSnackbar::instance()->message(), QStringLiteral("已删除这条未发出的消息"));
    OrvaneSnackbar::undo();
    ASSERT_TRUE(page.waitUntil([&] { return controller->room()->current().messages().size() == 1; }));
    EXPECT_TRUE(controller->room()->current().messages().last().failed);
}

// The header's search opens the search page; its hit jumps back in the room.
// The files button opens the space's files.
// The room's sheets and pages are compiled when first opened, not with the room.
TEST_F(RoomActionsPageTest, TheHeaderOpensSearchAndFilesWhichComeOnlyWhenOpened)
{
    LoaderRequests requests;
    page.engine().addUrlInterceptor(&requests);
    const auto removeInterceptor = qScopeGuard([&] { page.engine().removeUrlInterceptor(&requests); });
    const QStringList sheets = {
        QStringLiteral("ChatPinsSheet.qml"),          QStringLiteral("ChatSettingsSheet.qml"),
        QStringLiteral("ChatHallMutesSheet.qml"),     QStringLiteral("ChatForwardSheet.qml"),
        QStringLiteral("ChatMentionSheet.qml"),       QStringLiteral("ChatTaskPickerSheet.qml"),
        QStringLiteral("ChatQuickReminderSheet.qml"), QStringLiteral("ReactionPickerSheet.qml"),
        QStringLiteral("QuickReactionsPage.qml"),     QStringLiteral("ReportSheet.qml"),
        QStringLiteral("ChatSearchPage.qml"),         QStringLiteral("OrvaneFilesPage.qml"),
    };
    const auto compiled = [&] {
        QStringList out;
        for (const QString &f : sheets)
            if (requests.files.contains(f))
                out << f;
        return out.join(QLatin1Char(' ')).toStdString();
    };

    seed(2);
    ChatPageController *controller = open(hall);
    ASSERT_TRUE(controller);
    ASSERT_TRUE(page.waitUntil([&] { return rowCount() == 2; }));
    ASSERT_TRUE(requests.files.contains(QStringLiteral("ChatRoomActions.qml")))
        << "the interceptor sees the files the loader asks for";
    EXPECT_EQ(compiled(), "");
    page.click(page.findOnScreen(QStringLiteral("chat-search")));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("ChatSearchPage")));
    EXPECT_EQ(compiled(), "ChatSearchPage.qml");
    ASSERT_FALSE(controller->header().title.isEmpty());
    EXPECT_EQ(page.findOnScreen(QStringLiteral("ChatSearchPage"))->property("conversationTitle").toString(),
              controller->header().title);
    OrvaneModals modals;
    OrvaneRoute *route = modals.routeOf(page.findOnScreen(QStringLiteral("ChatSearchPage")));
    ASSERT_TRUE(route);
    const QString hit = hallConversation().messages.at(0).id;
    route->maybePopWith(hit);
    ASSERT_TRUE(page.waitUntil([&] { return controller->actions()->highlightId() == hit; }));

    frames(400);
    page.click(page.findOnScreen(QStringLiteral("chat-orvane-files")));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("OrvaneFilesPage")));
    QQuickItem *files = page.findOnScreen(QStringLiteral("OrvaneFilesPage"));
    EXPECT_EQ(files->property("orvaneId").toString(), spaceId);
    EXPECT_EQ(files->property("orvaneName").toString(), controller->header().title);
    EXPECT_EQ(files->property("hallConversationId").toString(), hall);
    EXPECT_EQ(compiled(), "ChatSearchPage.qml OrvaneFilesPage.qml");
}

// The message menu's bar above the entries: every quick reaction, in order;
// a pick reacts to the message and closes the menu.
TEST_F(RoomActionsPageTest, TheMenusReactionBarOffersTheQuickReactionsAndAPickReacts)
{
    seed(1);
    ChatPageController *controller = open(hall);
    ASSERT_TRUE(controller);
    ASSERT_TRUE(page.waitUntil([&] { return rowCount() == 1; }));
    const QString messageId = hallConversation().messages.at(0).id;
    QObject *menu = actionsHost()->property("menu").value<QObject *>();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(QMetaObject::invokeMethod(menu, "open", Q_ARG(QString, messageId),
                                          Q_ARG(QString, controller->rows()->keyAt(0)),
                                          Q_ARG(QRectF, QRectF(100, 300, 200, 40))));
    ASSERT_TRUE(page.waitUntil([&] { return inPopup(QStringLiteral("reaction-bar")) != nullptr; }));
    frames(500); // the menu and its bar slide in
    const QStringList quick = page.container().notifier(quickReactionsProvider)->keys();
    ASSERT_FALSE(quick.isEmpty());
    for (const QString &key : quick)
        EXPECT_TRUE(inPopup(QStringLiteral("reaction-") + key)) << key.toStdString();
    EXPECT_TRUE(inPopup(QStringLiteral("reaction-more")));

    const QString key = quick.first();
    page.click(inPopup(QStringLiteral("reaction-") + key));
    ASSERT_TRUE(page.waitUntil([&] {
        for (const FakeChatReaction &r : hallConversation().messages.at(0).reactions)
            if (r.key == key && r.userIds.contains(me->id))
                return true;
        return false;
    }));
    EXPECT_TRUE(page.waitUntil([&] { return !inPopup(QStringLiteral("reaction-bar")); })) << "the pick closes the menu";
}

// A row dragged to the left with the mouse (beside its bubble: a drag over
// the text selects it) or a finger, past the arming distance, quotes its
// message; the text sent next replies to it. A shorter drag quotes nothing.
TEST_F(RoomActionsPageTest, SwipingARowToTheLeftQuotesItAndTheSendRepliesToIt)
{
    seed(3);
    ChatPageController *controller = open(hall);
    ASSERT_TRUE(controller);
    ASSERT_TRUE(page.waitUntil([&] { return rowCount() == 3; }));
    frames(1300);                                                  // past the rows' entrance window
    const QString quotedId = hallConversation().messages.at(0).id; // the shortest bubble
    QQuickItem *row = page.findOnScreen(QStringLiteral("chat-row-") + quotedId);
    ASSERT_TRUE(row);
    const auto drag = [&](int dx) {
        QPoint p = row->mapToScene(QPointF(row->width() - 24, row->height() / 2)).toPoint();
        QTest::mousePress(&page.window(), Qt::LeftButton, {}, p);
        for (int moved = 0; moved > dx; moved -= 5)
            QTest::mouseMove(&page.window(), p += QPoint(-5, 0), 16);
        QTest::mouseRelease(&page.window(), Qt::LeftButton, {}, p, 16);
    };

    drag(-40);
    frames(300);
    EXPECT_FALSE(controller->composer()->hasQuote()) << "40 px does not arm";

    drag(-120);
    ASSERT_TRUE(page.waitUntil([&] { return controller->composer()->hasQuote(); }));
    EXPECT_EQ(controller->composer()->quoteMessageId(), quotedId);
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("chat-quote-bar")));
    QQuickItem *swipe = row->findChild<QQuickItem *>(QStringLiteral("row-swipe"));
    ASSERT_TRUE(swipe);
    EXPECT_TRUE(page.waitUntil([&] { return swipe->property("offset").toDouble() == 0; })) << "the row springs back";

    QQuickItem *input = page.findOnScreen(QStringLiteral("chat-input"));
    ASSERT_TRUE(input);
    page.typeText(input, QStringLiteral("回你这条"));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("chat-send")));
    page.click(page.findOnScreen(QStringLiteral("chat-send")));
    const QString messages = QStringLiteral("/conversations/{id}/messages");
    ASSERT_TRUE(page.waitUntil([&] { return page.service().requestsTo(messages, "POST").size() == 1; }));
    const boost::json::object body = page.service().requestsTo(messages, "POST").back().json()->as_object();
    EXPECT_EQ(body.at("text").as_string(), "回你这条");
    EXPECT_EQ(body.at("replyToId").as_string(), quotedId.toStdString());
    ASSERT_TRUE(page.waitUntil([&] { return hallConversation().messages.size() == 4; }));
    EXPECT_EQ(hallConversation().messages.last().replyToId.value_or(QString()), quotedId);
    EXPECT_FALSE(controller->composer()->hasQuote()) << "the send took the quote";

    // A finger swipes over the bubble's text as well.
    const QString touchedId = hallConversation().messages.at(2).id;
    QQuickItem *bubble = nullptr;
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        if (item->objectName() == QLatin1String("row-bubble"))
            bubble = item;
        for (QQuickItem *child : item->childItems())
            walk(child);
    };
    walk(page.findOnScreen(QStringLiteral("chat-row-") + touchedId));
    ASSERT_TRUE(bubble);
    // The test owns the device it registers.
    const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
    QPointingDevice *finger = device.get();
    QPoint p = bubble->mapToScene(QPointF(bubble->width() / 2, bubble->height() * 0.6)).toPoint();
    QTest::touchEvent(&page.window(), finger).press(0, p);
    for (int i = 0; i < 24; ++i) {
        QTest::touchEvent(&page.window(), finger).move(0, p += QPoint(-5, 0));
        frames(16);
    }
    QTest::touchEvent(&page.window(), finger).release(0, p);
    ASSERT_TRUE(page.waitUntil([&] { return controller->composer()->hasQuote(); }));
    EXPECT_EQ(controller->composer()->quoteMessageId(), touchedId);
}

// The menu of another member's message, opened by a secondary click on its
// bubble in the narrowest window: every entry shows, recall and delete too,
// with no scrolling, and the bar above shows every quick reaction and
// "更多表情" whole.
TEST_F(RoomActionsPageTest, TheMessageMenuShowsEveryEntryAndEveryQuickReactionWhole)
{
    seed(1);
    ChatPageController *controller = open(hall);
    ASSERT_TRUE(controller);
    ASSERT_TRUE(page.waitUntil([&] { return rowCount() == 1; }));
    frames(300);
    QQuickItem *bubble = page.findOnScreen(QStringLiteral("row-bubble"));
    ASSERT_TRUE(bubble);
    const QPoint at = bubble->mapToScene(QPointF(bubble->width() / 2, bubble->height() / 2)).toPoint();
    QTest::mouseClick(&page.window(), Qt::RightButton, {}, at);
    ASSERT_TRUE(page.waitUntil([&] { return inPopup(QStringLiteral("anchored-menu-list")) != nullptr; }));
    frames(600); // the menu and its bar scale in

    const auto sceneRect = [](QQuickItem *item) {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    };
    const auto inside = [](QRectF inner, QRectF outer) { return outer.adjusted(-0.5, -0.5, 0.5, 0.5).contains(inner); };
    const QRectF window(QPointF(0, 0), QSizeF(page.window().size()));
    QQuickItem *list = inPopup(QStringLiteral("anchored-menu-list"));
    QList<QQuickItem *> rows;
    std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
        if (item->objectName().startsWith(QLatin1String("menu-")) && item->isVisible())
            rows << item;
        for (QQuickItem *child : item->childItems())
            collect(child);
    };
    collect(list);
    QStringList labels;
    for (QQuickItem *row : rows) {
        labels << row->property("label").toString();
        EXPECT_TRUE(inside(sceneRect(row), sceneRect(list))) << row->property("label").toString().toStdString();
    }
    EXPECT_EQ(labels, QStringList({QStringLiteral("复制"), QStringLiteral("转发"), QStringLiteral("提醒"),
                                   QStringLiteral("置顶"), QStringLiteral("多选"), QStringLiteral("举报"),
                                   QStringLiteral("禁言"), QStringLiteral("撤回"), QStringLiteral("删除")}));
    EXPECT_TRUE(inside(sceneRect(list), window));
    EXPECT_FALSE(inPopup(QStringLiteral("anchored-menu-scrollbar"))) << "nothing to scroll";

    QQuickItem *header = inPopup(QStringLiteral("anchored-menu-header"));
    ASSERT_TRUE(header);
    EXPECT_TRUE(inside(sceneRect(header), window));
    QStringList cells;
    for (const QString &key : page.container().notifier(quickReactionsProvider)->keys())
        cells << QStringLiteral("reaction-") + key;
    cells << QStringLiteral("reaction-more");
    EXPECT_EQ(cells.size(), 9) << "eight quick reactions by default";
    for (const QString &name : cells) {
        QQuickItem *cell = inPopup(name);
        ASSERT_TRUE(cell) << name.toStdString();
        EXPECT_TRUE(inside(sceneRect(cell), sceneRect(header))) << name.toStdString();
        EXPECT_GE(cell->width(), 38) << name.toStdString();
    }
}

// The top of the first row (the history end) that holds an item.
double rowTopOf(QQuickItem *item)
{
    while (item && !item->objectName().startsWith(QStringLiteral("chat-row-")))
        item = item->parentItem();
    return item ? item->mapToScene(QPointF(0, 0)).y() : -1.0;
}

double bottomOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(0, item->height())).y();
}

// A room too short to fill the view keeps its rows at the bottom, above the
// composer, and a drag or a secondary click does not move them.
TEST_F(RoomActionsPageTest, AShortRoomStaysAtTheBottom)
{
    seed(1);
    ChatPageController *controller = open(hall);
    ASSERT_TRUE(controller);
    ASSERT_TRUE(page.waitUntil([&] { return rowCount() == 1; }));
    frames(600);
    QQuickItem *origin = page.findOnScreen(QStringLiteral("history-end-origin"));
    QQuickItem *row = page.findOnScreen(QStringLiteral("chat-row-") + hallConversation().messages.at(0).id);
    ASSERT_TRUE(origin && row);
    const double settled = rowTopOf(row);
    EXPECT_GT(settled, page.window().height() / 2.0) << "a short room sits above the composer";
    EXPECT_GE(rowTopOf(origin), 74 - 0.5) << "below the header";

    QPoint p = row->mapToScene(QPointF(row->width() - 20, row->height() / 2)).toPoint();
    QTest::mousePress(&page.window(), Qt::LeftButton, {}, p);
    for (int i = 0; i < 8; ++i)
        QTest::mouseMove(&page.window(), p += QPoint(0, -10), 16);
    QTest::mouseRelease(&page.window(), Qt::LeftButton, {}, p, 16);
    frames(800);
    EXPECT_NEAR(rowTopOf(row), settled, 1.0);
    QTest::mouseClick(&page.window(), Qt::RightButton, {}, QPoint(200, int(settled) - 30));
    frames(600);
    EXPECT_NEAR(rowTopOf(row), settled, 1.0);
}

// A long room scrolled to its oldest end and let go: the conversation's
// first card rests below the pinned bar.
TEST_F(RoomActionsPageTest, TheOldestEndRestsBelowThePinnedBar)
{
    seed(60); // the oldest come with a second page
    FakeConversation &h = hallConversation();
    h.pins.append(FakeChatPin{h.messages.at(0).id, me->id, Clock::instance().now()});
    ChatPageController *controller = open(hall);
    ASSERT_TRUE(controller);
    ASSERT_TRUE(page.waitUntil([&] { return rowCount() >= 40 && controller->pinnedBar().count == 1; }));
    frames(600);
    QQuickItem *l = list();
    for (int i = 0; i < 80 && !(rowCount() == 60 && page.findOnScreen(QStringLiteral("history-end-origin"))); ++i) {
        l->setProperty("contentY", l->property("contentY").toDouble() - 400);
        frames(60);
    }
    ASSERT_EQ(rowCount(), 60);
    for (int i = 0; i < 10; ++i) {
        l->setProperty("contentY", l->property("contentY").toDouble() - 2000);
        frames(100);
    }
    QMetaObject::invokeMethod(l, "returnToBounds");
    frames(1500);
    QQuickItem *bar = page.findOnScreen(QStringLiteral("chat-pins-bar"));
    QQuickItem *origin = page.findOnScreen(QStringLiteral("history-end-origin"));
    ASSERT_TRUE(bar && origin);
    // Where it comes to rest, however long a busy machine takes to get there.
    page.waitUntil([&] { return rowTopOf(origin) >= bottomOf(bar) + 8 - 0.5; }, 5000);
    EXPECT_GE(rowTopOf(origin), bottomOf(bar) + 8 - 0.5);
}

// A hall message that mentions members without an "@" in its text names
// them above the bubble: a bot of the space by its name, someone who is not
// a member as "成员".
TEST_F(RoomActionsPageTest, AMentionHeaderNamesTheMentionedMembersAndBots)
{
    FakeSpace *space = page.service().store().space(spaceId);
    ASSERT_TRUE(space);
    page.service().store().addMember(*space, QStringLiteral("bu_local"), QStringLiteral("BOT"),
                                     QStringLiteral("本机助手"));
    FakeChatDraft d;
    d.body = boost::json::object{{"text", "你好"}};
    d.mentions = {QStringLiteral("bu_local"), QStringLiteral("u_gone")};
    chat().append(hallConversation(), me->id, d, false);
    hallConversation().lastReadSeq.insert(me->id, hallConversation().lastSeq);
    ChatPageController *controller = open(hall);
    ASSERT_TRUE(controller);
    ASSERT_TRUE(page.waitUntil([&] { return rowCount() == 1; }));
    ASSERT_TRUE(page.waitUntil([&] {
        return controller->rows()->rowAt(0).mentionText == QStringLiteral("@本机助手 @成员");
    })) << controller->rows()->rowAt(0).mentionText.toStdString();
    QQuickItem *header = nullptr;
    ASSERT_TRUE(page.waitUntil([&] { return (header = page.findOnScreen(QStringLiteral("row-mention-header"))); }));
    EXPECT_EQ(header->property("text").toString(), QStringLiteral("@本机助手 @成员"));
}

// The full picker's "设置常用" closes it with no emoji and opens the quick
// reactions page instead.
TEST_F(RoomActionsPageTest, TheReactionPickersSetUpClosesItAndOpensTheQuickReactionsPage)
{
    seed(1);
    ChatPageController *controller = open(hall);
    ASSERT_TRUE(controller);
    ASSERT_TRUE(page.waitUntil([&] { return rowCount() == 1; }));
    const QString messageId = hallConversation().messages.at(0).id;

    call("openMoreReactions", messageId);
    ASSERT_TRUE(page.waitUntil([&] { return inPopup(QStringLiteral("reaction-picker-customize")) != nullptr; }));
    frames(500); // the sheet rises
    page.click(inPopup(QStringLiteral("reaction-picker-customize")));
    ASSERT_TRUE(page.waitUntil([&] { return inPopup(QStringLiteral("quick-reactions-page")) != nullptr; }));
    EXPECT_TRUE(page.waitUntil([&] { return !inPopup(QStringLiteral("reaction-picker")); }));
    EXPECT_TRUE(hallConversation().messages.at(0).reactions.isEmpty()) << "no emoji was picked";
}

// More hits than a page: the results end in "加载更多", which loads the rest.
TEST_F(RoomActionsPageTest, TheSearchResultsEndInLoadMoreWhileTheServiceHasMore)
{
    seed(35);
    ChatPageController *controller = open(hall);
    ASSERT_TRUE(controller);
    ASSERT_TRUE(page.waitUntil([&] { return rowCount() >= 1; }));
    page.click(page.findOnScreen(QStringLiteral("chat-search")));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("chat-search-input")));
    page.typeText(page.findOnScreen(QStringLiteral("chat-search-input")), QStringLiteral("条"));
    page.pressKey(Qt::Key_Return);
    QQuickItem *results = nullptr;
    ASSERT_TRUE(page.waitUntil([&] {
        results = page.findOnScreen(QStringLiteral("chat-search-results"));
        return results && results->property("count").toInt() == 30;
    }));
    QQuickItem *footer = results->property("footerItem").value<QQuickItem *>();
    ASSERT_TRUE(footer) << "the list has its footer";
    results->setProperty("contentY", results->property("contentHeight").toDouble());
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("chat-search-more")));
    page.click(page.findOnScreen(QStringLiteral("chat-search-more")));
    EXPECT_TRUE(page.waitUntil([&] { return results->property("count").toInt() == 35; }));
}

} // namespace
} // namespace orvane::test
