/*
 * Drives the photo hub page: it lists a folder, filters and shows the photos, and handles taps,
 * multi-selection and drag-selection with scrolling at the edges. Photos from a load land in
 * m_photos, rebuildShown filters them into m_shown, and the tile rows follow that list index by
 * index. The export queue is only mirrored here: commands go to its controller, and their effect
 * comes back through followQueue. Dragging works from the grid size, edge zones and scroll extent
 * that the view has passed in beforehand. Loads are numbered, so that only the latest one fills
 * the page.
 */
#include "features/photo_annotate/application/photo_annotate_hub_controller.h"

#include "core/actions/action_state.h"
#include "core/errors/api_exception.h"
#include "core/logging/app_logger.h"
#include "core/platform/platform_channels.h"
#include "core/time/clock.h"
#include "features/photo_annotate/api/photo_annotate_channel.h"
#include "features/photo_annotate/api/photo_annotate_controller.h"
#include "features/photo_annotate/api/photo_annotate_demo_folder.h"
#include "features/photo_annotate/application/continuous_annotate_openings.h"

#include <QFileInfo>
#include <QHash>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace orvane::photoannotate {

namespace {

// The failure's own text, as the load's toast shows it after its prefix.
QString failureText(const std::exception_ptr &error)
{
    // Rethrowing is how the type behind the pointer is found. The std::exception handler has to
    // stay below the specific ones, because handlers are tried in order and it would catch any
    // type derived from it.
    try {
        std::rethrow_exception(error);
    } catch (const PhotoAnnotateException &e) {
        return e.message();
    } catch (const ApiException &e) {
        return e.userMessage();
    } catch (const PlatformException &e) {
        return e.message.value_or(e.code);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("未知错误");
    }
}

} // namespace

PhotoAnnotateHubController::PhotoAnnotateHubController()
    : m_tiles([](const PhotoHubTileRow &r) { return r.itemId; },
              {{"row", [](const PhotoHubTileRow &r) { return QVariant::fromValue(r); }}})
{}

PhotoAnnotateHubController::~PhotoAnnotateHubController() = default;

quint64 PhotoAnnotateHubController::build(Ref &ref)
{
    m_channel = ref.read(photoAnnotateChannelProvider);
    m_openings = ref.read(continuousAnnotateOpeningsProvider);
    QPointer<PhotoAnnotateHubController> self(this);
    ref.listen(
        photoAnnotateControllerProvider,
        [self](const PhotoAnnotateQueueState &queue) {
            if (self)
                self->followQueue(queue);
        },
        true);
    // Without this, a scroll timer started by a drag would go on ticking after the page is
    // disposed.
    ref.onDispose([self] {
        if (self)
            self->stopAutoScroll();
    });
    return ++m_revision;
}

// Null once the page is unmounted, so callers test the result.
PhotoAnnotateController *PhotoAnnotateHubController::queue() const
{
    return mounted() ? ref().notifier(photoAnnotateControllerProvider) : nullptr;
}

void PhotoAnnotateHubController::followQueue(const PhotoAnnotateQueueState &queue)
{
    // Of the folder, only whether there is one matters here, since folderLabel depends on nothing
    // else. Going from one folder to another isn't a settings change.
    const bool settings = queue.hideAnnotated != m_queue.hideAnnotated ||
                          queue.desktopLastFolder.has_value() != m_queue.desktopLastFolder.has_value();
    // Stored before the rest runs: rebuildShown and decideStart read m_queue, not the argument.
    m_queue = queue;
    const PhotoQueueBannerInfo banner =
        photoQueueBanner(queue.pendingCount(), queue.failedCount(), queue.succeededCount());
    if (banner != m_banner) {
        m_banner = banner;
        emit bannerChanged();
    }
    rebuildShown();
    if (settings)
        emit settingsChanged();
    decideStart();
}

PhotoAnnotateHubController::Mode PhotoAnnotateHubController::mode() const
{
    // Loading wins over the tiles of the previous folder, which stay in m_shown until the new
    // listing arrives.
    if (m_loading)
        return Mode::Loading;
    return m_shown.isEmpty() ? Mode::Empty : Mode::Tiles;
}

QString PhotoAnnotateHubController::multiSelectLabel() const
{
    return m_multiSelect ? QStringLiteral("取消多选") : QStringLiteral("多选");
}

