#include "engine_pair.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace orvane::transfer::enginetest {
namespace {

using S = TransferStatus;

class WebRtcFileEngineTest : public test::TempHomeTest {
protected:
    test::ManualClock clock;
};

bool nonDecreasing(const std::vector<qint64> &v)
{
    return std::is_sorted(v.begin(), v.end());
}

TEST_F(WebRtcFileEngineTest, AFileCrossesTheChannelAndIsVerifiedOnBothSides)
{
    EnginePair pair(patternBytes(3 * 1024 * 1024 + 123), home.path());
    pair.start();
    ASSERT_TRUE(pair.settle([&] { return pair.sender.reports.ended() && pair.receiver.reports.ended(); }, clock));

    EXPECT_EQ(pair.sender.reports.statuses, (std::vector<S>{S::Connecting, S::Transferring, S::Completed}));
    EXPECT_EQ(pair.receiver.reports.statuses,
              (std::vector<S>{S::Connecting, S::Transferring, S::Verifying, S::Completed}));
    EXPECT_EQ(pair.sender.reports.savedPath, pair.source);
    ASSERT_TRUE(pair.receiver.reports.savedPath);
    EXPECT_EQ(test::readFile(*pair.receiver.reports.savedPath), pair.content);
    EXPECT_EQ(pair.savedFiles(), QStringList{QStringLiteral("report.bin")}); // no part file beside it
    for (const Reports *r : {&pair.sender.reports, &pair.receiver.reports}) {
        EXPECT_TRUE(nonDecreasing(r->progress));
        ASSERT_FALSE(r->progress.empty());
        EXPECT_EQ(r->progress.back(), pair.content.size());
    }
}

} // namespace
} // namespace orvane::transfer::enginetest
