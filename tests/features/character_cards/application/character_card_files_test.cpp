// The two pickers of the card pages over the real media bridge and its
// in-process native side (a test file dialog that answers at once): which
// files the import reads and how, the size limit on both sides of reading,
// and which covers are taken as they are, re-encoded or refused.
#include "core/media/fake_picker_fixture.h"
#include "core/media/gif_fixture.h"
#include "core/media/media_bridge.h"
#include "core/media/native/native_media_channel.h"
#include "features/character_cards/application/character_card_files.h"
#include "features/character_cards/domain/character_card_codec.h"
#include "shared/widgets/toast/orvane_toast.h"
#include "support/fake_channels.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::charactercards;
using namespace orvane::test;

namespace {

// 5 × 1024 × 1024 bytes. The limit is inclusive: a file of 5,242,880 bytes is accepted and one of
// 5,242,881 is refused.
constexpr qint64 kLimit = 5'242'880;

// A failed save is reported as a test failure here, so that a test does not go on unnoticed with
// empty or partial bytes.
QByteArray encode(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

// Noise does not compress: a PNG of it is about as large as its pixels.
QImage noise(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    // The pixels differ on each run, so tests may rely on the size of the result but not on its
    // bytes. Alpha is forced to opaque, which leaves three random bytes for each pixel.
    auto *random = QRandomGenerator::global();
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = random->generate() | 0xff000000u;
    }
    return image;
}

// A valid picture without card data: the import must refuse it, while the cover picker takes it
// unchanged.
QByteArray smallPng()
{
    QImage image(6, 9, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return encode(image, "PNG");
}

// A picture that carries a card. The tests read the name and the last text, the system prompt,
// back from it.
QByteArray imageCard()
{
    return embedCharacterCardIntoPng(smallPng(), QStringLiteral("夜航员"), QStringLiteral("守夜的人"),
                                     QStringLiteral("向导"), QStringLiteral("你是夜航员。"), SharedJsonObject());
}

// A Markdown persona of exactly `size` bytes.
QByteArray markdownOf(qint64 size)
{
    // The front matter takes 21 bytes in UTF-8, as the two characters of the name need three bytes
    // each. For kLimit, 5,242,859 letters follow. The size must be at least 21, since a smaller
    // one leaves nothing to fill and the text would come out too long.
    QByteArray text("---\nname: 长文\n---\n");
    text.append(QByteArray(size - text.size(), 'a'));
    return text;
}

// Runs the pickers against a native media channel whose file dialog is the fake picker. A test
// sets what the picker returns, calls one of the helpers, then checks both the result and the
// messages collected in reports.
class CharacterCardFilesTest : public TempHomeTest {
protected:
    // The native side shares the fake picker with the fixture, so files chosen later in a test
    // reach the dialog without registering the channel again.
    CharacterCardFilesTest()
    {
        NativeMediaOptions options;
        options.picker = std::shared_ptr<FilePicker>(picker);
        native = registerNativeMediaChannel(channels.registry, options);
    }

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = QDir(home.path()).filePath(name);
        writeFile(path, bytes);
        return path;
    }
    // Without a reported size the file's own size is checked before reading. A reported 0 counts
    // as unknown and leaves the check until the bytes are there.
    std::optional<ParsedCharacterCardImport> read(const QString &path, std::optional<qint64> reportedSize = {})
    {
        return readCharacterFile(path, report, reportedSize);
    }
    // Waits for the asynchronous pick to end. A cancelled pick and a refused one both give no
    // value, so only the reports tell them apart.
    std::optional<CardCoverPick> pickCover()
    {
        return runUntil(pickCharacterCardCoverPhoto(bridge, workDir(), report), 60000);
    }
    // The host says it has no gallery, so covers come through the file dialog.
    void withoutGallery()
    {
        // The extension adds no methods and changes only the reported capability. It has to be in
        // place before the pick, which chooses its path by it.
        native->addExtension({.methods = {}, .capabilities = [] { return QVariantMap{{"gallery", false}}; }});
    }
    // Nothing creates this folder up front, so its presence after a pick shows that the
    // re-encoding path was used.
    QString workDir() const { return QDir(home.path()).filePath(QStringLiteral("attachments/.work")); }

    ScopedChannelRegistry channels;
    std::shared_ptr<FakePicker> picker = std::make_shared<FakePicker>();
    std::shared_ptr<NativeMediaChannel> native;
    std::shared_ptr<MediaBridge> bridge = std::make_shared<MediaBridge>();
    QStringList reports;
    // Keeps the messages in the order they came. It captures the fixture, so it must not be called
    // after the test has ended.
    CardReport report = [this](QString message) { reports.append(message); };
};

TEST_F(CharacterCardFilesTest, TheLimitOfFiveMegabytesHoldsWhetherTheSizeIsKnownBeforeOrAfterReading)
{
    const QString atLimit = write(QStringLiteral("at-limit.md"), markdownOf(kLimit));
    const QString over = write(QStringLiteral("over.md"), markdownOf(kLimit + 1));

    const auto accepted = read(atLimit);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->name, QStringLiteral("长文"));
    EXPECT_TRUE(reports.isEmpty());

