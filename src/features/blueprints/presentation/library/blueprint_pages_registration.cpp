/*
 * Enters the providers of the blueprint library, favourites and detail pages in the given
 * registry, so that application setup needs one call for all three and not their headers.
 */
#include "features/blueprints/presentation/library/blueprint_pages_registration.h"

#include "features/blueprints/presentation/detail/blueprint_detail_page_controller.h"
#include "features/blueprints/presentation/favourites/blueprint_favorites_controller.h"
#include "features/blueprints/presentation/library/blueprint_library_controller.h"

namespace orvane::blueprints {

void registerBlueprintPageProviders(ProviderRegistry &registry)
{
    registry.add(blueprintLibraryProvider);
    registry.add(blueprintFavoritesPageProvider);
    registry.add(blueprintDetailPageProvider);
}

} // namespace orvane::blueprints
