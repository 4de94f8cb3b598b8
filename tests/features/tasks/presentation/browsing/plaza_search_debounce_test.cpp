// The search waits for 300 ms of quiet typing; blanks start nothing; the
// same text again asks for nothing new; deleting the text ends it at once.
#include "features/tasks/application/plaza/plaza_search_debounce.h"
#include "support/manual_clock.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

struct Typing {
    ManualClock clock;
    QStringList queries;
    tasks::PlazaSearchDebounce debounce{[this](const QString &q) { queries.append(q); }};
};

TEST(PlazaSearchDebounce, OneQueryAfterQuietTypingAndNoneForTheSameTextAgain)
{
    Typing t;
    t.debounce.textChanged(QStringLiteral("周"));
    t.clock.advance(200);
    t.debounce.textChanged(QStringLiteral("周会"));
    t.clock.advance(299);
    EXPECT_TRUE(t.queries.isEmpty()) << "every keystroke restarts the wait";
    t.clock.advance(1);
    EXPECT_EQ(t.queries, QStringList{"周会"});

    // Retyped to the same text within 300 ms: no second request.
    t.debounce.textChanged(QStringLiteral("周会纪"));
    t.clock.advance(100);
    t.debounce.textChanged(QStringLiteral(" 周会 "));
    t.clock.advance(1000);
    EXPECT_EQ(t.queries, QStringList{"周会"});
    EXPECT_EQ(t.debounce.query(), u"周会");
}

TEST(PlazaSearchDebounce, BlanksStartNothingAndClearingEndsAtOnce)
{
    Typing t;
    t.debounce.textChanged(QStringLiteral("   "));
    t.clock.advance(1000);
    EXPECT_TRUE(t.queries.isEmpty()) << "blanks only: no search";

    t.debounce.textChanged(QStringLiteral("复盘"));
    t.clock.advance(300);
    t.debounce.textChanged(QString());
    EXPECT_EQ(t.queries, (QStringList{"复盘", ""})) << "the empty query comes without waiting";
    t.clock.advance(1000);
    EXPECT_EQ(t.queries.size(), 2);

    t.debounce.textChanged(QStringLiteral("上线"));
    t.debounce.reset();
    t.clock.advance(1000);
    EXPECT_EQ(t.queries.size(), 2) << "a reset drops the pending query";
    EXPECT_TRUE(t.debounce.query().isEmpty());
}

} // namespace
} // namespace orvane::test
