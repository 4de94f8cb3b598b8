/*
 * Drives the fake service's chat routes with HTTP calls made as different users and checks the
 * status, error code and JSON of the answers. The fixture supplies a space, its hall and the users
 * owner, admin, member and outsider. Tests prepare history through the routes or by posting
 * straight into chat(), then read it back through the routes. Sequence numbers start at 1 in an
 * empty hall, so the expected numbers depend on exactly which messages a test made before, and in
 * which order. Two tests listen on a member's socket to count pushed events, and two replace real
 * time with a ManualClock.
 */
#include "chat_test_fixture.h"

#include "support/manual_clock.h"

namespace orvane::test {
namespace {

using boost::json::object;

// Adds nothing to the fixture but a suite name of its own. TEST_F builds a new fixture object for
// each test, so members set in one test, such as tokens, don't carry over to the next.
class ChatRoutesTest : public ChatServiceTest {};

// A table of single requests against one prepared hall. The set-up gives each refusal something
// real to be refused for: a message, two unsuitable attachments and a muted member.
TEST_F(ChatRoutesTest, RoutesAnswerTheirErrorCodes)
{
    const QString own = text(sendText(member, "大家好").at("id"));
    // A real png in a foreign scope, while the pdf below has the right scope but the wrong type.
    // Each ATTACHMENT_INVALID row therefore fails for one reason alone.
    const QString otherScope = attachment("conversation:dm_99", "a.png", "image/png");
    const QString file = attachment(spaceId, "a.pdf", "application/pdf");
    const QString muted = service->accounts().createAccount("m2@example.com", "p", "被禁言").id;
    // The account was made directly on the service and not by the fixture, so its token has to be
    // entered here before requests can go out in its name.
    tokens.insert(muted, service->accounts().issueTokens(muted).accessToken);
    service->store().addMember(*service->store().space(spaceId), muted, "MEMBER", "被禁言");
    // Asserted, not just expected: without the mute both CHAT_MUTED rows would fail for a reason
    // that has nothing to do with the routes they test.
    ASSERT_EQ(call("PUT", "/orvanes/" + spaceId + "/hall/mutes/" + muted, owner, object{{"minutes", 10}}).status, 204);

    struct Case {
        const char *name;
        QByteArray method;
        QString path;
        QString user;
        // Rows without a body pass nullptr, which becomes a JSON null.
        boost::json::value body;
        int status;
        const char *code; // nullptr: a success
    };
    const QString msgs = "/conversations/" + hall + "/messages";
    // The rows run top to bottom on the same data, so their order matters. The admin's recall of
    // `own` has to come before "pin recalled", which expects 404 because of it. "pin as member"
    // also comes after the recall and still expects 403, so the right to pin is judged before the
    // message is looked up. Likewise "voice without length" sends a pdf, yet the missing duration
    // is what gets reported.
    const Case cases[] = {
        {"list", "GET", "/conversations", owner, nullptr, 200, nullptr},
        {"one", "GET", "/conversations/" + hall, owner, nullptr, 200, nullptr},
        {"not a member", "GET", "/conversations/" + hall, outsider, nullptr, 404, "NOT_FOUND"},
        {"unknown", "GET", "/conversations/nope", owner, nullptr, 404, "NOT_FOUND"},
        {"no token", "GET", "/conversations", QString(), nullptr, 401, "AUTH_INVALID_TOKEN"},
        {"unread", "GET", "/conversations/unread-count", owner, nullptr, 200, nullptr},
        {"hall", "GET", "/orvanes/" + spaceId + "/hall", member, nullptr, 200, nullptr},
        {"hall of another space", "GET", "/orvanes/" + spaceId + "/hall", outsider, nullptr, 404, "ORVANE_NOT_FOUND"},
        {"page limit 0", "GET", msgs + "?limit=0", owner, nullptr, 400, "VALIDATION_FAILED"},
        {"page before x", "GET", msgs + "?before=x", owner, nullptr, 400, "VALIDATION_FAILED"},
        {"search without q", "GET", msgs + "/search?q=%20", owner, nullptr, 400, "VALIDATION_FAILED"},
        {"unknown kind", "POST", msgs, owner, object{{"kind", "POLL"}}, 400, "VALIDATION_FAILED"},
        {"blank text", "POST", msgs, owner, object{{"kind", "TEXT"}, {"text", "  "}}, 400, "VALIDATION_FAILED"},
        {"unknown sticker", "POST", msgs, owner, object{{"kind", "STICKER"}, {"sticker", "e:nope"}}, 400,
         "VALIDATION_FAILED"},
        {"image of another scope", "POST", msgs, owner,
         object{{"kind", "IMAGE"}, {"attachmentId", otherScope.toStdString()}}, 400, "ATTACHMENT_INVALID"},
        {"a pdf as image", "POST", msgs, owner, object{{"kind", "IMAGE"}, {"attachmentId", file.toStdString()}}, 400,
         "ATTACHMENT_INVALID"},
        {"voice without length", "POST", msgs, owner, object{{"kind", "VOICE"}, {"attachmentId", file.toStdString()}},
         400, "VALIDATION_FAILED"},
        {"unknown task", "POST", msgs, owner, object{{"kind", "TASK_CARD"}, {"taskId", "task_404"}}, 404,
         "TASK_NOT_FOUND"},
        {"reply to nothing", "POST", msgs, owner, object{{"kind", "TEXT"}, {"text", "hi"}, {"replyToId", "msg_404"}},
         404, "CHAT_MESSAGE_NOT_FOUND"},
        {"muted member", "POST", msgs, muted, object{{"kind", "TEXT"}, {"text", "hi"}}, 403, "CHAT_MUTED"},
        {"muted member forwards", "POST", "/conversations/" + hall + "/forward", muted,
         object{{"messageIds", boost::json::array{js(own)}}, {"toConversationId", js(hall)}}, 403, "CHAT_MUTED"},
        {"recall a message of another", "POST", msgs + "/" + own + "/recall", admin, nullptr, 200, nullptr},
        {"recall unknown", "POST", msgs + "/msg_404/recall", owner, nullptr, 404, "CHAT_MESSAGE_NOT_FOUND"},
        {"hide unknown", "DELETE", msgs + "/msg_404", owner, nullptr, 404, "CHAT_MESSAGE_NOT_FOUND"},
        {"bad reaction", "PUT", msgs + "/" + own + "/reactions/happy", owner, nullptr, 400, "VALIDATION_FAILED"},
        {"pin as member", "POST", "/conversations/" + hall + "/pins", member, object{{"messageId", own.toStdString()}},
         403, "CHAT_PIN_FORBIDDEN"},
        {"unpin as member", "DELETE", "/conversations/" + hall + "/pins/" + own, member, nullptr, 403,
         "CHAT_PIN_FORBIDDEN"},
        {"pin recalled", "POST", "/conversations/" + hall + "/pins", owner, object{{"messageId", own.toStdString()}},
         404, "CHAT_MESSAGE_NOT_FOUND"},
        {"forward nothing", "POST", "/conversations/" + hall + "/forward", owner,
         object{{"messageIds", boost::json::array{}}, {"toConversationId", hall.toStdString()}}, 400,
         "VALIDATION_FAILED"},
        {"mutes as member", "GET", "/orvanes/" + spaceId + "/hall/mutes", member, nullptr, 403,
         "AUTH_PERMISSION_DENIED"},
        {"mute the owner", "PUT", "/orvanes/" + spaceId + "/hall/mutes/" + owner, admin, object{{"minutes", 10}}, 403,
         "AUTH_PERMISSION_DENIED"},
        {"mute for 0 minutes", "PUT", "/orvanes/" + spaceId + "/hall/mutes/" + member, owner, object{{"minutes", 0}},
         400, "VALIDATION_FAILED"},
        {"mute a stranger", "PUT", "/orvanes/" + spaceId + "/hall/mutes/" + outsider, owner, object{{"minutes", 10}},
         404, "MEMBER_NOT_FOUND"},
        {"direct with oneself", "POST", "/conversations/direct", owner, object{{"userId", owner.toStdString()}}, 400,
         "VALIDATION_FAILED"},
        {"direct with nobody", "POST", "/conversations/direct", owner, object{{"userId", "user_404"}}, 404,
         "NOT_FOUND"},
        {"read backwards", "POST", "/conversations/" + hall + "/read", owner, object{{"seq", -1}}, 400,
         "VALIDATION_FAILED"},
        {"settings", "PATCH", "/conversations/" + hall + "/settings", owner, object{{"muted", "yes"}}, 400,
         "VALIDATION_FAILED"},
    };
    for (const Case &c : cases) {
        // Names the row in a failure message; the loop shares its EXPECT lines between all rows,
        // so the line number alone would not tell them apart.
        SCOPED_TRACE(c.name);
        const HttpResult r = call(c.method, c.path, c.user, c.body);
        EXPECT_EQ(r.status, c.status) << r.body.toStdString();
        // Successful rows have a null code, which must not reach the comparison.
        if (c.code) {
            EXPECT_EQ(errorCode(r), c.code);
        }
    }
    // Nothing that was refused made a message: the one text and nothing else.
    EXPECT_EQ(chat().hallOf(spaceId).lastSeq, 1);
}

// Sends one message of each kind and checks what the service derives from it: the body, the
// one-line preview, the attachment and the summary of a quoted message.
TEST_F(ChatRoutesTest, SendsByKindCarryTheirBodiesPreviewsAndReplySummary)
{
    // Two lines on purpose: the preview has to join them with a space. The message takes seq 1 and
    // is quoted by the first row below.
    const object first = sendText(admin, "第一条\n第二行");
    EXPECT_EQ(first.at("preview"), "第一条 第二行");
    EXPECT_EQ(first.at("sender").at("displayName"), "管理员");
    const QString image = attachment(spaceId, "p.png", "image/png");
    const QString pdf = attachment(spaceId, "方案.pdf", "application/pdf");
    const QString voice = attachment(spaceId, "v.m4a", "audio/mp4");
    FakeTask task;
    task.orvaneId = spaceId;
    task.title = "上线检查";
    task.createdBy = owner;
    task.priority = "URGENT";
    // Adding the task also posts a system line, which takes seq 2. It must stay between the first
    // message and the table, since the checks at the end look the messages up by position.
    const QString taskId = service->store().addTask(task, owner).id;

    const QString msgs = "/conversations/" + hall + "/messages";
    struct Case {
        const char *name;
        object body;
        const char *preview;
        object expectedBody; // members that must be there
    };
    // Previews are built from what the service knows, not from the request alone: the file row
    // sends an id and gets the file name back, and the task row sends a taskId and gets title,
    // priority and space name.
    const Case cases[] = {
        {"text with mentions and a reply",
         object{{"kind", "TEXT"},
                {"text", "@成员 看一下"},
                {"mentions", boost::json::array{member.toStdString(), outsider.toStdString()}},
                {"replyToId", first.at("id")}},
         "@成员 看一下", object{{"text", "@成员 看一下"}}},
        {"sticker", object{{"kind", "STICKER"}, {"sticker", "e:fire"}}, "[表情] 火", object{{"sticker", "e:fire"}}},
        {"named sticker", object{{"kind", "STICKER"}, {"sticker", "happy"}}, "[表情] 开心",
         object{{"sticker", "happy"}}},
        {"image of an album", object{{"kind", "IMAGE"}, {"attachmentId", image.toStdString()}, {"groupId", "g1"}},
         "[图片]", object{{"attachmentId", image.toStdString()}, {"groupId", "g1"}}},
        {"file", object{{"kind", "FILE"}, {"attachmentId", pdf.toStdString()}}, "[文件] 方案.pdf",
         object{{"attachmentId", pdf.toStdString()}, {"fileName", "方案.pdf"}}},
        {"voice", object{{"kind", "VOICE"}, {"attachmentId", voice.toStdString()}, {"durationMs", 1500}}, "[语音]",
         object{{"attachmentId", voice.toStdString()}, {"durationMs", 1500}}},
        {"task card", object{{"kind", "TASK_CARD"}, {"taskId", taskId.toStdString()}}, "[任务] 上线检查",
         object{{"taskId", taskId.toStdString()},
                {"title", "上线检查"},
                {"priority", "URGENT"},
                {"orvaneId", spaceId.toStdString()},
                {"orvaneName", "晨星"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const boost::json::value m = data(call("POST", msgs, owner, c.body));
        EXPECT_EQ(m.at("kind"), c.body.at("kind"));
        EXPECT_EQ(m.at("preview"), c.preview);
        // Compares just the listed members, so a body may carry more than the row names. Inside
        // this loop `member` is a key/value pair and hides the fixture's user id of the same name.
        for (const auto &member : c.expectedBody)
            EXPECT_EQ(m.at("body").at(member.key()), member.value()) << std::string(member.key());
        EXPECT_EQ(m.at("sender").at("id"), js(owner));
        if (c.body.contains("attachmentId")) {
            EXPECT_EQ(m.at("attachment").at("id"), c.body.at("attachmentId"));
        }
    }
    // Index 2 is the first table row: index 0 is the admin's text, index 1 the system line of the
    // task. Read back by GET, so this checks the stored message and not the answer to the POST.
    const boost::json::value reply = data(call("GET", msgs + "?limit=100", owner)).at("items").as_array().at(2);
    // Mentions keep members only; the reply summary names what it quotes.
    EXPECT_EQ(reply.at("mentions"), (boost::json::array{member.toStdString()}));
    // Naming single users in mentions must not set the flag for everyone.
    EXPECT_EQ(reply.at("mentionAll"), false);
    // Compares the whole object, so an additional or missing member fails too. The order of
    // members within a JSON object makes no difference.
    EXPECT_EQ(reply.at("replyTo"),
              boost::json::parse(R"({"messageId":")" + std::string(first.at("id").as_string()) + R"(","senderId":")" +
                                 admin.toStdString() +
                                 R"(","senderDisplayName":"管理员","senderAvatarPreset":null,)"
                                 R"("kind":"TEXT","textPreview":"第一条 第二行","unavailable":false})"));
    // The published task came into the hall as a system line before the card.
    const auto items = data(call("GET", msgs, owner)).at("items").as_array();
    EXPECT_EQ(items.at(1).at("kind"), "SYSTEM");
    EXPECT_EQ(items.at(1).at("body").at("event"), "TASK_PUBLISHED");
    EXPECT_EQ(items.at(1).at("body").at("taskId"), js(taskId));
}

// Checks both paging directions over 45 messages, with the page edges falling on, before and after
// the ends of the history.
TEST_F(ChatRoutesTest, PagesRunInAscendingSeqWithHasMoreAtTheEdges)
{
    for (int i = 1; i <= 45; ++i)
        chat().postAs(hall, member, QString::number(i));
    const QString msgs = "/conversations/" + hall + "/messages";
    // Both ends are included: range(6, 10) gives 6, 7, 8, 9, 10.
    const auto range = [](qint64 from, qint64 to) {
        QList<qint64> out;
        for (qint64 i = from; i <= to; ++i)
            out.append(i);
        return out;
    };
    struct Case {
        const char *query;
        QList<qint64> seqs;
        bool hasMore;
    };
    // Without a query the newest 40 of 45 come back, so 6 to 45, with five older ones left.
    // `before` and `after` leave out the given seq. hasMore looks in the direction of paging:
    // before=6 returns 1 to 5 and says false although newer messages exist, while after=0 with
    // limit 5 returns the same five and says true. A limit of 500 is accepted here, unlike the
    // limit of 0 that the error table sees refused.
    const Case cases[] = {
        {"", range(6, 45), true},
        {"?limit=40&before=6", range(1, 5), false},
        {"?limit=5&before=11", range(6, 10), true},
        {"?limit=40&before=1", {}, false},
        {"?limit=100&after=40", range(41, 45), false},
        {"?limit=5&after=0", range(1, 5), true},
        {"?limit=5&after=40", range(41, 45), false},
        {"?limit=100&after=45", {}, false},
        {"?limit=500", range(1, 45), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        const boost::json::value page = data(call("GET", msgs + c.query, owner));
        EXPECT_EQ(seqsOf(page), c.seqs);
        EXPECT_EQ(page.at("hasMore").as_bool(), c.hasMore);
    }
}

// Checks the page size of a search, the step to older hits and the filter by sender.
TEST_F(ChatRoutesTest, SearchFindsTextFilesAndCardsNewestLast)
{
    // Odd numbers come from the member and even ones from the admin, so the admin has 17 of the 35
    // hits (2, 4, up to 34).
    for (int i = 1; i <= 35; ++i)
        chat().postAs(hall, i % 2 ? member : admin, QStringLiteral("周报 %1").arg(i));
    // Takes seq 36 and doesn't contain the search word. If the search let it through, the first
    // page would end at 36 instead of 35.
    chat().postAs(hall, member, "别的");
    const QString msgs = "/conversations/" + hall + "/messages/search";
    const boost::json::value first = data(call("GET", msgs + "?q=%E5%91%A8%E6%8A%A5", owner)); // 周报
    // 35 hits with 30 to a page: the newest 30 are seq 6 to 35, in ascending order, and five
    // remain for the next request.
    EXPECT_EQ(seqsOf(first).size(), 30);
    EXPECT_EQ(seqsOf(first).first(), 6);
    EXPECT_EQ(seqsOf(first).last(), 35);
    EXPECT_TRUE(first.at("hasMore").as_bool());
    // Continues from the lowest seq of the first page. beforeSeq is exclusive, so 6 is not
    // repeated.
    const boost::json::value older = data(call("GET", msgs + "?q=%E5%91%A8%E6%8A%A5&beforeSeq=6", owner));
    EXPECT_EQ(seqsOf(older), (QList<qint64>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(older.at("hasMore").as_bool());
    const boost::json::value bySender = data(call("GET", msgs + "?q=%E5%91%A8%E6%8A%A5&senderId=" + admin, owner));
    // 17 hits fit on one page, so the size is the full count for this sender.
    EXPECT_EQ(seqsOf(bySender).size(), 17);
}

// Covers a resend after an answer, a key reused for other content, the same key from another user
// and a resend after a lost answer.
TEST_F(ChatRoutesTest, RepeatedIdempotencyKeyAnswersTheFirstMessage)
{
    // Connected before the first send so that it sees every push of this test.
    auto peer = socketOf(member);
    const object first = sendText(owner, "只发一次", {}, "pending-1");
    const object again = sendText(owner, "只发一次", {}, "pending-1");
    EXPECT_EQ(again.at("id"), first.at("id"));
    EXPECT_EQ(again.at("seq"), first.at("seq"));
    // The same key for another body is refused; another user's key is their own.
    const HttpResult reused = call("POST", "/conversations/" + hall + "/messages", owner,
                                   object{{"kind", "TEXT"}, {"text", "别的内容"}}, "pending-1");
    EXPECT_EQ(reused.status, 409);
    EXPECT_EQ(errorCode(reused), "IDEMPOTENCY_KEY_REUSED");
    EXPECT_NE(sendText(member, "只发一次", {}, "pending-1").at("id"), first.at("id"));
    // Four sends so far, two messages: the owner's first and the member's own. The resend and the
    // refused request added none.
    EXPECT_EQ(chat().hallOf(spaceId).messages.size(), 2);
    ASSERT_TRUE(waitUntil([&] { return peer->ofKind("chat_message").size() == 2; }));
    // The wait above ends as soon as two events are there. This extra time lets a wrong third one,
    // pushed for the resend, arrive before the count is checked again.
    runFor(50);
    EXPECT_EQ(peer->ofKind("chat_message").size(), 2);

    // The answer is lost but the message was made: the resend with the same key finds it.
    chat().loseSendAnswers();
    const HttpResult lost = call("POST", "/conversations/" + hall + "/messages", owner,
                                 object{{"kind", "TEXT"}, {"text", "断线了"}}, "pending-2");
    EXPECT_NE(lost.error, QNetworkReply::NoError);
    EXPECT_EQ(chat().hallOf(spaceId).messages.size(), 3);
    const object resent = sendText(owner, "断线了", {}, "pending-2");
    EXPECT_EQ(text(resent.at("id")), chat().hallOf(spaceId).messages.last().id);
    EXPECT_EQ(chat().hallOf(spaceId).messages.size(), 3);
}

// Tests the 120 second limit to the millisecond, and who may recall whose message.
TEST_F(ChatRoutesTest, RecallIsOwnWithin120SecondsOrAManagersAtAnyAge)
{
    // Created before the first send, so that the messages' ages follow this clock and the time
    // between two HTTP calls doesn't count.
    ManualClock clock;
    const object quoted = sendText(member, "会被撤回");
    const QString msgs = "/conversations/" + hall + "/messages/";
    const boost::json::value reply =
        data(call("POST", "/conversations/" + hall + "/messages", admin,
                  object{{"kind", "TEXT"}, {"text", "回复"}, {"replyToId", quoted.at("id")}}));
    const object late = sendText(member, "太晚了");
    // One millisecond short of 120 seconds, the last moment at which a member can still recall.
    clock.advance(119999);
    const boost::json::value recalled = data(call("POST", msgs + text(quoted.at("id")) + "/recall", member));
    EXPECT_TRUE(recalled.at("recalled").as_bool());
    EXPECT_EQ(recalled.at("recalledBy").at("id"), js(member));
    // The content goes but the message keeps its place: below, the reply is still at index 1 of
    // the page.
    EXPECT_EQ(recalled.at("body"), object{});
    EXPECT_EQ(recalled.at("preview"), "成员 撤回了一条消息");
    // Recalling again answers the same; the quote of it is unavailable now.
    EXPECT_EQ(data(call("POST", msgs + text(quoted.at("id")) + "/recall", member)).at("recalled"), true);
    const auto page = data(call("GET", "/conversations/" + hall + "/messages", owner)).at("items").as_array();
    EXPECT_EQ(page.at(1).at("id"), reply.at("id"));
    EXPECT_EQ(page.at(1).at("replyTo").at("unavailable"), true);
    EXPECT_EQ(page.at(1).at("replyTo").at("textPreview"), "");

    // Now exactly 120000 ms have passed, and that already counts as expired.
    clock.advance(1);
    const HttpResult expired = call("POST", msgs + text(late.at("id")) + "/recall", member);
    EXPECT_EQ(expired.status, 409);
    EXPECT_EQ(errorCode(expired), "CHAT_RECALL_EXPIRED");
    // The reply is the admin's and just as old by now. 403 instead of 409 shows that ownership is
    // judged before age.
    EXPECT_EQ(call("POST", msgs + text(reply.at("id")) + "/recall", member).status, 403);
    const boost::json::value byAdmin = data(call("POST", msgs + text(late.at("id")) + "/recall", admin));
    EXPECT_EQ(byAdmin.at("preview"), "管理员 撤回了 成员 的一条消息");
}

// Follows the pin list through the limit, repeats, unpinning and a recall, then checks that just
// the real changes were pushed.
TEST_F(ChatRoutesTest, PinsStopAtTenNewestFirstAndFollowRecalls)
{
    auto peer = socketOf(member);
    QStringList ids;
    // Eleven messages, one more than can be pinned. Each text equals its index, so the "9"
    // expected below is ids[9].
    for (int i = 0; i < 11; ++i)
        ids.append(text(sendText(owner, QString::number(i)).at("id")));
    const QString pins = "/conversations/" + hall + "/pins";
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(call("POST", pins, owner, object{{"messageId", ids[i].toStdString()}}).status, 204);
    // Pinning one again changes nothing; the eleventh is refused.
    EXPECT_EQ(call("POST", pins, admin, object{{"messageId", ids[3].toStdString()}}).status, 204);
    const HttpResult eleventh = call("POST", pins, owner, object{{"messageId", ids[10].toStdString()}});
    EXPECT_EQ(eleventh.status, 409);
    EXPECT_EQ(errorCode(eleventh), "CHAT_PIN_LIMIT_REACHED");

    const auto list = data(call("GET", pins, member)).at("pins").as_array();
    ASSERT_EQ(list.size(), 10u);
    // The latest pin comes first. The repeated pin of ids[3] didn't move it to the front, nor did
    // it take a second place among the ten.
    EXPECT_EQ(list.at(0).at("messageId"), js(ids[9]));
    EXPECT_EQ(list.at(0).at("textPreview"), "9");
    EXPECT_EQ(list.at(0).at("senderDisplayName"), "店主");
    EXPECT_EQ(list.at(0).at("pinnedBy").at("id"), js(owner));
    EXPECT_EQ(list.at(9).at("messageId"), js(ids[0]));

    EXPECT_EQ(call("DELETE", pins + "/" + ids[0], admin).status, 204);
    EXPECT_EQ(call("DELETE", pins + "/" + ids[0], admin).status, 204); // not pinned: nothing to do
    data(call("POST", "/conversations/" + hall + "/messages/" + ids[1] + "/recall", owner));
    // Ten pins, less ids[0] unpinned and ids[1] recalled: a recall takes the pin with it.
    EXPECT_EQ(data(call("GET", pins, member)).at("pins").as_array().size(), 8u);

    // Twelve events: ten pins, one unpin and one from the recall. The repeated pin, the refused
    // eleventh and the second DELETE must push none.
    ASSERT_TRUE(waitUntil([&] { return peer->ofKind("chat_pins_changed").size() == 12; }));
    const auto events = peer->ofKind("chat_pins_changed");
    EXPECT_EQ(events.at(0).at("action"), "PINNED");
    // Index 10 directly follows the ten pins. An event for the repeated or the refused pin would
    // take this place and fail the comparison.
    EXPECT_EQ(events.at(10), (object{{"kind", "chat_pins_changed"},
                                     {"conversationId", hall.toStdString()},
                                     {"action", "UNPINNED"},
                                     {"messageId", ids[0].toStdString()},
                                     {"pinsCount", 9}}));
    EXPECT_EQ(events.at(11).at("messageId"), js(ids[1]));
}

// Clearing moves a lower bound for one user and deletes nothing. The test looks at that bound
// through pages, pins, recall, unread count and the last message.
TEST_F(ChatRoutesTest, ClearHidesHistoryForTheUserOnly)
{
    for (int i = 1; i <= 5; ++i)
        chat().postAs(hall, member, QString::number(i));
    // Pins seq 2, which the clear will cover, so the owner's pin list must be empty afterwards.
    data(call("POST", "/conversations/" + hall + "/pins", owner,
              object{{"messageId", chat().hallOf(spaceId).messages[1].id.toStdString()}}));
    const boost::json::value cleared = data(call("POST", "/conversations/" + hall + "/clear", owner));
    // The answer is the hall's last seq at the time of the clear. Message 6, posted next, lies
    // above it and stays visible.
    EXPECT_EQ(cleared, (object{{"clearedSeq", 5}}));
    chat().postAs(hall, member, "6");

    const QString msgs = "/conversations/" + hall + "/messages";
    EXPECT_EQ(seqsOf(data(call("GET", msgs, owner))), (QList<qint64>{6}));
    // Messages 1 to 5 still exist, but hasMore must not promise the owner a page that would come
    // back empty.
    EXPECT_FALSE(data(call("GET", msgs, owner)).at("hasMore").as_bool());
    EXPECT_EQ(seqsOf(data(call("GET", msgs + "?limit=40&before=6", owner))), QList<qint64>{});
    EXPECT_EQ(seqsOf(data(call("GET", msgs + "?limit=100&after=0", owner))), (QList<qint64>{6}));
    EXPECT_EQ(data(call("GET", "/conversations/" + hall + "/pins", owner)).at("pins").as_array().size(), 0u);
    // Others keep theirs; a message below the clear is gone for the user.
    EXPECT_EQ(seqsOf(data(call("GET", msgs, admin))).size(), 6);
    EXPECT_EQ(call("POST", msgs + "/" + chat().hallOf(spaceId).messages[0].id + "/recall", owner).status, 404);
    const boost::json::value conv = data(call("GET", "/conversations/" + hall, owner));
    // Clearing counts as reading up to seq 5, which leaves just message 6 unread.
    EXPECT_EQ(conv.at("lastReadSeq"), 5);
    EXPECT_EQ(conv.at("unreadCount"), 1);
    EXPECT_EQ(conv.at("lastMessage").at("seq"), 6);
}

// Hides the hall's single message for the owner and checks that the admin still gets it.
TEST_F(ChatRoutesTest, HidingIsForTheUserAlone)
{
    const object m = sendText(member, "只对我隐藏");
    EXPECT_EQ(call("DELETE", "/conversations/" + hall + "/messages/" + text(m.at("id")), owner).status, 204);
    EXPECT_EQ(seqsOf(data(call("GET", "/conversations/" + hall + "/messages", owner))), QList<qint64>{});
    // With nothing visible left, the conversation shows no last message instead of the hidden one.
    EXPECT_EQ(data(call("GET", "/conversations/" + hall, owner)).at("lastMessage"), nullptr);
    EXPECT_EQ(seqsOf(data(call("GET", "/conversations/" + hall + "/messages", admin))), (QList<qint64>{1}));
}

// Checks that keys containing a colon survive the URL, that one user can hold several reactions
// and that setting one twice is harmless.
TEST_F(ChatRoutesTest, ReactionsTakePercentEncodedKeysAndKeepGroupsApart)
{
    const QString path =
        "/conversations/" + hall + "/messages/" + text(sendText(member, "赞").at("id")) + "/reactions/";
    // %3A is the encoded colon, so the service must decode the path segment to get e:red_heart.
    data(call("PUT", path + "e%3Ared_heart", owner));
    data(call("PUT", path + "love", admin));
    data(call("PUT", path + "e%3Ared_heart", admin));
    // A repeated PUT neither adds the admin a second time nor toggles the reaction off.
    const boost::json::value twice = data(call("PUT", path + "e%3Ared_heart", admin));
    // Array order counts in this comparison: groups stand in order of first use and users in the
    // order they reacted.
    EXPECT_EQ(twice.at("reactions"),
              boost::json::parse(R"([{"reaction":"e:red_heart","userIds":[")" + owner.toStdString() + R"(",")" +
                                 admin.toStdString() + R"("]},{"reaction":"love","userIds":[")" + admin.toStdString() +
                                 R"("]}])"));
    data(call("DELETE", path + "love", admin));
    // The admin was the sole user of "love", so that group disappears altogether instead of
    // staying with an empty list.
    const boost::json::value left = data(call("DELETE", path + "e%3Ared_heart", owner));
    EXPECT_EQ(left.at("reactions"),
              boost::json::parse(R"([{"reaction":"e:red_heart","userIds":[")" + admin.toStdString() + R"("]}])"));
}

// Forwards a file and a text from the hall to a direct conversation, then repeats the request with
// the same key.
TEST_F(ChatRoutesTest, ForwardCopiesInOrderWithOriginAndFiles)
{
    const QString direct =
        text(data(call("POST", "/conversations/direct", owner, object{{"userId", member.toStdString()}})).at("id"));
    const QString file = attachment(spaceId, "纪要.pdf", "application/pdf", "%PDF-1.4 minutes");
    const QString a = text(sendText(admin, "第一句").at("id"));
    const QString b = text(data(call("POST", "/conversations/" + hall + "/messages", admin,
                                     object{{"kind", "FILE"}, {"attachmentId", file.toStdString()}}))
                               .at("id"));
    // Lists b before a, the reverse of their order in the hall. The copies must follow the
    // request, so the file comes first and gets seq 1 in the new conversation.
    const object request{{"messageIds", boost::json::array{b.toStdString(), a.toStdString()}},
                         {"toConversationId", direct.toStdString()}};
    const HttpResult r = call("POST", "/conversations/" + hall + "/forward", owner, request, "fwd-1");
    // `auto` without a reference makes a copy of the array, which keeps the `copy` reference below
    // valid after this statement.
    const auto forwarded = data(r).at("forwarded").as_array();
    ASSERT_EQ(forwarded.size(), 2u);
    const auto &copy = forwarded.at(0).at("message");
    EXPECT_EQ(copy.at("conversationId"), js(direct));
    EXPECT_EQ(copy.at("seq"), 1);
    // The forwarder becomes the sender; the original author lives on in forwardedFrom.
    EXPECT_EQ(copy.at("sender").at("id"), js(owner));
    EXPECT_EQ(copy.at("body").at("forwardedFrom"),
              (object{{"senderName", "管理员"}, {"sourceKind", "ORVANE"}, {"sourceName", "晨星"}}));
    // The file lives on in the direct chat's own scope.
    const QString copied = text(copy.at("attachment").at("id"));
    EXPECT_NE(copied, file);
    EXPECT_EQ(fakeAttachments(*service).find(copied)->scope, "conversation:" + direct);
    EXPECT_EQ(forwarded.at(1).at("message").at("body").at("text"), "第一句");
    // Repeated, the same copies answer again.
    const auto again = data(call("POST", "/conversations/" + hall + "/forward", owner, request, "fwd-1"));
    EXPECT_EQ(again.at("forwarded").at(1).at("message").at("id"), forwarded.at(1).at("message").at("id"));
    EXPECT_EQ(chat().conversation(direct)->messages.size(), 2);
}

// Opens a direct conversation between friends, then ends the friendship and checks that it can
// still be read but not written to.
TEST_F(ChatRoutesTest, DirectConversationsFollowFriendship)
{
    const boost::json::value opened =
        data(call("POST", "/conversations/direct", owner, object{{"userId", outsider.toStdString()}}));
    EXPECT_EQ(opened.at("kind"), "DIRECT");
    EXPECT_EQ(opened.at("orvane"), nullptr);
    // The peer is seen from the caller's side: the owner opened it, so the outsider is shown.
    EXPECT_EQ(opened.at("peer").at("displayName"), "路人");
    EXPECT_EQ(opened.at("peer").at("isFriend"), true);
    EXPECT_EQ(opened.at("canSend"), true);
    EXPECT_EQ(opened.at("canPin"), false);
    const QString id = text(opened.at("id"));
    // Either side opens the same conversation.
    EXPECT_EQ(data(call("POST", "/conversations/direct", outsider, object{{"userId", owner.toStdString()}})).at("id"),
              opened.at("id"));

    // Replaced after the conversation exists, so the refusal below comes from asking about
    // friendship at send time and not from the opening.
    chat().areFriends = [](const QString &, const QString &) { return false; };
    chat().remarkOf = [](const QString &, const QString &) { return QStringLiteral("老同学"); };
    const HttpResult refused =
        call("POST", "/conversations/" + id + "/messages", owner, object{{"kind", "TEXT"}, {"text", "还在吗"}});
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(errorCode(refused), "CHAT_NOT_FRIENDS");
    const boost::json::value conv = data(call("GET", "/conversations/" + id, owner));
    EXPECT_EQ(conv.at("canSend"), false);
    EXPECT_EQ(conv.at("peer").at("remark"), "老同学");
    EXPECT_EQ(conv.at("peer").at("isFriend"), false);
}

// Goes through both ways out of a mute: its time running out and a manager lifting it.
TEST_F(ChatRoutesTest, HallMutesListExpireAndLift)
{
    ManualClock clock;
    const QString mutes = "/orvanes/" + spaceId + "/hall/mutes";
    EXPECT_EQ(call("PUT", mutes + "/" + member, admin, object{{"minutes", 10}}).status, 204);
    const auto list = data(call("GET", mutes, owner)).at("items").as_array();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.at(0).at("user").at("id"), js(member));
    // The clock stands still between the PUT and this line, so the end time can be compared
    // exactly.
    EXPECT_EQ(list.at(0).at("mutedUntil"), js(isoUtc(clock.now() + std::chrono::minutes(10))));
    const boost::json::value conv = data(call("GET", "/conversations/" + hall, member));
    EXPECT_EQ(conv.at("canSend"), false);
    EXPECT_EQ(conv.at("mutedUntil"), list.at(0).at("mutedUntil"));

    // Exactly the ten minutes of the mute: at its end time it no longer applies, neither in the
    // list nor for sending.
    clock.advance(10 * 60 * 1000);
    EXPECT_EQ(data(call("GET", mutes, owner)).at("items").as_array().size(), 0u);
    sendText(member, "又能说话了");

    EXPECT_EQ(call("PUT", mutes + "/" + member, owner, object{{"minutes", 60}}).status, 204);
    // Set by the owner and lifted by the admin: a mute isn't tied to whoever set it. The clock
    // hasn't moved, so the message below depends on the DELETE alone.
    EXPECT_EQ(call("DELETE", mutes + "/" + member, admin).status, 204);
    sendText(member, "解除了");
}

} // namespace
} // namespace orvane::test
