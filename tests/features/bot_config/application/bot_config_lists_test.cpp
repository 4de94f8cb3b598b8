// The lists the bot pages hand to QML ready-made: the model picker's
// filtered rows, the page rows as models, and the parameter trays' choices.
#include "features/bot_config/application/bot_vocabulary.h"
#include "features/bot_config/application/create_bot_row_list.h"
#include "features/bot_config/application/model_picker_options.h"

#include <QJSEngine>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace orvane::botconfig {
namespace {

// Checks the rows and choices prepared for QML by handing in plain values and reading back what a
// view would read. The list models are read through their role names, the vocabulary's answers as
// lists of maps with key, label and value. None of it needs a service or a container; a JavaScript
// engine appears just to make an empty array. The cases at the edges matter most: the model count
// at which the filter appears, values of another type, and missing input.
ModelPickerOptions modelsNamed(std::initializer_list<std::pair<const char *, const char *>> models)
{
    ModelPickerOptions o;
    for (const auto &[id, name] : models)
        o.models.append({QString::fromUtf8(id), QString::fromUtf8(name), std::nullopt});
    return o;
}

QStringList column(ListModelBase *model, const char *role)
{
    QStringList out;
    // Looks the role's number up by its name, as the model numbers its roles itself. An unknown
    // name gives 0, which is Qt's display role, so a misspelt role does not fail here.
    const int r = model->roleNames().key(role);
    for (int i = 0; i < model->rowCount(); ++i)
        out << model->data(model->index(i), r).toString();
    return out;
}

TEST(ModelPickerList, TheRowsFollowTheFilterAndTheFilterShowsFromSevenModels)
{
    ModelPickerList list;
    const auto six = modelsNamed({{"gpt-chat", "Chat"}, {"b", "B"}, {"c", "C"}, {"d", "D"}, {"e", "E"}, {"f", "F"}});
    list.setOptions(six);
    EXPECT_FALSE(list.filterable());
    EXPECT_EQ(column(list.rows(), "modelId"), (QStringList{"gpt-chat", "b", "c", "d", "e", "f"}));

    // One more than the six above, which puts the two checks on either side of the threshold.
    auto seven = six;
    seven.models.append({QStringLiteral("vision-1"), QStringLiteral("Vision CHAT"), std::nullopt});
    list.setOptions(seven);
    EXPECT_TRUE(list.filterable());

    // The display name counts as much as the id; the filter ignores case and spaces around it.
    list.setFilter(QStringLiteral("  chat "));
    // "vision-1" has no "chat" in its id and is kept for its name "Vision CHAT"; "B" to "F" match
    // in neither.
    EXPECT_EQ(column(list.rows(), "modelId"), (QStringList{"gpt-chat", "vision-1"}));
    EXPECT_EQ(column(list.rows(), "displayName"), (QStringList{"Chat", "Vision CHAT"}));
    list.setFilter(QStringLiteral("zzz"));
    EXPECT_EQ(list.rows()->rowCount(), 0);
    list.setFilter(QString());
    // Clearing the filter brings back all seven rows, so filtering hides rows without losing the
    // options behind them.
    EXPECT_EQ(list.rows()->rowCount(), 7);
}

TEST(CreateBotRowList, TakesATypedListOrAListOfRowsAndNothingElse)
{
    CreateBotRowList list;
    const QList<CreateBotRow> cards{{QStringLiteral("0"), QStringLiteral("甲"), QStringLiteral("a")},
                                    {QStringLiteral("1"), QStringLiteral("乙"), QStringLiteral("b")}};
    // The typed form: one variant holding the whole list of rows, which is not a QVariantList.
    list.setRows(QVariant::fromValue(cards));
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(column(list.model(), "key"), (QStringList{"0", "1"}));
    // The "row" role hands out the whole struct, where "key" gives a single field of it.
    const int row = list.model()->roleNames().key("row");
    EXPECT_EQ(list.model()->data(list.model()->index(1), row).value<CreateBotRow>().title, QStringLiteral("乙"));

    list.setRows(QVariantList{QVariant::fromValue(cards.at(1))});
    // Just the second card is left, so setting rows replaces the old ones and does not append.
    EXPECT_EQ(column(list.model(), "key"), (QStringList{"1"}));

    // What the sheet holds before its route sets the cards: nothing, or an empty array.
    QJSEngine engine;
    // Arrives as a QJSValue inside the variant, a different type from both lists above. It belongs
    // to the engine, which therefore has to live through the call.
    list.setRows(QVariant::fromValue(engine.newArray()));
    EXPECT_EQ(list.count(), 0);
    list.setRows(QVariant());
    EXPECT_EQ(list.count(), 0);
}

TEST(BotVocabulary, TheParameterChoicesKeepTheirKeysLabelsAndValues)
{
    const BotVocabulary v;
    const QVariantList efforts = v.reasoningChoices(QStringLiteral("local-bridge-reasoning"), true);
    ASSERT_EQ(efforts.size(), 5);
    EXPECT_EQ(efforts.first().toMap().value("key"), QStringLiteral("local-bridge-reasoning-default"));
    // The default is an empty text and not a missing value; the tray test below depends on that
    // difference.
    EXPECT_EQ(efforts.first().toMap().value("value"), QString());
    EXPECT_EQ(efforts.last().toMap().value("label"), QStringLiteral("极致"));
    // The flag decides what leads the list: with true it is the default, with false it is "off".
    EXPECT_EQ(v.reasoningChoices(QStringLiteral("byok-reasoning"), false).first().toMap().value("key"),
              QStringLiteral("byok-reasoning-off"));

    const QVariantList caps = v.maxOutputChoices(QStringLiteral("byok-max-tokens"));
    ASSERT_EQ(caps.size(), 4);
    // The key carries the plain number and the label its short form: 65536 / 1024 = 64, hence
    // "64K".
    EXPECT_EQ(caps.at(3).toMap().value("key"), QStringLiteral("byok-max-tokens-65536"));
    EXPECT_EQ(caps.at(3).toMap().value("label"), QStringLiteral("64K"));
    EXPECT_EQ(caps.at(3).toMap().value("value").toInt(), 65536);

    // The steps go in as doubles, yet the key ends in "30" and not in "30.0".
    const QVariantList steps = v.stepChoices(QStringLiteral("byok-steps"), QVariant::fromValue(QList<double>{10, 30}));
    ASSERT_EQ(steps.size(), 2);
    EXPECT_EQ(steps.at(1).toMap().value("key"), QStringLiteral("byok-steps-30"));
    EXPECT_EQ(steps.at(1).toMap().value("label"), QStringLiteral("30 步"));

    const QVariantList windows = v.contextWindowChoices(QStringLiteral("ctx"));
    ASSERT_EQ(windows.size(), 7);
    EXPECT_EQ(windows.first().toMap().value("key"), QStringLiteral("ctx-auto"));
    // Automatic is the number 0. The last window is 1024 * 1024 = 1048576, labelled "1M".
    EXPECT_EQ(windows.first().toMap().value("value").toInt(), 0);
    EXPECT_EQ(windows.last().toMap().value("key"), QStringLiteral("ctx-1048576"));
    EXPECT_EQ(windows.last().toMap().value("label"), QStringLiteral("1M"));
}

TEST(BotVocabulary, ATraySelectsTheChoiceEqualToTheCurrentValueAsQmlComparesThem)
{
    const BotVocabulary v;
    const QVariantList caps = v.maxOutputChoices(QStringLiteral("k"));
    const QVariantList efforts = v.reasoningChoices(QStringLiteral("e"), true);
    // Collects the keys of all items marked as selected, so a tray that marks two or none shows up
    // as a wrong list.
    const auto selected = [&v](const QVariantList &choices, const QVariant &current) {
        QStringList keys;
        for (const QVariant &item : v.trayItems(choices, current))
            if (item.toMap().value("selected").toBool())
                keys << item.toMap().value("key").toString();
        return keys;
    };
    struct Case {
        const char *name;
        QVariantList choices;
        QVariant current;
        QStringList expected;
    };
    // Numbers match across int and double, so 8192.0 finds 8192, but the text "8192" does not. An
    // empty text finds the default choice, whose value is empty too, while an invalid variant
    // finds nothing.
    const Case cases[] = {
        {"a number", caps, QVariant(8192.0), {"k-8192"}},
        {"a number as an int", caps, QVariant(16384), {"k-16384"}},
        {"a number as a text", caps, QVariant(QStringLiteral("8192")), {}},
        {"a text", efforts, QVariant(QStringLiteral("high")), {"e-high"}},
        {"the empty text", efforts, QVariant(QString()), {"e-default"}},
        {"nothing", efforts, QVariant(), {}},
        {"an unknown value", caps, QVariant(1.0), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(selected(c.choices, c.current), c.expected) << c.name;
    // The items keep the choices' keys, labels and values.
    const QVariantMap first = v.trayItems(caps, QVariant()).first().toMap();
    EXPECT_EQ(first.value("key"), QStringLiteral("k-4096"));
    EXPECT_EQ(first.value("label"), QStringLiteral("4K"));
    EXPECT_EQ(first.value("value").toInt(), 4096);
}

TEST(BotVocabulary, ProviderRowsReadTheSameFromRowsAndFromMaps)
{
    const BotVocabulary v;
    // The first row leaves out the trailing fields; the second sets its fifth, which marks it as
    // selected.
    const QList<CreateBotRow> rows{
        {QStringLiteral("openai"), QStringLiteral("OpenAI"), QStringLiteral("兼容")},
        {QStringLiteral("anthropic"), QStringLiteral("Anthropic"), QString(), QString(), true}};
    QVariantList maps;
    // Carries over the four fields compared below, under the names the vocabulary reads them by.
    for (const CreateBotRow &r : rows)
        maps << QVariantMap{{"key", r.key}, {"title", r.title}, {"subtitle", r.subtitle}, {"selected", r.selected}};
    for (const QVariant &providers : {QVariant::fromValue(rows), QVariant(maps)}) {
        const QVariantList options = v.providerOptions(QStringLiteral("byok-provider-"), providers);
        ASSERT_EQ(options.size(), 2);
        // The prefix goes into the key alone; the value stays the bare row key, which is what a
        // choice reports.
        EXPECT_EQ(options.at(0).toMap().value("key"), QStringLiteral("byok-provider-openai"));
        EXPECT_EQ(options.at(0).toMap().value("value"), QStringLiteral("openai"));
        EXPECT_EQ(options.at(0).toMap().value("label"), QStringLiteral("OpenAI"));
        EXPECT_EQ(options.at(0).toMap().value("description"), QStringLiteral("兼容"));
        EXPECT_EQ(v.selectedProvider(providers), QStringLiteral("anthropic"));
        EXPECT_EQ(v.indexOfKey(providers, QStringLiteral("anthropic")), 1);
        // A key that no row has gives -1 and not the first row.
        EXPECT_EQ(v.indexOfKey(providers, QStringLiteral("gemini")), -1);
    }
    // Missing input counts as no selection and gives an empty text.
    EXPECT_EQ(v.selectedProvider(QVariant()), QString());
}

TEST(BotVocabulary, HoldsATextOfAListOfTexts)
{
    const BotVocabulary v;
    EXPECT_TRUE(v.holds(QVariant(QStringList{"chat", "recap"}), QStringLiteral("recap")));
    EXPECT_TRUE(v.holds(QVariant(QVariantList{"chat"}), QStringLiteral("chat")));
    // Entries are compared whole: "cha" is part of "chat" but not an entry.
    EXPECT_FALSE(v.holds(QVariant(QStringList{"chat"}), QStringLiteral("cha")));
    EXPECT_FALSE(v.holds(QVariant(), QStringLiteral("chat")));
}

} // namespace
} // namespace orvane::botconfig
