#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace orvane::chat {

// The syntax tree of one markdown segment: text nodes and element nodes.
// Nodes live in one array and name their children by index, so a tree of any
// depth is built, walked and freed without recursion.
enum class MdTag : std::uint8_t {
    Text,
    Root,
    P,
    H1,
    H2,
    H3,
    H4,
    H5,
    H6,
    Blockquote,
    Ul,
    Ol,
    Li,
    Input,
    Pre,
    Code,
    Hr,
    Table,
    Thead,
    Tbody,
    Tr,
    Th,
    Td,
    Strong,
    Em,
    Del,
    A,
    Img,
    Br,
};

struct MdNode {
    MdTag tag = MdTag::Text;
    // Text node: its characters as typed (no entity escaping). Code and Pre:
    // the code. A: the link target. Img: the alternative text.
    QString text;
    // Ol: the first number. Input: 1 when ticked.
    int number = 0;
    std::vector<std::int32_t> children;
};

// The marker of a top-level list: lists with the same marker are one list
// when the text runs on from one into the other.
struct MdListMark {
    bool ordered = false;
    // The bullet character, or the delimiter after an ordered item's number.
    char mark = 0;
    bool operator==(const MdListMark &) const = default;
};

// What a text's first and last top-level blocks are, for laying a growing
// text out piece by piece (chat_markdown_stream.h).
struct MdEdges {
    enum class Kind : std::uint8_t {
        None,
        List,
        // A heading or a rule: closed on its own line.
        Closed,
        // Code or raw HTML: may run on over blank lines.
        Open,
        Other,
    };
    Kind first = Kind::None;
    Kind last = Kind::None;
    MdListMark firstList;
    MdListMark lastList;
    // The last block is a list laid out loose (its items hold paragraphs).
    bool lastLoose = false;
    // The first block is a list that goes on with the list parsing was told of.
    bool continued = false;
    // The first block is a list laid out loose.
    bool firstLoose = false;
    // The last block is a table, with this many rows below its header.
    bool lastTable = false;
    int lastTableRows = 0;
    // The first block is a quote that begins with a paragraph; the last
    // block is a quote that ends with one.
    bool firstQuoteParagraph = false;
    bool lastQuoteParagraph = false;
};

struct MdTree {
    // nodes[0] is the root; its children are the top-level blocks.
    std::vector<MdNode> nodes;
    MdEdges edges;
    const MdNode &root() const { return nodes.front(); }
    const MdNode &at(std::int32_t i) const { return nodes[static_cast<std::size_t>(i)]; }
};

using MdTreePtr = std::shared_ptr<const MdTree>;

// Parses markdown with the chat configuration: the standard blocks plus
// fenced code, pipe tables and task-list items; the standard inlines plus
// strikethrough with two tildes and bare links; raw HTML stays text. A tight
// list's items hold their inline content directly, a loose list's their
// paragraphs.
MdTreePtr parseChatMarkdown(const QString &markdown);

// The same, for a piece of a longer text that starts where an earlier
// piece's top-level list with the marker `continues` may go on: when the
// piece's first block is a list with that marker, it is that list's next
// items (edges.continued), laid out loose when `loose` (the list is loose
// already) and as the parser finds them otherwise.
MdTreePtr parseChatMarkdownPiece(const QString &markdown, const MdListMark *continues, bool loose = true);

// The text content of a node and everything below it (walked without recursion).
QString mdTextContent(const MdTree &tree, std::int32_t node);

// The tag names of the tree's elements ("p", "h2", "li", "input", …).
QString mdTagName(MdTag tag);

// An outline of the tree, one node a line, indented two spaces a level:
// `p`, `ol start=3`, `input checked`, `a href=…`, `img alt=…`, `"text"`
// (with \n for line breaks in text). For comparing with other parsers.
QString mdOutline(const MdTree &tree);

} // namespace orvane::chat
