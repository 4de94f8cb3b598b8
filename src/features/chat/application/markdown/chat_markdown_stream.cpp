#include "features/chat/application/markdown/chat_markdown_stream.h"

#include "features/chat/application/markdown/chat_markdown_text.h"

#include <algorithm>
#include <cstring>

namespace orvane::chat {

namespace {

// Cuts tried by parsing at one update; cuts found not to hold are
// remembered, so a later update tries new ones.
constexpr int kTries = 3;

// What closes a text block's rich text.
constexpr QLatin1StringView kParagraphEnd("</div>");

bool spaceOrTab(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The line before the one that starts at `at` is blank.
bool blankLineBefore(const QString &text, qsizetype at)
{
    qsizetype i = at - 2;
    while (i >= 0 && (spaceOrTab(text.at(i)) || text.at(i) == QLatin1Char('\r')))
        --i;
    return i >= 0 && text.at(i) == QLatin1Char('\n');
}

// The line before the one that starts at `at` may be a heading or a rule
// (the parse says whether it is).
bool headingOrRuleBefore(const QString &text, qsizetype at)
{
    qsizetype start = at - 1;
    while (start > 0 && text.at(start - 1) != QLatin1Char('\n'))
        --start;
    qsizetype i = start;
    while (i < at - 1 && spaceOrTab(text.at(i)))
        ++i;
    if (i < at - 1 && text.at(i) == QLatin1Char('#'))
        return true;
    bool any = false;
    for (; i < at - 1; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('-') || c == QLatin1Char('=') || c == QLatin1Char('*') || c == QLatin1Char('_'))
            any = true;
        else if (!spaceOrTab(c) && c != QLatin1Char('\r'))
            return false;
    }
    return any;
}

// A line that starts with this may be a list item.
bool mayStartItem(QChar c)
{
    return c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('*') ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// The line that ends before `at` starts with ">".
bool quoteLineBefore(const QString &text, qsizetype at)
{
    qsizetype start = at - 1;
    while (start > 0 && text.at(start - 1) != QLatin1Char('\n'))
        --start;
    return text.at(start) == QLatin1Char('>');
}

// Characters that may open markup running on over lines (emphasis, code,
// links, HTML).
bool opensInlines(QChar c)
{
    switch (c.unicode()) {
    case '*':
    case '_':
    case '~':
    case '`':
    case '[':
    case '<':
        return true;
    default:
        return false;
    }
}

// Characters that join the character before them into one emoji sequence.
bool joinsBefore(QChar c)
{
    const char16_t u = c.unicode();
    return c.isSurrogate() || u == 0x200d || u == 0x20e3 || (u >= 0xfe00 && u <= 0xfe0f);
}

// Every surrogate in `text` from `from` on stands in a pair (the checks of
// a text run on valid text only: a lone one makes a text no markdown).
bool pairedFrom(const QString &text, qsizetype from)
{
    for (qsizetype i = std::max<qsizetype>(0, from); i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        } else if (c.isLowSurrogate() && (i == 0 || !text.at(i - 1).isHighSurrogate())) {
            return false;
        }
    }
    return true;
}

// The text of a quote's line that holds only text going on with the
// paragraph before it, or "": ">" and a space at most, then characters that
// start no markup (no emphasis, code, link, autolink, entity, escape, HTML
// or table cell), beginning with a letter of its own and neither beginning
// nor ending in white space. The paragraph holds that text as it stands.
QStringView quoteLineText(QStringView line)
{
    if (line.isEmpty() || line.front() != QLatin1Char('>'))
        return {};
    QStringView text = line.sliced(1);
    if (!text.isEmpty() && text.front() == QLatin1Char(' '))
        text = text.sliced(1);
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return {};
    const QChar first = text.front();
    if (first.unicode() < 0x80 ? !first.isLetter() : first == QChar(0xfeff))
        return {};
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x80) {
            if (u == 0xfeff)
                return {};
            continue;
        }
        const bool inert = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == ' ' ||
                           (u != 0 && std::strchr(",;?\"'()/%+=-#$^{}@", u) != nullptr);
        if (!inert)
            return {};
    }
    return text;
}

// The line that ends before `at` holds a "|".
bool pipeBefore(const QString &text, qsizetype at)
{
    for (qsizetype i = at - 2; i >= 0 && text.at(i) != QLatin1Char('\n'); --i) {
        if (text.at(i) == QLatin1Char('|'))
            return true;
    }
    return false;
}

