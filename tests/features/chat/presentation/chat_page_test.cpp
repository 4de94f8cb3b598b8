// The conversation page in a window against the fake service: a hall of a
// space with a second member who writes, the realtime channel and the
// offline cache as the client has them.
#include "core/auth/auth_providers.h"
#include "core/realtime/realtime_providers.h"
#include "core/storage/chat_drafts.h"
#include "core/wiring/api_client_provider.h"
#include "features/chat/api/active_conversation.h"
#include "features/chat/application/chat_registration.h"
#include "features/chat/application/chat_room_controller.h"
#include "features/chat/application/room/chat_page_controller.h"
#include "features/chat/data/chat_repository.h"
#include "hall_page_fixture.h"
#include "support/fake_service/fake_chat.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QPointer>
#include <QQuickItem>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace orvane::chat;

class ChatPageTest : public HallPageTest {
protected:
    void seed(const QString &conversationId, int count)
    {
        for (int i = 0; i < count; ++i) {
            FakeChatDraft d;
            d.body = boost::json::object{{"text", QStringLiteral("旧消息 %1").arg(i).toStdString()}};
            chat().append(*chat().conversation(conversationId), member->id, d, false);
        }
    }

    ChatPageController *open(const QString &conversationId)
    {
        QQuickItem *root = page.load(QStringLiteral("Orvane.Chat"), QStringLiteral("ChatPage"),
                                     {{QStringLiteral("conversationId"), conversationId}});
        EXPECT_TRUE(root) << page.loadErrors().toStdString();
        if (!root)
            return nullptr;
        EXPECT_TRUE(page.waitUntil([&] { return root->property("controller").value<QObject *>() != nullptr; }));
        return qobject_cast<ChatPageController *>(root->property("controller").value<QObject *>());
    }
    QQuickItem *list() const { return page.find(QStringLiteral("chatRoomList")); }
    // Message rows (the list's last item is the history end).
    int rowCount() const { return list() ? list()->property("count").toInt() - 1 : -1; }
    void waitConnected()
    {
        auto rt = page.container().read(realtimeServiceProvider);
        ASSERT_TRUE(rt);
        ASSERT_TRUE(page.waitUntil([&] { return rt->status().phase == RealtimePhase::connected; }, 8000));
    }
    // The row delegate under the list's top edge, just below the header.
    QQuickItem *firstVisibleRow() const
    {
        QQuickItem *view = list();
        const double top = view->property("contentY").toDouble() + view->property("topMargin").toDouble();
        for (double y = top; y < top + 200; y += 2) {
            QQuickItem *item = nullptr;
            QMetaObject::invokeMethod(view, "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(qreal, 30),
                                      Q_ARG(qreal, y));
            if (item && item->height() > 0 && item->objectName().startsWith(QStringLiteral("chat-row-")))
                return item;
        }
        return nullptr;
    }
    double distanceFromNewest() const
    {
        QQuickItem *view = list();
        return view->property("originY").toDouble() + view->property("contentHeight").toDouble() +
               view->property("bottomMargin").toDouble() - (view->property("contentY").toDouble() + view->height());
    }
    // Scrolls the list towards older rows, as a reader's drag or wheel does.
    void scrollUp(double pixels)
    {
        QQuickItem *view = list();
        view->setProperty("contentY", view->property("contentY").toDouble() - pixels);
        frames();
    }
    void frames(int ms = 120)
    {
        page.waitUntil([] { return false; }, ms);
    }
};

