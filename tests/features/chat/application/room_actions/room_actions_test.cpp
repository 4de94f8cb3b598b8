#include "../room_fixture.h"

#include "features/chat/application/room/actions/reaction_rules.h"
#include "features/chat/application/room/actions/room_actions_controller.h"
#include "features/chat/application/room/actions/room_sheets.h"
#include "features/chat/application/room/actions/room_viewport.h"

#include <QClipboard>
#include <QGuiApplication>

namespace orvane::test {
namespace {

// A list laid out for real: every row has its own height, only the rows near
// the view are built, and the heights of built rows are reported after each
// frame, as the page's list does.
class LaidOutViewport : public RoomViewport {
public:
    explicit LaidOutViewport(ChatRoomActionsController *actions) : m_actions(actions) {}

    // Heights vary row by row; any few neighbours average about the same, so
    // the heights measured near the view tell the rest.
    static double trueHeight(int index) { return 40 + (index % 4) * 30; }
    double rowStart(int index) const
    {
        double at = kFree;
        RowHeightIndex &h = m_actions->heights();
        for (int i = 0; i < index && i < h.rowCount(); ++i) {
            if (!h.row(i).empty)
                at += trueHeight(i);
        }
        return at;
    }
    bool attached() const override { return m_attached; }
    double offset() const override { return m_offset; }
    double maxExtent() const override { return std::max(0.0, rowStart(m_actions->heights().rowCount()) - kViewport); }
    double viewportHeight() const override { return kViewport; }
    double freeSpace() const override { return kFree; }
    bool isRowBuilt(const QString &key) const override
    {
        const std::optional<int> at = m_actions->heights().indexOfKey(key);
        if (!at)
            return false;
        const double start = rowStart(*at);
        return start + trueHeight(*at) >= m_offset - kCache && start <= m_offset + kViewport + kCache;
    }
    void jumpTo(double offset) override
    {
        ++jumps;
        m_offset = std::clamp(offset, 0.0, maxExtent());
    }
    QCoro::Task<> nextFrame() override
    {
        RowHeightIndex &h = m_actions->heights();
        for (int i = 0; i < h.rowCount(); ++i) {
            const QString key = h.row(i).key;
            if (isRowBuilt(key))
                m_actions->noteRowHeight(key, trueHeight(i));
        }
        co_return;
    }
    QCoro::Task<> revealRow(QString key, double alignment, int ms) override
    {
        revealed = key;
        lastMs = ms;
        const std::optional<int> at = m_actions->heights().indexOfKey(key);
        if (at)
            m_offset = std::clamp(rowStart(*at) - alignment * kViewport, 0.0, maxExtent());
        co_return;
    }
    QCoro::Task<> animateTo(double offset, int ms) override
    {
        lastMs = ms;
        m_offset = std::clamp(offset, 0.0, maxExtent());
        co_return;
    }

