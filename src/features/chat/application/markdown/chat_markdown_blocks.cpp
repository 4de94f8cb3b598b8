/*
 * Turns chat text into a list of display blocks holding rich-text HTML, the plain text beside it,
 * and the measures the view needs. Layouter does this for a whole text, split into segments and
 * parsed through the cache, or for one parsed piece of a growing text, whose numbering goes on
 * from earlier pieces. Both ways walk the top-level blocks through block(), and addBlock() is
 * where each block is made and takes the gap and list marker set just before. The later functions
 * measure finished HTML with a QTextDocument, prepare text for HTML, and join a piece's continued
 * paragraph or table rows to the block before it.
 */
#include "features/chat/application/markdown/chat_markdown_blocks.h"

#include "features/chat/application/markdown/chat_markdown_cache.h"
#include "features/chat/application/markdown/chat_markdown_text.h"
#include "shared/design/text_style.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <utility>

namespace orvane::chat {

namespace {

// Deeper quotes and lists than this are laid out as their text; deeper
// inline nesting (emphasis in emphasis …) as plain text of its content.
constexpr int kMaxBlockDepth = 12;
// Both limits also bound the recursion of block() and inlineNode(). They are compared with >, so
// depth 24 itself still keeps its formatting.
constexpr int kMaxInlineDepth = 24;
// Each quote level moves its content in by bar and gap together, 3 + 10 = 13.
constexpr qreal kQuoteBar = 3;
constexpr qreal kQuoteGap = 10;
// Space above a block: 6 between top-level blocks and segments, 4 between blocks within a quote or
// list item, 3 between list items.
constexpr qreal kSegmentGap = 6;
constexpr qreal kColumnGap = 4;
constexpr qreal kItemGap = 3;
const QColor kGrey(0x9e, 0x9e, 0x9e);
const QString kThinSpace = QStringLiteral("\u2009");
// Opened and closed as a pair around a link's label.
const QChar kFirstStrongIsolate(char16_t(0x2068));
const QChar kPopDirectionalIsolate(char16_t(0x2069));

// Multiplies the alpha the colour has: 0.5 with a factor of 0.78 gives 0.39.
QColor withAlpha(QColor c, qreal alpha)
{
    c.setAlphaF(c.alphaF() * alpha);
    return c;
}

QString css(const QColor &c)
{
    // Keeps the alpha, written as #AARRGGBB, the order in which Qt reads it.
    return c.name(QColor::HexArgb);
}

QString cssNumber(qreal v)
{
    // Two decimals and a point whatever the locale: 13.5 gives "13.50".
    return QString::number(v, 'f', 2);
}

// One such child, a loose item's paragraph included, makes listItem() lay the item out as a column
// of blocks instead of a single text block.
bool isBlockTag(MdTag tag)
{
    switch (tag) {
    case MdTag::P:
    case MdTag::H1:
    case MdTag::H2:
    case MdTag::H3:
    case MdTag::H4:
    case MdTag::H5:
    case MdTag::H6:
    case MdTag::Li:
    case MdTag::Blockquote:
    case MdTag::Pre:
    case MdTag::Tr:
    case MdTag::Ul:
    case MdTag::Ol:
        return true;
    default:
        return false;
    }
}

// Elements that stand on their own line when a list item mixes them with text.
bool standsAlone(MdTag tag)
{
    return isBlockTag(tag) || tag == MdTag::Hr || tag == MdTag::Table;
}

// The metrics of table cells in the view's font at a pixel size, regular
// and bold, made again only when the font or the size changes.
const std::pair<QFontMetricsF, QFontMetricsF> &tableMetrics(int pixelSize)
{
    // Shared by all callers without a lock, so calls must not overlap. The returned reference
    // points into this value, which is replaced when the font or size differs.
    static QFont made;
    static std::optional<std::pair<QFontMetricsF, QFontMetricsF>> metrics;
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixelSize);
    if (!metrics || !(font == made)) {
        QFont boldFont = font;
        boldFont.setWeight(QFont::Bold);
        metrics.emplace(QFontMetricsF(font), QFontMetricsF(boldFont));
        made = font;
    }
    return *metrics;
}

// Holds the state of one layout: the blocks and links so far, and the gap and marker waiting for
// the next block. run() and runPiece() move the result out, so each layout takes a new object. The
// style and cache are kept by reference and must outlive it.
class Layouter {
public:
    Layouter(const ChatMarkdownStyle &style, ChatMarkdownCache &cache, bool nested)
        : m_style(style), m_cache(cache), m_nested(nested)
    {
        // A size that is zero or negative falls back to 15.
        m_base = style.fontSize > 0 ? style.fontSize : 15;
        m_muted = style.color.isValid() ? withAlpha(style.color, 0.78) : kGrey;
        // On an accent-coloured ground the accent would not show, so code and links use white
        // there.
        m_codeBackground = style.onAccent ? withAlpha(QColor(Qt::white), 0.16) : withAlpha(style.accent, 0.1);
        m_linkColor = style.onAccent ? QColor(Qt::white) : style.accent;
    }

    ChatMarkdownLayout run(const QString &text);
    // Uses just the mention handling, without a link, so no block or link is recorded.
    void plainHtml(QStringView text, QString &html) { mentions(text, nullptr, html); }
    ChatMarkdownPieceLayout runPiece(const MdTree &tree, const ChatMarkdownPieceStart &start);

private:
    // What a block inherits from the quotes and lists around it. It is copied and changed for each
    // level, so a nested level leaves its parent's values alone.
    struct Context {
        qreal indent = 0;
        // The x positions of the quote bars to the block's left, outermost first.
        QList<qreal> bars;
        QColor color;
        int depth = 0;
    };