// Someone else's message while the reader is scrolled up leaves the rows in
// view where they are and shows the jump button; the reader's own
// message brings the list to its newest end; at that end the list follows.
TEST_F(ChatPageTest, KeepsThePlaceForOthersAndScrollsToTheEndForTheUsersOwnMessage)
{
    seed(hall, 60);
    // Read already: a room with unread messages opens at the first of them.
    chat().hallOf(spaceId).lastReadSeq.insert(me->id, chat().hallOf(spaceId).lastSeq);
    ChatPageController *controller = open(hall);
    ASSERT_TRUE(controller);
    ASSERT_TRUE(page.waitUntil([&] { return rowCount() == 40; }));
    waitConnected();
    frames(400); // the rows near the end are built and measured
    ASSERT_TRUE(page.waitUntil([&] { return distanceFromNewest() <= 12; })) << "opens at the newest end";

    // Scrolled up, the older page may come in on the way: the rows are counted once it has.
    scrollUp(900);
    ASSERT_TRUE(page.waitUntil([&] { return !controller->room()->loadingMore(); }));
    frames();
    const int rows = rowCount();
    ASSERT_GE(rows, 40);
    QQuickItem *first = firstVisibleRow();
    ASSERT_TRUE(first);
    const QString firstName = first->objectName();
    const double firstY = first->mapToScene(QPointF(0, 0)).y();

    chat().postAs(hall, member->id, QStringLiteral("别人的新消息"));
    ASSERT_TRUE(page.waitUntil([&] { return rowCount() == rows + 1; }));
    frames();
    QQuickItem *again = firstVisibleRow();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->objectName(), firstName);
    EXPECT_DOUBLE_EQ(again->mapToScene(QPointF(0, 0)).y(), firstY);
    EXPECT_GT(distanceFromNewest(), 640);
    EXPECT_TRUE(controller->showJumpToLatest());
    // The room opened read: there is no unread divider, so nothing is counted.
    EXPECT_EQ(controller->jumpUnreadCount(), 0);

    int toNewest = 0;
    QObject::connect(controller, &ChatPageController::scrollToNewestRequested, [&toNewest] { ++toNewest; });
    ASSERT_TRUE(controller->room()->sendTextNow(QStringLiteral("我自己的")));
    frames(300);
    EXPECT_EQ(toNewest, 1);
    ASSERT_TRUE(page.waitUntil([&] { return rowCount() == rows + 2 && distanceFromNewest() <= 12; }))
        << distanceFromNewest();
    EXPECT_FALSE(controller->showJumpToLatest());
    EXPECT_EQ(controller->jumpUnreadCount(), 0);

    chat().postAs(hall, member->id, QStringLiteral("在底部时来的"));
    ASSERT_TRUE(page.waitUntil([&] { return rowCount() == rows + 3; }));
    EXPECT_TRUE(page.waitUntil([&] { return distanceFromNewest() <= 12; })) << "follows at the newest end";
    EXPECT_EQ(controller->jumpUnreadCount(), 0);

    // Scrolled up with a new message below: the jump button glides back.
    scrollUp(1500);
    chat().postAs(hall, member->id, QStringLiteral("又来一条"));
    ASSERT_TRUE(page.waitUntil([&] { return rowCount() == rows + 4 && controller->showJumpToLatest(); }));
    page.click(page.find(QStringLiteral("chat-jump-latest")));
    EXPECT_EQ(controller->jumpUnreadCount(), 0);
    EXPECT_TRUE(page.waitUntil([&] { return distanceFromNewest() <= 12 && !controller->showJumpToLatest(); }))
        << distanceFromNewest();
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join('\n').toStdString();
}

