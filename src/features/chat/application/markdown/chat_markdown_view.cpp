#include "features/chat/application/markdown/chat_markdown_view.h"

#include "features/chat/application/markdown/chat_markdown_cache.h"

#include <algorithm>

namespace orvane::chat {

ChatMarkdownView::ChatMarkdownView(QObject *parent)
    : QObject(parent), m_blocks(std::make_unique<KeyedListModel<ChatMarkdownBlock>>(
                           [](const ChatMarkdownBlock &b) { return b.key; },
                           std::vector<KeyedListModel<ChatMarkdownBlock>::Role>{
                               {"block", [](const ChatMarkdownBlock &b) { return QVariant::fromValue(b); }}}))
{
    m_style.color = QColor();
    relayout();
}

ChatMarkdownView::~ChatMarkdownView() = default;

ListModelBase *ChatMarkdownView::blocks() const
{
    return m_blocks.get();
}

const std::vector<ChatMarkdownBlock> &ChatMarkdownView::rows() const
{
    return m_blocks->rows();
}

void ChatMarkdownView::setText(const QString &text)
{
    // What the rows show goes on into the text, as the one who set it says.
    const bool appended = !m_deferred && m_grownFrom >= 0 && m_grownFrom == m_text.size() &&
                          m_laidOut.size() == m_text.size() && text.size() > m_text.size();
    if (!appended && text == m_text)
        return;
    m_text = text;
    relayout(appended);
    emit textChanged();
}

void ChatMarkdownView::setGrownFrom(int length)
{
    if (length == m_grownFrom)
        return;
    m_grownFrom = length;
    emit grownFromChanged();
}

void ChatMarkdownView::setStyle(ChatMarkdownStyle style)
{
    if (style == m_style)
        return;
    m_style = style;
    relayout();
    emit styleChanged();
}

void ChatMarkdownView::setFontSize(qreal size)
{
    auto s = m_style;
    s.fontSize = size;
    setStyle(s);
}
void ChatMarkdownView::setTextColor(const QColor &color)
{
    auto s = m_style;
    s.color = color;
    setStyle(s);
}
void ChatMarkdownView::setLineHeight(qreal lineHeight)
{
    auto s = m_style;
    s.lineHeight = lineHeight;
    setStyle(s);
}
void ChatMarkdownView::setAccent(const QColor &accent)
{
    auto s = m_style;
    s.accent = accent;
    setStyle(s);
}
void ChatMarkdownView::setAccentBubble(bool accentBubble)
{
    auto s = m_style;
    s.onAccent = accentBubble;
    setStyle(s);
}
void ChatMarkdownView::setLinksTappable(bool tappable)
{
    auto s = m_style;
    s.linksTappable = tappable;
    setStyle(s);
}

void ChatMarkdownView::componentComplete()
{
    m_deferred = false;
    relayout();
}

void ChatMarkdownView::relayout(bool appended)
{
    if (m_deferred)
        return;
    // A text that goes on from the one shown is laid out in pieces from then on.
    const bool grows =
        !m_nested && (m_stream || appended ||
                      (!m_laidOut.isEmpty() && m_text.size() > m_laidOut.size() && m_text.startsWith(m_laidOut)));
    m_laidOut = m_text;
    if (!grows) {
        applyLayout(layoutChatMarkdown(m_text, m_style, chatMarkdownCache(), m_nested));
        m_streamRows = false;
        return;
    }
    if (!m_stream)
        m_stream = std::make_unique<ChatMarkdownStream>();
    if (appended)
        m_stream->grow(m_text, m_style, chatMarkdownCache());
    else
        m_stream->update(m_text, m_style, chatMarkdownCache());
    // Rows the stream laid out are patched from the first that changed (a
    // table that grows is the first block of its text often).
    const int from = m_stream->firstChanged();
    if (from > 0 || (from == 0 && m_streamRows)) {
        patchRows(from);
        return;
    }
    applyLayout(ChatMarkdownLayout{m_stream->blocks(), m_stream->links()});
    m_streamRows = from >= 0;
}

namespace {

// A block that grows in place says by its kept part what stayed: of its
// rich text only what follows that part is held, a copy of its own (sharing
// the row's would copy the row at its next line).
template <typename Known> void remember(Known &known, const QString &html, qsizetype keptHtml)
{
    if (keptHtml < 0) {
        known.from = 0;
        known.html = html;
        return;
    }
    known.from = std::min(keptHtml, known.upTo);
    known.html = QStringView(html).sliced(known.from, known.upTo - known.from).toString();
}

} // namespace

qreal ChatMarkdownView::growingWidth(const ChatMarkdownBlock &b, qsizetype keptHtml)
{
    // The rich text is the paragraph tag, lines parted by line breaks, and
    // the closing tag; a line is as wide as it is on its own, and the block
    // as its widest line. Lines measured once are not measured again while
    // the text before them stays.
    static const QLatin1StringView close("</div>");
    static const QLatin1StringView lineBreak("<br>");
    const qsizetype open = b.html.indexOf(QLatin1Char('>')) + 1;
    LineWidths &known = m_lineWidths[b.key];
    // What was measured is still there: up to the kept part it is, and the
    // measured rich text after it (kept apart, a line or two) is compared.
    const auto same = [&](qsizetype from) {
        return known.html.size() >= known.upTo - known.from && b.html.size() >= known.upTo &&
               QStringView(b.html).sliced(from, known.upTo - from) ==
                   QStringView(known.html).sliced(from - known.from, known.upTo - from);
    };
    const bool kept = keptHtml >= 0 ? known.upTo <= keptHtml || (known.from <= keptHtml && same(keptHtml))
                                    : known.from == 0 && same(0);
    if (open <= 0 || !b.html.endsWith(close) || known.upTo < open || known.upTo > b.html.size() - close.size() ||
        known.fontSize != b.fontSize || known.fontWeight != b.fontWeight || !kept) {
        known = LineWidths{};
        known.upTo = open;
        known.fontSize = b.fontSize;
        known.fontWeight = b.fontWeight;
    }
    const QStringView html(b.html);
    const QStringView tag = html.first(open);
    const auto measure = [&](qsizetype from, qsizetype to) {
        QString part;
        part.reserve(tag.size() + (to - from) + close.size());
        part += tag;
        part += html.sliced(from, to - from);
        part += close;
        return chatRichTextNaturalWidth(part, b.fontSize, b.fontWeight);
    };
    // The last line break outside any markup after the lines measured.
    const qsizetype end = html.size() - close.size();
    qsizetype lastBreak = -1;
    int depth = 0;
    for (qsizetype i = html.indexOf(QLatin1Char('<'), known.upTo); i >= 0 && i < end;
         i = html.indexOf(QLatin1Char('<'), i + 1)) {
        if (html.sliced(i).startsWith(lineBreak)) {
            if (depth == 0)
                lastBreak = i;
        } else if (i + 1 < html.size() && html.at(i + 1) == QLatin1Char('/')) {
            --depth;
        } else {
            ++depth;
        }
    }
    if (lastBreak > known.upTo) {
        // The new whole lines and the line after them in one document: its
        // lines' widths are those of the lines measured apart.
        const auto breaks = [&](qsizetype from, qsizetype to) {
            qsizetype count = 0;
            for (qsizetype i = html.indexOf(lineBreak, from); i >= 0 && i < to; i = html.indexOf(lineBreak, i + 1))
                ++count;
            return count;
        };
        QString part;
        part.reserve(tag.size() + (end - known.upTo) + close.size());
        part += tag;
        part += html.sliced(known.upTo, end - known.upTo);
        part += close;
        const std::vector<qreal> widths = chatRichTextLineWidths(part, b.fontSize, b.fontWeight);
        const auto whole = static_cast<std::size_t>(breaks(known.upTo, lastBreak) + 1);
        if (widths.size() == whole + static_cast<std::size_t>(breaks(lastBreak + lineBreak.size(), end) + 1)) {
            known.widest = std::max(known.widest, *std::max_element(widths.begin(), widths.begin() + whole));
            known.upTo = lastBreak + lineBreak.size();
            remember(known, b.html, keptHtml);
            return std::max(known.widest, *std::max_element(widths.begin() + whole, widths.end()));
        }
    }
    if (lastBreak >= known.upTo) {
        if (lastBreak > known.upTo)
            known.widest = std::max(known.widest, measure(known.upTo, lastBreak));
        known.upTo = lastBreak + lineBreak.size();
    }
    remember(known, b.html, keptHtml);
    if (known.upTo == open)
        return chatRichTextNaturalWidth(b.html, b.fontSize, b.fontWeight);
    return std::max(known.widest, measure(known.upTo, end));
}

bool ChatMarkdownView::patchGrowing(int at, const ChatMarkdownBlock &b, const ChatMarkdownStream::Kept &kept)
{
    const ChatMarkdownBlock &shown = m_blocks->rows()[static_cast<std::size_t>(at)];
    if (shown.key != b.key || shown.kind != b.kind || shown.html.size() < kept.html || b.html.size() < kept.html ||
        shown.plain.size() < kept.plain || b.plain.size() < kept.plain || shown.cells.size() < kept.cells ||
        b.cells.size() < kept.cells)
        return false;
    // The row keeps its own copies of the growing parts and takes only what
    // follows their kept part: only that part is compared and copied.
    const auto follow = [](QString &mine, const QString &theirs, qsizetype keep) {
        if (mine.size() == theirs.size() && QStringView(mine).sliced(keep) == QStringView(theirs).sliced(keep))
            return false;
        mine.truncate(keep);
        mine += QStringView(theirs).sliced(keep);
        return true;
    };
    m_blocks->edit(at, [&](ChatMarkdownBlock &row) {
        QString html = std::move(row.html);
        QString plain = std::move(row.plain);
        QStringList cells = std::move(row.cells);
        const qreal width = row.naturalWidth;
        // The rest of the block is small: compared whole.
        ChatMarkdownBlock rest = b;
        rest.html.clear();
        rest.plain.clear();
        rest.cells.clear();
        rest.naturalWidth = width;
        bool changed = !(rest == row);
        row = std::move(rest);
        changed = follow(html, b.html, kept.html) || changed;
        changed = follow(plain, b.plain, kept.plain) || changed;
        if (cells.size() != b.cells.size() ||
            !std::equal(cells.cbegin() + kept.cells, cells.cend(), b.cells.cbegin() + kept.cells)) {
            cells.resize(kept.cells);
            cells.append(b.cells.sliced(kept.cells));
            changed = true;
        }
        row.html = std::move(html);
        row.plain = std::move(plain);
        row.cells = std::move(cells);
        if (row.isCode())
            row.naturalWidth = chatRichTextNaturalWidth(row.html, row.fontSize, row.fontWeight);
        else if (row.isText())
            row.naturalWidth = growingWidth(row, kept.html);
        return changed || row.naturalWidth != width;
    });
    return true;
}

void ChatMarkdownView::patchRows(int from)
{
    m_links = m_stream->links();
    // Pieces hold no details blocks: bodies of an earlier layout go.
    for (const QPointer<ChatMarkdownView> &body : std::as_const(m_bodies)) {
        if (body)
            body->deleteLater();
    }
    m_bodies.clear();
    m_expanded.clear();
    const std::vector<ChatMarkdownBlock> &next = m_stream->blocks();
    const int count = static_cast<int>(next.size());
    const int shown = m_blocks->rowCount();
    // Rows from `from` on were laid out by the stream too: their keys are
    // their places, so a row is replaced by its key.
    std::vector<ChatMarkdownBlock> added;
    const ChatMarkdownStream::Kept kept = m_stream->kept();
    for (int i = from; i < count; ++i) {
        if (i == from && i < shown && kept.grows && patchGrowing(i, next[static_cast<std::size_t>(i)], kept))
            continue;
        ChatMarkdownBlock b = next[static_cast<std::size_t>(i)];
        if (b.isCode())
            b.naturalWidth = chatRichTextNaturalWidth(b.html, b.fontSize, b.fontWeight);
        else if (b.isText())
            b.naturalWidth = growingWidth(b);
        if (i < shown)
            m_blocks->replace(std::move(b));
        else
            added.push_back(std::move(b));
    }
    for (int i = shown - 1; i >= count; --i) {
        const QString key = m_blocks->rows()[static_cast<std::size_t>(i)].key;
        m_widths.remove(key);
        m_lineWidths.remove(key);
        m_blocks->remove(key);
    }
    m_blocks->insertRows(std::move(added));
    updateWidest();
}

void ChatMarkdownView::applyLayout(ChatMarkdownLayout layout)
{
    m_links = std::move(layout.links);
    QSet<QString> seen;
    const qreal base = m_style.fontSize > 0 ? m_style.fontSize : 15;
    QColor bodyColor = m_style.onAccent          ? QColor(Qt::white)
                       : m_style.color.isValid() ? m_style.color
                                                 : QColor(0, 0, 0, qRound(255 * 0.87));
    bodyColor.setAlphaF(bodyColor.alphaF() * 0.9);
    for (ChatMarkdownBlock &b : layout.blocks) {
        if (!b.isDetails())
            continue;
        seen.insert(b.key);
        b.expanded = m_expanded.contains(b.key);
        QPointer<ChatMarkdownView> &body = m_bodies[b.key];
        if (!body) {
            body = new ChatMarkdownView(this);
            body->setNested(true);
        }
        ChatMarkdownStyle style = m_style;
        style.fontSize = 0.88 * base;
        style.lineHeight = 1.45;
        style.color = bodyColor;
        body->setStyle(style);
        body->setText(b.body);
    }
    for (auto it = m_bodies.begin(); it != m_bodies.end();) {
        if (seen.contains(it.key())) {
            ++it;
            continue;
        }
        if (it.value())
            it.value()->deleteLater();
        m_expanded.remove(it.key());
        it = m_bodies.erase(it);
    }
    QSet<QString> keys;
    for (ChatMarkdownBlock &b : layout.blocks) {
        keys.insert(b.key);
        if (b.isText() || b.isCode())
            b.naturalWidth = chatRichTextNaturalWidth(b.html, b.fontSize, b.fontWeight);
    }
    m_lineWidths.clear();
    m_blocks->apply(std::move(layout.blocks));
    for (auto it = m_widths.begin(); it != m_widths.end();)
        it = keys.contains(it.key()) ? std::next(it) : m_widths.erase(it);
    updateWidest();
}

void ChatMarkdownView::reportWidth(const QString &key, qreal width)
{
    if (m_blocks->indexOfKey(key) < 0)
        return;
    m_widths.insert(key, width);
    updateWidest();
}

void ChatMarkdownView::updateWidest()
{
    qreal widest = 0;
    for (const qreal w : std::as_const(m_widths))
        widest = std::max(widest, w);
    if (qFuzzyCompare(widest + 1, m_widest + 1))
        return;
    m_widest = widest;
    emit widestChanged();
}

QString ChatMarkdownView::linkTarget(const QString &anchor) const
{
    if (!m_style.linksTappable)
        return {};
    bool ok = false;
    const int index = anchor.toInt(&ok);
    if (!ok || index < 0 || index >= m_links.size())
        return {};
    return m_links.at(index);
}

void ChatMarkdownView::toggleDetails(const QString &key)
{
    if (!m_bodies.contains(key))
        return;
    if (m_expanded.contains(key))
        m_expanded.remove(key);
    else
        m_expanded.insert(key);
    relayout();
}

ChatMarkdownView *ChatMarkdownView::detailsBody(const QString &key) const
{
    return m_bodies.value(key).data();
}

} // namespace orvane::chat
