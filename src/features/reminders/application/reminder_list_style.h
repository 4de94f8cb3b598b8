#pragma once

// How a reminder list's free colour and icon keys are drawn. Keys are compared
// exactly; a key neither table names falls back to the accent colour and the
// checklist, so a list stored with another key still draws.

#include <QColor>
#include <QString>

namespace orvane {
class AppV2Palette;
}

namespace orvane::reminders {

// "coral", "amber", "mint": the palette's danger, warning and success colours;
// "sky" and "plum" the same in light and dark; any other key the accent.
QColor reminderAccentColor(const AppV2Palette &palette, const QString &key);

// The kit icon of an icon key ("work", "home", "star", "bookmark", "shopping",
// "idea", "heart"); any other key the checklist.
QString reminderListIcon(const QString &key);

} // namespace orvane::reminders
