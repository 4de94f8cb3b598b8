// The photo-annotate tool's heavy paths, each beside a naive one in the same run:
// - a preview of a 12-megapixel JPEG at edge 2048, read at the reduced size,
//   against decoding the whole photo and scaling it (target < 60 ms);
// - listing a folder of 5,000 files against a QFileInfo per entry (< 150 ms);
// - state.json of 10,000 marks and 100 jobs of 2,000 points, saved (< 30 ms)
//   and loaded (< 50 ms), against QJsonDocument;
// - the in-process render of a 4032 × 3024 photo with 50 items and 5 mosaic
//   strokes (< 1.2 s), and the event loop's longest stall while it and a
//   save run on their worker (< 16 ms) against running them on the loop.
#include "core/media/native/jpeg_codec.h"
#include "core/platform/private_files.h"
#include "features/photo_annotate/api/annotated_history_store.h"
#include "features/photo_annotate/api/photo_annotate_channel.h"
#include "features/photo_annotate/data/photo_preview_writer.h"
#include "features/photo_annotate/domain/annotated_store_codec.h"
#include "support/bench_main.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <sys/stat.h>

using namespace orvane;
using namespace orvane::photoannotate;
using imagepainter::AnnotationVectorSnapshot;
using imagepainter::PaintMode;

namespace {

// The directory is made on the first call and removed with its contents when static objects are
// destroyed at exit. Fixtures, caches and saved copies in these benchmarks live under it, and main
// checks that it is valid before anything runs.
QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// A photo-like picture: smooth gradients with fine noise, so that JPEG and
// PNG both have work to do.
QImage photoPixels(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // The seed is fixed, so a given size gives the same pixels in every run and the encoded files
    // stay comparable between runs.
    QRandomGenerator rng(7);
    for (int y = 0; y < h; ++y) {
        // Format_RGB32 stores each pixel as one 32-bit QRgb, which is what makes this cast of the
        // row's bytes valid.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // One noise value from 0 to 23 is shared by the three channels, so the grain changes
            // brightness rather than hue.
            const int n = int(rng.bounded(24));
            // The products are divided last to keep the integer gradient fine. At 4032 × 3024 the
            // last pixel's red is at most 30 + 179 + 23 = 232, so the cap at 255 does not cut in
            // at that size.
            line[x] = qRgb(std::min(255, 30 + (x * 180) / w + n), std::min(255, 40 + (y * 160) / h + n),
                           std::min(255, 90 + ((x + y) * 60) / (w + h) + n));
        }
    }
    return image;
}

const QString &photo12mp()
{
    // The lambda runs once, on the first call; later calls only return the path. If it throws, the
    // static stays uninitialised and the next call tries again.
    static const QString path = [] {
        const QString p = scratch().path() + "/IMG_4032.jpg";
        if (!photoPixels(4032, 3024).save(p, "jpg", 90))
            throw std::runtime_error("cannot write the photo");
        return p;
    }();
    return path;
}

QString previewCache()
{
    // Both the preview writer and the naive version write here, so they pay for the same file
    // system.
    const QString dir = scratch().path() + "/cache";
    ensurePrivateDir(dir);
    return dir;
}

const QString &folderOf5000()
{
    // The files are created once and then shared by both listing benchmarks, so the two walk
    // exactly the same entries.
    static const QString path = [] {
        const QString dir = scratch().path() + "/folder";
        QDir().mkpath(dir);
        // The kinds mix cases and types on purpose for the filters: ".JPG" passes only if case is
        // ignored, while ".txt" and ".mov" are not photo kinds in the naive listing. Of the 5,000
        // files, 3,334 pass there and 1,666 are dropped.
        const char *kinds[] = {".jpg", ".JPG", ".png", ".heic", ".txt", ".mov"};
        for (int i = 0; i < 5000; ++i) {
            // The number is padded to four digits and the kind cycles with it: i = 7 gives
            // kinds[1], so the name is IMG_0007.JPG.
            QFile f(dir + QStringLiteral("/IMG_%1%2").arg(i, 4, 10, QLatin1Char('0')).arg(kinds[i % 6]));
            f.open(QIODevice::WriteOnly);
            // One byte is enough for the naive listing, which looks at names and metadata and
            // never opens a file.
            f.write("x");
        }
        return dir;
    }();
    return path;
}

