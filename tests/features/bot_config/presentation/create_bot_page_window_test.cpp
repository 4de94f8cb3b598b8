// The new-bot page in a window: the connection sections take the user's
// input as the controller's, and the key's paste button fills the field.
#include "features/bot_config/application/bot_config_registration.h"
#include "features/bot_config/application/create_bot_page_controller.h"
#include "features/bots/api/bots_registration.h"
#include "features/identity/application/auth_page_controller.h"
#include "features/orvanes/api/orvane_providers.h"
#include "support/fake_service/fake_character_cards.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using Controller = botconfig::CreateOrvaneBotPageController;

// Loads the new-bot page into a real window over a fake service, then works it by clicks,
// clipboard text and keys and reads the outcome from the page's controller. SetUp builds
// everything in a fixed order: providers, account, space, one library card, page, controller. The
// space id ties the page to the controller, as both are asked for with it. Input lands
// asynchronously, so the tests poll for the first effect of a step and check its other effects
// afterwards.
class CreateBotPageWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // All providers are registered before the sign-in and the page load, because both run
        // against this container.
        identity::registerIdentityPageProviders(page.container().registry());
        registerOrvaneProviders(page.container().registry());
        bots::registerBotProviders(page.container().registry());
        botconfig::registerBotConfigProviders(page.container().registry());
        FakeAccount *me = page.signInWithDemo();
        // A fatal failure in SetUp keeps the test body from running, so the tests need not check
        // the account or the controller again.
        ASSERT_TRUE(me);
        space = page.service().store().createSpace(QStringLiteral("独居"), *me).id;
        // The card the library picker lists.
        fakeCharacterCards(page.service())
            .addCard(me->id, QStringLiteral("c-night"), QStringLiteral("夜巡"),
                     {{"description", "巡查夜间告警"},
                      {"avatarPreset", "gradient:1"},
                      {"systemPrompt", "你是夜巡员，说话简短。"}});
        // The page gets the same space id that the controller is looked up with below. With
        // another id the test would watch a controller the page does not use.
        ASSERT_TRUE(page.loadUrl(
            QUrl::fromLocalFile(QStringLiteral(ORVANE_BOT_CONFIG_TEST_QML "/CreateBotPageInNavigator.qml")),
            {{QStringLiteral("orvaneId"), space}}))
            << page.loadErrors().toStdString();
        ASSERT_TRUE(page.waitOnScreen(QStringLiteral("create-orvane-bot-body")));
        controller = page.container().notifier(botconfig::createOrvaneBotPageProvider(space));
        ASSERT_TRUE(controller);
    }
    // Waits for the named item and scrolls to it, so that items below the window's edge can be
    // clicked. A miss is recorded as a failure but does not stop the test, and the result may then
    // be null: callers that dereference it assert first.
    QQuickItem *onScreen(const char *name)
    {
        const QString n = QString::fromLatin1(name);
        EXPECT_TRUE(page.waitOnScreen(n)) << name;
        QQuickItem *item = page.findOnScreen(n);
        if (item)
            page.scrollIntoView(item);
        return item;
    }

    PageHarness page{QSize(520, 900)};
    QString space;
    Controller *controller = nullptr;
};

TEST_F(CreateBotPageWindowTest, TheOnDeviceSectionPastesTheKeyAndPicksAProvider)
{
    page.click(onScreen("create-mode-local-direct"));
    // Fatal, because the key field and the provider row used below belong to this mode.
    ASSERT_TRUE(page.waitUntil([&] { return controller->form().mode == botconfig::BotCreateMode::localDirect; }));

    // The surrounding blanks and the newline must be gone from the form: only "sk-from-clipboard"
    // may arrive.
    QGuiApplication::clipboard()->setText(QStringLiteral("  sk-from-clipboard \n"));
    page.click(onScreen("api-key-paste-button"));
    EXPECT_TRUE(page.waitUntil([&] { return controller->form().directApiKey == QLatin1String("sk-from-clipboard"); }));

    // Space, tab, space trims to nothing, so this paste must raise the toast and leave the earlier
    // key alone.
    QGuiApplication::clipboard()->setText(QStringLiteral(" \t "));
    runFor(600); // not a double click
    page.click(onScreen("api-key-paste-button"));
    EXPECT_TRUE(page.waitUntil([&] { return page.errorToasts.contains(QStringLiteral("剪贴板里没有可粘贴的文本")); }));
    // Read after the toast has appeared, when the second paste has certainly been handled.
    EXPECT_EQ(controller->form().directApiKey, QStringLiteral("sk-from-clipboard"));

    // The provider picker: another provider moves the default endpoint and model along.
    page.click(onScreen("local-direct-provider-picker-row"));
    page.click(onScreen("local-direct-provider-anthropic")); // once the sheet has come up
    EXPECT_TRUE(page.waitUntil(
        [&] { return controller->form().directProvider == localdirect::LocalDirectProvider::anthropic; }));
    EXPECT_EQ(controller->form().directModel,
              localdirect::providerDefaultModel(localdirect::LocalDirectProvider::anthropic));
    // Changing the provider replaces the model but keeps the key.
    EXPECT_EQ(controller->form().directApiKey, QStringLiteral("sk-from-clipboard"));
}

