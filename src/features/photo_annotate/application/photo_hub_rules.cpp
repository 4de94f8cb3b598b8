/*
 * Turns grid points, drags and queue contents into what the hub and the queue sheet show; the free
 * functions keep no state between calls. A point becomes a tile index, and two such indices with a
 * base selection become a new selection. PhotoSelection holds a list and a hash that must change
 * together, or positions go wrong.
 */
#include "features/photo_annotate/application/photo_hub_rules.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace orvane::photoannotate {

int photoHubColumns(double windowWidth)
{
    if (windowWidth >= 900)
        return 6;
    if (windowWidth >= 600)
        return 4;
    return 3;
}

int photoHubTileIndexAt(double x, double y, double width, int columns, double gap, int count)
{
    if (columns < 1 || count < 1 || width <= 0 || x < 0 || y < 0 || x >= width)
        return -1;
    // With width 312, 3 columns and gap 6, a tile is (312 - 12) / 3 = 100 and the pitch 106. A
    // point at x = 103 falls in column 0 but lies past its 100, so it is in the gap.
    const double tile = (width - gap * (columns - 1)) / columns;
    if (tile <= 0)
        return -1;
    const double pitch = tile + gap;
    const int column = int(std::floor(x / pitch));
    const int row = int(std::floor(y / pitch));
    if (column >= columns || x - column * pitch >= tile || y - row * pitch >= tile)
        return -1;
    const qint64 index = qint64(row) * columns + column;
    return index < count ? int(index) : -1;
}

int PhotoSelection::positionOf(const QString &id) const
{
    const auto it = m_position.constFind(id);
    return it == m_position.constEnd() ? 0 : int(*it) + 1;
}

bool PhotoSelection::append(const QString &id)
{
    if (m_position.contains(id))
        return false;
    m_position.insert(id, m_ids.size());
    m_ids.append(id);
    return true;
}

void PhotoSelection::toggle(const QString &id)
{
    const auto it = m_position.constFind(id);
    if (it == m_position.constEnd()) {
        append(id);
        return;
    }
    const qsizetype at = *it;
    m_position.erase(it);
    m_ids.removeAt(at);
    // The ids behind the removed one moved down a place: taking b out of a, b, c leaves c at index
    // 1 while the hash still says 2.
    for (qsizetype i = at; i < m_ids.size(); ++i)
        m_position[m_ids.at(i)] = i;
}

QString PhotoSelection::takeLast()
{
    if (m_ids.isEmpty())
        return {};
    QString id = m_ids.takeLast();
    m_position.remove(id);
    return id;
}

void PhotoSelection::clear()
{
    m_ids.clear();
    m_position.clear();
}

// The result is built from base alone, so a drag that passes the same base each time lets go of
// photos when it shrinks: base p5 with an adding range 1 to 3 gives p5, p1, p2, p3, and 1 to 2
// gives p5, p1, p2.
PhotoSelection applyPhotoDragRange(const PhotoSelection &base, bool adds, int from, int to,
                                   const QList<PhotoAnnotateItem> &shown)
{
    const int lo = std::max(0, std::min(from, to));
    const int hi = std::min(int(shown.size()) - 1, std::max(from, to));
    if (adds) {
        PhotoSelection next = base;
        for (int i = lo; i <= hi; ++i)
            next.append(shown.at(i).id);
        return next;
    }
    if (lo > hi)
        return base;
    QSet<QString> taken;
    taken.reserve(hi - lo + 1);
    for (int i = lo; i <= hi; ++i)
        if (base.contains(shown.at(i).id))
            taken.insert(shown.at(i).id);
    if (taken.isEmpty())
        return base;
    // Rebuilt in one pass, since toggling each id out would renumber the tail every time; the
    // remaining ids keep their order and get fresh indices.
    PhotoSelection next;
    next.m_ids.reserve(base.size() - taken.size());
    next.m_position.reserve(base.size() - taken.size());
    for (const QString &id : base.ids())
        if (!taken.contains(id)) {
            next.m_position.insert(id, next.m_ids.size());
            next.m_ids.append(id);
        }
    return next;
}

int photoHubAutoScrollStep(double y, double windowHeight, double topInset, double bottomInset)
{
    // Tested first, so scrolling up wins where a low window makes the zones overlap. With height
    // 800 and bottom inset 20 the lower zone starts past 704: 705 gives +14, 704 gives 0.
    if (y < topInset + 76)
        return -kPhotoHubAutoScrollStep;
    if (y > windowHeight - 76 - bottomInset)
        return kPhotoHubAutoScrollStep;
    return 0;
}

PhotoQueueBannerInfo photoQueueBanner(int pending, int failed, int succeeded)
{
    PhotoQueueBannerInfo b;
    if (pending <= 0 && failed <= 0 && succeeded <= 0)
        return b;
    // Tone and kind are chosen apart: a failure decides the tone, pending jobs the kind. With 2
    // pending and 1 failed the banner reports 2 remaining, in Danger, with Retry.
    b.tone = failed > 0 ? PhotoQueueTone::Danger : pending > 0 ? PhotoQueueTone::Accent : PhotoQueueTone::Success;
    if (pending > 0) {
        b.kind = PhotoQueueBannerKind::Saving;
        b.text = QStringLiteral("保存中 · 剩余 %1 张").arg(pending);
        b.action = failed > 0 ? PhotoQueueBannerAction::Retry : PhotoQueueBannerAction::None;
    } else if (failed > 0) {
        b.kind = PhotoQueueBannerKind::Failed;
        b.text = QStringLiteral("%1 张保存失败").arg(failed);
        b.action = PhotoQueueBannerAction::Retry;
    } else {
        b.kind = PhotoQueueBannerKind::Saved;
        b.text = QStringLiteral("已保存 %1 张至「岚驿标注」").arg(succeeded);
        b.action = PhotoQueueBannerAction::Clear;
    }
    return b;
}

QList<PhotoExportQueueRowInfo> photoExportQueueRows(const QList<PhotoExportJob> &jobs)
{
    QList<PhotoExportQueueRowInfo> rows;
    rows.reserve(jobs.size());
    // Walked backwards, so newest first holds only while new jobs are appended at the end of the
    // list.
    for (auto it = jobs.crbegin(); it != jobs.crend(); ++it) {
        const PhotoExportJob &job = *it;
        PhotoExportQueueRowInfo row;
        switch (job.status) {
        case ExportJobStatus::Cancelled:
            continue;
        case ExportJobStatus::Queued:
            row.statusLabel = QStringLiteral("等待中");
            row.tone = PhotoQueueTone::Secondary;
            break;
        case ExportJobStatus::Processing:
            row.statusLabel = QStringLiteral("保存中…");
            row.tone = PhotoQueueTone::Accent;
            break;
        case ExportJobStatus::Succeeded:
            row.statusLabel = QStringLiteral("已保存");
            row.tone = PhotoQueueTone::Success;
            break;
        case ExportJobStatus::Failed:
            row.statusLabel = QStringLiteral("失败");
            row.tone = PhotoQueueTone::Danger;
            break;
        }
        row.jobId = job.jobId;
        row.fileName = job.fileName;
        row.errorMessage = job.errorMessage.value_or(QString());
        rows.append(row);
    }
    return rows;
}

} // namespace orvane::photoannotate