AnnotatedStoreData bigState()
{
    AnnotatedStoreData data;
    data.records.reserve(10000);
    for (int i = 0; i < 10000; ++i) {
        // Padding to five digits keeps the ids the same length, and each i gives its own id, so
        // the 10,000 inserts make 10,000 separate marks.
        const QString id = QStringLiteral("file:/home/u/Pictures/2026/IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        data.records.insert(id, {id, std::nullopt,
                                 QStringLiteral("/home/u/Pictures/岚驿标注/IMG_%1-标注-1790000000000.png").arg(i),
                                 1790000000000 + i});
    }
    // A second fixed seed, so the jobs' coordinates, and with them the length of the encoded text,
    // repeat from run to run.
    QRandomGenerator rng(11);
    for (int j = 0; j < 100; ++j) {
        PhotoExportJob job;
        job.jobId = QStringLiteral("job-1790000000000-%1").arg(j + 1);
        job.itemId = QStringLiteral("file:/home/u/Pictures/2026/J_%1.jpg").arg(j);
        job.fileName = QStringLiteral("J_%1.jpg").arg(j);
        job.sourcePath = QStringLiteral("/home/u/Pictures/2026/J_%1.jpg").arg(j);
        job.snapshot.originalWidth = 4032;
        job.snapshot.originalHeight = 3024;
        imagepainter::PaintInfo stroke;
        stroke.mode = PaintMode::FreeStyle;
        // The coordinates are random doubles with long fractions, which makes them costly to print
        // and parse. Over 100 jobs this comes to 200,000 points, or 400,000 numbers.
        for (int p = 0; p < 2000; ++p)
            stroke.points.append(QPointF(rng.bounded(4032.0), rng.bounded(3024.0)));
        job.snapshot.items = {stroke};
        job.createdAtMs = 1790000000000 + j;
        data.pendingJobs.append(job);
    }
    data.desktopLastFolder = QStringLiteral("/home/u/Pictures/2026");
    return data;
}

const AnnotatedStoreData &state()
{
    // Built on the first call and then handed out by const reference, so later calls inside a
    // timed loop cost next to nothing. Callers that need a variation must copy it first.
    static const AnnotatedStoreData data = bigState();
    return data;
}

// The state after the next job: its photo marked, the job gone.
const AnnotatedStoreData &stateAfterAJob()
{
    static const AnnotatedStoreData data = [] {
        // The change is made on a copy, since state() is shared by the other benchmarks.
        AnnotatedStoreData next = state();
        // takeFirst needs a non-empty list, which the 100 jobs of bigState ensure. The job's J_0
        // id is not among the IMG_ ids, so the insert below adds a mark: the result has 10,001
        // marks and 99 jobs.
        const PhotoExportJob job = next.pendingJobs.takeFirst();
        next.records.insert(job.itemId,
                            {job.itemId, std::nullopt,
                             QStringLiteral("/home/u/Pictures/岚驿标注/J_0-标注-1790000000100.png"), 1790000000100});
        return next;
    }();
    return data;
}

// The same object through Qt's JSON classes.
QJsonObject qtJsonOf(const AnnotatedStoreData &data)
{
    QJsonObject records;
    // ids() and records() run in parallel: the same index in both belongs to the same mark.
    for (qsizetype i = 0; i < data.records.size(); ++i) {
        const AnnotatedRecord &r = data.records.records()[i];
        QJsonObject o{{"sourceId", r.sourceId}};
        // An absent path leaves the key out altogether instead of writing a null or an empty
        // string.
        if (r.savedPath)
            o.insert("savedPath", *r.savedPath);
        o.insert("annotatedAtMs", qint64(r.annotatedAtMs));
        records.insert(data.records.ids()[i], o);
    }
    QJsonArray jobs;
    for (const PhotoExportJob &job : data.pendingJobs) {
        QJsonArray items;
        for (const imagepainter::PaintInfo &item : job.snapshot.items) {
            // An empty point is written as a JSON null, so breaks in a stroke keep their place in
            // the array; readWithQtJson turns the null back into an empty point.
            QJsonArray points;
            for (const imagepainter::PaintPoint &p : item.points)
                points.append(p ? QJsonValue(QJsonArray{p->x(), p->y()}) : QJsonValue());
            // The mode is a constant because bigState makes only FreeStyle strokes. A fixture with
            // other modes would need a real mapping here.
            items.append(QJsonObject{{"mode", "freeStyle"},
                                     {"points", points},
                                     {"color", qint64(item.color)},
                                     {"strokeWidth", item.strokeWidth}});
        }
        jobs.append(QJsonObject{{"jobId", job.jobId},
                                {"itemId", job.itemId},
                                {"fileName", job.fileName},
                                {"sourcePath", job.sourcePath.value_or(QString())},
                                {"snapshot", QJsonObject{{"originalWidth", job.snapshot.originalWidth},
                                                         {"originalHeight", job.snapshot.originalHeight},
                                                         {"items", items}}},
                                {"status", "queued"},
                                {"createdAtMs", qint64(job.createdAtMs)}});
    }
    // A missing folder is written as an empty string, so this form does not tell "none" from
    // "empty".
    return QJsonObject{{"records", records},
                       {"pendingJobs", jobs},
                       {"desktopLastFolder", data.desktopLastFolder.value_or(QString())},
                       {"hideAnnotated", data.hideAnnotated}};
}