    ChatMarkdownBlock &addBlock(ChatMarkdownBlock::Kind kind, const Context &ctx);
    Context quoted(const Context &ctx) const;
    // A quote's children from `from` on; `first`: none of its blocks is laid out yet.
    void quote(const MdTree &tree, const MdNode &n, const Context &ctx, std::size_t from, bool first);
    // May add no block, for blank text for instance; callers compare the block count before and
    // after instead of assuming one.
    void block(const MdTree &tree, std::int32_t index, const Context &ctx);
    // `first`: the list's first number; `before`: its items laid out already.
    int list(const MdTree &tree, const MdNode &list, const Context &ctx, int first, int before);
    void rootBlocks(const MdTree &tree, const Context &ctx);
    // Counts the blocks of earlier pieces too, so keys go on without repeating and only the whole
    // text's first block counts as first.
    int blockCount() const { return m_blockBase + static_cast<int>(m_out.blocks.size()); }
    void listItem(const MdTree &tree, const MdNode &item, const Context &ctx);
    void table(const MdTree &tree, std::int32_t index, const Context &ctx);
    // A table's rows, the header first.
    std::vector<std::int32_t> tableRows(const MdTree &tree, std::int32_t index) const;
    // The rows' cells padded to `columns` (0: to the row with the most).
    ChatMarkdownTableRows tableCells(const MdTree &tree, const std::vector<std::int32_t> &rows, int columns);
    void textBlock(const QString &html, const QString &plain, const Context &ctx, qreal size = 0, int weight = 400,
                   qreal lineHeight = 0);
    void inlines(const MdTree &tree, const std::vector<std::int32_t> &nodes, QString &html, QString &plain);
    void inlineNode(const MdTree &tree, std::int32_t index, const QString *link, int depth, QString &html,
                    QString &plain);
    void mentions(QStringView text, const QString *link, QString &html);
    // Made with the first mention: most texts have none.
    const QString &mentionOpen();
    void plainBlock(const QString &text, const Context &ctx);

