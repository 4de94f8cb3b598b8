/*
 * Estimates where a row lies in a list whose rows are only partly measured, and works out jump
 * targets from that. RowHeightIndex keeps two Fenwick trees over the rows, one summing measured
 * heights and one counting unmeasured rows, so an edge is the measured sum plus the count times
 * the average height. setRows and setHeight keep the trees, the key lookups and the running sum
 * for the average in step. The free functions handle the scroll position, the way back, pin
 * cycling and the first unread row.
 */
#include "features/chat/application/room/actions/jump_estimate.h"

#include <algorithm>

namespace orvane::chat {
namespace {

double clampHeight(double h)
{
    return std::clamp(h, kMinRowHeight, kMaxRowHeight);
}

} // namespace

double averageRowHeight(const QList<double> &heights)
{
    if (heights.isEmpty())
        return kDefaultRowHeight;
    double sum = 0;
    for (double h : heights)
        sum += clampHeight(h);
    return clampHeight(sum / double(heights.size()));
}

// When the new list is longer and starts with exactly the held rows, only the tail is added;
// anything else, including an unchanged list, rebuilds. Measured heights stay in m_heights either
// way and apply again to rows with a known key.
void RowHeightIndex::setRows(const QList<RowSlot> &rows)
{
    const size_t held = m_rows.size();
    const size_t n = size_t(rows.size());
    bool grows = held > 0 && n > held;
    for (size_t i = 0; grows && i < held; ++i)
        grows = m_rows[i] == rows[qsizetype(i)];
    if (!grows) {
        m_rows.assign(rows.begin(), rows.end());
        rebuild();
        return;
    }
    m_rows.insert(m_rows.end(), rows.begin() + qsizetype(held), rows.end());
    m_measuredTree.resize(n + 1, 0.0);
    m_unmeasuredTree.resize(n + 1, 0);
    // A new node covers itself and the nodes that lie below it down to its span.
    for (size_t i = held; i < n; ++i) {
        auto [measured, unmeasured] = place(i);
        const size_t node = i + 1;
        // The expression in the condition is the lowest set bit of node, which is the number of
        // rows it covers. Node 4 covers rows 0 to 3: its own row 3, plus node 3 for row 2 and node
        // 2 for rows 0 and 1. Lower nodes must be complete, hence the ascending loop.
        for (size_t step = 1; step < (node & (~node + 1)); step <<= 1) {
            measured += m_measuredTree[node - step];
            unmeasured += m_unmeasuredTree[node - step];
        }
        m_measuredTree[node] = measured;
        m_unmeasuredTree[node] = unmeasured;
    }
}

// Registers the row in both lookups and returns its share of the two trees: nothing for an empty
// row, the height when measured, else one unmeasured row. When several rows carry the same message
// id, the lowest index is kept.
std::pair<double, int> RowHeightIndex::place(size_t i)
{
    const RowSlot &r = m_rows[i];
    m_indexOfKey.insert(r.key, int(i));
    if (!m_indexOfMessage.contains(r.messageId))
        m_indexOfMessage.insert(r.messageId, int(i));
    if (r.empty)
        return {0.0, 0};
    const auto h = m_heights.constFind(r.key);
    return h != m_heights.cend() ? std::pair<double, int>{*h, 0} : std::pair<double, int>{0.0, 1};
}

void RowHeightIndex::rebuild()
{
    const size_t n = m_rows.size();
    m_indexOfKey.clear();
    m_indexOfMessage.clear();
    m_indexOfKey.reserve(qsizetype(n));
    m_measuredTree.assign(n + 1, 0.0);
    m_unmeasuredTree.assign(n + 1, 0);
    // Linear build: each node adds itself to its parent.
    for (size_t i = 0; i < n; ++i) {
        const auto [measured, unmeasured] = place(i);
        m_measuredTree[i + 1] += measured;
        m_unmeasuredTree[i + 1] += unmeasured;
    }
    for (size_t i = 1; i <= n; ++i) {
        // Adding the lowest set bit gives the parent: 6 passes its sum to 8. Ascending order makes
        // a node complete before it is passed on.
        const size_t parent = i + (i & (~i + 1));
        if (parent <= n) {
            m_measuredTree[parent] += m_measuredTree[i];
            m_unmeasuredTree[parent] += m_unmeasuredTree[i];
        }
    }
}

// Adds a difference to each node that covers the row. The trees are 1-based, so row index 4 starts
// at node 5 and climbs to 6 and 8.
void RowHeightIndex::add(int index, double height, int unmeasured)
{
    for (size_t i = size_t(index) + 1; i < m_measuredTree.size(); i += i & (~i + 1)) {
        m_measuredTree[i] += height;
        m_unmeasuredTree[i] += unmeasured;
    }
}

void RowHeightIndex::setHeight(const QString &key, double height)
{
    const auto old = m_heights.constFind(key);
    // The old value is copied because the insert below may invalidate the iterator.
    const std::optional<double> before = old == m_heights.cend() ? std::nullopt : std::optional<double>(*old);
    if (before && *before == height)
        return;
    if (before)
        m_clampedSum -= clampHeight(*before);
    // The sum covers every entry of m_heights, even keys without a row at the moment, because
    // averageHeight divides by the size of that map.
    m_clampedSum += clampHeight(height);
    m_heights.insert(key, height);
    const auto at = m_indexOfKey.constFind(key);
    if (at == m_indexOfKey.cend() || m_rows[size_t(*at)].empty)
        return;
    if (before)
        add(*at, height - *before, 0);
    else
        add(*at, height, -1);
}

std::optional<int> RowHeightIndex::indexOfKey(const QString &key) const
{
    const auto it = m_indexOfKey.constFind(key);
    return it == m_indexOfKey.cend() ? std::nullopt : std::optional<int>(*it);
}

std::optional<int> RowHeightIndex::indexOfMessage(const QString &messageId) const
{
    const auto it = m_indexOfMessage.constFind(messageId);
    return it == m_indexOfMessage.cend() ? std::nullopt : std::optional<int>(*it);
}

std::optional<double> RowHeightIndex::heightOf(const QString &key) const
{
    const auto it = m_heights.constFind(key);
    return it == m_heights.cend() ? std::nullopt : std::optional<double>(*it);
}

double RowHeightIndex::averageHeight() const
{
    if (m_heights.isEmpty())
        return kDefaultRowHeight;
    return clampHeight(m_clampedSum / double(m_heights.size()));
}

// Sums the rows below index by removing the lowest set bit at each step: index 6 reads node 6 for
// rows 4 and 5, then node 4 for rows 0 to 3. An index outside the list is clamped.
double RowHeightIndex::measuredBefore(int index) const
{
    double sum = 0;
    for (size_t i = size_t(std::clamp(index, 0, rowCount())); i > 0; i -= i & (~i + 1))
        sum += m_measuredTree[i];
    return sum;
}

int RowHeightIndex::unmeasuredBefore(int index) const
{
    int sum = 0;
    for (size_t i = size_t(std::clamp(index, 0, rowCount())); i > 0; i -= i & (~i + 1))
        sum += m_unmeasuredTree[i];
    return sum;
}

double RowHeightIndex::offsetOfRow(int index, double freeSpace, double maxExtent) const
{
    if (index >= rowCount())
        return maxExtent;
    return edgeOf(index, freeSpace);
}

double RowHeightIndex::edgeOf(int index, double freeSpace) const
{
    return measuredBefore(index) + double(unmeasuredBefore(index)) * averageHeight() + freeSpace;
}

// Returns 0 for a height above the first edge and can return rowCount() when the height reaches
// the end of the last row. Empty rows share an edge with the row after them, and the highest such
// index wins.
int RowHeightIndex::rowAtHeight(double height, double freeSpace) const
{
    // Edges grow with the index: the last one at or below the height.
    int low = 0;
    int high = rowCount();
    if (edgeOf(0, freeSpace) > height)
        return 0;
    while (low < high) {
        // Rounded up so that low moves on: with low 3 and high 4 the middle is 4, while rounding
        // down would give 3 and loop forever.
        const int mid = low + (high - low + 1) / 2;
        if (edgeOf(mid, freeSpace) <= height)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

// Computes the same estimate as offsetOfRow by walking the rows, without any index to maintain;
// its cost grows with index and with the number of heights.
double naiveOffsetOfRow(const QList<RowSlot> &rows, const QHash<QString, double> &heights, int index, double freeSpace,
                        double maxExtent)
{
    if (index >= rows.size())
        return maxExtent;
    QList<double> measured;
    for (auto it = heights.cbegin(); it != heights.cend(); ++it)
        measured.append(*it);
    const double average = averageRowHeight(measured);
    double sum = 0;
    int unmeasured = 0;
    for (int i = 0; i < index; ++i) {
        if (rows[i].empty)
            continue;
        const auto h = heights.constFind(rows[i].key);
        if (h == heights.cend())
            ++unmeasured;
        else
            sum += *h;
    }
    return sum + unmeasured * average + freeSpace;
}

double jumpTargetOffset(double rowOffset, double viewportHeight, double maxExtent)
{
    // The upper bound is raised to 0 because std::clamp requires that it is not below the lower
    // one.
    return std::clamp(rowOffset - kJumpViewportShare * viewportHeight, 0.0, std::max(0.0, maxExtent));
}

JumpOrigin originAfterJump(JumpOrigin origin, std::optional<double> start, double landed)
{
    if (!start)
        return origin;
    // An origin that is already set is kept through further jumps, so the way back leads to where
    // the first one started; only the direction is worked out anew.
    const double base = origin.offset.value_or(*start);
    if (std::abs(landed - base) > kOriginThresholdPx) {
        origin.offset = base;
        origin.below = landed > base;
        origin.visible = true;
    }
    return origin;
}

PinStep pinStep(std::optional<int> index, int cursor, int count)
{
    if (count <= 0)
        return {};
    const int raw = index.value_or(cursor);
    // The remainder of a negative number is negative in C++, so count is added: with 3 pins, -1
    // gives 2, and the next cursor is 0.
    const int pin = ((raw % count) + count) % count;
    return {pin, (pin + 1) % count};
}

std::optional<int> firstUnreadRowIndex(const QList<ChatMessage> &messages, qint64 first, bool hasMoreBefore)
{
    const int n = int(messages.size());
    for (int pos = 0; pos < n; ++pos) {
        const ChatMessage &m = messages[pos];
        if (m.isPending())
            continue;
        if (m.seq < first)
            continue;
        // A later message stands in when the exact seq is absent, unless it is the first one
        // loaded and older ones remain, since the wanted message may be among those. Rows count
        // from the newest: for seqs 10, 11, 13 and first 12, position 2 gives row 0.
        if (m.seq == first || pos > 0 || !hasMoreBefore)
            return n - 1 - pos;
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace orvane::chat
