/*
 * Checks the rules behind a chat room's actions: the message menu, recall, reminders, forwarding
 * in batches, jumping to a row, reactions, the task picker and the settings rows. Small builders
 * make messages and conversations in memory, and each test passes them to the rules and compares
 * the returned values. Time is passed in from the constant kNow instead of being read from a
 * clock, so age limits can be tested to the second. The row height tests also compare an index
 * that grows page by page with a freshly built one and with a plain reference calculation.
 */
#include "features/chat/application/room/actions/batch_rules.h"
#include "features/chat/application/room/actions/jump_estimate.h"
#include "features/chat/application/room/actions/message_menu_rules.h"
#include "features/chat/application/room/actions/reaction_rules.h"
#include "features/chat/application/room/actions/room_sheets.h"
#include "features/chat/application/room/actions/tapback_cluster_state.h"

#include "core/json/shared_json_object.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace orvane::chat {
namespace {

// The fixed present for these tests. Message ages are set by subtracting from it, so a result does
// not depend on when or how fast the test runs.
const Instant kNow = Instant(std::chrono::seconds(1'800'000'000));

// The message is five seconds old at kNow, well inside the 120 second recall window, so a test
// about age has to set createdAt itself. The body stays at its default unless withBody() fills it.
ChatMessage msg(const QString &id, ChatMessageKind kind = ChatMessageKind::text, const QString &sender = "u-other",
                qint64 seq = 1)
{
    ChatMessage m;
    m.id = id;
    m.seq = seq;
    m.kind = kind;
    // An empty sender id leaves the sender unset instead of creating a user with an empty id; the
    // "without a sender" cases rely on this.
    if (!sender.isEmpty())
        m.sender = ChatUser{sender, sender == "u-me" ? QStringLiteral("我") : QStringLiteral("小林"), {}, {}, "HUMAN"};
    m.createdAt = kNow - std::chrono::seconds(5);
    return m;
}

// Takes the message by value and returns the copy, so one expression can build a message with a
// body and the argument passed in stays unchanged.
ChatMessage withBody(ChatMessage m, boost::json::object body)
{
    m.body = SharedJsonObject(std::move(body));
    return m;
}

// Role and canPin are separate inputs: the menu test expects a member with canPin true to see
// "pin", and a member without it to see neither "pin" nor "unpin".
Conversation hall(OrvaneRole role, bool canPin = true)
{
    Conversation c;
    c.id = "hall";
    c.kind = ConversationKind::orvane;
    c.orvane = ConversationOrvane{"s1", "晨星", {}, role};
    c.canPin = canPin;
    return c;
}

// The peer has the same id and name as the default sender of msg(), so that message reads as one
// from the other side of this chat. No space or role is set, so the rules must cope without one.
Conversation direct()
{
    Conversation c;
    c.id = "dm";
    c.kind = ConversationKind::direct;
    c.peer = ConversationPeer{"u-other", "小林", {}, {}, true, {}};
    return c;
}

// Returns the menu as plain entry values in display order, so comparing lists checks the order as
// well as the content. A null me leaves the user unset, which stands for being signed out.
QStringList values(const Conversation &c, const ChatMessage &m, const char *me = "u-me", bool pinned = false,
                   Instant now = kNow)
{
    MessageMenuInput in;
    // The input holds pointers to the caller's conversation and message, so both must outlive the
    // messageMenuEntries() call below.
    in.conversation = &c;
    in.message = &m;
    if (me)
        in.me = QString::fromUtf8(me);
    in.pinned = pinned;
    in.now = now;
    QStringList out;
    for (const MessageMenuEntry &e : messageMenuEntries(in))
        out << e.value;
    return out;
}

// The entries by kind, role, sender and age, in the order shown.
TEST(MessageMenuRules, EntriesByKindRoleSenderAndAge)
{
    // Each message differs from a plain one in the point its case tests: who sent it, its kind, a
    // missing attachment or its age. At five seconds old, own can still be recalled, while old, at
    // 24 hours, has lost "recall" in a direct chat.
    ChatMessage own = msg("a", ChatMessageKind::text, "u-me");
    ChatMessage others = msg("b");
    ChatMessage noSender = msg("c", ChatMessageKind::text, "");
    ChatMessage card = withBody(msg("d", ChatMessageKind::taskCard), {{"taskId", "t1"}, {"title", "周报"}});
    ChatMessage expiredImage = msg("e", ChatMessageKind::image);
    ChatMessage old = msg("f", ChatMessageKind::text, "u-me");
    old.createdAt = kNow - std::chrono::hours(24);
    struct Case {
        const char *name;
        Conversation conversation;
        ChatMessage message;
        bool pinned;
        QStringList expected;
    } cases[] = {
        {"own text in a member's hall",
         hall(OrvaneRole::member),
         own,
         false,
         {"copy", "forward", "remind", "pin", "multiSelect", "recall", "hide"}},
        {"others' text for an admin",
         hall(OrvaneRole::admin),
         others,
         true,
         {"copy", "forward", "remind", "unpin", "multiSelect", "report", "mute", "recall", "hide"}},
        {"others' text for a member",
         hall(OrvaneRole::member, false),
         others,
         false,
         {"copy", "forward", "remind", "multiSelect", "report", "hide"}},
        {"without a sender",
         hall(OrvaneRole::owner),
         noSender,
         false,
         {"copy", "forward", "remind", "pin", "multiSelect", "recall", "hide"}},
        {"task card in a direct chat",
         direct(),
         card,
         false,
         {"forward", "remind", "task", "multiSelect", "report", "hide"}},
        {"image without its file", direct(), expiredImage, false, {"remind", "multiSelect", "report", "hide"}},
        {"own old direct text", direct(), old, false, {"copy", "forward", "remind", "multiSelect", "hide"}},
    };
    // With no sender there is nobody to report or mute, so the owner loses those two entries but
    // keeps "recall". The case name is printed on a mismatch, since all cases share this one
    // assertion.
    for (const Case &c : cases)
        EXPECT_EQ(values(c.conversation, c.message, "u-me", c.pinned), c.expected) << c.name;
}

TEST(MessageMenuRules, RecallWindowAndRowsWithoutMenu)
{
    ChatMessage own = msg("a", ChatMessageKind::text, "u-me");
    const std::optional<QString> me = QStringLiteral("u-me");
    // The window's end is exclusive: 119 seconds after sending, my own message can be recalled,
    // and at exactly 120 it cannot, in a direct chat or as a plain member of a hall.
    own.createdAt = kNow - std::chrono::seconds(119);
    EXPECT_TRUE(canRecall(direct(), own, me, kNow));
    own.createdAt = kNow - std::chrono::seconds(120);
    EXPECT_FALSE(canRecall(direct(), own, me, kNow));
    EXPECT_FALSE(canRecall(hall(OrvaneRole::member), own, me, kNow));
    // Owners and admins are not bound by the window, nor by who sent the message: another person's
    // message 400 days old can still be recalled in a hall. The same message in a direct chat
    // cannot.
    ChatMessage ancient = msg("b");
    ancient.createdAt = kNow - std::chrono::days(400);
    EXPECT_TRUE(canRecall(hall(OrvaneRole::owner), ancient, me, kNow));
    EXPECT_TRUE(canRecall(hall(OrvaneRole::admin), ancient, me, kNow));
    EXPECT_FALSE(canRecall(direct(), ancient, me, kNow));

    // A pending message is recognised by its pendingKey. The failed one is a copy that keeps that
    // key and adds the failed flag, so the two checks below show that failed must win over
    // pending: it gets its own sheet where a pending message gets no menu.
    ChatMessage pending = msg("pending-1", ChatMessageKind::text, "u-me");
    pending.pendingKey = pending.id;
    ChatMessage failed = pending;
    failed.failed = true;
    ChatMessage system = msg("s", ChatMessageKind::system, "");
    ChatMessage recalled = msg("r");
    recalled.recalled = true;
    EXPECT_EQ(messageMenuKind(pending), MessageMenuKind::none);
    EXPECT_EQ(messageMenuKind(system), MessageMenuKind::none);
    EXPECT_EQ(messageMenuKind(recalled), MessageMenuKind::none);
    EXPECT_EQ(messageMenuKind(failed), MessageMenuKind::failedSheet);
    // The entry list itself must be empty too, even for an owner, so a caller that skips
    // messageMenuKind() still shows no entries for a recalled message.
    EXPECT_TRUE(values(hall(OrvaneRole::owner), recalled).isEmpty());
    EXPECT_FALSE(canForward(failed));
    EXPECT_FALSE(canForward(pending));
    // The reaction bar needs a signed-in user and a known message kind; each line takes away one
    // of the two.
    EXPECT_FALSE(showsReactionBar(msg("x"), std::nullopt));
    EXPECT_FALSE(showsReactionBar(msg("x", ChatMessageKind::unknown), me));
}

// An avatar opens its sender's card, except while selecting, for a message
// without a sender, and for my own.
TEST(MessageMenuRules, AnAvatarOpensOnlyAnotherSendersCard)
{
    const std::optional<QString> me = QStringLiteral("u-me");
    struct Case {
        const char *what;
        ChatMessage message;
        bool selecting;
        std::optional<QString> me;
        std::optional<QString> card;
    };
    const Case cases[] = {
        {"another member", msg("a"), false, me, QStringLiteral("u-other")},
        {"another member while selecting", msg("b"), true, me, std::nullopt},
        {"mine", msg("c", ChatMessageKind::text, "u-me"), false, me, std::nullopt},
        {"no sender", msg("d", ChatMessageKind::system, ""), false, me, std::nullopt},
        {"signed out", msg("e"), false, std::nullopt, QStringLiteral("u-other")},
    };
    // When signed out there is no id of my own to compare with, so the sender counts as another
    // person and the card still opens.
    for (const Case &c : cases)
        EXPECT_EQ(senderCardTarget(c.message, c.selecting, c.me), c.card) << c.what;
}

TEST(MessageMenuRules, ReminderTitles)
{
    // One character over the limit: 81 become the first 80 plus an ellipsis, so the title is 81
    // long and the ellipsis is not counted in the 80.
    ChatMessage longText = withBody(msg("a"), {{"text", std::string(81, 'x')}});
    EXPECT_EQ(reminderTitle(longText), QString(80, 'x') + "…");
    // Text of only spaces counts as no text, so the title falls back to the kind's label and the
    // sender's name. Without a sender, a general word for a member takes the name's place, and a
    // task card without a title shows its label alone.
    EXPECT_EQ(reminderTitle(withBody(msg("b"), {{"text", "  "}})), "[消息] 来自 小林");
    EXPECT_EQ(reminderTitle(msg("c", ChatMessageKind::voice, "")), "[语音消息] 来自 成员");
    EXPECT_EQ(reminderTitle(msg("d", ChatMessageKind::file)), "[文件] 来自 小林");
    EXPECT_EQ(reminderTitle(msg("e", ChatMessageKind::taskCard)), "[任务卡片]");
    // Emoji are cut whole.
    ChatMessage emoji = withBody(msg("f"), {{"text", std::string(79, 'y') + "😀😀"}});
    // The limit counts visible characters, not UTF-16 units. 79 letters and one emoji make 80
    // characters but 81 units, so cutting by units would leave half a surrogate pair.
    EXPECT_EQ(reminderTitle(emoji), QString(79, 'y') + QString::fromUtf8("😀…"));
    // So are joined emoji: a family is one character, never split at its joiners.
    ChatMessage family = withBody(msg("g"), {{"text", std::string(79, 'z') + "👨‍👩‍👧👨‍👩‍👧"}});
    // Each family is three emoji and two joiners, 8 UTF-16 units in all, yet it counts as one: 79
    // + 2 = 81 characters, cut to 80, which keeps the first family whole.
    EXPECT_EQ(reminderTitle(family), QString(79, 'z') + QString::fromUtf8("👨‍👩‍👧…"));
}

// Either spelling of the service's "not found" gets the forward's text;
// everything else about the exception stays.
TEST(MessageMenuRules, FailureTextsKeepTheException)
{
    // A null text means that this action has no wording of its own for the code, and the original
    // message must come through unchanged.
    struct Case {
        const char *code;
        const char *forward;
        const char *pin;
    } cases[] = {
        {"CHAT_MUTED", "你在目标会话里被禁言，暂时不能转发。", nullptr},
        {"CHAT_NOT_FRIENDS", "你们已不是好友，不能发到这个私聊。", nullptr},
        {"MESSAGE_NOT_FOUND", "源消息已不存在，可能已被撤回或删除。", "这条消息已不存在，可能已撤回或删除。"},
        {"CHAT_MESSAGE_NOT_FOUND", "源消息已不存在，可能已被撤回或删除。", "这条消息已不存在，可能已撤回或删除。"},
        {"CHAT_PIN_FORBIDDEN", nullptr, "没有权限置顶消息。"},
        {"CHAT_PIN_LIMIT_REACHED", nullptr, "每个会话最多置顶 10 条消息，请先取消一条。"},
    };
    for (const Case &c : cases) {
        // Every field gets a recognisable value, so one lost while the exception is rebuilt with a
        // new text shows up in the checks below.
        const ApiException original(c.code, "raw", 409, QStringLiteral("req-1"), std::nullopt, true);
        const ApiException f = forwardFailure(original);
        const ApiException p = pinFailure(original);
        EXPECT_EQ(f.userMessage(), c.forward ? QString::fromUtf8(c.forward) : original.userMessage()) << c.code;
        EXPECT_EQ(p.userMessage(), c.pin ? QString::fromUtf8(c.pin) : original.userMessage()) << c.code;
        for (const ApiException *e : {&f, &p}) {
            EXPECT_EQ(e->code(), c.code);
            EXPECT_EQ(e->httpStatus(), 409);
            EXPECT_EQ(e->requestId(), QStringLiteral("req-1"));
            EXPECT_TRUE(e->isNetwork());
        }
    }
    EXPECT_EQ(jumpNotFound(JumpFlow::pin).userMessage(), "这条置顶消息已撤回或删除。");
    EXPECT_EQ(jumpNotFound(JumpFlow::reply).userMessage(), "原消息已撤回或删除，无法跳转。");
    EXPECT_EQ(jumpLoadFailed().userMessage(), "加载失败，请检查网络后重试");
}

// Makes m1 to mN with seq 1 to N, oldest first, so that ids, seq and list positions can be worked
// out from one another: m3 has seq 3 and stands at index 2.
QList<ChatMessage> seqMessages(int n)
{
    QList<ChatMessage> out;
    for (int i = 1; i <= n; ++i)
        out << withBody(msg(QStringLiteral("m%1").arg(i), ChatMessageKind::text, "u-other", i),
                        {{"text", "t" + std::to_string(i)}});
    return out;
}

TEST(BatchRules, ForwardSortsBySeqExpandsAlbumsAndChunksByThirty)
{
    // 65 messages fill two chunks of 30 and leave 5, which covers both the full and the partly
    // filled chunk.
    QList<ChatMessage> messages = seqMessages(65);
    QSet<QString> selected;
    for (int i = 65; i >= 1; --i) // selected newest first
        selected.insert(QStringLiteral("m%1").arg(i));
    const QList<ChatMessage> targets = batchForwardTargets(messages, selected, {});
    const QList<QList<ChatMessage>> chunks = forwardChunks(targets);
    ASSERT_EQ(chunks.size(), 3);
    EXPECT_EQ(chunks[0].size(), 30);
    EXPECT_EQ(chunks[1].size(), 30);
    EXPECT_EQ(chunks[2].size(), 5);
    // last carries over from one chunk to the next, so the strict comparison also proves the order
    // across chunk borders and that no message is sent twice.
    qint64 last = 0;
    for (const auto &chunk : chunks) {
        for (const ChatMessage &m : chunk) {
            EXPECT_GT(m.seq, last);
            last = m.seq;
        }
    }

    // An album's row forwards and hides all of it; copy leaves it out.
    QList<ChatMessage> withAlbum;
    for (int i = 1; i <= 3; ++i) {
        // All three share the groupId "g", which makes them one album. The empty AttachmentMeta is
        // enough to count as a file that is still there.
        ChatMessage img = withBody(msg(QStringLiteral("i%1").arg(i), ChatMessageKind::image, "u-other", 10 + i),
                                   {{"groupId", "g"}, {"attachmentId", "a"}});
        img.attachment = AttachmentMeta{};
        withAlbum << img;
    }
    const AlbumMap albums = albumsOf(withAlbum);
    // The album is looked up by the id of its first image. Selecting only "i1" therefore has to
    // yield three targets for hiding and for forwarding.
    ASSERT_EQ(albums.value("i1").size(), 3);
    EXPECT_EQ(batchHideTargets(withAlbum, {"i1"}, albums).size(), 3);
    EXPECT_EQ(batchForwardTargets(withAlbum, {"i1"}, albums).size(), 3);
    EXPECT_TRUE(batchCopyText(withAlbum, {"i1"}).isEmpty());
    // Expired images (no file) give nothing to forward.
    QList<ChatMessage> expired = withAlbum;
    for (ChatMessage &m : expired)
        m.attachment = {};
    EXPECT_FALSE(batchCanForward(expired, {"i1"}, albumsOf(expired)));
}

TEST(BatchRules, CopyJoinsTrimmedTextsInSeqOrder)
{
    // The list is deliberately out of order. By seq it reads "a", blank, " b "; the blank one is
    // dropped without leaving an empty line, and the last is trimmed, giving "a\nb".
    QList<ChatMessage> messages{withBody(msg("b", ChatMessageKind::text, "x", 3), {{"text", " b "}}),
                                withBody(msg("a", ChatMessageKind::text, "x", 1), {{"text", "a"}}),
                                withBody(msg("s", ChatMessageKind::text, "x", 2), {{"text", "   "}})};
    EXPECT_EQ(batchCopyText(messages, {"a", "b", "s"}), "a\nb");
}

TEST(JumpEstimate, AverageAndOffsets)
{
    // With nothing measured the average is 84. Each height is limited to between 24 and 600 before
    // averaging: 10 and 2000 give (24 + 600) / 2 = 312, whereas limiting the plain mean of 1005
    // would give 600.
    EXPECT_EQ(averageRowHeight({}), 84);
    EXPECT_EQ(averageRowHeight({2000}), 600);
    EXPECT_EQ(averageRowHeight({10}), 24);
    EXPECT_EQ(averageRowHeight({10, 2000}), 312);

    QList<RowSlot> rows;
    for (int i = 0; i < 20; ++i)
        rows << RowSlot{QStringLiteral("k%1").arg(i), QStringLiteral("m%1").arg(i), false};
    RowHeightIndex index;
    index.setRows(rows);
    const double free = 72 + 8 + 0;
    // Ten newer rows, none measured: 84 each plus the free space.
    EXPECT_EQ(index.offsetOfRow(10, free, 5000), 840 + free);
    // Index 20 is one past the last of the 20 rows. An index outside the rows gives the maximum
    // offset, not a sum, which would be only 20 * 84 + 80 = 1760.
    EXPECT_EQ(index.offsetOfRow(20, free, 5000), 5000);
    EXPECT_EQ(index.offsetOfRow(25, free, 5000), 5000);
    // Measured rows count as measured; the rest as the clamped average.
    index.setHeight("k0", 100);
    index.setHeight("k1", 2000);
    QHash<QString, double> heights{{"k0", 100}, {"k1", 2000}};
    // The limit applies to the average only. The two measured rows add their real 2100, and the
    // eight others 350 each: 2100 + 2800 + 80 = 4980, just below the maximum of 5000, so the cap
    // does not hide the sum.
    const double avg = (100 + 600) / 2.0;
    EXPECT_DOUBLE_EQ(index.offsetOfRow(10, free, 5000), 2100 + 8 * avg + free);
    EXPECT_DOUBLE_EQ(index.offsetOfRow(10, free, 5000), naiveOffsetOfRow(rows, heights, 10, free, 5000));
    // Later images of an album take no room.
    rows[3].empty = true;
    // Rows are handed over again after the edit, because the index is only told about changes
    // through setRows(). The heights measured earlier must survive this call.
    index.setRows(rows);
    heights.insert("k5", 50);
    // The same height goes into both the index and the map, as the reference calculation sees only
    // the map. The average becomes (100 + 600 + 50) / 3 = 250.
    index.setHeight("k5", 50);
    EXPECT_DOUBLE_EQ(index.offsetOfRow(10, free, 5000), naiveOffsetOfRow(rows, heights, 10, free, 5000));
    // The target lies 200 before the row's offset here, which leaves some room around it. The
    // result is kept within 0 and the maximum: 100 would go below zero and gives 0, and 9000 stops
    // at 5000.
    EXPECT_EQ(jumpTargetOffset(1000, 500, 5000), 800);
    EXPECT_EQ(jumpTargetOffset(100, 500, 5000), 0);
    EXPECT_EQ(jumpTargetOffset(9000, 500, 5000), 5000);
}

TEST(JumpEstimate, OlderPagesAddedToTheHeldRowsGiveTheSameEstimatesAsABuildFromScratch)
{
    // Pages of 1 to 40 rows join the oldest end of rows partly measured; a
    // change inside the held rows (an album's head becoming one of its later
    // images) and a shorter list go through the whole build.
    QList<RowSlot> rows;
    QHash<QString, double> heights;
    RowHeightIndex grown;
    int next = 0;
    // Keys are unique, but message ids repeat after 97 rows, so lookups by message meet
    // duplicates. Some rows are empty and every third is measured. Heights reach grown before
    // setRows() brings in their rows, so the index must keep heights for keys it does not hold
    // yet.
    const auto addPage = [&](int size) {
        for (int k = 0; k < size; ++k, ++next) {
            rows << RowSlot{QStringLiteral("k%1").arg(next), QStringLiteral("m%1").arg(next % 97), next % 11 == 5};
            if (next % 3 == 0) {
                heights.insert(rows.last().key, 30 + next % 200);
                grown.setHeight(rows.last().key, 30 + next % 200);
            }
        }
    };
    // Builds a second index in one go, heights first and rows last, and expects the grown one to
    // agree. A failed ASSERT leaves only this lambda and not the test, so the trace names the step
    // it came from.
    const auto expectSame = [&](const char *step) {
        SCOPED_TRACE(step);
        RowHeightIndex fresh;
        for (auto it = heights.cbegin(); it != heights.cend(); ++it)
            fresh.setHeight(it.key(), it.value());
        fresh.setRows(rows);
        ASSERT_EQ(grown.rowCount(), int(rows.size()));
        // The range includes rows.size(), so the edge behind the oldest row is compared as well.
        // The maximum of 1e9 is far above any real sum, so it cannot mask a difference between two
        // rows' offsets.
        for (int i = 0; i <= int(rows.size()); ++i) {
            ASSERT_DOUBLE_EQ(grown.edgeOf(i, 40), fresh.edgeOf(i, 40)) << i;
            ASSERT_DOUBLE_EQ(grown.offsetOfRow(i, 40, 1e9), naiveOffsetOfRow(rows, heights, i, 40, 1e9)) << i;
        }
        for (int i = 0; i < int(rows.size()); ++i) {
            // Keys are unique, so the expected position is simply i. Message ids are not, so there
            // the fresh index decides which of the duplicates is the right answer.
            ASSERT_EQ(grown.indexOfKey(rows[i].key), i);
            ASSERT_EQ(grown.indexOfMessage(rows[i].messageId), fresh.indexOfMessage(rows[i].messageId));
        }
    };
    addPage(40);
    grown.setRows(rows);
    expectSame("first page");
    // Together with the first 40 these pages make 207 rows, enough for row 200 below to exist and
    // for message ids to repeat.
    for (int size : {1, 2, 7, 40, 40, 13, 64}) {
        addPage(size);
        grown.setRows(rows);
        expectSame("older page");
    }
    // Row 200 had no height yet, since 200 is not a multiple of 3. This changes one row's height
    // and the average for all unmeasured rows, with no setRows() call to trigger a rebuild.
    grown.setHeight(rows[200].key, 333);
    heights.insert(rows[200].key, 333);
    expectSame("a later measurement");
    // Row 10 was not empty before, so this changes a row already held at the same time as a page
    // is added. Treating the call as a pure append would leave the old row in the sums.
    rows[10].empty = true;
    addPage(5);
    grown.setRows(rows);
    expectSame("a held row changed");
    // Only the rows are cut. The heights of the dropped rows stay in the map and in grown, so both
    // sides still average over the same measurements.
    rows.resize(100);
    grown.setRows(rows);
    expectSame("fewer rows");
}

TEST(JumpEstimate, OriginPillAndPinCursor)
{
    // From offset 0, a jump to 140 is too short to offer a way back and 141 is enough.
    EXPECT_FALSE(originAfterJump({}, 0.0, 140).visible);
    const JumpOrigin far = originAfterJump({}, 0.0, 141);
    EXPECT_TRUE(far.visible);
    EXPECT_EQ(far.offset, 0.0);
    EXPECT_TRUE(far.below);
    // A later jump keeps where reading started.
    const JumpOrigin later = originAfterJump(far, 141.0, 20);
    EXPECT_EQ(later.offset, 0.0);
    // Without a known starting offset there is nowhere to return to, so even a long jump shows no
    // pill.
    EXPECT_FALSE(originAfterJump({}, std::nullopt, 900).visible);

    int cursor = 0;
    QList<int> shown;
    for (int tap = 0; tap < 3; ++tap) {
        // With no current pin the cursor decides, and each step hands back the next one: 0, then
        // 1, then 0 again with two pins.
        const PinStep s = pinStep(std::nullopt, cursor, 2);
        shown << s.pin;
        cursor = s.next;
    }
    EXPECT_EQ(shown, (QList<int>{0, 1, 0}));
    // A given pin overrides the cursor, which is 0 here: after pin 2 of four comes 3, and after
    // pin 2 of three it wraps to 0. An index of -1 wraps the other way, to the last pin.
    EXPECT_EQ(pinStep(2, 0, 4).next, 3);
    EXPECT_EQ(pinStep(2, 0, 3).next, 0);
    EXPECT_EQ(pinStep(-1, 0, 3).pin, 2);
}

TEST(JumpEstimate, FirstUnreadRow)
{
    const QList<ChatMessage> messages = seqMessages(5); // seq 1..5
    // Rows are counted from the newest message: seq 5 is row 0, so seq 3 is row 2.
    EXPECT_EQ(firstUnreadRowIndex(messages, 3, true), 2);
    // The oldest loaded is beyond the first unread while older history remains.
    QList<ChatMessage> later = messages.mid(2); // seq 3..5
    // Seq 2 is not in the loaded list. If older pages remain, it may still arrive and no row is
    // given; if none remain, the oldest loaded message, seq 3 at row 2, takes its place. A seq
    // newer than everything loaded gives no row.
    EXPECT_EQ(firstUnreadRowIndex(later, 2, true), std::nullopt);
    EXPECT_EQ(firstUnreadRowIndex(later, 2, false), 2);
    EXPECT_EQ(firstUnreadRowIndex(messages, 9, false), std::nullopt);
}

QList<ChatReactionGroup> groups(std::initializer_list<std::pair<ChatEmoji, QStringList>> list)
{
    QList<ChatReactionGroup> out;
    for (const auto &[e, users] : list)
        out << ChatReactionGroup{ChatReaction::of(e), users};
    return out;
}

TEST(ReactionRules, ClusterShowsThreeAndTheTotal)
{
    const ClusterView four = clusterView(groups({{ChatEmoji::redHeart, {"a"}},
                                                 {ChatEmoji::fire, {"b"}},
                                                 {ChatEmoji::thumbsUp, {"c"}},
                                                 {ChatEmoji::checkMark, {"d", "e"}}}),
                                         "me");
    EXPECT_EQ(four.shown.size(), 3);
    // The total counts users over all four groups, 1 + 1 + 1 + 2 = 5, including the group that is
    // not among the three shown.
    EXPECT_EQ(four.total, 5);
    EXPECT_TRUE(four.showTotal);
    EXPECT_EQ(four.width, 56);
    EXPECT_TRUE(four.accessibleName.startsWith("气泡表情：爱心1、"));
    // One reaction by someone else needs no number, but one of mine shows it even though the total
    // is 1.
    const ClusterView single = clusterView(groups({{ChatEmoji::fire, {"x"}}}), "me");
    EXPECT_FALSE(single.showTotal);
    const ClusterView mine = clusterView(groups({{ChatEmoji::fire, {"me"}}}), "me");
    EXPECT_TRUE(mine.showTotal);
    EXPECT_TRUE(mine.mine);
}

TEST(ReactionRules, PopCounters)
{
    const auto thumbs = groups({{ChatEmoji::thumbsUp, {"a"}}});
    // Created without a pulse, so the existing thumbs-up starts at 0 and is not popped for merely
    // being there.
    ReactionPopCounters c(thumbs, false);
    // My heart while the row pulses: both pop.
    const auto withHeart = groups({{ChatEmoji::thumbsUp, {"a"}}, {ChatEmoji::redHeart, {"me"}}});
    c.update(withHeart, true);
    EXPECT_EQ(c.counter(ChatReaction::of(ChatEmoji::thumbsUp).key), 1);
    // The heart counts twice, once for being a new kind and once for the pulse, while the
    // thumbs-up gets only the pulse.
    EXPECT_EQ(c.counter(ChatReaction::of(ChatEmoji::redHeart).key), 2);
    c.update(withHeart, false);
    // Someone else's new kind pops only that kind.
    const auto withFire =
        groups({{ChatEmoji::thumbsUp, {"a"}}, {ChatEmoji::redHeart, {"me"}}, {ChatEmoji::fire, {"b"}}});
    c.update(withFire, false);
    EXPECT_EQ(c.counter(ChatReaction::of(ChatEmoji::thumbsUp).key), 1);
    EXPECT_EQ(c.counter(ChatReaction::of(ChatEmoji::fire).key), 1);
    // Removing mine pops nothing.
    c.update(groups({{ChatEmoji::thumbsUp, {"a"}}, {ChatEmoji::fire, {"b"}}}), true);
    // The pulse switches on in this update too, yet both counters stay at 1, since a pulse that
    // arrives with a removal is not counted.
    EXPECT_EQ(c.counter(ChatReaction::of(ChatEmoji::thumbsUp).key), 1);
    EXPECT_EQ(c.counter(ChatReaction::of(ChatEmoji::fire).key), 1);
    // A cluster made while pulsing pops every emoji once.
    ReactionPopCounters fresh(thumbs, true);
    EXPECT_EQ(fresh.counter(ChatReaction::of(ChatEmoji::thumbsUp).key), 1);
}

// Turns the groups into the list of maps that the cluster takes through setReactions(), with the
// same "key" and "userIds" names.
QVariantList rowReactions(const QList<ChatReactionGroup> &list)
{
    QVariantList out;
    for (const ChatReactionGroup &g : list)
        out << QVariantMap{{"key", g.reaction.key}, {"userIds", g.userIds}};
    return out;
}

// The page sets the pulse and then my reaction lands: the cluster takes the
// two as one input, so my toggle pops every emoji of the message. The pop
// itself rises to 1.22 and settles back at 1.
TEST(ReactionRules, TheClusterTakesThePulseAndMyReactionTogether)
{
    TapbackClusterState cluster;
    cluster.setReactions(rowReactions(groups({{ChatEmoji::thumbsUp, {"a"}}})));
    cluster.setMyUserId("me");
    // The first input is set before this call, as a declarative component would do it, so the
    // existing thumbs-up is the starting state and not a change.
    cluster.componentComplete();
    EXPECT_EQ(cluster.total(), 1);
    EXPECT_FALSE(cluster.showTotal());
    cluster.setPulsing(true);
    cluster.setReactions(rowReactions(groups({{ChatEmoji::thumbsUp, {"a"}}, {ChatEmoji::redHeart, {"me"}}})));
    // The pulse and the new reaction are taken in together here. Handled one by one, the order of
    // the setters could change the counters; together they give 1 and 2, as in the counter test
    // above.
    cluster.flush();
    EXPECT_EQ(cluster.counter(ChatReaction::of(ChatEmoji::thumbsUp).key), 1);
    EXPECT_EQ(cluster.counter(ChatReaction::of(ChatEmoji::redHeart).key), 2);
    EXPECT_EQ(cluster.total(), 2);
    EXPECT_TRUE(cluster.mine());
    ASSERT_EQ(cluster.shown().size(), 2);
    // Shown emoji keep the order of the groups, so the heart, added last, is at index 1 both here
    // and in the sheet.
    const TapbackEmoji heart = cluster.shown().at(1);
    EXPECT_EQ(heart.serial, 2001);
    EXPECT_TRUE(heart.animate);
    EXPECT_EQ(heart.replayKey, "2:1");
    const QVariantList sheet = cluster.sheetItems();
    ASSERT_EQ(sheet.size(), 2);
    EXPECT_EQ(sheet.at(1).toMap().value("subtitle").toString(), "包括你 · 点按取下");

    EXPECT_DOUBLE_EQ(reactionPopScale(0), 1.0);
    EXPECT_NEAR(reactionPopScale(0.38), 1.22, 1e-9);
    EXPECT_NEAR(reactionPopScale(1), 1.0, 1e-9);
    // Samples the curve between the three fixed points, to show that it does not rise above its
    // peak. Adding 0.05 repeatedly may miss 1 through rounding, but the end is already checked on
    // its own.
    for (double t = 0; t <= 1; t += 0.05)
        EXPECT_LE(reactionPopScale(t), 1.22 + 1e-9) << t;
}

TEST(ReactionRules, RecentEmoji)
{
    QList<ChatEmoji> recent;
    const QList<ChatEmoji> &all = allChatEmoji();
    // Picks 15 different emoji, one more than the list of 14 can hold, so the first pick has to
    // fall out.
    for (int i = 0; i < 15; ++i)
        recent = recentAfterPick(recent, all[i]);
    EXPECT_EQ(recent.size(), 14);
    EXPECT_EQ(recent.front(), all[14]);
    EXPECT_FALSE(recent.contains(all[0])); // the oldest dropped
    // Picking an emoji that is already in the list moves it to the front instead of adding a
    // second copy.
    recent = recentAfterPick(recent, all[5]);
    EXPECT_EQ(recent.front(), all[5]);
    EXPECT_EQ(recent.count(all[5]), 1);
    // Stored values are filtered on reading: one without the "e:" prefix, one with an unknown name
    // and the repeat are all dropped, leaving a single fire.
    EXPECT_EQ(parseRecentEmoji({"e:fire", "love", "e:nope", "e:fire"}), (QList<ChatEmoji>{ChatEmoji::fire}));
}

// The title doubles as the id, so tasks in one list need different titles.
TaskListItem task(const QString &title, TaskCounts counts, ExecutionStatus status = ExecutionStatus::inProgress,
                  TaskPriority priority = TaskPriority::normal, const QString &lifecycle = "PUBLISHED")
{
    TaskListItem t;
    t.id = title;
    t.title = title;
    t.counts = counts;
    t.executionStatus = status;
    t.priority = priority;
    t.lifecycleStatus = lifecycle;
    return t;
}

TEST(TaskPickerRules, ProgressTintAndCaseSensitiveSearch)
{
    const TaskPickerRow open = taskPickerRow(task("Alpha", {3, 2, 4, 1, false}), 0);
    // The count covers both pairs and one final item: 3 + 4 + 1 = 8 in total, with 2 + 1 = 3
    // confirmed. In the finished task below the flag is true and adds the last one: 3 + 4 + 1 = 8.
    EXPECT_EQ(open.line, "进行中 · 3/8 项已确认");
    EXPECT_EQ(open.tint, TaskPickerRow::Tint::Accent);
    const TaskPickerRow done =
        taskPickerRow(task("B", {3, 3, 4, 4, true}, ExecutionStatus::completed, TaskPriority::urgent), 1);
    EXPECT_EQ(done.line, "已完成 · 8/8 项已确认");
    EXPECT_EQ(done.tint, TaskPickerRow::Tint::Success);
    EXPECT_TRUE(done.urgent);
    const QList<TaskListItem> tasks{task("alpha", {}), task("Alpha", {}), task("gone", {}, {}, {}, "CANCELLED")};
    // Only the lifecycle "CANCELLED" removes a task here; the execution status plays no part in
    // this case.
    EXPECT_EQ(withoutCancelled(tasks).size(), 2);
    // The query is trimmed but its case matters: " Alpha " finds "Alpha" and not "alpha", and
    // "ALPHA" finds neither.
    EXPECT_EQ(filterTasks(tasks, " Alpha ").size(), 1);
    EXPECT_TRUE(filterTasks(tasks, "ALPHA").isEmpty());
    EXPECT_EQ(taskPickerEmptyTitle("ALPHA"), "未找到“ALPHA”");
    EXPECT_EQ(taskPickerEmptyTitle(""), "暂无任务");
}

TEST(SettingsRules, RowsByKindAndRole)
{
    // Reduces the rows to their keys, so one comparison checks which rows there are and their
    // order.
    const auto keys = [](const QList<SettingsRow> &rows) {
        QStringList out;
        for (const SettingsRow &r : rows)
            out << r.key;
        return out;
    };
    // Only the direct chat has a profile row, and its mute text speaks of push messages where the
    // hall's speaks of the badge count.
    const QList<SettingsRow> dm = conversationSettingsRows(direct(), false);
    EXPECT_EQ(keys(dm), (QStringList{"chat-pin-toggle", "chat-mute-toggle", "profile", "chat-clear-history"}));
    EXPECT_EQ(dm[1].subtitle, "开启后不再推送消息");
    // The row says what clearing does: it goes on every device of this account.
    EXPECT_EQ(dm[3].subtitle, "清空你在所有设备上的聊天记录");
    const QList<SettingsRow> member = conversationSettingsRows(hall(OrvaneRole::member), true);
    EXPECT_EQ(keys(member), (QStringList{"chat-pin-toggle", "chat-mute-toggle", "chat-clear-history"}));
    EXPECT_EQ(member[1].subtitle, "开启后不再计入角标");
    // The second argument is the pin state, which was passed as true for this list and switches on
    // the first row.
    EXPECT_TRUE(member[0].on);
    // An admin gets one more row, the entry to the hall's mutes, placed after the clear history
    // row that ends a member's list.
    EXPECT_EQ(keys(conversationSettingsRows(hall(OrvaneRole::admin), false)).last(), "hall-mutes-entry");
    EXPECT_EQ(clearHistoryConfirmMessage(hall(OrvaneRole::member)), "仅对你隐藏此前消息且不可恢复，其他成员不受影响。");
}

} // namespace
} // namespace orvane::chat
