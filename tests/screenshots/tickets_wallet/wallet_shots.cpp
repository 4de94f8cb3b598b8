/*
 * Fills a page harness with one signed-in account, one space and a run of completed tasks, then
 * turns the ticket style on, so that a wallet has receipts to show. ticketWalletProperties relies
 * on prepareTicketWallet having run: it finds the account by the same e-mail and reads the space's
 * id back from the harness's store.
 */
#include "tickets_wallet/wallet_shots.h"

#include "core/time/clock.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/tickets/api/tickets_face.h"
#include "support/page/page_harness.h"

#include <chrono>

namespace orvane::screenshots {

namespace {

const char *const kTitles[] = {"仓库盘点", "门禁换新", "季度巡检", "新人入职", "投影仪维修", "月度对账",
                               "团建采购", "消防演练", "官网改版", "合同归档", "网络升级",   "年会筹备"};

} // namespace

void prepareTicketWallet(test::PageHarness &page)
{
    using namespace std::chrono;
    registerOrvaneProviders(page.container().registry());
    tickets::registerTicketProviders(page.container().registry());
    page.signIn();
    test::FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
    if (!me)
        return;
    const QString space = page.service().store().createSpace(QStringLiteral("晨星工作室"), *me).id;
    const auto now = Clock::instance().now();
    int n = 0;
    for (const char *title : kTitles) {
        test::FakeTask t;
        // The tasks at n = 3, 7 and 11 get no orvaneId, so they belong to no space.
        if (n % 4 != 3)
            t.orvaneId = space;
        t.title = QString::fromUtf8(title);
        t.description = QStringLiteral("按清单逐项确认");
        t.createdBy = me->id;
        t.assigneeIds = {me->id};
        test::FakeItem item;
        item.kind = QStringLiteral("FINAL_CONFIRMATION");
        item.text = QStringLiteral("确认");
        t.items = {item};
        test::FakeTask &added = page.service().store().addTask(t, me->id);
        // Spreads the receipts over time: n = 0 ended 20 hours ago, n = 11 ended 20 + 1870 = 1890
        // hours ago, almost 79 days.
        added.completedAt = now - hours(20 + 170 * n);
        added.updatedAt = *added.completedAt;
        ++n;
    }
    page.container().notifier(tickets::ticketStyleProvider)->setEnabled(true);
}

QVariantMap ticketWalletProperties(test::PageHarness &page)
{
    const test::FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
    const auto spaces = me ? page.service().store().spacesOf(me->id) : QList<test::FakeSpace *>();
    // Without an account or a space the id is an empty string.
    return {{QStringLiteral("orvaneId"), spaces.isEmpty() ? QString() : spaces.first()->id}};
}

} // namespace orvane::screenshots