QString PhotoAnnotateHubController::startLabel() const
{
    return QStringLiteral("开始标注 (%1)").arg(m_selection.size());
}

QString PhotoAnnotateHubController::folderLabel() const
{
    return m_queue.desktopLastFolder ? QStringLiteral("换文件夹") : QStringLiteral("打开文件夹");
}

// Needs m_photos and m_queue to be up to date. The id index is rebuilt only with a changed list,
// and before the tiles, so that patchTiles finds each id at its row.
void PhotoAnnotateHubController::rebuildShown()
{
    const Mode before = mode();
    const qsizetype countBefore = m_shown.size();
    QList<PhotoAnnotateItem> shown;
    if (m_queue.hideAnnotated) {
        shown.reserve(m_photos.size());
        for (const PhotoAnnotateItem &item : std::as_const(m_photos))
            if (!m_queue.isAnnotated(item.id))
                shown.append(item);
    } else {
        shown = m_photos;
    }
    const bool changed = shown != m_shown;
    m_shown = std::move(shown);
    if (changed) {
        m_shownIndex.clear();
        m_shownIndex.reserve(m_shown.size());
        for (qsizetype i = 0; i < m_shown.size(); ++i)
            m_shownIndex.insert(m_shown.at(i).id, i);
    }
    // The indices of a running drag refer to the shown list: a new list ends it.
    if (changed && m_dragAnchor >= 0)
        endDragSelect();
    // Runs even when the list is the same, because an export that finishes changes a photo's
    // annotated mark without moving it.
    refreshTiles();
    if (before != mode() || countBefore != m_shown.size() || changed)
        emit contentChanged();
}

namespace {

// The selected flag and number must be set on the row first. An annotated photo a.jpg, second in
// the selection, gives a.jpg，已标，已选第 2 张.
QString tileName(const PhotoHubTileRow &row)
{
    QString name = row.fileName;
    if (row.annotated)
        name += QStringLiteral("，已标");
    if (row.selected)
        name += QStringLiteral("，已选第 %1 张").arg(row.selectionNumber);
    return name;
}

} // namespace

void PhotoAnnotateHubController::refreshTiles()
{
    std::vector<PhotoHubTileRow> rows;
    rows.reserve(size_t(m_shown.size()));
    for (const PhotoAnnotateItem &item : std::as_const(m_shown)) {
        PhotoHubTileRow row;
        row.itemId = item.id;
        row.fileName = item.fileName;
        row.sourcePath = item.sourcePath;
        row.annotated = m_queue.isAnnotated(item.id);
        row.selectionNumber = m_selection.positionOf(item.id);
        row.selected = row.selectionNumber > 0;
        row.accessibleName = tileName(row);
        rows.push_back(std::move(row));
    }
    m_tiles.apply(std::move(rows));
}

// Updates the selection fields of the given photos without rebuilding all rows. Ids that aren't in
// the shown list are skipped.
void PhotoAnnotateHubController::patchTiles(const QStringList &ids)
{
    for (const QString &id : ids) {
        const int at = int(m_shownIndex.value(id, -1));
        if (at < 0)
            continue;
        const int number = m_selection.positionOf(id);
        m_tiles.edit(at, [number](PhotoHubTileRow &row) {
            // setSelection passes a photo twice if it was selected before and still is; the second
            // pass finds the number already right and reports no change.
            if (row.selectionNumber == number)
                return false;
            row.selectionNumber = number;
            row.selected = number > 0;
            row.accessibleName = tileName(row);
            return true;
        });
    }
}

void PhotoAnnotateHubController::setSelection(PhotoSelection next)
{
    if (next == m_selection)
        return;
    // Only the photos in the selection before or after can have changed.
    const PhotoSelection before = std::exchange(m_selection, std::move(next));
    // Photos that stay selected can still get a new number. Taking A out of A, B, C turns B from 2
    // to 1 and C from 3 to 2, while A goes to unselected.
    patchTiles(before.ids());
    patchTiles(m_selection.ids());
    emit selectionChanged();
}

// Opening.

void PhotoAnnotateHubController::start()
{
    if (m_startAsked)
        return;
    // Later calls do nothing. The page shows as loading from here on, even while the queue's
    // stored state is still awaited.
    m_startAsked = true;
    m_loading = true;
    emit contentChanged();
    decideStart();
}

