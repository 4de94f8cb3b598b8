// The receipt wallet as the shell opens it: the plaza's completed entry
// gives the archive with the ticket style off and the wallet with it on
// (also without a space), and a finished completion puts the wallet of the
// task's own space in the detail page's place.
#include "features/orvanes/api/orvane_providers.h"
#include "features/tickets/api/tickets_face.h"
#include "features/tickets/application/wallet/ticket_wallet_controller.h"
#include "shell_fixture.h"
#include "support/run_until.h"

#include <gtest/gtest.h>

using namespace orvane::shell;

namespace orvane {
namespace {

using test::FakeAccount;

// A shell fixture with the ticket providers added. They are registered in the constructor, before
// open() builds the shell that reads them.
struct WalletShell : test::ShellFixture {
    WalletShell() { tickets::registerTicketProviders(page.container().registry()); }

    // Opens the shell, seeds the demo account and makes its first space current. The order
    // matters: the space can be looked up only once the account exists. False means a step failed,
    // and spaceId may then be empty.
    bool openInDemoSpace()
    {
        if (!open())
            return false;
        FakeAccount *me = seedDemo();
        if (!me)
            return false;
        spaceId = page.service().store().spacesOf(me->id).first()->id;
        return makeCurrent(spaceId);
    }
    // Waits until the tab's top page has the given object name and its route has settled. Without
    // the second condition a test could act on a page that is still in its transition. The null
    // check comes first because a tab may have no top page yet.
    bool waitForTopPage(int tab, const QString &objectName)
    {
        return page.waitUntil([&] {
            QQuickItem *t = top(tab);
            return t && t->objectName() == objectName && split(tab)->navigator()->currentRoute()->isSettled();
        });
    }
    // Changes the setting through its notifier. The shell may pick it up later, so callers wait
    // for ticketStyleOn() before they open anything.
    void setTicketStyle(bool on) { page.container().notifier(tickets::ticketStyleProvider)->setEnabled(on); }

