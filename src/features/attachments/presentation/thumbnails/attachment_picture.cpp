/*
 * Loads local image files at about the size they are shown and paints them in an item. A change of
 * source, key, decode width or size leads to reload(), which first asks a cache shared by the
 * items and otherwise decodes on a worker thread. The finished handler, back on the item's thread,
 * fills the cache, swaps the picture and requests a repaint; paint() only draws the image held. A
 * generation number raised by reload() lets only the newest request change the item.
 */
#include "features/attachments/presentation/thumbnails/attachment_picture.h"

#include "core/media/native/heif_image.h"

#include <QCache>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QQuickWindow>
#include <QtConcurrent>
#include <cmath>

namespace orvane {

// The larger of the two side ratios makes the result cover the box, and the cap at 1.0 prevents
// enlarging. A 4000x3000 source gives 267x200 for a 200x200 box and 200x150 for 200x0. An empty
// source, or a box without width, returns the source size unchanged.
QSize decodeSizeForBox(QSize source, QSize box)
{
    if (!source.isValid() || source.isEmpty() || box.width() <= 0)
        return source;
    double scale = double(box.width()) / source.width();
    if (box.height() > 0)
        scale = std::max(scale, double(box.height()) / source.height());
    scale = std::min(scale, 1.0);
    // Rounding could erase a very thin picture: 4000x1 at width 200 has a height of 0.05, which is
    // kept at 1.
    return QSize(std::max(1, int(std::lround(source.width() * scale))),
                 std::max(1, int(std::lround(source.height() * scale))));
}

namespace {

bool isHeifFormat(const QString &path, const QByteArray &format)
{
    // The suffix counts as well, because the reader reports an empty format when it does not
    // recognise the file.
    const QString suffix = QFileInfo(path).suffix().toLower();
    return format == "heic" || format == "heif" || suffix == QLatin1String("heic") || suffix == QLatin1String("heif");
}

} // namespace

QImage decodeImageForBox(const QString &path, QSize box, int allocationLimitMb)
{
    QImageReader reader(path);
    reader.setAllocationLimit(allocationLimitMb);
    reader.setAutoTransform(true);
    QImage image;
    if (isHeifFormat(path, reader.format().toLower())) {
        // HEIC/HEIF through libheif, the decoder the painter uses too: the
        // whole picture, within libheif's own limits, scaled below.
        image = decodeHeifImage(path);
    } else {
        const QSize source = reader.size();
        if (source.isValid()) {
            // The reader scales the stored picture before it turns it: with a
            // quarter turn the box's sides meet the other sides of the file.
            const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
            // A file stored as 4000x3000 with a quarter turn, for a 300x400 box, is computed as
            // 3000x4000, giving 300x400, and is set as 400x300; the turn then makes it 300x400.
            reader.setScaledSize(turned ? decodeSizeForBox(source.transposed(), box).transposed()
                                        : decodeSizeForBox(source, box));
        }
        image = reader.read();
    }
    if (image.isNull())
        return {};
    // Readers that cannot scale while decoding give the full picture: scale it now.
    const QSize wanted = decodeSizeForBox(image.size(), box);
    // A picture the reader has already scaled normally comes out at the same size here, so it is
    // not resampled twice.
    if (wanted != image.size())
        image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

namespace {

// QCache is not thread-safe, so only the items' thread may touch it; the worker just returns an
// image. It owns its entries and evicts the least recently used ones when the total cost passes
// the limit.
QCache<QString, QImage> &sharedPictures()
{
    // Cost in kilobytes: 24 MB of decoded pictures.
    static QCache<QString, QImage> cache(24 * 1024);
    return cache;
}

} // namespace

AttachmentPicture::AttachmentPicture(QQuickItem *parent) : PaintedPictureItem(parent)
{
    setAntialiasing(true);
}

AttachmentPicture::~AttachmentPicture() = default;

void AttachmentPicture::clearCache()
{
    sharedPictures().clear();
}

void AttachmentPicture::setSource(const QString &source)
{
    if (m_source == source)
        return;
    m_source = source;
    emit sourceChanged();
    reload();
}

void AttachmentPicture::setCacheKey(const QString &key)
{
    if (m_cacheKey == key)
        return;
    m_cacheKey = key;
    emit sourceChanged();
    reload();
}

void AttachmentPicture::setDecodeWidth(int width)
{
    if (m_decodeWidth == width)
        return;
    m_decodeWidth = width;
    emit sourceChanged();
    reload();
}

void AttachmentPicture::setRadius(double radius)
{
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    // Radius and fit matter only to paint(), so the held image is repainted and nothing is decoded
    // again.
    update();
    emit radiusChanged();
}

void AttachmentPicture::setFit(bool fit)
{
    if (m_fit == fit)
        return;
    m_fit = fit;
    update();
    emit radiusChanged();
}

void AttachmentPicture::setStatus(Status status)
{
    if (m_status == status)
        return;
    m_status = status;
    emit statusChanged();
}

void AttachmentPicture::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    PaintedPictureItem::geometryChange(newGeometry, oldGeometry);
    // With a fixed decode width the target does not depend on the item's size, so resizing needs
    // no new decode.
    if (m_decodeWidth == 0 && newGeometry.size() != oldGeometry.size())
        reload();
}

void AttachmentPicture::componentComplete()
{
    // The base call goes first, because reload() does nothing until isComponentComplete() is true.
    // The initial property values thus lead to one load instead of one for each setter.
    PaintedPictureItem::componentComplete();
    reload();
}

QSize AttachmentPicture::targetBox() const
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // The ratio is rounded to a whole number: 1.25 counts as 1 and 1.5 as 2.
    const int dpr = std::max(1, int(std::lround(ratio)));
    if (m_decodeWidth > 0)
        return QSize(m_decodeWidth, 0); // that width, whatever the height
    return QSize(int(std::ceil(width())) * dpr, int(std::ceil(height())) * dpr);
}

