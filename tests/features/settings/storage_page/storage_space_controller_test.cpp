// The storage page's controller over real files in the signed-in user's cache
// folder (a temporary HOME) and a cloud resource whose answers the test
// gives: the snapshot first and then the read, the empty cache, clear all,
// the cloud card's figures, the offline copy, what a change of tab reloads,
// and the chart's legs with the settings and the palette they follow.

#include "core/offline/offline_state.h"
#include "features/attachments/api/attachment_repository.h"
#include "features/settings/api/settings_face.h"
#include "features/settings/application/cache_stocking_settings.h"
#include "features/settings/application/storage_space_controller.h"
#include "features/settings/files_page/scripted_cloud_storage.h"
#include "shared/design/ornaments/theme_palette.h"
#include "shared/widgets/toast/orvane_toast.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <utility>

namespace orvane::test {
namespace {

using namespace orvane::settings;

// Used and quota vary by test, and the rest is fixed so expected sums can be worked out by hand:
// the two spaces hold 700 + 300 = 1000 bytes in 10 files, and avatars and covers hold 10 + 20 = 30
// bytes in 3 files. The used figure is independent of these parts. The direct figures and the
// split by source are left at their defaults, so a test that needs them sets them on its copy.
CloudStorageOverview overview(qint64 used, qint64 quota)
{
    CloudStorageOverview o;
    o.usedBytes = used;
    o.quotaBytes = quota;
    o.monthlyUploadedBytes = 2048;
    o.monthlyUploadQuotaBytes = 4096;
    o.breakdown.orvanes = {{QStringLiteral("o1"), QStringLiteral("星港"), 700, 7},
                           {QStringLiteral("o2"), QStringLiteral("雾岛"), 300, 3}};
    o.breakdown.avatarsCount = 1;
    o.breakdown.avatarsBytes = 10;
    o.breakdown.characterCardCoversCount = 2;
    o.breakdown.characterCardCoversBytes = 20;
    return o;
}

// Each test drives the controller through the page's container: put() prepares the folder, open()
// starts a visit, and answers pushed into api stand for the server. Work finishes on the event
// loop, so a check made straight after a call sees the state before any read lands, while later
// results need waitUntil or runFor.
class StorageSpaceControllerTest : public ::testing::Test {
protected:
    // The order matters. The repository override comes before sign-in and before the first read of
    // a provider, and the cache folder is asked for only after sign-in because it belongs to the
    // signed-in user. The folder is created here because put() opens files in it directly and
    // QFile does not create parent folders.
    void SetUp() override
    {
        api = std::make_shared<ScriptedCloudStorage>();
        page.container().override(cloudStorageRepositoryProvider, std::shared_ptr<CloudStorageApi>(api));
        registerSettingsProviders(page.container().registry());
        ASSERT_TRUE(page.signIn());
        cache = page.container().read(attachmentRepositoryProvider);
        dir = cache->cacheDirectory();
        QDir().mkpath(dir);
        OrvaneToast::resetForTesting();
        OrvaneToast::attachOverlay();
    }
    // Requests still waiting are failed and the loop is run while the controllers are still
    // watched, so their completions are delivered before the watches go. The toast and the offline
    // state are reached through static calls rather than through this fixture, so they are put
    // back for the next test.
    void TearDown() override
    {
        page.setDark(false);
        api->failPending();
        runFor(30);
        watches.clear();
        OrvaneToast::detachOverlay();
        OrvaneToast::resetForTesting();
        OfflineState::markOnline();
    }
    // A cached file with its index entry.
    void put(char digit, qint64 bytes, const QString &mime, const QString &kind = QStringLiteral("FILE"))
    {
        // The name has the length of a hex SHA-256 but is just one character repeated 64 times,
        // not a hash of the content. A test therefore tells files apart by their digit, and using
        // a digit twice replaces both the file and its index entry.
        const QString name(64, QLatin1Char(digit));
        QFile f(dir + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(bytes, 'x'));
        f.close();
        // Entries gather in the fixture's member, and the whole index file is rewritten on each
        // call, so the order of calls does not matter. The member is not reset by a clear: a put()
        // after clearAll() would write the earlier entries back too.
        index.insert(name, QJsonObject{{"sha256", name},
                                       {"fileName", name.left(4) + QStringLiteral(".bin")},
                                       {"mimeType", mime},
                                       {"mediaKind", kind},
                                       {"byteSize", bytes},
                                       {"savedAt", "2026-03-01T08:00:00Z"}});
        QFile i(dir + QStringLiteral("/cache_index.json"));
        ASSERT_TRUE(i.open(QIODevice::WriteOnly));
        i.write(QJsonDocument(index).toJson());
    }
    // The subscription is kept in watches so that the provider stays in use while the test holds
    // the raw pointer. Clearing watches ends the visit; after that a test calls open() again for a
    // new pointer instead of using the old one.
    StorageSpaceController *open(const QString &tab = QStringLiteral("local"))
    {
        watches.push_back(page.container().watch(storageSpaceProvider(tab)));
        return page.container().notifier(storageSpaceProvider(tab));
    }
    // Joining key and detail lets a single list comparison check which rows exist, their order and
    // their text.
    QStringList categoryKeys(StorageSpaceController *c)
    {
        QStringList out;
        for (const StorageCategoryRow &row : c->categoryRows().rows())
            out << row.key + QLatin1Char('=') + row.detail;
        return out;
    }

