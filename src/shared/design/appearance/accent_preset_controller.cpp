#include "shared/design/appearance/accent_preset_controller.h"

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
    UiPrefs::writeAccentPreset(preset);
}

} // namespace orvane
