#pragma once

// The hub's rules: the grid's columns and which tile lies under a point,
// the ordered selection with its index, the drag-selection range, the edge
// zones that scroll the grid during a drag, and what the queue banner says.

#include "features/photo_annotate/api/photo_annotate_queue_state.h"
#include "features/photo_annotate/api/photo_annotate_records.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace orvane::photoannotate {

// 6 columns from 900 wide, 4 from 600, else 3.
int photoHubColumns(double windowWidth);

// The gap between tiles, both ways.
inline constexpr double kPhotoHubTileGap = 6;

// The tile under (x, y), a point relative to the first tile's top left, in
// a grid `width` wide of `columns` square tiles `gap` apart; -1 in a gap,
// outside the grid or past the last of `count` tiles.
int photoHubTileIndexAt(double x, double y, double width, int columns, double gap, int count);

// The selection: photo ids in the order they were selected, with an index
// beside the list so that membership and positions cost no walk.
class PhotoSelection {
public:
    const QStringList &ids() const { return m_ids; }
    qsizetype size() const { return m_ids.size(); }
    bool isEmpty() const { return m_ids.isEmpty(); }
    bool contains(const QString &id) const { return m_position.contains(id); }
    // 1-based position in the selection, 0 when not selected.
    int positionOf(const QString &id) const;

    // Appends an id not yet selected; false when it already is.
    bool append(const QString &id);
    // Removes a selected id, else appends it.
    void toggle(const QString &id);
    // Removes the last id (none when empty) and answers it.
    QString takeLast();
    void clear();

    bool operator==(const PhotoSelection &other) const { return m_ids == other.m_ids; }

private:
    friend PhotoSelection applyPhotoDragRange(const PhotoSelection &, bool, int, int, const QList<PhotoAnnotateItem> &);
    QStringList m_ids;
    QHash<QString, qsizetype> m_position; // id -> index in m_ids
};

// The selection while a drag runs from `from` to `to` (either order): the
// drag's base with every shown photo from the lower to the higher index,
// inclusive, appended in index order when the drag adds (those not yet
// present), or taken out when it removes. Indices outside `shown` are
// passed over.
PhotoSelection applyPhotoDragRange(const PhotoSelection &base, bool adds, int from, int to,
                                   const QList<PhotoAnnotateItem> &shown);

// The auto-scroll step for a pointer at window height y: -14 within 76 of
// the top safe area, +14 within 76 of the bottom one, else 0.
inline constexpr int kPhotoHubAutoScrollStep = 14;
inline constexpr int kPhotoHubAutoScrollIntervalMs = 16;
int photoHubAutoScrollStep(double y, double windowHeight, double topInset, double bottomInset);

// The queue banner.
enum class PhotoQueueBannerKind { Hidden, Saving, Failed, Saved };
enum class PhotoQueueBannerAction { None, Retry, Clear };
enum class PhotoQueueTone { Accent, Danger, Success, Secondary };

struct PhotoQueueBannerInfo {
    PhotoQueueBannerKind kind = PhotoQueueBannerKind::Hidden;
    QString text;
    PhotoQueueBannerAction action = PhotoQueueBannerAction::None;
    PhotoQueueTone tone = PhotoQueueTone::Accent;
    bool operator==(const PhotoQueueBannerInfo &) const = default;
};
PhotoQueueBannerInfo photoQueueBanner(int pending, int failed, int succeeded);

// One row of the export queue sheet.
struct PhotoExportQueueRowInfo {
    QString jobId;
    QString fileName;
    QString errorMessage; // empty: no error line
    QString statusLabel;
    PhotoQueueTone tone = PhotoQueueTone::Secondary;
    bool operator==(const PhotoExportQueueRowInfo &) const = default;
};
// The jobs that are not cancelled, newest first.
QList<PhotoExportQueueRowInfo> photoExportQueueRows(const QList<PhotoExportJob> &jobs);

} // namespace orvane::photoannotate
