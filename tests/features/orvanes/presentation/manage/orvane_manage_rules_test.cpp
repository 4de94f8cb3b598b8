// The rules of the management, members and join-request pages, as tables.
#include "features/orvanes/application/manage/orvane_manage_rules.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace orvanes;

// The first instant of a year in UTC. Whole years are enough to put joining times in order.
Instant year(int y)
{
    return Instant{std::chrono::sys_days{std::chrono::year{y} / std::chrono::January / 1}};
}

// Without a name the user id serves as the display name. Names are read as UTF-8 because they may
// be Chinese, while ids and account types are plain Latin-1. Role and account type are separate,
// so a bot account can hold the admin role.
OrvaneMember member(const char *id, OrvaneRole role, int joined, const char *name = nullptr,
                    const char *accountType = "HUMAN")
{
    OrvaneMember m;
    m.userId = QString::fromLatin1(id);
    m.role = role;
    m.joinedAt = year(joined);
    m.displayName = name ? QString::fromUtf8(name) : m.userId;
    m.accountType = QString::fromLatin1(accountType);
    return m;
}

// Reduces members to their ids in the given order, so one comparison checks both which members are
// there and how they are sorted.
QStringList ids(const QList<OrvaneMember> &members)
{
    QStringList out;
    for (const OrvaneMember &m : members)
        out << m.userId;
    return out;
}

TEST(MemberRules, SortsByRoleThenJoiningTimeWithoutChangingTheInput)
{
    // The list is out of order in both respects. The bot joined before the admin yet goes last, as
    // role outweighs time; m0 (2021) moves ahead of m (2023) within one role. botAdmin sorts with
    // the admins in spite of its BOT account.
    const QList<OrvaneMember> input{
        member("owner", OrvaneRole::owner, 2024), member("m", OrvaneRole::member, 2023),
        member("bot", OrvaneRole::bot, 2022),     member("admin", OrvaneRole::admin, 2025),
        member("m0", OrvaneRole::member, 2021),   member("botAdmin", OrvaneRole::admin, 2026, "值班", "BOT")};
    EXPECT_EQ(ids(sortedMembers(input)), (QStringList{"owner", "admin", "botAdmin", "m0", "m", "bot"}));
    EXPECT_EQ(input.first().userId, "owner");
}

TEST(MemberRules, CountsAndFiltersAsATable)
{
    const QList<OrvaneMember> members{member("o", OrvaneRole::owner, 2020, "Alice 王"),
                                      member("a", OrvaneRole::admin, 2021, "Bob"),
                                      member("ab", OrvaneRole::admin, 2022, "巡检 Bot", "BOT"),
                                      member("m1", OrvaneRole::member, 2023, "alina"),
                                      member("m2", OrvaneRole::member, 2024, "周一舟"),
                                      member("b", OrvaneRole::bot, 2025, "值班助手", "BOT")};
    // Counting goes by role: o, a and ab are staff, m1 and m2 are plain, b is the bot, and 3 + 2 +
    // 1 gives the total of 6.
    const MemberCounts c = countMembers(members);
    EXPECT_EQ(c.total, 6);
    EXPECT_EQ(c.staff, 3) << "an admin with a bot account counts as staff";
    EXPECT_EQ(c.plain, 2);
    EXPECT_EQ(c.bots, 1);

    struct Case {
        const char *name;
        MemberFilter filter;
        const char *search;
        QStringList expected;
        // The line for an empty list depends on the search text alone, so it is checked even in
        // cases that do find rows.
        const char *empty;
    } cases[] = {
        {"all", MemberFilter::all, "", {"o", "a", "ab", "m1", "m2", "b"}, "这一类还没有成员"},
        {"staff", MemberFilter::staff, "", {"o", "a", "ab"}, "这一类还没有成员"},
        {"plain", MemberFilter::member, "", {"m1", "m2"}, "这一类还没有成员"},
        {"bots by role only", MemberFilter::bot, "", {"b"}, "这一类还没有成员"},
        {"trimmed, any case", MemberFilter::all, "  ALI ", {"o", "m1"}, "没有找到“ALI”"},
        {"search within a filter", MemberFilter::member, "ali", {"m1"}, "没有找到“ali”"},
        {"chinese", MemberFilter::all, "一舟", {"m2"}, "没有找到“一舟”"},
        {"nothing", MemberFilter::staff, "Zed", {}, "没有找到“Zed”"},
    };
    for (const Case &k : cases) {
        // The members above are already in sorted order, so the expected ids serve for this
        // unsorted call as well as for the presorted one below.
        EXPECT_EQ(ids(shownMembers(members, k.filter, QString::fromUtf8(k.search))), k.expected) << k.name;
        // The members page sorts once and filters per keystroke: the same rows.
        EXPECT_EQ(ids(filterSortedMembers(sortedMembers(members), k.filter, QString::fromUtf8(k.search))), k.expected)
            << k.name;
        EXPECT_EQ(membersEmptyText(QString::fromUtf8(k.search)), QString::fromUtf8(k.empty)) << k.name;
    }
}

