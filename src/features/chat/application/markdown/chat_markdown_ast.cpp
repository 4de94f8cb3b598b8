/*
 * Runs the cmark-gfm parser over a markdown string and copies the result into a flat MdTree whose
 * nodes name their children by index. Both public parsers go through parse(), which attaches the
 * extensions, notes what the first and last top-level blocks are, and lets walk() feed the
 * iterator's enter and exit events to a TreeBuilder with its stack of open nodes. The cmark tree
 * is freed after that walk, since the MdTree holds its own strings. mdTextContent() and
 * mdOutline() read a finished tree with an explicit stack, pushing children in reverse so that
 * they come out in document order.
 */
#include "features/chat/application/markdown/chat_markdown_ast.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <QByteArray>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>

namespace orvane::chat {

namespace {

// Looked up by name in parse(); a name the library does not know is skipped there, and its syntax
// then stays ordinary text.
constexpr const char *kExtensions[] = {"table", "strikethrough", "tasklist", "autolink"};

// Turns cmark's enter and exit events into an MdTree. The top of m_stack is the node that new
// children go to, and m_pushed remembers per open container how much exit() has to take off again,
// because some containers get no node of their own.
class TreeBuilder {
public:
    // `looseList`: a list laid out loose whatever the parser found.
    explicit TreeBuilder(cmark_node *looseList = nullptr) : m_looseList(looseList)
    {
        // The root goes on the stack without an entry in m_pushed, so no exit() pops it and top()
        // has a node to return throughout the walk.
        m_tree.nodes.emplace_back();
        m_tree.nodes.back().tag = MdTag::Root;
        m_stack.push_back(0);
    }

    // Moves the tree out, so it is called once, after the walk.
    MdTree take() { return std::move(m_tree); }

    void enter(cmark_node *node);
    void exit(cmark_node *node);

private:
    std::int32_t top() const { return m_stack.back(); }
    // The reference holds only until the next add(), which may move the whole array.
    MdNode &node(std::int32_t i) { return m_tree.nodes[static_cast<std::size_t>(i)]; }
    std::int32_t add(std::int32_t parent, MdTag tag, QString text = {}, int number = 0)
    {
        // The index is taken before the push, so it is the new node's own. The parent is looked up
        // after the push, since growing the array may have moved it.
        const auto index = static_cast<std::int32_t>(m_tree.nodes.size());
        MdNode n;
        n.tag = tag;
        n.text = std::move(text);
        n.number = number;
        m_tree.nodes.push_back(std::move(n));
        node(parent).children.push_back(index);
        return index;
    }
    // Text joins the text node before it, so that a run of text and soft
    // breaks is one node (inside an image it is the alternative text).
    void addText(const QString &text)
    {
        // Inside an image no node is made: the characters go to the outermost image's alternative
        // text.
        if (m_imageDepth > 0) {
            node(m_image).text += text;
            return;
        }
        // This reference is not used after add() below, which could leave it dangling.
        MdNode &parent = node(top());
        if (!parent.children.empty() && node(parent.children.back()).tag == MdTag::Text) {
            node(parent.children.back()).text += text;
            return;
        }
        add(top(), MdTag::Text, text);
    }
    // Opens a node for the current cmark container; exit() closes it by the 1 recorded here.
    void push(std::int32_t index)
    {
        m_stack.push_back(index);
        m_pushed.push_back(1);
    }
    // For a container without a node on the stack. The 0 is still needed, because exit() takes one
    // entry for each container it is told of.
    void pushNothing() { m_pushed.push_back(0); }
    void leaf(cmark_node *node);

