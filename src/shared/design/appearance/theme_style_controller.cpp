/*
 * Loads and changes the pair of theme-style ids. Both paths copy the pair to the static colour
 * tables before the state is handed out, so code that reacts to the state finds the matching ids
 * there.
 */
#include "shared/design/appearance/theme_style_controller.h"
#include "core/actions/action_state.h"

#include "core/storage/ui_prefs.h"
#include "shared/design/vurire_colors.h"

namespace orvane {
namespace {

void copyToTables(const ThemeStyle &s)
{
    VurireColors::lightStyle = s.light;
    VurireColors::darkStyle = s.dark;
}

} // namespace

ThemeStyle ThemeStyleController::build(Ref &)
{
    const auto stored = UiPrefs::readThemeStyle();
    const ThemeStyle style{stored.first, stored.second};
    copyToTables(style);
    return style;
}

void ThemeStyleController::set(std::optional<QString> light, std::optional<QString> dark)
{
    if (!mounted())
        return;
    // With the state at day and night, a light of "arctic" and no dark gives arctic and night.
    const ThemeStyle next{light.value_or(state().light), dark.value_or(state().dark)};
    if (next == state())
        return;
    copyToTables(next);
    setState(next);
    spawnDetached(this, UiPrefs::writeThemeStyle(next.light, next.dark), "write the theme style");
}

void ThemeStyleController::reset()
{
    set(QStringLiteral("day"), QStringLiteral("night"));
}

} // namespace orvane