    const ChatMarkdownStyle &m_style;
    ChatMarkdownCache &m_cache;
    // Set for the body of a details element; run() then shows a details element inside it as text.
    bool m_nested;
    qreal m_base = 15;
    QColor m_muted;
    QColor m_codeBackground;
    QColor m_linkColor;
    QString m_mentionOpen;
    ChatMarkdownLayout m_out;
    // Blocks and links before the text laid out here (a piece of a longer one).
    int m_blockBase = 0;
    // Added to the position in m_out.links, so that link numbers go on across pieces.
    int m_linkBase = 0;
    // The gap and the list marker the next block takes.
    qreal m_pendingGap = 0;
    // Taken by whichever block comes next and then cleared, so an item with several blocks shows
    // its marker once.
    QString m_pendingMarker;
    qreal m_pendingMarkerWidth = 0;
};

// The reference returned is good until the next addBlock(), which may move the blocks.
ChatMarkdownBlock &Layouter::addBlock(ChatMarkdownBlock::Kind kind, const Context &ctx)
{
    ChatMarkdownBlock b;
    // The count before the block is added: the first is "b0", and a piece after five blocks starts
    // at "b5".
    b.key = QStringLiteral("b%1").arg(blockCount());
    b.kind = kind;
    b.fontSize = m_base;
    b.lineHeight = m_style.lineHeight;
    b.color = ctx.color;
    b.indent = ctx.indent;
    b.quoteBars = ctx.bars;
    b.barColor = withAlpha(m_style.accent, 0.7);
    // The first block of the whole text has no space above it, whatever gap was set.
    b.topGap = blockCount() == 0 ? 0 : m_pendingGap;
    b.marker = m_pendingMarker;
    b.markerWidth = m_pendingMarkerWidth;
    b.markerColor = m_muted;
    b.codeBackground = m_codeBackground;
    // Cleared here so that the gap and marker apply to one block and do not leak to the next.
    m_pendingGap = 0;
    m_pendingMarker.clear();
    m_pendingMarkerWidth = 0;
    m_out.blocks.push_back(std::move(b));
    return m_out.blocks.back();
}

// `html` has to be ready-made markup, while `plain` is the same content as characters. A size or
// line height of 0 keeps the value addBlock() set.
void Layouter::textBlock(const QString &html, const QString &plain, const Context &ctx, qreal size, int weight,
                         qreal lineHeight)
{
    ChatMarkdownBlock &b = addBlock(ChatMarkdownBlock::Kind::Text, ctx);
    b.plain = plain;
    if (size > 0)
        b.fontSize = size;
    b.fontWeight = weight;
    if (lineHeight > 0)
        b.lineHeight = lineHeight;
    // The factor becomes a whole percentage, so 1.3 is written as 130%. pre-wrap keeps runs of
    // spaces that HTML would otherwise fold into one.
    b.html = QStringLiteral("<div style=\"line-height:%1%; white-space:pre-wrap\">").arg(qRound(b.lineHeight * 100)) +
             html + QStringLiteral("</div>");
    const auto anchor = html.indexOf(QLatin1String("<a href=\""));
    if (anchor >= 0) {
        // 9 is the length of the opening `<a href="`. What follows up to the quote is the link's
        // number as mentions() wrote it, not its address.
        const auto from = anchor + 9;
        b.firstLink = html.mid(from, html.indexOf(QLatin1Char('"'), from) - from);
    }
}

// Takes the text as it stands: neither mentions nor links are looked for.
void Layouter::plainBlock(const QString &text, const Context &ctx)
{
    textBlock(escapeRichText(text), text, ctx);
}

const QString &Layouter::mentionOpen()
{
    if (m_mentionOpen.isEmpty())
        m_mentionOpen = QStringLiteral("<span style=\"color:%1; font-weight:700\">").arg(css(m_style.accent));
    return m_mentionOpen;
}

// Appends one run of text as rich text. Inside a link the whole run becomes part of the anchor and
// at signs have no meaning; elsewhere mentions are coloured.
void Layouter::mentions(QStringView text, const QString *link, QString &html)
{
    if (link) {
        // With links not tappable the run goes out without an anchor and adds nothing to the link
        // list.
        if (m_style.linksTappable) {
            // The anchor carries this number and the target goes into the list: with 3 links in
            // earlier pieces and 2 here, the next is 5. A label with both plain and bold text
            // gives two runs, hence two numbers with the same target.
            const auto number = m_linkBase + m_out.links.size();
            m_out.links.append(*link);
            html += QStringLiteral("<a href=\"%1\">").arg(number);
            html += QStringLiteral("<span style=\"color:%1; text-decoration:underline\">").arg(css(m_linkColor));
            appendRichText(html, text);
            html += QLatin1String("</span></a>");
        } else {
            appendRichText(html, text);
        }
        return;
    }
    // An at sign and then 1 to 40 characters that are neither white space
    // nor an at sign, as many as there are.
    qsizetype last = 0;
    // `last` marks the end of what has been written. Just white space or another at sign ends a
    // mention early, so "hi @bob, ok" colours "@bob," with its comma.
    qsizetype at = text.indexOf(QLatin1Char('@'));
    while (at >= 0) {
        qsizetype end = at + 1;
        int count = 0;
        while (end < text.size() && count < 40) {
            const char32_t c =
                text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate()
                    ? QChar::surrogateToUcs4(text.at(end), text.at(end + 1))
                    : text.at(end).unicode();
            if (c == U'@' || QChar::isSpace(c))
                break;
            // `end` moves by UTF-16 units but `count` by characters, so an emoji of two units uses
            // up one of the 40.
            end += QChar::requiresSurrogates(c) ? 2 : 1;
            ++count;
        }
        // A bare at sign is left for the next plain stretch, since `last` does not move: "a@@bob"
        // gives the plain text "a@" and then the mention "@bob".
        if (count == 0) {
            at = text.indexOf(QLatin1Char('@'), at + 1);
            continue;
        }
        appendRichText(html, text.sliced(last, at - last));
        html += mentionOpen();
        appendRichText(html, text.sliced(at, end - at));
        html += QLatin1String("</span>");
        last = end;
        at = text.indexOf(QLatin1Char('@'), end);
    }
    appendRichText(html, text.sliced(last));
}

void Layouter::inlines(const MdTree &tree, const std::vector<std::int32_t> &nodes, QString &html, QString &plain)
{
    for (const std::int32_t child : nodes)
        inlineNode(tree, child, nullptr, 0, html, plain);
}

// Appends a node to both outputs in step: markup to `html`, and to `plain` the characters a reader
// would copy. `link` is the target of the link around it, or null.
void Layouter::inlineNode(const MdTree &tree, std::int32_t index, const QString *link, int depth, QString &html,
                          QString &plain)
{
    const MdNode &n = tree.at(index);
    // Below the limit the formatting is dropped, but the text stays in both outputs.
    if (depth > kMaxInlineDepth) {
        const QString text = mdTextContent(tree, index);
        appendRichText(html, text);
        plain += text;
        return;
    }
    const auto children = [&](const QString *childLink) {
        for (const std::int32_t child : n.children)
            inlineNode(tree, child, childLink, depth + 1, html, plain);
    };
    switch (n.tag) {
    case MdTag::Text:
        // Line breaks in the text become <br> in the HTML and remain line breaks in `plain`.
        mentions(n.text, link, html);
        plain += n.text;
        return;
    case MdTag::Strong:
        html += QStringLiteral("<span style=\"font-weight:700\">");
        children(link);
        html += QStringLiteral("</span>");
        return;
    case MdTag::Em:
        html += QStringLiteral("<i>");
        children(link);
        html += QStringLiteral("</i>");
        return;
    case MdTag::Del:
        html += QStringLiteral("<s>");
        children(link);
        html += QStringLiteral("</s>");
        return;
    case MdTag::Code: {
        html += QStringLiteral("<span style=\"font-family:'Menlo','PingFang SC',monospace; font-size:%1px; "
                               "background-color:%2\">")
                    .arg(cssNumber(0.9 * m_base), css(m_codeBackground));
        // The thin spaces widen the coloured background a little at both ends. They and the
        // visible signs for control characters go into the HTML alone; `plain` gets the code as
        // typed.
        html += escapeRichText(kThinSpace + visibleCodeText(n.text, false) + kThinSpace) + QStringLiteral("</span>");
        plain += n.text;
        return;
    }
    case MdTag::A: {
        // A link without an address uses its own label. The string has to stay alive while the
        // children are laid out, as they get a pointer to it.
        const QString target = n.text.isEmpty() ? mdTextContent(tree, index) : n.text;
        // The label is isolated: a direction character in it cannot reorder
        // the text around the link.
        html += kFirstStrongIsolate;
        html += QStringLiteral("<span style=\"color:%1; text-decoration:underline\">").arg(css(m_linkColor));
        children(&target);
        html += QStringLiteral("</span>");
        html += kPopDirectionalIsolate;
        return;
    }
    case MdTag::Br:
        html += QStringLiteral("<br>");
        plain += QLatin1Char('\n');
        return;
    case MdTag::Img: {
        // The picture itself is not shown; a placeholder stands for it, with the alternative text
        // if there is some.
        const QString text = n.text.isEmpty() ? QStringLiteral("[图片]") : QStringLiteral("[图片：%1]").arg(n.text);
        appendRichText(html, text);
        plain += text;
        return;
    }
    case MdTag::Pre: {
        // Not inline, but it can only get here inside a table cell.
        html += escapeRichText(visibleCodeText(n.text, true));
        plain += n.text;
        return;
    }
    default:
        // A tag without markup of its own passes its children through, still inside the same link.
        children(link);
        return;
    }
}

Layouter::Context Layouter::quoted(const Context &ctx) const
{
    Context inner = ctx;
    // The bar stands at the outer indent and the content 13 further in, so a quote in a quote has
    // bars at 0 and 13 and its text at 26.
    inner.bars.append(ctx.indent);
    inner.indent = ctx.indent + kQuoteBar + kQuoteGap;
    // Set and not multiplied, so deeper quotes do not grow fainter.
    inner.color = m_muted;
    inner.depth = ctx.depth + 1;
    return inner;
}

// Called with 0 and true for a whole quote. runPiece() passes 1 and false when the first paragraph
// has gone to an earlier block, so the next child still gets its gap.
void Layouter::quote(const MdTree &tree, const MdNode &n, const Context &ctx, std::size_t from, bool first)
{
    const Context inner = quoted(ctx);
    for (std::size_t k = from; k < n.children.size(); ++k) {
        const auto before = m_out.blocks.size();
        // The first block laid out keeps the gap that the caller set for the quote as a whole.
        if (!first)
            m_pendingGap = kColumnGap;
        block(tree, n.children[k], inner);
        if (m_out.blocks.size() > before)
            first = false;
    }
}

void Layouter::block(const MdTree &tree, std::int32_t index, const Context &ctx)
{
    const MdNode &n = tree.at(index);
    // Flattens what is nested too deeply into one text block, before any further recursion, and
    // drops it when it is blank.
    if (ctx.depth > kMaxBlockDepth) {
        const QString text = mdTextContent(tree, index);
        if (!text.trimmed().isEmpty())
            plainBlock(text, ctx);
        return;
    }
    switch (n.tag) {
    case MdTag::Text: {
        // Adds no block, and a pending gap or marker stays for the next one.
        if (n.text.trimmed().isEmpty())
            return;
        QString html;
        mentions(n.text, nullptr, html);
        textBlock(html, n.text, ctx);
        return;
    }
    case MdTag::H1:
    case MdTag::H2:
    case MdTag::H3:
    case MdTag::H4:
    case MdTag::H5:
    case MdTag::H6: {
        static constexpr qreal kScale[] = {1.32, 1.2, 1.1, 1.0, 1.0, 1.0};
        QString html, plain;
        inlines(tree, n.children, html, plain);
        // The scale is picked by the tag's distance from H1: an H2 at base size 15 becomes 15 *
        // 1.2 = 18.
        textBlock(html, plain, ctx, m_base * kScale[static_cast<int>(n.tag) - static_cast<int>(MdTag::H1)], 700, 1.3);
        return;
    }
    case MdTag::Blockquote:
        quote(tree, n, ctx, 0, true);
        return;
    case MdTag::Ul:
    case MdTag::Ol:
        // A bullet list has no number of its own, so it passes 1; list() does not use it for
        // bullets.
        list(tree, n, ctx, n.tag == MdTag::Ol ? n.number : 1, 0);
        return;
    case MdTag::Pre: {
        ChatMarkdownBlock &b = addBlock(ChatMarkdownBlock::Kind::Code, ctx);
        QString code = n.text;
        // Cuts just the line end that closes the code; blank lines before it are kept.
        if (code.endsWith(QLatin1Char('\n')))
            code.chop(1);
        // `code` is what is drawn, with control characters made visible, while `plain` below keeps
        // the original characters.
        b.code = visibleCodeText(code, true);
        b.html =
            QStringLiteral("<pre style=\"font-family:'Menlo','PingFang SC',monospace; margin:0; line-height:145%\">") +
            escapeRichText(b.code) + QStringLiteral("</pre>");
        b.plain = code;
        b.fontSize = 0.9 * m_base;
        // Has to agree with the 145% written into the HTML above.
        b.lineHeight = 1.45;
        return;
    }
    case MdTag::Hr: {
        ChatMarkdownBlock &b = addBlock(ChatMarkdownBlock::Kind::Rule, ctx);
        b.lineColor = withAlpha(m_style.color.isValid() ? m_style.color : kGrey, 0.25);
        return;
    }
    case MdTag::Table:
    // A row without a table around it is laid out as a table of one row.
    case MdTag::Tr:
        table(tree, index, ctx);
        return;
    default: {
        // A paragraph, and any other element drawn as one.
        QString html, plain;
        inlines(tree, n.children, html, plain);
        textBlock(html, plain, ctx);
        return;
    }
    }
}

// Lays out the items and returns how many the list has by then, counting `before`. A later piece
// can go on from that number.
int Layouter::list(const MdTree &tree, const MdNode &list, const Context &ctx, int first, int before)
{
    const bool ordered = list.tag == MdTag::Ol;
    const int start = ordered ? first : 1;
    const qreal width = ordered ? 22 : 16;
    int i = before;
    for (const std::int32_t child : list.children) {
        const MdNode &item = tree.at(child);
        if (item.tag != MdTag::Li)
            continue;
        // The start is widened first, so a large one cannot overflow int. A list from 3 with 2
        // items laid out before goes on with 3 + 2, marked "5.".
        QString marker = ordered ? QStringLiteral("%1.").arg(static_cast<qint64>(start) + i) : QStringLiteral("•");
        for (const std::int32_t c : item.children) {
            // A checkbox takes the place of the bullet or number.
            if (tree.at(c).tag == MdTag::Input) {
                marker = tree.at(c).number ? QStringLiteral("☑") : QStringLiteral("☐");
                break;
            }
        }
        Context inner = ctx;
        inner.indent = ctx.indent + width;
        inner.depth = ctx.depth + 1;
        // The list's first item keeps the caller's gap; with earlier items i starts above 0, so
        // the first one here is spaced as an item too.
        if (i > 0)
            m_pendingGap = kItemGap;
        const auto before = m_out.blocks.size();
        // Set right before the item is laid out, so that its first block takes the marker.
        m_pendingMarker = marker;
        m_pendingMarkerWidth = width;
        listItem(tree, item, inner);
        // Reached when the item had block children and none of them gave a block. The empty text
        // block also uses up the marker, which would otherwise fall to a later block.
        if (m_out.blocks.size() == before) {
            // An empty item still shows its marker.
            textBlock(QString(), QString(), inner);
        }
        ++i;
    }
    return i;
}

void Layouter::listItem(const MdTree &tree, const MdNode &item, const Context &ctx)
{
    std::vector<std::int32_t> content;
    bool blocks = false;
    for (const std::int32_t c : item.children) {
        const MdTag tag = tree.at(c).tag;
        // list() has already turned the checkbox into the marker.
        if (tag == MdTag::Input)
            continue;
        content.push_back(c);
        blocks = blocks || isBlockTag(tag);
    }
    // Plain inline content makes one text block, even when it is empty.
    if (!blocks) {
        QString html, plain;
        inlines(tree, content, html, plain);
        textBlock(html, plain, ctx);
        return;
    }
    // Nested lists and loose items: a column of blocks; a run of inline
    // nodes between them is one paragraph.
    bool first = true;
    std::vector<std::int32_t> run;
    // Leaves the gap from list() in place for the item's first block and sets the smaller one
    // after that.
    const auto gap = [this, &first] {
        if (!first)
            m_pendingGap = kColumnGap;
    };
    const auto flushRun = [&] {
        if (run.empty())
            return;
        QString html, plain;
        inlines(tree, run, html, plain);
        // Cleared before the test below, so a blank run that is dropped does not come back with
        // the next one.
        run.clear();
        // White space between blocks gives no block, but a run with a hard line break does.
        if (plain.trimmed().isEmpty() && !html.contains(QLatin1String("<br>")))
            return;
        gap();
        textBlock(html, plain, ctx);
        first = false;
    };
    for (const std::int32_t c : content) {
        if (!standsAlone(tree.at(c).tag)) {
            run.push_back(c);
            continue;
        }
        // The collected text goes out before the block that follows it, which keeps the order of
        // the source.
        flushRun();
        const auto before = m_out.blocks.size();
        gap();
        block(tree, c, ctx);
        // A child that gave no block does not count, so the next one is still the first.
        if (m_out.blocks.size() > before)
            first = false;
    }
    // Text after the last block child is still waiting here.
    flushRun();
}

// Collects the Tr nodes in document order with its own stack, so the wrapping Thead and Tbody do
// not matter. Rows are not searched inside.
std::vector<std::int32_t> Layouter::tableRows(const MdTree &tree, std::int32_t index) const
{
    std::vector<std::int32_t> rows;
    if (tree.at(index).tag == MdTag::Tr) {
        rows.push_back(index);
        return rows;
    }
    std::vector<std::int32_t> stack;
    const auto &top = tree.at(index).children;
    for (auto it = top.rbegin(); it != top.rend(); ++it)
        stack.push_back(*it);
    while (!stack.empty()) {
        const std::int32_t at = stack.back();
        stack.pop_back();
        const MdNode &n = tree.at(at);
        if (n.tag == MdTag::Tr) {
            rows.push_back(at);
            continue;
        }
        for (auto it = n.children.rbegin(); it != n.children.rend(); ++it)
            stack.push_back(*it);
    }
    return rows;
}

ChatMarkdownTableRows Layouter::tableCells(const MdTree &tree, const std::vector<std::int32_t> &rows, int columns)
{
    std::vector<std::vector<std::pair<QString, QString>>> grid;
    int widest = columns;
    for (const std::int32_t r : rows) {
        auto &cells = grid.emplace_back();
        for (const std::int32_t c : tree.at(r).children) {
            const MdNode &cell = tree.at(c);
            // Loose text between cells is not a cell and must not take up a column.
            if (cell.tag == MdTag::Text)
                continue;
            QString html, plain;
            // Starts at depth 1, as the cell itself is one level.
            for (const std::int32_t child : cell.children)
                inlineNode(tree, child, nullptr, 1, html, plain);
            if (cell.tag == MdTag::Th)
                html = QStringLiteral("<span style=\"font-weight:700\">") + html + QStringLiteral("</span>");
            cells.emplace_back(html, plain);
        }
        widest = std::max(widest, static_cast<int>(cells.size()));
    }
    ChatMarkdownTableRows out;
    // A fixed count wins, as a continued table must keep its header's columns: longer rows are cut
    // and shorter ones padded.
    out.columns = columns > 0 ? columns : widest;
    // Columns are as wide as their widest cell: its longest line in the
    // view's font (bold where the cell has bold text, a little more for code).
    const auto &[regular, bold] = tableMetrics(qMax(1, qRound(m_base)));
    // 16 is the least width, which an empty column keeps.
    out.columnWidths = QList<qreal>(out.columns, 16);
    for (const auto &cells : grid) {
        for (int c = 0; c < std::min(out.columns, static_cast<int>(cells.size())); ++c) {
            const auto &[html, plain] = cells[static_cast<std::size_t>(c)];
            // One bold part, a mention included, has the whole cell measured in bold, which errs
            // on the wide side.
            const QFontMetricsF &metrics = html.contains(QLatin1String("font-weight:700")) ? bold : regular;
            qreal longest = 0;
            for (const QString &line : plain.split(QLatin1Char('\n')))
                longest = std::max(longest, metrics.horizontalAdvance(line));
            // Matches inline code and also the emoji spans, both drawn in another font than the
            // one measured.
            if (html.contains(QLatin1String("font-family:")))
                longest = longest * 1.1 + m_base * 0.4;
            out.columnWidths[c] = std::max(out.columnWidths[c], std::ceil(longest) + 18);
        }
    }
    QStringList plainRows;
    for (const auto &cells : grid) {
        QStringList plainCells;
        // Cells go row by row into one flat list with `columns` entries per row, blanks included,
        // so row r, column c is at r * columns + c.
        for (int c = 0; c < out.columns; ++c) {
            const bool has = c < static_cast<int>(cells.size());
            out.cells.append(has ? cells[static_cast<std::size_t>(c)].first : QString());
            plainCells.append(has ? cells[static_cast<std::size_t>(c)].second : QString());
        }
        plainRows.append(plainCells.join(QLatin1Char('\t')));
    }
    out.plain = plainRows.join(QLatin1Char('\n'));
    out.rows = static_cast<int>(grid.size());
    return out;
}

void Layouter::table(const MdTree &tree, std::int32_t index, const Context &ctx)
{
    const std::vector<std::int32_t> rows = tableRows(tree, index);
    // A table without a row falls back to its text.
    if (rows.empty()) {
        plainBlock(mdTextContent(tree, index), ctx);
        return;
    }
    // 0 lets the row with the most cells set the number of columns.
    ChatMarkdownTableRows laid = tableCells(tree, rows, 0);
    ChatMarkdownBlock &b = addBlock(ChatMarkdownBlock::Kind::Table, ctx);
    b.columns = laid.columns;
    b.lineColor = withAlpha(m_style.color.isValid() ? m_style.color : kGrey, 0.22);
    b.columnWidths = std::move(laid.columnWidths);
    for (const qreal w : b.columnWidths)
        b.tableWidth += w;
    b.cells = std::move(laid.cells);
    b.plain = std::move(laid.plain);
}

ChatMarkdownLayout Layouter::run(const QString &text)
{
    Context ctx;
    ctx.color = m_style.color;
    // Text without markdown skips the splitting and parsing and becomes a single block, in which
    // mentions still work.
    if (!looksLikeMarkdown(text)) {
        QString html;
        mentions(text, nullptr, html);
        textBlock(html, text, ctx);
        return std::move(m_out);
    }
    int detailsCount = 0;
    for (const ChatMarkdownSegment &segment : splitChatSegments(text)) {
        if (segment.kind == ChatMarkdownSegment::Kind::Details) {
            m_pendingGap = kSegmentGap;
            if (m_nested) {
                // Inside a details body a details element is its text.
                plainBlock(segment.summary, ctx);
                if (!segment.body.isEmpty()) {
                    m_pendingGap = kSegmentGap;
                    plainBlock(segment.body, ctx);
                }
                continue;
            }
            ChatMarkdownBlock &b = addBlock(ChatMarkdownBlock::Kind::Details, ctx);
            // Replaces the "b" key. Counting details elements alone keeps the key the same when
            // the number of other blocks before it changes.
            b.key = QStringLiteral("details-%1").arg(detailsCount++);
            b.summary = segment.summary;
            b.body = segment.body;
            b.hasBody = !segment.body.isEmpty();
            b.plain = segment.summary;
            continue;
        }
        // Blank stretches between segments add neither a block nor a gap.
        if (segment.markdown.trimmed().isEmpty())
            continue;
        const MdTreePtr tree = m_cache.parse(segment.markdown);
        rootBlocks(*tree, ctx);
    }
    // A text that gave no blocks is shown as typed, so the layout does not come out empty.
    if (m_out.blocks.empty())
        plainBlock(text, ctx);
    return std::move(m_out);
}

void Layouter::rootBlocks(const MdTree &tree, const Context &ctx)
{
    for (const std::int32_t child : tree.root().children) {
        // Set anew for each child, since a child that adds no block leaves its gap unused.
        m_pendingGap = kSegmentGap;
        block(tree, child, ctx);
    }
}

// Lays out one piece of a longer text. Its first block may belong to the last block of an earlier
// piece; what belongs there is returned apart from the layout, for the caller to join on.
ChatMarkdownPieceLayout Layouter::runPiece(const MdTree &tree, const ChatMarkdownPieceStart &start)
{
    // Set before anything is laid out, because keys, link numbers and the test for the first block
    // depend on them.
    m_blockBase = start.blocks;
    m_linkBase = start.links;
    Context ctx;
    ctx.color = m_style.color;
    ChatMarkdownPieceLayout out;
    const auto &children = tree.root().children;
    for (std::size_t k = 0; k < children.size(); ++k) {
        const MdNode &n = tree.at(children[k]);
        m_pendingGap = kSegmentGap;
        if (k == 0 && start.tableColumns > 0 && n.tag == MdTag::Table) {
            // The rows below a header that stands in an earlier piece (the
            // piece was parsed after a copy of it).
            std::vector<std::int32_t> rows = tableRows(tree, children[k]);
            if (!rows.empty())
                rows.erase(rows.begin());
            // The earlier header sets the column count, so that these rows can be joined to its
            // cells.
            out.tableRows = tableCells(tree, rows, start.tableColumns);
            out.continuesTable = true;
            continue;
        }
        // Only the piece's first block can go on with an earlier one, hence the test for k == 0.
        if (k == 0 && start.continuesParagraph && n.tag == MdTag::Blockquote && !n.children.empty() &&
            tree.at(n.children.front()).tag == MdTag::P) {
            // The quote's first lines belong to the paragraph laid out last.
            inlines(tree, tree.at(n.children.front()).children, out.paragraphHtml, out.paragraphPlain);
            out.continuesParagraph = true;
            quote(tree, n, ctx, 1, false);
            // Children after the first have been laid out as new blocks of the quote, without the
            // paragraph that was handed back.
            continue;
        }
        if (n.tag != MdTag::Ul && n.tag != MdTag::Ol) {
            block(tree, children[k], ctx);
            continue;
        }
        // A list at the top level is laid out at depth 0, as block() would.
        const bool goesOn = k == 0 && start.continuesList;
        // A continued list takes its first number from the earlier piece and not from what is
        // typed in this one.
        const int first = goesOn ? start.listStart : n.tag == MdTag::Ol ? n.number : 1;
        const int items = list(tree, n, ctx, first, goesOn ? start.listItems : 0);
        // Passed on only when the piece ends in a list, as nothing else can go on with its
        // numbering. With start 3, 2 earlier items and 1 here, the count is 3.
        if (k + 1 == children.size()) {
            out.lastListStart = first;
            out.lastListItems = items;
        }
    }
    out.layout = std::move(m_out);
    return out;
}

// A document that lays rich text out as a text item does: no margin, no
// undo, the item's font at the given pixel size and weight (returned).
QFont setUpMeasuringDocument(QTextDocument &doc, int pixelSize, int fontWeight)
{
    QFont font;
    font.setPixelSize(pixelSize);
    // Keeps the weight within 1 to 1000, the range QFont accepts.
    font.setWeight(QFont::Weight(std::clamp(fontWeight, 1, 1000)));
    doc.setUndoRedoEnabled(false);
    doc.setDocumentMargin(0);
    doc.setDefaultFont(font);
    return font;
}

} // namespace

