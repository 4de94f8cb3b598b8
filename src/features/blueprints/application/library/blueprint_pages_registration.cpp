/*
 * Hands three page provider families to the caller's registry in a single call and keeps nothing
 * itself, so another page family of this feature takes one more line here.
 */
#include "features/blueprints/application/library/blueprint_pages_registration.h"

#include "features/blueprints/application/detail/blueprint_detail_page_controller.h"
#include "features/blueprints/application/favourites/blueprint_favorites_controller.h"
#include "features/blueprints/application/library/blueprint_library_controller.h"

namespace orvane::blueprints {

void registerBlueprintPageProviders(ProviderRegistry &registry)
{
    registry.add(blueprintLibraryProvider);
    registry.add(blueprintFavoritesPageProvider);
    registry.add(blueprintDetailPageProvider);
}

} // namespace orvane::blueprints