void PhotoAnnotateHubController::decideStart()
{
    // The last folder is known once the queue's stored state is in.
    if (!m_startAsked || m_started || !m_queue.loaded)
        return;
    // Both start and each queue update lead here, and whichever comes last lets the check above
    // pass. The flag then keeps later queue updates from opening the folder again.
    m_started = true;
    QString folder = m_queue.desktopLastFolder.value_or(QString());
    // The development run's folder, while nothing is stored.
    if (folder.isEmpty() && mounted())
        folder = *ref().read(photoAnnotateDemoFolderProvider);
    // A remembered folder that has since been removed isn't listed; the page just leaves its
    // loading state.
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        loadFolder(folder);
        return;
    }
    m_loading = false;
    emit contentChanged();
}

void PhotoAnnotateHubController::loadFolder(const QString &path)
{
    m_loading = true;
    emit contentChanged();
    spawnDetached(this, runLoad(path), "list the photo folder");
}

// The path is taken by value, so it lives in the coroutine's frame and stays valid after the
// caller has returned.
QCoro::Task<> PhotoAnnotateHubController::runLoad(QString path)
{
    QPointer<PhotoAnnotateHubController> self(this);
    // If folder Y is asked for while X is still being listed, X holds 1 and the member 2, so X's
    // photos are dropped when they arrive.
    const quint64 generation = ++m_loadGeneration;
    std::shared_ptr<PhotoAnnotateChannel> channel = m_channel;
    // The queue outlives the page: a folder listed after the page closed is
    // still the one to open next time.
    QPointer<PhotoAnnotateController> queueAtStart = queue();
    std::exception_ptr failure;
    QList<PhotoAnnotateItem> items;
    try {
        items = co_await channel->listFolderPhotos(path);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure && queueAtStart)
        queueAtStart->setDesktopLastFolder(path);
    if (!self || !self->mounted())
        co_return;
    if (failure) {
        // A failed load that has been overtaken leaves the loading state to the newer one, but its
        // error is still reported.
        if (generation == m_loadGeneration) {
            m_loading = false;
            emit contentChanged();
        }
        AppLogger::instance().warn(QStringLiteral("listing a photo folder failed"), failureText(failure));
        ActionFeedback::reportError(std::make_exception_ptr(ApiException(
            QStringLiteral("PHOTO_FOLDER_UNREADABLE"), QStringLiteral("加载相册失败：") + failureText(failure))));
        co_return;
    }
    // A later load has been asked for: its listing is the one shown.
    if (generation != m_loadGeneration)
        co_return;
    m_photos = std::move(items);
    m_loading = false;
    // rebuildShown ends a drag only if the list changed. Listing the same photos again wouldn't,
    // and the drag would go on from a base selection that is cleared below.
    if (m_dragAnchor >= 0)
        endDragSelect();
    // Cleared before rebuildShown, which then writes all rows as unselected.
    m_selection.clear();
    rebuildShown();
    emit selectionChanged();
    // rebuildShown can't see the page leave its loading state, because m_loading is already false
    // when it notes the mode. For an unchanged list this is the only signal.
    emit contentChanged();
}

void PhotoAnnotateHubController::pickFolder()
{
    spawnDetached(this, runPickFolder(), "pick a photo folder", DetachedFailure::Report);
}

QCoro::Task<> PhotoAnnotateHubController::runPickFolder()
{
    QPointer<PhotoAnnotateHubController> self(this);
    std::shared_ptr<PhotoAnnotateChannel> channel = m_channel;
    const std::optional<QString> folder = co_await channel->pickDesktopFolder();
    // No folder or an empty path leaves the page as it was.
    if (!self || !self->mounted() || !folder || folder->isEmpty())
        co_return;
    loadFolder(*folder);
}

void PhotoAnnotateHubController::pickFiles()
{
    spawnDetached(this, runPickFiles(), "pick photos", DetachedFailure::Report);
}

QCoro::Task<> PhotoAnnotateHubController::runPickFiles()
{
    QPointer<PhotoAnnotateHubController> self(this);
    std::shared_ptr<PhotoAnnotateChannel> channel = m_channel;
    QList<PhotoAnnotateItem> items = co_await channel->pickMultipleFiles();
    if (!self || !self->mounted() || items.isEmpty())
        co_return;
    // Picked files open directly and never enter the hub's own list.
    openAt(std::move(items), 0);
}