TEST(MemberRules, TheSheetOffersWhatTheRightsAllowAndAsksBeforeASelfDemotion)
{
    // Two viewers: an admin with the rights to manage members and roles, and one whose detail
    // keeps its default values.
    OrvaneDetail admin;
    admin.myRole = OrvaneRole::admin;
    admin.capabilities.canManageMembers = true;
    admin.capabilities.canManageRoles = true;
    OrvaneDetail plain;

    struct Case {
        const char *name;
        // A reference, not a copy: the details must outlive the table, which they do as locals
        // declared before it.
        const OrvaneDetail &detail;
        OrvaneMember member;
        // The signed-in user's id. When it is empty nobody counts as oneself, so even the row with
        // the id me gets the full set of actions and no confirmation.
        const char *me;
        QStringList labels;
        // True just for the admin's own row, where the role change would take away their own
        // rights. Demoting another admin needs no question.
        bool confirm;
        const char *message;
    } cases[] = {
        {"another member",
         admin,
         member("m", OrvaneRole::member, 2024, "周"),
         "me",
         {"查看名片", "设为管理员", "移出岚驿"},
         false,
         "成员 · 加入于 T"},
        {"another admin",
         admin,
         member("a", OrvaneRole::admin, 2024),
         "me",
         {"查看名片", "设为成员", "移出岚驿"},
         false,
         "管理员 · 加入于 T"},
        {"myself as admin",
         admin,
         member("me", OrvaneRole::admin, 2024),
         "me",
         {"设为成员"},
         true,
         "管理员 · 加入于 T"},
        {"the owner, whatever the rights",
         admin,
         member("o", OrvaneRole::owner, 2020),
         "me",
         {"查看名片"},
         false,
         "所有者 · 加入于 T"},
        {"a bot", admin, member("b", OrvaneRole::bot, 2024), "me", {"移除 Bot"}, false, "岚驿专属 Bot · 加入于 T"},
        {"an admin with a bot account",
         admin,
         member("ab", OrvaneRole::admin, 2024, "x", "BOT"),
         "me",
         {"移除 Bot"},
         false,
         "岚驿专属 Bot · 加入于 T"},
        {"myself as a plain member", plain, member("me", OrvaneRole::member, 2024), "me", {}, false, "成员 · 加入于 T"},
        {"no session known",
         admin,
         member("me", OrvaneRole::admin, 2024),
         "",
         {"查看名片", "设为成员", "移出岚驿"},
         false,
         "管理员 · 加入于 T"},
    };
    for (const Case &k : cases) {
        // The joining time is passed in as ready text, so a plain T keeps the expected messages
        // free of dates and time zones.
        const MemberSheet sheet = memberSheet(k.detail, k.member, QString::fromLatin1(k.me), QStringLiteral("T"));
        QStringList labels;
        for (const MemberSheetEntry &e : sheet.entries)
            labels << e.label;
        // Compares the order of the actions as well as their presence. An empty list is a valid
        // result, as for a plain member's own row.
        EXPECT_EQ(labels, k.labels) << k.name;
        EXPECT_EQ(sheet.roleChangeNeedsConfirm, k.confirm) << k.name;
        EXPECT_EQ(sheet.message, QString::fromUtf8(k.message)) << k.name;
        EXPECT_EQ(sheet.title, k.member.displayName) << k.name;
    }
}

TEST(ManageRules, VisibleRowsAndFooterForEachRole)
{
    // Rows are compared by key and in order. The owner gets delete in place of leave and is the
    // only one with asr; bots needs more than the member role and its rights.
    struct Case {
        const char *name;
        OrvaneRole role;
        bool manageMembers;
        bool updateSettings;
        QStringList rows;
        // An empty text means no footer: only the plain member, who can't change the settings, is
        // told that the page is read-only.
        const char *footer;
    } cases[] = {
        {"member",
         OrvaneRole::member,
         false,
         false,
         {"avatar", "membersCanPublish", "joinApprovalRequired", "hallTaskFeed", "leave"},
         "当前角色「成员」仅可查看。"},
        {"admin",
         OrvaneRole::admin,
         true,
         true,
         {"avatar", "membersCanPublish", "joinApprovalRequired", "hallTaskFeed", "bots", "leave"},
         ""},
        {"owner",
         OrvaneRole::owner,
         true,
         true,
         {"avatar", "membersCanPublish", "joinApprovalRequired", "hallTaskFeed", "bots", "asr", "delete"},
         ""},
    };
    for (const Case &k : cases) {
        OrvaneDetail d;
        d.myRole = k.role;
        d.capabilities.canManageMembers = k.manageMembers;
        d.capabilities.canUpdateSettings = k.updateSettings;
        EXPECT_EQ(manageSettingsRows(d), k.rows) << k.name;
        EXPECT_EQ(manageSettingsFooter(d), QString::fromUtf8(k.footer)) << k.name;
    }
    OrvaneDetail d;
    // x has the member role but a BOT account and is counted; o is a human owner and is not. This
    // differs from countMembers, which puts a bot account with the admin role among the staff.
    d.members = {member("o", OrvaneRole::owner, 2020), member("x", OrvaneRole::member, 2021, "x", "BOT")};
    EXPECT_EQ(botCount(d), 1) << "an account type BOT counts as a bot whatever its role";
}

