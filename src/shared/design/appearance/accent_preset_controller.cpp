/*
 * Loads the accent preset from the preferences and, on a real change, publishes the new state
 * before a detached write stores it.
 */
#include "shared/design/appearance/accent_preset_controller.h"
#include "core/actions/action_state.h"

#include "core/storage/ui_prefs.h"

namespace orvane {

AccentPreset AccentPresetController::build(Ref &)
{
    return UiPrefs::readAccentPreset();
}

void AccentPresetController::setPreset(AccentPreset preset)
{
    if (!mounted() || preset == state())
        return;
    setState(preset);
    spawnDetached(this, UiPrefs::writeAccentPreset(preset), "write the accent preset");
}

} // namespace orvane
