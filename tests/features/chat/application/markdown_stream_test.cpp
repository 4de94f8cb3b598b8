// A growing chat text laid out in pieces: at every length it must lay out
// exactly as the whole text does, while only its end is parsed and laid out
// again; and the view that shows it leaves the rows before the changed block
// alone.
#include "features/chat/application/markdown/chat_markdown_blocks.h"
#include "features/chat/application/markdown/chat_markdown_cache.h"
#include "features/chat/application/markdown/chat_markdown_stream.h"
#include "features/chat/application/markdown/chat_markdown_view.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <algorithm>
#include <limits>

using namespace orvane::chat;

namespace {

ChatMarkdownStyle streamStyle()
{
    ChatMarkdownStyle s;
    s.fontSize = 14.5;
    s.color = QColor(0x22, 0x22, 0x22);
    s.accent = QColor(0x33, 0x66, 0xff);
    s.linksTappable = true;
    return s;
}

// The first difference between the pieces' layout and the whole text's, or "".
QString difference(const ChatMarkdownStream &stream, const ChatMarkdownLayout &whole)
{
    if (stream.links() != whole.links)
        return QStringLiteral("links: ") + stream.links().join(u' ') + QStringLiteral(" / ") + whole.links.join(u' ');
    const auto &got = stream.blocks();
    for (std::size_t i = 0; i < std::max(got.size(), whole.blocks.size()); ++i) {
        if (i >= got.size() || i >= whole.blocks.size() || !(got[i] == whole.blocks[i])) {
            const auto show = [](const std::vector<ChatMarkdownBlock> &v, std::size_t at) {
                return at < v.size() ? v[at].key + QLatin1Char(' ') + v[at].marker + QLatin1Char(' ') +
                                           QString::number(v[at].topGap) + QLatin1Char(' ') + v[at].html
                                     : QStringLiteral("(none)");
            };
            return QStringLiteral("block %1: %2 / %3").arg(i).arg(show(got, i), show(whole.blocks, i));
        }
    }
    return {};
}

// Grows `text` by `step` characters at a time through one stream and
// compares each length with the whole layout; "" when every length agrees.
QString growAndCompare(const QString &text, int step = 1)
{
    ChatMarkdownCache cache;
    ChatMarkdownStream stream;
    for (qsizetype cut = 1;; cut = std::min<qsizetype>(cut + step, text.size())) {
        const QString prefix = text.left(cut);
        stream.update(prefix, streamStyle(), cache);
        const QString diff = difference(stream, layoutChatMarkdown(prefix, streamStyle(), cache));
        if (!diff.isEmpty())
            return QStringLiteral("at %1 of %2: ").arg(cut).arg(text.size()) + diff;
        if (cut == text.size())
            return {};
    }
}

// A reply as the model writes it: paragraphs and then one loose list.
QString longLooseReply(int items)
{
    QString s = QStringLiteral("这一段讲清楚了**核心想法**，并给出 `代码` 示例。\n\n");
    for (int i = 0; i < items; ++i)
        s += QStringLiteral(
                 "- 列表的一项 %1，带一点说明文字\n普通的叙述文字继续往下写下去，见 https://example.com/%1 。\n\n")
                 .arg(i);
    return s;
}

struct GrowingText {
    const char *name;
    QString text;
};

} // namespace

