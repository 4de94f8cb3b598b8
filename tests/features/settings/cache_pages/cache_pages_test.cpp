// The cache's category pages over real files in a temporary HOME, filled
// through the attachment cache's own writing: listing, selecting, deleting,
// playing voice through the voice channel, and opening files through the
// media channel or, for programs and scripts, the file manager.
#include "core/platform/platform_channels.h"
#include "features/attachments/api/attachment_repository.h"
#include "features/attachments/data/attachment_cache.h"
#include "features/settings/api/settings_face.h"
#include "features/settings/application/cache_category_controller.h"
#include "features/settings/application/local_image_viewer_state.h"
#include "support/fake_channels.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace orvane::test {
namespace {

using namespace orvane::settings;

// Encodes a one-colour square as PNG. cache() names a file by the hash of its bytes, so a test
// that needs several pictures must pass different colours; the same colour and side twice would
// give one name and one file.
QByteArray png(QColor color, int side = 40)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format has to be named, because a buffer has no file extension to take it from.
    image.save(&buffer, "PNG");
    return bytes;
}

// Makes a folder refuse the removal of its files while it lives.
struct FolderLock {
    // Removing a file needs write permission on its folder, not on the file, so the folder is what
    // gets locked. Mode 0500 is enough for an ordinary user; root passes over mode bits, so the
    // immutable flag is tried next.
    explicit FolderLock(const QString &path) : path(QFile::encodeName(path))
    {
        ::chmod(this->path.constData(), 0500);
        // The result is measured by trying a write rather than taken from what chmod returned,
        // since chmod also succeeds for a user whom the mode does not hold back.
        locked = !canWrite();
        if (!locked)
            locked = setImmutable(true) && !canWrite();
    }
    // Runs on every way out of the test, a skip or a failed assertion included, so the temporary
    // folder can be emptied afterwards. A second unlock() after an explicit one does no harm.
    ~FolderLock() { unlock(); }
    void unlock()
    {
        // The flag goes first: while a folder is immutable its mode cannot be changed, so the
        // chmod below would fail. Where the flag was not set or is not supported, the result is
        // simply ignored.
        setImmutable(false);
        ::chmod(path.constData(), 0700);
    }
    bool canWrite() const
    {
        // Creating an entry and removing one need the same right on the folder, so creating a
        // probe stands for removing a cached file.
        const QByteArray probe = path + "/.probe";
        const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT, 0600);
        if (fd < 0)
            return false;
        ::close(fd);
        ::unlink(probe.constData());
        // The probe is already unlinked here, so a folder that turns out to be writable is left
        // without a stray file.
        return true;
    }
    // Sets or clears the immutable flag on the folder itself. Returns false when the folder cannot
    // be opened, the file system has no such flags, or the user lacks the privilege to change this
    // one.
    bool setImmutable(bool on) const
    {
        // A directory cannot be opened for writing; reading is enough for the ioctl, and mode 0500
        // still lets the owner read.
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        // FS_IOC_SETFLAGS replaces the whole set, so the present flags are read first and only one
        // bit is changed. If the read fails nothing is written, as the zero here would wipe the
        // others.
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }
    // Kept in the encoding of the file system, as the POSIX calls take bytes and not a QString.
    QByteArray path;
    // Tells whether the lock took hold at construction; unlock() does not reset it. A test must
    // look at it before relying on failed removals.
    bool locked = false;
};

