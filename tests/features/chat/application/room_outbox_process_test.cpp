// A client process killed with a message on its way and a failed one: the
// next process shows both and sends the first once more with its key.

#include "room_fixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>

namespace orvane::test {
namespace {

// The parent puts this name in the child's environment, and the child's test skips itself when the
// variable is missing or empty. An ordinary run of the whole binary therefore passes over that
// test instead of waiting in it.
constexpr const char *kChildFlag = "ORVANE_ROOM_CHILD";

// The child: opens the room over HTTP only, sends the text the service will
// answer late, waits until the service holds it, sends the one it will
// refuse, and waits to be killed.
TEST(RoomOutboxChild, SendsTwoAndWaitsToBeKilled)
{
    const QByteArray url = qgetenv("ORVANE_ROOM_URL");
    if (qEnvironmentVariableIsEmpty(kChildFlag))
        GTEST_SKIP() << "runs only as the child of RoomOutboxProcessTest";
    OfflineState::markOnline();
    DesktopNetworkPrefs::bypassProxy().set(true);
    ScopedChannelRegistry channels;
    registerNativeHttpChannel(channels.registry);
    auto transport = std::make_shared<ApiTransport>(AppConfig::parse(QString::fromUtf8(url)),
                                                    std::make_shared<NativeUrlSessionClient>());
    auto session = std::make_shared<AccountSession>();
    session->token = qEnvironmentVariable("ORVANE_ROOM_TOKEN");
    session->userId = qEnvironmentVariable("ORVANE_ROOM_USER");
    auto api = std::make_shared<ApiClient>(session, transport);
    runUntil(OfflineCache::ensureLoaded());
    ProviderContainer container;
    container.override(apiClientProvider, api);
    container.override(sessionUserIdProvider, std::make_shared<std::optional<QString>>(session->userId));
    container.override(realtimeServiceProvider, std::shared_ptr<RealtimeService>());
    registerChatProviders(container.registry());
    registerChatRoomProviders(container.registry());
    const QString hall = qEnvironmentVariable("ORVANE_ROOM_HALL");
    auto watch = container.watch(chatRoomProvider(hall));
    auto *room = container.notifier(chatRoomProvider(hall));
    ASSERT_TRUE(waitUntil([&] { return room->hasState(); }));
    ChatUser me;
    me.id = *session->userId;
    // Started detached because the answer to this send is held back for an hour: awaiting it here
    // would keep the second send from starting.
    spawnDetached(room, room->sendText(QStringLiteral("路上的消息"), me, {}), "child send");
    const ChatRepository repo(api);
    // Asks for the page through a repository instead of looking at the room, whose own list also
    // holds rows that are merely pending. The second send has to wait for this, since the parent
    // refuses by count: it is the send arriving second that gets the 403.
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto page = runUntil(repo.messages(hall, 40));
            for (const ChatMessage &m : page.items) {
                if (m.text() == QStringLiteral("路上的消息"))
                    return true;
            }
            return false;
        },
        20000));
    spawnDetached(room, room->sendText(QStringLiteral("被拒的消息"), me, {}), "child send");
    // Ten minutes, far beyond what the parent needs to see both rows on disk and kill this
    // process. If no kill comes, the child still ends by itself.
    runFor(600000);
}

class RoomOutboxProcessTest : public RoomTest {};

