#pragma once

// The name of the current space, for the annotation watermark's 组织 line.
// The attachments feature sits below the spaces feature, so it holds only
// this seam; the spaces feature supplies it at start-up
// (useCurrentSpaceForAnnotations). Until then there is no name.

#include "core/providers/provider.h"

#include <QString>
#include <optional>

namespace orvane::attachments {

inline const Provider<std::optional<QString>> annotationSpaceNameProvider{
    QStringLiteral("annotationSpaceName"), [](Ref &) { return std::optional<QString>(); }};

} // namespace orvane::attachments
