/*
 * Checks the two lookups that turn the key of a reminder list into a colour and into the name of a
 * kit icon. Both tests walk a table of keys that includes the empty one and one with a capital
 * first letter; these land on the fallback, since a key has to match exactly. The colour test runs
 * in both brightnesses and with a second accent, which tells the colours that follow the palette
 * from those that are fixed.
 */
#include "features/reminders/application/reminder_list_style.h"

#include "shared/design/app_v2_palette.h"
#include "shared/widgets/icons/kit_icon.h"

#include <gtest/gtest.h>

namespace orvane::reminders {
namespace {

TEST(ReminderListStyleTest, ColourKeysFollowThePaletteExceptSkyAndPlum)
{
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        const AppV2Palette royal = AppV2Palette::of(brightness);
        const AppV2Palette other = AppV2Palette::of(brightness, AccentPreset::values().back());
        // The second palette needs an accent of its own, or the checks on it below could not tell
        // a followed accent from a fixed one.
        ASSERT_NE(royal.accent, other.accent);
        const struct {
            const char *key;
            QColor expected;
        } cases[] = {
            {"coral", royal.danger},
            {"amber", royal.warning},
            {"mint", royal.success},
            {"sky", QColor(0x0E, 0xA5, 0xE9)},
            {"plum", QColor(0x93, 0x33, 0xEA)},
            {"iris", royal.accent},
            {"", royal.accent},
            {"Coral", royal.accent},
            {"teal", royal.accent},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.key);
            EXPECT_EQ(reminderAccentColor(royal, QString::fromLatin1(c.key)), c.expected);
        }
        // The accent keys move with the user's accent; sky and plum do not.
        EXPECT_EQ(reminderAccentColor(other, QStringLiteral("iris")), other.accent);
        EXPECT_EQ(reminderAccentColor(other, QStringLiteral("sky")), QColor(0x0E, 0xA5, 0xE9));
        EXPECT_EQ(reminderAccentColor(other, QStringLiteral("plum")), QColor(0x93, 0x33, 0xEA));
    }
}

TEST(ReminderListStyleTest, IconKeysNameKitIconsAndFallBackToTheChecklist)
{
    const struct {
        const char *key;
        const char *icon;
    } cases[] = {
        {"work", "briefcase"},
        {"home", "house"},
        {"star", "star"},
        {"bookmark", "bookmark"},
        {"shopping", "shopping-bag"},
        {"idea", "lightbulb"},
        {"heart", "heart"},
        {"list", "checklist"},
        {"", "checklist"},
        {"Work", "checklist"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        const QString icon = reminderListIcon(QString::fromLatin1(c.key));
        EXPECT_EQ(icon, QString::fromLatin1(c.icon));
        // The name may agree with the table and still be missing from the kit, so it is looked up
        // there as well.
        EXPECT_TRUE(KitIcon::has(icon));
    }
}

} // namespace
} // namespace orvane::reminders