// A mouse wheel moves the list three lines a notch (about 100 px), as other
// desktop lists do, whether the notches come slowly or in quick succession,
// from the first notch after the opening on; a touchpad moves it by its
// pixels. Turned all the way, the wheel reaches the first message, the
// older pages coming in on the way, and then comes back to the newest end.
TEST_F(ChatPageTest, AWheelNotchMovesTheListThreeLinesAtAnyPaceToTheFirstMessageAndBack)
{
    seed(hall, 200);
    chat().hallOf(spaceId).lastReadSeq.insert(me->id, chat().hallOf(spaceId).lastSeq);
    ChatPageController *controller = open(hall);
    ASSERT_TRUE(controller);
    ASSERT_TRUE(page.waitUntil([&] { return rowCount() == 40; }));
    ASSERT_TRUE(page.waitUntil([&] { return distanceFromNewest() <= 12; }));
    frames(400);
    QQuickItem *view = list();
    const auto contentY = [view] { return view->property("contentY").toDouble(); };
    ulong clock = 1000;

    // The first notch, while the list still follows the newest end, and
    // then notches 120 ms and 8 ms apart: 100 px each.
    struct Pace {
        const char *name;
        ulong gapMs;
        int notches;
    };
    for (const Pace &pace : {Pace{"first", 0, 1}, Pace{"slow", 120, 3}, Pace{"quick", 8, 6}}) {
        SCOPED_TRACE(pace.name);
        // A row under the header moves down the screen by the notches' distance.
        QQuickItem *row = firstVisibleRow();
        ASSERT_TRUE(row);
        const QString name = row->objectName();
        const double before = row->mapToScene(QPointF(0, 0)).y();
        for (int i = 0; i < pace.notches; ++i)
            page.wheel(view, QPoint(0, 120), QPoint(), clock += pace.gapMs);
        frames(150);
        ASSERT_EQ(row->objectName(), name);
        // Rows built on the way may settle a pixel or two from their estimate.
        EXPECT_NEAR(row->mapToScene(QPointF(0, 0)).y() - before, 100.0 * pace.notches, 3.0 * pace.notches);
    }
    // A touchpad's pixels, both ways.
    const double y = contentY();
    page.wheel(view, QPoint(0, 45), QPoint(0, 37), clock += 8);
    EXPECT_NEAR(contentY(), y - 37, 0.5);
    page.wheel(view, QPoint(0, -45), QPoint(0, -37), clock += 8);
    EXPECT_NEAR(contentY(), y, 0.5);

    // All the way up: older pages come in, and the first message shows under the header.
    int notches = 0;
    const auto firstShown = [&] {
        const ChatRoomState &state = controller->room()->current();
        const double top = view->property("originY").toDouble() - view->property("topMargin").toDouble();
        return state.rows->confirmed().size() == 200 && !state.hasMoreBefore && contentY() <= top + 1;
    };
    while (!firstShown() && notches < 400) {
        page.wheel(view, QPoint(0, 120), QPoint(), clock += 12);
        ++notches;
        frames(16);
    }
    ASSERT_TRUE(firstShown()) << notches << " notches";
    EXPECT_TRUE(page.findOnScreen(QStringLiteral("history-end-origin")));
    // Estimated from the rows' heights: no more notches than the history is tall, and a few for pages still on their
    // way.
    const double tall = view->property("contentHeight").toDouble();
    EXPECT_LE(notches, tall / 100 + 12) << tall;

    // And back down to the newest end, where more notches move nothing.
    int down = 0;
    while (distanceFromNewest() > 1 && down < 400) {
        page.wheel(view, QPoint(0, -120), QPoint(), clock += 12);
        ++down;
        frames(16);
    }
    EXPECT_LE(down, tall / 100 + 2);
    page.wheel(view, QPoint(0, -120), QPoint(), clock += 12);
    frames(100);
    EXPECT_LE(distanceFromNewest(), 1.0);
    EXPECT_FALSE(controller->showJumpToLatest());
}

// A hall read far back lets its far history go once the reader has rested
// at the newest end for a while, not while they read back there; the rows on
// screen stay where they are.
TEST_F(ChatPageTest, FarHistoryGoesOnlyAfterTheReaderRestsAtTheNewestEnd)
{
    seed(hall, 450);
    chat().hallOf(spaceId).lastReadSeq.insert(me->id, chat().hallOf(spaceId).lastSeq);
    ChatPageController *controller = open(hall);
    ASSERT_TRUE(controller);
    ASSERT_TRUE(page.waitUntil([&] { return rowCount() == 40 && distanceFromNewest() <= 12; }));
    const QString oldest = chat().hallOf(spaceId).messages.front().id;
    ASSERT_TRUE(runUntil(controller->room()->revealMessage(oldest), 8000));
    ASSERT_TRUE(page.waitUntil([&] { return rowCount() == 450; }));
    const auto held = [&] { return controller->room()->current().rows->confirmed().size(); };

    scrollUp(400);
    ASSERT_GT(distanceFromNewest(), 12);
    frames(ChatPageController::kFarHistoryRestMs + 500);
    EXPECT_EQ(held(), 450u) << "the reader is still back there";

    QQuickItem *view = list();
    view->setProperty("contentY", view->property("contentY").toDouble() + 400 + distanceFromNewest());
    frames();
    ASSERT_LE(distanceFromNewest(), 12);
    QQuickItem *newest = nullptr;
    QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, newest), Q_ARG(int, 0));
    ASSERT_TRUE(newest);
    const double y = newest->mapToScene(QPointF(0, 0)).y();
    ASSERT_TRUE(page.waitUntil([&] { return held() == 200; }, ChatPageController::kFarHistoryRestMs + 2000));
    frames();
    EXPECT_EQ(rowCount(), 200);
    EXPECT_TRUE(controller->room()->hasMoreBefore());
    EXPECT_NEAR(newest->mapToScene(QPointF(0, 0)).y(), y, 1);
    EXPECT_LE(distanceFromNewest(), 12);
}

