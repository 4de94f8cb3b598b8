// The new-bot page in a window: the connection sections take the user's
// input as the controller's, and the key's paste button fills the field.
#include "features/bot_config/application/bot_config_registration.h"
#include "features/bot_config/application/create_bot_page_controller.h"
#include "features/bots/application/bots_registration.h"
#include "features/identity/application/auth_page_controller.h"
#include "features/orvanes/application/orvane_providers.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using Controller = botconfig::CreateOrvaneBotPageController;

class CreateBotPageWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        identity::registerIdentityPageProviders(page.container().registry());
        registerOrvaneProviders(page.container().registry());
        bots::registerBotProviders(page.container().registry());
        botconfig::registerBotConfigProviders(page.container().registry());
        FakeAccount *me = page.signInWithDemo();
        ASSERT_TRUE(me);
        space = page.service().store().createSpace(QStringLiteral("独居"), *me).id;
        ASSERT_TRUE(page.loadUrl(
            QUrl::fromLocalFile(QStringLiteral(ORVANE_BOT_CONFIG_TEST_QML "/CreateBotPageInNavigator.qml")),
            {{QStringLiteral("orvaneId"), space}}))
            << page.loadErrors().toStdString();
        ASSERT_TRUE(page.waitOnScreen(QStringLiteral("create-orvane-bot-body")));
        controller = page.container().notifier(botconfig::createOrvaneBotPageProvider(space));
        ASSERT_TRUE(controller);
    }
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
    ASSERT_TRUE(page.waitUntil([&] { return controller->form().mode == botconfig::BotCreateMode::localDirect; }));

    QGuiApplication::clipboard()->setText(QStringLiteral("  sk-from-clipboard \n"));
    page.click(onScreen("api-key-paste-button"));
    EXPECT_TRUE(page.waitUntil([&] { return controller->form().directApiKey == QLatin1String("sk-from-clipboard"); }));

    QGuiApplication::clipboard()->setText(QStringLiteral(" \t "));
    runFor(600); // not a double click
    page.click(onScreen("api-key-paste-button"));
    EXPECT_TRUE(page.waitUntil([&] { return page.errorToasts.contains(QStringLiteral("剪贴板里没有可粘贴的文本")); }));
    EXPECT_EQ(controller->form().directApiKey, QStringLiteral("sk-from-clipboard"));

    // The provider picker: another provider moves the default endpoint and model along.
    page.click(onScreen("local-direct-provider-picker-row"));
    QQuickItem *option = onScreen("local-direct-provider-anthropic");
    runFor(600); // the sheet has come up
    page.click(option);
    EXPECT_TRUE(page.waitUntil(
        [&] { return controller->form().directProvider == localdirect::LocalDirectProvider::anthropic; }));
    EXPECT_EQ(controller->form().directModel,
              localdirect::providerDefaultModel(localdirect::LocalDirectProvider::anthropic));
    EXPECT_EQ(controller->form().directApiKey, QStringLiteral("sk-from-clipboard"));
}

} // namespace
} // namespace orvane::test
