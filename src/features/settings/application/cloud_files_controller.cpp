/*
 * Loads a listing of cloud files page by page, merges the pages into one list with a selection
 * over it, and mirrors both into row and pill models. Page loads run as detached coroutines that
 * carry the generation they started under and drop their answer when it is no longer current.
 * m_items, m_itemIds and m_selection describe the same files and have to change together, followed
 * by rebuildRows and the change signals. A purge sends the selected ids and, once it succeeds,
 * ends in a silent first-page load.
 */
#include "features/settings/application/cloud_files_controller.h"

#include "core/actions/action_state.h"
#include "core/connectivity/app_connectivity.h"
#include "core/errors/api_exception.h"
#include "core/time/clock.h"
#include "shared/design/motion/haptics.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QPointer>
#include <chrono>

namespace orvane::settings {

namespace {

Instant nowInstant()
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
}

// The error toast for an ApiException, else the fallback in the coral tone.
void toastFailure(const std::exception_ptr &failure, const QString &fallback)
{
    // Rethrowing is how the type behind an exception_ptr is found out. The pointer must not be
    // null; callers come here only when a request gave no result, which means their catch block
    // has filled it.
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &error) {
        OrvaneToast::error(error);
    } catch (...) {
        OrvaneToast::show(fallback, std::nullopt, OrvaneTone::coral);
    }
}

const QString kSpaceAll = QStringLiteral("cloud-space-all");
const QString kSpacePrefix = QStringLiteral("cloud-space-");

} // namespace

namespace {

// "剩 N 天" and "剩 N 小时" made once for the counts a listing meets.
const QString &countText(qint64 count, bool days)
{
    static const auto make = [](bool d) {
        std::vector<QString> texts(d ? 400 : 24);
        for (size_t i = 0; i < texts.size(); ++i)
            texts[i] =
                QStringLiteral("剩 ") + QString::number(i) + (d ? QStringLiteral(" 天") : QStringLiteral(" 小时"));
        return texts;
    };
    static const std::vector<QString> dayTexts = make(true);
    static const std::vector<QString> hourTexts = make(false);
    const std::vector<QString> &table = days ? dayTexts : hourTexts;
    // Holds a text outside the tables, such as 400 days, since the day table ends at 399. The next
    // such call on this thread overwrites it, so the returned reference has to be copied at once,
    // as cloudFileExpiryText does by returning a value.
    static thread_local QString other;
    if (count >= 0 && count < qint64(table.size()))
        return table[size_t(count)];
    other = QStringLiteral("剩 ") + QString::number(count) + (days ? QStringLiteral(" 天") : QStringLiteral(" 小时"));
    return other;
}

} // namespace

QString cloudFileExpiryText(const std::optional<Instant> &expiresAt, Instant now)
{
    if (!expiresAt)
        return QStringLiteral("长期");
    const auto remaining = *expiresAt - now;
    // Tested before the cast to hours, which cuts towards zero: a file 30 minutes past its time
    // would give 0 hours and read as about to expire.
    if (remaining < Instant::duration::zero())
        return QStringLiteral("待回收");
    const qint64 hours = std::chrono::duration_cast<std::chrono::hours>(remaining).count();
    // 47 h 59 min gives 47 hours and so 1 day; 23 h 59 min stays in hours as 23. Hours passed to
    // countText below are therefore 1 to 23 and always found in its table.
    if (hours >= 24)
        return countText(hours / 24, true);
    if (hours < 1)
        return QStringLiteral("即将到期");
    return countText(hours, false);
}

QString cloudFileDetailLine(const CloudStorageFileItem &file, Instant now)
{
    static const QString separator = QStringLiteral(" · ");
    QString line;
    line.reserve(64);
    if (file.originalExpired) {
        line += QStringLiteral("仅缩略图");
        line += separator;
    }
    line += file.sourceLabel();
    // A missing or empty name drops its separator too, so no two separators meet.
    if (file.orvaneName && !file.orvaneName->isEmpty()) {
        line += separator;
        line += *file.orvaneName;
    }
    line += separator;
    line += formatStorageBytes(file.byteSize);
    line += separator;
    // A lock takes the place of the expiry text, whatever expiresAt says.
    line += file.locked ? QStringLiteral("进行中锁定") : cloudFileExpiryText(file.expiresAt, now);
    return line;
}

