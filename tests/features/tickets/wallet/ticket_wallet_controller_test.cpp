// The receipt wallet against the fake service: the cached first paint and its
// silent reload, paging near the end, the merge of the space's receipts with
// the direct ones over every page, the month headers, the view menu's
// owners, the retries, a changed task's tickets, and a newer load replacing
// a running one.
#include "core/auth/auth_providers.h"
#include "core/offline/offline_cache.h"
#include "core/offline/offline_state.h"
#include "core/wiring/api_client_provider.h"
#include "features/feature_fixture.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/tickets/application/wallet/ticket_wallet_controller.h"
#include "support/manual_clock.h"

#include <QAbstractItemModelTester>
#include <QSet>
#include <chrono>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace std::chrono;
using tickets::TicketWalletController;
using tickets::ticketWalletProvider;
using tickets::TicketWalletRow;

// Builds a time point from a UTC calendar day, at noon unless told otherwise, so test data moved
// by a few hours stays on the day its author reads in the code.
Clock::TimePoint at(year_month_day day, int hour = 12)
{
    return Clock::TimePoint(sys_days(day)) + hours(hour);
}

// Puts a signed-in owner, a second member and one space on a fake service, and points a provider
// container at it. Tests add receipts to the store first and then call `open`, which builds the
// wallet under test. Time comes from `clock`, so delays measured on it pass when a test advances
// it.
class TicketWalletTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        // This has to come first: `owner` starts as null and is dereferenced below to create the
        // space.
        signInOwner(channels, service, {owner, transport, session, api});
        member = &service.accounts().createAccount(QStringLiteral("m@example.cn"), QStringLiteral("password-1"),
                                                   QStringLiteral("成员"));
        spaceId = service.store().createSpace(QStringLiteral("晨星"), *owner).id;
        service.store().addMember(*service.store().space(spaceId), member->id, QStringLiteral("MEMBER"),
                                  member->displayName);
        container.override(apiClientProvider, api);
        // The client's idea of who is signed in is set here separately from the API client, so a
        // test that changes the user has to change both.
        container.override(sessionUserIdProvider, std::make_shared<std::optional<QString>>(owner->id));
    }
    void TearDown() override
    {
        // The testers point at the wallet's row model, so they are detached before the
        // subscriptions to its provider are dropped. Work queued by that release then gets 20 ms
        // of event loop before the shared offline cache and online state are reset for the next
        // test.
        testers.clear();
        watches.clear();
        runFor(20);
        OfflineCache::resetForTesting();
        OfflineState::markOnline();
    }

    // A task completed at `when` by the owner and the member; a direct one without a space.
    QString receipt(const QString &title, Clock::TimePoint when, bool direct = false, QStringList assignees = {})
    {
        FakeTask t;
        if (!direct)
            t.orvaneId = spaceId;
        t.title = title;
        t.createdBy = owner->id;
        // An empty list means "owner and member", so this helper cannot make a task that nobody is
        // assigned to.
        t.assigneeIds = assignees.isEmpty() ? QStringList{owner->id, member->id} : assignees;
        FakeItem item;
        item.kind = QStringLiteral("FINAL_CONFIRMATION");
        item.text = QStringLiteral("确认");
        t.items = {item};
        FakeTask &added = service.store().addTask(t, owner->id);
        // The times are written to the stored task through the returned reference, after it is
        // added, so the order of receipts follows `when` and not the order of the calls.
        added.completedAt = when;
        added.updatedAt = when;
        return added.id;
    }

    // Starts a visit: the subscription is kept in `watches` until `close` or the teardown. The
    // Fatal tester follows the model's signals from here on, so a row insertion or removal that
    // does not match the model aborts the run when it happens, even if the final rows look right.
    TicketWalletController *open(const QString &space)
    {
        watches.push_back(container.watch(ticketWalletProvider(space)));
        auto *wallet = container.notifier(ticketWalletProvider(space));
        testers.push_back(std::make_unique<QAbstractItemModelTester>(
            wallet->rows(), QAbstractItemModelTester::FailureReportingMode::Fatal));
        return wallet;
    }
    // Ends a visit in the same order as the teardown but leaves the offline cache alone, since the
    // next visit is meant to paint from it.
    void close()
    {
        testers.clear();
        watches.clear();
        runFor(20);
    }
    // Both halves are needed: receipts can be on show while a further request runs, and an idle
    // wallet may have received nothing.
    static bool settled(TicketWalletController *w) { return w->hasData() && !w->inFlight(); }
    static std::vector<TicketWalletRow> rows(TicketWalletController *w)
    {
        // The cast is not checked at run time, so this helper relies on the wallet's model being
        // exactly this type. The rows are returned as a copy, which a later load does not change.
        const auto *model = static_cast<KeyedListModel<TicketWalletRow> *>(w->rows());
        return model->rows();
    }
    // Gives each month header as "label:count", for example "1 月:1", so one comparison covers the
    // labels, their order and their counts.
    static QStringList headers(TicketWalletController *w)
    {
        QStringList out;
        for (const TicketWalletRow &r : rows(w))
            if (r.header)
                out << r.label + QStringLiteral(":") + QString::number(r.count);
        return out;
    }
    static QStringList ids(TicketWalletController *w)
    {
        QStringList out;
        for (const TaskListItem &item : w->items())
            out << item.id;
        return out;
    }
    // The items are newest first, each task once, each month one run.
    static void expectOrdered(TicketWalletController *w)
    {
        const QStringList all = ids(w);
        EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), all.size());
        // Neighbours may have equal times, so the check is "not older than the next" rather than
        // strictly newer.
        for (qsizetype i = 1; i < w->items().size(); ++i)
            EXPECT_GE(tickets::receiptTime(w->items()[i - 1]), tickets::receiptTime(w->items()[i])) << i;
        QStringList labels;
        for (const TicketWalletRow &r : rows(w))
            if (r.header)
                labels << r.label;
        // Rows of one month must lie together under one header. If the merge split a month, its
        // label would appear twice and the set would be smaller than the list.
        EXPECT_EQ(QSet<QString>(labels.begin(), labels.end()).size(), labels.size());
    }
    // A running total for the space's own route; requests for the direct receipts are not in it.
    // Tests take it before a step and compare the difference.
    int spaceListGets() const { return service.requestCount("/orvanes/" + spaceId + "/tasks", "GET"); }

    // The year 2026 here decides which month headers go without a year. Being declared first, the
    // clock exists before the service and the container and is destroyed after them.
    ManualClock clock{at(2026y / March / 15)};
    ScopedChannelRegistry channels;
    FakeService service;
    FakeAccount *owner = nullptr;
    FakeAccount *member = nullptr;
    std::shared_ptr<const ApiTransport> transport;
    std::shared_ptr<AccountSession> session;
    std::shared_ptr<ApiClient> api;
    QString spaceId;
    ProviderContainer container;
    std::vector<Subscription> watches;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
};

