/*
 * Hands a batch of photos to the page through a key, numbered from "o1" as put raises its counter
 * before using it.
 */
#include "features/photo_annotate/application/continuous_annotate_openings.h"

#include <algorithm>

namespace orvane::photoannotate {

QString ContinuousAnnotateOpenings::put(QList<PhotoAnnotateItem> items, int startIndex)
{
    const QString key = QStringLiteral("o%1").arg(++m_next);
    m_openings.insert(key, ContinuousAnnotateOpening{std::move(items), startIndex});
    return key;
}

ContinuousAnnotateOpening ContinuousAnnotateOpenings::openingFor(const QString &key) const
{
    ContinuousAnnotateOpening opening = m_openings.value(key);
    // An unknown key gives an empty batch, start 0; with three photos a start of 7 becomes 2.
    const int last = static_cast<int>(opening.items.size()) - 1;
    opening.startIndex = last < 0 ? 0 : std::clamp(opening.startIndex, 0, last);
    return opening;
}

} // namespace orvane::photoannotate
