/*
 * Builds a hall with two accounts inside a running fake service and wires a provider container to
 * it, so that a test can drive a chat room as the owner and compare what the client holds with
 * what the server received and stored. SetUp signs the owner in with an issued token and overrides
 * the providers before a room is opened. A test usually seeds messages, connects realtime if it
 * needs live events, and then opens the room. The subscription taken by openRoom goes into a
 * shared list, which closeRooms and TearDown empty to let the rooms go.
 */
#pragma once

// The room against the real fake service: HTTP through the native channel,
// the realtime websocket through the native host, a second member who writes
// too, and a manual clock declared before the service so that delayed
// answers and the room's timers wait for the test.

#include "core/auth/auth_providers.h"
#include "core/offline/offline_cache.h"
#include "core/offline/offline_state.h"
#include "core/realtime/realtime_providers.h"
#include "core/realtime/realtime_test_support.h"
#include "core/wiring/api_client_provider.h"
#include "features/chat/application/chat_outbox.h"
#include "features/chat/application/chat_registration.h"
#include "features/chat/application/chat_room_controller.h"
#include "features/chat/data/chat_repository.h"
#include "features/feature_fixture.h"
#include "support/fake_service/fake_chat.h"
#include "support/fake_service/routes/attachment_routes.h"
#include "support/manual_clock.h"

#include <QSet>

namespace orvane::test {

using namespace orvane::chat;

class RoomTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        // These states are reached through static calls and outlive a single test, so they are
        // reset here as well as in TearDown; otherwise a cached room or queued message could leak
        // into the next test.
        OfflineCache::resetForTesting();
        OfflineState::markOnline();
        ChatOutbox::resetForTesting();
        DesktopNetworkPrefs::bypassProxy().set(true);
        registerNativeHttpChannel(channels.registry);
        // A fatal failure here makes gtest skip the test body, but TearDown still runs.
        ASSERT_TRUE(service.isRunning());
        // Both pointers are kept for the whole test while further accounts may be created, so the
        // account store must keep its elements in place.
        owner = &service.accounts().createAccount(QStringLiteral("owner@example.cn"), QStringLiteral("password-1"),
                                                  QStringLiteral("岚主"));
        member = &service.accounts().createAccount(QStringLiteral("m@example.cn"), QStringLiteral("password-1"),
                                                   QStringLiteral("成员"));
        transport = std::make_shared<ApiTransport>(AppConfig::parse(service.baseUrl()),
                                                   std::make_shared<NativeUrlSessionClient>(), kRequestTimeoutMs);
        session = std::make_shared<AccountSession>();
        session->token = service.accounts().issueTokens(owner->id).accessToken;
        session->userId = owner->id;
        api = std::make_shared<ApiClient>(session, transport);
        // The cache is loaded to the end before any provider can read it.
        runUntil(OfflineCache::ensureLoaded());

        spaceId = service.store().createSpace(QStringLiteral("晨星"), *owner).id;
        service.store().addMember(*service.store().space(spaceId), member->id, QStringLiteral("MEMBER"),
                                  member->displayName);
        hall = chat().hallOf(spaceId).id;

