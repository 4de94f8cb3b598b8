/*
 * Holds the four fixed palettes as constant tables and picks one by brightness and the style id in
 * force. The ids are shared mutable state read anew on each resolve call, so a changed id shows
 * only once a caller resolves again; a reference already held keeps pointing at its old table.
 */
#include "shared/design/vurire_colors.h"

namespace orvane {

// clang-format off
const VurireColors VurireColors::day = {
    Brightness::light,
    0xFFF4F5F8, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFF1F2F5,
    0xFF14161C, 0xFF646978, 0xFF8A8F9C,
    0xFFECEEF2, 0xFFDCDFE6,
    0xFF00B386, 0xFFFF3B30, 0xFFFF8A00, 0xFF7A4DFF,
    0xFFFFFFFF, 0xFFC99A3E,
};

// Values bind by position to the struct's fields, so a field added or moved there means editing
// all four tables alike.
const VurireColors VurireColors::arctic = {
    Brightness::light,
    0xFFE6EEF8, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFE3EBF5,
    0xFF14161C, 0xFF5E6B80, 0xFF8593A8,
    0xFFDCE5F0, 0xFFC9D5E4,
    0xFF00B386, 0xFFFF3B30, 0xFFFF8A00, 0xFF7A4DFF,
    0xFFFFFFFF, 0xFFC99A3E,
};

const VurireColors VurireColors::night = {
    Brightness::dark,
    0xFF0F1115, 0xFF181B21, 0xFF1F232B, 0xFF252A33,
    0xFFF2F3F7, 0xFFA4A9B6, 0xFF6E7381,
    0xFF262A33, 0xFF333844,
    0xFF19C595, 0xFFFF5147, 0xFFFF9F1A, 0xFF9171FF,
    0xFF0F1115, 0xFFD9B46A,
};

const VurireColors VurireColors::black = {
    Brightness::dark,
    0xFF000000, 0xFF111113, 0xFF1A1A1D, 0xFF1C1C1E,
    0xFFF2F3F7, 0xFFA4A9B6, 0xFF6E7381,
    0xFF242428, 0xFF303036,
    0xFF19C595, 0xFFFF5147, 0xFFFF9F1A, 0xFF9171FF,
    0xFF0F1115, 0xFFD9B46A,
};
// clang-format on

QString VurireColors::lightStyle = QStringLiteral("day");
QString VurireColors::darkStyle = QStringLiteral("night");

const VurireColors &VurireColors::resolve(Brightness brightness)
{
    if (brightness == Brightness::dark)
        return darkStyle == QLatin1String("black") ? black : night;
    return lightStyle == QLatin1String("arctic") ? arctic : day;
}

} // namespace orvane
