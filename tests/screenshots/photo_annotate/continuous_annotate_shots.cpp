/*
 * Paints five photos to disk and registers them as one batch to be opened for annotation. The
 * batch itself goes into the container's store of openings, and the page receives only the key
 * under which it was put. The providers must therefore be registered by preparePhotoAnnotate
 * before continuousAnnotateOpening reads that store.
 */
#include "photo_annotate/continuous_annotate_shots.h"

#include "features/photo_annotate/api/photo_annotate_registration.h"
#include "features/photo_annotate/application/continuous_annotate_openings.h"
#include "support/page/page_harness.h"

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace orvane::screenshots {

using namespace orvane::photoannotate;

namespace {

// A site photo stand-in: a wall, a floor and a pipe along the wall.
void paintPhoto(const QString &path, QColor wall, QColor floor)
{
    // The wall fills the upper 600 of 900 rows and the floor the remaining 300, so the two
    // rectangles cover the image and no uninitialised pixels remain.
    QImage image(1200, 900, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient light(0, 0, 0, 600);
    light.setColorAt(0, wall.lighter(125));
    light.setColorAt(1, wall);
    p.fillRect(QRect(0, 0, 1200, 600), light);
    p.fillRect(QRect(0, 600, 1200, 300), floor);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x9A, 0xA3, 0xAD), 26, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(80, 420), QPointF(1120, 420));
    p.setPen(QPen(QColor(0x6B, 0x72, 0x7A), 14));
    // The branch runs from the main pipe at 420 down to the edge of the floor at 600.
    p.drawLine(QPointF(700, 420), QPointF(700, 600));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x5A, 0x4A, 0x3A, 90));
    p.drawEllipse(QPointF(720, 640), 120, 30);
    p.end();
    image.save(path, "JPG", 90);
}

} // namespace

void preparePhotoAnnotate(test::PageHarness &page)
{
    registerPhotoAnnotateProviders(page.container().registry());
    page.signInWithDemo();
}

QVariantMap continuousAnnotateOpening(test::PageHarness &page)
{
    const QString folder = QDir::homePath() + QStringLiteral("/Pictures/巡检");
    QDir().mkpath(folder);
    // One wall colour for each pass of the loop below; the floor is a darker shade of the same
    // colour.
    const QColor walls[] = {QColor(0xD8, 0xD2, 0xC4), QColor(0xC9, 0xD6, 0xDF), QColor(0xE2, 0xD6, 0xC8),
                            QColor(0xCF, 0xD8, 0xC8), QColor(0xDA, 0xCF, 0xD6)};
    QList<PhotoAnnotateItem> items;
    for (int i = 0; i < 5; ++i) {
        const QString name = QStringLiteral("IMG_20261230_%1.jpg").arg(1001 + i);
        // Written before the item is made from the same path, so the file exists by then. The
        // names run from 1001 to 1005.
        paintPhoto(folder + QLatin1Char('/') + name, walls[i], walls[i].darker(170));
        items.append(PhotoAnnotateItem::forFile(folder + QLatin1Char('/') + name, name));
    }
    // Hands the list over, so it must not be used afterwards; 0 is the index of the photo to open.
    const QString key = page.container().read(continuousAnnotateOpeningsProvider)->put(std::move(items), 0);
    return {{QStringLiteral("opening"), key}};
}

} // namespace orvane::screenshots
