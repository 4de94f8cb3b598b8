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
            // The rich text from a little before where the two differ.
            qsizetype from = 0;
            if (i < got.size() && i < whole.blocks.size()) {
                const QString &a = got[i].html, &b = whole.blocks[i].html;
                while (from < std::min(a.size(), b.size()) && a.at(from) == b.at(from))
                    ++from;
                from = std::max<qsizetype>(0, from - 60);
            }
            const auto show = [from](const std::vector<ChatMarkdownBlock> &v, std::size_t at) {
                return at < v.size() ? v[at].key + QLatin1Char(' ') + v[at].marker + QLatin1Char(' ') +
                                           QString::number(v[at].topGap) + QLatin1Char(' ') +
                                           v[at].html.mid(from, 200) + QLatin1Char(' ') + v[at].plain.left(80)
                                     : QStringLiteral("(none)");
            };
            return QStringLiteral("block %1: %2 / %3").arg(i).arg(show(got, i), show(whole.blocks, i));
        }
    }
    return {};
}

// Grows `text` by `step` characters at a time through one stream and
// compares each length with the whole layout; "" when every length agrees.
// Every other update is passed on as grown, so that the two ways in (the
// texts compared, or told apart by the caller) meet at every kind of cut.
QString growAndCompare(const QString &text, int step = 1)
{
    ChatMarkdownCache cache;
    ChatMarkdownStream stream;
    bool told = false;
    for (qsizetype cut = 1;; cut = std::min<qsizetype>(cut + step, text.size())) {
        const QString prefix = text.left(cut);
        if ((told = !told))
            stream.grow(prefix, streamStyle(), cache);
        else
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
        {"plain text grows by what was added",
         QStringLiteral(
             "第一段 @林晓 说\n\n第二段 @阿强说了很长很长很长很长很长很长很长很长很长很长很长很长的一句话@又一个 "
             "\u2600\ufe0f 和 1\u20e3 以及 \U0001f44d\U0001f3fd 还有 \u200d\U0001f44d @ 结束]: 尾\n\n"
             "  缩进的行 &amp; \"引号\"\n")},
        // Half a surrogate pair at the end makes the text no markdown until
        // the other half comes.
        {"emoji cut in half",
         QStringLiteral("> 引 \U0001f44d\n> 二 **粗** \U0001f600\n- 项 \U0001f44d\U0001f3fd\n- 二\n")},
        {"a table grows by rows",
         QStringLiteral("| 名称 | 值 | 备注 |\n|:---|---:|:-:|\n| a | **1** | `x` |\n| [链](https://a.example) | 2 |\n"
                        "| 多 | 余 | 的 | 格 |\n没有竖线的行\n| c | https://b.example | @林晓 |\n\n之后 "
                        "https://c.example\n")},
        {"a table whose header and delimiter arrive late",
         QStringLiteral(
             "前言一行\n| 列一 | 列二 |\n|---|---|\n| 1 | 2 |\n| 3 | 4 |\n> 引用结束了表格\n| 新 |\n|---|\n| 行 |")},
        {"tables one after another and after a heading",
         QStringLiteral(
             "# 表\n| a |\n|---|\n| 1 |\n---\n| b | c |\n| - | - |\n| 2 | 3 |\n# 题\n| d |\n|---|\n| 4 |\n")},
        {"a tight list grows by items",
         QStringLiteral(
             "- 一\n- 二 **粗**\n- 三 https://x.example\n  续行\n懒惰的续行\n- 四\n  - 子\n  - 子二\n- 五\n-六\n"
             "* 换标记\n* 二\n* * *\n1. 有序\n2. 二\n10. 十\n3) 括号\n- [ ] 任务\n- [x] 完成\n")},
        {"a tight list that turns loose at the end", QStringLiteral("1. 一\n2. 二\n3. 三\n4. 四\n\n5. 五\n6. 六\n")},
        {"a tight list turned loose inside an item", QStringLiteral("- 一\n- 二\n- 三\n\n  段落\n- 四\n- 五\n\n后")},
        {"a long quote grows by lines",
         QStringLiteral(
             "> 一\n> 二 @林晓\n> 三 https://q.example\n懒惰的续行\n> 四\n>\n> 五\n> 六\n> - 列表\n> - 二\n\n后\n"
             ">  缩进的行\n> 行尾两个空格  \n> 之后\n> 反斜杠\\\n> 之后\n")},
        // Lines of text only go on with the quote's paragraph without a
        // parse, until a line that is more than text (a heading's underline,
        // a cell, markup, a lazy line, an emoji where lines meet) comes.
        {"a quote of lines of text",
         QStringLiteral("> 一行 @林晓 说\n> 二行 abc (x) 50%\n> 三行 x \n> 四 \U0001f44d\n> \U0001f44d 五\n> 六\n>七\n"
                        "> ===\n> 八\n> 九 a|b\n> 十\n> 十一\n> 十二 *强*\n> 十三\n> 十四  \n> 硬换行\n懒惰的行\n"
                        "> 十五 www.example.com\n> 十六\n> 1. 项\n> 十七\n>\n> 新段\n> 末行")},
        // Lines that each start an item settle without a parse of their
        // own, their links counted on; other lines go the long way.
        {"a list of item lines",
         QStringLiteral("1. 一 https://a.example\n2. 二 [链](https://b.example) 和 https://c.example\n3. 三\n"
                        "4. 四 https://d.example\n5. 五\n  续行 https://e.example\n6. 六\n懒惰 https://f.example\n"
                        "7. 七\n8) 换了分隔\n9) 九 `码`\n10) 十\n\n11) 松了 https://g.example\n12) 末\n"
                        "- a\n- b\n- - -\n- c\n- d\n  ===\n- e\n- -\n- f\r\n- g\n* h\n* i\n")},
        // A line that has begun as an item settles the item before it;
        // one that may still turn into a rule or a task box waits.
        {"item lines settle as they begin",
         QStringLiteral("- 项 一\n- 二\n- - -\n- [x] 做完\n- a 行\n-\t制表\n- 三\n* 星\n1. 一\n2. 二\n2) 括号\n")},
        {"a blank line of a quote ends its paragraph",
         QStringLiteral("> 引\n>\n> 引 *强\n> 一\n>  \n> 二\n>\r\n> 三\n")},
        {"nested lists in quotes",
         QStringLiteral("> - 一\n>   - 子\n> - 二\n>\n> 1. 有序\n> 2. 二\n\n正文\n> > 深一层\n> > 续\n> 浅\n")},
        {"a quote that turns into a heading or a table",
         QStringLiteral(
             "> 一\n> 二\n> ===\n> 四\n\n> 五\n> a | b\n> --|--\n> 1 | 2\n\n> 六 *强\n> 调* 七\n> `码\n> 块` 八\n")},
    };
    // Updates of one to four characters: each step meets other line ends
    // at the update's end.
    for (const GrowingText &t : texts) {
        for (int step = 1; step <= 4; ++step)
            EXPECT_EQ(growAndCompare(t.text, step), QString()) << t.name << ", by " << step;
    }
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

TEST(ChatMarkdownStream, TextsOfRandomLinesOfTablesListsAndQuotesAgree)
{
    const QStringList lines = {
        QStringLiteral("| a | b |\n"),  QStringLiteral("|---|---|\n"), QStringLiteral("| 1 | **2** |\n"),
        QStringLiteral("c | d\n"),      QStringLiteral("--|--\n"),     QStringLiteral("- 项\n"),
        QStringLiteral("- 项 `码`\n"),  QStringLiteral("  - 子项\n"),  QStringLiteral("* 星\n"),
        QStringLiteral("1. 一\n"),      QStringLiteral("2) 二\n"),     QStringLiteral("> 引 *强\n"),
        QStringLiteral("> 引\n"),       QStringLiteral(">\n"),         QStringLiteral("> - 引中项\n"),
        QStringLiteral("懒惰的行\n"),   QStringLiteral("\n"),          QStringLiteral("> ===\n"),
        QStringLiteral("---\n"),        QStringLiteral("# 题\n"),      QStringLiteral("```\n"),
        QStringLiteral("    缩进\n"),   QStringLiteral("-b\n"),        QStringLiteral("- - -\n"),
        QStringLiteral("- [x] 做完\n"), QStringLiteral("- a 行\n"),    QStringLiteral("-\t制表\n"),
        QStringLiteral("> 行尾  \n"),   QStringLiteral("@林晓 说\n"),  QStringLiteral("> [链](http://x.example)\n"),
    };
    QRandomGenerator random(50);
    for (int t = 0; t < 40; ++t) {
        QString text;
        const int count = 6 + static_cast<int>(random.bounded(24));
        for (int i = 0; i < count; ++i)
            text += lines[random.bounded(static_cast<int>(lines.size()))];
        EXPECT_EQ(growAndCompare(text, 1 + static_cast<int>(random.bounded(7))), QString()) << text.toStdString();
    }
}

TEST(ChatMarkdownStream, ALongTableListOrQuoteLaysOutOnlyItsEndAtEachUpdate)
{
    const struct {
        const char *name;
        QString head;
        QString line;
    } kinds[] = {
        {"table", QStringLiteral("| 序号 | 名称 | 状态 |\n|---|---|---|\n"),
         QStringLiteral("| %1 | 模块 %1 | **完成** |\n")},
        {"tight list", QString(), QStringLiteral("- 第 %1 项：更新 `config_%1` 并通知负责人\n")},
        {"quote", QString(), QStringLiteral("> 引用的第 %1 行，@林晓 说回滚需要十分钟\n")},
    };
    for (const auto &kind : kinds) {
        QString text = kind.head;
        for (int i = 1; text.toUtf8().size() < 50 * 1024; ++i)
            text += kind.line.arg(i);
        ChatMarkdownCache cache;
        ChatMarkdownStream stream;
        qint64 mostParsed = 0, mostLaidOut = 0;
        for (qsizetype n = 50;; n = std::min<qsizetype>(n + 50, text.size())) {
            const qint64 parsed = stream.parsedChars(), laid = stream.laidOut();
            stream.update(text.left(n), style(), cache);
            mostParsed = std::max(mostParsed, stream.parsedChars() - parsed);
            mostLaidOut = std::max(mostLaidOut, stream.laidOut() - laid);
            if (n == text.size())
                break;
        }
        // What an update parses and lays out is the last few lines, however
        // long the text has grown.
        EXPECT_LE(mostParsed, 600) << kind.name;
        EXPECT_LE(mostLaidOut, 6) << kind.name;
        // The last update added two lines at most: the blocks before them stayed.
        EXPECT_GE(stream.firstChanged(), static_cast<int>(stream.blocks().size()) - 4) << kind.name;
        EXPECT_EQ(difference(stream, layoutChatMarkdown(text, style(), cache)), QString()) << kind.name;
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

TEST(ChatMarkdownStream, TheViewPatchesOnlyTheTableListOrQuoteThatGrows)
{
    const QString replies[] = {
        QStringLiteral("| 项 | 值 |\n|---|---|\n| 一 | 1 |\n| 二 | 2 |\n| 三 | 3 |\n| 四 | 4 |\n\n"
                       "- 甲\n- 乙\n- 丙\n- 丁\n\n> 第一行\n> 第二行长一些，@林晓 看看\n> 短\n"
                       "> 第四行 \U0001f44d\U0001f3fd 和 https://q.example 都在\n> 末行\n\n"
                       "之后一段\n很长很长很长很长很长很长很长很长的一行\n短\n"),
        // Not markdown: one block whose lines grow.
        QStringLiteral("第一行\n第二行长一些，@林晓 看看\n短\n\n很长很长很长很长很长很长很长很长很长很长的一行\n末行"),
    };
    // Told that the text grew (as a streaming caller says), the view takes
    // only the growing block's new part into its row; not told, it compares.
    for (const bool told : {false, true}) {
        for (const QString &reply : replies) {
            ChatMarkdownView view;
            view.setAccent(QColor(0x33, 0x66, 0xff));
            view.setLinksTappable(true);
            QAbstractItemModelTester tester(view.blocks(), QAbstractItemModelTester::FailureReportingMode::Fatal);
            view.setText(reply.left(8));
            QSignalSpy changed(view.blocks(), &QAbstractItemModel::dataChanged);
            QSignalSpy reset(view.blocks(), &QAbstractItemModel::modelReset);
            for (qsizetype cut = 9; cut <= reply.size(); ++cut) {
                // A text grows by whole characters (half a surrogate pair makes
                // no markdown of it).
                if (reply.at(cut - 1).isHighSurrogate())
                    continue;
                const int rowsBefore = view.blocks()->rowCount();
                changed.clear();
                if (told)
                    view.setGrownFrom(static_cast<int>(view.text().size()));
                view.setText(reply.left(cut));
                // Only the growing block and a line the new text may take back in
                // ("|" stands alone as text until a row follows it) change.
                for (const QList<QVariant> &signal : changed)
                    EXPECT_GE(signal.at(0).toModelIndex().row(), rowsBefore - 2) << cut;
                // The rows, and the widths measured line by line, are those of a
                // view that shows the text at once.
                ChatMarkdownView fresh;
                fresh.setAccent(QColor(0x33, 0x66, 0xff));
                fresh.setLinksTappable(true);
                fresh.setText(reply.left(cut));
                ASSERT_EQ(view.rows().size(), fresh.rows().size()) << cut;
                for (std::size_t i = 0; i < view.rows().size(); ++i) {
                    EXPECT_TRUE(view.rows()[i] == fresh.rows()[i]) << cut << " " << i;
                    EXPECT_EQ(view.rows()[i].naturalWidth, fresh.rows()[i].naturalWidth) << cut << " " << i;
                }
            }
            EXPECT_EQ(reset.count(), 0);
        }
    }
}

TEST(ChatMarkdownStream, TheViewTakesTheCallersWordOnlyForTheTextItShows)
{
    const QString table = QStringLiteral("| 项 | 值 |\n|---|---|\n| 一 | 1 |\n| 二 | 2 |\n");
    ChatMarkdownView view;
    view.setText(table.left(20));
    view.setText(table);
    // A length that is not the text shown's (a word left from the update
    // before) is not taken: the texts are compared, and an edit lays out again.
    view.setGrownFrom(20);
    const QString edited = QStringLiteral("| 改 | 值 |\n|---|---|\n| 一 | 1 |\n| 二 | 2 |\n| 三 | 3 |\n");
    view.setText(edited);
    ChatMarkdownView fresh;
    fresh.setText(edited);
    ASSERT_EQ(view.rows().size(), fresh.rows().size());
    for (std::size_t i = 0; i < view.rows().size(); ++i)
        EXPECT_TRUE(view.rows()[i] == fresh.rows()[i]) << i;
    // Told rightly, the view goes on from what it shows.
    view.setGrownFrom(static_cast<int>(edited.size()));
    view.setText(edited + QStringLiteral("| 四 | 4 |\n"));
    fresh.setText(edited + QStringLiteral("| 四 | 4 |\n"));
    ASSERT_EQ(view.rows().size(), fresh.rows().size());
    for (std::size_t i = 0; i < view.rows().size(); ++i)
        EXPECT_TRUE(view.rows()[i] == fresh.rows()[i]) << i;
}