    // Shared with the container's override, so answers given through this pointer reach the very
    // object the controller asks.
    std::shared_ptr<ScriptedCloudStorage> api;
    PageHarness page;
    std::shared_ptr<AttachmentRepository> cache;
    QString dir;
    QJsonObject index;
    // Declared after page, so it is destroyed before it: members go in reverse order, and a
    // subscription must not outlive the container it came from.
    std::vector<Subscription> watches;
};

TEST_F(StorageSpaceControllerTest, TheSnapshotShowsFirstAndTheReadReplacesIt)
{
    // No snapshot in this run yet: the skeleton until the folder is read.
    put('a', 1000, QStringLiteral("image/png"), QStringLiteral("IMAGE"));
    StorageSpaceController *first = open();
    // The loop has not run since open(), so the read cannot have delivered anything yet.
    EXPECT_EQ(first->localPhase(), StorageSpaceController::LocalPhase::Loading);
    ASSERT_TRUE(waitUntil([&] { return first->localPhase() == StorageSpaceController::LocalPhase::Shown; }));
    EXPECT_EQ(first->localCard().countLabel, QStringLiteral("1 个文件"));
    watches.clear();
    runFor(30);

    // The snapshot of that read shows at once on the next visit; the new read adds the voice file.
    put('b', 3000, QStringLiteral("audio/aac"), QStringLiteral("VOICE"));
    StorageSpaceController *c = open();
    EXPECT_EQ(c->localPhase(), StorageSpaceController::LocalPhase::Shown);
    // File b is already on disk here, so a count of 1 can only come from the earlier snapshot.
    EXPECT_EQ(c->localCard().countLabel, QStringLiteral("1 个文件"));
    // Waits for the count and not for the phase, which is already Shown because of the snapshot
    // and would end the wait before the new read arrives.
    ASSERT_TRUE(waitUntil([&] { return c->localCard().count == 2; }));
    EXPECT_EQ(c->localCard().totalLabel, formatByteSize(4000));
    EXPECT_EQ(categoryKeys(c), QStringList({QStringLiteral("cache-category-image=1 个 · ") + formatByteSize(1000),
                                            QStringLiteral("cache-category-voice=1 个 · ") + formatByteSize(3000)}));
}

TEST_F(StorageSpaceControllerTest, AnEmptyCacheShowsTheCardWithNothingElse)
{
    StorageSpaceController *c = open();
    // With no files there is no count to wait for, so the change of phase is what marks the end of
    // the read.
    ASSERT_TRUE(waitUntil([&] { return c->localPhase() == StorageSpaceController::LocalPhase::Shown; }));
    EXPECT_EQ(c->localCard().totalLabel, QStringLiteral("0 B"));
    EXPECT_EQ(c->localCard().countLabel, QStringLiteral("0 个文件"));
    EXPECT_TRUE(c->localCard().empty);
    EXPECT_EQ(c->categoryRows().count(), 0);
}

TEST_F(StorageSpaceControllerTest, CategoriesKeepTheirOrderAndOnlyTheFilledOnesOpen)
{
    // The files go in with the document first and the images last, so the expected order image,
    // video, file cannot come from the order of insertion. The mp4 carries the kind FILE yet must
    // be listed as a video, which shows that the MIME type decides when the kind is that general.
    const struct {
        char digit;
        qint64 bytes;
        const char *mime;
        const char *kind;
    } files[] = {{'1', 10, "application/pdf", "FILE"},
                 {'2', 20, "video/mp4", "FILE"},
                 {'3', 30, "image/jpeg", "IMAGE"},
                 {'4', 40, "image/jpeg", "IMAGE"}};
    for (const auto &f : files)
        put(f.digit, f.bytes, QString::fromLatin1(f.mime), QString::fromLatin1(f.kind));
    StorageSpaceController *c = open();
    ASSERT_TRUE(waitUntil([&] { return c->localCard().count == 4; }));
    // The two images add up to 30 + 40 = 70 B. Categories without files get no row at all, whereas
    // the chart keeps a leg for them.
    EXPECT_EQ(categoryKeys(c), QStringList({QStringLiteral("cache-category-image=2 个 · 70 B"),
                                            QStringLiteral("cache-category-video=1 个 · 20 B"),
                                            QStringLiteral("cache-category-file=1 个 · 10 B")}));
    QSignalSpy pushed(c, &StorageSpaceController::categoryPageRequested);
    c->openCategory(QStringLiteral("voice")); // no files: no page
    c->openCategory(QStringLiteral("video"));
    // Two calls, one signal. The signal is sent within openCategory(), so no wait is needed before
    // counting.
    ASSERT_EQ(pushed.size(), 1);
    EXPECT_EQ(pushed[0][0].toString(), QStringLiteral("video"));
    EXPECT_EQ(pushed[0][1].toString(), QStringLiteral("attachment-cache-video"));
}

TEST_F(StorageSpaceControllerTest, ClearAllEmptiesTheFolderAndTheIndexAndReadsAgain)
{
    put('a', 100, QStringLiteral("image/png"), QStringLiteral("IMAGE"));
    put('b', 200, QStringLiteral("audio/aac"), QStringLiteral("VOICE"));
    StorageSpaceController *c = open();
    ASSERT_TRUE(waitUntil([&] { return c->localCard().count == 2; }));
    QSignalSpy asked(c, &StorageSpaceController::clearConfirmRequested);
    // Asking and clearing are separate steps: requestClear() only emits the question, and the test
    // then calls clearAll() itself, in place of a user who confirms.
    c->requestClear();
    EXPECT_EQ(asked.size(), 1);
    c->clearAll();
    EXPECT_TRUE(c->clearing());
    c->requestClear(); // refused while a clear runs
    EXPECT_EQ(asked.size(), 1);
    // Both conditions are needed: the end of the clear and the card's new figures are separate
    // changes, and the checks below want both behind them.
    ASSERT_TRUE(waitUntil([&] { return !c->clearing() && c->localCard().empty; }));
    // Looks at the disk as well as the card, since an empty card alone would not prove that the
    // files are gone. The index file is expected to be removed, not left behind with no entries.
    EXPECT_FALSE(QFile::exists(dir + QLatin1Char('/') + QString(64, QLatin1Char('a'))));
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/cache_index.json")));
    EXPECT_FALSE(OrvaneToast::overlayToast().has_value());
}

TEST_F(StorageSpaceControllerTest, TheLocalChartFollowsTheSettingsTheCacheAndThePalette)
{
    put('a', 1000, QStringLiteral("image/png"), QStringLiteral("IMAGE"));
    put('b', 3000, QStringLiteral("audio/aac"), QStringLiteral("VOICE"));
    put('c', 500, QStringLiteral("audio/aac"), QStringLiteral("VOICE"));
    StorageSpaceController *c = open();
    ASSERT_TRUE(waitUntil([&] { return c->localCard().count == 3; }));
    EXPECT_FALSE(c->chartEnabled());
    EXPECT_EQ(c->chartLook(), CacheStockingLook{});

    // The switch and the looks come from the settings as they change.
    QSignalSpy settingsSpy(c, &StorageSpaceController::chartSettingsChanged);
    // The settings have a controller of their own in the same container. The test changes them
    // there and watches the storage controller pass the change on, with no call between the two
    // made by the test.
    CacheStockingSettingsController &settings = *page.container().notifier(cacheStockingSettingsProvider);
    settings.change({.enabled = true,
                     .skinStyle = StockingChartStyle::porcelain,
                     .stockingColor = StockingColorPreset::navy,
                     .plumpness = 0.7});
    // Four fields changed in one call give one announcement, not one per field.
    EXPECT_EQ(settingsSpy.size(), 1);
    EXPECT_TRUE(c->chartEnabled());
    EXPECT_EQ(c->chartLook(), (CacheStockingLook{StockingChartStyle::porcelain, StockingColorPreset::navy, 0.7}));

    // Six legs in the fixed order, empty categories at 0, all tappable, in the rows' colours.
    const auto expectLegs = [&](const AppV2Palette &palette) {
        // The chart is asked for afresh on each call, so the same lambda can check the legs before
        // and after the theme changes.
        const CacheStockingChartInput chart = c->localChart();
        EXPECT_EQ(chart.tapTarget, StockingTapTarget::category);
        // 1000 + 3000 + 500 = 4500; the two voice files share one leg with 3500 bytes.
        EXPECT_EQ(chart.totalBytes, 4500);
        const struct {
            CachedAttachmentCategory category;
            const char *label;
            qint64 bytes;
            int files;
            QColor color;
        } legs[] = {{CachedAttachmentCategory::image, "图片", 1000, 1, palette.accent},
                    {CachedAttachmentCategory::thumbnail, "缩略图", 0, 0, palette.violet},
                    {CachedAttachmentCategory::voice, "语音", 3500, 2, palette.success},
                    {CachedAttachmentCategory::video, "视频", 0, 0, palette.danger},
                    {CachedAttachmentCategory::file, "文件", 0, 0, palette.warning},
                    {CachedAttachmentCategory::other, "其他", 0, 0, palette.textTertiary}};
        // Stops the lambda before the loop indexes past the end. A failed ASSERT leaves only the
        // lambda, so the test body would still go on.
        ASSERT_EQ(chart.data.size(), 6);
        for (qsizetype i = 0; i < 6; ++i) {
            const CacheStockingDatum &leg = chart.data[i];
            EXPECT_EQ(leg.category, legs[i].category) << i;
            EXPECT_EQ(leg.label, QString::fromUtf8(legs[i].label)) << i;
            EXPECT_EQ(leg.bytes, legs[i].bytes) << i;
            EXPECT_EQ(leg.fileCount, legs[i].files) << i;
            EXPECT_EQ(leg.color, legs[i].color.rgba()) << i;
            EXPECT_TRUE(leg.tappable) << i;
            // Local legs are identified by their category and leave key unset; keyId() still
            // yields an id that openCategory() accepts, as the calls further down rely on.
            EXPECT_FALSE(leg.key) << i;
        }
    };
    // The rows of the filled categories wear the same colours.
    const auto expectRows = [&](const AppV2Palette &palette) {
        const std::vector<StorageCategoryRow> &rows = c->categoryRows().rows();
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].toneColor, palette.accent);
        EXPECT_EQ(rows[1].toneColor, palette.success);
    };
    expectLegs(ThemePalette::current());
    expectRows(ThemePalette::current());
    // A leg's label opens its category only when it holds files.
    QSignalSpy pushed(c, &StorageSpaceController::categoryPageRequested);
    // The thumbnail leg is tappable like the others but holds no files, so the refusal comes from
    // openCategory() and not from the leg. Only the voice leg in the next call opens a page.
    c->openCategory(c->localChart().data[1].keyId());
    c->openCategory(c->localChart().data[2].keyId());
    ASSERT_EQ(pushed.size(), 1);
    EXPECT_EQ(pushed[0][1].toString(), QStringLiteral("attachment-cache-voice"));

