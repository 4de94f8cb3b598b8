#pragma once

// What the continuous annotation page opens with: the batch of photos and the
// one shown first. Whoever starts a batch leaves it here under a key of its
// own ("o1", "o2", …) and pushes ContinuousAnnotatePage with that key as its
// `opening`; the page's controller of that key takes its batch from here.

#include "core/providers/provider.h"
#include "features/photo_annotate/api/photo_annotate_records.h"

#include <QHash>
#include <QList>
#include <QString>

namespace orvane::photoannotate {

struct ContinuousAnnotateOpening {
    QList<PhotoAnnotateItem> items;
    int startIndex = 0; // within items (clamped when read)
};

class ContinuousAnnotateOpenings {
public:
    // A new opening's key.
    QString put(QList<PhotoAnnotateItem> items, int startIndex);
    // The opening of a key; an empty batch for a key it does not know. The
    // start index is clamped into the batch.
    ContinuousAnnotateOpening openingFor(const QString &key) const;
    void drop(const QString &key) { m_openings.remove(key); }

private:
    QHash<QString, ContinuousAnnotateOpening> m_openings;
    quint64 m_next = 0;
};

inline const Provider<ContinuousAnnotateOpenings> continuousAnnotateOpeningsProvider{
    "continuousAnnotateOpenings", [](Ref &) { return std::make_shared<ContinuousAnnotateOpenings>(); }};

} // namespace orvane::photoannotate
