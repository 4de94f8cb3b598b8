/*
 * Checks the chat side of the fake service: who receives which event, how read marks become unread
 * counts, what the fault hooks do, and what the demo data holds. Changes are made over HTTP or
 * directly through chat(), and the results are read from open sockets, from later answers or from
 * the stored conversation. Events arrive asynchronously, so the socket tests let the event loop
 * run before they count. The demo tests at the end seed a space, its attachments and its chat,
 * then walk the stored messages.
 */
#include "chat_test_fixture.h"

#include "support/manual_clock.h"

namespace orvane::test {
namespace {

using boost::json::object;

// Adds nothing but the suite's name; the users, the space and its hall come from the base fixture.
class ChatEventsTest : public ChatServiceTest {};

TEST_F(ChatEventsTest, EachChangeIsPublishedToThoseConcerned)
{
    auto ownerA = socketOf(owner);
    auto ownerB = socketOf(owner); // a second session of the same user
    auto other = socketOf(member);
    auto stranger = socketOf(outsider);
    // This order is the order of the numbers in every expected list below.
    const QList<ChatSocket *> everyone{ownerA.get(), ownerB.get(), other.get(), stranger.get()};
    // A fixed wait, not a condition: a socket that should receive nothing offers nothing to wait
    // for, and a 0 means something only after time has passed.
    const auto settle = [&] { runFor(100); };
    // Totals since the sockets were opened, not what the last change added.
    const auto counts = [&](std::string_view kind) {
        QList<int> out;
        for (ChatSocket *s : everyone)
            out.append(int(s->ofKind(kind).size()));
        return out;
    };

    // The echo of a send reaches every member, the sender's other session included.
    const object sent = sendText(owner, "大家好");
    settle();
    EXPECT_EQ(counts("chat_message"), (QList<int>{1, 1, 1, 0}));
    const object echo = other->ofKind("chat_message").at(0);
    EXPECT_EQ(echo.at("conversationId"), js(hall));
    EXPECT_EQ(echo.at("orvaneId"), js(spaceId));
    // The event carries the same message object that the sender got as the answer.
    EXPECT_EQ(echo.at("message"), sent);

    // One change and the totals of one event kind after it. As totals carry over, the rows depend
    // on those before them: recall expects 2 because the reaction row already brought one
    // chat_message_updated.
    struct Case {
        const char *name;
        std::function<void()> change;
        const char *kind;
        QList<int> received; // owner, owner's second session, member, outsider
    };
    const QString path = "/conversations/" + hall;
    const QString mid = text(sent.at("id"));
    // Order matters here: the pin must exist before the recall that removes it, and both act on
    // the message sent above.
    const Case cases[] = {
        {"reaction",
         [&] { data(call("PUT", path + "/messages/" + mid + "/reactions/e%3Afire", member)); },
         "chat_message_updated",
         {1, 1, 1, 0}},
        {"pin",
         [&] {
             call("POST", path + "/pins", owner, object{{"messageId", mid.toStdString()}});
         },
         "chat_pins_changed",
         {1, 1, 1, 0}},
        {"read mark",
         [&] {
             // A read mark goes to the reader's own sockets, so the sender hears nothing of it.
             call("POST", path + "/read", member, object{{"seq", 1}});
         },
         "chat_read",
         {0, 0, 1, 0}},
        {"settings",
         [&] {
             // Personal settings reach the owner's two sessions and nobody else.
             data(call("PATCH", path + "/settings", owner, object{{"muted", true}}));
         },
         "chat_conversation_changed",
         {1, 1, 0, 0}},
        {"hall mute",
         [&] {
             // The member's total goes from 0 to 1 here. The owner's two sockets stay at the 1
             // they got from the settings row, so the mute is told to the muted member alone.
             call("PUT", "/orvanes/" + spaceId + "/hall/mutes/" + member, owner, object{{"minutes", 5}});
         },
         "chat_conversation_changed",
         {1, 1, 1, 0}},
        {"bot activity",
         [&] {
             // The bot joins as a member first; the name given here is the botName expected in the
             // event below.
             FakeSpace *space = service->store().space(spaceId);
             service->store().addMember(*space, "bot_1", "BOT", "值班助手", "BOT");
             chat().publishBotActivity(chat().hallOf(spaceId), "bot_1", "searching", QStringLiteral("查资料"));
         },
         "bot_activity",
         {1, 1, 1, 0}},
        {"recall",
         [&] { data(call("POST", path + "/messages/" + mid + "/recall", owner)); },
         "chat_message_updated",
         {2, 2, 2, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        settle();
        EXPECT_EQ(counts(c.kind), c.received);
    }
    EXPECT_EQ(other->ofKind("chat_read").size(), 1);
    // Compares the whole object, so an extra or a missing field fails as well.
    EXPECT_EQ(other->ofKind("chat_read").at(0),
              (object{{"kind", "chat_read"}, {"conversationId", hall.toStdString()}, {"lastReadSeq", 1}}));
    EXPECT_EQ(other->ofKind("bot_activity").at(0), (object{{"kind", "bot_activity"},
                                                           {"orvaneId", spaceId.toStdString()},
                                                           {"conversationId", hall.toStdString()},
                                                           {"botUserId", "bot_1"},
                                                           {"botName", "值班助手"},
                                                           {"phase", "searching"},
                                                           {"detail", "查资料"},
                                                           {"expiresAt", nullptr}}));
    // Takes the last of two updates; the first one belongs to the reaction.
    const object recalled = other->ofKind("chat_message_updated").last().at("message").as_object();
    EXPECT_TRUE(recalled.at("recalled").as_bool());
    // The recall also took the pin away.
    EXPECT_EQ(other->ofKind("chat_pins_changed").last().at("action"), "UNPINNED");
}

TEST_F(ChatEventsTest, ReadMarksDriveUnreadCountsAndMutedRoomsDoNotCount)
{
    for (int i = 1; i <= 3; ++i)
        chat().postAs(hall, member, QString::number(i));
    const QString direct =
        text(data(call("POST", "/conversations/direct", admin, object{{"userId", owner.toStdString()}})).at("id"));
    // The one message the owner hasn't read by the time of the first count.
    sendText(admin, "私信", direct);
    sendText(owner, "我自己发的"); // the writer's own message counts as read

    const auto unread = [&] { return data(call("GET", "/conversations/unread-count", owner)); };
    const auto row = [&](const QString &id) { return data(call("GET", "/conversations/" + id, owner)); };
    // The hall adds nothing: the owner's own message took seq 4 there and moved the mark past the
    // member's three. That leaves the 1 in the direct chat.
    EXPECT_EQ(unread(), (object{{"messages", 1}, {"friendRequests", 0}}));
    EXPECT_EQ(row(hall).at("unreadCount"), 0);
    EXPECT_EQ(row(hall).at("lastReadSeq"), 4);

    chat().postAs(hall, member, "4");
    chat().postAs(hall, member, "5");
    // Two new messages in the hall and the one in the direct chat: 2 + 1 = 3.
    EXPECT_EQ(unread().at("messages"), 3);
    EXPECT_EQ(row(hall).at("unreadCount"), 2);
    EXPECT_EQ(row(hall).at("lastSeq"), 6);

    // Reading part of it, backwards (ignored), and beyond the end (held at the end).
    call("POST", "/conversations/" + hall + "/read", owner, object{{"seq", 5}});
    // The hall ends at 6 and the mark is at 5, so one message is left.
    EXPECT_EQ(row(hall).at("unreadCount"), 1);
    call("POST", "/conversations/" + hall + "/read", owner, object{{"seq", 2}});
    EXPECT_EQ(row(hall).at("lastReadSeq"), 5);
    call("POST", "/conversations/" + hall + "/read", owner, object{{"seq", 99}});
    EXPECT_EQ(row(hall).at("lastReadSeq"), 6);
    EXPECT_EQ(row(hall).at("unreadCount"), 0);

    // A muted direct chat keeps its own count but leaves the total.
    EXPECT_EQ(row(direct).at("unreadCount"), 1);
    data(call("PATCH", "/conversations/" + direct + "/settings", owner, object{{"muted", true}}));
    EXPECT_EQ(row(direct).at("muted"), true);
    EXPECT_EQ(row(direct).at("unreadCount"), 1);
    // The hall is read to its end and the direct chat is muted, so nothing is left to count.
    EXPECT_EQ(unread().at("messages"), 0);
    // The number of friend requests is asked of this hook; the first check of the test saw 0.
    chat().friendRequestCount = [](const QString &) { return qint64(2); };
    EXPECT_EQ(unread().at("friendRequests"), 2);

    // The list runs newest first.
    const auto items = data(call("GET", "/conversations", owner)).at("items").as_array();
    ASSERT_EQ(items.size(), 2u);
    // The hall comes first because its latest post was made after the direct message.
    EXPECT_EQ(items.at(0).at("id"), js(hall));
}

// The hooks act on what comes next, so each one is set right before the calls it should affect.
TEST_F(ChatEventsTest, HooksMakeGapsFailuresAndPostsAsAnotherMember)
{
    auto peer = socketOf(owner);
    chat().postAs(hall, member, "1");
    // Holds back the event of the next message only. "2" is stored with its seq as usual, but its
    // event waits while the one for "3" goes out, which leaves a gap at the receiver.
    chat().holdBackMessageEvents();
    chat().postAs(hall, member, "2");
    chat().postAs(hall, member, "3");
    ASSERT_TRUE(waitUntil([&] { return peer->ofKind("chat_message").size() == 2; }));
    // Two events are already there; the extra time would let a wrongly sent third one show up.
    runFor(50);
    // In order of arrival, not sorted, so a late event can be told from one in its place.
    const auto seqs = [&] {
        QList<qint64> out;
        for (const auto &f : peer->ofKind("chat_message"))
            out.append(f.at("message").at("seq").as_int64());
        return out;
    };
    EXPECT_EQ(seqs(), (QList<qint64>{1, 3}));
    EXPECT_EQ(chat().heldEventCount(), 1);
    chat().releaseHeldEvents();
    ASSERT_TRUE(waitUntil([&] { return seqs().size() == 3; }));
    // The released event comes last with its old seq, as a client would see a message delivered
    // out of order.
    EXPECT_EQ(seqs(), (QList<qint64>{1, 3, 2}));

    // The second send from now fails and makes nothing; the others go through.
    chat().failNthSend(2, 503, "DEPENDENCY_UNAVAILABLE");
    sendText(owner, "a");
    const HttpResult failed =
        call("POST", "/conversations/" + hall + "/messages", owner, object{{"kind", "TEXT"}, {"text", "b"}});
    EXPECT_EQ(failed.status, 503);
    EXPECT_EQ(errorCode(failed), "DEPENDENCY_UNAVAILABLE");
    sendText(owner, "c");
    // Three posts plus "a" and "c" make 5; the failed "b" used up no number.
    EXPECT_EQ(chat().hallOf(spaceId).lastSeq, 5);

    // The second upload ticket from now answers 500.
    chat().failNthUpload(2);
    // The same ticket is sent three times, so the differing answers can come only from the hook.
    const object ticket{{"fileName", "a.png"}, {"mimeType", "image/png"}, {"byteSize", 3}, {"sha256", "abc"}};
    EXPECT_EQ(call("POST", "/orvanes/" + spaceId + "/attachments", owner, ticket).status, 201);
    EXPECT_EQ(call("POST", "/orvanes/" + spaceId + "/attachments", owner, ticket).status, 500);
    EXPECT_EQ(call("POST", "/orvanes/" + spaceId + "/attachments", owner, ticket).status, 201);

    // A send answered late is made at once.
    ManualClock clock;
    // In milliseconds, and run down by the manual clock, so the test needn't wait half a minute.
    chat().delaySendAnswers(30000);
    // Started without waiting for the answer, so the message can be seen in the hall while the
    // reply is still open.
    QNetworkReply *late = start("POST", "/conversations/" + hall + "/messages", R"({"kind":"TEXT","text":"慢"})",
                                {{"authorization", "Bearer " + tokens.value(owner).toUtf8()}});
    ASSERT_TRUE(waitUntil([&] { return chat().hallOf(spaceId).lastSeq == 6; }));
    EXPECT_FALSE(late->isFinished());
    clock.advance(30000);
    EXPECT_EQ(finish(late).status, 201);
}

TEST_F(ChatEventsTest, LivePosterWritesIntoTheHallAndTheBotThinksAloud)
{
    ManualClock clock;
    service->store().addMember(*service->store().space(spaceId), "bot_1", "BOT", "值班助手", "BOT");
    // Names the bot that takes part in the live posting; it was made a member just above.
    service->store().space(spaceId)->defaultBotUserId = QStringLiteral("bot_1");
    auto peer = socketOf(owner);
    chat().startLivePoster(spaceId, member, 4000);
    // Four intervals bring three messages and one bot activity, so one of them passes without a
    // message. The third message is the bot's.
    for (int i = 0; i < 4; ++i)
        clock.advance(4000);
    ASSERT_TRUE(waitUntil([&] { return peer->ofKind("chat_message").size() == 3; }));
    EXPECT_EQ(peer->ofKind("bot_activity").size(), 1);
    const auto messages = chat().hallOf(spaceId).messages;
    EXPECT_EQ(messages.at(0).senderId, member);
    EXPECT_EQ(messages.at(2).senderId, QStringLiteral("bot_1"));
    chat().stopLivePoster();
    // Two more intervals' worth of time; a poster still running would have added to the three.
    clock.advance(8000);
    EXPECT_EQ(chat().hallOf(spaceId).messages.size(), 3);
}

// Uses a service of its own, as nothing here goes over HTTP or a socket.
TEST(ChatDemoTest, TheDemoHallHasEveryKindAndItsFilesCanBeFetched)
{
    FakeService service;
    FakeAccount &demo = service.accounts().createAccount("demo@orvane.test", "pass", "演示账号");
    // The seeding goes from the space to its attachments to the chat, whose messages refer to
    // both.
    service.store().seedDemo(demo);
    seedDemoAttachments(service);
    seedDemoChat(service);
    FakeChat &chat = fakeChat(service);
    const QString spaceId = service.store().spacesOf(demo.id).first()->id;
    const FakeConversation &hall = chat.hallOf(spaceId);
    ASSERT_EQ(hall.messages.size(), 300);
    EXPECT_EQ(hall.lastSeq, 300);
    QSet<QString> kinds;
    bool recalled = false, taskPublished = false, mentioned = false, album = false;
    for (const FakeChatMessage &m : hall.messages) {
        kinds.insert(m.kind);
        recalled |= m.recalled;
        // The key is checked first because at() throws on a missing one, and most kinds of body
        // needn't have it.
        taskPublished |= m.body.contains("event") && m.body.at("event") == "TASK_PUBLISHED";
        mentioned |= m.mentions.contains(demo.id);
        album |= m.body.contains("groupId");
        if (m.attachmentId) {
            const FakeAttachment *a = fakeAttachments(service).find(*m.attachmentId);
            // Fatal, as the next lines go through the pointer.
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->scope, spaceId);
            EXPECT_TRUE(a->completed && a->original);
        }
    }
    EXPECT_EQ(kinds, (QSet<QString>{"TEXT", "IMAGE", "FILE", "VOICE", "STICKER", "TASK_CARD", "SYSTEM"}));
    EXPECT_TRUE(recalled && taskPublished && mentioned && album);
    // Neighbours are compared from the second message on; equal times are allowed here.
    for (qsizetype i = 1; i < hall.messages.size(); ++i)
        EXPECT_LE(hall.messages[i - 1].createdAt, hall.messages[i].createdAt);
    EXPECT_EQ(hall.pins.size(), 1);
    // The direct chat with the second demo member, with something unread.
    const QList<FakeConversation *> mine = chat.conversationsOf(demo.id);
    ASSERT_EQ(mine.size(), 2);
    // Picks the one that isn't the hall, so the order of the list doesn't matter.
    const FakeConversation *direct = mine.at(0)->isHall() ? mine.at(1) : mine.at(0);
    EXPECT_FALSE(direct->messages.isEmpty());
    EXPECT_GT(chat.unreadCount(*direct, demo.id), 0);
    EXPECT_GT(chat.unreadCount(hall, demo.id), 0);
}

} // namespace
} // namespace orvane::test

namespace orvane::test {
namespace {

// Takes the base fixture's running service, because the history is read back over HTTP.
class LongDemoHallTest : public FakeServiceTest {};

// A long demo hall keeps the mix of the short one through all its length and
// pages back from the newest message to the first without gaps.
TEST_F(LongDemoHallTest, EveryBlockHasTheDemoMixAndTheHistoryPagesBackToTheFirst)
{
    constexpr int count = 1000;
    FakeAccount &demo = service->accounts().createAccount("demo@orvane.test", "pass", "演示账号");
    service->store().seedDemo(demo);
    seedDemoAttachments(*service);
    seedDemoChat(*service, count);
    FakeChat &chat = fakeChat(*service);
    const QString spaceId = service->store().spacesOf(demo.id).first()->id;
    const FakeConversation &hall = chat.hallOf(spaceId);
    ASSERT_EQ(hall.messages.size(), count);
    EXPECT_GT(chat.unreadCount(hall, demo.id), 0);

    // Per block of 300: the kinds, an album of three under its own group,
    // recalled messages, mentions and reactions.
    struct Block {
        QSet<QString> kinds;
        // Group id to the number of messages that carry it.
        QHash<QString, int> albums;
        int recalled = 0, mentioned = 0, reacted = 0;
    };
    // 1000 / 300 + 1 gives 4: three full blocks and a rest of 100 messages, so that indexes 900 to
    // 999 have a place to go.
    QList<Block> blocks(count / 300 + 1);
    int grouped = 0;
    QSet<QString> albums;
    for (qsizetype i = 0; i < hall.messages.size(); ++i) {
        const FakeChatMessage &m = hall.messages[i];
        // Index 299 still falls in block 0 and index 300 opens block 1.
        Block &b = blocks[i / 300];
        b.kinds.insert(m.kind);
        // Adds a bool, so it counts 1 for a recalled message and 0 for another; the next two lines
        // work the same way.
        b.recalled += m.recalled;
        b.mentioned += m.mentions.contains(demo.id);
        b.reacted += !m.reactions.isEmpty();
        if (m.body.contains("groupId")) {
            const QString group = QString::fromStdString(std::string(m.body.at("groupId").as_string()));
            ++b.albums[group];
            albums.insert(group);
        }
        if (m.attachmentId) {
            const FakeAttachment *a = fakeAttachments(*service).find(*m.attachmentId);
            ASSERT_NE(a, nullptr) << i;
            EXPECT_EQ(a->scope, spaceId);
            EXPECT_TRUE(a->completed && a->original);
        }
        if (i > 0) {
            // Strictly later, so no two neighbours share a time and their order is never in doubt.
            EXPECT_LT(hall.messages[i - 1].createdAt, m.createdAt) << i;
            // People say a few things in a row: such a message continues its sender's group.
            const FakeChatMessage &older = hall.messages[i - 1];
            // Counts a message that has the same sender as the one before and follows it within 5
            // minutes.
            grouped += m.senderId == older.senderId && m.createdAt - older.createdAt < std::chrono::minutes(5);
        }
    }
    EXPECT_LT(hall.messages.back().createdAt, Clock::instance().now());
    // More than 250 of the 1000.
    EXPECT_GT(grouped, count / 4);
    // Covers the three full blocks; the rest is too short to be held to the full mix.
    for (qsizetype n = 0; n < count / 300; ++n) {
        const Block &b = blocks[n];
        SCOPED_TRACE(n);
        EXPECT_EQ(b.kinds, (QSet<QString>{"TEXT", "IMAGE", "FILE", "VOICE", "STICKER", "TASK_CARD", "SYSTEM"}));
        ASSERT_EQ(b.albums.size(), 1);
        // The album's size: three messages under the block's one group id.
        EXPECT_EQ(b.albums.begin().value(), 3);
        EXPECT_EQ(b.recalled, 3);
        EXPECT_GT(b.mentioned, 0);
        EXPECT_GT(b.reacted, 0);
    }
    // Three different ids over the whole hall, so no two blocks share one and the rest of 100 adds
    // none.
    EXPECT_EQ(albums.size(), count / 300);
    for (const QString &group : albums)
        EXPECT_EQ(group.size(), 32) << group.toStdString();

    // The history endpoint, page by page from the newest end.
    const HeaderList auth{{"authorization", "Bearer " + service->accounts().issueTokens(demo.id).accessToken.toUtf8()}};
    // At 100 messages a page, 1000 take ten requests.
    const QString path = "/conversations/" + hall.id + "/messages?limit=100";
    QList<qint64> seqs;
    bool more = true;
    while (more) {
        // The first request names no bound and gets the newest page. Later ones ask for what lies
        // before the lowest seq so far, which stands at the front of the list.
        const HttpResult r =
            send("GET", seqs.isEmpty() ? path : path + "&before=" + QString::number(seqs.first()), {}, auth);
        ASSERT_EQ(r.status, 200) << r.body.toStdString();
        const boost::json::value page = r.json().at("data");
        QList<qint64> got;
        for (const auto &m : page.at("items").as_array())
            got.append(m.at("seq").as_int64());
        // An empty page would leave the bound where it was; with hasMore still true the loop would
        // never end.
        ASSERT_FALSE(got.isEmpty());
        // Put in front, since each page is older than those before it and runs upwards within
        // itself.
        seqs = got + seqs;
        more = page.at("hasMore").as_bool();
        // Stops the loop if pages overlap and keep adding messages already seen.
        ASSERT_LE(seqs.size(), count);
    }
    ASSERT_EQ(seqs.size(), count);
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(seqs[i], i + 1);
}

// The default hall is spread evenly over three days; a longer one talks in
// bursts: messages a minute or so apart, pauses of minutes to hours between
// the bursts, so that a time label (5 minutes or more since the message
// before) stands above only a burst's first message.
TEST(DemoHallPaceTest, TheDefaultHallIsEvenAndALongHallComesInBursts)
{
    using namespace std::chrono;
    // One entry per message: its distance in time from the first, which is therefore zero.
    const std::vector<Clock::TimePoint::duration> even = demoHallPace(kDemoHallMessages);
    ASSERT_EQ(even.size(), size_t(kDemoHallMessages));
    EXPECT_EQ(even.front(), Clock::TimePoint::duration());
    // Three days are 72 hours; the last message must fall in the final three of them.
    EXPECT_GT(even.back(), hours(69));
    EXPECT_LE(even.back(), hours(72));

    constexpr int count = 3000;
    const std::vector<Clock::TimePoint::duration> pace = demoHallPace(count);
    ASSERT_EQ(pace.size(), size_t(count));
    int labelled = 1; // the first message has no older neighbour
    // A run is counted in messages, the burst's first one included, so it starts at 1.
    int run = 1, longestRun = 1;
    for (int i = 1; i < count; ++i) {
        // With the checks below a gap is either 20 seconds to 2 minutes, inside a burst, or 5
        // minutes to 3 hours, between two. Nothing may fall in the span from 2 to 5 minutes.
        const auto gap = pace[i] - pace[i - 1];
        ASSERT_GE(gap, seconds(20)) << i;
        ASSERT_LE(gap, hours(3)) << i;
        if (gap >= minutes(5)) {
            ++labelled;
            // The message after a pause opens the next burst and is its first member.
            run = 1;
        } else {
            ASSERT_LE(gap, minutes(2)) << i;
            longestRun = std::max(longestRun, ++run);
        }
    }
    // For 3000 messages this means more than 230 and fewer than 600 labels, so a burst has between
    // about 5 and 13 messages on average.
    EXPECT_GT(labelled, count / 13);
    EXPECT_LT(labelled, count / 5);
    EXPECT_LE(longestRun, 12);
}

} // namespace
} // namespace orvane::test
