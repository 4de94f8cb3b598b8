// The shell's frame: the body's page frame per layout, the bottom bar's
// badge, arrow-key focus inside the detail pane and the open task detail.
#include "features/shell/home_shell/shell_layout.h"
#include "features/shell/presentation/active_task_detail.h"
#include "features/shell/widgets/split_pane/pane_focus_scope.h"
#include "features/shell/widgets/v2_shell/nav_rules.h"
#include "shared/design/motion/pop_in.h"
#include "shared/design/motion/spring_curve.h"
#include "shell_fixture.h"
#include "support/run_until.h"

#include <QEasingCurve>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace orvane::shell;

namespace orvane {
namespace {

// The expected rectangles follow from a few numbers. At 900 px the margins take 24 on both sides,
// leaving 852. At 2000 px the body is held to 1200 and centred, so x is (2000 - 1200) / 2 = 400.
// Where the keyboard counts, the height is 700 - 300 = 400. In the last row a keyboard taller than
// the window changes nothing, because without a detail it is ignored.
TEST(ShellBodyFrame, NarrowKeepsMarginsAndAMaximumOnlyWithoutADetail)
{
    struct Case {
        double width;
        bool wide, detail;
        double keyboard;
        QRectF body;
    } cases[] = {
        {1100, true, false, 0, {0, 0, 1100, 700}},    // wide: no maximum, no margins
        {1100, true, true, 300, {0, 0, 1100, 400}},   // wide: shrinks for the keyboard
        {900, false, false, 0, {24, 0, 852, 700}},    // narrow: side margins
        {900, false, true, 0, {0, 0, 900, 700}},      // detail: the full width
        {900, false, false, 300, {24, 0, 852, 700}},  // no detail: the keyboard overlaps
        {900, false, true, 300, {0, 0, 900, 400}},    // detail: shrinks for the keyboard
        {500, false, false, 0, {0, 0, 500, 700}},     // below 600 px no margins
        {2000, false, false, 0, {400, 0, 1200, 700}}, // at most 1200 px, centred
        {2000, false, true, 0, {0, 0, 2000, 700}},    // unlimited with a detail
        {10, false, false, 900, {0, 0, 10, 700}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shelllayout::bodyRect(c.width, 700, c.wide, c.detail, c.keyboard), c.body)
            << c.width << (c.wide ? " wide" : " narrow") << (c.detail ? " detail" : "") << " kb " << c.keyboard;
    // A width that is not a number yields an empty body at the origin, so NaN does not spread into
    // the layout.
    EXPECT_EQ(shelllayout::bodyRect(std::nan(""), 700, false, false, 0), QRectF(0, 0, 0, 700));
}

TEST(BottomEntryBadge, SitsAboveAndRightOfTheGlyphsCornerWhateverItsWidth)
{
    const QRectF glyph(38, 13.5, 21, 21); // top-right corner at (59, 13.5)
    // The badge's right edge lies 11 px beyond the corner and its top 7 px above it: x = 59 + 11 -
    // 16 = 54 and y = 13.5 - 7 = 6.5.
    EXPECT_EQ(navrules::entryBadgeRect(glyph, 16, 16), QRectF(54, 6.5, 16, 16));
    // The right edge stays at 70, so a width of 23 puts x at 47: a wider badge grows to the left,
    // over the glyph.
    const QRectF wider = navrules::entryBadgeRect(glyph, 23, 16); // "9+"
    EXPECT_DOUBLE_EQ(wider.right(), glyph.right() + 11);
    EXPECT_DOUBLE_EQ(wider.top(), glyph.top() - 7);
}

TEST(PaneFocus, ArrowsPickTheNearestCandidateBeyondTheEdge)
{
    using panefocus::Direction;
    // a b c in a row, d under b.
    const std::vector<QRectF> items{{0, 0, 40, 20}, {60, 0, 40, 20}, {120, 0, 40, 20}, {60, 40, 40, 20}};
    // A target of -1 means nothing lies in that direction; there is no wrapping round, as c going
    // right shows. The last case goes down from a to d although d is not straight below it, so a
    // candidate need not overlap the starting item's column.
    struct Case {
        int from;
        Direction direction;
        int to;
    } cases[] = {
        {0, Direction::right, 1}, {1, Direction::right, 2}, {2, Direction::right, -1}, {0, Direction::left, -1},
        {2, Direction::left, 1},  {1, Direction::down, 3},  {3, Direction::up, 1},     {1, Direction::up, -1},
        {3, Direction::down, -1}, {0, Direction::down, 3},
    };
    for (const Case &c : cases) {
        std::vector<QRectF> others;
        std::vector<int> index;
        // The starting item is left out of the candidates, which shifts the positions after it.
        // The index list maps a picked position back: from b the candidates are a, c and d, so a
        // pick of 1 means item 2.
        for (int i = 0; i < int(items.size()); ++i) {
            if (i != c.from) {
                others.push_back(items[size_t(i)]);
                index.push_back(i);
            }
        }
        const int picked = panefocus::pick(items[size_t(c.from)], others, c.direction);
        EXPECT_EQ(picked < 0 ? -1 : index[size_t(picked)], c.to) << c.from << " dir " << int(c.direction);
    }
}

TEST(PaneFocus, ArrowKeysStayInsideThePaneAndOtherKeysGoOn)
{
    test::PageHarness page(QSize(400, 300));
    QQmlComponent component(&page.engine());
    // Keys that the pane does not accept travel up to the outer scope, which counts them, so the
    // counters show what left the pane. The item named outside sits to the left of the pane, where
    // an unrestricted search going left from a would find it. The hidden item is placed right of b
    // to tempt the second press of Right.
    component.setData("import QtQuick\nimport Orvane.Shell\n"
                      "FocusScope { id: outer; property int arrows: 0; property int escapes: 0\n"
                      "  Keys.onPressed: function (e) { if (e.key === Qt.Key_Escape) escapes++; else arrows++ }\n"
                      "  Item { objectName: \"outside\"; x: 0; width: 40; height: 40; activeFocusOnTab: true }\n"
                      "  PaneFocusScope { objectName: \"pane\"; x: 100; width: 300; height: 300\n"
                      "    Item { objectName: \"a\"; x: 0; width: 40; height: 40; activeFocusOnTab: true }\n"
                      "    Item { objectName: \"b\"; x: 60; width: 40; height: 40; activeFocusOnTab: true }\n"
                      "    Item { objectName: \"hidden\"; x: 120; width: 40; height: 40; activeFocusOnTab: true;"
                      " visible: false } } }",
                      QUrl(QStringLiteral("qrc:/shell-test/PaneFocus.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    std::unique_ptr<QObject> object(component.create());
    auto *root = qobject_cast<QQuickItem *>(object.get());
    ASSERT_TRUE(root);
    // Puts the tree into the window, which it needs to receive focus and keys. Only the visual
    // parent is set: the unique_ptr still owns the root and destroys it before the page.
    root->setParentItem(page.window().contentItem());
    page.window().requestActivate();
    root->forceActiveFocus();
    auto *a = test::ShellFixture::findIn(root, QStringLiteral("a"));
    auto *b = test::ShellFixture::findIn(root, QStringLiteral("b"));
    a->forceActiveFocus();
    ASSERT_TRUE(a->hasActiveFocus());

    page.pressKey(Qt::Key_Right);
    EXPECT_TRUE(b->hasActiveFocus()) << "moves to the neighbour";
    page.pressKey(Qt::Key_Right);
    EXPECT_TRUE(b->hasActiveFocus()) << "a hidden item is no stop";
    // The first Left goes back from b to a. The second Left and the Up have nowhere to go, yet the
    // pane must still take them, or the arrows counter would rise.
    page.pressKey(Qt::Key_Left);
    page.pressKey(Qt::Key_Left);
    page.pressKey(Qt::Key_Up);
    EXPECT_TRUE(a->hasActiveFocus()) << "stops at the pane's left edge, not on the item outside";
    EXPECT_EQ(root->property("arrows").toInt(), 0) << "no arrow key left the pane";
    page.pressKey(Qt::Key_Escape);
    EXPECT_EQ(root->property("escapes").toInt(), 1) << "other keys still reach the page";
}

// enter() hands out a token and leave() takes it back, so pages may leave in a different order
// from the one they came in. Tokens, not ids, tell entries apart, which matters when the same task
// is open twice.
TEST(ActiveTaskDetail, TheLastShownDetailCountsUntilItLeaves)
{
    ActiveTaskDetail *active = ActiveTaskDetail::instance();
    QSignalSpy changed(active, &ActiveTaskDetail::activeTaskDetailIdChanged);
    // The instance is shared by the whole process, so this also requires that details shown by
    // earlier tests have left.
    EXPECT_EQ(active->activeTaskDetailId(), QString());
    const int first = active->enter(QStringLiteral("t1"));
    const int second = active->enter(QStringLiteral("t2"));
    EXPECT_EQ(active->activeTaskDetailId(), u"t2");
    active->leave(second);
    EXPECT_EQ(active->activeTaskDetailId(), u"t1") << "the page below counts again";
    // A token that has already been given back must not remove the entry of t1, which is still
    // showing.
    active->leave(second); // twice: nothing
    // A second entry for t1 leaves the id as it is, so no signal is sent. Taking the first one
    // away does not clear the id either, because this one still holds it.
    const int again = active->enter(QStringLiteral("t1"));
    active->leave(first);
    EXPECT_EQ(active->activeTaskDetailId(), u"t1");
    active->leave(again);
    EXPECT_EQ(active->activeTaskDetailId(), QString());
    EXPECT_EQ(changed.count(), 4); // t1, t2, t1, ""
}

TEST(ShellFrame, NarrowBodyLosesItsMarginsWithADetailAndTheDetailPageIsTracked)
{
    test::ShellFixture f(QSize(900, 760));
    ASSERT_TRUE(f.open());
    QQuickItem *body = f.find(QStringLiteral("shell-body"));
    ASSERT_TRUE(body);
    // 900 px is narrow, so the body loses 24 px on both sides: 900 - 48 = 852.
    EXPECT_EQ(QRectF(body->position(), body->size()), QRectF(24, 0, 852, 760));

    f.shell->openTask(QStringLiteral("t7"), 0);
    ASSERT_TRUE(f.page.waitFor(f.split(0), "hasDetail", true));
    EXPECT_EQ(QRectF(body->position(), body->size()), QRectF(0, 0, 900, 760));
    EXPECT_EQ(ActiveTaskDetail::instance()->activeTaskDetailId(), u"t7");
    auto *detail = f.find(QStringLiteral("split-detail"));
    EXPECT_TRUE(qobject_cast<PaneFocusScope *>(detail)) << "the detail pane keeps arrow keys in";

    // The pop starts the page's departure, and the id is cleared when the page has gone, hence the
    // wait. The margins are back once the split has no detail.
    f.split(0)->navigator()->pop();
    EXPECT_TRUE(f.page.waitUntil([&] { return ActiveTaskDetail::instance()->activeTaskDetailId().isEmpty(); }))
        << "cleared when the page goes";
    EXPECT_EQ(QRectF(body->position(), body->size()), QRectF(24, 0, 852, 760));
}

TEST(ShellFrame, TheFloatingBottomBarLeavesRoomBelowThePlazasLastRow)
{
    test::ShellFixture f(QSize(800, 760));
    ASSERT_TRUE(f.open());
    QQuickItem *plaza = f.find(QStringLiteral("TaskPlazaPage"));
    ASSERT_TRUE(plaza);
    // The space the page must keep free for the bar floating over it. The list adds at least 24 px
    // more, so its last row can scroll clear of the bar.
    EXPECT_EQ(plaza->property("bottomInset").toDouble(), 76);
    QQuickItem *list = f.findIn(plaza, QStringLiteral("plaza-list"));
    ASSERT_TRUE(list);
    EXPECT_GE(list->property("bottomMargin").toDouble(), 76 + 24);

    // The rail takes no room below.
    f.page.resize(QSize(1100, 760));
    ASSERT_TRUE(f.shell->wide());
    // The page stays the same object across the change of layout, so its inset has to follow the
    // resize instead of being set once at creation.
    EXPECT_TRUE(f.page.waitUntil([&] { return plaza->property("bottomInset").toDouble() == 0; }));
    EXPECT_LT(list->property("bottomMargin").toDouble(), 76);
}

TEST(ShellFrame, ATabEntersOnTheSnapSpringFromItsTopCentre)
{
    test::ShellFixture f(QSize(900, 760));
    ASSERT_TRUE(f.open());
    QQuickItem *tab = f.find(QStringLiteral("split-tab-1"));
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->transformOrigin(), QQuickItem::Top);
    QObject *entrance = tab->findChild<QObject *>(QStringLiteral("tab-entrance"));
    ASSERT_TRUE(entrance);
    const QList<QObject *> moves = entrance->children();
    // Exactly two animations make up the entrance, and the loop holds both to the same duration
    // and curve. A third child object would fail here.
    ASSERT_EQ(moves.size(), 2);
    for (QObject *move : moves) {
        // The curve is compared at points between its ends, since different curves can share the
        // same start and end values.
        const auto easing = move->property("easing").value<QEasingCurve>();
        EXPECT_EQ(move->property("duration").toInt(), 260);
        for (double t : {0.1, 0.3, 0.5, 0.8})
            EXPECT_NEAR(easing.valueForProgress(t), SpringCurve::snap.transform(t), 1e-6) << t;
    }
}

// The order matters: the detail is opened while wide, another tab is chosen, and then the window
// shrinks. Tab 0 therefore comes back through the bottom bar with a detail it kept in the
// background.
TEST(ShellFrame, NarrowTheBarShowsAnotherTabsListNotTheDetailItKeptFromTheWideLayout)
{
    test::ShellFixture f(QSize(1100, 760));
    ASSERT_TRUE(f.open());
    f.shell->openTask(QStringLiteral("t7"), 0);
    ASSERT_TRUE(f.page.waitFor(f.split(0), "hasDetail", true));
    f.shell->switchTab(3);
    f.page.resize(QSize(800, 760));
    ASSERT_FALSE(f.shell->wide());
    QQuickItem *tasks = f.find(QStringLiteral("bottom-entry-0"));
    ASSERT_TRUE(tasks);
    // The bar appears with the narrow layout, so the entry has to be visible before it can be
    // clicked.
    ASSERT_TRUE(f.page.waitUntil([&] { return tasks->isVisible(); }));
    f.page.grab();
    f.page.click(tasks);
    ASSERT_EQ(f.shell->currentTab(), 0);
    EXPECT_TRUE(f.page.waitFor(f.split(0), "hasDetail", false)) << "the list, not the task full-screen";
    // Searched below tab 0's own split, so that another tab's pane with the same name cannot be
    // taken for it.
    QQuickItem *detailPane = f.findIn(f.find(QStringLiteral("split-tab-0")), QStringLiteral("split-detail"));
    ASSERT_TRUE(detailPane);
    EXPECT_TRUE(f.page.waitUntil([&] { return !detailPane->isVisible(); }));

    // The current tab's own detail stays across the resize.
    f.shell->openTask(QStringLiteral("t8"), 0);
    ASSERT_TRUE(f.page.waitFor(f.split(0), "hasDetail", true));
    // This time no tab is switched between the resizes, so the detail belongs to the current tab
    // and must survive going wide and narrow again.
    f.page.resize(QSize(1100, 760));
    f.page.resize(QSize(800, 760));
    EXPECT_TRUE(f.split(0)->hasDetail());
}

TEST(ShellFrame, TheBottomBarBadgePopsInAgainWhenTheCountChanges)
{
    test::ShellFixture f(QSize(900, 760));
    ASSERT_TRUE(f.open());
    auto *pop = qobject_cast<PopIn *>(f.find(QStringLiteral("bottom-entry-badge-2")));
    ASSERT_TRUE(pop);
    // The badge item exists from the start and is merely hidden at zero, so the same pointer
    // serves for the whole test.
    EXPECT_FALSE(pop->isVisible()) << "nothing below 1";
    f.shell->setUnreadNotifications(3);
    EXPECT_TRUE(pop->isVisible());
    EXPECT_TRUE(pop->isAnimating());
    // Read directly after the count is set, while the animation is at its start. The tolerance
    // allows for a little progress.
    EXPECT_NEAR(pop->scale(), 0.6, 0.05) << "from 60 %";
    // The first pop has to finish, or the check after the next count could pass on the old
    // animation.
    ASSERT_TRUE(f.page.waitUntil([&] { return !pop->isAnimating(); }));
    EXPECT_EQ(pop->scale(), 1.0);

    f.shell->setUnreadNotifications(12);
    EXPECT_TRUE(pop->isAnimating()) << "again for a new count";
    auto *label = test::ShellFixture::findIn(pop, QStringLiteral("orvane-badge-label"));
    ASSERT_TRUE(label);
    // A count of 12 is shown as 9+. The label makes the badge wider but leaves its height at 16.
    EXPECT_EQ(label->property("text").toString(), u"9+");
    EXPECT_EQ(pop->height(), 16);

    // Its right edge 11 px right of the glyph, its top 7 px above it.
    // The glyph is the item drawn just before the badge in the entry.
    const QList<QQuickItem *> siblings = pop->parentItem()->childItems();
    // The glyph is found by its place in the child order, so an item inserted between it and the
    // badge would break this lookup. A position of 0 or -1 fails before the list is read at an
    // invalid index.
    const qsizetype at = siblings.indexOf(pop);
    ASSERT_GT(at, 0);
    QQuickItem *glyph = siblings[at - 1];
    ASSERT_TRUE(glyph);
    // These are the offsets navrules::entryBadgeRect is tested for above, here measured on the
    // real items with the wider label.
    EXPECT_DOUBLE_EQ(pop->x() + pop->width(), glyph->x() + glyph->width() + 11);
    EXPECT_DOUBLE_EQ(pop->y(), glyph->y() - 7);
}

} // namespace
} // namespace orvane
