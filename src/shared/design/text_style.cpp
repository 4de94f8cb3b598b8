#include "shared/design/text_style.h"

#include <QGuiApplication>
#include <QScreen>

namespace orvane {
namespace {

// Logical pixels to points at the screen's logical resolution, so that
// fractional sizes (12.5, 14.5) survive; QFont pixel sizes are whole numbers.
double pixelsToPoints(double px)
{
    double dpi = 96.0;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        dpi = screen->logicalDotsPerInchY();
    return px * 72.0 / dpi;
}

} // namespace

QFont TextStyle::font() const
{
    QFont f = QGuiApplication::font();
    f.setPointSizeF(pixelsToPoints(size));
    f.setWeight(QFont::Weight(weight));
    f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    if (tabularFigures)
        f.setFamilies(tabularFamilies());
    return f;
}

QStringList TextStyle::defaultFamilies()
{
    // Emoji come from the colour emoji font before the system's fallbacks,
    // some of which carry a few emoji as monochrome outlines.
    return {QStringLiteral("Noto Sans CJK SC"), emojiFamily()};
}

QString TextStyle::emojiFamily()
{
    return QStringLiteral("Noto Color Emoji");
}

QStringList TextStyle::tabularFamilies()
{
    // DejaVu Sans draws every digit on the same advance; Chinese text in a
    // figure (units, labels) falls through to the CJK family.
    return {QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC")};
}

} // namespace orvane