// The start of the line `count` lines before the end of `text` (which ends
// with a line end), lines ending as the parser ends them (\n, \r or \r\n).
qsizetype lineStartFromEnd(const QString &text, int count)
{
    qsizetype at = text.size();
    for (int seen = 0; seen < count && at > 0; ++seen) {
        // Past the line end of the line before.
        qsizetype i = at - 1;
        if (i > 0 && text.at(i) == QLatin1Char('\n') && text.at(i - 1) == QLatin1Char('\r'))
            --i;
        while (i > 0 && text.at(i - 1) != QLatin1Char('\n') && text.at(i - 1) != QLatin1Char('\r'))
            --i;
        at = i;
    }
    return at;
}

qsizetype commonPrefix(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    // The common case, a text that goes on from the one before, in blocks
    // the compiler compares fast; the first difference then in the block
    // that holds it.
    constexpr qsizetype kBlock = 4096;
    qsizetype at = 0;
    while (at < n) {
        const qsizetype length = std::min(kBlock, n - at);
        if (std::memcmp(a.constData() + at, b.constData() + at, std::size_t(length) * sizeof(QChar)) != 0)
            break;
        at += length;
    }
    if (at >= n)
        return n;
    const auto stop = std::mismatch(a.constData() + at, a.constData() + n, b.constData() + at).first;
    return stop - a.constData();
}

} // namespace

