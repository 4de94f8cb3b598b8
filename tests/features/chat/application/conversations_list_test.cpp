// The conversation list: its order, the unread rule, patches from realtime
// events, debounced reloads in which only the newest answer applies, and the
// pins that a failed write puts back as the file holds them.
#include "chat_routes_fixture.h"
#include "core/storage/ui_prefs.h"
#include "features/chat/api/active_conversation.h"
#include "features/chat/application/conversations_controller.h"
#include "features/chat/application/pinned_conversations_controller.h"

#include <QAbstractItemModelTester>
#include <QDir>

namespace orvane::test {
namespace {

using namespace orvane::chat;

// Times in the sort table are small offsets from one fixed base, so at(20) is ten seconds after
// at(10) whenever the test runs.
Instant at(int seconds)
{
    return Instant{std::chrono::seconds(1'790'000'000 + seconds)};
}

// Without lastMessageAt the row gets no last message at all, which makes the sort fall back on
// updatedAt. The default updatedAt of 0 lies before the message times used in the table, so it
// cannot decide a case by accident.
Conversation row(const char *id, const char *title, std::optional<int> lastMessageAt, int updatedAt = 0)
{
    Conversation c;
    c.id = QString::fromLatin1(id);
    c.kind = ConversationKind::orvane;
    c.orvane = ConversationOrvane{c.id, QString::fromUtf8(title), std::nullopt, OrvaneRole::member};
    c.updatedAt = at(updatedAt);
    if (lastMessageAt) {
        ChatMessage m;
        m.id = c.id + "-m";
        m.createdAt = at(*lastMessageAt);
        c.lastMessage = m;
    }
    return c;
}

QStringList ids(const QList<Conversation> &list)
{
    QStringList out;
    for (const Conversation &c : list)
        out << c.id;
    return out;
}

// The table fixes the precedence of the sort keys: pinned before unpinned, then the newer time,
// then the earlier place among the pins, and last the title. Each later key shows only where the
// earlier ones are equal, which is why several rows share the time 10.
TEST(ConversationOrder, SortTable)
{
    struct Case {
        const char *name;
        QList<Conversation> rows;
        QStringList pins;
        QStringList order;
    };
    // For pins a and b with times 10, 20 and 30, both pinned rows come before c although c is
    // newest, and b precedes a because 20 is later than 10. In the title case "Zed" precedes "bob"
    // because an uppercase Z has a smaller code unit than a lowercase b, and "周" is larger than
    // both.
    const std::vector<Case> cases = {
        {"newer activity first", {row("a", "A", 10), row("b", "B", 20)}, {}, {"b", "a"}},
        {"no last message: updatedAt", {row("a", "A", 10), row("b", "B", std::nullopt, 30)}, {}, {"b", "a"}},
        {"a pinned row above a newer one", {row("a", "A", 10), row("b", "B", 20)}, {"a"}, {"a", "b"}},
        {"pinned rows by recency, not pin order",
         {row("a", "A", 10), row("b", "B", 20), row("c", "C", 30)},
         {"a", "b"},
         {"b", "a", "c"}},
        {"equal times: earlier pin first", {row("a", "A", 10), row("b", "B", 10)}, {"b", "a"}, {"b", "a"}},
        {"equal times, unpinned: titles by code units",
         {row("a", "周", 10), row("b", "Zed", 10), row("c", "bob", 10)},
         {},
         {"b", "c", "a"}},
        {"a repeated pin keeps its first place", {row("a", "A", 10), row("b", "B", 10)}, {"a", "b", "a"}, {"a", "b"}},
        {"a pin matching nothing changes nothing", {row("a", "A", 10), row("b", "B", 20)}, {"zzz"}, {"b", "a"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The order before the call is kept, so the last check can tell a sort in place from a
        // sort of a copy.
        const QList<Conversation> input = c.rows;
        EXPECT_EQ(ids(sortConversations(c.rows, c.pins)), c.order);
        EXPECT_EQ(ids(c.rows), ids(input)) << "the input stays as it was";
    }
}

// Each event goes through readChatEvent first and then countsAsUnread, as raw JSON. The rule also
// reads two process-wide values, the open conversation and the muted ids, so the test sets them
// before the table and has to restore them at the end.
TEST(ConversationOrder, UnreadRules)
{
    const auto event = [](const char *conversation, boost::json::value sender,
                          ChatEventKind kind = ChatEventKind::message) {
        RealtimeChatEvent e;
        e.kind = kind;
        e.conversationId = QString::fromLatin1(conversation);
        // A sender with an id also gets a display name, so those cases differ only in id,
        // conversation and event kind. The sender that has just a name is left without an id on
        // purpose.
        if (sender.is_object() && sender.get_object().contains("id"))
            sender.get_object()["displayName"] = "someone";
        // Boost.JSON turns a braced list into an object when every element is a pair that starts
        // with a string, so the doubled braces of the body give an object with one "text" key.
        e.message = boost::json::object{{"id", "m"},
                                        {"conversationId", conversation},
                                        {"seq", 1},
                                        {"kind", "TEXT"},
                                        {"sender", std::move(sender)},
                                        {"body", {{"text", "hi"}}},
                                        {"mentions", boost::json::array{}},
                                        {"mentionAll", false},
                                        {"recalled", false},
                                        {"preview", "hi"},
                                        {"createdAt", "2026-03-07T10:00:00Z"}};
        return e;
    };
    const std::optional<QString> me = QStringLiteral("me");
    // An event the feed refuses reaches no count.
    const auto counts = [&me](const RealtimeChatEvent &e) {
        // A refused event and one that is read but not counted both give false, so the malformed
        // sender cases do not say which of the two steps stopped them. Any other exception still
        // fails the test.
        try {
            return countsAsUnread(readChatEvent(e), me);
        } catch (const JsonFormatException &) {
            return false;
        }
    };
    // The ids "open" and "quiet" are used by one case each. The other cases use "c", which is
    // neither open nor muted, so only the sender or the kind can decide them.
    activeConversationId().set(QStringLiteral("open"));
    mutedConversationIds().set({QStringLiteral("quiet")});
    struct Case {
        const char *name;
        RealtimeChatEvent event;
        bool counts;
    };
    const std::vector<Case> cases = {
        {"someone else's message", event("c", boost::json::object{{"id", "u2"}}), true},
        {"my own message", event("c", boost::json::object{{"id", "me"}}), false},
        {"in the open room", event("open", boost::json::object{{"id", "u2"}}), false},
        {"in a muted conversation", event("quiet", boost::json::object{{"id", "u2"}}), false},
        {"no sender", event("c", nullptr), false},
        {"sender not an object", event("c", "u2"), false},
        {"sender without an id", event("c", boost::json::object{{"name", "x"}}), false},
        {"an edit", event("c", boost::json::object{{"id", "u2"}}, ChatEventKind::messageUpdated), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(counts(c.event), c.counts);
    }
    // The release clears the value only when the given id is the one that is open. A room that
    // closes after another has opened therefore cannot make the new room count as closed.
    releaseActiveConversation(QStringLiteral("other"));
    EXPECT_EQ(activeConversationId().value(), QStringLiteral("open")) << "another room's close leaves it";
    releaseActiveConversation(QStringLiteral("open"));
    EXPECT_FALSE(activeConversationId().value().has_value());
    // The muted set outlives the test, so it is emptied here for the tests that follow in the same
    // process.
    mutedConversationIds().set({});
}

class ConversationsListTest : public ChatRoutesTest {
protected:
    void SetUp() override
    {
        ChatRoutesTest::SetUp();
        // The numbers after the time are the last seq and the unread count, and the final flag
        // mutes the conversation. The times fall from c1 to c3, so the list starts in that order.
        conversations = {conversation("c1", "阿岚", "2026-03-07T09:00:00Z", 5, 0),
                         conversation("c2", "小满", "2026-03-07T08:00:00Z", 3, 1),
                         conversation("c3", "周一舟", "2026-03-07T07:00:00Z", 8, 2, true)};
    }
    // The model tester is attached before the wait for the first value, so rows that arrive with
    // the load are checked too. In Fatal mode an inconsistent model signal ends the whole test
    // process instead of failing one expectation.
    ConversationsController *openList()
    {
        ConversationsController *list = open(conversationsProvider);
        tester = std::make_unique<QAbstractItemModelTester>(list->conversations(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        EXPECT_TRUE(waitUntil([&] { return list->state().hasValue(); }));
        return list;
    }
    // The result points into the controller's state and may not outlive the next change of it, so
    // the tests look a row up again after each event and copy it when they need the old values. It
    // is null when no row has the id.
    static const Conversation *find(ConversationsController *list, const char *id)
    {
        for (const Conversation &c : list->state().value())
            if (c.id == QLatin1String(id))
                return &c;
        return nullptr;
    }
    static QStringList order(ConversationsController *list) { return ids(list->state().value()); }
    // The model's rows, in order: it follows the state.
    static QStringList modelOrder(ConversationsController *list)
    {
        QStringList out;
        // The role number is found by its name, as a QML delegate would reach it, so the check
        // does not depend on the numeric value of the role.
        const int role = list->conversations()->roleNames().key("conversation");
        for (int i = 0; i < list->conversations()->rowCount(); ++i)
            out << list->conversations()->index(i).data(role).value<ConversationRow>().conversationId;
        return out;
    }
    // This is a running total, so tests note it first and compare against the difference.
    int listGets() const { return service.requestCount("/conversations", "GET"); }

    // The fixture owns the tester so that it goes on checking after openList returns. A test that
    // drops the list early has to reset it first.
    std::unique_ptr<QAbstractItemModelTester> tester;
};

// The expectations follow each event without a wait, because a patch is applied while the event is
// handled. Rows are ordered by the time of their last message.
TEST_F(ConversationsListTest, MessagesPatchTheirRowAndMoveIt)
{
    connectRealtime();
    ConversationsController *list = openList();
    EXPECT_EQ(order(list), (QStringList{"c1", "c2", "c3"}));
    // Loading the list also fills the shared set of muted ids, which the unread rule reads when
    // later events arrive.
    EXPECT_EQ(mutedConversationIds().value(), QSet<QString>{"c3"});

    // Someone else's message in c3 moves it up; it is muted, so nothing is added.
    chatMessage("c3", message("n1", "c3", 9, "u-x", "2026-03-07T10:00:00Z"));
    EXPECT_EQ(order(list), (QStringList{"c3", "c1", "c2"}));
    EXPECT_EQ(modelOrder(list), order(list));
    EXPECT_EQ(find(list, "c3")->unreadCount, 2);
    // Muting holds back the count only: lastSeq still goes from 8 to 9.
    EXPECT_EQ(find(list, "c3")->lastSeq, 9);

    // An older seq keeps lastSeq but still replaces the message and the time.
    chatMessage("c2", message("n2", "c2", 1, "u-x", "2026-03-07T11:00:00Z"));
    EXPECT_EQ(order(list), (QStringList{"c2", "c3", "c1"}));
    // lastSeq never goes back: the row had 3 and the message has 1, so 3 stays. The unread count
    // does not look at seq and still goes from 1 to 2.
    EXPECT_EQ(find(list, "c2")->lastSeq, 3);
    EXPECT_EQ(find(list, "c2")->lastMessage->id, QStringLiteral("n2"));
    EXPECT_EQ(find(list, "c2")->unreadCount, 2);

    // My own message and one in the open room add nothing.
    chatMessage("c1", message("n3", "c1", 6, owner->id.toUtf8().constData(), "2026-03-07T12:00:00Z"));
    EXPECT_EQ(find(list, "c1")->unreadCount, 0);
    // The open room is set for this one message and cleared right after it, so the later events
    // are judged with no room open.
    activeConversationId().set(QStringLiteral("c2"));
    chatMessage("c2", message("n4", "c2", 4, "u-x", "2026-03-07T13:00:00Z"));
    activeConversationId().set(std::nullopt);
    EXPECT_EQ(find(list, "c2")->unreadCount, 2);
    EXPECT_EQ(order(list), (QStringList{"c2", "c1", "c3"}));
    EXPECT_EQ(modelOrder(list), order(list));

    // An edit of the last message replaces it and nothing else; of another one, nothing.
    const Conversation before = *find(list, "c2");
    // The edit carries the id of the row's last message, n4, and that match is what lets it
    // replace the preview. The edit of "old" below names the same conversation but another
    // message, so it is ignored.
    boost::json::object edited = message("n4", "c2", 4, "u-x", "2026-03-07T13:00:00Z");
    edited["preview"] = "改过了";
    chatMessage("c2", edited, "chat_message_updated");
    EXPECT_EQ(find(list, "c2")->lastMessage->preview, QStringLiteral("改过了"));
    EXPECT_EQ(find(list, "c2")->unreadCount, before.unreadCount);
    EXPECT_EQ(find(list, "c2")->updatedAt, before.updatedAt);
    chatMessage("c2", message("old", "c2", 2, "u-x", "2026-03-07T01:00:00Z"), "chat_message_updated");
    EXPECT_EQ(find(list, "c2")->lastMessage->id, QStringLiteral("n4"));

    // Read marks: below lastSeq keeps the count, at or above clears it, without a number reads 0.
    push({{"kind", "chat_read"}, {"conversationId", "c2"}, {"lastReadSeq", 3}});
    // After n4 the row's lastSeq is 4. A mark at 3 is below it and leaves the count at 2; it is
    // not recomputed as 4 - 3 = 1. A mark at 4 reaches the end and clears it.
    EXPECT_EQ(find(list, "c2")->unreadCount, 2);
    EXPECT_EQ(find(list, "c2")->lastReadSeq, 3);
    push({{"kind", "chat_read"}, {"conversationId", "c2"}, {"lastReadSeq", 4}});
    EXPECT_EQ(find(list, "c2")->unreadCount, 0);

    // Nothing here asked for a reload.
    const int gets = listGets();
    // The test clock goes well past the 250 ms delay of a reload, and the short real wait gives a
    // request time to reach the service, so an unchanged total means that none was scheduled.
    clock.advance(1000);
    settle(50);
    EXPECT_EQ(listGets(), gets);

    // The room's read mark: rows read, the order kept.
    list->markLocallyRead(QStringLiteral("c3"), 9);
    // The row's lastSeq is 9, so a mark at 9 covers everything in it.
    EXPECT_EQ(find(list, "c3")->unreadCount, 0);
    EXPECT_EQ(find(list, "c3")->lastReadSeq, 9);
    EXPECT_EQ(order(list), (QStringList{"c2", "c1", "c3"}));

    // A message written earlier than the row's last one moves the row down.
    chatMessage("c2", message("late", "c2", 20, "u-x", "2026-03-07T01:00:00Z"));
    // The message has the highest seq, 20, but is dated 01:00. The row takes that time over even
    // though it is earlier than its old 13:00, and falls below c3 at 10:00.
    EXPECT_EQ(order(list), (QStringList{"c1", "c3", "c2"}));
    EXPECT_EQ(modelOrder(list), order(list));
}

TEST_F(ConversationsListTest, WhatCannotBePatchedReloadsOnce250msAfterTheLastSignal)
{
    connectRealtime();
    ConversationsController *list = openList();
    // The new conversation is added on the service's side only, so the list can learn of c4 only
    // by loading again.
    const int gets = listGets();
    conversations.append(conversation("c4", "新朋友", "2026-03-07T12:00:00Z"));
    // An unknown conversation, an unreadable message and a change of a
    // conversation: one reload, 250 ms after the last.
    chatMessage("c4", message("x", "c4", 1, "u-x", "2026-03-07T12:00:00Z"));
    // On the test clock the signals come at 0, 200 and 400 ms. Each restarts the delay, so the
    // reload is due at 650 ms: nothing has left at 649, and the next millisecond sends it.
    clock.advance(200);
    chatMessage("c1", boost::json::object{{"id", "broken"}});
    clock.advance(200);
    push({{"kind", "chat_conversation_changed"}, {"conversationId", "c2"}});
    clock.advance(249);
    settle(50);
    EXPECT_EQ(listGets(), gets);
    clock.advance(1);
    ASSERT_TRUE(service.waitForRequests(gets + 1, 5000, "/conversations", "GET"));
    ASSERT_TRUE(waitUntil([&] { return list->state().value().size() == 4; }));
    EXPECT_EQ(order(list).first(), QStringLiteral("c4"));
    EXPECT_EQ(modelOrder(list), order(list));

    // A reconnect reloads too; a connected status while connected does nothing.
    service.realtime().drop(service.realtime().latestOpenId());
    // The loop below ends as soon as the phase is connected, so the drop has to be noticed first
    // or the old connection would satisfy it.
    ASSERT_TRUE(waitUntil([&] { return rt->status().phase != RealtimePhase::connected; }));
    // The wait before a new attempt runs on the test clock, while the handshake needs real time,
    // so each round advances one and settles the other. Twenty rounds bound the loop if no
    // connection comes.
    for (int i = 0; i < 20 && rt->status().phase != RealtimePhase::connected; ++i) {
        clock.advance(1000);
        settle(30);
    }
    ASSERT_EQ(rt->status().phase, RealtimePhase::connected);
    // The reload after a reconnect goes through the same 250 ms delay as the other signals.
    clock.advance(250);
    ASSERT_TRUE(service.waitForRequests(gets + 2, 5000, "/conversations", "GET"));
}

TEST_F(ConversationsListTest, OnlyTheNewestReloadApplies)
{
    connectRealtime();
    ConversationsController *list = openList();
    // The first reload is slow and sees two conversations; the second, fast, sees four.
    conversations.removeLast();
    // The delays are used up in the order in which the list requests arrive, so the first request
    // waits 2000 ms of the test clock and the second is answered at once.
    listDelays.enqueue(2000);
    listDelays.enqueue(0);
    auto slow = list->refresh(true);
    // The first request must reach the service before the list is changed and the second is sent.
    // Otherwise it could see the four conversations, or take the delay meant for the other.
    settle(50);
    conversations = {
        conversation("c1", "阿岚", "2026-03-07T09:00:00Z"), conversation("c2", "小满", "2026-03-07T08:00:00Z"),
        conversation("c5", "五", "2026-03-07T06:00:00Z"), conversation("c6", "六", "2026-03-07T05:00:00Z")};
    runUntil(list->refresh(true));
    EXPECT_EQ(order(list), (QStringList{"c1", "c2", "c5", "c6"}));
    // The slow answer arrives last: it is older, and dropped.
    clock.advance(2000);
    // The overtaken call is awaited as well, which shows that dropping its answer still lets it
    // finish without an error.
    runUntil(std::move(slow));
    settle(20);
    EXPECT_EQ(order(list), (QStringList{"c1", "c2", "c5", "c6"}));
    EXPECT_EQ(modelOrder(list), order(list));
}

TEST_F(ConversationsListTest, TheCachedListShowsFirstAndAFailedReloadKeepsIt)
{
    // A first load leaves the list in the offline cache.
    {
        ConversationsController *list = openList();
        EXPECT_EQ(list->state().value().size(), 3);
        // The tester goes before the watch that keeps the controller and its model alive. With the
        // watch gone, the next open has to build the list anew from the cache.
        tester.reset();
        watches.clear();
        settle(50);
    }
    service.serverError(500, onRoute("GET", "/conversations"), 1);
    const int gets = listGets();
    // This uses open and not openList, because openList waits for a value and would hide whether
    // the cached list was there at once.
    ConversationsController *list = open(conversationsProvider);
    ASSERT_TRUE(list->state().hasValue()) << "the cached list at once";
    EXPECT_EQ(order(list), (QStringList{"c1", "c2", "c3"}));
    ASSERT_TRUE(service.waitForRequests(gets + 1, 5000, "/conversations", "GET"));
    settle(50);
    EXPECT_EQ(order(list), (QStringList{"c1", "c2", "c3"}));
    // The reload that starts with the list fails quietly: with a cached list on show, no error is
    // set.
    EXPECT_TRUE(list->error().isEmpty());

    // A loud refresh passes the failure on and keeps the list.
    service.serverError(500, onRoute("GET", "/conversations"), 1);
    EXPECT_THROW(runUntil(list->refresh(false)), ApiException);
    EXPECT_EQ(order(list), (QStringList{"c1", "c2", "c3"}));
}

TEST_F(ConversationsListTest, PinsReorderTheListAndAreStoredPerUser)
{
    ConversationsController *list = openList();
    PinnedConversationsController *pins = open(pinnedConversationsProvider);
    runUntil(pins->toggle(QStringLiteral("c3")));
    runUntil(pins->toggle(QStringLiteral("c2")));
    // The newest pin goes to the front, so c3 and then c2 gives c2, c3.
    EXPECT_EQ(pins->pinnedIds(), (QStringList{"c2", "c3"}));
    settle(20);
    EXPECT_EQ(order(list), (QStringList{"c2", "c3", "c1"}));
    EXPECT_EQ(modelOrder(list), order(list));
    EXPECT_EQ(UiPrefs::readPinnedConversations(owner->id), (QStringList{"c2", "c3"}));
    runUntil(pins->toggle(QStringLiteral("c2")));
    settle(20);
    // Once unpinned, c2 falls back to its place by time, below c1, while c3 stays on top although
    // it is the oldest.
    EXPECT_EQ(order(list), (QStringList{"c3", "c1", "c2"}));
    EXPECT_EQ(UiPrefs::readPinnedConversations(owner->id), QStringList{"c3"});
}

TEST_F(ConversationsListTest, AFailedPinWritePutsThePinsBackAsTheFileHoldsThem)
{
    PinnedConversationsController *pins = open(pinnedConversationsProvider);
    runUntil(pins->toggle(QStringLiteral("c1")));
    ASSERT_EQ(UiPrefs::readPinnedConversations(owner->id), QStringList{"c1"});
    // The preference file cannot be replaced from now on: a folder stands
    // where it goes, and another where a damaged file would be moved aside.
    const QString file = home.appDir() + "/ui_prefs.json";
    ASSERT_TRUE(QFile::remove(file));
    // The inner folder keeps the outer one from being empty, since an empty folder could still be
    // removed or replaced.
    ASSERT_TRUE(QDir().mkpath(file + "/held"));
    ASSERT_TRUE(QDir().mkpath(file + ".bad/held"));
    EXPECT_THROW(runUntil(pins->toggle(QStringLiteral("c2"))), ApiException);
    // The expected pins are read back through UiPrefs instead of being written out, because the
    // file that held c1 is gone and the rule is only that memory and storage agree.
    EXPECT_EQ(pins->pinnedIds(), UiPrefs::readPinnedConversations(owner->id));
    EXPECT_FALSE(pins->pinnedIds().contains(QStringLiteral("c2")));

    // Through the page action the failure reaches the error toast's path.
    EXPECT_TRUE(pins->togglePin(QStringLiteral("c3")));
    // togglePin returns before the write has ended, so its outcome can be read only when the
    // action is no longer busy.
    ASSERT_TRUE(waitUntil([&] { return !pins->toggling()->busy(); }));
    EXPECT_FALSE(pins->toggling()->error().isEmpty());
    EXPECT_EQ(pins->pinnedIds(), UiPrefs::readPinnedConversations(owner->id));
}

TEST_F(ConversationsListTest, SignedOutPinsStayInMemory)
{
    ProviderContainer signedOut;
    // An empty optional stands for no signed-in user. A container of its own keeps the fixture's
    // owner out, and it needs the chat providers registered again.
    signedOut.override(sessionUserIdProvider, std::make_shared<std::optional<QString>>());
    chat::registerChatProviders(signedOut.registry());
    auto watch = signedOut.watch(pinnedConversationsProvider);
    PinnedConversationsController *pins = signedOut.notifier(pinnedConversationsProvider);
    EXPECT_TRUE(pins->pinnedIds().isEmpty());
    runUntil(pins->toggle(QStringLiteral("c1")));
    EXPECT_EQ(pins->pinnedIds(), QStringList{"c1"});
    // Waiting for queued preference writes comes first, as a file written late would otherwise be
    // missed by the check.
    runUntil(UiPrefs::whenWritten());
    EXPECT_FALSE(QFile::exists(home.appDir() + "/ui_prefs.json"));
}

} // namespace
} // namespace orvane::test