// The naive reading: QJsonDocument, then the same records and jobs.
AnnotatedStoreData readWithQtJson(const QByteArray &text)
{
    // Text that does not parse gives a null document and so an empty root; the function then
    // returns a store without marks or jobs and reports no error.
    const QJsonObject root = QJsonDocument::fromJson(text).object();
    AnnotatedStoreData data;
    const QJsonObject records = root.value("records").toObject();
    data.records.reserve(records.size());
    for (auto it = records.begin(); it != records.end(); ++it) {
        const QJsonObject o = it.value().toObject();
        // JSON numbers are read as doubles. Millisecond times near 1.79e12 are far below 2^53, so
        // they come back exact.
        data.records.insert(it.key(), {o.value("sourceId").toString(), std::nullopt, o.value("savedPath").toString(),
                                       qint64(o.value("annotatedAtMs").toDouble())});
    }
    for (const QJsonValue &v : root.value("pendingJobs").toArray()) {
        const QJsonObject o = v.toObject();
        PhotoExportJob job;
        job.jobId = o.value("jobId").toString();
        job.itemId = o.value("itemId").toString();
        job.fileName = o.value("fileName").toString();
        job.sourcePath = o.value("sourcePath").toString();
        const QJsonObject s = o.value("snapshot").toObject();
        job.snapshot.originalWidth = s.value("originalWidth").toDouble();
        job.snapshot.originalHeight = s.value("originalHeight").toDouble();
        for (const QJsonValue &iv : s.value("items").toArray()) {
            const QJsonObject io = iv.toObject();
            imagepainter::PaintInfo item;
            for (const QJsonValue &pv : io.value("points").toArray()) {
                // toArray() on a null gives an empty array, which is how the break in a stroke is
                // recognised on the next line.
                const QJsonArray p = pv.toArray();
                item.points.append(p.isEmpty() ? imagepainter::PaintPoint()
                                               : QPointF(p[0].toDouble(), p[1].toDouble()));
            }
            // Read through a double because an opaque colour does not fit an int: 0xFFE0434F is
            // 4,292,887,375, above 2,147,483,647, and toInt() would fall back to 0.
            item.color = quint32(io.value("color").toDouble());
            item.strokeWidth = io.value("strokeWidth").toDouble();
            job.snapshot.items.append(item);
        }
        job.createdAtMs = qint64(o.value("createdAtMs").toDouble());
        data.pendingJobs.append(job);
    }
    data.desktopLastFolder = root.value("desktopLastFolder").toString();
    return data;
}

QString stateFile()
{
    // Only the path is built here. The state folder must exist before a write, so the benchmarks
    // that write to it call ensurePrivateDir first, outside their timed loops.
    return scratch().path() + "/state/state.json";
}