TEST_F(TicketWalletTest, FirstVisitEntersThenALaterVisitPaintsTheCacheAndReloadsSilently)
{
    receipt(QStringLiteral("换季巡检"), at(2026y / March / 2));
    receipt(QStringLiteral("仓库盘点"), at(2026y / February / 20));

    auto *wallet = open(spaceId);
    // Nothing is cached on the first visit, so the spinner must show before the event loop has
    // run.
    EXPECT_EQ(wallet->body(), TicketWalletController::Body::Spinner);
    ASSERT_TRUE(waitUntil([&] { return settled(wallet); }));
    EXPECT_EQ(wallet->body(), TicketWalletController::Body::List);
    // The rows enter one after another over 620 ms.
    EXPECT_EQ(wallet->enter(), 0);
    EXPECT_EQ(wallet->entranceAt(0, wallet->enter()), 0);
    // Half of the 620 ms have passed, and the first row must be further in than the fourth. The
    // next step makes it 630 ms, just past the end, where the progress must stop at exactly 1.
    clock.advance(310);
    EXPECT_GT(wallet->entranceAt(0, wallet->enter()), wallet->entranceAt(3, wallet->enter()));
    clock.advance(320);
    EXPECT_EQ(wallet->enter(), 1);
    close();

    // Added while no wallet is open, so this receipt cannot be in the cache and can appear only
    // through the reload.
    const QString newer = receipt(QStringLiteral("门禁换新"), at(2026y / March / 10));
    wallet = open(spaceId);
    // At once from the cache: the two old receipts, no spinner, no entrance.
    EXPECT_EQ(wallet->body(), TicketWalletController::Body::List);
    EXPECT_EQ(wallet->items().size(), 2);
    EXPECT_EQ(wallet->enter(), 1);
    // Samples the loading flag at each content change until the third receipt arrives. A check at
    // the end alone would miss a flag that was raised and lowered in between.
    bool everLoading = false;
    QObject::connect(wallet, &TicketWalletController::contentChanged, wallet,
                     [&] { everLoading = everLoading || wallet->loading(); });
    ASSERT_TRUE(waitUntil([&] { return wallet->items().size() == 3; }));
    EXPECT_FALSE(everLoading);
    EXPECT_EQ(wallet->items().first().id, newer);
    // Still 1 after the reload: new data must not play the entrance again.
    EXPECT_EQ(wallet->enter(), 1);
}

