// The photo-annotate channel against real files under a temporary HOME:
// listing, the in-process render when the host has no handler, a fake host
// side registered in the test's channel registry, and the client's own host
// side for previews.
#include "features/photo_annotate/api/photo_annotate_channel.h"

#include "core/platform/platform_channels.h"
#include "core/storage/app_paths.h"
#include "features/photo_annotate/api/photo_annotate_registration.h"
#include "features/photo_annotate/domain/photo_annotate_paths.h"
#include "support/fake_channels.h"
#include "support/manual_clock.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::photoannotate {
namespace {

using imagepainter::AnnotationVectorSnapshot;
using imagepainter::PaintMode;
using test::runUntil;

// Saved copies carry this stamp in their names, so a test that leaves the clock alone can spell
// out the whole file name.
constexpr qint64 kNowMs = 1790000000000; // ManualClock's start

// A gradient whose colours can be worked out by hand: red rises from 40 to just under 190 from
// left to right, green does the same from top to bottom, and blue stays 90. At (4, 32) of a 96x64
// image red is 40 + 600 / 96 = 46 and green is 40 + 4800 / 64 = 115.
QImage pattern(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        // RGB32 stores one 32-bit value per pixel, which is what makes the cast to QRgb valid. A
        // new QImage is uninitialised, so the loops have to write each pixel.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgb(40 + (x * 150) / w, 40 + (y * 150) / h, 90);
    }
    return image;
}

// Sets access and modification time to the same whole second, without following a link. The ASSERT
// leaves only this helper when it fails; the calling test runs on with the failure recorded.
void setMtime(const QString &path, qint64 seconds)
{
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

void runTool(const QString &program, const QStringList &args)
{
    QProcess tool;
    tool.start(program, args);
    // waitForFinished is also false when the program could not be started, hence the hint about
    // installing it. The exit code is looked at only after that, since it means nothing for a tool
    // that never ran.
    ASSERT_TRUE(tool.waitForFinished(60000)) << program.toStdString() << " must be installed";
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
}

// A real HEIC, encoded by libheif's own tool from a PNG.
void writeHeic(const QString &path, const QImage &image)
{
    // The PNG lies beside the target and is removed again, so the folder ends up with the HEIC
    // alone. A failing ASSERT in runTool returns from runTool only, so the removal still happens
    // then.
    const QString png = path + ".src.png";
    ASSERT_TRUE(image.save(png));
    runTool(QStringLiteral("heif-enc"), {QStringLiteral("-q"), QStringLiteral("90"), QStringLiteral("-o"), path, png});
    QFile::remove(png);
}

// The JPEG with an EXIF block whose orientation tag says "rotate 90° to show"
// (6): its pixels are stored on their side.
QByteArray withOrientation6(const QByteArray &jpeg)
{
    // The explicit lengths matter: the literals contain zero bytes, and a QByteArray built from a
    // bare literal would end at the first of them. The parts add up to 8 + 2 + 12 + 4 = 26 bytes.
    const QByteArray tiff = QByteArray("II*\0\x08\0\0\0", 8) + QByteArray("\x01\0", 2) + // one entry
                            QByteArray("\x12\x01\x03\0\x01\0\0\0\x06\0\0\0", 12) +       // Orientation = 6
                            QByteArray("\0\0\0\0", 4);                                   // no next IFD
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    // A JPEG segment's length counts its own two bytes but not the marker. Here that is 6 + 26 + 2
    // = 34, written high byte first.
    const int length = int(payload.size()) + 2;
    QByteArray app1("\xFF\xE1", 2);
    app1.append(char(length >> 8)).append(char(length & 0xFF)).append(payload);
    // The segment goes directly behind the two-byte start marker; the rest of the JPEG follows
    // unchanged, so the stored pixels keep their sideways layout.
    return jpeg.left(2) + app1 + jpeg.mid(2);
}

// A red rectangle outline and a mosaic stroke across the middle.
AnnotationVectorSnapshot markedUp(int w, int h)
{
    // Points are in pixels of the w x h original. For 96x64 the rectangle runs from (4, 4) to (92,
    // 60) and the stroke from (28.8, 32) to (67.2, 32). The nullopt that closes the stroke stands
    // for the pen being lifted.
    AnnotationVectorSnapshot snapshot;
    snapshot.originalWidth = w;
    snapshot.originalHeight = h;
    snapshot.items = {
        {PaintMode::Rect, {QPointF(4, 4), QPointF(w - 4, h - 4)}, 0xFFFF0000, 3, {}},
        {PaintMode::Mosaic, {QPointF(w * 0.3, h * 0.5), QPointF(w * 0.7, h * 0.5), std::nullopt}, 0xFFFFFFFF, 10, {}},
    };
    return snapshot;
}

// Gives each test its own home, registry, clock and channel. Tests act as the host by registering
// handlers in the registry, and they foresee file names by reading or advancing the clock.
class PhotoAnnotateChannelTest : public test::TempHomeTest {
protected:
    QString photos() const { return home.path() + "/photos"; }
    // Spelled out instead of taken from the code under test, so that a change of the output
    // location fails these tests.
    QString outputDir() const { return home.path() + "/Pictures/岚驿标注"; }
    // The content is a single letter and no image, which is enough because listing goes by names
    // and file types without decoding. Times are whole seconds.
    QString touch(const QString &path, qint64 mtime = 1000)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        test::writeFile(path, "x");
        setMtime(path, mtime);
        return path;
    }
    // Checks id and kind of each listed item on the way, so that callers need to compare nothing
    // but names and their order.
    QStringList listedNames(const QString &folder)
    {
        QStringList names;
        for (const PhotoAnnotateItem &item : runUntil(channel.listFolderPhotos(folder))) {
            EXPECT_EQ(item.id, "file:" + item.sourcePath);
            EXPECT_EQ(item.kind, PhotoSourceKind::File);
            names << item.fileName;
        }
        return names;
    }

    // Members are destroyed in reverse order, so the channel goes before the clock and the
    // registry.
    test::ScopedChannelRegistry registry;
    test::ManualClock clock;
    PhotoAnnotateChannel channel;
};