AnnotationVectorSnapshot busySnapshot()
{
    AnnotationVectorSnapshot snapshot;
    snapshot.originalWidth = 4032;
    snapshot.originalHeight = 3024;
    // The fixed seed places the same items in every run, so render times can be compared.
    QRandomGenerator rng(3);
    const PaintMode modes[] = {PaintMode::FreeStyle, PaintMode::Line,    PaintMode::Arrow,
                               PaintMode::Rect,      PaintMode::Ellipse, PaintMode::Text};
    for (int i = 0; i < 50; ++i) {
        imagepainter::PaintInfo item;
        item.strokeWidth = 12;
        item.color = 0xFFE0434F;
        // True for i = 9, 19, 29, 39 and 49. The other 45 items take their mode from i % 6, which
        // gives 9 freehand strokes, 7 lines, 8 arrows, 6 rectangles, 8 ellipses and 7 texts.
        if (i % 10 == 9) {
            item.mode = PaintMode::Mosaic; // five of them
            // The product is 180, fifteen times the width of the other items.
            item.strokeWidth = 4 * 4.5 * 10;
            const double y = rng.bounded(3024.0);
            // The 80 points run from x = 200 to 200 + 79 × 40 = 3360, across most of the picture.
            // They are 40 apart, much less than the stroke's width, so neighbouring stamps of that
            // width overlap.
            for (int p = 0; p < 80; ++p)
                item.points.append(QPointF(200 + p * 40, y + 100 * std::sin(p / 8.0)));
            // An empty point closes the stroke, as it does for the freehand items below.
            item.points.append(std::nullopt);
        } else {
            item.mode = modes[i % 6];
            const QPointF a(rng.bounded(4032.0), rng.bounded(3024.0));
            if (item.mode == PaintMode::FreeStyle) {
                // The wave is 199 × 6 = 1194 wide from a random start, so a stroke can run past
                // the right edge of the picture.
                for (int p = 0; p < 200; ++p)
                    item.points.append(a + QPointF(p * 6, 80 * std::sin(p / 10.0)));
                item.points.append(std::nullopt);
            } else if (item.mode == PaintMode::Text) {
                // A text has a single point and carries its content separately; the number in it
                // makes each text different.
                item.points = {a};
                item.text = QStringLiteral("这里有裂缝，请复查 #%1").arg(i);
            } else {
                // The other shapes are given by two points, here the opposite corners of a 600 ×
                // 400 box or the two ends of a line.
                item.points = {a, a + QPointF(600, 400)};
            }
        }
        snapshot.items.append(item);
    }
    snapshot.watermark =
        imagepainter::WatermarkSpec{{QStringLiteral("巡检 · 三号楼"), QStringLiteral("2026-12-30 11:40")}};
    return snapshot;
}

// ---- the benchmarks

void BM_Preview(benchmark::State &st)
{
    for (auto _ : st)
        benchmark::DoNotOptimize(writePhotoPreview(photo12mp(), 2048, previewCache()));
    // Read after the loop, so the file lookup is not part of the measured time.
    st.counters["photo_MiB"] = double(QFileInfo(photo12mp()).size()) / 1048576.0;
}

void BM_PartPreviewDecodeOnly(benchmark::State &st)
{
    // Decoding alone, with no preview file written, to show how much of the preview's time goes
    // into reading the photo at the reduced size.
    for (auto _ : st) {
        QSize original;
        benchmark::DoNotOptimize(decodePhotoPreview(photo12mp(), 2048, &original));
    }
}