std::vector<ChatMarkdownStream::Candidate> ChatMarkdownStream::candidateCuts(const QString &text, qsizetype from) const
{
    std::vector<Candidate> out;
    for (qsizetype nl = text.indexOf(QLatin1Char('\n'), from); nl >= 0 && nl + 1 < text.size();
         nl = text.indexOf(QLatin1Char('\n'), nl + 1)) {
        const qsizetype at = nl + 1;
        if (at <= from)
            continue;
        const QChar c = text.at(at);
        // A piece never starts with a byte-order mark: the parser drops one
        // at the start of a text.
        if (c == QChar(0xfeff))
            continue;
        Candidate cut;
        cut.at = at;
        if (blankLineBefore(text, at)) {
            if (spaceOrTab(c) || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
                continue;
            cut.settled = true;
        } else {
            cut.settled = headingOrRuleBefore(text, at);
            // Where a block broke up, a line inside one ends nothing.
            const bool inside = at >= m_brokenUpTo;
            cut.item = inside && mayStartItem(c);
            cut.row = pipeBefore(text, at);
            cut.quote = inside && c == QLatin1Char('>') && quoteLineBefore(text, at);
        }
        if (cut.settled || cut.item || cut.row || cut.quote)
            out.push_back(cut);
    }
    return out;
}

void ChatMarkdownStream::reset()
{
    m_pieces.clear();
    m_rejected.clear();
    m_rejectedFor = -1;
    m_brokenUpTo = 0;
    m_blocks.clear();
    m_links.clear();
    m_text.clear();
    m_checked = -1;
    m_plain = false;
}

void ChatMarkdownStream::layWhole(const QString &text, ChatMarkdownCache &cache)
{
    reset();
    ChatMarkdownLayout layout = layoutChatMarkdown(text, m_style, cache);
    m_blocks = std::move(layout.blocks);
    m_links = std::move(layout.links);
    m_laidOut += static_cast<qint64>(m_blocks.size());
    m_text = text;
    m_laidWhole = true;
    m_firstChanged = -1;
    m_kept = {};
    if (m_blocks.size() == 1 && m_blocks.front().isText() && !looksLikeMarkdown(text)) {
        // Its rich text is the paragraph tag's opening, the text's, and the closing.
        m_plain = true;
        m_plainUpTo = 0;
        m_plainHtml = m_blocks.front().html.indexOf(QLatin1Char('>')) + 1;
    }
}

bool ChatMarkdownStream::growPlain(const QString &text, qsizetype common, ChatMarkdownCache &cache)
{
    if (!m_plain || common != m_text.size() || m_plainHtml <= 0 || !pairedFrom(text, m_text.size() - 1))
        return false;
    // The text went on without turning markdown: what shows markdown lies
    // in what was added or in the last line it went on.
    const QStringView all(text);
    const qsizetype lastLine = m_text.isEmpty() ? 0 : m_text.lastIndexOf(QLatin1Char('\n'), m_text.size() - 1) + 1;
    if (looksLikeMarkdown(all.sliced(lastLine)))
        return false;
    // The rich text is final up to the last white space: no mention runs
    // over it, and no emoji sequence when the next character starts one.
    qsizetype split = text.size() - 1;
    while (split > m_plainUpTo && !(text.at(split - 1).isSpace() && !joinsBefore(text.at(split))))
        --split;
    ChatMarkdownBlock &block = m_blocks.front();
    m_kept = {true, m_plainHtml, m_text.size(), 0};
    block.html.truncate(m_plainHtml);
    if (split > m_plainUpTo) {
        appendChatPlainTextHtml(block.html, all.sliced(m_plainUpTo, split - m_plainUpTo), m_style, cache);
        m_plainUpTo = split;
        m_plainHtml = block.html.size();
    }
    appendChatPlainTextHtml(block.html, all.sliced(m_plainUpTo), m_style, cache);
    block.html += kParagraphEnd;
    block.plain = text;
    m_text = text;
    m_firstChanged = 0;
    ++m_laidOut;
    return true;
}

bool ChatMarkdownStream::checksHold(const QString &text, qsizetype common)
{
    // Texts that the text layer changes before parsing, whose link
    // definitions reach back, or that are not markdown: laid out whole. A
    // text that goes on from the one checked last is checked from there.
    const bool goesOn =
        m_checked >= 0 && common == m_checked && text.size() >= m_checked && pairedFrom(text, m_checked - 1);
    if (!goesOn) {
        m_markdownForGood = false;
        m_hasAngle = text.contains(QLatin1Char('<'));
        if (text.contains(QLatin1String("]:")))
            return false;
    } else if (text.indexOf(QLatin1String("]:"), std::max<qsizetype>(0, m_checked - 1)) >= 0) {
        return false;
    }
    if (!m_markdownForGood) {
        if (!looksLikeMarkdown(text))
            return false;
        m_markdownForGood = looksLikeMarkdownForGood(text);
    }
    // A text without a "<" is bare markdown.
    if (goesOn && !m_hasAngle)
        m_hasAngle = text.indexOf(QLatin1Char('<'), m_checked) >= 0;
    if (m_hasAngle && !isBareMarkdown(text))
        return false;
    m_checked = text.size();
    return true;
}

ChatMarkdownPieceStart ChatMarkdownStream::tailEntry() const
{
    ChatMarkdownPieceStart start;
    if (m_pieces.empty())
        return start;
    const Piece &p = m_pieces.back();
    start.blocks = p.blocksEnd;
    start.links = p.linksEnd;
    start.continuesList = p.goes == Goes::LooseList || p.goes == Goes::TightList;
    start.listStart = p.listStart;
    start.listItems = p.listItems;
    start.tableColumns = p.goes == Goes::Table ? static_cast<int>(p.tableWidths.size()) : 0;
    start.continuesParagraph = p.goes == Goes::Quote;
    return start;
}

void ChatMarkdownStream::restore()
{
    const ChatMarkdownPieceStart kept = tailEntry();
    m_blocks.resize(static_cast<std::size_t>(kept.blocks));
    m_links.resize(kept.links);
    m_firstChanged = kept.blocks;
    m_kept = {};
    if (m_blocks.empty())
        return;
    if (tailGoes() == Goes::Quote) {
        // The paragraph's block as the last piece left it.
        const Piece &p = m_pieces.back();
        ChatMarkdownBlock &paragraph = m_blocks.back();
        m_kept = {true, p.paragraphHtml, p.paragraphPlain, 0};
        paragraph.html.truncate(p.paragraphHtml);
        paragraph.html += kParagraphEnd;
        paragraph.plain.truncate(p.paragraphPlain);
        paragraph.firstLink = p.paragraphLink;
        m_firstChanged = kept.blocks - 1;
        return;
    }
    if (tailGoes() != Goes::Table)
        return;
    // The table's block as the last piece left it: the rows after it go.
    const Piece &p = m_pieces.back();
    ChatMarkdownBlock &table = m_blocks.back();
    m_kept = {true, table.html.size(), p.tablePlain, p.tableCells};
    table.cells.resize(p.tableCells);
    table.plain.truncate(p.tablePlain);
    table.columnWidths = p.tableWidths;
    table.tableWidth = 0;
    for (const qreal w : table.columnWidths)
        table.tableWidth += w;
    m_firstChanged = kept.blocks - 1;
}

MdTreePtr ChatMarkdownStream::parse(const QString &piece, const MdListMark *continues, bool loose)
{
    ++m_parses;
    m_parsedChars += piece.size();
    return parseChatMarkdownPiece(piece, continues, loose);
}

MdTreePtr ChatMarkdownStream::parsePiece(const QString &text, qsizetype from, qsizetype to)
{
    const QStringView piece = QStringView(text).sliced(from, to - from);
    switch (tailGoes()) {
    case Goes::No:
    case Goes::Quote:
        return parse(piece.toString(), nullptr, true);
    case Goes::LooseList:
    case Goes::TightList:
        return parse(piece.toString(), &m_pieces.back().lastList, tailGoes() == Goes::LooseList);
    case Goes::Table:
        return parse(m_pieces.back().tableHead + piece.toString(), nullptr, true);
    }
    return parse(piece.toString(), nullptr, true);
}

bool ChatMarkdownStream::breaks(const MdTree &tree) const
{
    switch (tailGoes()) {
    case Goes::TightList:
        return tree.edges.continued && tree.edges.firstLoose;
    case Goes::Quote:
        return !tree.edges.firstQuoteParagraph;
    default:
        return false;
    }
}

ChatMarkdownStream::Decision ChatMarkdownStream::quoteCut(const QString &text, qsizetype at, qsizetype lineEnd)
{
    const Decision reject{Verdict::Reject, Goes::No, lineEnd + 1, nullptr, {}};
    // The paragraph's lines before the cut (back to its piece's start, or to
    // a line that ends any paragraph, which may take in more) open nothing
    // that a later line could close.
    const qsizetype start = tailStart();
    qsizetype from = at;
    while (from > start) {
        // The line that ends at from - 1.
        const qsizetype end = from - 1;
        const qsizetype lineStart = end > 0 ? text.lastIndexOf(QLatin1Char('\n'), end - 1) + 1 : 0;
        const QStringView line = QStringView(text).sliced(lineStart, end - lineStart).trimmed();
        if (line.isEmpty() || line == QLatin1String(">"))
            break;
        from = lineStart;
    }
    // The line before is a line of the paragraph, not a blank line of the quote.
    if (from == at)
        return reject;
    for (qsizetype i = std::max(from, start); i < at; ++i) {
        if (opensInlines(text.at(i)))
            return reject;
    }
    // The line before ends in a soft break (no trailing blank or backslash),
    // and the emoji sequences on either side of it stay apart.
    qsizetype last = at - 2;
    if (last >= 0 && text.at(last) == QLatin1Char('\r'))
        --last;
    if (last < 0 || spaceOrTab(text.at(last)) || text.at(last) == QLatin1Char('\\') || joinsBefore(text.at(last)))
        return reject;
    qsizetype first = at + 1;
    while (first < lineEnd && spaceOrTab(text.at(first)))
        ++first;
    // A blank line of the quote ends the paragraph, whatever follows it.
    if (first >= lineEnd || (text.at(first) == QLatin1Char('\r') && first + 1 == lineEnd))
        return reject;
    if (joinsBefore(text.at(first)))
        return reject;
    // The line goes on with an open paragraph in a quote, and starts one of
    // its own when parsed alone. A line that starts with a letter of its own
    // and holds no "|" starts no block that could end the paragraph or take
    // it in; another line is parsed after a paragraph's line to see.
    const QStringView line = QStringView(text).sliced(at, lineEnd + 1 - at);
    const bool letter = first < lineEnd && (text.at(first).unicode() >= 0x80 || text.at(first).isLetter());
    if (!letter || line.contains(QLatin1Char('|'))) {
        const MdTreePtr seam = parse(QStringLiteral("> x\n") + line.toString(), nullptr, true);
        const MdNode &root = seam->root();
        if (root.children.size() != 1 || seam->at(root.children.front()).tag != MdTag::Blockquote ||
            seam->at(root.children.front()).children.size() != 1 || !seam->edges.lastQuoteParagraph)
            return reject;
    }
    MdTreePtr next = parse(text.mid(at), nullptr, true);
    if (!next->edges.firstQuoteParagraph)
        return reject;
    return {Verdict::Cut, Goes::Quote, lineEnd + 1, std::move(next), {}};
}

bool ChatMarkdownStream::quoteTextLines(const QString &text, qsizetype start, ChatMarkdownCache &cache)
{
    if (m_blocks.empty() || !m_blocks.back().isText())
        return false;
    // The lines from the piece's start: where each starts, and its text
    // after the quote's marker.
    struct Line {
        qsizetype start = 0;
        qsizetype end = 0;
        QStringView text;
    };
    std::vector<Line> lines;
    const QStringView all(text);
    for (qsizetype at = start; at < all.size();) {
        qsizetype end = all.indexOf(QLatin1Char('\n'), at);
        if (end < 0)
            end = all.size();
        QStringView whole = all.sliced(at, end - at);
        // The paragraph's last line ends without the blanks after it.
        while (end == all.size() && whole.size() > 1 && whole.back() == QLatin1Char(' '))
            whole.chop(1);
        Line line{at, end, quoteLineText(whole)};
        if (line.text.isEmpty())
            return false;
        // Lines meet in a soft break that parts the emoji sequences on
        // either side of it.
        if (!lines.empty() && (joinsBefore(lines.back().text.back()) || joinsBefore(line.text.front())))
            return false;
        lines.push_back(line);
        at = end + 1;
    }
    if (lines.empty())
        return false;
    // A cut before a line holds once that line has ended: the last whole
    // line stays in the last piece with the line after it.
    std::size_t last = lines.size() - 1;
    if (last > 0 && lines.back().end == all.size())
        --last;
    const auto joined = [&](std::size_t from, std::size_t to) {
        QString out;
        for (std::size_t i = from; i < to; ++i) {
            if (i > from)
                out += QLatin1Char('\n');
            out += lines[i].text;
        }
        return out;
    };
    ChatMarkdownBlock &paragraph = m_blocks.back();
    if (last > 0) {
        const QString settled = joined(0, last);
        appendParagraphLines(paragraph, chatPlainTextHtml(settled, m_style, cache), settled);
        ++m_laidOut;
        Piece p;
        p.end = lines[last].start;
        p.settledAt = lines[last].end + 1;
        p.blocksEnd = static_cast<int>(m_blocks.size());
        p.linksEnd = static_cast<int>(m_links.size());
        p.goes = Goes::Quote;
        p.paragraphHtml = paragraph.html.size() - kParagraphEnd.size();
        p.paragraphPlain = paragraph.plain.size();
        p.paragraphLink = paragraph.firstLink;
        m_pieces.push_back(std::move(p));
        m_rejected.clear();
        m_rejectedFor = lines[last].start;
    }
    const QString rest = joined(last, lines.size());
    appendParagraphLines(paragraph, chatPlainTextHtml(rest, m_style, cache), rest);
    ++m_laidOut;
    return true;
}

qsizetype ChatMarkdownStream::itemMarkEnd(const QString &text, qsizetype at, const MdListMark &mark)
{
    qsizetype i = at;
    if (mark.ordered) {
        while (i < text.size() && i - at < 9 && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'))
            ++i;
        if (i == at)
            return -1;
    }
    if (i + 1 >= text.size() || text.at(i) != QLatin1Char(mark.mark) || text.at(i + 1) != QLatin1Char(' '))
        return -1;
    return i + 2;
}

qsizetype ChatMarkdownStream::itemLinesEnd(const QString &text, qsizetype start, const MdListMark &mark)
{
    // Every line starts an item with the list's marker and a space.
    qsizetype lastWhole = -1;
    for (qsizetype at = start; at < text.size();) {
        if (itemMarkEnd(text, at, mark) < 0)
            return -1;
        const qsizetype end = text.indexOf(QLatin1Char('\n'), at);
        if (end < 0)
            break;
        lastWhole = at;
        at = end + 1;
    }
    return lastWhole;
}

qsizetype ChatMarkdownStream::itemSureAt(const QString &text, qsizetype at, const MdListMark &mark)
{
    // After the marker and its space a letter of its own (no marker, rule,
    // quote, fence, heading, task box or white space): whatever follows on
    // the line, it is an item of the list.
    const qsizetype i = itemMarkEnd(text, at, mark);
    if (i < 0 || i >= text.size())
        return -1;
    const QChar c = text.at(i);
    const char16_t u = c.unicode();
    const bool letter = u < 0x80 ? c.isLetter() : !c.isSpace() && u != 0xfeff && !c.isLowSurrogate();
    return letter ? i + 1 : -1;
}

bool ChatMarkdownStream::listItemLines(const QString &text, qsizetype start, const MdTree &tree,
                                       ChatMarkdownCache &cache)
{
    // One list that goes on with the one before, an item a line, a block an item.
    const MdNode &root = tree.root();
    if (root.children.size() != 1 || tree.edges.first != MdEdges::Kind::List || !tree.edges.continued)
        return false;
    std::vector<qsizetype> starts;
    for (qsizetype at = start; at < text.size();) {
        starts.push_back(at);
        const qsizetype end = text.indexOf(QLatin1Char('\n'), at);
        if (end < 0)
            break;
        at = end + 1;
    }
    const std::size_t items = tree.at(root.children.front()).children.size();
    if (items != starts.size())
        return false;
    const ChatMarkdownPieceStart entry = tailEntry();
    ChatMarkdownPieceLayout laid = layoutChatMarkdownPiece(tree, m_style, cache, entry);
    if (laid.layout.blocks.size() != items || laid.continuesTable || laid.continuesParagraph)
        return false;
    // A cut before an item's line holds once that line has ended, or has
    // begun as an item for sure: the items before it settle as a piece, their
    // blocks and links laid out as they stand.
    const MdListMark mark = m_pieces.back().lastList;
    const qsizetype lastWhole = itemLinesEnd(text, start, mark);
    auto settled = static_cast<std::size_t>(std::find(starts.begin(), starts.end(), lastWhole) - starts.begin());
    qsizetype settledAt = settled < starts.size() ? text.indexOf(QLatin1Char('\n'), lastWhole) + 1 : 0;
    if (settled + 1 < starts.size()) {
        if (const qsizetype sure = itemSureAt(text, starts[settled + 1], mark); sure > 0) {
            ++settled;
            settledAt = sure;
        }
    }
    int links = 0;
    for (std::size_t i = 0; i < settled && i < items; ++i)
        links += static_cast<int>(laid.layout.blocks[i].html.count(QLatin1String("<a href=\"")));
    const Goes goes = tailGoes();
    m_laidOut += static_cast<qint64>(items);
    for (ChatMarkdownBlock &b : laid.layout.blocks)
        m_blocks.push_back(std::move(b));
    m_links += laid.layout.links;
    if (settled == 0 || settled >= items)
        return true;
    Piece p;
    p.end = starts[settled];
    p.settledAt = settledAt;
    p.blocksEnd = entry.blocks + static_cast<int>(settled);
    p.linksEnd = entry.links + links;
    p.goes = goes;
    p.lastList = mark;
    p.listStart = laid.lastListStart;
    p.listItems = entry.listItems + static_cast<int>(settled);
    m_pieces.push_back(std::move(p));
    m_rejected.clear();
    m_rejectedFor = starts[settled];
    return true;
}

ChatMarkdownStream::Decision ChatMarkdownStream::decide(const QString &text, const Candidate &cut, const MdTree &before)
{
    const qsizetype at = cut.at;
    const MdEdges &edges = before.edges;
    if (!blankLineBefore(text, at)) {
        // A heading or a rule closes on its line: the next line starts afresh.
        if (cut.settled && edges.last == MdEdges::Kind::Closed)
            return {Verdict::Cut, Goes::No, at + 1, nullptr, {}};
        // A table's row ends on its line; the rows after it are parsed
        // below a copy of the header and the delimiter row.
        if (cut.row && edges.lastTable) {
            Decision d{Verdict::Cut, Goes::Table, at + 1, nullptr, {}};
            const std::size_t children = before.root().children.size();
            if (tailGoes() == Goes::Table && children == 1) {
                d.tableHead = m_pieces.back().tableHead;
            } else {
                const QString piece = text.mid(tailStart(), at - tailStart());
                const qsizetype rows = lineStartFromEnd(piece, edges.lastTableRows);
                const qsizetype head = lineStartFromEnd(piece, edges.lastTableRows + 2);
                d.tableHead = piece.mid(head, rows - head);
            }
            return d;
        }
        if (cut.quote && edges.lastQuoteParagraph) {
            const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), at);
            if (lineEnd < 0)
                return {Verdict::Wait, Goes::No, 0, nullptr, {}};
            return quoteCut(text, at, lineEnd);
        }
        if (!cut.item || edges.last != MdEdges::Kind::List)
            return {Verdict::Reject, Goes::No, at + 1, nullptr, {}};
        // The next line starts an item of the list, or a list of its own,
        // or neither: its whole line says.
        const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), at);
        if (lineEnd < 0)
            return {Verdict::Wait, Goes::No, 0, nullptr, {}};
        MdTreePtr next = parse(text.mid(at), &edges.lastList, edges.lastLoose);
        if (next->edges.first != MdEdges::Kind::List)
            return {Verdict::Reject, Goes::No, lineEnd + 1, nullptr, {}};
        if (!next->edges.continued)
            return {Verdict::Cut, Goes::No, lineEnd + 1, std::move(next), {}};
        if (edges.lastLoose)
            return {Verdict::Cut, Goes::LooseList, lineEnd + 1, std::move(next), {}};
        // The items after the cut turn the list loose: it is laid out again
        // from its start.
        if (next->edges.firstLoose) {
            m_brokenUpTo = text.size();
            return {Verdict::Reject, Goes::No, text.size(), nullptr, {}};
        }
        return {Verdict::Cut, Goes::TightList, lineEnd + 1, std::move(next), {}};
    }
    // Code and raw HTML blocks may run on over blank lines.
    if (edges.last == MdEdges::Kind::None || edges.last == MdEdges::Kind::Open)
        return {Verdict::Reject, Goes::No, at + 1, nullptr, {}};
    if (edges.last != MdEdges::Kind::List || !mayStartItem(text.at(at)))
        return {Verdict::Cut, Goes::No, at + 1, nullptr, {}};
    // Whether the line goes on with the list is settled by the whole line.
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), at);
    if (lineEnd < 0)
        return {Verdict::Wait, Goes::No, 0, nullptr, {}};
    MdTreePtr next = parse(text.mid(at), &edges.lastList, true);
    if (!next->edges.continued)
        return {Verdict::Cut, Goes::No, lineEnd + 1, std::move(next), {}};
    // The blank line makes the list loose: its earlier items must be laid out loose already.
    if (!edges.lastLoose)
        return {Verdict::Reject, Goes::No, lineEnd + 1, nullptr, {}};
    return {Verdict::Cut, Goes::LooseList, lineEnd + 1, std::move(next), {}};
}

