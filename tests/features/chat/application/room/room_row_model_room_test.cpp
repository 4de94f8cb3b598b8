// The room list over a real room: the model stays consistent (checked by
// QAbstractItemModelTester) while messages arrive, are sent, confirmed and
// recalled, and a sent message keeps its row from pending to confirmed; at
// every step it shows what a list built afresh over the room shows.
#include "../room_fixture.h"
#include "features/chat/application/room/room_row_model.h"

#include <QAbstractItemModelTester>
#include <QMetaProperty>

namespace orvane::test {
namespace {

class RoomRowModelRoomTest : public RoomTest {};

// What a list built afresh over the room shows, row by row, and where the
// followed list shows something else (entrances aside: a new list plays none).
QString differenceFromAFreshList(const chat::ChatRoomRowModel &followed, chat::ChatRoomController *room,
                                 const QString &me)
{
    chat::ChatRoomRowModel fresh(room);
    fresh.setMyUserId(me);
    if (fresh.rowCount() != followed.rowCount())
        return QStringLiteral("%1 rows against %2").arg(followed.rowCount()).arg(fresh.rowCount());
    const QMetaObject &meta = chat::ChatMessageRowData::staticMetaObject;
    for (int i = 0; i < fresh.rowCount(); ++i) {
        const chat::ChatMessageRowData a = followed.rowAt(i), b = fresh.rowAt(i);
        for (int p = meta.propertyOffset(); p < meta.propertyCount(); ++p) {
            const QByteArray name = meta.property(p).name();
            if (name == "fresh" || name == "grows")
                continue;
            if (meta.property(p).readOnGadget(&a) != meta.property(p).readOnGadget(&b))
                return QStringLiteral("row %1: %2").arg(i).arg(QString::fromLatin1(name));
        }
    }
    return {};
}

TEST_F(RoomRowModelRoomTest, KeysStayFromPendingToConfirmedWhileTheRoomChanges)
{
    seedMessages(3);
    connectRealtime();
    auto *room = openRoom();
    ChatRoomRowModel model(room);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setMyUserId(owner->id);
    ASSERT_TRUE(waitUntil([&] { return model.rowKeys().size() == 3; }));

    // Someone else writes: one row more at the newest end.
    chat().postAs(hall, member->id, QStringLiteral("来了"));
    ASSERT_TRUE(waitUntil([&] { return model.rowKeys().size() == 4; }));
    EXPECT_EQ(model.rowAt(0).text, QStringLiteral("来了"));
    EXPECT_FALSE(model.rowAt(0).mine);
    EXPECT_EQ(differenceFromAFreshList(model, room, owner->id), QString());

    // I send: the pending row's key is the confirmed row's key.
    auto sending = room->sendText(QStringLiteral("我的"), me, {});
    ASSERT_EQ(model.rowKeys().size(), 5);
    const QString key = model.keyAt(0);
    EXPECT_TRUE(model.rowAt(0).pending);
    EXPECT_TRUE(model.rowAt(0).mine);
    EXPECT_FALSE(model.rowAt(0).swipeEnabled) << "a pending row cannot be quoted yet";
    EXPECT_EQ(differenceFromAFreshList(model, room, owner->id), QString());
    run(std::move(sending));
    settle(100);
    ASSERT_TRUE(waitUntil([&] { return !model.rowAt(0).pending; }));
    EXPECT_EQ(model.keyAt(0), key);
    EXPECT_EQ(model.rowKeys().size(), 5);
    EXPECT_TRUE(model.rowAt(0).swipeEnabled);
    EXPECT_EQ(differenceFromAFreshList(model, room, owner->id), QString());

    // A recall turns the row into its line, in place.
    FakeConversation &c = hallConversation();
    const QString recalledId = model.rowAt(1).messageId;
    chat().recall(c, *c.message(recalledId), member->id);
    ASSERT_TRUE(waitUntil([&] { return model.rowAt(1).shape == ChatRowKinds::Shape::Recalled; }));
    EXPECT_EQ(model.rowAt(1).lineText, QStringLiteral("成员 撤回了一条消息"));
    EXPECT_EQ(model.keyAt(0), key);
    EXPECT_EQ(differenceFromAFreshList(model, room, owner->id), QString());
    closeRooms();
}

// Far history let go is one removal at the list's oldest end: the rows kept
// stay as they were (no reset, nothing moved), and the list is the one built
// afresh over the room, with the history end's spinner back.
TEST_F(RoomRowModelRoomTest, FarHistoryGoesInOneRemovalAtTheOldestEnd)
{
    for (int i = 0; i < 700; ++i) {
        FakeChatDraft d;
        d.body = boost::json::object{{"text", QStringLiteral("第 %1 条").arg(i).toStdString()}};
        chat().append(hallConversation(), i % 4 == 0 ? owner->id : member->id, d, false);
    }
    auto *room = openRoom();
    ChatRoomRowModel model(room);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setMyUserId(owner->id);
    ASSERT_TRUE(run(room->revealMessage(hallConversation().messages.front().id)));
    ASSERT_EQ(model.rowCount(), 701);
    const QString newest = model.keyAt(0);
    const QString kept = model.keyAt(199);

    QList<std::pair<int, int>> removed;
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &model, [&](const QModelIndex &, int first, int last) {
        removed.append({first, last});
    });
    int resets = 0, moves = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, &model, [&] { ++resets; });
    QObject::connect(&model, &QAbstractItemModel::rowsMoved, &model, [&] { ++moves; });
    ASSERT_TRUE(room->releaseFarHistory());
    ASSERT_EQ(removed, (QList<std::pair<int, int>>{{200, 699}}));
    EXPECT_EQ(resets + moves, 0);
    ASSERT_EQ(model.rowCount(), 201);
    EXPECT_EQ(model.keyAt(0), newest);
    EXPECT_EQ(model.keyAt(199), kept);
    EXPECT_TRUE(model.rowAt(200).hasMoreBefore);
    EXPECT_EQ(differenceFromAFreshList(model, room, owner->id), QString());

    run(room->loadOlder());
    EXPECT_EQ(model.rowCount(), 241);
    EXPECT_EQ(differenceFromAFreshList(model, room, owner->id), QString());
    closeRooms();
}

} // namespace
} // namespace orvane::test
