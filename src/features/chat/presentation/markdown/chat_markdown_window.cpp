/*
 * Keeps items only for the blocks of a long markdown text that lie near its visible part, and
 * places them by running sums of block heights. Model changes, heights reported by items, a new
 * width and scrolling lead through schedule() to updatePolish() and layOut(). That step recomputes
 * tops from m_dirtyFrom on, picks the wanted blocks and hands them to
 * ChatMarkdownWindowRows::show(), which turns the difference into model signals. Items made by
 * those signals may report heights during the same pass, so it repeats up to a limit. Until a
 * height is reported, chatMarkdownBlockHeight() supplies it.
 */
#include "features/chat/presentation/markdown/chat_markdown_window.h"

#include "features/chat/application/markdown/chat_markdown_view.h"

#include <QFont>
#include <QFontMetricsF>
#include <QQuickWindow>
#include <QSet>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace orvane::chat {

namespace {

// Stands in for a details block until its item reports a height through reportHeight().
constexpr qreal kClosedDetailsHeight = 40;

} // namespace

// Gives the height layOut() uses for a block that has no entry in m_measured. Only text depends on
// the width; code and table cells are measured with a fixed 0 and false, so a resize leaves their
// result alone.
qreal chatMarkdownBlockHeight(const ChatMarkdownBlock &block, qreal width)
{
    // A view narrower than the indent gives 0 here, not a negative width.
    const qreal contentWidth = std::max<qreal>(0, width - block.indent);
    switch (block.kind) {
    case ChatMarkdownBlock::Kind::Text:
        return block.topGap + chatRichTextHeight(block.html, block.fontSize, block.fontWeight, contentWidth, true);
    case ChatMarkdownBlock::Kind::Code:
        return block.topGap + chatRichTextHeight(block.html, block.fontSize, 400, 0, false) + 16;
    case ChatMarkdownBlock::Kind::Rule:
        return block.topGap + 9;
    case ChatMarkdownBlock::Kind::Table: {
        // Rows as tall as their tallest cell; neighbouring rows share a border line.
        const int columns = std::max(1, block.columns);
        qreal height = 0;
        int rows = 0;
        // The last row may be short: 5 cells in 2 columns start rows at 0, 2 and 4, and the inner
        // bound stops the third after one cell.
        for (qsizetype first = 0; first < block.cells.size(); first += columns) {
            qreal row = 0;
            for (qsizetype i = first; i < std::min<qsizetype>(first + columns, block.cells.size()); ++i)
                row = std::max(row, chatRichTextHeight(block.cells.at(i), block.fontSize, 400, 0, false) + 10);
            height += row;
            ++rows;
        }
        // Three rows with tallest cells of 20, 20 and 40 give 30 + 30 + 50 = 110, less 2 shared
        // lines of 0.8, so 108.4. The max keeps an empty table from adding 0.8.
        return block.topGap + height - 0.8 * std::max(0, rows - 1);
    }
    case ChatMarkdownBlock::Kind::Details:
        return kClosedDetailsHeight;
    }
    return 0;
}

// Works from widths stored in the block, without measuring text, so layOut() can afford to ask it
// for every block on each round. A text block with no indent and a natural width of 100.2 gives
// 101 + 1 = 102.
qreal chatMarkdownBlockWidth(const ChatMarkdownBlock &block)
{
    switch (block.kind) {
    case ChatMarkdownBlock::Kind::Text:
        return block.indent + std::ceil(block.naturalWidth) + 1;
    case ChatMarkdownBlock::Kind::Code:
        return block.indent + std::ceil(block.naturalWidth) + 21;
    case ChatMarkdownBlock::Kind::Table:
        return block.indent + block.tableWidth + 1;
    case ChatMarkdownBlock::Kind::Rule:
        return block.indent;
    case ChatMarkdownBlock::Kind::Details:
        return 240;
    }
    return 0;
}

int ChatMarkdownWindowRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant ChatMarkdownWindowRows::data(const QModelIndex &index, int role) const
{
    // Turns away invalid and out-of-range indexes and those with a parent, so the unchecked access
    // to m_rows below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows[static_cast<std::size_t>(index.row())];
    if (role == BlockRole)
        return QVariant::fromValue(row.block);
    if (role == TopRole)
        return row.top;
    return {};
}

QHash<int, QByteArray> ChatMarkdownWindowRows::roleNames() const
{
    return {{BlockRole, "block"}, {TopRole, "blockTop"}};
}