TEST_F(TicketWalletTest, PagesFromTheSixthRowBeforeTheEnd)
{
    for (int i = 0; i < 40; ++i)
        receipt(QStringLiteral("回执 %1").arg(i), at(2026y / March / 14) - hours(i));
    auto *wallet = open(spaceId);
    ASSERT_TRUE(waitUntil([&] { return settled(wallet); }));
    ASSERT_EQ(wallet->items().size(), 30);
    EXPECT_EQ(wallet->countLabel(), u"30+ 张");
    EXPECT_EQ(wallet->footer(), TicketWalletController::Footer::Gap);
    // The 30 receipts loaded so far all fall in March, so with their one header there are 31 rows.
    // Row 24 still has six rows below it and must not ask for more; row 25 has five and must.
    const int rowCount = wallet->rows()->rowCount();
    const int gets = spaceListGets();

    wallet->rowShown(rowCount - 7);
    // Gives a request that should not have been made time to reach the service before the count is
    // compared.
    runFor(50);
    EXPECT_EQ(spaceListGets(), gets);

    wallet->rowShown(rowCount - 6);
    ASSERT_TRUE(waitUntil([&] { return wallet->items().size() == 40 && !wallet->inFlight(); }));
    // One request brings the remaining ten receipts, and the plus sign leaves the label because
    // the total is now known.
    EXPECT_EQ(spaceListGets(), gets + 1);
    EXPECT_EQ(wallet->countLabel(), u"40 张");
    EXPECT_EQ(wallet->footer(), TicketWalletController::Footer::End);
    expectOrdered(wallet);

    // The last page is in: nothing more is asked.
    wallet->rowShown(wallet->rows()->rowCount() - 1);
    runFor(50);
    EXPECT_EQ(spaceListGets(), gets + 1);
}

TEST_F(TicketWalletTest, MergesTheDirectReceiptsIntoEveryPageInCompletionOrder)
{
    // Space receipts every other hour, direct ones in between, over two pages each.
    for (int i = 0; i < 36; ++i) {
        // The two kinds alternate hour by hour: noon for the space, 11:00 for a direct one, 10:00
        // for the space again. A merge that merely appended one list to the other would fail the
        // order check.
        receipt(QStringLiteral("岚驿 %1").arg(i), at(2026y / March / 14) - hours(2 * i));
        receipt(QStringLiteral("好友 %1").arg(i), at(2026y / March / 14) - hours(2 * i + 1), true, {owner->id});
    }
    auto *wallet = open(spaceId);
    ASSERT_TRUE(waitUntil([&] { return settled(wallet); }));
    expectOrdered(wallet);
    const QStringList firstPage = ids(wallet);
    ASSERT_FALSE(firstPage.isEmpty());

    // Each turn has to add at least one receipt, or the wait fails and the assertion leaves the
    // test, so a wallet that keeps claiming more cannot loop here forever.
    while (wallet->hasMore()) {
        const qsizetype before = wallet->items().size();
        wallet->rowShown(wallet->rows()->rowCount() - 1);
        ASSERT_TRUE(waitUntil([&] { return wallet->items().size() > before && !wallet->inFlight(); }));
        expectOrdered(wallet);
        // A later page only adds below what was shown.
        EXPECT_EQ(ids(wallet).mid(0, firstPage.size()), firstPage);
    }
    // 36 of each kind. Together with the check for duplicates in `expectOrdered`, the total shows
    // that paging lost no receipt at a page border.
    EXPECT_EQ(wallet->items().size(), 72);
    EXPECT_EQ(wallet->countLabel(), u"72 张");
}