void AttachmentPicture::reload()
{
    if (!isComponentComplete())
        return;
    // Raised before the early returns below, so that clearing the source or finding a cached
    // picture also invalidates a decode still running.
    const quint64 generation = ++m_generation;
    if (m_source.isEmpty()) {
        m_image = {};
        m_loadedKey.clear();
        setStatus(Status::empty);
        update();
        return;
    }
    const QSize box = targetBox();
    if (box.width() <= 0)
        return;
    const QString key = (m_cacheKey.isEmpty() ? m_source : m_cacheKey) + QLatin1Char('@') +
                        QString::number(box.width()) + QLatin1Char('x') + QString::number(box.height());
    if (key == m_loadedKey && m_status == Status::ready)
        return;
    // The cache owns this object and a later insert may delete it, so the image is copied at once;
    // the copy shares the pixels.
    if (const QImage *cached = sharedPictures().object(key)) {
        m_image = *cached;
        m_loadedKey = key;
        setStatus(Status::ready);
        update();
        return;
    }
    // The old picture stays until the new one is there.
    setStatus(m_image.isNull() ? Status::loading : m_status);
    auto *watcher = new QFutureWatcher<QImage>(this);
    QPointer<AttachmentPicture> self(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [self, watcher, generation, key] {
        watcher->deleteLater();
        // An overtaken decode runs to its end, but its result is neither shown nor cached.
        if (!self || generation != self->m_generation)
            return;
        const QImage image = watcher->result();
        if (image.isNull()) {
            self->m_image = {};
            self->m_loadedKey.clear();
            self->setStatus(Status::failed);
        } else {
            // The cost must be in kilobytes like the cache's limit: 800x600 at 4 bytes a pixel
            // costs 1875. The minimum of 1 keeps tiny pictures from counting as free.
            sharedPictures().insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
            self->m_image = image;
            self->m_loadedKey = key;
            self->setStatus(Status::ready);
        }
        self->update();
    });
    // The future is set after the signal is connected, so a decode that ends at once is not
    // missed.
    watcher->setFuture(QtConcurrent::run(decodeImageForBox, m_source, box, 32));
}

void AttachmentPicture::paint(QPainter *painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QRectF target(0, 0, width(), height());
    const QSizeF img = m_image.size();
    if (m_fit) {
        // The smaller ratio keeps the whole picture inside: 400x200 in a 100x100 item is drawn as
        // 100x50, 25 down from the top.
        const double s = std::min(target.width() / img.width(), target.height() / img.height());
        const QSizeF shown(img.width() * s, img.height() * s);
        target = QRectF((width() - shown.width()) / 2, (height() - shown.height()) / 2, shown.width(), shown.height());
    }
    if (m_radius > 0) {
        QPainterPath clip;
        // The clip follows the fitted rectangle, so the picture's own corners are rounded, not
        // those of the empty bands around it.
        clip.addRoundedRect(target, m_radius, m_radius);
        painter->setClipPath(clip);
    }
    if (m_fit) {
        painter->drawImage(target, m_image);
        return;
    }
    // Cropped to fill: the middle of the picture with the box's proportions.
    const double scale = std::max(target.width() / img.width(), target.height() / img.height());
    // Dividing by the larger ratio gives the visible part in image pixels: for 400x200 in a
    // 100x100 item the scale is 0.5, so the middle 200x200 is drawn from x = 100.
    const QSizeF shown(target.width() / scale, target.height() / scale);
    const QRectF sourceRect((img.width() - shown.width()) / 2, (img.height() - shown.height()) / 2, shown.width(),
                            shown.height());
    painter->drawImage(target, m_image, sourceRect);
}

} // namespace orvane
