#pragma once

#include "features/chat/application/markdown/chat_markdown_ast.h"
#include "features/chat/application/markdown/chat_markdown_blocks.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace orvane::chat {

class ChatMarkdownCache;

// The layout of a chat text that grows (a reply while it streams), kept in
// pieces so that a longer text lays out only its end again. A piece ends at
// a line where the text's block structure is settled: after a blank line,
// or after a heading or a rule, when nothing before the line can run on
// into it: no code block or raw HTML block is open there, and a list goes
// on into the next piece only when it is loose already (a blank line
// between two items makes the whole list loose, which changes how its first
// items are laid out). Pieces before the last are kept as laid out; the
// last one is parsed and laid out again at every update; a text that no
// longer begins like the one before lays out again from the first piece
// that changed. The blocks are always those of layoutChatMarkdown for the
// whole text: texts with details blocks, known HTML or link reference
// definitions (which reach back to earlier blocks), and texts that are not
// markdown, are laid out whole.
class ChatMarkdownStream {
public:
    void update(const QString &text, const ChatMarkdownStyle &style, ChatMarkdownCache &cache);

    const std::vector<ChatMarkdownBlock> &blocks() const { return m_blocks; }
    const QStringList &links() const { return m_links; }
    // The blocks before this one are those of the update before, unchanged;
    // -1 when the text was laid out whole (keys need not follow the blocks'
    // places then).
    int firstChanged() const { return m_firstChanged; }
    // The settled pieces, and the texts parsed so far (for tests).
    int settledPieces() const { return static_cast<int>(m_pieces.size()); }
    qint64 parses() const { return m_parses; }

private:
    struct Piece {
        // The piece is the text from the previous piece's end to here.
        qsizetype end = 0;
        // The cut at `end` holds while the text up to here stays the same.
        qsizetype settledAt = 0;
        int blocksEnd = 0;
        int linksEnd = 0;
        // The next piece's first list goes on with this piece's last list.
        bool nextContinues = false;
        MdListMark lastList;
        int listStart = 1;
        int listItems = 0;
    };
    enum class Verdict { Cut, CutContinuing, Reject, Wait };
    struct Decision {
        Verdict verdict = Verdict::Wait;
        qsizetype settledAt = 0;
        // The text after the cut, parsed as the next piece, when deciding needed it.
        MdTreePtr next;
    };

    void reset();
    void layWhole(const QString &text, ChatMarkdownCache &cache);
    qsizetype tailStart() const { return m_pieces.empty() ? 0 : m_pieces.back().end; }
    ChatMarkdownPieceStart tailEntry() const;
    const MdListMark *tailContinues() const;
    MdTreePtr parse(const QString &piece, const MdListMark *continues);
    Decision decide(const QString &text, qsizetype at, const MdTree &before);
    void settle(const MdTree &tree, qsizetype end, qsizetype settledAt, bool nextContinues, ChatMarkdownCache &cache);

    ChatMarkdownStyle m_style;
    bool m_started = false;
    bool m_laidWhole = true;
    QString m_text;
    std::vector<Piece> m_pieces;
    // Cuts of the last piece already found not to hold, with the text
    // length that settles each.
    std::vector<std::pair<qsizetype, qsizetype>> m_rejected;
    qsizetype m_rejectedFor = -1;
    std::vector<ChatMarkdownBlock> m_blocks;
    QStringList m_links;
    int m_firstChanged = -1;
    qint64 m_parses = 0;
};

} // namespace orvane::chat
