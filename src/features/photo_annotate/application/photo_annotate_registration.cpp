/*
 * Adds the feature's providers to a registry and skips those it already holds, so a second call on
 * the same registry adds nothing.
 */
#include "features/photo_annotate/api/photo_annotate_registration.h"

#include "features/photo_annotate/api/annotated_history_store.h"
#include "features/photo_annotate/api/photo_annotate_channel.h"
#include "features/photo_annotate/api/photo_annotate_controller.h"
#include "features/photo_annotate/api/photo_annotate_demo_folder.h"
#include "features/photo_annotate/application/continuous_annotate_openings.h"
#include "features/photo_annotate/application/continuous_annotate_page_controller.h"
#include "features/photo_annotate/application/photo_annotate_hub_controller.h"
#include "features/photo_annotate/application/photo_export_queue_sheet_controller.h"

namespace orvane::photoannotate {

namespace {
// Takes the provider by reference because the lookup is given its address: a by-value parameter
// would hand over the address of a local copy, and an already registered provider would not be
// found. A new provider must likewise be one shared object, as an inline const variable is.
template <typename P> void addOnce(ProviderRegistry &registry, const P &provider)
{
    if (!registry.contains(&provider))
        registry.add(provider);
}
} // namespace

void registerPhotoAnnotateProviders(ProviderRegistry &registry)
{
    addOnce(registry, photoAnnotateChannelProvider);
    addOnce(registry, photoAnnotateStoreProvider);
    addOnce(registry, photoAnnotateControllerProvider);
    addOnce(registry, continuousAnnotateOpeningsProvider);
    addOnce(registry, continuousAnnotatePageProvider);
    addOnce(registry, photoAnnotateDemoFolderProvider);
    addOnce(registry, photoAnnotateHubProvider);
    addOnce(registry, photoExportQueueSheetProvider);
}

} // namespace orvane::photoannotate
