/*
 * Runs the shell window in a ShellFixture, acts on it through the shell controller, emitted
 * signals or clicks, and reads the outcome from the item tree, a tab's split, the log or the fake
 * service's request counts. Much of the work finishes on later event-loop turns, so the tests wait
 * for a state and assert that an item was found before using it. Whatever the shell must find at
 * start, such as a demo sign-in, a held notification, a preference or extra providers, is put in
 * place before open(). The offline flag, the start-up mark sink, the push bridge and the
 * preferences are reached through static calls, not through the fixture, so a change there is not
 * confined to one fixture.
 */
#include "core/auth/auth_providers.h"
#include "core/logging/startup_marks.h"
#include "core/media/push_bridge.h"
#include "core/offline/offline_state.h"
#include "core/storage/ui_prefs.h"
#include "features/character_cards/api/character_card_registration.h"
#include "features/photo_annotate/api/photo_annotate_registration.h"
#include "features/reminders/api/reminders_face.h"
#include "features/settings/api/settings_face.h"
#include "features/tasks/api/task_repository.h"
#include "shared/design/motion/ambient_motion.h"
#include "shared/widgets/route/orvane_navigator.h"
#include "shared/widgets/route/orvane_route.h"
#include "shared/widgets/tour/tour_spotlight.h"
#include "shell_fixture.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"
#include "support/run_until.h"

#include <QMutex>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlError>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>

using namespace orvane::shell;

