/*
 * Keeps a provider's state and the process-wide backdrop mode equal.
 */
#include "shared/design/appearance/ambient_backdrop_controller.h"
#include "core/actions/action_state.h"

#include "core/storage/ui_prefs.h"

namespace orvane {

AmbientBackdropMode AmbientBackdropController::build(Ref &)
{
    return ambientBackdropMode().value();
}

void AmbientBackdropController::set(AmbientBackdropMode mode)
{
    if (!mounted() || mode == state())
        return;
    // Set before the state, so whatever setState wakes already finds the new mode here.
    ambientBackdropMode().set(mode);
    setState(mode);
    spawnDetached(this, UiPrefs::writeAmbientBackdrop(mode.id()), "write the ambient backdrop");
}

} // namespace orvane