QString cloudFileIcon(const CloudStorageFileItem &file)
{
    // The lock comes first, so a locked image shows the lock and not the image icon.
    if (file.locked)
        return QStringLiteral("lock");
    if (file.mediaKind == FileMediaKind::image)
        return QStringLiteral("image");
    // Lowered because the prefixes are compared by case: "Audio/MPEG" has to match "audio/".
    const QString mime = file.mimeType.toLower();
    if (mime.startsWith(QLatin1String("audio/")))
        return QStringLiteral("wave");
    if (mime.startsWith(QLatin1String("video/")))
        return QStringLiteral("film");
    return QStringLiteral("document");
}

void CloudFileSelection::reset(const QList<CloudStorageFileItem> &files)
{
    // Only the table of selectable files is rebuilt here. m_selected may now name ids that are
    // gone, so the caller follows with trim or has cleared the selection before.
    m_bytes.clear();
    m_bytes.reserve(files.size());
    m_bytesTotal = 0;
    for (const CloudStorageFileItem &file : files)
        append(file);
}

void CloudFileSelection::append(const CloudStorageFileItem &file)
{
    // A repeated id is refused because its size would otherwise be added to m_bytesTotal twice.
    if (file.locked || m_bytes.contains(file.id))
        return;
    m_bytes.insert(file.id, file.byteSize);
    m_bytesTotal += file.byteSize;
}

bool CloudFileSelection::toggle(const QString &id)
{
    const auto it = m_bytes.constFind(id);
    if (it == m_bytes.cend())
        return false;
    // remove tells whether the id was selected, so one call both tests and deselects. The running
    // sum moves by the size in m_bytes, the same figure that was added on selecting.
    if (m_selected.remove(id)) {
        m_selectedBytes -= it.value();
    } else {
        m_selected.insert(id, it.value());
        m_selectedBytes += it.value();
    }
    return true;
}

void CloudFileSelection::toggleAll()
{
    // Comparing the counts is enough, because the selected ids are a subset of the selectable
    // ones.
    if (m_selected.size() == m_bytes.size()) {
        clear();
        return;
    }
    // Every selectable file: the table itself, shared until either changes.
    m_selected = m_bytes;
    m_selectedBytes = m_bytesTotal;
}

void CloudFileSelection::trim()
{
    // Summed afresh, since a new page can bring other sizes. With a (10) and b (20) selected and a
    // page holding only b at 25, a is erased, b takes 25 and the sum is 25, not 30.
    m_selectedBytes = 0;
    for (auto it = m_selected.begin(); it != m_selected.end();) {
        const auto now = m_bytes.constFind(it.key());
        if (now == m_bytes.cend()) {
            it = m_selected.erase(it);
        } else {
            it.value() = now.value();
            m_selectedBytes += now.value();
            ++it;
        }
    }
}

QStringList CloudFileSelection::ids(const QList<CloudStorageFileItem> &order) const
{
    QStringList out;
    out.reserve(m_selected.size());
    // A hash has no order of its own, so the list is walked and the hash only asked for
    // membership.
    for (const CloudStorageFileItem &file : order)
        if (m_selected.contains(file.id))
            out.push_back(file.id);
    return out;
}

// Each model gets the field that identifies an entry and a single role that carries the whole
// value.
CloudFilesController::CloudFilesController()
    : m_rows([](const CloudFileRow &r) { return r.fileId; },
             {{"row", [](const CloudFileRow &r) { return QVariant::fromValue(r); }}}),
      m_spacePills([](const CloudFilterPill &r) { return r.key; },
                   {{"pill", [](const CloudFilterPill &r) { return QVariant::fromValue(r); }}}),
      m_sortPills([](const CloudFilterPill &r) { return r.key; },
                  {{"pill", [](const CloudFilterPill &r) { return QVariant::fromValue(r); }}})
{}

