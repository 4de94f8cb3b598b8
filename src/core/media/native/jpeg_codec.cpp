#include "core/media/native/jpeg_codec.h"

#include <QBuffer>
#include <QFuture>
#include <QImageIOHandler>
#include <QImageReader>
#include <QList>
#include <QThread>
#include <QTransform>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#if defined(LIBJPEG_TURBO_VERSION_NUMBER) && LIBJPEG_TURBO_VERSION_NUMBER >= 2000000 && defined(JCS_EXTENSIONS)
#define ORVANE_JPEG_TURBO 1
#endif

namespace orvane {

#ifdef ORVANE_JPEG_TURBO

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return:
// it jumps back to the setjmp of the call that runs the decoder or encoder.
// The functions holding a setjmp keep only plain C data, so that nothing with
// a destructor is skipped.
struct ErrorManager {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

[[noreturn]] void onError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager *>(info->err)->jump, 1);
}

// Warnings (corrupt or truncated data) are not printed: like Qt's reader, the
// decoder goes on and returns what it could read.
void onMessage(j_common_ptr) {}

jpeg_error_mgr *errorsOf(ErrorManager &errors)
{
    jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = onError;
    errors.mgr.output_message = onMessage;
    return &errors.mgr;
}

struct Layout {
    int eighths = 8; // libjpeg's scale, m/8
    J_COLOR_SPACE outSpace = JCS_EXT_BGRX;
    int width = 0; // decoded size at that scale
    int height = 0;
    int rowUnit = 8; // output rows per iMCU row
    bool singleScan = true;
    int fullWidth = 0;
    int fullHeight = 0;
};

// The smallest m with ceil(length × m / 8) >= edge (8 when the picture is not
// larger than edge): libjpeg's own rounding of its scaled size.
int eighthsFor(int length, int edge)
{
    int m = 8;
    while (m > 1 && (qint64(length) * (m - 1) + 7) / 8 >= edge)
        --m;
    return m;
}

