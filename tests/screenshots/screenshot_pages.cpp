#include "screenshot_runner.h"

#include "app/app_frame.h"
#include "application/example_notes_controller.h"
#include "example_routes.h"
#include "features/identity/presentation/auth_page/auth_page_controller.h"
#include "features/identity/presentation/avatar/profile_avatar_service.h"
#include "features/orvanes/application/orvane_providers.h"
#include "features/orvanes/presentation/list/orvane_list_page_controller.h"
#include "features/orvanes/presentation/manage/orvane_members_controller.h"
#include "features/shell/home_shell/shell_providers.h"
#include "features/tasks/application/task_registration.h"
#include "support/page/page_harness.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <memory>

namespace orvane::screenshots {

namespace {
void prepareDemoSpace(test::PageHarness &page)
{
    registerOrvaneProviders(page.container().registry());
    registerOrvaneManageProviders(page.container().registry());
    identity::useProfileAvatarService(page.container());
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
void prepareSpaceList(test::PageHarness &page)
{
    registerOrvaneProviders(page.container().registry());
    orvanes::registerOrvanePageProviders(page.container().registry());
    page.signIn();
    if (test::FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn")))
        for (const char *name : {"晨星岚驿", "暮光工作室", "周末读书会", "家务分工", "旅行计划"})
            page.service().store().createSpace(QString::fromUtf8(name), *me);
}
// A landscape photo for the crop page: sky, hills and a sun off centre.
QVariantMap cropPhoto(test::PageHarness &)
{
    QImage photo(2400, 1600, QImage::Format_RGB32);
    QPainter p(&photo);
    QLinearGradient sky(0, 0, 0, 1600);
    sky.setColorAt(0, QColor(0x6f, 0xa8, 0xdc));
    sky.setColorAt(1, QColor(0xf6, 0xd5, 0xa7));
    p.fillRect(photo.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf2, 0x9e, 0x4c));
    p.drawEllipse(QPointF(1500, 650), 260, 260);
    p.setBrush(QColor(0x4f, 0x7a, 0x4a));
    p.drawEllipse(QRectF(-400, 1050, 2000, 1100));
    p.setBrush(QColor(0x3b, 0x5e, 0x39));
    p.drawEllipse(QRectF(900, 1150, 2200, 1000));
    p.end();
    const QString path = QDir::home().filePath(QStringLiteral("crop-photo.jpg"));
    photo.save(path, "JPEG", 90);
    return {{QStringLiteral("imagePath"), path},
            {QStringLiteral("workDirectory"), QDir::home().filePath(QStringLiteral("avatar-work"))}};
}
QVariantMap legalTerms(test::PageHarness &)
{
    const auto doc = appframe::legalDocument(QStringLiteral("terms"));
    if (!doc)
        return {};
    return {{QStringLiteral("documentId"), doc->id},
            {QStringLiteral("title"), doc->title},
            {QStringLiteral("subtitle"), doc->subtitle},
            {QStringLiteral("body"), doc->body}};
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
        // Every space, and the create and join dialogs over the list.
        {QStringLiteral("all-orvanes"),
         QStringLiteral("qrc:/Orvane/Orvanes/AllOrvanesPage.qml"),
         {{390, 844}, {1100, 800}},
         {},
         false,
         prepareSpaceList},
        {QStringLiteral("orvane-create-dialog"),
         QStringLiteral("qrc:/screenshots/OrvaneSpaceDialogs.qml"),
         {{390, 844}, {1100, 800}},
         QStringLiteral("create"),
         false,
         prepareSpaceList},
        {QStringLiteral("orvane-join-dialog"),
         QStringLiteral("qrc:/screenshots/OrvaneSpaceDialogs.qml"),
         {{390, 844}, {1100, 800}},
         QStringLiteral("join"),
         false,
         prepareSpaceList},
        // A legal document as the sign-in page opens it.
        {QStringLiteral("legal-document"),
         QStringLiteral("qrc:/Orvane/App/LegalDocumentPage.qml"),
         phoneAndDesktop,
         {},
         false,
         {},
         legalTerms},
        // The avatar crop over a generated photo; the narrow one has the smallest square.
        {QStringLiteral("avatar-crop"),
         QStringLiteral("qrc:/Orvane/Identity/AvatarCropPage.qml"),
         {{180, 640}, {390, 844}, {1280, 900}},
         {},
         false,
         {},
         cropPhoto},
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
         QStringLiteral("qrc:/Orvane/Orvanes/OrvaneManagePage.qml"),
         {{390, 844}, {899, 900}, {900, 900}},
         {},
         false,
         prepareDemoSpace,
         demoSpace},
        {QStringLiteral("orvane-members"),
         QStringLiteral("qrc:/Orvane/Orvanes/OrvaneMembersPage.qml"),
         {{390, 844}, {1280, 900}},
         {},
         false,
         prepareDemoSpace,
         demoSpace},
        {QStringLiteral("orvane-join-requests"),
         QStringLiteral("qrc:/Orvane/Orvanes/OrvaneJoinRequestsPage.qml"),
         {{390, 844}, {1280, 900}},
         {},
         false,
         prepareDemoSpace,
         demoSpace},
    };
    return list;
}

} // namespace orvane::screenshots
