// The composer against the fake service, the real media channel (its image
// preparation on a worker, a file dialog that answers with the test's files)
// and the room: text with its local echo, captioned images, files with the
// reply on the last, inline mentions, quotes and drafts.
#include "../room_fixture.h"
#include "core/media/fake_picker_fixture.h"
#include "core/media/native/native_media_channel.h"
#include "core/storage/chat_drafts.h"
#include "features/attachments/api/attachment_repository.h"
#include "features/chat/application/room/composer/chat_composer_controller.h"
#include "features/chat/application/room/voice/voice_send.h"

#include <QDir>
#include <QFileInfo>

namespace orvane::test {
namespace {

class ComposerSendingTest : public RoomTest {
protected:
    void SetUp() override
    {
        RoomTest::SetUp();
        if (HasFatalFailure())
            return;
        NativeMediaOptions options;
        options.picker = std::shared_ptr<FilePicker>(picker);
        native = registerNativeMediaChannel(channels.registry, options);
        me.id = owner->id;
        me.displayName = owner->displayName;
        container.override(chatSenderProvider, std::make_shared<std::optional<ChatUser>>(me));
        ChatDrafts::bindUser(owner->id);
        QDir().mkpath(home.path() + "/picked");
    }
    void TearDown() override
    {
        RoomTest::TearDown();
        ChatDrafts::resetForTesting();
    }

    ChatComposerController *composer(const QString &id = {})
    {
        const QString key = id.isEmpty() ? hall : id;
        watches.push_back(container.watch(chatComposerProvider(key)));
        auto *c = container.notifier(chatComposerProvider(key));
        EXPECT_TRUE(waitUntil([&] { return c->conversation().has_value(); }, 5000));
        return c;
    }
    QString picked(const QString &name, bool image)
    {
        const QString path = home.path() + "/picked/" + name;
        writeFile(path, image ? demoPng(64, 48, int(qHash(name) % 300)) : QByteArray("report ") + name.toUtf8());
        return path;
    }
    QList<FakeRequest> posts() const
    {
        return service.requestsTo(QStringLiteral("/conversations/{id}/messages"), "POST");
    }
    static QString str(const boost::json::object &o, const char *key)
    {
        const auto *v = o.if_contains(key);
        return v && v->is_string() ? QString::fromStdString(std::string(v->as_string())) : QString();
    }
    static QStringList mentionsOf(const boost::json::object &o)
    {
        QStringList out;
        if (const auto *v = o.if_contains("mentions"); v && v->is_array()) {
            for (const auto &m : v->as_array())
                out << QString::fromStdString(std::string(m.as_string()));
        }
        return out;
    }
    static bool mentionAllOf(const boost::json::object &o)
    {
        const auto *v = o.if_contains("mentionAll");
        return v && v->is_bool() && v->as_bool();
    }
    // A confirmed message of the other member to quote.
    ChatMessage quotable(ChatRoomController *room) { return room->current().rows->confirmed().back(); }

