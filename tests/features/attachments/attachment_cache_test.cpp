// The per-user attachment cache on disk: MIME sniffing (also on files made by
// real encoders, against `file`), listing, deletion, clearing and purging,
// and an index that survives a process killed while writing it.
#include "features/attachments/api/attachment_repository.h"
#include "features/attachments/data/attachment_cache.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

// Exercises the attachment cache against real files in a temporary HOME. The sniffing tests turn
// the first bytes of a file into a MIME type, while the fixture tests put files and an index into
// one user's cache folder and then list, delete, purge or clear it. Files and index must agree: an
// entry is matched to a file by its key, and a file without an entry is described from its own
// bytes and time. The snapshot that peeking returns appears only after a listing has run. The last
// test kills a separate writer process and reads what it left.
const QString kDigestA = QString(64, QLatin1Char('a'));
const QString kDigestB = QString(64, QLatin1Char('b'));
const QString kDigestC = QString(64, QLatin1Char('c'));

// Takes ints so that values above 0x7F, such as 0xFF, can be written in braces without a narrowing
// error; each is cast to one char.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// Builds a 20-byte head: four size bytes, "ftyp", the four-letter brand at offset 8, then zeros.
// The explicit length 8 is needed because the literal starts with NUL bytes, and the literal is
// split because "\x18f" would read the f as another hex digit.
QByteArray ftyp(const char *brand)
{
    return QByteArray("\0\0\0\x18"
                      "ftyp",
                      8) +
           QByteArray(brand, 4) + QByteArray(8, '\0');
}

// The map key is chosen by the caller and is what ties an entry to its file. The listing test
// passes "a" as sha256 and the entry is still found under the full digest.
boost::json::object entry(const char *sha, const char *name, const char *mime, const char *kind, const char *scope,
                          const char *savedAt)
{
    return boost::json::object{{"sha256", sha},  {"fileName", name}, {"mimeType", mime},  {"mediaKind", kind},
                               {"scope", scope}, {"byteSize", 1},    {"savedAt", savedAt}};
}

class AttachmentCacheTest : public TempHomeTest {
protected:
    // The two null collaborators are enough because these tests only touch the local cache.
    // Creating .work also creates the cache folder above it, which must exist before links are
    // made in it.
    void SetUp() override
    {
        repo = std::make_shared<AttachmentRepository>(
            nullptr, nullptr, AppConfig::parse("https://api.example.cn/api/v1"), QStringLiteral("u1"));
        dir = repo->cacheDirectory();
        QDir().mkpath(dir + QStringLiteral("/.work"));
    }
    // The relative name may contain a folder, as in "nested/" plus a digest.
    void put(const QString &rel, const QByteArray &content) { writeFile(dir + QLatin1Char('/') + rel, content); }
    QStringList names(const QList<CachedAttachment> &items)
    {
        QStringList out;
        for (const CachedAttachment &c : items)
            out.append(c.relativeName);
        return out;
    }

    std::shared_ptr<AttachmentRepository> repo;
    QString dir;
};

} // namespace

TEST(AttachmentSniffing, FirstBytesTable)
{
    TempHome home;
    struct Case {
        const char *name;
        QByteArray head;
        // No value means the type must stay unknown. FF D8 FF alone gives none, while the same
        // bytes followed by E0 give JPEG, so a correct prefix of three bytes is not enough. Rows
        // with NUL bytes inside pass their length, 16 for the RIFF rows, or the literal would end
        // at the first NUL.
        std::optional<QString> mime;
    } cases[] = {
        {"jpeg", bytes({0xFF, 0xD8, 0xFF, 0xE0}), QStringLiteral("image/jpeg")},
        {"png", bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A}), QStringLiteral("image/png")},
        {"gif", "GIF89a", QStringLiteral("image/gif")},
        {"webp", QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16), QStringLiteral("image/webp")},
        {"riff without webp", QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16), std::nullopt},
        {"pdf", "%PDF-1.7", QStringLiteral("application/pdf")},
        {"heic", ftyp("heic"), QStringLiteral("image/heic")},
        {"heif mif1", ftyp("mif1"), QStringLiteral("image/heic")},
        {"m4a", ftyp("M4A "), QStringLiteral("audio/mp4")},
        {"quicktime", ftyp("qt  "), QStringLiteral("video/quicktime")},
        {"mp4 mp42", ftyp("mp42"), QStringLiteral("video/mp4")},
        {"mp4 isom", ftyp("isom"), QStringLiteral("video/mp4")},
        {"unknown brand", ftyp("abcd"), std::nullopt},
        {"ftyp cut before the brand",
         QByteArray("\0\0\0\x18"
                    "ftypmp",
                    10),
         std::nullopt},
        {"webm", bytes({0x1A, 0x45, 0xDF, 0xA3, 0x9F}), QStringLiteral("video/webm")},
        {"three bytes", bytes({0xFF, 0xD8, 0xFF}), std::nullopt},
        {"text", "hello world", std::nullopt},
    };
    for (const Case &c : cases) {
        const QString path = home.path() + QStringLiteral("/sample");
        // Every case reuses one path, so a result remembered by path would fail the next row.
        writeFile(path, c.head);
        EXPECT_EQ(sniffMimeType(path), c.mime) << c.name;
    }
    // A file that can't be read gives no type, the same answer as unknown content.
    EXPECT_EQ(sniffMimeType(home.path() + QStringLiteral("/missing")), std::nullopt);
}

