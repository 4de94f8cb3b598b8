// The cloud files page's controller over a resource whose answers the test
// gives in the order it chooses: the selection across pages and refreshes,
// only the newest listing applied, the purge's estimate and response, the
// failures and the offline state.

#include "core/offline/offline_state.h"
#include "features/settings/api/settings_face.h"
#include "features/settings/application/cloud_files_controller.h"
#include "features/settings/files_page/scripted_cloud_storage.h"
#include "shared/widgets/toast/orvane_toast.h"
#include "support/manual_clock.h"
#include "support/page/page_harness.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace orvane::settings;
using namespace std::chrono_literals;

// Builds a listed file from what the selection and purge tests vary: the id, the size that goes
// into the estimate, and the lock that bars selection. The other fields are fixed and the expiry
// stays unset.
CloudStorageFileItem file(const QString &id, qint64 bytes, bool locked = false)
{
    CloudStorageFileItem f;
    f.id = id;
    f.fileName = id + QStringLiteral(".png");
    f.mimeType = QStringLiteral("image/png");
    f.mediaKind = FileMediaKind::image;
    f.byteSize = bytes;
    f.locked = locked;
    f.sourceKind = QStringLiteral("task_active");
    return f;
}

// total and hasMore are given separately from the items, so a test can hand over three files of
// five and have the controller believe that more are waiting.
CloudStorageFilePage filePage(QList<CloudStorageFileItem> items, qint64 total, bool hasMore)
{
    CloudStorageFilePage p;
    p.items = std::move(items);
    p.total = total;
    p.hasMore = hasMore;
    return p;
}

CloudFilesRoute route(const QString &scope = QStringLiteral("all"), int spaces = 2,
                      const QString &sourceGroup = QString())
{
    CloudFilesRoute r;
    r.title = QStringLiteral("云端文件");
    r.scope = scope;
    r.sourceGroup = sourceGroup;
    // Space ids count from o1. Behind the pill for all spaces at row 0, the pill of o2 therefore
    // stands at row 2.
    for (int i = 0; i < spaces; ++i)
        r.spaces.push_back({QStringLiteral("o%1").arg(i + 1), QStringLiteral("岚驿%1").arg(i + 1), 100, 1});
    // Has to come after scope and sourceGroup are set, since the name is made from both.
    r.routeName = cloudFilesRouteName(r.scope, r.sourceGroup);
    return r;
}

// Reads the rows the page would show rather than the controller's items, so duplicates or
// leftovers in the visible list are caught.
QStringList ids(const CloudFilesController *c)
{
    QStringList out;
    for (const CloudFileRow &row : c->fileRows().rows())
        out << row.fileId;
    return out;
}

// Gives the ids in list order, whatever the order of the taps, and reads the flag on the row; the
// tests check selection() itself separately.
QStringList selectedIds(const CloudFilesController *c)
{
    QStringList out;
    for (const CloudFileRow &row : c->fileRows().rows())
        if (row.selected)
            out << row.fileId;
    return out;
}

class CloudFilesControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        api = std::make_shared<ScriptedCloudStorage>();
        // The scripted repository is put in place before sign-in and before a controller is
        // opened, so the listings land in api->lists, where a test answers them by hand.
        page.container().override(cloudStorageRepositoryProvider, std::shared_ptr<CloudStorageApi>(api));
        registerSettingsProviders(page.container().registry());
        ASSERT_TRUE(page.signIn());
        // The toast state is static and outlives a test, so a message left by an earlier one must
        // be cleared before toastText() can be relied on.
        OrvaneToast::resetForTesting();
        OrvaneToast::attachOverlay();
    }
    void TearDown() override
    {
        // Calls a test left open are failed while the controllers are still watched, and the wait
        // lets those failures arrive. Only then are the subscriptions dropped and the overlay
        // detached.
        api->failPending();
        page.waitUntil([] { return false; }, 30);
        watches.clear();
        OrvaneToast::detachOverlay();
        OrvaneToast::resetForTesting();
        // The offline state is static too. Resetting it here covers a test that stops at a failed
        // assertion before it goes back online.
        OfflineState::markOnline();
    }
    CloudFilesController *open(const CloudFilesRoute &r)
    {
        // The subscription is kept in watches for the rest of the test, as the returned pointer
        // doesn't own the controller. Watching also sets off the first listing, so api->lists
        // grows by one for each newly opened route.
        watches.push_back(page.container().watch(cloudFilesProvider(r)));
        return page.container().notifier(cloudFilesProvider(r));
    }
    // Answers the newest listing call and lets the answer arrive.
    void answer(size_t call, CloudStorageFilePage p)
    {
        // `call` is an index into the listings in the order they were made, which lets a test
        // answer an older call after a newer one. A failed assertion leaves just this helper; the
        // test itself runs on.
        ASSERT_LT(call, api->lists.size());
        api->lists[call]->answerWith(std::move(p));
        // The condition is never true, so this waits out the full time. A late answer that must
        // change nothing offers no condition to wait for.
        page.waitUntil([] { return false; }, 30);
    }
    QString toastText() const
    {
        const auto &toast = OrvaneToast::overlayToast();
        return toast ? toast->message : QString();
    }

    // Members are destroyed in reverse order: the subscriptions go first, then the page with its
    // container, and the scripted storage last.
    std::shared_ptr<ScriptedCloudStorage> api;
    PageHarness page;
    std::vector<Subscription> watches;
};

TEST_F(CloudFilesControllerTest, TheSelectionSurvivesLoadMoreAndIsTrimmedByARefresh)
{
    CloudFilesController *c = open(route());
    ASSERT_TRUE(c);
    ASSERT_EQ(api->lists.size(), 1u);
    EXPECT_EQ(c->phase(), CloudFilesController::Phase::Loading);
    const CloudStorageListing first = api->lists[0]->listing;
    EXPECT_EQ(first.scope, QStringLiteral("all"));
    EXPECT_TRUE(first.includeLocked);
    EXPECT_EQ(first.limit, 50);
    EXPECT_EQ(api->lists[0]->offset, 0);
    // Three files arrive out of five. The subtitle shows the service's total, not the number
    // loaded, and "c" is locked.
    answer(0, filePage({file("a", 100), file("b", 200), file("c", 300, true)}, 5, true));
    EXPECT_EQ(c->phase(), CloudFilesController::Phase::Listed);
    EXPECT_EQ(c->subtitle(), QStringLiteral("共 5 个文件"));

    c->toggle(QStringLiteral("a"));
    c->toggle(QStringLiteral("c")); // locked: never selected
    EXPECT_EQ(selectedIds(c), QStringList({"a"}));
    EXPECT_EQ(c->selectAllLabel(), QStringLiteral("全选"));

    c->loadMore();
    c->loadMore(); // one further page at a time
    ASSERT_EQ(api->lists.size(), 2u);
    // The offset is the number of files loaded so far, locked ones included.
    EXPECT_EQ(api->lists[1]->offset, 3);
    EXPECT_EQ(c->loadMoreLabel(), QStringLiteral("加载中…"));
    // A purge elsewhere shifted the offsets: "b" comes again and is listed once.
    answer(1, filePage({file("b", 200), file("d", 400), file("e", 500)}, 5, false));
    EXPECT_EQ(ids(c), QStringList({"a", "b", "c", "d", "e"}));
    EXPECT_FALSE(c->hasMore());
    EXPECT_EQ(c->loadMoreLabel(), QStringLiteral("加载更多"));
    c->toggle(QStringLiteral("d"));
    EXPECT_EQ(selectedIds(c), QStringList({"a", "d"}));

    // Select all covers every selectable loaded file; again, it clears.
    c->selectAll();
    // "c" is locked and stays out, yet the label turns to clearing: it depends on the selectable
    // files, and those four are selected.
    EXPECT_EQ(selectedIds(c), QStringList({"a", "b", "d", "e"}));
    EXPECT_EQ(c->selectAllLabel(), QStringLiteral("取消全选"));
    c->selectAll();
    EXPECT_TRUE(selectedIds(c).isEmpty());
    c->toggle(QStringLiteral("a"));
    c->toggle(QStringLiteral("d"));
    c->toggle(QStringLiteral("e"));

    // A pull-to-refresh keeps only what is still selectable on the new first page.
    c->pullRefresh();
    ASSERT_EQ(api->lists.size(), 3u);
    EXPECT_EQ(c->phase(), CloudFilesController::Phase::Listed); // silent: the files stay
    // Of the selected "a", "d" and "e", "a" is unchanged, "d" has become locked and "e" is gone,
    // so "a" alone stays selected. The new "f" doesn't join in, and the estimate falls to the 100
    // bytes of "a".
    answer(2, filePage({file("a", 100), file("d", 400, true), file("f", 50)}, 3, false));
    EXPECT_EQ(ids(c), QStringList({"a", "d", "f"}));
    EXPECT_EQ(selectedIds(c), QStringList({"a"}));
    EXPECT_EQ(c->selectedCount(), 1);
    EXPECT_EQ(c->selection().estimate(), 100);
}

