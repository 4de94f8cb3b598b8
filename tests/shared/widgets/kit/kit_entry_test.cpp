// The entries, menus and dialog options callers hand the kit as JavaScript
// objects, read into typed values: defaults for what is missing, the menu's
// bands, the dialog's buttons last first.
#include "shared/widgets/rules/kit_entry.h"
#include "shared/widgets/rules/kit_frames.h"
#include "shared/widgets/rules/kit_rules.h"

#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <gtest/gtest.h>

namespace orvane {
namespace {

// What QML hands a C++ list parameter: the objects as a JavaScript engine makes them.
QVariantList fromScript(const char *script)
{
    // The engine lives only for this call, so the result is converted to a C++ list before it
    // goes.
    QJSEngine engine;
    return engine.evaluate(QString::fromUtf8(script)).toVariant().toList();
}

TEST(KitEntryTest, ReadsWhatTheObjectGivesAndDefaultsTheRest)
{
    const QVariantList items = fromScript(R"([
        { value: "photo", label: "拍照", icon: "plus" },
        { value: 0, label: "全部", checked: false },
        { label: "删除", destructive: true, subtitle: null },
        "not an object"
    ])");
    // Every item yields an entry, even the plain string, so entry positions keep matching the
    // caller's list.
    const QVariantList entries = KitEntry::readAll(items);
    ASSERT_EQ(entries.size(), 4);
    const auto at = [&](int i) { return entries.at(i).value<KitEntry>(); };

    EXPECT_EQ(at(0).index, 0);
    EXPECT_EQ(at(0).value, QVariant(QStringLiteral("photo")));
    EXPECT_EQ(at(0).icon, "plus");
    EXPECT_FALSE(at(0).checkable) << "no `checked` given";
    // A falsy value is still a value, and `checked: false` makes the entry checkable.
    EXPECT_TRUE(at(1).hasValue);
    // Pairs with hasValue above: a test for truthiness would take this 0 for a missing value.
    EXPECT_EQ(at(1).value.toInt(), 0);
    EXPECT_TRUE(at(1).checkable);
    EXPECT_FALSE(at(1).checked);
    // No value at all: closing with it closes without a decision.
    EXPECT_FALSE(at(2).hasValue);
    EXPECT_FALSE(at(2).value.isValid());
    EXPECT_TRUE(at(2).destructive);
    EXPECT_EQ(at(2).subtitle, QString()) << "null reads as no text, not \"null\"";
    EXPECT_EQ(at(3).label, QString());
    EXPECT_EQ(at(3).index, 3);
}

TEST(KitEntryTest, MenuGroupsKeepTheirOrderAndBandEachNewSection)
{
    KitRules rules;
    const QVariantList items = fromScript(R"([
        { value: 1, label: "a", section: "x" },
        { value: 2, label: "del", destructive: true },
        { value: 3, label: "b", section: "x" },
        { value: 4, label: "c", section: "y" },
        { value: 5, label: "del2", destructive: true }
    ])");
    // The same list is read twice, once for each side of the `destructive` split. Bands are judged
    // within a group: "b" follows "del" in the list but "a" in its group, so x, x, y gives one
    // band, before "c".
    const QVariantList ordinary = rules.menuGroup(items, false);
    const QVariantList destructive = rules.menuGroup(items, true);
    ASSERT_EQ(ordinary.size(), 3);
    ASSERT_EQ(destructive.size(), 2);
    const auto entry = [](const QVariantList &l, int i) { return l.at(i).value<KitEntry>(); };
    EXPECT_EQ(entry(ordinary, 2).label, "c");
    // Third in its group but fourth in the list: the index survives the split, so a choice can be
    // traced back to the caller's item.
    EXPECT_EQ(entry(ordinary, 2).index, 3) << "its place in the caller's list";
    EXPECT_FALSE(entry(ordinary, 0).bandBefore);
    EXPECT_FALSE(entry(ordinary, 1).bandBefore);
    EXPECT_TRUE(entry(ordinary, 2).bandBefore);
    EXPECT_FALSE(entry(destructive, 1).bandBefore) << "both without a section";
    // The change from x to y is the only break; the destructive entries add none.
    EXPECT_EQ(rules.menuSectionBreaks(items), 1);
}

