// The room list told which rows changed gives what a full comparison gives:
// two lists follow the same room, one patched from the rows' change note and
// one compared in full, and after every step their rows are equal.
#include "features/chat/application/room/room_row_model.h"
#include "features/chat/application/room_rows.h"
#include "room_row_support.h"
#include "support/manual_clock.h"

#include <QAbstractItemModelTester>
#include <QMetaProperty>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

namespace orvane::chat {
namespace {

using namespace std::chrono;
using test::image;
using test::message;
using Rows = BasicRoomRows<ChatMessage>;

// Every property of every row, newest first, with the divider.
QVariantList snapshot(const ChatRoomRowModel &model)
{
    // Reads the rows through the meta object, so a property added to the gadget later is compared
    // without a change here. Starting at propertyOffset leaves out whatever a base gadget would
    // declare.
    QVariantList out;
    for (int i = 0; i < model.rowCount(); ++i) {
        const ChatMessageRowData row = model.rowAt(i);
        QVariantMap values;
        const QMetaObject &meta = ChatMessageRowData::staticMetaObject;
        for (int p = meta.propertyOffset(); p < meta.propertyCount(); ++p)
            values.insert(QString::fromLatin1(meta.property(p).name()), meta.property(p).readOnGadget(&row));
        out.append(values);
    }
    // These values are not maps, which is how firstDifference tells them from the rows. They cover
    // what the model derives for the whole list rather than for one row.
    out.append(QVariantList{model.firstUnreadRow(), model.unreadBelowCount()});
    return out;
}

// Returns an empty string when both snapshots agree, otherwise the first place where they part.
// The size check comes first because the loop indexes b with a's positions.
QString firstDifference(const QVariantList &a, const QVariantList &b)
{
    if (a.size() != b.size())
        return QStringLiteral("%1 rows against %2").arg(a.size()).arg(b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].typeId() != QMetaType::QVariantMap) {
            if (a[i] != b[i])
                return QStringLiteral("the divider");
            continue;
        }
        const QVariantMap x = a[i].toMap(), y = b[i].toMap();
        // Walking the keys of x alone is enough, since both maps are filled from the same meta
        // object and hold the same names.
        for (auto it = x.cbegin(); it != x.cend(); ++it) {
            if (it.value() != y.value(it.key()))
                return QStringLiteral("row %1 (%2): %3").arg(i).arg(x.value("key").toString(), it.key());
        }
    }
    return {};
}

// Two models over one set of rows and one clock, so a difference between them can come only from
// the change note. The members are public because the steps reach them through a RoomRowPatchTest
// reference from inside the test's derived class, where protected access would not compile.
class RoomRowPatchTest : public ::testing::Test {
public:
    RoomRowPatchTest()
    {
        for (ChatRoomRowModel *m : {&patched, &full}) {
            m->setOpenedAt(now());
            m->setMyUserId(QStringLiteral("me"));
        }
    }
    Instant now() const { return test::at(clock.now()); }
    // Both lists follow the rows as they are now; the patched one is told what changed.
    void follow(bool hasMoreBefore = false)
    {
        // The list and the note must describe the same moment, so nothing may change the rows
        // between this line and takeChange. Taking the note also starts the next one, so it is
        // taken once per follow and the full list is synced without it.
        const QList<ChatMessage> all = rows.all();
        const qint64 last = rows.heldSeq();
        patched.syncMessages(test::hall(), all, hasMoreBefore, last, rows.takeChange());
        full.syncMessages(test::hall(), all, hasMoreBefore, last);
    }

