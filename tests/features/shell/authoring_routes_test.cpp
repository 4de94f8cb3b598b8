// The authoring pages as the shell opens them against the fake service's
// demo space: the plaza's 周期任务 in the tasks pane and the create page in
// schedule mode over it (the list loads again when that page closes), and
// the blueprint library's, detail's and favourites' publish, create and edit
// requests in the blueprints pane.
#include "features/blueprints/application/detail/blueprint_detail_page_controller.h"
#include "features/blueprints/application/editor/blueprint_editor_controller.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/tasks/application/create/create_task_controller.h"
#include "shell_fixture.h"
#include "support/run_until.h"

#include <gtest/gtest.h>

using namespace orvane::shell;

namespace orvane {
namespace {

using test::FakeAccount;
using test::FakeBlueprint;
using test::FakeSchedule;
using test::FakeSpace;

// Opens the shell in the demo space and offers the lookups shared by the tests below.
// `openInDemoSpace` must succeed first, as `spaceId` and `spaceName` are empty until then and
// nearly every request carries the id.
struct AuthoringShell : test::ShellFixture {
    // Signed in with the demo space as the current one.
    bool openInDemoSpace()
    {
        if (!open())
            return false;
        FakeAccount *me = seedDemo();
        if (!me)
            return false;
        FakeSpace *space = page.service().store().spacesOf(me->id).first();
        // Copied out as strings, so the tests do not depend on the store's space object later.
        spaceId = space->id;
        spaceName = space->name;
        return makeCurrent(spaceId);
    }
    // The route name of the page on top of a tab's pane.
    QString topName(int tab)
    {
        // An empty pane has no current route and gives an empty name, which no wait below matches.
        OrvaneRoute *route = split(tab)->navigator()->currentRoute();
        return route ? route->name() : QString();
    }
    bool waitForTop(int tab, const QString &name)
    {
        // The route's name alone is not enough: the callers use `top(tab)` right after this
        // returns, so the page item has to exist too.
        return page.waitUntil([&] { return topName(tab) == name && top(tab); });
    }
    // The first blueprint of the demo space; those of other spaces are passed over. Returns an
    // empty string when there is none, and each caller checks for that before using the id.
    QString firstBlueprint()
    {
        for (const FakeBlueprint &b : page.service().store().blueprints()) {
            if (b.orvaneId == spaceId)
                return b.id;
        }
        return {};
    }