// The persona import row is a named button in the tab order; the card picked
// in its sheet fills the empty name and description and replaces the persona.
TEST_F(CreateBotPageWindowTest, ThePersonaImportRowIsReachedByKeyboardAndACardFillsTheForm)
{
    page.click(onScreen("create-mode-token"));
    ASSERT_TRUE(page.waitUntil([&] { return controller->form().mode == botconfig::BotCreateMode::externalToken; }));
    // Description and persona are filled and the name is left empty, so that one pick shows all
    // three rules of the import.
    controller->setText(Controller::TextField::description, QStringLiteral("已有简介"));
    controller->setText(Controller::TextField::personaPrompt, QStringLiteral("旧的人设"));

    QQuickItem *row = onScreen("import-character-card-button");
    ASSERT_TRUE(row);
    // Accessible is an attached property, and QQmlProperty can resolve its name only with the
    // item's QML context.
    QQmlContext *context = qmlContext(row);
    EXPECT_EQ(QQmlProperty::read(row, "Accessible.name", context).toString(), QStringLiteral("从角色卡库导入"));
    EXPECT_EQ(QQmlProperty::read(row, "Accessible.role", context).toInt(), int(QAccessible::Button));

    // Backwards from the persona field: the row is the stop before it.
    QQuickItem *persona = onScreen("byok-prompt-input");
    ASSERT_TRUE(persona);
    QQuickItem *personaText = nullptr;
    // The named item is a wrapper; the keyboard focus belongs to a visible tab stop inside it.
    // With several matches the last one would be taken.
    for (QQuickItem *item : persona->findChildren<QQuickItem *>()) {
        if (item->activeFocusOnTab() && item->isVisible())
            personaText = item;
    }
    ASSERT_TRUE(personaText);
    personaText->forceActiveFocus(Qt::TabFocusReason);
    // Qt reports Shift+Tab as Key_Backtab with the shift modifier.
    page.pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(page.window().activeFocusItem(), row);
    page.pressKey(Qt::Key_Tab);
    // Going forward again shows that the two stops are neighbours in both directions. The next
    // step returns to the row, since Space goes to whatever has the focus.
    EXPECT_EQ(page.window().activeFocusItem(), personaText);
    page.pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(page.window().activeFocusItem(), row);

    page.pressKey(Qt::Key_Space);
    QQuickItem *card = onScreen("pick-character-card-c-night");
    ASSERT_TRUE(card);
    runFor(600);                                // the sheet has come up
    card->forceActiveFocus(Qt::TabFocusReason); // the card rows are buttons too
    page.pressKey(Qt::Key_Space);
    ASSERT_TRUE(
        page.waitUntil([&] { return controller->form().personaPrompt == QStringLiteral("你是夜巡员，说话简短。"); }));
    EXPECT_EQ(controller->form().name, QStringLiteral("夜巡")) << "an empty name takes the card's";
    EXPECT_EQ(controller->form().description, QStringLiteral("已有简介")) << "a filled description stays";
    // The card carries only a gradient preset, so no picture path may be set.
    EXPECT_FALSE(controller->form().avatarPath.has_value());
    // The form and the visible field are checked separately: the controller can be right while the
    // field still shows the old persona.
    EXPECT_TRUE(page.waitUntil([&] {
        return persona->property("text").toString() == controller->form().personaPrompt;
    })) << persona->property("text").toString().toStdString();
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

} // namespace
} // namespace orvane::test
