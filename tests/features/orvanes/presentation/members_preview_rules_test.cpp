// The people sections' counts as tables: the role summary, the preview's
// rows, and the join-requests card's pill and button.
#include "features/orvanes/application/people/members_preview_rules.h"

#include <gtest/gtest.h>

namespace orvane::orvanes {
namespace {

// Builds one list in role order: owners, admins, plain members, bots. Each userId is taken from
// out.size() before the append, so the numbers run on across the roles and no two entries share an
// id: members(1, 0, 3, 0) gives u0 to the owner and u1 to u3 to the plain members.
QList<OrvaneMember> members(int owners, int admins, int plain, int bots)
{
    QList<OrvaneMember> out;
    auto add = [&out](int n, OrvaneRole role) {
        for (int i = 0; i < n; ++i) {
            OrvaneMember m;
            m.role = role;
            m.userId = QStringLiteral("u%1").arg(out.size());
            out.append(m);
        }
    };
    add(owners, OrvaneRole::owner);
    add(admins, OrvaneRole::admin);
    add(plain, OrvaneRole::member);
    add(bots, OrvaneRole::bot);
    return out;
}

TEST(MembersPreview, SummaryTable)
{
    // The total counts bots as well, so one owner and two bots read as 共 3 人. A zero is printed
    // for plain members (成员 0), while the admin and Bot parts are dropped at zero.
    EXPECT_EQ(membersSummary(members(1, 0, 3, 0)), QStringLiteral("共 4 人 · 所有者 1 · 成员 3"));
    EXPECT_EQ(membersSummary(members(1, 2, 3, 0)), QStringLiteral("共 6 人 · 所有者 1 · 管理员 2 · 成员 3"));
    EXPECT_EQ(membersSummary(members(1, 0, 0, 2)), QStringLiteral("共 3 人 · 所有者 1 · 成员 0 · Bot 2"));
    EXPECT_EQ(membersSummary(members(1, 1, 1, 1)), QStringLiteral("共 4 人 · 所有者 1 · 管理员 1 · 成员 1 · Bot 1"));
}

TEST(MembersPreview, FiveRowsThenTheRowToSeeAll)
{
    struct Case {
        qsizetype total;
        int rows;
        bool showAll, rounded;
    } cases[] = {{1, 1, false, true}, {5, 5, false, true}, {6, 5, true, false}, {40, 5, true, false}};
    // The table turns between 5 and 6. Up to 5 the last member row closes the card and is rounded;
    // at 6 there are still 5 rows, but the row to see all follows them, so the last member row
    // stays square.
    for (const Case &c : cases) {
        const MembersPreviewShape s = membersPreviewShape(c.total);
        EXPECT_EQ(s.rows, c.rows) << c.total;
        EXPECT_EQ(s.showAll, c.showAll) << c.total;
        EXPECT_EQ(s.lastRowRoundedBottom, c.rounded) << c.total;
    }
}

TEST(JoinRequestsCard, CountsPillAndButton)
{
    auto pageOf = [](int n, bool more) {
        JoinRequestPage p;
        for (int i = 0; i < n; ++i) {
            JoinRequest r;
            r.id = QStringLiteral("jr%1").arg(i);
            p.items.append(r);
        }
        // The cursor is what marks the count as incomplete: 50 items with a cursor read as "50+",
        // 4 items without one as "4".
        if (more)
            p.nextCursor = QStringLiteral("c");
        return p;
    };
    struct Case {
        int count;
        bool more;
        bool shown;
        int rows;
        const char *pill;
        bool showAll;
        const char *button;
    } cases[] = {
        {0, false, false, 0, "", false, ""},
        {3, false, true, 3, "3 待审批", false, "查看全部 (3)"},
        {4, false, true, 3, "4 待审批", true, "查看全部 (4)"},
        {50, true, true, 3, "50+ 待审批", true, "查看全部 (50+)"},
        {2, true, true, 2, "2+ 待审批", true, "查看全部 (2+)"},
    };
    // Rows stop at 3. showAll is set when requests exceed the rows or a cursor promises more, so 2
    // items with a cursor give 2 rows and still set showAll, while exactly 3 without one do not.
    for (const Case &c : cases) {
        const JoinRequestsCardShape s = joinRequestsCardShape(pageOf(c.count, c.more));
        EXPECT_EQ(s.shown, c.shown) << c.count;
        EXPECT_EQ(s.rows, c.rows) << c.count;
        EXPECT_EQ(s.pill, QString::fromUtf8(c.pill)) << c.count;
        EXPECT_EQ(s.showAll, c.showAll) << c.count;
        if (c.shown) {
            EXPECT_EQ(s.showAllLabel, QString::fromUtf8(c.button)) << c.count;
        }
    }
}

} // namespace
} // namespace orvane::orvanes