    QString spaceId;
    QString spaceName;
};

template <typename T> T *controllerOf(QQuickItem *page)
{
    // Null for a missing page, and also when the property is absent or holds another type, so each
    // caller asserts the result before using it.
    return page ? qvariant_cast<T *>(page->property("controller")) : nullptr;
}

TEST(AuthoringRoutes, SchedulesOpenInTheTasksPaneAndReloadAfterTheirEditorCloses)
{
    AuthoringShell f;
    ASSERT_TRUE(f.openInDemoSpace());
    QQuickItem *plaza = f.find(QStringLiteral("TaskPlazaPage"));
    ASSERT_TRUE(plaza);
    // Pages are driven by calling their methods and signals by name. The result is not checked
    // here; a call that does not get through shows up as a timeout in the wait that follows.
    QMetaObject::invokeMethod(plaza, "openSchedules", Q_ARG(QString, f.spaceId));
    ASSERT_TRUE(f.waitForTop(0, QStringLiteral("orvane-schedules")));
    EXPECT_EQ(f.split(0)->selectedKey(), u"schedules");
    QQuickItem *list = f.top(0);
    EXPECT_EQ(list->objectName(), u"ScheduleListPage");
    EXPECT_EQ(list->property("orvaneId").toString(), f.spaceId);
    EXPECT_EQ(list->property("orvaneName").toString(), f.spaceName);
    const QString listPath = QStringLiteral("/orvanes/%1/schedules").arg(f.spaceId);
    ASSERT_TRUE(f.page.service().waitForRequests(1, 5000, listPath, "GET"));
    // Gives the first load a moment to settle after its request was seen, so the reload counted
    // further down is not mixed up with it.
    test::runFor(50);

    struct Case {
        const char *route;
        QString scheduleId;
        QString blueprintId;
    };
    // Needs a schedule of this space that has a blueprint, because the edit request passes both
    // ids. The loop does not stop early, so the last match is kept.
    const FakeSchedule *existing = nullptr;
    for (const FakeSchedule &s : f.page.service().store().schedules()) {
        if (s.orvaneId == f.spaceId && s.blueprintId)
            existing = &s;
    }
    ASSERT_TRUE(existing);
    // The ids are copied here, after the assertion that a schedule was found. An empty
    // `scheduleId` stands for create mode and also picks which signal is sent below.
    const std::vector<Case> cases{{"schedule-create", {}, {}}, {"schedule-edit", existing->id, *existing->blueprintId}};
    for (const Case &k : cases) {
        // Measured in each round, so the check is about one page being added and not about a fixed
        // depth.
        const int depth = f.split(0)->navigator()->depth();
        if (k.scheduleId.isEmpty())
            QMetaObject::invokeMethod(list, "createScheduleRequested", Q_ARG(QString, f.spaceId));
        else
            QMetaObject::invokeMethod(list, "editScheduleRequested", Q_ARG(QString, f.spaceId),
                                      Q_ARG(QString, k.scheduleId), Q_ARG(QString, k.blueprintId));
        ASSERT_TRUE(f.waitForTop(0, QString::fromLatin1(k.route))) << k.route;
        EXPECT_EQ(f.split(0)->navigator()->depth(), depth + 1) << k.route << ": pushed over the list";
        EXPECT_EQ(f.split(0)->selectedKey(), u"schedules") << k.route;
        QQuickItem *editor = f.top(0);
        EXPECT_EQ(editor->objectName(), u"CreateTaskPage") << k.route;
        EXPECT_EQ(editor->property("orvaneId").toString(), f.spaceId) << k.route;
        EXPECT_EQ(editor->property("orvaneName").toString(), f.spaceName) << k.route;
        EXPECT_EQ(editor->property("scheduleId").toString(), k.scheduleId) << k.route;
        EXPECT_EQ(editor->property("blueprintId").toString(), k.blueprintId) << k.route;
        auto *create = controllerOf<CreateTaskController>(editor);
        ASSERT_TRUE(create) << k.route;
        // Recurring is expected in both cases. Waiting for `scheduleLoading` to end matters for
        // the edit case, which has an existing schedule to fetch before the editor is ready.
        EXPECT_TRUE(f.page.waitUntil([&] { return create->recurring() && !create->scheduleLoading(); })) << k.route;
        EXPECT_EQ(create->editingSchedule(), !k.scheduleId.isEmpty()) << k.route;

        // Leaving the editor (nothing saved) loads the list again.
        const int loads = f.page.service().requestCount(listPath, "GET");
        f.split(0)->navigator()->pop();
        ASSERT_TRUE(f.waitForTop(0, QStringLiteral("orvane-schedules"))) << k.route;
        // The number of requests was taken before the pop, so a reload that starts at once still
        // counts. Having had, say, 2 loads, the service must see a third.
        EXPECT_TRUE(f.page.service().waitForRequests(loads + 1, 5000, listPath, "GET")) << k.route;
    }
    EXPECT_TRUE(f.page.errorToasts.isEmpty()) << f.page.errorToasts.join("; ").toStdString();
}

TEST(AuthoringRoutes, TheLibraryPublishesCreatesAndEditsInTheBlueprintsPane)
{
    AuthoringShell f;
    ASSERT_TRUE(f.openInDemoSpace());
    // Tab 1 holds the blueprints pane; the schedules above were in tab 0.
    f.shell->switchTab(1);
    const QString id = f.firstBlueprint();
    ASSERT_FALSE(id.isEmpty());
    QQuickItem *library = f.find(QStringLiteral("BlueprintLibraryPage"));
    ASSERT_TRUE(library);

    // 发布任务: the create page from the blueprint, under the card's key.
    QMetaObject::invokeMethod(library, "useBlueprintRequested", Q_ARG(QString, f.spaceId), Q_ARG(QString, id));
    ASSERT_TRUE(f.waitForTop(1, QStringLiteral("create-task-from-blueprint")));
    // The selection is the card's own key, "blueprint:" followed by the id, so the card stays
    // selected while its create page is open.
    EXPECT_EQ(f.split(1)->selectedKey(), QStringLiteral("blueprint:") + id);
    auto *create = controllerOf<CreateTaskController>(f.top(1));
    ASSERT_TRUE(create);
    // The page opens before its blueprint has loaded, so the title can be compared with the stored
    // one only after this wait. Error toasts are printed to explain a timeout.
    ASSERT_TRUE(f.page.waitUntil([&] { return create->hasBlueprint(); }))
        << f.page.errorToasts.join("; ").toStdString();
    EXPECT_EQ(create->blueprintValue(), f.page.service().store().blueprint(id)->title);
    EXPECT_EQ(f.top(1)->property("orvaneName").toString(), f.spaceName);

    // 新建蓝图 and 编辑: the editor, for a new blueprint or this one.
    struct Case {
        const char *signal;
        const char *route;
        QString key;
        QString blueprintId;
    };
    // Creating has a key of its own, while editing uses the same "blueprint:" key as the
    // blueprint's card. The empty id in the first row makes the loop send the signal with the
    // space alone.
    const std::vector<Case> cases{{"createBlueprintRequested", "blueprint-create", "blueprint-create", {}},
                                  {"editBlueprintRequested", "blueprint-edit", "blueprint:" + id, id}};
    for (const Case &k : cases) {
        if (k.blueprintId.isEmpty())
            QMetaObject::invokeMethod(library, k.signal, Q_ARG(QString, f.spaceId));
        else
            QMetaObject::invokeMethod(library, k.signal, Q_ARG(QString, f.spaceId), Q_ARG(QString, k.blueprintId));
        ASSERT_TRUE(f.waitForTop(1, QString::fromLatin1(k.route))) << k.route;
        // The pane already shows a page when each signal is sent: the create page first, then the
        // new-blueprint editor. Pushing would give 3 and then 4; replacing keeps it at 2 both
        // times.
        EXPECT_EQ(f.split(1)->navigator()->depth(), 2) << k.route << ": it replaces what the pane showed";
        EXPECT_EQ(f.split(1)->selectedKey(), k.key) << k.route;
        QQuickItem *editor = f.top(1);
        EXPECT_EQ(editor->objectName(), u"BlueprintEditorPage") << k.route;
        EXPECT_EQ(editor->property("orvaneId").toString(), f.spaceId) << k.route;
        // For a new blueprint this compares with an empty id, so nothing from the page shown
        // before may leak into the editor.
        EXPECT_EQ(editor->property("blueprintId").toString(), k.blueprintId) << k.route;
    }
}

TEST(AuthoringRoutes, TheDetailPushesItsEditorAndShowsTheSavedVersion)
{
    AuthoringShell f;
    ASSERT_TRUE(f.openInDemoSpace());
    f.shell->switchTab(1);
    const QString id = f.firstBlueprint();
    QQuickItem *library = f.find(QStringLiteral("BlueprintLibraryPage"));
    ASSERT_TRUE(library && !id.isEmpty());
    QMetaObject::invokeMethod(library, "openDetailRequested", Q_ARG(QString, f.spaceId), Q_ARG(QString, id));
    ASSERT_TRUE(f.waitForTop(1, QStringLiteral("blueprint-detail")));
    QQuickItem *detail = f.top(1);
    auto *shown = controllerOf<blueprints::BlueprintDetailPageController>(detail);
    // `detail` and `shown` are used again after other pages have come and gone. That works because
    // those pages are pushed over the detail, which stays in the stack below them.
    ASSERT_TRUE(shown && f.page.waitUntil([&] { return shown->hasValue(); }));
    // Read before the edit, so the save can be checked as exactly one version more.
    const qint64 before = f.page.service().store().blueprint(id)->version;

    // 发布任务 on the detail: the create page over it.
    QMetaObject::invokeMethod(detail, "useBlueprintRequested", Q_ARG(QString, f.spaceId), Q_ARG(QString, id));
    ASSERT_TRUE(f.waitForTop(1, QStringLiteral("create-task-from-blueprint")));
    EXPECT_EQ(f.split(1)->navigator()->depth(), 3) << "pushed over the detail";
    auto *create = controllerOf<CreateTaskController>(f.top(1));
    ASSERT_TRUE(create && f.page.waitUntil([&] { return create->hasBlueprint(); }));
    // Back to the detail first, so that the editor is opened from it and not over the create page.
    f.split(1)->navigator()->pop();
    ASSERT_TRUE(f.waitForTop(1, QStringLiteral("blueprint-detail")));

    // 编辑 on the detail: the editor over it; a save brings the detail to the new version.
    QMetaObject::invokeMethod(detail, "editBlueprintRequested", Q_ARG(QString, f.spaceId), Q_ARG(QString, id));
    ASSERT_TRUE(f.waitForTop(1, QStringLiteral("blueprint-edit")));
    QQuickItem *editorPage = f.top(1);
    // The editor knows which page opened it: the very same detail item, not another page for the
    // same blueprint.
    EXPECT_EQ(editorPage->property("openedBy").value<QObject *>(), detail);
    auto *editor = controllerOf<blueprints::BlueprintEditorController>(editorPage);
    // The title must have arrived before it is extended below. Without this wait the suffix could
    // be added to an empty title, or the loaded value could replace the change.
    ASSERT_TRUE(editor && f.page.waitUntil([&] { return editor->hasValue() && !editor->title().isEmpty(); }));
    editor->setTitle(editor->title() + QStringLiteral("（修订）"));
    ASSERT_TRUE(editor->save());
    // Nothing here pops the editor: a successful save has to close it and bring the detail back.
    // On a timeout the message tells whether the save went through and which page was left on top.
    ASSERT_TRUE(f.waitForTop(1, QStringLiteral("blueprint-detail")))
        << f.page.errorToasts.join("; ").toStdString() << " top=" << f.topName(1).toStdString()
        << " saved=" << editor->saved() << " depth=" << f.split(1)->navigator()->depth();
    EXPECT_EQ(f.page.service().store().blueprint(id)->version, before + 1);
    // Checked through the controller taken before the edit, so this shows that the open detail
    // picked up the change, where the version check above only covers the store.
    EXPECT_TRUE(f.page.waitUntil([&] { return shown->title().endsWith(QStringLiteral("（修订）")); }))
        << "the detail shows the saved revision";
    // Editing leaves the selection on the same blueprint.
    EXPECT_EQ(f.split(1)->selectedKey(), QStringLiteral("blueprint:") + id);
}

TEST(AuthoringRoutes, FavouritesPublishOverTheirOwnPage)
{
    AuthoringShell f;
    ASSERT_TRUE(f.openInDemoSpace());
    f.shell->switchTab(1);
    const QString id = f.firstBlueprint();
    QQuickItem *library = f.find(QStringLiteral("BlueprintLibraryPage"));
    ASSERT_TRUE(library && !id.isEmpty());
    QMetaObject::invokeMethod(library, "openFavoritesRequested", Q_ARG(QString, f.spaceId));
    ASSERT_TRUE(f.waitForTop(1, QStringLiteral("blueprint-favorites")));
    // Kept for the whole test, as both signals below are sent from this page even when another one
    // lies over it.
    QQuickItem *favorites = f.top(1);
    QMetaObject::invokeMethod(favorites, "useBlueprintRequested", Q_ARG(QString, f.spaceId), Q_ARG(QString, id));
    // Favourites use a route name of their own; from the library and the detail the same kind of
    // page is "create-task-from-blueprint".
    ASSERT_TRUE(f.waitForTop(1, QStringLiteral("create-task-from-favorite")));
    // Pushed over the favourites page, not put in its place, so going back returns there.
    EXPECT_EQ(f.split(1)->navigator()->depth(), 3);
    // The selection stays on favourites, unlike the library, where publishing selects the
    // blueprint's own key.
    EXPECT_EQ(f.split(1)->selectedKey(), u"blueprint-favorites");
    auto *create = controllerOf<CreateTaskController>(f.top(1));
    ASSERT_TRUE(create && f.page.waitUntil([&] { return create->hasBlueprint(); }));

    // Sent while the create page is still on top, with no pop in between; the editor must open
    // from there as well.
    QMetaObject::invokeMethod(favorites, "editBlueprintRequested", Q_ARG(QString, f.spaceId), Q_ARG(QString, id));
    ASSERT_TRUE(f.waitForTop(1, QStringLiteral("blueprint-edit")));
    // Confirms that the id sent with the signal is the one the editor works on.
    EXPECT_EQ(f.top(1)->property("blueprintId").toString(), id);
}

} // namespace
} // namespace orvane