    static constexpr double kViewport = 600;
    static constexpr double kFree = 80;
    static constexpr double kCache = 200;
    ChatRoomActionsController *m_actions;
    double m_offset = 0;
    bool m_attached = true;
    int jumps = 0;
    int lastMs = 0;
    QString revealed;
};

class RoomActionsTest : public RoomTest {
protected:
    std::unique_ptr<ChatRoomActionsController> actionsFor(ChatRoomController *room)
    {
        auto actions = std::make_unique<ChatRoomActionsController>(room, container.read(chatRepositoryProvider),
                                                                   std::optional<QString>(owner->id));
        return actions;
    }
    // Loads every older page of the room.
    void loadAll(ChatRoomController *room)
    {
        for (int i = 0; i < 20 && room->current().hasMoreBefore; ++i)
            run(room->loadOlder());
    }
    QString failureText(QCoro::Task<> task)
    {
        try {
            runUntil(std::move(task));
        } catch (const ApiException &e) {
            return e.userMessage();
        }
        return QString();
    }
    QString otherHall()
    {
        const QString id = service.store().createSpace(QStringLiteral("远山"), *owner).id;
        return chat().hallOf(id).id;
    }
};

// 65 messages go out as 30, 30 and 5 in seq order. When the second chunk
// fails, the first chunk's messages leave the selection, so a retry sends
// only what did not arrive, the failed chunk again under its first key.
TEST_F(RoomActionsTest, BatchForwardRetrySendsOnlyWhatDidNotArrive)
{
    seedMessages(65);
    const QString target = otherHall();
    auto *room = openRoom();
    loadAll(room);
    ASSERT_EQ(room->current().rows->confirmed().size(), 65u);
    auto actions = actionsFor(room);
    const QList<ChatMessage> messages = room->current().messages();
    actions->enterMultiSelect(messages.last().id);
    for (qsizetype i = messages.size() - 2; i >= 0; --i) // picked newest first
        actions->toggleSelect(messages[i].id);
    ASSERT_EQ(actions->selectedCount(), 65);

    const QString path = QStringLiteral("/conversations/{id}/forward");
    int forwards = 0;
    const RoutePattern forwardRoute(path);
    QObject::connect(&service, &FakeService::requestReceived, [&](int) {
        const FakeRequest &last = service.requests().back();
        if (last.method == "POST" && forwardRoute.match(last.path) && ++forwards == 2)
            service.serverError(500, onRoute("POST", path), 1);
    });
    EXPECT_FALSE(failureText(actions->batchForward(target)).isEmpty());
    QList<FakeRequest> sent = service.requestsTo(path, "POST");
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(actions->selectedCount(), 35);
    EXPECT_TRUE(actions->multiSelect());
    const QByteArray failedKey = sent[1].header("idempotency-key");

    run(actions->batchForward(target));
    sent = service.requestsTo(path, "POST");
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(sent[2].header("idempotency-key"), failedKey);
    QList<int> sizes;
    qint64 lastSeq = 0;
    for (const FakeRequest &r : sent) {
        const boost::json::value body = *r.json();
        const boost::json::array &ids = body.as_object().at("messageIds").as_array();
        sizes << int(ids.size());
        for (const auto &id : ids) {
            const qint64 seq = hallConversation().message(QString::fromStdString(std::string(id.as_string())))->seq;
            if (&r != &sent[1]) { // the refused request was sent again
                EXPECT_GT(seq, lastSeq);
                lastSeq = seq;
            }
        }
    }
    EXPECT_EQ(sizes, (QList<int>{30, 30, 30, 5}));
    EXPECT_EQ(chat().conversation(target)->messages.size(), 65);
    EXPECT_FALSE(actions->multiSelect());
    EXPECT_TRUE(actions->pendingForwardKeys().isEmpty());
}

// One batch forward at a time: a second one asked for while the first waits
// for its answer sends nothing, and the first ends with its own keys.
TEST_F(RoomActionsTest, SecondBatchForwardWaitsForTheFirst)
{
    seedMessages(31); // two chunks
    const QString target = otherHall();
    auto *room = openRoom();
    loadAll(room);
    auto actions = actionsFor(room);
    const QList<ChatMessage> messages = room->current().messages();
    actions->enterMultiSelect(messages.first().id);
    for (qsizetype i = 1; i < messages.size(); ++i)
        actions->toggleSelect(messages[i].id);
    const QString path = QStringLiteral("/conversations/{id}/forward");
    service.delayResponses(1000, onRoute("POST", path), 1);

    auto first = actions->batchForward(target);
    ASSERT_TRUE(waitUntil([&] { return service.requestCount(path, "POST") == 1; }));
    EXPECT_TRUE(actions->batchForwarding());
    EXPECT_FALSE(actions->batchForwardNow(target));
    auto second = actions->batchForward(target);
    EXPECT_TRUE(second.isReady());
    run(std::move(second));
    settle(50);
    EXPECT_EQ(service.requestCount(path, "POST"), 1);

    clock.advance(1000);
    run(std::move(first));
    const QList<FakeRequest> sent = service.requestsTo(path, "POST");
    ASSERT_EQ(sent.size(), 2);
    EXPECT_NE(sent[0].header("idempotency-key"), sent[1].header("idempotency-key"));
    EXPECT_EQ(chat().conversation(target)->messages.size(), 31);
    EXPECT_FALSE(actions->batchForwarding());
    EXPECT_FALSE(actions->multiSelect());
    EXPECT_TRUE(actions->pendingForwardKeys().isEmpty());
}

// A batch hide through the controller: every selected message is hidden for
// this user at the service and leaves the room, and the selection ends.
TEST_F(RoomActionsTest, BatchHideHidesEverySelectedMessageAndEndsTheSelection)
{
    seedMessages(5);
    auto *room = openRoom();
    loadAll(room);
    auto actions = actionsFor(room);
    const QList<ChatMessage> messages = room->current().messages();
    ASSERT_GE(messages.size(), 5);
    const QStringList chosen{messages[1].id, messages[3].id};
    actions->enterMultiSelect(chosen[0]);
    actions->toggleSelect(chosen[1]);
    const QString path = QStringLiteral("/conversations/{id}/messages/{mid}");

    run(actions->batchHide());
    EXPECT_EQ(service.requestCount(path, "DELETE"), 2);
    for (const QString &id : chosen)
        EXPECT_FALSE(room->current().rows->findConfirmed(id)) << id.toStdString();
    EXPECT_TRUE(room->current().rows->findConfirmed(messages[2].id));
    EXPECT_FALSE(actions->multiSelect());
}

// A quoted message behind a failing page is a load failure, not a message
// that is gone; one that the history does not hold is gone.
TEST_F(RoomActionsTest, ReplyTargetTellsALoadFailureFromAGoneMessage)
{
    seedMessages(150);
    auto *room = openRoom();
    const QString oldest = hallConversation().messages.front().id;
    chat().postAs(hall, member->id, QStringLiteral("回复"));
    FakeChatDraft reply;
    reply.body = boost::json::object{{"text", "回复旧消息"}};
    reply.replyToId = oldest;
    const QString replyId = chat().append(hallConversation(), member->id, reply, true).id;
    connectRealtime();
    run(room->fillGap(room->current().heldSeq()));
    ASSERT_TRUE(waitUntil([&] { return room->current().rows->find(replyId) != nullptr; }));
    auto actions = actionsFor(room);
    LaidOutViewport view(actions.get());
    actions->setViewport(&view);

    service.serverError(500, onRoute("GET", QStringLiteral("/conversations/{id}/messages")), 1);
    EXPECT_EQ(failureText(actions->openReplyTarget(replyId)), "加载失败，请检查网络后重试");
    EXPECT_FALSE(actions->jumping());

    EXPECT_EQ(failureText(actions->openReplyTarget(replyId)), "");
    EXPECT_EQ(actions->highlightId(), oldest);

    hallConversation().messages.removeFirst(); // deleted on the service
    EXPECT_EQ(failureText(actions->jumpToSearchHit(oldest + "-gone")), "这条消息已不存在，可能已被撤回或删除。");
}

// A search hit far back: older pages come in, the list is placed by the
// estimate in at most six passes, the row lands in view and is highlighted
// for 1.2 s, and the way back is offered.
TEST_F(RoomActionsTest, SearchHitOpensAtTheHitAndHighlightsIt)
{
    seedMessages(260);
    auto *room = openRoom();
    auto actions = actionsFor(room);
    LaidOutViewport view(actions.get());
    actions->setViewport(&view);
    const QString hit = hallConversation().messages[12].id;
    ASSERT_EQ(room->current().rows->find(hit), nullptr);

    run(actions->jumpToSearchHit(hit));
    ASSERT_NE(room->current().rows->find(hit), nullptr);
    EXPECT_EQ(actions->highlightId(), hit);
    EXPECT_LE(view.jumps, kJumpPasses);
    const std::optional<int> row = actions->heights().indexOfMessage(hit);
    ASSERT_TRUE(row);
    const double start = view.rowStart(*row);
    EXPECT_GE(start, view.offset());
    EXPECT_LE(start + LaidOutViewport::trueHeight(*row), view.offset() + LaidOutViewport::kViewport);
    EXPECT_EQ(view.revealed, room->rowKeyOf(*room->current().rows->find(hit)));
    EXPECT_TRUE(actions->originVisible());
    EXPECT_TRUE(actions->originBelow());

    clock.advance(kHighlightMs - 1);
    settle();
    EXPECT_EQ(actions->highlightId(), hit);
    clock.advance(1);
    settle();
    EXPECT_TRUE(actions->highlightId().isEmpty());

    run(actions->returnToOrigin());
    EXPECT_EQ(view.offset(), 0);
    EXPECT_FALSE(actions->originVisible());
}

// A search hit chosen while the keyboard is up waits for it to go down, and
// for 600 ms at the latest.
TEST_F(RoomActionsTest, SearchHitWaitsForTheKeyboardToGo)
{
    seedMessages(30);
    auto *room = openRoom();
    auto actions = actionsFor(room);
    LaidOutViewport view(actions.get());
    actions->setViewport(&view);
    double inset = 300;
    actions->setKeyboardInset([&inset] { return inset; });
    const QString hit = hallConversation().messages[20].id;
    ASSERT_NE(room->current().rows->find(hit), nullptr);

    ASSERT_TRUE(actions->jumpToSearchHitNow(hit));
    settle();
    EXPECT_TRUE(actions->jumping());
    EXPECT_TRUE(actions->highlightId().isEmpty());
    // A second hit meanwhile is refused.
    actions->jumpToSearchHitNow(hallConversation().messages[5].id);
    clock.advance(64);
    settle();
    EXPECT_TRUE(actions->highlightId().isEmpty()) << "the keyboard is still up";
    inset = 0;
    clock.advance(32);
    ASSERT_TRUE(waitUntil([&] { return actions->highlightId() == hit; }));
    EXPECT_FALSE(actions->jumping());

    // A keyboard that stays up holds the jump for 600 ms only.
    clock.advance(kHighlightMs);
    settle();
    inset = 300;
    const QString later = hallConversation().messages[25].id;
    ASSERT_TRUE(actions->jumpToSearchHitNow(later));
    for (int ms = 0; ms < 576; ms += 32) {
        clock.advance(32);
        settle(5);
    }
    EXPECT_TRUE(actions->highlightId().isEmpty());
    clock.advance(32);
    EXPECT_TRUE(waitUntil([&] { return actions->highlightId() == later; }));
}

// A room opened at a message jumps to it once its first state is in, not
// before (when nothing could be found yet).
TEST_F(RoomActionsTest, TheInitialMessageWaitsForTheRoomsFirstState)
{
    seedMessages(20);
    const QString target = hallConversation().messages[15].id;
    watches.push_back(container.watch(chatRoomProvider(hall)));
    auto *room = container.notifier(chatRoomProvider(hall));
    ASSERT_FALSE(room->hasState());
    auto actions = actionsFor(room);
    LaidOutViewport view(actions.get());
    actions->setViewport(&view);
    ASSERT_TRUE(actions->jumpToInitialMessageNow(target));
    EXPECT_TRUE(actions->jumping());
    ASSERT_TRUE(waitUntil([&] { return actions->highlightId() == target; }));
    EXPECT_FALSE(actions->jumping());
}

// A room opened at a message with unread ones above it stays at that
// message (here the newest, where the automatic scroll would otherwise
// start): the scroll to the first unread does not take it away.
TEST_F(RoomActionsTest, ARoomOpenedAtAMessageDoesNotScrollToTheFirstUnread)
{
    seedMessages(40);
    FakeConversation &c = hallConversation();
    c.lastReadSeq[owner->id] = c.messages[9].seq;
    const QString target = c.messages.last().id;
    auto *room = openRoom();
    auto actions = actionsFor(room);
    LaidOutViewport view(actions.get());
    actions->setViewport(&view);
    ASSERT_TRUE(actions->jumpToInitialMessageNow(target));
    ASSERT_TRUE(waitUntil([&] { return actions->highlightId() == target; }));
    const double atTarget = view.offset();
    actions->resolveFirstUnread(false);
    ASSERT_TRUE(actions->firstUnreadSeq());
    run(actions->autoLocateFirstUnread());
    EXPECT_EQ(view.offset(), atTarget);
    EXPECT_EQ(actions->highlightId(), target);
}

// The next older page is asked for a few views before the oldest end, so
// that it is in before a quick wheel gets there; one page per approach, and
// nothing while one is on its way. Far from the end nothing is loaded.
TEST_F(RoomActionsTest, ScrollingTowardsTheOldestEndPagesOlderHistoryAhead)
{
    seedMessages(200);
    auto *room = openRoom();
    auto actions = actionsFor(room);
    LaidOutViewport view(actions.get());
    actions->setViewport(&view);
    const size_t loaded = room->current().rows->confirmed().size();
    const QString path = QStringLiteral("/conversations/{id}/messages");
    const int before = service.requestCount(path, "GET");
    ASSERT_GT(view.maxExtent(), 4 * LaidOutViewport::kViewport);

    // At the newest end, more than four views below the oldest.
    view.m_offset = 0;
    actions->noteScrolled();
    settle();
    EXPECT_EQ(service.requestCount(path, "GET"), before);

    // Three views before the end: one page, however many scroll events come while it loads.
    view.m_offset = view.maxExtent() - 3 * LaidOutViewport::kViewport;
    actions->noteScrolled();
    EXPECT_TRUE(room->current().loadingMore);
    for (int i = 0; i < 5; ++i) {
        view.m_offset += 10;
        actions->noteScrolled();
    }
    ASSERT_TRUE(waitUntil([&] { return room->current().rows->confirmed().size() > loaded; }));
    settle();
    EXPECT_EQ(service.requestCount(path, "GET"), before + 1);

    // The page grew the list: the same place is far from its new end again.
    ASSERT_GT(view.maxExtent() - view.m_offset, 4 * LaidOutViewport::kViewport);
    actions->noteScrolled();
    settle();
    EXPECT_EQ(service.requestCount(path, "GET"), before + 1);
}

// A failed older page holds the scroll back for a pause that doubles with
// each failure in a row, so a room that cannot page is not asked again at
// every step of a scroll near its top.
TEST(OlderPageRetry, PausesOneSecondDoublingToThirtyAfterFailures)
{
    const std::pair<int, qint64> cases[] = {{0, 0},     {1, 1000},  {2, 2000},  {3, 4000},
                                            {5, 16000}, {6, 30000}, {40, 30000}};
    for (const auto &[failures, ms] : cases)
        EXPECT_EQ(olderPageRetryDelayMs(failures), ms) << failures;
}

TEST_F(RoomActionsTest, AFailedOlderPageIsNotAskedForAgainWithEveryScroll)
{
    seedMessages(120);
    auto *room = openRoom();
    auto actions = actionsFor(room);
    LaidOutViewport view(actions.get());
    actions->setViewport(&view);
    const QString path = QStringLiteral("/conversations/{id}/messages");
    const int before = service.requestCount(path, "GET");
    service.serverError(500, onRoute("GET", path), -1);

    view.m_offset = view.maxExtent() - 100;
    actions->noteScrolled();
    ASSERT_TRUE(waitUntil([&] { return service.requestCount(path, "GET") == before + 1; }));
    ASSERT_TRUE(waitUntil([&] { return !room->current().loadingMore; }));
    for (int i = 0; i < 10; ++i) {
        view.m_offset = view.maxExtent() - 100 + i;
        actions->noteScrolled();
        settle();
    }
    EXPECT_EQ(service.requestCount(path, "GET"), before + 1) << "asked again within the pause";
}

// The room opened with unread messages older than the loaded page: older
// pages are loaded until the first unread is there, and the list goes to it.
// A reader who scrolls meanwhile stops it.
TEST_F(RoomActionsTest, AutoLocatePagesToTheFirstUnreadAndGivesWayToTheReader)
{
    seedMessages(120);
    FakeConversation &c = hallConversation();
    c.lastReadSeq[owner->id] = c.messages[9].seq; // 110 unread
    auto *room = openRoom();
    auto actions = actionsFor(room);
    LaidOutViewport view(actions.get());
    actions->setViewport(&view);
    actions->resolveFirstUnread(false);
    ASSERT_EQ(actions->firstUnreadSeq(), c.messages[10].seq);
    run(actions->autoLocateFirstUnread());
    ASSERT_NE(room->current().rows->find(c.messages[10].id), nullptr);
    const std::optional<int> row = actions->heights().indexOfMessage(c.messages[10].id);
    ASSERT_TRUE(row);
    EXPECT_GT(view.offset(), 1000);
    EXPECT_FALSE(actions->unreadSeen());
    EXPECT_TRUE(actions->autoLocateFinished());
    // Runs once per page.
    const double after = view.offset();
    run(actions->autoLocateFirstUnread());
    EXPECT_EQ(view.offset(), after);

    // Another room, the reader already scrolled: nothing moves, no page loads.
    closeRooms();
    seedMessages(5, QStringLiteral("另一批"));
    auto *again = openRoom();
    // It opens from the cache and revalidates: the unread count comes with
    // the service's conversation, and the latest page is in before the
    // requests are counted.
    const QString newest = hallConversation().messages.last().id;
    ASSERT_TRUE(waitUntil(
        [&] { return !again->current().conversationFromCache && again->current().rows->find(newest) != nullptr; }));
    settle();
    auto other = actionsFor(again);
    LaidOutViewport scrolled(other.get());
    other->setViewport(&scrolled);
    scrolled.m_offset = 300;
    other->resolveFirstUnread(false);
    const int pages = service.requestCount(QStringLiteral("/conversations/{id}/messages"), "GET");
    run(other->autoLocateFirstUnread());
    EXPECT_EQ(service.requestCount(QStringLiteral("/conversations/{id}/messages"), "GET"), pages);
    EXPECT_EQ(scrolled.offset(), 300);
    EXPECT_TRUE(other->autoLocateFinished());
}

// Taps on the pinned bar cycle 0, 1, 0; a pin that is gone says so and
// reloads the pins.
TEST_F(RoomActionsTest, PinnedBarCyclesAndAGonePinIsReported)
{
    seedMessages(6);
    FakeConversation &c = hallConversation();
    c.pins.prepend({c.messages[1].id, owner->id, clock.now()});
    c.pins.prepend({c.messages[4].id, owner->id, clock.now()});
    auto *room = openRoom();
    ASSERT_TRUE(waitUntil([&] { return room->current().pins.size() == 2; }));
    auto actions = actionsFor(room);
    LaidOutViewport view(actions.get());
    actions->setViewport(&view);
    QStringList highlighted;
    for (int tap = 0; tap < 3; ++tap) {
        run(actions->jumpToPinned(std::nullopt));
        highlighted << actions->highlightId();
    }
    EXPECT_EQ(highlighted, (QStringList{c.messages[4].id, c.messages[1].id, c.messages[4].id}));
    EXPECT_EQ(actions->pinIndex(), 1);

    // A pinned message far back is deleted on the service after the pins
    // were loaded: the reveal finds the history's end without it.
    const QString far = otherHall();
    FakeConversation &c2 = *chat().conversation(far);
    for (int i = 0; i < 150; ++i) {
        FakeChatDraft d;
        d.body = boost::json::object{{"text", "更多"}};
        chat().append(c2, owner->id, d, false);
    }
    c2.pins.prepend({c2.messages[0].id, owner->id, clock.now()});
    c2.pins.prepend({c2.messages[149].id, owner->id, clock.now()});
    auto *fresh = openRoom(far);
    ASSERT_TRUE(waitUntil([&] { return fresh->current().pins.size() == 2; }));
    const QString gone = c2.messages[0].id;
    ASSERT_EQ(fresh->current().rows->find(gone), nullptr);
    c2.messages.removeFirst();
    auto later = actionsFor(fresh);
    LaidOutViewport v2(later.get());
    later->setViewport(&v2);
    const int loads = service.requestCount(QStringLiteral("/conversations/{id}/pins"), "GET");
    EXPECT_EQ(failureText(later->jumpToPinned(1)), "这条置顶消息已撤回或删除。");
    EXPECT_FALSE(later->jumping());
    clock.advance(ChatRoomController::kPinsDelayMs);
    EXPECT_TRUE(
        waitUntil([&] { return service.requestCount(QStringLiteral("/conversations/{id}/pins"), "GET") > loads; }));
    EXPECT_TRUE(waitUntil([&] { return fresh->current().pins.size() == 1; }));
}

// Hide and recall of an album row go one message at a time; the first
// failure stops the rest and the earlier ones stay done.
TEST_F(RoomActionsTest, AlbumHideStopsAtTheFirstFailure)
{
    for (int i = 0; i < 3; ++i) {
        FakeChatDraft d;
        d.kind = QStringLiteral("IMAGE");
        d.body = boost::json::object{{"groupId", "g1"}};
        chat().append(hallConversation(), owner->id, d, false);
    }
    auto *room = openRoom();
    auto actions = actionsFor(room);
    const QString first = hallConversation().messages[0].id;
    const QString hidePath = QStringLiteral("/conversations/{id}/messages/{mid}");
    const RoutePattern hideRoute(hidePath);
    int hides = 0;
    QObject::connect(&service, &FakeService::requestReceived, [&](int) {
        const FakeRequest &last = service.requests().back();
        if (last.method == "DELETE" && hideRoute.match(last.path) && ++hides == 2)
            service.serverError(500, onRoute("DELETE", hidePath), 1);
    });
    EXPECT_FALSE(failureText(actions->hideMessage(first)).isEmpty());
    EXPECT_EQ(service.requestsTo(hidePath, "DELETE").size(), 2);
    EXPECT_EQ(room->current().rows->find(first), nullptr);
    EXPECT_NE(room->current().rows->find(hallConversation().messages[2].id), nullptr);
}

// The failed row's sheet: discard takes the row away, undo puts it back.
TEST_F(RoomActionsTest, FailedRowDiscardAndUndo)
{
    chat().failNthSend(1, 400, QStringLiteral("VALIDATION_FAILED"));
    auto *room = openRoom();
    auto actions = actionsFor(room);
    EXPECT_FALSE(failureOf(room->sendText(QStringLiteral("发不出去"), me, {})).isEmpty());
    ASSERT_EQ(room->current().rows->pending().size(), 1u);
    const ChatMessage failed = room->current().rows->pending().front();
    ASSERT_TRUE(failed.failed);
    actions->openMenu(failed.id);
    EXPECT_EQ(actions->menuKind(), ChatRoomActionsController::MenuKind::FailedSheet);
    EXPECT_EQ(actions->menuEntries()->rowCount(), 2);

    actions->discardFailed(room->rowKeyOf(failed));
    EXPECT_TRUE(room->current().rows->pending().empty());
    EXPECT_TRUE(actions->canUndoDiscard());
    actions->undoDiscard();
    ASSERT_EQ(room->current().rows->pending().size(), 1u);
    EXPECT_EQ(room->current().rows->pending().front().id, failed.id);
    EXPECT_FALSE(actions->canUndoDiscard());
}

// A reaction pulses its row for 900 ms; the menu's copy puts the text on the
// clipboard as it is.
TEST_F(RoomActionsTest, ReactionPulseAndCopy)
{
    chat().postAs(hall, member->id, QStringLiteral("  原样复制  "));
    auto *room = openRoom();
    auto actions = actionsFor(room);
    const ChatMessage message = room->current().rows->confirmed().back();
    run(actions->toggleReaction(message.id, chatEmojiKey(ChatEmoji::fire)));
    EXPECT_TRUE(actions->isPulsing(message.id));
    EXPECT_EQ(actions->pulseSerial(), 1);
    EXPECT_EQ(room->current().rows->find(message.id)->reactions.size(), 1);
    EXPECT_EQ(hallConversation().message(message.id)->reactions.size(), 1u);
    clock.advance(kReactionPulseMs);
    settle();
    EXPECT_FALSE(actions->isPulsing(message.id));
    EXPECT_EQ(actions->pulseSerial(), 2);

    actions->chooseMenuValue(message.id, QStringLiteral("copy"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "  原样复制  ");
}

// The hall's mute list: the muted member, then lifting the mute empties it.
TEST_F(RoomActionsTest, HallMutesListAndUnmute)
{
    auto repo = container.read(chatRepositoryProvider);
    run(repo->muteMember(spaceId, member->id, 60));
    HallMutesController mutes(repo, spaceId);
    mutes.start();
    ASSERT_TRUE(waitUntil([&] { return mutes.phase() == HallMutesController::Phase::List; }));
    EXPECT_EQ(mutes.rows()->rowCount(), 1);
    EXPECT_EQ(mutes.rows()->data(mutes.rows()->index(0), Qt::UserRole + 5).toString(), "解除 成员 的禁言？");
    run(mutes.unmute(member->id));
    EXPECT_EQ(mutes.phase(), HallMutesController::Phase::Empty);
}

} // namespace
} // namespace orvane::test

namespace orvane::test {
namespace {

// A second client of the same service, signed in as the member: its own
// API client, realtime connection and container.
class SecondClientTest : public RoomActionsTest {
protected:
    void SetUp() override
    {
        RoomActionsTest::SetUp();
        peerSession = std::make_shared<AccountSession>();
        peerSession->token = service.accounts().issueTokens(member->id).accessToken;
        peerSession->userId = member->id;
        peerApi = std::make_shared<ApiClient>(peerSession, transport);
        peerRt->token = peerSession->token;
        peerRt->currentToken = peerSession->token;
        peer.override(apiClientProvider, peerApi);
        peer.override(sessionUserIdProvider, std::make_shared<std::optional<QString>>(member->id));
        const auto cfg = std::make_shared<const AppConfig>(AppConfig::parse(service.baseUrl()));
        peer.override(realtimeEnvironmentProvider, [this, cfg](Ref &) {
            RealtimeEnvironment env;
            env.userId = member->id;
            env.config = cfg;
            env.session = peerRt;
            return env;
        });
        registerChatProviders(peer.registry());
    }
    void TearDown() override
    {
        peerWatches.clear();
        RoomActionsTest::TearDown();
    }
    ChatRoomController *openPeerRoom()
    {
        peerWatches.push_back(peer.watch(chatRoomProvider(hall)));
        auto *room = peer.notifier(chatRoomProvider(hall));
        EXPECT_TRUE(waitUntil([&] { return room->hasState() && !room->loading(); }, 5000));
        const auto rt2 = peer.read(realtimeServiceProvider);
        EXPECT_TRUE(waitUntil([&] { return rt2->status().phase == RealtimePhase::connected; }, 5000));
        settle();
        return room;
    }

