// The usage and ledger pages in a window: the balance card and its warning,
// the ledger pushed from it with its rows, and the two ways in, the personal
// hub's entry and a credit notification.

#include "core/offline/offline_state.h"
#include "features/notifications/application/notification_registration.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/settings/api/settings_face.h"
#include "features/shell/shell_fixture.h"
#include "held_entitlement_api.h"
#include "shared/design/app_v2_tokens.h"
#include "support/fake_service/fake_notifications.h"
#include "support/fake_service/fake_storage.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QColor>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

// A missing item reads as an empty string, so the waits below can poll before the page has built
// the item instead of crashing on null.
QString textOf(QQuickItem *item)
{
    return item ? item->property("text").toString() : QString();
}

class UsagePagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The override is in place before sign-in and before a page loads, so the pages take their
        // balance and ledger from `api`. A failed sign-in is fatal here, and gtest then skips the
        // test body.
        settings::registerSettingsProviders(page.container().registry());
        page.container().override(settings::entitlementRepositoryProvider, api);
        ASSERT_TRUE(page.signIn());
    }
    // The item on screen now, else null.
    QQuickItem *shown(const char *name) const { return page.shown(QString::fromLatin1(name)); }

    PageHarness page{QSize(480, 820)};
    // The test and the container share this object, so changing `balance`, `ledger` or `hold` in
    // the middle of a test changes what the page gets from its next request.
    std::shared_ptr<HeldEntitlementApi> api = std::make_shared<HeldEntitlementApi>();
};

// Both bounds are exclusive. 30 and 0 show no warning, 29.5 does, and a negative balance counts as
// outside the range too.
TEST_F(UsagePagesTest, TheWarningShowsOnlyAboveZeroAndBelowThirty)
{
    api->balance = 30;
    ASSERT_TRUE(page.load(QStringLiteral("Orvane.Settings"), QStringLiteral("ComputeUsagePage")))
        << page.loadErrors().toStdString();
    // Waits for the first load to land before the refresh button is used. A whole balance is
    // written without decimals: 30 gives "30 点", while 29.5 keeps its fraction.
    ASSERT_TRUE(page.waitUntil([&] { return textOf(shown("compute-credits-balance")) == QStringLiteral("30 点"); }));
    struct Case {
        double balance;
        const char *text;
        bool warning;
    } cases[] = {{30, "30 点", false}, {29.5, "29.5 点", true}, {0, "0 点", false}, {-1, "-1 点", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.balance);
        // The page does not follow this field by itself; the new balance reaches it through the
        // refresh tapped below.
        api->balance = c.balance;
        // The button turns for a moment after each tap.
        QQuickItem *refresh = shown("v2-bottom-refresh-btn");
        ASSERT_TRUE(refresh);
        // A tap on the button while it is still disabled from the previous round would be lost,
        // and the wait for the new text would then time out.
        ASSERT_TRUE(page.waitFor(refresh, "enabled", true));
        page.click(refresh);
        // From the second row on, the text differs from that of the row before, so reaching it
        // shows that the refresh has arrived. The warning is read only after that, or it could
        // still belong to the previous balance.
        ASSERT_TRUE(
            page.waitUntil([&] { return textOf(shown("compute-credits-balance")) == QString::fromUtf8(c.text); }));
        EXPECT_EQ(shown("compute-credits-warning") != nullptr, c.warning);
        EXPECT_FALSE(shown("compute-credits-cached"));
    }
    EXPECT_TRUE(page.findOnScreen(QStringLiteral("compute-open-ledger")));
    EXPECT_FALSE(shown("compute-usage-error"));
    EXPECT_FALSE(shown("compute-usage-loading"));
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join(u'|').toStdString();
}

