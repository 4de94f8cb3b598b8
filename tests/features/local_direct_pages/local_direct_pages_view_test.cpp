// The standalone bots' pages in a window, over the real store, keychain
// stand-in and a loopback model provider: each page loads and shows its
// parts, and a question typed into the chat streams into the thread.
#include "core/auth/auth_providers.h"
#include "features/local_direct_bots/api/local_direct_bot_providers.h"
#include "features/local_direct_pages/application/local_direct_chat_controller.h"
#include "support/fake_model_provider/fake_model_provider.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::localdirect;
using namespace orvane::test;

namespace {

// Signs the page user in with one stored bot of `id` that talks to `fake`:
// the bot, or one without an id when signing in failed.
LocalDirectBot signInWithBot(PageHarness &page, FakeModelProvider &fake, const QString &id)
{
    // Both sets of providers are registered before anything is read from the container; the store
    // read further down and the pages loaded later depend on them.
    registerLocalDirectBotProviders(page.container().registry());
    registerLocalDirectPageProviders(page.container().registry());
    if (!page.signIn())
        return {};
    const std::optional<QString> user = *page.container().read(sessionUserIdProvider);
    // Bots are stored per user, so without a user id there is nothing to save under. The bot
    // returned then has an empty id, which is what callers check.
    if (!user)
        return {};
    LocalDirectBot bot;
    bot.id = id;
    bot.name = QStringLiteral("写作搭档");
    bot.provider = LocalDirectProvider::openaiCompatible;
    bot.baseUrl = fake.baseUrl().toString();
    bot.apiKey = QStringLiteral("sk-view-key");
    bot.model = QStringLiteral("gpt-4o-mini");
    // saveBots takes the user's list of bots, here a list of one. The save is waited for, so the
    // bot is in the store before a page asks for it.
    runUntil(page.container().read(localDirectBotStoreProvider)->saveBots(*user, {bot}));
    return bot;
}

} // namespace

