// A cache of 10,000 indexed files as the storage page and the category pages
// list it:
//   listing   readCachedAttachments: one walk of the folder, the index read once;
//   naive     the index read, then a stat of each entry's file and the same
//             records built from it, newest first (what a listing that goes
//             by the index and asks the file system once per entry does);
//   sums      the files of each category and their bytes, over the listing.
// One Release run; compare the ratio, not the times.
#include "features/attachments/api/attachment_models.h"
#include "features/attachments/data/attachment_cache.h"
#include "support/bench_main.h"
#include "support/bench_stats.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace orvane;

constexpr int kFiles = 10'000;
// Each benchmark stores its median here for printSummary to read. A benchmark that did not run
// leaves its 0, which is why the summary guards its division.
double g_listMs = 0, g_naiveMs = 0, g_sumsMs = 0;

// The folder is built once, on the first call, and both statics live until the program exits. The
// holder comes before dir because the lambda takes its path from it, and its destructor removes
// the files.
const QString &folder()
{
    static QTemporaryDir holder;
    static const QString dir = [] {
        const QString d = holder.path() + QStringLiteral("/cache");
        QDir().mkpath(d);
        CacheIndex index;
        static const char *const kinds[][3] = {{"现场照片.png", "image/png", "IMAGE"},
                                               {"语音.m4a", "audio/mp4", "FILE"},
                                               {"周报.pdf", "application/pdf", "FILE"},
                                               {"片段.mp4", "video/mp4", "FILE"}};
        const QByteArray bytes(512, 'x');
        for (int i = 0; i < kFiles; ++i) {
            // The name is i in hexadecimal, padded with zeros to 64 digits: 255 becomes 62 zeros
            // and "ff". It is distinct for each i and serves as file name, index key and sha256
            // alike, which lets an index entry lead to its file.
            const QString name = QStringLiteral("%1").arg(i, 64, 16, QLatin1Char('0'));
            QFile f(d + QLatin1Char('/') + name);
            if (f.open(QIODevice::WriteOnly))
                f.write(bytes);
            // The four kinds take turns, so each gets 2,500 of the 10,000 files.
            const auto &k = kinds[i % 4];
            // The entries share one savedAt, so ordering them by time compares equal values
            // throughout.
            index[name.toStdString()] = boost::json::object{{"sha256", name.toStdString()},
                                                            {"fileName", k[0]},
                                                            {"mimeType", k[1]},
                                                            {"mediaKind", k[2]},
                                                            {"scope", "orv-1"},
                                                            {"byteSize", bytes.size()},
                                                            {"savedAt", "2026-03-07T08:00:00.000Z"}};
        }
        // Both listings read this index back from disk, so it has to be written before the path is
        // handed out.
        writeCacheIndexFile(d, index);
        return d;
    }();
    return dir;
}

// The median of the iterations (the first one also warms the allocator and
// the dentry cache); the worst is kept as a counter.
template <typename Work> double medianOf(benchmark::State &state, Work work)
{
    std::vector<double> samples;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // DoNotOptimize keeps the result observable, so the compiler cannot drop the work being
        // timed.
        benchmark::DoNotOptimize(work());
        // Nanoseconds become milliseconds: 1,500,000 ns is stored as 1.5.
        samples.push_back(t.nsecsElapsed() / 1e6);
    }
    // The maximum is dereferenced, so at least one sample must exist. The fixed iteration counts
    // at the registrations provide 10 or 20.
    state.counters["worst_ms"] = *std::max_element(samples.begin(), samples.end());
    return bench::p50(samples);
}

void BM_Listing(benchmark::State &state)
{
    // Asking for the folder before medianOf keeps the writing of 10,000 files out of the first
    // sample.
    const QString dir = folder();
    g_listMs = medianOf(state, [&] {
        const QList<CachedAttachment> items = readCachedAttachments(dir);
        // A listing that loses or adds entries would be timed for different work, so a wrong count
        // ends the run.
        if (items.size() != kFiles)
            std::abort();
        return items.size();
    });
}

