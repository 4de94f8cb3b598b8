// The detail page's settings against the fake service: a duty that needs its
// sheet before it is on, the sheet's checks, tool categories that follow the
// scopes and duties (refusals and prunes in the error tone), the hosted and
// on-device model connections, and what the page shows of this device's key.
#include "bot_config_fixture.h"

#include "features/bot_config/application/local_direct_credential_bridge.h"
#include "features/bot_config/application/orvane_bot_detail_controller.h"

#include <QSignalSpy>

namespace orvane::test {
namespace {

using botconfig::BotDutyConfigSheetController;
using botconfig::DirectCredential;
using botconfig::OrvaneBotDetailController;
using botconfig::orvaneBotDetailProvider;

class BotDetailSettingsTest : public BotConfigTest {
protected:
    void SetUp() override
    {
        BotConfigTest::SetUp();
        ActionFeedback::setErrorSink(
            [this](const std::exception_ptr &e) { errorToasts.append(ActionFeedback::userMessage(e)); });
    }
    void TearDown() override
    {
        ActionFeedback::setErrorSink({});
        BotConfigTest::TearDown();
    }
    OrvaneBotDetailController *openBot(const boost::json::object &bot)
    {
        OrvaneBotDetailController *c =
            open(orvaneBotDetailProvider, OrvaneBotDetailController::keyOf(space, idOf(bot)));
        EXPECT_TRUE(c && c->state().hasValue());
        settle();
        return c;
    }
    QStringList errorToasts;
};

TEST_F(BotDetailSettingsTest, ADutyWithoutRulesIsOnOnlyOnceItsSheetIsConfirmed)
{
    OrvaneBotDetailController *c = openBot(addBot("Relay", "EXTERNAL"));
    BotDutyConfigSheetController *sheet = c->dutySheet();
    QSignalSpy asked(c, &OrvaneBotDetailController::dutySheetRequested);

    c->toggleDuty(QStringLiteral("JOIN_REVIEW"), true);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_FALSE(c->view().duties.contains(QStringLiteral("JOIN_REVIEW")));
    EXPECT_EQ(sheet->title(), bots::botDutyLabel(bots::BotDuty::joinReview) + QStringLiteral("标准"));
    EXPECT_EQ(sheet->confirmLabel(), QStringLiteral("确定并开启"));
    EXPECT_EQ(sheet->optionLabels(), QStringList{QStringLiteral("信息不足或拿不准时")});
    ASSERT_EQ(sheet->firstOptions().size(), 2);
    EXPECT_EQ(sheet->firstOptions()[0].key, QStringLiteral("duty-join-uncertain-ESCALATE_TO_OWNER"));
    EXPECT_TRUE(sheet->firstOptions()[0].selected);

    // Blank rules keep the sheet open; a template fills them and clears the error.
    sheet->setRules(QStringLiteral("   "));
    EXPECT_FALSE(sheet->confirm());
    EXPECT_EQ(sheet->rulesError(), QStringLiteral("请先点选常用模板或填写审核标准"));
    EXPECT_FALSE(c->view().duties.contains(QStringLiteral("JOIN_REVIEW")));
    QSignalSpy replaced(sheet, &BotDutyConfigSheetController::rulesReplaced);
    sheet->applyPreset(0);
    EXPECT_TRUE(sheet->rulesError().isEmpty());
    EXPECT_EQ(replaced.count(), 1);
    sheet->choose(0, QStringLiteral("AUTO_REJECT"));
    EXPECT_TRUE(sheet->firstOptions()[1].selected);
    ASSERT_TRUE(sheet->confirm());
    EXPECT_TRUE(c->view().duties.contains(QStringLiteral("JOIN_REVIEW")));
    EXPECT_TRUE(c->view().scopes.contains(QStringLiteral("moderation:review_join_requests")));
    EXPECT_EQ(c->form().dutyConfigs.joinReview->uncertainAction, bots::JoinReviewUncertainAction::autoReject);

    // The moderation tools need a moderation scope, which the duty granted.
    c->toggleToolCategory(QStringLiteral("moderation"));
    EXPECT_TRUE(c->view().toolCategories.contains(QStringLiteral("moderation")));
    EXPECT_TRUE(errorToasts.isEmpty()) << errorToasts.join('\n').toStdString();

    // Off: the duty's moderation scope goes, and the category with it, said in the error tone.
    c->toggleDuty(QStringLiteral("JOIN_REVIEW"), false);
    EXPECT_FALSE(c->view().scopes.contains(QStringLiteral("moderation:review_join_requests")));
    EXPECT_FALSE(c->view().toolCategories.contains(QStringLiteral("moderation")));
    EXPECT_EQ(errorToasts, QStringList{QStringLiteral("已取消缺少权限的工具类别：治理审核")});

    // Configured once, it switches on again without the sheet.
    c->toggleDuty(QStringLiteral("JOIN_REVIEW"), true);
    EXPECT_EQ(asked.count(), 1);
    EXPECT_TRUE(c->view().duties.contains(QStringLiteral("JOIN_REVIEW")));
    // A tap on the row of an active duty opens its sheet to save its rules.
    c->configureDuty(QStringLiteral("JOIN_REVIEW"));
    EXPECT_EQ(asked.count(), 2);
    EXPECT_EQ(sheet->confirmLabel(), QStringLiteral("保存标准"));
}

TEST_F(BotDetailSettingsTest, CategoriesThatAreNotReadyAreRefusedByWhatTheyNeed)
{
    OrvaneBotDetailController *c = openBot(
        addBot("Relay", "EXTERNAL", {{"scopes", boost::json::array{}}, {"toolCategories", boost::json::array{}}}));
    c->toggleToolCategory(QStringLiteral("recap"));
    c->toggleToolCategory(QStringLiteral("moderation"));
    c->toggleToolCategory(QStringLiteral("blueprints"));
    EXPECT_TRUE(c->view().toolCategories.isEmpty());
    EXPECT_EQ(errorToasts,
              (QStringList{QStringLiteral("请先开启：「讨论整理」职责"), QStringLiteral("请先开启：任一治理权限"),
                           QStringLiteral("请先开启：查看蓝图模板")}));

    // A selected category loses a required scope: it goes in the same tap.
    errorToasts.clear();
    c->toggleScope(QStringLiteral("blueprints:read"));
    c->toggleToolCategory(QStringLiteral("blueprints"));
    ASSERT_TRUE(c->view().toolCategories.contains(QStringLiteral("blueprints")));
    c->toggleScope(QStringLiteral("blueprints:read"));
    EXPECT_FALSE(c->view().toolCategories.contains(QStringLiteral("blueprints")));
    EXPECT_EQ(errorToasts.size(), 1);
    EXPECT_TRUE(errorToasts.first().startsWith(QStringLiteral("已取消缺少权限的工具类别：")));
}

TEST_F(BotDetailSettingsTest, TheHostedConnectionFetchesPicksAndTestsWithTheStoredKey)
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
    EXPECT_EQ(c->view().savedKeyMask, QStringLiteral("sk-…abcd"));

