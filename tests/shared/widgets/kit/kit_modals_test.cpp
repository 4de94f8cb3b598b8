/*
 * Drives the modal calls on a real window with software rendering and checks both what they show
 * and how their promises settle. A call normally puts a route on the navigator and returns a
 * promise; the test spies on `settledWith`, moves the manual clock, finds items by object name in
 * the topmost route, clicks them and reads the signal's two arguments: the value, and whether a
 * decision was made. The spy has to be attached before the click or pop that settles the promise.
 * The last test runs the copy mark's timing on the same kind of clock, without a scene.
 */
#include "navigator_scene.h"
#include "shared/design/app_theme.h"
#include "shared/design/app_v2_tokens.h"
#include "shared/widgets/buttons/copy_feedback.h"
#include "shared/widgets/route/orvane_modals.h"
#include "shared/widgets/route/orvane_navigator.h"
#include "shared/widgets/route/orvane_promise.h"
#include "shared/widgets/route/orvane_route.h"
#include "support/manual_clock.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace orvane {
namespace {

// "unlaid" is given no size and stays 0 by 0; "low-control" touches the right edge (370 + 30 =
// 400) and starts at 700 of 800. The popconfirm test thus has one control it cannot anchor to and
// one with little room below it.
const char *kScene = R"(
import QtQuick
import Orvane.Widgets

OrvaneNavigator {
    width: 400
    height: 800
    initialPage: Component {
        Item {
            Item {
                objectName: "unlaid"
            }
            Item {
                objectName: "low-control"
                x: 370
                y: 700
                width: 30
                height: 30
            }
        }
    }
}
)";

// The modal entry points on a real window: what each returns and shows.
class KitModalsTest : public ::testing::Test {
protected:
    // The graphics API has to be chosen before the first window exists, so it is set once for the
    // suite and not in `SetUp`.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        // A fatal failure inside `open` ends `open` alone, so it is looked for here; going on
        // would take pointers from a scene that did not come up.
        scene.open(kScene, QStringLiteral("kit-modals-test.qml"), Brightness::dark);
        if (HasFatalFailure())
            return;
        engine = scene.engine.get();
        window = scene.window.get();
        nav = scene.nav;
        settle();
    }
    void TearDown() override
    {
        scene.close();
        nav = nullptr;
    }
    // Moves the manual clock and then handles the posted events, so that a modal's opening or
    // closing is through before the test looks at it; no real time is waited for.
    void settle(qint64 ms = 900)
    {
        clock.advance(ms);
        QCoreApplication::processEvents();
    }
    // By the visual tree: delegates of a Repeater have no QObject parent.
    static void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &out)
    {
        // `isVisible` is the effective state, so items under a hidden parent are left out too.
        // Matches come parent first, then in `childItems` order, which need not be the order on
        // screen.
        if (item->objectName() == name && item->isVisible())
            out << item;
        for (QQuickItem *child : item->childItems())
            collect(child, name, out);
    }
    // The search starts at the current route, so once a modal is on top, names are looked up in
    // the modal and not in the page below it.
    QList<QQuickItem *> findAll(const char *name) const
    {
        QList<QQuickItem *> out;
        collect(nav->currentRoute(), QString::fromLatin1(name), out);
        return out;
    }
    // Null when nothing matches, since `value(0)` on an empty list gives a default pointer. Tests
    // use that to check that an item is absent; `click` must not be given it.
    QQuickItem *find(const char *name) const { return findAll(name).value(0); }
    void click(QQuickItem *item)
    {
        // The press goes to the window at the item's centre, through normal delivery: something
        // lying over that point would take it instead of `item`.
        const QPointF c = item->mapToScene({item->width() / 2, item->height() / 2});
        QTest::mouseClick(window, Qt::LeftButton, {}, c.toPoint());
        QCoreApplication::processEvents();
    }

    test::ManualClock clock;
    test::NavigatorScene scene;
    QQmlEngine *engine = nullptr;
    QQuickWindow *window = nullptr;
    OrvaneNavigator *nav = nullptr;
    OrvaneModals modals;
};

