// The detail page's form: the one edit path of its fields, and a character
// card that fills the persona, all reaching the service only with a save.
#include "bot_detail_fixture.h"

#include <functional>

namespace orvane::test {
namespace {

using botconfig::applyDetailEdit;
using botconfig::BotDetailForm;
using Field = OrvaneBotDetailController::Field;

// Every field goes through one rule: its limit, the scopes it grants, the
// mode it applies to, what it makes stale, and a value of the wrong kind that
// changes nothing.
TEST(BotDetailEditRule, EachFieldKeepsItsLimitModeAndSideEffects)
{
    // Longer than both text limits, so one value serves both rows: 300 characters become 40 in the
    // name and 200 in the description. Text that is too long is shortened and still counts as
    // applied.
    const QString long300(300, QLatin1Char('x'));
    // Each row is one edit made to a freshly seeded form, with the effect it must report and a
    // check of the form afterwards.
    struct Case {
        const char *what;
        BotBridgeMode mode;
        Field field;
        QVariant value;
        // False is for a value of the wrong kind or an unknown choice, and the form must then keep
        // what it had. A value that is merely out of range still counts as applied: a threshold of
        // 0.92 is stored as 0.7.
        bool applied;
        // True just for the base URL and API key rows. Model, effort and limit edits leave the
        // hosted results valid.
        bool stale;
        // Sees the whole form after the edit, so a row can also prove that a neighbouring field
        // was left alone: on an on-device bot 4096 goes to the direct limit while the hosted one
        // stays at 8192, and the other way round for a hosted bot.
        std::function<bool(const BotDetailForm &)> holds;
    } cases[] = {
        {"a name keeps 40 characters", BotBridgeMode::external, Field::Name, long300, true, false,
         [](const BotDetailForm &f) { return f.name.size() == 40; }},
        {"a description keeps 200", BotBridgeMode::external, Field::Description, long300, true, false,
         [](const BotDetailForm &f) { return f.description.size() == 200; }},
        {"a flag on a text field changes nothing", BotBridgeMode::external, Field::Name, QVariant(true), false, false,
         [](const BotDetailForm &f) { return f.name == QStringLiteral("Bot"); }},
        {"assigned tasks grant what they need, once", BotBridgeMode::external, Field::TriggerOnTaskAssigned,
         QVariant(true), true, false,
         [](const BotDetailForm &f) {
             // The form is seeded with the confirm scope, so a count of 1 shows that granting does
             // not add it twice. The attachments scope is not seeded and can come only from this
             // edit.
             return f.triggerOnTaskAssigned && f.scopes.count(QStringLiteral("tasks:confirm_action")) == 1 &&
                    f.scopes.contains(QStringLiteral("attachments:write"));
         }},
        {"switching assigned tasks off takes nothing away", BotBridgeMode::external, Field::TriggerOnTaskAssigned,
         QVariant(false), true, false,
         [](const BotDetailForm &f) {
             // Comparing the whole list shows both that the seeded scope survives and that
             // switching off adds none.
             return !f.triggerOnTaskAssigned && f.scopes == QStringList{QStringLiteral("tasks:confirm_action")};
         }},
        {"the output limit of an on-device bot", BotBridgeMode::localDirect, Field::MaxOutputTokens, QVariant(4096.0),
         true, false,
         [](const BotDetailForm &f) { return f.directMaxOutputTokens == 4096 && f.maxOutputTokens == 8192; }},
        {"the output limit of a hosted bot", BotBridgeMode::hostedByok, Field::MaxOutputTokens, QVariant(4096.0), true,
         false, [](const BotDetailForm &f) { return f.maxOutputTokens == 4096 && f.directMaxOutputTokens == 8192; }},
        {"thinking raises the hosted output limit", BotBridgeMode::hostedByok, Field::ReasoningEffort,
         QVariant(QStringLiteral("high")), true, false,
         [](const BotDetailForm &f) {
             // The hosted limit starts at 8192, as the on-device output row shows, so 16384 comes
             // from choosing the effort and not from a limit the user typed.
             return f.reasoningEffort == bots::BotByokReasoningEffort::high && f.maxOutputTokens == 16384;
         }},
        {"an unknown effort changes nothing", BotBridgeMode::hostedByok, Field::ReasoningEffort,
         QVariant(QStringLiteral("huge")), false, false,
         [](const BotDetailForm &f) { return f.reasoningEffort == bots::BotByokReasoningEffort::off; }},
        {"an empty engine effort is the engine's default", BotBridgeMode::localBridge, Field::LocalReasoningEffort,
         QVariant(QString()), true, false, [](const BotDetailForm &f) { return !f.localReasoningEffort; }},
        {"a new endpoint makes the hosted results stale", BotBridgeMode::hostedByok, Field::BaseUrl,
         QVariant(QStringLiteral("https://api.example.com")), true, true,
         [](const BotDetailForm &f) { return f.baseUrl == QStringLiteral("https://api.example.com"); }},
        {"a new key too", BotBridgeMode::hostedByok, Field::ApiKey, QVariant(QStringLiteral("sk-new")), true, true,
         [](const BotDetailForm &f) { return f.apiKey == QStringLiteral("sk-new"); }},
        {"a typed on-device model forgets the declared window", BotBridgeMode::localDirect, Field::DirectModel,
         QVariant(QStringLiteral("my-model")), true, false,
         [](const BotDetailForm &f) {
             return f.directModel == QStringLiteral("my-model") && !f.directApiDeclaredContextWindow;
         }},
        {"a window of 0 is none", BotBridgeMode::hostedByok, Field::ContextWindow, QVariant(0.0), true, false,
         [](const BotDetailForm &f) { return !f.contextWindowOverride; }},
        {"an on-device window", BotBridgeMode::localDirect, Field::DirectContextWindow, QVariant(64000.0), true, false,
         [](const BotDetailForm &f) { return f.directContextWindowOverride == 64000; }},
        {"the compact threshold snaps into its range", BotBridgeMode::external, Field::AutoCompactThreshold,
         QVariant(0.92), true, false, [](const BotDetailForm &f) { return f.autoCompactThreshold == 0.7; }},
        {"a text on a number field changes nothing", BotBridgeMode::external, Field::MaxSteps,
         QVariant(QStringLiteral("12")), false, false, [](const BotDetailForm &f) { return f.maxSteps == 30; }},
    };
    // A new form for each row keeps the rows independent, so they can be reordered or extended
    // without one edit leaking into the next.
    for (const Case &t : cases) {
        BotDetailForm form;
        // The name that the row with a flag on a text field expects to find unchanged.
        form.name = QStringLiteral("Bot");
        form.scopes = {QStringLiteral("tasks:confirm_action")};
        // The two windows are seeded so that the rows expecting an empty one have something to
        // clear. On a form without them those checks would pass even if the edit did nothing.
        form.contextWindowOverride = 32000;
        form.directApiDeclaredContextWindow = 128000;
        const botconfig::BotDetailEditEffect effect = applyDetailEdit(form, t.mode, t.field, t.value);
        // These checks do not stop the loop, so one run reports each failing row, and the row's
        // text tells which one it was.
        EXPECT_EQ(effect.applied, t.applied) << t.what;
        EXPECT_EQ(effect.hostedConnectionStale, t.stale) << t.what;
        EXPECT_TRUE(t.holds(form)) << t.what;
    }
}

// A card from the shared library fills the persona and an empty description,
// never the name, and reaches the service only with the next save.
TEST_F(BotDetailPageTest, ACharacterCardFillsThePersonaAndAnEmptyDescriptionAndIsSavedWithThePage)
{
    // The card's own name is there to be ignored: the bot must still be called Relay after the
    // import. The second text goes to the description and the last one to the persona.
    const charactercards::CharacterCardImportPayload night{QStringLiteral("夜巡"), QStringLiteral("夜里巡查"),
                                                           QStringLiteral("gradient:1"), true,
                                                           QStringLiteral("你是夜巡员")};
    // Pairs a filled description with an empty prompt, so a single import shows both rules: the
    // description must not replace the one already there, while the empty prompt must clear the
    // persona.
    const charactercards::CharacterCardImportPayload clerk{QStringLiteral("账房"), QStringLiteral("管账"), QString(),
                                                           false, QString()};
    const boost::json::object bot = addBot("Relay", "EXTERNAL");
    OrvaneBotDetailController *c = openBot(bot);
    c->importCharacterCard(night);
    EXPECT_EQ(c->formValue().name, QStringLiteral("Relay"));
    EXPECT_EQ(c->formValue().description, QStringLiteral("夜里巡查"));
    EXPECT_EQ(c->formValue().systemPrompt, QStringLiteral("你是夜巡员"));
    // Also the baseline for the end of the test: with no PATCH sent so far, the body read there
    // can come only from the save.
    EXPECT_EQ(service.requestCount(QStringLiteral("/orvanes/{o}/bots/{b}"), "PATCH"), 0);

    // A filled description stays; an empty prompt still replaces the persona.
    c->importCharacterCard(clerk);
    EXPECT_EQ(c->formValue().description, QStringLiteral("夜里巡查"));
    EXPECT_TRUE(c->formValue().systemPrompt.isEmpty());
    // Brings the persona back after the clerk card emptied it, so that the save below has a text
    // to carry.
    c->importCharacterCard(night);
    EXPECT_EQ(c->formValue().systemPrompt, QStringLiteral("你是夜巡员"));

    ASSERT_TRUE(c->saveAll());
    // The save runs on after the call returns, so the body is read only once the page is no longer
    // busy.
    ASSERT_TRUE(waitUntil([&] { return !c->saving()->busy(); }, 3000));
    const boost::json::object body = lastBody(QStringLiteral("/orvanes/{o}/bots/{b}"), "PATCH");
    // The form's system prompt travels under the name personaPrompt, while description and name
    // keep their own names.
    EXPECT_EQ(body.at("personaPrompt"), boost::json::value("你是夜巡员"));
    EXPECT_EQ(body.at("description"), boost::json::value("夜里巡查"));
    EXPECT_EQ(body.at("name"), boost::json::value("Relay"));
}

} // namespace
} // namespace orvane::test
