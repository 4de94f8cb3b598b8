// The new-bot page's controller over the fake service: what each mode sends,
// what it shows afterwards, and what it keeps when part of its set-up fails.
#include "bot_config_fixture.h"
#include "core/actions/action_state.h"
#include "features/bot_config/application/create_bot_page_controller.h"
#include "features/bot_config/presentation/bot_key_clipboard.h"
#include "support/fake_model_provider/fake_model_provider.h"
#include "support/fake_service/fake_bot_create.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <boost/json.hpp>

namespace orvane::test {
namespace {

using botconfig::CreateOrvaneBotPageController;
using Controller = CreateOrvaneBotPageController;

// Each test opens the page with page(), edits the form through the controller and drives the
// submit task to its end with submit(), so the lines after it see the settled state. Errors that
// reach ActionFeedback's sink are collected in errorToasts, which lets a test tell an error that
// was toasted from one shown only in the view.
class CreateBotPageTest : public BotConfigTest {
protected:
    void SetUp() override
    {
        BotConfigTest::SetUp();
        // The sink captures this, so TearDown has to take it out again. Left in place, an error
        // raised after this fixture is gone would write into a destroyed list.
        ActionFeedback::setErrorSink(
            [this](const std::exception_ptr &e) { errorToasts.append(ActionFeedback::userMessage(e)); });
    }
    void TearDown() override
    {
        ActionFeedback::setErrorSink({});
        BotConfigTest::TearDown();
    }
    Controller *page() { return open(botconfig::createOrvaneBotPageProvider, space); }
    // The blanks around the name are deliberate: the create body is expected to hold the trimmed
    // "值班助手". The chat category is switched on here too, so the on-device test can show that its
    // three scopes and empty duties are sent even with a category chosen.
    void fillCommon(Controller *c)
    {
        c->setText(Controller::TextField::name, QStringLiteral(" 值班助手 "));
        c->toggleToolCategory(QStringLiteral("chat"));
    }
    // A failed create or set-up does not come out of here as an exception. The task ends normally
    // and the failure is read from view() and errorToasts.
    void submit(Controller *c) { runUntil(c->submitTask()); }
    // Hides the base method of the same name, so the call has to be qualified: unqualified lookup
    // would stop at this overload, which does not accept a QString. Braced parts of the pattern
    // stand for any id.
    boost::json::object lastBody(const char *pattern, const char *method)
    {
        return BotConfigTest::lastBody(QString::fromUtf8(pattern), method);
    }
    int count(const char *pattern, const char *method)
    {
        return service.requestCount(QString::fromUtf8(pattern), method);
    }