    // Known before reading: refused without reading (an unreadable file would throw).
    ASSERT_TRUE(QFile::setPermissions(over, QFileDevice::WriteOwner));
    // The file may only be written to at this point, so the size check has to come before an
    // attempt to open it.
    EXPECT_FALSE(read(over));
    EXPECT_EQ(reports, QStringList{"文件超过 5 MB 上限"});
    // Reading is allowed again because the next case has to get as far as the bytes.
    ASSERT_TRUE(QFile::setPermissions(over, QFileDevice::ReadOwner | QFileDevice::WriteOwner));

    // Unknown to the picker: refused once the bytes are read.
    reports.clear();
    EXPECT_FALSE(read(over, 0));
    EXPECT_EQ(reports, QStringList{"文件超过 5 MB 上限"});
}

// Both refusals of the import reach the error toast, the one tone shown.
TEST_F(CharacterCardFilesTest, TheRefusalsOfTheImportAreShownAsErrorToasts)
{
    OrvaneToast::resetForTesting();
    // With the overlay attached, a toast that is raised can be read back through overlayToast.
    OrvaneToast::attachOverlay();
    const CardReport toast = errorToastReport();
    // One case is refused for its size and the other for its content, so both kinds of refusal
    // pass through the toast report.
    const struct {
        QString file;
        QByteArray bytes;
        const char *message;
    } cases[] = {{QStringLiteral("over.md"), markdownOf(kLimit + 1), "文件超过 5 MB 上限"},
                 {QStringLiteral("plain.png"), smallPng(), "未检测到有效的 PNG 角色卡数据。"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        // Removes the toast of the previous round, which could otherwise be taken for the answer
        // to this one.
        OrvaneToast::dismiss();
        EXPECT_FALSE(readCharacterFile(write(c.file, c.bytes), toast));
        const auto &shown = OrvaneToast::overlayToast();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->message, QString::fromUtf8(c.message));
        EXPECT_EQ(shown->tone, OrvaneTone::coral);
    }
    // The toast state is shared beyond this fixture, so it is put back for the tests that follow.
    OrvaneToast::detachOverlay();
    OrvaneToast::resetForTesting();
}

