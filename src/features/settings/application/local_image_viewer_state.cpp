/*
 * Keeps the file list, the current index and the zoom state of a picture viewer in step. show()
 * replaces the list and sets the first page, showPage() feeds it from a category page, and
 * setIndex() moves within the list. The index stays inside the list, or at 0 when the list is
 * empty.
 */
#include "features/settings/application/local_image_viewer_state.h"

#include "features/settings/application/cache_category_controller.h"

#include <algorithm>

namespace orvane::settings {

LocalImageViewerState::LocalImageViewerState(QObject *parent) : QObject(parent)
{
    m_zoom.setMinScale(1);
    m_zoom.setMaxScale(kMaxZoom);
}

QString LocalImageViewerState::position() const
{
    if (m_paths.isEmpty())
        return {};
    return QString::number(m_index + 1) + QLatin1Char('/') + QString::number(m_paths.size());
}

int LocalImageViewerState::show(const QStringList &paths, const QStringList &names, int start)
{
    m_paths = paths;
    m_names = names;
    // An empty list is handled apart because std::clamp needs its upper bound not below the lower
    // one, and here it would be -1. With 5 files, a start of 7 becomes 4.
    const int first = paths.isEmpty() ? 0 : std::clamp(start, 0, int(paths.size()) - 1);
    m_index = first;
    // The zoom counts the pages by their records: a name is all a local file needs.
    QList<AttachmentMeta> pages;
    pages.reserve(paths.size());
    for (qsizetype i = 0; i < paths.size(); ++i) {
        AttachmentMeta page;
        // value() gives an empty name when there are fewer names than paths, so lists of unequal
        // length do no harm here.
        page.fileName = names.value(i);
        pages.append(page);
    }
    m_zoom.show(QString(), pages, first);
    emit filesChanged();
    emit currentChanged();
    // The pager, given new files, may have gone back to the first page.
    setIndex(first);
    return first;
}

int LocalImageViewerState::showPage(CacheCategoryController *page, int start)
{
    // A null page empties the viewer and returns 0.
    return page ? show(page->filePaths(), page->fileNames(), start) : show({}, {}, 0);
}

void LocalImageViewerState::setIndex(int index)
{
    if (m_paths.isEmpty())
        return;
    index = std::clamp(index, 0, int(m_paths.size()) - 1);
    if (index == m_index)
        return;
    // Both the zoom and the signal's receivers find the new index already in place.
    m_index = index;
    m_zoom.pageChanged(index);
    emit currentChanged();
}

} // namespace orvane::settings
