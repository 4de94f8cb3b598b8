/*
 * Follows the split pane from its bare route counter up to a running shell. The first tests drive
 * a SplitPaneController directly and use a hand-operated frame to show when a change becomes
 * visible. The remaining tests open the shell through a fixture, where opening a task changes the
 * tab's navigator, the navigator's routes move the controller's count, and the count decides
 * hasDetail. The selected key travels beside that count and marks the matching list row. Because
 * hasDetail can lag behind the navigator, tests wait for it after an open or a pop before they
 * read what depends on it.
 */
#include "features/shell/application/split_pane_controller.h"
#include "shell_fixture.h"

#include <gtest/gtest.h>

using namespace orvane::shell;

namespace orvane {
namespace {

// A frame that the test opens and closes by hand.
class ManualFramePhase final : public FramePhase {
public:
    bool frame = false;
    // Callbacks queued while the frame is open, kept in the order they arrived.
    std::vector<std::function<void()>> pending;
    bool inFrame() const override { return frame; }
    void afterFrame(std::function<void()> fn) override
    {
        if (frame)
            pending.push_back(std::move(fn));
        else
            fn();
    }
    void endFrame()
    {
        // The flag drops before the callbacks run, so one that calls afterFrame again runs its
        // work at once. The list is moved out first, because a callback that added to it during
        // the loop would invalidate the iteration.
        frame = false;
        for (auto &fn : std::exchange(pending, {}))
            fn();
    }
};

TEST(SplitPaneCounting, PushesPopsAndReplacementsMoveTheCount)
{
    SplitPaneController split(QStringLiteral("tasks"));
    // The first push stands for the empty page at the bottom of the stack, so hasDetail needs a
    // count of at least two.
    split.routePushed();
    EXPECT_FALSE(split.hasDetail()) << "the permanent first route alone";
    split.routePushed();
    EXPECT_TRUE(split.hasDetail());
    split.routeReplaced(true);
    EXPECT_EQ(split.routeCount(), 2) << "a replacement changes nothing";
    split.routeReplaced(false);
    EXPECT_EQ(split.routeCount(), 3) << "a replacement without an old route is a push";
    // Five pops against a count of 3: the last two must be ignored. A count of -2 would make later
    // pushes go unnoticed.
    for (int i = 0; i < 5; ++i)
        split.routePopped();
    EXPECT_EQ(split.routeCount(), 0) << "never below zero";
    EXPECT_FALSE(split.hasDetail());
}

TEST(SplitPaneCounting, ChangesDuringAFrameApplyAfterIt)
{
    SplitPaneController split(QStringLiteral("tasks"));
    auto phase = std::make_shared<ManualFramePhase>();
    split.setFramePhase(phase);
    int changes = 0;
    QObject::connect(&split, &SplitPaneController::hasDetailChanged, [&changes] { ++changes; });
    phase->frame = true;
    split.routePushed();
    split.routePushed();
    // The count itself moves at once; only what observers see is held back until the frame ends.
    EXPECT_EQ(split.routeCount(), 2);
    EXPECT_FALSE(split.hasDetail()) << "not during the frame";
    phase->endFrame();
    EXPECT_TRUE(split.hasDetail());
    // Two pushes in one frame give a single signal, since hasDetail goes from false to true just
    // once.
    EXPECT_EQ(changes, 1);
}

struct SplitPaneInShell : ::testing::Test {
    test::ShellFixture f;
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can rely on an
    // open shell.
    void SetUp() override { ASSERT_TRUE(f.open()); }
    OrvaneNavigator *navigator(int tab) { return f.split(tab)->navigator(); }
};

TEST_F(SplitPaneInShell, OpeningReplacesTheStackAndTheLastPopClearsTheSelection)
{
    SplitPaneController *tasks = f.split(0);
    ASSERT_TRUE(navigator(0));
    // Route 0 is the tab's empty page. It stays under every detail, which is why a depth of 2
    // below means one open detail.
    EXPECT_EQ(navigator(0)->routeAt(0)->name(), u"split-empty-tasks");
    EXPECT_FALSE(tasks->hasDetail());

    f.shell->openTask(QStringLiteral("t1"), 0);
    ASSERT_TRUE(f.page.waitFor(tasks, "hasDetail", true));
    EXPECT_EQ(tasks->selectedKey(), u"task:t1");
    EXPECT_EQ(navigator(0)->currentRoute()->name(), u"task-detail");

    // The same task again: nothing new opens.
    OrvaneRoute *shown = navigator(0)->currentRoute();
    OrvanePromise *again = f.shell->openTask(QStringLiteral("t1"), 0);
    // The second call returns a promise that is already settled, and the route pointer compared
    // next shows that the page was not rebuilt.
    EXPECT_TRUE(again->isSettled());
    EXPECT_EQ(navigator(0)->currentRoute(), shown);

    // Another task replaces it without flashing the selection away.
    QStringList keys;
    // Each change of the key is recorded. A list holding just "task:t2" proves that the key went
    // straight from t1 to t2 with no empty value in between, which would have unmarked the row for
    // a moment.
    QObject::connect(tasks, &SplitPaneController::selectedKeyChanged, [&] { keys << tasks->selectedKey(); });
    bool flashed = false;
    QObject::connect(tasks, &SplitPaneController::hasDetailChanged, [&] { flashed |= !tasks->hasDetail(); });
    f.shell->openTask(QStringLiteral("t2"), 0);
    EXPECT_EQ(navigator(0)->depth(), 2);
    EXPECT_EQ(keys, QStringList{QStringLiteral("task:t2")});
    EXPECT_FALSE(flashed);

    // A page pushed over the detail keeps it; the last pop clears the selection.
    f.shell->openAppearance();
    EXPECT_TRUE(f.page.waitUntil([&] { return f.find(QStringLiteral("appearance-reset")); }))
        << "the appearance page itself, with its body";
    // This pushes on the navigator directly and bypasses the controller's open call, so the
    // selected key stays "appearance" although a task page is on top.
    navigator(0)->orvaneRoute(f.shell->property("taskDetailPage").value<LazyComponent *>()->component(),
                              QStringLiteral("task-detail"));
    EXPECT_EQ(navigator(0)->depth(), 3);
    navigator(0)->pop();
    // The count is awaited rather than the depth, because the controller learns of the pop through
    // the route's own notifications.
    EXPECT_TRUE(f.page.waitUntil([&] { return tasks->routeCount() == 2; }));
    EXPECT_TRUE(tasks->hasDetail());
    EXPECT_EQ(tasks->selectedKey(), u"appearance");
    navigator(0)->pop();
    ASSERT_TRUE(f.page.waitFor(tasks, "hasDetail", false));
    EXPECT_EQ(tasks->selectedKey(), QString());
}

TEST_F(SplitPaneInShell, OpeningOverUnsavedInputAsksAndCancels)
{
    SplitPaneController *tasks = f.split(0);
    // The guarded page is opened under its own key, so the checks below can tell a cancelled open
    // from one that changed the selection.
    tasks->openRoot(f.guardedPage(), QStringLiteral("task-edit"), QStringLiteral("blueprint:b1"));
    ASSERT_TRUE(f.page.waitFor(tasks, "hasDetail", true));
    OrvaneRoute *editor = navigator(0)->currentRoute();
    auto *guard = editor->findChild<QQuickItem *>(QStringLiteral("editor-guard"));
    ASSERT_TRUE(guard);

    OrvanePromise *open = f.shell->openTask(QStringLiteral("t9"), 0);
    EXPECT_TRUE(open->isSettled());
    // Settled but undecided is how a caller tells that the open was refused: the promise ends, yet
    // carries no result.
    EXPECT_FALSE(open->isDecided()) << "the open completes with none";
    EXPECT_EQ(navigator(0)->currentRoute(), editor) << "the editor stays with its input";
    EXPECT_EQ(tasks->selectedKey(), u"blueprint:b1");
    EXPECT_EQ(guard->property("questionCount").toInt(), 1) << "the guard asked the user";
    EXPECT_TRUE(guard->property("asking").toBool());
}

TEST_F(SplitPaneInShell, OpenDetailOutsideASplitTabPushesNormally)
{
    OrvaneNavigator *tasksNav = navigator(0);
    QQuickItem *inPane = tasksNav->routeAt(0);
    auto *component = f.shell->property("appearancePage").value<LazyComponent *>()->component();
    // The item passed in decides the target: openDetail looks for the split tab around it. This
    // one sits in tab 0, so that tab's controller takes the page and the key.
    SplitPaneScope::openDetail(inPane, component, QStringLiteral("appearance"), QStringLiteral("appearance"));
    EXPECT_TRUE(f.page.waitFor(f.split(0), "hasDetail", true));
    EXPECT_EQ(f.split(0)->selectedKey(), u"appearance");

    // A navigator outside every split tab.
    QQmlComponent host(&f.page.engine());
    host.setData("import QtQuick\nimport Orvane.Widgets\nOrvaneNavigator { initialPage: Component { Item {} } }",
                 QUrl(QStringLiteral("qrc:/shell-test/Outside.qml")));
    // The component is declared before the object it creates, so the object is destroyed first.
    std::unique_ptr<QObject> object(host.create());
    auto *outside = qobject_cast<OrvaneNavigator *>(object.get());
    ASSERT_TRUE(outside) << host.errorString().toStdString();
    outside->setParentItem(f.page.window().contentItem());
    SplitPaneScope::openDetail(outside->routeAt(0), component, QStringLiteral("appearance"),
                               QStringLiteral("appearance"));
    EXPECT_EQ(outside->depth(), 2);
    // Starts at 1 because tab 0 still shows the detail opened in the first half of this test.
    for (int tab = 1; tab < 4; ++tab)
        EXPECT_FALSE(f.split(tab)->hasDetail()) << "no controller touched";
}

TEST_F(SplitPaneInShell, RowsOfTheOpenKeyAreSelectedOnlyInTheWideLayout)
{
    SplitPanes panes;
    QQuickItem *row = f.find(QStringLiteral("TaskPlazaPage"));
    ASSERT_TRUE(row);
    EXPECT_FALSE(panes.isSelected(row, QStringLiteral("task:t1")));
    f.shell->openTask(QStringLiteral("t1"), 0);
    EXPECT_TRUE(panes.isSelected(row, QStringLiteral("task:t1")));
    EXPECT_FALSE(panes.isSelected(row, QStringLiteral("task:t2")));
    // An empty key must not match, or rows without a key would light up.
    EXPECT_FALSE(panes.isSelected(row, QString()));
    f.page.resize(QSize(900, 760));
    EXPECT_FALSE(panes.isSelected(row, QStringLiteral("task:t1"))) << "the narrow detail covers the list anyway";
    // Back to the wide size before the pop, so that the false result below comes from the cleared
    // key and not from the narrow layout.
    f.page.resize(QSize(1100, 760));
    f.split(0)->navigator()->pop();
    ASSERT_TRUE(f.page.waitFor(f.split(0), "hasDetail", false));
    EXPECT_FALSE(panes.isSelected(row, QStringLiteral("task:t1"))) << "the last pop clears every frame";
    EXPECT_FALSE(panes.isSelected(f.navigator, QStringLiteral("task:t1"))) << "outside every split tab";
}

TEST_F(SplitPaneInShell, BackClosesTheCurrentDetailAndOnlyThen)
{
    // The return value says whether back was used up. With no detail open it is false, and the
    // caller may then act on its own route.
    EXPECT_FALSE(f.shell->back()) << "nothing open: the shell's own route may go";
    f.shell->openTask(QStringLiteral("t1"), 0);
    ASSERT_TRUE(f.page.waitFor(f.split(0), "hasDetail", true));
    EXPECT_TRUE(f.shell->back());
    EXPECT_TRUE(f.page.waitFor(f.split(0), "hasDetail", false));
}

} // namespace
} // namespace orvane