    // A dark theme recolours the legs and the rows.
    QSignalSpy legsSpy(c, &StorageSpaceController::localChartChanged);
    page.setDark(true);
    EXPECT_EQ(legsSpy.size(), 1);
    // The expected palette is built from the preset instead of being read from the current theme,
    // so a theme that failed to switch could not match itself.
    const AppV2Palette dark = AppV2Palette::of(Brightness::dark, AccentPreset::royal);
    // Guards the two checks below: if light and dark shared the accent, matching colours would
    // prove little about the switch.
    ASSERT_NE(dark.accent, AppV2Palette::of(Brightness::light, AccentPreset::royal).accent);
    expectLegs(dark);
    expectRows(dark);
    // A settings change that changes nothing shown is not announced.
    settings.change({.plumpness = 0.7});
    // The change names only the plumpness, at the value it already has. The count staying at 1
    // also shows that fields left out keep their values: had the switch fallen back to off, it
    // would have been announced.
    EXPECT_EQ(settingsSpy.size(), 1);
}

TEST(StorageCloudChartRules, SixSourceLegsAndWhenTheOtherLegOpens)
{
    const AppV2Palette palette = AppV2Palette::of(Brightness::light, AccentPreset::royal);
    // The buckets below add up to 2100 bytes, far from 9000, so the total checked later must come
    // from usedBytes and not from adding the legs.
    CloudStorageOverview o = overview(9000, 10000);
    CloudStorageSourceBreakdown buckets;
    buckets.task = {100, 1};
    buckets.sharedFile = {200, 2};
    buckets.hallChat = {300, 3};
    buckets.directChat = {400, 4};
    buckets.blueprintSchedule = {500, 5};
    buckets.other = {600, 4}; // the covers and avatars are 3 of them
    o.breakdown.parsedBySource = buckets;

    const CacheStockingChartInput chart = storageCloudChart(o, palette);
    EXPECT_EQ(chart.tapTarget, StockingTapTarget::datum);
    EXPECT_EQ(chart.totalBytes, 9000);
    const struct {
        const char *key, *label, *detail;
        QColor color;
    } legs[] = {{"task", "任务", "任务附件", palette.accent},
                {"shared_file", "共享", "共享文件", palette.violet},
                {"hall_chat", "大厅", "大厅聊天", palette.success},
                {"direct_chat", "私聊", "私聊文件", palette.danger},
                {"blueprint_schedule", "蓝图", "蓝图与计划", palette.warning},
                {"other", "其他", "其他资料", palette.textTertiary}};
    ASSERT_EQ(chart.data.size(), 6);
    for (qsizetype i = 0; i < 6; ++i) {
        const CacheStockingDatum &leg = chart.data[i];
        EXPECT_EQ(leg.keyId(), QString::fromLatin1(legs[i].key)) << i;
        EXPECT_EQ(leg.label, QString::fromUtf8(legs[i].label)) << i;
        EXPECT_EQ(leg.detailLabel, QString::fromUtf8(legs[i].detail)) << i;
        EXPECT_EQ(leg.bytes, 100 * (i + 1)) << i;
        // Every bucket holds as many files as its position, counted from 1, except the last, which
        // holds 4 instead of 6.
        EXPECT_EQ(leg.fileCount, i == 5 ? 4 : i + 1) << i;
        EXPECT_EQ(leg.color, legs[i].color.rgba()) << i;
        EXPECT_TRUE(leg.tappable) << i;
        EXPECT_FALSE(leg.category) << i;
    }

    // The other leg opens only with files besides the covers (2) and avatars (1).
    for (const auto &[files, opens] : {std::pair{4, true}, std::pair{3, false}, std::pair{0, false}}) {
        // With 4 files, one is left after the 3 covers and avatars, so the leg opens. With 3 none
        // is left, and a count of 0, below those 3, must stay closed as well.
        buckets.other.fileCount = files;
        o.breakdown.parsedBySource = buckets;
        EXPECT_EQ(storageCloudChart(o, palette).data[5].tappable, opens) << files;
    }

    // Without the split by source the six legs still come: the spaces as
    // tasks, direct files as direct chat, covers and avatars as other.
    o.breakdown.parsedBySource.reset();
    o.breakdown.directBytes = 40;
    o.breakdown.directCount = 2;
    const CacheStockingChartInput derived = storageCloudChart(o, palette);
    ASSERT_EQ(derived.data.size(), 6);
    // Tasks take the two spaces, 700 + 300 bytes in 7 + 3 files; other takes avatars and covers,
    // 10 + 20 bytes in 1 + 2 files. The sources that cannot be derived stay at 0 but keep their
    // places.
    const qint64 bytes[] = {1000, 0, 0, 40, 0, 30};
    const int files[] = {10, 0, 0, 2, 0, 3};
    for (qsizetype i = 0; i < 6; ++i) {
        EXPECT_EQ(derived.data[i].bytes, bytes[i]) << i;
        EXPECT_EQ(derived.data[i].fileCount, files[i]) << i;
    }
    EXPECT_FALSE(derived.data[5].tappable);
}

