#include "room_fixture.h"

#include <utility>

namespace orvane::test {
namespace {

class RoomHistoryTest : public RoomTest {
protected:
    int pageRequests() const { return service.requestCount(QStringLiteral("/conversations/{id}/messages"), "GET"); }
    QString idAtSeq(qint64 seq)
    {
        for (const FakeChatMessage &m : hallConversation().messages) {
            if (m.seq == seq)
                return m.id;
        }
        return QString();
    }
    void expectSeqs(ChatRoomController *room, qint64 from, qint64 to)
    {
        qint64 expect = from;
        for (const ChatMessage &m : room->current().rows->confirmed())
            EXPECT_EQ(m.seq, expect++);
        EXPECT_EQ(expect, to + 1);
    }
};

// Older pages merge below the held rows in seq order, one page at a time,
// until the start of history clears hasMoreBefore; the page is told of the
// paging flags as they end up.
TEST_F(RoomHistoryTest, OlderPagesMergeInOrderOneAtATimeUpToTheStart)
{
    seedMessages(100);
    connectRealtime();
    auto *room = openRoom();
    ASSERT_EQ(room->current().rows->oldestConfirmed()->seq, 61);
    ASSERT_TRUE(room->hasMoreBefore());
    std::vector<std::pair<bool, bool>> announced; // loadingMore, hasMoreBefore
    QObject::connect(room, &ChatRoomController::pagingChanged, room,
                     [&] { announced.emplace_back(room->loadingMore(), room->hasMoreBefore()); });
    // A refused page is the caller's to show; the room stays as it was.
    service.serverError(500, onRoute("GET", QStringLiteral("/conversations/{id}/messages")));
    EXPECT_EQ(failureOf(room->loadOlder()), QStringLiteral("INTERNAL_ERROR"));
    EXPECT_FALSE(room->loadingMore());
    EXPECT_EQ(announced.back(), std::pair(false, true));
    EXPECT_EQ(room->current().rows->confirmed().size(), 40u);

    const int before = pageRequests();
    auto first = room->loadOlder();
    EXPECT_TRUE(room->loadingMore());
    ASSERT_FALSE(announced.empty());
    EXPECT_EQ(announced.back(), std::pair(true, true));
    auto second = room->loadOlder(); // while the first is under way
    EXPECT_TRUE(second.isReady());
    run(std::move(first));
    EXPECT_EQ(pageRequests(), before + 1);
    EXPECT_FALSE(room->loadingMore());
    EXPECT_TRUE(room->hasMoreBefore());
    EXPECT_EQ(announced.back(), std::pair(false, true));
    EXPECT_EQ(room->current().rows->oldestConfirmed()->seq, 21);

    run(room->loadOlder());
    expectSeqs(room, 1, 100);
    EXPECT_FALSE(room->hasMoreBefore());
    EXPECT_EQ(announced.back(), std::pair(false, false));
    run(room->loadOlder()); // at the start of history
    EXPECT_EQ(pageRequests(), before + 2);
    const auto pages = service.requestsTo(QStringLiteral("/conversations/{id}/messages"), "GET");
    EXPECT_EQ(pages[pages.size() - 2].queryValue("before"), QStringLiteral("61"));
    EXPECT_EQ(pages.back().queryValue("before"), QStringLiteral("21"));
    EXPECT_EQ(pages.back().queryValue("limit"), QStringLiteral("40"));
    expectKeysOneToOne(room);
    EXPECT_EQ(keysOf(room).size(), 100);
}

// A message far above the held rows is reached in pages of 100 before the
// oldest; one that is not there stops at the start of history.
TEST_F(RoomHistoryTest, RevealPagesBackUntilTheMessageOrTheStart)
{
    seedMessages(300);
    auto *room = openRoom();
    ASSERT_EQ(room->current().rows->oldestConfirmed()->seq, 261);
    // A refused page ends a reveal with none, and the next one may start.
    service.serverError(500, onRoute("GET", QStringLiteral("/conversations/{id}/messages")));
    EXPECT_FALSE(run(room->revealMessage(idAtSeq(50))).has_value());
    EXPECT_TRUE(room->hasMoreBefore());
    const int before = pageRequests();
    bool toldNoMore = false;
    QObject::connect(room, &ChatRoomController::pagingChanged, room, [&] { toldNoMore = !room->hasMoreBefore(); });

    auto revealing = room->revealMessage(idAtSeq(50));
    auto other = room->revealMessage(idAtSeq(10)); // one reveal at a time
    ASSERT_TRUE(other.isReady());
    EXPECT_FALSE(run(std::move(other)).has_value());
    const auto found = run(std::move(revealing));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->seq, 50);
    EXPECT_EQ(pageRequests(), before + 3); // 161..260, 61..160, 1..60
    expectSeqs(room, 1, 300);
    EXPECT_FALSE(room->hasMoreBefore());
    EXPECT_TRUE(toldNoMore);
    const auto pages = service.requestsTo(QStringLiteral("/conversations/{id}/messages"), "GET");
    EXPECT_EQ(pages.back().queryValue("before"), QStringLiteral("61"));
    EXPECT_EQ(pages.back().queryValue("limit"), QStringLiteral("100"));

