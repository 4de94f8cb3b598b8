#pragma once

// What other features use of the account and storage pages: the storage and
// usage records, their two resources, and the providers to register.

#include "features/settings/data/cloud_storage_repository.h"
#include "features/settings/data/entitlement_repository.h"
#include "features/settings/domain/entitlement_models.h"
#include "features/settings/domain/storage_models.h"

namespace orvane {
class ProviderRegistry;
}

namespace orvane::settings {

void registerSettingsProviders(ProviderRegistry &registry);

} // namespace orvane::settings
