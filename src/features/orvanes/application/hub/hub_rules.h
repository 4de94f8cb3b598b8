#pragma once

#include "core/providers/ui_providers.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <optional>

namespace orvane::orvanes {

// The hero's greeting for a local hour (0..23): 夜深了, 早上好, 中午好, 下午好, 晚上好.
QString hubGreeting(int hour);

// The 外观 row's value: "按时间段自动" while the night schedule is on, else
// the theme mode's label.
QString hubAppearanceValue(bool nightScheduleEnabled, ThemeMode mode);

// "<n> 天", n being the profile's retention (90 without a profile).
QString hubRetentionValue(std::optional<int> retentionDays);

// The user code pill: "ID <code>", or "已复制 ID" while the copied flag is set.
QString hubUserCodeText(const QString &code, bool copied);

// The avatar's bounce: the scale for the controller value v in 0..1; shrinks
// to 88 % by v = 0.3 and springs back to 1.
double hubBounceScale(double v);

// What a pointer move does to the hero's tilt gesture before it tracks.
enum class TiltMove {
    ignore, // under 6 px from where it went down
    scroll, // mostly vertical beyond 14 px: the gesture is a scroll, forget it
    track   // start tracking
};
TiltMove hubTiltMove(QPointF down, QPointF position);

// Tilt and glare for a tracked pointer over a card of the given size; none
// for an empty size.
struct TiltPose {
    QPointF tilt;        // -1..1 per axis
    QPointF glareCentre; // 0..1 of the size
    double glare = 0;    // 0..1
};
std::optional<TiltPose> hubTrack(QPointF position, QSizeF size);

// The pose at spring value `value` (1 at release, 0 at rest), from the pose at
// release: tilt scales freely (it may overshoot), glare stays within 0..1.
TiltPose hubSpringPose(const TiltPose &start, double value);

} // namespace orvane::orvanes
