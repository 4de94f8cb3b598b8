// The attachment records task, blueprint and schedule records carry, and the
// lenient reading rules shared by the feature records.
#include "features/attachments/domain/attachment_models.h"
#include "features/attachments/domain/json_rules.h"
#include "features/feature_fixture.h"

using namespace orvane;
using namespace orvane::test;

namespace {

const char *kMeta =
    R"({"id":"a1","fileName":"x.png","mimeType":"image/png","mediaKind":"image","byteSize":10.0,)"
    R"("sha256":"ab","width":null,"hasThumbnail":"true","uploadedBy":"u1","createdAt":"2026-03-01T08:00:00.123456Z"})";

TEST(AttachmentModels, MetaReadsAndWritesBack)
{
    const JsonDocument doc = JsonDocument::parse(std::string_view(kMeta));
    const AttachmentMeta meta = AttachmentMeta::fromJson(jsonMap(doc.root(), "a"));
    EXPECT_EQ(meta.mediaKind, AttachmentMediaKind::file); // only "IMAGE" exactly
    EXPECT_EQ(meta.byteSize, 10);
    EXPECT_FALSE(meta.hasThumbnail);
    const std::string written = boost::json::serialize(meta.toJson());
    const JsonDocument again = JsonDocument::parse(std::string_view(written));
    EXPECT_EQ(AttachmentMeta::fromJson(jsonMap(again.root(), "a")), meta);
    EXPECT_TRUE(readFailure(R"({"id":"a1","fileName":"x","mimeType":"m","byteSize":1e20})", &AttachmentMeta::fromJson)
                    .contains("attachment.byteSize"));
    EXPECT_TRUE(
        readFailure(R"({"id":"p","fileName":"x","purgedAt":"2026-03-01T08:00:00Z"})", &PurgedAttachmentInfo::fromJson)
            .contains("purgedAttachment.sha256"));
}

TEST(AttachmentModels, IdListsAndIndexes)
{
    const JsonDocument ids = JsonDocument::parse(std::string_view(R"(["a",1,null,"b"])"));
    EXPECT_EQ(parseIdList(ids.root()), (QStringList{"a", "b"}));
    const JsonDocument notList = JsonDocument::parse(std::string_view(R"("a")"));
    EXPECT_TRUE(parseIdList(notList.root()).isEmpty());
    EXPECT_TRUE(parseIdList(JsonValue()).isEmpty());

    std::string later = kMeta;
    later.replace(later.find("x.png"), 5, "y.png");
    const std::string two = std::string("[7,") + kMeta + "," + later + "]";
    const JsonDocument index = JsonDocument::parse(std::string_view(two));
    const auto map = parseAttachmentIndex(index.root());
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
        if (c.fails) {
            EXPECT_THROW(truncatedIntOrNull(doc.root(), "x.count"), JsonFormatException) << c.json;
        } else {
            EXPECT_EQ(truncatedIntOrNull(doc.root(), "x.count"), c.truncated) << c.json;
        }
    }
}

} // namespace
