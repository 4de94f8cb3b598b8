// The syntax tree chat markdown is drawn from, compared with the tree the
// cmark-gfm program prints for the same text (its XML form, read into the
// same outline), and built for input nested deeper than any stack allows.
#include "features/chat/application/markdown/chat_markdown_ast.h"
#include "features/chat/application/markdown/chat_markdown_blocks.h"
#include "features/chat/application/markdown/chat_markdown_cache.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QXmlStreamReader>
#include <atomic>

using namespace orvane::chat;

namespace {

// What the cmark-gfm program makes of a text, as an outline of our tree's
// shape: the same configuration, and the same reading of its node kinds
// (raw HTML is text, a soft break is a line break in the text, a tight
// list's items hold their text directly, table header cells are headings).
QString programOutline(const QByteArray &markdown, QString *error)
{
    QProcess program;
    // The program must be on the path. With the double tilde option, text between single tildes is
    // not struck through.
    program.start(QStringLiteral("cmark-gfm"),
                  {QStringLiteral("-e"), QStringLiteral("table"), QStringLiteral("-e"), QStringLiteral("strikethrough"),
                   QStringLiteral("-e"), QStringLiteral("tasklist"), QStringLiteral("-e"), QStringLiteral("autolink"),
                   QStringLiteral("--strikethrough-double-tilde"), QStringLiteral("-t"), QStringLiteral("xml")});
    // The caller has to look at the error first, since an empty outline is also what an empty text
    // gives.
    if (!program.waitForStarted(5000)) {
        *error = QStringLiteral("cmark-gfm did not start");
        return {};
    }
    program.write(markdown);
    // The program reads its input to the end before it prints, so without this it would wait until
    // the timeout below.
    program.closeWriteChannel();
    program.waitForFinished(10000);
    const QByteArray xml = program.readAllStandardOutput();

    // Nodes refer to their children by index, so the links hold when the vector grows and moves
    // its elements. Index 0 is the root.
    MdTree tree;
    tree.nodes.emplace_back();
    tree.nodes.back().tag = MdTag::Root;
    // One entry for each XML element that is open. A node of -1 marks an element that has no
    // counterpart in our tree.
    struct Open {
        std::int32_t node; // -1: nothing of ours
        bool tightList = false;
        bool header = false;
    };
    std::vector<Open> stack{{0}};
    // One flag for each open list, the innermost last, so a loose list inside a tight one is
    // judged by its own flag.
    std::vector<bool> tight;
    // Skips the -1 entries. Text in a tight item's paragraph thus finds the list item, as the
    // paragraph has no node.
    const auto parentNode = [&stack]() {
        for (auto it = stack.rbegin(); it != stack.rend(); ++it)
            if (it->node >= 0)
                return it->node;
        return std::int32_t(0);
    };
    const auto add = [&tree](std::int32_t parent, MdTag tag, QString text = {}, int number = 0) {
        const auto index = static_cast<std::int32_t>(tree.nodes.size());
        MdNode n;
        n.tag = tag;
        n.text = std::move(text);
        n.number = number;
        tree.nodes.push_back(std::move(n));
        // The parent is looked up after the push, because growing the vector would leave an
        // earlier reference dangling.
        tree.nodes[static_cast<std::size_t>(parent)].children.push_back(index);
        return index;
    };
    // Joins text to a text node just before it. The program prints "a", a soft break and "b" as
    // three elements; here they become one node holding "a\nb".
    const auto addText = [&](const QString &text) {
        const std::int32_t parent = parentNode();
        auto &children = tree.nodes[static_cast<std::size_t>(parent)].children;
        if (!children.empty() && tree.at(children.back()).tag == MdTag::Text) {
            tree.nodes[static_cast<std::size_t>(children.back())].text += text;
            return;
        }
        add(parent, MdTag::Text, text);
    };
    // Above zero while inside an image, where all text goes into that one image node. Counting
    // depth keeps an image inside another's label from ending the outer one early.
    int imageDepth = 0;
    std::int32_t image = -1;
    bool headerRow = false;

    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        // Reached only for elements that were pushed, since leaves read whole have already used up
        // their end. Each pop here must match one push below.
        if (reader.isEndElement()) {
            if (reader.name() == QLatin1String("image"))
                --imageDepth;
            if (reader.name() == QLatin1String("list"))
                tight.pop_back();
            stack.pop_back();
            continue;
        }
        // Passes over the document type and the white space between elements, which is only the
        // printer's indentation.
        if (!reader.isStartElement())
            continue;
        const QString name = reader.name().toString();
        const auto attrs = reader.attributes();
        // Leaves the reader on the end element, so whoever calls this must not push an entry.
        const auto leafText = [&reader]() { return reader.readElementText(); };
        // Markup in a label is dropped and its text kept. For ![a *b*](u), "a" is added, the
        // emphasis pushes -1, "b" is added, and the image's text is "ab".
        if (imageDepth > 0) {
            if (name == QLatin1String("image")) {
                ++imageDepth;
                stack.push_back({-1});
            } else if (name == QLatin1String("text") || name == QLatin1String("code") ||
                       name == QLatin1String("html_inline")) {
                tree.nodes[static_cast<std::size_t>(image)].text += leafText();
            } else if (name == QLatin1String("softbreak")) {
                tree.nodes[static_cast<std::size_t>(image)].text += QLatin1Char('\n');
                stack.push_back({-1});
            } else {
                stack.push_back({-1});
            }
            continue;
        }
        // Leaves: read whole (readElementText consumes the end element).
        if (name == QLatin1String("text") || name == QLatin1String("html_inline")) {
            addText(leafText());
            continue;
        }
        if (name == QLatin1String("code")) {
            add(parentNode(), MdTag::Code, leafText());
            continue;
        }
        if (name == QLatin1String("code_block")) {
            add(parentNode(), MdTag::Pre, leafText());
            continue;
        }
        if (name == QLatin1String("html_block")) {
            QString text = leafText();
            // Takes off one line end only, so blank lines inside the block are kept.
            if (text.endsWith(QLatin1Char('\n')))
                text.chop(1);
            add(parentNode(), MdTag::Text, text);
            continue;
        }
        if (name == QLatin1String("softbreak")) {
            addText(QStringLiteral("\n"));
            // An empty element still reports an end, which needs an entry to pop.
            stack.push_back({-1});
            continue;
        }
        // Stays -1 for rules, line breaks and images, which take no children but are pushed all
        // the same.
        std::int32_t node = -1;
        const std::int32_t parent = parentNode();
        if (name == QLatin1String("document")) {
            // The document is the root made above, so no node is added.
            node = 0;
        } else if (name == QLatin1String("paragraph")) {
            // Both conditions count: a paragraph in a quote inside a tight item has the quote as
            // its parent and keeps its own node.
            const bool inTightItem = tree.at(parent).tag == MdTag::Li && !tight.empty() && tight.back();
            node = inTightItem ? -1 : add(parent, MdTag::P);
        } else if (name == QLatin1String("heading")) {
            // Relies on the heading tags following one another: level 3 gives H1 + 3 - 1, which is
            // H3.
            node = add(parent, static_cast<MdTag>(static_cast<int>(MdTag::H1) + attrs.value("level").toInt() - 1));
        } else if (name == QLatin1String("block_quote")) {
            node = add(parent, MdTag::Blockquote);
        } else if (name == QLatin1String("list")) {
            const bool ordered = attrs.value("type") == QLatin1String("ordered");
            tight.push_back(attrs.value("tight") == QLatin1String("true"));
            // Bullet lists carry 0, ordered ones their first number.
            node = add(parent, ordered ? MdTag::Ol : MdTag::Ul, {}, ordered ? attrs.value("start").toInt() : 0);
        } else if (name == QLatin1String("item")) {
            node = add(parent, MdTag::Li);
        } else if (name == QLatin1String("tasklist")) {
            node = add(parent, MdTag::Li);
            // The box is added before the item's text is read, so it comes first among the
            // children. Its number is 1 when ticked.
            add(node, MdTag::Input, {}, attrs.value("completed") == QLatin1String("true") ? 1 : 0);
        } else if (name == QLatin1String("thematic_break")) {
            add(parent, MdTag::Hr);
        } else if (name == QLatin1String("table")) {
            node = add(parent, MdTag::Table);
        } else if (name == QLatin1String("table_header")) {
            headerRow = true;
            // The program's header is itself a row, while our tree has a head with a row in it.
            // The row is what gets pushed, so the cells land there and one pop closes both.
            node = add(add(parent, MdTag::Thead), MdTag::Tr);
        } else if (name == QLatin1String("table_row")) {
            headerRow = false;
            const auto &children = tree.at(parent).children;
            // The program has no body element. The first body row adds one and later rows find it
            // as the table's last child, so two rows share a single body.
            const std::int32_t body = !children.empty() && tree.at(children.back()).tag == MdTag::Tbody
                                          ? children.back()
                                          : add(parent, MdTag::Tbody);
            node = add(body, MdTag::Tr);
        } else if (name == QLatin1String("table_cell")) {
            // Cells look the same in the XML, so the row read last decides between heading and
            // data.
            node = add(parent, headerRow ? MdTag::Th : MdTag::Td);
        } else if (name == QLatin1String("emph")) {
            node = add(parent, MdTag::Em);
        } else if (name == QLatin1String("strong")) {
            node = add(parent, MdTag::Strong);
        } else if (name == QLatin1String("strikethrough")) {
            node = add(parent, MdTag::Del);
        } else if (name == QLatin1String("link")) {
            // The address goes into the node's text; the label follows as children.
            node = add(parent, MdTag::A, attrs.value("destination").toString());
        } else if (name == QLatin1String("image")) {
            image = add(parent, MdTag::Img);
            imageDepth = 1;
        } else if (name == QLatin1String("linebreak")) {
            add(parent, MdTag::Br);
        }
        stack.push_back({node});
    }
    // Also catches a program that printed nothing or stopped halfway, as the document then ends
    // too early.
    if (reader.hasError())
        *error = reader.errorString();
    return mdOutline(tree);
}

} // namespace