TEST_F(PhotoAnnotateChannelTest, ListsOneLevelOfPhotosNewestFirstWithoutLinksOrItsOwnCopies)
{
    // The entries that must stay out, notes.txt, README and sub/d.jpg, are newer than the photos.
    // If one slipped through it would lead the list instead of hiding at its end. The mixed-case
    // extensions must still count as photos.
    touch(photos() + "/IMG_0001.JPG", 100);
    touch(photos() + "/b.png", 300);
    touch(photos() + "/c.HeIc", 200);
    touch(photos() + "/notes.txt", 400);
    touch(photos() + "/README", 400);
    touch(photos() + "/sub/d.jpg", 500);
    // A folder with a photo's extension, and below it links to a file, to a folder and to nothing.
    // The names alone would let them in, so the entry's type has to be looked at. The relative
    // targets resolve from the photos folder.
    QDir().mkpath(photos() + "/folder.jpg");
    ASSERT_EQ(::symlink("b.png", QFile::encodeName(photos() + "/link.jpg").constData()), 0);
    ASSERT_EQ(::symlink("sub", QFile::encodeName(photos() + "/sublink.jpg").constData()), 0);
    ASSERT_EQ(::symlink("missing.jpg", QFile::encodeName(photos() + "/dangling.jpg").constData()), 0);

    EXPECT_EQ(listedNames(photos()), (QStringList{"b.png", "c.HeIc", "IMG_0001.JPG"}));
    // The trailing slash must not reach the results: a doubled slash would give the same photo a
    // second id, and marks are stored by id.
    const QList<PhotoAnnotateItem> items = runUntil(channel.listFolderPhotos(photos() + "/"));
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].sourcePath, photos() + "/b.png");
    EXPECT_EQ(items[0].id, "file:" + photos() + "/b.png");

    // The output folder and what lies below it list nothing; a folder whose
    // name merely begins like it is an ordinary folder.
    touch(outputDir() + "/a-标注-1.png");
    touch(outputDir() + "/old/b.jpg");
    touch(home.path() + "/Pictures/岚驿标注2/e.jpg");
    touch(home.path() + "/Pictures/岚驿标注2/f.jpg", 2000);
    // A folder with the output folder's name is left out here too, although it lies outside
    // Pictures, so comparing with the one full path would not be enough.
    touch(home.path() + "/disk/岚驿标注/g.jpg");
    EXPECT_EQ(listedNames(outputDir()), QStringList());
    EXPECT_EQ(listedNames(outputDir() + "/old"), QStringList());
    EXPECT_EQ(listedNames(home.path() + "/disk/岚驿标注"), QStringList());
    EXPECT_EQ(listedNames(home.path() + "/Pictures/岚驿标注2"), (QStringList{"f.jpg", "e.jpg"}));

    // A folder that cannot be listed gives an empty list, not an exception.
    EXPECT_EQ(listedNames(home.path() + "/nowhere"), QStringList());
    EXPECT_EQ(listedNames(photos() + "/b.png"), QStringList()) << "a file is no folder";
}

