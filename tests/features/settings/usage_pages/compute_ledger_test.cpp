// The ledger controller: the rows as they read, further pages after the rows
// shown, a reload that drops the pages before it, and what failures show.

#include "core/actions/action_state.h"
#include "features/live_feature_fixture.h"
#include "features/settings/api/settings_face.h"
#include "features/settings/application/compute_ledger_controller.h"
#include "held_entitlement_api.h"
#include "shared/widgets/toast/orvane_toast.h"
#include "support/fake_service/fake_storage.h"

#include <QAbstractItemModelTester>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <stdexcept>

namespace orvane::test {
namespace {

using settings::ComputeCreditLedgerItem;
using settings::ComputeCreditLedgerPage;
using settings::ComputeLedgerController;
using settings::ComputeLedgerRow;

// Feeds hand-made ledger pages to the ledger controller and checks the rows, views, toasts and
// reported messages that come out. The fixture puts a HeldEntitlementApi in place of the
// repository before the controller is opened. Tests that set hold answer the recorded calls one by
// one and so choose the order in which answers land; the others set ledger or failure beforehand.
// Checks that something did not happen come after settle, because there is no event to wait for.
// The last test leaves the repository alone and pages through the development service's demo
// movements.
ComputeCreditLedgerItem movement(const QString &id, double delta, double after = 20)
{
    ComputeCreditLedgerItem item;
    item.id = id;
    item.deltaCredits = delta;
    item.balanceAfterCredits = after;
    item.kind = QStringLiteral("SANDBOX_USAGE");
    // A fixed instant, 01:05 UTC on 7 March 2026, shared by all movements: the expected subtitle
    // then depends on the zone alone, and rows can be told apart by id but not by time.
    item.createdAt = Instant(std::chrono::sys_days(std::chrono::year(2026) / 3 / 7)) + std::chrono::hours(1) +
                     std::chrono::minutes(5);
    return item;
}

// Ids are the prefix and a running number, so a page can be made to overlap another: from 19 with
// count 5 gives 19 to 23. hasMore is whatever the caller says and is not derived from count.
ComputeCreditLedgerPage pageOf(const QString &prefix, int from, int count, bool hasMore)
{
    ComputeCreditLedgerPage page;
    for (int i = from; i < from + count; ++i)
        page.items.append(movement(prefix + QString::number(i), -1));
    page.hasMore = hasMore;
    return page;
}

// The machine's zone for one test.
class ScopedTimeZone {
public:
    // The old value is read in the initialisers, before the body overwrites it.
    explicit ScopedTimeZone(const char *zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // Changing the variable alone need not reach a C library that has already read it; tzset
        // makes it look again.
        tzset();
    }
    ~ScopedTimeZone()
    {
        // An unset TZ and an empty one can mean different zones, so a variable that was not there
        // is removed rather than written back empty.
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool m_had;
    QByteArray m_old;
};

TEST(ComputeLedgerRowTest, TheAmountIsSignedOnlyFromZeroUpAndTheTimeIsLocal)
{
    // Has to be a named object: a temporary would put the old zone back at the end of this
    // statement, before any row is formatted.
    const ScopedTimeZone zone("Asia/Tokyo");
    // Zero counts as a credit and takes the plus. Whole amounts show no decimals, while -12.34 is
    // cut to one and reads -12.3.
    struct Case {
        double delta;
        const char *amount;
        bool credit;
    } cases[] = {{0, "+0 点", true},
                 {3.5, "+3.5 点", true},
                 {100, "+100 点", true},
                 {-5, "-5 点", false},
                 {-12.34, "-12.3 点", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.delta);
        // The delta drives amount and credit; the 24.5 is the balance afterwards and turns up in
        // the subtitle only.
        const ComputeLedgerRow row = ComputeLedgerRow::of(movement(QStringLiteral("m1"), c.delta, 24.5));
        EXPECT_EQ(row.amount, QString::fromUtf8(c.amount));
        EXPECT_EQ(row.credit, c.credit);
        EXPECT_EQ(row.subtitle, QStringLiteral("2026-03-07 10:05 · 余额 24.5 点")) << "01:05 UTC is 10:05 in Tokyo";
        EXPECT_EQ(row.itemId, QStringLiteral("m1"));
        EXPECT_EQ(row.title, QStringLiteral("云沙箱按秒扣减"));
    }
}

class ComputeLedgerTest : public LiveFeatureTest {
protected:
    void registerFeature(ProviderRegistry &registry) override
    {
        settings::registerSettingsProviders(registry);
        // Comes after the registration, whose repository it replaces, and before a test opens the
        // controller.
        container.override(settings::entitlementRepositoryProvider, api);
        // Only errors handed to ActionFeedback land in reported; plain toasts are read through
        // toastText instead.
        ActionFeedback::setErrorSink(
            [this](const std::exception_ptr &error) { reported << ActionFeedback::userMessage(error); });
        // Toast state is static, so it is cleared on the way in as well as out; a message left by
        // an earlier test could otherwise satisfy a wait.
        OrvaneToast::resetForTesting();
        OrvaneToast::attachOverlay();
    }
    void TearDown() override
    {
        OrvaneToast::detachOverlay();
        OrvaneToast::resetForTesting();
        // The sink captures this, so it must be gone before the fixture is destroyed.
        ActionFeedback::setErrorSink({});
        LiveFeatureTest::TearDown();
    }
    ComputeLedgerController *openLedger()
    {
        ComputeLedgerController *ledger = open(settings::computeLedgerProvider);
        // Checks the model's signals and indexes on each change and aborts the run on the first
        // inconsistency, so paging and reloads are covered without assertions of their own.
        tester = std::make_unique<QAbstractItemModelTester>(ledger->rows(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        return ledger;
    }
    static QStringList ids(const ComputeLedgerController &ledger)
    {
        QStringList out;
        for (const ComputeLedgerRow &row : ledger.rowModel().rows())
            out << row.itemId;
        return out;
    }
    // Empty while no toast is up, which lets waitUntil poll it from the start.
    static QString toastText()
    {
        return OrvaneToast::overlayToast() ? OrvaneToast::overlayToast()->message : QString();
    }

    // Shared with the container through the override: what a test sets here is what the controller
    // meets on its next call.
    std::shared_ptr<HeldEntitlementApi> api = std::make_shared<HeldEntitlementApi>();
    // A member, so that the model stays watched after openLedger has returned.
    std::unique_ptr<QAbstractItemModelTester> tester;
    QStringList reported;
};

// A reload while a further page is on its way starts again from the first
// page: the further page belongs to the rows before and is dropped.
TEST_F(ComputeLedgerTest, AReloadDropsAFurtherPageOfTheRowsBefore)
{
    // Set before opening, since opening starts the first load.
    api->hold = true;
    ComputeLedgerController *ledger = openLedger();
    EXPECT_EQ(ledger->view(), ComputeLedgerController::View::Placeholder);
    ASSERT_TRUE(waitUntil([&] { return api->calls.size() == 1; }));
    EXPECT_EQ(api->calls[0]->offset, 0);
    EXPECT_EQ(api->calls[0]->limit, 20);
    api->calls[0]->answer(pageOf(QStringLiteral("old-"), 0, 20, true));
    ASSERT_TRUE(waitUntil([&] { return ledger->view() == ComputeLedgerController::View::Items; }));

    ledger->loadMore();
    ledger->loadMore(); // one at a time
    ASSERT_TRUE(waitUntil([&] { return api->calls.size() == 2; }));
    // The offset is the number of rows shown, and the second loadMore has added no call of its
    // own.
    EXPECT_EQ(api->calls[1]->offset, 20);
    EXPECT_TRUE(ledger->loadingMore());
    // Sent while call 1 is still unanswered, so a further page and a reload are in flight
    // together.
    ledger->pull();
    ASSERT_TRUE(waitUntil([&] { return api->calls.size() == 3; }));
    EXPECT_EQ(api->calls[2]->offset, 0);

    // The reload is answered first, which makes the older further page arrive when its rows are
    // already gone.
    api->calls[2]->answer(pageOf(QStringLiteral("new-"), 0, 20, true));
    ASSERT_TRUE(waitUntil([&] { return ids(*ledger).first() == QStringLiteral("new-0"); }));
    api->calls[1]->answer(pageOf(QStringLiteral("old-"), 20, 20, true));
    ASSERT_TRUE(waitUntil([&] { return !ledger->loadingMore(); }));
    // A dropped answer gives no signal; this leaves time for wrongly appended rows to show up.
    settle();
    // The filter keeps the ids containing "new-", so equality means no old row is left. An empty
    // list would pass too, hence the size check after it.
    EXPECT_EQ(ids(*ledger), ids(*ledger).filter(QStringLiteral("new-")));
    EXPECT_EQ(ids(*ledger).size(), 20);

    // The next further page follows the new rows and adds only what is new.
    ledger->loadMore();
    ASSERT_TRUE(waitUntil([&] { return api->calls.size() == 4; }));
    // 20 and not 40: the dropped page has not moved the offset.
    EXPECT_EQ(api->calls[3]->offset, 20);
    // Starts at new-19, which is already the last row, as when the ledger shifts between two
    // requests. The duplicate is skipped, so 20 rows and 5 items make 24.
    ComputeCreditLedgerPage shifted = pageOf(QStringLiteral("new-"), 19, 5, false);
    api->calls[3]->answer(shifted);
    ASSERT_TRUE(waitUntil([&] { return ids(*ledger).size() == 24; }));
    EXPECT_EQ(ids(*ledger).last(), QStringLiteral("new-23"));
    EXPECT_FALSE(ledger->hasMore());
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(ComputeLedgerTest, FailuresKeepTheRowsAndSayWhatFailed)
{
    api->ledger = pageOf(QStringLiteral("m"), 0, 20, true);
    ComputeLedgerController *ledger = openLedger();
    ASSERT_TRUE(waitUntil([&] { return ledger->view() == ComputeLedgerController::View::Items; }));

    // An exception that is not an ApiException has no text for the user, so the controller shows
    // its own toast.
    api->failure = std::make_exception_ptr(std::runtime_error("socket gone"));
    ledger->loadMore();
    ASSERT_TRUE(waitUntil([&] { return toastText() == QStringLiteral("加载更多失败"); }));
    EXPECT_FALSE(ledger->loadingMore());
    // An ApiException brings its own message, which goes through the error sink.
    api->failure = std::make_exception_ptr(ApiException(QStringLiteral("LEDGER_BUSY"), QStringLiteral("明细正忙")));
    ledger->loadMore();
    ASSERT_TRUE(waitUntil([&] { return reported.size() == 1; }));
    EXPECT_EQ(reported[0], QStringLiteral("明细正忙"));
    // The counter is compared rather than the text, since a repeated toast with the same words
    // would look unchanged.
    const int shown = OrvaneToast::sequenceCounter();
    ledger->pull(); // silent
    ASSERT_TRUE(waitUntil([&] { return !ledger->refreshing(); }));
    settle();
    EXPECT_EQ(OrvaneToast::sequenceCounter(), shown);
    EXPECT_EQ(reported.size(), 1);
    EXPECT_EQ(ids(*ledger).size(), 20);
    // A failed further page must not end the paging, or it could not be asked for again.
    EXPECT_TRUE(ledger->hasMore());
}

// A normal load that fails after a silent one brought the rows reports it.
TEST_F(ComputeLedgerTest, ANormalLoadThatFailsWithRowsShownReportsIt)
{
    api->hold = true;
    ComputeLedgerController *ledger = openLedger();
    ASSERT_TRUE(waitUntil([&] { return api->calls.size() == 1; }));
    // Overtakes the opening load: call 0 is the normal one, call 1 the silent one.
    ledger->pull();
    ASSERT_TRUE(waitUntil([&] { return api->calls.size() == 2; }));
    api->calls[1]->answer(pageOf(QStringLiteral("m"), 0, 3, false));
    ASSERT_TRUE(waitUntil([&] { return ledger->view() == ComputeLedgerController::View::Items; }));
    // With rows on screen the failure cannot become the error view, so it is told by a toast.
    api->calls[0]->fail(std::make_exception_ptr(std::runtime_error("socket gone")));
    ASSERT_TRUE(waitUntil([&] { return toastText() == QStringLiteral("刷新明细失败，请重试"); }));
    EXPECT_EQ(ids(*ledger).size(), 3);

    // The bar's refresh is silent while rows are shown.
    const int shown = OrvaneToast::sequenceCounter();
    ledger->refresh();
    ASSERT_TRUE(waitUntil([&] { return api->calls.size() == 3; }));
    api->calls[2]->fail(std::make_exception_ptr(std::runtime_error("socket gone")));
    ASSERT_TRUE(waitUntil([&] { return !ledger->refreshing(); }));
    settle();
    EXPECT_EQ(OrvaneToast::sequenceCounter(), shown);
    EXPECT_EQ(ledger->view(), ComputeLedgerController::View::Items);
}

TEST_F(ComputeLedgerTest, AFirstLoadThatFailsIsTheErrorViewAndAnEmptyLedgerTheEmptyState)
{
    api->failure =
        std::make_exception_ptr(ApiException(QStringLiteral("LEDGER_UNAVAILABLE"), QStringLiteral("明细暂时不可用")));
    ComputeLedgerController *ledger = openLedger();
    ASSERT_TRUE(waitUntil([&] { return ledger->view() == ComputeLedgerController::View::Failed; }));
    EXPECT_EQ(ledger->errorInfo().message, QStringLiteral("明细暂时不可用"));
    EXPECT_TRUE(reported.isEmpty());
    // With the failure cleared, the retry gets the api's ledger, which this test has left without
    // items.
    api->failure = nullptr;
    ledger->retry();
    ASSERT_TRUE(waitUntil([&] { return ledger->view() == ComputeLedgerController::View::Empty; }));
    EXPECT_FALSE(ledger->hasMore());
    // hasMore is false, so no request goes out: the two calls counted below are the first load and
    // the retry.
    ledger->loadMore();
    settle();
    EXPECT_EQ(api->calls.size(), 2) << "nothing further to ask for";
}

// Over the development service's 45 demo movements: pages of 20, each asked
// for after the rows shown.
class ComputeLedgerOnServiceTest : public LiveFeatureTest {
protected:
    void registerFeature(ProviderRegistry &registry) override
    {
        settings::registerSettingsProviders(registry);
        // Seeded before the controller is opened, so the first page already finds the movements.
        seedDemoEntitlement(service, owner->id);
    }
};

TEST_F(ComputeLedgerOnServiceTest, LoadMoreAsksForTheOffsetOfTheRowsShown)
{
    ComputeLedgerController *ledger = open(settings::computeLedgerProvider);
    QAbstractItemModelTester tester(ledger->rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(waitUntil([&] { return ledger->rowModel().rows().size() == 20; }));
    ledger->loadMore();
    ASSERT_TRUE(waitUntil([&] { return ledger->rowModel().rows().size() == 40; }));
    EXPECT_TRUE(ledger->hasMore());
    ledger->loadMore();
    // 20, 40, then 45: the last page brings only 5 rows and ends the paging.
    ASSERT_TRUE(waitUntil([&] { return ledger->rowModel().rows().size() == 45; }));
    EXPECT_FALSE(ledger->hasMore());
    const auto last = service.lastRequest(QStringLiteral("/users/me/entitlement/ledger"));
    ASSERT_TRUE(last);
    // The last request still asks for a full 20 from offset 40, though only 5 remain.
    EXPECT_EQ(last->queryValue(QStringLiteral("offset")), QStringLiteral("40"));
    EXPECT_EQ(last->queryValue(QStringLiteral("limit")), QStringLiteral("20"));
    // Newest first, as the service keeps them.
    EXPECT_EQ(ledger->rowModel().rows().front().itemId, fakeStorage(service).ledgerOf(owner->id).front().id);

    // A reload goes back to the first page.
    ledger->refresh();
    // The count falls from 45 to 20 because a reload replaces all rows, and hasMore has to become
    // true again with it.
    ASSERT_TRUE(waitUntil([&] { return ledger->rowModel().rows().size() == 20; }));
    EXPECT_TRUE(ledger->hasMore());
}

} // namespace
} // namespace orvane::test