// Turns the current rows into next with the fewest disturbances to existing items, matching rows
// by block key. From A, B, C, D to B, D, E it removes C, then A, keeps B and D, and inserts E at
// 2. The rows in next must be in block order.
void ChatMarkdownWindowRows::show(std::vector<Row> next)
{
    QHash<QString, int> placeOf;
    placeOf.reserve(qsizetype(next.size()));
    for (int i = 0; i < static_cast<int>(next.size()); ++i)
        placeOf.insert(next[static_cast<std::size_t>(i)].block.key, i);
    // Rows that go, in runs from the end.
    for (int i = static_cast<int>(m_rows.size()) - 1; i >= 0; --i) {
        if (placeOf.contains(m_rows[static_cast<std::size_t>(i)].block.key))
            continue;
        const int last = i;
        // Widens the run downwards so that neighbouring rows go in one removal. Working from the
        // end leaves the indexes of rows not yet visited unchanged.
        while (i > 0 && !placeOf.contains(m_rows[static_cast<std::size_t>(i - 1)].block.key))
            --i;
        beginRemoveRows({}, i, last);
        m_rows.erase(m_rows.begin() + i, m_rows.begin() + last + 1);
        endRemoveRows();
    }
    // The rows that stay keep their order (blocks do not move); should they
    // not, the rows are made again.
    for (std::size_t i = 1; i < m_rows.size(); ++i) {
        // Equal places fail this test too, so two current rows with the same key also lead to a
        // reset. Past this loop, the merge below can rely on the kept rows appearing in next in
        // the same order.
        if (placeOf.value(m_rows[i - 1].block.key) >= placeOf.value(m_rows[i].block.key)) {
            beginResetModel();
            m_rows = std::move(next);
            endResetModel();
            return;
        }
    }
    std::size_t at = 0;
    // Walks both lists together: at is the place in m_rows, j the place in next. Each turn either
    // matches one row or inserts at least one, so the loop ends.
    for (std::size_t j = 0; j < next.size();) {
        if (at < m_rows.size() && m_rows[at].block.key == next[j].block.key) {
            Row &row = m_rows[at];
            QList<int> roles;
            // Only roles that differ are announced, so a row that merely moved down does not make
            // its item take the block again.
            if (!(row.block == next[j].block)) {
                row.block = std::move(next[j].block);
                roles << BlockRole;
            }
            if (row.top != next[j].top) {
                row.top = next[j].top;
                roles << TopRole;
            }
            if (!roles.isEmpty())
                emit dataChanged(index(int(at)), index(int(at)), roles);
            ++at;
            ++j;
            continue;
        }
        const std::size_t first = j;
        // Gathers new rows up to the next kept one, or to the end of next, so that they go in with
        // one insertion.
        while (j < next.size() && (at >= m_rows.size() || next[j].block.key != m_rows[at].block.key))
            ++j;
        beginInsertRows({}, int(at), int(at + (j - first)) - 1);
        m_rows.insert(m_rows.begin() + qsizetype(at), std::make_move_iterator(next.begin() + qsizetype(first)),
                      std::make_move_iterator(next.begin() + qsizetype(j)));
        endInsertRows();
        at += j - first;
    }
}

ChatMarkdownBlockWindow::ChatMarkdownBlockWindow(QQuickItem *parent)
    : QQuickItem(parent), m_rows(new ChatMarkdownWindowRows(this))
{}

ChatMarkdownBlockWindow::~ChatMarkdownBlockWindow()
{
    // The window can outlive this item, so its frame signal is cut before the base class is torn
    // down.
    QObject::disconnect(m_frameConnection);
}

void ChatMarkdownBlockWindow::setView(ChatMarkdownView *view)
{
    if (view == m_view)
        return;
    m_view = view;
    follow();
    emit viewChanged();
    // While unwindowed, wholeBlocks() returns the new view's model, so its result changes here
    // although m_windowed does not. While windowed it stays null whatever the view.
    if (!m_windowed)
        emit windowedChanged();
}

void ChatMarkdownBlockWindow::setWindowed(bool windowed)
{
    if (windowed == m_windowed)
        return;
    m_windowed = windowed;
    follow();
    emit windowedChanged();
}

// Gives the full model only while unwindowed, when follow() has emptied m_rows; otherwise the
// blocks would be shown twice.
ListModelBase *ChatMarkdownBlockWindow::wholeBlocks() const
{
    return m_windowed || !m_view ? nullptr : m_view->blocks();
}