CloudFilesController::~CloudFilesController() = default;

quint64 CloudFilesController::build(Ref &ref, CloudFilesRoute route)
{
    m_route = std::move(route);
    // The scope and space in use start as the route's and are changed by chooseSpace; m_route
    // keeps the originals, which the "all" pill returns to.
    m_scope = m_route.scope;
    m_orvaneId = m_route.orvaneId;
    m_api = ref.watch(cloudStorageRepositoryProvider);
    m_online = ref.read(appConnectivityOnlineProvider);
    QPointer<CloudFilesController> self(this);
    ref.listen(appConnectivityOnlineProvider, [self](const bool &online) {
        // The pointer turns null when the controller is destroyed. selectionChanged is sent as
        // well because canSelect, selectAllShown and purgeEnabled depend on m_online but notify
        // through that signal.
        if (!self || self->m_online == online)
            return;
        self->m_online = online;
        emit self->onlineChanged();
        emit self->selectionChanged();
    });
    rebuildPills();
    // A page whose route is not set yet (its default value) lists nothing.
    if (!m_route.routeName.isEmpty()) {
        // A cached page fills m_items first, which makes the load after it silent: the files stay
        // visible while fresh ones are fetched.
        takeCachedFirstPage();
        loadFirstPage(m_items.has_value());
    }
    return ++m_revision;
}

CloudStorageListing CloudFilesController::listing() const
{
    CloudStorageListing listing;
    listing.scope = m_scope;
    listing.sort = m_sort;
    listing.sourceGroup = m_route.sourceGroupOrNone();
    // An empty id stands for no single space and is sent as no value rather than as an empty
    // string.
    listing.orvaneId = m_orvaneId.isEmpty() ? std::nullopt : std::optional<QString>(m_orvaneId);
    listing.includeLocked = true;
    listing.limit = 50;
    return listing;
}

QString CloudFilesController::subtitle() const
{
    if (!m_items)
        return {};
    if (m_total < 1)
        return QStringLiteral("暂无文件");
    return QStringLiteral("共 ") + QString::number(m_total) + QStringLiteral(" 个文件");
}

CloudFilesController::Phase CloudFilesController::phase() const
{
    // Files win over an error and over a running load, so a failed refresh leaves the list on
    // screen.
    if (m_items)
        return m_items->isEmpty() ? Phase::Empty : Phase::Listed;
    if (m_error)
        return Phase::Failed;
    return m_loading ? Phase::Loading : Phase::Empty;
}

QString CloudFilesController::loadMoreLabel() const
{
    return m_loadingMore ? QStringLiteral("加载中…") : QStringLiteral("加载更多");
}

bool CloudFilesController::showSpaceFilter() const
{
    // With fewer than two spaces there is nothing to choose between; chooseSpace refuses under the
    // same condition.
    return m_route.scope != QLatin1String("direct") && m_route.spaces.size() >= 2;
}

bool CloudFilesController::selectAllShown() const
{
    return m_online && m_selection.selectableCount() > 0;
}

QString CloudFilesController::selectAllLabel() const
{
    return m_selection.allSelected() ? QStringLiteral("取消全选") : QStringLiteral("全选");
}

QString CloudFilesController::purgeLabel() const
{
    if (m_purging)
        return QStringLiteral("清理中…");
    return QStringLiteral("清理 ") + QString::number(m_selection.size()) + QStringLiteral(" 项 · ") +
           formatStorageBytes(m_selection.estimate());
}

void CloudFilesController::rebuildPills()
{
    std::vector<CloudFilterPill> sorts;
    for (CloudStorageSort sort : kCloudStorageSorts)
        sorts.push_back({wireValue(sort), sortLabel(sort), sort == m_sort});
    m_sortPills.apply(std::move(sorts));

    std::vector<CloudFilterPill> spaces;
    if (showSpaceFilter()) {
        spaces.push_back(
            {kSpaceAll, m_route.scope == QLatin1String("orvane") ? QStringLiteral("全部岚驿") : QStringLiteral("全部"),
             m_orvaneId.isEmpty() && m_scope == m_route.scope});
        for (const CloudStorageOrvaneBreakdown &space : m_route.spaces)
            spaces.push_back({kSpacePrefix + space.orvaneId, space.orvaneName,
                              m_scope == QLatin1String("orvane") && m_orvaneId == space.orvaneId});
    }
    m_spacePills.apply(std::move(spaces));
}

