#pragma once

#include "features/tasks/api/blueprint_models.h"

namespace orvane {

// The body that saves a blueprint as a new one in a space: the source's title
// followed by "（副本）", its description, and every item in order with its
// kind, content, key and dependencies, so that a sequential or custom flow
// survives the copy.
CreateBlueprintRequest blueprintCopyRequest(const BlueprintView &source);

} // namespace orvane