// Starts over for the current view and mode: drops the old connections and measured heights, then
// listens to the new model if windowed. The handlers index m_view->rows() with model rows, so both
// must agree by the time the model emits.
void ChatMarkdownBlockWindow::follow()
{
    for (const QMetaObject::Connection &c : std::as_const(m_viewConnections))
        QObject::disconnect(c);
    m_viewConnections.clear();
    m_measured.clear();
    if (m_view && m_windowed) {
        ListModelBase *model = m_view->blocks();
        m_viewConnections << connect(model, &QAbstractItemModel::dataChanged, this,
                                     [this](const QModelIndex &first, const QModelIndex &last) {
                                         const auto &blocks = m_view->rows();
                                         QSet<QString> shown;
                                         for (const auto &row : m_rows->rows())
                                             shown.insert(row.block.key);
                                         for (int i = first.row(); i <= last.row(); ++i) {
                                             const QString &key = blocks[static_cast<std::size_t>(i)].key;
                                             // A block with an item reports its new height itself.
                                             if (!shown.contains(key))
                                                 m_measured.remove(key);
                                         }
                                         // Passes false because a data change is taken to leave
                                         // keys in place; m_indexOfKey is not rebuilt for it.
                                         sourceChanged(first.row(), false);
                                     });
        m_viewConnections << connect(model, &QAbstractItemModel::rowsInserted, this,
                                     [this](const QModelIndex &, int first, int last) {
                                         // A key that comes back may have an old height on record,
                                         // which is dropped here. Removed keys need no such step,
                                         // since layOut() prunes m_measured when it rebuilds the
                                         // index.
                                         const auto &blocks = m_view->rows();
                                         for (int i = first; i <= last; ++i)
                                             m_measured.remove(blocks[static_cast<std::size_t>(i)].key);
                                         sourceChanged(first, true);
                                     });
        m_viewConnections << connect(model, &QAbstractItemModel::rowsRemoved, this,
                                     [this](const QModelIndex &, int first, int) { sourceChanged(first, true); });
        const auto whole = [this] {
            m_measured.clear();
            sourceChanged(0, true);
        };
        m_viewConnections << connect(model, &QAbstractItemModel::rowsMoved, this, whole);
        m_viewConnections << connect(model, &QAbstractItemModel::modelReset, this, whole);
        m_viewConnections << connect(model, &QAbstractItemModel::layoutChanged, this, whole);
    }
    connectFrames();
    if (m_windowed) {
        // Needed without a view too: the layout then sees no blocks, empties the rows and brings
        // the content height to 0.
        sourceChanged(0, true);
        return;
    }
    // Unwindowed, the view's own column shows the blocks.
    m_rows->show({});
    m_tops.clear();
    m_indexOfKey.clear();
    // Leaves everything marked as out of date, so that switching back to windowed computes all
    // tops and indexes afresh.
    m_dirtyFrom = 0;
    m_keysDirty = true;
}

void ChatMarkdownBlockWindow::connectFrames()
{
    // Runs on a change of window as well as of mode, so the connection to the previous window has
    // to go first.
    QObject::disconnect(m_frameConnection);
    m_frameConnection = {};
    if (m_windowed && window())
        m_frameConnection =
            connect(window(), &QQuickWindow::afterAnimating, this, &ChatMarkdownBlockWindow::frameBegins);
}

// Takes the real height of a block from its item. Keys that are not in the index are ignored, as
// are heights equal to the known one; the latter lets the cycle of layout and report come to rest.
void ChatMarkdownBlockWindow::reportHeight(const QString &key, qreal height)
{
    if (!m_windowed)
        return;
    const auto index = m_indexOfKey.constFind(key);
    if (index == m_indexOfKey.cend())
        return;
    const auto known = m_measured.constFind(key);
    if (known != m_measured.cend() && *known == height)
        return;
    m_measured.insert(key, height);
    // The index may be out of date while a structure change waits for layout. That does no harm:
    // m_dirtyFrom already lies at or before every block the change shifted, and sourceChanged()
    // keeps the smaller value.
    sourceChanged(*index, false);
}

// Lays out at once instead of waiting for the window's next polish.
void ChatMarkdownBlockWindow::refresh()
{
    updatePolish();
}

void ChatMarkdownBlockWindow::sourceChanged(int from, bool structure)
{
    // Changes add up until the next layout: one at 12 and then one at 5 leave 5, and a structure
    // change stays noted when a plain one follows.
    m_dirtyFrom = std::min(m_dirtyFrom, std::max(0, from));
    m_keysDirty = m_keysDirty || structure;
    schedule();
}

