// The plaza's scan action as the shell wires it: the ticket scanner over the
// window under "scan-ticket", the task whose id it returns opened in the
// tasks pane, and nothing opened when the user leaves it.
#include "features/orvanes/api/orvane_providers.h"
#include "features/tickets/application/scanner/ticket_scanner_controller.h"
#include "shared/widgets/qr_scanner/multimedia_leaks.h" // the scanner page opens the camera
#include "shell_fixture.h"
#include "support/fake_service/fake_accounts.h"
#include "support/run_until.h"

#include <QUuid>
#include <gtest/gtest.h>

namespace orvane {
namespace {

struct ScanShell : test::ShellFixture {
    ScanShell() : test::ShellFixture(QSize(1100, 760)) {}

    // Signed in with the demo space as the current one and a task of it
    // whose id is in the service's UUID form.
    bool openWithTask()
    {
        if (!open())
            return false;
        test::FakeAccount *me = seedDemo();
        if (!me)
            return false;
        const QString spaceId = page.service().store().spacesOf(me->id).first()->id;
        test::FakeTask task;
        task.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        task.orvaneId = spaceId;
        task.title = QStringLiteral("扫码打开的任务");
        task.createdBy = me->id;
        task.assigneeIds = {me->id};
        test::FakeItem final;
        final.kind = QStringLiteral("FINAL_CONFIRMATION");
        final.text = QStringLiteral("负责人确认");
        task.items = {final};
        taskId = page.service().store().addTask(task, me->id).id;
        return makeCurrent(spaceId);
    }

    // The scan action of the plaza; the scanner page once it is on top.
    QQuickItem *scan()
    {
        QQuickItem *plaza = find(QStringLiteral("TaskPlazaPage"));
        if (!plaza)
            return nullptr;
        auto *root = qobject_cast<OrvaneNavigator *>(navigator);
        const int depth = root ? root->depth() : 0;
        QMetaObject::invokeMethod(plaza, "scanTicket");
        QQuickItem *scanner = nullptr;
        page.waitUntil([&] {
            OrvaneRoute *top = root ? root->currentRoute() : nullptr;
            scanner = top && root->depth() == depth + 1
                          ? top->findChild<QQuickItem *>(QStringLiteral("TicketScannerPage"))
                          : nullptr;
            return scanner != nullptr;
        });
        if (scanner) {
            EXPECT_EQ(root->currentRoute()->name(), u"scan-ticket");
        }
        return scanner;
    }

    QString taskId;
};

TEST(TicketScan, TheScannedTaskOpensInTheTasksPane)
{
    ScanShell f;
    ASSERT_TRUE(f.openWithTask());
    QQuickItem *scanner = f.scan();
    ASSERT_TRUE(scanner);
    auto *controller = scanner->property("controller").value<tickets::TicketScannerController *>();
    ASSERT_TRUE(controller);
    QrCapture capture;
    capture.codes = {QStringLiteral("ORVANE:TASK:") + f.taskId.toUpper()};
    test::runFor(450); // the push transition
    controller->detect(capture);
    ASSERT_TRUE(f.page.waitUntil([&] { return f.split(0)->selectedKey() == QStringLiteral("task:") + f.taskId; }));
    OrvaneRoute *top = f.split(0)->navigator()->currentRoute();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->name(), u"task-detail");
    auto *root = qobject_cast<OrvaneNavigator *>(f.navigator);
    EXPECT_TRUE(f.page.waitUntil([&] { return root->depth() == 1; })) << "the scanner has gone";
}

TEST(TicketScan, LeavingTheScannerOpensNothing)
{
    ScanShell f;
    ASSERT_TRUE(f.openWithTask());
    QQuickItem *scanner = f.scan();
    ASSERT_TRUE(scanner);
    const QString selected = f.split(0)->selectedKey();
    QQuickItem *back = scanner->findChild<QQuickItem *>(QStringLiteral("ticket-scanner-back"));
    ASSERT_TRUE(back);
    f.page.grab();
    test::runFor(450);
    f.page.click(back);
    auto *root = qobject_cast<OrvaneNavigator *>(f.navigator);
    ASSERT_TRUE(f.page.waitUntil([&] { return root->depth() == 1; }));
    test::runFor(100);
    EXPECT_EQ(f.split(0)->selectedKey(), selected);
    EXPECT_FALSE(f.split(0)->hasDetail());
}

} // namespace
} // namespace orvane