TEST_F(PhotoAnnotateChannelTest, WithoutANativeRendererThePhotoIsRenderedAtFullSizeIntoTheOutputFolder)
{
    // Guards the premise: with a handler registered, the call below would go to the host and not
    // to the in-process render.
    ASSERT_FALSE(registry.registry.hasMethodHandler(PhotoAnnotateChannel::channelName()));
    QDir().mkpath(photos());
    writeHeic(photos() + "/holiday.heic", pattern(96, 64));
    const RenderSaveResult heic = runUntil(
        channel.renderAndSaveToAlbum(std::nullopt, "holiday.heic", markedUp(96, 64), photos() + "/holiday.heic"),
        60000);
    EXPECT_EQ(heic.savedAssetId, std::nullopt);
    // ASSERT, because the path is dereferenced next and reading an empty optional would be
    // undefined.
    ASSERT_EQ(heic.savedPath, outputDir() + QStringLiteral("/holiday-标注-%1.png").arg(kNowMs));
    QImageReader reader(*heic.savedPath);
    EXPECT_EQ(reader.format(), "png");
    const QImage saved = reader.read();
    ASSERT_EQ(saved.size(), QSize(96, 64));
    // The bare pattern has red 46 and green 115 here, so 255 and under 30 can only come from the
    // drawn line. The limits leave room for smoothing and for HEIC being lossy.
    EXPECT_EQ(saved.pixelColor(4, 32).red(), 255) << "the rectangle's left edge";
    EXPECT_LT(saved.pixelColor(4, 32).green(), 30);
    // (20, 20) lies inside the rectangle and left of the stroke, which begins at x = 28.8. The
    // pattern's blue is 90, whereas pure red would leave 0.
    EXPECT_GT(saved.pixelColor(20, 20).blue(), 60) << "the photo itself between the marks";

    // The base name keeps a leading dot and replaces what a file name cannot hold.
    const QString png = photos() + "/plain.png";
    ASSERT_TRUE(pattern(40, 30).save(png));
    // The source is plain.png in each round, yet the saved name follows the file name that was
    // passed in. A leading dot does not start an extension, so ".profile" stays whole instead of
    // leaving an empty base.
    const struct {
        const char *fileName;
        const char *saved;
    } names[] = {{".profile", ".profile"}, {"a:b.jpg", "a_b"}, {"IMG_2.JPG", "IMG_2"}};
    for (const auto &n : names) {
        // Moving the clock gives each round a new stamp, so the expected name proves that the time
        // is read per render and not kept from an earlier one.
        clock.advance(7);
        const RenderSaveResult r =
            runUntil(channel.renderAndSaveToAlbum(std::nullopt, QString::fromUtf8(n.fileName), markedUp(40, 30), png));
        EXPECT_EQ(r.savedPath, outputDir() + QStringLiteral("/%1-标注-%2.png")
                                                 .arg(QString::fromUtf8(n.saved))
                                                 .arg(clock.now().time_since_epoch() / std::chrono::milliseconds(1)));
        EXPECT_TRUE(QFile::exists(r.savedPath.value_or(QString())));
    }
}

