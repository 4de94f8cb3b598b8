/*
 * Hands pixel frames to a QR reader that is looked up in a separate library at run time, and
 * gathers what it finds as QrDetection values. decode() picks the channel order that matches the
 * image and decodeLuminance() takes a bare grey plane; both end in read(), which passes collect()
 * as the callback that fills the list. If the library cannot be loaded the result is an empty
 * list, the same as for a frame without codes.
 */
#include "core/qr/qr_decoder.h"

#include "core/qr/reader/qr_reader.h"

#include "core/platform/own_library.h"

#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace orvane {
namespace {

using ReadFunction = decltype(&orvane_qr_read);

// The reader library, opened by the first read (on any thread) and kept.
ReadFunction reader()
{
    // Initialised once even when several threads arrive together. A failed lookup is kept too, so
    // the warning appears once and later reads in this process find nothing.
    static const ReadFunction read = [] {
        QString error;
        auto *function = reinterpret_cast<ReadFunction>(
            ownLibrarySymbol(ORVANE_QR_READER_FILE, ORVANE_QR_READER_MODULE, "orvane_qr_read", &error));
        if (!function)
            qWarning("QR 识别组件无法加载：%s", qUtf8Printable(error));
        return function;
    }();
    return read;
}

void collect(void *context, const OrvaneQrCode *code)
{
    QrDetection detection;
    // Text and bytes are copied here because the reader's buffers need not outlive this callback.
    detection.text = QString::fromUtf8(code->text, qsizetype(code->textSize));
    detection.hasText = code->hasText != 0;
    detection.bytes = QByteArray(reinterpret_cast<const char *>(code->bytes), qsizetype(code->byteCount));
    // Corners arrive flat as x, y pairs: indices 0 and 1 form the first point, 6 and 7 the last.
    for (int i = 0; i < 8; i += 2)
        detection.corners.append(QPointF(code->corners[i], code->corners[i + 1]));
    static_cast<QList<QrDetection> *>(context)->append(std::move(detection));
}

QList<QrDetection> read(const uchar *pixels, int width, int height, int bytesPerLine, OrvaneQrPixels layout,
                        const QrDecoder::Options &options)
{
    QList<QrDetection> out;
    if (const ReadFunction read = reader())
        read(pixels, width, height, bytesPerLine, layout, options.tryHarder ? 1 : 0, options.maxCodes, collect, &out);
    return out;
}

} // namespace

QList<QrDetection> QrDecoder::decodeLuminance(const uchar *data, int width, int height, int bytesPerLine) const
{
    // Padded rows are fine: a stride of 704 passes for a width of 640, while 600 is refused
    // because a row would not fit.
    if (!data || width <= 0 || height <= 0 || bytesPerLine < width)
        return {};
    return read(data, width, height, bytesPerLine, OrvaneQrLum, m_options);
}

QList<QrDetection> QrDecoder::decode(const QImage &image) const
{
    if (image.isNull())
        return {};
    // Stays 0 for a format without a direct match, which sends the image to the grey conversion.
    int layout = 0;
    switch (image.format()) {
    case QImage::Format_Grayscale8:
        layout = OrvaneQrLum;
        break;
    // 0xAARRGGBB words: B, G, R, A in memory on little-endian machines.
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        // The pixel 0xFF102030 lies in memory as 30 20 10 FF on a little-endian machine, hence
        // BGRX, and as FF 10 20 30 on a big-endian one, hence XRGB.
        layout = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? OrvaneQrBGRX : OrvaneQrXRGB;
        break;
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
        layout = OrvaneQrRGBX;
        break;
    case QImage::Format_RGB888:
        layout = OrvaneQrRGB;
        break;
    case QImage::Format_BGR888:
        layout = OrvaneQrBGR;
        break;
    default:
        break;
    }
    if (layout == 0) {
        // Premultiplied, indexed, 16-bit and the rest: read the grey version.
        const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
        return read(grey.constBits(), grey.width(), grey.height(), int(grey.bytesPerLine()), OrvaneQrLum, m_options);
    }
    return read(image.constBits(), image.width(), image.height(), int(image.bytesPerLine()), OrvaneQrPixels(layout),
                m_options);
}

QCoro::Task<QList<QrDetection>> QrDecoder::decodeInBackground(QImage image) const
{
    // The decoder is copied into the job, so the caller may go away meanwhile.
    const QrDecoder decoder = *this;
    // The job holds its own QImage, which keeps the pixels alive until the worker has finished.
    auto future = QtConcurrent::run([decoder, image = std::move(image)] { return decoder.decode(image); });
    QList<QrDetection> detections = co_await future;
    co_return detections;
}

} // namespace orvane