    // Declared before the models and the testers, so it is ready when the constructor body asks
    // for now() and outlives them when the fixture is torn down.
    orvane::test::ManualClock clock;
    ChatRoomRowModel patched;
    ChatRoomRowModel full;
    QAbstractItemModelTester patchedTester{&patched, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QAbstractItemModelTester fullTester{&full, QAbstractItemModelTester::FailureReportingMode::Fatal};
    Rows rows;
};

// The id and the pending key are the same text and the seq is 0, as the service has not numbered
// the message yet. Confirming such a row under its own id therefore leaves its key unchanged.
ChatMessage pendingRow(const QString &key, const QString &text, Instant at)
{
    ChatMessage m = message(key, 0, "me", at, ChatMessageKind::text, boost::json::object{{"text", text.toStdString()}});
    m.pendingKey = key;
    return m;
}

TEST_F(RoomRowPatchTest, EveryChangeGivesWhatTheFullComparisonGives)
{
    const Instant t = now() - 2h;
    // 120 messages: two senders in runs, a time gap every 25, an album of three at 40..42.
    std::vector<ChatMessage> history;
    // Senders change every three messages. The integer division i / 25 adds six minutes at each
    // multiple of 25: from 124 to 125 the offset goes from 24 to 30 minutes, so with the usual 20
    // seconds the gap is 6:20, enough for a new time label.
    for (int i = 100; i < 220; ++i) {
        const Instant when = t + seconds(i * 20) + minutes(i / 25 * 6);
        if (i >= 140 && i <= 142)
            history.push_back(image(QStringLiteral("i%1").arg(i), i, "u1", when, "g1"));
        else
            history.push_back(message(QStringLiteral("m%1").arg(i), i, (i / 3) % 2 ? "u1" : "u2", when));
    }
    rows.merge(history);
    patched.setFirstUnreadSeq(205);
    full.setFirstUnreadSeq(205);
    // The first note asks for a full comparison, so both lists start out the same way; patching
    // from bounds is put to the test by the steps below.
    follow(true);
    ASSERT_TRUE(firstDifference(snapshot(patched), snapshot(full)).isEmpty());
    clock.advance(2000); // entrances are on from here

    const auto edited = [](ChatMessage m, const char *text) {
        m.body = boost::json::object{{"text", text}};
        m.editedAt = m.createdAt + 1min;
        return m;
    };
    // Steps build on each other: each one changes the rows the earlier ones left, so moving or
    // dropping one can break a later find. The flag is false for the oldest page alone, so the
    // steps around it cover the change in both directions.
    struct Step {
        const char *name;
        std::function<void(RoomRowPatchTest &)> change;
        bool hasMoreBefore = true;
    };
    const Step steps[] = {
        {"append another sender's message",
         [](RoomRowPatchTest &s) { s.rows.mergeOne(message("n1", 220, "u2", s.now())); }},
        {"append one that groups with it",
         [](RoomRowPatchTest &s) { s.rows.mergeOne(message("n2", 221, "u2", s.now())); }},
        {"edit a message in the middle",
         [&](RoomRowPatchTest &s) { s.rows.replaceConfirmed(edited(*s.rows.find("m170"), "改过的")); }},
        {"react to one",
         [](RoomRowPatchTest &s) {
             s.rows.updateConfirmed("m171", [](ChatMessage &m) {
                 m = m.toggledReaction(*ChatReaction::parse(QStringLiteral("e:fire")), QStringLiteral("me"));
             });
         }},
        {"recall one inside a group",
         [](RoomRowPatchTest &s) {
             ChatMessage m = *s.rows.find("m160");
             m.recalled = true;
             s.rows.replaceConfirmed(m);
         }},
        {"a pending row of mine", [](RoomRowPatchTest &s) { s.rows.appendPending(pendingRow("p1", "hi", s.now())); }},
        {"another message arrives before it",
         [](RoomRowPatchTest &s) { s.rows.mergeOne(message("n3", 222, "u1", s.now())); }},
        {"the pending row fails",
         [](RoomRowPatchTest &s) {
             ChatMessage m = *s.rows.findPending("p1");
             m.failed = true;
             s.rows.replacePending(m);
         }},
        {"the pending row is confirmed under its own key",
         [](RoomRowPatchTest &s) {
             // The copy keeps the id p1 and gains a seq, so the row both lists already showed as
             // pending turns into a confirmed one in place.
             ChatMessage m = *s.rows.findPending("p1");
             m.pendingKey.reset();
             m.failed = false;
             m.seq = 223;
             s.rows.confirmPending("p1", m);
         }},
        {"a pending row confirmed as another id",
         [](RoomRowPatchTest &s) {
             // Appended and confirmed within one step, so neither list ever sees p2 pending; the
             // note has to cover both changes at once.
             s.rows.appendPending(pendingRow("p2", "again", s.now()));
             ChatMessage m = message("n4", 224, "me", s.now());
             s.rows.confirmPending("p2", m);
         }},
        {"a page of older history",
         [](RoomRowPatchTest &s) {
             std::vector<ChatMessage> older;
             for (int i = 80; i < 100; ++i)
                 older.push_back(message(QStringLiteral("o%1").arg(i), i, "u2", s.now() - 3h + seconds(i)));
             s.rows.merge(older);
         }},
        {"the oldest page: the divider's rule for the oldest row changes",
         [](RoomRowPatchTest &s) { s.rows.merge({message("o79", 79, "u2", s.now() - 3h + seconds(79))}); }, false},
        {"the album grows by one",
         [](RoomRowPatchTest &s) { s.rows.mergeOne(image("i143", 143, "u1", s.now() - 2h + seconds(2860), "g1")); }},
        {"an album starts at the newest end",
         [](RoomRowPatchTest &s) {
             s.rows.mergeOne(image("a1", 225, "u1", s.now(), "g2"));
             s.rows.mergeOne(image("a2", 226, "u1", s.now(), "g2"));
         }},
        {"and grows there", [](RoomRowPatchTest &s) { s.rows.mergeOne(image("a3", 227, "u1", s.now(), "g2")); }},
        {"an album image is recalled",
         [](RoomRowPatchTest &s) {
             // The recalled image sat between a1 and a3, so the album of three falls apart into
             // single images. One changed message thus alters rows on both sides of it.
             ChatMessage m = *s.rows.find("a2");
             m.recalled = true;
             s.rows.replaceConfirmed(m);
         }},
        {"a missing message fills a hole in the middle",
         [](RoomRowPatchTest &s) {
             // The hole is made and filled before the lists look. The old message was u2's, like
             // 181 and 182 after it; the new one is u1's, like 179 before it, so the sender groups
             // on both sides shift. 3600 seconds and 42 minutes are the offsets the history loop
             // gives for 180.
             s.rows.removeConfirmed("m180");
             s.rows.mergeOne(message("m180b", 180, "u1", s.now() - 2h + seconds(3600) + minutes(42)));
         }},
        {"one is hidden", [](RoomRowPatchTest &s) { s.rows.removeConfirmed("m200"); }},
        {"the divider's message is hidden", [](RoomRowPatchTest &s) { s.rows.removeConfirmed("m205"); }},
        {"the seq jumps: link previews leave the older rows",
         [](RoomRowPatchTest &s) { s.rows.mergeOne(message("j1", 300, "u2", s.now())); }},
        {"history is cleared up to a seq", [](RoomRowPatchTest &s) { s.rows.dropConfirmedUpTo(150); }},
        {"nothing changed", [](RoomRowPatchTest &) {}},
    };
    int patchedRows = 0;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.change(*this);
        // Created after the change and before follow, so it counts the resets of this sync. A
        // reset would also end with equal rows, so the comparison alone could not tell it from a
        // patch.
        QSignalSpy reset(&patched, &QAbstractItemModel::modelReset);
        follow(step.hasMoreBefore);
        const QString difference = firstDifference(snapshot(patched), snapshot(full));
        EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
        EXPECT_EQ(reset.count(), 0);
        patchedRows = patched.rowCount();
        // Entrances end for both alike.
        clock.advance(300);
        // 300 ms is shorter than the 700 ms a row stays fresh, so a new row is still in its
        // entrance while the next steps patch the list around it.
        const QString later = firstDifference(snapshot(patched), snapshot(full));
        EXPECT_TRUE(later.isEmpty()) << "after 300 ms: " << later.toStdString();
    }
    // Guards against comparing two nearly empty lists: after the clearing up to 150, most rows
    // with seq 151 to 219 must still be there.
    EXPECT_GT(patchedRows, 50);
    clock.advance(1000);
    EXPECT_TRUE(firstDifference(snapshot(patched), snapshot(full)).isEmpty());
}

