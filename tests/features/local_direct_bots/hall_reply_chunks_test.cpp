// A hall answer split into hall messages.
#include "features/local_direct_bots/domain/hall_reply_chunks.h"

#include <gtest/gtest.h>

using namespace orvane::localdirect;

namespace {

QList<qsizetype> sizes(const QStringList &chunks)
{
    QList<qsizetype> out;
    for (const auto &c : chunks)
        out << c.size();
    return out;
}

QString withLf(qsizetype total, qsizetype lfAt)
{
    QString s(total, u'x');
    s[lfAt] = u'\n';
    return s;
}

} // namespace

TEST(HallReplyChunks, SizesTable)
{
    QString blanksAtCut = QString(995, 'a') + QString(10, ' ') + "\n   " + QString(1500, 'b');
    struct Case {
        const char *name;
        QString text;
        QList<qsizetype> sizes;
    } cases[] = {
        {"empty", "   ", {0}},
        {"exactly 1950", QString(1950, 'x'), {1950}},
        {"1951 without LF", QString(1951, 'x'), {1950, 1}},
        {"4000 without LF", QString(4000, 'x'), {1950, 1950, 100}},
        {"LF at 1000", withLf(3000, 1000), {1000, 1950, 49}},
        {"LF at 500 only", withLf(3000, 500), {1950, 1050}},
        {"LF at 975", withLf(2000, 975), {975, 1024}},
        {"LF at 1950", withLf(2000, 1950), {1950, 49}},
        {"blanks around the cut", blanksAtCut, {995, 1500}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sizes(splitHallChunks(c.text)), c.sizes) << c.name;

    const auto cut = splitHallChunks(withLf(3000, 1000));
    EXPECT_FALSE(cut[1].startsWith(u'\n'));
    EXPECT_EQ(splitHallChunks(blanksAtCut)[1], QString(1500, 'b'));
}

TEST(HallReplyChunks, NeverSplitsASurrogatePair)
{
    // An emoji across the 1950 boundary moves the cut one unit back.
    const QString emoji = QString::fromUtf8("😀");
    const QString text = QString(1949, 'x') + emoji + QString(100, 'y');
    const auto chunks = splitHallChunks(text);
    ASSERT_EQ(sizes(chunks), (QList<qsizetype>{1949, 102}));
    EXPECT_TRUE(chunks[1].startsWith(emoji));
    EXPECT_EQ(chunks.join(QString()), text);

    // A long run of emoji: every chunk is whole and within the limit.
    QString many;
    for (int i = 0; i < 3000; ++i)
        many += emoji;
    const auto parts = splitHallChunks(many);
    for (const auto &p : parts) {
        EXPECT_LE(p.size(), kHallChunkLimit);
        EXPECT_FALSE(p.front().isLowSurrogate());
        EXPECT_FALSE(p.back().isHighSurrogate());
    }
    EXPECT_EQ(parts.join(QString()), many);
}