qreal chatRichTextNaturalWidth(const QString &html, qreal fontSize, int fontWeight)
{
    // A font's pixel size is whole: the view's items take the size truncated.
    const int pixelSize = std::max(1, int(fontSize));
    // The results are remembered by what decides the width: the HTML, the whole pixel size and the
    // weight.
    struct Key {
        QString html;
        int pixelSize;
        int weight;
        bool operator==(const Key &) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key &k) const { return qHashMulti(0, k.html, k.pixelSize, k.weight); }
    };
    static constexpr qsizetype kRemembered = 4096;
    // Shared between calls without a lock, so callers have to stay on one thread.
    static std::unordered_map<Key, qreal, KeyHash> widths;
    Key key{html, pixelSize, fontWeight};
    if (const auto it = widths.find(key); it != widths.end())
        return it->second;
    QTextDocument doc;
    setUpMeasuringDocument(doc, pixelSize, fontWeight);
    QTextOption option = doc.defaultTextOption();
    // Without wrapping the ideal width is that of the longest line.
    option.setWrapMode(QTextOption::NoWrap);
    doc.setDefaultTextOption(option);
    doc.setHtml(html);
    const qreal width = doc.idealWidth();
    // A full store is emptied at once instead of tracking which entries are old.
    if (qsizetype(widths.size()) >= kRemembered)
        widths.clear();
    widths.emplace(std::move(key), width);
    return width;
}

