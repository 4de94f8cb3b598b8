#pragma once

// The lines of an annotation's watermark block, top to bottom: the time the
// watermark was applied (local time to the minute), the signed-in user's
// display name and the current space's name, each only when its switch is on.
// A line whose source is missing or blank is left out. Both annotation pages
// build their watermark with it.

#include "core/time/iso8601.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace orvane::attachments {

QStringList annotationWatermarkLines(bool time, bool person, bool org, Instant at,
                                     const std::optional<QString> &userName, const std::optional<QString> &spaceName);

} // namespace orvane::attachments