TEST_F(KitModalsTest, TextPromptTrimsCountsAndTreatsBlanksAsNone)
{
    // Blank text settles in two ways: with `allowEmpty` off there is no decision, with it on the
    // empty string is a decided value. The first case is 2 + 4 + 2 = 8 characters, just the
    // maximum length, and comes back as the 4 in the middle.
    struct Case {
        const char *typed;
        bool allowEmpty;
        bool decided;
        const char *value;
    } cases[] = {
        {"  周会纪要  ", false, true, "周会纪要"},
        {"   ", false, false, ""},
        {"   ", true, true, ""},
    };
    for (const Case &c : cases) {
        OrvanePromise *p = modals.showOrvaneTextInputDialog(nav, {{QStringLiteral("title"), QStringLiteral("重命名")},
                                                                  {QStringLiteral("hint"), QStringLiteral("名称")},
                                                                  {QStringLiteral("maxLength"), 8},
                                                                  {QStringLiteral("allowEmpty"), c.allowEmpty}});
        QSignalSpy done(p, &OrvanePromise::settledWith);
        settle();
        auto *field = find("text-input-dialog-field");
        ASSERT_TRUE(field);
        EXPECT_TRUE(field->hasActiveFocus());
        field->setProperty("text", QString::fromUtf8(c.typed));
        click(find("text-input-dialog-confirm"));
        settle();
        ASSERT_EQ(done.count(), 1) << c.typed;
        EXPECT_EQ(done.at(0).at(1).toBool(), c.decided) << c.typed;
        if (c.decided) {
            EXPECT_EQ(done.at(0).at(0).toString(), QString::fromUtf8(c.value));
        }
    }
    // No more than the maximum length, with the counter under the field.
    modals.showOrvaneTextInputDialog(nav, {{QStringLiteral("title"), QStringLiteral("重命名")},
                                           {QStringLiteral("hint"), QStringLiteral("名称")},
                                           {QStringLiteral("maxLength"), 4}});
    settle();
    auto *field = find("text-input-dialog-field");
    // Typed key by key, so that the limit acts as it does on input: of seven letters the first
    // four stay. The QByteArray leaves out the literal's closing zero byte, which a loop over the
    // literal itself would send as an eighth key.
    for (const char ch : QByteArray("abcdefg"))
        QTest::keyClick(window, ch);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("abcd"));
    EXPECT_EQ(find("text-input-dialog-counter")->property("text").toString(), QStringLiteral("4/4"));
}

TEST_F(KitModalsTest, ActionSheetRowsDividersAndCancel)
{
    QVariantList actions;
    for (int i = 0; i < 5; ++i)
        actions << QVariantMap{{QStringLiteral("value"), i},
                               {QStringLiteral("label"), QStringLiteral("操作%1").arg(i)}};
    OrvanePromise *p = modals.showOrvaneActionSheet(nav, actions, QStringLiteral("添加附件"));
    QSignalSpy done(p, &OrvanePromise::settledWith);
    settle();
    EXPECT_EQ(findAll("action-sheet-row").size(), 5);
    // Five dividers for five rows, one more than the four gaps between the rows.
    EXPECT_EQ(findAll("action-sheet-divider").size(), 5);
    click(find("action-sheet-cancel"));
    settle();
    ASSERT_EQ(done.count(), 1);
    EXPECT_FALSE(done.at(0).at(1).toBool());

    p = modals.showOrvaneActionSheet(nav, actions, QStringLiteral("添加附件"));
    QSignalSpy chosen(p, &OrvanePromise::settledWith);
    settle();
    click(findAll("action-sheet-row").at(3));
    settle();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 3);
}

TEST_F(KitModalsTest, PopModalsClosesWhatStandsAboveThePageWithoutADecision)
{
    const int pages = nav->depth();
    QVariantList actions{QVariantMap{{QStringLiteral("value"), 1}, {QStringLiteral("label"), QStringLiteral("操作")}}};
    OrvanePromise *sheet = modals.showOrvaneActionSheet(nav, actions, QStringLiteral("一"));
    QSignalSpy sheetDone(sheet, &OrvanePromise::settledWith);
    settle();
    OrvanePromise *dialog = modals.showOrvaneConfirm(
        nav, {{QStringLiteral("title"), QStringLiteral("二")}, {QStringLiteral("confirmLabel"), QStringLiteral("好")}});
    QSignalSpy dialogDone(dialog, &OrvanePromise::settledWith);
    settle();
    ASSERT_EQ(nav->depth(), pages + 2);

    EXPECT_EQ(nav->popModals(), 2);
    settle();
    EXPECT_EQ(nav->depth(), pages) << "the page under the modals stays";
    ASSERT_EQ(sheetDone.count(), 1);
    // For the sheet the decision flag is looked at; for the dialog below it is the value that must
    // read as false, which an unset value does as well.
    EXPECT_FALSE(sheetDone.at(0).at(1).toBool());
    ASSERT_EQ(dialogDone.count(), 1);
    EXPECT_FALSE(dialogDone.at(0).at(0).toBool()) << "a confirmation closed unasked is no";
    EXPECT_EQ(nav->popModals(), 0) << "no page is ever popped";
}

