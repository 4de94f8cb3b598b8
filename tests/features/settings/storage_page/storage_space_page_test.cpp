// The storage page through its QML in a navigator, over the development
// service's demo storage and real cache files: the tabs, the cloud card, the
// files page pushed with its route and the silent reload when it is popped,
// a selection and the purge button, and the category page with its category;
// with the storage chart on, the charts in both cards, a drag on a leg that
// leaves the list where it was, and the labels that open the pages.

#include "features/attachments/api/attachment_repository.h"
#include "features/settings/api/settings_face.h"
#include "features/settings/application/cache_stocking_settings.h"
#include "features/settings/application/storage_space_controller.h"
#include "features/settings/presentation/stocking_chart/cache_stocking_chart.h"
#include "features/settings/presentation/stocking_chart/chart_parts.h"
#include "support/fake_service/fake_storage.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace orvane::settings;

const QString kOverview = QStringLiteral("/users/me/storage");

class StorageSpacePageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerSettingsProviders(page.container().registry());
        me = page.signInWithDemo();
        ASSERT_TRUE(me);
        seedDemoStorage(page.service(), me->id);
        const QString dir = page.container().read(attachmentRepositoryProvider)->cacheDirectory();
        QDir().mkpath(dir);
        const QString name(64, QLatin1Char('c'));
        QFile f(dir + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2048, 'v'));
        f.close();
        QFile i(dir + QStringLiteral("/cache_index.json"));
        ASSERT_TRUE(i.open(QIODevice::WriteOnly));
        i.write(QJsonDocument(QJsonObject{{name, QJsonObject{{"fileName", "语音.m4a"},
                                                             {"mimeType", "audio/mp4"},
                                                             {"mediaKind", "VOICE"},
                                                             {"byteSize", 2048}}}})
                    .toJson());
    }
    QString text(const char *objectName, const char *property = "text")
    {
        QQuickItem *item = page.findOnScreen(QString::fromLatin1(objectName));
        return item ? item->property(property).toString() : QString();
    }

    PageHarness page{QSize(480, 900)};
    FakeAccount *me = nullptr;
};

TEST_F(StorageSpacePageTest, TheTabsTheCloudCardAndTheFilesPage)
{
    QQuickItem *navigator = page.loadUrl(QUrl(QStringLiteral("qrc:/storage-page-test/StorageInNavigator.qml")));
    ASSERT_TRUE(navigator) << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("cache-category-voice")));
    EXPECT_EQ(text("storage-local-count"), QStringLiteral("1 个文件"));
    for (const char *key :
         {"storage-space-segment", "storage-tab-local", "storage-tab-cloud", "attachment-cache-clear"})
        EXPECT_TRUE(page.findOnScreen(QString::fromLatin1(key))) << key;
    EXPECT_EQ(page.service().requestCount(kOverview, "GET"), 0);

    // The category row opens its page with its category.
    page.click(page.findOnScreen(QStringLiteral("cache-category-voice")));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("AttachmentCacheCategoryPage")));
    EXPECT_EQ(text("AttachmentCacheCategoryPage", "category"), QStringLiteral("voice"));
    QMetaObject::invokeMethod(navigator, "pop");
    ASSERT_TRUE(page.waitUntil([&] { return !page.findOnScreen(QStringLiteral("AttachmentCacheCategoryPage")); }));

    page.click(page.findOnScreen(QStringLiteral("storage-tab-cloud")));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("storage-cloud-card")));
    EXPECT_EQ(text("storage-cloud-label"), QStringLiteral("云端已占用"));
    const std::optional<CloudStorageOverview> held =
        page.container().notifier(storageSpaceProvider(QStringLiteral("local")))->overview();
    ASSERT_TRUE(held);
    const CloudStorageOverview o = *held;
    EXPECT_EQ(text("storage-cloud-used"), formatStorageBytes(o.usedBytes));
    for (const CloudStorageOrvaneBreakdown &space : o.breakdown.orvanes)
        EXPECT_TRUE(page.findOnScreen(QStringLiteral("cloud-source-orvane-") + space.orvaneId));
    EXPECT_TRUE(page.findOnScreen(QStringLiteral("cloud-source-direct")));

    const int listings = page.service().requestCount(QStringLiteral("/users/me/storage/files"), "GET");
    QQuickItem *manage = page.findOnScreen(QStringLiteral("cloud-storage-manage-files"));
    ASSERT_TRUE(manage);
    page.scrollIntoView(manage);
    page.click(manage);
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("CloudStorageFilesPage")));
    QQuickItem *files = page.findOnScreen(QStringLiteral("CloudStorageFilesPage"));
    EXPECT_EQ(files->property("route").value<CloudFilesRoute>().routeName, QStringLiteral("cloud-storage-files-all"));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("cloud-files-list")));
    EXPECT_TRUE(page.findOnScreen(QStringLiteral("cloud-space-all")));
    // One listing for the page it shows.
    EXPECT_EQ(page.service().requestCount(QStringLiteral("/users/me/storage/files"), "GET"), listings + 1);
    EXPECT_EQ(text("cloud-storage-select-all"), QStringLiteral("全选"));

    // A tap on an unlocked row selects it and brings the purge button.
    QString id;
    for (const CloudStorageFileItem &f :
         runUntil(page.container().read(cloudStorageRepositoryProvider)->listFiles({}, 0)).items)
        if (!f.locked && id.isEmpty())
            id = f.id;
    QQuickItem *row = page.findOnScreen(QStringLiteral("cloud-file-") + id);
    ASSERT_TRUE(row);
    page.scrollIntoView(row);
    page.click(row);
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("cloud-storage-purge-btn")));
    EXPECT_TRUE(text("cloud-storage-purge-btn", "label").startsWith(QStringLiteral("清理 1 项 · ")));

    // Popping the files page reloads the figures silently.
    const int reads = page.service().requestCount(kOverview, "GET");
    QMetaObject::invokeMethod(navigator, "pop");
    ASSERT_TRUE(page.service().waitForRequests(reads + 1, 5000, kOverview, "GET"));
    runFor(100);
    EXPECT_TRUE(page.findOnScreen(QStringLiteral("storage-cloud-card")));
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("storage-cloud-loading")));
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join(u'|').toStdString();
}

