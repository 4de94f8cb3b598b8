#include "features/attachments/application/attachment_services.h"
#include "features/attachments/application/annotate/annotation_page_controller.h"

#include "core/providers/provider_registry.h"
#include "core/realtime/app_lifecycle.h"
#include "features/attachments/api/attachment_repository.h"

namespace orvane::attachments {

AttachmentServices AttachmentServicesController::build(Ref &ref)
{
    return AttachmentServices{ref.watch(attachmentRepositoryProvider), ref.read(appLifecycleProvider)};
}

QString AttachmentServicesController::workDirectory() const
{
    return state().repository ? state().repository->workDirectory() : QString();
}

void registerAttachmentProviders(ProviderRegistry &registry)
{
    // Test hosts enter it for every page before a page's own registration
    // (the whole client's, for the app's pages) enters it again.
    if (!registry.contains(&attachmentServicesProvider))
        registry.add(attachmentServicesProvider);
    if (!registry.contains(&annotationPageProvider))
        registry.add(annotationPageProvider);
}

} // namespace orvane::attachments