TEST_F(UsagePagesTest, TheLedgerRowOpensTheLedgerWithItsSignedAmounts)
{
    settings::ComputeCreditLedgerItem gain;
    gain.id = QStringLiteral("grant-1");
    gain.kind = QStringLiteral("MANUAL_GRANT");
    // Zero is the edge case for the sign: the row is expected to read "+0 点" in the success
    // colour, so zero is shown as a gain.
    gain.deltaCredits = 0;
    gain.balanceAfterCredits = 24.5;
    // Copied from the gain, so the balance after it stays 24.5 as well; the checks below look only
    // at the title, amount and colour.
    settings::ComputeCreditLedgerItem cost = gain;
    cost.id = QStringLiteral("use-1");
    cost.kind = QStringLiteral("SANDBOX_USAGE");
    cost.deltaCredits = -5;
    api->ledger.items = {gain, cost};
    // Keeps the load-more button on the page for the second half of the test.
    api->ledger.hasMore = true;

    ASSERT_TRUE(page.loadUrl(QUrl(QStringLiteral("qrc:/usage-test/UsageInNavigator.qml"))))
        << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("compute-open-ledger")));
    page.click(page.findOnScreen(QStringLiteral("compute-open-ledger")));
    // The row appears only once the ledger page has been opened and its first request answered, so
    // one wait covers both.
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("ledger-item-use-1")));
    EXPECT_TRUE(page.findOnScreen(QStringLiteral("ComputeLedgerPage")));

    const AppV2Palette &palette = AppV2Tokens::light().palette();
    // Finds the first visible amount inside a row, so a hidden one with the same object name is
    // not picked. It gives null for a missing row or amount, which the two assertions below turn
    // into a failure before a property is read through the pointer.
    const auto amount = [&](const char *row) -> QQuickItem * {
        QQuickItem *r = page.findOnScreen(QString::fromLatin1(row));
        for (QQuickItem *child :
             r ? r->findChildren<QQuickItem *>(QStringLiteral("ledger-amount")) : QList<QQuickItem *>())
            if (child->isVisible())
                return child;
        return nullptr;
    };
    ASSERT_TRUE(amount("ledger-item-grant-1"));
    ASSERT_TRUE(amount("ledger-item-use-1"));
    EXPECT_EQ(textOf(amount("ledger-item-grant-1")), QStringLiteral("+0 点"));
    EXPECT_EQ(amount("ledger-item-grant-1")->property("color").value<QColor>(), palette.success);
    EXPECT_EQ(textOf(amount("ledger-item-use-1")), QStringLiteral("-5 点"));
    // A cost takes the ordinary text colour, not an error colour; only the gain stands out.
    EXPECT_EQ(amount("ledger-item-use-1")->property("color").value<QColor>(), palette.textPrimary);
    // The title comes from the row's `kind`, not from its id: SANDBOX_USAGE and MANUAL_GRANT are
    // each turned into their own Chinese text.
    EXPECT_EQ(page.findOnScreen(QStringLiteral("ledger-item-use-1"))->property("title").toString(),
              QStringLiteral("云沙箱按秒扣减"));
    EXPECT_EQ(page.findOnScreen(QStringLiteral("ledger-item-grant-1"))->property("title").toString(),
              QStringLiteral("内测/运营授时"));

    // 加载更多 reads 加载中… and is disabled while the page is on its way.
    api->hold = true;
    QQuickItem *more = page.findOnScreen(QStringLiteral("compute-ledger-more"));
    ASSERT_TRUE(more);
    EXPECT_EQ(textOf(more), QStringLiteral("加载更多"));
    page.scrollIntoView(more);
    page.click(more);
    // With `hold` set the request stays unanswered, so the loading text lasts until the test
    // answers and cannot be missed between two polls.
    ASSERT_TRUE(page.waitUntil([&] { return textOf(more) == QStringLiteral("加载中…"); }));
    EXPECT_FALSE(more->isEnabled());
    ASSERT_FALSE(api->calls.empty());
    // The next page starts after the rows already loaded: grant-1 and use-1 take offsets 0 and 1,
    // so the request asks from 2. The held request is the newest entry in `calls`, behind the
    // overview and first ledger requests that were answered at once.
    EXPECT_EQ(api->calls.back()->offset, 2);
    // A default page adds no rows and does not ask for more, which is what takes the button away.
    settings::ComputeCreditLedgerPage last;
    api->calls.back()->answer(last);
    ASSERT_TRUE(page.waitUntil([&] { return !page.shown(QStringLiteral("compute-ledger-more")); }));
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join(u'|').toStdString();
}

// Offline the page shows what the last visit cached, marked as cached, and
// no error.
TEST(UsageOnServicePageTest, OfflineTheCachedOverviewShowsWithItsMarkerAndNoError)
{
    // No override here: the page uses the registered repository against the fake service, because
    // the cache under test is filled by a real first visit.
    PageHarness page(QSize(480, 820));
    settings::registerSettingsProviders(page.container().registry());
    ASSERT_TRUE(page.signIn());
    FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
    ASSERT_TRUE(me);
    seedDemoEntitlement(page.service(), me->id);
    ASSERT_TRUE(page.load(QStringLiteral("Orvane.Settings"), QStringLiteral("ComputeUsagePage")));
    ASSERT_TRUE(page.waitUntil(
        [&] { return textOf(page.shown(QStringLiteral("compute-credits-balance"))) == QStringLiteral("24.5 点"); }));
    EXPECT_FALSE(page.shown(QStringLiteral("compute-credits-cached")));
    // 24.5 lies between 0 and 30, so the warning belongs on screen.
    EXPECT_TRUE(page.shown(QStringLiteral("compute-credits-warning")));

    // The service now holds 500 while the cache holds 24.5. If the second visit reached the
    // service, the balance would give it away.
    fakeStorage(page.service()).setBalance(me->id, 500, false);
    OfflineState::markOffline();
    page.service().stop();
    // The second load opens the page again, so what it shows has to come from the cache and not
    // from the first page's state.
    ASSERT_TRUE(page.load(QStringLiteral("Orvane.Settings"), QStringLiteral("ComputeUsagePage")));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("compute-credits-cached")));
    EXPECT_EQ(textOf(page.shown(QStringLiteral("compute-credits-balance"))), QStringLiteral("24.5 点"));
    // Leaves time for a late refresh or error to arrive; the same checks are then repeated to show
    // that the cached view stays put.
    runFor(300);
    EXPECT_TRUE(page.shown(QStringLiteral("compute-credits-cached")));
    EXPECT_EQ(textOf(page.shown(QStringLiteral("compute-credits-balance"))), QStringLiteral("24.5 点"));
    EXPECT_FALSE(page.shown(QStringLiteral("compute-usage-error")));
    EXPECT_FALSE(page.shown(QStringLiteral("compute-usage-offline")));
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join(u'|').toStdString();
    // The offline state is reached through static calls, not through this test's harness, so it is
    // put back for the tests that run after this one.
    OfflineState::markOnline();
}

