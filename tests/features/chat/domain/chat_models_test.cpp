// The chat message, its small records, pins, pages and mutes: the strict
// readers with the path of the first failure, the lenient reactions, the
// accessors and previews, the reaction toggle, and the cache and outbox forms.
#include "core/json/json_document.h"
#include "core/json/json_write.h"
#include "features/chat/api/chat_models.h"

#include <boost/json.hpp>
#include <functional>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::chat;

namespace {

// A message that reads without failure. Tests change one or two members of a fresh copy, so a
// failure can be traced to that change. The "extra" member inside the body is there to show that
// unknown members are kept.
boost::json::object baseMessage()
{
    return boost::json::parse(R"({
        "id": "m1", "conversationId": "c1", "seq": 7, "kind": "TEXT",
        "sender": {"id": "u1", "displayName": "阿岚", "avatarPreset": "fox", "accountType": "HUMAN"},
        "body": {"text": "你好", "extra": {"kept": true}},
        "attachment": null, "attachmentPurged": null,
        "mentions": ["u2"], "mentionAll": false, "recalled": false, "recalledBy": null,
        "preview": "你好", "createdAt": "2026-03-07T09:05:00Z", "editedAt": null,
        "reactions": [{"reaction": "e:fire", "userIds": ["u2"]}],
        "replyTo": null
    })")
        .as_object();
}

// Reads an object with a reader: the format message of its failure, or empty
// text when it reads (then `use` sees the record).
template <typename Reader, typename Use> QString readObject(const boost::json::object &object, Reader reader, Use use)
{
    // The object goes through text and back, so the reader sees parsed JSON as it would from the
    // service. The document lives until this function returns, which is why the record is handed
    // to a callback.
    const JsonDocument doc = JsonDocument::parse(writeJson(object));
    try {
        // "root" is the name given to the outermost map. The paths expected in these tests start
        // with the record's own name instead, such as "message" or "pin".
        use(reader(jsonMap(doc.root(), "root")));
    } catch (const JsonFormatException &e) {
        return e.message();
    }
    return QString();
}

// Returns the failure text, or an empty string on success. An empty `use` is tested before the
// call because calling an empty std::function throws.
QString readMessage(const boost::json::object &o, const std::function<void(const ChatMessage &)> &use = {})
{
    return readObject(o, &ChatMessage::fromJson, [&](const ChatMessage &m) {
        if (use)
            use(m);
    });
}

// For changes that must still read. A failure is recorded with EXPECT, since ASSERT cannot be used
// in a function that returns a value; the caller then goes on with a default message, and its own
// checks will probably fail too.
ChatMessage message(const std::function<void(boost::json::object &)> &change = {})
{
    boost::json::object o = baseMessage();
    if (change)
        change(o);
    ChatMessage out;
    // The message is copied out because the reference is handed over only for the length of the
    // callback.
    const QString failure = readMessage(o, [&](const ChatMessage &m) { out = m; });
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    return out;
}

boost::json::value json(const char *text)
{
    return boost::json::parse(text);
}

// The path a format message names ("字段 message.seq 应为…" names "message.seq").
QString failedPath(const QString &message)
{
    // Other texts come back whole, so a mismatch shows them in full. Empty text stays empty, which
    // lets an empty path stand for a successful read.
    if (!message.startsWith(QStringLiteral("字段 ")))
        return message;
    // "字段 " is three UTF-16 units; after dropping them, the path runs up to the next space.
    return message.mid(3).section(QLatin1Char(' '), 0, 0);
}

} // namespace

TEST(ChatMessageReader, ReadsEveryFieldAndKeepsTheObject)
{
    const ChatMessage m = message();
    EXPECT_EQ(m.id, "m1");
    EXPECT_EQ(m.conversationId, "c1");
    EXPECT_EQ(m.seq, 7);
    EXPECT_EQ(m.kind, ChatMessageKind::text);
    // The sender is optional, so it is asserted before it is dereferenced.
    ASSERT_TRUE(m.sender);
    EXPECT_EQ(m.sender->displayName, "阿岚");
    EXPECT_FALSE(m.sender->isBot());
    EXPECT_EQ(m.text(), "你好");
    EXPECT_EQ(m.mentions, QStringList{"u2"});
    ASSERT_EQ(m.reactions.size(), 1);
    EXPECT_EQ(m.reactions[0].reaction.emoji, ChatEmoji::fire);
    // These three describe the row on this device; a message read from the service starts with
    // none of them set.
    EXPECT_FALSE(m.pendingKey);
    EXPECT_FALSE(m.failed);
    EXPECT_FALSE(m.madeHere);
    // raw keeps the rest of the object; the cache form is the object again.
    ASSERT_TRUE(m.raw);
    boost::json::object rest = baseMessage();
    // These five members live in fields of the message and are left out of raw. toCacheJson puts
    // them back from the fields, so code that changes a field need not touch raw. Boost.JSON
    // compares objects without regard to member order, so the place where they are put back does
    // not matter.
    for (const char *key : {"body", "recalled", "preview", "editedAt", "reactions"})
        rest.erase(key);
    EXPECT_EQ(*m.raw, rest);
    EXPECT_EQ(*m.toCacheJson(), baseMessage());
    // The body is kept as JSON, including members that no accessor reads.
    EXPECT_EQ(m.body->at("extra").at("kept"), true);
    EXPECT_TRUE(m.mentionsUser("u2"));
    EXPECT_FALSE(m.mentionsUser("u3"));
    // u3 is not in the mentions list; mentionAll alone makes the answer true.
    EXPECT_TRUE(message([](auto &o) { o["mentionAll"] = true; }).mentionsUser("u3"));
}