// Returns the width of each line of a single unwrapped paragraph. An empty result means the
// content is not of that kind and has to be measured another way.
std::vector<qreal> chatRichTextLineWidths(const QString &html, qreal fontSize, int fontWeight)
{
    QTextDocument doc;
    setUpMeasuringDocument(doc, std::max(1, int(fontSize)), fontWeight);
    QTextOption option = doc.defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    doc.setDefaultTextOption(option);
    doc.setHtml(html);
    // Asked for before the lines are read, because it makes the document lay itself out.
    const qreal ideal = doc.idealWidth();
    // Several text blocks, as in a list or a table, cannot be given as one run of lines.
    if (doc.blockCount() != 1 || !doc.begin().layout())
        return {};
    const QTextLayout *layout = doc.begin().layout();
    std::vector<qreal> widths;
    widths.reserve(static_cast<std::size_t>(layout->lineCount()));
    for (int i = 0; i < layout->lineCount(); ++i)
        widths.push_back(layout->lineAt(i).naturalTextWidth());
    // The document is as wide as its widest line, or its lines are not all it holds.
    if (widths.empty() || *std::max_element(widths.begin(), widths.end()) != ideal)
        return {};
    return widths;
}

qreal chatRichTextHeight(const QString &html, qreal fontSize, int fontWeight, qreal width, bool wrap)
{
    const int pixelSize = std::max(1, int(fontSize));
    struct Key {
        QString html;
        int pixelSize;
        int weight;
        qreal width;
        bool wrap;
        bool operator==(const Key &) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key &k) const { return qHashMulti(0, k.html, k.pixelSize, k.weight, k.width, k.wrap); }
    };
    static constexpr qsizetype kRemembered = 8192;
    static std::unordered_map<Key, qreal, KeyHash> heights;
    // Without wrapping the width has no influence, so it is stored as 0 and calls with different
    // widths share one entry.
    Key key{html, pixelSize, fontWeight, wrap ? width : 0, wrap};
    if (const auto it = heights.find(key); it != heights.end())
        return it->second;
    QTextDocument doc;
    const QFont font = setUpMeasuringDocument(doc, pixelSize, fontWeight);
    // Set on the document and again on the text option below, so both lay out with the font's
    // design metrics.
    doc.setUseDesignMetrics(true);
    QTextOption option = doc.defaultTextOption();
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    doc.setDefaultTextOption(option);
    doc.setHtml(html);
    if (wrap)
        doc.setTextWidth(std::max<qreal>(0, width));
    // An empty document takes the height of one line of the font, rounded up.
    const qreal height = doc.isEmpty() ? std::ceil(QFontMetricsF(font).height()) : doc.size().height();
    if (qsizetype(heights.size()) >= kRemembered)
        heights.clear();
    heights.emplace(std::move(key), height);
    return height;
}