// The personal hub's entries open their pages in the 我的 tab's split under
// their route names and selection keys.
TEST(UsageRoutesTest, TheHubsEntriesOpenTheUsageAndStoragePagesInTheTabsSplit)
{
    ShellFixture f(QSize(1100, 800));
    auto api = std::make_shared<HeldEntitlementApi>();
    // Replaced before `open`, so the shell's pages find this resource from the start. Its default
    // balance gives the 24.5 expected below.
    f.page.container().override(settings::entitlementRepositoryProvider, api);
    ASSERT_TRUE(f.open());
    f.shell->switchTab(3);
    ASSERT_TRUE(f.page.waitOnScreen(QStringLiteral("account-compute-usage")));
    QQuickItem *entry = f.page.findOnScreen(QStringLiteral("account-compute-usage"));
    f.page.scrollIntoView(entry);
    f.page.click(entry);
    // The detail side has to be filled before the selection and the current route are read; the
    // route pointer is checked for null before its name is used.
    ASSERT_TRUE(f.page.waitFor(f.split(3), "hasDetail", true));
    EXPECT_EQ(f.split(3)->selectedKey(), u"compute-usage");
    ASSERT_TRUE(f.split(3)->navigator()->currentRoute());
    EXPECT_EQ(f.split(3)->navigator()->currentRoute()->name(), u"compute-usage");
    ASSERT_TRUE(f.page.waitUntil([&] {
        return textOf(f.page.findOnScreen(QStringLiteral("compute-credits-balance"))) == QStringLiteral("24.5 点");
    }));
    EXPECT_TRUE(f.page.findOnScreen(QStringLiteral("ComputeUsagePage")));

    // The storage entry replaces it with the storage page on this device's tab.
    QQuickItem *storage = f.page.findOnScreen(QStringLiteral("account-storage-space"));
    ASSERT_TRUE(storage);
    f.page.scrollIntoView(storage);
    f.page.click(storage);
    // `hasDetail` is already true from the first entry, so the change of selected key is what
    // tells that the second tap took effect.
    ASSERT_TRUE(f.page.waitUntil([&] { return f.split(3)->selectedKey() == u"storage-space"; }));
    EXPECT_EQ(f.split(3)->navigator()->currentRoute()->name(), u"storage-space");
    ASSERT_TRUE(f.page.waitOnScreen(QStringLiteral("StorageSpacePage")));
    EXPECT_EQ(f.page.findOnScreen(QStringLiteral("StorageSpacePage"))->property("initialTab").toString(),
              QStringLiteral("local"));
    // Waits instead of checking at once, since the page being replaced may stay on screen for a
    // moment.
    EXPECT_TRUE(f.page.waitUntil([&] { return !f.page.findOnScreen(QStringLiteral("ComputeUsagePage")); }));
}

// A low-credit notification's row pushes the usage page over the center.
TEST(UsageRoutesTest, ACreditNotificationOpensTheUsagePage)
{
    PageHarness page(QSize(480, 900));
    registerOrvaneProviders(page.container().registry());
    notifications::registerNotificationProviders(page.container().registry());
    settings::registerSettingsProviders(page.container().registry());
    auto api = std::make_shared<HeldEntitlementApi>();
    // Low enough to bring up the warning, and different from the default 24.5, so the text checked
    // below must come from this value.
    api->balance = 3;
    page.container().override(settings::entitlementRepositoryProvider, api);
    ASSERT_TRUE(page.signIn());
    FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
    ASSERT_TRUE(me);
    // The notification is created before the center loads, so it is there for the first list. The
    // id it returns is part of the row's object name.
    const QString id = fakeNotifications(page.service()).create(me->id, QStringLiteral("COMPUTE_CREDITS_LOW"), {}).id;
    ASSERT_TRUE(page.loadUrl(QUrl(QStringLiteral("qrc:/usage-test/NotificationsInNavigator.qml"))))
        << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("notification-row-") + id));
    QQuickItem *row = page.findOnScreen(QStringLiteral("notification-row-") + id);
    page.scrollIntoView(row);
    page.click(row);
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("ComputeUsagePage")));
    ASSERT_TRUE(page.waitUntil([&] {
        return textOf(page.findOnScreen(QStringLiteral("compute-credits-balance"))) == QStringLiteral("3 点");
    }));
    EXPECT_TRUE(page.findOnScreen(QStringLiteral("compute-credits-warning")));
    // A tap on this kind of notification goes straight to the usage page, without the detail sheet
    // in between.
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("notification-detail-sheet")));
}

} // namespace
} // namespace orvane::test