// Each test gets its own signed-in page, fake host channels and cache folder. Tests put files in
// with cache(), reach a category's controller with open(), act on it directly or by clicks on the
// page from show(), and then compare the controller, the files, the index and the recorded channel
// calls.
class CachePagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings::registerSettingsProviders(page.container().registry());
        ASSERT_TRUE(page.signIn());
        repo = page.container().read(attachmentRepositoryProvider);
        // Taken from the repository, so files written by the tests land in the very folder the
        // controllers list.
        dir = repo->cacheDirectory();
        QDir().mkpath(dir);
        StreamHandler events;
        // voiceSink follows the listener: set when the app starts to listen, null again when it
        // cancels. Tests use it both to send events and to see whether anyone still listens.
        events.onListen = [this](const QVariant &, EventSink *sink) { voiceSink = sink; };
        events.onCancel = [this](const QVariant &) { voiceSink = nullptr; };
        ChannelRegistry::instance().setStreamHandler(QStringLiteral("orvane/voice_events"), events);
        // Default answers that let every call succeed. A test that needs a failure calls on()
        // again for the same method with a handler that throws.
        media.on(QStringLiteral("playVoice"), [](const QVariantMap &) { return QVariant(); });
        media.on(QStringLiteral("stopVoice"), [](const QVariantMap &) { return QVariant(); });
        media.on(QStringLiteral("open"), [](const QVariantMap &) { return QVariant(); });
        fileExport.on(QStringLiteral("revealInFinder"), [](const QVariantMap &) { return QVariant(true); });
    }
    void TearDown() override
    {
        // Dropping the subscriptions comes first, while the channels still answer: a controller
        // that goes away during playback calls stopVoice and cancels its event stream.
        watches.clear();
        // Nothing may reach the fake channels after they are gone.
        ChannelRegistry::instance().removeStreamHandler(QStringLiteral("orvane/voice_events"));
        // The page is declared before the fakes and so is destroyed after them. Without these
        // removals a late call from it would reach a handler whose object no longer exists.
        ChannelRegistry::instance().removeMethodHandler(QStringLiteral("orvane/media"));
        ChannelRegistry::instance().removeMethodHandler(QStringLiteral("orvane/file_export"));
    }

    // A downloaded file in the cache, recorded in its index as a download
    // records it. Returns its relative name.
    QString cache(const QByteArray &bytes, const QString &fileName, const QString &mime, const QString &kind,
                  AttachmentVariant variant = AttachmentVariant::original)
    {
        // The name is the SHA-256 of the content in hex, with ".thumb" added for a thumbnail. The
        // original and the thumbnail of equal bytes therefore stay apart, while equal bytes in the
        // same variant share one file.
        const QString sha = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        const QString rel = sha + (variant == AttachmentVariant::thumbnail ? QStringLiteral(".thumb") : QString());
        QFile file(dir + QLatin1Char('/') + rel);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method has to
        // return a name. The same holds for the check in open().
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // The time rises before each record, so no two files share one and the newest-first order
        // of a listing is the reverse of the order of the cache() calls.
        recordCachedFile(dir, {sha, variant, fileName, mime, kind, QStringLiteral("orv-1")}, ++savedAt);
        return rel;
    }
    // The category page as the storage page pushes it.
    QQuickItem *show(const QString &category)
    {
        return page.loadUrl(QUrl(QStringLiteral("qrc:/cache-test/CachePageInNavigator.qml")),
                            {{QStringLiteral("category"), category}});
    }
    // The category's controller once its first listing has arrived.
    CacheCategoryController *open(const QString &category)
    {
        // The subscription keeps the controller alive until watches is cleared, so the raw pointer
        // returned below is valid only that long.
        watches.push_back(page.container().watch(cacheCategoryProvider(category)));
        auto *controller = page.container().notifier(cacheCategoryProvider(category));
        EXPECT_TRUE(controller);
        if (controller) {
            // This waits only for Loading to end. A listing the repository still holds ends it as
            // well, so a test that needs the present state of the disk must also wait with
            // settled().
            EXPECT_TRUE(page.waitUntil([&] { return controller->phase() != CacheCategoryController::Phase::Loading; }));
            // From here on the tester checks the model at each change it announces, so wrong
            // insert or remove signals show up in tests that look only at the outcome.
            testers.push_back(std::make_unique<QAbstractItemModelTester>(controller->files()));
        }
        return controller;
    }
    // Null when no row has that name. The cast relies on files() being this very model type, and
    // the tests ask again after each change instead of keeping the pointer.
    const CacheFileRow *row(CacheCategoryController *c, const QString &name)
    {
        return static_cast<KeyedListModel<CacheFileRow> *>(c->files())->find(name);
    }
    // The listed names in listing order. Before the first listing there are no items, and the
    // result is an empty list.
    QStringList names(CacheCategoryController *c)
    {
        QStringList out;
        for (const CachedAttachment &item : c->items().value_or(QList<CachedAttachment>()))
            out.append(item.relativeName);
        return out;
    }
    // Waits until neither a deletion nor a listing is running. It means something only right after
    // a call that has already raised one of the two flags; otherwise it is true at once. False
    // means the wait ran out.
    bool settled(CacheCategoryController *c)
    {
        return page.waitUntil([c] { return !c->deleting() && !c->refreshing(); });
    }
    // Calls add up over the whole test, so contains() on this list tells that a method was called
    // at some time, not that it was called last.
    QStringList mediaCalls() const
    {
        QStringList out;
        for (const FakeMethodChannel::Call &call : media.calls())
            out.append(call.method);
        return out;
    }
    void voiceEvent(const QVariantMap &event)
    {
        // A failed ASSERT leaves only this helper; the test goes on with the event unsent.
        ASSERT_TRUE(voiceSink);
        voiceSink->success(event);
        // Runs what the event has queued, so the caller can check the effect on its next line.
        QCoreApplication::processEvents();
    }

    PageHarness page;
    FakeMethodChannel media{ChannelRegistry::instance(), QStringLiteral("orvane/media")};
    FakeMethodChannel fileExport{ChannelRegistry::instance(), QStringLiteral("orvane/file_export")};
    EventSink *voiceSink = nullptr;
    std::shared_ptr<AttachmentRepository> repo;
    QString dir;
    // A fixed start instead of the clock, so the order of the files does not depend on how fast
    // they are written.
    Instant savedAt = Instant(std::chrono::seconds(1770000000));
    std::vector<ProviderSubscription<quint64>> watches;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
};