TEST(ChatMessageReader, FailuresNameTheFirstBadFieldAndOddValuesRead)
{
    struct Row {
        const char *name;
        std::function<void(boost::json::object &)> change;
        const char *path; // empty: the message reads
        // Runs inside the reader's callback, so it is skipped for a message that fails to read. It
        // may be empty.
        std::function<void(const ChatMessage &)> check;
    };
    // Exactly representable as a double and a whole number, yet refused. 2^53 is accepted as a
    // float, so the reader goes by range as well as by wholeness.
    const double twoTo60 = 1152921504606846976.0;
    // Apart from the named oddities, a wrong type or a missing required member is a failure, not a
    // default. Reactions are the exception: missing, null or a string reads as an empty list.
    const std::vector<Row> rows = {
        {"seq 12.0 reads as 12", [](auto &o) { o["seq"] = 12.0; }, "", [](auto &m) { EXPECT_EQ(m.seq, 12); }},
        {"seq 2^53 as a float reads", [](auto &o) { o["seq"] = 9007199254740992.0; }, "",
         [](auto &m) { EXPECT_EQ(m.seq, 9007199254740992LL); }},
        {"seq 12.5", [](auto &o) { o["seq"] = 12.5; }, "message.seq", {}},
        {"seq \"12\"", [](auto &o) { o["seq"] = "12"; }, "message.seq", {}},
        {"seq 2^60 as a float", [&](auto &o) { o["seq"] = twoTo60; }, "message.seq", {}},
        {"seq missing", [](auto &o) { o.erase("seq"); }, "message.seq", {}},
        {"mentions null", [](auto &o) { o["mentions"] = nullptr; }, "message.mentions", {}},
        {"mentions []", [](auto &o) { o["mentions"] = boost::json::array(); }, "",
         [](auto &m) { EXPECT_TRUE(m.mentions.isEmpty()); }},
        {"mentions [\"u1\", 2]", [](auto &o) { o["mentions"] = json(R"(["u1", 2])"); }, "message.mentions[]", {}},
        {"kind a number", [](auto &o) { o["kind"] = 3; }, "message.kind", {}},
        {"kind unknown previews as the service's text",
         [](auto &o) {
             // A kind this client does not know must not fail the read. It becomes `unknown`, and
             // the preview sent by the service is what the user sees.
             o["kind"] = "POLL";
             o["preview"] = "[投票]";
         },
         "",
         [](auto &m) {
             EXPECT_EQ(m.kind, ChatMessageKind::unknown);
             EXPECT_EQ(chatMessagePreview(m), "[投票]");
         }},
        {"reactions missing", [](auto &o) { o.erase("reactions"); }, "",
         [](auto &m) { EXPECT_TRUE(m.reactions.isEmpty()); }},
        {"reactions null", [](auto &o) { o["reactions"] = nullptr; }, "",
         [](auto &m) { EXPECT_TRUE(m.reactions.isEmpty()); }},
        {"reactions \"x\"", [](auto &o) { o["reactions"] = "x"; }, "",
         [](auto &m) { EXPECT_TRUE(m.reactions.isEmpty()); }},
        {"replyTo read leniently where null",
         [](auto &o) { o["replyTo"] = json(R"({"messageId": "m0", "senderId": null, "textPreview": null})"); }, "",
         [](auto &m) {
             // An absent kind becomes unknown, null texts become empty and an absent `unavailable`
             // becomes false. The rows below show that this leniency covers absence and null, not
             // wrong types.
             ASSERT_TRUE(m.replyTo);
             EXPECT_EQ(m.replyTo->kind, ChatMessageKind::unknown);
             EXPECT_EQ(m.replyTo->senderId, "");
             EXPECT_EQ(m.replyTo->textPreview, "");
             EXPECT_FALSE(m.replyTo->unavailable);
         }},
        {"replyTo unavailable a string",
         [](auto &o) { o["replyTo"] = json(R"({"messageId": "m0", "unavailable": "yes"})"); },
         "replyTo.unavailable",
         {}},
        {"replyTo kind a number",
         [](auto &o) { o["replyTo"] = json(R"({"messageId": "m0", "kind": 1})"); },
         "message.kind",
         {}},
        {"replyTo without messageId", [](auto &o) { o["replyTo"] = boost::json::object(); }, "replyTo.messageId", {}},
        {"replyTo a string", [](auto &o) { o["replyTo"] = "m0"; }, "message.replyTo", {}},
        {"sender without a name", [](auto &o) { o["sender"] = json(R"({"id": "u1"})"); }, "user.displayName", {}},
        {"a bot sender",
         [](auto &o) { o["sender"] = json(R"({"id": "b1", "displayName": "助手", "accountType": "BOT"})"); }, "",
         [](auto &m) { EXPECT_TRUE(m.sender->isBot()); }},
        {"no account type is a person", [](auto &o) { o["sender"] = json(R"({"id": "u1", "displayName": "阿岚"})"); },
         "", [](auto &m) { EXPECT_EQ(m.sender->accountType, "HUMAN"); }},
        {"objects are checked before the id",
         [](auto &o) {
             // Two faults at once show the order of checks: the wrong type of recalledBy is
             // reported although the id is missing too.
             o.erase("id");
             o["recalledBy"] = 5;
         },
         "message.recalledBy",
         {}},
        {"the id before the body",
         [](auto &o) {
             // Again two faults; the id has to be reported first.
             o.erase("id");
             o.erase("body");
         },
         "message.id",
         {}},
        {"the sender's fields before the body",
         [](auto &o) {
             // The empty sender object passes the type check and then fails on its own id, before
             // the missing body is noticed. A nested user reports under "user.", not
             // "message.sender.".
             o["sender"] = boost::json::object();
             o.erase("body");
         },
         "user.id",
         {}},
        {"body missing", [](auto &o) { o.erase("body"); }, "message.body", {}},
        {"the attachment's fields", [](auto &o) { o["attachment"] = boost::json::object(); }, "attachment.id", {}},
        {"mentionAll missing", [](auto &o) { o.erase("mentionAll"); }, "message.mentionAll", {}},
        {"preview null", [](auto &o) { o["preview"] = nullptr; }, "message.preview", {}},
        {"createdAt not a time", [](auto &o) { o["createdAt"] = "昨天"; }, "message.createdAt", {}},
        {"editedAt a number", [](auto &o) { o["editedAt"] = 5; }, "message.editedAt", {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Built anew for each row, so one row's change cannot leak into the next.
        boost::json::object o = baseMessage();
        row.change(o);
        const QString failure = readMessage(o, [&](const ChatMessage &m) {
            if (row.check)
                row.check(m);
        });
        // For rows that should read, the path is empty and so must the failure be. This also
        // catches a row whose check never ran because the read failed.
        EXPECT_EQ(failedPath(failure).toStdString(), row.path) << failure.toStdString();
    }
}

TEST(ChatMessageReader, ReactionsAreReadLeniently)
{
    // One bad entry must not cost the message or the other reactions. Entries are dropped for an
    // unknown key, a sticker that is no reaction, a list without any string id, a userIds that is
    // no list, an entry that is no object, or a key that is no string.
    const ChatMessage m = message([](auto &o) {
        o["reactions"] = json(R"([
            {"reaction": "love", "userIds": ["u1", 3, "u2"]},
            {"reaction": "e:nothing", "userIds": ["u1"]},
            {"reaction": "happy", "userIds": ["u1"]},
            {"reaction": "e:fire", "userIds": [1, 2]},
            {"reaction": "e:fire", "userIds": "u1"},
            "e:fire",
            {"reaction": 5, "userIds": ["u1"]},
            {"reaction": "e:red_heart", "userIds": ["u3"]},
            {"reaction": "love", "userIds": ["u4"]}
        ])");
    });
    // Nine entries go in and six are dropped, leaving "love", "e:red_heart" and the second "love"
    // in their original order.
    ASSERT_EQ(m.reactions.size(), 3);
    EXPECT_EQ(m.reactions[0].reaction.key, "love");
    EXPECT_EQ(m.reactions[0].reaction.emoji, ChatEmoji::redHeart);
    // The number 3 is skipped, and the string ids around it keep their order.
    EXPECT_EQ(m.reactions[0].userIds, (QStringList{"u1", "u2"}));
    // The sticker reaction and the emoji it stands for are two groups; one key is not merged.
    EXPECT_EQ(m.reactions[1].reaction.key, "e:red_heart");
    EXPECT_EQ(m.reactions[2].reaction.key, "love");
    EXPECT_TRUE(m.reactions[0].mine("u2"));
    EXPECT_FALSE(m.reactions[0].mine(""));
}

TEST(ChatMessageAccessors, PreviewsByKind)
{
    // One message and the preview it must show. Rows whose label has to be built from the kind and
    // body often carry "x" as the service's preview, so falling back to it by mistake would show
    // up.
    struct Row {
        const char *name;
        const char *kind;
        const char *body;
        const char *preview;
        const char *expected;
        // Null leaves the base message's null attachment in place. For files, the attachment's
        // name wins over the body's; without either, or with a name that is no string, the bare
        // label remains.
        const char *attachment = nullptr;
    };
    // Text, voice, system and unknown-sticker rows show the service's preview when there is one.
    // Images, files, task cards and known stickers ignore it.
    const std::vector<Row> rows = {
        {"text with a preview", "TEXT", R"({"text": "正文"})", "摘要", "摘要"},
        {"text without one", "TEXT", R"({"text": "正文"})", "", "正文"},
        {"image", "IMAGE", R"({"attachmentId": "a1"})", "x", "[图片]"},
        {"file with an attachment", "FILE", R"({"fileName": "旧.pdf"})", "", "[文件] 报告.pdf",
         R"({"id": "a1", "fileName": "报告.pdf", "mimeType": "application/pdf", "mediaKind": "FILE",
             "byteSize": 10, "sha256": "ab", "uploadedBy": "u1", "createdAt": "2026-03-07T09:05:00Z"})"},
        {"file by its body name", "FILE", R"({"fileName": "旧.pdf"})", "", "[文件] 旧.pdf"},
        {"file without a name", "FILE", R"({"fileName": 3})", "x", "[文件]"},
        {"task card", "TASK_CARD", R"({"taskId": "t1", "title": "发布"})", "", "[任务] 发布"},
        {"task card without a title", "TASK_CARD", R"({"taskId": "t1"})", "x", "[任务]"},
        {"emoji sticker", "STICKER", R"({"sticker": "e:fire"})", "x", "[表情] 火"},
        {"named sticker", "STICKER", R"({"sticker": "happy"})", "x", "[表情] 开心"},
        {"unknown sticker with a preview", "STICKER", R"({"sticker": "dance"})", "跳舞", "跳舞"},
        {"unknown sticker", "STICKER", R"({"sticker": "dance"})", "", "[表情]"},
        {"voice", "VOICE", R"({"durationMs": 1000})", "", "[语音]"},
        {"voice with a preview", "VOICE", R"({"durationMs": 1000})", "语音 1 秒", "语音 1 秒"},
        {"system", "SYSTEM", R"({"event": "MEMBER_JOINED"})", "阿岚加入了岚驿", "阿岚加入了岚驿"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const ChatMessage m = message([&](auto &o) {
            o["kind"] = row.kind;
            o["body"] = json(row.body);
            o["preview"] = row.preview;
            if (row.attachment)
                o["attachment"] = json(row.attachment);
        });
        EXPECT_EQ(chatMessagePreview(m), QString::fromUtf8(row.expected));
    }
    const ChatMessage fire = message([](auto &o) {
        o["kind"] = "STICKER";
        o["body"] = json(R"({"sticker": "e:fire"})");
    });
    // One body member feeds two accessors: "e:fire" answers emoji() and leaves sticker() empty,
    // "happy" the other way round.
    EXPECT_EQ(fire.emoji(), ChatEmoji::fire);
    EXPECT_EQ(fire.sticker(), std::nullopt);
    const ChatMessage happy = message([](auto &o) {
        o["kind"] = "STICKER";
        o["body"] = json(R"({"sticker": "happy"})");
    });
    EXPECT_EQ(happy.sticker(), ChatSticker::happy);
    EXPECT_EQ(happy.emoji(), std::nullopt);
    // Only sticker messages have one.
    EXPECT_EQ(message([](auto &o) { o["body"] = json(R"({"sticker": "happy"})"); }).sticker(), std::nullopt);
}

TEST(ChatMessageAccessors, TaskCardsDurationsRatiosAndForwardOrigins)
{
    // Replaces kind and body together and leaves the rest of the base message alone. The accessors
    // below look at both, so the same body can answer for one kind and be ignored for another.
    const auto withBody = [](const char *kind, const char *body) {
        return message([&](auto &o) {
            o["kind"] = kind;
            o["body"] = json(body);
        });
    };
    const auto published = withBody(
        "SYSTEM",
        R"({"event": "TASK_PUBLISHED", "taskId": "t1", "title": "发布", "priority": "URGENT", "orvaneName": "晨星", "orvaneId": "s1"})");
    ASSERT_TRUE(published.taskCard());
    // URGENT sets the card's flag. A system message counts as a task card by its TASK_PUBLISHED
    // event, as the next line shows with the same task under another event.
    EXPECT_EQ(*published.taskCard(), (ChatTaskCard{"t1", "发布", true, QStringLiteral("晨星")}));
    EXPECT_EQ(withBody("SYSTEM", R"({"event": "OTHER", "taskId": "t1", "title": "发布"})").taskCard(), std::nullopt);
    EXPECT_EQ(withBody("TEXT", R"({"taskId": "t1", "title": "发布"})").taskCard(), std::nullopt);
    const auto card =
        withBody("TASK_CARD", R"({"taskId": "t1", "title": "发布", "priority": "NORMAL", "orvaneName": 3})");
    // A name that is no string is left out of the card and does not spoil it; NORMAL leaves the
    // urgent flag false.
    EXPECT_EQ(*card.taskCard(), (ChatTaskCard{"t1", "发布", false, std::nullopt}));

    // Fractions are cut off, not rounded: 1500.7 gives 1500. A number in quotes is not converted,
    // and 1e300, far beyond any integer type here, gives no duration instead of an overflowing
    // cast.
    EXPECT_EQ(withBody("VOICE", R"({"durationMs": 1500})").voiceDurationMs(), 1500);
    EXPECT_EQ(withBody("VOICE", R"({"durationMs": 1500.7})").voiceDurationMs(), 1500);
    EXPECT_EQ(withBody("VOICE", R"({"durationMs": "1500"})").voiceDurationMs(), std::nullopt);
    EXPECT_EQ(withBody("VOICE", R"({"durationMs": 1e300})").voiceDurationMs(), std::nullopt);

    // 300 / 150 = 2.0. A zero, missing or non-numeric side falls back to 4:3, so layout always has
    // a usable ratio and nothing divides by zero.
    EXPECT_DOUBLE_EQ(withBody("IMAGE", R"({"width": 300, "height": 150})").localAspectRatio(), 2.0);
    EXPECT_DOUBLE_EQ(withBody("IMAGE", R"({"width": 0, "height": 150})").localAspectRatio(), 4.0 / 3.0);
    EXPECT_DOUBLE_EQ(withBody("IMAGE", R"({"width": 300})").localAspectRatio(), 4.0 / 3.0);
    EXPECT_DOUBLE_EQ(withBody("IMAGE", R"({"width": "300", "height": 150})").localAspectRatio(), 4.0 / 3.0);

    // Names are trimmed before they are judged, so a sender of two spaces counts as no origin at
    // all.
    EXPECT_EQ(withBody("TEXT", R"({"forwardedFrom": {"senderName": "  "}})").forwardedFrom(), std::nullopt);
    EXPECT_EQ(withBody("TEXT", R"({"forwardedFrom": "阿岚"})").forwardedFrom(), std::nullopt);
    // The sender is trimmed and a blank source is dropped together with its separator. With both
    // present the label is "阿岚 · 晨星".
    const auto trimmed = withBody("TEXT", R"({"forwardedFrom": {"senderName": " 阿岚 ", "sourceName": "  "}})");
    ASSERT_TRUE(trimmed.forwardedFrom());
    EXPECT_EQ(trimmed.forwardedFrom()->displayLabel(), "阿岚");
    const auto full = withBody(
        "TEXT", R"({"forwardedFrom": {"senderName": "阿岚", "sourceKind": "ORVANE", "sourceName": " 晨星 "}})");
    EXPECT_EQ(full.forwardedFrom()->displayLabel(), "阿岚 · 晨星");

    EXPECT_EQ(withBody("SYSTEM", R"({"event": 3})").systemEvent(), std::nullopt);
    // text() returns a plain string, so a wrong type gives empty text where systemEvent() gives
    // nullopt.
    EXPECT_EQ(withBody("TEXT", R"({"text": 3})").text(), "");
}

// A local file path in a message from the service is someone else's word:
// only a row made on this device may show, play or open a local file.
TEST(ChatMessageAccessors, LocalPathIsAnsweredOnlyForRowsMadeHere)
{
    // The body still holds the path after reading; localPath() withholds it because of the row's
    // state, not because the member was removed.
    const ChatMessage fromService = message([](auto &o) {
        o["kind"] = "FILE";
        o["body"] = json(R"({"attachmentId": "a1", "localPath": "/etc/passwd"})");
    });
    EXPECT_EQ(fromService.localPath(), std::nullopt);

    ChatMessage pending = fromService;
    // A pending key alone is enough, and so is madeHere alone in the next case.
    pending.pendingKey = QStringLiteral("pending-1");
    EXPECT_EQ(pending.localPath(), "/etc/passwd");

    ChatMessage adopted = fromService;
    adopted.madeHere = true;
    EXPECT_EQ(adopted.localPath(), "/etc/passwd");

    // Neither the cache form nor a later read makes a row "made here".
    const JsonDocument doc = JsonDocument::parse(writeJson(*adopted.toCacheJson()));
    // The cache form still carries the path in its body but not the madeHere flag, so the row
    // comes back as one from the service.
    EXPECT_EQ(ChatMessage::fromJson(jsonMap(doc.root(), "root")).localPath(), std::nullopt);
    // Members named after the local fields must have no effect when they arrive in the message's
    // JSON.
    const ChatMessage claimed = message([](auto &o) {
        o["madeHere"] = true;
        o["pendingKey"] = "pending-1";
        o["body"] = json(R"({"localPath": "/etc/passwd"})");
    });
    EXPECT_EQ(claimed.localPath(), std::nullopt);
    EXPECT_FALSE(claimed.pendingKey);
}

TEST(ChatMessageReactions, ToggleAddsRemovesAndKeepsEverythingElse)
{
    ChatMessage m = message();
    // Set to a value other than the default, so that losing it in the copy would be noticed.
    m.failed = true;
    const ChatReaction fire = ChatReaction::of(ChatEmoji::fire);
    const ChatReaction love = *ChatReaction::parse("love");

    const ChatMessage added = m.toggledReaction(fire, "u1");
    ASSERT_EQ(added.reactions.size(), 1);
    // A new user is appended behind those already in the group.
    EXPECT_EQ(added.reactions[0].userIds, (QStringList{"u2", "u1"}));
    EXPECT_EQ(m.reactions[0].userIds, QStringList{"u2"}); // the original is untouched
    EXPECT_TRUE(added.failed);
    EXPECT_EQ(added.raw, m.raw);
    EXPECT_EQ(added.preview, m.preview);

    // u2 was the group's one user, so the whole group goes; no group with an empty list is left
    // behind.
    const ChatMessage removedLast = m.toggledReaction(fire, "u2");
    EXPECT_TRUE(removedLast.reactions.isEmpty());

    // A reaction without a group yet gets one at the end of the list.
    const ChatMessage withLove = m.toggledReaction(love, "u1");
    ASSERT_EQ(withLove.reactions.size(), 2);
    EXPECT_EQ(withLove.reactions[1].reaction.key, "love");

    // Twice restores the group's ids; a removed group comes back at the end.
    EXPECT_EQ(added.toggledReaction(fire, "u1").reactions, m.reactions);
    // Starts as fire (u2), love (u1). The first toggle leaves love alone, and the second adds fire
    // behind it, so the order of groups changes although their contents do not.
    const ChatMessage back = withLove.toggledReaction(fire, "u2").toggledReaction(fire, "u2");
    ASSERT_EQ(back.reactions.size(), 2);
    EXPECT_EQ(back.reactions[0].reaction.key, "love");
    EXPECT_EQ(back.reactions[1].reaction.key, "e:fire");
}

TEST(ChatMessageForms, CacheFormCarriesThePresentStateAndReadsBack)
{
    ChatMessage m = message([](auto &o) {
        o["replyTo"] =
            json(R"({"messageId": "m0", "senderId": "u2", "textPreview": "原文", "unavailable": false, "extra": 1})");
        // No field exists for this member, so it can reach the cache only through the kept JSON.
        o["unknownMember"] = "kept";
    });
    // From here the message differs from the JSON it was read from. The cache form has to show
    // these later values, not the ones that arrived.
    m = m.toggledReaction(*ChatReaction::parse("love"), "u1");
    m.recalled = true;
    m.preview = QStringLiteral("消息已撤回");
    m.editedAt = *parseIso8601(std::string_view("2026-03-08T10:00:00Z"));
    // Empties the quoted text and marks the original as unavailable, without supplying the "extra"
    // member again.
    m.replyTo = m.replyTo->copyWith(QString(), true);

    const auto cache = m.toCacheJson();
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache->at("unknownMember"), "kept");
    // The reply is written with its changed state while members unknown to the client stay in it.
    EXPECT_EQ(cache->at("replyTo").at("extra"), 1);
    const JsonDocument doc = JsonDocument::parse(writeJson(*cache));
    const ChatMessage back = ChatMessage::fromJson(jsonMap(doc.root(), "root"));
    EXPECT_TRUE(back.recalled);
    EXPECT_EQ(back.preview, "消息已撤回");
    EXPECT_EQ(back.editedAt, m.editedAt);
    EXPECT_EQ(back.reactions, m.reactions);
    EXPECT_TRUE(back.replyTo->unavailable);
    EXPECT_EQ(back.replyTo->textPreview, "");

    // A row still waiting to be sent has no cache form, even though its raw object is present.
    // Callers must therefore check the result before using it.
    ChatMessage pending = m;
    pending.pendingKey = QStringLiteral("pending-1");
    EXPECT_FALSE(pending.toCacheJson());
    ChatMessage made = m;
    // Without raw there is nothing to rebuild the object from, so this gives no cache form either.
    made.raw = SharedJsonObject();
    EXPECT_FALSE(made.toCacheJson());
}