    std::shared_ptr<FakePicker> picker = std::make_shared<FakePicker>();
    std::shared_ptr<NativeMediaChannel> native;
};

// The row shows in the same call as the send, before the request has left;
// input, draft, quote and targets are cleared; the request carries the reply
// and the mentions. Blank text sends nothing and keeps the input.
TEST_F(ComposerSendingTest, TextShowsAtOnceAndCarriesQuoteAndMentions)
{
    seedMessages(1);
    connectRealtime();
    auto *room = openRoom();
    auto *c = composer();
    const ChatMessage quoted = quotable(room);

    c->noteInput(QStringLiteral("   \n "), 0, 0);
    EXPECT_FALSE(c->submit());
    EXPECT_EQ(c->text(), QStringLiteral("   \n "));
    EXPECT_TRUE(room->current().rows->pending().empty());

    ASSERT_TRUE(c->startQuote(quoted));
    c->addMentionTarget(member->id, member->displayName, false);
    c->noteInput(QStringLiteral("  晚上八点开会  "), 9, 9);
    EXPECT_EQ(ChatDrafts::read(hall), QStringLiteral("  晚上八点开会  "));
    service.clearRequests();

    ASSERT_TRUE(c->submit());
    ASSERT_EQ(room->current().rows->pending().size(), 1u);
    const ChatMessage echo = room->current().rows->pending().front();
    EXPECT_EQ(echo.text(), QStringLiteral("晚上八点开会"));
    ASSERT_TRUE(echo.replyTo);
    EXPECT_EQ(echo.replyTo->messageId, quoted.id);
    EXPECT_TRUE(posts().isEmpty()) << "the row shows before the request leaves";
    EXPECT_TRUE(c->text().isEmpty());
    EXPECT_FALSE(ChatDrafts::read(hall));
    EXPECT_FALSE(c->hasQuote());
    EXPECT_EQ(c->mentionTargetCount(), 0);

    ASSERT_TRUE(waitUntil([&] { return room->current().rows->pending().empty(); }));
    ASSERT_EQ(posts().size(), 1);
    const auto body = posts().front().json()->as_object();
    EXPECT_EQ(str(body, "replyToId"), quoted.id);
    EXPECT_EQ(mentionsOf(body), QStringList{member->id});
    EXPECT_EQ(QString::fromUtf8(posts().front().header("idempotency-key")), *echo.pendingKey);
}

// Images go first as one album without reply or mentions, then the text with
// both; without text the last image carries them. The composer is cleared
// once the images are prepared.
TEST_F(ComposerSendingTest, CaptionedImagesGoFirstAndTheTextCarriesQuoteAndMentions)
{
    seedMessages(1);
    connectRealtime();
    auto *room = openRoom();
    auto *c = composer();
    for (const bool withText : {true, false}) {
        SCOPED_TRACE(withText ? "with text" : "images only");
        picker->chosen = {picked("a.png", true), picked("b.png", true), picked("c.png", true)};
        ASSERT_TRUE(c->addImages());
        ASSERT_TRUE(waitUntil([&] { return c->pendingImageCount() == 3 && !c->busy(); }));
        const ChatMessage quoted = quotable(room);
        ASSERT_TRUE(c->startQuote(quoted));
        c->addMentionTarget(member->id, member->displayName, false);
        if (withText)
            c->noteInput(QStringLiteral("看图"), 2, 2);
        service.clearRequests();
        const auto before = hallConversation().messages.size();

        ASSERT_TRUE(c->submit());
        ASSERT_TRUE(waitUntil([&] { return c->pendingImageCount() == 0; }, 20000));
        EXPECT_TRUE(c->text().isEmpty());
        EXPECT_FALSE(c->hasQuote());
        EXPECT_EQ(c->mentionTargetCount(), 0);
        const int expected = withText ? 4 : 3;
        ASSERT_TRUE(waitUntil([&] { return hallConversation().messages.size() == before + expected; }, 20000));
        ASSERT_TRUE(waitUntil([&] { return room->current().rows->pending().empty(); }));

        const auto sent = posts();
        ASSERT_EQ(sent.size(), expected);
        for (int i = 0; i < expected; ++i) {
            const auto body = sent[i].json()->as_object();
            const bool carries = withText ? i == 3 : i == 2;
            EXPECT_EQ(str(body, "kind"), withText && i == 3 ? "TEXT" : "IMAGE") << i;
            EXPECT_EQ(str(body, "replyToId"), carries ? quoted.id : QString()) << i;
            EXPECT_EQ(mentionsOf(body), carries ? QStringList{member->id} : QStringList()) << i;
        }
        // The text row follows the image rows.
        const auto rows = room->current().messages();
        EXPECT_EQ(rows.back().kind, withText ? ChatMessageKind::text : ChatMessageKind::image);
        EXPECT_EQ(rows[rows.size() - expected].kind, ChatMessageKind::image);
    }
}

// The input stays open while the images are prepared: what is typed then is
// not thrown away with the text that went out.
TEST_F(ComposerSendingTest, TextTypedWhileImagesArePreparedStays)
{
    connectRealtime();
    openRoom();
    auto *c = composer();
    struct Case {
        const char *name;
        QString typedMeanwhile; // the whole input after the send
        QString left;
    };
    const std::vector<Case> cases{
        {"typed on", QStringLiteral("看图 还有一句"), QStringLiteral(" 还有一句")},
        {"written anew", QStringLiteral("另一件事"), QStringLiteral("另一件事")},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        picker->chosen = {picked("a.png", true)};
        ASSERT_TRUE(c->addImages());
        ASSERT_TRUE(waitUntil([&] { return c->pendingImageCount() == 1 && !c->busy(); }));
        c->noteInput(QStringLiteral("看图"), 2, 2);
        const auto before = hallConversation().messages.size();
        ASSERT_TRUE(c->submit());
        c->noteInput(k.typedMeanwhile, int(k.typedMeanwhile.size()), int(k.typedMeanwhile.size()));
        ASSERT_TRUE(waitUntil([&] { return c->pendingImageCount() == 0; }, 20000));
        EXPECT_EQ(c->text(), k.left);
        EXPECT_EQ(ChatDrafts::read(hall), k.left);
        ASSERT_TRUE(waitUntil([&] { return hallConversation().messages.size() == before + 2; }, 20000));
        EXPECT_EQ(hallConversation().messages.back().body.at("text").as_string(), "看图");
        c->noteInput(QString(), 0, 0);
    }
}

// A recording is shown before it is prepared: one that cannot be prepared
// is a failed row whose file stays, and its retry prepares and sends it.
TEST_F(ComposerSendingTest, AVoiceThatCannotBePreparedLeavesARowToRetry)
{
    connectRealtime();
    auto *room = openRoom();
    VoiceSendContext context;
    context.room = room;
    context.attachments = container.read(attachmentRepositoryProvider);
    context.media = container.read(mediaBridgeProvider);
    context.scope = spaceId;
    context.me = me;
    VoiceRecording recording;
    recording.path = home.path() + "/picked/voice.m4a";
    recording.name = QStringLiteral("voice.m4a");
    recording.mimeType = QStringLiteral("audio/mp4");
    recording.durationMs = 3000;
    writeFile(recording.path, QByteArray()); // an empty file cannot be prepared
    bool failed = false;
    try {
        runUntil(sendVoiceRecording(context, recording));
    } catch (...) {
        failed = true;
    }
    EXPECT_TRUE(failed);
    ASSERT_EQ(room->current().rows->pending().size(), 1u);
    const ChatMessage row = room->current().rows->pending().front();
    EXPECT_TRUE(row.failed);
    EXPECT_EQ(row.kind, ChatMessageKind::voice);
    EXPECT_TRUE(QFileInfo::exists(recording.path));
    EXPECT_TRUE(posts().isEmpty());

    writeFile(recording.path, "voice-bytes");
    run(room->retry(row));
    EXPECT_TRUE(room->current().rows->pending().empty());
    ASSERT_EQ(posts().size(), 1);
    EXPECT_EQ(QString::fromUtf8(posts().front().header("idempotency-key")), *row.pendingKey);
    const ChatMessage &sent = room->current().rows->confirmed().back();
    EXPECT_EQ(sent.kind, ChatMessageKind::voice);
    EXPECT_EQ(room->rowKeyOf(sent), *row.pendingKey);
}

// Up to five files, one row each in picked order; only the last replies and
// mentions; the composer's text stays as it was.
TEST_F(ComposerSendingTest, FilesGoInPickedOrderWithTheReplyOnTheLast)
{
    seedMessages(1);
    connectRealtime();
    auto *room = openRoom();
    auto *c = composer();
    const ChatMessage quoted = quotable(room);
    ASSERT_TRUE(c->startQuote(quoted));
    c->addMentionTarget(member->id, member->displayName, false);
    c->noteInput(QStringLiteral("还没写完"), 4, 4);
    picker->chosen = {picked("1.txt", false), picked("2.txt", false), picked("3.txt", false)};
    service.clearRequests();

    ASSERT_TRUE(c->sendFiles());
    ASSERT_TRUE(waitUntil([&] { return room->current().rows->pending().size() == 3; }, 10000));
    QStringList keys, names;
    for (const ChatMessage &row : room->current().rows->pending()) {
        keys << *row.pendingKey;
        names << row.bodyString("fileName").value_or(QString());
    }
    EXPECT_EQ(names, (QStringList{"1.txt", "2.txt", "3.txt"}));
    EXPECT_FALSE(c->busy());
    EXPECT_FALSE(c->hasQuote());
    EXPECT_EQ(c->text(), QStringLiteral("还没写完"));

    ASSERT_TRUE(waitUntil([&] { return posts().size() == 3 && room->current().rows->pending().empty(); }, 10000));
    for (const FakeRequest &r : posts()) {
        const QString key = QString::fromUtf8(r.header("idempotency-key"));
        const bool last = key == keys.last();
        const auto body = r.json()->as_object();
        EXPECT_EQ(str(body, "kind"), "FILE");
        EXPECT_EQ(str(body, "replyToId"), last ? quoted.id : QString()) << keys.indexOf(key);
        EXPECT_EQ(mentionsOf(body), last ? QStringList{member->id} : QStringList()) << keys.indexOf(key);
    }

    // A cancelled dialog sends nothing and leaves the composer free.
    picker->chosen = {};
    service.clearRequests();
    ASSERT_TRUE(c->sendFiles());
    ASSERT_TRUE(waitUntil([&] { return !c->busy(); }));
    settle(100);
    EXPECT_TRUE(posts().isEmpty());
}

// Typing "@" and part of a name lists the matches; picking one removes the
// typed "@…" and makes a target; the whole space goes as mentionAll.
TEST_F(ComposerSendingTest, InlineMentionReplacesTheQueryAndTravelsWithTheText)
{
    connectRealtime();
    openRoom();
    auto *c = composer();
    const QString typed = QStringLiteral("你好 @成");
    c->noteInput(typed, int(typed.size()), int(typed.size()));
    ASSERT_TRUE(waitUntil([&] { return c->candidates().size() == 2; }, 5000));
    // The owner sees the whole-space row ("成" is in "全体成员") above the member.
    EXPECT_TRUE(c->candidates()[0].isAll);
    EXPECT_EQ(c->candidates()[1].userId, member->id);
    EXPECT_EQ(c->mentionListHeight(), 104);

    const ChatComposerEdit edit = c->applyInlineMention(member->id);
    ASSERT_TRUE(edit.valid);
    EXPECT_EQ(edit.replaceStart, 3);
    EXPECT_EQ(edit.replaceEnd, 5);
    EXPECT_EQ(c->text(), QStringLiteral("你好 "));
    EXPECT_FALSE(c->mentionBarShown());

    const QString more = QStringLiteral("你好 @全体");
    c->noteInput(more, int(more.size()), int(more.size()));
    ASSERT_TRUE(c->mentionBarShown());
    ASSERT_TRUE(c->applyInlineMention(mentionAllId()).valid);
    ASSERT_EQ(c->targets().size(), 2);
    EXPECT_EQ(c->targets()[0].userId, member->id);
    EXPECT_TRUE(c->targets()[1].isAll);

    c->noteInput(QStringLiteral("你好 明天见"), 6, 6);
    service.clearRequests();
    ASSERT_TRUE(c->submit());
    ASSERT_TRUE(waitUntil([&] { return posts().size() == 1; }));
    const auto body = posts().front().json()->as_object();
    EXPECT_EQ(mentionsOf(body), QStringList{member->id});
    EXPECT_TRUE(mentionAllOf(body));
}

// A bot's slash command takes the place of all that was typed, the caret after it.
TEST_F(ComposerSendingTest, ASlashCommandReplacesTheWholeInput)
{
    openRoom();
    auto *c = composer();
    const QString typed = QStringLiteral("先写的 /he");
    c->noteInput(typed, 2, 2);
    const ChatComposerEdit edit = c->replaceAllEdit(QStringLiteral("/help "));
    EXPECT_EQ(edit, (ChatComposerEdit{true, 0, int(typed.size()), 6, 6, QStringLiteral("/help ")}));
}

// Without a microphone the send button stands in the microphone's place; a
// press there asks to record and hears why it cannot, until one is plugged in.
TEST_F(ComposerSendingTest, AskingToRecordWithoutAMicrophoneSaysWhy)
{
    auto microphone = std::make_shared<bool>(false);
    native->addExtension({{}, [microphone] { return QVariantMap{{QStringLiteral("microphone"), *microphone}}; }});
    QStringList toasts;
    ActionFeedback::setErrorSink([&](const std::exception_ptr &error) {
        try {
            std::rethrow_exception(error);
        } catch (const ApiException &e) {
            toasts.append(e.code() + u' ' + e.message());
        }
    });
    openRoom();
    auto *c = composer();
    settle(50);
    EXPECT_FALSE(c->micAvailable());
    EXPECT_TRUE(c->showSend());
    EXPECT_FALSE(c->sendEnabled());

    EXPECT_TRUE(c->askToRecord());
    EXPECT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts, QStringList{"MIC_UNAVAILABLE 这台设备没有可用的麦克风。"});

