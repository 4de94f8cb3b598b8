// The in-process native side of `orvane/media`, driven through the bridge.
#include "build_config.h"
#include "core/crypto/sha256.h"
#include "core/media/image_header.h"
#include "core/media/media_bridge.h"
#include "core/media/native/native_media_channel.h"
#include "fake_picker_fixture.h"
#include "gif_fixture.h"
#include "media_expect_fixture.h"
#include "support/fake_channels.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

#include <array>

using namespace orvane;
using namespace orvane::test;

namespace {

// A picture with detail everywhere, so that JPEG has something to compress.
QImage pattern(int w, int h, bool alpha = false)
{
    // Red follows x, green follows y and blue is the low byte of x ^ y: at (2000, 1500) of a
    // 4000x3000 picture that gives 127, 127 and 12. With alpha, the left half is fully transparent
    // but keeps its colours underneath.
    QImage img(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        // Both formats store 32 bits per pixel, so a row can be written as QRgb values. Asking for
        // each row separately leaves the row stride to QImage.
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgba((x * 255) / w, (y * 255) / h, ((x ^ y) & 0xff), alpha && x < w / 2 ? 0 : 255);
    }
    return img;
}

// The luminance quantisation table of a baseline JPEG file, in natural order.
std::optional<std::array<int, 64>> luminanceTable(const QByteArray &jpeg)
{
    // A JPEG file stores the table in zigzag order. Entry k of the file belongs at position
    // natural[k]; entry 2, for example, goes to index 8, the start of the second row.
    static constexpr int natural[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                        12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                        35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                        58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
    const auto *b = reinterpret_cast<const unsigned char *>(jpeg.constData());
    // The first two bytes are the start-of-image marker, which has no length field.
    qsizetype i = 2;
    while (i + 4 <= jpeg.size() && b[i] == 0xFF) {
        const int marker = b[i + 1];
        // The length is big-endian and counts its own two bytes but not the marker, so the segment
        // ends at i + 2 + length.
        const int length = (b[i + 2] << 8) | b[i + 3];
        if (marker == 0xDB) {
            qsizetype p = i + 4;
            // One segment may carry several tables, each led by a byte with the precision in the
            // high half and the table id in the low half.
            while (p < i + 2 + length) {
                const int precisionAndId = b[p++];
                // Table 0 with 8-bit entries is the one wanted; libjpeg uses it for luminance.
                if ((precisionAndId & 0x0F) == 0 && (precisionAndId >> 4) == 0) {
                    std::array<int, 64> table{};
                    for (int k = 0; k < 64; ++k)
                        table[natural[k]] = b[p + k];
                    return table;
                }
                // Entries are two bytes wide when the precision is not zero, so 128 bytes are
                // skipped instead of 64.
                p += (precisionAndId >> 4) ? 128 : 64;
            }
        }
        // Compressed data follows the start of scan, and it cannot be walked as segments.
        if (marker == 0xDA)
            break;
        i += 2 + length;
    }
    return std::nullopt;
}

// libjpeg's standard luminance table scaled for a quality of 1..100.
std::array<int, 64> expectedTable(int quality)
{
    static constexpr int base[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                     14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                     18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                     49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
    // Quality 82 gives a scale of 36, so the first entry becomes (16 * 36 + 50) / 100 = 6. Quality
    // 50 gives 100 and leaves the base table unchanged.
    const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    std::array<int, 64> table{};
    // The clamp matters at the ends of the range: quality 100 scales every entry to 0, which is no
    // valid divisor and becomes 1, while quality 1 pushes entries past the 8-bit limit of 255.
    for (int k = 0; k < 64; ++k)
        table[k] = std::clamp((base[k] * scale + 50) / 100, 1, 255);
    return table;
}

// Answers with an invalid QVariant, so a test can tell this reply from one that carries real data.
QCoro::Task<QVariant> recordCall(QStringList *served, QString method)
{
    served->append(method);
    co_return QVariant();
}

class NativeMediaChannelTest : public TempHomeTest {
protected:
    NativeMediaChannelTest()
    {
        NativeMediaOptions options;
        options.picker = std::shared_ptr<FilePicker>(picker);
        // The link is recorded even when openerWorks is false, so opened counts attempts rather
        // than successes.
        options.openUrl = [this](const QUrl &url) {
            opened.append(url);
            return openerWorks;
        };
        // The channel object is kept because some tests add extensions to it after it has been
        // registered.
        native = registerNativeMediaChannel(channels.registry, options);
    }

    QString path(const QString &name) const { return QDir(home.path()).filePath(name); }
    QString outDir() const { return path(QStringLiteral("prepared")); }

    // Uses EXPECT because the fatal ASSERT macros need a function that returns void; after a
    // failed write the test carries on with the path.
    QString writeImage(const QString &name, const QImage &img, const char *format)
    {
        const QString p = path(name);
        EXPECT_TRUE(QImageWriter(p, format).write(img)) << name.toStdString();
        return p;
    }

    // Compares what the bridge reported with the file on disk, so size, digest and dimensions must
    // describe the bytes actually written. The file must be readable and writable by its owner
    // alone.
    void expectPreparedFile(const QString &file, qint64 size, const QString &sha, QSize dims)
    {
        const QByteArray bytes = readFile(file);
        EXPECT_EQ(bytes.size(), size);
        EXPECT_EQ(Sha256::hex(bytes), sha);
        EXPECT_EQ(fileMode(file), 0600);
        QImageReader reader(file);
        EXPECT_EQ(reader.format(), "jpeg");
        EXPECT_EQ(reader.size(), dims);
        // The slash is part of the prefix, so a sibling folder such as "prepared2" would not pass.
        EXPECT_TRUE(file.startsWith(outDir() + "/"));
    }

    ScopedChannelRegistry channels;
    std::shared_ptr<FakePicker> picker = std::make_shared<FakePicker>();
    QList<QUrl> opened;
    bool openerWorks = true;
    std::shared_ptr<NativeMediaChannel> native;
    MediaBridge bridge;
};

TEST_F(NativeMediaChannelTest, LargePngBecomesAJpegWithinTheEdgeAndQualityWithAThumbnail)
{
    const QString png = writeImage("big.png", pattern(4000, 3000), "png");
    const PreparedUpload up = runUntil(bridge.prepare({png, "big.png", "image/png"}, outDir()), 60000);

    EXPECT_EQ(up.fileName, "big.jpg");
    EXPECT_EQ(up.mimeType, "image/jpeg");
    // The longer edge goes from 4000 to the default limit of 2560, a factor of 0.64, which takes
    // 3000 to 1920. The thumbnail's edge of 480 is a factor of 0.12 and gives 360.
    EXPECT_EQ(up.width, 2560);
    EXPECT_EQ(up.height, 1920);
    expectPreparedFile(up.path, up.byteSize, up.sha256, QSize(2560, 1920));
    // The three optionals are dereferenced right below, so the test has to stop here if one is
    // missing.
    ASSERT_TRUE(up.thumbPath && up.thumbByteSize && up.thumbSha256);
    expectPreparedFile(*up.thumbPath, *up.thumbByteSize, *up.thumbSha256, QSize(480, 360));
    // Size alone says nothing about the quality used. The quantisation table does, because libjpeg
    // derives it from the quality.
    EXPECT_EQ(luminanceTable(readFile(up.path)), expectedTable(82));
    EXPECT_EQ(luminanceTable(readFile(*up.thumbPath)), expectedTable(82));
    EXPECT_TRUE(QFile::exists(png)) << "the original is kept";

    // An edge limit of 1000 scales by 0.25, so 3000 becomes 750, and the quality of 0.5
    // corresponds to 50 on libjpeg's scale.
    const PreparedUpload small = runUntil(bridge.prepare({png, "big.png", "image/png"}, outDir(), 1000, 0.5), 60000);
    EXPECT_EQ(small.width, 1000);
    EXPECT_EQ(small.height, 750);
    EXPECT_EQ(luminanceTable(readFile(small.path)), expectedTable(50));
    // Source, name and output folder are the same in both calls, so a fixed file name would have
    // overwritten the first result.
    EXPECT_NE(small.path, up.path) << "every preparation gets fresh files";
}

TEST_F(NativeMediaChannelTest, SmallImagesAreNotEnlargedAndTransparencyBecomesWhite)
{
    const QString png = writeImage("icon.png", pattern(200, 100, true), "png");
    const PreparedUpload up = runUntil(bridge.prepare({png, "icon.png", "image/png"}, outDir()));
    EXPECT_EQ(up.width, 200);
    EXPECT_EQ(up.height, 100);
    const QImage jpeg(up.path);
    // Column 10 lies in the transparent left half. The colour stored there is (12, 127, 56), a
    // gray of 76, so merely dropping the alpha would fail here; the margin below 255 allows for
    // JPEG loss.
    EXPECT_GT(qGray(jpeg.pixel(10, 50)), 240) << "a transparent pixel is white, not black";
}

TEST_F(NativeMediaChannelTest, WebpIsReencoded)
{
    // Qt reads and writes WebP through a plugin, and without it the picture could not even be
    // created.
    ASSERT_TRUE(QImageWriter::supportedImageFormats().contains("webp")) << "qt6-image-formats-plugins";
    const QString webp = writeImage("sticker.webp", pattern(640, 480), "webp");
    const PreparedUpload up = runUntil(bridge.prepare({webp, "sticker.webp", "image/webp"}, outDir()));
    EXPECT_EQ(up.fileName, "sticker.jpg");
    expectPreparedFile(up.path, up.byteSize, up.sha256, QSize(640, 480));
}

// Whether libheif is mapped into this process.
bool libheifLoaded()
{
    // Linux lists every mapped library by path in this file. If it cannot be opened, the answer is
    // false.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libheif");
}

TEST_F(NativeMediaChannelTest, LibheifIsLoadedByTheFirstHeifPictureOnly)
{
    // The first load can be observed just once per process, because the check needs a process in
    // which the library is not mapped yet.
    if (libheifLoaded())
        GTEST_SKIP() << "libheif was loaded by an earlier test of this process (ctest runs each test alone)";
    // The PNG has to come before the HEIC picture: once libheif is mapped, nothing more could be
    // learned about other formats.
    const QString png = writeImage("plain.png", pattern(64, 48), "png");
    EXPECT_FALSE(looksLikeHeif(png));
    EXPECT_EQ(imageHeaderSize(png), QSize(64, 48));
    EXPECT_FALSE(libheifLoaded()) << "other pictures never load it";

    const QString heic = path("first.heic");
    QProcess encoder;
    // The encoder runs as its own process, so the libheif it uses does not show up in the maps of
    // this one.
    encoder.start(QStringLiteral("heif-enc"), {QStringLiteral("-o"), heic, png});
    ASSERT_TRUE(encoder.waitForFinished(60000)) << "heif-enc (libheif-examples) must be installed";
    ASSERT_EQ(encoder.exitCode(), 0) << encoder.readAllStandardError().toStdString();
    // Reading the dimensions is already enough to load the library; no full decode is asked for.
    EXPECT_EQ(imageHeaderSize(heic), QSize(64, 48));
    EXPECT_TRUE(libheifLoaded());
}

TEST_F(NativeMediaChannelTest, HeicPhotoIsDecodedConvertedAndRenamed)
{
    const QString source = writeImage("source.png", pattern(1200, 900), "png");
    const QString heic = path("IMG_0001.HEIC");
    QProcess encoder;
    // The file is made on the spot, and its upper-case extension is part of the test, since it has
    // to be recognised and replaced.
    encoder.start(QStringLiteral("heif-enc"),
                  {QStringLiteral("-q"), QStringLiteral("70"), QStringLiteral("-o"), heic, source});
    ASSERT_TRUE(encoder.waitForFinished(60000)) << "heif-enc (libheif-examples) must be installed";
    ASSERT_EQ(encoder.exitCode(), 0) << encoder.readAllStandardError().toStdString();
    // Without this check a picture that is not taken for HEIF would show up further down as a
    // confusing size or name mismatch.
    ASSERT_TRUE(looksLikeHeif(heic));
    EXPECT_EQ(imageHeaderSize(heic), QSize(1200, 900));

    const PreparedUpload up = runUntil(bridge.prepare({heic, "IMG_0001.HEIC", "image/heic"}, outDir()), 60000);
    EXPECT_EQ(up.fileName, "IMG_0001.jpg");
    EXPECT_EQ(up.mimeType, "image/jpeg");
    // 1200 is below the edge limit, so the size is kept. The thumbnail scales by 480 / 1200 = 0.4,
    // and 900 becomes 360.
    EXPECT_EQ(up.width, 1200);
    EXPECT_EQ(up.height, 900);
    expectPreparedFile(up.path, up.byteSize, up.sha256, QSize(1200, 900));
    expectPreparedFile(*up.thumbPath, *up.thumbByteSize, *up.thumbSha256, QSize(480, 360));
    // The colours survive the trip: the top-left corner of the pattern is dark, the bottom-right bright in red.
    const QImage jpeg(up.path);
    // The pattern has a red of 1 at x = 5 and of 252 at x = 1190. The wide bounds leave room for
    // two lossy encodings, HEIC and then JPEG.
    EXPECT_LT(qRed(jpeg.pixel(5, 5)), 40);
    EXPECT_GT(qRed(jpeg.pixel(1190, 890)), 200);

    // The name ".heic" has nothing in front of its dot, so ".jpg" is appended instead of replacing
    // the extension. The limit of 600 halves both edges.
    const PreparedUpload onlyExtension = runUntil(bridge.prepare({heic, ".heic", "image/heic"}, outDir(), 600), 60000);
    EXPECT_EQ(onlyExtension.fileName, ".heic.jpg");
    EXPECT_EQ(onlyExtension.width, 600);
    EXPECT_EQ(onlyExtension.height, 450);
}

TEST_F(NativeMediaChannelTest, GifPassesThrough)
{
    const QString gif = path("anim.gif");
    writeFile(gif, tinyGif(120, 80));
    // Checks the fixture itself first, so that a wrong size below can be blamed on the channel.
    ASSERT_EQ(QImageReader(gif).read().size(), QSize(120, 80)) << "a well-formed GIF";
    const PreparedUpload up = runUntil(bridge.prepare({gif, "anim.gif", "image/gif"}, outDir()));
    // The original path comes back: a JPEG holds a single frame, so converting would lose the
    // animation.
    EXPECT_EQ(up.path, gif);
    EXPECT_EQ(up.fileName, "anim.gif");
    EXPECT_EQ(up.mimeType, "image/gif");
    EXPECT_EQ(up.sha256, Sha256::hex(readFile(gif)));
    EXPECT_EQ(up.width, 120);
    EXPECT_EQ(up.height, 80);
    EXPECT_EQ(up.thumbPath, std::nullopt);
    // This also holds if the folder was never created, because QDir then finds no entries in it.
    EXPECT_TRUE(QDir(outDir()).isEmpty());
}

TEST_F(NativeMediaChannelTest, UnreadableImagesGoUpAsTheyAreAndEmptyFilesAreRefused)
{
    const QString broken = path("broken.jpg");
    writeFile(broken, "not really a jpeg");
    // The 17 bytes cannot be decoded, so the file is sent unchanged under the type the caller
    // gave, without dimensions.
    const PreparedUpload up = runUntil(bridge.prepare({broken, "broken.jpg", "image/jpeg"}, outDir()));
    EXPECT_EQ(up.path, broken);
    EXPECT_EQ(up.mimeType, "image/jpeg");
    EXPECT_EQ(up.byteSize, 17);
    EXPECT_EQ(up.width, std::nullopt);

    // An image and a plain document are both tried, which shows that the refusal does not depend
    // on the image handling.
    const QString empty = path("empty.png");
    writeFile(empty, {});
    EXPECT_EQ(codeAndMessage(mediaFailure(bridge.prepare({empty, "empty.png", "image/png"}, outDir()))),
              codeAndMessage("EMPTY_FILE", "文件是空的，无法上传。"));
    const QString emptyText = path("empty.txt");
    writeFile(emptyText, {});
    EXPECT_EQ(codeAndMessage(mediaFailure(bridge.prepare({emptyText, "empty.txt", "text/plain"}, outDir()))),
              codeAndMessage("EMPTY_FILE", "文件是空的，无法上传。"));
}

// The digest runs on a worker: a large file hashes to what sha256sum says,
// and the event loop keeps serving timers meanwhile.
TEST_F(NativeMediaChannelTest, WorkerDigestOfALargeFileMatchesSha256sumWhileTheLoopRuns)
{
    const QString big = path("big.bin");
    {
        // The inner scope closes the file, so all its data is written out before sha256sum reads
        // it.
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The block may start uninitialised because the loop below fills every word of it. The
        // values depend on both i and k, wrapping at 32 bits, so a block that was skipped or read
        // twice would change the digest.
        QByteArray block(1 << 20, Qt::Uninitialized);
        for (int i = 0; i < 200; ++i) {
            for (qsizetype k = 0; k < block.size(); k += 4)
                *reinterpret_cast<quint32 *>(block.data() + k) = quint32(i * 2654435761u + k);
            ASSERT_EQ(f.write(block), block.size());
        }
    }
    QProcess sha256sum;
    sha256sum.start(QStringLiteral("sha256sum"), {big});
    ASSERT_TRUE(sha256sum.waitForFinished(120000));
    // sha256sum prints the digest, blanks and the file name; the part before the first blank is
    // the digest, 64 hex digits long.
    const QString expected = QString::fromLatin1(sha256sum.readAllStandardOutput()).section(' ', 0, 0);
    ASSERT_EQ(expected.size(), 64);

    int ticks = 0;
    QTimer ticker;
    // Timeouts missed while the loop is blocked are not made up one by one, so hashing on this
    // thread would leave at most about one tick. Two or more mean that the loop kept turning.
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(5);
    const FileDigest digest = runUntil(bridge.digest(big), 120000);
    ticker.stop();

    EXPECT_EQ(digest.sha256, expected);
    // 200 blocks of 1 MiB make 209715200 bytes.
    EXPECT_EQ(digest.byteSize, qint64(200) << 20);
    EXPECT_GE(ticks, 2) << "the event loop ran while the file was hashed";
}

TEST_F(NativeMediaChannelTest, DigestOfAMissingFileIsAReadError)
{
    EXPECT_EQ(codeAndMessage(mediaFailure(bridge.digest(path("missing.bin")))),
              codeAndMessage("FILE_NOT_FOUND", "无法读取这个文件（FILE_NOT_FOUND）。"));
}

TEST_F(NativeMediaChannelTest, CapabilitiesFollowTheDialogsAndTheExtensions)
{
    MediaCapabilities caps = runUntil(bridge.capabilities());
    // Comparing the whole struct also checks that nothing else is claimed.
    EXPECT_EQ(caps, (MediaCapabilities{.gallery = true, .files = true}));

    // Gallery and files follow the picker, so both vanish with it, while the extension's map is
    // merged into the answer.
    picker->isAvailable = false;
    native->addExtension({.methods = {}, .capabilities = [] { return QVariantMap{{"microphone", true}}; }});
    // A new bridge asks afresh, whatever the first one may have kept from its earlier answer.
    MediaBridge fresh;
    caps = runUntil(fresh.capabilities());
    EXPECT_EQ(caps, (MediaCapabilities{.microphone = true}));
}

TEST_F(NativeMediaChannelTest, PickersAnswerWithNamesAndTypesUpToTheLimit)
{
    const QString jpg = writeImage("a.jpg", pattern(10, 10), "jpeg");
    const QString pdf = path("报告 最终.pdf");
    writeFile(pdf, "%PDF-1.4\n");
    const QString other = path("c.txt");
    writeFile(other, "text");
    // The fake offers three files whatever it is asked for, so cutting the list down to the limit
    // is left to the channel.
    picker->chosen = {jpg, pdf, other};

    EXPECT_EQ(runUntil(bridge.pickFiles(2)),
              (QList<PickedMedia>{{jpg, "a.jpg", "image/jpeg"}, {pdf, "报告 最终.pdf", "application/pdf"}}));
    // The second value says whether several files may be chosen. It is true for the limit of 2
    // above and false for the limit of 1 below.
    EXPECT_EQ(picker->opens.last(), qMakePair(FilePicker::Filter::anyFile, true));
    EXPECT_TRUE(picker->openExtensions.last().isEmpty());
    runUntil(bridge.pickFiles(1, {QStringLiteral("md"), QStringLiteral("png")}));
    EXPECT_EQ(picker->openExtensions.last(), (QStringList{"md", "png"}));

    EXPECT_EQ(runUntil(bridge.pickImages(false, 1)).size(), 1);
    EXPECT_EQ(picker->opens.last(), qMakePair(FilePicker::Filter::images, false));

    picker->chosen.clear();
    EXPECT_TRUE(runUntil(bridge.pickFiles(5)).isEmpty()) << "a cancelled dialog picks nothing";
}

TEST_F(NativeMediaChannelTest, PickerFailures)
{
    const std::string unsupported = codeAndMessage("UNSUPPORTED", "当前设备不支持选取文件");
    // The picker is available and working at this point, so the refusal comes from the request for
    // the camera.
    EXPECT_EQ(codeAndMessage(mediaFailure(bridge.pickImages(true, 1))), unsupported) << "no camera here";
    picker->fail = true;
    EXPECT_EQ(codeAndMessage(mediaFailure(bridge.pickFiles(1))), codeAndMessage("PICKER_FAILED", "选取失败"));
    // fail stays set, yet the error changes to unsupported, because availability is checked before
    // a dialog is opened.
    picker->isAvailable = false;
    EXPECT_EQ(codeAndMessage(mediaFailure(bridge.pickFiles(1))), unsupported);
    EXPECT_EQ(codeAndMessage(mediaFailure(bridge.pickImages(false, 1))), unsupported);
    // Having no capture to recover is an ordinary empty answer, not an error, even without a
    // picker.
    EXPECT_EQ(runUntil(bridge.recoverCapture()), std::nullopt);
}

TEST_F(NativeMediaChannelTest, SaveAsWritesTheBytesWhereTheDialogPointsAndSaysWhere)
{
    // The literal has 13 characters, and the length of 14 takes in its closing zero, so the data
    // also shows that a zero byte is written like any other.
    const QByteArray bytes("\x89PNG\r\n\x1a\n card", 14);
    const QString target = path("导出/卡.png");
    QDir().mkpath(path("导出"));
    picker->savePath = target;
    // The suggested name is cut to its last component for the dialog, while the returned path is
    // the one the dialog chose.
    EXPECT_EQ(runUntil(bridge.saveFileAs(bytes, QStringLiteral("a/b.png"), QStringLiteral("image/png"))), target);
    EXPECT_EQ(picker->saves.last(), qMakePair(QStringLiteral("b.png"), QStringLiteral("image/png")));
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), bytes);

    picker->savePath.reset();
    EXPECT_EQ(runUntil(bridge.saveFileAs(bytes, QStringLiteral("b.png"), QStringLiteral("image/png"))), std::nullopt)
        << "a cancelled dialog saves nothing";
    // The folder does not exist, so the file cannot be opened for writing. The path stays set
    // below, where the earlier failures win over it.
    picker->savePath = path("no-such-folder/卡.png");
    EXPECT_EQ(mediaFailure(bridge.saveFileAs(bytes, QStringLiteral("b.png"), QStringLiteral("image/png")))->code(),
              QStringLiteral("WRITE_FAILED"));
    picker->fail = true;
    EXPECT_EQ(
        codeAndMessage(mediaFailure(bridge.saveFileAs(bytes, QStringLiteral("b.png"), QStringLiteral("image/png")))),
        codeAndMessage("PICKER_FAILED", "保存失败"));
    picker->isAvailable = false;
    EXPECT_EQ(
        codeAndMessage(mediaFailure(bridge.saveFileAs(bytes, QStringLiteral("b.png"), QStringLiteral("image/png")))),
        codeAndMessage("UNSUPPORTED", "当前设备不支持保存文件"));
}

TEST_F(NativeMediaChannelTest, ExtensionsServeTheMethodsTheCoreTableLacks)
{
    QStringList served;
    // A plain lambda that hands its state to a coroutine function, so the reference it captures is
    // used up before anything can suspend.
    const auto recorder = [&served](QString method, QVariantMap) { return recordCall(&served, std::move(method)); };
    // The extension also offers "digest", which the core table has too, to show which of the two
    // is asked first.
    native->addExtension({.methods = {{"startVoiceRecording", recorder}, {"digest", recorder}}, .capabilities = {}});
    runUntil(bridge.invoke("startVoiceRecording"));
    EXPECT_EQ(served, QStringList{"startVoiceRecording"});

    const QString f = path("x.bin");
    writeFile(f, "abc");
    // The recorder would have answered with an empty value; a size of 3 can come just from hashing
    // "abc".
    EXPECT_EQ(runUntil(bridge.digest(f)).byteSize, 3) << "the core table answers first";
    EXPECT_EQ(served.size(), 1);

    // A method that neither table knows looks to the caller like a channel without a handler.
    EXPECT_THROW(runUntil(bridge.invoke("transfer")), MissingPluginException);
    EXPECT_THROW(runUntil(bridge.invoke("noSuchMethod")), MissingPluginException);
}

TEST_F(NativeMediaChannelTest, OpeningFilesAndLinksGoesToTheDesktopOpener)
{
    const QString doc = path("说明 1.pdf");
    writeFile(doc, "%PDF");
    runUntil(bridge.open(doc, "application/pdf", "说明 1.pdf"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.last(), QUrl::fromLocalFile(doc));

    // A missing file and a relative path give the same error, so a caller cannot tell them apart.
    EXPECT_EQ(codeAndMessage(mediaFailure(bridge.open(path("gone.pdf"), "application/pdf", "gone.pdf"))),
              codeAndMessage("FILE_NOT_FOUND", "无法打开该文件"));
    EXPECT_EQ(codeAndMessage(mediaFailure(bridge.open("relative/说明 1.pdf", "application/pdf", "x"))),
              codeAndMessage("FILE_NOT_FOUND", "无法打开该文件"));

    runUntil(bridge.openUrl("https://orvane.example/help?a=1"));
    EXPECT_EQ(opened.last(), QUrl("https://orvane.example/help?a=1"));
    runUntil(bridge.openUrl("mailto:help@orvane.example"));
    EXPECT_EQ(opened.last(), QUrl("mailto:help@orvane.example"));
    // Remembered so that the check after the loop can show that no refused link reached the
    // opener.
    const qsizetype before = opened.size();
    EXPECT_EQ(codeAndMessage(mediaFailure(bridge.openUrl("tel:10086"))), codeAndMessage("BAD_URL", "不支持打开该链接"))
        << "the desktop opener is given http, https and mailto only";
    // In turn: a scheme that starts with a dash, two schemes outside the accepted ones, a web link
    // without a host, and blanks.
    for (const char *raw : {"-https://x.example", "ftp://x.example", "file:///etc/passwd", "http:///x", "   "}) {
        SCOPED_TRACE(raw);
        // Sent straight to the registry, past the bridge, so it is the channel's own check that
        // has to refuse.
        EXPECT_THROW(runUntil(channels.registry.invokeMethod("orvane/media", "openUrl", {{"url", QString(raw)}})),
                     PlatformException);
    }
    EXPECT_EQ(opened.size(), before);

    // Both requests are now valid and get as far as the opener; its refusal gives one code, with a
    // message for links and another for files.
    openerWorks = false;
    EXPECT_EQ(codeAndMessage(mediaFailure(bridge.openUrl("https://x.example"))),
              codeAndMessage("OPEN_FAILED", "无法打开链接"));
    EXPECT_EQ(codeAndMessage(mediaFailure(bridge.open(doc, "application/pdf", "x"))),
              codeAndMessage("OPEN_FAILED", "无法打开该文件"));
}

TEST_F(NativeMediaChannelTest, AppInfoNamesThisBuildAndSystem)
{
    const AppInfo info = runUntil(bridge.appInfo());
    EXPECT_EQ(info.version, ORVANE_VERSION);
    EXPECT_EQ(info.build, 0);
    EXPECT_EQ(info.platform, "linux");
    // The system's name differs between machines, so the test just asks for one to be there.
    EXPECT_FALSE(info.os.isEmpty());
}

} // namespace