TEST_F(KitModalsTest, RemoveRouteTakesACoveredModalOutAndLeavesTheOneAboveIt)
{
    const int pages = nav->depth();
    OrvanePromise *below = modals.showOrvaneConfirm(
        nav, {{QStringLiteral("title"), QStringLiteral("下")}, {QStringLiteral("confirmLabel"), QStringLiteral("好")}});
    QSignalSpy belowDone(below, &OrvanePromise::settledWith);
    settle();
    // Taken now, while this modal is on top; once the next one opens, `currentRoute` gives that
    // one instead.
    OrvaneRoute *covered = nav->currentRoute();
    OrvanePromise *above = modals.showOrvaneConfirm(
        nav, {{QStringLiteral("title"), QStringLiteral("上")}, {QStringLiteral("confirmLabel"), QStringLiteral("好")}});
    QSignalSpy aboveDone(above, &OrvanePromise::settledWith);
    settle();
    OrvaneRoute *top = nav->currentRoute();
    ASSERT_EQ(nav->depth(), pages + 2);

    // The last two arguments reach the covered modal's promise as its value and its decision flag.
    // Both are true here, so it settles like a confirmed dialog although nothing was clicked.
    EXPECT_TRUE(nav->removeRoute(covered, true, true));
    settle();
    EXPECT_EQ(nav->depth(), pages + 1);
    EXPECT_EQ(nav->currentRoute(), top) << "the modal above stays on top";
    ASSERT_EQ(belowDone.count(), 1);
    EXPECT_TRUE(belowDone.at(0).at(0).toBool());
    EXPECT_TRUE(belowDone.at(0).at(1).toBool());
    EXPECT_EQ(aboveDone.count(), 0);
    EXPECT_FALSE(nav->removeRoute(nav->routeAt(0), QVariant(), false)) << "the first page stays";

    // On top it pops as usual, without a decision when asked so.
    EXPECT_TRUE(nav->removeRoute(top, QVariant(), false));
    settle();
    EXPECT_EQ(nav->depth(), pages);
    ASSERT_EQ(aboveDone.count(), 1);
    EXPECT_FALSE(aboveDone.at(0).at(0).toBool());
}

TEST_F(KitModalsTest, AnchoredMenuPutsDestructiveEntriesLastBehindABand)
{
    const auto entry = [](const char *value, bool destructive) {
        return QVariantMap{{QStringLiteral("value"), QString::fromLatin1(value)},
                           {QStringLiteral("label"), QString::fromLatin1(value)},
                           {QStringLiteral("destructive"), destructive}};
    };
    // Given as copy, delete, reply, report and expected as copy, reply, delete, report: the two
    // groups are parted, but each keeps the order it was given in.
    OrvanePromise *p = modals.showOrvaneAnchoredMenu(
        nav, {entry("copy", false), entry("delete", true), entry("reply", false), entry("report", true)},
        QRectF(20, 700, 200, 48));
    QSignalSpy done(p, &OrvanePromise::settledWith);
    settle();
    auto rows = findAll("anchored-menu-row");
    // Sorted by position on screen, since the order of the visual tree need not be the order
    // shown; `rows.at(2)` below is then the third row from the top.
    std::sort(rows.begin(), rows.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
    });
    QStringList order;
    for (QQuickItem *row : rows)
        order << row->property("label").toString();
    EXPECT_EQ(order, QStringList({"copy", "reply", "delete", "report"}));
    ASSERT_EQ(findAll("anchored-menu-group-divider").size(), 1);
    // Anchored near the bottom: the list ends 12 above the window's bottom.
    auto *list = find("anchored-menu-list");
    // The anchor spans 700 to 748, which leaves 40 down to the limit of 788. Four rows at the 44
    // that the sections test counts with need 176, so the list cannot hang below the anchor and
    // has to be placed higher.
    EXPECT_NEAR(list->mapToScene({0, list->height()}).y(), 800 - 12, 1.0);
    EXPECT_NEAR(list->mapToScene({0, 0}).x(), 20, 1.0);
    click(rows.at(2));
    settle();
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.at(0).at(0).toString(), QStringLiteral("delete"));

    // Only one kind: no band.
    modals.showOrvaneAnchoredMenu(nav, {entry("copy", false), entry("reply", false)}, QRectF());
    settle();
    EXPECT_TRUE(findAll("anchored-menu-group-divider").isEmpty());
}