void PhotoAnnotateHubController::openAt(QList<PhotoAnnotateItem> items, int index)
{
    if (!m_openings || items.isEmpty())
        return;
    // The photos are handed to m_openings, and the signal carries only what put returns for them.
    emit continuousRequested(m_openings->put(std::move(items), index));
}

// Taps and chips.

void PhotoAnnotateHubController::tapTile(int index)
{
    if (index < 0 || index >= m_shown.size())
        return;
    // Outside multi-selection a tap opens the whole shown list at that photo, not the photo alone.
    if (!m_multiSelect) {
        openAt(m_shown, index);
        return;
    }
    m_dragApplied = -1; // a running drag applies its whole range next
    PhotoSelection next = m_selection;
    next.toggle(m_shown.at(index).id);
    setSelection(std::move(next));
}

void PhotoAnnotateHubController::toggleMultiSelect()
{
    m_multiSelect = !m_multiSelect;
    if (!m_multiSelect) {
        if (m_dragAnchor >= 0)
            endDragSelect();
        m_selection.clear();
        refreshTiles();
    }
    // Emitted both ways, since the label changes with the mode even if nothing was selected.
    emit selectionChanged();
}

void PhotoAnnotateHubController::toggleHideAnnotated()
{
    // m_queue isn't changed here; the new value arrives through followQueue, which rebuilds the
    // list.
    if (PhotoAnnotateController *q = queue())
        q->setHideAnnotated(!m_queue.hideAnnotated);
}

void PhotoAnnotateHubController::cancelSelection()
{
    if (m_dragAnchor >= 0)
        endDragSelect();
    m_multiSelect = false;
    m_selection.clear();
    refreshTiles();
    emit selectionChanged();
}

// The batch follows the order of selection, not of the grid. Selected photos that the filter has
// since hidden are left out, and if none remain the selection is kept.
void PhotoAnnotateHubController::startBatch()
{
    QList<PhotoAnnotateItem> batch;
    for (const QString &id : m_selection.ids()) {
        const auto it = m_shownIndex.constFind(id);
        if (it != m_shownIndex.constEnd())
            batch.append(m_shown.at(*it));
    }
    if (batch.isEmpty())
        return;
    // Comes after the batch is built, because it clears the ids the batch is made from.
    cancelSelection();
    openAt(std::move(batch), 0);
}

void PhotoAnnotateHubController::retryFailed()
{
    if (PhotoAnnotateController *q = queue())
        q->retryFailed();
}

void PhotoAnnotateHubController::clearFinished()
{
    if (PhotoAnnotateController *q = queue())
        q->clearFinishedJobs();
}

// Drag-selection.

void PhotoAnnotateHubController::setGridLayout(double width, int columns)
{
    m_gridWidth = width;
    m_columns = std::max(1, columns);
}

void PhotoAnnotateHubController::setEdgeZones(double windowHeight, double topInset, double bottomInset)
{
    m_windowHeight = windowHeight;
    m_topInset = topInset;
    m_bottomInset = bottomInset;
}

void PhotoAnnotateHubController::setScrollExtent(double offset, double maxOffset)
{
    m_scrollOffset = offset;
    m_maxScroll = maxOffset;
}

int PhotoAnnotateHubController::tileIndexAt(double x, double y) const
{
    return photoHubTileIndexAt(x, y, m_gridWidth, m_columns, kPhotoHubTileGap, int(m_shown.size()));
}

// Returns false, with nothing changed, while loading or when the point is on no tile. The first
// tile sets the direction for the whole drag: starting on an unselected photo adds, starting on a
// selected one removes.
bool PhotoAnnotateHubController::beginDragSelect(double x, double y, double windowY)
{
    if (m_loading)
        return false;
    const int index = tileIndexAt(x, y);
    if (index < 0)
        return false;
    m_dragPoint = QPointF(x, y);
    m_dragWindowY = windowY;
    m_multiSelect = true;
    m_dragAnchor = index;
    m_dragLast = index;
    m_dragAdds = !m_selection.contains(m_shown.at(index).id);
    // The selection as it was before the drag; applyDragTo works from it, so tiles the pointer has
    // moved back from return to their earlier state.
    m_dragBase = m_selection;
    m_dragApplied = -1;
    emit draggingChanged();
    emit selectionChanged();
    applyDragTo(index);
    return true;
}