void BM_NaivePreviewFullDecodeThenScale(benchmark::State &st)
{
    for (auto _ : st) {
        // A new reader for each round, because a reader that has read its image stands at the end
        // of the file.
        QImageReader reader(photo12mp());
        reader.setAutoTransform(true);
        const QImage full = reader.read();
        // The aspect ratio is kept, so the 4032 × 3024 photo becomes 2048 × 1536 and not a square.
        const QImage scaled = full.scaled(2048, 2048, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(writeFileAtomically(previewCache() + "/naive.jpg", encodeJpeg(scaled, 85)));
    }
}

void BM_ListFolder(benchmark::State &st)
{
    for (auto _ : st)
        benchmark::DoNotOptimize(
            PhotoAnnotateChannel::listFolderPhotosNow(folderOf5000(), "/home/u/Pictures/岚驿标注"));
}

void BM_NaiveListFolderQFileInfo(benchmark::State &st)
{
    for (auto _ : st) {
        // Written in lower case because it is compared with a path that has been lowered first.
        const QString out = QStringLiteral("/home/u/pictures/岚驿标注");
        QList<std::pair<qint64, QString>> found;
        for (const QString &name :
             QDir(folderOf5000()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            const QFileInfo info(folderOf5000() + "/" + name);
            // isFile() follows links, so a link to a photo would pass it; the separate link test
            // is what leaves links out.
            if (info.isSymLink() || !info.isFile())
                continue;
            const QString lower = info.filePath().toLower();
            if (lower.startsWith(out) || lower.contains(QStringLiteral("/岚驿标注/")))
                continue;
            // Taken from the lowered path, so ".JPG" matches the ".jpg" in the list.
            const QString ext = lower.mid(lower.lastIndexOf('.'));
            if (!QStringList{".jpg", ".jpeg", ".png", ".webp", ".heic", ".heif", ".bmp"}.contains(ext))
                continue;
            found.append({info.lastModified().toMSecsSinceEpoch(), info.filePath()});
        }
        // Newest first. The sort is not stable, so files with the same millisecond, likely in a
        // folder written this fast, come in no fixed order.
        std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        QList<PhotoAnnotateItem> items;
        for (const auto &f : found)
            items.append(PhotoAnnotateItem::forFile(f.second, QFileInfo(f.second).fileName()));
        benchmark::DoNotOptimize(items);
    }
}

// As the store saves: its writer keeps the text of jobs and marks that did
// not change since its last write (in a run, every save but the first after
// a start) and writes its pieces without joining them.
// into the blocks of the version before (kept as a spare beside the file).
bool saveAsTheStoreDoes(AnnotatedStoreWriter &writer, const AnnotatedStoreData &data)
{
    // The list holds views, which own no bytes. The pieces must be written before the writer
    // encodes again or goes away.
    const QList<QByteArrayView> &parts = writer.encodeParts(data);
    return replaceFileReusingSpare(stateFile(),
                                   std::span<const QByteArrayView>(parts.constData(), size_t(parts.size())));
}

// The same pieces into a new temporary file each time, with or without the sync.
bool saveIntoNewTemp(AnnotatedStoreWriter &writer, const AnnotatedStoreData &data, bool sync)
{
    const QList<QByteArrayView> &parts = writer.encodeParts(data);
    return replaceFileViaTemp(stateFile(), std::span<const QByteArrayView>(parts.constData(), size_t(parts.size())),
                              sync);
}

// Each save differs from the one before by a mark and a job, as saves after
// jobs do.
void BM_StateSave(benchmark::State &st)
{
    ensurePrivateDir(QFileInfo(stateFile()).absolutePath());
    AnnotatedStoreWriter writer;
    // This untimed encoding fills the writer with the text of state(), so the first timed save
    // already finds jobs and marks to keep.
    writer.encode(state());
    bool after = false;
    for (auto _ : st) {
        // Flipped before use, so the first timed save takes the state after a job, which differs
        // from the one just encoded. From then on the two alternate and no save repeats the one
        // before.
        after = !after;
        benchmark::DoNotOptimize(saveAsTheStoreDoes(writer, after ? stateAfterAJob() : state()));
    }
    st.counters["MiB"] = double(QFileInfo(stateFile()).size()) / 1048576.0;
}

// The first save with these jobs: every job written anew.
void BM_FirstStateSave(benchmark::State &st)
{
    ensurePrivateDir(QFileInfo(stateFile()).absolutePath());
    for (auto _ : st) {
        // The writer is made inside the loop so that it has nothing kept from an earlier round.
        AnnotatedStoreWriter writer;
        benchmark::DoNotOptimize(saveAsTheStoreDoes(writer, state()));
    }
}

void BM_NaiveStateSaveQJsonDocument(benchmark::State &st)
{
    // Building the QJsonObject tree is timed along with the text and the write, since a store
    // based on Qt's classes would pay for it on each save. The result goes to its own ".qt" file
    // and leaves state.json alone.
    ensurePrivateDir(QFileInfo(stateFile()).absolutePath());
    for (auto _ : st)
        benchmark::DoNotOptimize(
            writeFileAtomically(stateFile() + ".qt", QJsonDocument(qtJsonOf(state())).toJson(QJsonDocument::Compact)));
}

void BM_StateLoad(benchmark::State &st)
{
    ensurePrivateDir(QFileInfo(stateFile()).absolutePath());
    writeFileAtomically(stateFile(), encodeAnnotatedStore(state()));
    for (auto _ : st) {
        // Opening and reading the file are part of the measured load, as in the naive version.
        QFile file(stateFile());
        file.open(QIODevice::ReadOnly);
        bool ok = false;
        const AnnotatedStoreReading r = decodeAnnotatedStore(readAnnotatedStoreText(file, &ok));
        // The counts guard the figure: a decoder that dropped marks or jobs would look fast, so
        // the benchmark is reported as failed instead.
        if (r.data.records.size() != 10000 || r.data.pendingJobs.size() != 100)
            st.SkipWithError("the state does not read back");
        benchmark::DoNotOptimize(r);
    }
}

void BM_NaiveStateLoadQJsonDocument(benchmark::State &st)
{
    ensurePrivateDir(QFileInfo(stateFile()).absolutePath());
    // The same text from the same encoder as in BM_StateLoad, so the two loads differ only in how
    // they read it.
    writeFileAtomically(stateFile(), encodeAnnotatedStore(state()));
    for (auto _ : st) {
        QFile file(stateFile());
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(readWithQtJson(file.readAll()));
    }
}

// Where the state's time goes: the marks alone, the jobs alone, and the
// encoding without the write.
void BM_PartLoadMarksOnly(benchmark::State &st)
{
    AnnotatedStoreData marks = state();
    marks.pendingJobs.clear();
    // Encoded once before the loop and decoded from memory, so no file access is counted.
    const QByteArray text = encodeAnnotatedStore(marks);
    for (auto _ : st)
        benchmark::DoNotOptimize(decodeAnnotatedStore(text));
}

void BM_PartLoadJobsOnly(benchmark::State &st)
{
    AnnotatedStoreData jobs = state();
    // The mirror of the case above: without marks, the time left is that of the 100 jobs and their
    // points.
    jobs.records = {};
    const QByteArray text = encodeAnnotatedStore(jobs);
    for (auto _ : st)
        benchmark::DoNotOptimize(decodeAnnotatedStore(text));
}

void BM_PartEncodeOnly(benchmark::State &st)
{
    // The free function has no writer to keep text between calls, so every round encodes all marks
    // and jobs.
    for (auto _ : st)
        benchmark::DoNotOptimize(encodeAnnotatedStore(state()));
}

// The save's steps: the writer's encoding with every job kept, the save
// without the sync to disk, and with it into a new temporary file.
void BM_PartSaveEncodeOnly(benchmark::State &st)
{
    AnnotatedStoreWriter writer;
    writer.encode(state());
    bool after = false;
    for (auto _ : st) {
        after = !after;
        benchmark::DoNotOptimize(writer.encodeParts(after ? stateAfterAJob() : state()).size());
    }
}

void BM_PartSaveWithoutSync(benchmark::State &st)
{
    ensurePrivateDir(QFileInfo(stateFile()).absolutePath());
    AnnotatedStoreWriter writer;
    writer.encode(state());
    bool after = false;
    for (auto _ : st) {
        after = !after;
        // The false skips the sync; all else equals BM_PartSaveIntoNewTemp, so the gap between the
        // two is the price of the sync.
        benchmark::DoNotOptimize(saveIntoNewTemp(writer, after ? stateAfterAJob() : state(), false));
    }
}

void BM_PartSaveIntoNewTemp(benchmark::State &st)
{
    ensurePrivateDir(QFileInfo(stateFile()).absolutePath());
    AnnotatedStoreWriter writer;
    writer.encode(state());
    bool after = false;
    for (auto _ : st) {
        after = !after;
        // With the sync, but into a new file each time. Set against BM_StateSave, it shows what
        // reusing the spare file's blocks brings.
        benchmark::DoNotOptimize(saveIntoNewTemp(writer, after ? stateAfterAJob() : state(), true));
    }
}

const QString &photoToRender()
{
    static const QString path = [] {
        const QString p = scratch().path() + "/render/IMG_9000.jpg";
        // QImage::save does not create missing folders, so the render folder has to exist first.
        QDir().mkpath(QFileInfo(p).absolutePath());
        if (!photoPixels(4032, 3024).save(p, "jpg", 90))
            throw std::runtime_error("cannot write the photo");
        return p;
    }();
    return path;
}

void BM_FallbackRender(benchmark::State &st)
{
    const AnnotationVectorSnapshot snapshot = busySnapshot();
    // Raised by one for each render, so every call gets its own timestamp.
    qint64 ms = 1790000000000;
    for (auto _ : st) {
        const RenderSaveResult r = PhotoAnnotateChannel::renderInProcessNow("IMG_9000.jpg", snapshot, photoToRender(),
                                                                            scratch().path() + "/out", ++ms);
        // Each copy is removed at once to keep the output folder from growing over the rounds.
        QFile::remove(*r.savedPath);
    }
}

// ---- the event loop while work runs

QCoro::Task<> finishThenQuit(QCoro::Task<> task, bool *done, QEventLoop *loop)
{
    // The order matters: done is set before quit(), because quit() has no effect on a loop that is
    // not yet running. A task that ends before exec() is noticed through the flag alone.
    co_await std::move(task);
    *done = true;
    loop->quit();
}

// Runs the task on the event loop with a 1 ms timer ticking beside it; the
// longest gap between two ticks (or between the start and the first) is how
// long the loop could not draw a frame.
double longestStallMs(const std::function<QCoro::Task<>()> &start)
{
    QEventLoop loop;
    QElapsedTimer clock;
    // Started before the task, so work the task does before its first suspension counts towards
    // the first gap.
    clock.start();
    qint64 last = 0;
    qint64 worst = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        worst = std::max(worst, now - last);
        last = now;
    });
    // The timer must be running before start() is called, so that a task which blocks the thread
    // also holds back the ticks.
    tick.start();
    bool done = false;
    // The task begins to run here and not in exec(). The driver is kept in a variable so that the
    // coroutine lives until the loop has ended.
    QCoro::Task<> driver = finishThenQuit(start(), &done, &loop);
    // A task that never suspends, such as renderOnLoop, is finished by now; exec() would then wait
    // for a quit() that has already passed.
    if (!done)
        loop.exec();
    // Counts the stretch after the last tick. For a task done entirely on this thread no tick has
    // fired and last is still 0, so this is the whole duration.
    worst = std::max(worst, clock.nsecsElapsed() - last);
    return double(worst) / 1e6;
}