// A list too long for its window scrolls and shows a scroll bar; one that
// fits shows every row whole (the dividers take no height of their own).
TEST_F(KitModalsTest, AnchoredMenuShowsAScrollBarOnlyWhenItsListScrolls)
{
    const auto entries = [](int n) {
        QVariantList out;
        for (int i = 0; i < n; ++i)
            out << QVariantMap{{QStringLiteral("value"), QString::number(i)},
                               {QStringLiteral("label"), QString::number(i)}};
        return out;
    };
    // Nine rows of 44 make 396 and fit into the window's 800; the 30 rows further down would need
    // 1320 and do not.
    modals.showOrvaneAnchoredMenu(nav, entries(9), QRectF(20, 300, 200, 48));
    settle();
    QQuickItem *list = find("anchored-menu-list");
    ASSERT_TRUE(list);
    EXPECT_FALSE(find("anchored-menu-scrollbar"));
    const QRectF box = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
    const QList<QQuickItem *> rows = findAll("anchored-menu-row");
    ASSERT_EQ(rows.size(), 9);
    for (QQuickItem *row : rows)
        EXPECT_TRUE(
            box.adjusted(-0.5, -0.5, 0.5, 0.5).contains(row->mapRectToScene(QRectF(0, 0, row->width(), row->height()))))
            << row->property("label").toString().toStdString();
    nav->popModals();
    settle();

    modals.showOrvaneAnchoredMenu(nav, entries(30), QRectF(20, 300, 200, 48));
    settle();
    EXPECT_TRUE(find("anchored-menu-scrollbar"));
}

// A menu of choices: a band between sections (and none inside one), a check
// mark on the chosen entries only, and rows named as the entries ask.
TEST_F(KitModalsTest, AnchoredMenuPartsSectionsAndChecksTheChosenEntries)
{
    // `checked` is put in only when given, so "bin" goes without the key, which has to count as
    // not chosen. `name` becomes the row's object name, by which `find` gets it.
    const auto entry = [](const char *value, const char *section, QVariant checked) {
        QVariantMap m{{QStringLiteral("value"), QString::fromLatin1(value)},
                      {QStringLiteral("label"), QString::fromLatin1(value)},
                      {QStringLiteral("name"), QStringLiteral("menu-%1").arg(QString::fromLatin1(value))},
                      {QStringLiteral("section"), QString::fromLatin1(section)}};
        if (checked.isValid())
            m.insert(QStringLiteral("checked"), checked);
        return m;
    };
    OrvanePromise *p = modals.showOrvaneAnchoredMenu(nav,
                                                     {entry("all", "status", true), entry("open", "status", false),
                                                      entry("new", "sort", false), entry("due", "sort", true),
                                                      entry("bin", "more", {})},
                                                     QRectF(20, 100, 40, 40));
    QSignalSpy done(p, &OrvanePromise::settledWith);
    settle();
    EXPECT_EQ(findAll("anchored-menu-section-band").size(), 2);
    auto *list = find("anchored-menu-list");
    ASSERT_TRUE(list);
    // Five rows of 44 are 220, two bands of 7 between the three sections are 14, and 2 more make
    // 236.
    EXPECT_DOUBLE_EQ(list->height(), 44 * 5 + 7 * 2 + 2);
    struct Row {
        const char *name;
        bool checked;
    };
    for (const Row r :
         {Row{"menu-all", true}, Row{"menu-open", false}, Row{"menu-due", true}, Row{"menu-bin", false}}) {
        SCOPED_TRACE(r.name);
        QQuickItem *row = find(r.name);
        ASSERT_TRUE(row);
        // Walks the row's whole subtree, with the list as a stack, since the mark may sit at any
        // depth. An item counts when it is visible and its `name` property is "check"; a mark that
        // exists but is hidden does not count, and an item without the property gives an empty
        // string.
        QList<QQuickItem *> below{row};
        bool checkShown = false;
        while (!below.isEmpty()) {
            QQuickItem *item = below.takeLast();
            checkShown |= item->isVisible() && item->property("name").toString() == QStringLiteral("check");
            below << item->childItems();
        }
        EXPECT_EQ(checkShown, r.checked);
    }
    click(find("menu-open"));
    settle();
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.at(0).at(0).toString(), QStringLiteral("open"));
}