TEST_F(CharacterCardFilesTest, TheBytesDecideBetweenAnImageCardAndAMarkdownPersona)
{
    struct Case {
        const char *file;
        QByteArray bytes;
        std::optional<QString> name; // none: nothing imported
        QStringList reports;
    };
    // A card is found by its bytes even under the name card.md. The name still matters for bytes
    // that are not a PNG: plain text called text.png gets the PNG refusal instead of being read as
    // Markdown. An empty file imports nothing and gives no message.
    const QList<Case> cases{
        {"card.md", imageCard(), QStringLiteral("夜航员"), {}},
        {"card.png", imageCard(), QStringLiteral("夜航员"), {}},
        {"plain.png", smallPng(), std::nullopt, {"未检测到有效的 PNG 角色卡数据。"}},
        {"text.png", "# 不是图片\n", std::nullopt, {"未检测到有效的 PNG 角色卡数据。"}},
        {"persona.markdown", "---\nname: 领航员\n---\n你负责领航。\n", QStringLiteral("领航员"), {}},
        {"empty.md", QByteArray(), std::nullopt, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        reports.clear();
        const auto parsed = read(write(QString::fromLatin1(c.file), c.bytes));
        // Checks first that both sides agree on whether there is a result, as the name is compared
        // only when both have one.
        EXPECT_EQ(parsed.has_value(), c.name.has_value());
        if (parsed && c.name) {
            EXPECT_EQ(parsed->name, c.name);
        }
        EXPECT_EQ(reports, c.reports);
    }
    // The table compares only names, so the card is read once more, again under a Markdown name,
    // to check its prompt and its cover.
    const auto card = read(write(QStringLiteral("again.md"), imageCard()));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->systemPrompt, QStringLiteral("你是夜航员。"));
    ASSERT_TRUE(card->coverBytes);
    EXPECT_TRUE(isPngBytes(*card->coverBytes));
}

TEST_F(CharacterCardFilesTest, MalformedUtf8IsImportedWithReplacementCharacters)
{
    QByteArray text("---\nname: 旅人\n---\n");
    text.append("\xe4\xbd"); // a cut-off 你
    // The byte 0xff occurs in no valid UTF-8. The good text between the two faults must survive,
    // so a decoder that stopped at the first bad byte would fail.
    text.append(" 前行\xff。");
    const auto parsed = read(write(QStringLiteral("broken.txt"), text));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->name, QStringLiteral("旅人"));
    EXPECT_TRUE(parsed->systemPrompt.contains(QChar::ReplacementCharacter));
    EXPECT_TRUE(parsed->systemPrompt.contains(QStringLiteral("前行")));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(CharacterCardFilesTest, TheImportOffersFourExtensionsAndEndsSilentlyWithoutAFile)
{
    picker->chosen = {write(QStringLiteral("card.md"), imageCard())};
    const auto parsed = runUntil(pickAndParseCharacterFile(bridge, report));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->name, QStringLiteral("夜航员"));
    EXPECT_EQ(picker->opens.last(), qMakePair(FilePicker::Filter::anyFile, false));
    EXPECT_EQ(picker->openExtensions.last(), (QStringList{"md", "markdown", "txt", "png"}));

    // An empty choice stands for a closed dialog.
    picker->chosen.clear();
    EXPECT_FALSE(runUntil(pickAndParseCharacterFile(bridge, report)));
    // A content address is not a path to a local file. It ends like a cancelled pick, without a
    // message.
    EXPECT_FALSE(read(QStringLiteral("content://media/7")));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(CharacterCardFilesTest, CoversFromTheGalleryAreTakenReencodedOrRefused)
{
    const QByteArray small = smallPng();
    // 2000 × 900 pixels with three random bytes each come to 5,400,000 bytes, just above the
    // limit. The assertion below makes sure that the file really is too large.
    const QByteArray large = encode(noise(2000, 900), "PNG");
    ASSERT_GT(large.size(), kLimit);

    picker->chosen = {write(QStringLiteral("small.png"), small)};
    auto pick = pickCover();
    ASSERT_TRUE(pick);
    // A cover within the limit keeps its exact bytes and is not encoded again.
    EXPECT_EQ(pick->bytes, small);
    EXPECT_EQ(pick->contentType, "image/png");

    picker->chosen = {write(QStringLiteral("large.png"), large)};
    pick = pickCover();
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->contentType, "image/jpeg");
    EXPECT_LE(pick->bytes.size(), kLimit);
    const QImage reencoded = QImage::fromData(pick->bytes);
    // The longer side is brought down to 1600, so 2000 × 900 becomes about 1600 × 720.
    EXPECT_EQ(std::max(reencoded.width(), reencoded.height()), 1600);
    EXPECT_TRUE(QDir(workDir()).exists());

    // The host passes a GIF through as it is.
    picker->chosen = {write(QStringLiteral("moving.gif"), tinyGif(4, 4))};
    // Since the GIF arrives unchanged, the check of its leading bytes is what refuses it.
    EXPECT_FALSE(pickCover());
    EXPECT_EQ(reports, QStringList{"不支持该图片格式，请选择 PNG、JPG 或 WebP"});

    reports.clear();
    picker->chosen.clear();
    EXPECT_FALSE(pickCover());
    picker->fail = true;
    EXPECT_FALSE(pickCover());
    // A single message after two failed picks shows that the cancelled one stayed silent and only
    // the picker's error was reported.
    EXPECT_EQ(reports, QStringList{"选取失败"});
}