// The saved copies are removed after the measurement.
QCoro::Task<> renderOnWorker(AnnotationVectorSnapshot snapshot, QStringList *saved)
{
    // The snapshot is a by-value parameter and so lives in the coroutine's frame across the
    // suspension. The list behind saved belongs to the caller, who must keep it until the task
    // ends.
    auto rendering = PhotoAnnotateChannel::renderInProcess("IMG_9000.jpg", std::move(snapshot), photoToRender(),
                                                           scratch().path() + "/out");
    const RenderSaveResult r = co_await std::move(rendering);
    saved->append(*r.savedPath);
}

QCoro::Task<> renderOnLoop(AnnotationVectorSnapshot snapshot, QStringList *saved)
{
    const RenderSaveResult r = PhotoAnnotateChannel::renderInProcessNow("IMG_9000.jpg", snapshot, photoToRender(),
                                                                        scratch().path() + "/out", 1);
    saved->append(*r.savedPath);
    // Nothing is awaited here; this statement is what makes the function a coroutine, so it fits
    // longestStallMs while blocking the loop for the whole render.
    co_return;
}

QCoro::Task<> saveThroughStore(std::shared_ptr<AnnotatedHistoryStore> store)
{
    // The shared pointer is held by value in the coroutine's frame, so the store outlives the save
    // even if the caller lets go of it.
    auto saving = store->save(state());
    co_await std::move(saving);
}