    QString spaceId;
};

TEST(TicketWalletRoutes, TheCompletedEntryOpensTheArchiveOrTheWallet)
{
    WalletShell f;
    ASSERT_TRUE(f.openInDemoSpace());
    QQuickItem *plaza = f.find(QStringLiteral("TaskPlazaPage"));
    ASSERT_TRUE(plaza);

    struct Case {
        const char *name;
        bool style;
        QString space;
        const char *page; // empty: nothing opens
    };
    // Only the archive needs a space: with the style off and no space nothing opens, while the
    // wallet opens in both cases.
    const std::vector<Case> cases{{"style off", false, f.spaceId, "TaskArchivePage"},
                                  {"style off, no space", false, QString(), ""},
                                  {"style on", true, f.spaceId, "TicketWalletPage"},
                                  {"style on, no space", true, QString(), "TicketWalletPage"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Closes the previous case's page and waits until it has gone. Otherwise two wallet cases
        // in a row could pass on the page left by the first.
        f.split(0)->closeDetail();
        ASSERT_TRUE(f.page.waitUntil([&] { return !f.split(0)->hasDetail(); }));
        f.setTicketStyle(c.style);
        ASSERT_TRUE(f.page.waitUntil([&] { return f.shell->ticketStyleOn() == c.style; }));
        // The plaza has to know the style as well, since this property tells it whether the entry
        // works without a space.
        EXPECT_EQ(plaza->property("completedWithoutSpace").toBool(), c.style);
        // Emits the plaza's signal by name, as its completed entry would, so the shell's handler
        // is tested along with the page.
        QMetaObject::invokeMethod(plaza, "openCompleted", Q_ARG(QString, c.space), Q_ARG(bool, true));
        if (QString::fromLatin1(c.page).isEmpty()) {
            // An absence cannot be waited for, so the event loop runs for 100 ms to give a wrongly
            // opened page time to appear.
            test::runFor(100);
            EXPECT_FALSE(f.split(0)->hasDetail());
            continue;
        }
        ASSERT_TRUE(f.waitForTopPage(0, QString::fromLatin1(c.page)));
        // Archive and wallet share one route name and one selected key; the object name checked
        // above is what tells them apart.
        EXPECT_EQ(f.split(0)->navigator()->currentRoute()->name(), u"task-completed");
        EXPECT_EQ(f.split(0)->selectedKey(), u"completed");
        // The space is passed on unchanged, so the wallet opened without one must report an empty
        // id.
        EXPECT_EQ(f.top(0)->property("orvaneId").toString(), c.space);
    }

    // The archive's and the recycle bin's tasks open where the shell opens
    // tasks, over the page.
    QString taskId;
    for (const test::FakeTask &t : f.page.service().store().tasks())
        if (t.orvaneId == f.spaceId)
            taskId = t.id;
    ASSERT_FALSE(taskId.isEmpty());
    // The last case left the style on, and the completed entry would then open the wallet instead
    // of the archive expected below.
    f.setTicketStyle(false);
    ASSERT_TRUE(f.page.waitUntil([&] { return !f.shell->ticketStyleOn(); }));
    struct Opening {
        const char *signal, *page;
    };
    for (const Opening o :
         {Opening{"openCompleted", "TaskArchivePage"}, Opening{"openRecycleBin", "TaskRecycleBinPage"}}) {
        SCOPED_TRACE(o.page);
        f.split(0)->closeDetail();
        ASSERT_TRUE(f.page.waitUntil([&] { return !f.split(0)->hasDetail(); }));
        // The two signals take different arguments, and invokeMethod finds its target by name and
        // argument types at run time, so each needs its own call.
        if (QByteArray(o.signal) == "openCompleted")
            QMetaObject::invokeMethod(plaza, o.signal, Q_ARG(QString, f.spaceId), Q_ARG(bool, true));
        else
            QMetaObject::invokeMethod(plaza, o.signal, Q_ARG(QString, f.spaceId));
        ASSERT_TRUE(f.waitForTopPage(0, QString::fromLatin1(o.page)));
        QMetaObject::invokeMethod(f.top(0), "openTask", Q_ARG(QString, taskId));
        ASSERT_TRUE(f.waitForTopPage(0, QStringLiteral("TaskDetailPage")));
    }
}

TEST(TicketWalletRoutes, AFinishedCompletionPutsTheTasksOwnWalletInTheDetailsPlace)
{
    WalletShell f;
    ASSERT_TRUE(f.openInDemoSpace());
    QString taskId;
    for (const test::FakeTask &t : f.page.service().store().tasks()) {
        if (t.orvaneId == f.spaceId) {
            taskId = t.id;
            break;
        }
    }
    ASSERT_FALSE(taskId.isEmpty());
    f.shell->openTask(taskId, 0);
    ASSERT_TRUE(f.waitForTopPage(0, QStringLiteral("TaskDetailPage")));
    QQuickItem *detail = f.top(0);
    // The page can be on top before its actions object is set, so the test waits for a non-null
    // value before using it.
    ASSERT_TRUE(f.page.waitUntil([&] { return detail->property("actions").value<QObject *>() != nullptr; }));
    // Taken before the wallet opens: an equal depth afterwards proves that the detail was replaced
    // and not covered.
    const int depth = f.split(0)->navigator()->depth();

    // The detail's actions announce the finished moment with the task's space.
    QObject *actions = detail->property("actions").value<QObject *>();
    QMetaObject::invokeMethod(actions, "walletRequested", Q_ARG(QString, f.spaceId));
    ASSERT_TRUE(f.waitForTopPage(0, QStringLiteral("TicketWalletPage")));
    EXPECT_EQ(f.split(0)->navigator()->depth(), depth);
    EXPECT_EQ(f.split(0)->navigator()->currentRoute()->name(), u"task-completed");
    // Asks for the top page again, since `detail` refers to the page that was just replaced. The
    // space has to be the one sent with the signal.
    EXPECT_EQ(f.top(0)->property("orvaneId").toString(), f.spaceId);
}

TEST(TicketWalletRoutes, ABackNavigationWhileAReceiptIsOpenDropsItAndStays)
{
    WalletShell f;
    ASSERT_TRUE(f.openInDemoSpace());
    FakeAccount *me = f.page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
    test::FakeTask t;
    t.orvaneId = f.spaceId;
    t.title = QStringLiteral("换季巡检");
    t.createdBy = me->id;
    t.assigneeIds = {me->id};
    test::FakeItem item;
    item.kind = QStringLiteral("FINAL_CONFIRMATION");
    item.text = QStringLiteral("确认");
    t.items = {item};
    test::FakeTask &done = f.page.service().store().addTask(t, me->id);
    // addTask returns a reference to the stored task, so setting the time here changes the store
    // itself and turns the task into a finished one with a receipt.
    done.completedAt = Clock::instance().now();
    const QString receiptId = done.id;

    f.setTicketStyle(true);
    ASSERT_TRUE(f.page.waitUntil([&] { return f.shell->ticketStyleOn(); }));
    f.shell->openCompleted(f.spaceId, nullptr);
    ASSERT_TRUE(f.waitForTopPage(0, QStringLiteral("TicketWalletPage")));
    auto *wallet = f.page.container().notifier(tickets::ticketWalletProvider(f.spaceId));
    ASSERT_TRUE(wallet);
    // The receipt can be picked only from a loaded list, so the test waits for items and for the
    // running request to end.
    ASSERT_TRUE(f.page.waitUntil([&] { return !wallet->items().isEmpty() && !wallet->inFlight(); }));
    wallet->pick(receiptId, QRectF(16, 120, 358, 84), QSizeF(700, 760), 0, 0);
    ASSERT_TRUE(wallet->detail()->picked());

    // Back returns true here although the page stays: the wallet used it to put the receipt away.
    // With true the caller must not navigate further itself.
    EXPECT_TRUE(f.shell->back());
    test::runFor(100);
    EXPECT_FALSE(wallet->detail()->picked());
    EXPECT_EQ(f.top(0)->objectName(), u"TicketWalletPage");
    // Nothing open: the next back leaves the wallet.
    EXPECT_TRUE(f.shell->back());
    // The second back also returns true, but this time the detail closes, so one receipt takes
    // exactly one extra back.
    ASSERT_TRUE(f.page.waitUntil([&] { return !f.split(0)->hasDetail(); }));
}

} // namespace
} // namespace orvane