TEST(CacheCategoryTexts, HeaderButtonsAndGrid)
{
    // The size part is built with formatByteSize() itself, so these lines check the sentence
    // around it and do not break when sizes are written differently.
    EXPECT_EQ(cacheFilesLine(3, 1536), QStringLiteral("3 个文件 · ") + formatByteSize(1536));
    EXPECT_EQ(cacheSelectedLine(2), QStringLiteral("已选 2 项"));
    // With nothing selected the button shows the bare word, without a count or size. While a
    // deletion runs, its own text replaces both, whatever the count.
    EXPECT_EQ(cacheDeleteLabel(false, 0, 0), QStringLiteral("删除"));
    EXPECT_EQ(cacheDeleteLabel(false, 2, 2048), QStringLiteral("删除 2 项 · ") + formatByteSize(2048));
    EXPECT_EQ(cacheDeleteLabel(true, 2, 2048), QStringLiteral("正在删除…"));
    EXPECT_EQ(cacheDeleteQuestion(4), QStringLiteral("删除 4 个缓存文件？"));

    struct Case {
        const char *name;
        QString title;
        bool grid;
        QString icon;
    };
    // The last case holds the fallback: a name that is no category counts as "other" instead of
    // failing. The two grid categories have an empty icon, since their tiles show pictures.
    for (const Case &c : {Case{"image", "图片", true, ""}, Case{"thumbnail", "缩略图", true, ""},
                          Case{"voice", "语音", false, "microphone"}, Case{"video", "视频", false, "film"},
                          Case{"file", "文件", false, "document"}, Case{"other", "其他", false, "folder"},
                          Case{"nonsense", "其他", false, "folder"}}) {
        const CachedAttachmentCategory category = cacheCategoryOf(QString::fromLatin1(c.name));
        EXPECT_EQ(cacheCategoryTitle(category), c.title) << c.name;
        EXPECT_EQ(cacheCategoryIsGrid(category), c.grid) << c.name;
        EXPECT_EQ(cacheCategoryIcon(category), c.icon) << c.name;
    }

    // Tiles at most 128 wide, 6 apart, filling the width.
    struct Tiles {
        double width;
        int columns;
    };
    // The widths sit on the edges. 262 is two tiles of 128 and one gap of 6, so two columns still
    // fit; at 263 they would have to be 128.5 wide, so a third comes in and each is (263 - 12) /
    // 3, about 83.7. Likewise 388 is 3 * 128 + 12, the last width for three columns.
    for (const Tiles &t : {Tiles{128, 1}, Tiles{129, 2}, Tiles{262, 2}, Tiles{263, 3}, Tiles{388, 3}}) {
        EXPECT_EQ(cacheTileColumns(t.width, 128, 6), t.columns) << t.width;
        const double side = cacheTileSize(t.width, 128, 6);
        EXPECT_LE(side, 128.0) << t.width;
        // Tiles and gaps together must give back the width exactly, so the side may be fractional:
        // at 129 it is (129 - 6) / 2 = 61.5.
        EXPECT_DOUBLE_EQ(side * t.columns + 6 * (t.columns - 1), t.width) << t.width;
    }

    LocalImageViewerState viewer;
    // Index 7 is past the end of three pictures and is brought back to the last one, hence "3/3"
    // below.
    viewer.show({"/a", "/b", "/c"}, {"a.png", "b.png", "c.png"}, 7);
    EXPECT_EQ(viewer.position(), QStringLiteral("3/3"));
    EXPECT_EQ(viewer.name(), QStringLiteral("c.png"));
    viewer.setIndex(0);
    EXPECT_EQ(viewer.position(), QStringLiteral("1/3"));
    // Zoom stays between the fitted picture and five times it; a page left
    // behind is fitted again.
    AttachmentViewerState &zoom = *viewer.zoom();
    zoom.setTransform(0, 9, -40, -40);
    EXPECT_DOUBLE_EQ(zoom.currentScale(), 5);
    EXPECT_TRUE(zoom.panEnabled());
    zoom.setTransform(0, 0.4, 0, 0);
    EXPECT_DOUBLE_EQ(zoom.currentScale(), 1);
    // Starting from 1, eleven steps give about 4.65 and the twelfth would give 5.35, so the limit
    // is reached on the way and the remaining steps must not move it.
    for (int i = 0; i < 20; ++i)
        zoom.zoomAt(0, 1.15, 10, 10);
    EXPECT_DOUBLE_EQ(zoom.currentScale(), 5);
    zoom.interactionEnded();
    EXPECT_DOUBLE_EQ(zoom.currentScale(), 5) << "no spring back or close at the top";
    viewer.setIndex(1);
    EXPECT_EQ(zoom.index(), 1);
    EXPECT_TRUE(zoom.transformFor(0).isIdentity());
    // Showing a shorter list while the viewer is in use must renew the zoom state's count too, or
    // it would keep three pages for two pictures.
    viewer.show({"/a", "/b"}, {"a.png", "b.png"}, 1);
    EXPECT_EQ(zoom.count(), 2);
    EXPECT_EQ(zoom.index(), 1);
}