QCoro::Task<> saveOnLoop()
{
    // The encoding and the write both run on the calling thread, for comparison with the store's
    // save.
    writeFileAtomically(stateFile(), encodeAnnotatedStore(state()));
    co_return;
}

void stallFigures(orvane::bench::Figures &figures)
{
    // The fixtures are made before anything is measured.
    photoToRender();
    // Called only to build the static data; otherwise the first measured save would include making
    // 10,000 marks and 100 jobs.
    state();
    ensurePrivateDir(QFileInfo(stateFile()).absolutePath());
    const AnnotationVectorSnapshot snapshot = busySnapshot();
    double worker = 0, onLoop = 0, saveWorker = 0, saveLoop = 0;
    // The worst of three rounds is kept for each case, since a single long stall is what matters
    // to a user.
    for (int i = 0; i < 3; ++i) {
        QStringList saved;
        worker = std::max(worker, longestStallMs([&] { return renderOnWorker(snapshot, &saved); }));
        onLoop = std::max(onLoop, longestStallMs([&] { return renderOnLoop(snapshot, &saved); }));
        // Removed between measurements, so the deletions do not show up as stalls.
        for (const QString &path : saved)
            QFile::remove(path);
        // A new store each round, so nothing one store object holds carries over into the next
        // measurement.
        auto store = std::make_shared<AnnotatedHistoryStore>(stateFile());
        saveWorker = std::max(saveWorker, longestStallMs([&] { return saveThroughStore(store); }));
        saveLoop = std::max(saveLoop, longestStallMs([] { return saveOnLoop(); }));
    }
    figures.lower("fallback render: longest event-loop stall", worker, "ms", 16);
    // Given without a limit: it is there only for comparison with the worker's figure.
    figures.lower("fallback render on the event loop: its stall", onLoop, "ms");
    // The floor of 0.001 ms avoids a division by zero. A ratio above 1 means the worker held the
    // loop up for less time: stalls of 800 ms and 4 ms would give 200.
    figures.higher("fallback render stall ratio (on the loop / on the worker)", onLoop / std::max(worker, 0.001), "x",
                   1.0);
    figures.lower("state save through the store: longest event-loop stall", saveWorker, "ms", 16);
    figures.lower("state save on the event loop: its stall", saveLoop, "ms");
    figures.higher("state save stall ratio (on the loop / through the store)", saveLoop / std::max(saveWorker, 0.001),
                   "x", 1.0);
}

} // namespace