    // Oldest first, so last() is the message of the latest failure. Comparing the whole list also
    // proves that nothing else was toasted.
    QStringList errorToasts;
};

// Creation ends in two steps here: submit asks for the token dialog, and only tokenDialogClosed()
// lets the page finish. Finishing earlier would take away the one place where the token is shown.
TEST_F(CreateBotPageTest, AnExternalTokenBotShowsItsTokenOnceAndClosesOnlyAfterTheDialog)
{
    auto *c = page();
    c->selectMode(Controller::Mode::externalToken);
    fillCommon(c);
    QSignalSpy dialog(c, &Controller::tokenDialogRequested);
    QSignalSpy finished(c, &Controller::finished);
    submit(c);
    ASSERT_EQ(dialog.size(), 1);
    EXPECT_TRUE(finished.isEmpty());
    // The page is no longer submitting while the dialog is open; what remains is only the wait for
    // tokenDialogClosed().
    EXPECT_FALSE(c->view().submitting);
    EXPECT_EQ(c->tokenDialog().title, QStringLiteral("Bot 已创建"));
    EXPECT_TRUE(c->tokenDialog().token.startsWith(QStringLiteral("ovb_secret_")));
    // The snippet embeds the token itself, so it has to be treated as a secret just like the token
    // field.
    EXPECT_TRUE(c->tokenDialog().snippet.contains(c->tokenDialog().token));
    EXPECT_FALSE(c->tokenDialog().localBridge);
    const auto body = lastBody("/orvanes/{orvaneId}/bots", "POST");
    EXPECT_EQ(body.at("name"), "值班助手");
    // The mode is expressed by leaving the field out. An on-device bot, by contrast, sends
    // LOCAL_DIRECT here.
    EXPECT_FALSE(body.contains("bridgeMode"));
    c->tokenDialogClosed();
    ASSERT_EQ(finished.size(), 1);
    EXPECT_TRUE(finished[0][0].toBool());
    // Closing the dialog also wipes the token from the controller, so it cannot be read again from
    // the page.
    EXPECT_TRUE(c->tokenDialog().token.isEmpty());
}

// With no dialog in this mode, submit goes straight on to finished. The token returned by the
// create call is written to the credential store together with the model settings typed on the
// page.
TEST_F(CreateBotPageTest, AnOnDeviceBotSendsThreeScopesAndItsTokenGoesOnlyIntoTheKeychain)
{
    auto *c = page();
    c->selectMode(Controller::Mode::localDirect);
    fillCommon(c);
    c->setText(Controller::TextField::directApiKey, QStringLiteral("sk-device-key"));
    QSignalSpy dialog(c, &Controller::tokenDialogRequested);
    QSignalSpy finished(c, &Controller::finished);
    submit(c);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_TRUE(dialog.isEmpty());
    const auto body = lastBody("/orvanes/{orvaneId}/bots", "POST");
    // Serialized text is compared, so the order of the scopes counts as well as their number.
    EXPECT_EQ(boost::json::serialize(body.at("scopes")), R"(["orvanes:read","chat:read","chat:send"])");
    EXPECT_EQ(body.at("bridgeMode"), "LOCAL_DIRECT");
    EXPECT_EQ(body.at("overhearEnabled"), false);
    EXPECT_EQ(boost::json::serialize(body.at("duties")), "[]");
    // The raw request text is searched rather than one field, so the model key would be found
    // under whatever name it was sent.
    EXPECT_FALSE(QString::fromUtf8(service.lastRequest(QStringLiteral("/orvanes/{orvaneId}/bots"), "POST")->body)
                     .contains(QStringLiteral("sk-device-key")));
    ASSERT_EQ(store->items.size(), 1);
    // The store is keyed by the bot's id, which the service assigns. The id is therefore read back
    // from the fake's newest bot instead of being assumed.
    const QString botId = QString::fromUtf8(fakeBots(service).botsOf(space).last().at("id").as_string().c_str());
    const botconfig::DirectCredential stored = store->items.value(botId);
    // The fake builds a token as "ovb_secret_" plus the bot's id, so the expected value follows
    // from the id alone.
    EXPECT_EQ(stored.botToken, QStringLiteral("ovb_secret_") + botId);
    EXPECT_EQ(stored.apiKey, QStringLiteral("sk-device-key"));
    // The test sets neither model nor provider, so these two are the values the form starts with.
    EXPECT_EQ(stored.model, QStringLiteral("deepseek-chat"));
    EXPECT_EQ(stored.provider, QStringLiteral("deepseek"));
    EXPECT_TRUE(c->tokenDialog().token.isEmpty());
}

// Once the create call has succeeded, the bot exists and its token cannot be asked for again by
// creating. The controller therefore holds both in pendingBot(), and a second submit resumes at
// the store instead of starting over with another POST.
TEST_F(CreateBotPageTest, AFailedCredentialStoreKeepsTheTokenAndRetriesOnlyTheStore)
{
    auto *c = page();
    c->selectMode(Controller::Mode::localDirect);
    fillCommon(c);
    c->setText(Controller::TextField::directApiKey, QStringLiteral("sk-device-key"));
    store->failWrites = true;
    QSignalSpy finished(c, &Controller::finished);
    submit(c);
    EXPECT_TRUE(finished.isEmpty());
    ASSERT_FALSE(errorToasts.isEmpty());
    // Only the start is compared, because the store's own reason follows the colon.
    EXPECT_TRUE(errorToasts.last().startsWith(QStringLiteral("Bot 已创建，但模型配置未保存：")));
    EXPECT_TRUE(c->view().error.startsWith(QStringLiteral("Bot 已创建，但模型配置未保存：")));
    EXPECT_TRUE(c->view().retrying);
    EXPECT_EQ(c->view().submitLabel, QStringLiteral("重试"));
    // Copied before the retry, since a successful store empties pendingBot() and the token could
    // then no longer be compared with the stored one.
    const QString token = c->pendingBot()->token;
    store->failWrites = false;
    submit(c);
    ASSERT_EQ(finished.size(), 1);
    // Two submits but one create request: repeating the POST would leave a second bot on the
    // service.
    EXPECT_EQ(count("/orvanes/{orvaneId}/bots", "POST"), 1);
    ASSERT_EQ(store->items.size(), 1);
    EXPECT_FALSE(c->pendingBot());
    EXPECT_EQ(store->items.begin()->botToken, token);
}

// A hosted bot takes two requests, a POST that creates it and a PUT that saves its model. The PUT
// is made to fail once, which leaves a created bot without a configuration, and the next submit
// has to repeat the PUT alone.
TEST_F(CreateBotPageTest, AHostedBotSavesItsModelAndAFailedSaveStaysOnThePageWithARetry)
{
    auto *c = page();
    // This mode is what a fresh page starts in, so the test does not select it.
    ASSERT_EQ(c->view().mode, int(Controller::Mode::byok));
    fillCommon(c);
    c->setText(Controller::TextField::apiKey, QStringLiteral("sk-hosted"));
    // Fetching does three things at once: it marks the key as verified, fills the list and picks a
    // model when none was chosen.
    runUntil(c->connection()->fetchModelsTask());
    ASSERT_TRUE(c->view().modelsVerified);
    EXPECT_EQ(c->view().modelsMessage, QStringLiteral("验证通过，共 2 个模型"));
    EXPECT_EQ(c->form().selectedModel, QStringLiteral("deepseek-chat"));
    runUntil(c->connection()->testConnectionTask());
    EXPECT_EQ(c->view().connectionTestMessage, QStringLiteral("连接正常 · 120ms"));

    // The last argument limits the error to one request, so the first PUT fails and the retry gets
    // through.
    service.serverError(500, onRoute("PUT", QStringLiteral("/orvanes/{orvaneId}/bots/{botId}/byok")), 1);
    QSignalSpy finished(c, &Controller::finished);
    submit(c);
    EXPECT_TRUE(finished.isEmpty());
    ASSERT_FALSE(errorToasts.isEmpty());
    EXPECT_TRUE(errorToasts.last().startsWith(QStringLiteral("Bot 已创建，但模型配置未保存：")));
    EXPECT_TRUE(c->view().retrying);
    submit(c);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(count("/orvanes/{orvaneId}/bots", "POST"), 1);
    // One PUT for the failed attempt and one for the retry, against a single POST for both
    // submits.
    EXPECT_EQ(count("/orvanes/{orvaneId}/bots/{botId}/byok", "PUT"), 2);
    const auto body = lastBody("/orvanes/{orvaneId}/bots/{botId}/byok", "PUT");
    // An override that was not set travels as an explicit null instead of being left out; the key
    // list below includes it for the same reason.
    EXPECT_TRUE(body.at("contextWindowOverride").is_null());
    EXPECT_EQ(body.at("model"), "deepseek-chat");
    EXPECT_EQ(body.at("apiKey"), "sk-hosted");
    EXPECT_EQ(body.at("webSearchEnabled"), true);
    // No line of the test types this number into the form, and it has its own field so that it is
    // not mistaken for an override chosen by the user.
    EXPECT_EQ(body.at("apiDeclaredContextWindow"), 128000);
    std::vector<std::string> keys;
    for (const auto &kv : body)
        keys.emplace_back(kv.key());
    // Boost.JSON walks an object in insertion order, so this pins the order of the fields as well
    // as the exact set. A field added to or dropped from the body fails here and not only in the
    // service.
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "enabled", "provider", "baseUrl", "model", "apiKey", "systemPrompt", "triggerOnMention",
                        "triggerOnTaskAssigned", "maxSteps", "webSearchEnabled", "reasoningEffort", "maxOutputTokens",
                        "contextWindowOverride", "apiDeclaredContextWindow", "safetyCheckEnabled", "safetyRules"}));
}

