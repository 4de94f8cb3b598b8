// The detail page's writes against the fake service: the on-device bot's
// token (asked before it is replaced, made once, never lost when it cannot be
// stored, never made because a read failed), the partial failure of a hosted
// save, and the rotation of a token that is shown once.
#include "bot_config_fixture.h"

#include "features/bot_config/application/orvane_bot_detail_controller.h"

#include <QSignalSpy>

namespace orvane::test {
namespace {

using botconfig::OrvaneBotDetailController;
using botconfig::orvaneBotDetailProvider;

// Tests open a bot that already exists on the fake service, start a write and wait with finish()
// until saving() is no longer busy. What was written is then read from the service's request
// counts, from the credential store and from the view.
class BotDetailTest : public BotConfigTest {
protected:
    OrvaneBotDetailController *openBot(const boost::json::object bot)
    {
        OrvaneBotDetailController *c =
            open(orvaneBotDetailProvider, OrvaneBotDetailController::keyOf(space, idOf(bot)));
        // A non-fatal check, since the ASSERT macros cannot be used in a function that returns a
        // value. The load error is added to the message because the tests would otherwise fail
        // later for no visible reason.
        EXPECT_TRUE(c && c->state().hasValue())
            << (c && c->state().hasError() ? ActionFeedback::userMessage(c->state().error()).toStdString()
                                           : std::string());
        settle();
        return c;
    }
    // A fatal failure in here leaves only this helper, not the test that called it.
    void finish(OrvaneBotDetailController *c)
    {
        ASSERT_TRUE(waitUntil([&] { return !c->saving()->busy(); }, 3000));
    }
    // The path holds this bot's own id, so rotations of other bots in the same space are not
    // counted.
    int rotations(const boost::json::object bot)
    {
        return service.requestCount(QStringLiteral("/orvanes/%1/bots/%2/rotate-token").arg(space, idOf(bot)), "POST");
    }
    boost::json::object directBot() { return addBot("Local", "LOCAL_DIRECT"); }
    // The model key must be typed because the device has no stored one yet; later saves can leave
    // it out.
    void fillDirect(OrvaneBotDetailController *c)
    {
        c->setText(OrvaneBotDetailController::Field::DirectApiKey, QStringLiteral("sk-local-key"));
        c->setNumber(OrvaneBotDetailController::Field::DirectContextWindow, 64000);
    }
};

// Three saves in a row: one that stops to ask, one with consent that makes the token, and one that
// finds the token stored and needs neither.
TEST_F(BotDetailTest, FirstDirectSaveOnADeviceWithoutTokenAsksThenRotatesOnce)
{
    const boost::json::object bot = directBot();
    OrvaneBotDetailController *c = openBot(bot);
    fillDirect(c);
    QSignalSpy asked(c, &OrvaneBotDetailController::rotationConfirmationNeeded);

    // Without consent nothing is written.
    ASSERT_TRUE(c->saveAll());
    // saveAll() returned true although nothing gets written: it reports that the save was started,
    // and asking is one way for it to end.
    finish(c);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().first().toString(),
              QStringLiteral("本设备没有这个 Bot 的令牌，重新生成会让其他设备上的令牌失效"));
    // The question comes before the first write, so declining leaves the general settings
    // untouched as well as the token.
    EXPECT_EQ(service.requestCount(QStringLiteral("/orvanes/{o}/bots/{b}"), "PATCH"), 0);
    EXPECT_EQ(rotations(bot), 0);

    // With it: one rotation, the token goes only into the credential.
    QSignalSpy shown(c, &OrvaneBotDetailController::tokenIssued);
    // The argument is the user's consent to replacing the token.
    ASSERT_TRUE(c->saveAll(true));
    finish(c);
    EXPECT_EQ(rotations(bot), 1);
    ASSERT_TRUE(store->items.contains(idOf(bot)));
    EXPECT_EQ(store->items.value(idOf(bot)).botToken, QStringLiteral("ovb_secret_") + idOf(bot));
    EXPECT_EQ(store->items.value(idOf(bot)).apiKey, QStringLiteral("sk-local-key"));
    // The signal that shows a token to the user stays silent here, because the on-device bot reads
    // its token from the store.
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(c->view().justSaved);