void BM_StatPerEntry(benchmark::State &state)
{
    const QString dir = folder();
    g_naiveMs = medianOf(state, [&] {
        // The index is read inside the timed work because the listing it is compared with also
        // pays for reading it.
        const CacheIndex index = readCacheIndexFile(dir);
        QList<CachedAttachment> items;
        // A missing member and one that is not a string both give nullopt, so a faulty entry still
        // yields an item with that field unset.
        const auto text = [](const boost::json::object &o, const char *key) -> std::optional<QString> {
            const boost::json::value *v = o.if_contains(key);
            if (!v || !v->is_string())
                return std::nullopt;
            return QString::fromUtf8(v->get_string().data(), qsizetype(v->get_string().size()));
        };
        for (const auto &entry : index) {
            const QString name = QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size()));
            // This is the file system query made per entry. QFileInfo caches what it learns, so
            // isFile() and size() below do not each need a fresh one.
            const QFileInfo info(dir + QLatin1Char('/') + name);
            if (!info.isFile() || !entry.value().is_object())
                continue;
            const boost::json::object &o = entry.value().get_object();
            CachedAttachment item;
            item.relativeName = name;
            item.byteSize = info.size();
            item.isThumbnail = name.endsWith(QLatin1String(".thumb"));
            item.fileName = text(o, "fileName");
            item.mimeType = text(o, "mimeType");
            item.mediaKind = text(o, "mediaKind");
            item.scope = text(o, "scope");
            // Without a savedAt text the item keeps its default time. Otherwise the ISO text is
            // turned into milliseconds since the epoch and wrapped in an Instant.
            if (const auto saved = text(o, "savedAt"))
                item.savedAt = Instant(
                    std::chrono::milliseconds(QDateTime::fromString(*saved, Qt::ISODateWithMs).toMSecsSinceEpoch()));
            items.append(std::move(item));
        }
        std::sort(items.begin(), items.end(),
                  [](const CachedAttachment &a, const CachedAttachment &b) { return a.savedAt > b.savedAt; });
        return items.size();
    });
}

void BM_CategorySums(benchmark::State &state)
{
    // The listing is read once, outside the timed work, so the samples hold the summing alone.
    const QList<CachedAttachment> items = readCachedAttachments(folder());
    g_sumsMs = medianOf(state, [&] {
        std::array<qint64, 6> bytes{};
        std::array<int, 6> counts{};
        for (const CachedAttachment &item : items) {
            // The category's numeric value picks the slot in both arrays, so it must stay below 6.
            // A new category beyond that needs larger arrays here.
            const auto c = std::size_t(item.category());
            bytes[c] += item.byteSize;
            ++counts[c];
        }
        // One value from each array goes into the result, which gives DoNotOptimize something that
        // depends on the loop.
        return bytes[0] + counts[1];
    });
}

// Iteration counts are fixed because medianOf keeps a sample per iteration and the summary uses
// that median, not the library's own average.
BENCHMARK(BM_Listing)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_StatPerEntry)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_CategorySums)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void printSummary(const orvane::bench::FigureReporter &, orvane::bench::Figures &figures)
{
    std::printf("cache listing, %d indexed files: %.1f ms median (target < 60 ms); a stat per index entry %.1f ms "
                "(%.2fx the listing)\n",
                kFiles, g_listMs, g_naiveMs, g_listMs > 0 ? g_naiveMs / g_listMs : 0.0);
    std::printf("category sums over the listing: %.3f ms median (target < 2 ms)\n", g_sumsMs);
    figures.lower("cache listing 10000 indexed files, median", g_listMs, "ms", 60);
    // The ratio is the naive time over the listing time: 90 ms against 30 ms would give 3x. It
    // falls back to 0 when the listing has no figure.
    figures.higher("stat per entry / listing", g_listMs > 0 ? g_naiveMs / g_listMs : 0.0, "x");
    figures.lower("cache category sums 10000 files, median", g_sumsMs, "ms", 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return orvane::bench::runBenchmarks(argc, argv, "cache_listing_bench", {.summary = printSummary});
}