bool ChatMarkdownStream::append(const MdTree &tree, ChatMarkdownCache &cache, ChatMarkdownPieceLayout &laid)
{
    const ChatMarkdownPieceStart start = tailEntry();
    laid = layoutChatMarkdownPiece(tree, m_style, cache, start);
    if (start.tableColumns > 0) {
        // The piece was parsed below the table's header: it goes on with the table.
        if (!laid.continuesTable || laid.tableRows.columns != start.tableColumns || m_blocks.empty() ||
            !m_blocks.back().isTable())
            return false;
        appendTableRows(m_blocks.back(), laid.tableRows);
        m_laidOut += laid.tableRows.rows;
    }
    if (start.continuesParagraph) {
        if (!laid.continuesParagraph || m_blocks.empty() || !m_blocks.back().isText())
            return false;
        appendParagraphLines(m_blocks.back(), laid.paragraphHtml, laid.paragraphPlain);
        ++m_laidOut;
    }
    m_laidOut += static_cast<qint64>(laid.layout.blocks.size());
    for (ChatMarkdownBlock &b : laid.layout.blocks)
        m_blocks.push_back(std::move(b));
    m_links += laid.layout.links;
    return true;
}

bool ChatMarkdownStream::settle(const MdTree &tree, qsizetype end, const Decision &d, ChatMarkdownCache &cache)
{
    ChatMarkdownPieceLayout laid;
    if (!append(tree, cache, laid))
        return false;
    Piece p;
    p.end = end;
    p.settledAt = d.settledAt;
    p.blocksEnd = static_cast<int>(m_blocks.size());
    p.linksEnd = static_cast<int>(m_links.size());
    p.goes = d.goes;
    p.lastList = tree.edges.lastList;
    p.listStart = laid.lastListStart;
    p.listItems = laid.lastListItems;
    if (d.goes == Goes::Table) {
        if (m_blocks.empty() || !m_blocks.back().isTable())
            return false;
        const ChatMarkdownBlock &table = m_blocks.back();
        p.tableHead = d.tableHead;
        p.tableCells = static_cast<int>(table.cells.size());
        p.tablePlain = table.plain.size();
        p.tableWidths = table.columnWidths;
    }
    if (d.goes == Goes::Quote) {
        if (m_blocks.empty() || !m_blocks.back().isText())
            return false;
        const ChatMarkdownBlock &paragraph = m_blocks.back();
        if (!paragraph.html.endsWith(kParagraphEnd))
            return false;
        // Where the lines end, before the closing tag.
        p.paragraphHtml = paragraph.html.size() - kParagraphEnd.size();
        p.paragraphPlain = paragraph.plain.size();
        p.paragraphLink = paragraph.firstLink;
    }
    m_pieces.push_back(std::move(p));
    return true;
}

