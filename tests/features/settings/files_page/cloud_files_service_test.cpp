// The cloud files page's controller against the development service's demo
// storage (130 files over two spaces): the selection across load more and a
// refresh, an older answer held back past a new sort, a purge that the
// service answers with fewer ids, and the offline copy.

#include "core/offline/offline_state.h"
#include "features/settings/api/settings_face.h"
#include "features/settings/application/cloud_files_controller.h"
#include "shared/widgets/toast/orvane_toast.h"
#include "support/fake_service/fake_storage.h"
#include "support/manual_clock.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace orvane::settings;

const QString kFiles = QStringLiteral("/users/me/storage/files");

// Each test gets a new page, demo account and seeded storage. Some tests change that storage
// directly, behind the controller's back, to make the service and the page disagree.
class CloudFilesServiceTest : public ::testing::Test {
protected:
    // A failed ASSERT leaves SetUp at once, so `me` is checked before its id is used for seeding.
    void SetUp() override
    {
        registerSettingsProviders(page.container().registry());
        me = page.signInWithDemo();
        ASSERT_TRUE(me);
        spaces = seedDemoStorage(page.service(), me->id);
        ASSERT_EQ(spaces.size(), 2);
        OrvaneToast::resetForTesting();
    }
    // The offline state is static and outlives the fixture. One test switches it off, so it is set
    // back here or the next test would start offline.
    void TearDown() override
    {
        watches.clear();
        OfflineState::markOnline();
    }
    // The route is built from the overview's breakdown, so this blocks until an overview has been
    // answered.
    CloudFilesRoute allFiles()
    {
        const CloudStorageOverview o = runUntil(page.container().read(cloudStorageRepositoryProvider)->getOverview());
        return allCloudFilesRoute(o.breakdown);
    }
    // The subscription stays in `watches` until the test or TearDown clears it. The returned
    // pointer is borrowed and must not be used once that has happened.
    CloudFilesController *open(const CloudFilesRoute &r)
    {
        watches.push_back(page.container().watch(cloudFilesProvider(r)));
        return page.container().notifier(cloudFilesProvider(r));
    }
    // Both conditions are needed: a cached page can already be listed while its request is still
    // running.
    bool settled(CloudFilesController *c)
    {
        return waitUntil([&] { return c->phase() == CloudFilesController::Phase::Listed && !c->loading(); });
    }
    // The first `n` unlocked files the controller lists.
    QStringList unlocked(CloudFilesController *c, int n, int from = 0)
    {
        // `from` is an index into the list, not a count of unlocked files. The result is shorter
        // than `n` when the list runs out, and the list must be loaded because it is dereferenced
        // unchecked.
        QStringList out;
        const QList<CloudStorageFileItem> &items = *c->items();
        for (int i = from; i < items.size() && out.size() < n; ++i)
            if (!items[i].locked)
                out << items[i].id;
        return out;
    }
    QStringList shownIds(CloudFilesController *c)
    {
        QStringList out;
        for (const CloudStorageFileItem &f : *c->items())
            out << f.id;
        return out;
    }
    // Asks the storage itself, past the controller and its requests, so it gives an independent
    // order to compare the page with.
    QStringList serviceOrder(const QString &sort, int n)
    {
        FakeStorageQuery q;
        q.sort = sort;
        QStringList out;
        for (const FakeStoredFile *f : fakeStorage(page.service()).select(me->id, q))
            if (out.size() < n)
                out << f->id;
        return out;
    }

    ManualClock clock; // before the service, which runs its delays on it
    PageHarness page{QSize(480, 900)};
    FakeAccount *me = nullptr;
    QStringList spaces;
    // Declared last and so destroyed first, while the page that the subscriptions came from still
    // exists.
    std::vector<Subscription> watches;
};

TEST_F(CloudFilesServiceTest, TheSelectionSurvivesLoadMoreAndIsTrimmedByARefresh)
{
    CloudFilesController *c = open(allFiles());
    ASSERT_TRUE(settled(c));
    EXPECT_EQ(c->items()->size(), 50);
    EXPECT_EQ(c->subtitle(), QStringLiteral("共 %1 个文件").arg(c->total()));
    EXPECT_TRUE(c->hasMore());
    const QStringList firstPage = unlocked(c, 2);
    for (const QString &id : firstPage)
        c->toggle(id);

    c->loadMore();
    ASSERT_TRUE(waitUntil([&] { return !c->loadingMore() && c->items()->size() == 100; }));
    EXPECT_EQ(page.service().lastRequest(kFiles, "GET")->queryValue(QStringLiteral("offset")), QStringLiteral("50"));
    // Index 50 is the first row of the second page, so this file cannot be one of the first 50.
    const QString later = unlocked(c, 1, 50).value(0);
    ASSERT_FALSE(later.isEmpty());
    c->toggle(later);
    EXPECT_EQ(c->selectedCount(), 3);

    // Work in progress takes one selected file of the first page; a refresh
    // reads only the first page, so the later file goes too.
    ASSERT_TRUE(fakeStorage(page.service()).lock(me->id, firstPage[0]));
    c->pullRefresh();
    // The fall from 100 rows to 50 shows that the refresh has replaced the list, not merely
    // started.
    ASSERT_TRUE(waitUntil([&] { return c->items()->size() == 50 && !c->loading(); }));
    runFor(50);
    EXPECT_FALSE(c->selection().contains(firstPage[0]));
    EXPECT_FALSE(c->selection().contains(later));
    EXPECT_TRUE(c->selection().contains(firstPage[1]));
    // Three were selected; the locked file and the second-page file are gone, which leaves one.
    EXPECT_EQ(c->selectedCount(), 1);
}