TEST_F(PhotoAnnotateChannelTest, TheInProcessRenderFailsWithoutASourceAndWithAnEmptyHome)
{
    // An empty path is treated like an absent one, while a path to nothing gets as far as reading
    // and fails there with another message. Only the beginning is compared, which leaves room for
    // details after it.
    const struct {
        std::optional<QString> source;
        const char *message;
    } cases[] = {
        {std::nullopt, "缺少源文件路径，无法导出"},
        {QString(), "缺少源文件路径，无法导出"},
        {QStringLiteral("/nowhere/x.jpg"), "无法读取照片"},
    };
    for (const auto &c : cases) {
        try {
            runUntil(channel.renderAndSaveToAlbum(std::nullopt, "x.jpg", markedUp(10, 10), c.source));
            ADD_FAILURE() << c.message;
        } catch (const PhotoAnnotateException &e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
    }

    const QString png = home.path() + "/p.png";
    ASSERT_TRUE(pattern(20, 20).save(png));
    // With an empty HOME, joining the parts would give "/Pictures/..." at the root of the disk.
    // Both calls must refuse, even though the folder and the source are valid absolute paths, and
    // the last check makes sure nothing was created there.
    qputenv("HOME", "");
    EXPECT_THROW(runUntil(channel.renderAndSaveToAlbum(std::nullopt, "p.png", markedUp(20, 20), png)), StateError);
    EXPECT_THROW(runUntil(channel.listFolderPhotos(photos())), StateError);
    EXPECT_FALSE(QDir("/Pictures").exists());
}

TEST_F(PhotoAnnotateChannelTest, ANativeRendererIsAskedAndItsReplyChecked)
{
    test::FakeMethodChannel host(registry.registry, PhotoAnnotateChannel::channelName());
    // Varies only the asset id, so the checks below differ in nothing but that argument and the
    // host's reply.
    auto render = [&](std::optional<QString> assetId = std::nullopt) {
        return runUntil(channel.renderAndSaveToAlbum(std::move(assetId), "a.jpg", markedUp(10, 10), "/p/a.jpg"));
    };

    // The reply mixes types on purpose: a numeric asset id has to come out as the text "42", and
    // whole as well as fractional sizes have to be accepted.
    host.on("renderAndSaveToAlbum", [](const QVariantMap &) {
        return QVariantMap{{"savedAssetId", 42}, {"savedPath", "/x/a.png"}, {"width", 10}, {"height", 10.5}};
    });
    EXPECT_EQ(render(), (RenderSaveResult{"42", "/x/a.png"}));
    ASSERT_EQ(host.calls().size(), 1);
    const QVariantMap args = host.calls()[0].args;
    // QVariantMap keeps its keys sorted, so the list can be compared as it is. No assetId appears:
    // without a value the key is left out, not sent as null.
    EXPECT_EQ(args.keys(), (QStringList{"albumName", "annotation", "fileName", "outputDir", "sourcePath"}));
    EXPECT_EQ(args["albumName"], QStringLiteral("岚驿标注"));
    EXPECT_EQ(args["outputDir"], outputDir());
    EXPECT_EQ(args["fileName"], "a.jpg");
    EXPECT_TRUE(QDir(outputDir()).exists()) << "created before the call";
    const QVariantList items = args["annotation"].toMap()["items"].toList();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].toMap()["mode"], "rect");
    // The third point of the mosaic stroke is the nullopt from markedUp. It must travel as an
    // explicit null, or the host could not tell where a stroke ends.
    EXPECT_EQ(items[1].toMap()["points"].toList()[2], QVariant::fromValue(nullptr)) << "the pen lifts";
    render("asset-1");
    EXPECT_EQ(host.calls()[1].args["assetId"], "asset-1");

    // Separates a missing member, which is fine, from one of the wrong type, which fails the
    // export. A size given as text is refused even when it would parse as a number.
    const struct {
        const char *name;
        QVariant reply;
        const char *failure; // empty: succeeds
        RenderSaveResult result;
    } replies[] = {
        {"no reply", QVariant(), "导出未返回结果", {}},
        {"a null reply", QVariant::fromValue(nullptr), "导出未返回结果", {}},
        {"width as text", QVariantMap{{"savedPath", "/x"}, {"width", "100"}}, "导出结果格式异常", {}},
        {"height as text", QVariantMap{{"height", "1"}}, "导出结果格式异常", {}},
        {"an empty map", QVariantMap{}, "", {}},
        {"only an asset", QVariantMap{{"savedAssetId", "A"}}, "", {"A", std::nullopt}},
    };
    for (const auto &r : replies) {
        SCOPED_TRACE(r.name);
        const QVariant reply = r.reply;
        host.on("renderAndSaveToAlbum", [reply](const QVariantMap &) { return reply; });
        // Tests the first character: an empty text begins with the terminating zero and so selects
        // the success branch.
        if (*r.failure) {
            try {
                render();
                ADD_FAILURE() << "succeeded";
            } catch (const PhotoAnnotateException &e) {
                EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(r.failure))) << e.message().toStdString();
            }
        } else {
            EXPECT_EQ(render(), r.result);
        }
    }

    // A host error is the render's failure, not a cue to render in process.
    host.on("renderAndSaveToAlbum", [](const QVariantMap &) -> QVariant { throw PlatformException("BUSY"); });
    EXPECT_THROW(render(), PlatformException);
    // The folder is created before the host is asked, so it may exist, but a file in it would mean
    // the client had rendered the photo itself after the host's error.
    EXPECT_TRUE(QDir(outputDir()).isEmpty());
}

