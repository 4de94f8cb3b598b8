#include "features/chat/application/markdown/chat_markdown_stream.h"

#include "features/chat/application/markdown/chat_markdown_text.h"

#include <algorithm>

namespace orvane::chat {

namespace {

// Cuts tried by parsing at one update; cuts found not to hold are
// remembered, so a later update tries new ones.
constexpr int kTries = 3;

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

// Line starts after `from` where a piece may end, in text order.
std::vector<qsizetype> candidateCuts(const QString &text, qsizetype from)
{
    std::vector<qsizetype> out;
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
        if (blankLineBefore(text, at)) {
            if (!spaceOrTab(c) && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
                out.push_back(at);
        } else if (headingOrRuleBefore(text, at)) {
            out.push_back(at);
        }
    }
    return out;
}

qsizetype commonPrefix(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const auto stop = std::mismatch(a.constData(), a.constData() + n, b.constData()).first;
    return stop - a.constData();
}

} // namespace

void ChatMarkdownStream::reset()
{
    m_pieces.clear();
    m_rejected.clear();
    m_rejectedFor = -1;
    m_blocks.clear();
    m_links.clear();
    m_text.clear();
}

void ChatMarkdownStream::layWhole(const QString &text, ChatMarkdownCache &cache)
{
    reset();
    ChatMarkdownLayout layout = layoutChatMarkdown(text, m_style, cache);
    m_blocks = std::move(layout.blocks);
    m_links = std::move(layout.links);
    m_text = text;
    m_laidWhole = true;
    m_firstChanged = -1;
}

ChatMarkdownPieceStart ChatMarkdownStream::tailEntry() const
{
    ChatMarkdownPieceStart start;
    if (m_pieces.empty())
        return start;
    const Piece &p = m_pieces.back();
    start.blocks = p.blocksEnd;
    start.links = p.linksEnd;
    start.continuesList = p.nextContinues;
    start.listStart = p.listStart;
    start.listItems = p.listItems;
    return start;
}

const MdListMark *ChatMarkdownStream::tailContinues() const
{
    return !m_pieces.empty() && m_pieces.back().nextContinues ? &m_pieces.back().lastList : nullptr;
}

MdTreePtr ChatMarkdownStream::parse(const QString &piece, const MdListMark *continues)
{
    ++m_parses;
    return parseChatMarkdownPiece(piece, continues);
}

ChatMarkdownStream::Decision ChatMarkdownStream::decide(const QString &text, qsizetype at, const MdTree &before)
{
    const MdEdges &edges = before.edges;
    if (!blankLineBefore(text, at)) {
        // A heading or a rule closes on its line: the next line starts afresh.
        return {edges.last == MdEdges::Kind::Closed ? Verdict::Cut : Verdict::Reject, at + 1, nullptr};
    }
    // Code and raw HTML blocks may run on over blank lines.
    if (edges.last == MdEdges::Kind::None || edges.last == MdEdges::Kind::Open)
        return {Verdict::Reject, at + 1, nullptr};
    if (edges.last != MdEdges::Kind::List || !mayStartItem(text.at(at)))
        return {Verdict::Cut, at + 1, nullptr};
    // Whether the line goes on with the list is settled by the whole line.
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), at);
    if (lineEnd < 0)
        return {Verdict::Wait, 0, nullptr};
    MdTreePtr next = parse(text.mid(at), &edges.lastList);
    if (!next->edges.continued)
        return {Verdict::Cut, lineEnd + 1, std::move(next)};
    // The blank line makes the list loose: its earlier items must be laid out loose already.
    if (!edges.lastLoose)
        return {Verdict::Reject, lineEnd + 1, nullptr};
    return {Verdict::CutContinuing, lineEnd + 1, std::move(next)};
}

void ChatMarkdownStream::settle(const MdTree &tree, qsizetype end, qsizetype settledAt, bool nextContinues,
                                ChatMarkdownCache &cache)
{
    ChatMarkdownPieceLayout laid = layoutChatMarkdownPiece(tree, m_style, cache, tailEntry());
    for (ChatMarkdownBlock &b : laid.layout.blocks)
        m_blocks.push_back(std::move(b));
    m_links += laid.layout.links;
    Piece p;
    p.end = end;
    p.settledAt = settledAt;
    p.blocksEnd = static_cast<int>(m_blocks.size());
    p.linksEnd = static_cast<int>(m_links.size());
    p.nextContinues = nextContinues;
    p.lastList = tree.edges.lastList;
    p.listStart = laid.lastListStart;
    p.listItems = laid.lastListItems;
    m_pieces.push_back(p);
}

void ChatMarkdownStream::update(const QString &text, const ChatMarkdownStyle &style, ChatMarkdownCache &cache)
{
    if (!m_started || !(style == m_style)) {
        m_started = true;
        m_style = style;
        reset();
        m_laidWhole = true;
    }
    // Texts that the text layer changes before parsing, whose link
    // definitions reach back, or that are not markdown: laid out whole.
    if (!looksLikeMarkdown(text) || !isBareMarkdown(text) || text.contains(QLatin1String("]:"))) {
        layWhole(text, cache);
        return;
    }
    const qsizetype common = m_laidWhole ? 0 : commonPrefix(m_text, text);
    m_laidWhole = false;
    while (!m_pieces.empty() && m_pieces.back().settledAt > common)
        m_pieces.pop_back();
    const ChatMarkdownPieceStart kept = tailEntry();
    m_blocks.resize(static_cast<std::size_t>(kept.blocks));
    m_links = m_links.mid(0, kept.links);
    m_firstChanged = kept.blocks;

    qsizetype start = tailStart();
    if (m_rejectedFor != start) {
        m_rejected.clear();
        m_rejectedFor = start;
    }
    std::erase_if(m_rejected, [common](const auto &r) { return r.second > common; });

    const std::vector<qsizetype> cuts = candidateCuts(text, start);
    MdTreePtr tail;
    int tries = 0;
    for (auto it = cuts.rbegin(); it != cuts.rend() && tries < kTries; ++it) {
        const qsizetype at = *it;
        if (std::any_of(m_rejected.begin(), m_rejected.end(), [at](const auto &r) { return r.first == at; }))
            continue;
        ++tries;
        const MdTreePtr before = parse(text.mid(start, at - start), tailContinues());
        Decision d = decide(text, at, *before);
        if (d.verdict == Verdict::Reject) {
            m_rejected.emplace_back(at, d.settledAt);
            continue;
        }
        if (d.verdict == Verdict::Wait)
            continue;
        settle(*before, at, d.settledAt, d.verdict == Verdict::CutContinuing, cache);
        start = at;
        m_rejected.clear();
        m_rejectedFor = start;
        tail = std::move(d.next);
        break;
    }
    if (!tail)
        tail = parse(text.mid(start), tailContinues());
    ChatMarkdownPieceLayout laid = layoutChatMarkdownPiece(*tail, m_style, cache, tailEntry());
    for (ChatMarkdownBlock &b : laid.layout.blocks)
        m_blocks.push_back(std::move(b));
    m_links += laid.layout.links;
    m_text = text;
    if (m_blocks.empty()) {
        // Markdown that lays out as nothing shows its source: one block.
        layWhole(text, cache);
        m_firstChanged = 0;
    }
}

} // namespace orvane::chat
