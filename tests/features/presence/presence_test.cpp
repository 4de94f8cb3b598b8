// Presence against the fake service: batching, freshness, chunks and their
// failures, pushes, reconnects, the label rules and the minute clock.
#include "core/connectivity/app_connectivity.h"
#include "features/live_feature_fixture.h"
#include "features/presence/application/presence_controller.h"
#include "features/presence/application/presence_entry.h"
#include "features/presence/application/presence_minute_clock.h"
#include "support/fake_service/fake_small_features.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

namespace orvane::test {

using presence::PresenceController;
using presence::PresenceEntry;
using presence::presenceLabel;
using presence::PresenceMinuteClock;
using presence::UserPresence;

namespace {

// The test clock's time in microseconds, the form in which the label rules take their present
// time.
Instant at(Clock::TimePoint t)
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(t);
}

// The ids keep the order they have in the request, so tests can compare whole chunks. A body of
// another shape throws, which fails the test.
QStringList batchIds(const FakeRequest &r)
{
    QStringList out;
    const auto body = boost::json::parse(r.body.toStdString()).as_object();
    for (const auto &v : body.at("userIds").as_array())
        out.append(QString::fromStdString(std::string(v.as_string())));
    return out;
}

} // namespace

// Each test gets a controller, a fake service and one other user who is online. Debounce and
// freshness run on the test's clock, so time passes for them when a test advances it.
class PresenceTest : public LiveFeatureTest {
protected:
    void registerFeature(ProviderRegistry &registry) override { presence::registerPresenceProviders(registry); }

    void SetUp() override
    {
        // The base comes first, since the service and the clock used below are set up there.
        LiveFeatureTest::SetUp();
        other = &service.accounts().createAccount(QStringLiteral("lin@example.cn"), QStringLiteral("password-1"),
                                                  QStringLiteral("林"));
        // The three values are online, hidden and last seen, in that order.
        fakeSmallFeatures(service).setPresence(other->id, {true, false, std::nullopt});
        controller = open(presence::presenceProvider);
        ASSERT_TRUE(controller);
    }

    // Lets the debounce fire and the answers arrive.
    void flush()
    {
        clock.advance(PresenceController::debounceMs);
        // Answers travel over real time and timers over the test clock, so the loop gives a little
        // of each in turn. Chunks go out one after another and need several rounds. One flush
        // moves the clock by the debounce plus 20 ms, which tests with exact ages must allow for.
        for (int i = 0; i < 20; ++i) {
            settle(20);
            clock.advance(1);
        }
    }
    // Read from the service's own record, so it shows what was really sent. The count runs from
    // the start of the test or from the last clearRequests().
    QList<FakeRequest> batches() const
    {
        QList<FakeRequest> out;
        for (const FakeRequest &r : service.requests())
            if (r.path == QLatin1String("/presence/batch"))
                out.append(r);
        return out;
    }

    FakeAccount *other = nullptr;
    PresenceController *controller = nullptr;
};

TEST_F(PresenceTest, TenViewsWithinTheDebounceMakeOneRequestCarryingTheIdOnce)
{
    // The ten calls are 20 ms apart, 200 ms in all. The nine repeats must add neither a request
    // nor a second copy of the id.
    for (int i = 0; i < 10; ++i) {
        controller->ensure({other->id});
        clock.advance(20);
    }
    flush();
    ASSERT_EQ(batches().size(), 1);
    EXPECT_EQ(batchIds(batches().first()), QStringList{other->id});
    ASSERT_TRUE(controller->entry(other->id));
    EXPECT_TRUE(controller->entry(other->id)->online);
}

