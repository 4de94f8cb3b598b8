// The chart's arithmetic: the value axis's ceiling, the stocking levels, the
// compact byte text, the paired and single layouts and the nearest-leg test.

#include "features/settings/presentation/stocking_chart/chart_metrics.h"
#include "features/settings/presentation/stocking_chart/leg_poses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orvane::settings {
namespace {

// Checks the arithmetic that turns cache sizes into a drawable chart, in three stages. Byte counts
// first become a rounded axis ceiling, and each count becomes a level relative to that ceiling. A
// canvas size, leg count and plumpness then become axis lines, slots, a leg width and leg centres.
// Finally a point is mapped back to a leg through those centres and the leaning silhouettes, so
// the hit test depends on the layout and the poses agreeing. The expected numbers are written out
// by hand, and the tests share no state.
constexpr double KiB = 1024.0;
constexpr double MiB = 1024.0 * 1024;
constexpr double GiB = 1024.0 * 1024 * 1024;

// Turns bare byte counts into chart data. The other fields of a datum keep their defaults, as the
// scale tests vary nothing but bytes.
std::vector<CacheStockingDatum> data(std::initializer_list<qint64> bytes)
{
    std::vector<CacheStockingDatum> out;
    for (qint64 b : bytes) {
        CacheStockingDatum d;
        d.bytes = b;
        out.push_back(d);
    }
    return out;
}

TEST(ChartScale, CeilingIsTheFirstCandidateWithHeadroomInTheLargestUnit)
{
    struct Case {
        qint64 maxBytes;
        double ceiling;
    };
    // The unit is picked from the raw maximum before rounding: 1023 stays in bytes and gets 1200,
    // while 1024 is 1 KiB and gets 1.2 KiB = 1228.8. A ceiling must lie above the maximum, so 980
    // fits under 1000 but 1000 itself moves on to 1200. Zero and negative maxima give 0.
    const Case cases[] = {
        {0, 0},
        {-5, 0},
        {1, 1.2},
        {980, 1000},
        {1000, 1200},
        {1023, 1200},
        {1024, 1228.8},
        {5 * qint64(MiB), 6 * MiB},
        {qint64(9.9 * MiB), 10 * MiB},
        {1048575, 1.2 * 1000 * 1024},
        {qint64(GiB), 1.2 * GiB},
        {3 * qint64(GiB), 3.2 * GiB},
        {700 * qint64(MiB), 800 * MiB},
        {10, 12},
        {qint64(2500 * GiB), 3200 * GiB},
    };
    for (const Case c : cases) {
        SCOPED_TRACE(c.maxBytes);
        // The tolerance is relative because the ceilings run from 1.2 bytes to 3200 GiB; for a
        // ceiling of 0 it demands an exact match.
        EXPECT_NEAR(niceQuarterDivisibleCeiling(c.maxBytes), c.ceiling, c.ceiling * 1e-12);
    }
}

TEST(ChartScale, LevelsAreSharesOfTheCeilingWithAFloorForNonEmptyCategories)
{
    const ChartScale empty = computeScale({});
    EXPECT_EQ(empty.ceiling, 0);
    EXPECT_TRUE(empty.levels.empty());

    const auto zeros = data({0, 0, 0});
    const ChartScale none = computeScale(zeros);
    EXPECT_EQ(none.ceiling, 0);
    EXPECT_EQ(none.levels, (std::vector<double>{0, 0, 0}));

    // The largest datum gets 0.84 × 1 / 1.2 = 0.7. A single byte beside 1 GiB would be invisible,
    // so it is lifted to the floor of 0.085, while an empty category stays at exactly 0.
    const auto mixed = data({1, qint64(GiB), 0});
    const ChartScale scale = computeScale(mixed);
    EXPECT_NEAR(scale.ceiling, 1.2 * GiB, 1);
    ASSERT_EQ(scale.levels.size(), 3u);
    EXPECT_EQ(scale.levels[0], 0.085);
    EXPECT_NEAR(scale.levels[1], 0.7, 1e-12);
    EXPECT_EQ(scale.levels[2], 0.0);

    struct Case {
        qint64 bytes;
        double level;
    };
    // Both follow level = 0.84 × bytes / ceiling: 5 MiB under 6 MiB gives 0.7, and 9.9 MiB under
    // 10 MiB gives 0.8316. The looser tolerance covers the fraction of a byte cut off by the
    // conversion to qint64.
    for (const Case c : {Case{5 * qint64(MiB), 0.7}, Case{qint64(9.9 * MiB), 0.84 * 0.99}}) {
        SCOPED_TRACE(c.bytes);
        const auto one = data({c.bytes});
        EXPECT_NEAR(computeScale(one).levels.at(0), c.level, 1e-6);
    }
}

TEST(ChartScale, CompactBytesKeepADecimalOnlyForSmallValues)
{
    struct Case {
        double bytes;
        const char *text;
    };
    // The unit is chosen before rounding, so 1023.6 prints as 1024B and not 1K. A decimal that
    // rounds to zero is dropped, as 9.97 KiB gives 10K. Zero, negative values and NaN print a bare
    // 0, but a positive 0.4 still carries its unit.
    const Case cases[] = {
        {1023.6, "1024B"},
        {1024, "1K"},
        {1536, "1.5K"},
        {15.5 * KiB, "16K"},
        {99.94 * MiB, "99.9M"},
        {150.5 * MiB, "151M"},
        {1.2 * GiB, "1.2G"},
        {0.4, "0B"},
        {0, "0"},
        {-3, "0"},
        {std::nan(""), "0"},
        {0.5, "1B"},
        {9.97 * KiB, "10K"},
        {1023 * KiB, "1023K"},
        {2.5 * MiB, "2.5M"},
        {250 * GiB, "250G"},
    };
    for (const Case c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(formatCompactBytes(c.bytes), QString::fromLatin1(c.text));
    }
}

TEST(ChartMetrics, SixLegsStandInCentredPairs)
{
    // At plumpness 0.2 the three pairs measure 14.16 leg widths: two outer margins of 1.12, three
    // steps of 2.08 inside a pair and two steps of 2.84 between pairs. The plot of 338 − 43.5 =
    // 294.5 therefore gives legs 20.80 wide, with the first centre at 43.5 + 1.12 × 20.80 = 66.79
    // and the second 43.26 further on.
    const ChartMetrics m = ChartMetrics::compute(6, QSizeF(360, 284.4), 0.2);
    EXPECT_EQ(m.axisX, 36);
    EXPECT_NEAR(m.baselineY, 240.4, 1e-9);
    EXPECT_NEAR(m.legLength, 214.4, 1e-9);
    EXPECT_EQ(m.axisRight, 353);
    EXPECT_EQ(m.plotLeft, 43.5);
    EXPECT_EQ(m.plotRight, 338);
    EXPECT_NEAR(m.slotWidth, 294.5 / 6, 1e-12);
    EXPECT_TRUE(m.paired);
    EXPECT_NEAR(m.legWidth, 294.5 / 14.16, 1e-9);
    EXPECT_NEAR(m.legWidth, 20.80, 0.005);
    const double centres[] = {66.79, 110.05, 169.12, 212.38, 271.45, 314.71};
    ASSERT_EQ(m.legCenters.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(m.legCenters[i], centres[i], 0.01) << i;
    // The pairs fill the plot exactly when the width bounds the legs.
    EXPECT_NEAR(m.spanLeft, m.plotLeft, 1e-9);
    EXPECT_NEAR(m.spanRight, m.plotRight, 1e-9);
}

TEST(ChartMetrics, PairsOnlyAnEvenCountOfFourOrMore)
{
    struct Case {
        int count;
        bool paired;
    };
    // A count of 0 still yields one centre, so code that reads the first leg has something to
    // read. Two legs stay single although two is even.
    for (const Case c :
         {Case{0, false}, Case{2, false}, Case{3, false}, Case{4, true}, Case{5, false}, Case{6, true}}) {
        for (double w : {180.0, 360.0, 900.0}) {
            SCOPED_TRACE(testing::Message() << c.count << " legs in " << w);
            const ChartMetrics m = ChartMetrics::compute(c.count, QSizeF(w, 300), 0.5);
            EXPECT_EQ(m.paired, c.paired);
            EXPECT_EQ(m.legCenters.size(), static_cast<std::size_t>(std::max(c.count, 1)));
            if (!c.paired) {
                EXPECT_LE(m.legWidth, 0.42 * m.slotWidth + 1e-12);
                EXPECT_LE(m.legWidth, 0.108 * m.legLength + 1e-12);
                EXPECT_EQ(m.spanLeft, m.plotLeft);
                EXPECT_EQ(m.spanRight, m.plotRight);
            }
        }
    }
    // Three tall legs in a narrow chart are bound by their slot.
    const ChartMetrics three = ChartMetrics::compute(3, QSizeF(200, 400), 0.2);
    // Three slots in a width of 200 are each under 67, so the slot rule allows less than 28.1,
    // while the length rule would allow 0.108 × 330 = 35.64.
    EXPECT_NEAR(three.legWidth, 0.42 * three.slotWidth, 1e-12);
    EXPECT_NEAR(three.legCenters[1], three.plotLeft + 1.5 * three.slotWidth, 1e-12);

    // A fuller pair spreads out, and short legs are bound by their length.
    const ChartMetrics plump = ChartMetrics::compute(4, QSizeF(900, 150), 0.65);
    // The expected length is 112 although 150 − 70 leaves just 80, so a minimum length applies
    // here. The legs are then too thin to fill a plot 900 wide, and the group is centred in it.
    EXPECT_NEAR(plump.legWidth, 0.104 * 112, 1e-12);
    EXPECT_NEAR(plump.legCenters[1] - plump.legCenters[0], 2.2 * plump.legWidth, 1e-9);
    EXPECT_NEAR(plump.legCenters[2] - plump.legCenters[1], 3.06 * plump.legWidth, 1e-9);
    EXPECT_NEAR(plump.legCenters[0] - plump.spanLeft, 1.26 * plump.legWidth, 1e-9);
    EXPECT_NEAR((plump.spanLeft + plump.spanRight) / 2, (plump.plotLeft + plump.plotRight) / 2, 1e-9);
}

TEST(ChartMetrics, ANarrowChartKeepsItsPlotWidthAndCentresBeyondTheListFollowTheSlots)
{
    // The plot is 78 − 38.5 = 39.5 wide, yet the two slots are laid out over at least 120, giving
    // 60 each. The second centre at 38.5 + 1.5 × 60 = 128.5 thus falls beyond the plot's right
    // edge, and indices outside the list continue in steps of one slot.
    const ChartMetrics m = ChartMetrics::compute(2, QSizeF(100, 200), 0.2);
    EXPECT_EQ(m.axisX, 31);
    EXPECT_EQ(m.plotLeft, 38.5);
    EXPECT_EQ(m.plotRight, 78);
    EXPECT_EQ(m.slotWidth, 60);
    EXPECT_EQ(m.legCenters, (std::vector<double>{68.5, 128.5}));
    EXPECT_GT(m.legCenters[1], m.plotRight);
    EXPECT_EQ(m.legCenter(1), 128.5);
    EXPECT_EQ(m.legCenter(3), 38.5 + 3.5 * 60);
    EXPECT_EQ(m.legCenter(-1), 38.5 - 0.5 * 60);
    EXPECT_EQ(m.legLength, 130);
}

TEST(ChartMetrics, HitTestFindsTheNearestMidLineAtTheHeight)
{
    const ChartMetrics m = ChartMetrics::compute(6, QSizeF(360, 284.4), 0.6);
    // Rebuilds the mid-line from the pose itself. Edges are offsets in leg widths from the leg's
    // centre, hence the scaling before they are added.
    const auto midLine = [&](int i, double t) {
        const LegEdges e = poseFor(i, m.paired, 0.6).sample(t);
        return m.legCenter(i) + (e.left + e.right) / 2 * m.legWidth;
    };
    for (double t : {0.05, 0.5, 0.95}) {
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(m.hitIndex(midLine(i, t), 0.6, t), i) << t;
            EXPECT_EQ(m.hitIndex(midLine(i, t) + 0.3 * m.legWidth, 0.6, t), i) << t;
        }
    }
    EXPECT_EQ(m.hitIndex(-1000, 0.6, 0.5), 0);
    EXPECT_EQ(m.hitIndex(1000, 0.6, 0.5), 5);
    // The foot of pose 0 points right: at the foot the mid-line lies right of
    // the centre, at the thigh nearly on it.
    EXPECT_GT(midLine(0, 0), m.legCenter(0) + 0.2 * m.legWidth);

    // Exactly between two mid-lines the lower index wins.
    const double a = midLine(2, 0.5);
    const double b = midLine(3, 0.5);
    double x = (a + b) / 2;
    // The computed average may be a rounding step off the exact tie, so x moves one representable
    // double at a time toward the farther line until both distances are equal. The limit of eight
    // steps ends the search, and the assertion then confirms the tie.
    for (int step = 0; step < 8 && std::abs(x - a) != std::abs(x - b); ++step)
        x = std::nextafter(x, std::abs(x - a) < std::abs(x - b) ? b : a);
    ASSERT_EQ(std::abs(x - a), std::abs(x - b));
    EXPECT_EQ(m.hitIndex(x, 0.6, 0.5), 2);
    EXPECT_EQ(m.hitIndex(std::nextafter(x, b + 1), 0.6, 0.5), 3);

    // An empty chart keeps its single placeholder centre, so the answer is index 0 and not a
    // missing value.
    EXPECT_EQ(ChartMetrics::compute(0, QSizeF(360, 284.4), 0.2).hitIndex(200, 0.2, 0.5), 0);
}

} // namespace
} // namespace orvane::settings
