#pragma once

// The four quick times a reminder can be set to in one tap, offered by the
// message reminder sheet and the editor sheet, and the editor's match of a
// remind time to one of them. Built from the clock at the moment of the
// call, in the machine's zone.

#include "core/time/iso8601.h"

#include <QList>
#include <QString>
#include <optional>

namespace orvane::reminders {

struct ReminderQuickPreset {
    QString label;
    QString timeText; // "HH:MM", 24-hour
    Instant at;

    // "15 分钟后" and "1 小时后" (seconds kept), "今晚" 20:00 while that is
    // more than 20 minutes away (else "明天中午" 12:00 tomorrow), "明早"
    // 09:00 tomorrow.
    static QList<ReminderQuickPreset> build(Instant now);
    // The same against the process clock (Clock::instance()).
    static QList<ReminderQuickPreset> build();

    bool operator==(const ReminderQuickPreset &) const = default;
};

// The index of the first preset whose moment lies within one whole minute of
// `remindAt` (the difference in microseconds divided by 60,000,000, truncated
// toward zero, is -1, 0 or 1); -1 without a remind time or a match.
int matchReminderPreset(const QList<ReminderQuickPreset> &presets, std::optional<Instant> remindAt);

} // namespace orvane::reminders