// Samples made now by real encoders; `file` is the reference. Where `file`
// names a type differently, the sniffed name is the one the cache pages use.
TEST(AttachmentSniffing, AgreesWithFileOnEncodedSamples)
{
    TempHome home;
    const QString d = home.path();
    struct Sample {
        const char *name;
        QString program;
        QStringList args;
    };
    // This picture is the output of the first sample and the input of the jpg, gif, webp and heic
    // ones, so it must stay first in the list.
    const QString png = d + QStringLiteral("/s.png");
    const QList<Sample> samples = {
        {"s.png", QStringLiteral("convert"), {"-size", "64x48", "gradient:red-blue", png}},
        {"s.jpg", QStringLiteral("convert"), {png, d + "/s.jpg"}},
        {"s.gif", QStringLiteral("convert"), {png, d + "/s.gif"}},
        {"s.webp", QStringLiteral("convert"), {png, d + "/s.webp"}},
        {"s.heic", QStringLiteral("heif-enc"), {"-q", "50", "-o", d + "/s.heic", png}},
        {"s.pdf",
         QStringLiteral("gs"),
         {"-q", "-dNOPAUSE", "-dBATCH", "-sDEVICE=pdfwrite", "-o", d + "/s.pdf", "-c", "showpage"}},
        {"s.mp4",
         QStringLiteral("ffmpeg"),
         {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=5", "-t", "0.4", "-pix_fmt", "yuv420p", "-c:v",
          "mpeg4", d + "/s.mp4"}},
        {"s.mov",
         QStringLiteral("ffmpeg"),
         {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=5", "-t", "0.4", "-c:v", "mjpeg", d + "/s.mov"}},
        {"s.webm",
         QStringLiteral("ffmpeg"),
         {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=5", "-t", "0.4", "-c:v", "libvpx",
          d + "/s.webm"}},
        {"s.m4a",
         QStringLiteral("ffmpeg"),
         {"-v", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=0.3", "-c:a", "aac", d + "/s.m4a"}},
    };
    // Maps the reference name to the sniffed one; a name without an entry is compared as it is.
    const QHash<QString, QString> sameType = {{QStringLiteral("audio/x-m4a"), QStringLiteral("audio/mp4")},
                                              {QStringLiteral("image/heif"), QStringLiteral("image/heic")}};
    for (const Sample &s : samples) {
        SCOPED_TRACE(s.name);
        // A missing encoder fails the test instead of skipping the sample, so a machine without
        // the tools can't pass unnoticed.
        ASSERT_FALSE(QStandardPaths::findExecutable(s.program).isEmpty())
            << s.program.toStdString() << " is missing (scripts/install-deps.sh installs it)";
        QProcess encoder;
        encoder.start(s.program, s.args);
        // This is also false when the program could not be started, so the exit code below is read
        // only after a real run.
        ASSERT_TRUE(encoder.waitForFinished(60000));
        ASSERT_EQ(encoder.exitCode(), 0) << encoder.readAllStandardError().toStdString();
        const QString path = d + QLatin1Char('/') + QLatin1String(s.name);
        QProcess file;
        file.start(QStringLiteral("file"), {"--brief", "--mime-type", path});
        ASSERT_TRUE(file.waitForFinished(10000));
        // The tool ends its answer with a newline, which has to go before the comparison.
        const QString reference = QString::fromUtf8(file.readAllStandardOutput()).trimmed();
        // The "(none)" text makes a failed sniff readable in the failure message.
        EXPECT_EQ(sniffMimeType(path).value_or(QStringLiteral("(none)")), sameType.value(reference, reference));
    }
}

TEST_F(AttachmentCacheTest, ListingReadsTheIndexAndSniffsTheRest)
{
    CacheIndex index;
    index[kDigestA.toStdString()] =
        entry("a", "合同.pdf", "application/pdf", "FILE", "orv-1", "2026-03-07T08:00:00.000Z");
    index[(kDigestA + ".thumb").toStdString()] =
        entry("a", "合同.pdf 缩略图", "application/pdf", "IMAGE", "orv-1", "2026-03-08T08:00:00.000Z");
    // No file is put under this key, so the listing has to leave it out and drop it from the
    // index.
    index["gone"] = entry("x", "deleted by hand", "text/plain", "FILE", "orv-1", "2026-03-01T08:00:00.000Z");
    ASSERT_TRUE(writeCacheIndexFile(dir, index));
    put(kDigestA, "%PDF-1.4 indexed");
    put(kDigestA + ".thumb", bytes({0xFF, 0xD8, 0xFF, 0xE0}));
    // Without an index entry, the type comes from these eight bytes and the size from the file,
    // hence the byteSize of 8 expected below.
    put(kDigestB, bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}));
    // Three bytes are too short to sniff, so this file is listed without a type.
    put(kDigestC, "abc");
    put(kDigestC + ".thumb", "whatever");
    put(QStringLiteral("nested/") + kDigestC, "zzzz");
    // The scratch folder, the temporary index and the partial download must all be absent from the
    // listing, as must cache_index.json itself.
    put(QStringLiteral(".work/prepared.jpg"), bytes({0xFF, 0xD8, 0xFF, 0xE0}));
    put(QStringLiteral("cache_index.json.tmp"), "{");
    // A download still being written (or cut short) is not offered as an attachment.
    put(kDigestB + QStringLiteral(".part-1767000000123456"), "partial");
    // Files without an entry are dated by their modification time, so it is set by hand. The
    // expected order relies on three days ago being later than the March 2026 dates in the index.
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-3);
    for (const QString &rel : {kDigestB, kDigestC, kDigestC + ".thumb", QStringLiteral("nested/") + kDigestC}) {
        QFile f(dir + QLatin1Char('/') + rel);
        // Qt can change a file's time only while the file is open.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // B gets 60 seconds more than the others and so comes first; the other three share one
        // time and fall back to name order.
        f.setFileTime(rel == kDigestB ? old.addSecs(60) : old, QFileDevice::FileModificationTime);
    }

    // The files of digest A were written a moment ago yet must come last, which shows that an
    // entry's savedAt counts before the file's own time.
    const QList<CachedAttachment> listed = readCachedAttachments(dir);

    // Newest first; equal times by name.
    EXPECT_EQ(names(listed), (QStringList{kDigestB, kDigestC, kDigestC + ".thumb", QStringLiteral("nested/") + kDigestC,
                                          kDigestA + ".thumb", kDigestA}));
    const CachedAttachment &png = listed[0];
    EXPECT_EQ(png.mimeType, QStringLiteral("image/png"));
    EXPECT_EQ(png.category(), CachedAttachmentCategory::image);
    // Only an index entry can supply a name; the digest is not offered as one.
    EXPECT_FALSE(png.fileName);
    EXPECT_EQ(png.byteSize, 8);
    ASSERT_TRUE(png.savedAt);
    // Compared in whole seconds, so a different sub-second precision on either side does not
    // matter.
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(png.savedAt->time_since_epoch()).count(),
              old.addSecs(60).toSecsSinceEpoch());
    EXPECT_FALSE(listed[1].mimeType); // three bytes
    EXPECT_EQ(listed[1].displayName(), QStringLiteral("未命名其他"));
    EXPECT_FALSE(listed[2].mimeType); // thumbnails are not sniffed
    EXPECT_EQ(listed[2].category(), CachedAttachmentCategory::thumbnail);
    const CachedAttachment &pdf = listed[5];
    EXPECT_EQ(pdf.fileName, QStringLiteral("合同.pdf"));
    EXPECT_EQ(pdf.scope, QStringLiteral("orv-1"));
    EXPECT_EQ(pdf.category(), CachedAttachmentCategory::file);
    EXPECT_EQ(listed[4].category(), CachedAttachmentCategory::thumbnail); // whatever its entry says

    // The stale key is gone from the index file; the others stay.
    const CacheIndex after = readCacheIndexFile(dir);
    EXPECT_EQ(after.size(), 2u);
    EXPECT_FALSE(after.contains("gone"));
}

