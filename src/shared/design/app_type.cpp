/*
 * Builds text styles from three families of fixed settings and assembles them into the type ramp
 * of a palette. Each family supplies its own spacing and height to the shared style() helper, and
 * TypeRamp::of() picks a family, size and colour for each role.
 */
#include "shared/design/app_type.h"

namespace orvane {
namespace {

TextStyle style(QColor color, double size, int weight, double letterSpacing, double height)
{
    TextStyle s;
    s.color = color;
    s.size = size;
    s.weight = weight;
    s.letterSpacing = letterSpacing;
    s.height = height;
    return s;
}

} // namespace

TextStyle AppType::display(QColor color, double size)
{
    // Weight 600 is fixed for display and heading; body lets the caller choose.
    return style(color, size, 600, -0.6, 1.15);
}
TextStyle AppType::heading(QColor color, double size)
{
    return style(color, size, 600, -0.2, 1.3);
}
TextStyle AppType::body(QColor color, double size, int weight)
{
    return style(color, size, weight, 0, 1.55);
}

const QStringList &AppType::monoFallback()
{
    static const QStringList families = {QStringLiteral("Menlo"), QStringLiteral("PingFang SC")};
    return families;
}

TypeRamp TypeRamp::of(const AppV2Palette &p)
{
    TypeRamp r;
    r.displayLarge = AppType::display(p.textPrimary, 52);
    r.displayMedium = AppType::display(p.textPrimary, 40);
    r.displaySmall = AppType::display(p.textPrimary, 32);
    r.headlineLarge = AppType::heading(p.textPrimary, 28);
    r.headlineMedium = AppType::heading(p.textPrimary, 24);
    r.headlineSmall = AppType::heading(p.textPrimary, 20);
    r.titleLarge = AppType::heading(p.textPrimary, 18);
    // From here down the roles use body(), so even the weight 600 titles have no negative letter
    // spacing.
    r.titleMedium = AppType::body(p.textPrimary, 16, 600);
    r.titleSmall = AppType::body(p.textPrimary, 14, 500);
    r.bodyLarge = AppType::body(p.textSecondary, 15);
    // AppTheme::defaultFont() takes its font from this role, so a new size here also changes stock
    // controls.
    r.bodyMedium = AppType::body(p.textSecondary, 14);
    r.bodySmall = AppType::body(p.textTertiary, 12.5);
    r.labelLarge = AppType::body(p.textPrimary, 14, 600);
    r.labelMedium = AppType::body(p.textSecondary, 12, 500);
    r.labelSmall = AppType::body(p.textTertiary, 11, 400);
    return r;
}

} // namespace orvane