// A fetched list is valid only for the key it was fetched with. Changing "sk" to "sk2" therefore
// takes the count from 2 to 0 and clears the selection and the message, so a model verified with
// the old key cannot be submitted with the new one.
TEST_F(CreateBotPageTest, EditingTheKeyDropsFetchedModelsAndNoFetchHappensWithoutAKey)
{
    auto *c = page();
    runUntil(c->connection()->fetchModelsTask());
    EXPECT_EQ(c->view().modelsMessage, QStringLiteral("请先填写 API Key"));
    // The missing key is caught on the page, before a request is made.
    EXPECT_EQ(count("/orvanes/{orvaneId}/bots/byok/models", "POST"), 0);
    c->setText(Controller::TextField::apiKey, QStringLiteral("sk"));
    runUntil(c->connection()->fetchModelsTask());
    ASSERT_EQ(c->view().modelCount, 2);
    c->setText(Controller::TextField::apiKey, QStringLiteral("sk2"));
    EXPECT_EQ(c->view().modelCount, 0);
    EXPECT_FALSE(c->view().modelSelected);
    EXPECT_TRUE(c->view().modelsMessage.isEmpty());
    // The revision is compared because it would move even if a reset happened to leave the same
    // values in the view.
    const int before = c->revision();
    c->connection()->selectProvider(0); // the current provider: nothing happens
    EXPECT_EQ(c->revision(), before);
    c->connection()->selectProvider(3);
    // Another provider replaces the address with that provider's default. Web search, which a
    // fresh hosted form has switched on, is off afterwards.
    EXPECT_EQ(c->view().baseUrl, bots::byokProviderDefaultBaseUrl(bots::BotByokProvider::anthropic));
    EXPECT_FALSE(c->view().webSearchEnabled);
}