void CloudFilesController::rebuildRows()
{
    std::vector<CloudFileRow> rows;
    if (m_items) {
        // Taken once, so all rows of a rebuild are measured against the same moment.
        const Instant now = nowInstant();
        rows.reserve(m_items->size());
        for (const CloudStorageFileItem &file : *m_items) {
            CloudFileRow row;
            row.fileId = file.id;
            row.key = QStringLiteral("cloud-file-") + file.id;
            row.name = file.fileName;
            row.detail = cloudFileDetailLine(file, now);
            row.icon = cloudFileIcon(file);
            row.locked = file.locked;
            row.selected = m_selection.contains(file.id);
            rows.push_back(std::move(row));
        }
    }
    m_rows.apply(std::move(rows));
}

void CloudFilesController::applyPage(const CloudStorageFilePage &page)
{
    QList<CloudStorageFileItem> items;
    items.reserve(page.items.size());
    m_itemIds.clear();
    // An id repeated within the page is kept once, at its first place.
    for (const CloudStorageFileItem &file : page.items)
        if (!m_itemIds.contains(file.id)) {
            m_itemIds.insert(file.id);
            items.push_back(file);
        }
    // reset has to come before trim, which checks the selection against the new table. The page
    // replaces all loaded files: if 120 were listed and 50 come back, selected files outside those
    // 50 are deselected.
    m_selection.reset(items);
    m_selection.trim();
    m_items = std::move(items);
    m_total = page.total;
    m_hasMore = page.hasMore;
    m_error = nullptr;
    m_errorInfo = ErrorInfo();
}

void CloudFilesController::takeCachedFirstPage()
{
    if (!m_api)
        return;
    if (std::optional<CloudStorageFilePage> cached = m_api->peekFiles(listing(), 0))
        applyPage(*cached);
}

void CloudFilesController::loadFirstPage(bool silent)
{
    if (!m_api)
        return;
    // Makes every page load still on its way stale, first and further pages alike.
    const quint64 generation = ++m_generation;
    if (!silent) {
        m_loading = true;
        m_error = nullptr;
        m_errorInfo = ErrorInfo();
    }
    // The stale runLoadMore returns before it clears this flag, so loadMore would stay blocked if
    // it were not cleared here.
    if (m_loadingMore) {
        // A further page of the listing before belongs to nothing now.
        m_loadingMore = false;
        emit loadingMoreChanged();
    }
    rebuildRows();
    emit listingChanged();
    emit selectionChanged();
    spawnDetached(this, runFirstPage(generation, listing(), silent), "load the cloud files");
}

QCoro::Task<> CloudFilesController::runFirstPage(quint64 generation, CloudStorageListing listing, bool silent)
{
    QPointer<CloudFilesController> self(this);
    // An own reference keeps the repository alive across the await, even if the controller goes
    // away meanwhile.
    std::shared_ptr<CloudStorageApi> api = m_api;
    std::optional<CloudStorageFilePage> page;
    std::exception_ptr failure;
    try {
        page = co_await api->listFiles(listing, 0);
    } catch (...) {
        failure = std::current_exception();
    }
    // self is tested first, because mounted and m_generation are members and may not be touched
    // once the controller is gone.
    if (!self || !self->mounted() || generation != m_generation)
        co_return;
    // Cleared after a silent load too: it may have overtaken a non-silent one, whose own end was
    // dropped above.
    m_loading = false;
    if (page) {
        applyPage(*page);
        // Such a request carries the current generation, so only the bump below makes it stale.
        // With 100 files listed it asks from offset 100; if this page cuts the list to 50,
        // appending would skip files 50 to 99.
        if (m_loadingMore) {
            // A further page asked for while this one loaded counted the list
            // before it: its offset would leave a gap.
            ++m_generation;
            m_loadingMore = false;
            emit loadingMoreChanged();
        }
    } else {
        // Without files the error fills the view. With files the list stays, and only a load that
        // is not silent reports the failure.
        if (!m_items) {
            m_error = failure;
            m_errorInfo = ErrorInfo::of(failure);
        } else if (!silent) {
            toastFailure(failure, QStringLiteral("刷新失败，请重试"));
        }
    }
    rebuildRows();
    emit listingChanged();
    emit selectionChanged();
}

