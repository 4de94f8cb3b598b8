#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <stdexcept>
#include <vector>

namespace orvane {

// How much of a symbol may be damaged and still read: about 7, 15, 25 and 30 %.
enum class QrErrorCorrection { low, medium, quartile, high };

// Text that cannot be put into a QR code (empty, or too long for the largest symbol).
class QrEncodeException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The modules of one QR symbol, without quiet zone. Painters draw it at any
// scale (paper tickets, offline transfer offers); renderImage() gives pixels.
class QrCode {
public:
    // Encodes text as UTF-8, choosing numeric, alphanumeric and byte segments
    // so that upper-case payloads such as "ORVANE:TASK:7F3A" stay small.
    // Throws QrEncodeException for empty or oversized text.
    static QrCode encode(const QString &text, QrErrorCorrection level = QrErrorCorrection::medium);

    int size() const { return m_size; }       // modules per side (21..177)
    int version() const { return m_version; } // 1..40
    bool isDark(int x, int y) const { return m_modules[std::size_t(y) * std::size_t(m_size) + std::size_t(x)]; }

    struct RenderOptions {
        int moduleSize = 8; // pixels per module, at least 1
        int quietZone = 4;  // modules of margin on every side, at least 0
        QColor foreground = QColor(0xFF000000u);
        QColor background = QColor(0xFFFFFFFFu);
    };
    // A square ARGB32 image of (size + 2 * quietZone) * moduleSize pixels.
    QImage renderImage(const RenderOptions &options) const;
    QImage renderImage() const { return renderImage(RenderOptions{}); }

private:
    int m_size = 0;
    int m_version = 0;
    std::vector<bool> m_modules;
};

} // namespace orvane
