// The text layer in front of the markdown parser: which texts are markdown,
// how details blocks are cut out, what known HTML becomes, entities, code
// that stays as written, and the parse cache.
#include "features/chat/application/markdown/chat_markdown_cache.h"
#include "features/chat/application/markdown/chat_markdown_text.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace orvane::chat;

namespace {

using Kind = ChatMarkdownSegment::Kind;

ChatMarkdownSegment md(const char *text)
{
    return {Kind::Markdown, QString::fromUtf8(text), {}, {}};
}
ChatMarkdownSegment details(const char *summary, const char *body)
{
    return {Kind::Details, {}, QString::fromUtf8(summary), QString::fromUtf8(body)};
}

std::string describe(const std::vector<ChatMarkdownSegment> &segments)
{
    std::string out;
    for (const auto &s : segments) {
        if (s.kind == Kind::Markdown)
            out += "[md:" + s.markdown.toStdString() + "]";
        else
            out += "[details:" + s.summary.toStdString() + "|" + s.body.toStdString() + "]";
    }
    return out;
}

} // namespace

TEST(ChatMarkdownText, TheHintSendsOnlyMarkdownLikeTextsToTheParser)
{
    const struct {
        const char *text;
        bool markdown;
    } cases[] = {
        {"你好 @小明 明天见", false},
        {"", false},
        {"snake_case_name", true},
        {"价格 3.5 元", false},
        {"1. 第一步", true},
        {"  - 项目", true},
        {"-不是列表", false},
        {"1234. 太长的序号", false},
        {"见 https://example.com", true},
        {"见 www.example.com", true},
        {"HTTP://EXAMPLE.COM", true},
        {"<BR>", true},
        {"<bold 不是标签", false},
        {"a | b", true},
        {"第二行\n+ 加号列表", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(looksLikeMarkdown(QString::fromUtf8(c.text)), c.markdown) << c.text;
}

TEST(ChatMarkdownText, SegmentsCutDetailsBlocksOutOfTheText)
{
    const struct {
        const char *text;
        std::vector<ChatMarkdownSegment> segments;
    } cases[] = {
        // No details: one segment, untrimmed, even when empty.
        {"  **粗**  ", {md("  **粗**  ")}},
        {"", {md("")}},
        {"前文\n<details><summary>▶ 计划</summary>第一步<br>第二步</details>\n后文",
         {md("前文"), details("计划", "第一步\n第二步"), md("后文")}},
        {"<details>没有标题</details>", {details("展开详情", "没有标题")}},
        {"<details><summary> ▼ ▸ </summary>x</details>", {details("展开详情", "x")}},
        // Unclosed: runs to the end.
        {"<details><summary>S</summary>正文\n继续", {details("S", "正文\n继续")}},
        // Nested: the inner tags only move the outer close; the body is flat.
        {"<details><summary>外</summary>A<details><summary>内</summary>B</details>C</details>尾",
         {details("外", "A内BC"), md("尾")}},
        // A details tag inside a fence is code, not a block.
        {"```\n<details>\n```\n文字", {md("```\n<details>\n```\n文字")}},
        {"<details><summary>S</summary>\n```\n</details>\n```\n真正的结尾</details>后",
         {details("S", "```\n</details>\n```\n真正的结尾"), md("后")}},
        // Closes in order after several opens; a close outside any block is text.
        {"<details>A<details>B<details>C</details></details></details>D</details>E",
         {details("展开详情", "ABC"), md("DE")}},
        {"<details>一</details><details>二</details>", {details("展开详情", "一"), details("展开详情", "二")}},
        // The summary keeps only its text.
        {"<details><summary><b>加粗</b> &amp; <i>斜体</i></summary></details>", {details("加粗 & 斜体", "")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(describe(splitChatSegments(QString::fromUtf8(c.text))), describe(c.segments)) << c.text;
}

TEST(ChatMarkdownText, StyleAndScriptBlocksGoAsTheShortestMatchWould)
{
    // The expression the one-pass scan stands in for.
    const QRegularExpression oracle(QStringLiteral("<(style|script)\\b[^>]*>[\\s\\S]*?</\\1\\s*>"),
                                    QRegularExpression::CaseInsensitiveOption |
                                        QRegularExpression::UseUnicodePropertiesOption);
    const char *cases[] = {
        "前<style>p{}</style>后",
        "<style>a<style>b</style>c</style>d",
        "<STYLE type=x>a</style >b",
        "<script>x</style>y</script>z",
        "<style>没有结束 <script>也没有",
        "<stylesheet>a</stylesheet><style_x>b</style>",
        "<style a>b</style\n>c<style>d",
        "<style no gt</style>",
        "<style>a</style><style>b</style><script>c</script>",
        "<style>开<style>开<style>开</style>尾</style>",
        "<<style>>x</style>>",
        "",
        "无标签",
    };
    for (const char *c : cases) {
        const QString text = QString::fromUtf8(c);
        EXPECT_EQ(removeStyleAndScriptBlocks(text), QString(text).remove(oracle)) << c;
    }
}

TEST(ChatMarkdownText, KnownHtmlBecomesMarkdownOutsideCode)
{
    const struct {
        const char *html;
        const char *markdown;
    } cases[] = {
        {"一<br>二<br/>三", "一\n二\n三"},
        {"<b>  粗体  </b>与<strong></strong>", "**粗体**与"},
        {"<em>斜</em> <i> </i><del>删</del><s>去</s>", "*斜* ~~删~~~~去~~"},
        {"<b>含<i>标签</i></b>", "含*标签*"},
        {"<ul><li>甲</li><li>乙</li></ul>", "- 甲\n\n- 乙"},
        {"<p>段一</p><p>段二</p>", "段一\n\n段二"},
        {"上<hr>下", "上\n\n---\n\n下"},
        {"<style>p{}</style><script>alert(1)</script>文字<!-- 注释 -->", "文字"},
        {"<span style=\"color:red\">红</span><font>字</font><u>下划</u>", "红字下划"},
        {"<table><tr><td>a</td><td>b</td></tr></table>", "ab"},
        {"<a href=\"x\">链接</a><img src=x>", "<a href=\"x\">链接</a><img src=x>"},
        {"行尾空格   \n\n\n\n下一段", "行尾空格\n\n下一段"},
        {"&amp;lt; &lt;b&gt; &quot;引&quot; &#39;单&apos; a&nbsp;b", "&lt; <b> \"引\" '单' a b"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(htmlToMarkdown(QString::fromUtf8(c.html)), QString::fromUtf8(c.markdown)) << c.html;
}

TEST(ChatMarkdownText, StrayHtmlInsideCodeStaysAsWritten)
{
    const struct {
        const char *text;
        const char *sanitised;
    } cases[] = {
        // No known tag: the text untouched, entities too.
        {"a &amp; b <x>", "a &amp; b <x>"},
        {"用 `<br>` 换行<br>就这样", "用 `<br>` 换行\n就这样"},
        {"说明 <b> 粗 </b> `<b>x</b>` 结束", "说明 **粗** `<b>x</b>` 结束"},
        {"前<br>\n```html\n<div><br></div>\n```\n后<br>", "前\n```html\n<div><br></div>\n```\n后"},
        {"<p>甲</p>\n\n```\n<p>\n```\n\n<p>乙</p>", "甲\n\n```\n<p>\n```\n\n乙"},
        // An unclosed fence protects the rest of the text.
        {"<b>x</b>\n~~~\n<br>", "**x**\n~~~\n<br>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sanitizeStrayHtml(QString::fromUtf8(c.text)), QString::fromUtf8(c.sanitised)) << c.text;
}

TEST(ChatMarkdownText, EntitiesDecodeOnceAndHtmlFlattensToOneLine)
{
    EXPECT_EQ(decodeHtmlEntities(QStringLiteral("&amp;lt;")), QStringLiteral("&lt;"));
    EXPECT_EQ(decodeHtmlEntities(QStringLiteral("&AMP; &Lt;")), QStringLiteral("&AMP; &Lt;"));
    EXPECT_EQ(stripHtmlToPlain(QStringLiteral("<p>一</p>\n<p>二&nbsp;&nbsp;三</p><style>x</style>")),
              QStringLiteral("一 二 三"));
}

TEST(ChatMarkdownCacheTest, KeepsTheFourHundredMostRecentlyUsedTexts)
{
    ChatMarkdownCache cache;
    for (int i = 0; i < 400; ++i)
        cache.parse(QStringLiteral("**%1**").arg(i));
    EXPECT_EQ(cache.size(), 400);
    EXPECT_EQ(cache.misses(), 400);

    // A hit parses nothing and makes the text the most recent.
    const MdTreePtr first = cache.parse(QStringLiteral("**0**"));
    EXPECT_EQ(cache.misses(), 400);
    EXPECT_EQ(cache.parse(QStringLiteral("**0**")), first);
    EXPECT_EQ(cache.keys().back(), QStringLiteral("**0**"));

    // The 401st text evicts the least recently used one, now "**1**".
    cache.parse(QStringLiteral("**400**"));
    EXPECT_EQ(cache.size(), 400);
    EXPECT_FALSE(cache.contains(QStringLiteral("**1**")));
    EXPECT_TRUE(cache.contains(QStringLiteral("**0**")));
    EXPECT_EQ(cache.keys().front(), QStringLiteral("**2**"));

    // The key is the exact text: white space makes another entry.
    cache.parse(QStringLiteral("**2** "));
    EXPECT_EQ(cache.misses(), 402);
}
