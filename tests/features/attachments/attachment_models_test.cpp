// The attachment records task, blueprint and schedule records carry, and the
// lenient reading rules shared by the feature records.
#include "features/attachments/api/attachment_models.h"
#include "features/attachments/api/json_rules.h"
#include "features/feature_fixture.h"
#include "support/scoped_time_zone.h"

using namespace orvane;
using namespace orvane::test;

namespace {

// Feeds JSON text to the attachment record readers and checks which irregular values are tolerated
// and which are format errors. Lists of ids and index entries skip what they can't use, while a
// required or badly typed field fails with a message that names its path. The metadata text below
// is the shared sample: it is read on its own, duplicated under one id, and embedded in a shared
// file row. The remaining tests build cached items by hand and check sizes, categories and labels.
const char *kMeta =
    R"({"id":"a1","fileName":"x.png","mimeType":"image/png","mediaKind":"image","byteSize":10.0,)"
    R"("sha256":"ab","width":null,"hasThumbnail":"true","uploadedBy":"u1","createdAt":"2026-03-01T08:00:00.123456Z"})";

// The sample is irregular on purpose: a lower-case media kind, a size written as 10.0, a null
// width and a flag given as a string.
TEST(AttachmentModels, MetaReadsAndWritesBack)
{
    const JsonDocument doc = JsonDocument::parse(std::string_view(kMeta));
    const AttachmentMeta meta = AttachmentMeta::fromJson(jsonMap(doc.root(), "a"));
    EXPECT_EQ(meta.mediaKind, AttachmentMediaKind::file); // only "IMAGE" exactly
    EXPECT_EQ(meta.byteSize, 10);
    // The string "true" is not a boolean and reads as false.
    EXPECT_FALSE(meta.hasThumbnail);
    const std::string written = boost::json::serialize(meta.toJson());
    const JsonDocument again = JsonDocument::parse(std::string_view(written));
    // Reading the written text must give an equal record, so toJson may not lose or change a field
    // that takes part in the comparison.
    EXPECT_EQ(AttachmentMeta::fromJson(jsonMap(again.root(), "a")), meta);
    // 1e20 is past the 64-bit limit of about 9.2e18, so it is a format error that names the field
    // and not a wrapped number.
    EXPECT_TRUE(readFailure(R"({"id":"a1","fileName":"x","mimeType":"m","byteSize":1e20})", &AttachmentMeta::fromJson)
                    .contains("attachment.byteSize"));
    EXPECT_TRUE(
        readFailure(R"({"id":"p","fileName":"x","purgedAt":"2026-03-01T08:00:00Z"})", &PurgedAttachmentInfo::fromJson)
            .contains("purgedAttachment.sha256"));
}

TEST(AttachmentModels, IdListsAndIndexes)
{
    const JsonDocument ids = JsonDocument::parse(std::string_view(R"(["a",1,null,"b"])"));
    // The number and the null are skipped, and the remaining ids keep their order.
    EXPECT_EQ(parseIdList(ids.root()), (QStringList{"a", "b"}));
    const JsonDocument notList = JsonDocument::parse(std::string_view(R"("a")"));
    EXPECT_TRUE(parseIdList(notList.root()).isEmpty());
    EXPECT_TRUE(parseIdList(JsonValue()).isEmpty());

    std::string later = kMeta;
    // Same id, different file name, so the two copies compete for one key in the map.
    later.replace(later.find("x.png"), 5, "y.png");
    const std::string two = std::string("[7,") + kMeta + "," + later + "]";
    const JsonDocument index = JsonDocument::parse(std::string_view(two));
    const auto map = parseAttachmentIndex(index.root());
    // The leading 7 is skipped and the two copies share a key, which leaves one entry.
    ASSERT_EQ(map.size(), 1);
    EXPECT_EQ(map.value("a1").fileName, QStringLiteral("y.png")); // the later duplicate wins
    EXPECT_TRUE(parseAttachmentIndex(notList.root()).isEmpty());
    const JsonDocument purged = JsonDocument::parse(
        std::string_view(R"([{"id":"p","fileName":"x","sha256":"s","purgedAt":"2026-03-01T08:00:00Z"}])"));
    EXPECT_EQ(parsePurgedAttachmentIndex(purged.root()).value("p").fileName, QStringLiteral("x"));
}

TEST(JsonRules, IntegersNeverConvertOutOfRange)
{
    struct Case {
        const char *json;
        std::optional<qint64> loose;
        std::optional<qint64> truncated; // none with `fails`: a format error
        bool fails;
    };
    // The loose reading accepts only whole numbers in range, so 3.0 gives 3 and 2.7 gives none.
    // The truncating one cuts toward zero, -2.7 to -2. 18446744073709551615 fits an unsigned
    // 64-bit number but not a signed one, so it must fail.
    const std::vector<Case> cases = {
        {"2", 2, 2, false},
        {"2.7", std::nullopt, 2, false},
        {"-2.7", std::nullopt, -2, false},
        {"3.0", 3, 3, false},
        {"1e300", std::nullopt, std::nullopt, true},
        {"-1e19", std::nullopt, std::nullopt, true},
        {"9223372036854775807", 9223372036854775807LL, 9223372036854775807LL, false},
        {"18446744073709551615", std::nullopt, std::nullopt, true},
        {"\"5\"", std::nullopt, std::nullopt, true},
        {"null", std::nullopt, std::nullopt, false},
    };
    for (const Case &c : cases) {
        const JsonDocument doc = JsonDocument::parse(std::string_view(c.json));
        EXPECT_EQ(looseInt(doc.root()), c.loose) << c.json;
        // Out-of-range numbers and strings throw, while null counts as absent and returns none.
        if (c.fails) {
            EXPECT_THROW(truncatedIntOrNull(doc.root(), "x.count"), JsonFormatException) << c.json;
        } else {
            EXPECT_EQ(truncatedIntOrNull(doc.root(), "x.count"), c.truncated) << c.json;
        }
    }
}

TEST(AttachmentModels, ByteSizes)
{
    // The unit is chosen from the bytes before rounding, so 1048575 stays "1024 KB". In KB, one
    // decimal is shown below 10: 10239 / 1024 is 9.999 and gives "10.0 KB", while 10240 gives "10
    // KB". MB keeps its decimal even at 5120.0.
    const std::pair<qint64, const char *> cases[] = {
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1.0 KB"},
        {1536, "1.5 KB"},
        {10239, "10.0 KB"},
        {10240, "10 KB"},
        {1048575, "1024 KB"},
        {1048576, "1.0 MB"},
        {1258291, "1.2 MB"},
        {1153434, "1.1 MB"},
        {5368709120LL, "5120.0 MB"},
        {1280, "1.3 KB"}, // 1.25 exactly: a tie rounds up
        {10752, "11 KB"}, // 10.5 exactly
    };
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(formatByteSize(bytes), QString::fromUtf8(text)) << bytes;
}

TEST(AttachmentModels, CachedFileCategoriesAndLabels)
{
    struct Case {
        const char *rel;
        std::optional<QString> fileName, mimeType, mediaKind;
        CachedAttachmentCategory category;
        const char *displayName;
    };
    using C = CachedAttachmentCategory;
    const std::optional<QString> none;
    // The rows fix the precedence. A thumbnail stays one whatever its type says; MIME type and
    // media kind match in any letter case; a file name can give the category by its extension, as
    // clip.MOV does. A blank name is replaced by the category's label, but a real name keeps its
    // outer spaces.
    const Case cases[] = {
        {"a.thumb", QStringLiteral("x.pdf"), QStringLiteral("application/pdf"), QStringLiteral("FILE"), C::thumbnail,
         "x.pdf"},
        {"a.thumb", none, none, none, C::thumbnail, "缩略图"},
        {"a", none, none, none, C::other, "未命名其他"},
        {"a", QStringLiteral("  "), none, none, C::other, "未命名其他"},
        {"a", none, QStringLiteral("IMAGE/PNG"), none, C::image, "未命名图片"},
        {"a", none, none, QStringLiteral("image"), C::image, "未命名图片"},
        {"a", none, QStringLiteral("audio/mp4"), none, C::voice, "未命名语音"},
        {"a", none, none, QStringLiteral("VOICE"), C::voice, "未命名语音"},
        {"a", none, QStringLiteral("video/webm"), none, C::video, "未命名视频"},
        {"a", QStringLiteral("clip.MOV"), none, none, C::video, "clip.MOV"},
        {"a", QStringLiteral("notes.txt"), none, none, C::other, "notes.txt"},
        {"a", QStringLiteral("notes.txt"), none, QStringLiteral("FILE"), C::file, "notes.txt"},
        {"a", none, QStringLiteral("application/pdf"), none, C::file, "未命名文件"},
        {"a", QStringLiteral(" 带空格 "), none, QStringLiteral("FILE"), C::file, " 带空格 "},
    };
    for (const Case &c : cases) {
        CachedAttachment item;
        item.relativeName = QString::fromLatin1(c.rel);
        // These items don't come from a listing, so the flag has to be set here from the name.
        item.isThumbnail = item.relativeName.endsWith(QLatin1String(".thumb"));
        item.fileName = c.fileName;
        item.mimeType = c.mimeType;
        item.mediaKind = c.mediaKind;
        EXPECT_EQ(item.category(), c.category) << c.displayName;
        EXPECT_EQ(item.displayName(), QString::fromUtf8(c.displayName));
    }

    // The day in the description is a local one, so the zone is fixed: 17:30 UTC is 01:30 the next
    // day at UTC+8.
    const ScopedTimeZone zone("Asia/Shanghai");
    CachedAttachment image;
    image.relativeName = QStringLiteral("d");
    image.mediaKind = QStringLiteral("IMAGE");
    image.byteSize = 1258291;
    // Without a saved time, the date part and its separator are left out.
    EXPECT_EQ(image.typeDescription(), QStringLiteral("图片 · 1.2 MB"));
    image.savedAt = parseIso8601(std::string_view("2026-03-06T17:30:00Z")); // 7 March in Shanghai
    EXPECT_EQ(image.typeDescription(), QStringLiteral("图片 · 1.2 MB · 3月7日"));
}

TEST(AttachmentModels, TranscriptsAndSharedFiles)
{
    // The document is destroyed when the lambda returns, so the result must hold its own copies of
    // the texts.
    const auto transcript = [](const char *json) {
        const JsonDocument doc = JsonDocument::parse(std::string_view(json));
        return AttachmentTranscriptResult::fromJson(jsonMap(doc.root(), "t"));
    };
    EXPECT_EQ(transcript("{}").status, QStringLiteral("unconfigured"));
    EXPECT_FALSE(transcript("{}").isReady());
    // The status alone is not enough: a transcript of blanks is not ready.
    EXPECT_FALSE(transcript(R"({"status":"ready","transcript":"   "})").isReady());
    EXPECT_TRUE(transcript(R"({"status":"ready","transcript":"你好","cached":true,"attachmentId":null})").isReady());
    // A missing status has a default, but one of the wrong type is an error.
    EXPECT_TRUE(readFailure(R"({"status":3})", &AttachmentTranscriptResult::fromJson).contains("transcript.status"));

    // The outer object is left open on purpose; each use below adds its own ending, with or
    // without a source field.
    const std::string row =
        std::string(R"({"id":"f1","orvaneId":"o1","description":null,"createdAt":"2026-03-01T08:00:00Z",)") +
        R"("uploader":{"id":"u1","displayName":"岚主","accountType":null},"canDelete":true,)" +
        R"("expiresAt":"2026-04-01T08:00:00Z","attachment":)" + kMeta;
    struct Source {
        const char *wire;
        OrvaneSharedFileSource source;
    } sources[] = {{"\"BOT_DIRECT\"", OrvaneSharedFileSource::botDirect},
                   {"\"BOT_SANDBOX\"", OrvaneSharedFileSource::botSandbox},
                   {"\"CHAT\"", OrvaneSharedFileSource::chat},
                   {"\"bot_direct\"", OrvaneSharedFileSource::manual},
                   {"null", OrvaneSharedFileSource::manual},
                   {"7", OrvaneSharedFileSource::manual}};
    // The source must match exactly: lower case, null and a number all fall back to manual without
    // failing the row.
    for (const Source &c : sources) {
        const std::string json = row + R"(,"source":)" + c.wire + "}";
        // The callback sees the record only if reading succeeds, so the empty failure text must be
        // checked too, or a failed read would skip these expectations.
        EXPECT_TRUE(readFailure(json, &OrvaneSharedFile::fromJson, [&](const OrvaneSharedFile &f) {
                        EXPECT_EQ(f.source, c.source) << c.wire;
                        EXPECT_EQ(f.description, QString());
                        EXPECT_EQ(f.uploaderName, QStringLiteral("岚主"));
                        EXPECT_FALSE(f.uploaderAvatarPreset);
                    }).isEmpty());
    }
    EXPECT_EQ(orvaneSharedFileSourceLabel(OrvaneSharedFileSource::botSandbox), QStringLiteral("云沙箱产出"));
    EXPECT_TRUE(isBotOutput(OrvaneSharedFileSource::botDirect));
    EXPECT_FALSE(isBotOutput(OrvaneSharedFileSource::chat));

    std::string noExpiry = row + "}";
    // The 34 characters are the whole expiresAt pair, 11 for the quoted key, 1 for the colon and
    // 22 for the quoted time; the commas around it stay, so the text is still valid JSON.
    noExpiry.replace(noExpiry.find(R"("expiresAt")"), 34, R"("other":1)");
    EXPECT_TRUE(readFailure(noExpiry, &OrvaneSharedFile::fromJson).contains("sharedFile.expiresAt"));

    // Unlike the attachment index, a page does not skip a bad element: the 5 fails the whole page,
    // and the message gives its position.
    const std::string page = R"({"items":[)" + row + R"(},5],"hasMore":true,"nextBefore":null})";
    EXPECT_TRUE(readFailure(page, &OrvaneSharedFilePage::fromJson).contains("files.items[1]"));
    const std::string good = R"({"items":[)" + row + R"(}],"hasMore":false,"nextBefore":"c2"})";
    EXPECT_TRUE(readFailure(good, &OrvaneSharedFilePage::fromJson, [](const OrvaneSharedFilePage &p) {
                    EXPECT_EQ(p.items.size(), 1);
                    // The cursor is read as sent, even when hasMore is false.
                    EXPECT_EQ(p.nextBefore, QStringLiteral("c2"));
                }).isEmpty());
}

} // namespace
