/*
 * Seeds two on-device bots and a short chat for the signed-in user, and points one bot at a fake
 * model server. That server lives for the whole process and answers a chat request with a reply
 * that never finishes. The preparation signs in, registers the providers, then writes to the bot
 * store under the session's user id. The editor shot only names the bot to open, so it relies on
 * the preparation having saved it.
 */
#include "local_direct/local_direct_shots.h"

#include "core/auth/auth_providers.h"
#include "features/local_direct_bots/api/local_direct_bot_providers.h"
#include "features/local_direct_pages/application/local_direct_chat_controller.h"
#include "support/fake_model_provider/fake_model_provider.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <memory>

namespace orvane::screenshots {

using namespace orvane::localdirect;

namespace {

// The saved bot, its messages and the editor's property all use this id and must agree.
const QString kChatBotId = QStringLiteral("ld_shot_writer");

// The reply the chat shows halfway: the provider stops sending after its first half.
QByteArray halfStreamedReply()
{
    // The doubled backslashes leave a backslash and an n in the JSON text, which decode to a line
    // break. A real line break there would make the JSON invalid and split the data line.
    const QStringList pieces{QStringLiteral("好的，这是一份**周末读书计划**：\\n\\n"),
                             QStringLiteral("1. 周六上午读《人类群星闪耀时》前两章\\n"),
                             QStringLiteral("2. 周六晚上写三百字读后感\\n"), QStringLiteral("3. 周日上午")};
    QByteArray body;
    // Each piece becomes an event of its own, closed by a blank line. No finish reason or end
    // marker follows the last one.
    for (const QString &p : pieces)
        body += "data: {\"choices\":[{\"index\":0,\"delta\":{\"content\":\"" + p.toUtf8() + "\"}}]}\n\n";
    return body;
}

// Made on first use, with its response set before any caller can learn its address, and then
// shared by later preparations.
test::FakeModelProvider &provider()
{
    static std::unique_ptr<test::FakeModelProvider> fake;
    if (!fake) {
        fake = std::make_unique<test::FakeModelProvider>();
        test::FakeModelResponse r;
        r.body = halfStreamedReply();
        r.holdOpen = true;
        fake->setResponse("/v1/chat/completions", r);
    }
    return *fake;
}

// Starts from the provider's default address and model; a caller that wants the fake server must
// replace them afterwards. Both timestamps come from one clock reading, so they are equal.
LocalDirectBot bot(const QString &id, const QString &name, LocalDirectProvider p, const QString &avatar)
{
    LocalDirectBot b;
    b.id = id;
    b.name = name;
    b.provider = p;
    b.baseUrl = providerDefaultBaseUrl(p);
    b.model = providerDefaultModel(p);
    b.apiKey = QStringLiteral("sk-shot-key");
    b.avatarPreset = avatar;
    b.createdAt = b.updatedAt = localDirectNow();
    return b;
}

LocalDirectMessage message(const QString &role, const QString &content)
{
    LocalDirectMessage m;
    m.id = generateLocalDirectId();
    m.role = role;
    m.content = content;
    m.createdAt = localDirectNow();
    return m;
}

} // namespace

void prepareLocalDirectPages(test::PageHarness &page)
{
    page.signIn();
    registerLocalDirectBotProviders(page.container().registry());
    registerLocalDirectPageProviders(page.container().registry());
    // Can only be filled once sign-in is done; without a user there is no key to store the bots
    // under.
    const std::optional<QString> user = *page.container().read(sessionUserIdProvider);
    if (!user)
        return;
    LocalDirectBot writer = bot(kChatBotId, QStringLiteral("写作搭档"), LocalDirectProvider::openaiCompatible,
                                QStringLiteral("gradient:coral"));
    // Sends this bot's requests to the fake server instead of the provider's default address.
    writer.baseUrl = provider().baseUrl().toString();
    writer.model = QStringLiteral("gpt-4o-mini");
    writer.personaPrompt = QStringLiteral("你是一位耐心的写作搭档。");
    const LocalDirectBot assistant = bot(QStringLiteral("ld_shot_assistant"), QStringLiteral("私人助理"),
                                         LocalDirectProvider::deepseek, QStringLiteral("geometric:hex"));
    const std::shared_ptr<LocalDirectBotStore> store = page.container().read(localDirectBotStoreProvider);
    // Each save is waited for, so the bots are stored before their messages and both are there
    // before a page reads them.
    test::runUntil(store->saveBots(*user, {writer, assistant}));
    test::runUntil(store->saveMessages(
        *user, kChatBotId,
        {message(QStringLiteral("user"),
                 QStringLiteral("帮我把这段话改得更简洁：我们今天开会讨论了很久但是没有结论。")),
         message(QStringLiteral("assistant"), QStringLiteral("可以改成：**今天的会讨论很久，仍无结论。**"))}));
}

QVariantMap localDirectEditedBot(test::PageHarness &)
{
    return {{QStringLiteral("botId"), kChatBotId}};
}

} // namespace orvane::screenshots