TEST_F(CachePagesTest, RowsFollowTheCategoryAndUnnamedFilesGetTheirLabels)
{
    // Recorded with the kind FILE, yet listed under video: the MIME type decides here. The header
    // below counts this file alone, with its 10 bytes, and leaves out the picture and the
    // thumbnail.
    const QString clip = cache("clip-bytes", QString(), QStringLiteral("video/mp4"), QStringLiteral("FILE"));
    cache("a picture", QStringLiteral("a.png"), QStringLiteral("image/png"), QStringLiteral("IMAGE"));
    const QString thumb = cache(png(Qt::red), QString(), QStringLiteral("image/png"), QStringLiteral("IMAGE"),
                                AttachmentVariant::thumbnail);

    CacheCategoryController *video = open(QStringLiteral("video"));
    ASSERT_TRUE(video);
    EXPECT_EQ(names(video), QStringList{clip});
    ASSERT_TRUE(row(video, clip));
    EXPECT_EQ(row(video, clip)->title, QStringLiteral("未命名视频"));
    EXPECT_EQ(row(video, clip)->path, repo->pathOf(video->items()->first()));
    EXPECT_EQ(video->headerLine(), cacheFilesLine(1, 10));

    CacheCategoryController *thumbs = open(QStringLiteral("thumbnail"));
    ASSERT_TRUE(thumbs && row(thumbs, thumb));
    EXPECT_EQ(row(thumbs, thumb)->title, QStringLiteral("缩略图"));
}

TEST_F(CachePagesTest, TheLastListingShowsAtOnceBeforeTheDiskIsRead)
{
    const QString clip = cache("clip", QStringLiteral("a.mp4"), QStringLiteral("video/mp4"), QStringLiteral("FILE"));
    // Makes the repository remember a listing that holds only the first clip. The second is
    // written after it, so the two states can be told apart by their names.
    runUntil(repo->cachedAttachments());
    cache("newer clip", QStringLiteral("b.mp4"), QStringLiteral("video/mp4"), QStringLiteral("FILE"));

    // The folder's queue is held, so the fresh listing cannot end before the first look.
    QSemaphore held;
    // The guard frees the queue when an assertion leaves the test early, as the held task would
    // otherwise wait for good. The flag makes sure that the guard and the normal path release it
    // only once between them.
    bool released = false;
    const auto release = qScopeGuard([&] {
        if (!std::exchange(released, true))
            held.release();
    });
    cacheFolderQueue(repo->cacheDirectory())->start([&held] { held.acquire(); });
    watches.push_back(page.container().watch(cacheCategoryProvider(QStringLiteral("video"))));
    auto *controller = page.container().notifier(cacheCategoryProvider(QStringLiteral("video")));
    ASSERT_TRUE(controller);
    // Read without any waiting in between: the controller must start as Listed with the remembered
    // clip, not in Loading.
    EXPECT_EQ(controller->phase(), CacheCategoryController::Phase::Listed);
    EXPECT_EQ(names(controller), QStringList{clip});
    if (!std::exchange(released, true))
        held.release();
    ASSERT_TRUE(settled(controller));
    EXPECT_EQ(controller->count(), 2) << "then the fresh listing replaces it";
}