// The times are reported in milliseconds, the unit in which the targets in main are written.
BENCHMARK(BM_Preview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartPreviewDecodeOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NaivePreviewFullDecodeThenScale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NaiveListFolderQFileInfo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StateSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstStateSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NaiveStateSaveQJsonDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StateLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NaiveStateLoadQJsonDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartLoadMarksOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartLoadJobsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartEncodeOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartSaveEncodeOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartSaveWithoutSync)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartSaveIntoNewTemp)->Unit(benchmark::kMillisecond);
// The count is fixed at three because one render may take more than a second, and automatic
// repetition would make the run long.
BENCHMARK(BM_FallbackRender)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    // Needed before any rendering or event loop: drawing text into a QImage uses the font system,
    // which QGuiApplication sets up.
    QGuiApplication app(argc, argv);
    // The first call creates the directory. Without it no fixture could be written, so the program
    // ends here with an error code.
    if (!scratch().isValid())
        return 1;
    using orvane::bench::Better;
    return orvane::bench::runBenchmarks(
        argc, argv, "photo_annotate_bench",
        {.targets = {{"BM_Preview", "", 60, Better::lower},
                     {"BM_ListFolder", "", 150, Better::lower},
                     {"BM_StateSave", "", 30, Better::lower},
                     {"BM_StateLoad", "", 50, Better::lower},
                     {"BM_FallbackRender", "", 1200, Better::lower}},
         .summary = [](const orvane::bench::FigureReporter &runs, orvane::bench::Figures &figures) {
             const auto ratio = [&](const char *name, const char *ours, const char *naive) {
                 const double a = runs.timeOf(ours), b = runs.timeOf(naive);
                 // The ratio is left out unless both times are above zero, which also rules out a
                 // division by zero. It is naive over ours, so 240 ms against 60 ms gives 4.
                 if (a > 0 && b > 0)
                     figures.higher(name, b / a, "x", 1.0);
             };
             ratio("preview ratio to a full decode then scaling", "BM_Preview", "BM_NaivePreviewFullDecodeThenScale");
             ratio("listing ratio to a QFileInfo per entry", "BM_ListFolder", "BM_NaiveListFolderQFileInfo");
             ratio("state save ratio to QJsonDocument", "BM_StateSave", "BM_NaiveStateSaveQJsonDocument");
             // Uses the same naive time as the line above, so the two save ratios can be compared
             // directly.
             ratio("state first save ratio to QJsonDocument", "BM_FirstStateSave", "BM_NaiveStateSaveQJsonDocument");
             ratio("state load ratio to QJsonDocument", "BM_StateLoad", "BM_NaiveStateLoadQJsonDocument");
             // The stalls are measured here, after the benchmarks, because they need an event loop
             // and a longest gap rather than an average time per iteration.
             stallFigures(figures);
         }});
}