TEST_F(CloudFilesServiceTest, AHeldOlderAnswerLosesToANewSort)
{
    CloudFilesController *c = open(allFiles());
    ASSERT_TRUE(settled(c));
    // Opening the page has already sent listings, so the wait below counts from here.
    const int before = page.service().requestCount(kFiles, "GET");

    // The expiry listing is held back; the newest-first one answers at once.
    page.service().delayResponses(3000, onRoute("GET", kFiles), 1);
    c->chooseSort(wireValue(CloudStorageSort::expiresAsc));
    // The delay covers one response only. The expiry request has to reach the service first, or
    // the second sort could take the delay instead.
    ASSERT_TRUE(page.service().waitForRequests(before + 1, 5000, kFiles, "GET"));
    c->chooseSort(wireValue(CloudStorageSort::createdDesc));
    const QStringList newest = serviceOrder(QStringLiteral("created_desc"), 50);
    ASSERT_TRUE(waitUntil([&] { return shownIds(c) == newest; }));
    // If both sorts gave the same ids, a late answer could replace the list unnoticed and the test
    // would prove nothing.
    ASSERT_NE(serviceOrder(QStringLiteral("expires_asc"), 50), newest);

    // Moves the manual clock to the end of the 3000 ms delay, then lets the event loop deliver the
    // held answer.
    clock.advance(3000);
    runFor(200);
    EXPECT_EQ(shownIds(c), newest) << "the older answer is dropped";
    for (const CloudFilterPill &pill : c->sortPillRows().rows())
        EXPECT_EQ(pill.selected, pill.key == QStringLiteral("created_desc"));
}

TEST_F(CloudFilesServiceTest, APurgeReportsTheResponseNotTheEstimate)
{
    CloudFilesController *c = open(allFiles());
    ASSERT_TRUE(settled(c));
    const QStringList chosen = unlocked(c, 2);
    // Filled in the order of `chosen`: index 0 is the file that gets purged, index 1 the one that
    // gets locked.
    qint64 sizes[2] = {};
    for (const CloudStorageFileItem &f : *c->items())
        for (int i = 0; i < 2; ++i)
            if (f.id == chosen[i])
                sizes[i] = f.byteSize;
    for (const QString &id : chosen)
        c->toggle(id);
    // Before the purge the label counts both files and adds up both sizes.
    EXPECT_EQ(c->purgeLabel(), QStringLiteral("清理 2 项 · ") + formatStorageBytes(sizes[0] + sizes[1]));
    const qint64 totalBefore = c->total();

    // One of them is locked by the time the purge arrives.
    ASSERT_TRUE(fakeStorage(page.service()).lock(me->id, chosen[1]));
    c->confirmPurge();
    ASSERT_TRUE(waitUntil([&] { return !c->purging(); }));
    // The note has one file and only the first size, so it cannot come from the label's sum.
    EXPECT_EQ(c->purgeNote(), QStringLiteral("已清理 1 个文件，释放 ") + formatStorageBytes(sizes[0]));
    EXPECT_TRUE(c->selection().isEmpty());
    // The list is loaded again after the purge; waiting for the lower total keeps the next check
    // from reading the old rows.
    ASSERT_TRUE(waitUntil([&] { return c->total() == totalBefore - 1 && !c->loading(); }));
    EXPECT_FALSE(shownIds(c).contains(chosen[0]));
    // After the purge no cached storage answer is left to peek.
    EXPECT_FALSE(page.container().read(cloudStorageRepositoryProvider)->peekOverview());
}

TEST_F(CloudFilesServiceTest, OfflineTheCachedPageShowsAndSelectionAndPurgeAreOff)
{
    // Built while still online, since it needs an overview, and kept so that both openings use the
    // same route.
    const CloudFilesRoute r = allFiles();
    CloudFilesController *c = open(r);
    ASSERT_TRUE(settled(c));
    const QStringList shown = shownIds(c);
    c->toggle(unlocked(c, 1)[0]);
    // From here on `c` is not touched; the later comparisons use the ids copied into `shown`.
    watches.clear();
    runFor(50);

    OfflineState::markOffline();
    runFor(50);
    CloudFilesController *d = open(r);
    EXPECT_EQ(shownIds(d), shown); // the cached first page at once
    // Checked again once loading ends: an attempt made offline must not empty or replace the
    // cached rows.
    ASSERT_TRUE(waitUntil([&] { return !d->loading(); }));
    EXPECT_EQ(shownIds(d), shown);
    EXPECT_FALSE(d->selectAllShown());
    EXPECT_FALSE(d->purgeEnabled());
    d->toggle(unlocked(d, 1)[0]);
    d->selectAll();
    // Covers three things: the toggle, select all, and the file ticked while online, which must
    // not come back.
    EXPECT_TRUE(d->selection().isEmpty());
}

} // namespace
} // namespace orvane::test