TEST(StorageCloudCardRules, PercentageBarAndLabel)
{
    // The warning follows the exact ratio, not the rounded label: 899 of 1000 reads 90% without a
    // warning, while 90 of 100 warns, so the limit itself counts. Use above the quota is capped at
    // 100%, and a quota of 0 gives 0% instead of a division by zero.
    struct {
        qint64 used, quota;
        const char *percent;
        bool warning;
    } cases[] = {{5, 0, "0%", false},       {90, 100, "90%", true},   {899, 1000, "90%", false},
                 {894, 1000, "89%", false}, {150, 100, "100%", true}, {0, 100, "0%", false}};
    for (const auto &k : cases) {
        const StorageCloudCard card = StorageCloudCard::of(overview(k.used, k.quota), false);
        EXPECT_EQ(card.percentLabel, QString::fromLatin1(k.percent)) << k.used << "/" << k.quota;
        EXPECT_EQ(card.warning, k.warning) << k.used << "/" << k.quota;
        EXPECT_EQ(card.label, QStringLiteral("云端已占用"));
    }
    EXPECT_DOUBLE_EQ(StorageCloudCard::of(overview(5, 0), false).ratio, 0.0);
    const StorageCloudCard cached = StorageCloudCard::of(overview(1, 2), true);
    EXPECT_EQ(cached.label, QStringLiteral("云端已占用 · 缓存"));
    EXPECT_EQ(cached.quotaLabel, QStringLiteral("/ ") + formatStorageBytes(2));
    EXPECT_EQ(cached.monthlyLabel, QStringLiteral("本月上传 ") + formatStorageBytes(2048) + QStringLiteral(" / ") +
                                       formatStorageBytes(4096));
}

