/*
 * Decodes a photo on the global thread pool and paints the result scaled to cover the item. Each
 * change of path or width starts a new decode under a higher generation number, and the finished
 * image is posted back to the application's thread, where it is kept only if its number is still
 * the newest. The image and the failure flag are therefore written on that thread alone.
 */
#include "features/photo_annotate/presentation/photo_thumbnail_item.h"

#include "image_painter/annotation_image_source.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>

namespace orvane::photoannotate {

QImage decodePhotoThumbnail(const QString &path, int width)
{
    if (path.isEmpty() || width < 1)
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // HEIC and HEIF skip the reader even when a plugin could read them, and go to the decoder at
    // the end.
    const QByteArray format = reader.format().toLower();
    if (reader.canRead() && format != "heic" && format != "heif") {
        QSize size = reader.size();
        if (size.isValid() && !size.isEmpty()) {
            // The reader scales before it turns the picture: a quarter turn
            // makes the stored height the shown width.
            const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
            // The flag is also part of the 270 degree and the mirrored quarter turns, so one test
            // covers them. A stored 4000x3000 picture with a quarter turn is 3000 wide as shown;
            // at width 320 it is read as 427x320 and turned to 320x427.
            const int shownWidth = turned ? size.height() : size.width();
            if (shownWidth > width) {
                const double f = double(width) / shownWidth;
                // Rounding can reach 0 for a very flat picture: 10000x10 at width 320 gives a
                // height of 0.32, which is raised to 1.
                reader.setScaledSize(
                    QSize(std::max(1, qRound(size.width() * f)), std::max(1, qRound(size.height() * f))));
            }
        }
        QImage image = reader.read();
        if (!image.isNull())
            return image;
    }
    // HEIC/HEIF and whatever the reader refused: the painter's decoder.
    const QImage full = imagepainter::decodeAnnotationImage(path);
    if (full.isNull())
        return {};
    return full.width() > width ? full.scaledToWidth(width, Qt::SmoothTransformation) : full;
}

PhotoThumbnail::PhotoThumbnail(QQuickItem *parent) : QQuickPaintedItem(parent) {}

void PhotoThumbnail::setPath(const QString &path)
{
    if (path == m_path)
        return;
    m_path = path;
    emit pathChanged();
    // While QML is still setting the initial properties nothing is decoded; componentComplete then
    // starts one decode with the final path and width.
    if (isComponentComplete())
        decode();
}

void PhotoThumbnail::setDecodeWidth(int width)
{
    if (width == m_decodeWidth)
        return;
    m_decodeWidth = width;
    emit decodeWidthChanged();
    if (isComponentComplete())
        decode();
}

void PhotoThumbnail::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    decode();
}

void PhotoThumbnail::decode()
{
    // Raised even when the path is empty, so a decode still running for the former path cannot
    // bring its picture back.
    const quint64 generation = ++m_generation;
    // Taken before the reset, so that statusChanged is sent only when ready or failed really
    // changes.
    const bool hadStatus = ready() || m_failed;
    m_image = QImage();
    m_failed = false;
    if (hadStatus)
        emit statusChanged();
    update();
    if (m_path.isEmpty())
        return;
    // The item may be destroyed while the worker runs. The worker only carries the guarded pointer
    // along; it is tested and used in the posted call.
    QPointer<PhotoThumbnail> self(this);
    const QString path = m_path;
    const int width = m_decodeWidth;
    QThreadPool::globalInstance()->start([self, generation, path, width] {
        QImage image = decodePhotoThumbnail(path, width);
        QMetaObject::invokeMethod(
            qApp,
            [self, generation, image = std::move(image)]() mutable {
                if (self)
                    self->decoded(generation, std::move(image));
            },
            Qt::QueuedConnection);
    });
}

void PhotoThumbnail::decoded(quint64 generation, QImage image)
{
    if (generation != m_generation)
        return;
    m_image = std::move(image);
    m_failed = m_image.isNull();
    emit statusChanged();
    update();
}

void PhotoThumbnail::paint(QPainter *painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    // Cover: the image scaled to fill the item, its middle shown.
    const QSizeF box(width(), height());
    // The larger ratio fills both sides: a 400x300 image in a 100x100 box gets 1/3 rather than
    // 1/4, which shows a 300x300 part starting at x 50, y 0.
    const double scale = std::max(box.width() / m_image.width(), box.height() / m_image.height());
    const QSizeF shown(box.width() / scale, box.height() / scale);
    const QRectF source((m_image.width() - shown.width()) / 2, (m_image.height() - shown.height()) / 2, shown.width(),
                        shown.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(QPointF(0, 0), box), m_image, source);
}

} // namespace orvane::photoannotate
