#include "core/qr/qr_decoder.h"

#include <ZXing/ReadBarcode.h>

#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <algorithm>

namespace orvane {
namespace {

ZXing::DecodeHints hintsFor(const QrDecoder::Options &options)
{
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(options.tryHarder);
    hints.setTryRotate(options.tryHarder);
    hints.setTryDownscale(true);
    // Our own codes carry UTF-8 without an ECI header; guessing could take
    // Chinese text for Shift_JIS.
    hints.setCharacterSet("UTF-8");
    hints.setMaxNumberOfSymbols(static_cast<uint8_t>(std::clamp(options.maxCodes, 0, 255)));
    return hints;
}

QList<QrDetection> read(const ZXing::ImageView &view, const QrDecoder::Options &options)
{
    const ZXing::DecodeHints hints = hintsFor(options);
    ZXing::Results results = ZXing::ReadBarcodes(view, hints);
    QList<QrDetection> out;
    out.reserve(qsizetype(results.size()));
    for (const auto &result : results) {
        if (!result.isValid())
            continue;
        QrDetection detection;
        detection.text = QString::fromStdString(result.text());
        detection.hasText = result.contentType() != ZXing::ContentType::Binary;
        const auto &bytes = result.bytes();
        detection.bytes = QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
        for (const auto &p : result.position())
            detection.corners.append(QPointF(p.x, p.y));
        out.append(std::move(detection));
    }
    return out;
}

} // namespace

QList<QrDetection> QrDecoder::decodeLuminance(const uchar *data, int width, int height, int bytesPerLine) const
{
    if (!data || width <= 0 || height <= 0 || bytesPerLine < width)
        return {};
    return read(ZXing::ImageView(data, width, height, ZXing::ImageFormat::Lum, bytesPerLine), m_options);
}

QList<QrDetection> QrDecoder::decode(const QImage &image) const
{
    if (image.isNull())
        return {};
    ZXing::ImageFormat format = ZXing::ImageFormat::None;
    switch (image.format()) {
    case QImage::Format_Grayscale8:
        format = ZXing::ImageFormat::Lum;
        break;
    // 0xAARRGGBB words: B, G, R, A in memory on little-endian machines.
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        format = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? ZXing::ImageFormat::BGRX : ZXing::ImageFormat::XRGB;
        break;
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
        format = ZXing::ImageFormat::RGBX;
        break;
    case QImage::Format_RGB888:
        format = ZXing::ImageFormat::RGB;
        break;
    case QImage::Format_BGR888:
        format = ZXing::ImageFormat::BGR;
        break;
    default:
        break;
    }
    if (format == ZXing::ImageFormat::None) {
        // Premultiplied, indexed, 16-bit and the rest: read the grey version.
        const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
        return read(ZXing::ImageView(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                     int(grey.bytesPerLine())),
                    m_options);
    }
    return read(ZXing::ImageView(image.constBits(), image.width(), image.height(), format, int(image.bytesPerLine())),
                m_options);
}

QCoro::Task<QList<QrDetection>> QrDecoder::decodeInBackground(QImage image) const
{
    // The decoder is copied into the job, so the caller may go away meanwhile.
    const QrDecoder decoder = *this;
    auto future = QtConcurrent::run([decoder, image = std::move(image)] { return decoder.decode(image); });
    QList<QrDetection> detections = co_await future;
    co_return detections;
}

} // namespace orvane
