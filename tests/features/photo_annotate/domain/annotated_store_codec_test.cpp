/*
 * Pins down the JSON text of the annotated store in both directions. Reading has two levels of
 * failure: text that is unusable as a whole gives the empty state and is flagged unreadable, while
 * a single bad record or job is left out and the rest loads. Writing is compared byte for byte and
 * then read back. The last test drives one stateful writer through a chain of edits and holds each
 * result against the plain encoder, which keeps nothing between calls and so serves as the
 * reference.
 */
#include "features/photo_annotate/domain/annotated_store_codec.h"

#include <gtest/gtest.h>

namespace orvane::photoannotate {
namespace {

using imagepainter::PaintMode;

// A job that must load, placed among broken ones to show that they do not take it down with them.
const char *const kGoodJob =
    R"({"jobId":"job-1-1","itemId":"file:/p/a.jpg","fileName":"a.jpg","sourcePath":"/p/a.jpg",)"
    R"("snapshot":{"originalWidth":10,"originalHeight":10,"items":[{"mode":"rect","points":[[1,1],[5,5]]}]},)"
    R"("status":"queued","createdAtMs":7})";

AnnotatedStoreReading decodeText(const std::string &text)
{
    return decodeAnnotatedStore(QByteArray::fromStdString(text));
}

// Blank text is what a store with nothing saved looks like, so it must not be reported as damage.
// The last sample mixes the whitespace characters JSON knows.
TEST(AnnotatedStoreCodecTest, EmptyAndBlankTextReadAsTheEmptyStateWithoutBeingUnreadable)
{
    for (const char *text : {"", "   ", " \n\t\r\n"}) {
        const AnnotatedStoreReading r = decodeText(text);
        EXPECT_FALSE(r.unreadable) << '"' << text << '"';
        EXPECT_EQ(r.data, AnnotatedStoreData{});
    }
}

TEST(AnnotatedStoreCodecTest, TextThatCannotBeUsedAsAWholeIsUnreadable)
{
    // Besides broken syntax this covers valid JSON of the wrong shape: a top level that is no
    // object, and members whose container type is wrong. Skipping single entries cannot help
    // there, as it is unclear what the entries are.
    for (const char *text : {
             "not json", R"({"records":{})", "[]", R"("text")", "12", R"({"records":[]})", R"({"records":"x"})",
             R"({"pendingJobs":{}})", R"({"pendingJobs":3})", R"({"desktopLastFolder":{"a":1}})",
             R"({"desktopLastFolder":["/a"]})",
             R"({"hideAnnotated":true,"hideAnnotated":false})", // one member twice
         }) {
        const AnnotatedStoreReading r = decodeText(text);
        EXPECT_TRUE(r.unreadable) << text;
        // No partial state may leak out: the caller gets the empty one even where some members
        // could have been read.
        EXPECT_EQ(r.data, AnnotatedStoreData{}) << text;
    }
}

TEST(AnnotatedStoreCodecTest, OneBadRecordOrJobIsSkippedAndTheRestLoads)
{
    // The bad entries stand before, between and after the good ones, so a reader that stops at the
    // first problem would lose something that is checked below.
    const std::string text =
        std::string(R"({"records":{)") + R"("file:/p/bad":{"sourceId":"file:/p/bad","annotatedAtMs":"123"},)" +
        R"("file:/p/text":"not a record",)" +
        R"("file:/p/good":{"sourceId":"file:/p/good","savedPath":"/o/g.png","annotatedAtMs":12.9},)" +
        R"("file:/p/neg":{"sourceId":"file:/p/neg","annotatedAtMs":-12.9}},)" + R"("pendingJobs":[)" + kGoodJob + "," +
        R"({"jobId":"job-1-2","itemId":"file:/p/b.jpg","createdAtMs":"soon"},)" +
        R"({"jobId":"job-1-3","itemId":"file:/p/c.jpg","snapshot":{"items":{}}},)" +
        R"({"jobId":"job-1-4","itemId":"file:/p/d.jpg","status":5},)" + R"("not a job"],)" +
        R"("desktopLastFolder":"/p","hideAnnotated":true})";
    const AnnotatedStoreReading r = decodeText(text);
    ASSERT_FALSE(r.unreadable);
    // Only objects that fail to read are counted. "file:/p/bad" is the one counted record, and the
    // plain text under "file:/p/text" is dropped silently. Likewise jobs 1-2, 1-3 and 1-4 make
    // three, without the bare "not a job".
    EXPECT_EQ(r.skippedRecords, 1);
    EXPECT_EQ(r.skippedJobs, 3);
    EXPECT_EQ(r.data.records.ids(), (QStringList{"file:/p/good", "file:/p/neg"}));
    EXPECT_EQ(r.data.records.find("file:/p/good")->annotatedAtMs, 12); // truncated toward zero
    EXPECT_EQ(r.data.records.find("file:/p/good")->savedPath, "/o/g.png");
    EXPECT_EQ(r.data.records.find("file:/p/neg")->annotatedAtMs, -12);
    ASSERT_EQ(r.data.pendingJobs.size(), 1);
    EXPECT_EQ(r.data.pendingJobs[0].jobId, "job-1-1");
    EXPECT_EQ(r.data.pendingJobs[0].snapshot.items.size(), 1);
    EXPECT_EQ(r.data.pendingJobs[0].snapshot.items[0].mode, PaintMode::Rect);
    EXPECT_EQ(r.data.desktopLastFolder, "/p");
    EXPECT_TRUE(r.data.hideAnnotated);
}

// Forty jobs, two of them broken by a width given as text, leave 38. The queue is long enough to
// show a mix-up of positions that one or two jobs would hide.
TEST(AnnotatedStoreCodecTest, ALongQueueReadsInOrderWithItsBadJobsLeftOut)
{
    std::string jobs;
    for (int i = 0; i < 40; ++i) {
        if (i > 0)
            jobs += ',';
        if (i == 5 || i == 31)
            jobs += R"({"jobId":"bad","snapshot":{"originalWidth":"wide"}})";
        else
            jobs += R"({"jobId":"job-1-)" + std::to_string(i) + R"(","status":"failed","snapshot":{"items":[)" +
                    R"({"mode":"line","points":[[0,0],[)" + std::to_string(i) + R"(,1]]}]}})";
    }
    const AnnotatedStoreReading r = decodeText(R"({"pendingJobs":[)" + jobs + "]}");
    ASSERT_FALSE(r.unreadable);
    EXPECT_EQ(r.skippedJobs, 2);
    ASSERT_EQ(r.data.pendingJobs.size(), 38);
    int expected = 0;
    for (const PhotoExportJob &job : r.data.pendingJobs) {
        // Steps over the numbers of the two broken jobs, so that the jobs behind a gap are still
        // matched with their own index.
        if (expected == 5 || expected == 31)
            ++expected;
        EXPECT_EQ(job.jobId, QStringLiteral("job-1-%1").arg(expected));
        EXPECT_EQ(job.status, ExportJobStatus::Queued);
        ASSERT_EQ(job.snapshot.items.size(), 1);
        // The second point carries the job's number, so a snapshot attached to the wrong job shows
        // up even when the ids are in order.
        EXPECT_EQ(job.snapshot.items[0].points[1], QPointF(expected, 1));
        ++expected;
    }
}

TEST(AnnotatedStoreCodecTest, MembersAreReadByTheirRules)
{
    // Each case pairs a text with a check on the state it gives. The texts must all be readable as
    // a whole: what is tested is how a member of an unexpected type or an absent one is taken.
    // Only a real JSON true sets hideAnnotated, while a number or boolean as the folder becomes
    // its text.
    const struct {
        const char *name;
        std::string text;
        std::function<void(const AnnotatedStoreData &)> check;
    } cases[] = {
        {"hideAnnotated as text is false", R"({"hideAnnotated":"true"})",
         [](const AnnotatedStoreData &d) { EXPECT_FALSE(d.hideAnnotated); }},
        {"hideAnnotated as 1 is false", R"({"hideAnnotated":1})",
         [](const AnnotatedStoreData &d) { EXPECT_FALSE(d.hideAnnotated); }},
        {"null members are absent", R"({"records":null,"pendingJobs":null,"desktopLastFolder":null})",
         [](const AnnotatedStoreData &d) { EXPECT_EQ(d, AnnotatedStoreData{}); }},
        {"a numeric folder is its text", R"({"desktopLastFolder":12})",
         [](const AnnotatedStoreData &d) { EXPECT_EQ(d.desktopLastFolder, "12"); }},
        {"a boolean folder is its text", R"({"desktopLastFolder":false})",
         [](const AnnotatedStoreData &d) { EXPECT_EQ(d.desktopLastFolder, "false"); }},
        {"every stored status comes back queued",
         R"({"pendingJobs":[{"jobId":"a","status":"failed"},{"jobId":"b","status":"succeeded"},)"
         R"({"jobId":"c","status":"processing"},{"jobId":"d","status":"cancelled"},{"jobId":"e","status":"odd"}]})",
         [](const AnnotatedStoreData &d) {
             // An ASSERT inside a lambda leaves just the lambda, so the cases that follow still
             // run.
             ASSERT_EQ(d.pendingJobs.size(), 5);
             for (const PhotoExportJob &job : d.pendingJobs)
                 EXPECT_EQ(job.status, ExportJobStatus::Queued) << job.jobId.toStdString();
         }},
        {"a job without fileName or snapshot", R"({"pendingJobs":[{"jobId":"a","itemId":"file:/x"}]})",
         [](const AnnotatedStoreData &d) {
             ASSERT_EQ(d.pendingJobs.size(), 1);
             EXPECT_EQ(d.pendingJobs[0].fileName, "photo.jpg");
             EXPECT_EQ(d.pendingJobs[0].snapshot, imagepainter::AnnotationVectorSnapshot{});
             EXPECT_EQ(d.pendingJobs[0].createdAtMs, 0);
             EXPECT_EQ(d.pendingJobs[0].assetId, std::nullopt);
         }},
        {"a record without members", R"({"records":{"file:/x":{}}})",
         [](const AnnotatedStoreData &d) {
             // The map's key is not copied into the record: sourceId stays empty when the text
             // does not give it.
             ASSERT_EQ(d.records.size(), 1);
             EXPECT_EQ(d.records.find("file:/x")->sourceId, "");
             EXPECT_EQ(d.records.find("file:/x")->annotatedAtMs, 0);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const AnnotatedStoreReading r = decodeText(c.text);
        ASSERT_FALSE(r.unreadable);
        c.check(r.data);
    }
}

TEST(AnnotatedStoreCodecTest, WritesCompactlyInMemberOrderAndReadsBack)
{
    // Records, jobs and hideAnnotated are written even when empty or false; the folder is left out
    // while it is unset.
    EXPECT_EQ(encodeAnnotatedStore({}), R"({"records":{},"pendingJobs":[],"hideAnnotated":false})");

    AnnotatedStoreData data;
    // b goes in before a to show that records are written in the order of insertion, not sorted by
    // id.
    data.records.insert("file:/p/b.jpg", {"file:/p/b.jpg", std::nullopt, "/o/b.png", 1790000000001});
    data.records.insert("file:/p/a.jpg", {"file:/p/a.jpg", "asset-9", std::nullopt, 5});
    PhotoExportJob job;
    job.jobId = "job-7-1";
    job.itemId = "file:/p/c.jpg";
    job.fileName = "c.jpg";
    job.sourcePath = "/p/c.jpg";
    job.status = ExportJobStatus::Failed;
    job.createdAtMs = 7;
    // An optional holding an empty text differs from an unset one: it is written as
    // "errorMessage":"" and must come back as present.
    job.errorMessage = QString(""); // present though empty
    data.pendingJobs = {job};
    data.desktopLastFolder = "/p";
    data.hideAnnotated = true;
    const QByteArray text = encodeAnnotatedStore(data);
    // The exact text is fixed, including member order and the form of numbers: snapshot sizes are
    // floating point and appear as 0E0, while times are plain integers. Optional members without a
    // value do not appear.
    EXPECT_EQ(
        text,
        QByteArray(
            R"({"records":{)"
            R"("file:/p/b.jpg":{"sourceId":"file:/p/b.jpg","savedPath":"/o/b.png","annotatedAtMs":1790000000001},)"
            R"("file:/p/a.jpg":{"sourceId":"file:/p/a.jpg","savedAssetId":"asset-9","annotatedAtMs":5}},)"
            R"("pendingJobs":[{"jobId":"job-7-1","itemId":"file:/p/c.jpg","fileName":"c.jpg",)"
            R"("sourcePath":"/p/c.jpg","snapshot":{"originalWidth":0E0,"originalHeight":0E0,"items":[]},)"
            R"("status":"failed","createdAtMs":7,"errorMessage":""}],)"
            R"("desktopLastFolder":"/p","hideAnnotated":true})"));

    const AnnotatedStoreReading back = decodeAnnotatedStore(text);
    ASSERT_FALSE(back.unreadable);
    AnnotatedStoreData expected = data;
    // The status is written as it is, here "failed", but reading turns it into queued. This is the
    // one field in which the round trip differs.
    expected.pendingJobs[0].status = ExportJobStatus::Queued; // as every stored job
    EXPECT_EQ(back.data, expected);
}

} // namespace
} // namespace orvane::photoannotate

namespace orvane::photoannotate {
namespace {

// One writer lives through the whole chain of edits, so text it keeps from an earlier write can be
// wrong for a later one. Any difference from the stateless encoder shows such stale text.
TEST(AnnotatedStoreWriterTest, KeepsJobsTextAcrossWritesWithoutEverWritingAStaleJob)
{
    // The colour reaches nothing but the snapshot, so two jobs with the same id can differ there
    // alone. A writer that recognised jobs by id would then repeat the old text.
    auto job = [](const char *id, quint32 color) {
        PhotoExportJob j;
        j.jobId = QString::fromUtf8(id);
        j.itemId = "file:/p/" + j.jobId;
        j.snapshot.items = {{PaintMode::Line, {QPointF(0, 0), QPointF(3, 4)}, color, 4, {}}};
        return j;
    };
    AnnotatedStoreData data;
    data.records.insert("file:/p/r", {"file:/p/r", std::nullopt, "/o/r.png", 3});
    data.pendingJobs = {job("a", 1), job("b", 2)};
    AnnotatedStoreWriter writer;
    // The steps build on one another and on the state above, so their order matters and the
    // indexes refer to the queue as left by the step before.
    const std::function<void(AnnotatedStoreData &)> steps[] = {
        [](AnnotatedStoreData &) {},                                                      // the same again
        [&](AnnotatedStoreData &d) { d.pendingJobs.append(job("c", 3)); },                // one more
        [](AnnotatedStoreData &d) { d.pendingJobs[0].status = ExportJobStatus::Failed; }, // one changed
        [](AnnotatedStoreData &d) { d.pendingJobs[1].errorMessage = QString("x"); },
        [&](AnnotatedStoreData &d) { d.pendingJobs[2] = job("c", 9); }, // same id, new snapshot
        [](AnnotatedStoreData &d) { d.pendingJobs.removeFirst(); },
        [&](AnnotatedStoreData &d) { d.pendingJobs.append(job("b", 5)); }, // an id twice
        [](AnnotatedStoreData &d) { d.desktopLastFolder = "/p"; },
        [&](AnnotatedStoreData &d) { // many new ones at once
            // The queue held b, c and b again, so it grows from 3 to 23 jobs. Index 4 in the next
            // job step is therefore m1.
            for (int i = 0; i < 20; ++i)
                d.pendingJobs.append(job(QStringLiteral("m%1").arg(i).toUtf8().constData(), quint32(i)));
        },
        [](AnnotatedStoreData &d) { d.pendingJobs[4].status = ExportJobStatus::Processing; },
        [](AnnotatedStoreData &d) { d.pendingJobs.clear(); },
        // The marks: one more, one replaced in place, one with a new id at a kept place, fewer, none.
        [](AnnotatedStoreData &d) {
            d.records.insert("file:/p/s", {"file:/p/s", "asset-1", std::nullopt, 8});
        },
        [](AnnotatedStoreData &d) {
            d.records.insert("file:/p/r", {"file:/p/r", std::nullopt, "/o/r2.png", 9});
        },
        [](AnnotatedStoreData &d) {
            // The same two records in reverse order: the count is unchanged, but each place now
            // holds another id, so both count and position are poor signs that nothing changed.
            AnnotatedRecords swapped;
            swapped.insert("file:/p/s", *d.records.find("file:/p/s"));
            swapped.insert("file:/p/r", *d.records.find("file:/p/r"));
            d.records = swapped;
        },
        [](AnnotatedStoreData &d) {
            // Keeps the leading record and drops the one behind it, so the kept text has to shrink
            // at its end.
            AnnotatedRecords first;
            first.insert("file:/p/s", *d.records.find("file:/p/s"));
            d.records = first;
        },
        [](AnnotatedStoreData &d) { d.records = {}; },
    };
    int step = 0;
    for (const auto &change : steps) {
        change(data);
        // Encoding after each step matters, because the writer's memory of the previous state is
        // what is being tested. The step number names the edit that broke it.
        EXPECT_EQ(writer.encode(data), encodeAnnotatedStore(data)) << "step " << step;
        ++step;
    }
    // A writer whose first state holds no marks still writes them.
    AnnotatedStoreWriter fresh;
    // An empty state equals what a new writer starts out with, so treating "no change" as "nothing
    // to write" would lose the empty records member.
    EXPECT_EQ(fresh.encode({}), encodeAnnotatedStore({}));
}

} // namespace
} // namespace orvane::photoannotate
