// The bots' activities in one conversation: one entry per bot in the order
// they first reported, ended by idle, by the bot's message or by its time.
#include "chat_lists_fixture.h"
#include "core/time/iso8601.h"
#include "features/chat/application/bot_activities.h"

#include <QAbstractItemModelTester>

namespace orvane::test {
namespace {

using namespace orvane::chat;

// Drives the activity list through realtime frames and a clock that the tests move by hand, so
// expiry is checked to the millisecond without real waiting.
class BotActivityTest : public ChatListsTest {
protected:
    void SetUp() override
    {
        ChatListsTest::SetUp();
        connectRealtime();
        activities = open(conversationBotActivitiesProvider(QStringLiteral("c1")));
        // Watches the model for the whole test. Being a member of this class, it is destroyed
        // before the inherited container.
        tester = std::make_unique<QAbstractItemModelTester>(activities->activities(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    // A bot's activity; expiresIn in milliseconds from now on the test clock.
    void activity(const char *bot, const char *phase, std::optional<qint64> expiresIn = std::nullopt,
                  const char *conversation = "c1")
    {
        // The optional keys are sent as explicit nulls; expiresAt is replaced below when a case
        // asks for an expiry. The bot's id doubles as its name.
        boost::json::object frame{{"kind", "bot_activity"}, {"orvaneId", "o1"},    {"conversationId", conversation},
                                  {"botUserId", bot},       {"botName", bot},      {"phase", phase},
                                  {"detail", nullptr},      {"expiresAt", nullptr}};
        if (expiresIn) {
            // Counted from the test clock and not from the system time: 30000 gives a moment 30 s
            // after clock.now(), and a negative value one that has already passed.
            const auto at = std::chrono::time_point_cast<std::chrono::microseconds>(clock.now()) +
                            std::chrono::milliseconds(*expiresIn);
            frame["expiresAt"] = toIso8601Utf8(at);
        }
        push(frame);
    }
    // A whole message; a sender object gets a display name beside its id.
    void message(boost::json::value sender, const char *conversation = "c1")
    {
        // A string or null sender goes out unchanged, which lets a test send messages whose sender
        // cannot be matched to a bot.
        if (sender.is_object())
            sender.get_object()["displayName"] = "someone";
        boost::json::object m{{"id", "m1"},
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
        push({{"kind", "chat_message"}, {"conversationId", conversation}, {"message", m}});
    }
    QStringList bots() const
    {
        // Flattens each entry to "bot:phase", so one list comparison covers the order, the bots
        // and their phases.
        QStringList out;
        for (const auto &e : activities->state().items)
            out << e.botUserId + ":" + e.phase;
        return out;
    }

    ConversationBotActivitiesNotifier *activities = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(BotActivityTest, BotsKeepTheirFirstPlaceAndIdleEndsOne)
{
    // b1 reports again after b2 but keeps its first place: the third event changes its phase to
    // tool and adds no second entry.
    activity("b1", "thinking");
    activity("b2", "searching");
    activity("b1", "tool");
    EXPECT_EQ(bots(), (QStringList{"b1:tool", "b2:searching"}));
    EXPECT_EQ(activities->activities()->rowCount(), 2);

    // Another conversation's event and an idle bot without an entry change nothing.
    const quint64 before = activities->state().revision;
    activity("b3", "thinking", std::nullopt, "c2");
    activity("b9", "idle");
    // Comparing the revision is stricter than comparing the items, as it would also catch an
    // update that leaves the list looking the same.
    EXPECT_EQ(activities->state().revision, before);

    activity("b1", "idle");
    EXPECT_EQ(bots(), (QStringList{"b2:searching"}));
    // A bot that comes back goes to the end.
    activity("b1", "thinking");
    EXPECT_EQ(bots(), (QStringList{"b2:searching", "b1:thinking"}));
}

TEST_F(BotActivityTest, AnEntryEndsAtItsExpiryOrAfterFifteenSeconds)
{
    struct Case {
        const char *name;
        std::optional<qint64> expiresIn;
        qint64 lifetime;
    };
    // Expiries of 30 s and 1 s are kept as given. One 0.5 s ahead, one in the past and a missing
    // one all fall back to 15 s, so a late or skewed time does not make the entry vanish at once.
    const std::vector<Case> cases = {
        {"expires in 30 s", 30000, 30000}, {"expires in 1 s", 1000, 1000},     {"expires in 0.5 s", 500, 15000},
        {"already expired", -2000, 15000}, {"no expiry", std::nullopt, 15000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case can reuse b1, because the previous case ended with an empty list.
        activity("b1", "thinking", c.expiresIn);
        ASSERT_EQ(bots().size(), 1);
        // Stops one millisecond short of the lifetime, where the entry must still stand; the last
        // millisecond then has to remove it. settle lets the due timers run in between.
        clock.advance(c.lifetime - 1);
        settle(5);
        EXPECT_EQ(bots().size(), 1);
        clock.advance(1);
        settle(5);
        EXPECT_TRUE(bots().isEmpty());
    }
}

TEST_F(BotActivityTest, ANewEventRestartsTheBotsTime)
{
    // With events at 0 s and 10 s, the first would end the entry at 15 s. It is still there at 20
    // s and goes at 25 s, which is 15 s after the second event.
    activity("b1", "thinking");
    clock.advance(10000);
    activity("b1", "tool");
    clock.advance(10000);
    settle(5);
    EXPECT_EQ(bots(), QStringList{"b1:tool"}) << "the first event's timer was cancelled";
    clock.advance(5000);
    settle(5);
    EXPECT_TRUE(bots().isEmpty());
}

TEST_F(BotActivityTest, TheBotsOwnMessageEndsItsEntry)
{
    activity("b1", "thinking");
    activity("b2", "thinking");
    // None of these four messages may end an entry: a sender without one, b1 speaking in another
    // conversation, a sender given as a plain string, and a null sender.
    message(boost::json::object{{"id", "person"}});
    message(boost::json::object{{"id", "b1"}}, "c2");
    message("b1"); // sender not an object
    message(nullptr);
    EXPECT_EQ(bots(), (QStringList{"b1:thinking", "b2:thinking"}));
    // The same sender as in the c2 message, now in c1: sender and conversation both have to match,
    // and b2's entry is left alone.
    message(boost::json::object{{"id", "b1"}});
    EXPECT_EQ(bots(), QStringList{"b2:thinking"});
}

TEST_F(BotActivityTest, ANewServiceStartsFromNothing)
{
    activity("b1", "thinking");
    ASSERT_EQ(bots().size(), 1);
    // The session gets a freshly issued token before the realtime service is rebuilt, so the new
    // connection can sign in with it.
    rtSession->token = rtSession->currentToken = service.accounts().issueTokens(owner->id).accessToken;
    container.invalidate(realtimeServiceProvider);
    settle(50);
    // Looked up again instead of using activities, since invalidating the service may have
    // replaced what that pointer refers to.
    auto *again = container.notifier(conversationBotActivitiesProvider(QStringLiteral("c1")));
    EXPECT_TRUE(again->state().items.isEmpty());
    // The old entry's timer went with it.
    clock.advance(15000);
    settle(5);
    EXPECT_TRUE(again->state().items.isEmpty());
}

} // namespace
} // namespace orvane::test