TEST_F(CachePagesTest, SelectAllAndDeleteEmptiesTheFilesAndTheIndex)
{
    const QString a =
        cache(png(Qt::red), QStringLiteral("a.png"), QStringLiteral("image/png"), QStringLiteral("IMAGE"));
    const QString b =
        cache(png(Qt::green), QStringLiteral("b.png"), QStringLiteral("image/png"), QStringLiteral("IMAGE"));
    const QString c =
        cache(png(Qt::blue), QStringLiteral("c.png"), QStringLiteral("image/png"), QStringLiteral("IMAGE"));
    const QString other = cache("notes", QStringLiteral("n.txt"), QStringLiteral("text/plain"), QStringLiteral("FILE"));

    QQuickItem *shown = show(QStringLiteral("image"));
    ASSERT_TRUE(shown) << page.loadErrors().toStdString();
    // The page and the test share one controller per category, so clicks on the page show in the
    // object read here.
    CacheCategoryController *controller = open(QStringLiteral("image"));
    ASSERT_TRUE(controller);
    ASSERT_EQ(controller->count(), 3);
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("cache-file-") + b));

    // The header's button, then "全选" in the bottom bar.
    page.click(page.find(QStringLiteral("cache-select")));
    EXPECT_TRUE(controller->selecting());
    EXPECT_EQ(controller->headerLine(), QStringLiteral("已选 0 项"));
    EXPECT_EQ(controller->deleteLabel(), QStringLiteral("删除"));
    EXPECT_FALSE(controller->canDelete());
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("cache-select-all")));
    page.click(page.findOnScreen(QStringLiteral("cache-select-all")));
    EXPECT_TRUE(controller->allSelected());
    EXPECT_EQ(controller->selectAllLabel(), QStringLiteral("取消全选"));
    // The label must carry the sum of the listed sizes, so it is added up from the same items
    // instead of being written as a number.
    qint64 bytes = 0;
    for (const CachedAttachment &item : *controller->items())
        bytes += item.byteSize;
    EXPECT_EQ(controller->deleteLabel(), cacheDeleteLabel(false, 3, bytes));

    // The button only asks; no file goes before confirmDelete(). The test calls that directly once
    // the question has been checked.
    QSignalSpy asked(controller, &CacheCategoryController::deleteConfirmationRequested);
    page.click(page.findOnScreen(QStringLiteral("cache-delete-selected")));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0).at(0).toString(), QStringLiteral("删除 3 个缓存文件？"));
    controller->confirmDelete();
    ASSERT_TRUE(page.waitUntil([&] { return controller->phase() == CacheCategoryController::Phase::Empty; }));
    ASSERT_TRUE(settled(controller));

    for (const QString &name : {a, b, c})
        EXPECT_FALSE(QFile::exists(dir + QLatin1Char('/') + name)) << name.toStdString();
    // Read back from disk, so it proves the entries were really written away and not just dropped
    // from the controller. The text file of another category is the one entry left.
    const CacheIndex index = readCacheIndexFile(dir);
    EXPECT_EQ(index.size(), 1u);
    EXPECT_TRUE(index.contains(other.toStdString()));
    EXPECT_FALSE(controller->selecting());
    EXPECT_EQ(controller->headerLine(), cacheFilesLine(0, 0));
    EXPECT_TRUE(page.waitOnScreen(QStringLiteral("cache-category-empty")));
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join(' ').toStdString();
}

TEST_F(CachePagesTest, AFileAlreadyGoneIsDroppedWithoutErrorAndAListingTrimsTheSelection)
{
    const QString gone =
        cache("gone", QStringLiteral("gone.pdf"), QStringLiteral("application/pdf"), QStringLiteral("FILE"));
    const QString kept =
        cache("kept", QStringLiteral("kept.pdf"), QStringLiteral("application/pdf"), QStringLiteral("FILE"));
    const QString third =
        cache("third file", QStringLiteral("third.pdf"), QStringLiteral("application/pdf"), QStringLiteral("FILE"));
    CacheCategoryController *controller = open(QStringLiteral("file"));
    ASSERT_TRUE(controller);
    controller->toggleSelecting();
    controller->toggleSelectAll();
    ASSERT_EQ(controller->selectedCount(), 3);

    // Another deletion took the third file: the next listing drops its name.
    const CachedAttachment thirdItem =
        *std::find_if(controller->items()->begin(), controller->items()->end(),
                      [&](const CachedAttachment &i) { return i.relativeName == third; });
    // Goes through the repository past the controller, which still holds three selected names
    // until reload() takes the missing one out of the selection.
    runUntil(repo->deleteCached(thirdItem));
    controller->reload();
    ASSERT_TRUE(settled(controller));
    EXPECT_EQ(controller->count(), 2);
    EXPECT_EQ(controller->selectedCount(), 2);
    // The two files left, "gone" and "kept", have 4 bytes each, hence 8.
    EXPECT_EQ(controller->deleteLabel(), cacheDeleteLabel(false, 2, 8));

    // The file went from disk behind the cache's back: deleting it drops its entry quietly.
    ASSERT_TRUE(QFile::remove(dir + QLatin1Char('/') + gone));
    // Everything listed is selected at this point, so the toggle clears the selection and the next
    // line picks the missing file alone.
    controller->toggleSelectAll(); // none
    controller->toggleSelected(gone);
    controller->requestDelete();
    controller->confirmDelete();
    ASSERT_TRUE(settled(controller));
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join(' ').toStdString();
    EXPECT_EQ(names(controller), QStringList{kept});
    const CacheIndex index = readCacheIndexFile(dir);
    EXPECT_FALSE(index.contains(gone.toStdString()));
    EXPECT_TRUE(index.contains(kept.toStdString()));
}

