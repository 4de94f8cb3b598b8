// The avatar crop: the square's geometry, the 512 × 512 PNG drawn from the
// decoded photo, and the crop controller's confirm.
#include "features/identity/api/avatar_crop.h"
#include "features/identity/application/auth_page_controller.h"
#include "features/identity/application/avatar_crop_controller.h"
#include "features/identity/application/avatar_picker.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QQuickItem>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using identity::AvatarCropController;
using identity::AvatarCropGeometry;

// Red encodes the column and green the row of the original photo, so every
// output pixel tells which part of the photo it came from.
QString writeGradientPhoto(const QString &dir, int w, int h)
{
    // RGB32 stores each pixel as one 32-bit value, which is what lets a scan line be written as an
    // array of QRgb.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Dividing by the size minus one makes the last column and row exactly 255. Both sides
        // must therefore be larger than 1.
        for (int x = 0; x < w; ++x)
            line[x] = qRgb(x * 255 / (w - 1), y * 255 / (h - 1), 128);
    }
    const QString path = QDir(dir).filePath(QStringLiteral("photo-%1x%2.png").arg(w).arg(h));
    // PNG is lossless, so the encoded positions survive the file unchanged.
    EXPECT_TRUE(image.save(path));
    return path;
}

// A tolerance of 3 allows for scaling and rounding. Across 4000 columns it equals about 47
// columns, so a crop shifted further than that fails.
void expectNear(QRgb pixel, int red, int green, const char *where)
{
    EXPECT_NEAR(qRed(pixel), red, 3) << where;
    EXPECT_NEAR(qGreen(pixel), green, 3) << where;
}

TEST(AvatarCropGeometryTest, SquareSideFollowsTheAvailableWidthWithinItsBounds)
{
    // The side is the available width less 32, held between 160 and 360: 300 gives 268, 191 would
    // give 159 and is raised to 160, and 1200 is cut to 360.
    const struct {
        qreal available;
        qreal side;
    } cases[] = {{100, 160}, {191, 160}, {192, 160}, {300, 268}, {392, 360}, {1200, 360}};
    for (const auto &c : cases)
        EXPECT_EQ(identity::avatarCropSide(c.available), c.side) << c.available;
}

TEST(AvatarCropGeometryTest, DecodedSizeFitsWithin1600KeepingTheAspect)
{
    // The longer side is brought to 1600, here by a factor of 0.4. Smaller photos are not
    // enlarged, and an invalid size stays invalid.
    EXPECT_EQ(identity::avatarDecodedSize(QSize(4000, 3000)), QSize(1600, 1200));
    EXPECT_EQ(identity::avatarDecodedSize(QSize(3000, 4000)), QSize(1200, 1600));
    EXPECT_EQ(identity::avatarDecodedSize(QSize(800, 600)), QSize(800, 600));
    EXPECT_EQ(identity::avatarDecodedSize(QSize()), QSize());
}

TEST(AvatarCropGeometryTest, ImageStaysOverTheSquareWhilePannedAndZoomed)
{
    // 1600 × 1200 in a 360 square: laid out 480 × 360, shifted 60 left.
    AvatarCropGeometry g = AvatarCropGeometry::centred(QSizeF(1600, 1200), 360);
    EXPECT_EQ(g.shownSize(), QSizeF(480, 360));
    EXPECT_EQ(g.offset, QPointF(-60, 0));

    g.pan(QPointF(500, 500)); // stops at the left and top edges
    EXPECT_EQ(g.offset, QPointF(0, 0));
    // The image is 480 wide in a square of 360, so x can go no lower than 360 - 480 = -120. Its
    // height equals the square's, which leaves no room to move vertically.
    g.pan(QPointF(-1000, -10));
    EXPECT_EQ(g.offset, QPointF(-120, 0));

    g.zoomBy(0.5, QPointF(180, 180)); // never below 1
    EXPECT_EQ(g.zoom, 1);
    // At zoom 5 the image measures 2400 × 1800, so the offset must stay within -2040..0 across and
    // -1440..0 down for the square to remain covered.
    g.zoomBy(100, QPointF(180, 180)); // never above 5
    EXPECT_EQ(g.zoom, 5);
    EXPECT_LE(g.offset.x(), 0);
    EXPECT_GE(g.offset.x() + g.shownSize().width(), 360);
    EXPECT_GE(g.offset.y() + g.shownSize().height(), 360);

    // A square photo starts unshifted.
    const AvatarCropGeometry square = AvatarCropGeometry::centred(QSizeF(900, 900), 200);
    EXPECT_EQ(square.offset, QPointF(0, 0));
    EXPECT_EQ(square.shownSize(), QSizeF(200, 200));
}