bool ChatMarkdownStream::restyle(const ChatMarkdownStyle &style)
{
    if (m_started && style == m_style)
        return false;
    m_started = true;
    m_style = style;
    reset();
    m_laidWhole = true;
    return true;
}

void ChatMarkdownStream::update(const QString &text, const ChatMarkdownStyle &style, ChatMarkdownCache &cache)
{
    restyle(style);
    lay(text, commonPrefix(m_text, text), cache);
}

void ChatMarkdownStream::grow(const QString &text, const ChatMarkdownStyle &style, ChatMarkdownCache &cache)
{
    if (restyle(style) || text.size() < m_text.size()) {
        update(text, style, cache);
        return;
    }
    Q_ASSERT(QStringView(text).first(m_text.size()) == m_text);
    lay(text, m_text.size(), cache);
}

void ChatMarkdownStream::lay(const QString &text, qsizetype common, ChatMarkdownCache &cache)
{
    if (growPlain(text, common, cache))
        return;
    m_plain = false;
    if (!checksHold(text, m_laidWhole ? -1 : common)) {
        layWhole(text, cache);
        return;
    }
    m_laidWhole = false;
    while (!m_pieces.empty() && m_pieces.back().settledAt > common)
        m_pieces.pop_back();
    if (m_brokenUpTo > common)
        m_brokenUpTo = 0;
    MdTreePtr tail;
    for (;;) {
        restore();
        qsizetype start = tailStart();
        if (m_rejectedFor != start) {
            m_rejected.clear();
            m_rejectedFor = start;
        }
        std::erase_if(m_rejected, [common](const auto &r) { return r.second > common; });
        if (tailGoes() == Goes::Quote && start >= m_brokenUpTo && quoteTextLines(text, start, cache)) {
            m_text = text;
            return;
        }
        if ((tailGoes() == Goes::TightList || tailGoes() == Goes::LooseList) && start >= m_brokenUpTo &&
            itemLinesEnd(text, start, m_pieces.back().lastList) >= 0) {
            tail = parsePiece(text, start, text.size());
            if (!breaks(*tail) && listItemLines(text, start, *tail, cache)) {
                m_text = text;
                return;
            }
        }

        const std::vector<Candidate> cuts = candidateCuts(text, start);
        bool loosened = false;
        int tries = 0;
        for (auto it = cuts.rbegin(); it != cuts.rend() && tries < kTries; ++it) {
            const qsizetype at = it->at;
            if (std::any_of(m_rejected.begin(), m_rejected.end(), [at](const auto &r) { return r.first == at; }))
                continue;
            // An item cut waits for its line to end.
            if (!it->settled && !it->row && text.indexOf(QLatin1Char('\n'), at) < 0)
                continue;
            ++tries;
            const MdTreePtr before = parsePiece(text, start, at);
            if (breaks(*before)) {
                loosened = true;
                break;
            }
            Decision d = decide(text, *it, *before);
            if (d.verdict == Verdict::Reject) {
                m_rejected.emplace_back(at, d.settledAt);
                continue;
            }
            if (d.verdict == Verdict::Wait)
                continue;
            if (!settle(*before, at, d, cache)) {
                layWhole(text, cache);
                return;
            }
            start = at;
            m_rejected.clear();
            m_rejectedFor = start;
            tail = std::move(d.next);
            break;
        }
        if (!loosened) {
            if (!tail)
                tail = parsePiece(text, start, text.size());
            loosened = breaks(*tail);
        }
        if (!loosened)
            break;
        // A list laid out tight turned loose, or a quote's paragraph became
        // another block: it is laid out again from the piece it began in.
        tail.reset();
        const Goes broken = tailGoes();
        while (!m_pieces.empty() && m_pieces.back().goes == broken)
            m_pieces.pop_back();
        m_brokenUpTo = text.size();
    }
    ChatMarkdownPieceLayout laid;
    if (!append(*tail, cache, laid)) {
        layWhole(text, cache);
        return;
    }
    m_text = text;
    if (m_blocks.empty()) {
        // Markdown that lays out as nothing shows its source: one block.
        layWhole(text, cache);
        m_firstChanged = 0;
    }
}

} // namespace orvane::chat