// Listings are answered out of order here. Call 1 is a further page overtaken by a change of
// order, calls 2 and 3 are two orders chosen in turn, and the later calls set a further page
// against a refresh.
TEST_F(CloudFilesControllerTest, OnlyTheNewestListingIsApplied)
{
    CloudFilesController *c = open(route());
    answer(0, filePage({file("a", 100), file("b", 200)}, 60, true));
    c->toggle(QStringLiteral("a"));

    // A further page is on its way when the order changes: it belongs to nothing then.
    c->loadMore();
    ASSERT_EQ(api->lists.size(), 2u);
    c->chooseSort(wireValue(CloudStorageSort::expiresAsc));
    ASSERT_EQ(api->lists.size(), 3u);
    EXPECT_EQ(api->lists[2]->listing.sort, CloudStorageSort::expiresAsc);
    EXPECT_TRUE(c->selection().isEmpty()); // a change of order empties the selection
    EXPECT_FALSE(c->loadingMore());
    // The late page is dropped rather than added. The old rows stay in view until the listing in
    // the new order arrives.
    answer(1, filePage({file("stale-more", 1)}, 60, true));
    EXPECT_EQ(ids(c), QStringList({"a", "b"}));

    // Back to size order while the expiry listing is held: the held answer
    // arrives last and loses.
    c->chooseSort(wireValue(CloudStorageSort::sizeDesc));
    ASSERT_EQ(api->lists.size(), 4u);
    answer(3, filePage({file("big", 900)}, 1, false));
    answer(2, filePage({file("soon", 10)}, 1, false));
    EXPECT_EQ(ids(c), QStringList({"big"}));
    for (const CloudFilterPill &pill : c->sortPillRows().rows())
        EXPECT_EQ(pill.selected, pill.key == wireValue(CloudStorageSort::sizeDesc)) << pill.key.toStdString();
    // What a purge would act on is what the pills show.
    c->selectAll();
    // Selecting after the late answer shows that the items behind the rows are the newest ones
    // too, not just the rows.
    EXPECT_EQ(c->selection().ids(*c->items()), QStringList({"big"}));

    // A further page asked for during a refresh counted the old list: once the
    // new first page lands it is dropped, and the next one counts the new list.
    c->pullRefresh();
    // Calls are counted from this index: refresh + 1 is the second refresh, refresh + 2 the
    // further page asked for while it runs, and refresh + 3 the one asked for after it.
    const size_t refresh = api->lists.size() - 1;
    answer(refresh, filePage({file("p1", 90), file("p2", 80), file("p3", 70)}, 60, true));
    c->pullRefresh();
    c->loadMore();
    ASSERT_EQ(api->lists.size(), refresh + 3);
    EXPECT_EQ(api->lists[refresh + 2]->offset, 3);
    answer(refresh + 1, filePage({file("n1", 90), file("n2", 80)}, 60, true));
    EXPECT_FALSE(c->loadingMore());
    // This page was asked for at offset 3, but the new list has two files. Adding it would leave
    // out the file at offset 2, so it is dropped and the next request starts at 2.
    answer(refresh + 2, filePage({file("gap", 10)}, 60, true));
    EXPECT_EQ(ids(c), QStringList({"n1", "n2"}));
    c->loadMore();
    ASSERT_EQ(api->lists.size(), refresh + 4);
    EXPECT_EQ(api->lists.back()->offset, 2);
}

