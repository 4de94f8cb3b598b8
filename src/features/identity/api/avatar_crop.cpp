/*
 * Turns a picked photo into a square avatar file. The photo is decoded at a bounded size, then
 * AvatarCropGeometry tracks where it lies under the crop square while the user pans, zooms or
 * resizes. Rendering reuses that geometry, scaled to the output size, and the result is written as
 * PNG and handed to the media bridge. Each change of the geometry ends in clamp, which keeps the
 * image covering the square, so rendering does not have to check for gaps.
 */
#include "features/identity/api/avatar_crop.h"

#include "core/errors/api_exception.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <algorithm>

namespace orvane::identity {

namespace {

[[noreturn]] void cropFailed()
{
    throw ApiException(QStringLiteral("AVATAR_CROP_FAILED"), QStringLiteral("无法处理这张图片，请换一张再试。"));
}

} // namespace

qreal avatarCropSide(qreal availableWidth)
{
    // A width of 300 gives 268; a width of 150 gives 118, raised to 160; from 392 upwards the side
    // stays 360.
    return std::clamp(std::min(availableWidth - 32.0, 360.0), 160.0, 360.0);
}

QSize avatarDecodedSize(QSize original)
{
    if (original.isEmpty())
        return {};
    if (original.width() <= avatarDecodeLimit && original.height() <= avatarDecodeLimit)
        return original;
    return original.scaled(avatarDecodeLimit, avatarDecodeLimit, Qt::KeepAspectRatio);
}

QImage decodeAvatarImage(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    // The reader reports the stored size. A quarter turn swaps width and height, so the limit is
    // worked out on the upright picture.
    if (size.isValid() && reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
        size.transpose();
    QImage image;
    if (size.isValid() && avatarDecodedSize(size) != size) {
        // The reader scales before it rotates: ask for the stored orientation.
        QSize scaled = avatarDecodedSize(size);
        // A photo stored as 4000 × 3000 with a quarter turn is 3000 × 4000 upright, fits as 1200 ×
        // 1600, and is requested as 1600 × 1200.
        if (reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
            scaled.transpose();
        reader.setScaledSize(scaled);
    }
    if (!reader.read(&image))
        return {};
    // Covers files whose size was not known before reading, for which no scaled size was
    // requested.
    if (image.width() > avatarDecodeLimit || image.height() > avatarDecodeLimit)
        image = image.scaled(avatarDecodedSize(image.size()), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

AvatarCropGeometry AvatarCropGeometry::centred(QSizeF image, qreal side)
{
    AvatarCropGeometry g;
    g.image = image;
    g.side = side;
    const QSizeF shown = g.shownSize();
    // An 800 × 400 image under a side of 200 is shown at 400 × 200, so its offset is (-100, 0).
    g.offset = QPointF(-(shown.width() - side) / 2, -(shown.height() - side) / 2);
    return g;
}

qreal AvatarCropGeometry::baseFactor() const
{
    const qreal shorter = std::min(image.width(), image.height());
    // An empty image gives 0 instead of a division by zero.
    return shorter > 0 ? side / shorter : 0;
}

QSizeF AvatarCropGeometry::shownSize() const
{
    return image * (baseFactor() * zoom);
}

void AvatarCropGeometry::clamp()
{
    const QSizeF shown = shownSize();
    // The offset runs from side minus shown size up to 0. Taking the minimum with 0 keeps the
    // lower bound from exceeding the upper one through rounding, which std::clamp does not allow.
    offset.setX(std::clamp(offset.x(), std::min(0.0, side - shown.width()), 0.0));
    offset.setY(std::clamp(offset.y(), std::min(0.0, side - shown.height()), 0.0));
}

void AvatarCropGeometry::pan(QPointF delta)
{
    offset += delta;
    clamp();
}

void AvatarCropGeometry::zoomBy(qreal factor, QPointF anchor)
{
    // Written as a negated test so that NaN is refused along with zero and negative factors.
    if (!(factor > 0))
        return;
    const qreal next = std::clamp(zoom * factor, 1.0, avatarMaxZoom);
    // The ratio comes from the limited zoom, so at the maximum it is 1 and the image does not
    // drift.
    const qreal ratio = next / zoom;
    // Keeps the image point under the anchor in place: with anchor 100, offset 0 and ratio 2, the
    // new offset is 100 - 100 × 2 = -100.
    offset = anchor - (anchor - offset) * ratio;
    zoom = next;
    clamp();
}

void AvatarCropGeometry::resize(qreal newSide)
{
    if (newSide == side || newSide <= 0)
        return;
    const qreal scale = baseFactor() * zoom;
    // The square's centre is converted to image pixels with the old side and scale, so this must
    // happen before side changes.
    const QPointF centreInImage = scale > 0 ? (QPointF(side / 2, side / 2) - offset) / scale : QPointF();
    side = newSide;
    // baseFactor now uses the new side, so the same image point lands in the middle of the new
    // square.
    offset = QPointF(side / 2, side / 2) - centreInImage * (baseFactor() * zoom);
    clamp();
}

QImage renderAvatarCrop(const QImage &decoded, const AvatarCropGeometry &geometry)
{
    if (decoded.isNull() || geometry.side <= 0)
        return {};
    QImage out(avatarPixels, avatarPixels, QImage::Format_ARGB32_Premultiplied);
    // Transparent parts of the photo come out black.
    out.fill(Qt::black);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // Lets the geometry be drawn in its own units: a side of 256 is enlarged by 2 to fill 512
    // pixels.
    painter.scale(avatarPixels / geometry.side, avatarPixels / geometry.side);
    painter.drawImage(QRectF(geometry.offset, geometry.shownSize()), decoded, QRectF(decoded.rect()));
    painter.end();
    return out;
}

QString writeAvatarPng(const QImage &image, const QString &workDirectory, qint64 microsSinceEpoch)
{
    if (image.isNull())
        cropFailed();
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            cropFailed();
    }
    if (bytes.isEmpty() || !QDir().mkpath(workDirectory))
        cropFailed();
    const QString path = QDir(workDirectory).filePath(QStringLiteral("avatar-%1.png").arg(microsSinceEpoch));
    QFile file(path);
    // A short write or a failed flush counts as failure, and the partial file is removed before
    // the exception leaves.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush()) {
        file.close();
        QFile::remove(path);
        cropFailed();
    }
    file.close();
    return path;
}

QCoro::Task<PreparedUpload> prepareAvatarImage(std::shared_ptr<MediaBridge> bridge, QString workDirectory, QString path)
{
    PickedMedia media;
    media.path = path;
    media.name = QStringLiteral("avatar.png");
    media.mimeType = QStringLiteral("image/png");
    std::optional<MediaBridgeException> failed;
    PreparedUpload prepared;
    try {
        prepared = co_await bridge->prepare(media, workDirectory);
    } catch (const MediaBridgeException &e) {
        failed = e;
    }
    if (failed)
        throw ApiException(failed->code(), failed->message());
    co_return prepared;
}

} // namespace orvane::identity