TEST_F(PresenceTest, FreshForFortyFiveSecondsIncludingUsersTheServiceLeftOut)
{
    controller->ensure({other->id, QStringLiteral("ghost")});
    flush();
    ASSERT_EQ(batches().size(), 1);
    // Freshness belongs to the ids that were asked for, not to the entries: ghost has no entry and
    // is still left alone below until its time is up.
    EXPECT_FALSE(controller->entry(QStringLiteral("ghost"))) << "a user left out keeps no entry";

    // The 400 ms taken off leave room for the time the flushes add themselves, so this call stays
    // under the 45 s limit.
    clock.advance(44'000 - 400);
    controller->ensure({other->id, QStringLiteral("ghost")});
    flush();
    EXPECT_EQ(batches().size(), 1) << "44 s later nobody is asked again";

    // 43,600 and 1,500 make 45,100 ms, to which the flushes add a little more.
    clock.advance(1'500); // 45 s and more after the answer
    controller->ensure({other->id, QStringLiteral("ghost")});
    flush();
    ASSERT_EQ(batches().size(), 2);
    EXPECT_EQ(batchIds(batches().last()), (QStringList{other->id, QStringLiteral("ghost")}));
}

TEST_F(PresenceTest, FourHundredFiftyIdsGoOutInSequentialChunksAndAFailureStopsTheRest)
{
    QStringList ids;
    for (int i = 0; i < 450; ++i)
        ids.append(i == 0 ? other->id : QStringLiteral("u%1").arg(i));
    controller->ensure(ids);
    flush();
    ASSERT_EQ(batches().size(), 3);
    // 450 ids are split in the order given: 200, 200 and the last 50.
    EXPECT_EQ(batchIds(batches()[0]), ids.mid(0, 200));
    EXPECT_EQ(batchIds(batches()[1]), ids.mid(200, 200));
    EXPECT_EQ(batchIds(batches()[2]), ids.mid(400, 50));

    // Another user set, with the second chunk failing.
    service.clearRequests();
    // The fake counts the batches it gets. Setting the count back to 0 makes the 2 below mean the
    // second chunk of this new set, and not a number the first three requests have already passed.
    auto &small = fakeSmallFeatures(service);
    small.presenceBatches = 0;
    small.failPresenceBatch = 2;
    QStringList more;
    for (int i = 0; i < 450; ++i)
        more.append(QStringLiteral("v%1").arg(i));
    more[0] = QStringLiteral("v-first");
    // A user the service knows, placed in the first chunk, so that there is an entry to look for
    // after the second one fails.
    small.setPresence(QStringLiteral("v-first"), {true, false, std::nullopt});
    controller->ensure(more);
    flush();
    EXPECT_EQ(batches().size(), 2) << "nothing is asked for the third chunk";
    EXPECT_TRUE(controller->entry(QStringLiteral("v-first"))) << "the first chunk's results stay";

    small.failPresenceBatch = 0;
    // Index 300 lies in the failed chunk, 200 to 399, so it was never marked fresh. Index 1 lies
    // in the answered chunk, 0 to 199, and is fresh although the service had nothing to say about
    // it.
    controller->ensure({more[300]});
    flush();
    EXPECT_EQ(batches().size(), 3) << "an id of a failed chunk is asked again at once";
    controller->ensure({more[1]});
    flush();
    EXPECT_EQ(batches().size(), 3) << "an id of the answered chunk is fresh";
}

TEST_F(PresenceTest, PushesReplaceOneEntryAndAHiddenUserIsNeverOnline)
{
    connectRealtime();
    QStringList changed;
    QObject::connect(controller, &PresenceController::entryChanged, controller,
                     [&](const QString &id) { changed.append(id); });
    // The push says online and hidden at once; hidden wins, so the stored entry is offline and has
    // no label.
    fakeSmallFeatures(service).pushPresence(other->id, {true, true, std::nullopt});
    settle(60);
    ASSERT_TRUE(controller->entry(other->id));
    EXPECT_FALSE(controller->entry(other->id)->online);
    EXPECT_TRUE(controller->entry(other->id)->hidden);
    EXPECT_EQ(changed, QStringList{other->id});
    EXPECT_FALSE(presenceLabel(controller->entry(other->id), at(clock.now())));

    // No batch has been sent in this test so far, so an empty list proves that the push alone made
    // the user fresh.
    controller->ensure({other->id});
    flush();
    EXPECT_TRUE(batches().isEmpty()) << "a pushed value counts as fresh";
}

TEST_F(PresenceTest, AReconnectFetchesEveryKnownUserOnceAndTheFirstConnectionNothing)
{
    connectRealtime();
    flush();
    EXPECT_TRUE(batches().isEmpty()) << "the first connection fetches nothing extra";
    controller->ensure({other->id, QStringLiteral("ghost")});
    flush();
    ASSERT_EQ(batches().size(), 1);

    service.realtime().abortAll();
    ASSERT_TRUE(waitUntil([&] { return rt->status().phase != RealtimePhase::connected; }, 5000));
    // The retry waits on the test clock, so the loop moves it second by second and lets the
    // sockets work in between. It adds at most 40 s, less than the 45 s of freshness, and ensure()
    // is not called again: the second batch is the reconnect's doing.
    for (int i = 0; i < 40 && rt->status().phase != RealtimePhase::connected; ++i) {
        clock.advance(1'000);
        settle(30);
    }
    ASSERT_EQ(rt->status().phase, RealtimePhase::connected);
    flush();
    ASSERT_EQ(batches().size(), 2);
    QStringList again = batchIds(batches().last());
    // Both lists are sorted, so the test does not depend on the order in which known users are
    // asked again.
    again.sort();
    QStringList expected{other->id, QStringLiteral("ghost")};
    expected.sort();
    EXPECT_EQ(again, expected);
}

TEST(PresenceLabel, TextsByAgeAndDate)
{
    // The dates in the labels depend on the local zone, so it is fixed: the moment below is 04:00
    // UTC and 12:00 here.
    ScopedTimeZone zone("Asia/Shanghai");
    using namespace std::chrono;
    // 2027-06-15 12:00 local.
    const Instant now = at(Clock::TimePoint(seconds(1'813'032'000)));
    // A user who is offline, not hidden and was last seen that long ago. A negative span gives a
    // time ahead of now, as when two clocks disagree.
    const auto seen = [&](auto ago) { return UserPresence{QStringLiteral("u"), false, false, now - ago}; };
    struct Case {
        std::optional<UserPresence> presence;
        std::optional<QString> label;
    };
    // Ages are rounded down: 6 days and 23 hours still read as 6 days. From exactly 7 days on the
    // label is a date, here 8 June, and 400 days back falls in 2026, so the year is added. A time
    // 30 s ahead counts as under a minute instead of giving a negative age.
    const std::vector<Case> cases{
        {std::nullopt, std::nullopt},
        {UserPresence{QStringLiteral("u"), true, true, std::nullopt}, std::nullopt},
        {UserPresence{QStringLiteral("u"), true, false, std::nullopt}, QStringLiteral("在线")},
        {UserPresence{QStringLiteral("u"), false, false, std::nullopt}, std::nullopt},
        {seen(seconds(59)), QStringLiteral("最近上线 1 分钟内")},
        {seen(-seconds(30)), QStringLiteral("最近上线 1 分钟内")},
        {seen(minutes(5)), QStringLiteral("最近上线 5 分钟前")},
        {seen(minutes(60)), QStringLiteral("最近上线 1 小时前")},
        {seen(hours(6 * 24 + 23)), QStringLiteral("最近上线 6 天前")},
        {seen(hours(7 * 24)), QStringLiteral("最近上线 6月8日")},
        {seen(hours(400 * 24)), QStringLiteral("最近上线 2026年5月11日")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(presenceLabel(c.presence, now), c.label) << (c.label ? c.label->toStdString() : "none");
}

TEST_F(PresenceTest, ALabelFollowsItsUserTheClientAndTheMinuteClock)
{
    // The minute clock is one object for the whole process, so the test sets its foreground state
    // itself and does not rely on what ran before.
    auto &minute = PresenceMinuteClock::instance();
    minute.setForeground(true);
    fakeSmallFeatures(service).setPresence(other->id, {false, false, clock.now() - std::chrono::minutes(5)});
    PresenceEntry entry;
    entry.setController(controller);
    // Giving the entry a user is enough to ask for that user; the test never calls ensure()
    // itself.
    entry.setUserId(other->id);
    flush();
    EXPECT_TRUE(entry.labelShown());
    EXPECT_EQ(entry.labelText(), u"最近上线 5 分钟前");
    EXPECT_FALSE(entry.dotShown());
    EXPECT_TRUE(entry.listensToClock());

    // The stored time has not changed and nothing new is fetched: the text is worked out again
    // from the same last-seen time, now a minute older.
    clock.advance(PresenceMinuteClock::periodMs);
    EXPECT_EQ(entry.labelText(), u"最近上线 6 分钟前") << "the tick advances the line";

    minute.setForeground(false);
    EXPECT_FALSE(minute.running()) << "no clock in the background";
    // Two periods pass unseen and the text stays at 6; on return it goes straight to 8, without
    // waiting for the next tick.
    clock.advance(2 * PresenceMinuteClock::periodMs);
    EXPECT_EQ(entry.labelText(), u"最近上线 6 分钟前");
    minute.setForeground(true);
    EXPECT_EQ(entry.labelText(), u"最近上线 8 分钟前") << "returning refreshes at once";

    // Offline: a last-seen line stays; an online user's line and dot go.
    AppConnectivity::sync(false);
    EXPECT_TRUE(entry.labelShown());
    EXPECT_FALSE(entry.labelOnline());
    // The stored entry is updated even while offline; what changes is whether it is shown. So when
    // the connection returns, label and dot appear from this same value, with no request.
    controller->applyPush(other->id, true, false, std::nullopt);
    EXPECT_FALSE(entry.labelShown());
    EXPECT_FALSE(entry.dotShown());
    EXPECT_FALSE(entry.listensToClock()) << "an online user needs no clock";
    AppConnectivity::sync(true);
    EXPECT_TRUE(entry.labelShown());
    EXPECT_TRUE(entry.labelOnline());
    EXPECT_TRUE(entry.dotShown());
    // The clock is still in the foreground, so it is the lack of listeners that stops it.
    EXPECT_EQ(minute.listenerCount(), 0);
    EXPECT_FALSE(minute.running());
}

TEST_F(PresenceTest, AnEntryForAnotherUserAsksForThatUserAndDropsTheOld)
{
    PresenceEntry entry;
    entry.setController(controller);
    entry.setUserId(other->id);
    flush();
    ASSERT_TRUE(entry.dotShown());
    FakeAccount &zhou = service.accounts().createAccount(QStringLiteral("zhou@example.cn"),
                                                         QStringLiteral("password-1"), QStringLiteral("周"));
    fakeSmallFeatures(service).setPresence(zhou.id, {false, false, clock.now() - std::chrono::hours(2)});
    entry.setUserId(zhou.id);
    flush();
    ASSERT_EQ(batches().size(), 2);
    // The new user is asked for alone; the former one is no longer part of the request.
    EXPECT_EQ(batchIds(batches().last()), QStringList{zhou.id});
    EXPECT_EQ(entry.labelText(), u"最近上线 2 小时前");
    // The controller still takes the change for the former user, so the entry has to tell whose
    // change it is.
    controller->applyPush(other->id, false, false, std::nullopt);
    EXPECT_EQ(entry.labelText(), u"最近上线 2 小时前") << "the former user's changes do not reach it";

    PresenceEntry empty;
    empty.setController(controller);
    flush();
    EXPECT_EQ(batches().size(), 2) << "no user id, no request";
    EXPECT_FALSE(empty.dotShown());
}

} // namespace orvane::test
