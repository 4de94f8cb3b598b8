/*
 * Turns text into a square grid of modules with libqrencode and paints that grid into an image.
 * encode() copies the library's symbol into a row-by-row vector and then lets the symbol go, so a
 * QrCode owns its data and renderImage() works from that copy alone. Empty text and a null result
 * from the library both leave encode() as a QrEncodeException.
 */
#include "core/qr/qr_code.h"

#include <qrencode.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace orvane {
namespace {

QRecLevel toLevel(QrErrorCorrection level)
{
    switch (level) {
    case QrErrorCorrection::low:
        return QR_ECLEVEL_L;
    case QrErrorCorrection::medium:
        return QR_ECLEVEL_M;
    case QrErrorCorrection::quartile:
        return QR_ECLEVEL_Q;
    case QrErrorCorrection::high:
        return QR_ECLEVEL_H;
    }
    // Reached only by a value outside the enumerators, which gets the same level as encode()'s
    // default.
    return QR_ECLEVEL_M;
}

struct QrFree {
    void operator()(QRcode *code) const { QRcode_free(code); }
};

} // namespace

QrCode QrCode::encode(const QString &text, QrErrorCorrection level)
{
    if (text.isEmpty())
        throw QrEncodeException("QR text is empty");
    const QByteArray utf8 = text.toUtf8();
    // Cleared first because a null result is explained by errno below; a stale ERANGE would pass
    // for text that is too long.
    errno = 0;
    std::unique_ptr<QRcode, QrFree> code;
    if (utf8.contains('\0')) {
        // The segmenting encoder stops at a NUL; keep every byte instead.
        code.reset(QRcode_encodeData(int(utf8.size()), reinterpret_cast<const unsigned char *>(utf8.constData()), 0,
                                     toLevel(level)));
    } else {
        // Case-sensitive, so lower-case letters are never folded into the alphanumeric set.
        code.reset(QRcode_encodeString(utf8.constData(), 0, toLevel(level), QR_MODE_8, 1));
    }
    if (!code) {
        if (errno == ERANGE)
            throw QrEncodeException("QR text is too long");
        throw QrEncodeException("QR encoding failed");
    }
    QrCode out;
    out.m_size = code->width;
    out.m_version = code->version;
    const std::size_t count = std::size_t(code->width) * std::size_t(code->width);
    out.m_modules.resize(count);
    // Only the lowest bit of a symbol byte tells dark from light. The other bits describe the
    // module's role, so testing the whole byte would darken light modules.
    for (std::size_t i = 0; i < count; ++i)
        out.m_modules[i] = (code->data[i] & 1) != 0;
    return out;
}

QImage QrCode::renderImage(const RenderOptions &options) const
{
    const int scale = std::max(1, options.moduleSize);
    const int margin = std::max(0, options.quietZone);
    // For 21 modules, a quiet zone of 4 and 8 pixels per module: (21 + 8) * 8 = 232.
    const int side = (m_size + 2 * margin) * scale;
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(options.background);
    const QRgb dark = options.foreground.rgba();
    for (int y = 0; y < m_size; ++y) {
        for (int x = 0; x < m_size; ++x) {
            if (!isDark(x, y))
                continue;
            const int px = (x + margin) * scale;
            const int py = (y + margin) * scale;
            for (int row = py; row < py + scale; ++row) {
                auto *line = reinterpret_cast<QRgb *>(image.scanLine(row));
                std::fill(line + px, line + px + scale, dark);
            }
        }
    }
    return image;
}

} // namespace orvane
