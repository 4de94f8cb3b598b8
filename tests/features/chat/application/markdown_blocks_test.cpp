// Chat texts laid out as the view's blocks: the plain path with mentions,
// markdown blocks with their markers, sizes and tones, links, and what a
// message may never do: put markup of its own into the view.
#include "features/chat/application/markdown/chat_markdown_blocks.h"
#include "features/chat/application/markdown/chat_markdown_cache.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

using namespace orvane::chat;

namespace {

const QColor kInk(0x22, 0x22, 0x22);
const QColor kAccent(0x33, 0x66, 0xff);

ChatMarkdownStyle style(bool links = true)
{
    ChatMarkdownStyle s;
    s.fontSize = 15;
    s.color = kInk;
    s.accent = kAccent;
    s.linksTappable = links;
    return s;
}

ChatMarkdownLayout layout(const QString &text, bool links = true)
{
    static ChatMarkdownCache cache;
    return layoutChatMarkdown(text, style(links), cache);
}

// What a block's rich text shows, and the parts drawn in a colour, bold or
// as a link, read back through Qt's own rich-text reader.
struct Shown {
    QString text;
    QStringList accented; // runs in the accent colour
    QStringList bold;
    QStringList anchors;
    int images = 0;
};

Shown shown(const QString &html)
{
    QTextDocument doc;
    doc.setHtml(html);
    Shown out;
    out.text = doc.toPlainText();
    for (QTextBlock b = doc.begin(); b != doc.end(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat fmt = f.charFormat();
            if (fmt.isImageFormat())
                ++out.images;
            if (fmt.foreground().color().rgb() == kAccent.rgb())
                out.accented << f.text();
            if (fmt.fontWeight() >= 700)
                out.bold << f.text();
            if (fmt.isAnchor())
                out.anchors << fmt.anchorHref();
        }
    }
    return out;
}

QStringList markers(const ChatMarkdownLayout &l)
{
    QStringList out;
    for (const auto &b : l.blocks)
        out << b.marker;
    return out;
}

} // namespace