TEST(LocalDirectPagesView, EachPageShowsItsPartsAndATypedQuestionStreamsIntoTheThread)
{
    PageHarness page;
    FakeModelProvider fake;
    const LocalDirectBot bot = signInWithBot(page, fake, QStringLiteral("ld_view_bot"));
    // An ASSERT macro returns from its function without a value, so the helper, which returns a
    // bot, can't use one. It reports failure through the empty id, and the test stops here.
    ASSERT_FALSE(bot.id.isEmpty());
    const std::optional<QString> user = *page.container().read(sessionUserIdProvider);
    FakeModelResponse reply;
    // A server-sent event stream: one event carries the whole reply, a blank line ends it, and
    // [DONE] closes the stream.
    reply.body = "data: {\"choices\":[{\"index\":0,\"delta\":{\"content\":\"**你好**，有什么可以帮你？\"}}]}\n\n"
                 "data: [DONE]\n\n";
    fake.setResponse("/v1/chat/completions", reply);

    ASSERT_TRUE(page.load("Orvane.LocalDirectPages", "LocalDirectBotsPage")) << page.loadErrors().toStdString();
    // The row's object name ends in the bot's id, so finding it shows that the page read the bot
    // saved above and not just that it loaded.
    EXPECT_TRUE(page.waitOnScreen("local-direct-bot-row-" + bot.id));
    EXPECT_TRUE(page.waitOnScreen("local-direct-bot-create-btn"));

    ASSERT_TRUE(page.load("Orvane.LocalDirectPages", "LocalDirectBotEditorPage", {{"botId", bot.id}}))
        << page.loadErrors().toStdString();
    EXPECT_TRUE(page.waitOnScreen("local-direct-bot-delete"));
    EXPECT_TRUE(page.waitOnScreen("local-direct-editor-provider-row"));

    ASSERT_TRUE(page.load("Orvane.LocalDirectPages", "LocalDirectChatPage", {{"botId", bot.id}}))
        << page.loadErrors().toStdString();
    // The empty state shows that the thread starts without messages. The count of exactly two
    // entries further down relies on that.
    ASSERT_TRUE(page.waitOnScreen("local-direct-chat-empty"));
    QQuickItem *input = page.find("local-direct-chat-input");
    ASSERT_NE(input, nullptr);
    page.typeText(input, QStringLiteral("你好"));
    page.click(page.find("local-direct-send-btn"));

    // This has to match where the store keeps a thread: the user's directory, then threads, then
    // the bot id as safeLocalDirectId turns it into a file name.
    const QString path = LocalDirectBotStore::userDirectory(*user) + "/threads/" + safeLocalDirectId(bot.id) + ".json";
    // The reply arrives after the click, so the file is polled. A file that can't be opened yet,
    // or one that doesn't parse, yields no array entries and means wait on, not fail.
    ASSERT_TRUE(page.waitUntil([&] {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QJsonArray a = QJsonDocument::fromJson(f.readAll()).array();
        // Entry 0 is the question and entry 1 the reply. The asterisks are part of the comparison,
        // so the thread must keep the Markdown source and not the rendered text.
        return a.size() == 2 && a[1].toObject()["content"].toString() == QStringLiteral("**你好**，有什么可以帮你？");
    }));
    EXPECT_TRUE(page.waitOnScreen("local-direct-messages"));
    EXPECT_TRUE(page.waitOnScreen("local-direct-send-btn"));
    EXPECT_TRUE(input->property("text").toString().isEmpty());
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

namespace {

// The ChatMarkdown texts of the bot's tiles on screen.
void botTexts(QQuickItem *item, QStringList &out)
{
    // A hidden item ends the walk for its whole subtree, so texts below it are not collected even
    // if they are marked visible themselves.
    if (!item || !item->isVisible())
        return;
    if (item->objectName().startsWith(QStringLiteral("local-message-text-")))
        out << item->property("text").toString();
    for (QQuickItem *child : item->childItems())
        botTexts(child, out);
}

} // namespace

// A reply that arrives in pieces over a second or two grows in its tile:
// the page shows texts between the first piece and the whole reply.
TEST(LocalDirectPagesView, AReplyGrowsInItsTileAsItStreams)
{
    PageHarness page;
    FakeModelProvider fake;
    const LocalDirectBot bot = signInWithBot(page, fake, QStringLiteral("ld_view_stream"));
    ASSERT_FALSE(bot.id.isEmpty());
    const QStringList pieces{QStringLiteral("第一段，"), QStringLiteral("第二段，"), QStringLiteral("第三段，"),
                             QStringLiteral("第四段。")};
    FakeModelResponse reply;
    for (const QString &p : pieces)
        reply.body += "data: {\"choices\":[{\"index\":0,\"delta\":{\"content\":\"" + p.toUtf8() + "\"}}]}\n\n";
    reply.body += "data: [DONE]\n\n";
    // Each event above is 68 bytes long, more than chunkMax, so no event fits in one chunk. The
    // reader has to join chunks before it can parse an event, and the delay spreads the reply out
    // so that the polling can catch it growing.
    reply.chunkMin = 24;
    reply.chunkMax = 48;
    reply.chunkDelayMs = 120;
    fake.setResponse("/v1/chat/completions", reply);

    ASSERT_TRUE(page.load("Orvane.LocalDirectPages", "LocalDirectChatPage", {{"botId", bot.id}}))
        << page.loadErrors().toStdString();
    QQuickItem *input = page.find("local-direct-chat-input");
    ASSERT_NE(input, nullptr);
    page.typeText(input, QStringLiteral("讲讲"));
    page.click(page.find("local-direct-send-btn"));
    const QString whole = pieces.join(QString());
    // Lives outside the polled lambda and collects across its calls, while the list of texts
    // inside is rebuilt on each poll.
    QStringList seen;
    ASSERT_TRUE(page.waitUntil(
        [&] {
            QStringList texts;
            botTexts(page.window().contentItem(), texts);
            // The question, empty texts and texts already noted are left out, so a tile that stays
            // the same over several polls counts once.
            for (const QString &t : texts)
                if (t != QStringLiteral("讲讲") && !t.isEmpty() && !seen.contains(t))
                    seen << t;
            return seen.contains(whole);
        },
        10000));
    QStringList partial;
    // Only a true beginning of the reply counts: the first two pieces joined would, an error text
    // or a placeholder would not.
    for (const QString &t : seen)
        if (t != whole && whole.startsWith(t))
            partial << t;
    // Growing piece by piece, four pieces pass through three unfinished texts. Asking for two
    // leaves room for a poll that misses one, while a reply shown all at once gives none.
    EXPECT_GE(partial.size(), 2) << seen.join(QStringLiteral(" | ")).toStdString();
}