// The note's bounds are what a patch trusts: each kind of change keeps the
// rows outside them as they were.
TEST(RoomRowsChange, KeptEndsBoundEveryChangeSinceTheLastLook)
{
    const Instant t = test::at(std::chrono::system_clock::now());
    Rows rows;
    std::vector<ChatMessage> ten;
    // Seqs go up in tens, which leaves room for the later cases to put 5, 35, 55 and 75 between
    // them.
    for (int i = 1; i <= 10; ++i)
        ten.push_back(message(QStringLiteral("m%1").arg(i), i * 10, "u1", t));
    rows.merge(ten);
    EXPECT_TRUE(rows.takeChange().whole) << "a new list is compared in full";

    // The head counts untouched rows from the oldest end and the tail from the newest. Cases run
    // in order on the same rows, so the numbers follow the growing list: after the older message
    // there are 12 rows, and replacing m5 at index 5 keeps 5 before it and 6 after.
    struct Case {
        const char *name;
        std::function<void()> change;
        int head, tail;
    };
    const Case cases[] = {
        {"nothing", [] {}, 10, 10},
        {"one appended", [&] { rows.mergeOne(message("m11", 110, "u1", t)); }, 10, 0},
        {"one older", [&] { rows.mergeOne(message("m0", 5, "u1", t)); }, 0, 11},
        {"one replaced in place", [&] { rows.replaceConfirmed(message("m5", 50, "u1", t)); }, 5, 6},
        {"one between", [&] { rows.mergeOne(message("m5b", 55, "u1", t)); }, 6, 6},
        {"a pending row", [&] { rows.appendPending(pendingRow("p", "x", t)); }, 13, 0},
        {"a message before the pending row", [&] { rows.mergeOne(message("m12", 120, "u1", t)); }, 13, 1},
        {"the pending row confirmed", [&] { rows.confirmPending("p", message("m13", 130, "u1", t)); }, 14, 0},
        {"two apart: everything between",
         [&] {
             // Removing m2 leaves 14 rows with m0 and m1 untouched at the head, and m12 has only
             // m13 after it. One note holds a single span, so the rows between the two changes
             // count as changed too.
             rows.removeConfirmed("m2");
             rows.updateConfirmed("m12", [](ChatMessage &m) { m.failed = false; });
         },
         2, 1},
        {"a page merged around the middle",
         [&] {
             rows.merge({message("m3b", 35, "u1", t), message("m7b", 75, "u1", t)});
         },
         3, 6},
        {"cleared up to a seq", [&] { rows.dropConfirmedUpTo(40); }, 0, 11},
    };
    // The limit itself is included in the last case: 5, 10, 30, 35 and 40 go, and 11 of the 16
    // rows remain as the tail.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // Taking the note in every round makes the next case start from clean bounds; otherwise
        // its span would also include the earlier changes.
        const RoomRowsChange change = rows.takeChange();
        EXPECT_FALSE(change.whole);
        EXPECT_EQ(change.keptHead, c.head);
        EXPECT_EQ(change.keptTail, c.tail);
    }
    // Emptying the list gives no bounds to trust, so the note asks for a full comparison again, as
    // it did for the new list.
    rows.clear();
    EXPECT_TRUE(rows.takeChange().whole);
}

} // namespace
} // namespace orvane::chat