    // With something to send the press is the send button's, not a request to record.
    c->noteInput(QStringLiteral("你好"), 2, 2);
    EXPECT_FALSE(c->askToRecord());
    c->noteInput(QString(), 0, 0);

    // A microphone plugged in since the room opened: found, and its button takes the place.
    *microphone = true;
    EXPECT_TRUE(c->askToRecord());
    EXPECT_TRUE(waitUntil([&] { return c->micAvailable(); }));
    EXPECT_FALSE(c->showSend());
    EXPECT_FALSE(c->askToRecord());
    EXPECT_EQ(toasts.size(), 1);
    ActionFeedback::setErrorSink({});
}

// Quotes skip system, recalled and pending messages; a draft comes back
// when the composer opens again.
TEST_F(ComposerSendingTest, QuoteRulesAndDraftsPerConversation)
{
    seedMessages(1);
    connectRealtime();
    auto *room = openRoom();
    auto *c = composer();
    ChatMessage message = quotable(room);
    ChatMessage system = message;
    system.kind = ChatMessageKind::system;
    ChatMessage recalled = message;
    recalled.recalled = true;
    ChatMessage pending = message;
    pending.pendingKey = QStringLiteral("pending-x");
    for (const ChatMessage &m : {system, recalled, pending})
        EXPECT_FALSE(c->startQuote(m));
    EXPECT_FALSE(c->hasQuote());
    ASSERT_TRUE(c->startQuote(message));
    EXPECT_EQ(c->quoteTitle(), QStringLiteral("回复 ") + member->displayName);

    c->noteInput(QStringLiteral("写到一半"), 4, 4);
    runUntil(ChatDrafts::flushNow());
    closeRooms();
    auto *again = composer();
    EXPECT_EQ(again->text(), QStringLiteral("写到一半"));
}

// A direct chat sends no mention targets and leaves them as they are; it has
// no inline "@" list, and its attachments go to the conversation's scope.
TEST_F(ComposerSendingTest, DirectChatKeepsTargetsAndOffersNoInlineMentions)
{
    const QString direct = chat().directBetween(owner->id, member->id).id;
    connectRealtime();
    auto *room = openRoom(direct);
    auto *c = composer(direct);
    EXPECT_FALSE(c->isHall());
    EXPECT_EQ(c->hint(), QStringLiteral("发消息…"));
    c->addMentionTarget(member->id, member->displayName, false);
    c->noteInput(QStringLiteral("@成"), 2, 2);
    EXPECT_FALSE(c->mentionBarShown());

    service.clearRequests();
    ASSERT_TRUE(c->submit());
    ASSERT_TRUE(waitUntil([&] { return posts().size() == 1 && room->current().rows->pending().empty(); }));
    EXPECT_TRUE(mentionsOf(posts().front().json()->as_object()).isEmpty());
    EXPECT_EQ(c->mentionTargetCount(), 1);
}

} // namespace
} // namespace orvane::test
