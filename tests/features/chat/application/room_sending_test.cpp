#include "room_fixture.h"

#include "features/chat/api/chat_local_media.h"
#include "features/chat/api/chat_outbox_sending.h"

namespace orvane::test {
namespace {

class RoomSendingTest : public RoomTest {};

// The answer and the echo of one send, in either order: one confirmed row
// whose list key stays the pending key.
TEST_F(RoomSendingTest, AnswerFirstAndEchoFirstLeaveOneRowWithItsKey)
{
    for (const bool echoFirst : {false, true}) {
        SCOPED_TRACE(echoFirst ? "echo first" : "answer first");
        connectRealtime();
        auto *room = openRoom();
        if (echoFirst)
            chat().delaySendAnswers(1000);
        else
            chat().holdBackMessageEvents(1);
        const QString text = echoFirst ? QStringLiteral("回声先到") : QStringLiteral("回答先到");
        auto sending = room->sendText(text, me, {});
        ASSERT_EQ(room->current().rows->pending().size(), 1u);
        const QString key = *room->current().rows->pending().front().pendingKey;
        EXPECT_EQ(keysOf(room).last(), key);
        if (echoFirst) {
            ASSERT_TRUE(waitUntil([&] { return room->current().rows->pending().empty(); }));
            clock.advance(1000);
        }
        run(std::move(sending));
        chat().releaseHeldEvents();
        settle(100);

        int rows = 0;
        for (const ChatMessage &m : room->current().messages()) {
            if (m.text() == text) {
                ++rows;
                EXPECT_TRUE(m.isConfirmed());
                EXPECT_TRUE(m.madeHere);
                EXPECT_EQ(room->rowKeyOf(m), key);
            }
        }
        EXPECT_EQ(rows, 1);
        EXPECT_EQ(keysOf(room).count(key), 1);
        expectKeysOneToOne(room);
        closeRooms();
    }
}

// Two equal texts whose echoes come back in the other order: each message
// keeps its own key, never one key for two rows.
TEST_F(RoomSendingTest, TwoEqualTextsWithEchoesReorderedKeepOneKeyEach)
{
    connectRealtime();
    auto *room = openRoom();
    chat().holdBackMessageEvents(2);
    chat().delaySendAnswers(1000, 1); // the request the service takes first
    chat().delaySendAnswers(2000, 1); // and the other
    auto first = room->sendText(QStringLiteral("好"), me, {});
    auto second = room->sendText(QStringLiteral("好"), me, {});
    ASSERT_TRUE(waitUntil([&] { return chat().heldEventCount() == 2; }));
    // The echo of the second row's message arrives first, whichever request
    // the service took first.
    const QString firstKey = *room->current().rows->pending().front().pendingKey;
    const auto sends = service.requestsTo(QStringLiteral("/conversations/{id}/messages"), "POST");
    ASSERT_EQ(sends.size(), 2);
    const bool firstArrivedFirst = QString::fromUtf8(sends[0].header("idempotency-key")) == firstKey;
    const FakeConversation &c = hallConversation();
    const qsizetype n = c.messages.size();
    const FakeChatMessage &ofFirst = c.messages[firstArrivedFirst ? n - 2 : n - 1];
    const FakeChatMessage &ofSecond = c.messages[firstArrivedFirst ? n - 1 : n - 2];
    for (const FakeChatMessage *m : {&ofSecond, &ofFirst}) {
        boost::json::object frame{{"kind", "chat_message"},
                                  {"conversationId", hall.toStdString()},
                                  {"orvaneId", spaceId.toStdString()},
                                  {"message", chat().messageJson(c, *m)}};
        service.realtime().sendToAll(frame);
    }
    ASSERT_TRUE(waitUntil([&] { return room->current().rows->pending().empty(); }));
    expectKeysOneToOne(room);
    clock.advance(1000); // one answer, then the check, then the other
    ASSERT_TRUE(waitUntil([&] { return first.isReady() || second.isReady(); }));
    const bool firstAnswered = first.isReady();
    run(firstAnswered ? std::move(first) : std::move(second));
    expectKeysOneToOne(room);
    EXPECT_EQ(keysOf(room).size(), 2);
    clock.advance(1000);
    run(firstAnswered ? std::move(second) : std::move(first));
    settle(50);
    expectKeysOneToOne(room);
    ASSERT_EQ(room->current().rows->confirmed().size(), 2u);
    EXPECT_EQ(room->current().rows->pending().size(), 0u);
    EXPECT_EQ(storedWithText(QStringLiteral("好")), 2);
}

// A send that times out is failed; its message was made, and its echo (held
// back here) is not seen. When the connection returns it goes again with the
// same key and the service holds one message.
TEST_F(RoomSendingTest, TimedOutSendIsResentWithItsKeyOnReconnect)
{
    connectRealtime();
    auto *room = openRoom();
    chat().holdBackMessageEvents(1);
    chat().delaySendAnswers(kRequestTimeoutMs * 3);
    auto sending = room->sendText(QStringLiteral("超时的话"), me, {});
    const QString key = *room->current().rows->pending().front().pendingKey;
    ASSERT_TRUE(waitUntil([&] { return sendsWithKey(key) == 1; }));
    clock.advance(kRequestTimeoutMs + 10);
    QString code;
    try {
        run(std::move(sending));
    } catch (const ApiException &e) {
        code = e.code();
    }
    EXPECT_EQ(code, "NETWORK_TIMEOUT");
    ASSERT_EQ(room->current().rows->pending().size(), 1u);
    EXPECT_TRUE(room->current().rows->pending().front().failed);

    reconnectRealtime();
    ASSERT_TRUE(waitUntil([&] { return room->current().rows->pending().empty(); }));
    EXPECT_EQ(sendsWithKey(key), 2);
    EXPECT_EQ(storedWithText(QStringLiteral("超时的话")), 1);
    chat().releaseHeldEvents();
    settle(100);
    const auto *confirmed =
        room->current().rows->confirmed().empty() ? nullptr : &room->current().rows->confirmed().back();
    ASSERT_TRUE(confirmed);
    EXPECT_EQ(room->rowKeyOf(*confirmed), key);
    EXPECT_EQ(room->current().rows->confirmed().size(), 1u);
    expectKeysOneToOne(room);
}

// The answer is lost on the way but the message was made: its echo takes
// the failed row, so the room does not show it both failed and sent.
TEST_F(RoomSendingTest, EchoOfAFailedSendTakesTheFailedRow)
{
    connectRealtime();
    auto *room = openRoom();
    chat().holdBackMessageEvents(1);
    chat().loseSendAnswers(1);
    const QString code = failureOf(room->sendText(QStringLiteral("答复丢了"), me, {}));
    EXPECT_FALSE(code.isEmpty());
    ASSERT_EQ(room->current().rows->pending().size(), 1u);
    ASSERT_TRUE(room->current().rows->pending().front().failed);
    const QString key = *room->current().rows->pending().front().pendingKey;

    chat().releaseHeldEvents();
    ASSERT_TRUE(waitUntil([&] { return room->current().rows->pending().empty(); }));
    ASSERT_EQ(room->current().rows->confirmed().size(), 1u);
    EXPECT_EQ(room->rowKeyOf(room->current().rows->confirmed().front()), key);
    // Nothing left to send again when the connection returns.
    reconnectRealtime();
    EXPECT_EQ(sendsWithKey(key), 1);
}

// The same when the message comes on a page rather than live: the catch-up
// brings it, and it takes the failed row instead of showing beside it.
TEST_F(RoomSendingTest, CatchUpPageOfAFailedSendTakesTheFailedRow)
{
    seedMessages(1);
    connectRealtime();
    auto *room = openRoom();
    chat().holdBackMessageEvents(1); // never seen live
    chat().loseSendAnswers(1);
    EXPECT_FALSE(failureOf(room->sendText(QStringLiteral("答复丢了"), me, {})).isEmpty());
    ASSERT_EQ(room->current().rows->pending().size(), 1u);
    ASSERT_TRUE(room->current().rows->pending().front().failed);
    const QString key = *room->current().rows->pending().front().pendingKey;

    service.store().publishSpaceChange(*service.store().space(spaceId), QStringLiteral("members"));
    settle(100);
    clock.advance(ChatRoomController::kCatchUpDelayMs);
    ASSERT_TRUE(waitUntil([&] { return room->current().heldSeq() == 2; }));
    settle(50);
    EXPECT_TRUE(room->current().rows->pending().empty());
    ASSERT_EQ(room->current().rows->confirmed().size(), 2u);
    EXPECT_EQ(room->rowKeyOf(room->current().rows->confirmed().back()), key);
    EXPECT_TRUE(ChatOutbox::entries(owner->id, hall).isEmpty());
    expectKeysOneToOne(room);
}

// The outbox outlives the page: an answer that comes after the page closed
// settles its message, and what was queued offline goes out when the
// connection returns, with no page open.
TEST_F(RoomSendingTest, AnswerAfterThePageClosedSettlesItsMessage)
{
    connectRealtime();
    auto *room = openRoom();
    chat().holdBackMessageEvents(1); // no echo while the page is open
    chat().delaySendAnswers(1000);
    auto sending = room->sendText(QStringLiteral("关页之后才答"), me, {});
    const QString key = *room->current().rows->pending().front().pendingKey;
    ASSERT_TRUE(waitUntil([&] { return sendsWithKey(key) == 1; }));
    closeRooms();
    clock.advance(1000);
    run(std::move(sending));
    EXPECT_TRUE(ChatOutbox::entries(owner->id, hall).isEmpty());

    room = openRoom();
    EXPECT_TRUE(room->current().rows->pending().empty());
    settle(200);
    EXPECT_EQ(sendsWithKey(key), 1);
    EXPECT_EQ(storedWithText(QStringLiteral("关页之后才答")), 1);
}

TEST_F(RoomSendingTest, QueuedOfflineGoesOutAtReconnectWithNoPageOpen)
{
    connectRealtime();
    watches.push_back(container.watch(chatOutboxSendingProvider));
    auto *room = openRoom();
    OfflineState::markOffline();
    EXPECT_EQ(failureOf(room->sendText(QStringLiteral("离线时写的"), me, {})), "OFFLINE_READ_ONLY");
    const QString key = *room->current().rows->pending().front().pendingKey;
    watches.pop_back(); // the page closes; the sender stays
    settle();
    ASSERT_EQ(ChatOutbox::entries(owner->id, hall).size(), 1);

    OfflineState::markOnline();
    reconnectRealtime();
    ASSERT_TRUE(waitUntil([&] { return storedWithText(QStringLiteral("离线时写的")) == 1; }));
    ASSERT_TRUE(waitUntil([&] { return ChatOutbox::entries(owner->id, hall).isEmpty(); }));
    EXPECT_EQ(sendsWithKey(key), 1);
    room = openRoom();
    EXPECT_TRUE(room->current().rows->pending().empty());
    EXPECT_EQ(room->current().rows->confirmed().back().text(), QStringLiteral("离线时写的"));
}

QCoro::Task<QString> uploadInto(FakeService *service, QString scope, QString owner, PreparedUpload file)
{
    if (file.fileName.contains(QStringLiteral("bad")))
        throw ApiException(QStringLiteral("UPLOAD_FAILED"), QStringLiteral("上传失败"));
    FakeAttachment &a = fakeAttachments(*service).add(scope, file.fileName, file.mimeType, "jpeg-bytes", owner);
    const QString id = a.id; // a copy: GCC 12 moves from the operand of co_return
    co_return id;
}

// Three images as one album whose second upload fails: three rows of one
// group, the first and third sent in order, only the third with the
// mentions, and the failure reported after the last.
TEST_F(RoomSendingTest, AlbumWithAFailedSecondUploadSendsTheRestAndReportsTheFailure)
{
    connectRealtime();
    auto *room = openRoom();
    QList<PreparedUpload> images;
    for (const char *name : {"a.jpg", "bad.jpg", "c.jpg"}) {
        PreparedUpload p;
        p.path = home.path() + QLatin1Char('/') + QString::fromLatin1(name);
        writeFile(p.path, "jpeg");
        p.fileName = QString::fromLatin1(name);
        p.mimeType = QStringLiteral("image/jpeg");
        p.width = 800;
        p.height = 600;
        images.append(p);
    }
    FakeService *svc = &service;
    const QString scope = spaceId;
    const QString uploader = owner->id;
    ChatUploadFn upload = [svc, scope, uploader](PreparedUpload p) { return uploadInto(svc, scope, uploader, p); };
    const QString code =
        failureOf(room->sendImages(images, me, false, {member->id}, std::nullopt, std::nullopt, upload));
    EXPECT_EQ(code, "UPLOAD_FAILED");
    settle(100);

    const auto &pending = room->current().rows->pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_TRUE(pending.front().failed);
    EXPECT_EQ(pending.front().localPath(), images[1].path);
    const QString group = *pending.front().bodyString("groupId");
    EXPECT_TRUE(group.startsWith('g'));
    EXPECT_EQ(group.size(), 33);

    const FakeConversation &c = hallConversation();
    ASSERT_EQ(c.messages.size(), 2);
    for (const FakeChatMessage &m : c.messages) {
        EXPECT_EQ(m.kind, "IMAGE");
        EXPECT_EQ(QString::fromStdString(std::string(m.body.at("groupId").as_string())), group);
    }
    EXPECT_TRUE(c.messages[0].mentions.isEmpty());
    EXPECT_EQ(c.messages[1].mentions, QStringList{member->id});
    // The sent images show from their local files.
    for (const ChatMessage &m : room->current().rows->confirmed()) {
        EXPECT_TRUE(m.madeHere);
        EXPECT_TRUE(ChatLocalMedia::pathFor(m.bodyString("attachmentId")));
    }
    expectKeysOneToOne(room);
}

} // namespace
} // namespace orvane::test
