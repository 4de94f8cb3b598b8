/*
 * Puts batches of several sizes and start positions into one ContinuousAnnotateOpenings and reads
 * each back by the key that put() returned. At the end a dropped key and an unknown key must both
 * give an opening without items.
 */
#include "features/photo_annotate/application/continuous_annotate_openings.h"

#include <gtest/gtest.h>

namespace orvane::photoannotate {
namespace {

QList<PhotoAnnotateItem> batchOf(int n)
{
    QList<PhotoAnnotateItem> items;
    for (int i = 0; i < n; ++i)
        items.append(PhotoAnnotateItem::forFile(QStringLiteral("/p/%1.jpg").arg(i), {}));
    return items;
}

TEST(ContinuousAnnotateOpenings, EachBatchKeepsItsOwnKeyAndStartIsClamped)
{
    ContinuousAnnotateOpenings openings;
    struct Case {
        int size;
        int start;
        int expected;
    };
    // A start past the end becomes the last position (3 photos, start 7 gives 2), and a negative
    // one becomes 0. An empty batch has no last position and gives 0.
    const Case cases[] = {{3, 1, 1}, {3, 7, 2}, {3, -4, 0}, {0, 2, 0}};
    QStringList keys;
    for (const Case &c : cases) {
        const QString key = openings.put(batchOf(c.size), c.start);
        EXPECT_FALSE(keys.contains(key)) << key.toStdString();
        keys.append(key);
        const ContinuousAnnotateOpening opening = openings.openingFor(key);
        EXPECT_EQ(opening.items, batchOf(c.size));
        EXPECT_EQ(opening.startIndex, c.expected) << c.size << " " << c.start;
    }
    openings.drop(keys.first());
    EXPECT_TRUE(openings.openingFor(keys.first()).items.isEmpty());
    EXPECT_TRUE(openings.openingFor(QStringLiteral("nope")).items.isEmpty());
}

} // namespace
} // namespace orvane::photoannotate