    std::shared_ptr<AccountSession> peerSession;
    std::shared_ptr<ApiClient> peerApi;
    std::shared_ptr<FakeRealtimeSession> peerRt = std::make_shared<FakeRealtimeSession>();
    ProviderContainer peer;
    std::vector<Subscription> peerWatches;
};

// What one client does to a message, the other sees without reloading: a
// pin, a reaction and a recall.
TEST_F(SecondClientTest, PinReactionAndRecallReachTheOtherClientLive)
{
    connectRealtime();
    chat().postAs(hall, owner->id, QStringLiteral("大家看这里"));
    auto *room = openRoom();
    auto *other = openPeerRoom();
    const ChatMessage message = room->current().rows->confirmed().back();
    ASSERT_NE(other->current().rows->find(message.id), nullptr);
    auto actions = actionsFor(room);

    run(actions->togglePin(message.id));
    clock.advance(ChatRoomController::kPinsDelayMs);
    ASSERT_TRUE(waitUntil([&] {
        const QList<PinnedMessage> pins = other->current().pins;
        return pins.size() == 1 && pins.front().messageId == message.id;
    }));

    run(actions->toggleReaction(message.id, chatEmojiKey(ChatEmoji::redHeart)));
    ASSERT_TRUE(waitUntil([&] {
        const ChatMessage *m = other->current().rows->find(message.id);
        return m && m->reactions.size() == 1 && m->reactions.front().userIds == QStringList{owner->id};
    }));

    run(actions->recallMessage(message.id));
    ASSERT_TRUE(waitUntil([&] {
        const ChatMessage *m = other->current().rows->find(message.id);
        return m && m->recalled;
    }));
    clock.advance(ChatRoomController::kPinsDelayMs);
    EXPECT_TRUE(waitUntil([&] { return other->current().pins.isEmpty(); }));
}

} // namespace
} // namespace orvane::test

#include "core/storage/ui_prefs.h"
#include "features/chat/application/room/actions/sticker_picker_controller.h"

namespace orvane::test {
namespace {

// Picked emoji move to the front of the saved recent list; the fifteenth
// distinct one drops the oldest; a stored key that names no emoji is left out.
TEST_F(RoomActionsTest, RecentEmojiPersistNewestFirst)
{
    runUntil(UiPrefs::writeRecentEmoji({QStringLiteral("e:not_an_emoji"), chatEmojiKey(ChatEmoji::fire)}));
    StickerPickerController picker;
    EXPECT_EQ(picker.recentList(), (QList<ChatEmoji>{ChatEmoji::fire}));
    QStringList handed;
    QObject::connect(&picker, &StickerPickerController::picked, [&](const QString &k) { handed << k; });
    const QList<ChatEmoji> &all = allChatEmoji();
    for (int i = 0; i < 15; ++i)
        runUntil(picker.pickEmoji(chatEmojiKey(all[i + 1])));
    runUntil(picker.pickEmoji(chatEmojiKey(all[10])));
    picker.pickSticker(QStringLiteral("happy"));
    EXPECT_EQ(handed.size(), 17);
    EXPECT_EQ(handed.last(), "happy");
    const QStringList saved = UiPrefs::readRecentEmoji();
    ASSERT_EQ(saved.size(), 14);
    EXPECT_EQ(saved.front(), chatEmojiKey(all[10]));
    EXPECT_EQ(saved.count(chatEmojiKey(all[10])), 1);
    EXPECT_FALSE(saved.contains(chatEmojiKey(ChatEmoji::fire)));
    EXPECT_FALSE(saved.contains(QStringLiteral("happy")));
    StickerPickerController reread;
    EXPECT_EQ(recentEmojiKeys(reread.recentList()), saved);
}

} // namespace
} // namespace orvane::test