// Both errors come out of one submit: the name is taken on the service, and the unknown scope
// passes the page and is refused there. Each message must land on its own field, while the view's
// general error is also toasted.
TEST_F(CreateBotPageTest, ServiceFieldErrorsLandOnTheirFieldsAndScrollToTheFirst)
{
    // The name is listed without blanks because the service compares it with the trimmed name it
    // receives.
    fakeBotCreate(service).takenNames << QStringLiteral("值班助手");
    auto *c = page();
    c->selectMode(Controller::Mode::externalToken);
    fillCommon(c);
    c->toggleScope(QStringLiteral("unknown:scope"));
    QSignalSpy scroll(c, &Controller::scrollToSection);
    submit(c);
    EXPECT_EQ(c->view().nameError, QStringLiteral("名称已被占用"));
    EXPECT_EQ(c->view().scopesError, QStringLiteral("包含未知权限"));
    EXPECT_FALSE(c->view().error.isEmpty());
    EXPECT_FALSE(c->view().submitting);
    // Two fields failed but there is a single scroll. It goes to the profile section, where the
    // name is, and not to the scopes.
    ASSERT_EQ(scroll.size(), 1);
    EXPECT_EQ(scroll[0][0].value<Controller::Section>(), Controller::Section::profile);
    ASSERT_FALSE(errorToasts.isEmpty());
    EXPECT_EQ(errorToasts.last(), c->view().error);
}

// Two kinds of refusal before any request. A missing name belongs to a field, so it marks that
// field, toasts and scrolls; a missing on-device key is written only to the form's error line.
TEST_F(CreateBotPageTest, AFailedCheckIsAFieldErrorAToastAndAScrollOrAFormLineAlone)
{
    auto *c = page();
    c->selectMode(Controller::Mode::externalToken);
    QSignalSpy scroll(c, &Controller::scrollToSection);
    submit(c);
    EXPECT_EQ(c->view().nameError, QStringLiteral("请输入 Bot 名称"));
    EXPECT_EQ(c->view().error, QStringLiteral("请输入 Bot 名称"));
    EXPECT_EQ(errorToasts, QStringList{QStringLiteral("请输入 Bot 名称")});
    ASSERT_EQ(scroll.size(), 1);
    // The name is still empty after the switch, yet the key message is the one that appears, so in
    // this mode the key is checked before the name.
    c->selectMode(Controller::Mode::localDirect);
    errorToasts.clear();
    submit(c);
    EXPECT_EQ(c->view().error, QStringLiteral("请填写模型 API Key（仅保存在本机）"));
    EXPECT_EQ(c->view().nameError, QStringLiteral("请输入 Bot 名称")); // a form line leaves field errors alone
    EXPECT_TRUE(errorToasts.isEmpty());
    // Still the one scroll from the first submit.
    EXPECT_EQ(scroll.size(), 1);
    EXPECT_EQ(count("/orvanes/{orvaneId}/bots", "POST"), 0);
}