TEST_F(AttachmentCacheTest, TornOrForeignIndexReadsAsEmpty)
{
    // A cut-off object, a list at the top level and bytes that are not UTF-8 each give an empty
    // index rather than an exception.
    for (const QByteArray &text : {QByteArray("{\"aaa\":{\"sha256\":"), QByteArray("[1,2]"), QByteArray("\xFF\xFE")}) {
        put(QStringLiteral("cache_index.json"), text);
        EXPECT_TRUE(readCacheIndexFile(dir).empty()) << text.toStdString();
    }
    // Inside a readable index the entries are judged one by one: the number and the string are
    // dropped, and "a" stays although it has only a file name.
    put(QStringLiteral("cache_index.json"), R"({"a":{"fileName":"x"},"b":7,"c":"s"})");
    const CacheIndex index = readCacheIndexFile(dir);
    EXPECT_EQ(index.size(), 1u);
    EXPECT_TRUE(index.contains("a"));
}

TEST_F(AttachmentCacheTest, DeleteClearAndPurge)
{
    const QString dm = QStringLiteral("conversation:dm-1");
    // This is 2 February 2026, earlier than the modification time of the files just written, so
    // the unindexed file sorts ahead of B.
    const Instant now = Instant(std::chrono::seconds(1770000000));
    put(kDigestA, "in the conversation");
    put(kDigestA + ".thumb", "its thumbnail");
    put(kDigestB, "in a space");
    put(kDigestC, "unindexed");
    put(kDigestC + ".part-42", "cut short");
    put(QStringLiteral(".work/keep.jpg"), "scratch");
    // The original and the thumbnail share a digest but have separate entries, because the variant
    // is part of the key. The purge must therefore remove two files and two entries, leaving one.
    recordCachedFile(dir, {kDigestA, AttachmentVariant::original, "a.txt", "text/plain", "FILE", dm}, now);
    recordCachedFile(dir, {kDigestA, AttachmentVariant::thumbnail, "a.txt 缩略图", "text/plain", "IMAGE", dm}, now);
    recordCachedFile(dir, {kDigestB, AttachmentVariant::original, "b.txt", "text/plain", "FILE", "orv-1"}, now);

    // A purge takes exactly that scope's files and entries.
    runUntil(repo->purgeScope(dm));
    EXPECT_FALSE(QFile::exists(dir + "/" + kDigestA));
    EXPECT_FALSE(QFile::exists(dir + "/" + kDigestA + ".thumb"));
    EXPECT_EQ(readCacheIndexFile(dir).size(), 1u);
    const QList<CachedAttachment> left = runUntil(repo->cachedAttachments());
    EXPECT_EQ(names(left), (QStringList{kDigestC, kDigestB})); // the unindexed one was written later
    // The listing just above has filled the snapshot; the deletions below are checked against it
    // without another listing.
    EXPECT_FALSE(repo->peekCachedAttachments() == std::nullopt);

    // Deleting one filters the snapshot; a file already gone is no error.
    const CachedAttachment b = left.last();
    runUntil(repo->deleteCached(b));
    runUntil(repo->deleteCached(b));
    // A name from elsewhere that climbs out of the folder deletes nothing.
    const QString outside = home.path() + QStringLiteral("/outside.txt");
    writeFile(outside, "keep");
    CachedAttachment climbing;
    // Climbs five folders, from the cache folder up to HOME.
    climbing.relativeName = QStringLiteral("../../../../../outside.txt");
    // Proves that the path really reaches the outside file; with a wrong depth, the deletion would
    // do nothing and the check after it would pass for no reason.
    ASSERT_TRUE(QFile::exists(dir + QLatin1Char('/') + climbing.relativeName));
    runUntil(repo->deleteCached(climbing));
    EXPECT_TRUE(QFile::exists(outside));
    // The snapshot has lost B without being read again, and the refused name has left C in place.
    EXPECT_EQ(names(*repo->peekCachedAttachments()), QStringList{kDigestC});
    // B held the last entry, so deleting its file must have removed the entry too.
    EXPECT_TRUE(readCacheIndexFile(dir).empty());

    // Clearing keeps the scratch folder and empties the snapshot.
    runUntil(repo->clearCache());
    // After clearing there is still a snapshot, an empty one; no snapshot at all would mean that
    // nothing has been listed yet.
    EXPECT_TRUE(repo->peekCachedAttachments()->isEmpty());
    // Asking for hidden files as well catches leftovers with a leading dot. The partial download
    // and the index file must be gone too.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_TRUE(QFile::exists(dir + "/.work/keep.jpg"));
}