// Escaped text: a sequence that asks for emoji presentation (a variation
// selector 16, a keycap) is wrapped in the colour emoji font; other emoji
// and text are left as they are.
TEST(ChatMarkdownBlocks, EmojiPresentationSequencesTakeTheColourEmojiFont)
{
    const QString open = QStringLiteral("<span style=\"font-family:'Noto Color Emoji'\">");
    const QString close = QStringLiteral("</span>");
    const struct {
        QString text, html;
    } cases[] = {
        {QStringLiteral("晴 ☀\uFE0F <好>"),
         QStringLiteral("晴 ") + open + QStringLiteral("☀\uFE0F") + close + QStringLiteral(" &lt;好&gt;")},
        {QStringLiteral("1\uFE0F\u20E3号"), open + QStringLiteral("1\uFE0F\u20E3") + close + QStringLiteral("号")},
        // A joined sequence stays one span.
        {QStringLiteral("❤\uFE0F\u200D🔥"), open + QStringLiteral("❤\uFE0F\u200D🔥") + close},
        // Emoji that only the colour font carries, and a stray selector, are left alone.
        {QStringLiteral("😀🎉"), QStringLiteral("😀🎉")},
        {QStringLiteral("\uFE0F&"), QStringLiteral("\uFE0F&amp;")},
        {QStringLiteral("a\nb"), QStringLiteral("a<br>b")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(escapeRichText(c.text), c.html) << c.text.toStdString();
}

TEST(ChatMarkdownBlocks, PlainTextsShowAsWrittenWithMentionsInTheAccent)
{
    const struct {
        const char *text;
        QStringList mentions;
    } cases[] = {
        {"你好 @小明，明天 @阿强 一起", {"@小明，明天", "@阿强"}},
        {"@甲@乙 连写", {"@甲", "@乙"}},
        {"@一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十多出来",
         {"@一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"}},
        {"", {}},
        {"3.5 元  两个空格", {}},
        {"@😀好 嗨 @ 空 a@@乙", {"@😀好", "@乙"}},
    };
    for (const auto &c : cases) {
        const auto l = layout(QString::fromUtf8(c.text));
        ASSERT_EQ(l.blocks.size(), 1u) << c.text;
        EXPECT_TRUE(l.blocks[0].isText());
        const Shown s = shown(l.blocks[0].html);
        EXPECT_EQ(s.text, QString::fromUtf8(c.text)) << c.text;
        // Each mention is a run of its own (runs side by side read back as one).
        EXPECT_EQ(s.accented.join(QString()), c.mentions.join(QString())) << c.text;
        EXPECT_EQ(s.accented, s.bold) << c.text;
        EXPECT_EQ(l.blocks[0].html.count(QStringLiteral("font-weight:700\">@")), c.mentions.size()) << c.text;
    }
}

TEST(ChatMarkdownBlocks, MarkdownBlocksCarryTheirMarkersSizesAndTones)
{
    const auto ordered = layout(QStringLiteral("3. 甲\n4. 乙\n5. 丙"));
    EXPECT_EQ(markers(ordered), (QStringList{"3.", "4.", "5."}));
    EXPECT_EQ(ordered.blocks[0].markerWidth, 22);
    EXPECT_EQ(ordered.blocks[1].topGap, 3);

    const auto tasks = layout(QStringLiteral("- [x] 好了\n- [ ] 还没\n- 普通"));
    EXPECT_EQ(markers(tasks), (QStringList{"☑", "☐", "•"}));
    EXPECT_EQ(tasks.blocks[0].plain, QStringLiteral("好了"));
    EXPECT_EQ(tasks.blocks[0].markerWidth, 16);

    const auto heading = layout(QStringLiteral("# 标题\n正文 snake_case"));
    ASSERT_EQ(heading.blocks.size(), 2u);
    EXPECT_DOUBLE_EQ(heading.blocks[0].fontSize, 15 * 1.32);
    EXPECT_EQ(heading.blocks[0].fontWeight, 700);
    EXPECT_DOUBLE_EQ(heading.blocks[0].lineHeight, 1.3);
    EXPECT_EQ(heading.blocks[1].plain, QStringLiteral("正文 snake_case"));
    EXPECT_EQ(heading.blocks[1].topGap, 6);

    const auto quote = layout(QStringLiteral("> 引用\n>\n> > 再引用"));
    ASSERT_EQ(quote.blocks.size(), 2u);
    EXPECT_EQ(quote.blocks[0].quoteBars, (QList<qreal>{0}));
    EXPECT_EQ(quote.blocks[0].indent, 13);
    EXPECT_EQ(quote.blocks[1].quoteBars, (QList<qreal>{0, 13}));
    EXPECT_EQ(quote.blocks[0].color.rgba(), QColor::fromRgbF(kInk.redF(), kInk.greenF(), kInk.blueF(), 0.78).rgba());

    const auto code = layout(QStringLiteral("```js\nlet a = 1;\n\n```\n---"));
    ASSERT_EQ(code.blocks.size(), 2u);
    EXPECT_TRUE(code.blocks[0].isCode());
    EXPECT_EQ(code.blocks[0].code, QStringLiteral("let a = 1;\n"));
    EXPECT_DOUBLE_EQ(code.blocks[0].fontSize, 13.5);
    EXPECT_TRUE(code.blocks[1].isRule());

    const auto table = layout(QStringLiteral("| 名 | 值 |\n|---|---|\n| **甲** | 1 |\n| 乙 |"));
    ASSERT_EQ(table.blocks.size(), 1u);
    EXPECT_TRUE(table.blocks[0].isTable());
    EXPECT_EQ(table.blocks[0].columns, 2);
    ASSERT_EQ(table.blocks[0].cells.size(), 6);
    EXPECT_EQ(shown(table.blocks[0].cells[0]).bold, QStringList{"名"});
    EXPECT_EQ(shown(table.blocks[0].cells[2]).bold, QStringList{"甲"});
    EXPECT_EQ(table.blocks[0].cells[5], QString());
    EXPECT_EQ(table.blocks[0].columnWidths.size(), 2);
}

TEST(ChatMarkdownBlocks, TextThatSanitisesToNothingShowsItsSource)
{
    const auto l = layout(QStringLiteral("<b></b>"));
    ASSERT_EQ(l.blocks.size(), 1u);
    EXPECT_EQ(shown(l.blocks[0].html).text, QStringLiteral("<b></b>"));
}

TEST(ChatMarkdownBlocks, LinksAreNumberedAnchorsOnlyWhenTappable)
{
    const QString text =
        QStringLiteral("看 https://example.com/a?b=1 和 [文档](docs.example.com) 还有 `https://code.example`");
    const auto tappable = layout(text);
    ASSERT_EQ(tappable.blocks.size(), 1u);
    EXPECT_EQ(tappable.links,
              (QStringList{QStringLiteral("https://example.com/a?b=1"), QStringLiteral("docs.example.com")}));
    EXPECT_EQ(shown(tappable.blocks[0].html).anchors, (QStringList{"0", "1"}));
    EXPECT_EQ(tappable.blocks[0].firstLink, QStringLiteral("0"));

    const auto drawn = layout(text, false);
    EXPECT_TRUE(drawn.links.isEmpty());
    EXPECT_TRUE(shown(drawn.blocks[0].html).anchors.isEmpty());
    EXPECT_TRUE(drawn.blocks[0].html.contains(QStringLiteral("text-decoration:underline")));
    // Mentions inside a link are part of the link.
    const auto mentionLink = layout(QStringLiteral("[@小明](https://example.com)"));
    EXPECT_TRUE(shown(mentionLink.blocks[0].html).bold.isEmpty());
}

// A direction override in a link's label reverses the label alone, never
// the text after the link.
TEST(ChatMarkdownBlocks, ALinkLabelIsIsolatedFromTheTextAroundIt)
{
    const QString rlo = QString(QChar(0x202E));
    for (const bool tappable : {true, false}) {
        const auto l =
            layout(QStringLiteral("见 [") + rlo + QStringLiteral("fdp.exe](https://x.test/a) 之后"), tappable);
        ASSERT_EQ(l.blocks.size(), 1u);
        EXPECT_EQ(shown(l.blocks[0].html).text, QStringLiteral("见 ") + QChar(0x2068) + rlo +
                                                    QStringLiteral("fdp.exe") + QChar(0x2069) + QStringLiteral(" 之后"))
            << tappable;
    }
}

// Bots write HTML and images into their markdown: none of it may reach the
// view as markup, and images are named, not fetched.
TEST(ChatMarkdownBlocks, HtmlAndImagesFromAMessageNeverBecomeMarkup)
{
    const struct {
        const char *text;
        const char *shows;
    } cases[] = {
        {"**注意** <img src=x onerror=alert(1)>", "注意 <img src=x onerror=alert(1)>"},
        {"<a href=\"javascript:alert(1)\">点我</a> *x*", "<a href=\"javascript:alert(1)\">点我</a> x"},
        {"![示意图](https://example.com/a.png) 与 ![](b.png)", "[图片：示意图] 与 [图片]"},
        {"`<b>粗</b>` 和 <b>真粗</b>", "\u2009<b>粗</b>\u2009 和 真粗"},
        {"<div>\n<table><tr><td>格</td></tr></table>\n</div>", "格"},
        {"<iframe src=\"https://evil.example\"></iframe>\n\n# 标题", "<iframe src=\"https://evil.example\"></iframe>"},
        {"&lt;script&gt;alert(1)&lt;/script&gt; _x_", "<script>alert(1)</script> x"},
    };
    for (const auto &c : cases) {
        const auto l = layout(QString::fromUtf8(c.text));
        ASSERT_FALSE(l.blocks.empty()) << c.text;
        const Shown s = shown(l.blocks[0].html);
        EXPECT_EQ(s.text, QString::fromUtf8(c.shows)) << c.text;
        for (const auto &b : l.blocks) {
            const Shown each = shown(b.html);
            EXPECT_EQ(each.images, 0) << c.text;
            for (const QString &href : each.anchors)
                EXPECT_TRUE(href.toInt() >= 0 && href == QString::number(href.toInt())) << c.text;
            for (const QString &cell : b.cells)
                EXPECT_EQ(shown(cell).images, 0) << c.text;
        }
    }
}

// Code must read as written: control, format and direction characters in it
// show as visible stand-ins, so that code cannot look like other code.
TEST(ChatMarkdownBlocks, ControlAndDirectionCharactersInCodeAreVisible)
{
    const QString rlo = QString(QChar(0x202E));
    const QString span =
        QStringLiteral("`if (a) ") + rlo + QStringLiteral("{x}") + QChar(0x01) + QChar(0x200B) + QStringLiteral("`");
    const auto inlineCode = layout(span);
    const QString shownSpan = shown(inlineCode.blocks[0].html).text;
    EXPECT_FALSE(shownSpan.contains(rlo));
    EXPECT_TRUE(shownSpan.contains(QStringLiteral("\\u202E{x}␁\\u200B"))) << shownSpan.toStdString();

    const auto fence = layout(QStringLiteral("```\nline\x7f") + QChar(0x2067) + QStringLiteral("\n\tkeep\n```"));
    ASSERT_TRUE(fence.blocks[0].isCode());
    EXPECT_EQ(fence.blocks[0].code, QStringLiteral("line␡\\u2067\n\tkeep"));
    EXPECT_FALSE(shown(fence.blocks[0].html).text.contains(QChar(0x2067)));

    // Ordinary text is left alone.
    EXPECT_EQ(visibleCodeText(QStringLiteral("中文 abc"), false), QStringLiteral("中文 abc"));
}

// A list item that mixes text with a nested list keeps its text on one line:
// the runs of inline content between blocks are one paragraph each.
TEST(ChatMarkdownBlocks, ListItemTextBesideANestedListStaysOneParagraph)
{
    const auto l = layout(QStringLiteral("- 先 **加粗** 再 `码`\n  - 子项\n- 末项"));
    ASSERT_EQ(l.blocks.size(), 3u);
    EXPECT_EQ(l.blocks[0].plain, QStringLiteral("先 加粗 再 码"));
    EXPECT_EQ(shown(l.blocks[0].html).bold, QStringList{"加粗"});
    EXPECT_EQ(l.blocks[0].marker, QStringLiteral("•"));
    EXPECT_EQ(l.blocks[1].plain, QStringLiteral("子项"));
    EXPECT_EQ(l.blocks[1].indent, 32);
    EXPECT_EQ(l.blocks[2].plain, QStringLiteral("末项"));
}

TEST(ChatMarkdownBlocks, DetailsBlocksStandBetweenMarkdownAndFlattenWhenNested)
{
    const QString text = QStringLiteral("前\n<details><summary>计划</summary>**一**</details>\n后");
    const auto top = layout(text);
    ASSERT_EQ(top.blocks.size(), 3u);
    EXPECT_TRUE(top.blocks[1].isDetails());
    EXPECT_EQ(top.blocks[1].summary, QStringLiteral("计划"));
    EXPECT_EQ(top.blocks[1].body, QStringLiteral("**一**"));
    EXPECT_FALSE(top.blocks[1].expanded);

    ChatMarkdownCache cache;
    const auto nested = layoutChatMarkdown(text, style(), cache, true);
    for (const auto &b : nested.blocks)
        EXPECT_FALSE(b.isDetails());
}