TEST(StorageSourceRowsRules, SpacesDirectAndOtherAssets)
{
    CloudStorageOverview o = overview(1, 2);
    const QList<StorageSourceRow> rows = storageSourceRows(o.breakdown);
    // Two spaces, then direct files, then other assets. The direct row is present even with 0
    // files; it just cannot be tapped.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].key, QStringLiteral("cloud-source-orvane-o1"));
    EXPECT_EQ(rows[0].detail, QStringLiteral("7 个 · ") + formatStorageBytes(700));
    EXPECT_TRUE(rows[0].tappable);
    EXPECT_EQ(rows[2].key, QStringLiteral("cloud-source-direct"));
    EXPECT_EQ(rows[2].detail, QStringLiteral("0 个 · ") + formatStorageBytes(0));
    EXPECT_FALSE(rows[2].tappable);
    EXPECT_EQ(rows[3].key, QStringLiteral("cloud-source-other-assets"));
    EXPECT_EQ(rows[3].detail, QStringLiteral("3 个 · ") + formatStorageBytes(30));
    // Not tappable although it counts 3 files, so a filled row is not by itself a row that opens.
    EXPECT_FALSE(rows[3].tappable);

    // Where the files page opens from.
    struct {
        // Optional because sourceCloudFilesRoute() may return nothing; the other builders' routes
        // convert to it, so one table covers them all.
        std::optional<CloudFilesRoute> route;
        const char *title, *scope, *orvaneId, *group, *name;
        int spaces;
    } routes[] = {
        {allCloudFilesRoute(o.breakdown), "云端文件", "all", "", "", "cloud-storage-files-all", 2},
        {spaceCloudFilesRoute(o.breakdown, o.breakdown.orvanes[1]), "雾岛", "orvane", "o2", "",
         "cloud-storage-files-orvane", 2},
        {directCloudFilesRoute(), "私聊文件", "direct", "", "", "cloud-storage-files-direct", 0},
        {sourceCloudFilesRoute(o.breakdown, QStringLiteral("hall_chat")), "大厅聊天", "orvane", "", "hall_chat",
         "cloud-storage-files-hall_chat", 2},
        {sourceCloudFilesRoute(o.breakdown, QStringLiteral("direct_chat")), "私聊文件", "direct", "", "direct_chat",
         "cloud-storage-files-direct_chat", 0},
        {sourceCloudFilesRoute(o.breakdown, QStringLiteral("other")), "其他附件", "all", "", "other",
         "cloud-storage-files-other", 2},
    };
    for (const auto &k : routes) {
        ASSERT_TRUE(k.route) << k.name;
        EXPECT_EQ(k.route->title, QString::fromUtf8(k.title)) << k.name;
        EXPECT_EQ(k.route->scope, QString::fromLatin1(k.scope)) << k.name;
        EXPECT_EQ(k.route->orvaneId, QString::fromLatin1(k.orvaneId)) << k.name;
        EXPECT_EQ(k.route->sourceGroup, QString::fromLatin1(k.group)) << k.name;
        EXPECT_EQ(k.route->routeName, QString::fromLatin1(k.name));
        // Routes with the scope direct carry no spaces; the others carry both, even the one opened
        // for a single space.
        EXPECT_EQ(k.route->spaceCount(), k.spaces) << k.name;
    }
    // An unknown source key gives no route instead of falling back to the page of all files.
    EXPECT_FALSE(sourceCloudFilesRoute(o.breakdown, QStringLiteral("nope")));
}