TEST_F(PhotoAnnotateChannelTest, PreviewsComeFromTheHostOrAreThePhotoItself)
{
    const PhotoAnnotateItem item = PhotoAnnotateItem::forFile("/p/IMG_1.jpg", "IMG_1.jpg");
    // A size of 0 x 0 means that the original's size is not known.
    const PhotoPreviewResult itself{"/p/IMG_1.jpg", 0, 0};
    // No handler at all.
    EXPECT_EQ(runUntil(channel.getPreviewImage(item)), itself);
    // The cache folder is prepared even though no host is there to fill it.
    EXPECT_TRUE(QDir(photoAnnotatePreviewCacheDirectory()).exists());

    test::FakeMethodChannel host(registry.registry, PhotoAnnotateChannel::channelName());
    // Only a reply with a non-empty path counts as a preview. Without one a size that came along
    // is dropped too: the "no path" case sends 4000 and still expects 0 x 0.
    const struct {
        const char *name;
        QVariant reply;
        PhotoPreviewResult result;
    } replies[] = {
        {"a preview",
         QVariantMap{{"previewPath", "/c/1.jpg"}, {"originalWidth", 4000}, {"originalHeight", 3000.0}},
         {"/c/1.jpg", 4000, 3000}},
        {"no size", QVariantMap{{"previewPath", "/c/1.jpg"}}, {"/c/1.jpg", 0, 0}},
        {"no path", QVariantMap{{"originalWidth", 4000}}, itself},
        {"an empty path", QVariantMap{{"previewPath", ""}}, itself},
        {"no reply", QVariant(), itself},
    };
    for (const auto &r : replies) {
        SCOPED_TRACE(r.name);
        const QVariant reply = r.reply;
        host.on("getPreviewForFile", [reply](const QVariantMap &) { return reply; });
        EXPECT_EQ(runUntil(channel.getPreviewImage(item)), r.result);
    }
    const QVariantMap args = host.calls().last().args;
    // Comparing the whole map also catches an argument too many, which looking up single keys
    // would miss.
    EXPECT_EQ(args, (QVariantMap{{"sourcePath", "/p/IMG_1.jpg"},
                                 {"maxEdge", 2048},
                                 {"cacheDir", photoAnnotatePreviewCacheDirectory()}}));

    // Unlike a missing reply, a host error is passed on and not covered up by falling back to the
    // photo itself.
    host.on("getPreviewForFile", [](const QVariantMap &) -> QVariant { throw PlatformException("DECODE_FAILED"); });
    EXPECT_THROW(runUntil(channel.getPreviewImage(item)), PlatformException);
    // The handler set above still throws PlatformException. Getting the other exception shows that
    // the empty path is refused before the host is asked.
    try {
        runUntil(channel.getPreviewImage(PhotoAnnotateItem::forFile("", "")));
        ADD_FAILURE();
    } catch (const PhotoAnnotateException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("文件路径无效"));
    }
}