TEST_F(CloudFilesControllerTest, ThePurgeEstimatesFromTheSelectionAndReportsFromTheResponse)
{
    CloudFilesController *c = open(route());
    answer(0, filePage({file("a", 1000), file("b", 2000), file("c", 4000)}, 3, false));
    c->toggle(QStringLiteral("c"));
    c->toggle(QStringLiteral("a"));
    // 1000 + 4000 bytes for "a" and "c"; until the service answers, the figure comes from the
    // sizes in the list.
    EXPECT_EQ(c->purgeLabel(), QStringLiteral("清理 2 项 · ") + formatStorageBytes(5000));

    QSignalSpy asked(c, &CloudFilesController::purgeConfirmRequested);
    // Asks for confirmation through the signal; the purge call goes out with confirmPurge().
    c->requestPurge();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0][0].toString(), QStringLiteral("清理 2 个云端文件？"));
    EXPECT_EQ(asked[0][1].toString(),
              QStringLiteral("预计释放 ") + formatStorageBytes(5000) + QStringLiteral("，清理后无法恢复。"));

    // A failure keeps the selection; a failure that is no service error has its own words.
    c->confirmPurge();
    ASSERT_EQ(api->purges.size(), 1u);
    // "c" was tapped first, but the ids follow the list.
    EXPECT_EQ(api->purges[0]->ids, QStringList({"a", "c"})); // in list order
    EXPECT_TRUE(c->purging());
    EXPECT_EQ(c->purgeLabel(), QStringLiteral("清理中…"));
    EXPECT_FALSE(c->purgeEnabled());
    c->toggle(QStringLiteral("b")); // no changes while a purge runs
    c->selectAll();
    EXPECT_EQ(c->selectedCount(), 2);
    // A plain runtime_error stands for a failure without a service message, so the fixed wording
    // appears. The ApiException further down shows its own userMessage() instead.
    api->purges[0]->fail(std::make_exception_ptr(std::runtime_error("disk")));
    page.waitUntil([&] { return !c->purging(); });
    EXPECT_EQ(toastText(), QStringLiteral("清理失败，请稍后重试"));
    EXPECT_EQ(c->selectedCount(), 2);

    // The selection outlived the failure, so the same two files can be sent again without being
    // picked anew.
    c->confirmPurge();
    ASSERT_EQ(api->purges.size(), 2u);
    api->purges[1]->fail(
        std::make_exception_ptr(ApiException(QStringLiteral("CONFLICT"), QStringLiteral("文件正在使用"), 409)));
    page.waitUntil([&] { return !c->purging(); });
    EXPECT_EQ(toastText(), ApiException(QStringLiteral("CONFLICT"), QStringLiteral("文件正在使用"), 409).userMessage());
    EXPECT_EQ(c->selectedCount(), 2);

    // One of the two became locked meanwhile: the response names one file.
    c->confirmPurge();
    ASSERT_EQ(api->purges.size(), 3u);
    PurgeCloudStorageResult result;
    // One id and 1000 bytes come back where two files and 5000 bytes were estimated. The note must
    // follow the response, and the selection is emptied even of "c", which was not purged.
    result.purgedIds = {QStringLiteral("a")};
    result.freedBytes = 1000;
    // Counted before the answer, because the answer itself sets off the silent reload.
    const size_t listingsBefore = api->lists.size();
    api->purges[2]->answerWith(result);
    page.waitUntil([&] { return !c->purging(); });
    EXPECT_EQ(c->purgeNote(), QStringLiteral("已清理 1 个文件，释放 ") + formatStorageBytes(1000));
    EXPECT_TRUE(c->selection().isEmpty());
    // Then the first page reloads silently.
    ASSERT_EQ(api->lists.size(), listingsBefore + 1);
    EXPECT_EQ(api->lists.back()->offset, 0);
    EXPECT_EQ(c->phase(), CloudFilesController::Phase::Listed);
}

