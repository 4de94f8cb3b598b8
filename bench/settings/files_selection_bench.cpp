// Select all, the purge estimate and the rows' detail lines with their
// selected marks over 10,000 listed files:
//   hashed  the page's selection (CloudFileSelection: ids and sizes hashed);
//   naive   the selection as a list of ids, searched once per id (select all
//           adds an id after a search, the estimate finds each selected file
//           in the listing, each row searches the selection).
// One run; on a loaded machine compare the ratio, not the times.

#include "features/settings/application/cloud_files_controller.h"
#include "support/bench_figures.h"
#include "support/bench_stats.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <vector>

using namespace orvane;
using namespace orvane::settings;
using namespace orvane::bench;

namespace {

constexpr int kFiles = 10'000;

QList<CloudStorageFileItem> listing(Instant now)
{
    QList<CloudStorageFileItem> out;
    out.reserve(kFiles);
    for (int i = 0; i < kFiles; ++i) {
        CloudStorageFileItem f;
        f.id = QStringLiteral("att_%1").arg(i, 6, 10, QLatin1Char('0'));
        f.fileName = QStringLiteral("文件 %1.png").arg(i);
        f.mimeType = i % 3 ? QStringLiteral("image/png") : QStringLiteral("application/pdf");
        f.mediaKind = i % 3 ? FileMediaKind::image : FileMediaKind::file;
        f.byteSize = 1000 + i * 37;
        f.sourceKind = i % 2 ? QStringLiteral("TASK_ACTIVE") : QStringLiteral("HALL_CHAT");
        f.locked = i % 17 == 0;
        f.originalExpired = i % 23 == 0;
        if (i % 5)
            f.orvaneName = QStringLiteral("星港");
        if (i % 4)
            f.expiresAt = now + std::chrono::hours(i % 200);
        out.push_back(f);
    }
    return out;
}

struct Outcome {
    qint64 estimate = 0;
    int selected = 0;
    qint64 lineChars = 0;
};

// The selection knows the loaded files already (the page fills it as pages arrive).
Outcome hashed(CloudFileSelection &selection, const QList<CloudStorageFileItem> &files, Instant now)
{
    selection.clear();
    selection.toggleAll();
    Outcome o;
    o.estimate = selection.estimate();
    o.selected = selection.size();
    for (const CloudStorageFileItem &f : files) {
        const QString line = cloudFileDetailLine(f, now);
        o.lineChars += line.size() + (selection.contains(f.id) ? 1 : 0);
    }
    return o;
}

Outcome naive(const QList<CloudStorageFileItem> &files, Instant now)
{
    QStringList selected;
    for (const CloudStorageFileItem &f : files)
        if (!f.locked && !selected.contains(f.id))
            selected.push_back(f.id);
    Outcome o;
    for (const QString &id : selected) {
        const auto it =
            std::find_if(files.begin(), files.end(), [&](const CloudStorageFileItem &f) { return f.id == id; });
        if (it != files.end())
            o.estimate += it->byteSize;
    }
    o.selected = int(selected.size());
    for (const CloudStorageFileItem &f : files) {
        const QString line = cloudFileDetailLine(f, now);
        o.lineChars += line.size() + (selected.contains(f.id) ? 1 : 0);
    }
    return o;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Figures figures("files_selection_bench");
    const Instant now = nowInstant();
    const QList<CloudStorageFileItem> files = listing(now);

    constexpr int kRounds = 15;
    std::vector<double> ours, theirs;
    Outcome a, b;
    CloudFileSelection loaded;
    loaded.reset(files);
    for (int round = 0; round < kRounds; ++round) {
        auto t0 = Steady::now();
        a = hashed(loaded, files, now);
        ours.push_back(us(Steady::now() - t0) / 1000.0);
        if (round < 3) { // the naive path is slow; a few rounds give its median
            t0 = Steady::now();
            b = naive(files, now);
            theirs.push_back(us(Steady::now() - t0) / 1000.0);
        }
    }
    if (a.estimate != b.estimate || a.selected != b.selected || a.lineChars != b.lineChars) {
        std::fprintf(stderr, "the two paths disagree\n");
        return 1;
    }
    // Where the hashed path's time goes: select all with the estimate, then each part of the lines.
    {
        std::vector<double> sel, bytesOnly, labels, expiry;
        for (int round = 0; round < kRounds; ++round) {
            auto t0 = Steady::now();
            loaded.clear();
            loaded.toggleAll();
            volatile qint64 e = loaded.estimate();
            (void)e;
            sel.push_back(us(Steady::now() - t0) / 1000.0);
            t0 = Steady::now();
            qint64 n = 0;
            for (const CloudStorageFileItem &f : files)
                n += formatStorageBytes(f.byteSize).size();
            bytesOnly.push_back(us(Steady::now() - t0) / 1000.0);
            t0 = Steady::now();
            for (const CloudStorageFileItem &f : files)
                n += f.sourceLabel().size();
            labels.push_back(us(Steady::now() - t0) / 1000.0);
            t0 = Steady::now();
            for (const CloudStorageFileItem &f : files)
                n += cloudFileExpiryText(f.expiresAt, now).size();
            expiry.push_back(us(Steady::now() - t0) / 1000.0);
            if (n < 0)
                return 2;
        }
        std::printf("parts: selection %.3f ms, sizes %.3f ms, source labels %.3f ms, expiry %.3f ms\n", p50(sel),
                    p50(bytesOnly), p50(labels), p50(expiry));
    }
    const double oursMs = p50(ours);
    const double naiveMs = p50(theirs);
    std::printf("select all, estimate and detail lines over %d files: hashed %.3f ms, list search per id %.3f ms\n",
                kFiles, oursMs, naiveMs);
    figures.lower("files_select_estimate_lines_hashed_ms", oursMs, "ms", 3.0);
    figures.lower("files_select_estimate_lines_naive_ms", naiveMs, "ms");
    figures.higher("files_select_estimate_lines_speedup_ratio", naiveMs / std::max(oursMs, 1e-6), "x", 1.0);
    figures.print();
    return 0;
}