void ChatMarkdownBlockWindow::schedule()
{
    // During a pass a request only asks updatePolish() for another round, which avoids nested
    // layouts. Without a window nothing would carry out a polish, so the layout runs directly.
    if (m_inPass) {
        m_again = true;
        return;
    }
    if (!window()) {
        updatePolish();
        return;
    }
    m_pending = true;
    polish();
}

void ChatMarkdownBlockWindow::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change != ItemSceneChange)
        return;
    connectFrames();
    // A bottom above the top means that no span is recorded, so the span of the former window is
    // not compared with the new one.
    m_shownBottom = m_shownTop - 1;
    if (m_windowed)
        schedule();
}

void ChatMarkdownBlockWindow::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Only width affects block heights. Scrolling usually moves an ancestor and is not seen here,
    // which is why frameBegins() checks the position.
    if (m_windowed && newGeometry.width() != oldGeometry.width())
        schedule();
}

// Runs for each frame of the window and so does little: it stops early if a layout is already
// waiting, or if there are fewer than windowFrom blocks, which all have items anyway.
void ChatMarkdownBlockWindow::frameBegins()
{
    if (!m_view || !m_windowed || m_pending || m_view->rows().size() < std::size_t(windowFrom))
        return;
    qreal top = 0, bottom = 0;
    const bool any = shownSpan(top, bottom);
    const bool hadAny = m_shownBottom > m_shownTop;
    // The rows reach a margin beyond what shows: they are chosen again once
    // the shown part has moved by half of it.
    if (any != hadAny ||
        (any && (std::abs(top - m_shownTop) > margin / 2 || std::abs(bottom - m_shownBottom) > margin / 2)))
        schedule();
}

// Finds the visible stretch in this item's coordinates, widened by margin at both ends. It starts
// from the window's area and narrows it by each clipping ancestor. Without a window it assumes a
// stretch of two margins from the top.
bool ChatMarkdownBlockWindow::shownSpan(qreal &top, qreal &bottom) const
{
    QQuickWindow *w = window();
    if (!w) {
        top = 0;
        bottom = 2 * margin;
        return true;
    }
    const QRectF area = mapRectFromScene(QRectF(0, 0, w->width(), w->height()));
    qreal t = area.top();
    qreal b = area.bottom();
    for (QQuickItem *p = parentItem(); p; p = p->parentItem()) {
        if (!p->clip())
            continue;
        const QRectF clip = mapRectFromItem(p, p->clipRect());
        t = std::max(t, clip.top());
        b = std::min(b, clip.bottom());
    }
    top = t - margin;
    bottom = b + margin;
    // False only when the clips leave a gap of at least two margins. An item merely scrolled out
    // of the window still gets true, with a span that may touch none of its blocks.
    return bottom > top;
}

QString ChatMarkdownBlockWindow::focusedKey() const
{
    QQuickWindow *w = window();
    QQuickItem *focused = w ? w->activeFocusItem() : nullptr;
    if (!focused || !isAncestorOf(focused))
        return {};
    // Climbs from the focused item to the direct child of this one that contains it. That child
    // must carry the block in a property named "block", the name given in roleNames().
    while (focused->parentItem() && focused->parentItem() != this)
        focused = focused->parentItem();
    return focused->property("block").value<ChatMarkdownBlock>().key;
}

void ChatMarkdownBlockWindow::updatePolish()
{
    m_pending = false;
    m_inPass = true;
    // New items report their heights while they are made: the blocks after
    // them are placed again, a few times at most.
    for (int pass = 0; pass < 8; ++pass) {
        m_again = false;
        layOut();
        if (!m_again)
            break;
    }
    // If the eighth round still asked for more, the loop ends regardless, and m_dirtyFrom keeps
    // the place where the next layout has to resume.
    m_inPass = false;
}

