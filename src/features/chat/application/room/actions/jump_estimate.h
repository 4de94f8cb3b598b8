#pragma once

// Where a row of the room's reversed list lies, estimated from the heights
// measured so far: row 0 is the newest message at the bottom and offsets grow
// towards older messages. Heights are kept as prefix sums (a Fenwick tree), so
// an estimate costs a logarithm of the row count and a new measurement too.

#include "features/chat/api/chat_models.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace orvane::chat {

inline constexpr double kDefaultRowHeight = 84;
inline constexpr double kMinRowHeight = 24;
inline constexpr double kMaxRowHeight = 600;
inline constexpr int kJumpPasses = 6;
inline constexpr double kJumpSettlePx = 24;
inline constexpr double kOriginThresholdPx = 140;
inline constexpr double kJumpViewportShare = 0.4;
inline constexpr int kHighlightMs = 1200;
inline constexpr int kJumpRowScrollMs = 280;
inline constexpr int kJumpEstimateScrollMs = 320;
inline constexpr int kReturnToOriginMs = 340;
inline constexpr int kJumpToLatestMs = 420;
inline constexpr double kOriginClearPx = 64;

// The mean of the measured heights, each and the mean clamped to 24..600; 84
// without any.
double averageRowHeight(const QList<double> &heights);

// One row of the list, newest first.
struct RowSlot {
    QString key;
    QString messageId;
    bool empty = false; // a later image of an album: drawn as nothing
    friend bool operator==(const RowSlot &, const RowSlot &) = default;
};

class RowHeightIndex {
public:
    // The rows newest first; known heights stay. Rows added after the ones
    // held (an older page) cost only themselves.
    void setRows(const QList<RowSlot> &rows);
    // The last laid-out height of a row (by row key).
    void setHeight(const QString &key, double height);
    int rowCount() const { return int(m_rows.size()); }
    std::optional<int> indexOfKey(const QString &key) const;
    std::optional<int> indexOfMessage(const QString &messageId) const;
    const RowSlot &row(int index) const { return m_rows[size_t(index)]; }
    std::optional<double> heightOf(const QString &key) const;

    double averageHeight() const;
    // The distance from the list's bottom end to the near (lower) edge of the
    // row at index: the rows below it, measured or averaged, plus the free
    // space under the newest row; the maximum extent for an index beyond the rows.
    double offsetOfRow(int index, double freeSpace, double maxExtent) const;
    // The same for every index up to the row count (the edge above the oldest
    // row for the count itself).
    double edgeOf(int index, double freeSpace) const;
    // The row whose span holds `height` above the bottom end: the last index
    // (up to the row count) whose lower edge lies at or below it, 0 below the
    // newest row.
    int rowAtHeight(double height, double freeSpace) const;
    // Sums over rows [0, index) without the empty ones.
    double measuredBefore(int index) const;
    int unmeasuredBefore(int index) const;

private:
    void rebuild();
    // Indexes row i and answers its own measured height and unmeasured count.
    std::pair<double, int> place(size_t i);
    void add(int index, double height, int unmeasured);

    std::vector<RowSlot> m_rows;
    QHash<QString, int> m_indexOfKey;
    QHash<QString, int> m_indexOfMessage;
    QHash<QString, double> m_heights; // every measured row seen, by key
    double m_clampedSum = 0;
    // Fenwick trees over the rows.
    std::vector<double> m_measuredTree;
    std::vector<int> m_unmeasuredTree;
};

// The same estimate by a walk over every row, for comparison.
double naiveOffsetOfRow(const QList<RowSlot> &rows, const QHash<QString, double> &heights, int index, double freeSpace,
                        double maxExtent);

// The offset that puts the row's lower edge 40% of the viewport above the
// bottom of the view, inside 0..maxExtent.
double jumpTargetOffset(double rowOffset, double viewportHeight, double maxExtent);

// Where the reader came from before a far jump.
struct JumpOrigin {
    std::optional<double> offset;
    bool below = true; // the jump went towards older messages
    bool visible = false;
    friend bool operator==(const JumpOrigin &, const JumpOrigin &) = default;
};
// After a jump from `start` to `landed`: the first jump of more than 140 px
// records where reading started; later jumps keep it.
JumpOrigin originAfterJump(JumpOrigin origin, std::optional<double> start, double landed);

// The pinned bar's cursor: the pin a tap shows (index or the cursor, modulo
// the count, never negative) and the cursor after it.
struct PinStep {
    int pin = 0;
    int next = 0;
};
PinStep pinStep(std::optional<int> index, int cursor, int count);

// The row index (from the newest) of the first unread message `first` in
// room order, or none while older history may still hide it.
std::optional<int> firstUnreadRowIndex(const QList<ChatMessage> &messages, qint64 first, bool hasMoreBefore);

} // namespace orvane::chat