TEST_F(StorageSpaceControllerTest, SwitchingTabsReloadsTheCloudSilentlyAndNotTheLocalCache)
{
    put('a', 100, QStringLiteral("image/png"), QStringLiteral("IMAGE"));
    StorageSpaceController *c = open();
    ASSERT_TRUE(waitUntil([&] { return c->localCard().count == 1; }));
    EXPECT_TRUE(api->overviews.empty()); // the cloud is read when its tab first shows

    c->selectTab(int(StorageSpaceController::Tab::Cloud));
    // The request goes out within selectTab(), so it can be counted without running the loop.
    ASSERT_EQ(api->overviews.size(), 1u);
    EXPECT_EQ(c->cloudPhase(), StorageSpaceController::CloudPhase::Loading);
    c->selectTab(int(StorageSpaceController::Tab::Cloud)); // the tab shown: nothing
    EXPECT_EQ(api->overviews.size(), 1u);
    api->overviews[0]->answerWith(overview(900, 1000));
    ASSERT_TRUE(waitUntil([&] { return c->cloudPhase() == StorageSpaceController::CloudPhase::Shown; }));
    EXPECT_EQ(c->sourceRows().count(), 4);
    for (const StorageSourceRow &row : c->sourceRows().rows())
        EXPECT_EQ(row.toneColor.rgba(), storageToneColor(ThemePalette::current(), row.tone)) << row.key.toStdString();

    // Back on the local tab, the list already read stays: a new file shows only on refresh.
    put('b', 100, QStringLiteral("image/png"), QStringLiteral("IMAGE"));
    c->selectTab(int(StorageSpaceController::Tab::Local));
    // Gives an unwanted reload time to show itself; checking at once would pass even if one had
    // been started.
    runFor(100);
    EXPECT_EQ(c->localCard().count, 1);

    // Again on the cloud tab the overview reloads silently; a failure changes nothing.
    c->selectTab(int(StorageSpaceController::Tab::Cloud));
    ASSERT_EQ(api->overviews.size(), 2u);
    // The phase stays Shown while the second request is open, so the earlier figures are not
    // replaced by the skeleton.
    EXPECT_EQ(c->cloudPhase(), StorageSpaceController::CloudPhase::Shown);
    api->overviews[1]->fail(std::make_exception_ptr(ApiException(QStringLiteral("INTERNAL"), QStringLiteral("坏了"))));
    runFor(50);
    EXPECT_EQ(c->cloudPhase(), StorageSpaceController::CloudPhase::Shown);
    EXPECT_FALSE(OrvaneToast::overlayToast().has_value());

    c->selectTab(int(StorageSpaceController::Tab::Local));
    c->refresh();
    ASSERT_TRUE(waitUntil([&] { return c->localCard().count == 2; }));
}