        // Realtime has a session object of its own, so it is given the same access token as the
        // HTTP session.
        rtSession->token = session->token;
        rtSession->currentToken = session->token;
        container.override(apiClientProvider, api);
        container.override(sessionUserIdProvider, std::make_shared<std::optional<QString>>(owner->id));
        const auto cfg = std::make_shared<const AppConfig>(AppConfig::parse(service.baseUrl()));
        // The environment is built when the provider is first read, from the fixture's members as
        // they are then, not copied at this point.
        container.override(realtimeEnvironmentProvider, [this, cfg](Ref &) {
            RealtimeEnvironment env;
            env.userId = owner->id;
            env.config = cfg;
            env.session = rtSession;
            return env;
        });
        registerChatProviders(container.registry());
        registerChatRoomProviders(container.registry());
        me.id = owner->id;
        me.displayName = owner->displayName;
    }
    void TearDown() override
    {
        // The subscriptions go first and the loop runs briefly, so that work set off by their end
        // can finish before the outbox is flushed and the static states are reset.
        watches.clear();
        runFor(20);
        runUntil(ChatOutbox::flushNow());
        ChatOutbox::resetForTesting();
        OfflineCache::resetForTesting();
        OfflineState::markOnline();
    }

    FakeChat &chat() { return fakeChat(service); }
    FakeConversation &hallConversation() { return *chat().conversation(hall); }

    // Messages written before the room opens, without events.
    void seedMessages(int count, const QString &prefix = QStringLiteral("旧消息"))
    {
        // The index is appended to the text: a count of 1 with prefix "A" gives "A 0", and a count
        // of 3 ends with "A 2".
        for (int i = 0; i < count; ++i) {
            FakeChatDraft d;
            d.body = boost::json::object{{"text", QStringLiteral("%1 %2").arg(prefix).arg(i).toStdString()}};
            chat().append(hallConversation(), member->id, d, false);
        }
    }

    // Without this call rt stays null, so it must come before reconnectRealtime.
    void connectRealtime()
    {
        rt = container.read(realtimeServiceProvider);
        ASSERT_TRUE(rt);
        ASSERT_TRUE(waitUntil([&] { return rt->status().phase == RealtimePhase::connected; }, 5000));
        settle();
    }
    // Cuts the websocket and lets the client connect again.
    void reconnectRealtime()
    {
        service.realtime().abortAll();
        // The loss has to be seen first; otherwise the next wait could be satisfied by the old
        // connection.
        ASSERT_TRUE(waitUntil([&] { return rt->status().phase != RealtimePhase::connected; }, 5000));
        ASSERT_TRUE(waitUntil(
            [&] {
                // Each poll moves the manual clock by 500 ms, because a reconnect delay would not
                // pass by itself. Other timers on that clock advance too.
                clock.advance(500);
                return rt->status().phase == RealtimePhase::connected;
            },
            10000));
        settle();
    }
    // Does not advance the manual clock, so answers and timers held by it stay held however long
    // this runs.
    void settle(int ms = 30) { runFor(ms); }

    ChatRoomController *openRoom(const QString &id = {})
    {
        const QString key = id.isEmpty() ? hall : id;
        // The watch is stored before the notifier is fetched, to keep the room in use after this
        // method returns. Use the returned pointer only until the watches are cleared.
        watches.push_back(container.watch(chatRoomProvider(key)));
        auto *room = container.notifier(chatRoomProvider(key));
        // An ASSERT macro cannot be used in a function that returns a value, so a timeout is
        // recorded as a failure and the room is still returned.
        EXPECT_TRUE(waitUntil([&] { return room->hasState() && !room->loading(); }, 5000));
        settle();
        return room;
    }
    void closeRooms()
    {
        watches.clear();
        settle();
    }

    // Runs a room task to its end while the clock stands still.
    template <typename T> T run(QCoro::Task<T> task) { return runUntil(std::move(task)); }
    // Runs a task that fails and answers its ApiException code.
    QString failureOf(QCoro::Task<> task)
    {
        // Success gives an empty string; an exception of another type passes through to the test.
        try {
            runUntil(std::move(task));
        } catch (const ApiException &e) {
            return e.code();
        }
        return QString();
    }

    // Counts requests, whatever the answer was, while storedWithText counts the messages that the
    // hall holds. Together they tell a repeated send from a duplicated message.
    int sendsWithKey(const QString &key) const
    {
        int n = 0;
        for (const FakeRequest &r : service.requestsTo(QStringLiteral("/conversations/{id}/messages"), "POST")) {
            if (QString::fromUtf8(r.header("idempotency-key")) == key)
                ++n;
        }
        return n;
    }
    int storedWithText(const QString &text)
    {
        int n = 0;
        for (const FakeChatMessage &m : hallConversation().messages) {
            // The check for "text" comes first because at() throws when the key is absent. The
            // match is on the whole text.
            if (m.body.contains("text") && QString::fromStdString(std::string(m.body.at("text").as_string())) == text)
                ++n;
        }
        return n;
    }
    static QStringList keysOf(ListModelBase *model)
    {
        QStringList out;
        // Relies on the model's first custom role, Qt::UserRole + 1, being the row key.
        for (int i = 0; i < model->rowCount(); ++i)
            out << model->data(model->index(i), Qt::UserRole + 1).toString();
        return out;
    }
    // The room's list keys in list order (confirmed rows by seq, then pending rows).
    static QStringList keysOf(const ChatRoomController *room)
    {
        QStringList out;
        for (const ChatMessage &m : room->current().messages())
            out << room->rowKeyOf(m);
        return out;
    }
    // Every list key once, and one key per message.
    static void expectKeysOneToOne(ChatRoomController *room)
    {
        const QStringList keys = keysOf(room);
        // A repeated key shrinks the set: three keys with one repeat give 2 against 3. The loop
        // below then names the message concerned.
        EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size()) << keys.join(',').toStdString();
        QSet<QString> seen;
        for (const ChatMessage &m : room->current().messages()) {
            const QString key = room->rowKeyOf(m);
            EXPECT_FALSE(seen.contains(key)) << m.id.toStdString();
            seen.insert(key);
        }
    }

    static constexpr qint64 kRequestTimeoutMs = 3000;

    // Members are destroyed in reverse order: the watches end before the container, and the
    // container before the service and clock it uses. The host also needs the channels constructed
    // ahead of it.
    ManualClock clock;
    ScopedChannelRegistry channels;
    NativeWebSocketHost host{channels.registry};
    FakeService service;
    FakeAccount *owner = nullptr;
    FakeAccount *member = nullptr;
    std::shared_ptr<const ApiTransport> transport;
    std::shared_ptr<AccountSession> session;
    std::shared_ptr<ApiClient> api;
    std::shared_ptr<FakeRealtimeSession> rtSession = std::make_shared<FakeRealtimeSession>();
    std::shared_ptr<RealtimeService> rt;
    QString spaceId;
    QString hall;
    ChatUser me;
    ProviderContainer container;
    std::vector<Subscription> watches;
};

} // namespace orvane::test