// A room opened with unread messages counts them on the jump button while
// the row with the unread divider lies wholly below the view; once the
// reader has used the button they count as seen for the rest of the visit.
TEST_F(ChatPageTest, TheJumpButtonCountsTheUnreadBelowTheDividerUntilSeen)
{
    seed(hall, 60);
    FakeConversation &h = chat().hallOf(spaceId);
    h.lastReadSeq.insert(me->id, h.lastSeq - 5);
    ChatPageController *controller = open(hall);
    ASSERT_TRUE(controller);
    ASSERT_TRUE(page.waitUntil([&] { return rowCount() == 40; }));
    ASSERT_TRUE(page.waitUntil([&] { return controller->rows()->firstUnreadRow() == 4; }));
    EXPECT_EQ(controller->rows()->unreadBelowCount(), 5);
    ASSERT_TRUE(page.waitUntil([&] { return controller->actions()->autoLocateFinished(); }));
    frames();
    EXPECT_EQ(controller->jumpUnreadCount(), 0) << "the divider is in view";

    scrollUp(1500);
    ASSERT_TRUE(page.waitUntil([&] { return controller->jumpUnreadCount() == 5; })) << distanceFromNewest();
    EXPECT_TRUE(controller->showJumpToLatest());
    EXPECT_EQ(page.find(QStringLiteral("chat-jump-label"))->property("text").toString(), QStringLiteral("5 条新消息"));

    page.click(page.find(QStringLiteral("chat-jump-latest")));
    EXPECT_EQ(controller->jumpUnreadCount(), 0);
    EXPECT_TRUE(controller->actions()->unreadSeen());
    ASSERT_TRUE(page.waitUntil([&] { return distanceFromNewest() <= 12; }));
    frames(600); // the glide ends
    scrollUp(1500);
    frames();
    EXPECT_TRUE(controller->showJumpToLatest()) << distanceFromNewest();
    EXPECT_EQ(controller->jumpUnreadCount(), 0) << "seen for the rest of the visit";
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join('\n').toStdString();
}

// A room opened again shows its 40 cached messages while the service still
// holds its answers back.
TEST_F(ChatPageTest, OpeningShowsTheCachedMessagesBeforeAnyAnswer)
{
    seed(hall, 45);
    ASSERT_TRUE(open(hall));
    ASSERT_TRUE(page.waitUntil([&] { return rowCount() == 40; }));
    page.load(QStringLiteral("QtQuick"), QStringLiteral("Item")); // the room writes its newest page back
    ChatRepository repo(page.container().read(apiClientProvider));
    ASSERT_TRUE(page.waitUntil([&] {
        const auto cached = repo.peekMessages(hall);
        return cached && cached->items.size() == 40;
    }));

    page.service().delayResponses(30000, onRoute("GET", QStringLiteral("/conversations/{id}/messages")));
    page.service().delayResponses(30000, onRoute("GET", QStringLiteral("/conversations/{id}")));
    const int answeredBefore = page.service().requestCount(QStringLiteral("/conversations/{id}/messages"), "GET");
    ChatPageController *controller = open(hall);
    ASSERT_TRUE(controller);
    EXPECT_TRUE(page.waitUntil([&] { return rowCount() == 40; }, 2000));
    EXPECT_EQ(controller->mode(), ChatPageController::Mode::Room);
    EXPECT_EQ(page.find(QStringLiteral("chat-title-text"))->property("text").toString(), QStringLiteral("晨星"));
    EXPECT_GE(page.service().requestCount(QStringLiteral("/conversations/{id}/messages"), "GET"), answeredBefore)
        << "the revalidation is under way but held back";
    page.service().clearFaults();
}

