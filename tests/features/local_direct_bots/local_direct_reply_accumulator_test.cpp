// A streamed reply put together from its pieces.
#include "features/local_direct_bots/domain/local_direct_reply_accumulator.h"

#include <QList>
#include <gtest/gtest.h>

using namespace orvane::localdirect;

namespace {

// Leaves the other fields at their defaults, so a piece made here carries no finish reason and no
// usage unless the test adds them.
LocalDirectStreamDelta text(const QString &t)
{
    LocalDirectStreamDelta d;
    d.text = t;
    return d;
}

} // namespace

TEST(LocalDirectReplyAccumulator, FieldsJoinInOrderAndTheLastReasonAndUsageHold)
{
    LocalDirectReplyAccumulator reply;
    LocalDirectStreamDelta first;
    first.reasoning = QStringLiteral("先想");
    first.signature = QStringLiteral("sig-a");
    // The later usage replaces this one as a whole and is not added to it: the end values are 12
    // and 7, not 22 and 8.
    first.usage = LocalDirectTurnUsage{10, 1, 0, 0, false};
    reply.add(first);
    LocalDirectStreamDelta second;
    second.text = QStringLiteral("你好");
    second.reasoning = QStringLiteral("再想");
    // Signatures arrive in parts too and are joined without a separator: "sig-a" and "-b" give
    // "sig-a-b".
    second.signature = QStringLiteral("-b");
    // The padding has to go: the reason is expected back as the bare "max_tokens".
    second.finishReason = QStringLiteral("  max_tokens \n");
    reply.add(second);
    // A blank reason does not replace the one before; a later usage does.
    LocalDirectStreamDelta third;
    third.text = QStringLiteral("，世界");
    third.finishReason = QStringLiteral("   ");
    third.usage = LocalDirectTurnUsage{12, 7, 3, 0, true};
    reply.add(third);

    EXPECT_EQ(reply.text(), QStringLiteral("你好，世界"));
    EXPECT_EQ(reply.reasoning(), QStringLiteral("先想再想"));
    EXPECT_EQ(reply.signature(), QStringLiteral("sig-a-b"));
    EXPECT_EQ(reply.finishReason(), QStringLiteral("max_tokens"));
    ASSERT_TRUE(reply.usage());
    EXPECT_EQ(*reply.usage(), (LocalDirectTurnUsage{12, 7, 3, 0, true}));
}

// Whether the text shows anything is followed piece by piece and always
// agrees with trimming the whole text.
TEST(LocalDirectReplyAccumulator, VisibleTextAgreesWithTheTrimmedWholeAfterEveryPiece)
{
    const struct {
        const char *name;
        QList<QString> pieces;
        // Entry i is the expected answer after piece i, so both lists need the same length; the
        // loop runs over pieces and indexes this one alongside.
        QList<bool> visibleAfter;
    } cases[] = {
        {"nothing yet", {QString()}, {false}},
        {"blanks then a word", {" ", "\n\t", "\r\n", "字", " "}, {false, false, false, true, true}},
        {"ideographic and no-break spaces",
         {QStringLiteral("\u3000"), QStringLiteral("\u00a0"), "a"},
         {false, false, true}},
        {"reasoning only keeps it hidden", {QString(), QString()}, {false, false}},
        {"a word padded on both sides", {"  ok  "}, {true}},
        {"a surrogate pair", {QStringLiteral("\U0001F600")}, {true}},
    };
    for (const auto &c : cases) {
        LocalDirectReplyAccumulator reply;
        for (qsizetype i = 0; i < c.pieces.size(); ++i) {
            LocalDirectStreamDelta d = text(c.pieces[i]);
            // Reasoning comes with each piece, so an accumulator that counted it as visible text
            // would fail wherever the table expects false.
            d.reasoning = QStringLiteral("思考");
            reply.add(d);
            EXPECT_EQ(reply.hasVisibleText(), c.visibleAfter[i]) << c.name << " piece " << i;
            // Checks the running answer against the slow definition as well, independent of the
            // table. Once "字" has arrived, a trailing blank must not turn the answer back to
            // false.
            EXPECT_EQ(reply.hasVisibleText(), !reply.text().trimmed().isEmpty()) << c.name << " piece " << i;
        }
    }
}
