// The detail page's model connections against the fake service: the hosted
// connection's fetch, pick and test, the on-device connection's provider and
// key, and what the page shows of this device's key.
#include "bot_detail_fixture.h"

#include "features/bot_config/application/local_direct_credential_bridge.h"

#include <QSignalSpy>

namespace orvane::test {
namespace {

using botconfig::DirectCredential;

// Drives the connection part of a bot's detail page for bots with a hosted and with an on-device
// connection. A test adds a bot, opens its controller, starts a fetch or a test and waits until
// the matching flag in the view drops, then reads message, form and request. What is kept for a
// bot, on the service or in the credential store, must be in place before the page opens. The last
// test checks the credential's own rules without a page.
TEST_F(BotDetailPageTest, TheHostedConnectionFetchesPicksAndTestsWithTheStoredKey)
{
    const auto bot =
        addBot("Hosted", "HOSTED_BYOK",
               {{"byok",
                 {{"enabled", true},
                  {"provider", "deepseek"},
                  {"baseUrl", bots::byokProviderDefaultBaseUrl(bots::BotByokProvider::deepseek).toStdString()},
                  {"model", "deepseek-reasoner"},
                  {"apiKeyMask", "sk-…abcd"},
                  {"triggerOnMention", true},
                  {"triggerOnTaskAssigned", false},
                  {"maxSteps", 30},
                  {"reasoningEffort", "off"},
                  {"updatedAt", "2026-12-01T00:00:00Z"}}}});
    OrvaneBotDetailController *c = openBot(bot);
    EXPECT_EQ(c->connection()->view().savedKeyMask, QStringLiteral("sk-…abcd"));

    // The bot keeps a key on the service: no key is typed, none is sent.
    ASSERT_TRUE(c->connection()->fetchModels());
    // The flag has to be up by the time fetchModels() returns, or this wait would end before the
    // fetch had begun.
    ASSERT_TRUE(waitUntil([&] { return !c->connection()->view().fetchingModels; }, 3000));
    const auto fetched = lastBody(QStringLiteral("/orvanes/{id}/bots/byok/models"), "POST");
    EXPECT_FALSE(fetched.contains("apiKey"));
    // The bot's id goes along where a typed key would be.
    EXPECT_EQ(fetched.at("botId").as_string(), idOf(bot).toStdString());
    EXPECT_EQ(c->connection()->view().modelsMessage, QStringLiteral("验证通过，共 2 个模型"));
    // The model chosen before is still offered, so it stays.
    EXPECT_EQ(c->formValue().selectedModel, QStringLiteral("deepseek-reasoner"));
    // Fetching is not an edit: the form stays unchanged as long as the chosen model does.
    EXPECT_FALSE(c->form().connectionDirty);

    ASSERT_TRUE(c->connection()->testConnection());
    ASSERT_TRUE(waitUntil([&] { return !c->connection()->view().testingConnection; }, 3000));
    EXPECT_TRUE(c->connection()->view().connectionTestOk);
    EXPECT_EQ(c->connection()->view().connectionTestMessage, QStringLiteral("连接正常 · 120ms"));

    // Another provider: its endpoint replaces the default one, web search
    // follows DeepSeek, and everything fetched is dropped.
    c->connection()->selectProvider(QStringLiteral("anthropic"));
    EXPECT_EQ(c->formValue().baseUrl, bots::byokProviderDefaultBaseUrl(bots::BotByokProvider::anthropic));
    EXPECT_FALSE(c->formValue().webSearchEnabled);
    // Down from the two models fetched above, which belonged to the other provider.
    EXPECT_EQ(c->connection()->view().modelCount, 0);
    EXPECT_TRUE(c->formValue().selectedModel.isEmpty());
    EXPECT_TRUE(c->form().connectionDirty);

    // Plain http is refused before anything is sent; a test needs a model.
    c->setText(OrvaneBotDetailController::Field::BaseUrl, QStringLiteral("http://api.example.com"));
    // Returns true although the address is refused; the refusal is read from the message and not
    // from the return value.
    ASSERT_TRUE(c->connection()->fetchModels());
    ASSERT_TRUE(waitUntil([&] { return !c->connection()->view().fetchingModels; }, 3000));
    EXPECT_EQ(c->connection()->view().modelsMessage, QStringLiteral("接口地址必须以 https:// 开头"));
    ASSERT_TRUE(c->connection()->testConnection());
    ASSERT_TRUE(waitUntil([&] { return !c->connection()->view().testingConnection; }, 3000));
    // The change of provider emptied the model and the refused fetch brought none, so the test
    // stops at this check.
    EXPECT_EQ(c->connection()->view().connectionTestMessage, QStringLiteral("请先验证并选择模型"));
    // Still the one request from the start, so the refused fetch never reached the service.
    EXPECT_EQ(service.requestCount(QStringLiteral("/orvanes/{id}/bots/byok/models"), "POST"), 1);
    // The refusals above are told in the view's messages and raise no toast.
    EXPECT_TRUE(errorToasts.isEmpty()) << errorToasts.join('\n').toStdString();
}

TEST_F(BotDetailPageTest, TheOnDeviceConnectionKeepsATypedModelAndWantsAKey)
{
    OrvaneBotDetailController *c = openBot(addBot("Local", "LOCAL_DIRECT"));
    c->setText(OrvaneBotDetailController::Field::DirectModel, QStringLiteral("my-model"));
    c->connection()->selectDirectProvider(QStringLiteral("anthropic"));
    // A typed model that is not empty survives the change of provider, while the address moves to
    // the new provider's default.
    EXPECT_EQ(c->formValue().directModel, QStringLiteral("my-model"));
    EXPECT_EQ(c->formValue().directBaseUrl,
              localdirect::providerDefaultBaseUrl(localdirect::LocalDirectProvider::anthropic));
    // Emptied first: with nothing typed, the next change fills in the new provider's default
    // model.
    c->setText(OrvaneBotDetailController::Field::DirectModel, QString());
    c->connection()->selectDirectProvider(QStringLiteral("deepseek"));
    EXPECT_EQ(c->formValue().directModel,
              localdirect::providerDefaultModel(localdirect::LocalDirectProvider::deepseek));

    // No key typed and none kept on this device.
    ASSERT_TRUE(c->connection()->fetchDirectModels());
    ASSERT_TRUE(waitUntil([&] { return !c->connection()->view().fetchingDirectModels; }, 3000));
    EXPECT_EQ(c->connection()->view().directModelsMessage, QStringLiteral("请先填写 API Key"));
    EXPECT_FALSE(c->connection()->view().directModelsVerified);
}

TEST_F(BotDetailPageTest, TheKeptKeyShowsMaskedAndAKeyLeftInClearTextIsShown)
{
    const auto bot = addBot("Local", "LOCAL_DIRECT");
    DirectCredential kept;
    kept.botId = idOf(bot);
    kept.botToken = QStringLiteral("bt_token");
    kept.apiKey = QStringLiteral("sk-0123456789abcdefWXYZ");
    kept.model = QStringLiteral("deepseek-chat");
    // Stored before the page opens, so that opening it finds the key.
    store->items.insert(kept.botId, kept);
    store->clearText.insert(kept.botId);
    OrvaneBotDetailController *c = openBot(bot);
    // The page can have its value before the credential is read, so this is waited for separately.
    ASSERT_TRUE(waitUntil([&] { return c->form().directCredentialLoaded; }, 3000));
    EXPECT_TRUE(c->view().clearTextKeyNotice);
    EXPECT_EQ(c->connection()->view().directKeyMask, QStringLiteral("•••WXYZ"));
    EXPECT_EQ(c->view().statusLabel, QStringLiteral("本机就绪"));

    const auto other = addBot("Other", "LOCAL_DIRECT");
    // This bot has no entry in the store and no mark, so the notice belongs to a single bot and
    // not to the device.
    EXPECT_FALSE(openBot(other)->view().clearTextKeyNotice);
}

TEST(DirectCredentialRules, MaskAndCompleteness)
{
    // The token is the same in each row, so completeness varies with the model alone. The first
    // key has 12 characters and is hidden whole, yet counts as complete: the mask's form has no
    // say in that.
    struct Case {
        const char *key;
        const char *model;
        const char *mask;
        bool complete;
    } cases[] = {
        {"sk-short-key", "m", "••••", true},                // below 20 characters: nothing of it
        {"sk-0123456789abcdefWXYZ", "m", "•••WXYZ", true},  // at most its last four
        {"sk-0123456789abcdefWXYZ", " ", "•••WXYZ", false}, // a blank model is incomplete
    };
    for (const Case &t : cases) {
        DirectCredential c;
        c.botToken = QStringLiteral("bt_x");
        c.apiKey = QString::fromUtf8(t.key);
        c.model = QString::fromUtf8(t.model);
        EXPECT_EQ(c.maskedKey(), QString::fromUtf8(t.mask)) << t.key;
        EXPECT_EQ(c.hasCompleteConfig(), t.complete) << t.key << " / " << t.model;
    }
}

} // namespace
} // namespace orvane::test