// The header of a hall and of a direct chat, and the pinned bar's cycling.
TEST_F(ChatPageTest, HeaderAndPinnedBarFollowTheConversation)
{
    seed(hall, 5);
    FakeConversation &h = chat().hallOf(spaceId);
    h.lastReadSeq.insert(me->id, h.lastSeq); // no first-unread jump before the taps
    for (int i : {0, 1, 2})
        h.pins.prepend(FakeChatPin{h.messages.at(i).id, me->id, Clock::instance().now()});
    ChatPageController *controller = open(hall);
    ASSERT_TRUE(controller);
    ASSERT_TRUE(page.waitUntil([&] { return controller->pinnedBar().count == 3; }));
    EXPECT_EQ(page.find(QStringLiteral("chat-subtitle"))->property("text").toString(), QStringLiteral("岚驿大厅"));
    EXPECT_TRUE(page.find(QStringLiteral("chat-orvane-files"))->isVisible());
    QQuickItem *label = page.find(QStringLiteral("chat-pins-label"));
    EXPECT_EQ(label->property("text").toString(), QStringLiteral("置顶 1/3"));
    EXPECT_TRUE(page.find(QStringLiteral("chat-pin-list"))->isVisible());
    EXPECT_TRUE(page.find(QStringLiteral("chat-pin-unpin"))->isVisible()) << "the owner may pin";

    // A tap jumps to the pin the bar shows (its row is highlighted) and the bar moves on.
    QStringList shown;
    QStringList labels;
    for (int i = 0; i < 4; ++i) {
        page.click(page.find(QStringLiteral("chat-pins-bar")));
        ASSERT_TRUE(page.waitUntil([&] { return !controller->actions()->highlightId().isEmpty(); }));
        shown << controller->actions()->highlightId();
        labels << label->property("text").toString();
        frames(1400); // the highlight ends; a second tap this soon would count as a double tap
    }
    EXPECT_EQ(labels, (QStringList{"置顶 2/3", "置顶 3/3", "置顶 1/3", "置顶 2/3"}));
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown.at(0), h.pins.at(0).messageId) << "a tap shows the pin it was showing";
    EXPECT_EQ(shown.at(3), shown.at(0));

    // A direct chat with someone who is no longer a friend: no files, no pins, the title opens the card.
    chat().areFriends = [](const QString &, const QString &) { return false; };
    const QString direct = chat().directBetween(me->id, member->id).id;
    controller = open(direct);
    ASSERT_TRUE(controller);
    ASSERT_TRUE(page.waitUntil([&] { return controller->mode() == ChatPageController::Mode::Room; }));
    EXPECT_EQ(page.find(QStringLiteral("chat-title-text"))->property("text").toString(), QStringLiteral("成员"));
    EXPECT_EQ(page.find(QStringLiteral("chat-subtitle"))->property("text").toString(), QStringLiteral("已不是好友"));
    EXPECT_FALSE(page.find(QStringLiteral("chat-orvane-files"))->isVisible());
    EXPECT_FALSE(page.find(QStringLiteral("chat-pins-bar"))->isVisible());
    QString card;
    QObject::connect(controller, &ChatPageController::peerCardRequested, [&card](const QString &id) { card = id; });
    page.click(page.find(QStringLiteral("chat-title")));
    EXPECT_EQ(card, member->id);
}

