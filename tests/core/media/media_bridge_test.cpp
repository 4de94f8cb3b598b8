// The bridge's side of `orvane/media`: every operation against a fake host,
// and against a host without a handler.
#include "core/crypto/sha256.h"
#include "core/media/media_bridge.h"
#include "core/platform/platform_channels.h"
#include "gif_fixture.h"
#include "media_expect_fixture.h"
#include "support/fake_channels.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

// Drives a bridge object through its media operations and checks both sides of each exchange: what
// the host was asked and what the caller got back. A test installs handlers on a fake method
// channel, runs the returned task to its end with runUntil, then reads the recorded calls through
// callsOf and lastArgs. Expected failures go through mediaFailure and codeAndMessage, so code and
// message are compared as one text. A second fixture leaves the channel unserved, which shows
// where the bridge falls back to its own work and where it reports UNSUPPORTED.
const QString kMedia = QStringLiteral("orvane/media");

// Builds the error a handler throws. Leaving out the message passes nullopt, not an empty text,
// and the tests use that to reach the bridge's own fallback wording: PICKER_FAILED without a
// message must surface as "选取失败", while DENIED keeps the host's text.
PlatformException hostError(const char *code, std::optional<QString> message = std::nullopt)
{
    return PlatformException(QString::fromLatin1(code), std::move(message));
}

