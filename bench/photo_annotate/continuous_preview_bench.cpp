// What the continuous page keeps decoded while a person steps through a batch
// of 50 photos: the page's window (the current photo, two behind, three ahead)
// against keeping every preview once decoded, the naive path, in the same run.
// Figures: the most previews held at once and the most bytes of pictures held,
// and the naive path's bytes over ours.
#include "features/photo_annotate/api/photo_annotate_controller.h"
#include "features/photo_annotate/api/photo_annotate_registration.h"
#include "features/photo_annotate/application/continuous_annotate_openings.h"
#include "features/photo_annotate/application/continuous_annotate_page_controller.h"
#include "image_painter/annotation_image_source.h"
#include "image_painter/draw_image.h"
#include "support/bench_figures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace orvane;
using namespace orvane::photoannotate;

namespace {

constexpr int kPhotos = 50;

// Tests done() before the time, so a condition already met returns true without running the event
// loop. False means the time ran out first.
bool spinUntil(const std::function<bool()> &done, int timeoutMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

QList<PhotoAnnotateItem> writePhotos(const QString &folder)
{
    QList<PhotoAnnotateItem> items;
    for (int i = 0; i < kPhotos; ++i) {
        QImage image(1024, 768, QImage::Format_RGB32);
        // 29 shares no factor with 360, so the 50 hues all differ: photo 13 gets 377 % 360 = 17.
        image.fill(QColor::fromHsv((i * 29) % 360, 120, 200));
        QPainter p(&image);
        p.setPen(QPen(Qt::white, 12));
        p.drawLine(0, i * 10, 1024, 768 - i * 10);
        // The painter has to finish before save() reads the image.
        p.end();
        const QString path = folder + QStringLiteral("/p%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
        image.save(path, "JPG", 85);
        items.append(PhotoAnnotateItem::forFile(path, QFileInfo(path).fileName()));
    }
    return items;
}

// Holds peaks, not current values: the most previews and bytes seen at any sample, and the wall
// time of the whole pass.
struct Run {
    int mostHeld = 0;
    qint64 mostBytes = 0;
    double ms = 0;
};

Run stepWithThePage(const QList<PhotoAnnotateItem> &items)
{
    ProviderContainer container;
    registerPhotoAnnotateProviders(container.registry());
    // Registration has to come first, as the providers are read from this container. The key from
    // put() ties the page provider to this list, opened at index 0.
    const QString key = container.read(continuousAnnotateOpeningsProvider)->put(items, 0);
    // Not read again, but held until the function returns, as long as the page pointer is in use.
    Subscription watch = container.watch(continuousAnnotatePageProvider(key));
    ContinuousAnnotatePageController *page = container.notifier(continuousAnnotatePageProvider(key));
    Run run;
    QElapsedTimer timer;
    timer.start();
    // Photo 0 is open from the start, so goNext() is called 49 times for 50 photos.
    for (int at = 0; at < items.size(); ++at) {
        if (at > 0)
            page->goNext();
        // Waits for both the index and the painter's item, so the sample is not taken while the
        // photo is still on its way. The result is not used: after a timeout the pass goes on.
        spinUntil([&] { return page->currentIndex() == at && page->painterItemId() == items[at].id; });
        // Let the window's preloads land before it is measured.
        spinUntil([&] { return page->heldPreviewIds().size() >= std::min<qsizetype>(4, items.size() - at); }, 2000);
        // One sample per step, once the wait above has seen four previews or as many as there are
        // photos left: four at index 0, two at index 48, one at index 49.
        run.mostHeld = std::max(run.mostHeld, int(page->heldPreviewIds().size()));
        run.mostBytes = std::max(run.mostBytes, page->heldPreviewBytes());
    }
    // Includes the waits for preloads, so it is not a decoding time to set directly against the
    // naive pass.
    run.ms = double(timer.elapsed());
    return run;
}

// Every preview decoded as the page decodes it and kept.
Run stepKeepingEverything(const QList<PhotoAnnotateItem> &items)
{
    Run run;
    QList<std::pair<QImage, QImage>> kept;
    qint64 bytes = 0;
    QElapsedTimer timer;
    timer.start();
    for (const PhotoAnnotateItem &item : items) {
        QImage image = imagepainter::decodeAnnotationImage(item.sourcePath);
        QImage mosaic = imagepainter::buildMosaicImage(image);
        // Both pictures count towards the total, and are measured before the moves below empty
        // them.
        bytes += image.sizeInBytes() + mosaic.sizeInBytes();
        kept.append({std::move(image), std::move(mosaic)});
        run.mostHeld = std::max(run.mostHeld, int(kept.size()));
        run.mostBytes = std::max(run.mostBytes, bytes);
    }
    run.ms = double(timer.elapsed());
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    // Declared before app, so the folder is removed only after app is gone.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    // Set before the application and the providers exist, so paths they derive from these
    // variables lie in the temporary folder.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    QGuiApplication app(argc, argv);
    QDir().mkpath(home.path() + "/photos");
    const QList<PhotoAnnotateItem> items = writePhotos(home.path() + "/photos");

    const Run ours = stepWithThePage(items);
    const Run naive = stepKeepingEverything(items);
    constexpr double kMiB = 1024.0 * 1024.0;
    std::printf("continuous previews over %d photos: page holds at most %d (%.1f MiB, %.0f ms), "
                "keeping every one holds %d (%.1f MiB, %.0f ms)\n",
                kPhotos, ours.mostHeld, ours.mostBytes / kMiB, ours.ms, naive.mostHeld, naive.mostBytes / kMiB,
                naive.ms);

    orvane::bench::Figures figures("continuous_preview_bench");
    figures.lower("continuous page: most previews held over 50 photos", ours.mostHeld, "previews", 6);
    figures.lower("continuous page: most preview MiB held", ours.mostBytes / kMiB, "MiB");
    figures.lower("keeping every preview: MiB held", naive.mostBytes / kMiB, "MiB");
    // The lower bound of 1 avoids a division by zero when nothing was held.
    figures.higher("preview memory ratio (keeping every one / the page's window)",
                   double(naive.mostBytes) / double(std::max<qint64>(ours.mostBytes, 1)), "x", 1.0);
    // Two behind, the current photo and three ahead make six. Holding more at any sample gives
    // exit status 1, whatever the byte figures say.
    return ours.mostHeld <= 6 ? 0 : 1;
}