void ChatMarkdownBlockWindow::layOut()
{
    static const std::vector<ChatMarkdownBlock> none;
    const std::vector<ChatMarkdownBlock> &blocks = m_view && m_windowed ? m_view->rows() : none;
    const int count = static_cast<int>(blocks.size());
    // Comes first because the pruning here and the focus lookup below need an index that matches
    // the current blocks.
    if (m_keysDirty) {
        m_indexOfKey.clear();
        m_indexOfKey.reserve(count);
        for (int i = 0; i < count; ++i)
            m_indexOfKey.insert(blocks[static_cast<std::size_t>(i)].key, i);
        for (auto it = m_measured.begin(); it != m_measured.end();)
            it = m_indexOfKey.contains(it.key()) ? std::next(it) : m_measured.erase(it);
        m_keysDirty = false;
    }
    // At another width only the heights of blocks with items are known.
    if (width() != m_laidOutWidth) {
        m_laidOutWidth = width();
        QSet<QString> shown;
        for (const auto &row : m_rows->rows())
            shown.insert(row.block.key);
        for (auto it = m_measured.begin(); it != m_measured.end();)
            it = shown.contains(it.key()) ? std::next(it) : m_measured.erase(it);
        m_dirtyFrom = 0;
    }
    // m_tops holds one entry more than there are blocks, the last being the total height. Heights
    // 20, 30 and 40 give 0, 20, 50, 90; if only the third block changed, m_dirtyFrom is 2 and just
    // the last entry is computed again.
    m_tops.resize(std::size_t(count) + 1);
    m_tops[0] = 0;
    for (int i = std::min(m_dirtyFrom, count); i < count; ++i) {
        const ChatMarkdownBlock &b = blocks[static_cast<std::size_t>(i)];
        const auto known = m_measured.constFind(b.key);
        const qreal height = known != m_measured.cend() ? *known : chatMarkdownBlockHeight(b, m_laidOutWidth);
        m_tops[std::size_t(i) + 1] = m_tops[std::size_t(i)] + height;
    }
    // Must be set before show() below: items made there may report heights and lower it again, and
    // setting it afterwards would lose those reports.
    m_dirtyFrom = count;

    // Covers all blocks, not just those with items, so the width does not change as the text
    // scrolls.
    qreal widest = 0;
    for (const ChatMarkdownBlock &b : blocks)
        widest = std::max(widest, chatMarkdownBlockWidth(b));

    std::vector<bool> wanted(std::size_t(count), count < windowFrom);
    if (count >= windowFrom) {
        qreal top = 0, bottom = 0;
        if (shownSpan(top, bottom)) {
            m_shownTop = top;
            m_shownBottom = bottom;
            // Finds the block that contains top. With tops 0, 20, 50 and a total of 90, a top of
            // 30 finds 50 at index 2 and steps back to block 1; a bottom of 60 then also takes in
            // block 2. A top above the first block is held at 0.
            auto at = std::upper_bound(m_tops.begin(), m_tops.end() - 1, top);
            for (int i = std::max(0, int(at - m_tops.begin()) - 1); i < count && m_tops[std::size_t(i)] < bottom; ++i) {
                // Leaves out a last block that ends above the span. Blocks of zero height are
                // kept, since only with an item can they report another height.
                if (m_tops[std::size_t(i) + 1] > top || m_tops[std::size_t(i) + 1] == m_tops[std::size_t(i)])
                    wanted[std::size_t(i)] = true;
            }
        } else {
            // Records that nothing is shown, so frameBegins() does not ask for a layout on every
            // frame while that lasts.
            m_shownTop = 0;
            m_shownBottom = -1;
        }
        // Blocks that take the focus by Tab, and the one that has it, stay
        // items wherever they are; so do details blocks (few), whose height
        // only their item knows.
        for (int i = 0; i < count; ++i) {
            const ChatMarkdownBlock &b = blocks[static_cast<std::size_t>(i)];
            if (!b.firstLink.isEmpty() || b.isDetails())
                wanted[std::size_t(i)] = true;
        }
        // Dropping this row would remove the item that holds the focus, and the focus with it.
        if (const QString focused = focusedKey(); !focused.isEmpty()) {
            if (const auto it = m_indexOfKey.constFind(focused); it != m_indexOfKey.cend())
                wanted[std::size_t(*it)] = true;
        }
    }
    // Built in block order, as show() expects. Each row carries its own top because the chosen
    // blocks may have gaps between them.
    std::vector<ChatMarkdownWindowRows::Row> next;
    for (int i = 0; i < count; ++i) {
        if (wanted[std::size_t(i)])
            next.push_back({blocks[static_cast<std::size_t>(i)], m_tops[std::size_t(i)]});
    }
    m_rows->show(std::move(next));

    // Uses the total of this round. Heights reported during show() enter m_tops only in the next
    // round, which signals again if the total differs.
    if (m_tops[std::size_t(count)] != m_contentHeight) {
        m_contentHeight = m_tops[std::size_t(count)];
        emit contentHeightChanged();
    }
    if (widest != m_widest) {
        m_widest = widest;
        emit widestChanged();
    }
}

} // namespace orvane::chat