// The two messages come from different rules. The recap category is refused because its duty is
// off. The chat category is accepted, and then toggling chat:read takes away the permission it
// depends on, so the category is removed with it.
TEST_F(CreateBotPageTest, RefusedTogglesAndPrunedCategoriesAreShownInTheErrorTone)
{
    auto *c = page();
    c->toggleToolCategory(QStringLiteral("recap"));
    c->toggleToolCategory(QStringLiteral("chat"));
    c->toggleScope(QStringLiteral("chat:read"));
    // The whole list is compared, which also shows that switching on the chat category in between
    // reported nothing.
    EXPECT_EQ(errorToasts, (QStringList{QStringLiteral("请先开启：「讨论整理」职责"),
                                        QStringLiteral("已取消缺少权限的工具类别：聊天与消息")}));
}

// QML reads the view's lists through the row models: they hold the view's
// rows, and a change of the form patches the row it changed.
TEST_F(CreateBotPageTest, TheRowModelsHoldTheViewsRowsAfterEveryChange)
{
    auto *c = page();
    const auto rowsOf = [](ListModelBase *model) {
        QList<botconfig::CreateBotRow> rows;
        // The role is looked up by its name, as QML does, so the test does not depend on the
        // role's number.
        const int role = model->roleNames().key("row");
        for (int i = 0; i < model->rowCount(); ++i)
            rows << model->data(model->index(i), role).value<botconfig::CreateBotRow>();
        return rows;
    };
    const auto matchView = [&] {
        EXPECT_EQ(rowsOf(c->scopeRows()), c->view().scopes);
        EXPECT_EQ(rowsOf(c->categoryRows()), c->view().categories);
        EXPECT_EQ(rowsOf(c->dutyRows()), c->view().duties);
        EXPECT_EQ(rowsOf(c->hostRows()), c->view().hosts);
        // Providers are compared by number only; the other four lists are compared row by row.
        EXPECT_EQ(c->providerRows().size(), c->view().providers.size());
    };
    ASSERT_GT(c->categoryRows()->rowCount(), 0);
    matchView();
    // The spies are attached after the first fill, so they count only what the toggle below
    // causes.
    QSignalSpy reset(c->categoryRows(), &QAbstractItemModel::modelReset);
    QSignalSpy changed(c->categoryRows(), &QAbstractItemModel::dataChanged);
    c->toggleToolCategory(QStringLiteral("chat"));
    matchView();
    EXPECT_GE(changed.size(), 1);
    // A reset would make the attached views rebuild all their rows, losing things such as the
    // scroll position. A toggle has to arrive as dataChanged on the affected rows.
    EXPECT_EQ(reset.size(), 0);
    // A change of mode is checked for its content only; whether it patches or resets the model is
    // left open.
    c->selectMode(Controller::Mode::localBridge);
    matchView();
}