TEST_F(CharacterCardFilesTest, CoversFromTheFileDialogAreNeverReencoded)
{
    withoutGallery();
    // This is no picture that could be decoded. It passes because only the leading bytes are
    // looked at: RIFF, four bytes of any value, then WEBP.
    QByteArray webp("RIFF....WEBPVP8 ");
    picker->chosen = {write(QStringLiteral("cover.webp"), webp)};
    auto pick = pickCover();
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->bytes, webp);
    EXPECT_EQ(pick->contentType, "image/webp");
    EXPECT_EQ(picker->opens.last(), qMakePair(FilePicker::Filter::anyFile, false));
    EXPECT_EQ(picker->openExtensions.last(), (QStringList{"png", "jpg", "jpeg", "webp"}));

    picker->chosen = {write(QStringLiteral("large.png"), encode(noise(2000, 900), "PNG"))};
    // The same kind of picture that the gallery path shrinks is refused here for its size.
    EXPECT_FALSE(pickCover());
    // The name passes the dialog's list of extensions, but the bytes are a GIF and decide the
    // outcome.
    picker->chosen = {write(QStringLiteral("moving.jpg"), tinyGif(4, 4))};
    EXPECT_FALSE(pickCover());
    picker->chosen = {write(QStringLiteral("empty.png"), QByteArray())};
    EXPECT_FALSE(pickCover());
    // Three picks failed but only two messages came: the empty file ends without one.
    EXPECT_EQ(reports, (QStringList{"卡面图不能超过 5 MB", "不支持该图片格式，请选择 PNG、JPG 或 WebP"}));
    EXPECT_FALSE(QDir(workDir()).exists());
}

TEST(CharacterCardCoverSniffTest, LeadingBytesNameTheType)
{
    struct Case {
        QByteArray bytes;
        std::optional<QString> type;
    };
    // The accepted types are tried at the shortest length that is enough and at one byte less: 8
    // and 7 for PNG, 3 and 2 for JPEG, 12 and 11 for WebP. The WAVE row shows that RIFF alone does
    // not make a WebP.
    const QList<Case> cases{
        {QByteArray("\x89PNG\r\n\x1a\n", 8), QStringLiteral("image/png")},
        {QByteArray("\x89PNG\r\n\x1a", 7), std::nullopt},
        {QByteArray("\xff\xd8\xff", 3), QStringLiteral("image/jpeg")},
        {QByteArray("\xff\xd8", 2), std::nullopt},
        {QByteArray("RIFF\x01\x02\x03\x04WEBP", 12), QStringLiteral("image/webp")},
        {QByteArray("RIFF\x01\x02\x03\x04WEB", 11), std::nullopt},
        {QByteArray("RIFF\x01\x02\x03\x04WAVE", 12), std::nullopt},
        {QByteArray("GIF89a"), std::nullopt},
        {QByteArray(), std::nullopt},
    };
    for (const Case &c : cases) {
        // The bytes are not all printable, so a failing case is named by their hex form.
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        EXPECT_EQ(sniffSupportedCoverImageContentType(c.bytes), c.type);
    }
}

} // namespace
