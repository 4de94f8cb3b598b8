/*
 * Sends stickers, files and voice clips through a chat room against a fake service and follows
 * each row from pending to confirmed. The pending key ties the steps together: it names the row on
 * screen, goes out with the request and finds the row again when the answer or the realtime event
 * arrives. A second test writes rows to the outbox, drops the outbox's memory and opens a room, to
 * see which rows are sent and which stay failed. Time runs on a test clock, so delayed answers
 * arrive only when a test advances it.
 */
#include "room_fixture.h"

#include "features/chat/api/chat_local_media.h"
#include "features/chat/domain/chat_emoji.h"

namespace orvane::test {
namespace {

class RoomMediaTest : public RoomTest {
protected:
    // Writes a real file of five bytes, so byteSize has to change together with the content. Hash,
    // dimensions and thumbnail keep their defaults.
    PreparedUpload fileAt(const QString &name, const QString &mime)
    {
        PreparedUpload p;
        p.path = home.path() + QLatin1Char('/') + name;
        writeFile(p.path, "bytes");
        p.fileName = name;
        p.mimeType = mime;
        p.byteSize = 5;
        return p;
    }
    // The lambda is not a coroutine itself: it passes its captures on by value and returns the
    // task. The upload therefore doesn't depend on the lambda staying alive, only on the fixture's
    // service.
    ChatUploadFn uploader()
    {
        FakeService *svc = &service;
        const QString scope = spaceId;
        const QString by = owner->id;
        return [svc, scope, by](PreparedUpload p) { return uploadTo(svc, scope, by, p); };
    }
    // Takes its strings and the file by value, so that the coroutine frame owns them. It never
    // suspends, so the attachment is registered by the time the call returns.
    static QCoro::Task<QString> uploadTo(FakeService *service, QString scope, QString owner, PreparedUpload file)
    {
        FakeAttachment &a = fakeAttachments(*service).add(scope, file.fileName, file.mimeType, "bytes", owner);
        const QString id = a.id; // a copy: GCC 12 moves from the operand of co_return
        co_return id;
    }
};

// A sticker, a file and a voice clip: the pending row shows at once with its
// preview, the request carries its kind, members and the pending key as
// idempotency key, and the answer or the echo (whichever comes first) turns
// the row confirmed under the same key.
TEST_F(RoomMediaTest, StickerFileAndVoiceSendWithTheirKeyAndAreAdoptedEitherWay)
{
    connectRealtime();
    auto *room = openRoom();
    // The send function starts one message, and checkBody looks at the request members that only
    // this kind has. Both capture locals by reference, so they must run before the test body ends.
    struct Case {
        const char *name;
        QString kind;
        QString preview;
        std::function<QCoro::Task<>()> send;
        std::function<void(const boost::json::object &)> checkBody;
    };
    const PreparedUpload file = fileAt(QStringLiteral("计划.pdf"), QStringLiteral("application/pdf"));
    const PreparedUpload voice = fileAt(QStringLiteral("voice.m4a"), QStringLiteral("audio/mp4"));
    const auto text = [](const boost::json::object &o, const char *k) {
        return QString::fromStdString(std::string(o.at(k).as_string()));
    };
    const std::vector<Case> cases{
        {"sticker", QStringLiteral("STICKER"), QStringLiteral("[表情] ") + chatStickerLabel(ChatSticker::love),
         [&] { return room->sendSticker(ChatSticker::love, me, false, {member->id}, std::nullopt, std::nullopt); },
         [&](const boost::json::object &b) {
             EXPECT_EQ(text(b, "sticker"), chatStickerKey(ChatSticker::love));
             EXPECT_EQ(b.at("mentions").as_array().size(), 1u);
         }},
        {"file", QStringLiteral("FILE"), QStringLiteral("[文件] 计划.pdf"),
         [&] { return room->sendFile(file, me, true, {}, std::nullopt, std::nullopt, uploader()); },
         [&](const boost::json::object &b) {
             EXPECT_FALSE(text(b, "attachmentId").isEmpty());
             EXPECT_TRUE(b.at("mentionAll").as_bool());
         }},
        {"voice of 300 ms", QStringLiteral("VOICE"), QStringLiteral("[语音]"),
         [&] { return room->sendVoice(voice, 300, me, false, {}, std::nullopt, std::nullopt, uploader()); },
         [&](const boost::json::object &b) {
             EXPECT_FALSE(text(b, "attachmentId").isEmpty());
             // The clip is 300 ms long but is reported as 500, the shortest duration the request
             // carries.
             EXPECT_EQ(b.at("durationMs").to_number<qint64>(), 500);
         }},
    };
    for (const Case &k : cases) {
        for (const bool echoFirst : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (echoFirst ? ", echo first" : ", answer first"));
            // Each order is forced by holding up the other side: either the answer waits 1000 ms
            // on the test clock, or one message event is held until releaseHeldEvents().
            if (echoFirst)
                chat().delaySendAnswers(1000);
            else
                chat().holdBackMessageEvents(1);
            service.clearRequests();
            auto sending = k.send();
            // No event loop has run since the send began, so the pending row must be added before
            // the send first waits for anything.
            ASSERT_EQ(room->current().rows->pending().size(), 1u);
            // A copy, because the list of pending rows changes as soon as the message is
            // confirmed.
            const ChatMessage row = room->current().rows->pending().front();
            const QString key = *row.pendingKey;
            EXPECT_EQ(chatMessageKindWire(row.kind), k.kind);
            EXPECT_EQ(row.preview, k.preview);
            EXPECT_EQ(keysOf(room).last(), key);
            ASSERT_TRUE(waitUntil([&] { return sendsWithKey(key) == 1; }));
            if (echoFirst) {
                // The row is confirmed by the event alone here; the clock moves on only afterwards
                // and lets the answer through to a row that is no longer pending.
                ASSERT_TRUE(waitUntil([&] { return room->current().rows->pending().empty(); }));
                clock.advance(1000);
            }
            run(std::move(sending));
            // With the answer first, the event now arrives for a message already confirmed, and
            // must not add a second row.
            chat().releaseHeldEvents();
            settle(100);

            const auto posts = service.requestsTo(QStringLiteral("/conversations/{id}/messages"), "POST");
            ASSERT_EQ(posts.size(), 1);
            const boost::json::object body = posts.front().json()->as_object();
            EXPECT_EQ(text(body, "kind"), k.kind);
            k.checkBody(body);
            EXPECT_TRUE(room->current().rows->pending().empty());
            const ChatMessage &shown = room->current().rows->confirmed().back();
            EXPECT_EQ(chatMessageKindWire(shown.kind), k.kind);
            // The confirmed row still goes by its pending key, so the list sees the same row and
            // not one removed and another added.
            EXPECT_EQ(room->rowKeyOf(shown), key);
            EXPECT_TRUE(shown.madeHere);
            if (shown.kind != ChatMessageKind::sticker) {
                // The attachment id from the service now leads to the local file that was sent. A
                // sticker has no attachment and is left out.
                EXPECT_TRUE(ChatLocalMedia::pathFor(shown.bodyString("attachmentId")));
            }
            EXPECT_EQ(keysOf(room).count(key), 1);
            expectKeysOneToOne(room);
        }
    }
    // Three kinds in two orders make six messages; a repeated send would raise the count.
    EXPECT_EQ(hallConversation().messages.size(), 6);
}

// Media rows brought back from the outbox of an earlier run: one whose upload
// had finished is sent with its key; one without an attachment has lost its
// file picker's upload, so it shows failed and a retry says why, sending
// nothing.
TEST_F(RoomMediaTest, RestoredMediaRowsSendWithTheirAttachmentOrShowFailed)
{
    const PreparedUpload image = fileAt(QStringLiteral("a.jpg"), QStringLiteral("image/jpeg"));
    const QString uploaded =
        fakeAttachments(service).add(spaceId, image.fileName, image.mimeType, "bytes", owner->id).id;
    // Builds a row as an earlier run would have stored it. Both rows name the same local file, so
    // the attachment id is the only thing that decides their fate.
    const auto outboxRow = [&](const QString &key, std::optional<QString> attachmentId) {
        ChatMessage m;
        m.id = key;
        m.pendingKey = key;
        m.conversationId = hall;
        m.kind = ChatMessageKind::image;
        boost::json::object body{{"localPath", image.path.toStdString()}};
        if (attachmentId)
            body["attachmentId"] = attachmentId->toStdString();
        m.body = std::move(body);
        m.preview = QStringLiteral("[图片]");
        m.sender = me;
        m.madeHere = true;
        m.createdAt = std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
        OutboxEntry e;
        e.conversationId = hall;
        e.pendingKey = key;
        e.row = m.toOutboxJson();
        ChatOutbox::put(owner->id, e);
    };
    const QString sentKey = QStringLiteral("pending-") + ApiClient::newIdempotencyKey();
    const QString lostKey = QStringLiteral("pending-") + ApiClient::newIdempotencyKey();
    outboxRow(sentKey, uploaded);
    outboxRow(lostKey, std::nullopt);
    // The flush has to come before the reset, since entries not yet written would be lost with the
    // memory.
    runUntil(ChatOutbox::flushNow());
    ChatOutbox::resetForTesting(); // read back from the file

    connectRealtime();
    auto *room = openRoom();
    // One row remains pending because a failed row stays in that list, while the other has moved
    // to the confirmed rows.
    ASSERT_TRUE(waitUntil([&] {
        const auto row = room->rowOfKey(lostKey);
        return row && row->failed && room->current().rows->pending().size() == 1;
    }));
    // Leaves time for a second send to show up, so that the count of one means exactly once.
    settle(100);
    EXPECT_EQ(sendsWithKey(sentKey), 1);
    EXPECT_EQ(sendsWithKey(lostKey), 0);
    const auto sent = room->rowOfKey(sentKey);
    ASSERT_TRUE(sent);
    EXPECT_TRUE(sent->isConfirmed());
    EXPECT_EQ(sent->bodyString("attachmentId"), uploaded);

    const ChatMessage lost = *room->rowOfKey(lostKey);
    EXPECT_EQ(lost.localPath(), image.path);
    EXPECT_EQ(keysOf(room).last(), lostKey);
    // True means only that the retry was accepted; the outcome is read from sending() once it is
    // no longer busy. The file still exists on disk, so the refusal comes from the missing
    // attachment, not from a missing file.
    ASSERT_TRUE(room->retryRow(lostKey));
    ASSERT_TRUE(waitUntil([&] { return !room->sending()->busy(); }));
    EXPECT_EQ(room->sending()->error(), QStringLiteral("原文件已不可用，请重新选择后发送"));
    EXPECT_TRUE(room->rowOfKey(lostKey)->failed);
    EXPECT_EQ(sendsWithKey(lostKey), 0);
    runUntil(ChatOutbox::flushNow());
    const auto kept = ChatOutbox::entries(owner->id, hall);
    // The sent row has left the outbox; the failed one stays there with its flag, so the next
    // start can show it again.
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.front().pendingKey, lostKey);
    EXPECT_TRUE(kept.front().failed);
}

} // namespace
} // namespace orvane::test