// A link inside the cache to a folder elsewhere: deleting a name through it
// leaves the file it reaches; a link as the name itself goes, its target stays.
TEST_F(AttachmentCacheTest, DeletingThroughALinkStaysInsideTheFolder)
{
    const QString outsideDir = home.path() + QStringLiteral("/elsewhere");
    writeFile(outsideDir + QStringLiteral("/victim"), "keep");
    ASSERT_TRUE(QFile::link(outsideDir, dir + QStringLiteral("/sub")));
    ASSERT_TRUE(QFile::link(outsideDir + QStringLiteral("/victim"), dir + QStringLiteral("/alias")));

    // The second name spells the first with a leading "./", so a check that compares only the
    // plain text of the name would not cover both.
    for (const char *rel : {"sub/victim", "./sub/victim", "alias"}) {
        CachedAttachment item;
        item.relativeName = QString::fromLatin1(rel);
        deleteCachedAttachment(dir, item);
        EXPECT_TRUE(QFile::exists(outsideDir + QStringLiteral("/victim"))) << rel;
    }
    // Asks about the link itself; an existence check would follow it and answer for the target.
    EXPECT_FALSE(QFileInfo(dir + QStringLiteral("/alias")).isSymLink()) << "the link itself is removed";
}

// A number too large for a double is read as infinity. Writing the index back
// keeps it readable, with every entry's name and scope, so a purge still
// finds the scope's files.
TEST_F(AttachmentCacheTest, NonFiniteNumbersKeepTheIndexReadable)
{
    // Both files must exist, since the purge at the end is judged by which of them is left.
    put(kDigestA, "a");
    put(kDigestB, "b");
    // A double ends near 1.8e308, so 1e400 and -1e400 become plus and minus infinity, which JSON
    // has no way to write.
    put(QStringLiteral("cache_index.json"),
        QByteArray(R"({")") + kDigestA.toLatin1() + R"(":{"fileName":"a.txt","scope":"dm","byteSize":1e400},")" +
            kDigestB.toLatin1() + R"(":{"fileName":"b.txt","scope":"orv","byteSize":-1e400}})");
    CacheIndex index = readCacheIndexFile(dir);
    ASSERT_EQ(index.size(), 2u);
    ASSERT_TRUE(writeCacheIndexFile(dir, index));

    const CacheIndex again = readCacheIndexFile(dir);
    ASSERT_EQ(again.size(), 2u);
    // The infinity comes back as null, and only that field is lost; the scope beside it is intact
    // and lets the purge find the file.
    EXPECT_TRUE(again.at(kDigestA.toStdString()).as_object().at("byteSize").is_null());
    EXPECT_EQ(again.at(kDigestA.toStdString()).as_object().at("scope").as_string(), "dm");
    purgeCachedScope(dir, QStringLiteral("dm"));
    EXPECT_FALSE(QFile::exists(dir + "/" + kDigestA));
    EXPECT_TRUE(QFile::exists(dir + "/" + kDigestB));
}