TEST_F(TicketWalletTest, MonthHeadersAcrossTheYearBoundary)
{
    receipt(QStringLiteral("一月"), at(2026y / January / 10));
    receipt(QStringLiteral("腊月甲"), at(2025y / December / 20));
    receipt(QStringLiteral("腊月乙"), at(2025y / December / 5));
    auto *wallet = open(spaceId);
    ASSERT_TRUE(waitUntil([&] { return settled(wallet); }));
    // The clock stands in 2026, so January goes without a year and December 2025 carries one. The
    // dates lie well inside their months, so a time zone shift cannot move a receipt under another
    // header.
    EXPECT_EQ(headers(wallet), (QStringList{QStringLiteral("1 月:1"), QStringLiteral("2025 年 12 月:2")}));
    const auto all = rows(wallet);
    // Two headers and three receipts; row 0 is the January header and row 1 the receipt under it.
    ASSERT_EQ(all.size(), 5u);
    EXPECT_FALSE(all[1].header);
    EXPECT_EQ(all[1].title, u"一月");
    EXPECT_EQ(all[1].ticket.title, u"一月");
}

TEST_F(TicketWalletTest, OnlyOwnersAndAdminsGetTheViewMenu)
{
    receipt(QStringLiteral("巡检"), at(2026y / March / 2));
    FakeAccount *admin = &service.accounts().createAccount(QStringLiteral("a@example.cn"), QStringLiteral("password-1"),
                                                           QStringLiteral("管理员"));
    service.store().addMember(*service.store().space(spaceId), admin->id, QStringLiteral("ADMIN"), admin->displayName);
    struct Case {
        const char *name;
        FakeAccount *who;
        bool withSpace;
        bool menu;
    };
    for (const Case &c : {Case{"owner", owner, true, true}, Case{"admin", admin, true, true},
                          Case{"member", member, true, false}, Case{"no space", owner, false, false}}) {
        SCOPED_TRACE(c.name);
        // A container for each case keeps the wallet and the space list of one user from being
        // reused for the next.
        ProviderContainer own;
        own.override(apiClientProvider, api);
        own.override(sessionUserIdProvider, std::make_shared<std::optional<QString>>(c.who->id));
        // The service answers by the token and the client decides by the user id above, so both
        // must name the same account.
        session->token = service.accounts().issueTokens(c.who->id).accessToken;
        auto watch = own.watch(ticketWalletProvider(c.withSpace ? spaceId : QString()));
        auto list = own.watch(orvaneListProvider);
        auto *wallet = own.notifier(ticketWalletProvider(c.withSpace ? spaceId : QString()));
        // The service's list, not the one cached for another account.
        ASSERT_TRUE(waitUntil([&] {
            const auto *spaces = own.read(orvaneListProvider).valueOrNull();
            return settled(wallet) && spaces && spaces->answered;
        }));
        runFor(20);
        EXPECT_EQ(wallet->canChangeView(), c.menu);
        // Called for users without the menu too: the controller itself must ignore the request,
        // not just hide the control. For the member, `wholeSpace` therefore stays false.
        wallet->setWholeSpace(true);
        EXPECT_EQ(wallet->wholeSpace(), c.menu);
    }
}

