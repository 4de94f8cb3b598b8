/*
 * Pins the string hashes and the two random generators to fixed numbers, so a change to a recipe,
 * a constant or the order of draws fails here. Each generator carries its state from call to call,
 * hence the expected values hold only for draws made in exactly this sequence.
 */
#include "shared/design/canvas/deterministic.h"

#include <QString>
#include <gtest/gtest.h>
#include <set>

namespace orvane::canvas {
namespace {

TEST(Deterministic, HashesFollowTheirRecipesWithoutOverflow)
{
    // Worked out by hand (small ones) and with arbitrary-precision integers.
    EXPECT_EQ(hashTimes31(u"", 99), 99u);
    EXPECT_EQ(hashTimes31(u"ab", 0), 3105u); // 97 · 31 + 98
    EXPECT_EQ(hashTimes31(u"orvane-user-8842", 0), 1554877560u);
    // UTF-16 code units: the star outside the BMP counts as its two surrogates.
    EXPECT_EQ(hashTimes31(u"星星🌟", 7), 812187338u);

    EXPECT_EQ(hashTimes33Xor(u""), 5381u);
    EXPECT_EQ(hashTimes33Xor(u"a"), 177604u); // 5381 · 33 XOR 97
    EXPECT_EQ(hashTimes33Xor(u"orvane-user-8842"), 190097587u);
    // Code points: the star is one.
    EXPECT_EQ(hashTimes33Xor(u"星星🌟"), 201538202u);
}

TEST(Deterministic, Lcg31StartsFromItsSeedAndStaysIn31Bits)
{
    Lcg31 one(1);
    const std::uint32_t expected[] = {1103527590u, 377401575u, 662824084u};
    for (const std::uint32_t state : expected) {
        EXPECT_DOUBLE_EQ(one.next(), state / 2147483647.0);
        // The state moves first and the new state is what gets divided: from 1, 1103515245 + 12345
        // = 1103527590 is both the state and the numerator.
        EXPECT_EQ(one.state(), state);
    }
    Lcg31 big(0xFFFFFFFFu); // the seed's top bit is dropped
    EXPECT_EQ(big.state(), 0x7FFFFFFFu);
    for (int i = 0; i < 1000; ++i) {
        const double v = big.next();
        ASSERT_GE(v, 0.0);
        // The divisor is the largest 31-bit state, so 1.0 itself can come out and the bound is
        // inclusive.
        ASSERT_LE(v, 1.0);
    }
    Lcg31 again(42), other(42);
    EXPECT_EQ(again.next(), other.next());
    // 42 · 1103515245 + 12345 = 46347652635, whose low 31 bits are 1250496027.
    EXPECT_EQ(again.state(), 1250496027u);
}

TEST(Deterministic, SeededRandomIsSplitMix64AndKeepsItsRanges)
{
    // SplitMix64's published outputs for seed 1234567.
    SeededRandom r(1234567);
    // The top 53 bits of the output divided by 2^53, which a double holds exactly and which stays
    // below 1.
    EXPECT_EQ(r.nextDouble(), double(6457827717110365317ull >> 11) / 9007199254740992.0);
    EXPECT_EQ(r.nextDouble(), double(3203168211198807973ull >> 11) / 9007199254740992.0);

    SeededRandom a(-5), b(-5), c(6);
    std::set<int> seen;
    bool differs = false;
    for (int i = 0; i < 2000; ++i) {
        const double x = a.nextDouble();
        EXPECT_EQ(x, b.nextDouble());
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        differs = differs || x != c.nextDouble();
        const int n = a.nextInt(7);
        EXPECT_EQ(n, b.nextInt(7));
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 7);
        seen.insert(n);
        // Drawn only to keep c in step with a and b, so that the doubles compared come from the
        // same position in each sequence.
        c.nextInt(7);
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(a.nextInt(1), 0);
    // The largest int as bound, still exclusive.
    SeededRandom wide(3);
    for (int i = 0; i < 1000; ++i)
        ASSERT_LT(wide.nextInt(2147483647), 2147483647);
}

} // namespace
} // namespace orvane::canvas