// The flow runs from the host list through four checks of a typed directory to a create that ends
// in the token dialog. It then runs once more with provisioning on the host, where no command has
// to be shown and the page finishes directly.
TEST_F(CreateBotPageTest, ALocalBridgeBotPicksItsComputerAndShowsTheConnectCommandUnlessProvisioned)
{
    fakeBotCreate(service).addHost(QStringLiteral("h1"), QStringLiteral("书房 Mac"));
    auto *c = page();
    c->selectMode(Controller::Mode::localBridge);
    // The computers are loaded after the mode is selected, so the lines below have to wait for
    // them.
    ASSERT_TRUE(waitUntil([&] { return c->view().bridgeReady; }, 5000));
    // With a single computer on offer it is picked without a click, which is why the test never
    // selects h1 and the body still carries it.
    EXPECT_TRUE(c->view().singleHost);
    EXPECT_EQ(c->view().selectionSummary, QStringLiteral("书房 Mac · Codex · orvane"));
    EXPECT_EQ(c->view().submitLabel, QStringLiteral("创建并启动"));
    fillCommon(c);

    c->bridge()->useTypedWorkspace();
    runUntil(c->bridge()->validateCustomWorkspaceTask());
    EXPECT_EQ(c->view().workspaceValidationMessage, QStringLiteral("请输入目录绝对路径"));
    c->setText(Controller::TextField::customWorkspacePath, QStringLiteral("/srv/missing"));
    runUntil(c->bridge()->validateCustomWorkspaceTask());
    EXPECT_EQ(c->view().workspaceValidationMessage, QStringLiteral("目录不存在"));
    // The trailing slash is kept in the path that is sent but ignored for the alias: "/srv/work/"
    // gives the alias "work".
    c->setText(Controller::TextField::customWorkspacePath, QStringLiteral("/srv/work/"));
    runUntil(c->bridge()->validateCustomWorkspaceTask());
    EXPECT_EQ(c->view().workspaceValidationMessage, QStringLiteral("目录可用 · work"));
    // Blanks in the answer say nothing: the typed path stands.
    c->setText(Controller::TextField::customWorkspacePath, QStringLiteral("/srv/blank-answer"));
    runUntil(c->bridge()->validateCustomWorkspaceTask());
    EXPECT_EQ(c->view().workspaceValidationMessage, QStringLiteral("目录可用 · /srv/blank-answer"));
    // The accepted directory is restored and checked again, so that the create below carries its
    // path and alias and not those of the blank answer.
    c->setText(Controller::TextField::customWorkspacePath, QStringLiteral("/srv/work/"));
    runUntil(c->bridge()->validateCustomWorkspaceTask());

    QSignalSpy dialog(c, &Controller::tokenDialogRequested);
    QSignalSpy finished(c, &Controller::finished);
    submit(c);
    ASSERT_EQ(dialog.size(), 1);
    EXPECT_TRUE(c->tokenDialog().localBridge);
    // The token is handed to the command as a quoted environment variable at its front, so the
    // copied line contains the secret.
    EXPECT_TRUE(c->tokenDialog().connectCommand.startsWith(QStringLiteral("ORVANE_BOT_TOKEN='ovb_secret_")));
    EXPECT_EQ(c->tokenDialog().snippetButtonLabel, QStringLiteral("复制桥接配置"));
    const auto body = lastBody("/orvanes/{orvaneId}/bots", "POST");
    EXPECT_EQ(body.at("localWorkspacePath"), "/srv/work/");
    EXPECT_EQ(body.at("localWorkspaceAlias"), "work");
    EXPECT_EQ(body.at("hostId"), "h1");
    EXPECT_EQ(body.at("localEngine"), "codex");
    c->tokenDialogClosed();
    EXPECT_EQ(finished.size(), 1);

    // From here on the fake reports the bot as started on the computer itself. The same page is
    // used again, which also shows that nothing of the first bot stops a second submit.
    fakeBotCreate(service).provisionOnHost = true;
    auto *c2 = c;
    c2->selectMode(Controller::Mode::localBridge);
    c2->setText(Controller::TextField::name, QStringLiteral("第二个"));
    // New spies, because the first pair already holds the signals of the first bot.
    QSignalSpy dialog2(c2, &Controller::tokenDialogRequested);
    QSignalSpy finished2(c2, &Controller::finished);
    submit(c2);
    EXPECT_TRUE(dialog2.isEmpty());
    EXPECT_EQ(finished2.size(), 1);
}