// A page's messages share one arena for their JSON, which no copy made
// later writes into: the cache form and everything built from a message have
// memory of their own, so the arena never grows after the page is read.
TEST(ChatMessageForms, APagesMessagesShareOneArenaThatNoLaterCopyGrows)
{
    boost::json::object second = baseMessage();
    second["id"] = "m2";
    second["seq"] = 8;
    const boost::json::object object{{"items", boost::json::array{baseMessage(), second}}, {"hasMore", false}};
    // Filled by copy inside the callback and used after the parsed document is gone, so the
    // messages themselves must keep the arena alive.
    MessagePage page;
    ASSERT_EQ(readObject(object, &MessagePage::fromJson, [&](const MessagePage &p) { page = p; }), QString());
    ASSERT_EQ(page.items.size(), 2);
    // Memory resources are compared by address. A default-constructed storage_ptr names
    // Boost.JSON's default resource, so the next check shows that the page does not use it.
    const boost::json::memory_resource *arena = page.items[0].raw->storage().get();
    EXPECT_NE(arena, boost::json::storage_ptr().get());
    for (const ChatMessage &m : page.items) {
        EXPECT_EQ(m.raw->storage().get(), arena);
        EXPECT_EQ(m.body->storage().get(), arena);
        // The cache form must be allocated outside the arena. Written into it, each save would add
        // memory that is not given back while any message of the page lives.
        EXPECT_EQ(m.toCacheJson()->storage().get(), boost::json::storage_ptr().get());
    }
    EXPECT_EQ(*page.items[0].toCacheJson(), baseMessage());
}