class MediaBridgeTest : public TempHomeTest {
protected:
    QString file(const QString &name, const QByteArray &content)
    {
        const QString path = QDir(home.path()).filePath(name);
        writeFile(path, content);
        return path;
    }
    // Writes a real, decodable picture, needed where the bridge reads width and height from the
    // file itself. The EXPECT only records a failed write; the path is returned either way.
    QString image(const QString &name, const char *format, QSize size)
    {
        const QString path = QDir(home.path()).filePath(name);
        QImage img(size, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        EXPECT_TRUE(QImageWriter(path, format).write(img));
        return path;
    }
    // Counts over the whole life of the fixture, since nothing here resets the record. A test that
    // calls the same method repeatedly must compare with an earlier count, as
    // OnlyAllowedLinksReachTheHost does.
    int callsOf(const QString &method) const
    {
        int n = 0;
        for (const auto &call : media.calls())
            n += call.method == method;
        return n;
    }
    // Searches from the newest call backwards, so replacing a handler or calling again does not
    // disturb it. A method that was never called gives an empty map, which fails a comparison with
    // non-empty arguments instead of crashing.
    QVariantMap lastArgs(const QString &method) const
    {
        for (qsizetype i = media.calls().size() - 1; i >= 0; --i) {
            if (media.calls()[i].method == method)
                return media.calls()[i].args;
        }
        return {};
    }

    // The order of these members matters: media is built from channels.registry, so channels must
    // be declared first. Destruction runs in reverse, so the bridge goes before the channel and
    // the registry it was used with.
    ScopedChannelRegistry channels;
    FakeMethodChannel media{channels.registry, kMedia};
    MediaBridge bridge;
};

// The same bridge with nothing serving the channel.
class MediaBridgeWithoutHostTest : public TempHomeTest {
protected:
    // The registry exists but has no channel on it, so a call finds no handler. A test that wants
    // a host to appear later registers one on this registry itself.
    ScopedChannelRegistry channels;
    MediaBridge bridge;
};

// Matching is by exact, case-sensitive type: "IMAGE/PNG" is not an image here. GIF is the one
// listed type that is an image yet not re-encoded, and GifIsUploadedAsItIsWithDigestAndSize relies
// on that split.
TEST(PickedMediaTest, ImagesAndWhichOfThemAreReencoded)
{
    struct Case {
        const char *type;
        bool image;
        bool compress;
    } cases[] = {
        {"image/jpeg", true, true},  {"image/png", true, true},   {"image/webp", true, true},
        {"image/heic", true, true},  {"image/heif", true, true},  {"image/gif", true, false},
        {"image/bmp", false, false}, {"IMAGE/PNG", false, false}, {"application/pdf", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        const PickedMedia m{"/p", "n", QString::fromLatin1(c.type)};
        EXPECT_EQ(m.isImage(), c.image);
        EXPECT_EQ(m.shouldCompress(), c.compress);
    }
}

TEST_F(MediaBridgeTest, CapabilitiesTakeOnlyExactlyTrueFlagsAndAreLearntOnce)
{
    // Only a boolean true switches a capability on. The text "true" for gallery and the number 1
    // for files are near misses that a plain QVariant::toBool would accept.
    media.on("capabilities", [](const QVariantMap &) {
        return QVariantMap{
            {"camera", true}, {"gallery", "true"}, {"files", 1}, {"nativeTransfer", true}, {"microphone", false}};
    });
    const MediaCapabilities caps = runUntil(bridge.capabilities());
    // Fields not named in the initializer keep their defaults, so this also demands that gallery,
    // files and microphone came out false.
    EXPECT_EQ(caps, (MediaCapabilities{.camera = true, .nativeTransfer = true}));
    runUntil(bridge.capabilities());
    // The second request is answered from what the bridge remembers, so the host has still seen
    // one call.
    EXPECT_EQ(callsOf("capabilities"), 1);
}

TEST_F(MediaBridgeTest, CapabilitiesHostErrorPassesThroughAndIsAskedAgain)
{
    // The handler captures this by reference, so changing it later alters the host's answer
    // without registering again.
    bool fail = true;
    media.on("capabilities", [&](const QVariantMap &) -> QVariant {
        if (fail)
            throw hostError("BUSY");
        return QVariantMap{{"files", true}};
    });
    // An error from a host that does answer is not turned into "no capabilities" and is not
    // remembered. The next request asks again, which is why the count ends at 2.
    EXPECT_THROW(runUntil(bridge.capabilities()), PlatformException);
    fail = false;
    EXPECT_TRUE(runUntil(bridge.capabilities()).files);
    EXPECT_EQ(callsOf("capabilities"), 2);
}

TEST_F(MediaBridgeWithoutHostTest, CapabilitiesAreAllFalseAndRemembered)
{
    EXPECT_EQ(runUntil(bridge.capabilities()), MediaCapabilities{});
    // The host appears after the bridge has already learnt that nobody answers. That all-false
    // result is kept for the life of the bridge, so the late channel must not receive even one
    // call.
    FakeMethodChannel late(channels.registry, kMedia);
    late.on("capabilities", [](const QVariantMap &) { return QVariantMap{{"camera", true}}; });
    EXPECT_EQ(runUntil(bridge.capabilities()), MediaCapabilities{});
    EXPECT_TRUE(late.calls().isEmpty());
}

TEST_F(MediaBridgeTest, PickersSendTheirArgumentsAndReadTheHostsList)
{
    // Five entries must give three results. The text entry and the map without a path are dropped,
    // a blank name is replaced by the last part of the path ("/tmp/dir/b.heic" gives "b.heic"),
    // and a missing type becomes application/octet-stream.
    const QVariantList answer{
        QVariantMap{{"path", "/tmp/a.png"}, {"name", "相册 1.png"}, {"mimeType", "image/png"}},
        QStringLiteral("not a map"),
        QVariantMap{{"path", "/tmp/dir/b.heic"}, {"name", "   "}, {"mimeType", "image/heic"}},
        QVariantMap{{"path", "/tmp/c.bin"}},
        QVariantMap{{"name", "no path"}},
    };
    media.on("pickImages", [&](const QVariantMap &) { return answer; });
    media.on("pickFiles", [&](const QVariantMap &) { return answer; });

    const QList<PickedMedia> expected{
        {"/tmp/a.png", "相册 1.png", "image/png"},
        {"/tmp/dir/b.heic", "b.heic", "image/heic"},
        {"/tmp/c.bin", "c.bin", "application/octet-stream"},
    };
    // The limit is only passed on to the host. With a limit of 1 the fake still returns its full
    // list, and all three usable entries come back, so the bridge does not trim.
    EXPECT_EQ(runUntil(bridge.pickImages(true, 1)), expected);
    EXPECT_EQ(lastArgs("pickImages"), (QVariantMap{{"source", "camera"}, {"limit", 1}}));
    EXPECT_EQ(runUntil(bridge.pickImages(false, 9)), expected);
    EXPECT_EQ(lastArgs("pickImages"), (QVariantMap{{"source", "gallery"}, {"limit", 9}}));
    EXPECT_EQ(runUntil(bridge.pickFiles(5)), expected);
    EXPECT_EQ(lastArgs("pickFiles"), (QVariantMap{{"limit", 5}}));

    media.on("pickFiles", [](const QVariantMap &) { return QVariant(); });
    EXPECT_TRUE(runUntil(bridge.pickFiles(5)).isEmpty()) << "a missing result is an empty list";
}

TEST_F(MediaBridgeTest, PickerFailures)
{
    // The explicit return type is needed in handlers that only throw: without it the lambda would
    // return void and could not serve as a handler that yields a QVariant.
    media.on("pickImages", [](const QVariantMap &) -> QVariant { throw hostError("DENIED", "没有相册权限"); });
    media.on("pickFiles", [](const QVariantMap &) -> QVariant { throw hostError("PICKER_FAILED"); });
    EXPECT_EQ(codeAndMessage(mediaFailure(bridge.pickImages(false, 1))), codeAndMessage("DENIED", "没有相册权限"));
    EXPECT_EQ(codeAndMessage(mediaFailure(bridge.pickFiles(1))), codeAndMessage("PICKER_FAILED", "选取失败"));
}

// No handler at all is a failure with its own code, whereas a handler that returns a null result
// gives an empty list.
TEST_F(MediaBridgeWithoutHostTest, PickersAreUnsupported)
{
    const std::string unsupported = codeAndMessage("UNSUPPORTED", "当前设备不支持选取文件");
    EXPECT_EQ(codeAndMessage(mediaFailure(bridge.pickImages(true, 1))), unsupported);
    EXPECT_EQ(codeAndMessage(mediaFailure(bridge.pickFiles(3))), unsupported);
}

TEST_F(MediaBridgeTest, RecoveredCaptureOnlyWhenItsFileStillExists)
{
    // The file has to exist on disk, because the bridge checks for it before handing the capture
    // back. The answer carries no name, so the expected one is taken from the path.
    const QString kept = file("capture.jpg", "jpeg bytes");
    QVariant answer = QVariantMap{{"path", kept}, {"mimeType", "image/jpeg"}};
    media.on("recoverCapture", [&](const QVariantMap &) { return answer; });
    EXPECT_EQ(runUntil(bridge.recoverCapture()), (PickedMedia{kept, "capture.jpg", "image/jpeg"}));

    // This path was never written, so a well-formed answer still yields nothing. The handler reads
    // the variable by reference and picks up each new value.
    answer = QVariantMap{{"path", home.path() + "/gone.jpg"}};
    EXPECT_EQ(runUntil(bridge.recoverCapture()), std::nullopt);
    // A list is not the expected map and counts as nothing recovered, even though it holds the
    // path of an existing file.
    answer = QVariantList{kept};
    EXPECT_EQ(runUntil(bridge.recoverCapture()), std::nullopt);
    // Unlike the pickers, recovery swallows the host's error: the caller gets nullopt and no
    // exception.
    media.on("recoverCapture", [](const QVariantMap &) -> QVariant { throw hostError("CAMERA"); });
    EXPECT_EQ(runUntil(bridge.recoverCapture()), std::nullopt);
}

TEST_F(MediaBridgeWithoutHostTest, RecoveredCaptureIsNothing)
{
    // A missing handler ends the same way as a host error here, without the UNSUPPORTED failure
    // the pickers give.
    EXPECT_EQ(runUntil(bridge.recoverCapture()), std::nullopt);
}

TEST_F(MediaBridgeTest, ReencodedImageTakesTheHostsFilesAndAJpegName)
{
    // The numbers arrive as double, int and qint64 on purpose, and each must be read as an
    // integer: 1234.0 becomes 1234. None of these output files exists, so the values must come
    // from the answer and cannot be measured by the bridge.
    media.on("prepareImage", [](const QVariantMap &) {
        return QVariantMap{{"path", "/out/x.jpg"}, {"byteSize", 1234.0},     {"sha256", "ab12"},
                           {"width", 2560},        {"height", qint64(1920)}, {"thumbPath", "/out/x_t.jpg"},
                           {"thumbByteSize", 99},  {"thumbSha256", "cd34"}};
    });
    const QString outDir = home.path() + "/uploads/prepared";
    const PreparedUpload up =
        runUntil(bridge.prepare({"/photos/IMG_0001.HEIC", "IMG_0001.HEIC", "image/heic"}, outDir));

    // The call left out the edge and quality, so this pins the defaults: 2560 for the long edge
    // and 0.82 for quality. The whole map is compared, so an extra or missing key fails too.
    EXPECT_EQ(lastArgs("prepareImage"), (QVariantMap{{"path", "/photos/IMG_0001.HEIC"},
                                                     {"maxEdge", 2560},
                                                     {"thumbEdge", 480},
                                                     {"quality", 0.82},
                                                     {"outDir", outDir}}));
    // The handler above writes nothing, so it is the bridge that must create the nested output
    // folder.
    EXPECT_TRUE(QFileInfo(outDir).isDir());
    EXPECT_EQ(up.path, "/out/x.jpg");
    EXPECT_EQ(up.fileName, "IMG_0001.jpg");
    EXPECT_EQ(up.mimeType, "image/jpeg");
    EXPECT_EQ(up.byteSize, 1234);
    EXPECT_EQ(up.sha256, "ab12");
    EXPECT_EQ(up.width, 2560);
    EXPECT_EQ(up.height, 1920);
    EXPECT_EQ(up.thumbPath, "/out/x_t.jpg");
    EXPECT_EQ(up.thumbByteSize, 99);
    EXPECT_EQ(up.thumbSha256, "cd34");

    // Explicit values replace the default edge and quality and have to reach the host unchanged.
    runUntil(bridge.prepare({"/p/a.png", "a.png", "image/png"}, outDir, 1024, 0.6));
    EXPECT_EQ(lastArgs("prepareImage").value("maxEdge"), 1024);
    EXPECT_EQ(lastArgs("prepareImage").value("quality"), 0.6);

    // Only the last suffix is swapped for .jpg, so "a.b.webp" becomes "a.b.jpg". A leading dot
    // does not start a suffix, which makes ".heic" turn into ".heic.jpg", and an empty name
    // becomes "photo.jpg".
    struct Name {
        const char *given;
        const char *uploaded;
    } names[] = {{".heic", ".heic.jpg"},
                 {"a.b.webp", "a.b.jpg"},
                 {"noext", "noext.jpg"},
                 {"", "photo.jpg"},
                 {"照片.PNG", "照片.jpg"}};
    for (const Name &n : names) {
        SCOPED_TRACE(n.given);
        EXPECT_EQ(runUntil(bridge.prepare({"/p/x", n.given, "image/png"}, outDir)).fileName, n.uploaded);
    }
}

TEST_F(MediaBridgeTest, GifIsUploadedAsItIsWithDigestAndSize)
{
    // A real GIF header is needed because the width and height below are read from the file, not
    // from the host.
    const QString gif = file("anim.gif", tinyGif(64, 48));
    // This handler is a trap: if the bridge offered the GIF for re-encoding, the wrong path would
    // show up in the result.
    media.on("prepareImage", [](const QVariantMap &) -> QVariant { return QVariantMap{{"path", "/wrong.jpg"}}; });
    const PreparedUpload up = runUntil(bridge.prepare({gif, "anim.gif", "image/gif"}, home.path() + "/out"));
    EXPECT_EQ(callsOf("prepareImage"), 0);
    // No digest handler is installed, yet the fake still records the request. The bridge asks the
    // host first and then computes the value itself, so the digest below matches the file.
    EXPECT_EQ(callsOf("digest"), 1) << "the host is asked for the digest first";
    EXPECT_EQ(up.path, gif);
    EXPECT_EQ(up.fileName, "anim.gif");
    EXPECT_EQ(up.mimeType, "image/gif");
    EXPECT_EQ(up.sha256, Sha256::hex(readFile(gif)));
    EXPECT_EQ(up.byteSize, readFile(gif).size());
    EXPECT_EQ(up.width, 64);
    EXPECT_EQ(up.height, 48);
    // Without re-encoding no thumbnail is made, so the field stays unset.
    EXPECT_EQ(up.thumbPath, std::nullopt);
}

TEST_F(MediaBridgeTest, ImageTheHostCannotReencodeIsUploadedAsItIs)
{
    // The host's DECODE_FAILED is not passed to the caller. The original file is sent with its own
    // name and type, so the name must not gain a .jpg suffix here.
    const QString png = image("shot.png", "png", QSize(30, 20));
    media.on("prepareImage", [](const QVariantMap &) -> QVariant { throw hostError("DECODE_FAILED"); });
    const PreparedUpload up = runUntil(bridge.prepare({png, "shot.png", "image/png"}, home.path() + "/out"));
    EXPECT_EQ(up.path, png);
    EXPECT_EQ(up.fileName, "shot.png");
    EXPECT_EQ(up.mimeType, "image/png");
    EXPECT_EQ(up.sha256, Sha256::hex(readFile(png)));
    EXPECT_EQ(up.width, 30);
    EXPECT_EQ(up.height, 20);

    // A type that is not an image skips re-encoding and measuring. The byte size is simply the
    // five bytes of "hello".
    const QString text = file("notes.txt", "hello");
    const PreparedUpload plain = runUntil(bridge.prepare({text, "notes.txt", "text/plain"}, home.path() + "/out"));
    EXPECT_EQ(plain.width, std::nullopt) << "only images get dimensions";
    EXPECT_EQ(plain.byteSize, 5);
}

TEST_F(MediaBridgeTest, EmptyFilesCannotBeUploaded)
{
    // The blank PNG is a type that would be re-encoded, the blank text file is not. Both must end
    // with EMPTY_FILE, so the host's decoding error must not hide the real reason.
    media.on("prepareImage", [](const QVariantMap &) -> QVariant { throw hostError("DECODE_FAILED"); });
    const std::string empty = codeAndMessage("EMPTY_FILE", "文件是空的，无法上传。");
    const QString blank = file("empty.txt", {});
    EXPECT_EQ(codeAndMessage(mediaFailure(bridge.prepare({blank, "empty.txt", "text/plain"}, home.path()))), empty);
    const QString blankImage = file("empty.png", {});
    EXPECT_EQ(codeAndMessage(mediaFailure(bridge.prepare({blankImage, "empty.png", "image/png"}, home.path()))), empty);
}

TEST_F(MediaBridgeTest, DigestFromTheHostOrComputedHere)
{
    const QString path = file("data.bin", "abc");
    // Written out as a literal instead of calling Sha256::hex, so the fallback case checks the
    // hashing itself and not just its agreement with itself.
    const QString abc = QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // The host's digest is taken word for word; "HOSTDIGEST" is plainly not a hash and still comes
    // back, so nothing is recomputed when the host answers.
    media.on("digest", [](const QVariantMap &) { return QVariantMap{{"sha256", "HOSTDIGEST"}, {"byteSize", 3.0}}; });
    EXPECT_EQ(runUntil(bridge.digest(path)), (FileDigest{"HOSTDIGEST", 3}));
    EXPECT_EQ(lastArgs("digest"), (QVariantMap{{"path", path}}));

    media.on("digest", [](const QVariantMap &) { return QVariant(); });
    EXPECT_EQ(runUntil(bridge.digest(path)), (FileDigest{abc, 3})) << "a missing result is computed here";

    // A host error is different from a null result: the bridge does not compute a digest of its
    // own but fails with the host's code. The brackets hold the host's message, or the code when
    // there is none, as the EIO case shows.
    media.on("digest", [](const QVariantMap &) -> QVariant { throw hostError("EACCES", "权限不足"); });
    EXPECT_EQ(codeAndMessage(mediaFailure(bridge.digest(path))),
              codeAndMessage("EACCES", "无法读取这个文件（权限不足）。"));
    media.on("digest", [](const QVariantMap &) -> QVariant { throw hostError("EIO"); });
    EXPECT_EQ(codeAndMessage(mediaFailure(bridge.digest(path))), codeAndMessage("EIO", "无法读取这个文件（EIO）。"));
}

TEST_F(MediaBridgeWithoutHostTest, DigestIsComputedHere)
{
    const QString path = QDir(home.path()).filePath("d.bin");
    // With no handler the bridge reads and hashes the file, and the size it reports must be the
    // number of bytes on disk.
    writeFile(path, QByteArray(100000, 'x'));
    EXPECT_EQ(runUntil(bridge.digest(path)), (FileDigest{Sha256::hex(QByteArray(100000, 'x')), 100000}));
}

TEST_F(MediaBridgeTest, NativeUploadIsJudgedByTheTransferResult)
{
    // This flag sends uploads through the host's transfer method. Without it the bridge does the
    // HTTP work itself, as the transfer tests exercise.
    media.on("capabilities", [](const QVariantMap &) { return QVariantMap{{"nativeTransfer", true}}; });
    QVariant answer;
    media.on("transfer", [&](const QVariantMap &) { return answer; });

    // Two results must agree for success: the status "ok" says the exchange took place, and the
    // HTTP status must be acceptable as well. 204 passes.
    answer = QVariantMap{{"status", "ok"}, {"httpStatus", 204}};
    runUntil(
        bridge.upload(QUrl("https://storage.example/o?sig=1"), "/f.bin", HttpHeaders{{"Content-Type", "image/jpeg"}}));
    EXPECT_EQ(lastArgs("transfer"), (QVariantMap{{"method", "PUT"},
                                                 {"url", "https://storage.example/o?sig=1"},
                                                 {"headers", QVariantMap{{"Content-Type", "image/jpeg"}}},
                                                 {"path", "/f.bin"}}));
    // An "ok" transfer with a bad HTTP status is still a failure, and a missing HTTP status counts
    // as 0. An "error" keeps the host's code and message when given; without them, or with no
    // result at all, it is reported as an unreachable network.
    struct Case {
        QVariant answer;
        const char *code;
        const char *message;
    } cases[] = {
        {QVariantMap{{"status", "ok"}, {"httpStatus", 403}}, "HTTP_403", "上传失败（HTTP 403）"},
        {QVariantMap{{"status", "ok"}}, "HTTP_0", "上传失败（HTTP 0）"},
        {QVariantMap{{"status", "error"}, {"code", "NETWORK_TIMEOUT"}, {"message", "上传超时"}}, "NETWORK_TIMEOUT",
         "上传超时"},
        {QVariantMap{{"status", "error"}}, "NETWORK_UNREACHABLE", "网络不可用，上传失败"},
        {QVariant(), "NETWORK_UNREACHABLE", "网络不可用，上传失败"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(codeAndMessage(c.code, c.message));
        answer = c.answer;
        EXPECT_EQ(codeAndMessage(mediaFailure(bridge.upload(QUrl("https://s/o"), "/f.bin"))),
                  codeAndMessage(c.code, c.message));
    }
}

TEST_F(MediaBridgeTest, NativeDownloadGoesThroughAPartFile)
{
    media.on("capabilities", [](const QVariantMap &) { return QVariantMap{{"nativeTransfer", true}}; });
    int status = 200;
    // Plays the host by writing to the path it was handed, whatever the status. That lets the
    // second half check that a body delivered with status 500 is thrown away.
    media.on("transfer", [&](const QVariantMap &args) {
        writeFile(args.value("path").toString(), "downloaded");
        return QVariantMap{{"status", "ok"}, {"httpStatus", status}};
    });
    const QString dest = home.path() + "/cache/u_1/file.pdf";
    runUntil(bridge.download(QUrl("https://s/file.pdf?sig=2"), dest));
    EXPECT_EQ(readFile(dest), "downloaded");
    const QVariantMap args = lastArgs("transfer");
    EXPECT_EQ(args.value("method"), "GET");
    EXPECT_EQ(args.value("url"), "https://s/file.pdf?sig=2");
    EXPECT_EQ(args.value("headers"), QVariantMap());
    // The host must write to a temporary neighbour of the target, never to the target itself, so a
    // broken transfer cannot damage an existing file.
    EXPECT_TRUE(args.value("path").toString().startsWith(dest + ".part-"));
    // The transfer id travels as text but has to parse as a whole number; its value is left open.
    bool numeric = false;
    args.value("id").toString().toLongLong(&numeric);
    EXPECT_TRUE(numeric);
    EXPECT_FALSE(QFile::exists(args.value("path").toString()));

    // The target now holds older content that the failed download must leave alone, even though
    // the host has written a complete part file.
    writeFile(dest, "kept");
    status = 500;
    EXPECT_EQ(codeAndMessage(mediaFailure(bridge.download(QUrl("https://s/file.pdf"), dest))),
              codeAndMessage("HTTP_500", "下载失败（HTTP 500）"));
    EXPECT_EQ(readFile(dest), "kept");
    EXPECT_FALSE(QFile::exists(lastArgs("transfer").value("path").toString())) << "the part file is removed";
}

TEST_F(MediaBridgeTest, OpeningAFile)
{
    // A null result counts as success for opening, so the task merely has to finish.
    media.on("open", [](const QVariantMap &) { return QVariant(); });
    runUntil(bridge.open("/d/报告.pdf", "application/pdf", "报告.pdf"));
    EXPECT_EQ(lastArgs("open"),
              (QVariantMap{{"path", "/d/报告.pdf"}, {"mimeType", "application/pdf"}, {"fileName", "报告.pdf"}}));
    media.on("open", [](const QVariantMap &) -> QVariant { throw hostError("NO_APP", "没有可以打开它的应用"); });
    EXPECT_EQ(codeAndMessage(mediaFailure(bridge.open("/d/a", "x/y", "a"))),
              codeAndMessage("NO_APP", "没有可以打开它的应用"));
    // Without a message from the host the bridge supplies its own, but the host's code is kept.
    media.on("open", [](const QVariantMap &) -> QVariant { throw hostError("FILE_NOT_FOUND"); });
    EXPECT_EQ(codeAndMessage(mediaFailure(bridge.open("/d/a", "x/y", "a"))),
              codeAndMessage("FILE_NOT_FOUND", "无法打开该文件"));
}

TEST_F(MediaBridgeWithoutHostTest, OpeningAFileIsUnsupported)
{
    EXPECT_EQ(codeAndMessage(mediaFailure(bridge.open("/d/a.pdf", "application/pdf", "a.pdf"))),
              codeAndMessage("UNSUPPORTED", "当前设备无法打开该文件"));
}

TEST_F(MediaBridgeTest, AnImageGoesToTheAlbumWithTheHostsOwnFailures)
{
    media.on("saveImageToAlbum", [](const QVariantMap &) { return QVariant(); });
    runUntil(bridge.saveImageToAlbum("/d/ticket.png"));
    EXPECT_EQ(lastArgs("saveImageToAlbum"), (QVariantMap{{"path", "/d/ticket.png"}}));
    // The refusal text is unusual wording so that it cannot be mistaken for the bridge's fallback,
    // which the SAVE_FAILED case then expects.
    media.on("saveImageToAlbum",
             [](const QVariantMap &) -> QVariant { throw hostError("ALBUM_DENIED", "相册不让存"); });
    EXPECT_EQ(codeAndMessage(mediaFailure(bridge.saveImageToAlbum("/d/ticket.png"))),
              codeAndMessage("ALBUM_DENIED", "相册不让存"));
    media.on("saveImageToAlbum", [](const QVariantMap &) -> QVariant { throw hostError("SAVE_FAILED"); });
    EXPECT_EQ(codeAndMessage(mediaFailure(bridge.saveImageToAlbum("/d/ticket.png"))),
              codeAndMessage("SAVE_FAILED", "图片没有存进相册"));
}

TEST_F(MediaBridgeWithoutHostTest, SavingToTheAlbumIsUnsupported)
{
    EXPECT_EQ(codeAndMessage(mediaFailure(bridge.saveImageToAlbum("/d/ticket.png"))),
              codeAndMessage("UNSUPPORTED", "这台设备暂时不支持存入相册"));
}

TEST_F(MediaBridgeTest, OnlyAllowedLinksReachTheHost)
{
    media.on("openUrl", [](const QVariantMap &) { return QVariant(); });
    // Accepted links arrive normalised: outer blanks are trimmed, scheme and host become lower
    // case, a non-ASCII host turns into its ASCII form and the path is percent-encoded. Refused
    // are other schemes, links without a scheme, web links without a host (such as the one with
    // three slashes), a leading dash and a blank inside the host.
    struct Case {
        const char *text;
        const char *sent; // nullptr: refused with BAD_URL
    } cases[] = {
        {"https://example.com/a?b=1#c", "https://example.com/a?b=1#c"},
        {"  http://example.com/x  ", "http://example.com/x"},
        {"HTTPS://Example.com", "https://example.com"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
        {"tel:+8613800000000", "tel:+8613800000000"},
        {"https://例子.cn/路径", "https://xn--fsqu00a.cn/%E8%B7%AF%E5%BE%84"},
        {"-https://example.com", nullptr},
        {"--help", nullptr},
        {"http:///only/path", nullptr},
        {"https:example.com", nullptr},
        {"ftp://example.com/file", nullptr},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"example.com", nullptr},
        {"", nullptr},
        {"   ", nullptr},
        {"https://exa mple.com", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Calls pile up across the cases, so a refusal is proved by an unchanged count rather than
        // by zero.
        const int before = callsOf("openUrl");
        if (c.sent) {
            runUntil(bridge.openUrl(QString::fromUtf8(c.text)));
            EXPECT_EQ(lastArgs("openUrl"), (QVariantMap{{"url", QString::fromUtf8(c.sent)}}));
        } else {
            EXPECT_EQ(codeAndMessage(mediaFailure(bridge.openUrl(QString::fromUtf8(c.text)))),
                      codeAndMessage("BAD_URL", "不支持打开该链接"));
            EXPECT_EQ(callsOf("openUrl"), before);
        }
    }
    media.on("openUrl", [](const QVariantMap &) -> QVariant { throw hostError("OPEN_FAILED"); });
    EXPECT_EQ(codeAndMessage(mediaFailure(bridge.openUrl("https://example.com"))),
              codeAndMessage("OPEN_FAILED", "无法打开链接"));
}

// Without a link opener on the host, http, https and mailto links go to the
// system command with the link as its only argument; tel links cannot open.
TEST_F(MediaBridgeWithoutHostTest, LinksOpenThroughTheSystemCommand)
{
    const QString opener = QDir(home.path()).filePath("opener.sh");
    const QString record = opener + ".args";
    // The script records how many arguments it got and then each one on its own line. It writes to
    // a temporary name and renames it, so the waiting test cannot read a half-written record. The
    // record sits next to the script because its name is built from $0.
    writeFile(opener, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.args.tmp\" && mv \"$0.args.tmp\" \"$0.args\"\n");
    // The owner's execute permission is required, since the bridge starts this file as a command.
    QFile::setPermissions(opener, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    MediaBridgeOptions options;
    options.systemOpenCommand = opener;
    MediaBridge opening(options);

    // The first link is full of characters a shell would act on, such as a semicolon, an ampersand
    // and a command substitution. If a shell were involved, it would be split or altered instead
    // of arriving whole.
    for (const char *link : {"https://example.com/a?q=1;rm%20-rf%20/&x=$(id)", "mailto:a@example.com?subject=你好"}) {
        SCOPED_TRACE(link);
        QFile::remove(record);
        runUntil(opening.openUrl(QString::fromUtf8(link)));
        // The task may finish before the started command has written anything, so the record has
        // to be waited for.
        ASSERT_TRUE(waitUntil([&] { return QFile::exists(record); }));
        const QStringList lines = QString::fromUtf8(readFile(record)).split('\n', Qt::SkipEmptyParts);
        // One line for the count and one for the link; more lines would mean the link was split.
        ASSERT_EQ(lines.size(), 2) << "one argument";
        EXPECT_EQ(lines[0], "1");
        EXPECT_EQ(lines[1], QUrl(QString::fromUtf8(link)).toString(QUrl::FullyEncoded));
    }
    // Clears the last link's record, so that a record found at the end can only come from the tel
    // link.
    QFile::remove(record);
    EXPECT_EQ(codeAndMessage(mediaFailure(opening.openUrl("tel:10086"))),
              codeAndMessage("BAD_URL", "不支持打开该链接"));
    // That nothing happens cannot be waited for, so the command gets 200 ms in which it could have
    // run before its absence is checked.
    runFor(200);
    EXPECT_FALSE(QFile::exists(record));
}

TEST_F(MediaBridgeTest, AppInfoFromTheHostWithDefaults)
{
    QVariant answer = QVariantMap{{"version", "2.4.0"},
                                  {"build", 311.0},
                                  {"platform", "linux"},
                                  {"device", "ThinkPad"},
                                  {"os", "Debian GNU/Linux 12"}};
    media.on("appInfo", [&](const QVariantMap &) { return answer; });
    AppInfo info = runUntil(bridge.appInfo());
    EXPECT_EQ(info.version, "2.4.0");
    EXPECT_EQ(info.build, 311);
    EXPECT_EQ(info.platform, "linux");
    EXPECT_EQ(info.device, "ThinkPad");
    EXPECT_EQ(info.os, "Debian GNU/Linux 12");
    EXPECT_EQ(info.label(), "2.4.0（311）");

    // A build given as text is not read as a number, so "7" becomes 0. With no version the label
    // is the unknown-version text, whatever the build.
    answer = QVariantMap{{"build", "7"}};
    info = runUntil(bridge.appInfo());
    EXPECT_EQ(info.version, "");
    EXPECT_EQ(info.build, 0);
    EXPECT_EQ(info.platform, "macos");
    EXPECT_FALSE(info.os.isEmpty()) << "the system's own version text";
    EXPECT_EQ(info.label(), "未知版本");
    // Unlike capabilities, app info is not remembered, which is also why the changed answer above
    // took effect.
    EXPECT_EQ(callsOf("appInfo"), 2) << "asked on every call";

    // A host error is not passed on; the caller gets the same defaults as with an empty answer.
    media.on("appInfo", [](const QVariantMap &) -> QVariant { throw hostError("X"); });
    EXPECT_EQ(runUntil(bridge.appInfo()).label(), "未知版本");
}

TEST_F(MediaBridgeWithoutHostTest, AppInfoDefaults)
{
    const AppInfo info = runUntil(bridge.appInfo());
    EXPECT_EQ(info.version, "");
    EXPECT_EQ(info.platform, "macos");
    EXPECT_EQ(info.label(), "未知版本");
}

} // namespace
