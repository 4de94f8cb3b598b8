/*
 * Finds the size at which an image is to be shown, sending HEIF files to libheif and the rest to
 * Qt's image reader. The first bytes decide which, not the file extension.
 */
#include "core/media/image_header.h"

#include <QFile>
#include <QImageIOHandler>
#include <QImageReader>

#include "core/media/native/heif_library.h"

namespace orvane {

bool looksLikeHeif(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // An ftyp box starts with a four-byte length, so its type sits at offset 4 and the major brand
    // at 8 to 11; twelve bytes are the least that hold both.
    const QByteArray head = file.read(32);
    // Every HEIF file opens with an ISO base media "ftyp" box; anything else is
    // answered without loading libheif.
    if (head.size() < 12 || head.mid(4, 4) != "ftyp")
        return false;
    const HeifLibrary *heif = HeifLibrary::get();
    if (!heif)
        return false;
    const heif_filetype_result kind =
        heif->check_filetype(reinterpret_cast<const uint8_t *>(head.constData()), int(head.size()));
    // A container that libheif recognises but cannot decode is still HEIF.
    return kind == heif_filetype_yes_supported || kind == heif_filetype_yes_unsupported;
}

namespace {

std::optional<QSize> heifHeaderSize(const QString &path)
{
    const HeifLibrary *heif = HeifLibrary::get();
    if (!heif)
        return std::nullopt;
    heif_context *context = heif->context_alloc();
    std::optional<QSize> size;
    // The named array keeps the encoded path alive during the call that takes its pointer.
    const QByteArray local = QFile::encodeName(path);
    if (heif->context_read_from_file(context, local.constData(), nullptr).code == heif_error_Ok) {
        heif_image_handle *handle = nullptr;
        if (heif->context_get_primary_image_handle(context, &handle).code == heif_error_Ok) {
            const int w = heif->image_handle_get_width(handle);
            const int h = heif->image_handle_get_height(handle);
            if (w > 0 && h > 0)
                size = QSize(w, h);
            // The handle exists only in this branch; the context is freed whether or not reading
            // succeeded.
            heif->image_handle_release(handle);
        }
    }
    heif->context_free(context);
    return size;
}

} // namespace

std::optional<QSize> imageHeaderSize(const QString &path)
{
    if (looksLikeHeif(path))
        return heifHeaderSize(path);
    QImageReader reader(path);
    QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return std::nullopt;
    // QImageReader::size ignores the orientation. The 90-degree bit is also part of the 270-degree
    // and mirrored quarter turns, so a 4000x3000 photo tagged with one of them becomes 3000x4000.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        size.transpose();
    return size;
}

} // namespace orvane
