/*
 * Builds the create request for a copy purely in memory from a blueprint already loaded; sending
 * it is left to the caller.
 */
#include "features/blueprints/domain/blueprint_copy.h"

namespace orvane {

CreateBlueprintRequest blueprintCopyRequest(const BlueprintView &source)
{
    CreateBlueprintRequest request;
    request.title = source.title + QStringLiteral("（副本）");
    request.description = source.description;
    request.copyFromBlueprintId = source.id;
    for (const BlueprintItem &item : source.items) {
        BlueprintItemDraft draft;
        draft.kind = item.kind;
        draft.content = item.content;
        // An empty source key leaves the draft's key at its default.
        if (!item.key.isEmpty())
            draft.key = item.key;
        draft.dependsOn = item.dependsOn;
        request.items.append(draft);
    }
    return request;
}

} // namespace orvane