namespace {

// Line breaks become <br>, and surrogates pass through unchanged as single units.
void appendEscaped(QString &out, QStringView text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\n':
            out += QLatin1String("<br>");
            break;
        default:
            out += c;
        }
    }
}

constexpr char16_t kPresentationSelector = 0xFE0F; // VS16: draw as emoji
constexpr char16_t kKeycap = 0x20E3;
constexpr char16_t kJoiner = 0x200D;

// The length of the code point at `at` (1, or 2 for a surrogate pair).
qsizetype codePointLength(QStringView text, qsizetype at)
{
    // A surrogate without its partner counts as one unit, so a scan always moves on and stays
    // inside the text.
    return text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 1;
}

char32_t codePointAt(QStringView text, qsizetype at)
{
    return codePointLength(text, at) == 2 ? QChar::surrogateToUcs4(text[at], text[at + 1]) : text[at].unicode();
}

// A character that rich text holds as something else.
bool changedInRichText(QChar c)
{
    // The selector and the keycap are in the list because they call for an emoji span, although
    // appendEscaped() leaves them as they are.
    const char16_t u = c.unicode();
    return u == '&' || u == '<' || u == '>' || u == '"' || u == '\n' || u == kPresentationSelector || u == kKeycap;
}

// What continues an emoji sequence: the presentation selector, the keycap,
// a skin tone, a tag (subdivision flags), or a joiner and the next emoji.
qsizetype sequenceEnd(QStringView text, qsizetype at)
{
    // Takes the first character whatever it is, so the end lies beyond `at`. "1", the selector and
    // the keycap make one sequence of 3 units.
    qsizetype end = at + codePointLength(text, at);
    while (end < text.size()) {
        const char32_t c = codePointAt(text, end);
        if (c == kPresentationSelector || c == kKeycap || (c >= 0x1F3FB && c <= 0x1F3FF) ||
            (c >= 0xE0020 && c <= 0xE007F)) {
            end += codePointLength(text, end);
        } else if (c == kJoiner && end + 1 < text.size()) {
            // Skips the joiner and then the character it ties on. A joiner at the very end of the
            // text has nothing to tie and is left as a character of its own.
            end += 1;
            end += codePointLength(text, end);
        } else {
            break;
        }
    }
    return end;
}

} // namespace

