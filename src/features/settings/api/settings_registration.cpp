#include "features/settings/api/settings_face.h"

#include "core/providers/provider_registry.h"
#include "features/settings/application/cache_category_controller.h"

namespace orvane::settings {

void registerSettingsProviders(ProviderRegistry &registry)
{
    registry.add(cloudStorageRepositoryProvider);
    registry.add(entitlementRepositoryProvider);
    // ---- the storage page and the cloud files ----
    // ---- the cache's category pages ----
    registry.add(cacheCategoryProvider);
    // ---- the usage and ledger pages ----
}

} // namespace orvane::settings
