// The messages tab: its title count, the ribbon's indicator, the body's moves
// between segments, where a conversation opens, and what the conversation
// rows show (the "@我" mark, fresh rows, drafts before previews, the pulse of
// a new message).
#include "chat_routes_fixture.h"
#include "core/storage/chat_drafts.h"
#include "features/chat/api/messages_tab_rules.h"
#include "features/chat/api/unread_notifications.h"
#include "features/chat/application/chat_unread_controller.h"
#include "features/chat/application/conversations_controller.h"
#include "features/chat/application/messages/conversation_card_rules.h"
#include "features/chat/application/messages/messages_tab_controller.h"

namespace orvane::test {
namespace {

using namespace orvane::chat;

TEST(MessagesTabRules, RibbonIndicatorStretchesBetweenPages)
{
    const double tab = 100;
    struct Case {
        double page, width, center;
    };
    // The six rows fit one rule: the centre is (page + 0.5) × tab width, and the width is 26 × (1
    // + 1.4 × d), where d is the distance to the nearest whole page. Halfway, at 0.5, that gives
    // 26 × 1.7 = 44.2 around 100. At 1.25 and 1.75 the distance is 0.25 both times, so the width
    // is the same 26 × 1.35.
    const Case cases[] = {{0, 26, 50},      {1, 26, 150},           {2, 26, 250},
                          {0.5, 44.2, 100}, {1.25, 26 * 1.35, 175}, {1.75, 26 * 1.35, 225}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page);
        const RibbonIndicator r = ribbonIndicator(c.page, tab);
        EXPECT_NEAR(r.width, c.width, 1e-9);
        EXPECT_NEAR(r.centerX, c.center, 1e-9);
    }
}

TEST(MessagesTabRules, TheBodyJumpsFarAndSlidesNear)
{
    struct Case {
        double from;
        int to;
        bool reduce;
        PageMove move;
    };
    // The start is rounded to a page first, and the distance to the target then decides: 0 stays,
    // 1 animates, 2 jumps. From 0.6 the start counts as page 1, one step from 2, while 0.4 counts
    // as page 0, two steps away. The reduce flag turns even a single step into a jump.
    const Case cases[] = {
        {0, 1, false, PageMove::Animate},   {0, 2, false, PageMove::Jump}, {2, 0, false, PageMove::Jump},
        {1, 2, false, PageMove::Animate},   {0, 1, true, PageMove::Jump},  {1, 1, false, PageMove::Stay},
        {0.6, 2, false, PageMove::Animate}, // rounds to page 1
        {0.4, 2, false, PageMove::Jump},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 -> %2 reduce %3").arg(c.from).arg(c.to).arg(c.reduce).toStdString());
        EXPECT_EQ(pageMove(c.from, c.to, c.reduce), c.move);
    }
    // A swipe's segment change moves nothing; the next tap moves again.
    SegmentPager pager;
    EXPECT_FALSE(pager.swiped(0, 0)) << "settling on the selected page changes nothing";
    // These calls share one pager, so their order matters. This swipe reports page 1 while 0 is
    // still selected, which is a real change. The segment change that follows from it must not
    // move the body again, because the finger already did.
    EXPECT_TRUE(pager.swiped(1, 0));
    EXPECT_EQ(pager.segmentChanged(1, 1, false), PageMove::Stay);
    EXPECT_EQ(pager.segmentChanged(0, 1, false), PageMove::Animate);
}

TEST(MessagesTabRules, WhereAConversationOpens)
{
    using O = ConversationOpen;
    const QString id = QStringLiteral("c1");
    // A target message rules out the two Return results: the same room in the same context is
    // pushed or opened anew, so that it can go to that message.
    const std::optional<QString> jump = QStringLiteral("m9");
    struct Case {
        const char *name;
        ConversationOpenContext context;
        std::optional<QString> message;
        O open;
    };
    ConversationOpenContext outside;
    ConversationOpenContext outsideOpen;
    outsideOpen.activeConversationId = id;
    // The initialisers are positional. The first flag is set for every context in a split tab, the
    // second is off when the detail pane is not mounted, and the third is set inside the detail
    // pane. Neighbouring flags share a type, so reordering the struct's fields would still compile
    // and quietly change what these rows test.
    ConversationOpenContext master{true, true, false, {}, false, std::nullopt};
    ConversationOpenContext masterShowing{true, true, false, QStringLiteral("chat:c1"), true, id};
    ConversationOpenContext masterOther{true, true, false, QStringLiteral("chat:c2"), true, QStringLiteral("c2")};
    ConversationOpenContext inDetail{true, true, true, QStringLiteral("chat:c1"), true, id};
    ConversationOpenContext inDetailOther{true, true, true, QStringLiteral("chat:c2"), true, QStringLiteral("c2")};
    ConversationOpenContext noPane{true, false, false, {}, false, std::nullopt};
    // Without a mounted detail pane the room is pushed, or returned to if it is already open. From
    // the master pane the result stays in the detail pane. From inside the detail pane another
    // room is pushed on top, and only the same room without a target message is returned to.
    const Case cases[] = {
        {"no split tab", outside, std::nullopt, O::PushRoom},
        {"no split tab, room open", outsideOpen, std::nullopt, O::ReturnToRoom},
        {"no split tab, room open, a message", outsideOpen, jump, O::PushRoom},
        {"detail pane not mounted", noPane, std::nullopt, O::PushRoom},
        {"master pane, nothing open", master, std::nullopt, O::OpenInDetail},
        {"master pane, this room shown", masterShowing, std::nullopt, O::ReturnToDetail},
        {"master pane, this room shown, a message", masterShowing, jump, O::OpenInDetail},
        {"master pane, another room shown", masterOther, std::nullopt, O::OpenInDetail},
        {"inside the detail pane, this room", inDetail, std::nullopt, O::ReturnToRoom},
        {"inside the detail pane, a message", inDetail, jump, O::PushRoom},
        {"inside the detail pane, another room", inDetailOther, std::nullopt, O::PushRoom},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(planConversationOpen(c.context, id, c.message), c.open);
    }
}

TEST(ConversationCardRules, MentionFreshAndPreview)
{
    const QString me = QStringLiteral("me");
    // Builds a conversation whose last message carries the mention, since that is where
    // hallMention looks. The kind is the hall's even for the directFresh checks below, which
    // therefore depend on the unread count and the muted flag and not on the kind.
    const auto hall = [&](qint64 unread, bool all, QStringList mentions, bool muted = false) {
        Conversation c;
        c.id = QStringLiteral("h");
        c.kind = ConversationKind::orvane;
        c.unreadCount = unread;
        c.muted = muted;
        ChatMessage m;
        m.id = QStringLiteral("m");
        m.mentionAll = all;
        m.mentions = mentions;
        m.preview = QStringLiteral("大家好");
        c.lastMessage = m;
        return c;
    };
    EXPECT_FALSE(hallMention(hall(0, true, {}), me)) << "nothing unread: no mark";
    EXPECT_TRUE(hallMention(hall(1, true, {}), me));
    EXPECT_TRUE(hallMention(hall(2, false, {me}), me));
    EXPECT_FALSE(hallMention(hall(2, false, {QStringLiteral("other")}), me));
    // Even a mention of everyone gives no mark while the current user is unknown.
    EXPECT_FALSE(hallMention(hall(2, true, {}), std::nullopt)) << "no user known";
    Conversation empty;
    empty.unreadCount = 3;
    EXPECT_FALSE(hallMention(empty, me)) << "no last message";

    EXPECT_TRUE(directFresh(hall(1, false, {})));
    EXPECT_FALSE(directFresh(hall(1, false, {}, true))) << "muted is not fresh";
    EXPECT_FALSE(directFresh(hall(0, false, {})));

    const Conversation c = hall(0, false, {});
    // The second member tells the row that the line is a draft, so the prefix and the flag have to
    // change together.
    EXPECT_EQ(previewLine(c, me, QStringLiteral("还没写完")), (PreviewLine{QStringLiteral("草稿：还没写完"), true}));
    EXPECT_FALSE(previewLine(c, me, QStringLiteral("   ")).draft) << "a blank draft is ignored";
    EXPECT_FALSE(previewLine(c, me, std::nullopt).draft);

    // The arguments are the previous and the new seq. Only a rise pulses: 4 to 5 does, while an
    // equal or lower value does not, and a missing previous value means there is nothing to
    // compare with.
    EXPECT_FALSE(arrivalPulses(std::nullopt, 5)) << "a row shown for the first time";
    EXPECT_TRUE(arrivalPulses(4, 5));
    EXPECT_FALSE(arrivalPulses(5, 5));
    EXPECT_FALSE(arrivalPulses(6, 5));
}

class MessagesTabTest : public ChatRoutesTest {
protected:
    // Drafts and the notification count are reached through static calls and outlive a single
    // test. Without this reset a saved draft or a count of 2 would leak into the next test's rows
    // and title. The base class is torn down last.
    void TearDown() override
    {
        ChatDrafts::resetForTesting();
        unreadNotificationCount().set(0);
        ChatRoutesTest::TearDown();
    }
    // Searches the model row by row and returns a copy as it is at the time of the call, so the
    // tests call it again after each change instead of keeping a row. An id that is not listed
    // gives nullopt.
    static std::optional<ConversationRow> rowOf(ConversationsController *list, const QString &id)
    {
        ListModelBase *m = list->conversations();
        for (int i = 0; i < m->rowCount(); ++i) {
            const auto row = m->data(m->index(i), Qt::UserRole + 1).value<ConversationRow>();
            if (row.conversationId == id)
                return row;
        }
        return std::nullopt;
    }
};

TEST_F(MessagesTabTest, TitleCountsMessagesRequestsAndNotifications)
{
    // Set before the controllers are opened, so that their first load already brings these counts.
    unread = {{"messages", 3}, {"friendRequests", 1}};
    MessagesTabController *tab = open(messagesTabProvider);
    ChatUnreadController *totals = open(chatUnreadProvider);
    ASSERT_TRUE(waitUntil([&] { return totals->hasValue(); }));
    ASSERT_TRUE(waitUntil([&] { return tab->messages() == 3; }));
    EXPECT_EQ(tab->friendRequests(), 1);
    EXPECT_EQ(tab->notifications(), 0);
    // 3 messages + 1 friend request + 0 notifications.
    EXPECT_EQ(tab->titleCount(), 4);
    int announced = 0;
    // Connected only after the first counts have arrived, so that the counter sees the
    // notification change alone.
    QObject::connect(tab, &MessagesTabController::countsChanged, tab, [&] { ++announced; });
    unreadNotificationCount().set(2);
    // Checked without waiting: the notification count is local state and reaches the tab within
    // set(), making 4 + 2 = 6.
    EXPECT_EQ(tab->titleCount(), 6);
    EXPECT_EQ(announced, 1);

    unread = {{"messages", 0}, {"friendRequests", 0}};
    unreadNotificationCount().set(0);
    runUntil(totals->refresh());
    EXPECT_EQ(tab->titleCount(), 0);
}

TEST_F(MessagesTabTest, PullToRefreshReportsAListFailureOnly)
{
    conversations = {conversation("c1", "甲", "2026-03-07T09:00:00Z")};
    MessagesTabController *tab = open(messagesTabProvider);
    ConversationsController *list = open(conversationsProvider);
    ASSERT_TRUE(waitUntil([&] { return list->hasValue(); }));
    int reported = 0;
    ActionFeedback::setErrorSink([&](const std::exception_ptr &) { ++reported; });
    // Armed only after the list has loaded. Set earlier, the error would hit the first load, and
    // there would be no list left to keep.
    service.serverError(500, onRoute("GET", "/conversations"), 1);
    ASSERT_TRUE(tab->refreshConversations());
    ASSERT_TRUE(waitUntil([&] { return !tab->refreshing()->busy(); }));
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(list->state().value().size(), 1) << "the list stays";

    service.serverError(500, onRoute("GET", "/friends"), 1);
    ASSERT_TRUE(tab->refreshFriends());
    ASSERT_TRUE(waitUntil([&] { return !tab->refreshingFriends()->busy(); }));
    // The sink captures the local counter by reference, so it has to be removed before the test
    // returns.
    ActionFeedback::setErrorSink(nullptr);
    EXPECT_EQ(reported, 1) << "the friend lists keep their data and say nothing";
}

TEST_F(MessagesTabTest, RowsShowDraftsAndPulseOnARisingSeq)
{
    ChatDrafts::bindUser(owner->id);
    // After the time come the last seq and the unread count, then the muted flag: c1 is at seq 4
    // with 2 unread, c2 at seq 3 with 1 unread and muted. The pulse checks below compare against
    // these seqs.
    conversations = {conversation("c1", "甲", "2026-03-07T09:00:00Z", 4, 2),
                     conversation("c2", "乙", "2026-03-07T08:00:00Z", 3, 1, true)};
    // The live connection has to be up before chatMessage() is used below, since those messages
    // arrive through it and not through a reload.
    connectRealtime();
    ConversationsController *list = open(conversationsProvider);
    ASSERT_TRUE(waitUntil([&] { return list->hasValue() && list->conversations()->rowCount() == 2; }));
    EXPECT_TRUE(rowOf(list, "c1")->fresh);
    EXPECT_FALSE(rowOf(list, "c2")->fresh) << "muted";
    EXPECT_EQ(rowOf(list, "c1")->pulse, 0) << "no flash for a row shown the first time";
    EXPECT_FALSE(rowOf(list, "c1")->draft);

    // A draft saved elsewhere replaces the preview at once; clearing it brings the preview back.
    ChatDrafts::save(QStringLiteral("c1"), QStringLiteral("明天见"));
    EXPECT_EQ(rowOf(list, "c1")->line, QStringLiteral("草稿：明天见"));
    EXPECT_TRUE(rowOf(list, "c1")->draft);
    ChatDrafts::clear(QStringLiteral("c1"));
    EXPECT_FALSE(rowOf(list, "c1")->draft);
    EXPECT_EQ(rowOf(list, "c1")->line, QStringLiteral("m-c1"));

    // A new message raises lastSeq: one pulse; an older one does not.
    chatMessage("c2", message("n1", "c2", 9, "u-x", "2026-03-07T10:00:00Z"));
    // Seq 9 is above the 3 from the first load. Being muted keeps c2 from looking fresh but does
    // not stop the pulse.
    EXPECT_EQ(rowOf(list, "c2")->pulse, 1);
    EXPECT_EQ(rowOf(list, "c1")->pulse, 0);
    // This message has a later time but seq 2, below the 9 already reached. The seq decides, so
    // the pulse stays at 1.
    chatMessage("c2", message("n0", "c2", 2, "u-x", "2026-03-07T11:00:00Z"));
    EXPECT_EQ(rowOf(list, "c2")->pulse, 1);
    // A reload that brings a higher lastSeq pulses too; a row new to the list does not.
    conversations = {conversation("c1", "甲", "2026-03-07T12:00:00Z", 6, 3),
                     conversation("c2", "乙", "2026-03-07T08:00:00Z", 9, 1, true),
                     conversation("c3", "丙", "2026-03-07T07:00:00Z", 5, 0)};
    // c1 goes from 4 to 6 and pulses. c2 comes back with the 9 that the live message had already
    // set, so it is not counted twice. c3 has no earlier seq to compare with.
    runUntil(list->refresh());
    EXPECT_EQ(rowOf(list, "c1")->pulse, 1);
    EXPECT_EQ(rowOf(list, "c2")->pulse, 1);
    EXPECT_EQ(rowOf(list, "c3")->pulse, 0);
}

} // namespace
} // namespace orvane::test