TEST_F(CachePagesTest, AFileThatCannotBeRemovedStopsTheDeletionWithAnError)
{
    const QString first =
        cache("first", QStringLiteral("first.txt"), QStringLiteral("text/plain"), QStringLiteral("FILE"));
    const QString second =
        cache("second", QStringLiteral("second.txt"), QStringLiteral("text/plain"), QStringLiteral("FILE"));
    CacheCategoryController *controller = open(QStringLiteral("file"));
    ASSERT_TRUE(controller);

    // A folder whose files cannot be removed: read-only, and immutable for a
    // user who may remove files from read-only folders.
    FolderLock lock(dir);
    if (!lock.locked)
        GTEST_SKIP() << "the cache folder cannot be locked here";
    controller->toggleSelecting();
    controller->toggleSelectAll();
    controller->requestDelete();
    controller->confirmDelete();
    ASSERT_TRUE(settled(controller));
    lock.unlock();

    // Two files were to be deleted, but the failure is reported once and not per file.
    EXPECT_EQ(page.errorToasts.size(), 1);
    EXPECT_TRUE(page.errorToasts.value(0).contains(QStringLiteral("部分文件没有删掉，请重试")))
        << page.errorToasts.join(' ').toStdString();
    EXPECT_FALSE(controller->selecting());
    EXPECT_EQ(controller->count(), 2) << "what could not be deleted stays listed";
    const CacheIndex index = readCacheIndexFile(dir);
    // The index must keep an entry as long as its file is on disk; dropping it would lose the name
    // and type of a file that is still there.
    EXPECT_TRUE(index.contains(first.toStdString()) && index.contains(second.toStdString()));
}

TEST_F(CachePagesTest, VoicePlaysInPlaceAndFollowsTheVoiceEvents)
{
    const QString one =
        cache("voice one", QStringLiteral("one.m4a"), QStringLiteral("audio/mp4"), QStringLiteral("FILE"));
    const QString two =
        cache("voice two", QStringLiteral("two.m4a"), QStringLiteral("audio/mp4"), QStringLiteral("FILE"));
    CacheCategoryController *controller = open(QStringLiteral("voice"));
    ASSERT_TRUE(controller);
    const QString onePath = dir + QLatin1Char('/') + one;
    const QString twoPath = dir + QLatin1Char('/') + two;

    controller->activate(one);
    // The mark is set at once, before the host has been called; the call itself comes later and
    // has to be waited for.
    EXPECT_EQ(controller->playingName(), one);
    EXPECT_TRUE(row(controller, one)->playing);
    ASSERT_TRUE(page.waitUntil([&] { return mediaCalls().contains(QStringLiteral("playVoice")); }));
    EXPECT_EQ(media.calls().last().args.value(QStringLiteral("path")).toString(), onePath);

    // Events of another clip, or that do not end playback, leave the mark.
    struct Event {
        QVariantMap event;
        bool clears;
    };
    const QString completed = QStringLiteral("completed");
    // An event that carries a path counts only if it is the path of the playing clip; one without
    // a path applies to whatever plays. Of the states here, completed, stopped and error end
    // playback, while progress and paused do not.
    for (const Event &e :
         {Event{{{"state", completed}, {"path", twoPath}}, false},
          Event{{{"state", QStringLiteral("progress")}, {"path", onePath}}, false},
          Event{{{"state", QStringLiteral("paused")}}, false}, Event{{{"state", completed}, {"path", onePath}}, true},
          Event{{{"state", QStringLiteral("stopped")}}, true},
          Event{{{"state", QStringLiteral("error")}, {"path", onePath}}, true}}) {
        // Activating the playing clip would stop it, so it is started again only after an event
        // that cleared the mark.
        if (controller->playingName().isEmpty())
            controller->activate(one);
        voiceEvent(e.event);
        EXPECT_EQ(controller->playingName().isEmpty(), e.clears) << e.event.value("state").toString().toStdString();
    }

    // Playing another clip replaces the mark; tapping the playing one stops it.
    controller->activate(one);
    controller->activate(two);
    EXPECT_EQ(controller->playingName(), two);
    EXPECT_FALSE(row(controller, one)->playing);
    controller->activate(two);
    EXPECT_TRUE(controller->playingName().isEmpty());
    ASSERT_TRUE(page.waitUntil([&] { return mediaCalls().contains(QStringLiteral("stopVoice")); }));

    // A clip the host cannot play: the mark goes and the error toast says so.
    media.on(QStringLiteral("playVoice"),
             [](const QVariantMap &) -> QVariant { throw PlatformException(QStringLiteral("PLAY_FAILED")); });
    controller->activate(one);
    ASSERT_TRUE(page.waitUntil([&] { return !page.errorToasts.isEmpty(); }));
    EXPECT_TRUE(page.errorToasts.first().contains(QStringLiteral("这段语音播放不了")));
    EXPECT_TRUE(controller->playingName().isEmpty());
}

