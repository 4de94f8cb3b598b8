#include "room_fixture.h"
#include <algorithm>
#include <iterator>

namespace orvane::test {
namespace {

class RoomLoadingTest : public RoomTest {};

// First open from the service; close writes the newest 40 back; the next
// open shows the cache at once and revalidates it silently.
TEST_F(RoomLoadingTest, OpensCacheFirstAfterTheRoomWroteItsNewestPageBack)
{
    seedMessages(45);
    connectRealtime();
    auto *room = openRoom();
    EXPECT_FALSE(room->current().conversationFromCache);
    EXPECT_EQ(room->current().rows->confirmed().size(), 40u);
    EXPECT_TRUE(room->current().hasMoreBefore);
    chat().postAs(hall, member->id, QStringLiteral("新来的"));
    ASSERT_TRUE(waitUntil([&] { return room->current().heldSeq() == 46; }));
    closeRooms(); // flushed at close, before its 1 s

    const auto cached = ChatRepository(api).peekMessages(hall);
    ASSERT_TRUE(cached);
    ASSERT_EQ(cached->items.size(), 40);
    EXPECT_EQ(cached->items.back().text(), QStringLiteral("新来的"));
    EXPECT_TRUE(cached->hasMore);

    const int pagesBefore = service.requestCount(QStringLiteral("/conversations/{id}/messages"), "GET");
    watches.push_back(container.watch(chatRoomProvider(hall)));
    auto *again = container.notifier(chatRoomProvider(hall));
    ASSERT_TRUE(again->hasState());
    EXPECT_TRUE(again->current().conversationFromCache);
    EXPECT_EQ(again->current().heldSeq(), 46);
    ASSERT_TRUE(waitUntil([&] { return !again->current().conversationFromCache; }));
    EXPECT_GT(service.requestCount(QStringLiteral("/conversations/{id}/messages"), "GET"), pagesBefore);
}

// A room far behind: five pages of 100 are caught up, then the newest page
// is shown with a gap row between, which fills forward on demand.
TEST_F(RoomLoadingTest, CatchUpPastFivePagesShowsTheLatestAndLeavesAGapThatFills)
{
    seedMessages(10);
    connectRealtime();
    auto *room = openRoom();
    ASSERT_EQ(room->current().heldSeq(), 10);
    seedMessages(600, QStringLiteral("错过的"));
    chat().postAs(hall, member->id, QStringLiteral("最新"));
    ASSERT_TRUE(waitUntil([&] { return room->current().heldSeq() == 611; }));
    clock.advance(ChatRoomController::kCatchUpDelayMs);
    ASSERT_TRUE(waitUntil([&] { return !room->current().gaps.isEmpty(); }));
    const RoomGap gap = room->current().gaps.front();
    EXPECT_EQ(gap.afterSeq, 510);
    EXPECT_EQ(gap.beforeSeq, 572); // the newest 40 are 572..611
    // The rows held on both sides of the gap.
    const std::vector<ChatMessage> &held = room->current().rows->confirmed();
    const auto after = std::find_if(held.begin(), held.end(), [](const ChatMessage &m) { return m.seq > 510; });
    ASSERT_NE(after, held.end());
    ASSERT_NE(after, held.begin());
    EXPECT_EQ(std::prev(after)->seq, 510);
    EXPECT_EQ(after->seq, 572);

    run(room->fillGap(510));
    EXPECT_TRUE(room->current().gaps.isEmpty());
    EXPECT_EQ(room->current().rows->confirmed().size(), 611u);
    qint64 expect = 1;
    for (const ChatMessage &m : room->current().rows->confirmed())
        EXPECT_EQ(m.seq, expect++);
}

// Live messages that skip seqs leave a hole below the newest held one; a
// catch-up that fails keeps it, so the next catch-up still fetches into it.
TEST_F(RoomLoadingTest, AFailedCatchUpLeavesItsHoleForTheNextOne)
{
    seedMessages(10);
    connectRealtime();
    auto *room = openRoom();
    chat().holdBackMessageEvents(2); // 11 and 12 are not seen live
    for (const char *text : {"第十一", "第十二", "第十三"})
        chat().postAs(hall, member->id, QString::fromUtf8(text));
    ASSERT_TRUE(waitUntil([&] { return room->current().heldSeq() == 13; }));
    const QString pages = QStringLiteral("/conversations/{id}/messages");
    const int before = service.requestCount(pages, "GET");
    service.serverError(500, onRoute("GET", pages));
    clock.advance(ChatRoomController::kCatchUpDelayMs);
    ASSERT_TRUE(waitUntil([&] { return service.requestCount(pages, "GET") == before + 1; }));
    settle(50);
    EXPECT_EQ(room->current().rows->confirmed().size(), 11u);

    service.store().publishSpaceChange(*service.store().space(spaceId), QStringLiteral("members"));
    settle(100);
    clock.advance(ChatRoomController::kCatchUpDelayMs);
    ASSERT_TRUE(waitUntil([&] { return room->current().rows->confirmed().size() == 13u; }));
    qint64 expect = 1;
    for (const ChatMessage &m : room->current().rows->confirmed())
        EXPECT_EQ(m.seq, expect++);
    EXPECT_TRUE(room->current().gaps.isEmpty());
}

// Read marks go out 400 ms after the last request for a seq above the last
// one reported: 10, 12, then 11 report 11 once.
TEST_F(RoomLoadingTest, ReadMarksReportTheLastRequestOnceAfter400Ms)
{
    seedMessages(9);
    auto *room = openRoom();
    clock.advance(ChatRoomController::kReadDelayMs);
    ASSERT_TRUE(
        waitUntil([&] { return room->readMark() == 9 && service.requestCount("/conversations/{id}/read") == 1; }));
    settle(50);
    seedMessages(3);
    service.clearRequests();
    room->scheduleRead(10);
    clock.advance(100);
    room->scheduleRead(12);
    clock.advance(100);
    room->scheduleRead(11);
    clock.advance(399);
    settle(50);
    EXPECT_EQ(service.requestCount("/conversations/{id}/read"), 0);
    clock.advance(1);
    ASSERT_TRUE(waitUntil([&] { return service.requestCount("/conversations/{id}/read") == 1; }));
    settle(50);
    clock.advance(1000);
    settle(50);
    const auto reads = service.requestsTo("/conversations/{id}/read", "POST");
    ASSERT_EQ(reads.size(), 1);
    EXPECT_EQ(reads.front().json()->at("seq").as_int64(), 11);
    room->scheduleRead(11); // not above what was reported
    clock.advance(1000);
    settle(50);
    EXPECT_EQ(service.requestCount("/conversations/{id}/read"), 1);
}

} // namespace
} // namespace orvane::test
