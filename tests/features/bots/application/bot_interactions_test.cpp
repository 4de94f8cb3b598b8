// The pending interactions: loaded from the service, kept current from the
// realtime events, expired by their timers, reloaded once per reconnect, and
// not set back by a reload that was under way when something happened.
#include "bots_fixture.h"
#include "features/bots/application/bot_interactions.h"

#include <QAbstractItemModelTester>

namespace orvane::test {
namespace {

using namespace orvane::bots;

// Adds to the base fixture a shorthand for opening the global list and a scripted answer for the
// pending list. Tests that don't call holdPendingList are answered by the fake's own handler.
class BotInteractionsTest : public BotsTest {
protected:
    // Keeps the order of the list, so one comparison checks both which items are there and how
    // they are sorted.
    QStringList ids(const QList<BotInteractionItem> &items) const
    {
        QStringList out;
        for (const BotInteractionItem &i : items)
            out << i.id;
        return out;
    }
    GlobalBotInteractionsNotifier *global()
    {
        auto *n = open(globalBotInteractionsProvider);
        settle();
        return n;
    }
    // The next answers of the pending list wait until released.
    void holdPendingList()
    {
        // The lambda reads served and delayMs when a request arrives, not when it is registered. A
        // test can therefore change both between two reloads and give each its own answer and
        // delay.
        service.on("GET", QStringLiteral("/bot-interactions/pending"), [this](const FakeRequest &) {
            boost::json::array items;
            for (const boost::json::object &i : served)
                items.push_back(i);
            FakeResponse r = service.ok(boost::json::object{{"items", items}});
            r.delayMs = delayMs;
            return r;
        });
    }
    QList<boost::json::object> served;
    qint64 delayMs = 0;
};

TEST_F(BotInteractionsTest, LoadsOnlyPendingUnexpiredItemsOldestFirst)
{
    auto &bots = fakeBots(service);
    bots.addInteraction("APPROVAL", owner->id, space, "c1", 60000, false);
    // Moves the clock between the two pending items, so that the expected order does not rest on
    // equal creation times.
    clock.advance(10);
    bots.addInteraction("QUESTION", owner->id, space, "c1", 60000, false);
    auto &resolved = bots.addInteraction("PLAN_REVIEW", owner->id, space, "c1", 60000, false);
    // Edits the fake's item through the returned reference. This happens before the list is
    // opened, so the first load already meets a resolved item and has to leave it out.
    resolved["status"] = "RESOLVED";
    connectRealtime();
    auto *n = global();
    ASSERT_TRUE(waitUntil([&] { return n->state().size() == 2; }, 3000));
    EXPECT_EQ(n->state()[0].kind, BotInteractionKind::approval);
    EXPECT_EQ(n->state()[1].kind, BotInteractionKind::question);
    // The item model that views use must agree with the plain state list.
    EXPECT_EQ(n->pending()->rowCount(), 2);
}

TEST_F(BotInteractionsTest, RealtimeEventsUpsertRemoveAndKeepTheOrder)
{
    connectRealtime();
    auto *n = global();
    // Attached before the first event, so each insertion, move and removal below is checked
    // against the model contract. Fatal mode aborts at the first inconsistency.
    QAbstractItemModelTester tester(n->pending(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Item b (created at +20 ms) arrives before a (+10 ms), so an order by arrival would give b, a
    // instead of the expected a, b.
    event("bot_interaction_created", interaction("b", 20));
    event("bot_interaction_created", interaction("a", 10));
    EXPECT_EQ(ids(n->state()), (QStringList{"a", "b"}));
    // Replacing an id re-sorts by its new creation time.
    event("bot_interaction_created", interaction("a", 30, 90000));
    // Item a, now at +30 ms, follows b at +20 ms. There are still two rows, so the event replaced
    // the old entry and did not add a second one.
    EXPECT_EQ(ids(n->state()), (QStringList{"b", "a"}));

    // One event and the ids expected after it. The rows share one list and run in order, so each
    // expectation builds on the row before.
    struct Row {
        const char *name;
        const char *kind;
        boost::json::object item;
        QStringList after;
    };
    // Uses the id of a listed item on purpose: if the event were handled by its id alone, b would
    // disappear and the first row would fail.
    boost::json::object noTitle = interaction("b");
    noTitle.erase("title");
    // Starts from b, a. The first two rows change nothing, the third takes b out, and the fourth
    // takes a out because the replacement expired 1 ms ago. An item that arrives expired gets no
    // grace time, unlike one that expires while it is shown.
    const std::vector<Row> rows{
        {"a malformed resolved event is ignored", "bot_interaction_resolved", noTitle, {"b", "a"}},
        {"resolved for an unknown id", "bot_interaction_resolved", interaction("zz"), {"b", "a"}},
        {"created but already resolved",
         "bot_interaction_created",
         interaction("b", 20, 60000, "APPROVAL", "RESOLVED"),
         {"a"}},
        {"created but already expired", "bot_interaction_created", interaction("a", 30, -1), {}},
    };
    for (const Row &row : rows) {
        // Adds the row's name to a failure message, which would otherwise point only at the shared
        // loop body.
        SCOPED_TRACE(row.name);
        event(row.kind, row.item);
        EXPECT_EQ(ids(n->state()), row.after);
    }
}

TEST_F(BotInteractionsTest, AnItemLeavesFourHundredMillisecondsAfterItsExpiry)
{
    connectRealtime();
    auto *n = global();
    event("bot_interaction_created", interaction("a", 0, 10000));
    // The expiry is at 10000 ms and the removal at 10400 ms. The item must still be there at 10399
    // ms and be gone one millisecond later.
    clock.advance(10399);
    settle();
    EXPECT_EQ(n->state().size(), 1);
    clock.advance(1);
    settle();
    EXPECT_TRUE(n->state().isEmpty());
}

// The manual clock, recording every interval a timer is started with.
class RecordingClock final : public Clock {
public:
    // Installs itself as the global clock, so it must exist before the object whose timers are to
    // be recorded. The inner clock is held by reference and has to outlive this one.
    explicit RecordingClock(ManualClock &inner) : m_inner(inner) { Clock::setInstance(this); }
    ~RecordingClock() override { Clock::setInstance(&m_inner); } // the manual clock takes over again
    TimePoint now() const override { return m_inner.now(); }
    qint64 monotonicMs() const override { return m_inner.monotonicMs(); }
    // Wraps a timer of the inner clock. Time and timers both come from that clock, so advancing it
    // still fires the wrapped timers.
    std::unique_ptr<ClockTimer> createTimer() override
    {
        class Timer final : public ClockTimer {
        public:
            // Writes into the clock's own field by reference, so a timer must not be started after
            // its RecordingClock is gone.
            Timer(std::unique_ptr<ClockTimer> inner, qint64 &longest) : m_inner(std::move(inner)), m_longest(longest) {}
            void setCallback(std::function<void()> fn) override { m_inner->setCallback(std::move(fn)); }
            void setSingleShot(bool on) override { m_inner->setSingleShot(on); }
            void start(qint64 ms) override
            {
                // Notes the longest interval of all timers, then passes the request on unchanged,
                // so recording does not alter when a callback runs.
                m_longest = std::max(m_longest, ms);
                m_inner->start(ms);
            }
            void stop() override { m_inner->stop(); }
            bool isActive() const override { return m_inner->isActive(); }

        private:
            std::unique_ptr<ClockTimer> m_inner;
            qint64 &m_longest;
        };
        return std::make_unique<Timer>(m_inner.createTimer(), longest);
    }
    // The largest interval in milliseconds that any timer was started with; 0 until the first
    // start.
    qint64 longest = 0;

private:
    ManualClock &m_inner;
};

TEST(PendingInteractionBookTest, AnExpiryBeyondWhatATimerCountsIsWaitedForInSteps)
{
    ManualClock manual;
    RecordingClock clock(manual);
    QList<BotInteractionItem> shown;
    // Declared last and so destroyed first, while the recording clock and the shown list that it
    // uses still exist. The first callback accepts every item; the second receives the whole list
    // after a change.
    PendingInteractionBook book([](const BotInteractionItem &) { return true; },
                                [&](QList<BotInteractionItem> items) { shown = std::move(items); });
    // 31 days are 2,678,400,000 ms, more than the 2,147,483,647 an int holds. The LL suffix makes
    // the multiplication itself 64 bits wide.
    const qint64 month = 31LL * 24 * 3600 * 1000;
    // Wire text for a moment the given number of milliseconds from now, on the clock that the book
    // reads too.
    const auto at = [&](qint64 ms) {
        return toIso8601Utf8(std::chrono::time_point_cast<std::chrono::microseconds>(clock.now()) +
                             std::chrono::milliseconds(ms));
    };
    const boost::json::object item{{"id", "far"},           {"orvaneId", "o"},        {"botId", "b"},
                                   {"botUserId", "bu"},     {"botName", "n"},         {"targetUserId", "u"},
                                   {"conversationId", "c"}, {"kind", "APPROVAL"},     {"status", "PENDING"},
                                   {"title", "t"},          {"expiresAt", at(month)}, {"createdAt", at(0)}};
    book.onEvent({BotInteractionEventKind::created, item});
    ASSERT_EQ(shown.size(), 1);
    // No timer is asked for more than an int of milliseconds (QTimer would wrap it).
    EXPECT_LE(clock.longest, qint64(std::numeric_limits<int>::max()));
    // Goes 5 ms past the end of the first step. The timer has fired by then, but the expiry is
    // still days away, so the book must wait again and not remove the item.
    manual.advance(PendingInteractionBook::longestTimerMs + 5);
    EXPECT_EQ(shown.size(), 1);
    // Together with the first advance this makes exactly month + 399 ms, the last millisecond at
    // which the item is shown. The final step of 1 ms reaches the 400 ms of grace.
    manual.advance(month - PendingInteractionBook::longestTimerMs - 5 + 399);
    EXPECT_EQ(shown.size(), 1);
    manual.advance(1);
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(BotInteractionsTest, ReloadsOncePerTransitionIntoConnected)
{
    connectRealtime();
    global();
    // Counts requests for the pending list over the whole test, so the first load is 1 and the
    // reload after the reconnect makes it 2.
    auto count = [&] {
        int n = 0;
        for (const FakeRequest &r : service.requests())
            n += r.path == QLatin1String("/bot-interactions/pending");
        return n;
    };
    ASSERT_TRUE(waitUntil([&] { return count() == 1; }, 3000));
    service.realtime().drop(service.realtime().latestOpenId());
    // Waits for the loss to be noticed. Without this the loop below could see the old connected
    // phase and end before any reconnect.
    ASSERT_TRUE(waitUntil([&] { return rt->status().phase != RealtimePhase::connected; }, 3000));
    // Moves the test clock by up to 50 seconds to pass the reconnect delays. The short settle in
    // each round lets the connection itself make progress.
    for (int i = 0; i < 50 && rt->status().phase != RealtimePhase::connected; ++i) {
        clock.advance(1000);
        settle(20);
    }
    ASSERT_EQ(rt->status().phase, RealtimePhase::connected);
    ASSERT_TRUE(waitUntil([&] { return count() == 2; }, 3000));
    // A second hello on a connection that is already up is no transition into connected, so the
    // count has to stay at 2.
    service.realtime().sendHello(service.realtime().latestOpenId());
    settle(100);
    EXPECT_EQ(count(), 2);
}

TEST_F(BotInteractionsTest, AReloadKeepsWhatHappenedWhileItRan)
{
    // Installed before the connection and the list are opened, so that the very first load is the
    // slow one.
    holdPendingList();
    served = {interaction("old", 0), interaction("answered", 5)};
    delayMs = 1000;
    connectRealtime();
    auto *n = global();
    // While the first load is under way: one new item and one removal.
    event("bot_interaction_created", interaction("fresh", 10));
    event("bot_interaction_resolved", interaction("answered", 5));
    // The answer is still held back, so the list shows only what the events brought.
    EXPECT_EQ(ids(n->state()), QStringList{"fresh"});
    clock.advance(1000);
    ASSERT_TRUE(waitUntil([&] { return n->state().size() == 2; }, 3000));
    // The answer contains old and answered, but not fresh. The merge takes old, leaves answered
    // out because it was resolved meanwhile, keeps fresh, and sorts them by creation at 0 and 10
    // ms.
    EXPECT_EQ(ids(n->state()), (QStringList{"old", "fresh"}));
}

TEST_F(BotInteractionsTest, OfOverlappingReloadsTheLatestWins)
{
    holdPendingList();
    connectRealtime();
    auto *n = global();
    // Lets the load made on opening finish with its empty answer, so that only the two refreshes
    // below overlap.
    settle(50);
    served = {interaction("stale")};
    delayMs = 2000;
    // Started without waiting for its result, so the second refresh can begin while this one is
    // still pending.
    spawnDetached(n->refresh());
    // Lets the request reach the handler while served still holds the stale item; otherwise both
    // refreshes could be given the same answer.
    settle();
    served = {interaction("current")};
    delayMs = 500;
    spawnDetached(n->refresh());
    settle();
    // The second refresh is answered after 500 ms and the first after 2000 ms, so the answers
    // arrive in the reverse order of the requests.
    clock.advance(500);
    ASSERT_TRUE(waitUntil([&] { return !n->state().isEmpty(); }, 3000));
    clock.advance(1500); // the older answer arrives last
    settle(100);
    EXPECT_EQ(ids(n->state()), QStringList{"current"});
}

TEST_F(BotInteractionsTest, FinalCodesRemoveTheItemAndRethrowOthersKeepIt)
{
    connectRealtime();
    auto *n = global();
    auto &bots = fakeBots(service);
    auto &finished = bots.addInteraction("APPROVAL", owner->id, space, "c1", 60000, false);
    const QString gone = QString::fromUtf8(finished.at("id").as_string().data());
    finished["status"] = "RESOLVED";
    // A copy, so that marking it pending does not reopen the fake's own item. The client then
    // lists an interaction which the service already considers finished.
    boost::json::object listed = finished;
    listed["status"] = "PENDING";
    event("bot_interaction_created", listed);
    ASSERT_EQ(n->state().size(), 1);
    try {
        runUntil(n->respond(gone, boost::json::object{{"decision", "deny"}}, "k1"));
        // Reached only if respond returns normally; without it a swallowed error would pass
        // unnoticed.
        ADD_FAILURE() << "no failure";
    } catch (const ApiException &e) {
        EXPECT_EQ(e.code(), "BOT_INTERACTION_ALREADY_FINALIZED");
    }
    // The caller gets the error and the item is gone as well, since an interaction that is already
    // final can't be answered again.
    EXPECT_TRUE(n->state().isEmpty());

    // Without a network the item stays and the failure reaches the caller.
    event("bot_interaction_created", interaction("kept"));
    service.stop();
    EXPECT_THROW(runUntil(n->respond("kept", boost::json::object{{"decision", "deny"}}, "k2")), ApiException);
    EXPECT_EQ(ids(n->state()), QStringList{"kept"});
}

TEST_F(BotInteractionsTest, SpaceListIgnoresOtherSpacesAndTellsTheGlobalListOfItsAnswer)
{
    connectRealtime();
    auto *g = global();
    auto *s = open(orvaneBotInteractionsProvider(space));
    settle();
    auto &item = fakeBots(service).addInteraction("APPROVAL", owner->id, space, "c1");
    settle();
    boost::json::object other = interaction("elsewhere");
    // Only the space id differs from this space's items, so it alone decides that the space list
    // skips the event while the global list takes it.
    other["orvaneId"] = "another";
    event("bot_interaction_created", other);
    EXPECT_EQ(s->state().size(), 1);
    EXPECT_EQ(g->state().size(), 2);
    const QString id = QString::fromUtf8(item.at("id").as_string().data());
    runUntil(s->respond(id, boost::json::object{{"decision", "allow_once"}}, "k"));
    EXPECT_TRUE(s->state().isEmpty());
    // The answer was given through the space's notifier, yet the item has left the global list
    // too. The item of the other space is untouched.
    EXPECT_EQ(ids(g->state()), QStringList{"elsewhere"});
}

TEST_F(BotInteractionsTest, SigningOutEmptiesTheListAndNoTimerOfTheFormerUserFires)
{
    connectRealtime();
    auto *n = global();
    event("bot_interaction_created", interaction("a", 0, 5000));
    ASSERT_EQ(n->state().size(), 1);
    // Becomes null if the container destroys the old notifier, so the check at the end works
    // whether the instance is deleted or kept.
    QPointer<GlobalBotInteractionsNotifier> former(n);
    *userId = std::nullopt;
    // The overridden provider copies the user id when it is built, so changing the value is not
    // enough: invalidating makes it read the id again.
    container.invalidate(sessionUserIdProvider);
    settle();
    // Fetched anew, because the earlier pointer may no longer be the current notifier.
    auto *after = container.notifier(globalBotInteractionsProvider);
    EXPECT_TRUE(after->state().isEmpty());
    int emissions = 0;
    QObject::connect(after, &NotifierObject::changed, [&] { ++emissions; });
    // Passes 5400 ms, when the former user's item would have been removed by its timer. An
    // emission here would mean that the timer reached the new list.
    clock.advance(6000);
    settle();
    EXPECT_EQ(emissions, 0);
    if (former && former != after) {
        EXPECT_EQ(former->items().size(), 1); // the old instance is frozen, not alive
    }
}

} // namespace
} // namespace orvane::test