TEST(ChatMarkdownStream, EveryLengthOfAGrowingTextLaysOutAsTheWholeText)
{
    const GrowingText texts[] = {
        {"paragraphs, headings and rules",
         QStringLiteral("# 标题\n第一段 **粗体** 和 `代码`。\n\n## 小节\n\n第二段\n接着写\n---\n第三段\n\n***\n"
                        "Setext\n===\n之后\n\n最后一段 @林晓")},
        {"a loose list with lazy lines", longLooseReply(4)},
        {"a tight list that turns loose",
         QStringLiteral("- 一\n- 二\n- 三\n\n- 四\n  续写\n\n- 五\n\n段落\n\n* 另一种\n\n* 标记\n\n+ 第三种\n")},
        // Its first item lays out otherwise once the list is loose (a code
        // span of blanks stands as a paragraph of its own only then).
        {"a list that turns loose after its first item", QStringLiteral("- ` `\n  - 子\n\n- 二\n\n- ` `\n\n正文")},
        {"ordered lists go on counting",
         QStringLiteral(
             "3. 三\n\n4. 四\n\n9. 还是五\n\n1) 新的列表\n\n2) 二\n\n- 混合\n\n1. 一\n\n   缩进段落\n\n2. 二\n")},
        {"nested lists and tasks",
         QStringLiteral("- [ ] 待办\n- [x] 完成\n  - 子项\n\n    子项段落\n\n- 顶层\n\n  - 深一层\n\n- 末项\n")},
        {"fences hold blank lines",
         QStringLiteral("说明：\n\n```cpp\nint a;\n\nint b;\n\n文字\n```\n\n之后\n\n~~~\n未闭合\n\n仍在代码里\n")},
        {"indented code and quotes",
         QStringLiteral("段落\n\n    缩进代码\n\n    第二段\n\n文字\n\n> 引用\n> 续\n\n> 新引用\n\n正文")},
        {"tables and links are numbered across pieces",
         QStringLiteral(
             "[一](https://a.example) 和 https://b.example\n\n| 列 | 值 |\n|---|---|\n| a | [二](https://c.example) "
             "|\n\n之后 https://d.example\n\n- [三](https://e.example)\n\n- 四 https://f.example\n")},
        {"raw HTML blocks run over blank lines",
         QStringLiteral("前\n\n<!-- 注释\n\n还是注释 -->\n\n后\n\n<!--\n\n未闭合")},
        {"line ends and marks",
         QStringLiteral("一\r\n\r\n- 二\r\n\r\n- 三\r\n\r\n正文\t制表\n\n\xef\xbb\xbf开头的标记\n\n结束")},
        {"a reference definition reaches back",
         QStringLiteral("见 [文档]\n\n- 一\n\n- 二\n\n[文档]: https://docs.example\n\n之后")},
        {"HTML and details lay out whole",
         QStringLiteral(
             "段落<br>换行\n\n- 一\n\n- 二\n\n<details><summary>详情</summary>\n\n内容\n\n</details>\n\n后")},
        {"plain text that turns markdown",
         QStringLiteral("一句普通的话，没有标记\n\n第二句\n\n然后 **粗体**\n\n- 列表")},
    };
    for (const GrowingText &t : texts)
        EXPECT_EQ(growAndCompare(t.text), QString()) << t.name;
}

TEST(ChatMarkdownStream, TextsMadeOfRandomBlocksAgreeAtManyLengths)
{
    const QStringList parts = {
        QStringLiteral("文字 "),
        QStringLiteral("**粗** "),
        QStringLiteral("`码` "),
        QStringLiteral("\n"),
        QStringLiteral("\n\n"),
        QStringLiteral("\n\n"),
        QStringLiteral("- 项 "),
        QStringLiteral("* 星 "),
        QStringLiteral("1. 一 "),
        QStringLiteral("2) 二 "),
        QStringLiteral("# 题\n"),
        QStringLiteral("---\n"),
        QStringLiteral("===\n"),
        QStringLiteral("```\n"),
        QStringLiteral("    缩进\n"),
        QStringLiteral("> 引 "),
        QStringLiteral("| a | b |\n"),
        QStringLiteral("|---|---|\n"),
        QStringLiteral("[链](http://x.example) "),
        QStringLiteral("- [ ] 任务 "),
        QStringLiteral("\t"),
        QStringLiteral("\r\n"),
        QStringLiteral("\n  - 子 "),
        QStringLiteral("\n   续 "),
        QStringLiteral("\n\n    码4 "),
        QStringLiteral("<!-- c\n"),
        QStringLiteral("-->\n"),
        QStringLiteral("-\n"),
        QStringLiteral("10. 十 "),
    };
    QRandomGenerator random(36);
    for (int t = 0; t < 15; ++t) {
        QString text;
        const int count = 8 + static_cast<int>(random.bounded(30));
        for (int i = 0; i < count; ++i)
            text += parts[random.bounded(static_cast<int>(parts.size()))];
        EXPECT_EQ(growAndCompare(text, 1 + static_cast<int>(random.bounded(4))), QString()) << text.toStdString();
    }
}

