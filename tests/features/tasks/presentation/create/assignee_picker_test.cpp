// The two sheets' working state: filtering and select-all of the assignee
// sheet, blocked rows of the dependency sheet.
#include "features/tasks/api/assignee_picker.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace orvane {
namespace {

// Drives the state objects of two picking sheets without any page or service, so each expectation
// depends on plain values passed in by the test. A fixed list of members runs through the filter
// and select-all functions as tables of cases, then through the assignee state, whose labels,
// counts and signals are read after each step. The dependency sheet follows the same path: begin()
// loads it, toggle() changes the selection, and a final call hands the ids to a connected lambda.
OrvaneMember member(const char *id, const char *name, OrvaneRole role)
{
    OrvaneMember m;
    m.userId = QString::fromUtf8(id);
    m.displayName = QString::fromUtf8(name);
    m.role = role;
    return m;
}

// One member per role. Order matters: the expected id lists follow it, and the totals further down
// count on four entries.
const QList<OrvaneMember> members{member("u1", "Lin 小满", OrvaneRole::owner),
                                  member("u2", "周一舟", OrvaneRole::admin), member("u3", "阿青", OrvaneRole::member),
                                  member("b1", "值班助手", OrvaneRole::bot)};

QStringList idsOf(const QList<OrvaneMember> &list)
{
    QStringList out;
    for (const OrvaneMember &m : list)
        out.append(m.userId);
    return out;
}

TEST(AssigneePicker, FiltersByNameOrRoleLabel)
{
    struct Case {
        const char *query;
        QStringList expected;
    };
    // A blank query filters nothing, and "  LIN " matches "Lin 小满" after trimming and ignoring
    // case. No name contains "bot", "管理员" or "成员", so those hits must come from the role label.
    const std::vector<Case> cases{
        {"", {"u1", "u2", "u3", "b1"}},
        {"   ", {"u1", "u2", "u3", "b1"}},
        {"  LIN ", {"u1"}},
        {"bot", {"b1"}},
        {"管理员", {"u2"}},
        {"成员", {"u3"}},
        {"无此人", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(idsOf(visibleMembers(members, QString::fromUtf8(c.query))), c.expected) << c.query;
}

TEST(AssigneePicker, SelectAllAddsEveryoneAndClearDropsStrangersToo)
{
    struct Case {
        const char *name;
        QList<OrvaneMember> members;
        IdSet selected;
        QStringList expected;
    };
    // The result keeps insertion order: "gone", who is not in the list, stays first and the
    // members follow. Once every listed member is chosen, the same call empties the set, "gone"
    // included.
    const std::vector<Case> cases{
        {"a stranger stays on select all", members, IdSet{"gone"}, {"gone", "u1", "u2", "u3", "b1"}},
        {"all chosen clears everything", members, IdSet{"gone", "u1", "u2", "u3", "b1"}, {}},
        {"no members changes nothing", {}, IdSet{"gone"}, {"gone"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(selectAllOrClear(c.members, c.selected).toList(), c.expected) << c.name;
    // With no members, "everyone is selected" would hold trivially, and select-all would then
    // clear the selection instead of leaving it alone.
    EXPECT_FALSE(everyMemberSelected({}, {}));
}

TEST(AssigneePicker, StateCountsAndReportsOnlyOnConfirm)
{
    AssigneePickerState state;
    QAbstractItemModelTester tester(state.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The confirmed result is an empty list, so a placeholder is needed to tell "confirmed
    // nothing" from "not signalled".
    QStringList accepted = {"untouched"};
    QObject::connect(&state, &AssigneePickerState::accepted, [&](const QStringList &ids) { accepted = ids; });

    state.begin(members, {"gone"});
    EXPECT_EQ(state.subtitle(), QStringLiteral("已选 1 人"));
    EXPECT_EQ(state.toggleAllLabel(), QStringLiteral("全选"));
    state.setQuery(QStringLiteral("无此人"));
    EXPECT_TRUE(state.empty());
    // Works on the full member list while the filter shows no row: "gone" plus four members makes
    // 5.
    state.toggleAll();
    EXPECT_EQ(state.selectedCount(), 5) << "hidden members are chosen too";
    EXPECT_EQ(state.toggleAllLabel(), QStringLiteral("清空"));
    state.setQuery(QString());
    EXPECT_EQ(state.rows()->rowCount(), 4);
    state.toggle(QStringLiteral("u2"));
    EXPECT_EQ(state.confirmLabel(), QStringLiteral("指派给 4 人"));
    EXPECT_EQ(accepted, QStringList{"untouched"}) << "nothing leaves the sheet before confirming";
    // With u2 off, the first call selects everyone again; the second finds all chosen and clears
    // the set, "gone" included.
    state.toggleAll();
    state.toggleAll();
    EXPECT_EQ(state.confirmLabel(), QStringLiteral("暂不指派"));
    EXPECT_EQ(state.subtitle(), QStringLiteral("可多选，也可以暂不指派"));
    state.confirm();
    EXPECT_TRUE(accepted.isEmpty());
}

TEST(AssigneePicker, EachConcernSignalsOnlyWhenItsValuesChange)
{
    AssigneePickerState state;
    QSignalSpy query(&state, &AssigneePickerState::queryChanged);
    QSignalSpy selection(&state, &AssigneePickerState::selectionChanged);
    QSignalSpy empty(&state, &AssigneePickerState::emptyChanged);

    state.begin(members, {});
    EXPECT_EQ(empty.count(), 1) << "the members arrived";
    EXPECT_EQ(selection.count(), 0) << "still none selected";
    state.setQuery(QStringLiteral("Lin"));
    // Repeating the same text must stay silent. "Lin" still matches u1, so the empty state does
    // not flip either.
    state.setQuery(QStringLiteral("Lin"));
    EXPECT_EQ(query.count(), 1);
    EXPECT_EQ(selection.count(), 0) << "filtering changes no selection";
    EXPECT_EQ(empty.count(), 1);
    state.toggle(QStringLiteral("u1"));
    EXPECT_EQ(selection.count(), 1);
    EXPECT_EQ(empty.count(), 1);
}

TEST(DependencySheet, BlockedRowsDoNotToggle)
{
    DependencySheetState sheet;
    QAbstractItemModelTester tester(sheet.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QStringList applied = {"untouched"};
    QObject::connect(&sheet, &DependencySheetState::applied,
                     [&](const QString &, const QStringList &ids) { applied = ids; });

    // B and C are blocked and D starts selected, which gives the count of 1 in the label.
    sheet.begin(QStringLiteral("A"), {{"B", "b"}, {"C", "c"}, {"D", "d"}}, IdSet{"B", "C"}, IdSet{"D"});
    EXPECT_EQ(sheet.applyLabel(), QStringLiteral("需先完成 1 项"));
    sheet.toggle(QStringLiteral("B"));
    // An id outside the candidates is ignored just like a blocked one, so D remains the whole
    // selection.
    sheet.toggle(QStringLiteral("elsewhere"));
    EXPECT_EQ(sheet.selection().toList(), QStringList{"D"});
    sheet.toggle(QStringLiteral("D"));
    EXPECT_EQ(sheet.applyLabel(), QStringLiteral("设为并行"));
    sheet.apply();
    EXPECT_TRUE(applied.isEmpty());

    sheet.begin(QStringLiteral("A"), {}, {}, {});
    EXPECT_TRUE(sheet.empty());
}

} // namespace
} // namespace orvane
