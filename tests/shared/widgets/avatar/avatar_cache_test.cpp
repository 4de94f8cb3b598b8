// The avatar image cache against the fake service: single-flight downloads,
// the failure pause, and references that must stay inside the cache folder.
#include "core/config/app_config.h"
#include "core/storage/app_paths.h"
#include "shared/widgets/avatar/avatar_image_cache.h"
#include "shared/widgets/avatar/avatar_spec.h"
#include "shared/widgets/avatar/user_avatar_item.h"
#include "shared/widgets/widget_fixture.h"
#include "support/fake_channels.h"
#include "support/fake_service/fake_service.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

// Encodes a solid 8 by 8 image as PNG in memory. The buffer writes straight into bytes, so bytes
// is declared first and outlives it.
QByteArray pngBytes(QColor color)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class AvatarCacheTest : public WidgetTest {
protected:
    // The base fixture is set up first. The cache reset then drops what an earlier test left in
    // the process-wide cache, and the API base must be set before load() builds a URL from it.
    void SetUp() override
    {
        WidgetTest::SetUp();
        AvatarImageCache::resetForTesting();
        DesktopNetworkPrefs::bypassProxy().set(true);
        ASSERT_TRUE(service.isRunning());
        AvatarSpec::setApiBase(service.baseUrl());
        // Every reference gets the same red PNG, except those starting with "missing", which get a
        // 404. A test picks success or failure by the name alone.
        service.on("GET", QStringLiteral("/avatars/{ref}"), [this](const FakeRequest &request) {
            const QString ref = request.params.value(QStringLiteral("ref"));
            if (ref.startsWith(u"missing"))
                return service.error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("no such avatar"));
            return FakeResponse::text(200, "image/png", pngBytes(Qt::red));
        });
    }
    void TearDown() override
    {
        AvatarImageCache::resetForTesting();
        WidgetTest::TearDown();
    }

    // Counts requests by the path as sent, so callers pass the percent-encoded form: "u1/a.png" is
    // counted under "u1%2Fa.png".
    int downloads(const QString &encodedRef) const
    {
        return service.requestCount(QStringLiteral("/avatars/") + encodedRef);
    }
    // Runs one load to its end. The result is the path of the cached file, or empty when the
    // download failed or was held back by the pause.
    std::optional<QString> load(const QString &ref)
    {
        return runUntil(AvatarImageCache::loadAsync(ref, AvatarSpec::imageUrlForReference(ref)));
    }

    // Members are built in this order and destroyed in reverse, so the temporary home exists
    // before the service starts and is removed after it has gone.
    TempHome home;
    ScopedChannelRegistry channels;
    FakeService service;
};

TEST_F(AvatarCacheTest, TwoAvatarsOfOneReferenceMakeOneDownload)
{
    // The unique pointers keep ownership of the avatars; the raw pointers from inWindow() are only
    // for use in the test.
    auto firstOwned = std::make_unique<UserAvatarCore>();
    auto secondOwned = std::make_unique<UserAvatarCore>();
    auto *first = inWindow(firstOwned.get());
    auto *second = inWindow(secondOwned.get());
    // Both avatars ask before the event loop has run, so the second request meets the first one
    // still in flight. This is what makes the count of 1 below meaningful.
    for (auto *avatar : {first, second}) {
        avatar->setSize(QSizeF(40, 40));
        avatar->setName(QStringLiteral("安"));
        avatar->setSpec(QStringLiteral("image:u1/a.png"));
    }
    EXPECT_FALSE(first->showsImage()) << "the initial shows while the image loads";
    ASSERT_TRUE(waitUntil([&] { return first->showsImage() && second->showsImage(); }));
    EXPECT_EQ(downloads(QStringLiteral("u1%2Fa.png")), 1);
    EXPECT_FALSE(service.lastRequest()->hasHeader("authorization"));

    // Later avatars take the ready file without a request, and so does the next start.
    auto thirdOwned = std::make_unique<UserAvatarCore>();
    auto *third = inWindow(thirdOwned.get());
    third->setSize(QSizeF(40, 40));
    third->setSpec(QStringLiteral("image:u1/a.png"));
    // Checked without waiting: with the file already there, setSpec() must show the image before
    // it returns.
    EXPECT_TRUE(third->showsImage());
    // The reset forgets the state in memory but leaves the files, so the load below can only be
    // answered from disk.
    AvatarImageCache::resetForTesting();
    EXPECT_TRUE(load(QStringLiteral("u1/a.png")));
    EXPECT_EQ(downloads(QStringLiteral("u1%2Fa.png")), 1) << "a file on disk is never fetched again";
}

