/*
 * Stateless helpers that turn the inputs of rows, badges, panels and avatar stacks into sizes,
 * opacities and labels, callable in any order. Unusable input, such as a width of 0 or a negative
 * count, gives a default, zero or an empty result.
 */
#include "shared/widgets/form/form_rules.h"

#include <algorithm>
#include <cmath>

namespace orvane::formrules {

double groupedRowValueWidth(double available, bool hasTrailing)
{
    // Zero, negative, infinite and NaN widths count as 360, which gives 151.2 without a trailing
    // view and 100.8 with one. The cap of 168 is reached at a width of 400, or 600 with a trailing
    // view.
    const double width = (available > 0 && std::isfinite(available)) ? available : 360.0;
    return std::clamp(width * (hasTrailing ? 0.28 : 0.42), 72.0, 168.0);
}

bool groupedRowShowsChevron(int flag, bool hasTap, bool hasTrailing, bool destructive)
{
    if (flag >= 0)
        return flag == 1;
    return hasTap && !hasTrailing && !destructive;
}

QString badgeLabel(int count, int maxShown)
{
    if (count < 1)
        return {};
    if (count > maxShown)
        return QString::number(maxShown) + QLatin1Char('+');
    return QString::number(count);
}

double badgePadding(const QString &label)
{
    return label.size() >= 2 ? 5 : 0;
}

double badgeFontSize(double size)
{
    return size <= 16 ? 10.5 : 11.5;
}

double glassFillOpacity(bool dark, bool highContrast, bool backdropBlurred)
{
    if (!backdropBlurred)
        return 1.0;
    if (highContrast)
        return 0.98;
    return dark ? 0.72 : 0.74;
}

double scaffoldSideMargin(double windowWidth, bool sideMargin)
{
    return sideMargin && windowWidth >= 600 ? 24 : 0;
}

std::vector<ScrimStop> statusBarScrimStops(double h)
{
    if (h <= 0)
        return {};
    // x is where the inset ends in a gradient h + 34 tall: h = 34 gives x = 0.5 and stops at 0,
    // 0.3, 0.5, 0.625, 0.75, 0.875 and 1.
    const double x = h / (h + 34);
    return {{0, 0.94},
            {0.6 * x, 0.88},
            {x, 0.78},
            {x + 0.25 * (1 - x), 0.52},
            {x + 0.5 * (1 - x), 0.26},
            {x + 0.75 * (1 - x), 0.09},
            {1, 0}};
}

QPointF opticalIconOffset(const QString &icon)
{
    if (icon == QLatin1String("back"))
        return {-0.8, 0};
    if (icon == QLatin1String("play"))
        return {1, 0};
    if (icon == QLatin1String("send"))
        return {1.2, 0};
    if (icon == QLatin1String("share"))
        return {0, -0.8};
    return {};
}

double avatarStackWidth(int names, double size)
{
    const int drawn = std::clamp(names, 0, 3);
    // Each avatar after the first adds 0.68 of the size: three at size 50 take 50 + 2 * 34 = 118,
    // and so do five.
    return drawn == 0 ? 0 : size + (drawn - 1) * 0.68 * size;
}

QString avatarOverflowLabel(int names)
{
    return names > 3 ? QStringLiteral("+%1").arg(names - 3) : QString();
}

int optionGridRows(int options, int columns)
{
    if (columns < 1 || options <= 0)
        return 0;
    // Rounds up, so 7 options in 3 columns need 9 / 3 = 3 rows.
    return (options + columns - 1) / columns;
}

} // namespace orvane::formrules