TEST_F(PhotoAnnotateChannelTest, TheClientsHostSideWritesScaledPreviewsAndLeavesRenderingToTheClient)
{
    registerPhotoAnnotateNativeChannel(registry.registry);
    QDir().mkpath(photos());
    auto preview = [&](const QString &path) {
        return runUntil(channel.getPreviewImage(PhotoAnnotateItem::forFile(path, "")), 60000);
    };

    const QString jpeg = photos() + "/big.jpg";
    ASSERT_TRUE(pattern(4000, 3000).save(jpeg, "jpg", 85));
    // The same photo stored on its side with an orientation tag: shown upright.
    const QString turned = photos() + "/turned.jpg";
    // Stored as 4000x3000 but shown as 3000x4000, so both the reported original size and the
    // preview have to follow the orientation tag.
    test::writeFile(turned, withOrientation6(test::readFile(jpeg)));
    const QString wide = photos() + "/wide.jpg";
    ASSERT_TRUE(pattern(5000, 2500).save(wide, "jpg", 85));
    const QString heic = photos() + "/wide.heic";
    writeHeic(heic, pattern(2400, 1600));
    const QString small = photos() + "/small.png";
    ASSERT_TRUE(pattern(300, 200).save(small));

    // Sizes are as seen upright. 4000 halves to 2000, within 2048. 5000 halves to 2500, still too
    // large, and a quarter would be 1250, so it is scaled to 2048 wide. For the HEIC the height
    // becomes 1600 * 2048 / 2400 = 1365.
    const struct {
        QString path;
        QSize original;
        QSize shown;
    } cases[] = {
        // Half of it comes straight from the decoder, within the edge.
        {jpeg, {4000, 3000}, {2000, 1500}},
        {turned, {3000, 4000}, {1500, 2000}},
        // A quarter would be too small: fitted to the edge.
        {wide, {5000, 2500}, {2048, 1024}},
        {heic, {2400, 1600}, {2048, 1365}},
        {small, {300, 200}, {300, 200}}, // never enlarged
    };
    QSet<QString> paths;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const PhotoPreviewResult r = preview(c.path);
        EXPECT_EQ(QFileInfo(r.previewPath).absolutePath(), photoAnnotatePreviewCacheDirectory());
        EXPECT_EQ(QSizeF(r.originalWidth, r.originalHeight), QSizeF(c.original));
        QImageReader reader(r.previewPath);
        EXPECT_EQ(reader.format(), "jpeg");
        const QImage shown = reader.read();
        // One pixel either way allows for different rounding in decoders and scaling.
        EXPECT_NEAR(shown.width(), c.shown.width(), 1);
        EXPECT_NEAR(shown.height(), c.shown.height(), 1);
        paths.insert(r.previewPath);
    }
    // wide.jpg and wide.heic share a base name and a folder, so a preview named after the base
    // name alone would be overwritten and the count would drop to 4.
    EXPECT_EQ(paths.size(), 5) << "one preview file per photo";

    // Requests for one photo at the same time all get the one complete file.
    std::vector<QCoro::Task<PhotoPreviewResult>> together;
    // QCoro tasks start when they are called, so the six requests have been made before the first
    // one is waited for.
    for (int i = 0; i < 6; ++i)
        together.push_back(channel.getPreviewImage(PhotoAnnotateItem::forFile(jpeg, "")));
    for (QCoro::Task<PhotoPreviewResult> &task : together) {
        const PhotoPreviewResult r = runUntil(std::move(task), 60000);
        // An image that fails to load has size 0 x 0, so this catches a missing or unreadable file
        // as well as a wrong scale.
        EXPECT_EQ(QImage(r.previewPath).size(), QSize(2000, 1500));
    }

    // A file that is no picture fails on the host side, and that failure is the caller's.
    const QString broken = photos() + "/broken.jpg";
    test::writeFile(broken, "not a jpeg");
    EXPECT_THROW(preview(broken), PlatformException);

    // Rendering has no handler here: the client renders it.
    const RenderSaveResult saved =
        runUntil(channel.renderAndSaveToAlbum(std::nullopt, "small.png", markedUp(300, 200), small));
    // The clock is not advanced in this test, so the stamp is still the start value.
    EXPECT_EQ(saved.savedPath, outputDir() + QStringLiteral("/small-标注-%1.png").arg(kNowMs));
    EXPECT_EQ(QImage(*saved.savedPath).size(), QSize(300, 200));
}

} // namespace
} // namespace orvane::photoannotate
