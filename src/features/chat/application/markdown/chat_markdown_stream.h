#pragma once

#include "features/chat/application/markdown/chat_markdown_ast.h"
#include "features/chat/application/markdown/chat_markdown_blocks.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

namespace orvane::chat {

class ChatMarkdownCache;

// The layout of a chat text that grows (a reply while it streams), kept in
// pieces so that a longer text lays out only its end again. A piece ends at
// a line where the text's block structure is settled: after a blank line,
// or after a heading or a rule, when nothing before the line can run on
// into it (no code block or raw HTML block is open there); and inside the
// blocks that grow by lines: between two rows of a table (the next piece is
// parsed after a copy of the table's header and delimiter row, and its rows
// join the table's block), between two items of a top-level list, and
// between two lines of a quote's paragraph that no markup runs across (the
// next piece's first lines join the paragraph's block, until a line turns
// the paragraph into something else: then the quote is laid out again from
// the piece the paragraph began in). A list
// goes on into the next piece laid out loose when it is loose already (a
// blank line between two items makes the whole list loose, which changes
// how its first items are laid out), or as it stands while it stays tight:
// once a later piece turns it loose, it is laid out again from the piece it
// began in. Pieces before the last are kept as laid out; the last one is
// parsed and laid out again at every update; a text that no longer begins
// like the one before lays out again from the first piece that changed. The
// blocks are always those of layoutChatMarkdown for the whole text: texts
// with details blocks, known HTML or link reference definitions (which reach
// back to earlier blocks) are laid out whole; a text that is not markdown is
// one block, which grows by the rich text of what was added. The checks of
// the whole text run on what was added when the text goes on from the one
// before.
class ChatMarkdownStream {
public:
    void update(const QString &text, const ChatMarkdownStyle &style, ChatMarkdownCache &cache);
    // The same for a text that is the one of the update before with more at
    // its end, as a caller that appended knows: the texts are not compared.
    void grow(const QString &text, const ChatMarkdownStyle &style, ChatMarkdownCache &cache);

    const std::vector<ChatMarkdownBlock> &blocks() const { return m_blocks; }
    const QStringList &links() const { return m_links; }
    // The blocks before this one are those of the update before, unchanged;
    // -1 when the text was laid out whole (keys need not follow the blocks'
    // places then).
    int firstChanged() const { return m_firstChanged; }
    // How much of the block firstChanged() names is as the update before
    // left it, when that block went on growing (a table by rows, a quote's
    // paragraph by lines, a text that is not markdown by what was added):
    // its first `html` characters of rich text, `plain` characters of what
    // it says and `cells` cells. `grows` is false when the block is new.
    struct Kept {
        bool grows = false;
        qsizetype html = 0;
        qsizetype plain = 0;
        qsizetype cells = 0;
    };
    Kept kept() const { return m_kept; }
    // The settled pieces, the texts parsed so far, and the blocks laid out so
    // far (a table's rows and a paragraph's lines added to their blocks
    // counting as blocks of their own), and the characters parsed (for tests).
    int settledPieces() const { return static_cast<int>(m_pieces.size()); }
    qint64 parses() const { return m_parses; }
    qint64 laidOut() const { return m_laidOut; }
    qint64 parsedChars() const { return m_parsedChars; }

private:
    // How the next piece's first block goes on with a piece's last one.
    enum class Goes : std::uint8_t { No, LooseList, TightList, Table, Quote };
    struct Piece {
        // The piece is the text from the previous piece's end to here.
        qsizetype end = 0;
        // The cut at `end` holds while the text up to here stays the same.
        qsizetype settledAt = 0;
        int blocksEnd = 0;
        int linksEnd = 0;
        Goes goes = Goes::No;
        MdListMark lastList;
        int listStart = 1;
        int listItems = 0;
        // Goes::Table: the table's header and delimiter lines, and its block
        // as it stands at the piece's end (the last block).
        QString tableHead;
        int tableCells = 0;
        qsizetype tablePlain = 0;
        QList<qreal> tableWidths;
        // Goes::Quote: the paragraph's block as it stands at the piece's end
        // (its rich text up to the closing tag).
        qsizetype paragraphHtml = 0;
        qsizetype paragraphPlain = 0;
        QString paragraphLink;
    };
    enum class Verdict { Cut, Reject, Wait };
    struct Decision {
        Verdict verdict = Verdict::Wait;
        Goes goes = Goes::No;
        qsizetype settledAt = 0;
        // The text after the cut, parsed as the next piece, when deciding needed it.
        MdTreePtr next;
        QString tableHead;
    };
    // A line start where a piece may end, and what may end there.
    struct Candidate {
        qsizetype at = 0;
        // After a blank line, a heading or a rule.
        bool settled = false;
        // After a line that may close a top-level list item or a table row.
        bool item = false;
        bool row = false;
        // After a line of a quote, before a line of a quote.
        bool quote = false;
    };

