// The quick profile dialog's form against the fake service: the trimmed save,
// the blank-name refusal that sends nothing, failures on the one error line
// with the input kept, and an avatar change that is handed back on "取消".
#include "bot_config_fixture.h"

#include "features/bot_config/application/bot_quick_profile_controller.h"

#include <QSignalSpy>

namespace orvane::test {
namespace {

using botconfig::BotQuickProfileController;
using botconfig::botQuickProfileProvider;

class QuickProfileTest : public BotConfigTest {
protected:
    BotQuickProfileController *openForm(const boost::json::object &bot)
    {
        // The form is keyed by space and bot id joined with a slash, so each bot gets its own
        // controller.
        BotQuickProfileController *c = open(botQuickProfileProvider, space + QLatin1Char('/') + idOf(bot));
        EXPECT_TRUE(c && c->state().hasValue());
        return c;
    }
    int patches(const boost::json::object &bot)
    {
        // Counts on the concrete path of one bot, so a save of another bot would not be included.
        return service.requestCount(QStringLiteral("/orvanes/%1/bots/%2").arg(space, idOf(bot)), "PATCH");
    }
};

TEST_F(QuickProfileTest, SavesTheTrimmedTextsAndRefusesABlankNameWithoutSending)
{
    const auto bot = addBot("Alpha", "EXTERNAL", {{"description", "旧简介"}});
    BotQuickProfileController *form = openForm(bot);
    EXPECT_EQ(form->name(), QStringLiteral("Alpha"));
    EXPECT_EQ(form->description(), QStringLiteral("旧简介"));

    form->setName(QStringLiteral("   "));
    // With a blank name the avatar falls back to a fixed text instead of drawing from spaces.
    EXPECT_EQ(form->avatarName(), QStringLiteral("Bot"));
    EXPECT_FALSE(form->submit());
    EXPECT_EQ(form->errorText(), QStringLiteral("请输入 Bot 名称"));
    // Lets pending work run first, so that a count of zero means nothing was sent and not that a
    // request is still on its way.
    settle();
    EXPECT_EQ(patches(bot), 0);

    // The fields take at most 40 and 200 characters.
    form->setName(QString(50, QLatin1Char('n')));
    EXPECT_EQ(form->name().size(), 40);
    form->setDescription(QString(250, QLatin1Char('d')));
    EXPECT_EQ(form->description().size(), 200);

    // Attached before the submit so that the signal cannot be missed.
    QSignalSpy saved(form, &BotQuickProfileController::saved);
    form->setName(QStringLiteral("  研发助手  "));
    form->setDescription(QStringLiteral("   "));
    ASSERT_TRUE(form->submit());
    EXPECT_TRUE(form->busy());
    EXPECT_TRUE(form->errorText().isEmpty());
    // The request body and the updated bot are there only after the save has succeeded, so the
    // test waits for the signal before reading them.
    ASSERT_TRUE(waitUntil([&] { return saved.count() == 1; }, 3000));
    const auto body = lastBody(QStringLiteral("/orvanes/{id}/bots/{botId}"), "PATCH");
    EXPECT_EQ(body.at("name").as_string(), "研发助手");
    // A cleared description is sent as an empty text.
    EXPECT_EQ(body.at("description").as_string(), "");
    ASSERT_TRUE(form->updatedBot().has_value());
    EXPECT_EQ(form->updatedBot()->name, QStringLiteral("研发助手"));
}

TEST_F(QuickProfileTest, FailuresLandOnTheErrorLineWithTheInputKept)
{
    const auto bot = addBot("Alpha", "EXTERNAL");
    BotQuickProfileController *form = openForm(bot);
    QSignalSpy saved(form, &BotQuickProfileController::saved);

    service.serverError(500, onRoute("PATCH", QStringLiteral("/orvanes/{id}/bots/{botId}")), 1);
    form->setName(QStringLiteral("Beta"));
    ASSERT_TRUE(form->submit());
    // Waits for the form to become idle, because a failed save never emits the saved signal.
    ASSERT_TRUE(waitUntil([&] { return !form->busy(); }, 3000));
    EXPECT_FALSE(form->errorText().isEmpty());
    EXPECT_EQ(form->name(), QStringLiteral("Beta"));
    EXPECT_EQ(saved.count(), 0);
    EXPECT_FALSE(form->hasUpdatedBot());

    // An avatar file that cannot be prepared: the same line.
    ASSERT_TRUE(form->uploadAvatar(QStringLiteral("/nonexistent/avatar.png")));
    ASSERT_TRUE(waitUntil([&] { return !form->busy(); }, 3000));
    EXPECT_FALSE(form->errorText().isEmpty());
    EXPECT_FALSE(form->hasUpdatedBot());
    // The one PATCH is the failed save; the avatar attempt added none.
    EXPECT_EQ(patches(bot), 1);
}

TEST_F(QuickProfileTest, ARemovedAvatarIsHandedBackAndOnlyAnUploadedImageCanBeRemoved)
{
    const auto plain = addBot("Plain", "EXTERNAL", {{"avatarPreset", "preset:fox"}});
    BotQuickProfileController *plainForm = openForm(plain);
    // A preset is not an uploaded image, so there is nothing to remove and the call is refused.
    // The bot below has an image: value and passes the same check.
    EXPECT_FALSE(plainForm->hasImage());
    EXPECT_FALSE(plainForm->removeAvatar());

    const auto pictured = addBot("Pictured", "EXTERNAL", {{"avatarPreset", "image:abc"}});
    BotQuickProfileController *form = openForm(pictured);
    EXPECT_TRUE(form->hasImage());
    ASSERT_TRUE(form->removeAvatar());
    // The removal is still running here, and until it ends both a save and another upload are
    // refused.
    EXPECT_TRUE(form->avatar()->busy());
    EXPECT_FALSE(form->submit()) << "saving waits for the avatar";
    EXPECT_FALSE(form->uploadAvatar(QStringLiteral("/tmp/a.png")));
    ASSERT_TRUE(waitUntil([&] { return !form->busy(); }, 3000));
    EXPECT_FALSE(form->hasImage());
    // Set by the avatar change alone, without a submit, so the dialog has a changed bot to hand
    // back even when the texts are not saved.
    EXPECT_TRUE(form->hasUpdatedBot());
    EXPECT_TRUE(form->errorText().isEmpty());
    // The route pattern covers both bots, so a count of one also shows that the refused removal on
    // the preset bot sent nothing.
    EXPECT_EQ(service.requestCount(QStringLiteral("/orvanes/{id}/bots/{botId}/avatar"), "DELETE"), 1);
}

} // namespace
} // namespace orvane::test