TEST(ChatMessageForms, OutboxFormKeepsAPendingRowAcrossARestart)
{
    // Composed on this device: it has a pending key and a local path but no raw object, so the
    // outbox form has to carry its state by itself. The time has microseconds, to show that the
    // round trip does not cut them off.
    ChatMessage row{
        .id = QStringLiteral("pending-7"),
        .conversationId = QStringLiteral("c1"),
        .replyTo = ChatReplySummary::fromMessage(message()),
        .kind = ChatMessageKind::voice,
        .sender = ChatUser{QStringLiteral("u1"), QStringLiteral("阿岚"), std::nullopt, QStringLiteral("gold")},
        .body = boost::json::object{{"attachmentId", "a1"}, {"durationMs", 1500}, {"localPath", "/tmp/v.m4a"}},
        .mentions = {QStringLiteral("u2")},
        .preview = QStringLiteral("[语音]"),
        .createdAt = *parseIso8601(std::string_view("2026-03-08T10:00:00.123456Z")),
        .pendingKey = QStringLiteral("pending-7"),
        .failed = true,
    };
    const JsonDocument doc = JsonDocument::parse(writeJson(row.toOutboxJson()));
    const ChatMessage back = ChatMessage::fromOutboxJson(jsonMap(doc.root(), "root"));
    ChatMessage expected = row;
    // The one difference from the row written: fromOutboxJson marks it as made here, whereas
    // fromJson does not.
    expected.madeHere = true;
    EXPECT_EQ(back, expected);
    EXPECT_EQ(back.localPath(), "/tmp/v.m4a");
    // The summary takes its text from the quoted message, and it survives the trip as well.
    EXPECT_EQ(back.replyTo->textPreview, "你好");

    // The pending key is required in this form; a row without one is refused instead of being read
    // as a sent message.
    boost::json::object confirmed = row.toOutboxJson();
    confirmed.erase("pendingKey");
    // Splitting the failure text at spaces, piece 1 is the path, since piece 0 is "字段".
    EXPECT_EQ(readObject(confirmed, &ChatMessage::fromOutboxJson, [](auto &&) {}).section(' ', 1, 1),
              "message.pendingKey");
}