TEST(ChatMarkdownAst, MatchesTheCmarkGfmProgramOnTheCorpus)
{
    const QDir corpus(QStringLiteral(ORVANE_CHAT_MARKDOWN_CORPUS));
    const QStringList files = corpus.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name);
    // Without a minimum, a wrong or empty directory would pass with nothing compared.
    ASSERT_GE(files.size(), 6);
    for (const QString &name : files) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray markdown = file.readAll();
        QString error;
        const QString expected = programOutline(markdown, &error);
        // Comes before the comparison, so a failure of the program is not taken for a difference
        // between the trees.
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        const MdTreePtr tree = parseChatMarkdown(QString::fromUtf8(markdown));
        EXPECT_EQ(mdOutline(*tree).toStdString(), expected.toStdString()) << name.toStdString();
    }
}

TEST(ChatMarkdownAst, KeepsWhatTheViewReadsOfListsTasksTablesAndRawHtml)
{
    // The change from numbers to dashes ends the first list and starts a second. Both are tight,
    // so their text sits in the items without a paragraph. In the last line the raw tags and the
    // decoded entity join into one text node.
    const MdTreePtr tree = parseChatMarkdown(QStringLiteral("3. a\n4. b\n\n- [x] 好\n- [ ] 坏\n\n"
                                                            "| h |\n|---|\n| c |\n\n<b>x</b> &amp; <i>\n"));
    EXPECT_EQ(mdOutline(*tree).toStdString(), "ol start=3\n"
                                              "  li\n"
                                              "    \"a\"\n"
                                              "  li\n"
                                              "    \"b\"\n"
                                              "ul\n"
                                              "  li\n"
                                              "    input checked\n"
                                              "    \"好\"\n"
                                              "  li\n"
                                              "    input\n"
                                              "    \"坏\"\n"
                                              "table\n"
                                              "  thead\n"
                                              "    tr\n"
                                              "      th\n"
                                              "        \"h\"\n"
                                              "  tbody\n"
                                              "    tr\n"
                                              "      td\n"
                                              "        \"c\"\n"
                                              "p\n"
                                              "  \"<b>x</b> & <i>\"\n");
}