TEST_F(CloudFilesControllerTest, FailedLoadsShowTheErrorOrAToastAndKeepTheFiles)
{
    CloudFilesController *c = open(route());
    // With no files to keep, a failed first load becomes the Failed phase. Later failures in this
    // test leave the phase alone, since a list is already on show.
    api->lists[0]->fail(std::make_exception_ptr(ApiException(QStringLiteral("INTERNAL"), QStringLiteral("坏了"), 500)));
    page.waitUntil([&] { return c->phase() == CloudFilesController::Phase::Failed; });
    EXPECT_EQ(c->phase(), CloudFilesController::Phase::Failed);
    EXPECT_TRUE(c->subtitle().isEmpty());

    c->retry();
    EXPECT_EQ(c->phase(), CloudFilesController::Phase::Loading);
    answer(1, filePage({file("a", 10)}, 2, true));
    EXPECT_EQ(c->phase(), CloudFilesController::Phase::Listed);

    c->loadMore();
    api->lists[2]->fail(std::make_exception_ptr(std::runtime_error("socket")));
    page.waitUntil([&] { return !c->loadingMore(); });
    EXPECT_EQ(toastText(), QStringLiteral("加载更多失败，请重试"));
    EXPECT_EQ(ids(c), QStringList({"a"}));
    EXPECT_TRUE(c->hasMore()); // the button can be tapped again

    // A silent reload that fails says nothing and keeps the list.
    OrvaneToast::resetForTesting();
    // Without a fresh overlay, the message of the failed further page would still be there and the
    // check for silence below could not pass.
    OrvaneToast::attachOverlay();
    c->refresh();
    api->lists[3]->fail(std::make_exception_ptr(std::runtime_error("socket")));
    page.waitUntil([] { return false; }, 30);
    EXPECT_TRUE(toastText().isEmpty());
    EXPECT_EQ(ids(c), QStringList({"a"}));

    // An empty answer is the empty state, "暂无文件".
    c->refresh();
    // Call 4 follows the opening, the retry, the further page and the failed refresh. This silent
    // reload does replace the list, with nothing.
    answer(4, filePage({}, 0, false));
    EXPECT_EQ(c->phase(), CloudFilesController::Phase::Empty);
    EXPECT_EQ(c->subtitle(), QStringLiteral("暂无文件"));
}