void CloudFilesController::loadMore()
{
    if (!mounted() || m_loadingMore || !m_hasMore || !m_items || !m_api)
        return;
    // Set before the coroutine starts, so a second call made meanwhile returns at the guard. The
    // offset is the number of files listed: with 50 shown, the next read starts at 50.
    m_loadingMore = true;
    emit loadingMoreChanged();
    spawnDetached(this, runLoadMore(m_generation, listing(), qint64(m_items->size())), "load more cloud files");
}

QCoro::Task<> CloudFilesController::runLoadMore(quint64 generation, CloudStorageListing listing, qint64 offset)
{
    QPointer<CloudFilesController> self(this);
    std::shared_ptr<CloudStorageApi> api = m_api;
    std::optional<CloudStorageFilePage> page;
    std::exception_ptr failure;
    try {
        page = co_await api->listFiles(listing, offset);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->mounted() || generation != m_generation || !m_items)
        co_return;
    // Cleared before the failure branch, so that the user can ask for the page again after an
    // error.
    m_loadingMore = false;
    emit loadingMoreChanged();
    if (!page) {
        toastFailure(failure, QStringLiteral("加载更多失败，请重试"));
        co_return;
    }
    for (const CloudStorageFileItem &file : page->items) {
        // If three new files have moved the others down, the page at offset 50 starts with three
        // that are already listed; these are skipped.
        if (m_itemIds.contains(file.id))
            continue;
        m_itemIds.insert(file.id);
        m_items->push_back(file);
        m_selection.append(file);
    }
    m_total = page->total;
    m_hasMore = page->hasMore;
    rebuildRows();
    emit listingChanged();
    emit selectionChanged();
}

void CloudFilesController::toggle(const QString &fileId)
{
    // isSelectable turns away locked and unknown ids before the haptic plays.
    if (!mounted() || m_purging || !m_online || !m_selection.isSelectable(fileId))
        return;
    Haptics::play(Haptics::Kind::selectionClick);
    m_selection.toggle(fileId);
    rebuildRows();
    emit selectionChanged();
}

void CloudFilesController::selectAll()
{
    if (!mounted() || !m_items || m_items->isEmpty() || m_purging || !m_online || m_selection.selectableCount() == 0)
        return;
    Haptics::play(Haptics::Kind::selectionClick);
    // Covers the loaded files only, not the whole total; files appended later start unselected.
    m_selection.toggleAll();
    rebuildRows();
    emit selectionChanged();
}

void CloudFilesController::chooseSort(const QString &key)
{
    if (!mounted())
        return;
    std::optional<CloudStorageSort> chosen;
    for (CloudStorageSort sort : kCloudStorageSorts)
        if (wireValue(sort) == key)
            chosen = sort;
    // A key that matches no sort, or the sort already in use, leaves list and selection as they
    // are.
    if (!chosen || *chosen == m_sort)
        return;
    Haptics::play(Haptics::Kind::selectionClick);
    m_sort = *chosen;
    m_selection.clear();
    rebuildPills();
    // The cached first page of the new order, when there is one; else the old files stay.
    takeCachedFirstPage();
    loadFirstPage(m_items.has_value());
}