QRectF sceneRectOf(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Nothing blurs what passes under the header, the pinned bar or the bottom
// bar, so no row does: the list shows between them only, and at either end
// of the room its rows rest clear of them.
TEST_F(ChatPageTest, TheRowsShowBetweenTheBarsOnly)
{
    // A hall with a pin, and a direct chat without; more than a window of
    // rows in each, all of them loaded.
    seed(hall, 25);
    FakeConversation &h = chat().hallOf(spaceId);
    h.lastReadSeq.insert(me->id, h.lastSeq);
    h.pins.prepend(FakeChatPin{h.messages.at(3).id, me->id, Clock::instance().now()});
    const QString direct = chat().directBetween(me->id, member->id).id;
    seed(direct, 25);
    chat().conversation(direct)->lastReadSeq.insert(me->id, chat().conversation(direct)->lastSeq);

    for (const QString &id : {hall, direct}) {
        const bool pinned = id == hall;
        SCOPED_TRACE(pinned ? "the hall, under its pinned bar" : "the direct chat, under its header");
        ChatPageController *controller = open(id);
        ASSERT_TRUE(controller);
        ASSERT_TRUE(
            page.waitUntil([&] { return rowCount() == 25 && controller->pinnedBar().count == (pinned ? 1 : 0); }));
        frames(400);
        ASSERT_TRUE(page.waitUntil([&] { return distanceFromNewest() <= 12; }));

        QQuickItem *shown = page.find(QStringLiteral("chatRoomListWindow"));
        QQuickItem *upper = page.find(pinned ? QStringLiteral("chat-pins-bar") : QStringLiteral("chatHeader"));
        QQuickItem *bar = page.find(QStringLiteral("chatBottomBar"));
        ASSERT_TRUE(shown && upper && bar);
        const double upperEdge = sceneRectOf(upper).bottom();
        const double barTop = sceneRectOf(bar).top();
        EXPECT_TRUE(shown->clip());
        EXPECT_GE(sceneRectOf(shown).top(), upperEdge - 0.5);
        EXPECT_LE(sceneRectOf(shown).bottom(), barTop + 0.5);

        // The nearest and farthest edges of what the list has laid out, in the page's coordinates.
        QQuickItem *view = list();
        const auto laidOut = [&] {
            std::pair<double, double> edges{1e9, -1e9};
            const auto *content = view->property("contentItem").value<QQuickItem *>();
            for (QQuickItem *item : content->childItems()) {
                if (!item->isVisible() || item->height() <= 0)
                    continue;
                const QRectF r = sceneRectOf(item);
                edges.first = std::min(edges.first, r.top());
                edges.second = std::max(edges.second, r.bottom());
            }
            return edges;
        };
        EXPECT_LE(laidOut().second, barTop) << "the newest row rests above the bottom bar";
        // The oldest end (the list runs from the bottom up), where a scroll stops.
        for (int i = 0; i < 3; ++i) {
            view->setProperty("contentY",
                              view->property("originY").toDouble() - view->property("topMargin").toDouble());
            frames(200);
        }
        EXPECT_GE(laidOut().first, upperEdge) << "the room's beginning rests under the bars above";
    }
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join('\n').toStdString();
}

// A room without messages shows its empty state in place of the list; the
// first message brings the list back.
TEST_F(ChatPageTest, AnEmptyRoomShowsItsEmptyStateUntilAMessageArrives)
{
    const QString direct = chat().directBetween(me->id, member->id).id;
    ChatPageController *controller = open(direct);
    ASSERT_TRUE(controller);
    waitConnected();
    ASSERT_TRUE(page.waitUntil([&] { return controller->mode() == ChatPageController::Mode::Room; }));
    QQuickItem *empty = page.find(QStringLiteral("chatRoomEmpty"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->property("title").toString(), QStringLiteral("暂无消息"));
    EXPECT_FALSE(list()->isVisible());
    EXPECT_TRUE(page.findOnScreen(QStringLiteral("chatRoomEmpty")));

    chat().postAs(direct, member->id, QStringLiteral("在吗"));
    ASSERT_TRUE(page.waitUntil([&] { return rowCount() == 1; }));
    EXPECT_TRUE(list()->isVisible());
    EXPECT_FALSE(empty->isVisible());
}

// A room whose first load fails shows the error state, "没有加载出来", and
// its retry loads the room.
TEST_F(ChatPageTest, AFailedFirstLoadShowsTheErrorStateAndItsRetryLoadsTheRoom)
{
    seed(hall, 3);
    page.service().serverError(500, onRoute("GET", QStringLiteral("/conversations/{id}/messages")), 1);
    ChatPageController *controller = open(hall);
    ASSERT_TRUE(controller);
    ASSERT_TRUE(page.waitUntil([&] { return controller->mode() == ChatPageController::Mode::Error; }));
    QPointer<QQuickItem> error = page.find(QStringLiteral("chatPageError"));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->property("title").toString(), QStringLiteral("没有加载出来"));
    EXPECT_FALSE(list()->isVisible());

    QMetaObject::invokeMethod(error, "retry");
    ASSERT_TRUE(page.waitUntil([&] { return controller->mode() == ChatPageController::Mode::Room; }));
    ASSERT_TRUE(page.waitUntil([&] { return rowCount() >= 3; }));
    EXPECT_TRUE(!error || !error->isVisible());
}

// The active conversation and the draft across an opening and a closing.
TEST_F(ChatPageTest, TheOpenRoomIsActiveAndItsDraftComesBack)
{
    ChatPageController *controller = open(hall);
    ASSERT_TRUE(controller);
    EXPECT_EQ(activeConversationId().value(), std::optional<QString>(hall));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("chat-input")));
    page.typeText(page.find(QStringLiteral("chat-input")), QStringLiteral("还没写完"));
    page.load(QStringLiteral("QtQuick"), QStringLiteral("Item"));
    ASSERT_TRUE(page.waitUntil([&] { return !activeConversationId().value().has_value(); }));

    controller = open(hall);
    ASSERT_TRUE(controller);
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("chat-input")));
    EXPECT_EQ(page.find(QStringLiteral("chat-input"))->property("text").toString(), QStringLiteral("还没写完"));

    // Another room took over before this one closed: its id stays.
    activeConversationId().set(QStringLiteral("another"));
    page.load(QStringLiteral("QtQuick"), QStringLiteral("Item"));
    frames(200);
    EXPECT_EQ(activeConversationId().value(), std::optional<QString>(QStringLiteral("another")));
    activeConversationId().set(std::nullopt);
}

