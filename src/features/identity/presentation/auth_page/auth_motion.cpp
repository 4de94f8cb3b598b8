#include "features/identity/presentation/auth_page/auth_motion.h"

#include <QQmlEngine>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvane::identity {

namespace {
double easeOutCubic(double x)
{
    x = std::clamp(x, 0.0, 1.0);
    const double f = 1 - x;
    return 1 - f * f * f;
}
double easeInOutSine(double t)
{
    return -(std::cos(std::numbers::pi * t) - 1) / 2;
}
} // namespace

SplashFrame splashFrame(double v)
{
    const double a = easeOutCubic(v / 0.55);
    const double b = easeOutCubic((v - 0.18) / 0.52);
    const double c = easeOutCubic((v - 0.35) / 0.65);
    SplashFrame f;
    f.markOpacity = a;
    f.markScale = 0.9 + 0.1 * a;
    f.markDrop = 10 * (1 - a);
    f.wingX = -8 * (1 - b);
    f.wingY = -6 * (1 - b);
    f.wingScale = 0.72 + 0.28 * b;
    f.textOpacity = c;
    f.textDrop = 8 * (1 - c);
    return f;
}

BrandAura brandAura(double t, bool dark, bool animationsDisabled)
{
    const double e = easeInOutSine(std::clamp(t, 0.0, 1.0));
    BrandAura a;
    a.accentAlpha = (dark ? 0.28 : 0.14) * (0.65 + 0.35 * e);
    a.goldAlpha = (dark ? 0.22 : 0.15) * (0.6 + 0.4 * (1 - e));
    if (!animationsDisabled) {
        a.markLift = -2.2 * (e - 0.5);
        a.wingY = -2.4 * std::sin(2 * std::numbers::pi * t);
        a.wingScale = 1 + 0.035 * e;
    }
    return a;
}

QVariantMap AuthMotion::splash(double v)
{
    const SplashFrame f = splashFrame(v);
    return {{QStringLiteral("markOpacity"), f.markOpacity}, {QStringLiteral("markScale"), f.markScale},
            {QStringLiteral("markDrop"), f.markDrop},       {QStringLiteral("wingX"), f.wingX},
            {QStringLiteral("wingY"), f.wingY},             {QStringLiteral("wingScale"), f.wingScale},
            {QStringLiteral("textOpacity"), f.textOpacity}, {QStringLiteral("textDrop"), f.textDrop}};
}

QVariantMap AuthMotion::aura(double t, bool dark, bool animationsDisabled)
{
    const BrandAura a = brandAura(t, dark, animationsDisabled);
    return {{QStringLiteral("accentAlpha"), a.accentAlpha},
            {QStringLiteral("goldAlpha"), a.goldAlpha},
            {QStringLiteral("markLift"), a.markLift},
            {QStringLiteral("wingY"), a.wingY},
            {QStringLiteral("wingScale"), a.wingScale}};
}

AuthMotion *AuthMotion::create(QQmlEngine *, QJSEngine *)
{
    static AuthMotion *motion = new AuthMotion;
    QQmlEngine::setObjectOwnership(motion, QQmlEngine::CppOwnership);
    return motion;
}

} // namespace orvane::identity
