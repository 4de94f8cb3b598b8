/*
 * Turns a HEIC/HEIF file into a QImage that owns its pixels, by calling libheif through the
 * function table from HeifLibrary::get. The data passes from context to primary image handle to
 * decoded image to pixel plane, and a failure at any step ends in a null QImage with the reason in
 * *error when the caller gave one. Each libheif object is held by a unique_ptr, so early returns
 * release what was already obtained.
 */
#include "core/media/native/heif_image.h"

#include <QFileInfo>

#include <QFile>

#include "core/media/native/heif_library.h"

#include <memory>

namespace orvane {

namespace {

// The deleters carry the table pointer because libheif's release functions are only known at run
// time.
struct ContextFree {
    const HeifLibrary *heif;
    void operator()(heif_context *c) const { heif->context_free(c); }
};
struct HandleRelease {
    const HeifLibrary *heif;
    void operator()(heif_image_handle *h) const { heif->image_handle_release(h); }
};
struct ImageRelease {
    const HeifLibrary *heif;
    void operator()(heif_image *i) const { heif->image_release(i); }
};

QImage fail(QString *error, const heif_error &e)
{
    if (error)
        *error = QString::fromUtf8(e.message ? e.message : "libheif error");
    return QImage();
}

} // namespace

QImage decodeHeifImage(const QString &path, QString *error)
{
    const HeifLibrary *heif = HeifLibrary::get(error);
    if (!heif)
        return QImage();
    // Declared first so that it is destroyed last: the image goes, then the handle, then the
    // context they came from.
    std::unique_ptr<heif_context, ContextFree> context(heif->context_alloc(), ContextFree{heif});
    const QByteArray local = QFile::encodeName(path);
    heif_error e = heif->context_read_from_file(context.get(), local.constData(), nullptr);
    if (e.code != heif_error_Ok)
        return fail(error, e);

    heif_image_handle *rawHandle = nullptr;
    e = heif->context_get_primary_image_handle(context.get(), &rawHandle);
    if (e.code != heif_error_Ok)
        return fail(error, e);
    std::unique_ptr<heif_image_handle, HandleRelease> handle(rawHandle, HandleRelease{heif});

    const bool alpha = heif->image_handle_has_alpha_channel(handle.get());
    heif_image *rawImage = nullptr;
    // The chroma chosen here must match the QImage format below: four bytes a pixel with alpha,
    // three without.
    e = heif->decode_image(handle.get(), &rawImage, heif_colorspace_RGB,
                           alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr);
    if (e.code != heif_error_Ok)
        return fail(error, e);
    std::unique_ptr<heif_image, ImageRelease> image(rawImage, ImageRelease{heif});

    // The stride may be larger than width times pixel size, so it has to be handed to QImage
    // rather than computed.
    int stride = 0;
    const uint8_t *plane = heif->image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif->image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif->image_get_height(image.get(), heif_channel_interleaved);
    if (!plane || width <= 0 || height <= 0) {
        if (error)
            *error = QStringLiteral("libheif gave no pixels");
        return QImage();
    }
    // The plane belongs to the heif_image: copy it out before that is released.
    const QImage view(plane, width, height, stride, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    return view.copy();
}

bool hasHeifSuffix(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.compare(QLatin1String("heic"), Qt::CaseInsensitive) == 0 ||
           suffix.compare(QLatin1String("heif"), Qt::CaseInsensitive) == 0;
}

} // namespace orvane