TEST_F(CachePagesTest, ClosingThePageStopsTheClipPlaying)
{
    const QString one =
        cache("voice one", QStringLiteral("one.m4a"), QStringLiteral("audio/mp4"), QStringLiteral("FILE"));
    CacheCategoryController *controller = open(QStringLiteral("voice"));
    ASSERT_TRUE(controller);
    controller->activate(one);
    ASSERT_TRUE(page.waitUntil([&] { return mediaCalls().contains(QStringLiteral("playVoice")); }));
    ASSERT_TRUE(voiceSink);

    // No page is shown in this test, so this was the only subscription to the controller; its
    // pointer must not be used from here on.
    watches.clear(); // the page closes: its controller goes
    ASSERT_TRUE(page.waitUntil([&] { return mediaCalls().contains(QStringLiteral("stopVoice")); }));
    EXPECT_TRUE(page.waitUntil([&] { return voiceSink == nullptr; })) << "the voice events are no longer heard";
}

TEST_F(CachePagesTest, ProgramsScriptsAndDesktopEntriesAreShownInTheFileManagerNotOpened)
{
    struct Case {
        const char *fileName;
        QByteArray bytes;
        const char *mime;
        bool opens;
    };
    // "tool" has neither an extension nor a telling MIME type, so only its first bytes mark it as
    // a program. Its literal is split after \x7f because the E that follows is a hex digit and
    // would be read into the escape. "data.bin" has no MIME type at all and must still open.
    const QList<Case> cases{
        {"install.sh", "#!/bin/sh\necho hi\n", "application/x-sh", false},
        {"launcher.desktop", "[Desktop Entry]\nExec=sh -c true\n", "application/x-desktop", false},
        {"tool",
         QByteArray("\x7f"
                    "ELF\x02\x01\x01",
                    7) +
             QByteArray(40, '\0'),
         "application/octet-stream", false},
        {"notes.pdf", "%PDF-1.4\n", "application/pdf", true},
        {"data.bin", "plain bytes", "", true},
    };
    QStringList rels;
    for (const Case &c : cases) {
        rels.append(
            cache(c.bytes, QString::fromLatin1(c.fileName), QString::fromLatin1(c.mime), QStringLiteral("FILE")));
    }
    CacheCategoryController *any = open(QStringLiteral("file"));
    CacheCategoryController *others = open(QStringLiteral("other"));
    ASSERT_TRUE(any && others);

    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        // The test does not fix which of the two categories a file falls into; it takes the
        // controller that lists it.
        CacheCategoryController *controller = any->items() && names(any).contains(rels[i]) ? any : others;
        ASSERT_TRUE(names(controller).contains(rels[i])) << c.fileName;
        // Both counts are taken before the tap, so the checks below can show that one channel was
        // called and the other was not.
        const qsizetype opened = media.calls().size();
        const qsizetype revealed = fileExport.calls().size();
        controller->activate(rels[i]);
        ASSERT_TRUE(page.waitUntil([&] {
            return media.calls().size() > opened || fileExport.calls().size() > revealed;
        })) << c.fileName;
        const QString path = dir + QLatin1Char('/') + rels[i];
        if (c.opens) {
            EXPECT_EQ(fileExport.calls().size(), revealed) << c.fileName;
            const FakeMethodChannel::Call &call = media.calls().last();
            EXPECT_EQ(call.method, QStringLiteral("open"));
            EXPECT_EQ(call.args.value(QStringLiteral("path")).toString(), path);
            // An empty recorded type must reach the host as the generic application/octet-stream,
            // not as an empty string.
            EXPECT_EQ(call.args.value(QStringLiteral("mimeType")).toString(),
                      *c.mime ? QString::fromLatin1(c.mime) : QStringLiteral("application/octet-stream"))
                << c.fileName;
            EXPECT_EQ(call.args.value(QStringLiteral("fileName")).toString(), QString::fromLatin1(c.fileName));
        } else {
            EXPECT_EQ(media.calls().size(), opened) << c.fileName;
            EXPECT_EQ(fileExport.calls().last().args.value(QStringLiteral("path")).toString(), path) << c.fileName;
        }
        // Holds for opened and revealed files alike: activating one must not give it an execute
        // bit.
        EXPECT_EQ(QFile::permissions(path) & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther), 0) << c.fileName;
    }
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join(' ').toStdString();

    // A file no application takes: the bridge's message as the error toast.
    media.on(QStringLiteral("open"), [](const QVariantMap &) -> QVariant {
        throw PlatformException(QStringLiteral("NO_APP"), QStringLiteral("没有可以打开它的应用"));
    });
    // Index 3 is notes.pdf, a file that goes to the open call and so meets the handler that now
    // throws. Here the exception's own message must appear in the toast.
    CacheCategoryController *pdfs = names(any).contains(rels[3]) ? any : others;
    pdfs->activate(rels[3]);
    ASSERT_TRUE(page.waitUntil([&] { return !page.errorToasts.isEmpty(); }));
    EXPECT_TRUE(page.errorToasts.first().contains(QStringLiteral("没有可以打开它的应用")))
        << page.errorToasts.join(' ').toStdString();
}