    // Held now: answered without a request; unknown: none, nothing fetched.
    EXPECT_EQ(run(room->revealMessage(idAtSeq(10)))->seq, 10);
    EXPECT_FALSE(run(room->revealMessage(QStringLiteral("no-such-message"))).has_value());
    EXPECT_EQ(pageRequests(), before + 3);
    expectKeysOneToOne(room);
}

// A room read far back lets go of all but its newest 200 confirmed rows (not
// the rows it is still sending) once it holds more than 400, never while a
// page is on its way, and pages the rest in again as before.
TEST_F(RoomHistoryTest, FarHistoryGoesAndPagesInAgain)
{
    seedMessages(700);
    auto *room = openRoom();
    service.serverError(500, onRoute("POST", QStringLiteral("/conversations/{id}/messages")));
    EXPECT_FALSE(failureOf(room->sendText(QStringLiteral("没发出去"), me, {})).isEmpty());
    ASSERT_EQ(room->current().rows->pending().size(), 1u);
    EXPECT_FALSE(room->holdsFarHistory());
    EXPECT_FALSE(room->releaseFarHistory()) << "40 rows are near the newest end";

    ASSERT_TRUE(run(room->revealMessage(idAtSeq(1))));
    expectSeqs(room, 1, 700);
    ASSERT_FALSE(room->hasMoreBefore());
    ASSERT_TRUE(room->holdsFarHistory());
    ASSERT_TRUE(room->releaseFarHistory());
    expectSeqs(room, 501, 700);
    EXPECT_TRUE(room->hasMoreBefore());
    ASSERT_EQ(room->current().rows->pending().size(), 1u);
    EXPECT_TRUE(room->current().rows->pending().front().failed);
    EXPECT_FALSE(room->releaseFarHistory());

    // Back again, page by page, from the oldest row held.
    const int before = pageRequests();
    for (int i = 0; i < 6; ++i)
        run(room->loadOlder());
    expectSeqs(room, 261, 700);
    EXPECT_EQ(service.requestsTo(QStringLiteral("/conversations/{id}/messages"), "GET")[before].queryValue("before"),
              QStringLiteral("501"));
    // A page on its way keeps everything: it joins below the oldest row held.
    auto paging = room->loadOlder();
    EXPECT_FALSE(room->releaseFarHistory());
    run(std::move(paging));
    expectSeqs(room, 221, 700);
    EXPECT_TRUE(room->releaseFarHistory());
    expectSeqs(room, 501, 700);
    expectKeysOneToOne(room);
}

// A published task or a change of members may have come with messages the
// room was not told of: 250 ms later it fetches after its newest seq.
TEST_F(RoomHistoryTest, TaskPublishedAndMemberChangesCatchUpAfter250Ms)
{
    seedMessages(5);
    connectRealtime();
    auto *room = openRoom();
    struct Case {
        const char *name;
        std::function<void()> signal;
    };
    const std::vector<Case> cases{
        {"task published",
         [&] {
             FakeTask task;
             task.orvaneId = spaceId;
             task.title = QStringLiteral("周报");
             task.createdBy = member->id;
             chat().holdBackMessageEvents(1); // the hall's notice of it is not seen live
             service.store().addTask(task, member->id);
         }},
        {"members changed",
         [&] { service.store().publishSpaceChange(*service.store().space(spaceId), QStringLiteral("members")); }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        const qint64 held = room->current().heldSeq();
        seedMessages(3, QString::fromLatin1(k.name));
        const int before = pageRequests();
        k.signal();
        settle(100);
        clock.advance(ChatRoomController::kCatchUpDelayMs - 1);
        settle(50);
        EXPECT_EQ(pageRequests(), before);
        clock.advance(1);
        ASSERT_TRUE(
            waitUntil([&] { return qint64(room->current().rows->confirmed().size()) == hallConversation().lastSeq; }));
        const auto pages = service.requestsTo(QStringLiteral("/conversations/{id}/messages"), "GET");
        EXPECT_EQ(pages.back().queryValue("after"), QString::number(held));
        EXPECT_EQ(pageRequests(), before + 1);
        expectSeqs(room, 1, hallConversation().lastSeq);
        expectKeysOneToOne(room);
    }
}

// Forwarding into the open room shows the copies once; forwarding elsewhere
// leaves the room as it was.
TEST_F(RoomHistoryTest, ForwardShowsTheCopiesOnlyWhenTheTargetIsThisRoom)
{
    seedMessages(3);
    connectRealtime();
    auto *room = openRoom();
    const QString direct = chat().directBetween(owner->id, member->id).id;
    const auto &held = room->current().rows->confirmed();
    const QList<ChatMessage> picked{held[2], held[0]};

    const auto elsewhere = run(room->forwardMessages(picked, direct));
    ASSERT_EQ(elsewhere.size(), 2);
    const auto sent = service.requestsTo(QStringLiteral("/conversations/{id}/forward"), "POST");
    ASSERT_EQ(sent.size(), 1);
    const boost::json::object body = sent.front().json()->as_object();
    EXPECT_EQ(body.at("toConversationId").as_string(), direct.toStdString());
    const auto &ids = body.at("messageIds").as_array();
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0].as_string(), picked[0].id.toStdString());
    EXPECT_EQ(ids[1].as_string(), picked[1].id.toStdString());
    settle(100);
    EXPECT_EQ(room->current().rows->confirmed().size(), 3u);
    EXPECT_EQ(chat().conversation(direct)->messages.size(), 2);

    hallConversation().messages.squeeze(); // no room to spare: the copies move the list they are read from
    const auto here = run(room->forwardMessages(picked, hall));
    ASSERT_EQ(here.size(), 2);
    settle(100); // and their live copies
    ASSERT_EQ(room->current().rows->confirmed().size(), 5u);
    for (const ChatMessage &copy : here) {
        const ChatMessage *row = room->current().rows->find(copy.id);
        ASSERT_TRUE(row);
        EXPECT_TRUE(row->forwardedFrom());
    }
    EXPECT_EQ(room->current().rows->confirmed().back().text(), picked[1].text());
    expectKeysOneToOne(room);
}

} // namespace
} // namespace orvane::test