TEST(ChatMarkdownStream, OnlyTheEndOfALongReplyIsParsedAgain)
{
    const QString reply = longLooseReply(300);
    ChatMarkdownCache cache;
    ChatMarkdownStream stream;
    qint64 before = 0;
    int updates = 0;
    for (qsizetype cut = 80; cut < reply.size(); cut += 80, ++updates) {
        before = stream.parses();
        stream.update(reply.left(cut), streamStyle(), cache);
        // A settled piece is parsed once; an update parses the end and the cut it settles.
        ASSERT_LE(stream.parses() - before, 4) << cut;
    }
    stream.update(reply, streamStyle(), cache);
    EXPECT_GT(stream.settledPieces(), 200);
    EXPECT_EQ(difference(stream, layoutChatMarkdown(reply, streamStyle(), cache)), QString());
    // The blocks before the last settled piece stayed as they were.
    EXPECT_GE(stream.firstChanged(), static_cast<int>(stream.blocks().size()) - 3);
}

TEST(ChatMarkdownStream, AnEditInsideAnEarlierPieceLaysOutAgainFromThere)
{
    ChatMarkdownCache cache;
    ChatMarkdownStream stream;
    const QString first = longLooseReply(20);
    stream.update(first.left(first.size() / 2), streamStyle(), cache);
    stream.update(first, streamStyle(), cache);
    const struct {
        const char *name;
        QString text;
    } edits[] = {
        {"a fence opened early", QStringLiteral("```\n") + first},
        {"an item changed in the middle",
         QString(first).replace(QStringLiteral("列表的一项 7"), QStringLiteral("改了"))},
        {"cut short", first.left(first.size() / 3)},
        {"another text", QStringLiteral("完全不同的回答\n\n1. 一\n\n2. 二")},
        {"grown again", QStringLiteral("完全不同的回答\n\n1. 一\n\n2. 二\n\n3. 三")},
    };
    for (const auto &e : edits) {
        stream.update(e.text, streamStyle(), cache);
        EXPECT_EQ(difference(stream, layoutChatMarkdown(e.text, streamStyle(), cache)), QString()) << e.name;
    }
    // A new style lays everything out again.
    ChatMarkdownStyle dark = streamStyle();
    dark.color = QColor(0xee, 0xee, 0xee);
    stream.update(first, dark, cache);
    EXPECT_EQ(stream.firstChanged(), 0);
    EXPECT_EQ(difference(stream, layoutChatMarkdown(first, dark, cache)), QString());
}

TEST(ChatMarkdownStream, TheViewLeavesTheRowsBeforeTheGrowingBlockAlone)
{
    ChatMarkdownView view;
    view.setAccent(QColor(0x33, 0x66, 0xff));
    view.setLinksTappable(true);
    QAbstractItemModelTester tester(view.blocks(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QString reply = longLooseReply(40);
    view.setText(reply.left(200));
    QSignalSpy changed(view.blocks(), &QAbstractItemModel::dataChanged);
    QSignalSpy removed(view.blocks(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(view.blocks(), &QAbstractItemModel::modelReset);
    int lowest = std::numeric_limits<int>::max();
    int rowsBefore = view.blocks()->rowCount();
    for (qsizetype cut = 300; cut <= reply.size(); cut += 100) {
        changed.clear();
        view.setText(reply.left(cut));
        for (const QList<QVariant> &signal : changed)
            lowest = std::min(lowest, signal.at(0).toModelIndex().row() - (rowsBefore - 1));
        rowsBefore = view.blocks()->rowCount();
    }
    view.setText(reply);
    // Only the block that was growing (the last one) ever changed.
    EXPECT_GE(lowest, 0);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(reset.count(), 0);

    // The rows are those of a view that shows the whole text at once.
    ChatMarkdownView fresh;
    fresh.setAccent(QColor(0x33, 0x66, 0xff));
    fresh.setLinksTappable(true);
    fresh.setText(reply);
    ASSERT_EQ(view.rows().size(), fresh.rows().size());
    for (std::size_t i = 0; i < view.rows().size(); ++i)
        EXPECT_TRUE(view.rows()[i] == fresh.rows()[i]) << i;
    EXPECT_EQ(view.linkTarget(QStringLiteral("39")), QStringLiteral("https://example.com/39"));

    // Text that stops growing and changes shows the new text's blocks.
    view.setText(QStringLiteral("<details><summary>换了</summary>内容</details>"));
    ASSERT_EQ(view.rows().size(), 1u);
    EXPECT_TRUE(view.rows()[0].isDetails());
    ASSERT_NE(view.detailsBody(view.rows()[0].key), nullptr);
}
