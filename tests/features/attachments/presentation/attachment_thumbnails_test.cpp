// The read-only attachment views: type icons, decoding at the shown size,
// the strip's sections and notices, the thumbnail fetch through the
// repository, and opening files through the app's opener.
#include "attachments_page_fixture.h"
#include "core/json/json_document.h"
#include "features/attachments/api/attachment_glyph.h"
#include "features/attachments/api/attachment_value.h"
#include "features/attachments/presentation/thumbnails/attachment_picture.h"
#include "features/attachments/presentation/thumbnails/attachment_strip_rules.h"
#include "features/attachments/presentation/thumbnails/attachment_thumbnail_fetch.h"
#include "shared/widgets/route/orvane_navigator.h"
#include "shared/widgets/route/orvane_route.h"
#include "support/software_window.h"
#include "support/temp_home.h"

#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <memory>
#include <qcoro/qcorotimer.h>

namespace orvane::test {
namespace {

// Makes a record the fake service knows nothing about. Every record made here has the same digest,
// so two of them differ only in id, name and kind, and two calls with the same arguments compare
// equal. Without a name the id stands in for it.
AttachmentMeta meta(const QString &id, bool image, const QString &name = {})
{
    AttachmentMeta m;
    m.id = id;
    m.fileName = name.isEmpty() ? id : name;
    m.mimeType = image ? QStringLiteral("image/png") : QStringLiteral("application/pdf");
    m.mediaKind = image ? AttachmentMediaKind::image : AttachmentMediaKind::file;
    m.sha256 = QString(64, QLatin1Char('a'));
    return m;
}

TEST(AttachmentIconTest, FirstMatchingRuleWins)
{
    // Several types fit more than one rule, so the order of the rules matters. The spreadsheet
    // type contains "officedocument", as the word processing one does, yet has to give "table";
    // text/csv shares its "text/" prefix with text/plain and is a table as well. An unknown or
    // empty type ends at "file".
    const std::pair<const char *, const char *> cases[] = {
        {"image/svg+xml", "image"},
        {"application/pdf", "pdf"},
        {"video/mp4", "film"},
        {"audio/mpeg", "wave"},
        {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "table"},
        {"application/vnd.ms-excel", "table"},
        {"text/csv", "table"},
        {"application/vnd.openxmlformats-officedocument.wordprocessingml.document", "document"},
        {"text/plain", "document"},
        {"application/zip", "zip"},
        {"application/x-7z-compressed", "zip"},
        {"application/octet-stream", "file"},
        {"", "file"},
    };
    for (const auto &[mime, icon] : cases) {
        SCOPED_TRACE(mime);
        EXPECT_EQ(attachmentIcon(QString::fromLatin1(mime)), QString::fromLatin1(icon));
        // An icon name is of use only if the glyph item can draw it, so each result is also looked
        // up among the known glyph names.
        EXPECT_TRUE(AttachmentGlyph::names().contains(attachmentIcon(QString::fromLatin1(mime))));
    }
    for (const char *name : {"camera", "photo-library", "folder", "cloud-off", "broken-image", "open-in-new",
                             "cleaning", "history-off", "refresh", "close"})
        EXPECT_TRUE(AttachmentGlyph::names().contains(QString::fromLatin1(name))) << name;
}

TEST(AttachmentPictureTest, DecodesAtTheShownSizeNeverLargerAndRefusesWhatItCannotRead)
{
    TempHome home;
    const QString wide = home.path() + "/wide.png";
    QImage img(2000, 1000, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    ASSERT_TRUE(img.save(wide));
    // The larger of the two factors is used so that the box is covered: 120/2000 is 0.06 and
    // 120/1000 is 0.12, and 2000 x 1000 times 0.12 gives 240 x 120.
    EXPECT_EQ(decodeImageForBox(wide, {120, 120}).size(), QSize(240, 120)); // covers the square box
    // A height of 0 puts no demand on the height, so the width alone sets the factor: 150/2000 is
    // 0.075, and 1000 times 0.075 gives 75.
    EXPECT_EQ(decodeImageForBox(wide, {150, 0}).size(), QSize(150, 75));    // a width alone
    // Covering a 200 x 200 box would take a factor of 200/30, well above 1, so this picture keeps
    // its own size.
    const QString small = home.path() + "/small.png";
    ASSERT_TRUE(QImage(40, 30, QImage::Format_RGB32).save(small));
    EXPECT_EQ(decodeImageForBox(small, {200, 200}).size(), QSize(40, 30)); // never enlarged

    const QString broken = home.path() + "/broken.png";
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The bytes start with a genuine PNG signature, so the file looks like a PNG and fails only
    // when its content is read. The length of 17 is 8 bytes of signature, 8 of " garbage" and the
    // terminating zero.
    f.write(QByteArray("\x89PNG\r\n\x1a\n garbage", 17));
    f.close();
    EXPECT_TRUE(decodeImageForBox(broken, {60, 60}).isNull());
    EXPECT_TRUE(decodeImageForBox(home.path() + "/missing.png", {60, 60}).isNull());

    // The allocation limit holds for what is decoded: a small box of a huge
    // picture is fine, the whole of it is refused.
    const QString huge = home.path() + "/huge.png";
    // At 4 bytes a pixel the whole picture needs 6000 x 6000 x 4 = 144,000,000 bytes, while the
    // version scaled to 60 x 60 needs 14,400. The limit, passed as the third argument, lies
    // between the two, so the same file passes or fails by the box asked for.
    QImage big(6000, 6000, QImage::Format_RGB32);
    big.fill(Qt::white);
    ASSERT_TRUE(big.save(huge));
    EXPECT_EQ(decodeImageForBox(huge, {60, 60}, 32).size(), QSize(60, 60));
    EXPECT_TRUE(decodeImageForBox(huge, {6000, 6000}, 32).isNull());
}

// A picture holds pixels only once there is something to show: while its
// file decodes, and when the file cannot be read, the item has no picture.
TEST(AttachmentPictureTest, HoldsNoPictureUntilItsFileIsDecoded)
{
    TempHome home;
    const QString photo = home.path() + "/photo.png";
    QImage img(460, 346, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    ASSERT_TRUE(img.save(photo));
    const std::unique_ptr<QQuickWindow> window = test::showSoftwareWindow(QSize(400, 300));
    struct Case {
        const char *name;
        QString source;
        AttachmentPicture::Status status;
        QSize picture;
    };
    // The photo is exactly twice the item's size, 460/2 = 230 and 346/2 = 173, so the decoded size
    // equals the item's size with no rounding. The missing file expects a default QSize, which is
    // what an item without a picture reports.
    const Case cases[] = {{"a readable file", photo, AttachmentPicture::Status::ready, QSize(230, 173)},
                          {"a missing file", home.path() + "/missing.png", AttachmentPicture::Status::failed, QSize()}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The item lives on the stack with the window's content item as its parent. It is
        // destroyed at the end of each pass, before the window, and takes itself out of the
        // parent, so it is not deleted twice.
        AttachmentPicture picture(window->contentItem());
        picture.setSize({230, 173});
        picture.setRadius(12);
        picture.setSource(c.source);
        window->grabWindow();
        // The decode may already have finished by the time the first frame is grabbed. The check
        // therefore applies only while the item still reports loading; otherwise it is skipped
        // instead of failing by chance.
        if (picture.status() == AttachmentPicture::Status::loading) {
            EXPECT_TRUE(picture.pictureSize().isEmpty()) << "nothing decoded yet, nothing held";
        }
        // Waits for loading to end in either way, so a wrong outcome shows up in the status
        // comparison below and not as a timeout of five seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return picture.status() != AttachmentPicture::Status::loading; }, 5000));
        EXPECT_EQ(picture.status(), c.status);
        // Another frame is drawn after the decode, so the size read below is that of the item once
        // it has been rendered in its final state.
        window->grabWindow();
        EXPECT_EQ(picture.pictureSize(), c.picture);
    }
}

// Photos at a width alone, as the photo tool's grid (320) and filmstrip (140)
// ask for them: a JPEG scaled by its reader, one stored on its side shown
// upright at the full width asked for, a HEIC through libheif, and a file
// named .heic that is none.
TEST(AttachmentPictureTest, DecodesPhotosAtTheWidthAskedForWhateverTheFormatAndTurn)
{
    TempHome home;
    // The flat colour matters at the end of the test, where the blue value of 200 is looked for
    // again in the decoded HEIC.
    QImage photo(1280, 960, QImage::Format_RGB32);
    photo.fill(QColor(40, 120, 200));
    const QString jpeg = home.path() + "/photo.jpg";
    ASSERT_TRUE(photo.save(jpeg));
    const QString turned = home.path() + "/turned.jpg";
    QImageWriter writer(turned, "jpeg");
    // If the JPEG writer could not store a transformation, the file would simply lie unturned and
    // the size check below would fail for a misleading reason, so this is settled first.
    ASSERT_TRUE(writer.supportsOption(QImageIOHandler::ImageTransformation));
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(photo));
    const QString fake = home.path() + "/notes.heic";
    QFile notes(fake);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    notes.close();

    // The photo is 1280 x 960, so at a width of 320 its height is 960 x 320/1280 = 240. Turned
    // upright it is 960 x 1280, and the height becomes 1280 x 320/960 = 426.67, rounded to 427.
    // The fake gives a null image, whose size is 0 x 0.
    const std::pair<QString, QSize> cases[] = {{jpeg, {320, 240}}, {turned, {320, 427}}, {fake, {0, 0}}};
    for (const auto &[path, size] : cases)
        EXPECT_EQ(decodeImageForBox(path, {320, 0}).size(), size) << path.toStdString();
    EXPECT_EQ(decodeImageForBox(jpeg, {140, 0}).size(), QSize(140, 105));

    // The HEIC part needs an external encoder to make its input. GTEST_SKIP returns from the test
    // at this point, so the JPEG and fake file checks above have already run on machines without
    // it.
    if (QStandardPaths::findExecutable("heif-enc").isEmpty())
        GTEST_SKIP() << "no heif-enc";
    const QString png = home.path() + "/photo.png";
    ASSERT_TRUE(photo.save(png));
    const QString heic = home.path() + "/photo.heic";
    // execute blocks until the program ends and returns its exit code, or a negative value if it
    // could not start or crashed, so comparing with 0 covers all of these.
    ASSERT_EQ(QProcess::execute("heif-enc", {"-q", "60", "-o", heic, png}), 0);
    const QImage decoded = decodeImageForBox(heic, {320, 0});
    EXPECT_EQ(decoded.width(), 320);
    // HEIC encoding is lossy and the scaled height may be rounded, so the height may be off by one
    // and the blue value at the centre, 160 x 120, by 12.
    EXPECT_NEAR(decoded.height(), 240, 1);
    EXPECT_NEAR(decoded.pixelColor(160, 120).blue(), 200, 12);
}

TEST(AttachmentStripRulesTest, SectionsGapsAndNotices)
{
    const AttachmentMeta img = meta("i1", true), file = meta("f1", false);
    const PurgedAttachmentInfo gone{"p1", "合同.pdf"};
    // The sections stand in the order images, files, purged notices, expired notice. A gap flag is
    // true only when its own section is shown and something stands above it: purged and expired
    // without attachments give a gap before expired but none before purged.
    struct Case {
        const char *name;
        QList<AttachmentMeta> attachments;
        int expired;
        QList<PurgedAttachmentInfo> purged;
        bool visible, gapFiles, gapPurged, gapExpired;
        const char *expiredText;
    } cases[] = {
        {"nothing", {}, 0, {}, false, false, false, false, ""},
        {"only expired", {}, 1, {}, true, false, false, false, "1 个附件已过期，文件已删除"},
        {"images and files", {img, file}, 0, {}, true, true, false, false, ""},
        {"files only", {file}, 0, {}, true, false, false, false, ""},
        {"all notices", {img}, 3, {gone}, true, false, true, true, "3 个附件已过期，文件已删除"},
        {"purged then expired", {}, 2, {gone}, true, false, false, true, "2 个附件已过期，文件已删除"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const AttachmentStripLayout l = attachmentStripLayout(c.attachments, c.expired, c.purged);
        EXPECT_EQ(l.visible, c.visible);
        EXPECT_EQ(l.gapBeforeFiles, c.gapFiles);
        EXPECT_EQ(l.gapBeforePurged, c.gapPurged);
        EXPECT_EQ(l.gapBeforeExpired, c.gapExpired);
        EXPECT_EQ(l.expiredNotice, QString::fromUtf8(c.expiredText));
    }
    // The file comes first in the input, yet the layout splits the list by kind, and the two
    // images keep their order among themselves. The second image is built anew for the comparison,
    // which works because equal arguments to meta give equal records.
    const AttachmentStripLayout mixed = attachmentStripLayout({file, img, meta("i2", true)}, 0, {gone});
    EXPECT_EQ(mixed.images, (QList<AttachmentMeta>{img, meta("i2", true)}));
    EXPECT_EQ(mixed.files, QList<AttachmentMeta>{file});
    EXPECT_EQ(mixed.purgedNotices, QStringList{"「合同.pdf」已由店主清理"});
}

class AttachmentViewsTest : public AttachmentsPageTest {
protected:
    // Adds an attachment to the fake service and reads it back through JSON with the app's own
    // parser, so the record is built the way it would be from a service answer. Leaving out thumb
    // stores the attachment without a thumbnail.
    AttachmentMeta stored(const QString &name, const QByteArray &bytes, const QString &mime,
                          std::optional<QByteArray> thumb = std::nullopt)
    {
        FakeAttachment &a = fakeAttachments(page.service()).add(space, name, mime, bytes, me->id, thumb);
        // The view passed to parse points into this string, so it is kept in a named variable that
        // lives until the record has been read.
        const std::string text = boost::json::serialize(fakeAttachments(page.service()).json(a));
        const JsonDocument doc = JsonDocument::parse(std::string_view(text));
        return AttachmentMeta::fromJson(jsonMap(doc.root(), "attachment"));
    }
    // Counts the link requests the fake service has received so far. The tests compare this number
    // before and after a step to show that the step did, or did not, ask the service.
    int linkRequests() { return page.service().requestCount(QStringLiteral("/orvanes/{id}/attachments/links")); }
};

TEST_F(AttachmentViewsTest, ThumbnailFetchesOncePerDigestAndNeverForFiles)
{
    const AttachmentMeta photo = stored("现场.png", demoPng(300, 200, 40), "image/png", demoPng(60, 40, 40));
    AttachmentThumbnailFetch fetch;
    fetch.setRepository(repository());
    fetch.setScope(space);
    fetch.setAttachment(attachments::AttachmentValue(photo));
    // No QML engine builds this object, so the test calls componentComplete itself, after the
    // repository, scope and attachment are set. The fetch is already pending when the call
    // returns.
    fetch.componentComplete();
    EXPECT_EQ(fetch.state(), AttachmentThumbnailFetch::State::pending);
    ASSERT_TRUE(page.waitUntil([&] { return fetch.state() == AttachmentThumbnailFetch::State::ready; }));
    EXPECT_TRUE(QFile::exists(fetch.path()));
    EXPECT_EQ(linkRequests(), 1);

    // The copy has a new name but the same id and digest. The state has to stay ready without
    // dropping back to pending, and no further link may be requested.
    AttachmentMeta renamed = photo;
    renamed.fileName = "改名.png";
    fetch.setAttachment(attachments::AttachmentValue(renamed));
    EXPECT_EQ(fetch.state(), AttachmentThumbnailFetch::State::ready);
    // That nothing happens cannot be waited for directly, so the event loop runs for a while to
    // let an unwanted request arrive before the count is checked.
    QTest::qWait(100);
    EXPECT_EQ(linkRequests(), 1);

    // This is a different picture, so the same object has to fetch again. It was stored without a
    // thumbnail and still has to reach ready.
    const AttachmentMeta other = stored("另一张.png", demoPng(120, 90, 200), "image/png");
    fetch.setAttachment(attachments::AttachmentValue(other));
    // The count is waited for first, because the state could still be the ready left over from the
    // previous picture, and a wait on the state alone might then pass at once.
    ASSERT_TRUE(page.waitUntil([&] { return linkRequests() == 2; }));
    ASSERT_TRUE(page.waitUntil([&] { return fetch.state() == AttachmentThumbnailFetch::State::ready; }));

    AttachmentThumbnailFetch file;
    file.setRepository(repository());
    file.setScope(space);
    file.setAttachment(attachments::AttachmentValue(stored("合同.pdf", demoPdf("x"), "application/pdf")));
    file.componentComplete();
    // For a file the state is none, neither pending nor failed, and the link count stays at the
    // two requests made for the pictures.
    EXPECT_EQ(file.state(), AttachmentThumbnailFetch::State::none);
    QTest::qWait(100);
    EXPECT_EQ(linkRequests(), 2);
}

// A row can be laid out before its room knows its conversation: the
// thumbnail waits for a scope that names one, and fetches under it then.
TEST_F(AttachmentViewsTest, AThumbnailWaitsForItsScopeAndFetchesUnderTheOneItGets)
{
    const AttachmentMeta photo = stored("晚餐地点.png", demoPng(300, 200, 40), "image/png", demoPng(60, 40, 40));
    AttachmentThumbnailFetch fetch;
    fetch.setRepository(repository());
    fetch.setAttachment(attachments::AttachmentValue(photo));
    fetch.componentComplete();
    // Both forms of an unknown conversation have to be held back: an empty scope, and a scope
    // built around an empty conversation id, which might not be an empty string itself.
    for (const QString &unknown : {QString(), AttachmentRepository::conversationScope(QString())}) {
        fetch.setScope(unknown);
        QTest::qWait(50);
        EXPECT_EQ(fetch.state(), AttachmentThumbnailFetch::State::none);
    }
    EXPECT_EQ(linkRequests(), 0);
    // The object was completed long before, so setting a usable scope has to start the fetch by
    // itself, with exactly one request.
    fetch.setScope(space);
    ASSERT_TRUE(page.waitUntil([&] { return fetch.state() == AttachmentThumbnailFetch::State::ready; }));
    EXPECT_EQ(linkRequests(), 1);
}

TEST_F(AttachmentViewsTest, AThumbnailTheServiceCannotLinkFailsAndIsNotRetried)
{
    AttachmentMeta ghost = meta("att-missing", true);
    AttachmentThumbnailFetch fetch;
    fetch.setRepository(repository());
    fetch.setScope(space);
    fetch.setAttachment(attachments::AttachmentValue(ghost));
    fetch.componentComplete();
    ASSERT_TRUE(page.waitUntil([&] { return fetch.state() == AttachmentThumbnailFetch::State::failed; }));
    // The number of requests made before the failure is not what is tested, so it is remembered
    // here and only compared with the number after the change.
    const int asked = linkRequests();
    // A new name with the same id and digest is no reason to try again. Without this rule, each
    // harmless update of a row would ask the service once more for something it cannot link.
    ghost.fileName = "renamed";
    fetch.setAttachment(attachments::AttachmentValue(ghost));
    QTest::qWait(100);
    EXPECT_EQ(linkRequests(), asked);
    EXPECT_EQ(fetch.state(), AttachmentThumbnailFetch::State::failed);
}

TEST_F(AttachmentViewsTest, ThumbnailShowsThePictureOrThePlaceholderForWhatWentWrong)
{
    const AttachmentMeta good = stored("好图.png", demoPng(200, 100, 30), "image/png");
    // The two bad pictures fail at different stages. These bytes can be fetched but not decoded,
    // which gives "broken-image"; the next record was never added to the service, so the fetch
    // itself fails, which gives "cloud-off".
    const AttachmentMeta broken = stored("坏图.png", QByteArray("not a picture at all"), "image/png");
    const AttachmentMeta gone = meta("att-gone", true, "不见了.png");
    const AttachmentMeta pdf = stored("说明.pdf", demoPdf("说明"), "application/pdf");
    struct Case {
        AttachmentMeta attachment;
        bool picture;
        const char *placeholder; // glyph name, empty for none
    } cases[] = {
        {good, true, ""},
        {broken, false, "broken-image"},
        {gone, false, "cloud-off"},
        {pdf, false, ""},
    };
    // The cases take three branches: a picture, a named placeholder, or, when both are absent, the
    // type icon. The icon is checked without waiting, since a PDF fetches nothing.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.attachment.fileName.toStdString());
        QQuickItem *thumb = make("import QtQuick\nimport Orvane.Attachments\nAttachmentThumbnail {}",
                                 {{"scope", space},
                                  {"attachment", QVariant::fromValue(attachments::AttachmentValue(c.attachment))},
                                  {"size", 60}});
        ASSERT_TRUE(thumb);
        auto child = [thumb](const char *name) { return findIn(thumb, QString::fromLatin1(name)); };
        if (c.picture) {
            ASSERT_TRUE(page.waitUntil([&] { return child("attachment-thumbnail-picture") != nullptr; }));
            // The 200 x 100 picture has to cover a square of 60, so the factor is 60/100 = 0.6 and
            // the decoded size 120 x 60.
            EXPECT_EQ(child("attachment-thumbnail-picture")->property("decodedSize").toSize(), QSize(120, 60));
        } else if (*c.placeholder) {
            ASSERT_TRUE(page.waitUntil([&] { return child("attachment-thumbnail-placeholder") != nullptr; }));
            EXPECT_EQ(child("attachment-thumbnail-placeholder")->property("name").toString(),
                      QString::fromLatin1(c.placeholder));
        } else {
            ASSERT_TRUE(child("attachment-thumbnail-icon"));
            EXPECT_EQ(child("attachment-thumbnail-icon")->property("name").toString(), "pdf");
        }
        delete thumb;
    }
}

TEST_F(AttachmentViewsTest, SharedFileRowsShowTheAttachmentsThumbnail)
{
    const AttachmentMeta photo = stored("现场.png", demoPng(200, 100, 30), "image/png");
    const AttachmentMeta pdf = stored("说明.pdf", demoPdf("说明"), "application/pdf");
    for (const AttachmentMeta &m : {photo, pdf}) {
        SCOPED_TRACE(m.fileName.toStdString());
        QQuickItem *row = make("import QtQuick\nimport Orvane.Attachments\nSharedFileRow { width: 390 }",
                               {{"scope", space},
                                {"fileId", "row-" + m.id},
                                {"fileName", m.fileName},
                                {"sourceLabel", "成员上传"},
                                {"botSource", false},
                                {"uploaderName", "测试用户"},
                                {"avatarPreset", ""},
                                {"metaLine", ""},
                                {"description", ""},
                                {"attachment", QVariant::fromValue(attachments::AttachmentValue(m))},
                                {"first", true},
                                {"last", true}});
        ASSERT_TRUE(row);
        // The row's fileId becomes the end of the thumbnail's object name. As fileId is "row-"
        // followed by the attachment's id, the name searched for contains "thumbnail-row-" and
        // then that id.
        QQuickItem *thumb = findIn(row, "shared-file-thumbnail-row-" + m.id);
        ASSERT_TRUE(thumb);
        if (m.mediaKind == AttachmentMediaKind::image) {
            ASSERT_TRUE(page.waitUntil([&] { return findIn(thumb, "attachment-thumbnail-picture") != nullptr; }));
        } else {
            ASSERT_TRUE(findIn(thumb, "attachment-thumbnail-icon"));
            EXPECT_EQ(findIn(thumb, "attachment-thumbnail-icon")->property("name").toString(), "pdf");
        }
        delete row;
    }
}

// Opening: the views hand files to the app's opener, which shows images in
// the viewer and hands other files to the desktop (asking first for a
// program or a script); the desktop here answers after a short delay.
class AttachmentOpenTest : public AttachmentViewsTest {
protected:
    void SetUp() override
    {
        AttachmentViewsTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function and does not stop this one,
        // so the failure has to be checked here before the setup goes on.
        if (HasFatalFailure())
            return;
        // The registry is a shared instance that outlives the fixture, and the handler captures
        // this. TearDown therefore has to remove it, or a later call on the channel would reach a
        // destroyed fixture.
        ChannelRegistry::instance().setMethodHandler(
            kMedia, [this](QString method, QVariantMap args) { return handle(std::move(method), std::move(args)); });
    }
    void TearDown() override { ChannelRegistry::instance().removeMethodHandler(kMedia); }
    // Stands in for the desktop. The parameters are taken by value because the coroutine is
    // suspended in the middle, when references to the caller's arguments could already be
    // dangling. The call is recorded before the delay of 600 ms, so opened grows while the view is
    // still opening; other methods are answered at once with an empty value.
    QCoro::Task<QVariant> handle(QString method, QVariantMap args)
    {
        if (method == QLatin1String("open")) {
            opened.append(args);
            co_await QCoro::sleepFor(std::chrono::milliseconds(600));
        }
        co_return QVariant();
    }
    OrvaneNavigator *nav() { return qobject_cast<OrvaneNavigator *>(navigator); }
    // An item below `item` showing `text`.
    static bool showsText(QQuickItem *item, const QString &text)
    {
        // A hidden item ends the search for its whole subtree, so text that exists but is not
        // shown does not count. Otherwise the search goes depth first and needs the complete text
        // to match.
        if (!item || !item->isVisible())
            return false;
        if (item->property("text").toString() == text)
            return true;
        for (QQuickItem *child : item->childItems())
            if (showsText(child, text))
                return true;
        return false;
    }

    static inline const QString kMedia = QStringLiteral("orvane/media");
    // Holds the arguments of each "open" call in the order of arrival; its size is the number of
    // files handed to the desktop.
    QVariantList opened;
};

TEST_F(AttachmentOpenTest, TappingAFilePillTwiceQuicklyOpensItOnceUnderItsBaseName)
{
    // The stored name carries directory parts, "../../旧/", and only the last part, "周报.pdf", may
    // reach the desktop as the file name.
    const AttachmentMeta pdf = stored("../../旧/周报.pdf", demoPdf("周报"), "application/pdf");
    QQuickItem *pill = make("import QtQuick\nimport Orvane.Attachments\nFilePill {}",
                            {{"scope", space}, {"attachment", QVariant::fromValue(attachments::AttachmentValue(pdf))}});
    ASSERT_TRUE(pill);
    page.click(pill);
    ASSERT_TRUE(page.waitUntil([&] { return pill->property("opening").toBool(); }));
    QTest::qWait(300); // past the tap debounce, still opening
    // The fake desktop takes 600 ms and the wait above uses about 300 of them. Were the first
    // opening already over, the second tap would rightly open the file again and the count of 1
    // below would prove nothing.
    ASSERT_TRUE(pill->property("opening").toBool());
    page.click(pill);
    ASSERT_TRUE(page.waitUntil([&] { return !pill->property("opening").toBool(); }, 5000));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toMap().value("fileName").toString(), "周报.pdf");
    settle();
    // Taps are ignored only while an opening runs, so once it has ended the same pill opens its
    // file a second time.
    page.click(pill);
    ASSERT_TRUE(page.waitUntil([&] { return opened.size() == 2 && !pill->property("opening").toBool(); }, 5000));
}

TEST_F(AttachmentOpenTest, AScriptInAPillOpensOnlyAfterTheUserAgreed)
{
    const AttachmentMeta script = stored("安装.sh", "#!/bin/sh\necho hi\n", "application/x-sh");
    QQuickItem *pill =
        make("import QtQuick\nimport Orvane.Attachments\nFilePill {}",
             {{"scope", space}, {"attachment", QVariant::fromValue(attachments::AttachmentValue(script))}});
    ASSERT_TRUE(pill);
    // Refusing comes first on purpose: the check inside the loop that nothing was opened holds in
    // both passes only because the agreeing answer is given last.
    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree);
        const int depth = nav()->depth();
        page.click(pill);
        // The question is shown as a route of its own, so the navigator is one level deeper while
        // it waits for an answer.
        ASSERT_TRUE(page.waitUntil([&] { return nav()->depth() == depth + 1; }, 5000));
        settle();
        EXPECT_TRUE(showsText(nav()->currentRoute(), "打开前确认"));
        EXPECT_TRUE(opened.isEmpty());
        // The value passed to close is the answer to the question. Either answer has to bring the
        // navigator back to its earlier depth and clear the pill's opening flag, or the pill would
        // stay busy after a refusal.
        nav()->currentRoute()->close(agree);
        settle();
        ASSERT_EQ(nav()->depth(), depth);
        ASSERT_TRUE(page.waitUntil([&] { return !pill->property("opening").toBool(); }, 5000));
    }
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toMap().value("fileName").toString(), "安装.sh");
}