class StorageChartPageTest : public StorageSpacePageTest {
protected:
    void SetUp() override
    {
        // The chart switched on, with settings that are never written.
        CacheStockingSettings on;
        on.enabled = true;
        cacheStockingSettingsProvider.overrideIn(
            page.container(), [on] { return std::make_unique<CacheStockingSettingsController>(on, false); });
        StorageSpacePageTest::SetUp();
    }
    CacheStockingChart *chartOnScreen(const char *objectName)
    {
        if (!page.waitOnScreen(QString::fromLatin1(objectName)))
            return nullptr;
        auto *chart = qobject_cast<CacheStockingChart *>(page.findOnScreen(QString::fromLatin1(objectName)));
        // Laid out, with a cell under each leg.
        if (!chart || !page.waitUntil([&] { return chart->height() > 0 && chart->labelCells().size() == 6; }))
            return nullptr;
        return chart;
    }
    // A point on leg `index`, halfway up, in the window.
    static QPoint onLeg(const CacheStockingChart *chart, int index)
    {
        const ChartMetrics &m = chart->metrics();
        return chart->mapToScene(QPointF(m.legCenter(index), m.baselineY - 0.5 * m.legLength)).toPoint();
    }
    // The route of the files page on screen, once it is there.
    std::optional<CloudFilesRoute> filesPageRoute()
    {
        if (!page.waitOnScreen(QStringLiteral("CloudStorageFilesPage")))
            return std::nullopt;
        return page.findOnScreen(QStringLiteral("CloudStorageFilesPage"))->property("route").value<CloudFilesRoute>();
    }
    void popTo(QQuickItem *navigator, const char *gone)
    {
        QMetaObject::invokeMethod(navigator, "pop");
        ASSERT_TRUE(page.waitUntil([&] { return !page.findOnScreen(QString::fromLatin1(gone)); }));
    }
};

