/*
 * Pure rules for the hub page: its texts, the press bounce and the tilt of a touched card. A
 * pointer move is first classified, a tracked one becomes a pose, and the spring pose later scales
 * that pose by an animated value.
 */
#include "features/orvanes/application/hub/hub_rules.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

namespace orvane::orvanes {

// Upper bounds are exclusive: 10 is still morning, 11 is noon, and 18 or more is evening.
QString hubGreeting(int hour)
{
    if (hour < 5)
        return QStringLiteral("夜深了");
    if (hour < 11)
        return QStringLiteral("早上好");
    if (hour < 13)
        return QStringLiteral("中午好");
    if (hour < 18)
        return QStringLiteral("下午好");
    return QStringLiteral("晚上好");
}

QString hubAppearanceValue(bool nightScheduleEnabled, ThemeMode mode)
{
    return nightScheduleEnabled ? QStringLiteral("按时间段自动") : themeModeLabel(mode);
}

QString hubRetentionValue(std::optional<int> retentionDays)
{
    return QStringLiteral("%1 天").arg(retentionDays.value_or(90));
}

QString hubUserCodeText(const QString &code, bool copied)
{
    return copied ? QStringLiteral("已复制 ID") : QStringLiteral("ID ") + code;
}

namespace {

// Cubic ease-out: halfway through the time, 0.875 of the way is done.
double easeOut(double t)
{
    const double u = 1.0 - t;
    return 1.0 - u * u * u;
}

// A damped spring from 0 to 1 (mass 1, stiffness 460, damping 27) over 0.36 s,
// sampled at t in 0..1 of that time and ending exactly on 1.
double springCurve(double t)
{
    // The formula reaches only about 0.994 at this point, so the end is pinned to avoid a
    // remainder.
    if (t >= 1.0)
        return 1.0;
    const double mass = 1.0, stiffness = 460.0, damping = 27.0;
    const double omega = std::sqrt(stiffness / mass);
    const double zeta = damping / (2.0 * std::sqrt(stiffness * mass));
    const double time = t * 0.36;
    // These constants give zeta of about 0.63, so this branch runs and the curve overshoots 1 by
    // about 8%. The form below it is for critical damping.
    if (zeta < 1.0) {
        const double wd = omega * std::sqrt(1.0 - zeta * zeta);
        const double envelope = std::exp(-zeta * omega * time);
        return 1.0 - envelope * (std::cos(wd * time) + (zeta * omega / wd) * std::sin(wd * time));
    }
    const double envelope = std::exp(-omega * time);
    return 1.0 - envelope * (1.0 + omega * time);
}

} // namespace

// Shrinks to 0.88 over the first 0.3, then springs back, passing 1 slightly (about 1.009). Both
// parts give 0.88 at 0.3, so there is no jump.
double hubBounceScale(double v)
{
    if (v <= 0.0)
        return 1.0;
    if (v < 0.3)
        return 1.0 - 0.12 * easeOut(v / 0.3);
    return 0.88 + 0.12 * springCurve((std::min(v, 1.0) - 0.3) / 0.7);
}

TiltMove hubTiltMove(QPointF down, QPointF position)
{
    const double dx = std::abs(position.x() - down.x());
    const double dy = std::abs(position.y() - down.y());
    if (std::hypot(dx, dy) < 6.0)
        return TiltMove::ignore;
    // Scrolling needs a clearly vertical move: (10, 20) scrolls since 20 > 16, while (10, 15)
    // tracks.
    if (dy > 1.6 * dx && dy > 14.0)
        return TiltMove::scroll;
    return TiltMove::track;
}

std::optional<TiltPose> hubTrack(QPointF position, QSizeF size)
{
    // Written as negated comparisons so that NaN sizes are refused along with zero and negative
    // ones.
    if (!(size.width() > 0) || !(size.height() > 0))
        return std::nullopt;
    TiltPose pose;
    const double x = std::clamp(position.x() / size.width(), 0.0, 1.0);
    const double y = std::clamp(position.y() / size.height(), 0.0, 1.0);
    pose.glareCentre = QPointF(x, y);
    // Maps 0..1 to -1..1: (150, 25) in a 200 by 100 card tilts by (0.5, -0.5), and the centre by
    // nothing.
    pose.tilt = QPointF(2 * x - 1, 2 * y - 1);
    pose.glare = 1.0;
    return pose;
}

TiltPose hubSpringPose(const TiltPose &start, double value)
{
    TiltPose pose = start;
    pose.tilt = start.tilt * value;
    // An overshooting value such as -0.1 may swing the tilt to the other side, but the glare must
    // stay within 0..1.
    pose.glare = std::clamp(start.glare * value, 0.0, 1.0);
    return pose;
}

} // namespace orvane::orvanes