void PhotoAnnotateHubController::updateDragSelect(double x, double y, double windowY)
{
    if (m_dragAnchor < 0)
        return;
    m_dragPoint = QPointF(x, y);
    m_dragWindowY = windowY;
    // Done before the tile test, so scrolling starts and stops even when the pointer is over a gap
    // or still on the same tile.
    updateAutoScroll(windowY);
    const int index = tileIndexAt(x, y);
    if (index < 0 || index == m_dragLast)
        return;
    m_dragLast = index;
    applyDragTo(index);
}

void PhotoAnnotateHubController::applyDragTo(int index)
{
    // An adding drag that moves its far end beyond the anchor appends or
    // drops photos at the selection's end only: the rest keep their places.
    if (m_dragAdds && m_dragApplied >= m_dragAnchor && index >= m_dragAnchor && index < m_shown.size()) {
        QStringList changed;
        // With the anchor at 2 and 4 applied, moving to 6 appends 5 and 6. If 5 was selected
        // before the drag, only 6 is added.
        for (int i = m_dragApplied + 1; i <= index; ++i)
            if (m_selection.append(m_shown.at(i).id))
                changed << m_shown.at(i).id;
        // Moving back drops one entry from the end for each photo the drag added, and skips those
        // in the base, for which nothing was appended. This relies on the drag's photos being the
        // last ones, in grid order.
        for (int i = m_dragApplied; i > index; --i)
            if (!m_dragBase.contains(m_shown.at(i).id))
                changed << m_selection.takeLast();
        m_dragApplied = index;
        if (changed.isEmpty())
            return;
        patchTiles(changed);
        emit selectionChanged();
        return;
    }
    m_dragApplied = index;
    // Removing drags, ranges that reach before the anchor, and the first range after a start or a
    // tap are computed anew from the base.
    setSelection(applyPhotoDragRange(m_dragBase, m_dragAdds, m_dragAnchor, index, m_shown));
}

// Keeps the selection the drag has made. The signal goes out only if a drag was running.
void PhotoAnnotateHubController::endDragSelect()
{
    stopAutoScroll();
    const bool was = m_dragAnchor >= 0;
    m_dragAnchor = -1;
    m_dragLast = -1;
    m_dragBase.clear();
    m_dragPoint = {};
    if (was)
        emit draggingChanged();
}

void PhotoAnnotateHubController::updateAutoScroll(double windowY)
{
    const int step = photoHubAutoScrollStep(windowY, m_windowHeight, m_topInset, m_bottomInset);
    if (step == 0) {
        stopAutoScroll();
        return;
    }
    m_scrollStep = step;
    // A running timer isn't started again; its next tick picks up the new step.
    if (m_scrollTimer && m_scrollTimer->isActive())
        return;
    if (!m_scrollTimer) {
        m_scrollTimer = Clock::instance().createTimer();
        QPointer<PhotoAnnotateHubController> self(this);
        m_scrollTimer->setCallback([self] {
            if (self)
                self->autoScrollTick();
        });
    }
    m_scrollTimer->start(kPhotoHubAutoScrollIntervalMs);
}

void PhotoAnnotateHubController::stopAutoScroll()
{
    if (m_scrollTimer)
        m_scrollTimer->stop();
    m_scrollStep = 0;
}

void PhotoAnnotateHubController::autoScrollTick()
{
    // std::clamp needs an upper bound not below the lower one, so a negative extent must stop
    // here.
    if (m_maxScroll < 0 || m_dragAnchor < 0) {
        stopAutoScroll();
        return;
    }
    // At offset 95 with step 10 and a maximum of 100, next is 100 and the drag point moves by 5,
    // not 10. At the end of the range the tick does nothing, but the timer keeps running.
    const double next = std::clamp(m_scrollOffset + m_scrollStep, 0.0, m_maxScroll);
    if (next == m_scrollOffset)
        return;
    // The pointer stays where it is in the window: the grid moves under it.
    m_dragPoint.ry() += next - m_scrollOffset;
    m_scrollOffset = next;
    emit scrollRequested(next);
    const int index = tileIndexAt(m_dragPoint.x(), m_dragPoint.y());
    // The tile under a resting pointer changes as the grid scrolls, so the range is extended here
    // just as a pointer move would do it.
    if (index >= 0 && index != m_dragLast) {
        m_dragLast = index;
        applyDragTo(index);
    }
}

} // namespace orvane::photoannotate