// The sticker panel in the keyboard's place: it opens with motion without a
// keyboard, a second toggle asks for the keyboard and closes the panel when
// none comes within 900 ms; a keyboard that rises while returning takes the
// panel's place once it has settled.
TEST_F(ChatPageTest, TheStickerPanelGivesWayToTheKeyboard)
{
    ChatPageController *controller = open(hall);
    ASSERT_TRUE(controller);
    ASSERT_TRUE(page.waitUntil([&] { return controller->mode() == ChatPageController::Mode::Room; }));
    KeyboardMemory::shared().clear();
    const double bar = controller->barBottom();
    EXPECT_DOUBLE_EQ(bar, 8) << "8 px above the window's edge";

    controller->composer()->toggleTray();
    ASSERT_TRUE(controller->composer()->trayOpen());
    controller->toggleStickerPanel();
    EXPECT_TRUE(controller->stickerPanelOpen());
    EXPECT_FALSE(controller->composer()->trayOpen()) << "the panel closes the tray";
    ASSERT_TRUE(page.waitUntil([&] { return controller->panelProgress() == 1; }, 2000));
    EXPECT_DOUBLE_EQ(controller->panelSlotHeight(), controller->panelHeight());
    EXPECT_DOUBLE_EQ(controller->barBottom(), controller->panelHeight());

    controller->toggleStickerPanel(); // back to the keyboard, which never comes
    EXPECT_TRUE(controller->returningToKeyboard());
    frames(500);
    EXPECT_TRUE(controller->stickerPanelOpen());
    ASSERT_TRUE(page.waitUntil([&] { return !controller->stickerPanelOpen(); }, 2000));
    ASSERT_TRUE(page.waitUntil([&] { return controller->panelProgress() == 0; }, 2000));

    // Again, and a keyboard of 300 rises while returning.
    controller->toggleStickerPanel();
    ASSERT_TRUE(page.waitUntil([&] { return controller->panelProgress() == 1; }, 2000));
    controller->toggleStickerPanel();
    controller->noteKeyboardMetrics(120, 0);
    EXPECT_DOUBLE_EQ(controller->barBottom(), controller->panelHeight()) << "the slot gives way; the bar stays";
    controller->noteKeyboardMetrics(300, 0);
    ASSERT_TRUE(page.waitUntil([&] { return !controller->stickerPanelOpen(); }, 2000));
    EXPECT_EQ(KeyboardMemory::shared().samples(), (std::vector<double>{300}));
    EXPECT_DOUBLE_EQ(controller->barBottom(), 300 + 8);
    KeyboardMemory::shared().clear();
}

} // namespace
} // namespace orvane::test