TEST_F(RoomOutboxProcessTest, KilledClientsRowsComeBackAndTheOneOnItsWayIsSentOnce)
{
    // The answer is held for 3600000 ms, an hour, while the child lives ten minutes at most, so
    // the child has a stored message it never hears about. The delay covers one send and the
    // refusal the second, so the resend from this process, the third, is answered normally.
    chat().delaySendAnswers(3600000, 1);
    chat().failNthSend(2, 403, QStringLiteral("CHAT_MUTED"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildFlag, "1");
    // The child must share this test's temporary home: the outbox file it writes there is the one
    // this process polls and later loads.
    env.insert("HOME", home.path());
    env.insert("ORVANE_ROOM_URL", service.baseUrl());
    env.insert("ORVANE_ROOM_TOKEN", session->token);
    env.insert("ORVANE_ROOM_USER", owner->id);
    env.insert("ORVANE_ROOM_HALL", hall);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=RoomOutboxChild.SendsTwoAndWaitsToBeKilled")});
    ASSERT_TRUE(child.waitForStarted());

    // Both rows are on disk, the second one failed.
    const QString outbox = ChatOutbox::filePath(owner->id);
    // Both conditions are needed before the kill: two pending keys show that both rows were
    // written, and the failed flag shows that the refusal was recorded too. Killing earlier could
    // leave a file without one of them.
    ASSERT_TRUE(waitUntil(
        [&] {
            const QByteArray bytes = readFile(outbox);
            return bytes.contains("\"failed\":true") && bytes.count("pendingKey\":\"pending-") >= 2;
        },
        30000))
        << readFile(outbox).toStdString();
    ::kill(pid_t(child.processId()), SIGKILL);
    // SIGKILL cannot be caught, so the child gets no chance to save anything on its way out.
    // Waiting for its end makes sure that nothing rewrites the file while it is read below.
    ASSERT_TRUE(child.waitForFinished(5000));
    EXPECT_EQ(fileMode(outbox), 0600);

    ChatOutbox::resetForTesting(); // this process reads what the child left
    QString onItsWay;
    // The child made the keys, so this process learns the one on its way from the file: it belongs
    // to the entry not marked failed.
    for (const OutboxEntry &e : ChatOutbox::entries(owner->id, hall)) {
        if (!e.failed)
            onItsWay = e.pendingKey;
    }
    ASSERT_FALSE(onItsWay.isEmpty());
    connectRealtime();
    watches.push_back(container.watch(chatRoomProvider(hall)));
    auto *room = container.notifier(chatRoomProvider(hall));
    ASSERT_TRUE(waitUntil([&] { return room->hasState(); }));
    // Both rows are back as soon as the room shows anything.
    bool onItsWayShown = false, failedShown = false;
    // The service already holds the first text, so it may show here as a confirmed or as a pending
    // row; the check is on its row key, which must be the child's in both cases. The refused text
    // can be nothing but a pending row that failed.
    for (const ChatMessage &m : room->current().messages()) {
        if (m.text() == QStringLiteral("路上的消息"))
            onItsWayShown = room->rowKeyOf(m) == onItsWay;
        if (m.text() == QStringLiteral("被拒的消息"))
            failedShown = m.isPending() && m.failed;
    }
    EXPECT_TRUE(onItsWayShown);
    EXPECT_TRUE(failedShown);
    // Two pending rows become one when the first is confirmed; the failed one is not sent again by
    // itself. The settling time after it lets a surplus send show up in the counts below.
    ASSERT_TRUE(waitUntil([&] { return room->current().rows->pending().size() == 1; }));
    settle(200);
    EXPECT_EQ(sendsWithKey(onItsWay), 2); // the child's attempt and this one
    // Two sends under one key leave one stored message, so the repeated key is what keeps the
    // resend from making a duplicate.
    EXPECT_EQ(storedWithText(QStringLiteral("路上的消息")), 1);
    EXPECT_EQ(storedWithText(QStringLiteral("被拒的消息")), 0);
    bool confirmedOnce = false;
    for (const ChatMessage &m : room->current().rows->confirmed()) {
        if (m.text() == QStringLiteral("路上的消息")) {
            EXPECT_FALSE(confirmedOnce);
            confirmedOnce = true;
            // The confirmed row still answers with the key it had while pending, so a view that
            // identifies rows by key sees the same row before and after.
            EXPECT_EQ(room->rowKeyOf(m), onItsWay);
        }
    }
    EXPECT_TRUE(confirmedOnce);
    EXPECT_TRUE(room->current().rows->pending().front().failed);
    expectKeysOneToOne(room);
}

} // namespace
} // namespace orvane::test
