/*
 * Re-encodes a picture as a JPEG and a smaller thumbnail, both written to the request's folder.
 * The source is decoded upright, shrunk and flattened to opaque pixels, and the thumbnail is then
 * made from that result. Every failure leaves as a PlatformException, and a caller gets either
 * both files or an exception. The work blocks the calling thread; prepareImageOnWorker passes it
 * to a worker instead.
 */
#include "core/media/native/image_preparer.h"

#include "core/platform/worker.h"

#include "core/crypto/sha256.h"
#include "core/media/image_header.h"
#include "core/media/native/heif_image.h"
#include "core/platform/platform_channels.h"
#include "core/platform/private_files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFuture>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <optional>

#include <qcoro/qcorofuture.h>

namespace orvane {

namespace {

QImage decode(const QString &path)
{
    QString error;
    QImage image;
    if (looksLikeHeif(path)) {
        image = decodeHeifImage(path, &error);
    } else {
        QImageReader reader(path);
        // Turns the pixels by the orientation tag, so that width and height are later measured on
        // the picture as shown.
        reader.setAutoTransform(true);
        image = reader.read();
        error = reader.errorString();
    }
    if (image.isNull())
        throw PlatformException(QStringLiteral("DECODE_FAILED"), std::nullopt, error);
    return image;
}

// Within edge x edge, keeping the aspect ratio; never enlarged.
QImage fit(const QImage &image, int edge)
{
    // The longer side decides: with edge 2560, 4000 x 3000 becomes 2560 x 1920, while 1200 x 900
    // is returned as it is.
    if (std::max(image.width(), image.height()) <= edge)
        return image;
    return image.scaled(edge, edge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// JPEG has no alpha: transparent parts are shown on white, not on black.
QImage opaque(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    // The painter must finish with flat before the image is returned.
    painter.end();
    return flat;
}

struct Encoded {
    QString path;
    qint64 size = 0;
    QString sha256;
};

// Encodes into memory first, so that a failed encoding touches no file, and the size and hash are
// taken from the very bytes handed to the write.
Encoded writeJpeg(const QImage &image, int quality, const QString &path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image))
        throw PlatformException(QStringLiteral("WRITE_FAILED"), std::nullopt, writer.errorString());
    buffer.close();
    QString error;
    if (!writeFileAtomically(path, bytes, &error))
        throw PlatformException(QStringLiteral("WRITE_FAILED"), std::nullopt, error);
    return Encoded{path, bytes.size(), Sha256::hex(bytes)};
}

} // namespace

QVariantMap PreparedImage::toMap() const
{
    return {
        {QStringLiteral("path"), path},
        {QStringLiteral("byteSize"), byteSize},
        {QStringLiteral("sha256"), sha256},
        {QStringLiteral("width"), width},
        {QStringLiteral("height"), height},
        {QStringLiteral("thumbPath"), thumbPath},
        {QStringLiteral("thumbByteSize"), thumbByteSize},
        {QStringLiteral("thumbSha256"), thumbSha256},
    };
}

PreparedImage prepareImageFile(const ImagePrepareRequest &request)
{
    // A NaN or infinite quality is refused here because the clamp and rounding below need a finite
    // number.
    if (request.path.isEmpty() || request.outDir.isEmpty() || request.maxEdge <= 0 || request.thumbEdge <= 0 ||
        !std::isfinite(request.quality))
        throw PlatformException(QStringLiteral("BAD_ARGUMENT"));
    // From 0..1 to the writer's 0..100: 0.82 gives 82, and 1.7 is clamped to 100.
    const int quality = int(std::lround(std::clamp(request.quality, 0.0, 1.0) * 100));

    const QImage source = decode(request.path);
    const QImage main = opaque(fit(source, request.maxEdge));
    // Scaled from main, not from source: it is already opaque, costs less to shrink and can never
    // be larger than main. A main of 2560 x 1920 gives 480 x 360 at edge 480.
    const QImage thumb = fit(main, request.thumbEdge);

    // One fresh UUID names both files, which differ only in the ending.
    const QString base = QDir(request.outDir).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces));
    const Encoded mainFile = writeJpeg(main, quality, base + QStringLiteral(".jpg"));
    std::optional<Encoded> thumbFile;
    try {
        thumbFile = writeJpeg(thumb, quality, base + QStringLiteral("_thumb.jpg"));
    } catch (...) {
        // Without its thumbnail the main file would be left behind with no one told its name, so
        // it is removed before the exception goes on.
        QFile::remove(mainFile.path);
        throw;
    }

    PreparedImage prepared;
    prepared.path = mainFile.path;
    prepared.byteSize = mainFile.size;
    prepared.sha256 = mainFile.sha256;
    prepared.width = main.width();
    prepared.height = main.height();
    prepared.thumbPath = thumbFile->path;
    prepared.thumbByteSize = thumbFile->size;
    prepared.thumbSha256 = thumbFile->sha256;
    return prepared;
}

QCoro::Task<PreparedImage> prepareImageOnWorker(ImagePrepareRequest request)
{
    // The lambda holds its own copy of the request, as it may still run after this function has
    // returned.
    return runOnWorker([request] { return prepareImageFile(request); });
}

} // namespace orvane
