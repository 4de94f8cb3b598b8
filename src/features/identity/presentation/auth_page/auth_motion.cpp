/*
 * Turns one progress value into the offsets, scales and opacities of the splash entrance and the
 * brand aura. The two pure functions hold the curves; the QObject wrappers cache their result and
 * signal QML when an input changes.
 */
#include "features/identity/presentation/auth_page/auth_motion.h"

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
    // Three overlapping stages: a runs over 0 to 0.55, b over 0.18 to 0.70, c over 0.35 to 1. The
    // clamp in easeOutCubic holds each at 0 before its start and at 1 after its end. At v = 0.35,
    // a is about 0.95, b about 0.70 and c still 0.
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
    // Uses 1 - e, so the gold dims while the accent brightens.
    a.goldAlpha = (dark ? 0.22 : 0.15) * (0.6 + 0.4 * (1 - e));
    if (!animationsDisabled) {
        a.markLift = -2.2 * (e - 0.5);
        a.wingY = -2.4 * std::sin(2 * std::numbers::pi * t);
        a.wingScale = 1 + 0.035 * e;
    }
    return a;
}

void SplashMotion::setProgress(double v)
{
    if (v == m_progress)
        return;
    m_progress = v;
    // Computed before either signal, so a handler of progressChanged already reads the new frame.
    m_frame = splashFrame(v);
    emit progressChanged();
    emit frameChanged();
}

void BrandAuraMotion::setT(double t)
{
    if (t == m_t)
        return;
    m_t = t;
    emit tChanged();
    recompute();
}

void BrandAuraMotion::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    emit darkChanged();
    recompute();
}

void BrandAuraMotion::setStill(bool still)
{
    if (still == m_still)
        return;
    m_still = still;
    emit stillChanged();
    recompute();
}

void BrandAuraMotion::recompute()
{
    m_aura = brandAura(m_t, m_dark, m_still);
    emit auraChanged();
}

} // namespace orvane::identity
