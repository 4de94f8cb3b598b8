// The source sheet: which rows a device gets, and the sheet on a real window
// answering with the tapped row or with nothing when dismissed.
#include "attachments_page_fixture.h"
#include "features/attachments/api/attachment_source_sheet.h"
#include "shared/widgets/route/orvane_promise.h"

namespace orvane::test {
namespace {

// Reduces the rows to their keys in row order, so a single list comparison checks which rows
// exist, how many there are and the order they stand in.
QStringList keysOf(const QList<AttachmentSourceRow> &rows)
{
    QStringList out;
    for (const auto &row : rows)
        out << row.key;
    return out;
}

TEST(AttachmentSourceRowsTest, RowsFollowTheDeviceAndImagesOnlyLeavesOutFiles)
{
    // Each case pairs the device's capabilities with the images-only switch. The fourth has files
    // as its sole source and asks for images, so no row is left, although hasAnyAttachmentSource
    // answers true for those same capabilities further down.
    struct Case {
        MediaCapabilities caps;
        bool imagesOnly;
        QStringList keys;
    } cases[] = {
        {{.camera = true, .gallery = true, .files = true},
         false,
         {"attachment-source-camera", "attachment-source-gallery", "attachment-source-files"}},
        {{.camera = true, .gallery = true, .files = true},
         true,
         {"attachment-source-camera", "attachment-source-gallery"}},
        {{.gallery = true}, false, {"attachment-source-gallery"}},
        {{.files = true}, true, {}},
        {{}, false, {}},
    };
    for (const Case &c : cases) {
        // Two cases expect an empty key list, so the joined keys alone would not tell them apart
        // in a failure message; the " images" suffix does.
        SCOPED_TRACE(c.keys.join(',').toStdString() + (c.imagesOnly ? " images" : ""));
        EXPECT_EQ(keysOf(attachmentSourceRows(c.caps, c.imagesOnly)), c.keys);
    }
    const auto all = attachmentSourceRows({.camera = true, .gallery = true, .files = true}, false);
    EXPECT_EQ(all[0].title, "拍照");
    EXPECT_EQ(all[1].title, "从相册选择");
    EXPECT_EQ(all[2].title, "选择文件");
    EXPECT_EQ(all[2].subtitle, "PDF、表格、文档等");
    EXPECT_TRUE(all[0].subtitle.isEmpty());
    EXPECT_EQ(attachmentSourceSubtitle(true), "拍照或从相册选择");
    EXPECT_EQ(attachmentSourceSubtitle(false), "图片会自动压缩后上传，其他文件按原样上传");
    // Being able to transfer files natively or to record sound gives the sheet no row, so neither
    // counts as an attachment source.
    EXPECT_FALSE(hasAnyAttachmentSource({.nativeTransfer = true, .microphone = true}));
    EXPECT_TRUE(hasAnyAttachmentSource({.files = true}));
}

TEST(AttachmentSourceRowsTest, NamesRoundTripAndUnknownNamesAreNone)
{
    for (AttachmentSource s : {AttachmentSource::camera, AttachmentSource::gallery, AttachmentSource::files})
        EXPECT_EQ(attachmentSourceFromName(attachmentSourceName(s)), s);
    // Names are matched exactly: the capitalised spelling and the null string both give nullopt
    // instead of falling back to some source.
    EXPECT_EQ(attachmentSourceFromName(QStringLiteral("Camera")), std::nullopt);
    EXPECT_EQ(attachmentSourceFromName(QString()), std::nullopt);
}

class AttachmentSourceSheetTest : public AttachmentsPageTest {};

TEST_F(AttachmentSourceSheetTest, TappingARowAnswersWithItsSource)
{
    // QPointer becomes null by itself if the promise object is destroyed, so the test cannot be
    // left holding a dangling pointer to it.
    QPointer<OrvanePromise> promise =
        showAttachmentSourceSheet(host, {.camera = true, .gallery = true, .files = true}, false);
    ASSERT_TRUE(waitForItem(QStringLiteral("attachment-source-files")));
    EXPECT_TRUE(find(QStringLiteral("attachment-source-camera")));
    EXPECT_TRUE(find(QStringLiteral("attachment-source-gallery")));
    // The answer task is made while the promise is still open, before the click that settles it,
    // and is then moved into runUntil.
    auto answer = awaitAttachmentSource(promise);
    page.click(find(QStringLiteral("attachment-source-gallery")));
    EXPECT_EQ(runUntil(std::move(answer)), AttachmentSource::gallery);
}

TEST_F(AttachmentSourceSheetTest, ImagesOnlySheetShowsItsTitleAndNoFileRow)
{
    QPointer<OrvanePromise> promise =
        showAttachmentSourceSheet(host, {.camera = true, .gallery = true, .files = true}, true, "更换头像");
    ASSERT_TRUE(waitForItem(QStringLiteral("attachment-source-camera")));
    EXPECT_FALSE(find(QStringLiteral("attachment-source-files")));
    QQuickItem *panel = find(QStringLiteral("vurire-sheet-panel"));
    ASSERT_TRUE(panel);
    // The title and subtitle are properties of the sheet, which is the panel's parent item, so the
    // test finds the panel by name and steps up once.
    QQuickItem *sheet = panel->parentItem();
    EXPECT_EQ(sheet->property("title").toString(), "更换头像");
    EXPECT_EQ(sheet->property("subtitle").toString(), "拍照或从相册选择");
    auto answer = awaitAttachmentSource(promise);
    page.click(find(QStringLiteral("attachment-source-camera")));
    EXPECT_EQ(runUntil(std::move(answer)), AttachmentSource::camera);
}

TEST_F(AttachmentSourceSheetTest, ClosingTheSheetAnswersNothing)
{
    QPointer<OrvanePromise> promise = showAttachmentSourceSheet(host, {.gallery = true}, false);
    ASSERT_TRUE(waitForItem(QStringLiteral("attachment-source-gallery")));
    QQuickItem *panel = find(QStringLiteral("vurire-sheet-panel"));
    ASSERT_TRUE(panel);
    // No title was passed here, so the sheet shows its default one; the images-only test above
    // passes its own.
    EXPECT_EQ(panel->parentItem()->property("title").toString(), "添加附件");
    auto answer = awaitAttachmentSource(promise);
    page.click(find(QStringLiteral("vurire-sheet-close")));
    // Closing settles the promise too, but with no source, so a caller has to handle nullopt as a
    // normal answer and not as an error.
    EXPECT_EQ(runUntil(std::move(answer)), std::nullopt);
}

} // namespace
} // namespace orvane::test