// Parsing and laying out on a thread with a small stack: a layout that
// recursed once per level of nesting would overflow it.
TEST(ChatMarkdownAst, DeepNestingParsesAndLaysOutOnASmallStack)
{
    const QString quotes = QString(40'000, QLatin1Char('>')) + QStringLiteral(" 最深处");
    QString lists;
    // Each level is indented two spaces more than the one above, so the levels run from 0 to 1999
    // and the last is the deepest.
    for (int i = 0; i < 2'000; ++i)
        lists += QString(i * 2, QLatin1Char(' ')) + QStringLiteral("- 第%1层\n").arg(i);
    const QString emphasis =
        QString(20'000, QLatin1Char('*')) + QStringLiteral("重") + QString(20'000, QLatin1Char('*'));
    // No link definition exists for these brackets, so they stay text and the x has to be shown.
    const QString links = QString(10'000, QLatin1Char('[')) + QStringLiteral("x") + QString(10'000, QLatin1Char(']'));

    const std::pair<QString, QString> cases[] = {{quotes, QStringLiteral("最深处")},
                                                 {lists, QStringLiteral("第1999层")},
                                                 {emphasis, QStringLiteral("重")},
                                                 {links, QStringLiteral("x")}};
    for (const auto &[text, deepest] : cases) {
        std::atomic<bool> done = false;
        QString plain;
        // The locals are captured by reference, so the text is read only after the thread has been
        // waited for.
        QThread *worker = QThread::create([&] {
            // Made on the worker with nothing in it, so the text is parsed there. It is also
            // destroyed there, which has to fit the small stack too.
            ChatMarkdownCache cache;
            ChatMarkdownStyle style;
            style.color = Qt::black;
            style.accent = Qt::blue;
            const ChatMarkdownLayout layout = layoutChatMarkdown(text, style, cache);
            for (const ChatMarkdownBlock &b : layout.blocks)
                plain += b.plain;
            done = true;
        });
        // Shared among 40,000 quote levels, 524,288 bytes leave about 13 for each, less than one
        // call needs. Qt applies the size when the thread starts, so it is set first.
        worker->setStackSize(512 * 1024);
        worker->start();
        // The limit also fails input whose time grows out of hand with depth.
        ASSERT_TRUE(worker->wait(60'000));
        delete worker;
        ASSERT_TRUE(done);
        // Nothing is lost: the deepest text is still shown.
        EXPECT_TRUE(plain.contains(deepest)) << deepest.toStdString();
    }
}