    // The bot keeps a key on the service: no key is typed, none is sent.
    ASSERT_TRUE(c->fetchModels());
    ASSERT_TRUE(waitUntil([&] { return !c->view().fetchingModels; }, 3000));
    const auto fetched = lastBody(QStringLiteral("/orvanes/{id}/bots/byok/models"), "POST");
    EXPECT_FALSE(fetched.contains("apiKey"));
    EXPECT_EQ(fetched.at("botId").as_string(), idOf(bot).toStdString());
    EXPECT_EQ(c->view().modelsMessage, QStringLiteral("验证通过，共 2 个模型"));
    // The model chosen before is still offered, so it stays.
    EXPECT_EQ(c->view().selectedModel, QStringLiteral("deepseek-reasoner"));
    EXPECT_FALSE(c->form().connectionDirty);

    ASSERT_TRUE(c->testConnection());
    ASSERT_TRUE(waitUntil([&] { return !c->view().testingConnection; }, 3000));
    EXPECT_TRUE(c->view().connectionTestOk);
    EXPECT_EQ(c->view().connectionTestMessage, QStringLiteral("连接正常 · 120ms"));

    // Another provider: its endpoint replaces the default one, web search
    // follows DeepSeek, and everything fetched is dropped.
    c->selectProvider(QStringLiteral("anthropic"));
    EXPECT_EQ(c->view().baseUrl, bots::byokProviderDefaultBaseUrl(bots::BotByokProvider::anthropic));
    EXPECT_FALSE(c->view().webSearchEnabled);
    EXPECT_EQ(c->view().modelCount, 0);
    EXPECT_TRUE(c->view().selectedModel.isEmpty());
    EXPECT_TRUE(c->form().connectionDirty);

