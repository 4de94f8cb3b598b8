// The open hall in a window while this device's on-device bot answers: the
// reply shows growing above the composer before it is posted into the hall.
#include "features/bots/api/bots_registration.h"
#include "features/chat/application/chat_registration.h"
#include "features/local_direct_bots/anthropic_stream.h"
#include "features/local_direct_bots/api/local_direct_bot_providers.h"
#include "features/local_direct_bots/application/local_direct_hall_runner.h"
#include "support/fake_model_provider/fake_model_provider.h"
#include "support/fake_service/fake_bots.h"
#include "support/fake_service/fake_chat.h"
#include "support/fake_service/fake_store.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QQuickItem>
#include <boost/json.hpp>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::localdirect;
using namespace orvane::test;

TEST(HallStreamingPage, TheRoomShowsTheReplyGrowingBeforeItIsPosted)
{
    PageHarness page;
    FakeModelProvider model;
    chat::registerChatProviders(page.container().registry());
    bots::registerBotProviders(page.container().registry());
    registerLocalDirectBotProviders(page.container().registry());
    installLocalDirectDeviceSessions(page.container());
    page.serveAsTheClient();
    ASSERT_TRUE(page.signIn());
    FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
    ASSERT_TRUE(me);
    FakeSpace &space = page.service().store().createSpace(QStringLiteral("晨星"), *me);
    const QString spaceId = space.id;
    page.service().store().addMember(space, QStringLiteral("bu_local"), QStringLiteral("BOT"), QStringLiteral("助手"));
    const boost::json::object &bot =
        fakeBots(page.service())
            .addBot(spaceId, QStringLiteral("bu_local"), QStringLiteral("助手"), QStringLiteral("LOCAL_DIRECT"));
    const QString botId = QString::fromStdString(std::string(bot.at("id").as_string()));
    const QString hall = fakeChat(page.service()).hallOf(spaceId).id;

    LocalDirectBotCredential c;
    c.botId = botId;
    c.botToken = QStringLiteral("ovb_secret_") + botId;
    c.provider = LocalDirectProvider::anthropic;
    c.baseUrl = model.baseUrl().toString();
    c.apiKey = QStringLiteral("sk-ant-test-key-0123456789");
    c.model = QStringLiteral("claude-sonnet-4-5");
    c.contextWindowOverride = 200000;
    c.updatedAt = localDirectNow();
    auto *credentials = page.container().notifier(localDirectCredentialsProvider);
    runUntil(credentials->upsert(c));

    // A few characters every 60 ms, as the development service's demo model writes.
    const QStringList pieces{QStringLiteral("你好！"), QStringLiteral("我是在"), QStringLiteral("你这台"),
                             QStringLiteral("电脑上"), QStringLiteral("运行的"), QStringLiteral("助手。")};
    FakeModelResponse answer;
    answer.body = anthropicStream(pieces);
    answer.chunkMin = 64;
    answer.chunkMax = 160;
    answer.chunkDelayMs = 60;
    model.setResponse("/v1/messages", answer);

    ASSERT_TRUE(page.load(QStringLiteral("Orvane.Chat"), QStringLiteral("ChatPage"),
                          {{QStringLiteral("conversationId"), hall}}))
        << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("chat-input")));
    page.waitUntil([] { return false; }, 300);
    QQuickItem *input = page.findOnScreen(QStringLiteral("chat-input"));
    page.click(input);
    page.typeText(input, QStringLiteral("@助手 讲讲"));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("chat-send")));
    page.click(page.findOnScreen(QStringLiteral("chat-send")));

    const QString whole = pieces.join(QString());
    const auto posted = [&] {
        for (const FakeChatMessage &m : fakeChat(page.service()).hallOf(spaceId).messages)
            if (m.senderId == QStringLiteral("bu_local"))
                return true;
        return false;
    };
    QStringList shown;
    ASSERT_TRUE(page.waitUntil(
        [&] {
            if (QQuickItem *text = page.findOnScreen(QStringLiteral("chat-bot-reply-preview-text"))) {
                const QString t = text->property("text").toString();
                if (!t.isEmpty() && !shown.contains(t))
                    shown << t;
            }
            return posted();
        },
        15000))
        << page.errorToasts.join(',').toStdString();
    QStringList partial;
    for (const QString &t : shown)
        if (t != whole && whole.startsWith(t))
            partial << t;
    EXPECT_GE(partial.size(), 2) << shown.join(QStringLiteral(" | ")).toStdString();
    // Once posted the reply is a row of the room, and the preview goes.
    EXPECT_TRUE(page.waitUntil([&] { return !page.findOnScreen(QStringLiteral("chat-bot-reply-preview")); }));
}