// Reads the header: the layout at the scale that suits maxEdge, and the colour
// profile (malloc'ed by libjpeg into *icc, freed by the caller).
bool readLayout(const unsigned char *data, unsigned long size, int maxEdge, Layout *layout, JOCTET **icc,
                unsigned int *iccSize)
{
    ErrorManager errors{};
    jpeg_decompress_struct info{};
    info.err = errorsOf(errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_mem_src(&info, data, size);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const bool colour =
        info.num_components == 3 && (info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_RGB);
    const bool grey = info.num_components == 1 && info.jpeg_color_space == JCS_GRAYSCALE;
    if (!colour && !grey) {
        jpeg_destroy_decompress(&info);
        return false; // CMYK and YCCK are left to Qt, which converts them
    }
    layout->fullWidth = int(info.image_width);
    layout->fullHeight = int(info.image_height);
    layout->eighths = eighthsFor(std::max(layout->fullWidth, layout->fullHeight), maxEdge);
    layout->outSpace = grey ? JCS_GRAYSCALE : JCS_EXT_BGRX;
    info.scale_num = unsigned(layout->eighths);
    info.scale_denom = 8;
    info.out_color_space = layout->outSpace;
    jpeg_calc_output_dimensions(&info);
    layout->width = int(info.output_width);
    layout->height = int(info.output_height);
    layout->rowUnit = std::max(1, info.max_v_samp_factor * info.min_DCT_scaled_size);
    layout->singleScan = !jpeg_has_multiple_scans(&info);
    if (!jpeg_read_icc_profile(&info, icc, iccSize)) {
        *icc = nullptr;
        *iccSize = 0;
    }
    jpeg_destroy_decompress(&info);
    return true;
}

// Decodes rows [first, last) of the picture at the layout's scale into bits;
// the rows above are skipped (entropy-decoded only).
bool decodeRows(const unsigned char *data, unsigned long size, const Layout *layout, uchar *bits,
                qsizetype bytesPerLine, int first, int last)
{
    ErrorManager errors{};
    jpeg_decompress_struct info{};
    info.err = errorsOf(errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    info.scale_num = unsigned(layout->eighths);
    info.scale_denom = 8;
    info.out_color_space = layout->outSpace;
    jpeg_start_decompress(&info);
    if (int(info.output_width) != layout->width || int(info.output_height) != layout->height) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (first > 0 && jpeg_skip_scanlines(&info, JDIMENSION(first)) != JDIMENSION(first)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    JSAMPROW rows[16];
    while (int(info.output_scanline) < last) {
        const int at = int(info.output_scanline);
        const int count = std::min(16, last - at);
        for (int i = 0; i < count; ++i)
            rows[i] = bits + qsizetype(at + i) * bytesPerLine;
        if (jpeg_read_scanlines(&info, rows, JDIMENSION(count)) == 0) {
            jpeg_destroy_decompress(&info);
            return false;
        }
    }
    jpeg_destroy_decompress(&info); // the rest of the data is not needed
    return true;
}

int autoBands(const Layout &layout)
{
    if (!layout.singleScan)
        return 1; // the first band would read every scan for each of the others
    const qint64 pixels = qint64(layout.width) * layout.height;
    if (pixels < 2'000'000)
        return 1;
    return std::clamp(QThread::idealThreadCount(), 1, 4);
}

// The orientation tag, applied as Qt's reader applies it.
QImage oriented(QImage image, QImageIOHandler::Transformations t)
{
    if (t == QImageIOHandler::TransformationNone)
        return image;
    if (t == QImageIOHandler::TransformationRotate270)
        return image.transformed(QTransform().rotate(270));
    image = std::move(image).mirrored(t.testFlag(QImageIOHandler::TransformationMirror),
                                      t.testFlag(QImageIOHandler::TransformationFlip));
    if (t.testFlag(QImageIOHandler::TransformationRotate90))
        image = image.transformed(QTransform().rotate(90));
    return image;
}

QImageIOHandler::Transformations orientationOf(QByteArrayView bytes)
{
    QByteArray raw = QByteArray::fromRawData(bytes.data(), bytes.size());
    QBuffer buffer(&raw);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    return reader.transformation();
}

bool encodeRows(const QImage *image, int quality, const JOCTET *icc, unsigned int iccSize, unsigned char **out,
                unsigned long *outSize)
{
    ErrorManager errors{};
    jpeg_compress_struct info{};
    info.err = errorsOf(errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, outSize);
    const bool grey = image->format() == QImage::Format_Grayscale8;
    info.image_width = JDIMENSION(image->width());
    info.image_height = JDIMENSION(image->height());
    info.input_components = grey ? 1 : 4;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, std::clamp(quality, 0, 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    if (iccSize > 0)
        jpeg_write_icc_profile(&info, icc, iccSize);
    JSAMPROW rows[16];
    while (info.next_scanline < info.image_height) {
        const int at = int(info.next_scanline);
        const int count = std::min(16, image->height() - at);
        for (int i = 0; i < count; ++i)
            rows[i] = const_cast<JSAMPROW>(image->constScanLine(at + i));
        jpeg_write_scanlines(&info, rows, JDIMENSION(count));
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

std::optional<DecodedJpeg> decodeJpegWithin(QByteArrayView bytes, int maxEdge, int bands)
{
    if (maxEdge <= 0 || bytes.size() < 4 || uchar(bytes[0]) != 0xFF || uchar(bytes[1]) != 0xD8)
        return std::nullopt;
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto size = static_cast<unsigned long>(bytes.size());
    Layout layout;
    JOCTET *icc = nullptr;
    unsigned int iccSize = 0;
    if (!readLayout(data, size, maxEdge, &layout, &icc, &iccSize))
        return std::nullopt;
    // The same ceiling as Qt's reader, so that a small file that claims a
    // huge picture allocates nothing here either (Qt's reader then refuses it).
    const qint64 limitBytes = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (limitBytes > 0 && qint64(layout.width) * layout.height * 4 > limitBytes) {
        std::free(icc);
        return std::nullopt;
    }
    DecodedJpeg decoded;
    if (icc) {
        decoded.iccProfile = QByteArray(reinterpret_cast<const char *>(icc), qsizetype(iccSize));
        std::free(icc);
    }

    QImage image(layout.width, layout.height,
                 layout.outSpace == JCS_GRAYSCALE ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (image.isNull())
        return std::nullopt;
    uchar *bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();

    // Band k starts on an iMCU row; the last one takes the remainder. A band
    // first pays for entropy-decoding the rows above it (about a third of
    // what decoding them costs), so each band is 0.65 times as high as the
    // one above it and all of them end at about the same time.
    const int count = std::clamp(bands <= 0 ? autoBands(layout) : bands, 1, 8);
    const int unit = layout.rowUnit;
    const int units = (layout.height + unit - 1) / unit;
    std::array<double, 9> share{};
    for (int k = 0; k < count; ++k)
        share[k + 1] = share[k] + std::pow(0.65, k);
    const auto firstRow = [&](int k) {
        if (k >= count)
            return layout.height;
        return std::min(layout.height, int(std::lround(units * share[k] / share[count])) * unit);
    };
    QList<QFuture<bool>> others;
    for (int k = 1; k < count; ++k) {
        const int first = firstRow(k);
        const int last = firstRow(k + 1);
        if (first >= last)
            continue;
        others.append(QtConcurrent::run([data, size, &layout, bits, bytesPerLine, first, last] {
            return decodeRows(data, size, &layout, bits, bytesPerLine, first, last);
        }));
    }
    bool ok = decodeRows(data, size, &layout, bits, bytesPerLine, 0, firstRow(1));
    for (QFuture<bool> &band : others)
        ok = band.result() && ok; // every band is waited for: they write into image
    if (!ok)
        return std::nullopt;

    if (std::max(image.width(), image.height()) > maxEdge)
        image = image.scaled(maxEdge, maxEdge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QImageIOHandler::Transformations t = orientationOf(bytes);
    decoded.image = oriented(std::move(image), t);
    decoded.shownSize = t.testFlag(QImageIOHandler::TransformationRotate90)
                            ? QSize(layout.fullHeight, layout.fullWidth)
                            : QSize(layout.fullWidth, layout.fullHeight);
    return decoded;
}

std::optional<DecodedJpeg> decodeJpegWithin(QByteArrayView bytes, int maxEdge)
{
    return decodeJpegWithin(bytes, maxEdge, 0);
}

QByteArray encodeJpeg(const QImage &image, int quality, QByteArrayView iccProfile)
{
    if (image.isNull())
        return {};
    const QImage::Format format = image.format();
    const QImage source =
        format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 || format == QImage::Format_Grayscale8
            ? image
            : image.convertToFormat(QImage::Format_RGB32);
    unsigned char *out = nullptr;
    unsigned long outSize = 0;
    const bool ok = encodeRows(&source, quality, reinterpret_cast<const JOCTET *>(iccProfile.data()),
                               unsigned(iccProfile.size()), &out, &outSize);
    QByteArray bytes;
    if (ok && out)
        bytes = QByteArray(reinterpret_cast<const char *>(out), qsizetype(outSize));
    std::free(out);
    return bytes;
}

#else // without libjpeg-turbo: every JPEG goes through Qt's plugin

std::optional<DecodedJpeg> decodeJpegWithin(QByteArrayView, int, int)
{
    return std::nullopt;
}

std::optional<DecodedJpeg> decodeJpegWithin(QByteArrayView, int)
{
    return std::nullopt;
}

QByteArray encodeJpeg(const QImage &, int, QByteArrayView)
{
    return {};
}

#endif

} // namespace orvane