TEST_F(KitModalsTest, PopconfirmOpensAboveLowControlsAndIsFalseWithoutASize)
{
    auto *page = nav->routeAt(0);
    // The promise is settled before the call returns, so a spy attached afterwards would miss the
    // signal and the state is read directly. The depth of 1 shows that nothing was opened.
    OrvanePromise *unlaid = modals.showOrvanePopconfirm(page->findChild<QQuickItem *>(QStringLiteral("unlaid")),
                                                        {{QStringLiteral("title"), QStringLiteral("归档？")}});
    ASSERT_TRUE(unlaid->isSettled());
    EXPECT_EQ(unlaid->value(), QVariant(false));
    EXPECT_EQ(nav->depth(), 1);

    OrvanePromise *p = modals.showOrvanePopconfirm(page->findChild<QQuickItem *>(QStringLiteral("low-control")),
                                                   {{QStringLiteral("title"), QStringLiteral("归档？")},
                                                    {QStringLiteral("confirmLabel"), QStringLiteral("归档")}});
    QSignalSpy done(p, &OrvanePromise::settledWith);
    settle();
    auto *bubble = find("popconfirm-bubble");
    ASSERT_TRUE(bubble);
    // The bubble has to end at 700 - 8 = 692, and at 388 on the right although the control itself
    // reaches 400: the margin to the window wins over lining up with the control.
    const QRectF r = bubble->mapRectToScene(bubble->boundingRect());
    EXPECT_NEAR(r.bottom(), 700 - 8, 1.0); // above the control
    EXPECT_NEAR(r.right(), 400 - 12, 1.0); // kept 12 inside the right edge
    QTest::mouseClick(window, Qt::LeftButton, {}, {5, 5});
    settle();
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.at(0).at(0), QVariant(false));
}

TEST_F(KitModalsTest, PickerCompletesWithThePickedValueEvenWhenCurrent)
{
    QVariantList options;
    for (const char *v : {"openai", "anthropic", "local"})
        options << QVariantMap{{QStringLiteral("key"), QStringLiteral("provider-%1").arg(QLatin1String(v))},
                               {QStringLiteral("value"), QString::fromLatin1(v)},
                               {QStringLiteral("label"), QString::fromLatin1(v)}};
    OrvanePromise *p = modals.showVurirePickerSheet(nav, options, QStringLiteral("anthropic"));
    QSignalSpy done(p, &OrvanePromise::settledWith);
    settle();
    auto *current = find("provider-anthropic");
    ASSERT_TRUE(current);
    // The row of the value that is already current: picking it must still settle the promise, or
    // the caller would be left waiting.
    click(current);
    settle();
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.at(0).at(0).toString(), QStringLiteral("anthropic"));

    p = modals.showVurirePickerSheet(nav, options, QStringLiteral("anthropic"));
    QSignalSpy dismissed(p, &OrvanePromise::settledWith);
    settle();
    // `click` aims at the barrier's centre, which works as long as the sheet leaves that point
    // free. Closing this way gives no decision.
    click(find("sheet-barrier"));
    settle();
    ASSERT_EQ(dismissed.count(), 1);
    EXPECT_FALSE(dismissed.at(0).at(1).toBool());
}

TEST(CopyFeedbackTest, KeepsTheMarkUntil1600MsAfterTheLastCopy)
{
    test::ManualClock clock;
    auto feedback = std::make_unique<CopyFeedback>();
    feedback->copy(QStringLiteral("ORV-2817"));
    EXPECT_TRUE(feedback->copied());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ORV-2817"));
    // The copies are made at 0 and 1000. At 2000 the first wait, due at 1600, has passed and the
    // mark must still be there; the second is due at 1000 + 1600 = 2600, which the 600 further on
    // reach exactly.
    clock.advance(1000);
    feedback->copy(QStringLiteral("ORV-2817"));
    clock.advance(1000); // the first wait ends without effect
    EXPECT_TRUE(feedback->copied());
    clock.advance(600);
    EXPECT_FALSE(feedback->copied());

    // Removed while copied: its wait does nothing.
    feedback->copy(QStringLiteral("x"));
    // Destroyed with its wait still running; the 2000 go past the full 1600, so a wait that still
    // acted on the removed object would do so here, and no timer may be left over.
    feedback.reset();
    clock.advance(2000);
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

} // namespace
} // namespace orvane