TEST_F(CachePagesTest, ALongPressSelectsExactlyThatTileAndATapOpensTheViewer)
{
    QStringList rels;
    for (QColor color : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)})
        rels.append(cache(png(color), color.name() + QStringLiteral(".png"), QStringLiteral("image/png"),
                          QStringLiteral("IMAGE")));
    QQuickItem *shown = show(QStringLiteral("image"));
    ASSERT_TRUE(shown) << page.loadErrors().toStdString();
    CacheCategoryController *controller = open(QStringLiteral("image"));
    ASSERT_TRUE(controller);
    // Cached as red, green, blue, so this reads blue, green, red, and index 1 is the green tile.
    const QStringList listed = names(controller); // newest first
    ASSERT_EQ(listed.size(), 3);

    // A tap on the middle tile opens the viewer there.
    QSignalSpy viewer(controller, &CacheCategoryController::viewerRequested);
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("cache-file-") + listed[1]));
    QQuickItem *middle = page.findOnScreen(QStringLiteral("cache-file-") + listed[1]);
    page.click(middle);
    ASSERT_EQ(viewer.size(), 1);
    EXPECT_EQ(viewer.at(0).at(0).toInt(), 1);
    const QStringList paths = controller->filePaths();
    ASSERT_EQ(paths.size(), 3);
    EXPECT_EQ(paths[1], dir + QLatin1Char('/') + listed[1]);
    EXPECT_EQ(controller->fileNames()[1], controller->items()->at(1).displayName());
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("local-viewer-position")));
    EXPECT_EQ(page.findOnScreen(QStringLiteral("local-viewer-position"))->property("text").toString(),
              QStringLiteral("2/3"));
    // The scroll wheel zooms the shown picture, up to five times.
    QQuickItem *picture = page.findOnScreen(QStringLiteral("local-viewer-image-1"));
    ASSERT_TRUE(picture);
    // The time passed with each wheel event rises by 400 and carries on through both loops, so it
    // never runs backwards.
    ulong when = 1000;
    for (int i = 0; i < 2; ++i)
        page.wheel(picture, QPoint(0, 120), QPoint(), when += 400);
    // One notch gives 1.15 and two give 1.3225, so a threshold of 1.3 is passed only when both
    // have taken effect.
    ASSERT_TRUE(page.waitUntil([&] { return picture->scale() > 1.3; })) << picture->scale();
    EXPECT_NEAR(picture->scale(), 1.15 * 1.15, 1e-6);
    for (int i = 0; i < 20; ++i)
        page.wheel(picture, QPoint(0, 120), QPoint(), when += 400);
    ASSERT_TRUE(page.waitUntil([&] { return picture->scale() >= 5; }));
    EXPECT_DOUBLE_EQ(picture->scale(), 5);
    page.click(page.findOnScreen(QStringLiteral("local-viewer-close")));
    // The viewer must be gone before the long press, or it would still lie over the tiles.
    ASSERT_TRUE(page.waitUntil([&] { return !page.findOnScreen(QStringLiteral("local-viewer-position")); }));

    // A long press outside selecting: selecting with only that tile.
    QQuickItem *last = page.findOnScreen(QStringLiteral("cache-file-") + listed[2]);
    ASSERT_TRUE(last);
    const QPoint centre = last->mapToScene(QPointF(last->width() / 2, last->height() / 2)).toPoint();
    QQuickWindow *window = last->window();
    // Press and release are sent apart, so the button stays down while waitUntil() runs the event
    // loop in which the hold is recognised.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, centre);
    // The result is not asserted here, so the button is released in either case; the check follows
    // after that.
    page.waitUntil([&] { return controller->selecting(); }, 2000);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_TRUE(controller->selecting());
    // Also shows that letting go after the hold does not count as a tap, which would have taken
    // the tile out again.
    EXPECT_EQ(controller->selection(), QSet<QString>{listed[2]});
    EXPECT_EQ(controller->headerLine(), QStringLiteral("已选 1 项"));
    EXPECT_EQ(viewer.size(), 1) << "the long press opened nothing";

    // While selecting a tap toggles, and a long press changes nothing more.
    page.click(page.findOnScreen(QStringLiteral("cache-file-") + listed[0]));
    EXPECT_EQ(controller->selection(), (QSet<QString>{listed[0], listed[2]}));
    // The held tile is not selected yet, so a hold that still acted in this mode would change the
    // count of 2.
    controller->selectByHold(listed[1]);
    EXPECT_EQ(controller->selectedCount(), 2);
}

} // namespace
} // namespace orvane::test
