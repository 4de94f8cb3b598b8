#pragma once

#include "features/chat/application/markdown/chat_markdown_ast.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace orvane::chat {

class ChatMarkdownCache;

// How a chat text is drawn: the base text style and the tones around it.
struct ChatMarkdownStyle {
    qreal fontSize = 15;
    QColor color; // invalid: the text has no colour of its own
    qreal lineHeight = 1.42;
    QColor accent;
    bool onAccent = false;
    bool linksTappable = false;
    bool operator==(const ChatMarkdownStyle &) const = default;
};

// One laid-out block of a chat text, as the view draws it: a run of rich
// text (paragraph, heading, list item, quoted text), a code block, a rule, a
// table or a collapsible details block. Nesting is flattened into the
// block's indent, its quote bars and its list marker, so the view only
// stacks blocks. Rich text here is built from escaped text only: nothing a
// message holds is ever markup.
class ChatMarkdownBlock {
    Q_GADGET
    QML_VALUE_TYPE(chatMarkdownBlock)
    Q_PROPERTY(QString key MEMBER key FINAL)
    Q_PROPERTY(bool isText READ isText FINAL)
    Q_PROPERTY(bool isCode READ isCode FINAL)
    Q_PROPERTY(bool isRule READ isRule FINAL)
    Q_PROPERTY(bool isTable READ isTable FINAL)
    Q_PROPERTY(bool isDetails READ isDetails FINAL)
    // Rich text of a text block, escaped; anchors are link numbers.
    Q_PROPERTY(QString html MEMBER html FINAL)
    // What the block says, for assistive technology and tests.
    Q_PROPERTY(QString plain MEMBER plain FINAL)
    Q_PROPERTY(qreal fontSize MEMBER fontSize FINAL)
    Q_PROPERTY(int fontWeight MEMBER fontWeight FINAL)
    Q_PROPERTY(qreal lineHeight MEMBER lineHeight FINAL)
    Q_PROPERTY(QColor color MEMBER color FINAL)
    Q_PROPERTY(qreal indent MEMBER indent FINAL)
    Q_PROPERTY(QList<qreal> quoteBars MEMBER quoteBars FINAL)
    Q_PROPERTY(QColor barColor MEMBER barColor FINAL)
    Q_PROPERTY(QString marker MEMBER marker FINAL)
    Q_PROPERTY(qreal markerWidth MEMBER markerWidth FINAL)
    Q_PROPERTY(QColor markerColor MEMBER markerColor FINAL)
    Q_PROPERTY(qreal topGap MEMBER topGap FINAL)
    Q_PROPERTY(QString code MEMBER code FINAL)
    Q_PROPERTY(QColor codeBackground MEMBER codeBackground FINAL)
    Q_PROPERTY(QColor lineColor MEMBER lineColor FINAL)
    // A table: its cells row by row (rich text), `columns` to a row.
    Q_PROPERTY(QStringList cells MEMBER cells FINAL)
    Q_PROPERTY(int columns MEMBER columns FINAL)
    // The width of each column: its widest cell with the cell's inset.
    Q_PROPERTY(QList<qreal> columnWidths MEMBER columnWidths FINAL)
    Q_PROPERTY(qreal tableWidth MEMBER tableWidth FINAL)
    // A text or code block's width unwrapped, for bubbles that fit their text.
    Q_PROPERTY(qreal naturalWidth MEMBER naturalWidth FINAL)
    // The anchor of the block's first link ("" without one), for the keyboard.
    Q_PROPERTY(QString firstLink MEMBER firstLink FINAL)
    Q_PROPERTY(QString summary MEMBER summary FINAL)
    Q_PROPERTY(bool expanded MEMBER expanded FINAL)
    Q_PROPERTY(bool hasBody MEMBER hasBody FINAL)

public:
    enum class Kind { Text, Code, Rule, Table, Details };

    QString key;
    Kind kind = Kind::Text;
    QString html;
    QString plain;
    qreal fontSize = 15;
    int fontWeight = 400;
    qreal lineHeight = 1.42;
    QColor color;
    qreal indent = 0;
    QList<qreal> quoteBars;
    QColor barColor;
    QString marker;
    qreal markerWidth = 0;
    QColor markerColor;
    qreal topGap = 0;
    QString code;
    QColor codeBackground;
    QColor lineColor;
    QStringList cells;
    int columns = 0;
    QList<qreal> columnWidths;
    qreal tableWidth = 0;
    qreal naturalWidth = 0;
    QString firstLink;
    QString summary;
    bool expanded = false;
    bool hasBody = false;
    // Details: the body's markdown (the view renders it with a view of its own).
    QString body;

    bool isText() const { return kind == Kind::Text; }
    bool isCode() const { return kind == Kind::Code; }
    bool isRule() const { return kind == Kind::Rule; }
    bool isTable() const { return kind == Kind::Table; }
    bool isDetails() const { return kind == Kind::Details; }
    bool operator==(const ChatMarkdownBlock &) const = default;
};