void CloudFilesController::chooseSpace(const QString &key)
{
    if (!mounted() || !showSpaceFilter())
        return;
    QString scope;
    QString orvaneId;
    // Must be tested before the prefix: "cloud-space-all" starts with it as well and would be
    // taken for a space with the id "all".
    if (key == kSpaceAll) {
        scope = m_route.scope;
    } else if (key.startsWith(kSpacePrefix)) {
        scope = QStringLiteral("orvane");
        orvaneId = key.mid(kSpacePrefix.size());
        bool known = false;
        for (const CloudStorageOrvaneBreakdown &space : m_route.spaces)
            known = known || space.orvaneId == orvaneId;
        // Only a space named by the route is accepted, so a key with any other id changes nothing.
        if (!known)
            return;
    } else {
        return;
    }
    if (scope == m_scope && orvaneId == m_orvaneId)
        return;
    Haptics::play(Haptics::Kind::selectionClick);
    m_scope = scope;
    m_orvaneId = orvaneId;
    m_selection.clear();
    // Unlike a new sort, a new space drops the files at once, since they belong to another
    // listing. Without a cached page m_items stays empty and the load below is not silent, which
    // gives the Loading phase.
    m_items.reset();
    m_itemIds.clear();
    m_selection.reset({});
    m_total = 0;
    m_hasMore = false;
    m_error = nullptr;
    m_errorInfo = ErrorInfo();
    rebuildPills();
    takeCachedFirstPage();
    loadFirstPage(m_items.has_value());
}

void CloudFilesController::refresh()
{
    // Does nothing during a purge, which loads the first page itself when it succeeds.
    if (mounted() && !m_purging)
        loadFirstPage(m_items.has_value());
}

void CloudFilesController::pullRefresh()
{
    if (mounted())
        loadFirstPage(true);
}

void CloudFilesController::retry()
{
    if (mounted())
        loadFirstPage(false);
}

void CloudFilesController::requestPurge()
{
    if (!mounted() || m_purging || m_selection.isEmpty() || !m_online)
        return;
    // Nothing is deleted yet: this only supplies the dialog's texts, and confirmPurge reads the
    // selection anew.
    emit purgeConfirmRequested(QStringLiteral("清理 ") + QString::number(m_selection.size()) +
                                   QStringLiteral(" 个云端文件？"),
                               QStringLiteral("预计释放 ") + formatStorageBytes(m_selection.estimate()) +
                                   QStringLiteral("，清理后无法恢复。"));
}

void CloudFilesController::confirmPurge()
{
    if (!mounted() || m_purging || m_selection.isEmpty() || !m_api || !m_items)
        return;
    // Set before the coroutine starts; from here on toggle, selectAll and a second purge return
    // early, and the ids are handed over as a copy in list order.
    m_purging = true;
    emit purgingChanged();
    emit selectionChanged();
    spawnDetached(this, runPurge(m_selection.ids(*m_items)), "purge cloud files");
}

QCoro::Task<> CloudFilesController::runPurge(QStringList ids)
{
    QPointer<CloudFilesController> self(this);
    std::shared_ptr<CloudStorageApi> api = m_api;
    std::optional<PurgeCloudStorageResult> result;
    std::exception_ptr failure;
    try {
        result = co_await api->purgeFiles(ids);
    } catch (...) {
        failure = std::current_exception();
    }
    // No generation is compared here, unlike in the page loads: the purge has to end and m_purging
    // be cleared even when another listing was chosen meanwhile.
    if (!self || !self->mounted())
        co_return;
    m_purging = false;
    if (!result) {
        // The selection stays, so that the user can try again at once.
        emit purgingChanged();
        emit selectionChanged();
        toastFailure(failure, QStringLiteral("清理失败，请稍后重试"));
        co_return;
    }
    // Emptied before rebuildRows, which reads the selection for each row.
    m_selection.clear();
    // A success toast: shows nothing, kept as the note.
    m_purgeNote = QStringLiteral("已清理 ") + QString::number(result->purgedIds.size()) +
                  QStringLiteral(" 个文件，释放 ") + formatStorageBytes(result->freedBytes);
    emit purgingChanged();
    rebuildRows();
    emit selectionChanged();
    // The purged files are still in m_items until this load replaces them; being silent, it keeps
    // the list on screen and shows no toast if it fails.
    loadFirstPage(true);
}

} // namespace orvane::settings