TEST_F(TicketWalletTest, RetriesFromTheNoticeAndFromTheFooter)
{
    for (int i = 0; i < 32; ++i)
        receipt(QStringLiteral("回执 %1").arg(i), at(2026y / March / 14) - hours(i));
    service.serverError(500, onRoute("GET", "/orvanes/{id}/tasks"), -1);
    auto *wallet = open(spaceId);
    // `settled` would not do here, because a failed first load leaves no data to wait for.
    ASSERT_TRUE(waitUntil([&] { return wallet->body() == TicketWalletController::Body::Failed; }));
    EXPECT_EQ(wallet->noticeTitle(), u"回执没有加载出来");
    EXPECT_FALSE(wallet->noticeMessage().isEmpty());
    EXPECT_EQ(wallet->noticeAction(), u"重试");

    service.clearFaults();
    wallet->refresh();
    ASSERT_TRUE(waitUntil([&] { return settled(wallet); }));
    EXPECT_EQ(wallet->body(), TicketWalletController::Body::List);
    EXPECT_EQ(wallet->items().size(), 30);

    service.serverError(500, onRoute("GET", "/orvanes/{id}/tasks"), -1);
    wallet->rowShown(wallet->rows()->rowCount() - 1);
    ASSERT_TRUE(waitUntil([&] { return wallet->footer() == TicketWalletController::Footer::Retry; }));
    // A failed further page must not cost the user the 30 receipts already on show; the failure
    // appears in the footer and not as the full notice.
    EXPECT_EQ(wallet->items().size(), 30);
    // Paging stops while the failure stands.
    const int gets = spaceListGets();
    wallet->rowShown(wallet->rows()->rowCount() - 1);
    runFor(50);
    EXPECT_EQ(spaceListGets(), gets);

    service.clearFaults();
    // Continues from the page that failed: the two missing receipts join the 30 shown.
    wallet->retryMore();
    ASSERT_TRUE(waitUntil([&] { return wallet->items().size() == 32 && !wallet->inFlight(); }));
    EXPECT_EQ(wallet->footer(), TicketWalletController::Footer::End);
}

TEST_F(TicketWalletTest, AChangedTaskRebuildsItsTicketsAlone)
{
    const QString changed = receipt(QStringLiteral("旧标题"), at(2026y / March / 3));
    const QString kept = receipt(QStringLiteral("不变"), at(2026y / March / 2));
    auto *wallet = open(spaceId);
    ASSERT_TRUE(waitUntil([&] { return settled(wallet); }));
    // The prefetch fetches the full receipts 680 ms after the load.
    clock.advance(700);
    ASSERT_TRUE(waitUntil([&] { return wallet->receipts().size() == 2; }));
    // Taken after the prefetch, so tickets built up to this point do not count towards the refresh
    // below.
    const int builds = wallet->ticketBuilds();

    FakeTask &task = *service.store().task(changed);
    task.title = QStringLiteral("新标题");
    // The completion time stays at 3 March, so the order of the two receipts is the same after the
    // refresh and only this task's content differs.
    task.updatedAt = at(2026y / March / 4);
    wallet->refresh();
    ASSERT_TRUE(waitUntil([&] { return settled(wallet) && !wallet->loading(); }));
    // One more build, not two: the ticket of the unchanged task is reused.
    EXPECT_EQ(wallet->ticketBuilds(), builds + 1);
    // The full receipt of the changed task is out of date and must be dropped. The clock has not
    // moved since the refresh, so the delayed prefetch has had no chance to fetch it again.
    EXPECT_FALSE(wallet->receipts().contains(changed));
    EXPECT_TRUE(wallet->receipts().contains(kept));
    const auto all = rows(wallet);
    const auto row =
        std::find_if(all.begin(), all.end(), [&](const TicketWalletRow &r) { return r.taskId == changed; });
    ASSERT_NE(row, all.end());
    EXPECT_EQ(row->ticket.title, u"新标题");
}

