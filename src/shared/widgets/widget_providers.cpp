#include "shared/widgets/widget_providers.h"

#include "core/providers/provider_registry.h"
#include "shared/widgets/offline_banner/offline_banner_controller.h"

namespace orvane {

void registerWidgetProviders(ProviderRegistry &registry)
{
    // Test hosts enter it for every page before the whole client's
    // registration (for the app's pages) enters it again.
    if (!registry.contains(&offlineBannerProvider))
        registry.add(offlineBannerProvider);
}

} // namespace orvane