TEST_F(StorageSpaceControllerTest, TheCloudTabFromTheOfflineCopyAndItsFailures)
{
    // Nothing held: online a failure is the error view, and its retry shows the skeleton.
    StorageSpaceController *c = open(QStringLiteral("cloud"));
    ASSERT_EQ(api->overviews.size(), 1u);
    api->overviews[0]->fail(std::make_exception_ptr(ApiException(QStringLiteral("INTERNAL"), QStringLiteral("坏了"))));
    ASSERT_TRUE(waitUntil([&] { return c->cloudPhase() == StorageSpaceController::CloudPhase::Failed; }));
    EXPECT_EQ(c->cloudErrorInfo().message,
              ApiException(QStringLiteral("INTERNAL"), QStringLiteral("坏了")).userMessage());
    OfflineState::markOffline();
    ASSERT_TRUE(waitUntil([&] { return !c->online(); }));
    // The failed phase turns into Offline because there is no overview to show; with a copy held,
    // as in the second half, the card is shown instead.
    EXPECT_EQ(c->cloudPhase(), StorageSpaceController::CloudPhase::Offline);
    OfflineState::markOnline();
    ASSERT_TRUE(waitUntil([&] { return c->online(); }));
    c->retryCloud();
    EXPECT_EQ(c->cloudPhase(), StorageSpaceController::CloudPhase::Loading);
    watches.clear();
    runFor(30);

    // With a cached copy while offline: the card reads as cached, and going
    // online changes the label without another read.
    api->cachedOverview = overview(450, 500);
    OfflineState::markOffline();
    runFor(30);
    StorageSpaceController *d = open(QStringLiteral("cloud"));
    // Checked without running the loop: the copy must be on screen as soon as the page opens.
    EXPECT_EQ(d->cloudPhase(), StorageSpaceController::CloudPhase::Shown);
    EXPECT_EQ(d->cloudCard().label, QStringLiteral("云端已占用 · 缓存"));
    // Remembered instead of written as a number, since the earlier visit and its retry have
    // already added requests to the list.
    const size_t reads = api->overviews.size();
    OfflineState::markOnline();
    ASSERT_TRUE(waitUntil([&] { return d->online(); }));
    EXPECT_EQ(d->cloudCard().label, QStringLiteral("云端已占用"));
    EXPECT_EQ(api->overviews.size(), reads);

    // The rows open the files page by the table; a direct row without files does not.
    api->overviews.back()->answerWith(overview(450, 500));
    runFor(30);
    QSignalSpy opened(d, &StorageSpaceController::cloudFilesRequested);
    d->openSource(QStringLiteral("cloud-source-direct"));
    d->openSource(QStringLiteral("cloud-source-other-assets"));
    d->openSource(QStringLiteral("other")); // the other bucket holds only covers and avatars
    d->openSource(QStringLiteral("cloud-source-orvane-o2"));
    d->openSource(QStringLiteral("cloud-storage-manage-files"));
    // Five calls, two pages: direct has no files, other assets never opens here, and the other
    // bucket's 3 files are all covers and avatars.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0][0].value<CloudFilesRoute>().orvaneId, QStringLiteral("o2"));
    EXPECT_EQ(opened[1][0].value<CloudFilesRoute>().routeName, QStringLiteral("cloud-storage-files-all"));
    // After the files page, a silent reload.
    d->cloudFilesPageClosed();
    EXPECT_EQ(api->overviews.size(), reads + 1);
    EXPECT_EQ(d->cloudPhase(), StorageSpaceController::CloudPhase::Shown);

    // Files besides the covers and avatars make the other leg open the other attachments.
    CloudStorageOverview more = overview(450, 500);
    CloudStorageSourceBreakdown buckets;
    buckets.other = {50, 4};
    more.breakdown.parsedBySource = buckets;
    api->overviews.back()->answerWith(more);
    // The size alone would not do, since six legs are derived even without a split. The last leg
    // becoming tappable, with 4 files against 3 covers and avatars, is the sign that the new
    // answer has arrived.
    ASSERT_TRUE(waitUntil([&] { return d->cloudChart().data.size() == 6 && d->cloudChart().data[5].tappable; }));
    d->openSource(d->cloudChart().data[5].keyId());
    // The direct chat leg opens its page although this overview sets no direct files, unlike the
    // cloud-source-direct row above. Its route also carries the source group in its name, which
    // tells it from the plain direct page.
    d->openSource(d->cloudChart().data[3].keyId());
    ASSERT_EQ(opened.size(), 4);
    const CloudFilesRoute other = opened[2][0].value<CloudFilesRoute>();
    EXPECT_EQ(other.title, QStringLiteral("其他附件"));
    EXPECT_EQ(other.scope, QStringLiteral("all"));
    EXPECT_EQ(other.sourceGroup, QStringLiteral("other"));
    EXPECT_EQ(other.spaceCount(), 2);
    const CloudFilesRoute direct = opened[3][0].value<CloudFilesRoute>();
    EXPECT_EQ(direct.routeName, QStringLiteral("cloud-storage-files-direct_chat"));
    EXPECT_EQ(direct.scope, QStringLiteral("direct"));
    EXPECT_EQ(direct.spaceCount(), 0);
}

} // namespace
} // namespace orvane::test