void appendRichText(QString &out, QStringView text)
{
    // Common text has nothing to change and is appended in one go, without the scan below.
    if (std::none_of(text.begin(), text.end(), changedInRichText)) {
        out += text;
        return;
    }
    out.reserve(out.size() + text.size() + text.size() / 8);
    // Start of the stretch that has not been written yet; it grows over ordinary characters until
    // an emoji span interrupts it.
    qsizetype plainFrom = 0;
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype end = sequenceEnd(text, at);
        const QStringView sequence = text.sliced(at, end - at);
        // A sequence that asks for emoji presentation draws from the colour
        // emoji font: the text font may carry its first character (☀, ☎, 1)
        // as a plain sign.
        if (sequence.size() > codePointLength(text, at) &&
            (sequence.contains(QChar(kPresentationSelector)) || sequence.contains(QChar(kKeycap)))) {
            // The waiting plain stretch goes out first, to keep the order of the text.
            appendEscaped(out, text.sliced(plainFrom, at - plainFrom));
            out += QLatin1String("<span style=\"font-family:'") + TextStyle::emojiFamily() + QLatin1String("'\">");
            out += sequence;
            out += QLatin1String("</span>");
            plainFrom = end;
        }
        // Moves by whole sequences, so that an emoji made of several characters is not split
        // between spans.
        at = end;
    }
    appendEscaped(out, text.sliced(plainFrom));
}