namespace orvane {
namespace {

// The expected number is read from the list provider before the shell opens, so the test follows
// the demo data instead of fixing a count of its own.
TEST(HomeShellPage, TheFirstLogLineCountsTheSpacesAlreadyLoaded)
{
    // Declared before the fixture, so it is capturing when the shell starts and, as locals are
    // destroyed in reverse order, still exists while the fixture is torn down.
    test::LogCapture log;
    test::ShellFixture f;
    test::FakeAccount *me = f.page.signInWithDemo();
    ASSERT_TRUE(me);
    // Held in a local, so the watch lasts to the end of the test and covers the reads below.
    auto watch = f.page.container().watch(orvaneListProvider);
    ASSERT_TRUE(f.page.waitUntil([&] { return f.page.container().read(orvaneListProvider).hasValue(); }));
    const auto count = f.page.container().read(orvaneListProvider).value().items.size();
    // With an empty list the log line would end in 0, which could not tell a loaded list from one
    // that has not arrived.
    ASSERT_GT(count, 0);
    ASSERT_TRUE(f.open());
    EXPECT_TRUE(f.page.waitUntil([&] {
        return log.anyContains(QStringLiteral("主界面已加载 user=测试用户 orvanes=%1").arg(count));
    })) << log.joined().toStdString();
}

// 1024 px is the first wide size and 1023 px the last narrow one, so the single pixel taken off
// later is enough to change the layout.
TEST(HomeShellPage, RailFromTenTwentyFourPixelsBottomBarBelowDetailsSurvive)
{
    test::LogCapture log;
    test::ShellFixture f(QSize(1024, 760));
    ASSERT_TRUE(f.open());
    // Both bars exist in either layout and only their visibility changes, so these two pointers
    // are used again after the resize.
    QQuickItem *rail = f.find(QStringLiteral("v2-nav-rail"));
    QQuickItem *bottom = f.find(QStringLiteral("v2-bottom-nav"));
    ASSERT_TRUE(rail && bottom);
    EXPECT_TRUE(f.shell->wide());
    EXPECT_TRUE(rail->isVisible());
    EXPECT_FALSE(bottom->isVisible());
    EXPECT_TRUE(f.page.waitUntil([&] {
        return log.has(QtInfoMsg, QStringLiteral("主界面已加载 user=测试用户 orvanes="));
    })) << log.joined().toStdString();

    // A detail opened in the wide layout stays when the window narrows.
    f.shell->switchTab(2);
    // The detail lands in the split of tab 2, which records it under the key "task:t5"; that key
    // is compared again after the resize to show that the same detail survived.
    f.shell->openTask(QStringLiteral("t5"), 2);
    ASSERT_TRUE(f.page.waitFor(f.split(2), "hasDetail", true));
    f.page.resize(QSize(1023, 760));
    // The controller's flag is read straight after the resize, while the rail's visibility is
    // waited for.
    EXPECT_FALSE(f.shell->wide());
    EXPECT_TRUE(f.page.waitUntil([&] { return !rail->isVisible(); }));
    EXPECT_FALSE(bottom->isVisible()) << "no bar while the current tab shows a detail";
    EXPECT_EQ(f.shell->currentTab(), 2);
    EXPECT_EQ(f.split(2)->selectedKey(), u"task:t5");

    // Closing the detail brings the floating bar back.
    f.split(2)->navigator()->pop();
    // The bar needs a narrow window and a current tab without a detail: the resize met the first
    // condition and this pop meets the second.
    EXPECT_TRUE(f.page.waitUntil([&] { return bottom->isVisible(); }));
    // The window is 1023 px wide here, so a bar stretched from edge to edge would fail this.
    EXPECT_LE(bottom->width(), 460);

    // Tapping an entry of the bar switches the tab.
    QQuickItem *fourth = f.find(QStringLiteral("bottom-entry-3"));
    // Entry names count from zero like the tabs, so "bottom-entry-3" is the fourth entry and leads
    // to tab 3.
    ASSERT_TRUE(fourth);
    f.page.click(fourth);
    EXPECT_EQ(f.shell->currentTab(), 3);
}

// Two values are kept apart: the width asked for, which lives in the shell and is shared, and
// shownMasterWidth, which a tab derives from it and from its own room.
TEST(HomeShellPage, MasterWidthIsSharedAndClampedByTheTab)
{
    test::ShellFixture f(QSize(1100, 760));
    ASSERT_TRUE(f.open());
    EXPECT_DOUBLE_EQ(f.shell->masterWidth(), 400);
    f.shell->setMasterWidth(500);
    // Tab 0 is the current one; the split of tab 1 already exists and can be measured although its
    // content has not been shown.
    QQuickItem *tab1 = f.find(QStringLiteral("split-tab-1"));
    ASSERT_TRUE(tab1);
    auto shown = [&] { return tab1->property("shownMasterWidth").toDouble(); };
    // 1100 − 88 (the rail) = 1012 px for the tab: the upper bound is 520.
    EXPECT_DOUBLE_EQ(shown(), 500) << "every tab follows the one width";
    f.shell->setMasterWidth(600);
    // The smaller of two limits decides. Here 1012 − 420 would leave 592 for the master, so the
    // fixed bound of 520 wins; at 936 px the 516 left beside the detail is the smaller one.
    EXPECT_DOUBLE_EQ(shown(), 520);
    // 1024 − 88 = 936 px: the detail keeps 420, so the master stops at 516.
    f.page.resize(QSize(1024, 760));
    EXPECT_TRUE(f.page.waitUntil([&] { return shown() == 516; })) << shown();
    EXPECT_DOUBLE_EQ(f.shell->masterWidth(), 600) << "the request stays; only what is shown is clamped";
}

// Each split has a reached flag that turns true on the first showing and stays true after leaving,
// and the content exists only from that moment.
TEST(HomeShellPage, ATabIsBuiltWhenFirstShownAndKeptAfterwards)
{
    test::ShellFixture f(QSize(1100, 760));
    ASSERT_TRUE(f.open());
    auto reached = [&] {
        std::vector<bool> out;
        for (int tab = 0; tab < 4; ++tab)
            out.push_back(f.split(tab)->reached());
        return out;
    };
    EXPECT_EQ(reached(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(f.find(QStringLiteral("blueprints-tab")), nullptr) << "not built before it is shown";

    f.shell->switchTab(1);
    // A QPointer turns null when its item is deleted, so the later comparison would notice content
    // that was thrown away and built anew.
    QPointer<QQuickItem> built = f.find(QStringLiteral("blueprints-tab"));
    ASSERT_TRUE(built);
    f.shell->switchTab(3);
    f.shell->switchTab(0);
    // Going 1, 3, 0 passes over tab 2, which therefore stays unbuilt: only a tab that really
    // becomes current is reached.
    EXPECT_EQ(reached(), (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(f.find(QStringLiteral("blueprints-tab")), built.data()) << "the same content, not built again";
    EXPECT_FALSE(built->isVisible());
    f.shell->switchTab(1);
    EXPECT_TRUE(built->isVisible());
}

// The pages the controller opens come compiled on their first opening and
// keep their wiring: a task's share sheet, a sender's card in a room, a
// space's bots above its management page.
TEST(HomeShellPage, OpenedPagesOpenTheirSheetsAndPages)
{
    test::ShellFixture f(QSize(1100, 760));
    ASSERT_TRUE(f.open());
    // Depth-first search by class name. It compares the beginning only, because the QML engine
    // adds a generated suffix to the class names of QML types. The lambda is a std::function so
    // that it can call itself.
    std::function<QQuickItem *(QQuickItem *, const QByteArray &)> ofType = [&](QQuickItem *item,
                                                                               const QByteArray &type) -> QQuickItem * {
        if (QByteArray(item->metaObject()->className()).startsWith(type))
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = ofType(child, type))
                return found;
        return nullptr;
    };
    auto *windowNavigator = qobject_cast<OrvaneNavigator *>(f.navigator);
    ASSERT_TRUE(windowNavigator);
    // Whichever navigator a sheet sits on.
    auto closeSheets = [&] {
        // Sheets may sit on the window's navigator or on that of a pane, so both kinds are
        // emptied; a tab's split can be without a navigator, hence the null check in the loop.
        windowNavigator->popModals();
        for (int tab = 0; tab < 4; ++tab)
            if (OrvaneNavigator *pane = f.split(tab)->navigator())
                pane->popModals();
    };

    // A task's detail: its share action opens the share sheet, the space's
    // name defaulted.
    f.shell->openTask(QStringLiteral("t1"), 0);
    QQuickItem *detail = nullptr;
    // The page may be found before its controller is set, so the wait asks for both; the next step
    // emits through that controller.
    ASSERT_TRUE(f.page.waitUntil([&] {
        detail = f.find(QStringLiteral("TaskDetailPage"));
        return detail && detail->property("controller").value<QObject *>();
    }));
    // Invoking a signal by name emits it, which stands in for the tap on the share action. The
    // third argument, the space's name, is left empty on purpose: the sheet must then show 岚驿.
    QMetaObject::invokeMethod(detail->property("controller").value<QObject *>(), "shareRequested",
                              Q_ARG(QString, QStringLiteral("t1")), Q_ARG(QString, QStringLiteral("orv_1")),
                              Q_ARG(QString, QString()));
    QQuickItem *share = nullptr;
    // The predicate assigns while it tests, so the variable holds the item as soon as the wait
    // succeeds. The same pattern is used for other items below.
    ASSERT_TRUE(f.page.waitUntil([&] { return (share = f.find(QStringLiteral("share-task-sheet"))) != nullptr; }));
    EXPECT_EQ(share->property("taskId").toString(), u"t1");
    EXPECT_EQ(share->property("orvaneName").toString(), u"岚驿");
    closeSheets();

    // A room: a sender's card over it.
    f.shell->openConversation(QStringLiteral("conv-1"), QString());
    QQuickItem *room = nullptr;
    ASSERT_TRUE(f.page.waitUntil([&] { return (room = f.find(QStringLiteral("ChatPage"))) != nullptr; }));
    QMetaObject::invokeMethod(room, "userCardRequested", Q_ARG(QString, QStringLiteral("u-7")), Q_ARG(bool, false));
    QQuickItem *card = nullptr;
    ASSERT_TRUE(f.page.waitUntil([&] { return (card = f.find(QStringLiteral("user-card-sheet"))) != nullptr; }));
    // The id given to the signal must reach the card unchanged; a mix-up with another member of
    // the room would show here.
    EXPECT_EQ(card->property("userId").toString(), u"u-7");
    closeSheets();

    // A space's management page: its bots above it, in the same pane.
    f.shell->switchTab(3);
    f.shell->openManage(QStringLiteral("orv_1"));
    QQuickItem *manage = nullptr;
    // Looked up by type from the window's root item, unlike the pages above, which are found by
    // name.
    ASSERT_TRUE(f.page.waitUntil(
        [&] { return (manage = ofType(f.page.window().contentItem(), "ShellManagePage")) != nullptr; }));
    QMetaObject::invokeMethod(manage, "botsRequested", Q_ARG(QString, QStringLiteral("海岸队")));
    EXPECT_TRUE(f.page.waitUntil([&] {
        // Asking the navigator of split 3 proves that the bots page was pushed in the same pane
        // and not over the whole window. The route can be null between states, so it is checked
        // before its name is read.
        OrvaneRoute *top = f.split(3)->navigator()->currentRoute();
        return top && top->name() == u"orvane-bots";
    }));
}

TEST(HomeShellPage, SignOutAsksAndOnlyConfirmSignsOut)
{
    test::ShellFixture f(QSize(1100, 760));
    ASSERT_TRUE(f.open());
    // Reads the provider afresh on each call; an empty optional means that nobody is signed in.
    auto userId = [&] { return *f.page.container().read(sessionUserIdProvider); };
    ASSERT_TRUE(userId().has_value());

    // Finds a visible item with the given label that also has a clicked() signal. The signal is
    // what separates a button from a plain text with the same words, such as a heading of the
    // dialog.
    std::function<QQuickItem *(QQuickItem *, const QString &)> buttonIn = [&](QQuickItem *item,
                                                                              const QString &label) -> QQuickItem * {
        if (item->isVisible() && item->property("text").toString() == label &&
            item->metaObject()->indexOfSignal("clicked()") >= 0)
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = buttonIn(child, label))
                return found;
        return nullptr;
    };
    auto findButton = [&](const QString &label) { return buttonIn(f.page.window().contentItem(), label); };

    f.shell->logout();
    QQuickItem *cancel = nullptr;
    ASSERT_TRUE(f.page.waitUntil([&] { return (cancel = findButton(QStringLiteral("取消"))) != nullptr; }));
    f.page.click(cancel);
    // The first dialog has to be gone before logout() is called again, or the next search could
    // find a button of the old one.
    EXPECT_TRUE(f.page.waitUntil([&] { return !findButton(QStringLiteral("取消")); }));
    EXPECT_TRUE(userId().has_value()) << "cancel keeps the session";

    f.shell->logout();
    QQuickItem *confirm = nullptr;
    ASSERT_TRUE(f.page.waitUntil([&] { return (confirm = findButton(QStringLiteral("退出"))) != nullptr; }));
    f.page.click(confirm);
    // Confirming has two effects to wait for: the session's user id empties, and the shell's own
    // signedIn property turns false.
    EXPECT_TRUE(f.page.waitUntil([&] { return !userId().has_value(); }));
    EXPECT_TRUE(f.page.waitFor(f.shell, "signedIn", false));
}

namespace helpers {
// Creates a space and then one task in it. The callers drop the returned task, so completion is
// reported through done, which must stay valid until then. The strings and the repository pointer
// are taken by value because a coroutine keeps its own copies across a suspension, whereas
// references to the caller's temporaries would dangle.
QCoro::Task<> createSpaceWithTask(OrvaneListController *list, std::shared_ptr<TaskRepository> tasks, QString name,
                                  QString title, bool *done)
{
    // The task needs the id of the new space, so the two calls run one after the other. done is
    // set last: true means that both have finished, and if either throws it stays false and the
    // caller's wait runs out.
    OrvaneDetail space = co_await list->create(name, false);
    CreateTaskRequest request;
    request.title = title;
    TaskItemDraft step;
    step.key = QStringLiteral("a1");
    step.content.text = QStringLiteral("数一遍货架");
    request.items.append(step);
    co_await tasks->create(space.id, request);
    *done = true;
}
} // namespace helpers

TEST(HomeShellPage, PickingASpaceShowsItsTasksAndATapOpensTheDetailWithItsFrame)
{
    test::ShellFixture f(QSize(1100, 760));
    ASSERT_TRUE(f.open());
    EXPECT_EQ(f.shell->initial(), u"岚") << "no space yet: the product's initial";
    EXPECT_EQ(f.shell->plazaRows(), nullptr);
    // Leaves tab 0 first, so that the later check of tab 0 proves that selecting the space moved
    // there.
    f.shell->switchTab(3);
    bool created = false;
    helpers::createSpaceWithTask(f.page.container().notifier(orvaneListProvider),
                                 f.page.container().read(taskRepositoryProvider), QStringLiteral("🌊海岸队"),
                                 QStringLiteral("清点库存"), &created);
    // created tells that the service calls have ended; the model of spaces catches up on its own,
    // so both are awaited.
    ASSERT_TRUE(f.page.waitUntil([&] { return created && f.shell->spaces()->count() == 1; }));
    // The row's id is held in the first custom role, Qt::UserRole + 1; the plaza's rows below use
    // the same role for the task id.
    const QString id = f.shell->spaces()->data(f.shell->spaces()->index(0), Qt::UserRole + 1).toString();
    f.shell->selectSpace(id);
    EXPECT_EQ(f.shell->currentTab(), 0) << "entering a space shows the tasks tab";
    EXPECT_TRUE(f.page.waitUntil([&] { return f.shell->currentSpaceName() == u"🌊海岸队"; }));
    // 🌊 is U+1F30A and takes two UTF-16 units, so the initial is two QChars long here, while 岚
    // takes one. Cutting off the first QChar would leave a lone surrogate.
    EXPECT_EQ(f.shell->initial(), u"🌊") << "the whole emoji, not half of it";

    ASSERT_TRUE(f.page.waitUntil([&] { return f.shell->plazaRows() && f.shell->plazaRows()->count() == 1; }));
    const QString taskId = f.shell->plazaRows()->data(f.shell->plazaRows()->index(0), Qt::UserRole + 1).toString();
    QQuickItem *row = nullptr;
    ASSERT_TRUE(f.page.waitUntil([&] { return (row = f.find(QStringLiteral("plaza-task-") + taskId)) != nullptr; }));
    EXPECT_FALSE(row->property("selected").toBool());
    // The core tour may have come up over the window meanwhile.
    if (auto *tour = f.shell->property("tour").value<OrvaneTour *>(); tour && tour->active())
        tour->skip();
    // Renders a frame, so that the row has its final place before the click is aimed at it.
    f.page.grab();
    f.page.click(row);
    ASSERT_TRUE(f.page.waitFor(f.split(0), "hasDetail", true));
    EXPECT_EQ(f.split(0)->selectedKey(), QStringLiteral("task:") + taskId);
    EXPECT_TRUE(f.page.waitFor(row, "selected", true)) << "the open task's row draws its frame";
    f.page.click(row);
    // Depth 2 is the tab's root route plus the detail. A second push for the same task would make
    // it 3.
    EXPECT_EQ(f.split(0)->navigator()->depth(), 2) << "the same task twice opens once";
}

// The start-up mark of the plaza: taken once, at the first frame after the
// plaza has tasks to show, never for a plaza without any.
TEST(HomeShellPage, ThePlazaMarkComesWithTheFirstFrameThatHasItsTasks)
{
    QMutex lock; // the mark is taken on the thread that swaps the frame
    QStringList marks;
    // The sink refers to the local list and mutex, so it must be removed before they are
    // destroyed; the Reset guard below does that.
    StartupMarks::setSinkForTesting([&](const char *name) {
        QMutexLocker locked(&lock);
        marks << QString::fromLatin1(name);
    });
    // Returns a copy made under the lock, so the comparisons below work on a list that the
    // rendering thread cannot change meanwhile.
    const auto taken = [&] {
        QMutexLocker locked(&lock);
        return marks;
    };
    // A failed ASSERT returns from the test at once, and the destructor clears the sink on that
    // path too. Its place matters: the fixture, declared later, is destroyed first, then the sink
    // is removed, and only then do the list and the mutex go.
    struct Reset {
        ~Reset() { StartupMarks::setSinkForTesting({}); }
    } reset;

    test::ShellFixture f(QSize(1100, 760));
    ASSERT_TRUE(f.open());
    f.page.grab();
    // The predicate is never true, so this simply lets 200 ms pass; an absence can only be checked
    // after giving the mark time to appear.
    f.page.waitUntil([] { return false; }, 200);
    EXPECT_EQ(taken(), QStringList()) << "no space, no tasks: no mark";

    bool created = false;
    helpers::createSpaceWithTask(f.page.container().notifier(orvaneListProvider),
                                 f.page.container().read(taskRepositoryProvider), QStringLiteral("海岸队"),
                                 QStringLiteral("清点库存"), &created);
    ASSERT_TRUE(f.page.waitUntil([&] { return created && f.shell->spaces()->count() == 1; }));
    f.shell->selectSpace(f.shell->spaces()->data(f.shell->spaces()->index(0), Qt::UserRole + 1).toString());
    ASSERT_TRUE(f.page.waitUntil([&] { return f.shell->plazaRows() && f.shell->plazaRows()->count() == 1; }));
    // The mark depends on a rendered frame, not on the model alone, so one is asked for once the
    // row is there.
    f.page.grab();
    ASSERT_TRUE(f.page.waitUntil([&] { return !taken().isEmpty(); }));
    // A second frame with the same tasks must add nothing, which is why the final comparison is
    // with a list of exactly one entry.
    f.page.grab();
    f.page.waitUntil([] { return false; }, 200);
    EXPECT_EQ(taken(), QStringList{QStringLiteral("plaza-tasks")});
}

// Publishing from the tasks pane while a task's detail is open there puts
// the create page in the detail's place: the detail, its gate path and its
// item cards go without a single QML warning.
TEST(HomeShellPage, LeavingATaskDetailForTheCreatePageWarnsNothing)
{
    test::ShellFixture f(QSize(1100, 760));
    test::FakeAccount *me = f.page.signInWithDemo();
    ASSERT_TRUE(me);
    ASSERT_TRUE(f.open());
    QStringList warnings;
    // Connected after open(), so what the engine reported while the shell was starting is not
    // collected.
    QObject::connect(&f.page.engine(), &QQmlEngine::warnings, [&warnings](const QList<QQmlError> &errors) {
        for (const QQmlError &e : errors)
            warnings << e.toString();
    });
    ASSERT_TRUE(f.page.waitUntil([&] { return f.shell->spaces() && f.shell->spaces()->count() > 0; }));
    f.shell->selectSpace(f.page.firstSpaceId(*me));
    if (auto *tour = f.shell->property("tour").value<OrvaneTour *>(); tour && tour->active())
        tour->skip();
    // The id is looked up by title in the fake service's store, so the test depends on the demo
    // data having that title and not on how ids are made. The ASSERT after the loop catches a
    // missing title.
    QString taskId;
    for (const test::FakeTask &t : f.page.service().store().tasks())
        if (t.title == QStringLiteral("新版官网上线"))
            taskId = t.id;
    ASSERT_FALSE(taskId.isEmpty());
    QQuickItem *row = nullptr;
    ASSERT_TRUE(f.page.waitUntil([&] { return (row = f.find(QStringLiteral("plaza-task-") + taskId)) != nullptr; }));
    f.page.click(row);
    ASSERT_TRUE(f.page.waitFor(f.split(0), "hasDetail", true));
    ASSERT_TRUE(f.page.waitOnScreen(QStringLiteral("detail-gate-path")));
    // Whether an item card's content is on screen, through the visual tree.
    const std::function<bool(QQuickItem *)> showsCard = [&showsCard](QQuickItem *item) {
        // A hidden item ends the search of its branch, so cards on a page that is not shown do not
        // count.
        if (!item->isVisible())
            return false;
        if (item->objectName().startsWith(QStringLiteral("item-content-")))
            return true;
        for (QQuickItem *child : item->childItems())
            if (showsCard(child))
                return true;
        return false;
    };
    // Each poll renders a frame before it looks, so that cards which need a layout pass to appear
    // get one.
    ASSERT_TRUE(f.page.waitUntil([&] {
        f.page.grab();
        return showsCard(f.page.window().contentItem());
    })) << "the detail shows its item cards";
    // Discards what opening the detail may have reported; from here on only the change to the
    // create page counts.
    warnings.clear();

    f.shell->publishTask();
    ASSERT_TRUE(f.page.waitOnScreen(QStringLiteral("create-task-title")));
    // The detail's items are deleted a turn later; their bindings have had their chance by then.
    f.page.waitUntil(
        [&] {
            f.page.grab();
            return false;
        },
        400);
    // The missing gate path shows that the create page took the detail's place; without this the
    // silence about warnings could just mean that the detail was still there.
    EXPECT_FALSE(f.page.findOnScreen(QStringLiteral("detail-gate-path")));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.size() << " warnings, the first: " << warnings.value(0).toStdString();
}

// The same management page is opened in two ways. In the pane itself, closing it reloads the list
// and the space; over the all-spaces page, closing it reloads nothing.
TEST(HomeShellPage, ManagingASpaceOpensItsManagementPageInTheMyPane)
{
    test::ShellFixture f(QSize(1100, 760));
    ASSERT_TRUE(f.open());
    f.shell->switchTab(3);
    bool created = false;
    helpers::createSpaceWithTask(f.page.container().notifier(orvaneListProvider),
                                 f.page.container().read(taskRepositoryProvider), QStringLiteral("晨间班"),
                                 QStringLiteral("开店"), &created);
    ASSERT_TRUE(f.page.waitUntil([&] { return created && f.shell->spaces()->count() == 1; }));
    const QString id = f.shell->spaces()->data(f.shell->spaces()->index(0), Qt::UserRole + 1).toString();
    QQuickItem *manage = nullptr;
    // An item exists before it is laid out, and a click on one of zero width would miss, so
    // visibility and size are awaited as well.
    ASSERT_TRUE(f.page.waitUntil([&] {
        manage = f.find(QStringLiteral("manage-") + id);
        return manage && manage->isVisible() && manage->width() > 0;
    }));
    f.page.grab(); // laid out before the tap
    f.page.click(manage);
    ASSERT_TRUE(f.page.waitFor(f.split(3), "hasDetail", true))
        << "the row's own button takes the tap, not the row (tab " << f.shell->currentTab() << ")";
    EXPECT_EQ(f.split(3)->selectedKey(), QStringLiteral("orvane:") + id);
    ASSERT_TRUE(f.split(3)->navigator()->currentRoute());
    EXPECT_EQ(f.split(3)->navigator()->currentRoute()->name(), u"orvane-manage");
    EXPECT_EQ(f.shell->currentTab(), 3) << "managing stays in 我的";

    // Closing it reloads the list and that space.
    const auto gets = [&](const QString &path) { return f.page.service().requestCount(path, "GET"); };
    const QString detailPath = QStringLiteral("/orvanes/") + id;
    // The shell has fetched these before, so the counts are taken just before the pop and compared
    // as "more than before" instead of with a fixed number.
    const int listBefore = gets(QStringLiteral("/orvanes"));
    const int detailBefore = gets(detailPath);
    f.split(3)->navigator()->pop();
    ASSERT_TRUE(f.page.waitFor(f.split(3), "hasDetail", false));
    EXPECT_TRUE(f.page.waitUntil([&] { return gets(QStringLiteral("/orvanes")) > listBefore; }));
    EXPECT_TRUE(f.page.waitUntil([&] { return gets(detailPath) > detailBefore; }));

    // From the all-spaces page the management page goes over it, and nothing reloads when it ends.
    QQuickItem *list = f.find(QStringLiteral("OrvaneListPage"));
    ASSERT_TRUE(list);
    QMetaObject::invokeMethod(list, "openAllOrvanes");
    ASSERT_TRUE(f.page.waitFor(f.split(3), "hasDetail", true));
    QQuickItem *all = nullptr;
    ASSERT_TRUE(f.page.waitUntil([&] { return (all = f.find(QStringLiteral("AllOrvanesPage"))) != nullptr; }));
    auto *controller = all->property("controller").value<orvanes::OrvaneListPageController *>();
    ASSERT_TRUE(controller);
    controller->requestManageOver(id); // the all-spaces row's manage button
    // Three routes: the tab's root, the all-spaces page and the management page on top. The
    // selection key still names the all-spaces page, because the pushed page does not replace what
    // the pane has selected.
    ASSERT_TRUE(f.page.waitUntil([&] { return f.split(3)->routeCount() == 3; }));
    EXPECT_EQ(f.split(3)->navigator()->currentRoute()->name(), u"orvane-manage");
    EXPECT_EQ(f.split(3)->selectedKey(), u"all-orvanes") << "pushed over, not in place of the pane";
    // Lets requests caused by opening the page arrive first, so that they are part of the baseline
    // and are not taken for a reload.
    test::runFor(100);
    const int listAfterOpen = gets(QStringLiteral("/orvanes"));
    f.split(3)->navigator()->pop();
    ASSERT_TRUE(f.page.waitUntil([&] { return f.split(3)->routeCount() == 2; }));
    // Gives an unwanted reload time to reach the service before the count is compared.
    test::runFor(200);
    EXPECT_EQ(gets(QStringLiteral("/orvanes")), listAfterOpen);
}

// While offline the confirm button sends nothing and leaves the dialog open; once the connection
// is back, the same button sends the request.
TEST(HomeShellPage, TheDeleteConfirmationOfTheManagementPageWaitsForTheConnection)
{
    test::ShellFixture f(QSize(1100, 760));
    test::FakeAccount *me = f.page.signInWithDemo();
    ASSERT_TRUE(me);
    const QString id = f.page.firstSpaceId(*me);
    ASSERT_TRUE(f.open());
    f.shell->switchTab(3);
    f.shell->openManage(id);
    QQuickItem *trigger = nullptr;
    ASSERT_TRUE(f.page.waitUntil([&] {
        trigger = f.find(QStringLiteral("orvane-delete-trigger"));
        return trigger && trigger->isVisible() && trigger->width() > 0;
    }));
    test::runFor(600);
    // Unlike the search in the sign-out test, this one does not descend into hidden items and
    // accepts null. A null result means that no confirm button is on screen, so it also tells
    // whether the dialog is still open.
    std::function<QQuickItem *(QQuickItem *)> confirmIn = [&](QQuickItem *item) -> QQuickItem * {
        if (!item || !item->isVisible())
            return nullptr;
        if (item->property("text").toString() == QStringLiteral("删除岚驿") &&
            item->metaObject()->indexOfSignal("clicked()") >= 0)
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = confirmIn(child))
                return found;
        return nullptr;
    };
    const QString path = QStringLiteral("/orvanes/") + id;

    // Set only after the management page has loaded, so that the page itself is complete and just
    // the deletion meets the missing connection.
    OfflineState::markOffline();
    f.page.grab();
    f.page.click(trigger);
    QQuickItem *confirm = nullptr;
    ASSERT_TRUE(f.page.waitUntil([&] { return (confirm = confirmIn(f.page.window().contentItem())) != nullptr; }));
    test::runFor(300);
    f.page.click(confirm);
    test::runFor(200);
    EXPECT_TRUE(confirmIn(f.page.window().contentItem())) << "offline: the dialog stays open";
    EXPECT_EQ(f.page.service().requestCount(path, "DELETE"), 0);

    OfflineState::markOnline();
    f.page.grab();
    // The dialog was never closed, so the item found earlier is still the one to click.
    f.page.click(confirm);
    EXPECT_TRUE(f.page.waitUntil([&] { return f.page.service().requestCount(path, "DELETE") == 1; }));
}

TEST(HomeShellPage, SpaceNotificationsPushTheirPagesAndTheLaunchNotificationIsRouted)
{
    test::ShellFixture f(QSize(1100, 760));
    test::FakeAccount *me = f.page.signInWithDemo();
    ASSERT_TRUE(me);
    const QString id = f.page.firstSpaceId(*me);
    ASSERT_FALSE(id.isEmpty());
    // The app was launched by a join-request notification.
    PushBridge::instance().holdInitialOpen({{"type", "ORVANE_JOIN_REQUESTED"}, {"orvaneId", id}});
    // The held notification must be in place before this call, because the shell takes it up while
    // starting.
    ASSERT_TRUE(f.open());
    ASSERT_TRUE(f.page.waitFor(f.split(0), "hasDetail", true));
    ASSERT_TRUE(f.split(0)->navigator()->currentRoute());
    EXPECT_EQ(f.split(0)->navigator()->currentRoute()->name(), u"orvane-join-requests");
    EXPECT_EQ(f.shell->currentTab(), 0) << "in the tab where the user is";

    // A storage warning opens the management page where the user is.
    f.shell->switchTab(2);
    f.shell->openFromPush({{"type", "ORVANE_STORAGE_WARNING"}, {"orvaneId", id}});
    ASSERT_TRUE(f.page.waitFor(f.split(2), "hasDetail", true));
    EXPECT_EQ(f.split(2)->navigator()->currentRoute()->name(), u"orvane-manage");

    // Without a space id they route on (here: the notifications segment).
    f.shell->openFromPush({{"type", "ORVANE_STORAGE_WARNING"}});
    // Tab 2 was current already, so the changed segment is the real evidence that the message was
    // routed on.
    EXPECT_EQ(f.shell->messagesSegment(), 1);
    EXPECT_EQ(f.shell->currentTab(), 2);
}

// The shell starts the reminder sync, and a click on a reminder's desktop
// notification opens its conversation at the message.
TEST(HomeShellPage, StartsTheReminderSyncAndRoutesAClickedReminder)
{
    test::ShellFixture f(QSize(1100, 760));
    ASSERT_TRUE(f.open());
    // At least one, not exactly one: the test only needs the list to be fetched and does not limit
    // how often.
    EXPECT_TRUE(f.page.waitUntil([&] {
        return f.page.service().requestCount(QStringLiteral("/reminders"), "GET") >= 1;
    })) << "the scheduled view is listed at start";
    ASSERT_EQ(f.shell->currentTab(), 0);
    // Emits the signal that a click on a desktop notification leads to. The JSON payload carries
    // the type and the conversation and message ids, which decide where the click goes.
    emit f.page.localNotifications().responded(
        7, QStringLiteral(R"({"type":"REMINDER_DUE","reminderId":"r1","conversationId":"c1","messageId":"m1"})"));
    // Read without a wait, so the tab has to change during the emit itself; only the detail may
    // come later.
    EXPECT_EQ(f.shell->currentTab(), 2);
    ASSERT_TRUE(f.page.waitFor(f.split(2), "hasDetail", true));
    EXPECT_EQ(f.split(2)->navigator()->currentRoute()->name(), u"chat");
}

// A reminder page hands over the message a reminder was made from: the
// messages tab opens its room at that message.
TEST(HomeShellPage, OpensTheRoomOfAReminderSourceMessage)
{
    test::ShellFixture f(QSize(1100, 760));
    ASSERT_TRUE(f.open());
    ASSERT_EQ(f.shell->currentTab(), 0);
    const auto navigation = f.page.container().read(reminders::reminderNavigationProvider);
    // The call that must be ignored comes first, while tab 0 is still current, so a wrong reaction
    // would show as a changed tab.
    navigation->openSourceMessage(QStringLiteral("c1"), QString());
    EXPECT_EQ(f.shell->currentTab(), 0) << "nothing without a message id";
    navigation->openSourceMessage(QStringLiteral("c1"), QStringLiteral("m1"));
    EXPECT_EQ(f.shell->currentTab(), 2);
    ASSERT_TRUE(f.page.waitFor(f.split(2), "hasDetail", true));
    EXPECT_EQ(f.split(2)->navigator()->currentRoute()->name(), u"chat");
}

TEST(HomeShellPage, MessagesBadgeSumsItsSourcesAndAbsentOnesCountZero)
{
    test::ShellFixture f(QSize(1100, 760));
    ASSERT_TRUE(f.open());
    ListModelBase *tabs = f.shell->tabs();
    // The badge is read from the tab model through the fourth custom role, so the test covers the
    // row's value as well as the controller's sum.
    auto badgeOf = [&](int row) { return tabs->data(tabs->index(row), Qt::UserRole + 4).toInt(); };
    EXPECT_EQ(f.shell->messagesBadge(), 0) << "no source has a value yet";
    f.shell->setUnreadNotifications(3);
    // Both numbers of the chat count: 3 notifications + 2 + 1 = 6.
    f.shell->setChatUnread(2, 1);
    EXPECT_EQ(f.shell->messagesBadge(), 6);
    EXPECT_EQ(badgeOf(2), 6) << "the 信笺 row of both bars";
    EXPECT_EQ(badgeOf(0), 0);
    // An empty optional takes a source out of the sum and leaves the others alone: without the
    // chat, the 3 notifications remain.
    f.shell->setChatUnread(std::nullopt, std::nullopt);
    EXPECT_EQ(f.shell->messagesBadge(), 3);
    f.shell->setUnreadNotifications(std::nullopt);
    EXPECT_EQ(badgeOf(2), 0);
}

// Dragging stores an already limited width in the shell, unlike setMasterWidth(), which keeps a
// request of 600 and limits only what is shown.
TEST(HomeShellPage, DraggingTheDividerStopsAtTheLimits)
{
    test::ShellFixture f(QSize(1100, 760));
    ASSERT_TRUE(f.open());
    // The search starts inside tab 0's split, so that it finds the divider of the tab on screen
    // and not that of another split.
    QQuickItem *divider =
        test::ShellFixture::findIn(f.find(QStringLiteral("split-tab-0")), QStringLiteral("split-divider"));
    ASSERT_TRUE(divider);
    // The grip point is worked out anew for each drag, because the divider has moved since the
    // last one. The pointer then travels in ten steps, for dx = 60 by 6 px each, as a real drag
    // would.
    auto drag = [&](int dx) {
        const QPoint start = divider->mapToScene(QPointF(divider->width() / 2, 300)).toPoint();
        QTest::mousePress(&f.page.window(), Qt::LeftButton, Qt::NoModifier, start);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(&f.page.window(), start + QPoint(dx * step / 10, 0), 5);
        QTest::mouseRelease(&f.page.window(), Qt::LeftButton, Qt::NoModifier, start + QPoint(dx, 0), 5);
        QCoreApplication::processEvents();
    };
    drag(60);
    // 400 at the start plus 60 makes 460, with 12 px allowed either way.
    EXPECT_NEAR(f.shell->masterWidth(), 460, 12) << "the master follows the pointer";
    drag(400);
    // About 460 + 400 would be 860, so the upper bound takes over.
    EXPECT_DOUBLE_EQ(f.shell->masterWidth(), 520) << "never beyond the upper bound";
    drag(-600);
    // From 520, going 600 to the left would end at −80, so the lower bound of 320 holds.
    EXPECT_DOUBLE_EQ(f.shell->masterWidth(), 320) << "never below 320";
}

TEST(HomeShellPage, CoreTourStartsOnTheTasksTabAfterItsWaitWithoutTheSchedulesStep)
{
    test::ShellFixture f(QSize(1100, 760));
    ASSERT_TRUE(f.open());
    auto *tour = f.shell->property("tour").value<OrvaneTour *>();
    ASSERT_TRUE(tour);
    // From here on the tour's wait passes only when the test advances the clock, which makes the
    // exact millisecond testable.
    test::ManualClock clock;

    // Moving to another tab within the wait: no tour this time.
    f.shell->firstFrameShown();
    // Leaving the tasks tab during the wait calls the tour off, so the full delay that follows
    // must not start it.
    f.shell->switchTab(1);
    clock.advance(HomeShellController::tourDelayMs);
    EXPECT_FALSE(tour->active());

    f.shell->switchTab(0);
    f.shell->firstFrameShown();
    // One millisecond short of the delay: 1199 ms must not start the tour, and the single
    // millisecond added next must.
    clock.advance(HomeShellController::tourDelayMs - 1);
    EXPECT_FALSE(tour->active()) << "not before 1200 ms";
    clock.advance(1);
    // Placed after the timing checks, so that those still run where animations are disabled.
    if (!AmbientMotion::enabled())
        GTEST_SKIP() << "the tour shows only while animations are allowed";
    ASSERT_TRUE(tour->active());
    // No current space and no plaza buttons yet: the mounted targets only.
    EXPECT_EQ(tour->count(), 5);
    EXPECT_EQ(tour->title(), u"任务列表");
    auto spotlights = [&] {
        // Each item adds the result of a comparison, 1 for a spotlight and 0 for anything else,
        // over the whole tree below the window's root.
        int n = 0;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            n += qobject_cast<TourSpotlight *>(item) != nullptr;
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(f.page.window().contentItem());
        return n;
    };
    EXPECT_EQ(spotlights(), 1);
    tour->skip();
    // Skipping counts as having seen the tour: the record is written although no step was gone
    // through.
    EXPECT_TRUE(TourRecord::contains(OrvaneTour::coreTourId)) << "shown once per installation";
    // The dimmed window is a picture as large as the window: it goes with the tour.
    EXPECT_TRUE(f.page.waitUntil([&] { return spotlights() == 0; }));
}

// After the first frame of a first launch the permission guide comes first;
// the tour's wait starts only once it has closed.
TEST(HomeShellPage, TheSetupGuideComesBeforeTheCoreTour)
{
    test::ShellFixture f(QSize(1100, 760));
    // Written before open(), so that the shell finds the guide unseen; the write is asynchronous
    // and is run to its end here.
    test::runUntil(UiPrefs::writeMacOsSetupGuideSeen(false));
    ASSERT_TRUE(f.open());
    auto *tour = f.shell->property("tour").value<OrvaneTour *>();
    ASSERT_TRUE(tour);
    // No native side here: the preference decides.
    f.shell->firstFrameShown();
    ASSERT_TRUE(f.page.waitOnScreen(QStringLiteral("macos-setup-start")));
    // The preference is already set while the guide is still on screen, so it does not depend on
    // the guide being finished.
    EXPECT_TRUE(UiPrefs::readMacOsSetupGuideSeen());
    // Position 1.0 is the end of the entering transition. It has to be reached before the manual
    // clock is created, since afterwards the route moves only when that clock is advanced.
    ASSERT_TRUE(f.page.waitUntil([&] {
        auto *route = f.navigator->property("currentRoute").value<QObject *>();
        return route && route->property("position").toDouble() == 1.0;
    })) << "the guide has come in";
    test::ManualClock clock;
    // 3 × 1200 = 3600 ms, far beyond the wait, so a wait already running behind the guide would
    // have started the tour.
    clock.advance(HomeShellController::tourDelayMs * 3);
    EXPECT_FALSE(tour->active()) << "not while the guide is on screen";

    QQuickItem *guidePage = f.find(QStringLiteral("MacOsSetupGuidePage"));
    ASSERT_TRUE(guidePage);
    QQuickItem *back = test::ShellFixture::findIn(guidePage, QStringLiteral("v2-bottom-back-btn"));
    ASSERT_TRUE(back) << guidePage->isVisible() << " " << f.navigator->property("depth").toInt();
    f.page.click(back);
    // The guide's route leaves on the clock; the shell hears of it on the next turn.
    for (int step = 0; step < 40 && f.navigator->property("depth").toInt() > 1; ++step) {
        // Up to 40 rounds of 50 ms allow 2000 ms for the leaving transition. The loop ends as soon
        // as the guide is off the stack, so no further clock time is taken from the tour's wait,
        // which is measured exactly below.
        clock.advance(50);
        test::runFor(20);
    }
    ASSERT_EQ(f.navigator->property("depth").toInt(), 1);
    test::runFor(20);
    clock.advance(HomeShellController::tourDelayMs - 1);
    EXPECT_FALSE(tour->active()) << "the wait starts when the guide has closed";
    clock.advance(1);
    if (!AmbientMotion::enabled())
        GTEST_SKIP() << "the tour shows only while animations are allowed";
    EXPECT_TRUE(tour->active());
    tour->skip();
}

// 角色卡库 and 相册标注 in the tools deck open their pages in the tab's
// detail, under their own selection keys, in place of placeholders.
TEST(HomeShellPage, TheToolsDecksEntriesOpenTheirPages)
{
    // Each case gives the key of an entry in the deck, the selection key expected in the pane, the
    // name of the page, and an item inside that page which shows that real content was built.
    struct Case {
        const char *tool, *key, *page, *content;
    } const cases[] = {
        {"blueprint-character-cards", "character-cards", "CharacterCardsPage", "create-character-card-button"},
        {"blueprint-photo-annotate", "photo-annotate", "PhotoAnnotateHubPage", "photo-hub-folder-chip"},
    };
    for (const Case &c : cases) {
        // Adds the entry's key to a failure message, since both cases run through the same lines.
        SCOPED_TRACE(c.tool);
        test::ShellFixture f(QSize(1100, 760));
        // Both features' providers are registered before open(), so the pages can find them when
        // they are built.
        charactercards::registerCharacterCardProviders(f.page.container().registry());
        photoannotate::registerPhotoAnnotateProviders(f.page.container().registry());
        ASSERT_TRUE(f.open());
        f.shell->switchTab(1);
        QQuickItem *tool = nullptr;
        ASSERT_TRUE(f.page.waitUntil([&] {
            // An item without a toolKey property yields an empty string and so never matches; the
            // search simply goes on into its children.
            std::function<QQuickItem *(QQuickItem *)> byKey = [&](QQuickItem *item) -> QQuickItem * {
                if (item->property("toolKey").toString() == QString::fromLatin1(c.tool))
                    return item;
                for (QQuickItem *child : item->childItems())
                    if (QQuickItem *found = byKey(child))
                        return found;
                return nullptr;
            };
            tool = byKey(f.page.window().contentItem());
            return tool != nullptr;
        }));
        // Emits the entry's own signal instead of clicking, so the result does not depend on where
        // the entry lies or whether it is scrolled into view.
        QMetaObject::invokeMethod(tool, "activated");
        ASSERT_TRUE(f.page.waitFor(f.split(1), "hasDetail", true));
        EXPECT_EQ(f.split(1)->selectedKey(), QString::fromLatin1(c.key));
        EXPECT_TRUE(f.page.waitUntil([&] { return f.find(QString::fromLatin1(c.page)) != nullptr; }));
        EXPECT_TRUE(f.page.waitUntil([&] { return f.find(QString::fromLatin1(c.content)) != nullptr; }));
    }
}

} // namespace
} // namespace orvane
