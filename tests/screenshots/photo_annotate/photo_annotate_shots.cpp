/*
 * Fills a folder with painted photos and runs a few annotation exports through the real queue, so
 * the page shows results and not made-up states. The photos are written and dated first, then the
 * controller is waited for until it has loaded, and only then are jobs added. The function returns
 * when no job is pending, so both the saved and the failed ones are settled before the shot.
 */
#include "photo_annotate/photo_annotate_shots.h"

#include "features/photo_annotate/api/photo_annotate_controller.h"
#include "features/photo_annotate/api/photo_annotate_registration.h"
#include "support/page/page_harness.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace orvane::screenshots {

using namespace orvane::photoannotate;

namespace {

// A landscape: a sky in two colours, a sun and two ridges.
QImage paintedPhoto(int i)
{
    QImage image(640, 480, QImage::Format_RGB32);
    QPainter p(&image);
    // Hues wrap at 360: for photo 7 the sum is 361, which gives hue 1.
    const QColor top = QColor::fromHsv((200 + i * 23) % 360, 120, 230);
    const QColor bottom = QColor::fromHsv((20 + i * 31) % 360, 150, 240);
    QLinearGradient sky(0, 0, 0, 480);
    sky.setColorAt(0, top);
    sky.setColorAt(1, bottom);
    p.fillRect(image.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 180));
    // The offset wraps at 320, so the centre stays between 160 and 479 and the sun is never cut
    // off. Photo 7 gives 371, wrapped to 51, and so a centre at 211.
    p.drawEllipse(QPointF(160 + (i * 53) % 320, 150), 50, 50);
    p.setBrush(bottom.darker(170));
    // The peak takes the heights 260, 280 and 300 in turn. The 260.0 keeps the sum a double; an
    // int computed at run time would be a narrowing conversion inside the braces and would not
    // compile.
    p.drawPolygon(QPolygonF{{0, 480}, {0, 330}, {200, 260.0 + (i % 3) * 20}, {380, 340}, {640, 280}, {640, 480}});
    p.setBrush(bottom.darker(240));
    p.drawPolygon(QPolygonF{{0, 480}, {0, 410}, {260, 360}, {520, 420}, {640, 390}, {640, 480}});
    return image;
}

imagepainter::AnnotationVectorSnapshot circled()
{
    imagepainter::AnnotationVectorSnapshot snapshot;
    // The size equals that of the painted photos, so the rectangle's coordinates are plain photo
    // pixels.
    snapshot.originalWidth = 640;
    snapshot.originalHeight = 480;
    snapshot.items = {{imagepainter::PaintMode::Rect, {QPointF(120, 100), QPointF(420, 320)}, 0xFFE0434F, 6, {}}};
    return snapshot;
}

} // namespace

void preparePhotoAnnotateHub(test::PageHarness &page)
{
    registerPhotoAnnotateProviders(page.container().registry());
    const QString folder = QDir::homePath() + QStringLiteral("/Pictures/旅行");
    QDir().mkpath(folder);
    const QDateTime base = QDateTime::currentDateTimeUtc();
    QList<PhotoAnnotateItem> photos;
    for (int i = 0; i < 12; ++i) {
        const QString path = folder + QStringLiteral("/IMG_%1.jpg").arg(2400 + i);
        paintedPhoto(i).save(path, "JPEG", 85);
        // The time can be set only on an open file, and only after the save, which would otherwise
        // replace it. Each photo is a minute older than the one before: photo 0 is the newest and
        // photo 11 is 660 seconds older.
        QFile f(path);
        if (f.open(QIODevice::ReadWrite))
            f.setFileTime(base.addSecs(-60 * i), QFileDevice::FileModificationTime);
        photos << PhotoAnnotateItem::forFile(path, QStringLiteral("IMG_%1.jpg").arg(2400 + i));
    }
    PhotoAnnotateController *queue = page.container().notifier(photoAnnotateControllerProvider);
    // The folder and the jobs are added only once the queue has loaded its own state.
    page.waitUntil([queue] { return queue->loaded(); });
    queue->setDesktopLastFolder(folder);
    for (int i : {0, 3, 5})
        queue->enqueueExport(photos.at(i), circled());
    // One whose file went away before it was saved.
    queue->enqueueExport(PhotoAnnotateItem::forFile(folder + QStringLiteral("/IMG_2399.jpg"), "IMG_2399.jpg"),
                         circled());
    // The job with the missing file must also leave the pending count, or this wait would not be
    // met.
    page.waitUntil([queue] { return queue->pendingCount() == 0; }, 20000);
}

} // namespace orvane::screenshots