TEST_F(CloudFilesControllerTest, TheSpaceFilterNarrowsTheListingAndKeepsTheSourceGroup)
{
    // The filter needs a scope that spans spaces and at least two of them: one space leaves
    // nothing to narrow, and direct files offer no choice even with two. The wording of the first
    // pill depends on the scope.
    struct {
        const char *scope;
        int spaces;
        bool shown;
        const char *allLabel;
    } cases[] = {
        {"all", 2, true, "全部"}, {"orvane", 3, true, "全部岚驿"}, {"all", 1, false, ""}, {"direct", 2, false, ""}};
    for (const auto &k : cases) {
        CloudFilesController *c = open(route(QString::fromLatin1(k.scope), k.spaces));
        EXPECT_EQ(c->showSpaceFilter(), k.shown) << k.scope << k.spaces;
        if (k.shown) {
            ASSERT_EQ(c->spacePillRows().count(), k.spaces + 1);
            EXPECT_EQ(c->spacePillRows().rows()[0].label, QString::fromUtf8(k.allLabel));
            EXPECT_TRUE(c->spacePillRows().rows()[0].selected);
        } else {
            EXPECT_EQ(c->spacePillRows().count(), 0);
        }
    }

    const CloudFilesRoute tasks = route(QStringLiteral("orvane"), 2, QStringLiteral("task"));
    CloudFilesController *c = open(tasks);
    // The cases above have made listings of their own, so the index is taken from the count
    // instead of being fixed at 0.
    const size_t start = api->lists.size() - 1;
    answer(start, filePage({file("a", 10)}, 1, false));
    c->toggle(QStringLiteral("a"));
    // The pill's key carries a prefix, while the listing must carry the bare id "o2".
    c->chooseSpace(QStringLiteral("cloud-space-o2"));
    ASSERT_EQ(api->lists.size(), start + 2);
    const CloudStorageListing narrowed = api->lists.back()->listing;
    EXPECT_EQ(narrowed.scope, QStringLiteral("orvane"));
    EXPECT_EQ(narrowed.orvaneId, std::optional<QString>(QStringLiteral("o2")));
    EXPECT_EQ(narrowed.sourceGroup, std::optional<QString>(QStringLiteral("task")));
    // The old files and the selection go; with nothing cached the skeleton shows.
    EXPECT_EQ(c->phase(), CloudFilesController::Phase::Loading);
    EXPECT_TRUE(c->selection().isEmpty());
    EXPECT_FALSE(c->spacePillRows().rows()[0].selected);
    EXPECT_TRUE(c->spacePillRows().rows()[2].selected);
    // The same choice again does nothing.
    c->chooseSpace(QStringLiteral("cloud-space-o2"));
    EXPECT_EQ(api->lists.size(), start + 2);
}

TEST_F(CloudFilesControllerTest, OfflineTheCachedPageShowsAndNothingCanBeSelectedOrPurged)
{
    const CloudFilesRoute r = route();
    CloudStorageListing listing;
    // Stored under a default listing, which has to match what the controller asks for on an
    // unfiltered route; otherwise no cached rows would show below.
    api->cachedPages.push_back({listing, filePage({file("a", 10), file("b", 20)}, 2, false)});
    OfflineState::markOffline();
    page.waitUntil([] { return false; }, 30);
    CloudFilesController *c = open(r);
    // The cached first page shows at once, before any answer.
    EXPECT_EQ(ids(c), QStringList({"a", "b"}));
    EXPECT_FALSE(c->online());
    EXPECT_FALSE(c->selectAllShown());
    EXPECT_FALSE(c->canSelect());
    EXPECT_FALSE(c->purgeEnabled());
    // Both calls must be ignored by the controller itself, not merely hidden by the page, because
    // a purge can't be carried out offline.
    c->toggle(QStringLiteral("a"));
    c->selectAll();
    EXPECT_TRUE(c->selection().isEmpty());
    // A failure of the silent reload shows nothing.
    api->lists[0]->fail(std::make_exception_ptr(ApiException(QStringLiteral("NETWORK"), QStringLiteral("离线"))));
    page.waitUntil([] { return false; }, 30);
    EXPECT_EQ(ids(c), QStringList({"a", "b"}));
    EXPECT_TRUE(toastText().isEmpty());

    OfflineState::markOnline();
    page.waitUntil([&] { return c->online(); });
    EXPECT_TRUE(c->selectAllShown());
    // The same controller accepts the selection now, on the cached files and without a new answer.
    c->toggle(QStringLiteral("a"));
    EXPECT_EQ(c->selectedCount(), 1);
}

