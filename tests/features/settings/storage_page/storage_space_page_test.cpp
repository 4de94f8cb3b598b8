// The storage page through its QML in a navigator, over the development
// service's demo storage and real cache files: the tabs, the cloud card, the
// files page pushed with its route and the silent reload when it is popped,
// a selection and the purge button, and the category page with its category.

#include "features/attachments/api/attachment_repository.h"
#include "features/settings/api/settings_face.h"
#include "features/settings/application/storage_space_controller.h"
#include "support/fake_service/fake_storage.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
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

} // namespace
} // namespace orvane::test