TEST(KitEntryTest, PickersMarkTheCurrentValueAndGridsChooseNothingWhileUndefined)
{
    KitRules rules;
    const QVariantList options = fromScript(R"([{ value: "a" }, { value: 2 }, { label: "no value" }])");
    // Reduces the entries to their isCurrent flags, in option order.
    const auto current = [&](const QVariant &value) {
        QList<bool> out;
        for (const QVariant &e : rules.pickerEntries(options, value))
            out << e.value<KitEntry>().isCurrent;
        return out;
    };
    EXPECT_EQ(current(QStringLiteral("a")), (QList<bool>{true, false, false}));
    EXPECT_EQ(current(2.0), (QList<bool>{false, true, false})) << "numbers compare by value";
    // An undefined value must not match the third option, which has no value either.
    EXPECT_EQ(current(QVariant()), (QList<bool>{false, false, false}));

    EXPECT_FALSE(rules.isChosen(rules.entryAt(options, 2), QVariant())) << "no value, nothing chosen";
    // Valid positions are 0 to 2; one past the end and a negative one both give an entry with
    // index -1.
    EXPECT_EQ(rules.entryAt(options, 3).index, -1);
    EXPECT_EQ(rules.entryAt(options, -1).index, -1);
}

TEST(KitEntryTest, DialogOptionsDefaultTheirLimitsAndListTheButtonsLastFirst)
{
    QQmlEngine engine;
    QQmlComponent content(&engine);
    content.setData("import QtQuick\nItem {}", QUrl());
    // The outer parentheses make the braces an object literal; without them the script would be
    // read as a block.
    QJSValue options = engine.evaluate(QStringLiteral(
        "({ title: '邀请成员', buttons: [{ label: '稍后', value: 'later' }, { label: '发送', value: 'send' }],"
        "   contentProperties: { hint: 'x' } })"));
    // The component is a C++ object, so it cannot be written in the script text and is added as a
    // property afterwards.
    options.setProperty(QStringLiteral("content"), engine.newQObject(&content));
    // newQObject() gives the engine ownership of an object without a parent. This one is on the
    // stack, so the collector must be kept from deleting it.
    QQmlEngine::setObjectOwnership(&content, QQmlEngine::CppOwnership);

    // Here the options arrive as a QJSValue inside the variant, while the cases below pass an
    // already converted one; read() has to take both.
    const DialogOptions read = DialogOptions::read(QVariant::fromValue(options));
    EXPECT_EQ(read.title, "邀请成员");
    EXPECT_EQ(read.subtitle, QString());
    // 460 is the default width: the script gives no maxWidth.
    EXPECT_EQ(read.maxWidth, 460);
    EXPECT_TRUE(read.barrierDismissible);
    EXPECT_EQ(read.content, &content);
    EXPECT_EQ(read.actions, nullptr);
    EXPECT_EQ(read.contentProperties.value(QStringLiteral("hint")).toString(), "x");
    ASSERT_EQ(read.buttonCount, 2);
    // The script lists "later" and then "send"; the read list is reversed.
    EXPECT_EQ(read.buttons.at(0).value<KitEntry>().value.toString(), "send");
    EXPECT_EQ(read.buttons.at(1).value<KitEntry>().value.toString(), "later");

    // Each row sets at most one option, which shows that the other keeps its default. The number 0
    // is falsy but still leaves the dialog dismissible.
    struct Case {
        const char *script;
        double maxWidth;
        bool dismissible;
    } cases[] = {
        {"({ maxWidth: 400 })", 400, true},
        {"({ barrierDismissible: false })", 460, false},
        {"({ barrierDismissible: 0 })", 460, true}, // only false itself refuses
        {"({})", 460, true},
    };
    for (const Case &c : cases) {
        const DialogOptions o = DialogOptions::read(engine.evaluate(QString::fromUtf8(c.script)).toVariant());
        EXPECT_EQ(o.maxWidth, c.maxWidth) << c.script;
        EXPECT_EQ(o.barrierDismissible, c.dismissible) << c.script;
        EXPECT_EQ(o.buttonCount, 0) << c.script;
    }
}

TEST(KitTextRulesTest, WrappedTextIsBalancedAcrossItsLines)
{
    KitRules rules;
    // The widths follow from sharing the text among the lines it needs and adding one glyph of
    // slack, capped at the maximum. 330 in 320 needs two lines: 165 + 13 = 178. 650 needs three:
    // 216.67 + 13 = 229.67, expected as 230. 640 fills two lines exactly, and 320 + 13 is capped
    // to 320. A maximum of 0 gives 0.
    struct Case {
        double text, max, glyph, width;
    } cases[] = {
        {200, 320, 13, 320}, // one line: the full width, centred anyway
        {330, 320, 13, 178}, // two lines of 165, not 320 and 10
        {650, 320, 13, 230}, // three lines
        {640, 320, 13, 320}, // two full lines: no room to balance
        {100, 0, 13, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rules.balancedTextWidth(c.text, c.max, c.glyph), c.width) << c.text << " in " << c.max;
}

} // namespace
} // namespace orvane
