/*
 * Chooses the decoder from the file's suffix alone; on the QImageReader path the error text is
 * written only when the image came back null.
 */
#include "image_painter/annotation_image_source.h"

#include "core/media/native/heif_image.h"

#include <QImageReader>

namespace orvane::imagepainter {

QImage decodeAnnotationImage(const QString &path, QString *error)
{
    if (hasHeifSuffix(path))
        return decodeHeifImage(path, error);
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull() && error)
        *error = reader.errorString();
    return image;
}

} // namespace orvane::imagepainter
