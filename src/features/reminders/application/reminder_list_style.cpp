/*
 * Turns a reminder list's stored colour and icon keys into what is drawn, through two independent
 * lookups that keep no state between calls.
 */
#include "features/reminders/application/reminder_list_style.h"

#include "shared/design/app_v2_palette.h"

namespace orvane::reminders {

QColor reminderAccentColor(const AppV2Palette &palette, const QString &key)
{
    // The comparison is case-sensitive: "Coral" matches none of these branches and reaches the
    // accent at the end.
    if (key == QLatin1String("coral"))
        return palette.danger;
    if (key == QLatin1String("amber"))
        return palette.warning;
    if (key == QLatin1String("mint"))
        return palette.success;
    if (key == QLatin1String("sky"))
        return QColor::fromRgba(0xFF0EA5E9);
    if (key == QLatin1String("plum"))
        return QColor::fromRgba(0xFF9333EA);
    return palette.accent;
}

QString reminderListIcon(const QString &key)
{
    static const struct {
        QLatin1String key;
        QLatin1String icon;
    } icons[] = {
        {QLatin1String("work"), QLatin1String("briefcase")},
        {QLatin1String("home"), QLatin1String("house")},
        {QLatin1String("star"), QLatin1String("star")},
        {QLatin1String("bookmark"), QLatin1String("bookmark")},
        {QLatin1String("shopping"), QLatin1String("shopping-bag")},
        {QLatin1String("idea"), QLatin1String("lightbulb")},
        {QLatin1String("heart"), QLatin1String("heart")},
    };
    // Scanned in order and left at the first match: "shopping" stops at the fifth entry and gives
    // "shopping-bag". A key added here needs no other change in the function.
    for (const auto &entry : icons)
        if (key == entry.key)
            return entry.icon;
    return QStringLiteral("checklist");
}

} // namespace orvane::reminders
