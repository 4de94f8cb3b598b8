/*
 * Puts the appearance providers into the registry it is given; the initial state comes from each
 * controller's build, not from here.
 */
#include "shared/design/appearance/design_providers.h"

#include "shared/design/appearance/accent_preset_controller.h"
#include "shared/design/appearance/ambient_backdrop_controller.h"
#include "shared/design/appearance/theme_style_controller.h"

namespace orvane {

void registerDesignProviders(ProviderRegistry &registry)
{
    registry.add(themeStyleProvider);
    registry.add(accentPresetProvider);
    registry.add(ambientBackdropProvider);
}

} // namespace orvane
