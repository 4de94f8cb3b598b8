// The cloud storage records as the service sends them: the strict members
// naming their path, the lenient ones (the source split, the thumbnail-only
// flag, the kind of media), the figures derived from them, and the size text.

#include "features/settings/domain/storage_models.h"
#include "record_json.h"

#include <gtest/gtest.h>

namespace orvane::settings {
namespace {

using test::failureOf;
using test::readRecord;
using test::withMember;

// The figures make a split that was read differ from one that is derived: bySource gives tasks
// 1000 bytes in 3 files, while the spaces add up to 1200 + 300 = 1500 bytes in 4 + 2 = 6 files.
// blueprintSchedule has no fileCount and other has no usedBytes, which brings out the default of
// 0. Several tests below depend on these numbers.
const std::string kStorageOverview =
    R"({"usedBytes":3000,"quotaBytes":10000,"monthlyUploadedBytes":700,"monthlyUploadQuotaBytes":2000,)"
    R"("periodYm":"2026-12","ownedOrvanesCount":1,"maxOwnedOrvanes":5,"breakdown":{"orvanes":[)"
    R"({"orvaneId":"o1","orvaneName":"晨星","usedBytes":1200,"fileCount":4},)"
    R"({"orvaneId":"o2","orvaneName":"归档","usedBytes":300,"fileCount":2}],)"
    R"("directBytes":900,"directCount":3,"characterCardCoversBytes":400,"characterCardCoversCount":2,)"
    R"("avatarsBytes":200,"avatarsCount":1,)"
    R"("bySource":{"task":{"usedBytes":1000,"fileCount":3},"sharedFile":{"usedBytes":200,"fileCount":1},)"
    R"("hallChat":{"usedBytes":300,"fileCount":2},"directChat":{"usedBytes":900,"fileCount":3},)"
    R"("blueprintSchedule":{"usedBytes":0},"other":{"fileCount":3}}}})";

// The lenient members hold values other than their fallbacks, IMAGE for mediaKind and true for
// originalExpired, so a test that damages one of them can see the fallback take effect.
const std::string kFile = R"({"id":"f1","fileName":"现场.jpg","mimeType":"image/jpeg","mediaKind":"IMAGE",)"
                          R"("byteSize":2048,"createdAt":"2026-12-01T08:00:00Z","orvaneId":"o1",)"
                          R"("orvaneName":"晨星","sourceKind":"TASK_CLOSED","locked":false,)"
                          R"("originalExpired":true,"lockReason":null,"expiresAt":"2026-12-31T10:00:00Z"})";

// Wraps JSON text, items joined by commas, in a listing page. The total is fixed at 2 and doesn't
// follow the text passed in; the callers here pass two entries, one of them with a bare string as
// the second.
std::string page(const std::string &items)
{
    return R"({"items":[)" + items + R"(],"total":2,"hasMore":true})";
}

TEST(CloudStorageOverviewReader, ReadsTheFiguresTheSpacesAndTheSourceSplit)
{
    const auto o = readRecord<CloudStorageOverview>(kStorageOverview);
    EXPECT_EQ(o.usedBytes, 3000);
    EXPECT_EQ(o.quotaBytes, 10000);
    EXPECT_EQ(o.monthlyUploadedBytes, 700);
    EXPECT_EQ(o.monthlyUploadQuotaBytes, 2000);
    EXPECT_DOUBLE_EQ(o.usedRatio(), 0.3);
    ASSERT_EQ(o.breakdown.orvanes.size(), 2);
    EXPECT_EQ(o.breakdown.orvanes[0], (CloudStorageOrvaneBreakdown{"o1", "晨星", 1200, 4})) << "server order";
    EXPECT_EQ(o.breakdown.orvanes[1].orvaneId, QStringLiteral("o2"));
    EXPECT_EQ(o.breakdown.directBytes, 900);
    EXPECT_EQ(o.breakdown.avatarsCount, 1);
    // The split that was read takes precedence over the derived one, in which task would be 1500
    // bytes in 6 files.
    const CloudStorageSourceBreakdown s = o.breakdown.bySource();
    EXPECT_EQ(s.task, (CloudStorageSourceBucket{1000, 3}));
    EXPECT_EQ(s.sharedFile, (CloudStorageSourceBucket{200, 1}));
    EXPECT_EQ(s.hallChat, (CloudStorageSourceBucket{300, 2}));
    EXPECT_EQ(s.blueprintSchedule, (CloudStorageSourceBucket{0, 0})) << "a bucket's missing count is 0";
    EXPECT_EQ(s.other, (CloudStorageSourceBucket{0, 3}));
}

TEST(CloudStorageOverviewReader, AStrictMemberOfTheWrongShapeFailsWithItsPath)
{
    // The path edited and the path reported follow different schemes. A list entry that is no
    // object is named with its index, as in storage.breakdown.orvanes[1]. A bad member inside an
    // entry is named under storage.orvane with no index, and one inside a bucket under
    // storage.bySource without the bucket's name.
    const struct {
        const char *path;
        const char *value; // empty: removed
        const char *named;
    } rows[] = {
        {"usedBytes", "", "storage.usedBytes"},
        {"quotaBytes", "\"10000\"", "storage.quotaBytes"},
        {"monthlyUploadedBytes", "1.5", "storage.monthlyUploadedBytes"},
        {"monthlyUploadQuotaBytes", "null", "storage.monthlyUploadQuotaBytes"},
        {"periodYm", "202612", "storage.periodYm"},
        {"ownedOrvanesCount", "", "storage.ownedOrvanesCount"},
        {"maxOwnedOrvanes", "true", "storage.maxOwnedOrvanes"},
        {"breakdown", "[]", "storage.breakdown"},
        {"breakdown.orvanes", "", "storage.breakdown.orvanes"},
        {"breakdown.orvanes.1", "\"o2\"", "storage.breakdown.orvanes[1]"},
        {"breakdown.orvanes.0.orvaneId", "", "storage.orvane.orvaneId"},
        {"breakdown.orvanes.0.orvaneName", "7", "storage.orvane.orvaneName"},
        {"breakdown.orvanes.1.usedBytes", "\"300\"", "storage.orvane.usedBytes"},
        {"breakdown.orvanes.1.fileCount", "", "storage.orvane.fileCount"},
        {"breakdown.directBytes", "", "storage.breakdown.directBytes"},
        {"breakdown.directCount", "\"3\"", "storage.breakdown.directCount"},
        {"breakdown.characterCardCoversBytes", "", "storage.breakdown.characterCardCoversBytes"},
        {"breakdown.characterCardCoversCount", "{}", "storage.breakdown.characterCardCoversCount"},
        {"breakdown.avatarsBytes", "", "storage.breakdown.avatarsBytes"},
        {"breakdown.avatarsCount", "null", "storage.breakdown.avatarsCount"},
        {"breakdown.bySource.task.usedBytes", "\"1000\"", "storage.bySource.usedBytes"},
        {"breakdown.bySource.other.fileCount", "2.5", "storage.bySource.fileCount"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.path);
        // withMember edits a parsed copy, so no row sees the damage of an earlier one. If the
        // record reads after all, failureOf gives empty text and the check below fails.
        const QString message = failureOf<CloudStorageOverview>(withMember(kStorageOverview, row.path, row.value));
        // The space after %1 ends the path: without it, a message about storage.breakdown.orvanes
        // would also satisfy the row that expects storage.breakdown.
        EXPECT_TRUE(message.contains(QStringLiteral("字段 %1 ").arg(QLatin1String(row.named))))
            << message.toStdString();
    }
    EXPECT_TRUE(failureOf<CloudStorageOverview>(withMember(kStorageOverview, "breakdown.orvanes", "[]")).isEmpty())
        << "no spaces at all is fine";
}

// Without a readable split the buckets come from the other members: the
// spaces as tasks, direct as direct chat, covers and avatars as other.
TEST(CloudStorageOverviewReader, WithoutASplitObjectTheSplitIsDerived)
{
    // Worked from the fixture: the spaces give 1200 + 300 bytes in 4 + 2 files, covers and avatars
    // 400 + 200 bytes in 2 + 1 files. The buckets not named here keep their defaults, so the
    // comparison also checks that nothing is derived for them.
    const CloudStorageSourceBreakdown derived{.task = {1500, 6}, .directChat = {900, 3}, .other = {600, 3}};
    for (const char *bySource : {"", "null", "[]", "[{\"task\":{}}]", "\"task\"", "12"}) {
        SCOPED_TRACE(bySource);
        const auto o = readRecord<CloudStorageOverview>(withMember(kStorageOverview, "breakdown.bySource", bySource));
        EXPECT_FALSE(o.breakdown.parsedBySource);
        EXPECT_EQ(o.breakdown.bySource(), derived);
    }
    // A split object that lacks a bucket, or has one that is no object: that bucket is empty.
    for (const char *hall : {"", "300", "\"x\"", "null"}) {
        SCOPED_TRACE(hall);
        const auto o =
            readRecord<CloudStorageOverview>(withMember(kStorageOverview, "breakdown.bySource.hallChat", hall));
        EXPECT_EQ(o.breakdown.bySource().hallChat, (CloudStorageSourceBucket{}));
        // A fallback to the derived split would show 1500 bytes in 6 files here. The empty
        // hallChat could not reveal it, since the derivation leaves that bucket empty too.
        EXPECT_EQ(o.breakdown.bySource().task, (CloudStorageSourceBucket{1000, 3})) << "the split is still read";
    }
    // An empty object still counts as a split, so nothing is derived: tasks stay at 0 although the
    // spaces hold 1500 bytes.
    const auto empty = readRecord<CloudStorageOverview>(withMember(kStorageOverview, "breakdown.bySource", "{}"));
    EXPECT_EQ(empty.breakdown.bySource(), CloudStorageSourceBreakdown{}) << "an empty object is a split of nothing";
}

TEST(CloudStorageOverviewTest, TheUsedRatioIsZeroWithoutAQuotaAndAtMostOne)
{
    // A quota of zero or less gives 0, use beyond the quota stops at 1 (2000 of 1000), and
    // negative use gives 0 (-5 of 1000). In between, the ratio is the plain quotient, 900 of 1000
    // being 0.9.
    const struct {
        qint64 used, quota;
        double ratio;
    } rows[] = {
        {500, 0, 0},     {0, 0, 0},        {500, -10, 0}, {2000, 1000, 1},
        {1000, 1000, 1}, {900, 1000, 0.9}, {-5, 1000, 0}, {1, 1, 1},
    };
    for (const auto &row : rows) {
        CloudStorageOverview o;
        o.usedBytes = row.used;
        o.quotaBytes = row.quota;
        EXPECT_DOUBLE_EQ(o.usedRatio(), row.ratio) << row.used << " of " << row.quota;
    }
}

TEST(CloudStorageFilePageReader, ReadsItemsAndTheirLenientMembers)
{
    // The second item is the first with another id, so the two ids show that both were read and
    // kept in order.
    const auto p = readRecord<CloudStorageFilePage>(page(kFile + "," + withMember(kFile, "id", "\"f2\"")));
    EXPECT_EQ(p.total, 2);
    EXPECT_TRUE(p.hasMore);
    ASSERT_EQ(p.items.size(), 2);
    const CloudStorageFileItem &f = p.items[0];
    EXPECT_EQ(f.id, QStringLiteral("f1"));
    EXPECT_EQ(f.fileName, QStringLiteral("现场.jpg"));
    EXPECT_EQ(f.mimeType, QStringLiteral("image/jpeg"));
    EXPECT_EQ(f.mediaKind, FileMediaKind::image);
    EXPECT_EQ(f.byteSize, 2048);
    EXPECT_EQ(f.orvaneName, QStringLiteral("晨星"));
    EXPECT_EQ(f.sourceKind, QStringLiteral("TASK_CLOSED"));
    EXPECT_FALSE(f.locked);
    EXPECT_TRUE(f.originalExpired);
    EXPECT_EQ(f.expiresAt, parseIso8601(std::string_view("2026-12-31T10:00:00Z")));
    EXPECT_EQ(p.items[1].id, QStringLiteral("f2"));

    const auto item = [](const char *path, const char *value) {
        return readRecord<CloudStorageFileItem>(withMember(kFile, path, value));
    };
    // The kind is matched exactly: IMAGE gives an image above, while lower-case image, FILE, a
    // number, null or a missing member gives file.
    for (const char *kind : {"", "null", "\"image\"", "\"FILE\"", "1"})
        EXPECT_EQ(item("mediaKind", kind).mediaKind, FileMediaKind::file) << kind;
    // The fixture holds true, so a false comes from the value put in. Near misses such as 1 and
    // the quoted word true read as false instead of failing the item.
    for (const char *flag : {"", "1", "\"true\"", "false", "null"})
        EXPECT_FALSE(item("originalExpired", flag).originalExpired) << flag;
    EXPECT_FALSE(item("expiresAt", "null").expiresAt) << "no time limit";
    EXPECT_FALSE(item("orvaneName", "").orvaneName);
    EXPECT_TRUE(item("locked", "true").locked);
}

// One bad item fails the whole page.
TEST(CloudStorageFilePageReader, AStrictMemberOfTheWrongShapeFailsThePage)
{
    // locked is strict where originalExpired is lenient: the number 1 fails here but reads as
    // false there. orvaneName, lockReason and expiresAt may be without a value, yet a value of the
    // wrong type is still an error.
    const struct {
        const char *path;
        const char *value;
        const char *named;
    } rows[] = {
        {"id", "", "storageFile.id"},
        {"fileName", "null", "storageFile.fileName"},
        {"mimeType", "3", "storageFile.mimeType"},
        {"byteSize", "\"2048\"", "storageFile.byteSize"},
        {"createdAt", "", "storageFile.createdAt"},
        {"createdAt", "\"yesterday\"", "storageFile.createdAt"},
        {"orvaneId", "5", "storageFile.orvaneId"},
        {"orvaneName", "[]", "storageFile.orvaneName"},
        {"sourceKind", "", "storageFile.sourceKind"},
        {"locked", "1", "storageFile.locked"},
        {"locked", "", "storageFile.locked"},
        {"lockReason", "true", "storageFile.lockReason"},
        {"expiresAt", "\"soon\"", "storageFile.expiresAt"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.path) + " = " + row.value);
        // The good item in front shows that a bad one isn't simply skipped while its neighbours
        // are kept.
        const QString message =
            failureOf<CloudStorageFilePage>(page(kFile + "," + withMember(kFile, row.path, row.value)));
        EXPECT_TRUE(message.contains(QStringLiteral("字段 %1 ").arg(QLatin1String(row.named))))
            << message.toStdString();
    }
    // Errors in the page itself. The bare string is reported by its index, storageFiles.items[1],
    // whereas the rows above name the member without saying which item held it.
    const struct {
        std::string json;
        const char *named;
    } pages[] = {
        {page(kFile + ",\"f2\""), "storageFiles.items[1]"},
        {R"({"total":0,"hasMore":false})", "storageFiles.items"},
        {R"({"items":{},"total":0,"hasMore":false})", "storageFiles.items"},
        {R"({"items":[],"hasMore":false})", "storageFiles.total"},
        {R"({"items":[],"total":0,"hasMore":1})", "storageFiles.hasMore"},
    };
    for (const auto &p : pages) {
        const QString message = failureOf<CloudStorageFilePage>(p.json);
        EXPECT_TRUE(message.contains(QStringLiteral("字段 %1 ").arg(QLatin1String(p.named)))) << message.toStdString();
    }
}

// Kinds are matched with their case: TASK_ACTIVE has its own label, while task_active, AVATAR and
// an empty kind share the catch-all one.
TEST(CloudStorageFileItemTest, EachSourceKindHasItsLabel)
{
    const std::pair<const char *, const char *> rows[] = {
        {"TASK_ACTIVE", "进行中任务"},
        {"TASK_COMPLETED", "已完成任务"},
        {"TASK_CLOSED", "作废/已删任务"},
        {"SHARED_FILE", "岚驿共享文件"},
        {"HALL_CHAT", "大厅聊天"},
        {"DIRECT_CHAT", "私聊/直发"},
        {"BLUEPRINT", "蓝图附件"},
        {"SCHEDULE", "周期计划"},
        {"AVATAR", "其他附件"},
        {"task_active", "其他附件"},
        {"", "其他附件"},
    };
    for (const auto &[kind, label] : rows) {
        CloudStorageFileItem f;
        // The kinds are plain ASCII and the labels Chinese, hence the two conversions; fromLatin1
        // would garble a label.
        f.sourceKind = QString::fromLatin1(kind);
        EXPECT_EQ(f.sourceLabel(), QString::fromUtf8(label)) << kind;
    }
}

// Compared position by position, so a changed order fails just as a changed wire value does.
TEST(CloudStorageSortTest, TheChoicesInOrderWithTheirWireValuesAndLabels)
{
    const std::pair<const char *, const char *> expected[] = {
        {"size_desc", "体积降序"}, {"expires_asc", "即将过期"}, {"created_desc", "最新上传"}};
    ASSERT_EQ(std::size(kCloudStorageSorts), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(wireValue(kCloudStorageSorts[i]), QString::fromLatin1(expected[i].first));
        EXPECT_EQ(sortLabel(kCloudStorageSorts[i]), QString::fromUtf8(expected[i].second));
    }
}

// The list is strict but its entries are lenient: 7, null and the object are skipped without an
// error, while a missing list or one that is no array fails the read.
TEST(PurgeCloudStorageResultReader, KeepsTheStringIdsInOrderAndChecksTheCounts)
{
    const std::string purge =
        R"({"purgedIds":["a",7,"b",null,{"id":"c"}],"freedBytes":4096,"usedBytes":1,"quotaBytes":2,"objectsDeleted":3})";
    const auto r = readRecord<PurgeCloudStorageResult>(purge);
    EXPECT_EQ(r.purgedIds, (QStringList{"a", "b"}));
    EXPECT_EQ(r.freedBytes, 4096);
    const std::pair<const char *, const char *> rows[] = {
        {"purgedIds", "purge.purgedIds"},           {"freedBytes", "purge.freedBytes"},
        {"usedBytes", "purge.usedBytes"},           {"quotaBytes", "purge.quotaBytes"},
        {"objectsDeleted", "purge.objectsDeleted"},
    };
    for (const auto &[key, named] : rows) {
        // The member is first removed, then replaced by a quoted number, which is neither an array
        // for purgedIds nor accepted as a count.
        for (const char *value : {"", "\"1\""}) {
            const QString message = failureOf<PurgeCloudStorageResult>(withMember(purge, key, value));
            EXPECT_TRUE(message.contains(QStringLiteral("字段 %1 ").arg(QLatin1String(named))))
                << key << " = " << value << ": " << message.toStdString();
        }
    }
}

TEST(FormatStorageBytesTest, EachStepWithItsDecimals)
{
    // The unit is chosen before rounding, so 1048575 bytes, just under 1024 KB, prints as 1024 KB
    // and not 1.0 MB. KB has one decimal below 10240 bytes and none from there on, MB keeps one
    // even at 1024.0, and GB has two. 5368709120 doesn't fit in 32 bits, hence qint64.
    const std::pair<qint64, const char *> rows[] = {
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1.0 KB"},
        {1536, "1.5 KB"},
        {10239, "10.0 KB"},
        {10240, "10 KB"},
        {1048575, "1024 KB"},
        {1048576, "1.0 MB"},
        {5 * 1048576 + 524288, "5.5 MB"},
        {1073741823, "1024.0 MB"},
        {1073741824, "1.00 GB"},
        {5368709120, "5.00 GB"},
        {1610612736, "1.50 GB"},
    };
    for (const auto &[bytes, text] : rows)
        EXPECT_EQ(formatStorageBytes(bytes), QString::fromLatin1(text)) << bytes;
}

} // namespace
} // namespace orvane::settings