TEST(CloudFileRows, ExpiryDetailAndIcon)
{
    // A fixed moment passed in as an argument, so the texts don't depend on the real time.
    const Instant now{std::chrono::sys_days{std::chrono::year{2026} / 3 / 1} + 9h};
    struct {
        std::optional<Instant> expiresAt;
        const char *text;
    } expiries[] = {
        {std::nullopt, "长期"}, {now + 30h, "剩 1 天"},  {now + 23h + 59min, "剩 23 小时"}, {now + 59min, "即将到期"},
        {now - 1min, "待回收"}, {now + 1h, "剩 1 小时"}, {now + 72h + 5min, "剩 3 天"},     {now, "即将到期"},
    };
    for (const auto &k : expiries)
        EXPECT_EQ(cloudFileExpiryText(k.expiresAt, now), QString::fromUtf8(k.text)) << k.text;

    CloudStorageFileItem f = file("a", 1'200'000);
    f.originalExpired = true;
    f.orvaneName = QStringLiteral("星港");
    f.expiresAt = now + 72h + 5min;
    EXPECT_EQ(cloudFileDetailLine(f, now), QStringLiteral("仅缩略图 · ") + f.sourceLabel() +
                                               QStringLiteral(" · 星港 · ") + formatStorageBytes(1'200'000) +
                                               QStringLiteral(" · 剩 3 天"));
    f.originalExpired = false;
    f.orvaneName = QString();
    f.locked = true;
    // The expiry is still set, but the lock takes its place at the end of the line. The empty
    // space name drops out together with its separator.
    EXPECT_EQ(cloudFileDetailLine(f, now), f.sourceLabel() + QStringLiteral(" · ") + formatStorageBytes(1'200'000) +
                                               QStringLiteral(" · 进行中锁定"));

    // The lock wins over everything, even an image. Next the image kind wins over the MIME type,
    // so application/pdf still shows as an image; after that the MIME type decides, without regard
    // to case, and an empty one gives the document icon.
    struct {
        FileMediaKind kind;
        const char *mime;
        bool locked;
        const char *icon;
    } icons[] = {{FileMediaKind::image, "application/pdf", false, "image"},
                 {FileMediaKind::file, "AUDIO/mpeg", false, "wave"},
                 {FileMediaKind::file, "video/mp4", false, "film"},
                 {FileMediaKind::file, "", false, "document"},
                 {FileMediaKind::image, "image/png", true, "lock"}};
    for (const auto &k : icons) {
        CloudStorageFileItem g = file("g", 1, k.locked);
        g.mediaKind = k.kind;
        g.mimeType = QString::fromLatin1(k.mime);
        EXPECT_EQ(cloudFileIcon(g), QString::fromLatin1(k.icon)) << k.mime;
    }
}

TEST_F(CloudFilesControllerTest, RowsReadTheExpiryOnTheInjectedClock)
{
    ManualClock clock;
    // The expiries below are set relative to the manual clock, so the expected texts hold on
    // whatever day the test runs.
    const Instant now = std::chrono::time_point_cast<std::chrono::microseconds>(clock.now());
    CloudFilesController *c = open(route());
    QList<CloudStorageFileItem> items;
    const std::pair<const char *, std::chrono::minutes> ahead[] = {
        {"h30", 30h}, {"h2359", 23h + 59min}, {"m59", 59min}, {"past", -1min}};
    for (const auto &[id, delta] : ahead) {
        CloudStorageFileItem f = file(QString::fromLatin1(id), 10);
        f.expiresAt = now + delta;
        items.push_back(f);
    }
    answer(0, filePage(items, 4, false));
    const QString expected[] = {QStringLiteral("剩 1 天"), QStringLiteral("剩 23 小时"), QStringLiteral("即将到期"),
                                QStringLiteral("待回收")};
    // Stops before the loop indexes a list that is too short. The expiry is the last part of the
    // detail line, so checking the ending leaves the label and size before it open.
    ASSERT_EQ(c->fileRows().count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(c->fileRows().rows()[size_t(i)].detail.endsWith(expected[i]))
            << c->fileRows().rows()[size_t(i)].detail.toStdString();
}

} // namespace
} // namespace orvane::test