// The harness is needed even where no page is loaded: the providers are registered in its
// container, and the controller's error toasts are collected there.
class AvatarCropPageTest : public ::testing::Test {
protected:
    void SetUp() override { identity::registerIdentityPageProviders(page.container().registry()); }
    PageHarness page{QSize(480, 800)};
    QTemporaryDir dir;
};

TEST_F(AvatarCropPageTest, A4000By3000PhotoWritesA512PngOfTheCentredRegion)
{
    ASSERT_TRUE(dir.isValid());
    const QString photo = writeGradientPhoto(dir.path(), 4000, 3000);
    // Neither folder level exists yet, so confirming has to create both.
    const QString work = dir.filePath(QStringLiteral("cache/.work"));

    AvatarCropController crop;
    crop.setImagePath(photo);
    crop.setWorkDirectory(work);
    crop.setAvailableWidth(480);
    // The path and the width are set before load(), and the state is read right after it without
    // running the event loop.
    crop.load();
    ASSERT_TRUE(crop.loaded());
    EXPECT_EQ(crop.decodedSize(), QSize(1600, 1200));
    EXPECT_EQ(crop.side(), 360);
    EXPECT_EQ(crop.imageWidth(), 480);
    EXPECT_EQ(crop.imageX(), -60);

    // The spy is attached before confirm(), because the signal is expected to have been emitted by
    // the time that call returns.
    QSignalSpy accepted(&crop, &AvatarCropController::accepted);
    ASSERT_TRUE(crop.confirm());
    EXPECT_FALSE(crop.confirm()) << "a second tap while the first is written does nothing";
    ASSERT_EQ(accepted.size(), 1);
    const QString written = accepted.first().first().toString();
    EXPECT_TRUE(written.startsWith(work + QStringLiteral("/avatar-")));
    EXPECT_TRUE(written.endsWith(QStringLiteral(".png")));
    // A single file also means that no temporary one is left beside the result.
    EXPECT_EQ(QDir(work).entryList(QDir::Files).size(), 1);

    // The picture is read back from disk, so the checks cover the written file and not an image
    // still in memory.
    QImageReader reader(written);
    EXPECT_EQ(reader.format(), QByteArray("png"));
    const QImage out = reader.read();
    ASSERT_EQ(out.size(), QSize(512, 512));
    // The square shows original columns 500..3500 and every row.
    expectNear(out.pixel(256, 256), 127, 127, "centre");
    // The photo is shown 480 wide and shifted by 60, so the square begins at 60 / 480 × 4000 =
    // column 500 and ends at 3500. Those encode as 500 × 255 / 3999 ≈ 32 and 3500 × 255 / 3999 ≈
    // 223.
    expectNear(out.pixel(0, 0), 32, 0, "top left");
    expectNear(out.pixel(511, 511), 223, 255, "bottom right");

    const QString pngcheck = QStandardPaths::findExecutable(QStringLiteral("pngcheck"));
    // A missing tool fails the test instead of skipping the check, so its absence can't go
    // unnoticed.
    ASSERT_FALSE(pngcheck.isEmpty()) << "pngcheck is installed by scripts/install-deps.sh";
    QProcess check;
    check.start(pngcheck, {written});
    // The exit code means something only once the process has ended, hence the wait first.
    ASSERT_TRUE(check.waitForFinished(10000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
}

TEST_F(AvatarCropPageTest, ZoomedAndPannedCropIsExactlyWhatTheSquareShows)
{
    ASSERT_TRUE(dir.isValid());
    const QString photo = writeGradientPhoto(dir.path(), 4000, 3000);
    AvatarCropController crop;
    crop.setImagePath(photo);
    crop.setWorkDirectory(dir.path());
    crop.setAvailableWidth(480);
    crop.load();
    crop.zoomAt(2, 180, 180); // twice as large about the centre
    // The image is now 960 wide, so the offset stops at 360 - 960 = -600 and the square shows the
    // columns from 2500 to the right edge.
    crop.pan(-1000, 0);       // then as far right in the photo as it goes
    // The crop is rendered directly from the controller's geometry, without confirm() and without
    // writing a file.
    const QImage out = identity::renderAvatarCrop(identity::decodeAvatarImage(photo), crop.geometry());
    ASSERT_EQ(out.size(), QSize(512, 512));
    // Shown 960 × 720: the right edge of the photo, the middle half of its rows.
    expectNear(out.pixel(511, 256), 255, 127, "right edge, middle");
    // Column 2500 encodes as 2500 × 255 / 3999 ≈ 159. The rows start a quarter of the way down, at
    // 750, which gives 750 × 255 / 2999 ≈ 64.
    expectNear(out.pixel(0, 0), 159, 64, "top left");
}

TEST_F(AvatarCropPageTest, AFileThatIsNoImageFailsAndCannotBeConfirmed)
{
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("not-an-image.png"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("plain text, not a picture");
    // Closing flushes the text to disk before the controller opens the file. The .png name makes
    // sure that the content decides, not the suffix.
    f.close();
    AvatarCropController crop;
    crop.setImagePath(path);
    crop.load();
    EXPECT_TRUE(crop.failed());
    EXPECT_FALSE(crop.canConfirm());
    EXPECT_FALSE(crop.confirm());
}

TEST_F(AvatarCropPageTest, AnUnwritableWorkFolderShowsTheErrorToastAndKeepsThePageUsable)
{
    ASSERT_TRUE(dir.isValid());
    const QString photo = writeGradientPhoto(dir.path(), 600, 400);
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    AvatarCropController crop;
    crop.setImagePath(photo);
    // No folder can be created below a plain file, whatever rights the test runs with, which makes
    // this failure more dependable than removing permissions.
    crop.setWorkDirectory(blocker + QStringLiteral("/work")); // below a plain file
    crop.load();
    QSignalSpy accepted(&crop, &AvatarCropController::accepted);
    // True means that the attempt was started, not that it succeeded. The failure shows in the
    // toast and in the missing accepted signal.
    EXPECT_TRUE(crop.confirm());
    EXPECT_TRUE(accepted.isEmpty());
    ASSERT_EQ(page.errorToasts.size(), 1);
    EXPECT_TRUE(page.errorToasts.first().contains(QStringLiteral("无法处理这张图片")))
        << page.errorToasts.first().toStdString();
    // Busy has to be cleared after a failure too, or the user could not try again.
    EXPECT_FALSE(crop.busy());
    EXPECT_TRUE(crop.canConfirm());
}

} // namespace
} // namespace orvane::test

namespace orvane::test {
namespace {

TEST_F(AvatarCropPageTest, PickingWithNeitherCameraNorLibraryToastsAndGivesNothing)
{
    // The test host has no media service: no camera and no photo library.
    QQuickItem *flow = page.load("Orvane.Identity", QStringLiteral("AvatarPickFlow"), {{"title", "岚驿头像"}});
    ASSERT_TRUE(flow) << page.loadErrors().toStdString();
    auto *picker = flow->findChild<identity::AvatarPicker *>();
    ASSERT_TRUE(picker);
    // Both spies are attached before the flow starts, as it may cancel at once.
    QSignalSpy cancelled(picker, &identity::AvatarPicker::cancelled);
    QSignalSpy crop(picker, &identity::AvatarPicker::cropRequested);
    QMetaObject::invokeMethod(flow, "start");
    // wait() reports only a new emission, so a cancel that already happened must be checked for
    // first.
    ASSERT_TRUE(!cancelled.isEmpty() || cancelled.wait(5000));
    EXPECT_TRUE(crop.isEmpty());
    EXPECT_FALSE(picker->picking());
    ASSERT_EQ(page.errorToasts.size(), 1);
    EXPECT_TRUE(page.errorToasts.first().contains(QStringLiteral("不支持"))) << page.errorToasts.first().toStdString();
}

} // namespace
} // namespace orvane::test

namespace orvane::test {
namespace {

TEST_F(AvatarCropPageTest, ThePageCentresThePhotoAndTwoQuickTapsWriteOneFile)
{
    ASSERT_TRUE(dir.isValid());
    const QString photo = writeGradientPhoto(dir.path(), 4000, 3000);
    const QString work = dir.filePath(QStringLiteral("work"));
    QQuickItem *root =
        page.load("Orvane.Identity", QStringLiteral("AvatarCropPage"), {{"imagePath", photo}, {"workDirectory", work}});
    ASSERT_TRUE(root) << page.loadErrors().toStdString();
    QQuickItem *square = page.find(QStringLiteral("avatar-crop-square"));
    ASSERT_TRUE(square);
    // 480 less 32 would be 448, so the upper bound of 360 applies.
    EXPECT_EQ(square->width(), 360); // the window is 480 wide
    QQuickItem *confirm = page.find(QStringLiteral("avatar-crop-confirm"));
    ASSERT_TRUE(confirm);
    page.click(confirm);
    // Nothing waits between the two clicks, so the second reaches the page as soon as the first
    // has been handled.
    page.click(confirm);
    // The extra time lets a second write finish if one was started; counting straight away could
    // miss it.
    runFor(100);
    EXPECT_EQ(QDir(work).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join("; ").toStdString();
}

} // namespace
} // namespace orvane::test