    MdTree m_tree;
    std::vector<std::int32_t> m_stack;
    // How many of our nodes each open cmark container put on the stack.
    std::vector<int> m_pushed;
    // One entry per open list, innermost last: true when its items hold their text without a
    // paragraph node. enter() adds it and exit() drops it together with the Ul or Ol.
    std::vector<bool> m_tight;
    // Set on entering a header row and cleared on entering a body row; the cells that follow read
    // it to choose between Th and Td.
    bool m_headerRow = false;
    cmark_node *m_looseList = nullptr;
    // Number of open images, counting images nested in another's alternative text; 0 means
    // outside.
    int m_imageDepth = 0;
    // The outermost open image; it has meaning only while m_imageDepth is above 0.
    std::int32_t m_image = -1;
};

QString literalOf(cmark_node *node)
{
    const char *literal = cmark_node_get_literal(node);
    return literal ? QString::fromUtf8(literal) : QString();
}

// These are the types for which cmark's iterator sends an enter event but no exit event. They must
// not touch m_pushed, or each later exit() would pop the wrong entry.
bool isLeaf(cmark_node *node)
{
    switch (cmark_node_get_type(node)) {
    case CMARK_NODE_HTML_BLOCK:
    case CMARK_NODE_THEMATIC_BREAK:
    case CMARK_NODE_CODE_BLOCK:
    case CMARK_NODE_TEXT:
    case CMARK_NODE_SOFTBREAK:
    case CMARK_NODE_LINEBREAK:
    case CMARK_NODE_CODE:
    case CMARK_NODE_HTML_INLINE:
        return true;
    default:
        return false;
    }
}

void TreeBuilder::leaf(cmark_node *n)
{
    switch (cmark_node_get_type(n)) {
    case CMARK_NODE_TEXT:
        addText(literalOf(n));
        return;
    case CMARK_NODE_SOFTBREAK:
        addText(QStringLiteral("\n"));
        return;
    case CMARK_NODE_HTML_INLINE:
        // No inline HTML: the tag is text as written.
        addText(literalOf(n));
        return;
    case CMARK_NODE_CODE:
        // Code in an image's label adds its characters to the alternative text instead of becoming
        // a node.
        if (m_imageDepth > 0)
            addText(literalOf(n));
        else
            add(top(), MdTag::Code, literalOf(n));
        return;
    case CMARK_NODE_LINEBREAK:
        if (m_imageDepth > 0)
            addText(QStringLiteral(" "));
        else
            add(top(), MdTag::Br);
        return;
    case CMARK_NODE_HTML_BLOCK: {
        // A raw HTML block is a text block holding its lines.
        QString text = literalOf(n);
        // One line end is cut, so the text node does not finish with an empty line.
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        // add() and not addText(), so the block does not join a text node that stands before it.
        add(top(), MdTag::Text, text);
        return;
    }
    case CMARK_NODE_CODE_BLOCK:
        // The code keeps its final line end here; the layout cuts it off.
        add(top(), MdTag::Pre, literalOf(n));
        return;
    case CMARK_NODE_THEMATIC_BREAK:
        add(top(), MdTag::Hr);
        return;
    default:
        return;
    }
}

// Each path for a container ends in exactly one push() or pushNothing(), the pair to the one entry
// that exit() removes. A new case has to keep to that.
void TreeBuilder::enter(cmark_node *n)
{
    if (isLeaf(n)) {
        leaf(n);
        return;
    }
    // Emphasis or links in an image's label leave no nodes, but their text still arrives through
    // leaf().
    if (m_imageDepth > 0) {
        // Inside an image only the text counts.
        if (cmark_node_get_type(n) == CMARK_NODE_IMAGE)
            ++m_imageDepth;
        pushNothing();
        return;
    }
    const cmark_node_type type = cmark_node_get_type(n);
    switch (type) {
    case CMARK_NODE_DOCUMENT:
        pushNothing();
        return;
    case CMARK_NODE_PARAGRAPH:
        // A tight list's items hold their text directly.
        if (node(top()).tag == MdTag::Li && !m_tight.empty() && m_tight.back()) {
            // No P node: the paragraph's inlines become children of the Li. A paragraph in a quote
            // inside the item still gets its P, since the quote is then on top of the stack.
            pushNothing();
            return;
        }
        push(add(top(), MdTag::P));
        return;
    case CMARK_NODE_HEADING: {
        const int level = std::clamp(cmark_node_get_heading_level(n), 1, 6);
        // Relies on H1 to H6 standing in sequence in MdTag: level 3 gives H1 + 2, which is H3.
        push(add(top(), static_cast<MdTag>(static_cast<int>(MdTag::H1) + level - 1)));
        return;
    }
    case CMARK_NODE_BLOCK_QUOTE:
        push(add(top(), MdTag::Blockquote));
        return;
    case CMARK_NODE_LIST: {
        const bool ordered = cmark_node_get_list_type(n) == CMARK_ORDERED_LIST;
        // Recorded before the items are entered, since their paragraphs look at the last entry.
        // The list that parse() marked as loose counts as loose even if the parser found it tight.
        m_tight.push_back(n != m_looseList && cmark_node_get_list_tight(n) != 0);
        push(add(top(), ordered ? MdTag::Ol : MdTag::Ul, {}, ordered ? cmark_node_get_list_start(n) : 0));
        return;
    }
    case CMARK_NODE_ITEM: {
        const auto li = add(top(), MdTag::Li);
        // A task item has the ordinary item type and differs by its type string. The Input is
        // added before the item's content, so it is the first child.
        if (std::strcmp(cmark_node_get_type_string(n), "tasklist") == 0)
            add(li, MdTag::Input, {}, cmark_gfm_extensions_get_tasklist_item_checked(n) ? 1 : 0);
        push(li);
        return;
    }
    case CMARK_NODE_EMPH:
        push(add(top(), MdTag::Em));
        return;
    case CMARK_NODE_STRONG:
        push(add(top(), MdTag::Strong));
        return;
    case CMARK_NODE_LINK: {
        // Without a URL the text stays empty; the layout then takes the label as the target.
        const char *url = cmark_node_get_url(n);
        push(add(top(), MdTag::A, url ? QString::fromUtf8(url) : QString()));
        return;
    }
    case CMARK_NODE_IMAGE:
        // The image does not go on the stack; its label reaches it through m_image. A label such
        // as "a ![b](x) c" nests to depth 2 and back to 1, and gives one Img with the text "a b
        // c".
        m_image = add(top(), MdTag::Img);
        m_imageDepth = 1;
        pushNothing();
        return;
    default:
        break;
    }
    // Extension node types get their numbers when they are registered, so they cannot be case
    // labels and are told apart by name.
    const char *name = cmark_node_get_type_string(n);
    if (std::strcmp(name, "table") == 0) {
        push(add(top(), MdTag::Table));
    } else if (std::strcmp(name, "table_header") == 0) {
        m_headerRow = true;
        // Only the Tr goes on the stack, not the Thead, so a single pop on exit makes the table
        // the top again.
        push(add(add(top(), MdTag::Thead), MdTag::Tr));
    } else if (std::strcmp(name, "table_row") == 0) {
        m_headerRow = false;
        // Read before add() is called, as add() may move the node it refers to.
        MdNode &table = node(top());
        std::int32_t body = -1;
        // Rows after the first find the Tbody as the table's last child and share it; the first
        // one finds the Thead there and starts a new body.
        if (!table.children.empty() && node(table.children.back()).tag == MdTag::Tbody)
            body = table.children.back();
        else
            body = add(top(), MdTag::Tbody);
        push(add(body, MdTag::Tr));
    } else if (std::strcmp(name, "table_cell") == 0) {
        // A cell of the header row is a heading cell.
        push(add(top(), m_headerRow ? MdTag::Th : MdTag::Td));
    } else if (std::strcmp(name, "strikethrough") == 0) {
        push(add(top(), MdTag::Del));
    } else {
        // Anything else (footnotes, custom nodes): its children join the parent.
        pushNothing();
    }
}

void TreeBuilder::exit(cmark_node *n)
{
    // Holds because leaves send no exit event: the last entry belongs to the container now
    // closing.
    const int pushed = m_pushed.back();
    m_pushed.pop_back();
    // Nested images count down first; at 0 text goes to the tree again.
    if (m_imageDepth > 0 && cmark_node_get_type(n) == CMARK_NODE_IMAGE)
        --m_imageDepth;
    for (int i = 0; i < pushed; ++i) {
        // The tag is read before the pop, so that closing a list also drops its m_tight entry and
        // the outer list's entry applies again.
        const MdTag tag = node(top()).tag;
        if ((tag == MdTag::Ul || tag == MdTag::Ol) && !m_tight.empty())
            m_tight.pop_back();
        m_stack.pop_back();
    }
}

// Visits the nodes through cmark's iterator, so depth costs no call stack. Frees the iterator but
// leaves the document to the caller.
void walk(cmark_node *document, TreeBuilder &builder)
{
    cmark_iter *iter = cmark_iter_new(document);
    cmark_event_type event;
    while ((event = cmark_iter_next(iter)) != CMARK_EVENT_DONE) {
        cmark_node *n = cmark_iter_get_node(iter);
        if (event == CMARK_EVENT_ENTER)
            builder.enter(n);
        else if (event == CMARK_EVENT_EXIT)
            builder.exit(n);
    }
    cmark_iter_free(iter);
}

} // namespace

namespace {

MdEdges::Kind edgeKind(cmark_node *n)
{
    // An empty text has no first or last block.
    if (!n)
        return MdEdges::Kind::None;
    switch (cmark_node_get_type(n)) {
    case CMARK_NODE_LIST:
        return MdEdges::Kind::List;
    case CMARK_NODE_HEADING:
    case CMARK_NODE_THEMATIC_BREAK:
        return MdEdges::Kind::Closed;
    case CMARK_NODE_CODE_BLOCK:
    case CMARK_NODE_HTML_BLOCK:
        return MdEdges::Kind::Open;
    default:
        return MdEdges::Kind::Other;
    }
}

// A top-level list's marker: the delimiter of an ordered list, else the
// first character of its first line (a top-level item starts its line).
MdListMark listMark(cmark_node *list, const QByteArray &utf8)
{
    MdListMark mark;
    mark.ordered = cmark_node_get_list_type(list) == CMARK_ORDERED_LIST;
    if (mark.ordered) {
        mark.mark = cmark_node_get_list_delim(list) == CMARK_PAREN_DELIM ? ')' : '.';
        return mark;
    }
    // Lines end at \n, \r or \r\n, as the parser counts them.
    const int line = cmark_node_get_start_line(list);
    qsizetype at = 0;
    for (int l = 1; l < line && at < utf8.size(); ++at) {
        if (utf8[at] == '\n' || (utf8[at] == '\r' && (at + 1 >= utf8.size() || utf8[at + 1] != '\n')))
            ++l;
    }
    while (at < utf8.size() && (utf8[at] == ' ' || utf8[at] == '\t'))
        ++at;
    // 0 when the text ends before a marker is found.
    mark.mark = at < utf8.size() ? utf8[at] : 0;
    return mark;
}

// With `continues` null the text stands alone and `loose` has no effect; otherwise `loose` applies
// only when the first block is a list with that marker.
MdTreePtr parse(const QString &markdown, const MdListMark *continues, bool loose)
{
    // Registration happens once per process, even when several threads parse at the same time.
    static std::once_flag registered;
    std::call_once(registered, [] { cmark_gfm_core_extensions_ensure_registered(); });
    cmark_parser *parser = cmark_parser_new(CMARK_OPT_DEFAULT | CMARK_OPT_STRIKETHROUGH_DOUBLE_TILDE);
    // The extensions, looked up once.
    static const std::vector<cmark_syntax_extension *> extensions = [] {
        std::vector<cmark_syntax_extension *> found;
        for (const char *name : kExtensions) {
            if (cmark_syntax_extension *ext = cmark_find_syntax_extension(name))
                found.push_back(ext);
        }
        return found;
    }();
    // Extensions have to be attached before the text is fed, since they take part in the parsing.
    for (cmark_syntax_extension *ext : extensions)
        cmark_parser_attach_syntax_extension(parser, ext);
    // Kept in a variable because listMark() later looks up markers in the same bytes by line
    // number.
    const QByteArray utf8 = markdown.toUtf8();
    cmark_parser_feed(parser, utf8.constData(), static_cast<size_t>(utf8.size()));
    cmark_node *document = cmark_parser_finish(parser);

    MdEdges edges;
    cmark_node *first = cmark_node_first_child(document);
    cmark_node *last = cmark_node_last_child(document);
    edges.first = edgeKind(first);
    edges.last = edgeKind(last);
    if (edges.first == MdEdges::Kind::List)
        edges.firstList = listMark(first, utf8);
    // With a single top-level list both ends are the same node, so its marker is not looked up
    // again.
    if (edges.last == MdEdges::Kind::List)
        edges.lastList = first == last ? edges.firstList : listMark(last, utf8);
    cmark_node *looseList = nullptr;
    // "- b" continues a list marked "-" but not one marked "*", and "2." does not continue "1)".
    if (continues && edges.first == MdEdges::Kind::List && edges.firstList == *continues) {
        edges.continued = true;
        if (loose)
            looseList = first;
    }
    // A list forced loose counts as loose here too, so the edges agree with the tree that the
    // builder makes.
    if (edges.first == MdEdges::Kind::List)
        edges.firstLoose = first == looseList || cmark_node_get_list_tight(first) == 0;
    if (edges.last == MdEdges::Kind::List)
        edges.lastLoose = last == looseList || cmark_node_get_list_tight(last) == 0;
    // Accepts null for the quote and for the child, so an empty text or an empty quote gives
    // false.
    const auto quoteParagraph = [](cmark_node *quote, cmark_node *child) {
        return quote && cmark_node_get_type(quote) == CMARK_NODE_BLOCK_QUOTE && child &&
               cmark_node_get_type(child) == CMARK_NODE_PARAGRAPH;
    };
    edges.firstQuoteParagraph = quoteParagraph(first, first ? cmark_node_first_child(first) : nullptr);
    edges.lastQuoteParagraph = quoteParagraph(last, last ? cmark_node_last_child(last) : nullptr);
    if (last && std::strcmp(cmark_node_get_type_string(last), "table") == 0) {
        edges.lastTable = true;
        for (cmark_node *row = cmark_node_first_child(last); row; row = cmark_node_next(row)) {
            // The header has the type "table_header", so it is not counted.
            if (std::strcmp(cmark_node_get_type_string(row), "table_row") == 0)
                ++edges.lastTableRows;
        }
    }

    TreeBuilder builder(looseList);
    walk(document, builder);
    // Freed after the walk: until then the builder compares nodes with looseList and reads their
    // strings.
    cmark_node_free(document);
    cmark_parser_free(parser);
    MdTree tree = builder.take();
    tree.edges = edges;
    return std::make_shared<const MdTree>(std::move(tree));
}

} // namespace

MdTreePtr parseChatMarkdown(const QString &markdown)
{
    return parse(markdown, nullptr, true);
}

MdTreePtr parseChatMarkdownPiece(const QString &markdown, const MdListMark *continues, bool loose)
{
    return parse(markdown, continues, loose);
}

// Joins the pieces with nothing between them, so paragraphs "a" and "b" give "ab". A link adds its
// label but not its target.
QString mdTextContent(const MdTree &tree, std::int32_t start)
{
    QString out;
    std::vector<std::int32_t> stack{start};
    while (!stack.empty()) {
        const MdNode &n = tree.at(stack.back());
        stack.pop_back();
        switch (n.tag) {
        case MdTag::Text:
        case MdTag::Code:
        case MdTag::Pre:
        case MdTag::Img:
            out += n.text;
            break;
        case MdTag::Br:
            out += QLatin1Char('\n');
            break;
        default:
            break;
        }
        for (auto it = n.children.rbegin(); it != n.children.rend(); ++it)
            stack.push_back(*it);
    }
    return out;
}

QString mdTagName(MdTag tag)
{
    switch (tag) {
    case MdTag::Text:
        return QStringLiteral("text");
    case MdTag::Root:
        return QStringLiteral("root");
    case MdTag::P:
        return QStringLiteral("p");
    case MdTag::H1:
    case MdTag::H2:
    case MdTag::H3:
    case MdTag::H4:
    case MdTag::H5:
    case MdTag::H6:
        // Counts from H1: H2 gives 1 + 1, so "h2".
        return QStringLiteral("h%1").arg(static_cast<int>(tag) - static_cast<int>(MdTag::H1) + 1);
    case MdTag::Blockquote:
        return QStringLiteral("blockquote");
    case MdTag::Ul:
        return QStringLiteral("ul");
    case MdTag::Ol:
        return QStringLiteral("ol");
    case MdTag::Li:
        return QStringLiteral("li");
    case MdTag::Input:
        return QStringLiteral("input");
    case MdTag::Pre:
        return QStringLiteral("pre");
    case MdTag::Code:
        return QStringLiteral("code");
    case MdTag::Hr:
        return QStringLiteral("hr");
    case MdTag::Table:
        return QStringLiteral("table");
    case MdTag::Thead:
        return QStringLiteral("thead");
    case MdTag::Tbody:
        return QStringLiteral("tbody");
    case MdTag::Tr:
        return QStringLiteral("tr");
    case MdTag::Th:
        return QStringLiteral("th");
    case MdTag::Td:
        return QStringLiteral("td");
    case MdTag::Strong:
        return QStringLiteral("strong");
    case MdTag::Em:
        return QStringLiteral("em");
    case MdTag::Del:
        return QStringLiteral("del");
    case MdTag::A:
        return QStringLiteral("a");
    case MdTag::Img:
        return QStringLiteral("img");
    case MdTag::Br:
        return QStringLiteral("br");
    }
    return {};
}

QString mdOutline(const MdTree &tree)
{
    const auto quoted = [](QString s) {
        // Backslashes are doubled first; in the other order the backslash written for a line break
        // would be doubled as well.
        s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        s.replace(QLatin1Char('\n'), QLatin1String("\\n"));
        return QLatin1Char('"') + s + QLatin1Char('"');
    };
    QString out;
    std::vector<std::pair<std::int32_t, int>> stack;
    // The root has no line of its own; its children start at depth 0.
    const MdNode &root = tree.root();
    for (auto it = root.children.rbegin(); it != root.children.rend(); ++it)
        stack.emplace_back(*it, 0);
    while (!stack.empty()) {
        // Copied out of the stack, since the entry is gone after the pop and pushing children may
        // move the rest.
        const auto [index, depth] = stack.back();
        stack.pop_back();
        const MdNode &n = tree.at(index);
        out += QString(depth * 2, QLatin1Char(' '));
        switch (n.tag) {
        case MdTag::Text:
            out += quoted(n.text);
            break;
        case MdTag::Ol:
            out += QStringLiteral("ol start=%1").arg(n.number);
            break;
        case MdTag::Input:
            out += n.number ? QStringLiteral("input checked") : QStringLiteral("input");
            break;
        case MdTag::A:
            out += QStringLiteral("a href=") + quoted(n.text);
            break;
        case MdTag::Img:
            out += QStringLiteral("img alt=") + quoted(n.text);
            break;
        case MdTag::Code:
        case MdTag::Pre:
            out += mdTagName(n.tag) + QLatin1Char(' ') + quoted(n.text);
            break;
        default:
            out += mdTagName(n.tag);
            break;
        }
        out += QLatin1Char('\n');
        for (auto it = n.children.rbegin(); it != n.children.rend(); ++it)
            stack.emplace_back(*it, depth + 1);
    }
    return out;
}

} // namespace orvane::chat
