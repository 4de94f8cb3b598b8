/*
 * Checks how images travel from a swipeable stack, through the preview shown before sending, to an
 * upload ready to go. The stack tests compare card geometry with numbers worked out by hand, then
 * drive the model in its working order: drag, end the drag, animate the turn, settle. The preview
 * tests edit a list of picked images and read what the confirm signal carries. The upload tests
 * build a JPEG with a known orientation and location, run the preparation, and judge the result
 * with outside tools as well as Qt. The last test feeds damaged blocks to the location stripper.
 */
#include "features/chat/application/room/images/chat_image_prepare.h"
#include "features/chat/application/room/images/chat_image_stack.h"
#include "features/chat/application/room/images/image_send_preview_controller.h"
#include "support/run_until.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace orvane::chat {
namespace {

// Leaves out z, because only the order of two cards matters there; callers compare z between cards
// themselves.
void expectCard(const ImageStackCard &card, int index, QPointF at, double rotation, double opacity, double shade)
{
    EXPECT_EQ(card.index, index);
    EXPECT_NEAR(card.x, at.x(), 1e-9);
    EXPECT_NEAR(card.y, at.y(), 1e-9);
    EXPECT_NEAR(card.rotation, rotation, 1e-9);
    EXPECT_NEAR(card.opacity, opacity, 1e-9);
    EXPECT_NEAR(card.shade, shade, 1e-9);
}

// The arguments are the image count, the front index, the turn (0 at rest, 1 when the next image
// has taken over) and the card width. Expected offsets are for a 200 px card.
TEST(ChatImageStack, CardsAtRestHalfWayAndAtTheBack)
{
    const double w = 200;
    {
        SCOPED_TRACE("two images");
        auto rest = imageStackCards(2, 0, 0, w);
        ASSERT_EQ(rest.size(), 2);
        expectCard(rest[0], 0, {0, 0}, 0, 1, 0);
        expectCard(rest[1], 1, {-10, 6}, -0.075, 1, 0.12);
        EXPECT_GT(rest[0].z, rest[1].z);
        auto half = imageStackCards(2, 0, 0.5, w);
        // 0.5 / 0.52 of the way to the peak (92, −9).
        expectCard(half[0], 0, QPointF(92, -9) * (0.5 / 0.52), 0.13 * 0.5 / 0.52, 1 - std::pow(0.5 / 0.52, 3), 0.06);
        // The card behind moves straight from slot 1 to slot 0, so at half a turn its offset,
        // rotation and shade are half of (-10, 6), -0.075 and 0.12.
        expectCard(half[1], 1, {-5, 3}, -0.0375, 1, 0.06);
        EXPECT_GT(half[0].z, half[1].z);
        // Cards keep their place in the list for the whole turn: entry 0 is still image 0, though
        // it now lies in slot 1. Only z tells which card is on top.
        auto end = imageStackCards(2, 0, 1, w);
        expectCard(end[0], 0, {-10, 6}, -0.075, 1, 0.12); // in slot 1, under the new front
        expectCard(end[1], 1, {0, 0}, 0, 1, 0);
        EXPECT_LT(end[0].z, end[1].z);
    }
    {
        SCOPED_TRACE("six images, the front at the fifth");
        auto rest = imageStackCards(6, 4, 0, w);
        ASSERT_EQ(rest.size(), 4);
        // Indexes wrap past the last image: from front 4 of 6 they run 4, 5, 0, 1. Three cards are
        // visible at rest and a fourth is prepared behind them.
        EXPECT_EQ((QList<int>{rest[0].index, rest[1].index, rest[2].index, rest[3].index}), (QList<int>{4, 5, 0, 1}));
        expectCard(rest[2], 0, {10, 8}, 0.07, 1, 0.12);
        expectCard(rest[3], 1, {10, 8}, 0.07, 0, 0.12); // the fourth waits unseen in the last slot
        auto half = imageStackCards(6, 4, 0.5, w);
        // The waiting card doesn't move; it only fades in with the turn, from 0 through 0.5 to 1.
        expectCard(half[3], 1, {10, 8}, 0.07, 0.5, 0.12);
        // Halfway from slot 2 at (10, 8) to slot 1 at (-10, 6) gives (0, 7), and the rotation is
        // (0.07 - 0.075) / 2 = -0.0025. Both slots have the same shade, so it stays at 0.12.
        expectCard(half[2], 0, {0, 7}, -0.0025, 1, 0.12);
        auto end = imageStackCards(6, 4, 1, w);
        expectCard(end[0], 4, {10, 8}, 0.07, 0, 0.12); // invisible: the fourth took the last slot
        expectCard(end[3], 1, {10, 8}, 0.07, 1, 0.12);
    }
    // The card takes 0.74 of the window width, held between 150 and 210: 100 gives 74 and is
    // raised to 150, 250 gives 185, and 1200 gives 888 and is cut to 210.
    EXPECT_DOUBLE_EQ(imageStackCardWidth(100), 150);
    EXPECT_DOUBLE_EQ(imageStackCardWidth(250), 185);
    EXPECT_DOUBLE_EQ(imageStackCardWidth(1200), 210);
}

TEST(ChatImageStack, SwipesCommitPastTwentyFourPixelsOrAFlick)
{
    // The front field is the image expected in front once the release has ended, so 0 means the
    // swipe was undone.
    struct Case {
        const char *name;
        double drag, velocity;
        bool motion;
        int front;
    };
    const QList<Case> cases{
        {"slow 20 px springs back", 20, 100, true, 0},
        {"30 px commits", 30, 100, true, 1},
        {"a flick commits from anywhere", 4, 900, true, 1},
        {"motion off still advances", 30, 0, false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ChatImageStackModel stack;
        stack.setCount(2);
        // Dividing by 0.74 undoes the width rule, and 200 lies inside its limits, so a drag of 20
        // px is exactly a turn of 0.1.
        stack.setWindowWidth(200 / 0.74); // a 200 px card
        stack.setMotion(c.motion);
        ASSERT_NEAR(stack.cardWidth(), 200, 1e-9);
        stack.dragBy(c.drag);
        if (c.motion)
            EXPECT_NEAR(stack.cards()[0].x, 0.46 * 200 * (c.drag / 200) / 0.52, 1e-9);
        else
            EXPECT_EQ(stack.cards()[0].x, 0);
        // The return value says whether the caller has an animation to run. With motion off the
        // model finishes by itself, so the checks after the branch must hold without a call to
        // settle().
        const bool animate = stack.dragEnd(c.velocity);
        EXPECT_EQ(animate, c.motion);
        if (animate) {
            stack.dragBy(50); // ignored while releasing
            EXPECT_NEAR(stack.turn(), c.drag / 200, 1e-9);
            // Plays the part of the animation: the turn runs on to 1 for a committed swipe or back
            // to 0 for a spring back, and settle() then makes the result final.
            stack.setTurn(stack.commitPending() ? 1 : 0);
            stack.settle();
        }
        EXPECT_EQ(stack.frontIndex(), c.front);
        EXPECT_EQ(stack.turn(), 0);
        EXPECT_FALSE(stack.releasing());
    }
    ChatImageStackModel stack;
    stack.setCount(2);
    stack.dragBy(200);
    EXPECT_DOUBLE_EQ(stack.turn(), 0.5); // half a turn at most while dragging
    // The turn is still 0.5 when settle() is called, yet the front advances: the commit decided by
    // dragEnd() counts, not how far the animation got.
    stack.dragEnd(0);
    stack.settle();
    EXPECT_EQ(stack.badgeText(), QStringLiteral("2/2"));
    EXPECT_EQ(stack.accessibleName(), QStringLiteral("第 2 张，共 2 张，右滑换图，点按查看"));
    // A swipe on the last image wraps round to the first.
    stack.dragBy(200);
    stack.dragEnd(0);
    stack.settle();
    EXPECT_EQ(stack.badgeText(), QStringLiteral("1/2"));
}

TEST(ImageSendPreview, RemoveAndAnnotateKeepTheRightImage)
{
    const auto three = [] {
        return QList<PickedMedia>{{QStringLiteral("/p/a.jpg"), QStringLiteral("a.jpg"), QStringLiteral("image/jpeg")},
                                  {QStringLiteral("/p/b.jpg"), QStringLiteral("b.jpg"), QStringLiteral("image/jpeg")},
                                  {QStringLiteral("/p/c.jpg"), QStringLiteral("c.jpg"), QStringLiteral("image/jpeg")}};
    };
    // After a removal the index stays where it was, so the next image moves under it. Removing the
    // last image has no next one, so the index steps back from 2 to 1.
    struct Case {
        int current;
        QStringList left;
        int index;
    };
    for (const Case &c : QList<Case>{{0, {QStringLiteral("/p/b.jpg"), QStringLiteral("/p/c.jpg")}, 0},
                                     {1, {QStringLiteral("/p/a.jpg"), QStringLiteral("/p/c.jpg")}, 1},
                                     {2, {QStringLiteral("/p/a.jpg"), QStringLiteral("/p/b.jpg")}, 1}}) {
        SCOPED_TRACE(c.current);
        ImageSendPreviewController preview;
        preview.setMedia(three());
        preview.setCurrentIndex(c.current);
        preview.removeCurrent();
        EXPECT_EQ(preview.paths(), c.left);
        EXPECT_EQ(preview.currentIndex(), c.index);
    }

    ImageSendPreviewController preview;
    preview.setMedia(three());
    EXPECT_EQ(preview.title(), QStringLiteral("发送 3 张图片"));
    EXPECT_EQ(preview.confirmLabel(), QStringLiteral("添加 3 张"));
    preview.setCurrentIndex(1);
    const auto annotated = [](const char *path, const char *name) {
        return attachments::AnnotationPageResult{QString::fromUtf8(path), QString::fromUtf8(name),
                                                 QStringLiteral("image/png")};
    };
    // The path names the image the annotation was started on, and the index alone isn't enough.
    // Index 1 still holds b.jpg, so this replacement is taken; the next call names a path that
    // index 0 doesn't hold and changes nothing.
    preview.replaceAnnotated(1, QStringLiteral("/p/b.jpg"), annotated("/w/b-标注.png", "b-标注.png"));
    preview.replaceAnnotated(0, QStringLiteral("/p/gone.jpg"), annotated("/w/x.png", "x.png"));
    // The page left without a picture: the image stays.
    preview.replaceAnnotated(2, QStringLiteral("/p/c.jpg"), attachments::AnnotationPageResult{});
    preview.toggleFullSize();
    EXPECT_EQ(preview.hint(), QStringLiteral("不压缩，文件较大"));
    QList<PickedMedia> result;
    bool original = false;
    // The connection has no context object, so the lambda runs directly inside confirm() and both
    // results can be read as soon as that call returns.
    QObject::connect(&preview, &ImageSendPreviewController::confirmed, [&](const QList<PickedMedia> &m, bool o) {
        result = m;
        original = o;
    });
    preview.confirm();
    ASSERT_EQ(result.size(), 3);
    EXPECT_EQ(result[0].path, QStringLiteral("/p/a.jpg"));
    EXPECT_EQ(result[1].path, QStringLiteral("/w/b-标注.png"));
    EXPECT_EQ(result[1].name, QStringLiteral("b-标注.png"));
    EXPECT_EQ(result[1].mimeType, QStringLiteral("image/png"));
    EXPECT_EQ(result[2].path, QStringLiteral("/p/c.jpg"));
    EXPECT_TRUE(original);

    ImageSendPreviewController one;
    one.setMedia({three().first()});
    EXPECT_EQ(one.title(), QStringLiteral("发送图片"));
    EXPECT_EQ(one.confirmLabel(), QStringLiteral("添加"));
    EXPECT_FALSE(one.canRemove());
    // The last image can't be removed; the call leaves the list as it is, so the preview never
    // becomes empty this way.
    one.removeCurrent();
    EXPECT_EQ(one.count(), 1);
    EXPECT_EQ(one.hint(), QStringLiteral("默认压缩到长边 2560，省流量"));
}

// Fixtures made with ImageMagick at run time; the EXIF block (orientation 6
// and a GPS latitude) is put in by hand, as a camera would write it.
class ChatImagePrepareTest : public ::testing::Test {
protected:
    // A skip raised in SetUp() also keeps the test body from running, so a machine without the
    // tools reports skipped tests and not failed ones.
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("identify")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("sha256sum")).isEmpty())
            GTEST_SKIP() << "ImageMagick (convert, identify) or sha256sum is not installed";
    }
    static QString run(const QString &program, const QStringList &args)
    {
        QProcess p;
        p.start(program, args);
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    // Returns a whole APP1 segment. Offsets inside it count from the "II" of the TIFF header: the
    // first directory starts at 8 and takes 2 + 2 × 12 + 4 = 30 bytes, so the GPS directory is at
    // 38, and its values at 68. Adding an entry shifts these numbers.
    static QByteArray exifBlock()
    {
        // The explicit length is needed because the header contains zero bytes, which would
        // otherwise end the string early.
        QByteArray t("II*\0\x08\0\0\0", 8);
        const auto u16 = [&](quint16 v) { t.append(char(v & 0xFF)).append(char(v >> 8)); };
        const auto u32 = [&](quint32 v) {
            for (int i = 0; i < 4; ++i)
                t.append(char((v >> (8 * i)) & 0xFF));
        };
        u16(2);
        // Orientation 6 (turn 90° clockwise), then the GPS block at 38.
        for (const quint32 v : {0x0112u, 3u})
            u16(quint16(v));
        u32(1);
        // A 16-bit value fills only half of the four-byte value field, so a zero follows as
        // padding.
        u16(6);
        u16(0);
        u16(0x8825);
        u16(4);
        u32(1);
        u32(38);
        u32(0);
        // GPSLatitudeRef "N", GPSLatitude (three rationals at 68).
        u16(2);
        u16(0x0001);
        u16(2);
        u32(2);
        t.append("N\0\0\0", 4);
        u16(0x0002);
        u16(5);
        u32(3);
        // Three rationals take 24 bytes and don't fit into the value field, so it holds their
        // offset. The two-byte "N" above fits and is stored in place.
        u32(68);
        u32(0);
        // Numerator and denominator pairs: 31/1 degrees, 14/1 minutes and 2400/100 = 24 seconds.
        for (const quint32 v : {31u, 1u, 14u, 1u, 2400u, 100u})
            u32(v);
        QByteArray app1("\xFF\xE1", 2);
        // The segment length counts its own two bytes, the six of the Exif marker and the 92 of
        // the TIFF data, 100 in all. JPEG stores it high byte first, unlike the little-endian data
        // inside.
        const quint16 length = quint16(2 + 6 + t.size());
        app1.append(char(length >> 8)).append(char(length & 0xFF)).append("Exif\0\0", 6).append(t);
        return app1;
    }
    QString makeJpeg(int w, int h)
    {
        const QString plain = dir.filePath(QStringLiteral("plain.jpg"));
        run(QStringLiteral("convert"), {QStringLiteral("-size"), QStringLiteral("%1x%2").arg(w).arg(h),
                                        QStringLiteral("gradient:red-blue"), QStringLiteral("-strip"), plain});
        QFile f(plain);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        // Offset 2 is just behind the start-of-image marker, where the Exif segment belongs. The
        // picture was stripped before, so this is its only metadata block.
        bytes.insert(2, exifBlock());
        const QString path = dir.filePath(QStringLiteral("camera.jpg"));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }
    QString gpsOf(const QString &path)
    {
        return run(QStringLiteral("identify"),
                   {QStringLiteral("-format"), QStringLiteral("%[EXIF:GPSLatitude]"), path});
    }
    static QByteArray bytesOf(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString sha256sum(const QString &path)
    {
        return run(QStringLiteral("sha256sum"), {path}).section(QLatin1Char(' '), 0, 0);
    }
    QTemporaryDir dir;
    QTemporaryDir work;
};

TEST_F(ChatImagePrepareTest, CompressedImagesAreTurnedScaledAndLoseTheirLocation)
{
    const QString camera = makeJpeg(4000, 3000);
    // Without this check the final test for an empty location could pass on a fixture that never
    // had one.
    ASSERT_FALSE(gpsOf(camera).isEmpty()) << "the fixture carries a location";
    const PreparedUpload up = orvane::test::runUntil(
        prepareChatImage({camera, QStringLiteral("现场.jpeg"), QStringLiteral("image/jpeg")}, false, work.path()),
        60000);
    // Rotated by the orientation tag: 3000 × 4000, long edge down to 2560.
    EXPECT_EQ(up.width, 1920);
    EXPECT_EQ(up.height, 2560);
    // QImageReader reports the stored size without applying orientation, so this shows that the
    // pixels themselves were turned.
    EXPECT_EQ(QImageReader(up.path).size(), QSize(1920, 2560));
    // Turned clockwise: the red top of the fixture is now on the right.
    const QImage sent(up.path);
    // Samples lie 40 px from each side, where the gradient has moved about 5 of 255 steps. The
    // wide limits leave room for JPEG loss.
    const QRgb left = sent.pixel(40, 1280), right = sent.pixel(1880, 1280);
    EXPECT_GT(qRed(right), 200);
    EXPECT_LT(qBlue(right), 60);
    EXPECT_GT(qBlue(left), 200);
    EXPECT_LT(qRed(left), 60);
    EXPECT_EQ(up.fileName, QStringLiteral("现场.jpg"));
    EXPECT_EQ(up.mimeType, QStringLiteral("image/jpeg"));
    ASSERT_TRUE(up.thumbPath);
    // The thumbnail's long edge is 480: 2560 × 0.1875 = 480 and 1920 × 0.1875 = 360.
    EXPECT_EQ(QImageReader(*up.thumbPath).size(), QSize(360, 480));
    EXPECT_EQ(up.sha256, sha256sum(up.path));
    EXPECT_EQ(*up.thumbSha256, sha256sum(*up.thumbPath));
    EXPECT_EQ(up.byteSize, QFileInfo(up.path).size());
    EXPECT_TRUE(gpsOf(up.path).isEmpty());
}

TEST_F(ChatImagePrepareTest, FullSizeSendsTheOriginalBytesWithoutTheLocation)
{
    const QString camera = makeJpeg(1200, 900);
    const PreparedUpload up = orvane::test::runUntil(
        prepareChatImage({camera, QStringLiteral("现场.jpg"), QStringLiteral("image/jpeg")}, true, work.path()), 60000);
    const QByteArray original = bytesOf(camera);
    const QByteArray sent = bytesOf(up.path);
    // An equal size means the location is overwritten in place, not cut out, so nothing behind it
    // moves.
    ASSERT_EQ(sent.size(), original.size());
    // Only the location differs: the image data is the camera's own.
    const qsizetype scan = original.indexOf(QByteArray("\xFF\xDA", 2));
    EXPECT_EQ(sent.mid(scan), original.mid(scan));
    EXPECT_NE(sent, original);
    EXPECT_TRUE(gpsOf(up.path).isEmpty());
    // The stored pixels stay unturned in this mode, so the orientation tag has to survive or the
    // picture would be shown on its side.
    EXPECT_EQ(
        run(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%[EXIF:Orientation]"), up.path}),
        QStringLiteral("6"));
    EXPECT_EQ(up.width, 900); // as shown, turned
    EXPECT_EQ(up.height, 1200);
    ASSERT_TRUE(up.thumbPath);
    EXPECT_EQ(QImageReader(*up.thumbPath).size(), QSize(360, 480));
    EXPECT_EQ(*up.thumbSha256, sha256sum(*up.thumbPath));
    EXPECT_EQ(up.sha256, sha256sum(up.path));
    EXPECT_EQ(up.fileName, QStringLiteral("现场.jpg"));

    // A PNG keeps its transparency, byte for byte.
    const QString png = dir.filePath(QStringLiteral("logo.png"));
    run(QStringLiteral("convert"),
        {QStringLiteral("-size"), QStringLiteral("64x48"), QStringLiteral("xc:none"), QStringLiteral("-fill"),
         QStringLiteral("red"), QStringLiteral("-draw"), QStringLiteral("circle 32,24 32,4"), png});
    const PreparedUpload p = orvane::test::runUntil(
        prepareChatImage({png, QStringLiteral("logo.png"), QStringLiteral("image/png")}, true, work.path()), 60000);
    EXPECT_EQ(bytesOf(p.path), bytesOf(png));
    EXPECT_EQ(p.mimeType, QStringLiteral("image/png"));
    EXPECT_TRUE(QImage(p.path).hasAlphaChannel());
    EXPECT_EQ(p.sha256, sha256sum(p.path));
}

// stripExifLocation() edits its argument and returns whether it changed anything. The first
// sample's directory offset of 8 is exactly where its data ends; the second claims 65535 bytes but
// has only its length field. The literal is split before "Exif" because the E would otherwise be
// read as another hex digit of \x10.
TEST(ExifLocation, BrokenBlocksAreLeftAlone)
{
    // A GPS pointer past the end, a truncated segment and plain text change nothing.
    for (QByteArray bytes : {QByteArray("\xFF\xD8\xFF\xE1\x00\x10"
                                        "Exif\0\0II*\0\x08\0\0\0",
                                        20),
                             QByteArray("\xFF\xD8\xFF\xE1\xFF\xFF", 6), QByteArray("not an image")}) {
        const QByteArray before = bytes;
        EXPECT_FALSE(stripExifLocation(bytes));
        EXPECT_EQ(bytes, before);
    }
}

} // namespace
} // namespace orvane::chat
