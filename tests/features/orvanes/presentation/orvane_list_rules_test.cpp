// The rules of the space list, the all-spaces search and the create and
// join forms, as tables.
#include "features/orvanes/application/list/orvane_list_rules.h"

#include <gtest/gtest.h>

namespace orvane::orvanes {
namespace {

// Ids count from 1 in list order, o1 to on, so the expected lists in the tables can be read as
// positions.
QList<OrvaneSummary> spaces(int n, OrvaneRole role = OrvaneRole::member)
{
    QList<OrvaneSummary> out;
    for (int i = 0; i < n; ++i) {
        OrvaneSummary s;
        s.id = QStringLiteral("o%1").arg(i + 1);
        s.name = QStringLiteral("岚驿%1").arg(i + 1);
        s.role = role;
        out.append(s);
    }
    return out;
}

QStringList ids(const QList<OrvaneSummary> &list)
{
    QStringList out;
    for (const OrvaneSummary &s : list)
        out << s.id;
    return out;
}

// Up to four spaces keep the given order, even when the current one is last. From five on, the
// current one is moved to the front and the list is then cut to three: with o3 current, o1 to o5
// becomes o3, o1, o2, with no second o3. An id that is not in the list counts as no current space.
TEST(PreviewOrvanes, FourAsGivenFiveCurrentFirstCutToThree)
{
    struct Case {
        const char *name;
        int count;
        std::optional<QString> current;
        QStringList expected;
    } cases[] = {
        {"empty", 0, std::nullopt, {}},
        {"4, current last: not moved", 4, QStringLiteral("o4"), {"o1", "o2", "o3", "o4"}},
        {"5, current last: first", 5, QStringLiteral("o5"), {"o5", "o1", "o2"}},
        {"5, current first", 5, QStringLiteral("o1"), {"o1", "o2", "o3"}},
        {"5, current in the middle", 5, QStringLiteral("o3"), {"o3", "o1", "o2"}},
        {"5, no current", 5, std::nullopt, {"o1", "o2", "o3"}},
        {"5, current not listed", 5, QStringLiteral("gone"), {"o1", "o2", "o3"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ids(previewOrvanes(spaces(c.count), c.current)), c.expected) << c.name;
}

TEST(PreviewOrvanes, HeaderCountsFromFive)
{
    EXPECT_EQ(orvanesHeader(0), QStringLiteral("我的岚驿"));
    EXPECT_EQ(orvanesHeader(4), QStringLiteral("我的岚驿"));
    EXPECT_EQ(orvanesHeader(5), QStringLiteral("我的岚驿（5）"));
}

TEST(AllOrvanes, CurrentFirstThenFilteredByNameOrRoleLabel)
{
    QList<OrvaneSummary> list = spaces(3);
    list[0].name = QStringLiteral("xABCx");
    list[1].role = OrvaneRole::admin;
    list[2].name = QStringLiteral("晨星");
    // An empty query filters nothing out, so this line shows the current-first order by itself,
    // without the preview's cut.
    EXPECT_EQ(ids(allOrvanesShown(list, QStringLiteral("o3"), {})), (QStringList{"o3", "o1", "o2"}));
    struct Case {
        const char *typed;
        QStringList expected;
    } cases[] = {
        {"  Abc  ", {"o1"}}, {"管理员", {"o2"}}, {"晨", {"o3"}}, {"成员", {"o3", "o1"}}, {"zzz", {}},
    };
    // Filtering keeps the current-first order: 成员 finds o3 before o1, both by their role label,
    // and leaves out o2, whose label is 管理员.
    for (const Case &c : cases) {
        // Trimming and case are dealt with here, apart from the filter, as the page has to do
        // before it calls allOrvanesShown.
        const QString query = normalizedOrvaneQuery(QString::fromUtf8(c.typed));
        EXPECT_EQ(ids(allOrvanesShown(list, QStringLiteral("o3"), query)), c.expected) << c.typed;
    }
}

TEST(OrvaneForms, NameTable)
{
    // The limit applies after trimming: eighty with two blanks on each side is 84 long and passes,
    // while 81 letters fail. A name of blanks only counts as empty.
    const QString eighty(80, QLatin1Char('a'));
    struct Case {
        QString name;
        QString error;
    } cases[] = {
        {eighty, {}},
        {QStringLiteral("  ") + eighty + QStringLiteral("  "), {}},
        {eighty + QLatin1Char('a'), QStringLiteral("岚驿名称不能超过 80 字。")},
        {QStringLiteral("   "), QStringLiteral("岚驿名称不能为空。")},
        {QString(), QStringLiteral("岚驿名称不能为空。")},
        {QStringLiteral("星海岚驿"), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(orvaneNameError(c.name), c.error) << c.name.size();
}

TEST(OrvaneForms, JoinTable)
{
    const QString codeError = QStringLiteral("邀请码应为 8 位大写字母或数字。");
    const QString noteError = QStringLiteral("申请说明不能超过 20 字。");
    const QString twenty(20, QChar(0x5b57));
    struct Case {
        QString code, note;
        QString sentCode;
        std::optional<QString> sentNote;
        QString codeError, noteError;
    } cases[] = {
        {"abcd2345", "", "ABCD2345", std::nullopt, {}, {}},
        {"  ABCD2345 ", "   ", "ABCD2345", std::nullopt, {}, {}},
        {"ABCD2345", " 你好 ", "ABCD2345", QStringLiteral("你好"), {}, {}},
        {"ABCD2345", twenty, "ABCD2345", twenty, {}, {}},
        {"ABCD2345", twenty + QChar(0x5b57), "ABCD2345", twenty + QChar(0x5b57), {}, noteError},
        {"ABCD 345", "", "ABCD 345", std::nullopt, codeError, {}},
        {"ABCD234", "", "ABCD234", std::nullopt, codeError, {}},
        {"ABCD23456", "", "ABCD23456", std::nullopt, codeError, {}},
        {"ABCD-345", "", "ABCD-345", std::nullopt, codeError, {}},
        {"", twenty + twenty, "", twenty + twenty, codeError, noteError},
    };
    // The input carries the cleaned values even when they are refused, each with its own error;
    // the last row gets both errors at once. Only outer blanks are removed, so "ABCD 345" keeps
    // its eight characters and fails on the inner blank. A blank note becomes nullopt, while an
    // empty code stays an empty string.
    for (const Case &c : cases) {
        const JoinInput input = validateJoinInput(c.code, c.note);
        EXPECT_EQ(input.code, c.sentCode) << c.code.toStdString();
        EXPECT_EQ(input.note, c.sentNote) << c.code.toStdString();
        EXPECT_EQ(input.codeError, c.codeError) << c.code.toStdString();
        EXPECT_EQ(input.noteError, c.noteError) << c.code.toStdString();
        // valid() has to agree with the two error texts, so a caller may rely on either.
        EXPECT_EQ(input.valid(), c.codeError.isEmpty() && c.noteError.isEmpty());
    }
}

TEST(OrvaneForms, MonogramIsTheFirstUnitOrTheStationSign)
{
    EXPECT_EQ(orvaneMonogram(QStringLiteral("晨星")), QStringLiteral("晨"));
    EXPECT_EQ(orvaneMonogram(QStringLiteral("abc")), QStringLiteral("a"));
    // An empty name has no first character to take, so a fixed sign stands in; otherwise the
    // character is used as it is, with its case kept.
    EXPECT_EQ(orvaneMonogram(QString()), QStringLiteral("驿"));
}

} // namespace
} // namespace orvane::orvanes