// The code is the id in capitals. The creator is optional, so a test can tell an absent one
// (nullopt) from one that is present but has an empty name.
OrvaneInvite invite(const char *id, bool expired, qint64 uses = 0, std::optional<QString> by = std::nullopt)
{
    OrvaneInvite i;
    i.id = QString::fromLatin1(id);
    i.code = i.id.toUpper();
    i.expired = expired;
    i.useCount = uses;
    i.createdBy = std::move(by);
    return i;
}

TEST(InviteRules, ValidCodesFirstThreeShownAndTheToggleCountsTheRest)
{
    // The expired x stands second on purpose, so the ordering has to move it behind the valid
    // codes while a, b and c keep their order.
    const QList<OrvaneInvite> four{invite("a", false), invite("x", true), invite("b", false), invite("c", false)};
    // Collects the ids and not the codes, hence the small letters in the expected lists.
    auto codes = [](const QList<OrvaneInvite> &l) {
        QStringList out;
        for (const OrvaneInvite &i : l)
            out << i.id;
        return out;
    };
    EXPECT_EQ(codes(orderedInvites(four)), (QStringList{"a", "b", "c", "x"}));
    // Collapsed, the first three of the ordered list remain: a, b, c. The expired x is the one
    // held back, and the toggle counts it as 4 - 3 = 1.
    EXPECT_EQ(codes(visibleInvites(four, false)), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(codes(visibleInvites(four, true)), (QStringList{"a", "b", "c", "x"}));
    EXPECT_EQ(inviteToggleLabel(4, false), "展开其余 1 个");
    EXPECT_EQ(inviteToggleLabel(4, true), "收起");
    EXPECT_EQ(inviteToggleLabel(3, false), "") << "exactly three: no toggle";

    // The parts for uses and creator are optional. Two uses and a name give the full line; zero
    // uses and an empty name drop both parts; an expired code changes the wording of the time.
    EXPECT_EQ(inviteMeta(invite("a", false, 2, QStringLiteral("林小满")), "T"), "至 T，已使用 2 次，林小满 生成");
    EXPECT_EQ(inviteMeta(invite("a", false, 0, QString()), "T"), "至 T");
    EXPECT_EQ(inviteMeta(invite("a", true, 1), "T"), "已于 T 过期，已使用 1 次");
}

TEST(JoinRequestRules, SearchAndEmptyLine)
{
    JoinRequest a;
    a.id = "1";
    a.displayName = "Lin 小满";
    JoinRequest b;
    b.id = "2";
    b.displayName = "周一舟";
    // The search is trimmed and ignores case, so \"  lin \" finds \"Lin 小满\" alone. An empty
    // search keeps both requests.
    EXPECT_EQ(searchJoinRequests({a, b}, "  lin ").size(), 1);
    EXPECT_EQ(searchJoinRequests({a, b}, "").size(), 2);
    EXPECT_EQ(joinRequestsEmptyText(" Zed "), "没有找到“Zed”");
    // A search of nothing but spaces counts as no search, so the line says that nothing is pending
    // and quotes no text.
    EXPECT_EQ(joinRequestsEmptyText("  "), "没有待审批的申请");
}

TEST(JoinRequestRules, AFurtherPageAppendsOnlyRequestsNotLoadedYet)
{
    auto request = [](const char *id) {
        JoinRequest r;
        r.id = id;
        r.displayName = id;
        return r;
    };
    // Deciding requests shifts the pages: the next one starts with rows already shown.
    QList<JoinRequest> loaded{request("a"), request("b"), request("c")};
    // The page overlaps in two ways: c is already loaded, and d comes twice within the page
    // itself. Both repeats are dropped by id, and the new requests follow the old ones in page
    // order. The loaded list is changed in place.
    mergeJoinRequestPage(loaded, {request("c"), request("d"), request("d"), request("e")});
    QStringList ids;
    for (const JoinRequest &r : loaded)
        ids << r.id;
    EXPECT_EQ(ids, QStringList({"a", "b", "c", "d", "e"}));
}

} // namespace
} // namespace orvane::test
