/*
 * Checks that the static offline flag and the time of the shown cached data notify subscribers
 * only when their value really changes. The two are separate observables that markOffline and
 * markOnline move together.
 */
#include "core/offline/offline_state.h"

#include <gtest/gtest.h>

using namespace orvane;

TEST(OfflineStateTest, MarksAndNotifiesOnlyOnChange)
{
    // The state is static and may come from elsewhere, so the test starts from a known one before
    // it subscribes.
    OfflineState::markOnline();
    int offlineChanges = 0, cachedChanges = 0;
    const int a = OfflineState::offline().subscribe([&](bool) { ++offlineChanges; });
    const int b = OfflineState::cachedAt().subscribe([&](const std::optional<QDateTime> &) { ++cachedChanges; });

    OfflineState::markOnline(); // already online: nobody hears
    EXPECT_EQ(offlineChanges, 0);

    const QDateTime t = QDateTime::fromString("2026-03-07T09:05:00Z", Qt::ISODate);
    OfflineState::markOffline(t);
    EXPECT_TRUE(OfflineState::isOffline());
    EXPECT_EQ(OfflineState::cachedAt().value(), t);

    OfflineState::markOffline(); // without a time the shown time stays
    EXPECT_EQ(OfflineState::cachedAt().value(), t);
    EXPECT_EQ(offlineChanges, 1);
    EXPECT_EQ(cachedChanges, 1);

    // Going online also clears the time, so both counters rise to two.
    OfflineState::markOnline();
    EXPECT_FALSE(OfflineState::isOffline());
    EXPECT_FALSE(OfflineState::cachedAt().value().has_value());
    EXPECT_EQ(offlineChanges, 2);
    EXPECT_EQ(cachedChanges, 2);
    OfflineState::offline().unsubscribe(a);
    OfflineState::cachedAt().unsubscribe(b);
}
