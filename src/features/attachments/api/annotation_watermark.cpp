/*
 * Collects the watermark's lines in a fixed order, time, then person, then space; the list is
 * empty when none applies.
 */
#include "features/attachments/api/annotation_watermark.h"

#include "core/time/orvane_time.h"

namespace orvane::attachments {

QStringList annotationWatermarkLines(bool time, bool person, bool org, Instant at,
                                     const std::optional<QString> &userName, const std::optional<QString> &spaceName)
{
    QStringList lines;
    if (time)
        lines.append(OrvaneTime::precise(at));
    // Trimming serves only the test for blankness; the name is added with its spaces as given.
    if (person && userName && !userName->trimmed().isEmpty())
        lines.append(*userName);
    if (org && spaceName && !spaceName->trimmed().isEmpty())
        lines.append(*spaceName);
    return lines;
}

} // namespace orvane::attachments
