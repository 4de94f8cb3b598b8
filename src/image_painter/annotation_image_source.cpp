#include "image_painter/annotation_image_source.h"

#include "core/media/native/heif_image.h"

#include <QFileInfo>
#include <QImageReader>

namespace orvane::imagepainter {

namespace {

bool looksLikeHeif(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("heic") || suffix == QLatin1String("heif");
}

} // namespace

QImage decodeAnnotationImage(const QString &path, QString *error)
{
    if (looksLikeHeif(path))
        return decodeHeifImage(path, error);
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull() && error)
        *error = reader.errorString();
    return image;
}

} // namespace orvane::imagepainter
