// The recycle bin's 30-day window, its purge labels and the row kinds.
#include "browsing_rows.h"
#include "features/tasks/application/recycle_bin/recycle_bin_rules.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace std::chrono;

// A fixed present, passed to the rules as an argument, so no result depends on the day the tests
// run.
const Instant kNow = at(1'800'000'000);

TaskListItem deletedAgo(microseconds ago)
{
    TaskListItem r = row({"d", "删除的"});
    r.deletedAt = kNow - ago;
    return r;
}

TEST(RecycleBinRules, WindowKeepsThirtyWholeDays)
{
    // The age is cut to whole days and kept up to 30, so a row leaves only when 31 full days have
    // passed.
    EXPECT_TRUE(tasks::binKeeps(deletedAgo(hours(24 * 30 + 23)), kNow)) << "30 days and 23 hours";
    EXPECT_TRUE(tasks::binKeeps(deletedAgo(hours(24 * 31) - seconds(1)), kNow)) << "still 30 whole days";
    EXPECT_FALSE(tasks::binKeeps(deletedAgo(hours(24 * 31)), kNow)) << "31 days";

    TaskListItem voided = row({"v", "作废的", ExecutionStatus::inProgress, false, true});
    EXPECT_TRUE(tasks::binKeeps(voided, kNow)) << "no time at all: shown";
    // The same row is changed step by step, so the order matters: the 40-day-old cancellation
    // stays set when the deletion time is added below, and the newer deletion then decides.
    voided.cancelledAt = kNow - hours(24 * 40);
    EXPECT_FALSE(tasks::binKeeps(voided, kNow)) << "voided 40 days ago";
    voided.deletedAt = kNow - hours(1);
    EXPECT_TRUE(tasks::binKeeps(voided, kNow)) << "the deletion time counts first";
    EXPECT_FALSE(tasks::binKeeps(row({"live", "正常"}), kNow)) << "neither voided nor deleted";

    const QList<TaskListItem> kept =
        tasks::binWindow({deletedAgo(hours(1)), deletedAgo(hours(24 * 31)), row({"live"})}, kNow);
    EXPECT_EQ(kept.size(), 1);
}

TEST(RecycleBinRules, PurgeLabelsTable)
{
    struct Case {
        microseconds left;
        const char16_t *label;
    };
    // The time left is cut to whole hours, then rounded up to days. 24 h 59 min counts as 24
    // hours, one day, which reads as today; 25 hours makes two days and 49 hours three. A purge
    // time already past also reads as today.
    const QList<Case> cases = {
        {hours(-3), u"今天清除"},   {minutes(30), u"今天清除"},
        {hours(24), u"今天清除"},   {hours(24) + minutes(59), u"今天清除"},
        {hours(25), u"2 天后清除"}, {hours(48), u"2 天后清除"},
        {hours(49), u"3 天后清除"}, {hours(24 * 30), u"30 天后清除"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tasks::binPurgeText(kNow + c.left, kNow), QStringView(c.label))
            << duration_cast<minutes>(c.left).count() << " min";
}

TEST(RecycleBinRules, PurgeTimeFallsBackToThirtyDaysAfterTheReference)
{
    // Without a purge time the rule adds 30 days to the deletion: 28 days ago leaves 48 hours,
    // shown as 2 days.
    TaskListItem r = deletedAgo(hours(24 * 28));
    EXPECT_EQ(tasks::binPurgeTime(r), kNow + hours(24 * 2));
    EXPECT_EQ(tasks::binSubtitle(r, kNow), u"已删除，可恢复 · 2 天后清除");
    r.purgeAt = kNow + hours(49);
    EXPECT_EQ(tasks::binSubtitle(r, kNow), u"已删除，可恢复 · 3 天后清除") << "the service's purge time wins";

    // Both flags are set here, and voided takes precedence over deleted.
    TaskListItem both = row({"vd", "", ExecutionStatus::notStarted, false, true, true});
    EXPECT_EQ(tasks::binRowKind(both), tasks::BinRowKind::voided) << "voided and deleted: not restorable";
    TaskListItem bare = row({"v", "", ExecutionStatus::notStarted, false, true});
    EXPECT_EQ(tasks::binSubtitle(bare, kNow), u"已作废，不可恢复") << "no time: the status alone";
}

} // namespace
} // namespace orvane::test
