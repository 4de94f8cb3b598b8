#include "features/settings/api/settings_face.h"

#include "core/providers/provider_registry.h"
#include "features/settings/application/appearance/appearance_page_controller.h"
#include "features/settings/application/cache_category_controller.h"
#include "features/settings/application/cloud_files_controller.h"
#include "features/settings/application/compute_ledger_controller.h"
#include "features/settings/application/compute_usage_controller.h"
#include "features/settings/application/fun_lab/fun_lab_controller.h"
#include "features/settings/application/guide/macos_setup_guide_controller.h"
#include "features/settings/application/profile/account_profile_controller.h"
#include "features/settings/application/sticker/sticker_editor_controller.h"
#include "features/settings/application/storage_space_controller.h"
#include "features/settings/application/tokens/personal_tokens_controller.h"

namespace orvane::settings {

void registerSettingsProviders(ProviderRegistry &registry)
{
    registry.add(cloudStorageRepositoryProvider);
    registry.add(entitlementRepositoryProvider);
    // ---- the storage page and the cloud files ----
    registry.add(storageSpaceProvider);
    registry.add(cloudFilesProvider);
    // ---- the cache's category pages ----
    registry.add(cacheCategoryProvider);
    // ---- the usage and ledger pages ----
    registry.add(computeUsageProvider);
    registry.add(computeLedgerProvider);
    // ---- the permission guide ----
    registry.add(macOsSetupGuideProvider);
    // ---- the account profile page ----
    registry.add(accountProfileProvider);
    // ---- the appearance page ----
    registry.add(appearancePageProvider);
    // ---- the personal access tokens page ----
    registry.add(personalTokensProvider);
    // ---- the sticker editor ----
    registry.add(stickerEditorProvider);
    // ---- the fun lab ----
    registry.add(funLabProvider);
}

} // namespace orvane::settings