    // Plain http is refused before anything is sent; a test needs a model.
    c->setBaseUrl(QStringLiteral("http://api.example.com"));
    ASSERT_TRUE(c->fetchModels());
    ASSERT_TRUE(waitUntil([&] { return !c->view().fetchingModels; }, 3000));
    EXPECT_EQ(c->view().modelsMessage, QStringLiteral("接口地址必须以 https:// 开头"));
    ASSERT_TRUE(c->testConnection());
    ASSERT_TRUE(waitUntil([&] { return !c->view().testingConnection; }, 3000));
    EXPECT_EQ(c->view().connectionTestMessage, QStringLiteral("请先验证并选择模型"));
    EXPECT_EQ(service.requestCount(QStringLiteral("/orvanes/{id}/bots/byok/models"), "POST"), 1);
    EXPECT_TRUE(errorToasts.isEmpty()) << errorToasts.join('\n').toStdString();
}

TEST_F(BotDetailSettingsTest, TheOnDeviceConnectionKeepsATypedModelAndWantsAKey)
{
    OrvaneBotDetailController *c = openBot(addBot("Local", "LOCAL_DIRECT"));
    c->setDirectModel(QStringLiteral("my-model"));
    c->selectDirectProvider(QStringLiteral("anthropic"));
    EXPECT_EQ(c->view().directModel, QStringLiteral("my-model"));
    EXPECT_EQ(c->view().directBaseUrl,
              localdirect::providerDefaultBaseUrl(localdirect::LocalDirectProvider::anthropic));
    c->setDirectModel(QString());
    c->selectDirectProvider(QStringLiteral("deepseek"));
    EXPECT_EQ(c->view().directModel, localdirect::providerDefaultModel(localdirect::LocalDirectProvider::deepseek));

    // No key typed and none kept on this device.
    ASSERT_TRUE(c->fetchDirectModels());
    ASSERT_TRUE(waitUntil([&] { return !c->view().fetchingDirectModels; }, 3000));
    EXPECT_EQ(c->view().directModelsMessage, QStringLiteral("请先填写 API Key"));
    EXPECT_FALSE(c->view().directModelsVerified);
}

TEST_F(BotDetailSettingsTest, TheKeptKeyShowsMaskedAndAKeyLeftInClearTextIsShown)
{
    const auto bot = addBot("Local", "LOCAL_DIRECT");
    DirectCredential kept;
    kept.botId = idOf(bot);
    kept.botToken = QStringLiteral("bt_token");
    kept.apiKey = QStringLiteral("sk-0123456789abcdefWXYZ");
    kept.model = QStringLiteral("deepseek-chat");
    store->items.insert(kept.botId, kept);
    store->clearText.insert(kept.botId);
    OrvaneBotDetailController *c = openBot(bot);
    ASSERT_TRUE(waitUntil([&] { return c->form().directCredentialLoaded; }, 3000));
    EXPECT_TRUE(c->view().clearTextKeyNotice);
    EXPECT_EQ(c->view().directKeyMask, QStringLiteral("•••WXYZ"));
    EXPECT_EQ(c->view().statusLabel, QStringLiteral("本机就绪"));

    const auto other = addBot("Other", "LOCAL_DIRECT");
    EXPECT_FALSE(openBot(other)->view().clearTextKeyNotice);
}

// A card from the shared library fills the persona and an empty description,
// never the name, and reaches the service only with the next save.
TEST_F(BotDetailSettingsTest, ACharacterCardFillsThePersonaAndAnEmptyDescriptionAndIsSavedWithThePage)
{
    container.override(
        botconfig::characterCardLibraryProvider,
        std::make_shared<QList<botconfig::CharacterCardImportPayload>>(QList<botconfig::CharacterCardImportPayload>{
            {QStringLiteral("夜巡"), QStringLiteral("夜里巡查"), QStringLiteral("gradient:1"),
             QStringLiteral("你是夜巡员")},
            {QStringLiteral("账房"), QStringLiteral("管账"), QString(), QString()}}));
    const boost::json::object bot = addBot("Relay", "EXTERNAL");
    OrvaneBotDetailController *c = openBot(bot);
    const QList<botconfig::CreateBotRow> rows = c->characterCardRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(1).key, QStringLiteral("1"));
    EXPECT_EQ(rows.at(1).title, QStringLiteral("账房"));
    EXPECT_EQ(rows.at(1).subtitle, QStringLiteral("管账"));

    c->importCharacterCard(0);
    EXPECT_EQ(c->view().name, QStringLiteral("Relay"));
    EXPECT_EQ(c->view().description, QStringLiteral("夜里巡查"));
    EXPECT_EQ(c->view().systemPrompt, QStringLiteral("你是夜巡员"));
    EXPECT_EQ(service.requestCount(QStringLiteral("/orvanes/{o}/bots/{b}"), "PATCH"), 0);

    // A filled description stays; an empty prompt still replaces the persona;
    // a key outside the library changes nothing.
    c->importCharacterCard(1);
    EXPECT_EQ(c->view().description, QStringLiteral("夜里巡查"));
    EXPECT_TRUE(c->view().systemPrompt.isEmpty());
    c->importCharacterCard(0);
    c->importCharacterCard(9);
    c->importCharacterCard(-1);
    EXPECT_EQ(c->view().systemPrompt, QStringLiteral("你是夜巡员"));

    ASSERT_TRUE(c->saveAll());
    ASSERT_TRUE(waitUntil([&] { return !c->saving()->busy(); }, 3000));
    const boost::json::object body = lastBody(QStringLiteral("/orvanes/{o}/bots/{b}"), "PATCH");
    EXPECT_EQ(body.at("personaPrompt"), boost::json::value("你是夜巡员"));
    EXPECT_EQ(body.at("description"), boost::json::value("夜里巡查"));
    EXPECT_EQ(body.at("name"), boost::json::value("Relay"));
}

TEST(DirectCredentialRules, MaskAndCompleteness)
{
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
