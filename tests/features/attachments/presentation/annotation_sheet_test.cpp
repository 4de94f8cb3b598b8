// The annotation page's export: strokes drawn where they were made, the PNG
// under the work folder and the "-标注.png" name.
#include "features/attachments/presentation/annotate/annotation_sheet.h"

#include "shared/widgets/toast/orvane_toast.h"
#include "support/temp_home.h"

#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace orvane {
namespace {

// The directory part is dropped, the last extension is replaced by the suffix, and a name without
// a dot is kept whole. An empty name falls back to 附件.
TEST(AnnotatedName, BaseNamePlusSuffix)
{
    const std::pair<QString, QString> cases[] = {
        {"现场.jpg", "现场-标注.png"}, {"archive.tar.gz", "archive.tar-标注.png"},
        {"noext", "noext-标注.png"},   {"../../etc/x.png", "x-标注.png"},
        {"", "附件-标注.png"},
    };
    for (const auto &[given, expected] : cases) {
        SCOPED_TRACE(given.toStdString());
        EXPECT_EQ(annotatedFileName(given), expected);
    }
}

class AnnotationSheetTest : public test::TempHomeTest {
protected:
    // PNG keeps pixels exactly, so untouched spots can be compared with pure white. The file is
    // photo.png at each call, so a second picture in the same test would replace the first.
    QString whiteImage(int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::white);
        const QString path = home.path() + QStringLiteral("/photo.png");
        image.save(path);
        return path;
    }
};

// Strokes arrive in view coordinates together with the view's scale and are stored in image
// pixels, so the export can draw them at full size without knowing how the picture was shown.
TEST_F(AnnotationSheetTest, StrokesAreDrawnInImagePixelsWhateverTheViewScale)
{
    AnnotationSheet sheet;
    sheet.setFileName(QStringLiteral("现场.png"));
    sheet.setImagePath(whiteImage(200, 100));
    sheet.setWorkDirectory(home.path() + QStringLiteral("/.work"));
    ASSERT_EQ(sheet.imageSize(), QSize(200, 100));
    sheet.setPenColor(QColor(QStringLiteral("#0a84ff")));
    // Shown at half size: view (10, 10)–(90, 10) is image (20, 20)–(180, 20).
    sheet.beginStroke(10, 10, 0.5);
    sheet.extendStroke(90, 10, 0.5);
    // 500 / 0.5 is 1000, held at the picture's width of 200, while y becomes 10 / 0.5 = 20. The
    // point is kept at the edge, not dropped, so the stroke reaches the border.
    sheet.extendStroke(500, 10, 0.5); // outside the picture: held at its edge
    EXPECT_EQ(sheet.strokeCount(), 1);
    EXPECT_EQ(sheet.strokes().first().points.last(), QPointF(200, 20));

    const QVariantMap result = sheet.exportAnnotated();
    ASSERT_FALSE(result.isEmpty());
    EXPECT_EQ(result.value("name").toString(), QStringLiteral("现场-标注.png"));
    EXPECT_EQ(result.value("mimeType").toString(), QStringLiteral("image/png"));
    const QString path = result.value("path").toString();
    EXPECT_TRUE(path.startsWith(home.path() + QStringLiteral("/.work/")));
    const QImage out(path);
    ASSERT_EQ(out.size(), QSize(200, 100));
    EXPECT_EQ(out.pixelColor(100, 20).blue(), 255);
    // White and the pen #0a84ff both have a blue of 255, so red decides: 255 on bare paper, 10
    // under the stroke.
    EXPECT_LT(out.pixelColor(100, 20).red(), 80) << "the stroke crosses (100, 20)";
    EXPECT_EQ(out.pixelColor(100, 60), QColor(Qt::white)) << "nothing drawn away from it";
    // A finished export leaves no partly written file beside the picture.
    EXPECT_TRUE(QDir(home.path() + QStringLiteral("/.work")).entryList({"*.part-*"}, QDir::Files).isEmpty());

    // 完成 answers with the written picture.
    QSignalSpy exported(&sheet, &AnnotationSheet::exported);
    sheet.finish();
    ASSERT_EQ(exported.size(), 1);
    EXPECT_EQ(QImage(exported.first().at(0).toMap().value("path").toString()).size(), QSize(200, 100));

    sheet.undo();
    EXPECT_EQ(sheet.strokeCount(), 0);
    // The export starts again from the source picture, so an undone stroke leaves no trace even
    // though earlier exports contained it.
    const QImage plain(sheet.exportAnnotated().value("path").toString());
    EXPECT_EQ(plain.pixelColor(100, 20), QColor(Qt::white));
}

TEST_F(AnnotationSheetTest, UnreadableImageFailsWithAnErrorToast)
{
    // The toast state is shared by the whole process. It is reset here so that an older message
    // cannot satisfy the check, and again at the end so that this one does not reach other tests.
    OrvaneToast::resetForTesting();
    OrvaneToast::attachOverlay();
    AnnotationSheet sheet;
    test::writeFile(home.path() + QStringLiteral("/bad.png"), "not an image");
    sheet.setImagePath(home.path() + QStringLiteral("/bad.png"));
    sheet.setWorkDirectory(home.path() + QStringLiteral("/.work"));
    sheet.beginStroke(1, 1, 1); // no picture: nothing to draw on
    EXPECT_EQ(sheet.strokeCount(), 0);
    // Failure is reported as an empty map, which callers test before reading the path.
    EXPECT_TRUE(sheet.exportAnnotated().isEmpty());
    QSignalSpy exported(&sheet, &AnnotationSheet::exported);
    sheet.finish();
    EXPECT_TRUE(exported.isEmpty()) << "the page stays open";
    // Has to stop the test when there is no toast, because the next line dereferences it.
    ASSERT_TRUE(OrvaneToast::overlayToast());
    EXPECT_EQ(OrvaneToast::overlayToast()->message, QStringLiteral("标注图片保存失败，请重试。"));
    OrvaneToast::resetForTesting();
}

} // namespace
} // namespace orvane