    void reset();
    // A new style lays everything out again: true when it was new.
    bool restyle(const ChatMarkdownStyle &style);
    void lay(const QString &text, qsizetype common, ChatMarkdownCache &cache);
    void layWhole(const QString &text, ChatMarkdownCache &cache);
    // A text that is not markdown and goes on from the one laid out: its one
    // block grows by the rich text of what was added.
    bool growPlain(const QString &text, qsizetype common, ChatMarkdownCache &cache);
    bool checksHold(const QString &text, qsizetype common);
    std::vector<Candidate> candidateCuts(const QString &text, qsizetype from) const;
    qsizetype tailStart() const { return m_pieces.empty() ? 0 : m_pieces.back().end; }
    ChatMarkdownPieceStart tailEntry() const;
    Goes tailGoes() const { return m_pieces.empty() ? Goes::No : m_pieces.back().goes; }
    // The blocks and links back to those at the end of the last piece.
    void restore();
    // The text from `from` to `to`, parsed as the piece after the last one.
    MdTreePtr parsePiece(const QString &text, qsizetype from, qsizetype to);
    MdTreePtr parse(const QString &piece, const MdListMark *continues, bool loose);
    // The piece goes on with a list that the pieces before laid out tight,
    // and turns it loose; or with a quote's paragraph, and makes it another block.
    bool breaks(const MdTree &tree) const;
    // The piece goes on with a quote's paragraph and holds only lines of
    // text that go on with it: they are added to the paragraph without a
    // parse, the whole lines before the last settled as a piece.
    bool quoteTextLines(const QString &text, qsizetype start, ChatMarkdownCache &cache);
    // The start of the last whole line when every line from `start` on
    // starts an item with the list's marker, or -1.
    static qsizetype itemLinesEnd(const QString &text, qsizetype start, const MdListMark &mark);
    // Past the list's marker and its space at `at`, or -1.
    static qsizetype itemMarkEnd(const QString &text, qsizetype at, const MdListMark &mark);
    // Past the characters that make the line at `at` an item of the list
    // whatever follows on it, or -1 while they do not yet.
    static qsizetype itemSureAt(const QString &text, qsizetype at, const MdListMark &mark);
    // The piece `tree` goes on with a list, an item a line: it is laid out
    // as the last piece, the items before its last whole line (and that
    // line's too, once the line after it has begun as an item) settled as a
    // piece without another parse.
    bool listItemLines(const QString &text, qsizetype start, const MdTree &tree, ChatMarkdownCache &cache);
    Decision quoteCut(const QString &text, qsizetype at, qsizetype lineEnd);
    Decision decide(const QString &text, const Candidate &cut, const MdTree &before);
    // The piece's blocks after those laid out; false when they cannot join them.
    bool append(const MdTree &tree, ChatMarkdownCache &cache, ChatMarkdownPieceLayout &laid);
    bool settle(const MdTree &tree, qsizetype end, const Decision &d, ChatMarkdownCache &cache);

    ChatMarkdownStyle m_style;
    bool m_started = false;
    bool m_laidWhole = true;
    QString m_text;
    // What the whole-text checks found for m_text: its length, whether it
    // looks like markdown for good (whatever follows), and whether it holds a "<".
    qsizetype m_checked = -1;
    bool m_markdownForGood = false;
    bool m_hasAngle = false;
    // The blocks are the one block of a text that is not markdown; its rich
    // text is final up to m_plainHtml, for the text up to m_plainUpTo.
    bool m_plain = false;
    qsizetype m_plainUpTo = 0;
    qsizetype m_plainHtml = 0;
    std::vector<Piece> m_pieces;
    // Cuts of the last piece already found not to hold, with the text
    // length that settles each.
    std::vector<std::pair<qsizetype, qsizetype>> m_rejected;
    qsizetype m_rejectedFor = -1;
    // A list turned loose, or a quote's paragraph became another block, in
    // the text up to here: no line before it ends a piece inside a block.
    qsizetype m_brokenUpTo = 0;
    std::vector<ChatMarkdownBlock> m_blocks;
    QStringList m_links;
    int m_firstChanged = -1;
    Kept m_kept;
    qint64 m_parses = 0;
    qint64 m_laidOut = 0;
    qint64 m_parsedChars = 0;
};

} // namespace orvane::chat