struct ChatMarkdownLayout {
    std::vector<ChatMarkdownBlock> blocks;
    // The link targets, by the number their anchors carry.
    QStringList links;
};

// Lays a chat text out as blocks. A nested view (the body of a details
// block) shows a details element inside it as its summary and body text.
// Nesting deeper than a handful of quotes and lists is laid out as the text
// it holds, so that no input makes the layout recurse without bound.
ChatMarkdownLayout layoutChatMarkdown(const QString &text, const ChatMarkdownStyle &style, ChatMarkdownCache &cache,
                                      bool nested = false);

// Where a piece of a longer text starts in the layout of the whole text.
struct ChatMarkdownPieceStart {
    // Blocks and link anchors before the piece.
    int blocks = 0;
    int links = 0;
    // The piece's first list goes on with the list before it (MdEdges::continued):
    // that list's first number and its items so far.
    bool continuesList = false;
    int listStart = 1;
    int listItems = 0;
    // The piece's first block is the rest of a table with this many
    // columns, whose header an earlier piece laid out (0: none). The piece
    // is parsed after a copy of that header and its delimiter row.
    int tableColumns = 0;
    // The piece's first block is a quote whose first paragraph goes on with
    // the paragraph that ends the blocks before (the last block).
    bool continuesParagraph = false;
};

// Rows of a table laid out as the table's block holds them.
struct ChatMarkdownTableRows {
    int rows = 0;
    int columns = 0;
    // Rich text, row by row, `columns` to a row.
    QStringList cells;
    // A line a row, its cells joined by tabs.
    QString plain;
    // The widest cell of each column, with its inset (at least 16).
    QList<qreal> columnWidths;
};

struct ChatMarkdownPieceLayout {
    ChatMarkdownLayout layout;
    // The rows of the table the piece goes on with (start.tableColumns);
    // they belong to the block before the piece's own blocks.
    bool continuesTable = false;
    ChatMarkdownTableRows tableRows;
    // The lines of the paragraph the piece goes on with
    // (start.continuesParagraph): rich text and what they say.
    bool continuesParagraph = false;
    QString paragraphHtml;
    QString paragraphPlain;
    // When the piece ends with a list: its first number and its items,
    // counting those before the piece when the list goes on from there.
    int lastListStart = 1;
    int lastListItems = 0;
};

// The blocks of a bare markdown piece (no details, no HTML; see
// chat_markdown_stream.h) as they stand in the layout of the whole text:
// keys, gaps, list numbers and link anchors count on from `start`.
ChatMarkdownPieceLayout layoutChatMarkdownPiece(const MdTree &tree, const ChatMarkdownStyle &style,
                                                ChatMarkdownCache &cache, const ChatMarkdownPieceStart &start);

// The rows of a table's next piece added to its block: the block then is
// the block of the whole table.
void appendTableRows(ChatMarkdownBlock &table, const ChatMarkdownTableRows &rows);

// The rich text of a text that is not markdown, as its one block holds it
// inside the block's paragraph tag: escaped, with mentions marked.
QString chatPlainTextHtml(const QString &text, const ChatMarkdownStyle &style, ChatMarkdownCache &cache);
// The same added to the end of `html`.
void appendChatPlainTextHtml(QString &html, QStringView text, const ChatMarkdownStyle &style, ChatMarkdownCache &cache);

// The next lines of a text block's paragraph added to it, after a line break.
void appendParagraphLines(ChatMarkdownBlock &paragraph, const QString &html, const QString &plain);

// Control, format and direction characters as visible stand-ins (the
// control pictures of U+2400, "\u" escapes for the invisible ones), for code
// that must read exactly as it is. Line breaks stay when `keepLineBreaks`.
QString visibleCodeText(const QString &code, bool keepLineBreaks);

// The width a block's rich text takes unwrapped in the default font at the
// block's size and weight, as a rich text item lays it out. Remembered by
// text, size and weight, so a row made again measures nothing.
qreal chatRichTextNaturalWidth(const QString &html, qreal fontSize, int fontWeight);

// The width of each line of rich text that is one paragraph of lines parted
// by line breaks, measured as chatRichTextNaturalWidth measures the text: one
// document for them all. Empty when the text lays out otherwise.
std::vector<qreal> chatRichTextLineWidths(const QString &html, qreal fontSize, int fontWeight);

// The height of rich text as a text item lays it out: no margin, the item's
// font at its whole pixel size, wrapped at `width` or not at all. Remembered
// by text, size, weight and width.
qreal chatRichTextHeight(const QString &html, qreal fontSize, int fontWeight, qreal width, bool wrap);

// Text escaped for rich text; line breaks become <br>.
QString escapeRichText(const QString &text);
// The same added to the end of `out`.
void appendRichText(QString &out, QStringView text);

} // namespace orvane::chat