TEST(ChatRecordReaders, PinsPagesAndMutes)
{
    const auto pin = [](const char *text, const std::function<void(const PinnedMessage &)> &use = {}) {
        return readObject(json(text).as_object(), &PinnedMessage::fromJson, [&](const PinnedMessage &p) {
            if (use)
                use(p);
        });
    };
    // Compared in full because a wrong pinnedBy has one wording that names both accepted forms.
    // Even {"id": 5} must report this, not a failure from inside the user.
    const QString pinnedByMessage = QStringLiteral("字段 pin.pinnedBy 应为用户 id 字符串或用户对象");
    struct Row {
        const char *pinnedBy; // the member's JSON, or null: absent
        bool reads;
    };
    for (const Row &row : std::vector<Row>{{nullptr, true},
                                           {"null", true},
                                           {R"("u1")", true},
                                           {R"({"id": "u1", "displayName": "阿岚"})", true},
                                           {R"({"id": 5})", false},
                                           {R"({})", false},
                                           {"5", false},
                                           {R"(["u1"])", false}}) {
        SCOPED_TRACE(row.pinnedBy ? row.pinnedBy : "absent");
        // Left without its closing brace so that pinnedBy can be appended. In this way an absent
        // member and an explicit null are tested as two cases.
        std::string text =
            R"({"messageId": "m1", "seq": 3, "kind": "IMAGE", "textPreview": "", "senderDisplayName": "阿岚", "pinnedAt": "2026-03-07T09:05:00Z")";
        if (row.pinnedBy)
            text += std::string(R"(, "pinnedBy": )") + row.pinnedBy;
        text += "}";
        EXPECT_EQ(pin(text.c_str()), row.reads ? QString() : pinnedByMessage);
    }
    EXPECT_EQ(failedPath(pin(R"({"messageId": "m1", "seq": "3", "pinnedAt": "2026-03-07T09:05:00Z"})")), "pin.seq");
    EXPECT_EQ(failedPath(pin(R"({"messageId": "m1", "seq": 3, "pinnedAt": "soon"})")), "pin.pinnedAt");
    EXPECT_EQ(failedPath(pin(R"({"seq": 3, "pinnedAt": "2026-03-07T09:05:00Z"})")), "pin.messageId");
    // The kind reports under "message." here too, as it does inside a reply.
    EXPECT_EQ(failedPath(pin(R"({"messageId": "m1", "seq": 3, "kind": 2, "pinnedAt": "2026-03-07T09:05:00Z"})")),
              "message.kind");
    EXPECT_EQ(failedPath(pin(R"({"messageId": "m1", "seq": 3, "senderId": 2, "pinnedAt": "2026-03-07T09:05:00Z"})")),
              "pin.senderId");
    EXPECT_EQ(
        pin(R"({"messageId": "m1", "seq": 3, "kind": "VOICE", "textPreview": null, "pinnedAt": "2026-03-07T09:05:00Z"})",
            [](const PinnedMessage &p) {
                // Voice has no label of its own among pins, so an empty preview gives the general
                // one. The absent sender name reads as empty.
                EXPECT_EQ(p.previewLabel(), "[消息]");
                EXPECT_EQ(p.senderDisplayName, "");
            }),
        QString());
    // Image and file have their own labels, used when the preview is empty; a preview that is
    // present wins, as the third line shows.
    EXPECT_EQ((PinnedMessage{"m1", ChatMessageKind::image, "", ""}).previewLabel(), "[图片]");
    EXPECT_EQ((PinnedMessage{"m1", ChatMessageKind::file, "", ""}).previewLabel(), "[文件]");
    EXPECT_EQ((PinnedMessage{"m1", ChatMessageKind::file, "报告", ""}).previewLabel(), "报告");

    // Reduces a page read to its failed path, or to empty text when the page reads.
    const auto page = [](boost::json::object o) {
        return failedPath(readObject(o, &MessagePage::fromJson, [](auto &&) {}));
    };
    // An item that is no object is named by its index in the list.
    EXPECT_EQ(page({{"items", json("[1]")}, {"hasMore", false}}), "messages.items[0]");
    EXPECT_EQ(page({{"items", nullptr}, {"hasMore", false}}), "messages.items");
    EXPECT_EQ(page({{"items", boost::json::array{baseMessage()}}}), "messages.hasMore");
    boost::json::object badSeq = baseMessage();
    badSeq["seq"] = "7";
    // The first message is fine, yet the page fails as a whole: one unreadable message is not
    // skipped, unlike a reaction. The path is the message's own and carries no index.
    EXPECT_EQ(page({{"items", boost::json::array{baseMessage(), badSeq}}, {"hasMore", true}}), "message.seq");

    const auto mute = [](const char *text) {
        return failedPath(readObject(json(text).as_object(), &HallMute::fromJson, [](auto &&) {}));
    };
    EXPECT_EQ(mute(R"({"user": {"id": "u1", "displayName": "阿岚"}, "mutedUntil": "2026-03-07T09:05:00Z"})"), "");
    EXPECT_EQ(mute(R"({"mutedUntil": "2026-03-07T09:05:00Z"})"), "mute.user");
    // The user is present but incomplete, so the failure comes from the user's reader; a missing
    // user is the mute's own failure.
    EXPECT_EQ(mute(R"({"user": {"id": "u1"}, "mutedUntil": "2026-03-07T09:05:00Z"})"), "user.displayName");
    EXPECT_EQ(mute(R"({"user": {"id": "u1", "displayName": "阿岚"}, "mutedUntil": 5})"), "mute.mutedUntil");
}
