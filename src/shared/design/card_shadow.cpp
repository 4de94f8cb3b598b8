/*
 * Builds the two black shadows of a card, with alphas chosen by the palette's brightness and
 * spread left at 0.
 */
#include "shared/design/card_shadow.h"

namespace orvane {

std::array<BoxShadow, 2> v20CardShadow(const AppV2Palette &palette)
{
    const bool dark = palette.isDark();
    auto black = [](double alpha) {
        QColor c(Qt::black);
        c.setAlphaF(float(alpha));
        return c;
    };
    BoxShadow nearShadow;
    nearShadow.color = black(dark ? 0.22 : 0.045);
    nearShadow.offset = QPointF(0, 1);
    nearShadow.blurRadius = 2;
    BoxShadow farShadow;
    farShadow.color = black(dark ? 0.26 : 0.055);
    farShadow.offset = QPointF(0, 6);
    farShadow.blurRadius = 18;
    // The near shadow comes first, and DesignTokens::cardShadow hands the pair to QML in this
    // order.
    return {nearShadow, farShadow};
}

} // namespace orvane