TEST_F(AttachmentCacheTest, SnapshotsBelongToTheFolder)
{
    put(kDigestA, "x");
    // A file on disk is not enough: peeking never lists, so there is nothing before the first
    // listing.
    EXPECT_FALSE(repo->peekCachedAttachments());
    runUntil(repo->cachedAttachments());
    // Another instance for the same user sees the same snapshot.
    const auto other =
        std::make_shared<AttachmentRepository>(nullptr, nullptr, repo->appConfig(), QStringLiteral("u1"));
    // Must stop here on failure, because the next line dereferences the snapshot.
    ASSERT_TRUE(other->peekCachedAttachments());
    EXPECT_EQ(other->peekCachedAttachments()->size(), 1);
    const auto stranger =
        std::make_shared<AttachmentRepository>(nullptr, nullptr, repo->appConfig(), QStringLiteral("u2"));
    // With the same config but another user id the folder differs, and the snapshot with it.
    EXPECT_FALSE(stranger->peekCachedAttachments());
}

TEST(AttachmentCacheNames, DigestsStayInsideTheFolder)
{
    // Each character that is not a hex digit becomes one underscore, and letter case is kept. In
    // "../../etc/passwd" the first six characters turn into underscores, then e, c, a and d
    // survive between the rest, so no separator or dot is left to climb with.
    struct Case {
        QString digest;
        QString name;
    } cases[] = {
        {kDigestA, kDigestA},
        {QStringLiteral("ABCdef09"), QStringLiteral("ABCdef09")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("______e_c__a___d")},
        {QStringLiteral("a/b.c"), QStringLiteral("a_b_c")},
        {QStringLiteral("结果"), QStringLiteral("__")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(safeDigestName(c.digest), c.name) << c.digest.toStdString();
    // A partial name needs ".part-" followed by at least one digit and nothing but digits up to
    // the end.
    EXPECT_TRUE(isPartialFileName(u"abc.part-1767000000123456"));
    EXPECT_FALSE(isPartialFileName(u"abc.part-"));
    EXPECT_FALSE(isPartialFileName(u"abc.part-12x"));
    EXPECT_FALSE(isPartialFileName(u"abc.thumb"));
}

// A writer (cache_index_writer) writes two different indexes in turn until
// it is killed at a random moment; whatever moment that is, the index reads
// as one of the two.
TEST(AttachmentIndexCrash, KilledWriterAlwaysLeavesAReadableIndex)
{
    TempHome home;
    const QString dir = home.path() + QStringLiteral("/cache");
    // Each kill costs a start of the writer and its first write to disk, about
    // a second on a busy machine: thirty kills at random moments are the sample.
    constexpr int kKills = 30;
    // Torn reads are counted rather than stopping at the first, so the message can say how many of
    // the kills went wrong.
    int torn = 0;
    for (int round = 0; round < kKills; ++round) {
        // All rounds use the same folder, so each later writer starts on whatever the previous
        // kill left there.
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Replaces any inherited value for the child only and turns off its leak check; it has no
        // effect in a build without AddressSanitizer.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        child.setProcessEnvironment(env);
        child.start(QStringLiteral(ORVANE_CACHE_INDEX_WRITER), {dir});
        ASSERT_TRUE(child.waitForStarted(10000));
        QByteArray said;
        // The word may arrive in pieces, so the output is collected. Killing earlier could hit a
        // moment before the first index exists, which would read as 0 entries and count as torn.
        while (!said.contains("ready\n")) {
            ASSERT_TRUE(child.waitForReadyRead(30000)) << "the writer did not start: " << said.toStdString();
            said += child.readAllStandardOutput();
        }
        // Waits from 0 to 29999 microseconds, so the kill can land at different points of a write.
        QThread::usleep(QRandomGenerator::global()->bounded(30000));
        ::kill(pid_t(child.processId()), SIGKILL);
        // The writer must be gone before the index is read, or it could still be replacing the
        // file.
        ASSERT_TRUE(child.waitForFinished(10000));
        const size_t entries = readCacheIndexFile(dir).size();
        // The size tells the two indexes apart, 4000 or 4001 entries. A file cut short reads as
        // empty and so gives 0.
        if (entries != 4000 && entries != 4001)
            ++torn;
    }
    EXPECT_EQ(torn, 0) << "of " << kKills << " kills, " << torn << " left an index that reads as something else";
}
