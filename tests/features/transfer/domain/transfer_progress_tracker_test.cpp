#include "features/transfer/domain/transfer_progress_tracker.h"

#include "support/manual_clock.h"

#include <gtest/gtest.h>

namespace orvane::transfer {
namespace {

using Sample = std::optional<TransferProgressSample>;

TEST(TransferProgressTrackerTest, ThrottlesPerTransferAndMeasuresTheLastInterval)
{
    test::ManualClock clock;
    TransferProgressTracker tracker;
    const QString a = QStringLiteral("a");
    const QString b = QStringLiteral("b");
    const qint64 size = 10 << 20;

    EXPECT_EQ(tracker.sample(100, size, a), (Sample{{100, 0}})); // the first has no speed
    clock.advance(149);
    EXPECT_EQ(tracker.sample(200, size, a), std::nullopt);
    EXPECT_EQ(tracker.sample(50, size, b), (Sample{{50, 0}})); // another transfer has its own pace
    clock.advance(1);
    EXPECT_EQ(tracker.sample(100 + (1 << 20), size, a), (Sample{{100 + (1 << 20), 6990506}}));
    clock.advance(200);
    EXPECT_EQ(tracker.sample(100 + (2 << 20), size, a), (Sample{{100 + (2 << 20), 5242880}}));
    clock.advance(300);
    EXPECT_EQ(tracker.sample(100 + (2 << 20), size, a), (Sample{{100 + (2 << 20), 0}})); // no growth
    clock.advance(10);
    // The sample that reaches the size always passes.
    EXPECT_EQ(tracker.sample(size, size, a), (Sample{{size, (size - 100 - (2 << 20)) * 1000 / 10}}));
    EXPECT_EQ(tracker.sample(size, size, a), (Sample{{size, 0}}));
    // Without a size nothing counts as the last sample.
    tracker.sample(5, 0, QStringLiteral("c"));
    EXPECT_EQ(tracker.sample(5, 0, QStringLiteral("c")), std::nullopt);

    tracker.clear(a);
    EXPECT_EQ(tracker.sample(size + 1, 2 * size, a), (Sample{{size + 1, 0}}));
    clock.advance(150);
    tracker.clearAll();
    EXPECT_EQ(tracker.sample(60, size, b), (Sample{{60, 0}}));
}

} // namespace
} // namespace orvane::transfer
