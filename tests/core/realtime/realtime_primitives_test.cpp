/*
 * Checks the parts of the realtime channel that need no socket: back-off delays, the bounded
 * memory of event ids, comparison of decimal cursors, status labels and listener streams. The
 * tests build their own objects and share nothing, so they can run in any order. Inside a test the
 * order of calls matters, because the back-off, the deduplicator and the stream carry state from
 * one call to the next.
 */
#include "core/realtime/event_stream.h"
#include "core/realtime/realtime_status.h"
#include "core/realtime/reconnect_backoff.h"

#include <QSet>
#include <deque>
#include <gtest/gtest.h>
#include <random>

namespace orvane::test {
namespace {

TEST(ReconnectBackoff, DelaysDoubleToTheCeilingWithJitterAndResetStartsOver)
{
    // The base doubles from 1000 to 16000; the next doubling would be 32000, so the ceiling of
    // 30000 takes over. Jitter is added after the ceiling, so a capped delay may still reach
    // 30250.
    const qint64 floors[] = {1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000, 30000};
    for (std::uint_fast32_t seed : {1u, 7u, 12345u, 99999u}) {
        ReconnectBackoff backoff(seed);
        for (qint64 floor : floors) {
            const qint64 d = backoff.nextDelay();
            EXPECT_GE(d, floor);
            EXPECT_LE(d, floor + 250);
        }
        EXPECT_EQ(backoff.attempt(), 9);
        backoff.reset();
        EXPECT_EQ(backoff.attempt(), 0);
        const qint64 d = backoff.nextDelay();
        EXPECT_GE(d, 1000);
        EXPECT_LE(d, 1250);
    }
}

TEST(ReconnectBackoff, JitterCoversItsWholeRange)
{
    ReconnectBackoff backoff(42);
    // The start value for the minimum lies far above a possible jitter, so the first sample
    // replaces it.
    qint64 lowest = 1 << 30, highest = 0;
    for (int i = 0; i < 5000; ++i) {
        // Without the reset the base would double, and subtracting 1000 would no longer leave the
        // jitter alone.
        backoff.reset();
        const qint64 d = backoff.nextDelay() - 1000;
        lowest = std::min(lowest, d);
        highest = std::max(highest, d);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 250);
}

TEST(EventDeduplicator, RemembersTheLast2000DistinctIds)
{
    EventDeduplicator d;
    EXPECT_FALSE(d.isDuplicate("a"));
    EXPECT_TRUE(d.isDuplicate("a"));
    // "a" and the numbers 0 to 1998 make exactly 2000 ids, so the memory is full but nothing has
    // been forgotten yet.
    for (int i = 0; i < 1999; ++i)
        EXPECT_FALSE(d.isDuplicate(QString::number(i)));
    // A hit does not renew an id: "a" keeps its place by first arrival and is the next to go.
    EXPECT_TRUE(d.isDuplicate("a"));  // still among the last 2000
    EXPECT_FALSE(d.isDuplicate("x")); // the 2001st: "a" is forgotten
    EXPECT_EQ(d.size(), 2000);
    // Taking "a" in again pushes out "0", by now the oldest, so "1998" must still be known below.
    EXPECT_FALSE(d.isDuplicate("a"));
    EXPECT_TRUE(d.isDuplicate("1998"));
}

TEST(EventDeduplicator, TellsIdsApartAsTextsWhateverTheirForm)
{
    EventDeduplicator d;
    // "7", "007" and "+7" are equal as numbers but different ids. 18446744073709551615 is the
    // largest unsigned 64-bit value and the one after it no longer fits, so neither may be
    // confused with another id.
    for (const char *id : {"7", "007", "+7", "-7", "7.0", "", "abc", "18446744073709551615", "99999999999999999999"})
        EXPECT_FALSE(d.isDuplicate(QString::fromLatin1(id))) << id;
    for (const char *id : {"7", "007", "+7", "-7", "7.0", "", "abc", "18446744073709551615", "99999999999999999999"})
        EXPECT_TRUE(d.isDuplicate(QString::fromLatin1(id))) << id;
}

// Against a plain model, with ids that collide in the table and a churn far
// beyond the capacity, so that forgetting (and the table's deletions) is exercised.
TEST(EventDeduplicator, MatchesAPlainModelUnderChurn)
{
    EventDeduplicator d;
    // The set answers whether an id is known and the deque keeps the order of arrival; both must
    // hold the same ids.
    QSet<QString> seen;
    std::deque<QString> order;
    std::mt19937 rng(5);
    for (int i = 0; i < 60000; ++i) {
        // 6000 possible values against a capacity of 2000 make ids return both while remembered
        // and after being forgotten.
        const quint64 r = rng() % 6000;
        QString id;
        switch (rng() % 10) {
        case 0:
            id = QStringLiteral("t-") + QString::number(r % 300); // not a number
            break;
        case 1:
            id = QString::number(r * 4096); // same home slot, many times over
            break;
        default:
            id = QString::number(r);
        }
        // Looked up before the insertion below, which would make each id look like a duplicate.
        bool expected = seen.contains(id);
        if (!expected) {
            seen.insert(id);
            order.push_back(id);
            if (order.size() > 2000) {
                seen.remove(order.front());
                order.pop_front();
            }
        }
        // Stops at the first mismatch, since model and deduplicator would drift apart from there.
        ASSERT_EQ(d.isDuplicate(id), expected) << "step " << i << " id " << id.toStdString();
    }
    EXPECT_EQ(d.size(), 2000);
}

TEST(ResumeCursor, DecimalIntegersOfAnyLengthCompareNumerically)
{
    struct Case {
        const char *a;
        const char *b;
        int sign;
    };
    const Case cases[] = {
        {"100", "99", 1},
        {"98", "100", -1},
        {"5", "5", 0},
        {"007", "7", 0},
        {"123456789012345678901234567890", "9223372036854775807", 1},
        {"123456789012345678901234567890", "123456789012345678901234567891", -1},
        {"-5", "3", -1},
        {"-5", "-50", 1},
        {"-0", "0", 0},
        {"+12", "11", 1},
    };
    for (const Case &c : cases) {
        const int r = resume_cursor::compare(QString::fromLatin1(c.a), QString::fromLatin1(c.b));
        // Reduces the result to -1, 0 or 1, so compare is held to its sign and not to a magnitude.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
        const int back = resume_cursor::compare(QString::fromLatin1(c.b), QString::fromLatin1(c.a));
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
    }
    for (const char *ok : {"0", "42", "-1", "+7", "000123", "99999999999999999999999999999999"})
        EXPECT_TRUE(resume_cursor::isDecimalInteger(QString::fromLatin1(ok))) << ok;
    // The Arabic-Indic digits count as digits in Unicode but not here; they are also why this list
    // is read as UTF-8.
    for (const char *bad : {"", "-", "+", "1.0", "1e3", " 1", "1 ", "abc", "0x10", "١٢", "--1"})
        EXPECT_FALSE(resume_cursor::isDecimalInteger(QString::fromUtf8(bad))) << bad;
}

TEST(RealtimeStatus, Labels)
{
    using P = RealtimePhase;
    EXPECT_EQ((RealtimeStatus{P::idle}).label(), "未连接");
    EXPECT_EQ((RealtimeStatus{P::connecting}).label(), "连接中");
    EXPECT_EQ((RealtimeStatus{P::connected}).label(), "已同步");
    EXPECT_EQ((RealtimeStatus{P::reconnecting, 0}).label(), "重连中");
    EXPECT_EQ((RealtimeStatus{P::reconnecting, 1}).label(), "重连中 #1");
    EXPECT_EQ((RealtimeStatus{P::reconnecting, 12}).label(), "重连中 #12");
    EXPECT_EQ((RealtimeStatus{P::closed}).label(), "已断开");
}

TEST(EventStream, ListenersMayCancelAndSubscribeWhileBeingTold)
{
    EventStream<int> stream;
    std::vector<std::string> log;
    // Both handles are declared before the first listener because its callback captures them by
    // reference.
    EventSubscription second;
    EventSubscription late;
    EventSubscription first = stream.listen([&](const int &v) {
        log.push_back("first " + std::to_string(v));
        second.cancel(); // a later listener goes before its turn
        if (!late.isActive())
            late = stream.listen([&](const int &w) { log.push_back("late " + std::to_string(w)); });
    });
    second = stream.listen([&](const int &v) { log.push_back("second " + std::to_string(v)); });
    // While 1 is delivered, "second" is cancelled before its turn and "late" joins too late to
    // hear it; 2 then reaches "first" and "late".
    stream.add(1);
    stream.add(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first 1", "first 2", "late 2"}));
}

TEST(EventStream, CloseEndsEachListenerOnceAndLaterListenersAtOnce)
{
    int ended = 0;
    int values = 0;
    EventSubscription kept;
    {
        EventStream<int> stream;
        kept = stream.listen([&](const int &) { ++values; }, [&] { ++ended; });
        stream.close();
        stream.close();
        stream.add(3);
        EXPECT_EQ(ended, 1);
        // Listening to a closed stream calls the end callback inside listen, which raises the
        // count from 1 to 2.
        EventSubscription after = stream.listen([&](const int &) { ++values; }, [&] { ++ended; });
        EXPECT_EQ(ended, 2);
    }
    kept.cancel(); // the stream is gone: nothing happens
    EXPECT_EQ(values, 0);
}

TEST(EventStream, AListenerMayDestroyTheStreamItListensTo)
{
    auto stream = std::make_unique<EventStream<int>>();
    int seen = 0;
    EventSubscription a = stream->listen([&](const int &) {
        ++seen;
        // Destroys the stream while its add is still running, so add must not go on to the second
        // listener; seen stays at 1.
        stream.reset();
    });
    EventSubscription b = stream->listen([&](const int &) { ++seen; });
    stream->add(1);
    EXPECT_EQ(seen, 1);
}

} // namespace
} // namespace orvane::test
