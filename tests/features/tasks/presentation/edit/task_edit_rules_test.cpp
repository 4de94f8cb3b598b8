// The edit page's rules without a service: content checks, when a content
// counts as unchanged, and when two dependency sets differ.
#include "features/tasks/application/edit/task_edit_rules.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

TEST(TaskEditRulesTest, ContentChecksRefuseBlankLongAndUploading)
{
    struct Case {
        QString text;
        bool busy;
        QString error;
    };
    // The limit counts trimmed text: the fourth row is 4002 characters with its two spaces, yet
    // passes because 4000 remain. Only the row with 4001 letters is refused for length. The last
    // row has valid text, so its error can come from the running upload alone.
    const QList<Case> cases{
        {QStringLiteral("  写报告  "), false, QString()},
        {QStringLiteral("   "), false, QStringLiteral("内容不能为空。")},
        {QString(4000, QLatin1Char('x')), false, QString()},
        {QStringLiteral(" ") + QString(4000, QLatin1Char('x')) + QStringLiteral(" "), false, QString()},
        {QString(4001, QLatin1Char('x')), false, QStringLiteral("内容不能超过 4000 字。")},
        {QStringLiteral("写报告"), true, QStringLiteral("请等待附件上传完成，或重试、移除失败的附件。")},
    };
    // An absent error and an empty one compare equal here, which lets one string column stand for
    // both outcomes. The message shows 20 characters, so a failing 4000-character row stays
    // readable.
    for (const Case &c : cases)
        EXPECT_EQ(contentError(c.text, c.busy).value_or(QString()), c.error) << c.text.left(20).toStdString();
}

TEST(TaskEditRulesTest, TitleChecksAtTheLimit)
{
    EXPECT_FALSE(headerTitleError(QString(120, QChar(0x4e00))));
    // Each of these characters is one QString unit, so 121 of them is exactly one over the limit.
    EXPECT_EQ(headerTitleError(QString(121, QChar(0x4e00))), QStringLiteral("任务标题不能超过 120 字。"));
    EXPECT_EQ(headerTitleError(QStringLiteral("  ")), QStringLiteral("任务标题不能为空。"));
}

TEST(TaskEditRulesTest, SameContentIgnoresBlanksAndMissingTitles)
{
    TaskContent stored;
    stored.text = QStringLiteral("检查传感器");
    stored.attachments = {QStringLiteral("att-1")};
    struct Case {
        QString title;
        QString text;
        QStringList attachments;
        bool same;
    };
    // In the second row a title of spaces equals no title, and the outer spaces and line break of
    // the text are dropped. A single added full stop in the fourth row is a real change.
    const QList<Case> cases{
        {QString(), QStringLiteral("检查传感器"), {QStringLiteral("att-1")}, true},
        {QStringLiteral("   "), QStringLiteral("  检查传感器\n"), {QStringLiteral("att-1")}, true},
        {QStringLiteral("标题"), QStringLiteral("检查传感器"), {QStringLiteral("att-1")}, false},
        {QString(), QStringLiteral("检查传感器。"), {QStringLiteral("att-1")}, false},
        {QString(), QStringLiteral("检查传感器"), {}, false},
        {QString(), QStringLiteral("检查传感器"), {QStringLiteral("att-1"), QStringLiteral("att-2")}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sameContent(stored, editedContent(c.title, c.text, c.attachments)), c.same)
            << c.title.toStdString() << "|" << c.text.toStdString();
}

TEST(TaskEditRulesTest, DependencySetsDifferBySizeOrMembers)
{
    EXPECT_FALSE(dependenciesDiffer({}, {}));
    // Order carries no meaning, so a reordered set is not a change to save.
    EXPECT_FALSE(dependenciesDiffer({"a", "b"}, {"b", "a"}));
    EXPECT_TRUE(dependenciesDiffer({"a"}, {}));
    EXPECT_TRUE(dependenciesDiffer({"a"}, {"b"}));
    // One set contains the other here; comparing members in one direction alone would miss it.
    EXPECT_TRUE(dependenciesDiffer({"a"}, {"a", "b"}));
}

TEST(TaskEditRulesTest, NotesAndLabels)
{
    EXPECT_EQ(confirmationsNote(2), QStringLiteral("当前有 2 条确认，保存后将失效并需重新确认。"));
    EXPECT_FALSE(confirmationsNote(0));
    TaskContent longText;
    // Thirteen characters, one more than the label keeps: twelve remain and the ellipsis follows.
    longText.text = QStringLiteral("一二三四五六七八九十一二三");
    EXPECT_EQ(stepLabel(longText), QStringLiteral("一二三四五六七八九十一二…"));
    TaskContent titled;
    // A title wins over the text, and its outer spaces are trimmed off.
    titled.title = QStringLiteral(" 短标题 ");
    titled.text = QStringLiteral("很长很长的内容");
    EXPECT_EQ(stepLabel(titled), QStringLiteral("短标题"));
}

} // namespace
} // namespace orvane::test