    // The second save keeps the stored key and token.
    c->setText(OrvaneBotDetailController::Field::Name, QStringLiteral("Local 2"));
    ASSERT_TRUE(c->saveAll());
    finish(c);
    EXPECT_EQ(rotations(bot), 1);
    EXPECT_EQ(asked.size(), 1);
    // One write per successful save. Even a change of name writes the credential again, with the
    // key and token it already had.
    EXPECT_EQ(store->writes, 2);
    EXPECT_EQ(c->view().error, QString());
}

// By the time the store fails, the old token has already been replaced on the service. The new one
// must stay in the controller, since a further rotation would be the only other way to get a
// usable token.
TEST_F(BotDetailTest, NewTokenThatCannotBeStoredIsKeptAndStoredByTheNextSave)
{
    const boost::json::object bot = directBot();
    OrvaneBotDetailController *c = openBot(bot);
    fillDirect(c);
    store->failWrites = true;
    ASSERT_TRUE(c->saveAll(true));
    finish(c);
    EXPECT_EQ(rotations(bot), 1);
    EXPECT_FALSE(c->view().error.isEmpty());
    EXPECT_TRUE(c->changed()); // the general settings were saved
    EXPECT_FALSE(c->view().justSaved);

    store->failWrites = false;
    // No consent is passed this time: the token still held from the failed save is used, so there
    // is nothing to ask.
    ASSERT_TRUE(c->saveAll());
    finish(c);
    EXPECT_EQ(rotations(bot), 1); // no second token
    EXPECT_EQ(store->items.value(idOf(bot)).botToken, QStringLiteral("ovb_secret_") + idOf(bot));
}

// A failed read does not mean that the device has no token. Even with consent given, the save
// stops there, because rotating would invalidate a token that may be stored and in use.
TEST_F(BotDetailTest, KeychainReadFailureNeverRotates)
{
    const boost::json::object bot = directBot();
    OrvaneBotDetailController *c = openBot(bot);
    fillDirect(c);
    // Set only after the page has opened, so it is the save's own read that fails.
    store->failReads = true;
    ASSERT_TRUE(c->saveAll(true));
    finish(c);
    EXPECT_EQ(rotations(bot), 0);
    // The credential is read before the general settings are sent, so this failure leaves nothing
    // half saved.
    EXPECT_EQ(service.requestCount(QStringLiteral("/orvanes/{o}/bots/{b}"), "PATCH"), 0);
    EXPECT_FALSE(c->saving()->error().isEmpty());
}

// The same guarantee as for a failed save, but reached through rotateToken(): the token it made is
// held until a later save can store it.
TEST_F(BotDetailTest, DirectRotationWhoseStoreFailsKeepsTheTokenForTheNextSave)
{
    const boost::json::object bot = directBot();
    OrvaneBotDetailController *c = openBot(bot);
    store->failWrites = true;
    ASSERT_TRUE(c->rotateToken());
    finish(c);
    EXPECT_FALSE(c->view().error.isEmpty());
    EXPECT_TRUE(c->holdsUnstoredToken());
    store->failWrites = false;
    // The rotation needed no model key, but the credential that is saved now does, so the form is
    // filled only at this point.
    fillDirect(c);
    ASSERT_TRUE(c->saveAll());
    finish(c);
    EXPECT_EQ(rotations(bot), 1);
    EXPECT_EQ(store->items.value(idOf(bot)).botToken, QStringLiteral("ovb_secret_") + idOf(bot));
}

// The general settings go out first and the hosted configuration second. When the second fails,
// the first stays saved, and the edits not yet sent remain in the form for the next save.
TEST_F(BotDetailTest, HostedSaveWhoseConfigurationFailsKeepsTheSavedSettings)
{
    const boost::json::object bot = addBot("Cloud", "HOSTED_BYOK",
                                           {{"byok",
                                             {{"enabled", true},
                                              {"provider", "deepseek"},
                                              {"baseUrl", "https://api.deepseek.com/anthropic"},
                                              {"model", "deepseek-chat"},
                                              {"apiKeyMask", "sk-****abcd"},
                                              {"triggerOnMention", true},
                                              {"triggerOnTaskAssigned", false},
                                              {"maxSteps", 30},
                                              {"reasoningEffort", "off"},
                                              {"updatedAt", "2026-12-01T00:00:00Z"}}}});
    OrvaneBotDetailController *c = openBot(bot);
    c->setText(OrvaneBotDetailController::Field::Name, QStringLiteral("Cloud 2"));
    c->setFlag(OrvaneBotDetailController::Field::WebSearch, true);
    // Only the first PUT fails; the second save below reaches the service normally.
    service.serverError(500, onRoute("PUT", QStringLiteral("/orvanes/{o}/bots/{b}/byok")), 1);
    ASSERT_TRUE(c->saveAll());
    finish(c);
    // The page's bot already carries the new name, although the save as a whole ended with an
    // error.
    EXPECT_EQ(c->bot().name, QStringLiteral("Cloud 2"));
    EXPECT_TRUE(c->changed());
    EXPECT_FALSE(c->view().justSaved);
    EXPECT_FALSE(c->view().error.isEmpty());

    // Saved again: the body of the hosted configuration.
    ASSERT_TRUE(c->saveAll());
    finish(c);
    const boost::json::object body = lastBody(QStringLiteral("/orvanes/{o}/bots/{b}/byok"), "PUT");
    EXPECT_TRUE(body.at("webSearchEnabled").as_bool());
    // The service gave only a mask of the key and no new one was typed, so the field is left out.
    // Web search, edited before the failed save, is still part of the body.
    EXPECT_FALSE(body.contains("apiKey"));
    EXPECT_TRUE(c->view().justSaved);
}

// These bots have no store on this device, so the dialog is where the new token is handed over.
// The controller stays busy until it closes, so the rotation does not count as finished while the
// token is still on screen.
TEST_F(BotDetailTest, RotationOfExternalAndBridgeBotsStaysBusyUntilTheDialogCloses)
{
    for (const char *mode : {"EXTERNAL", "LOCAL_BRIDGE"}) {
        const boost::json::object bot = addBot("Relay", mode);
        OrvaneBotDetailController *c = openBot(bot);
        QSignalSpy shown(c, &OrvaneBotDetailController::tokenIssued);
        ASSERT_TRUE(c->rotateToken());
        // Waits for the signal and not with finish(), which would time out because the page stays
        // busy while the dialog is open.
        ASSERT_TRUE(waitUntil([&] { return !shown.isEmpty(); }, 3000)) << mode;
        EXPECT_EQ(shown.first().at(0).toString(), QStringLiteral("令牌已轮换"));
        EXPECT_EQ(shown.first().at(1).toString(), QStringLiteral("ovb_secret_") + idOf(bot));
        // Gives the controller time to become idle by mistake before the next line checks that it
        // has not.
        settle(100);
        EXPECT_TRUE(c->saving()->busy()) << mode;
        c->tokenDialogClosed();
        finish(c);
        EXPECT_TRUE(c->changed());
    }
}

TEST_F(BotDetailTest, DisablingSendsTheStatusAloneAndTheSwitchFollowsTheLiveCopy)
{
    const boost::json::object bot = addBot("Relay", "EXTERNAL");
    OrvaneBotDetailController *c = openBot(bot);
    EXPECT_EQ(c->view().statusLabel, QStringLiteral("令牌接入"));
    EXPECT_TRUE(c->view().showDisableExplicit);
    // The argument is the wanted state, so false disables the bot.
    ASSERT_TRUE(c->toggleStatus(false));
    finish(c);
    const boost::json::object body = lastBody(QStringLiteral("/orvanes/%1/bots/%2").arg(space, idOf(bot)), "PATCH");
    // The whole object is compared, so an unsaved edit or any other field sent along with the
    // status would fail here.
    EXPECT_EQ(body, (boost::json::object{{"status", "DISABLED"}}));
    // The label follows the live copy of the bot and may change after the request has finished, so
    // it is waited for.
    ASSERT_TRUE(waitUntil([&] { return c->view().statusLabel == QStringLiteral("已停用"); }, 3000));
}

} // namespace
} // namespace orvane::test
