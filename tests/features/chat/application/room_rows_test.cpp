/*
 * Tests the room's row container with a small message type in place of the real one. One test
 * applies random merges and removals to the container and to a plain map, and compares the two
 * after each step. The others use fixed rows to pin down what random edits do not reach: pending
 * rows behind the confirmed ones, confirming, clearing up to a seq, and repeated ids within a
 * page.
 */
#include "features/chat/application/room_rows.h"

#include <QString>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <vector>

namespace orvane::chat {
namespace {

// Carries the id, seq and pending key of a row, plus a text that tells two copies of the same id
// apart.
struct Msg {
    QString id;
    qint64 seq = 0;
    std::optional<QString> pendingKey;
    QString text;
};

using Rows = BasicRoomRows<Msg>;

// The id follows from the seq, so confirmed(4) is "m4", and a second call with the same seq gives
// another copy of the same message.
Msg confirmed(qint64 seq, QString text = {})
{
    return {QStringLiteral("m%1").arg(seq), seq, std::nullopt, text};
}
// The seq of 0 would sort such a row first, so the tests also show that pending rows are not
// placed by seq.
Msg pendingRow(const char *key)
{
    return {QString::fromLatin1(key), 0, QString::fromLatin1(key), {}};
}

std::vector<QString> ids(const Rows &rows)
{
    std::vector<QString> out;
    rows.forEach([&](const Msg &m) { out.push_back(m.id); });
    return out;
}

// Held rows against the obvious reference (a map by id, sorted by seq), over
// random pages, single events, repeats, seq moves and removals.
TEST(RoomRows, MatchesMapAndSortOverRandomEdits)
{
    // The fixed seed gives the same edits in each run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        Rows rows;
        std::map<QString, Msg> reference;
        for (int step = 0; step < 60; ++step) {
            // Of ten values, 0 to 5 merge a page, 6 and 7 merge one row, and 8 and 9 remove one.
            const int action = int(rng() % 10);
            if (action < 6) {
                std::vector<Msg> page;
                const int n = 1 + int(rng() % 12);
                const qint64 base = qint64(rng() % 200);
                for (int i = 0; i < n; ++i) {
                    const qint64 seq = base + qint64(rng() % 30);
                    // Mostly the id of its seq; sometimes an id that moved.
                    Msg m = confirmed(seq, QStringLiteral("r%1s%2").arg(round).arg(step));
                    // One row in eight takes an unrelated id, say m17 at seq 120. An id held
                    // elsewhere thus moves to a new seq, and two ids can share one seq.
                    if (rng() % 8 == 0)
                        m.id = QStringLiteral("m%1").arg(qint64(rng() % 200));
                    page.push_back(m);
                }
                // Half the pages are sorted and the rest stay in random order. The sort must come
                // before the reference is filled: it may swap rows of equal seq, and both sides
                // have to see the same copy last.
                if (rng() % 2)
                    std::sort(page.begin(), page.end(), [](const Msg &a, const Msg &b) { return a.seq < b.seq; });
                for (const Msg &m : page)
                    reference[m.id] = m;
                rows.merge(page);
            } else if (action < 8) {
                const Msg m = confirmed(qint64(rng() % 230), QStringLiteral("one"));
                reference[m.id] = m;
                rows.mergeOne(m);
            } else {
                const QString id = QStringLiteral("m%1").arg(qint64(rng() % 230));
                EXPECT_EQ(rows.removeConfirmed(id), reference.erase(id) == 1);
            }
            std::vector<Msg> expected;
            for (const auto &[id, m] : reference)
                expected.push_back(m);
            std::stable_sort(expected.begin(), expected.end(),
                             [](const Msg &a, const Msg &b) { return a.seq < b.seq; });
            ASSERT_EQ(rows.confirmed().size(), expected.size());
            std::set<QString> seen;
            // Rows of equal seq may stand in either order, so the rows are not compared by
            // position. Equal sizes, no id twice and a reference entry for each id prove the same
            // set, and the seq check proves the order.
            for (size_t i = 0; i < expected.size(); ++i) {
                const Msg &got = rows.confirmed()[i];
                ASSERT_TRUE(seen.insert(got.id).second) << "id twice: " << got.id.toStdString();
                if (i > 0) {
                    ASSERT_LE(rows.confirmed()[i - 1].seq, got.seq);
                }
                const Msg &want = reference.at(got.id);
                ASSERT_EQ(got.seq, want.seq);
                ASSERT_EQ(got.text, want.text);
                ASSERT_NE(rows.findConfirmed(got.id), nullptr);
            }
        }
    }
}

TEST(RoomRows, PendingRowsFollowConfirmedInTheirOrderAndMergesLeaveThem)
{
    Rows rows;
    rows.appendPending(pendingRow("pending-b"));
    rows.appendPending(pendingRow("pending-a"));
    EXPECT_FALSE(rows.appendPending(pendingRow("pending-a"))); // one row per key
    rows.merge({confirmed(5), confirmed(3)});
    rows.mergeOne(confirmed(4));
    EXPECT_EQ(ids(rows), (std::vector<QString>{"m3", "m4", "m5", "pending-b", "pending-a"}));
    // The highest confirmed seq; the pending rows do not affect it.
    EXPECT_EQ(rows.heldSeq(), 5);
    EXPECT_EQ(rows.oldestConfirmed()->id, "m3");

    // The pending row leaves its place and the message joins the confirmed ones by seq, so m6
    // lands ahead of pending-a.
    rows.confirmPending("pending-b", confirmed(6));
    EXPECT_EQ(ids(rows), (std::vector<QString>{"m3", "m4", "m5", "m6", "pending-a"}));

    // The bound is inclusive: m3 and m4 go, m5 stays. The lookup by id has to forget them as well,
    // or m4 would still be found.
    rows.dropConfirmedUpTo(4);
    EXPECT_EQ(ids(rows), (std::vector<QString>{"m5", "m6", "pending-a"}));
    EXPECT_EQ(rows.findConfirmed("m4"), nullptr);
    rows.mergeOne(confirmed(4)); // an id dropped earlier can come back
    EXPECT_EQ(ids(rows), (std::vector<QString>{"m4", "m5", "m6", "pending-a"}));
}

// The two copies of m2 stand on either side of m1, so the page has to be reordered, and the copy
// later in the page must still win over the earlier one of equal seq.
TEST(RoomRows, TheLastCopyOfAnIdInOnePageWins)
{
    Rows rows;
    rows.merge({confirmed(2, "old"), confirmed(1), confirmed(2, "new")});
    ASSERT_EQ(rows.confirmed().size(), 2u);
    EXPECT_EQ(rows.findConfirmed("m2")->text, "new");
}

} // namespace
} // namespace orvane::chat