// The on-device model list is asked of the provider itself, with the key
// typed on this device; the service never sees the key or the request.
TEST_F(CreateBotPageTest, OnDeviceModelsComeFromTheProviderWithTheTypedKeyAndNeverFromTheService)
{
    FakeModelProvider provider;
    // Only the first model declares a context length, so the window expected below can have come
    // from no other entry.
    provider.setResponse("/v1/models", {.contentType = "application/json",
                                        .body = R"({"data":[{"id":"m-a","context_length":65536},{"id":"m-b"}]})"});
    auto *c = page();
    c->selectMode(Controller::Mode::localDirect);
    c->connection()->selectDirectProvider(2); // OpenAI 兼容
    // The client adds "/models" to this address, which gives the "/v1/models" path answered above.
    c->setText(Controller::TextField::directBaseUrl, provider.baseUrl().toString() + QStringLiteral("/v1"));
    c->setText(Controller::TextField::directApiKey, QStringLiteral(" sk-device "));
    // Taken after the page is open, so only requests made by the fetch would raise it.
    const int serviceRequests = service.requestCount();
    QSignalSpy picker(c->connection(), &botconfig::CreateBotConnectionController::modelPickerRequested);
    runUntil(c->connection()->openModelPickerTask()); // nothing fetched yet: the list comes first

    EXPECT_EQ(picker.count(), 1);
    EXPECT_EQ(c->view().directModelsMessage, QStringLiteral("已拉取 2 个模型"));
    EXPECT_TRUE(c->view().directModelsVerified);
    EXPECT_EQ(c->form().directModel, QStringLiteral("m-a"));
    // The declared window follows the selected model: m-a was picked as the first entry, and its
    // context_length of 65536 came with it.
    EXPECT_EQ(c->form().directApiDeclaredContextWindow, 65536);
    ASSERT_EQ(provider.requests().size(), 1);
    // The key was typed as " sk-device ", so the blanks are trimmed before it goes into the
    // header.
    EXPECT_EQ(provider.requests().first().header("authorization"), "Bearer sk-device");
    EXPECT_EQ(service.requestCount(), serviceRequests);
    runUntil(c->connection()->openModelPickerTask()); // fetched: the picker opens at once
    EXPECT_EQ(picker.count(), 2);
    EXPECT_EQ(provider.requests().size(), 1);

    // A key of the other Google form is refused by the client with its own sentence.
    c->connection()->selectDirectProvider(4); // Google AI Studio
    c->setText(Controller::TextField::directApiKey, QStringLiteral("AQ.vertex-key"));
    runUntil(c->connection()->fetchDirectModelsTask());
    EXPECT_FALSE(c->view().directModelsVerified);
    runUntil(c->connection()->openModelPickerTask()); // a fetch without models opens nothing
    EXPECT_EQ(picker.count(), 2);
    EXPECT_TRUE(c->view().directModelsMessage.contains(QStringLiteral("Vertex")))
        << c->view().directModelsMessage.toStdString();
    EXPECT_EQ(provider.requests().size(), 1);
}

// A card fills the persona and only the empty parts of the profile; the
// card's avatar is not taken.
TEST_F(CreateBotPageTest, ACharacterCardFillsThePersonaAndOnlyTheEmptyProfileFields)
{
    const charactercards::CharacterCardImportPayload night{
        QStringLiteral("夜巡"), QString(), QStringLiteral("gradient:1"), true, QStringLiteral("你是夜巡员")};
    const charactercards::CharacterCardImportPayload clerk{QStringLiteral("账房"), QStringLiteral("管账"), QString(),
                                                           false, QString()};
    auto *c = page();
    c->setText(Controller::TextField::name, QStringLiteral("值班助手"));
    // The name is already filled and stays. The description is empty on both sides, and the card's
    // avatar is left out although it has one.
    c->importCharacterCard(night);
    EXPECT_EQ(c->form().name, QStringLiteral("值班助手"));
    EXPECT_TRUE(c->form().description.isEmpty());
    EXPECT_EQ(c->form().personaPrompt, QStringLiteral("你是夜巡员"));
    EXPECT_FALSE(c->form().avatarPath.has_value());

    // A name made only of blanks counts as empty, so the next card may fill it.
    c->setText(Controller::TextField::name, QStringLiteral("  "));
    c->importCharacterCard(clerk); // an empty prompt still replaces the persona
    EXPECT_EQ(c->form().name, QStringLiteral("账房"));
    EXPECT_EQ(c->form().description, QStringLiteral("管账"));
    EXPECT_TRUE(c->form().personaPrompt.isEmpty());
}

// The paste button's text is the clipboard's, trimmed; an empty clipboard
// is reported in the error tone and pastes nothing.
TEST_F(CreateBotPageTest, PastingAKeyTakesTheTrimmedClipboardAndAnEmptyOneIsReported)
{
    botconfig::BotKeyClipboard clipboard;
    QGuiApplication::clipboard()->setText(QStringLiteral("  sk-pasted \n"));
    EXPECT_EQ(clipboard.pasteText(), QStringLiteral("sk-pasted"));
    // Pasting is not part of the page's controller, but its errors go through the same
    // ActionFeedback sink, so errorToasts sees them too.
    EXPECT_TRUE(errorToasts.isEmpty());
    // Blanks and a tab trim down to nothing, so this counts as an empty clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral(" \t "));
    EXPECT_TRUE(clipboard.pasteText().isEmpty());
    EXPECT_EQ(errorToasts, QStringList{QStringLiteral("剪贴板里没有可粘贴的文本")});
}

} // namespace
} // namespace orvane::test
