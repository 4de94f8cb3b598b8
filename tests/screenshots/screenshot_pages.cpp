#include "screenshot_runner.h"

#include "application/example_notes_controller.h"
#include "example_routes.h"
#include "features/identity/presentation/auth_page/auth_page_controller.h"
#include "features/orvanes/application/orvane_providers.h"
#include "features/orvanes/presentation/list/orvane_list_page_controller.h"
#include "features/orvanes/presentation/manage/orvane_members_controller.h"
#include "features/shell/home_shell/shell_providers.h"
#include "features/tasks/application/task_registration.h"
#include "features/tasks/presentation/plaza/task_browsing_registration.h"
#include "support/page/page_harness.h"

#include <memory>

namespace orvane::screenshots {

namespace {
void prepareDemoSpace(test::PageHarness &page)
{
    registerOrvaneProviders(page.container().registry());
    registerOrvaneManageProviders(page.container().registry());
    page.signIn();
    if (test::FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn")))
        page.service().store().seedDemo(*me);
}
QVariantMap demoSpace(test::PageHarness &page)
{
    const test::FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
    const auto spaces = me ? page.service().store().spacesOf(me->id) : QList<test::FakeSpace *>();
    return {{QStringLiteral("orvaneId"), spaces.isEmpty() ? QString() : spaces.first()->id}};
}
// The demo space with the task pages' providers.
void prepareTaskBrowsing(test::PageHarness &page)
{
    prepareDemoSpace(page);
    registerTaskProviders(page.container().registry());
    tasks::registerTaskBrowsingProviders(page.container().registry());
}
// The demo task with the most activity.
QVariantMap demoTask(test::PageHarness &page)
{
    const QString space = demoSpace(page).value(QStringLiteral("orvaneId")).toString();
    for (const test::FakeTask &t : page.service().store().tasks())
        if (t.orvaneId == space && t.title == QStringLiteral("新版官网上线"))
            return {{QStringLiteral("taskId"), t.id}, {QStringLiteral("taskTitle"), t.title}};
    return {{QStringLiteral("taskId"), QString()}};
}
} // namespace

const std::vector<Page> &pages()
{
    static const QString gallery = QStringLiteral("qrc:/Orvane/Widgets/KitGallery.qml");
    static const QString editorKit = QStringLiteral("qrc:/screenshots/EditorKitPage.qml");
    static const std::vector<QSize> phoneAndDesktop{{390, 844}, {1280, 900}};
    // The sign-in page on both sides of its wide layout.
    static const QString authPage = QStringLiteral("qrc:/Orvane/Identity/AuthPage.qml");
    static const QString authSplash = QStringLiteral("qrc:/Orvane/Identity/AuthSplashPage.qml");
    static const std::vector<QSize> narrowAndWide{{819, 760}, {820, 760}};
    static const auto signIn = [](test::PageHarness &page) {
        identity::registerIdentityPageProviders(page.container().registry());
    };
    static const std::vector<Page> list{
        // name                 source    sizes            demo             full height
        {QStringLiteral("kit-gallery"), gallery, phoneAndDesktop, {}, true},
        {QStringLiteral("kit-dialog"), gallery, {{599, 800}, {600, 800}}, QStringLiteral("dialog")},
        {QStringLiteral("kit-confirm"), gallery, phoneAndDesktop, QStringLiteral("confirm")},
        {QStringLiteral("kit-prompt"), gallery, phoneAndDesktop, QStringLiteral("prompt")},
        {QStringLiteral("kit-action-sheet"), gallery, phoneAndDesktop, QStringLiteral("action-sheet")},
        {QStringLiteral("kit-menu"), gallery, phoneAndDesktop, QStringLiteral("menu")},
        {QStringLiteral("kit-popconfirm"), gallery, phoneAndDesktop, QStringLiteral("popconfirm")},
        {QStringLiteral("kit-sheet"), gallery, phoneAndDesktop, QStringLiteral("sheet")},
        {QStringLiteral("kit-picker"), gallery, phoneAndDesktop, QStringLiteral("picker")},
        {QStringLiteral("editor-kit"), editorKit, phoneAndDesktop, {}, true},
        {QStringLiteral("auth-splash"), authSplash, phoneAndDesktop},
        {QStringLiteral("auth-page"), authPage, narrowAndWide, {}, false, signIn},
        // A page against the fake service: the example feature's notes.
        {QStringLiteral("example-notes"),
         QStringLiteral("qrc:/Orvane/Example/ExampleNotesPage.qml"),
         phoneAndDesktop,
         {},
         false,
         [](test::PageHarness &page) {
             auto backend = std::make_shared<test::ExampleNotesBackend>();
             backend->notes = {{"n1", "买牛奶", false}, {"n2", "写周报", true}, {"n3", "订下周的会议室", false}};
             backend->install(page.service());
             // The backend lives as long as the service's routes that use it.
             QObject::connect(&page.service(), &QObject::destroyed, [backend] {});
             example::registerExampleProviders(page.container().registry());
             page.signIn();
         }},
        // The 我的 tab's space list: stacked, and in two columns from 900 px.
        {QStringLiteral("orvane-list"),
         QStringLiteral("qrc:/Orvane/Orvanes/OrvaneListPage.qml"),
         {{390, 844}, {1100, 800}},
         {},
         false,
         [](test::PageHarness &page) {
             registerOrvaneProviders(page.container().registry());
             orvanes::registerOrvanePageProviders(page.container().registry());
             page.signIn();
             if (test::FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn")))
                 for (const char *name : {"晨星岚驿", "暮光工作室", "周末读书会", "家务分工", "旅行计划"})
                     page.service().store().createSpace(QString::fromUtf8(name), *me);
         }},
        // The home shell: the bottom bar below 1024 px, the rail from there.
        {QStringLiteral("home-shell"),
         QStringLiteral("qrc:/Orvane/Shell/HomeShell.qml"),
         {{1023, 760}, {1024, 760}},
         {},
         false,
         [](test::PageHarness &page) {
             registerOrvaneProviders(page.container().registry());
             orvanes::registerOrvanePageProviders(page.container().registry());
             registerTaskProviders(page.container().registry());
             registerShellProviders(page.container().registry());
             page.signIn();
         }},
        // Space management, members and join requests over the demo space,
        // on both sides of the two-column width.
        {QStringLiteral("orvane-manage"),
         QStringLiteral("qrc:/Orvane/OrvaneManage/OrvaneManagePage.qml"),
         {{899, 900}, {900, 900}},
         {},
         false,
         prepareDemoSpace,
         demoSpace},
        {QStringLiteral("orvane-members"),
         QStringLiteral("qrc:/Orvane/OrvaneManage/OrvaneMembersPage.qml"),
         {{390, 844}, {1280, 900}},
         {},
         false,
         prepareDemoSpace,
         demoSpace},
        {QStringLiteral("orvane-join-requests"),
         QStringLiteral("qrc:/Orvane/OrvaneManage/OrvaneJoinRequestsPage.qml"),
         {{390, 844}, {1280, 900}},
         {},
         false,
         prepareDemoSpace,
         demoSpace},
        // The 任务 tab's plaza (one card a line, then two), the recycle bin and a task's timeline.
        {QStringLiteral("task-plaza"),
         QStringLiteral("qrc:/Orvane/Tasks/TaskPlazaPage.qml"),
         {{390, 844}, {1280, 900}},
         {},
         false,
         prepareTaskBrowsing},
        {QStringLiteral("task-recycle-bin"),
         QStringLiteral("qrc:/Orvane/Tasks/TaskRecycleBinPage.qml"),
         {{390, 844}, {1280, 900}},
         {},
         false,
         prepareTaskBrowsing,
         demoSpace},
        {QStringLiteral("task-timeline"),
         QStringLiteral("qrc:/Orvane/Tasks/TaskTimelinePage.qml"),
         {{390, 844}, {1280, 900}},
         {},
         false,
         prepareTaskBrowsing,
         demoTask},
    };
    return list;
}

} // namespace orvane::screenshots