TEST_F(StorageChartPageTest, ADragOnALegLeavesTheListStillAndTheLabelsOpenTheirPages)
{
    QQuickItem *navigator = page.loadUrl(QUrl(QStringLiteral("qrc:/storage-page-test/StorageInNavigator.qml")));
    ASSERT_TRUE(navigator) << page.loadErrors().toStdString();
    CacheStockingChart *local = chartOnScreen("local-stocking-chart");
    ASSERT_TRUE(local);
    ASSERT_TRUE(page.waitUntil([&] {
        return page.findOnScreen(QStringLiteral("storage-local-count")) &&
               text("storage-local-count") == QStringLiteral("1 个文件");
    }));
    // The rows by category are left out; clear all stays.
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("storage-local-categories")));
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("cache-category-voice")));
    EXPECT_TRUE(page.findOnScreen(QStringLiteral("attachment-cache-clear")));
    StorageSpaceController *controller = page.container().notifier(storageSpaceProvider(QStringLiteral("local")));
    StockingChartLatch *latch = controller->chartLatch();

    // The same downward drag pulls the list when it starts on the card's
    // figures, and leaves it still on a leg: the voice leg (a stocking to
    // pull) and the bare image leg (a rub).
    QQuickItem *scroller = page.findOnScreen(QStringLiteral("storage-space-scroll"));
    ASSERT_TRUE(scroller);
    const auto dragDown = [&](QPoint from, bool checkHeld) {
        const double before = scroller->property("contentY").toDouble();
        QTest::mousePress(&page.window(), Qt::LeftButton, {}, from);
        if (checkHeld) {
            EXPECT_TRUE(latch->held());
            EXPECT_FALSE(scroller->property("interactive").toBool());
        }
        for (int i = 1; i <= 12; ++i)
            QTest::mouseMove(&page.window(), from + QPoint(0, 10 * i), 16);
        const double during = scroller->property("contentY").toDouble();
        QTest::mouseRelease(&page.window(), Qt::LeftButton, {}, from + QPoint(0, 120), 16);
        EXPECT_FALSE(latch->held());
        EXPECT_TRUE(scroller->property("interactive").toBool());
        return during - before;
    };
    QQuickItem *total = page.findOnScreen(QStringLiteral("storage-local-total"));
    ASSERT_TRUE(total);
    EXPECT_LT(dragDown(total->mapToScene(total->boundingRect().center()).toPoint(), false), -20);
    ASSERT_TRUE(page.waitUntil([&] { return scroller->property("contentY").toDouble() == 0; }));
    for (int leg : {2, 0}) {
        SCOPED_TRACE(leg);
        const QPoint at = onLeg(local, leg);
        EXPECT_EQ(dragDown(at, true), 0);
        EXPECT_EQ(scroller->property("contentY").toDouble(), 0);
    }

    // Switched off while a leg is held: the chart goes, the list scrolls
    // again and the rows by category come back.
    CacheStockingSettingsController &settings = *page.container().notifier(cacheStockingSettingsProvider);
    const QPoint holding = onLeg(local, 2);
    QTest::mousePress(&page.window(), Qt::LeftButton, {}, holding);
    ASSERT_TRUE(latch->held());
    settings.change({.enabled = false});
    ASSERT_TRUE(page.waitUntil([&] { return !page.findOnScreen(QStringLiteral("local-stocking-chart")); }));
    EXPECT_TRUE(page.waitUntil([&] { return !latch->held(); }));
    EXPECT_TRUE(scroller->property("interactive").toBool());
    QTest::mouseRelease(&page.window(), Qt::LeftButton, {}, holding);
    EXPECT_TRUE(page.waitOnScreen(QStringLiteral("cache-category-voice")));
    settings.change({.enabled = true});
    local = chartOnScreen("local-stocking-chart");
    ASSERT_TRUE(local);

    // A label with files opens its category; one without only pokes its leg.
    page.click(local->labelCells()[2]);
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("AttachmentCacheCategoryPage")));
    EXPECT_EQ(text("AttachmentCacheCategoryPage", "category"), QStringLiteral("voice"));
    popTo(navigator, "AttachmentCacheCategoryPage");
    local = chartOnScreen("local-stocking-chart");
    ASSERT_TRUE(local);
    page.click(local->labelCells()[0]);
    runFor(200);
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("AttachmentCacheCategoryPage")));

    // The cloud card's chart: the labels open the files of their source
    // group by the table; "other" holds only covers and avatars here.
    page.click(page.findOnScreen(QStringLiteral("storage-tab-cloud")));
    CacheStockingChart *cloud = chartOnScreen("cloud-stocking-chart");
    ASSERT_TRUE(cloud);
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("storage-cloud-sources")));
    EXPECT_TRUE(page.findOnScreen(QStringLiteral("cloud-storage-manage-files")));
    const std::optional<CloudStorageOverview> held = controller->overview();
    ASSERT_TRUE(held);
    const struct {
        int leg;
        const char *title, *scope, *group;
        qsizetype spaces;
    } taps[] = {{0, "任务附件", "orvane", "task", held->breakdown.orvanes.size()},
                {3, "私聊文件", "direct", "direct_chat", 0},
                {4, "蓝图与计划", "orvane", "blueprint_schedule", held->breakdown.orvanes.size()}};
    for (const auto &tap : taps) {
        SCOPED_TRACE(tap.group);
        cloud = chartOnScreen("cloud-stocking-chart");
        ASSERT_TRUE(cloud);
        page.click(cloud->labelCells()[tap.leg]);
        const std::optional<CloudFilesRoute> route = filesPageRoute();
        ASSERT_TRUE(route);
        EXPECT_EQ(route->title, QString::fromUtf8(tap.title));
        EXPECT_EQ(route->scope, QString::fromLatin1(tap.scope));
        EXPECT_EQ(route->sourceGroup, QString::fromLatin1(tap.group));
        EXPECT_EQ(route->orvaneId, QString());
        EXPECT_EQ(route->spaceCount(), tap.spaces);
        EXPECT_EQ(route->routeName, QStringLiteral("cloud-storage-files-") + QString::fromLatin1(tap.group));
        popTo(navigator, "CloudStorageFilesPage");
    }
    cloud = chartOnScreen("cloud-stocking-chart");
    ASSERT_TRUE(cloud);
    page.click(cloud->labelCells()[5]);
    runFor(200);
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("CloudStorageFilesPage")));
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join(u'|').toStdString();
}

} // namespace
} // namespace orvane::test