QString escapeRichText(const QString &text)
{
    // Returns the string itself when nothing would change, which costs no copy of its characters.
    if (std::none_of(text.begin(), text.end(), changedInRichText))
        return text;
    QString out;
    appendRichText(out, text);
    return out;
}

// Shows characters that would draw nothing or change the reading order. Tabs stay as they are, and
// line breaks do when `keepLineBreaks` is set.
QString visibleCodeText(const QString &code, bool keepLineBreaks)
{
    QString out;
    out.reserve(code.size());
    for (const QChar c : code) {
        const char16_t u = c.unicode();
        if (u == '\t' || (u == '\n' && keepLineBreaks)) {
            out += c;
        } else if (u < 0x20) {
            // The signs from U+2400 on follow the control codes in order: a line break, 0x0A,
            // becomes U+240A.
            out += QChar(char16_t(0x2400 + u));
        } else if (u == 0x7f) {
            out += QChar(char16_t(0x2421));
        } else if ((u >= 0x80 && u <= 0x9f) || u == 0x061c || (u >= 0x200b && u <= 0x200f) ||
                   (u >= 0x2028 && u <= 0x202e) || (u >= 0x2060 && u <= 0x2069) || u == 0xfeff) {
            // Direction marks, zero-width characters and similar appear as their code in at least
            // four digits: the code 85 is written as 0085.
            out += QLatin1String("\\u") +
                   QString::number(static_cast<uint>(u), 16).toUpper().rightJustified(4, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    return out;
}

ChatMarkdownLayout layoutChatMarkdown(const QString &text, const ChatMarkdownStyle &style, ChatMarkdownCache &cache,
                                      bool nested)
{
    // A new object per call, as run() moves its result out.
    Layouter layouter(style, cache, nested);
    return layouter.run(text);
}

ChatMarkdownPieceLayout layoutChatMarkdownPiece(const MdTree &tree, const ChatMarkdownStyle &style,
                                                ChatMarkdownCache &cache, const ChatMarkdownPieceStart &start)
{
    // The tree is parsed already, so laying out a piece does not ask the cache to parse.
    Layouter layouter(style, cache, false);
    return layouter.runPiece(tree, start);
}

QString chatPlainTextHtml(const QString &text, const ChatMarkdownStyle &style, ChatMarkdownCache &cache)
{
    QString html;
    appendChatPlainTextHtml(html, text, style, cache);
    return html;
}

void appendChatPlainTextHtml(QString &html, QStringView text, const ChatMarkdownStyle &style, ChatMarkdownCache &cache)
{
    Layouter layouter(style, cache, false);
    layouter.plainHtml(text, html);
}

// Adds lines to a text block that is finished. `html` is the bare inline markup, as paragraphHtml
// holds it, without a div around it.
void appendParagraphLines(ChatMarkdownBlock &paragraph, const QString &html, const QString &plain)
{
    static const QString close = QStringLiteral("</div>");
    // The closing tag comes off and goes back on after the new lines, so they share the
    // paragraph's line height and white-space rule.
    if (paragraph.html.endsWith(close))
        paragraph.html.chop(close.size());
    paragraph.html += QLatin1String("<br>");
    paragraph.html += html;
    paragraph.html += close;
    paragraph.plain += QLatin1Char('\n');
    paragraph.plain += plain;
    // A link found earlier stays the first; the new lines are searched only when there was none.
    if (paragraph.firstLink.isEmpty()) {
        const auto anchor = html.indexOf(QLatin1String("<a href=\""));
        if (anchor >= 0) {
            const auto from = anchor + 9;
            paragraph.firstLink = html.mid(from, html.indexOf(QLatin1Char('"'), from) - from);
        }
    }
}

// Adds rows to a table that is laid out already. They must be padded to the table's own column
// count, or the flat cell list would shift.
void appendTableRows(ChatMarkdownBlock &table, const ChatMarkdownTableRows &rows)
{
    // Without rows the line break added below would leave an empty line in the plain text.
    if (rows.rows == 0)
        return;
    table.cells += rows.cells;
    table.plain += QLatin1Char('\n');
    table.plain += rows.plain;
    // Summed up again, since columns may have grown: with widths 40 and 60, and new rows that need
    // 50 and 30, it becomes 50 + 60 = 110.
    table.tableWidth = 0;
    for (int c = 0; c < table.columnWidths.size(); ++c) {
        if (c < rows.columnWidths.size())
            table.columnWidths[c] = std::max(table.columnWidths[c], rows.columnWidths[c]);
        table.tableWidth += table.columnWidths[c];
    }
}

} // namespace orvane::chat