TEST_F(AvatarCacheTest, AFailedReferenceIsNotAskedForAgainWithinThirtySeconds)
{
    EXPECT_FALSE(load(QStringLiteral("missing-1")));
    EXPECT_EQ(downloads(QStringLiteral("missing-1")), 1);
    // The pause lasts 30,000 ms. At 29,999 the load fails without a request; one more millisecond
    // ends the pause and the count rises to 2. The refused load in between must not restart the
    // pause, or the third load would send nothing.
    clock.advance(29'999);
    EXPECT_FALSE(load(QStringLiteral("missing-1")));
    EXPECT_EQ(downloads(QStringLiteral("missing-1")), 1);
    clock.advance(1);
    EXPECT_FALSE(load(QStringLiteral("missing-1")));
    EXPECT_EQ(downloads(QStringLiteral("missing-1")), 2);
    // A failure leaves no file behind, since a file at this path could later be taken for a ready
    // image.
    EXPECT_FALSE(QFileInfo::exists(AvatarImageCache::cachePathFor(QStringLiteral("missing-1"))));

    // An empty file at the cache path is downloaded again.
    const QString path = AvatarImageCache::cachePathFor(QStringLiteral("empty"));
    // Only failed loads have run so far, so the cache folder may not exist yet and has to be made
    // before the file is written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeFile(path, QByteArray());
    EXPECT_EQ(load(QStringLiteral("empty")), path);
    EXPECT_EQ(downloads(QStringLiteral("empty")), 1);
    EXPECT_GT(QFileInfo(path).size(), 0);
}

TEST_F(AvatarCacheTest, ReferencesStayInsideTheCacheFolderAndReachTheServiceEncoded)
{
    const QString folder = QDir(AppPaths::appSupportDirectory()).filePath(QStringLiteral("avatars"));
    struct Case {
        QString reference;
        QString sentPath;
    };
    // Each separator is percent-encoded, so a reference stays one path segment and cannot start a
    // query or a fragment. The pair "a/b" and "a_b" catches a file naming that merely replaces the
    // slash with an underscore, which would give both the same file.
    const Case cases[] = {
        {QStringLiteral("../../escape"), QStringLiteral("/avatars/..%2F..%2Fescape")},
        {QStringLiteral("a?b=1"), QStringLiteral("/avatars/a%3Fb%3D1")},
        {QStringLiteral("c#d"), QStringLiteral("/avatars/c%23d")},
        {QStringLiteral("a/b"), QStringLiteral("/avatars/a%2Fb")},
        {QStringLiteral("a_b"), QStringLiteral("/avatars/a_b")},
    };
    QSet<QString> files;
    for (const Case &c : cases) {
        const auto file = load(c.reference);
        ASSERT_TRUE(file) << c.reference.toStdString();
        // The comparison is with the direct parent folder, so a file in a subfolder of the cache
        // fails as well as one outside it.
        EXPECT_EQ(QFileInfo(*file).absolutePath(), folder) << c.reference.toStdString();
        files.insert(*file);
        // Loads run one after another and each reference is new, so the last request belongs to
        // this case.
        const auto sent = service.lastRequest();
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->path, c.sentPath);
        EXPECT_EQ(sent->params.value(QStringLiteral("ref")), c.reference);
    }
    EXPECT_EQ(files.size(), std::size(cases)) << "no two references share a file";
    EXPECT_FALSE(QFileInfo::exists(QDir(home.path()).filePath(QStringLiteral("escape.jpg"))));
}

} // namespace