TEST_F(AttachmentOpenTest, StripShowsImagesAndPillsAndOpensTheTappedImageAmongTheImages)
{
    const AttachmentMeta a = stored("一.png", demoPng(80, 80, 10), "image/png");
    const AttachmentMeta b = stored("二.png", demoPng(80, 80, 90), "image/png");
    const AttachmentMeta doc = stored("说明.pdf", demoPdf("说明"), "application/pdf");
    // The document is placed between the two images on purpose, so that the position in the whole
    // list differs from the position among the images.
    QQuickItem *strip = make("import QtQuick\nimport Orvane.Attachments\nAttachmentStrip { width: 360 }",
                             {{"scope", space},
                              {"size", 60},
                              {"attachments", QVariant::fromValue(attachments::AttachmentList::of({a, doc, b}))},
                              {"expiredCount", 1},
                              {"purged", QVariantList{QVariantMap{{"id", "p"}, {"fileName", "旧图.png"}}}}});
    ASSERT_TRUE(strip);
    ASSERT_TRUE(waitForItem("attachment-strip-image-" + b.id));
    EXPECT_TRUE(find("attachment-strip-file-" + doc.id));
    QQuickItem *purged = find("attachment-strip-purged");
    QQuickItem *expired = find("attachment-strip-expired");
    ASSERT_TRUE(purged && expired);
    // Both positions are mapped to the scene, since y values relative to different parents could
    // not be compared.
    EXPECT_LT(purged->mapToScene({0, 0}).y(), expired->mapToScene({0, 0}).y());

    QQuickItem *pill = find("attachment-strip-file-" + doc.id);
    page.click(pill);
    // The call is recorded before the desktop answers, so the size alone would be reached too
    // early; the pill also has to be done before the test goes on.
    ASSERT_TRUE(page.waitUntil([&] { return opened.size() == 1 && !pill->property("opening").toBool(); }, 5000));
    EXPECT_EQ(opened[0].toMap().value("fileName").toString(), "说明.pdf");

    page.click(find("attachment-strip-image-" + b.id));
    ASSERT_TRUE(waitForItem("attachment-viewer"));
    QQuickItem *viewer = find("attachment-viewer");
    EXPECT_EQ(viewer->property("scope").toString(), space);
    // The tapped image is at index 2 of the attachments but at index 1 of the images. The viewer
    // gets only the images, so the index has to be counted among them.
    EXPECT_EQ(viewer->property("initialIndex").toInt(), 1);
    const QList<AttachmentMeta> images = viewer->property("images").value<attachments::AttachmentList>().records();
    EXPECT_EQ(images, (QList<AttachmentMeta>{a, b}));
    EXPECT_EQ(opened.size(), 1); // an image never goes to the desktop
    // A double tap zooms the shown picture itself, not only the viewer's state.
    ASSERT_TRUE(waitForItem("viewer-image-1"));
    QQuickItem *picture = find("viewer-image-1");
    // mouseDClick expects a point in the window, so the centre of the picture is mapped from the
    // item's own coordinates to the scene.
    const QPoint at = picture->mapToScene(QPointF(picture->width() / 2, picture->height() / 2)).toPoint();
    settle();
    QTest::mouseDClick(picture->window(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(page.waitUntil([&] { return picture->scale() > 2; })) << picture->scale();
    EXPECT_DOUBLE_EQ(picture->scale(), 2.5);
    // The viewer closes and frames are drawn after it, so its pictures'
    // textures are released before the window goes.
    nav()->pop();
    settle();
    settle();
}

TEST_F(AttachmentOpenTest, AnEmptyStripTakesNoRoomAndOnlyExpiredShowsJustTheNotice)
{
    QQuickItem *empty =
        make("import QtQuick\nimport Orvane.Attachments\nAttachmentStrip { width: 300 }", {{"scope", space}});
    ASSERT_TRUE(empty);
    // With no attachments, no purged entries and no expired count the strip hides itself and has a
    // height of 0, even though a width of 300 is set.
    EXPECT_FALSE(empty->isVisible());
    EXPECT_EQ(empty->height(), 0);
    QQuickItem *onlyExpired = make("import QtQuick\nimport Orvane.Attachments\nAttachmentStrip { width: 300 }",
                                   {{"scope", space}, {"expiredCount", 1}});
    ASSERT_TRUE(onlyExpired);
    QQuickItem *notice = find("attachment-strip-expired");
    ASSERT_TRUE(notice);
    // The notice is measured against its own strip. It is the first thing shown there, so the
    // spacing used between sections must not push it down.
    EXPECT_EQ(notice->mapToItem(onlyExpired, {0, 0}).y(), 0); // no gap above it
}

} // namespace
} // namespace orvane::test
