// Thumbnails at the width asked for: a JPEG scaled by its reader, a HEIC
// (written by libheif's own encoder) through the painter's decoder, a small
// photo never enlarged, and a file that is no picture.
#include "features/photo_annotate/presentation/photo_thumbnail_item.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orvane::photoannotate {
namespace {

TEST(PhotoThumbnail, DecodesAtTheWidthAskedForWhateverTheFormat)
{
    QTemporaryDir dir;
    QImage big(1280, 960, QImage::Format_RGB32);
    big.fill(QColor(40, 120, 200));
    ASSERT_TRUE(big.save(dir.filePath("big.jpg")));
    ASSERT_TRUE(big.save(dir.filePath("big.png")));
    QImage(200, 100, QImage::Format_RGB32).save(dir.filePath("small.png"));
    QFile notes(dir.filePath("notes.jpg"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    notes.close();

    struct Case {
        const char *file;
        QSize size;
    } const cases[] = {
        {"big.jpg", {320, 240}}, {"big.png", {320, 240}}, {"small.png", {200, 100}}, {"notes.jpg", {0, 0}}};
    for (const Case &c : cases) {
        const QImage image = decodePhotoThumbnail(dir.filePath(c.file), 320);
        EXPECT_EQ(image.size(), c.size) << c.file;
    }

    if (QStandardPaths::findExecutable("heif-enc").isEmpty())
        GTEST_SKIP() << "no heif-enc";
    ASSERT_EQ(QProcess::execute("heif-enc", {"-q", "60", "-o", dir.filePath("big.heic"), dir.filePath("big.png")}), 0);
    const QImage heic = decodePhotoThumbnail(dir.filePath("big.heic"), 320);
    EXPECT_EQ(heic.width(), 320);
    EXPECT_NEAR(heic.height(), 240, 1);
}

} // namespace
} // namespace orvane::photoannotate
