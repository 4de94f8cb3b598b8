#include "features/photo_annotate/data/photo_preview_writer.h"

#include "core/media/native/heif_image.h"
#include "core/media/native/jpeg_codec.h"
#include "core/platform/channel_values.h"
#include "core/platform/private_files.h"
#include "core/platform/worker.h"
#include "features/photo_annotate/api/photo_annotate_channel.h"
#include "features/photo_annotate/api/photo_annotate_registration.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QImageIOHandler>
#include <QImageReader>
#include <QMutex>
#include <QPainter>
#include <QSet>
#include <QWaitCondition>

#include <algorithm>

namespace orvane::photoannotate {

namespace {

QSize fitted(QSize size, int maxEdge)
{
    if (size.width() <= maxEdge && size.height() <= maxEdge)
        return size;
    return size.scaled(maxEdge, maxEdge, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// The size to ask a JPEG's reader for. Its decoder makes 1/2, 1/4 and 1/8
// of the stored size by itself (rounded up, as libjpeg does) and resamples
// from the next larger of these for any other size, so a photo just under
// twice maxEdge would be decoded whole. Such a size is taken as it is when
// it fits and keeps at least three quarters of maxEdge (a 4032 × 3024 photo
// gives 2016 × 1512); otherwise the size fitted to maxEdge.
QSize jpegScaledSize(QSize size, int maxEdge)
{
    for (int denominator = 1; denominator <= 8; denominator *= 2) {
        const QSize scaled((size.width() + denominator - 1) / denominator,
                           (size.height() + denominator - 1) / denominator);
        if (scaled.width() <= maxEdge && scaled.height() <= maxEdge) {
            if (std::max(scaled.width(), scaled.height()) * 4 >= maxEdge * 3)
                return scaled;
            break;
        }
    }
    return fitted(size, maxEdge);
}

QImage fitWithin(QImage image, int maxEdge)
{
    const QSize target = fitted(image.size(), maxEdge);
    if (target == image.size())
        return image;
    return image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Holds a path against other writers of this process while it lives.
class HeldPath {
public:
    explicit HeldPath(QString path) : m_path(std::move(path))
    {
        QMutexLocker lock(&s_mutex);
        while (s_held.contains(m_path))
            s_released.wait(&s_mutex);
        s_held.insert(m_path);
    }
    ~HeldPath()
    {
        QMutexLocker lock(&s_mutex);
        s_held.remove(m_path);
        s_released.wakeAll();
    }
    HeldPath(const HeldPath &) = delete;
    HeldPath &operator=(const HeldPath &) = delete;

private:
    QString m_path;
    static inline QMutex s_mutex;
    static inline QWaitCondition s_released;
    static inline QSet<QString> s_held;
};

} // namespace

QImage decodePhotoPreview(const QString &sourcePath, int maxEdge, QSize *originalSize, QString *error)
{
    if (hasHeifSuffix(sourcePath)) {
        QImage image = decodeHeifImage(sourcePath, error);
        if (image.isNull())
            return image;
        if (originalSize)
            *originalSize = image.size();
        return fitWithin(std::move(image), maxEdge);
    }
    QImageReader reader(sourcePath);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isValid()) {
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        if (originalSize)
            *originalSize = turned ? stored.transposed() : stored;
        const QSize target = reader.format() == "jpeg" ? jpegScaledSize(stored, maxEdge) : fitted(stored, maxEdge);
        if (target != stored)
            reader.setScaledSize(target);
    }
    QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = reader.errorString();
        return image;
    }
    if (!stored.isValid() && originalSize)
        *originalSize = image.size();
    return fitWithin(std::move(image), maxEdge);
}

WrittenPreview writePhotoPreview(const QString &sourcePath, int maxEdge, const QString &cacheDir)
{
    QSize original;
    QString error;
    const QImage preview = decodePhotoPreview(sourcePath, maxEdge, &original, &error);
    if (preview.isNull())
        throw PlatformException(QStringLiteral("DECODE_FAILED"), error);
    QImage opaque = preview;
    if (preview.hasAlphaChannel()) {
        // A JPEG has no alpha: transparent parts show on white.
        opaque = QImage(preview.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, preview);
    }
    const QByteArray jpeg = encodeJpeg(opaque, 85);
    if (jpeg.isEmpty())
        throw PlatformException(QStringLiteral("WRITE_FAILED"), QStringLiteral("JPEG encoding failed"));
    const QFileInfo info(sourcePath);
    QCryptographicHash key(QCryptographicHash::Sha1);
    key.addData(QFile::encodeName(info.absoluteFilePath()));
    key.addData(QByteArray::number(info.size()) + '/' + QByteArray::number(info.lastModified().toMSecsSinceEpoch()) +
                '/' + QByteArray::number(maxEdge));
    const QString path =
        cacheDir + QLatin1Char('/') + QString::fromLatin1(key.result().toHex()) + QStringLiteral(".jpg");
    QString failure;
    // Two requests for one photo (the strip and the page) share the file
    // and its temporary name: one writes at a time. A cache: replaced in one
    // step, but not worth a sync to disk.
    const HeldPath held(path);
    if (!ensurePrivateDir(cacheDir, &failure) || !replaceFileViaTemp(path, {QByteArrayView(jpeg)}, false, &failure))
        throw PlatformException(QStringLiteral("WRITE_FAILED"), failure);
    return {path, original};
}

namespace {

QCoro::Task<QVariant> handlePhotoAnnotate(QString method, QVariantMap args)
{
    if (method != QLatin1String("getPreviewForFile"))
        notImplemented(PhotoAnnotateChannel::channelName(), method);
    const QString sourcePath = variantString(args.value(QStringLiteral("sourcePath"))).value_or(QString());
    const QString cacheDir = variantString(args.value(QStringLiteral("cacheDir"))).value_or(QString());
    const qint64 maxEdge = variantInteger(args.value(QStringLiteral("maxEdge"))).value_or(2048);
    if (sourcePath.isEmpty() || cacheDir.isEmpty() || maxEdge < 1 || maxEdge > 16384)
        throw PlatformException(QStringLiteral("BAD_ARGUMENT"));
    auto writing =
        runOnWorker([sourcePath, cacheDir, maxEdge] { return writePhotoPreview(sourcePath, int(maxEdge), cacheDir); });
    const WrittenPreview written = co_await std::move(writing);
    co_return QVariantMap{{QStringLiteral("previewPath"), written.path},
                          {QStringLiteral("originalWidth"), double(written.originalSize.width())},
                          {QStringLiteral("originalHeight"), double(written.originalSize.height())}};
}

} // namespace

void registerPhotoAnnotateNativeChannel(ChannelRegistry &registry)
{
    registry.setMethodHandler(PhotoAnnotateChannel::channelName(), [](QString method, QVariantMap args) {
        return handlePhotoAnnotate(std::move(method), std::move(args));
    });
}

} // namespace orvane::photoannotate