TEST_F(TicketWalletTest, ANewerLoadSupersedesARunningOne)
{
    receipt(QStringLiteral("我参与的"), at(2026y / March / 3));
    // Assigned to the member alone, so the owner's own view does not list it. One item on show
    // therefore means the owner's view, and two mean the whole space.
    const QString others = receipt(QStringLiteral("别人的"), at(2026y / March / 4), false, {member->id});
    service.delayResponses(500, onRoute("GET", "/orvanes/{id}/tasks"), 1);
    auto list = container.watch(orvaneListProvider);
    auto *wallet = open(spaceId);
    // Waits for the moment when the role is known but the first load is still running, the state
    // in which the switch must work.
    ASSERT_TRUE(waitUntil([&] { return wallet->canChangeView() && wallet->inFlight(); }));

    // The menu works while the mine view still loads; its late answer is dropped.
    wallet->setWholeSpace(true);
    ASSERT_TRUE(waitUntil([&] { return settled(wallet); }));
    EXPECT_EQ(wallet->items().size(), 2);
    EXPECT_EQ(wallet->items().first().id, others);
    // Moves past the 500 ms delay so that the old answer arrives now. If it were applied, the list
    // would shrink to one item.
    clock.advance(600);
    runFor(100);
    EXPECT_TRUE(wallet->wholeSpace());
    EXPECT_EQ(wallet->items().size(), 2);
    EXPECT_FALSE(wallet->loading());
    EXPECT_EQ(wallet->subtitle(), u"全岚驿近 90 天完成的任务");
}

// The pure rules: the merge's de-duplication and hold-back, a missing
// completion time, and the texts.
TaskListItem item(const char *id, int day, bool completed = true)
{
    TaskListItem i;
    i.id = QString::fromLatin1(id);
    const Instant when = Instant(sys_days(2026y / March / day)) + hours(12);
    i.updatedAt = when;
    // Without a completion time the receipt has just `updatedAt`, which the merge then has to sort
    // by.
    if (completed)
        i.completedAt = when;
    return i;
}

TEST(TicketWalletRules, MergeKeepsEachTaskOnceNewestFirstAndHoldsBackBelowAPendingPage)
{
    tickets::ReceiptSource space{{item("a", 9), item("b", 5), item("c", 1)}, std::nullopt, true};
    // "b" is in both lists and must come out once. "e" has no completion time and takes its place
    // by its update on day 3, between "b" on day 5 and "c" on day 1.
    tickets::ReceiptSource direct{{item("b", 5), item("d", 7), item("e", 3, false)}, std::nullopt, true};
    QStringList order;
    for (const TaskListItem &i : tickets::mergeReceipts({&space, &direct}))
        order << i.id;
    EXPECT_EQ(order, (QStringList{"a", "d", "b", "e", "c"}));

    // The direct list has more below day 3: nothing older shows yet.
    direct.nextCursor = QStringLiteral("30");
    order.clear();
    for (const TaskListItem &i : tickets::mergeReceipts({&space, &direct}))
        order << i.id;
    EXPECT_EQ(order, (QStringList{"a", "d", "b", "e"}));

    // An inactive source adds nothing, even though it holds an item.
    tickets::ReceiptSource inactive{{item("z", 20)}, std::nullopt, false};
    EXPECT_EQ(tickets::mergeReceipts({&inactive}).size(), 0);
}

TEST(TicketWalletRules, Texts)
{
    // The last argument is the current year; the year is written out when the receipt's year
    // differs from it.
    EXPECT_EQ(tickets::receiptMonthLabel(2026, 3, 2026), u"3 月");
    EXPECT_EQ(tickets::receiptMonthLabel(2025, 12, 2026), u"2025 年 12 月");
    EXPECT_EQ(tickets::receiptCountLabel(30, true), u"30+ 张");
    EXPECT_EQ(tickets::receiptCountLabel(7, false), u"7 张");
    // Row 12 waits its turn, row 13 is there at once; all are in place at the end.
    EXPECT_EQ(tickets::receiptEntrance(12, 0.5), 0);
    EXPECT_EQ(tickets::receiptEntrance(13, 0), 1);
    // Halfway through, the first row has already arrived while row 12 has not begun.
    EXPECT_DOUBLE_EQ(tickets::receiptEntrance(0, 0.5), 1);
    EXPECT_EQ(tickets::receiptEntrance(5, 1), 1);
}

} // namespace
} // namespace orvane::test
