/*
 * Lists one category of cached attachments and lets the user select, delete, open or play them. A
 * listing, from the repository's snapshot or a reload, passes through setItems, which filters it,
 * prunes the selection and rebuilds the rows. The rows are derived from the items, the selection
 * and the playing clip, so a change to one of these is followed by rebuildRows and a signal. Slow
 * work runs in detached coroutines that keep shared pointers to what they use and check a QPointer
 * before touching the page after a wait. Deletion goes in order: requestDelete freezes the
 * question, confirmDelete starts the work, and runDelete ends with a reload.
 */
#include "features/settings/application/cache_category_controller.h"

#include "core/actions/action_state.h"
#include "core/errors/api_exception.h"
#include "core/media/media_bridge.h"
#include "core/media/system_file_export.h"
#include "core/media/voice/voice_bridge.h"
#include "core/wiring/media_bridge_provider.h"
#include "features/attachments/api/attachment_repository.h"
#include "features/attachments/api/open_risk.h"
#include "shared/design/motion/haptics.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace orvane::settings {

namespace {

// Wraps the code and text in an ApiException, so a failure noticed here is reported through the
// same path as a thrown one.
void toastError(const QString &code, const QString &message)
{
    ActionFeedback::reportError(std::make_exception_ptr(ApiException(code, message)));
}

void selectionHaptic()
{
    Haptics::play(Haptics::Kind::selectionClick);
}

// Stops a clip after its page has gone: a bridge of its own for the call.
QCoro::Task<> stopAfterClose(std::shared_ptr<MediaBridge> media)
{
    // The bridge lives in the coroutine frame until the stop has finished, and the by-value shared
    // pointer keeps the media bridge under it alive. Neither depends on the controller, which is
    // already being destroyed.
    VoiceBridge voice(*media);
    auto stopping = voice.stopVoice();
    co_await stopping;
}

qint64 totalBytes(const QList<CachedAttachment> &items)
{
    qint64 sum = 0;
    for (const CachedAttachment &item : items)
        sum += item.byteSize;
    return sum;
}

} // namespace

CachedAttachmentCategory cacheCategoryOf(const QString &name)
{
    // "other" needs no entry, since the fallback below yields it along with any unknown name.
    static const QHash<QString, CachedAttachmentCategory> names{
        {QStringLiteral("image"), CachedAttachmentCategory::image},
        {QStringLiteral("thumbnail"), CachedAttachmentCategory::thumbnail},
        {QStringLiteral("voice"), CachedAttachmentCategory::voice},
        {QStringLiteral("video"), CachedAttachmentCategory::video},
        {QStringLiteral("file"), CachedAttachmentCategory::file},
    };
    return names.value(name, CachedAttachmentCategory::other);
}

QString cacheCategoryTitle(CachedAttachmentCategory category)
{
    return cachedAttachmentCategoryLabel(category);
}

bool cacheCategoryIsGrid(CachedAttachmentCategory category)
{
    return category == CachedAttachmentCategory::image || category == CachedAttachmentCategory::thumbnail;
}

QString cacheCategoryIcon(CachedAttachmentCategory category)
{
    // Without a default label a compiler can warn when a new category is added and not handled
    // here. `other` breaks out to the folder icon below.
    switch (category) {
    case CachedAttachmentCategory::image:
    case CachedAttachmentCategory::thumbnail:
        return {};
    case CachedAttachmentCategory::voice:
        return QStringLiteral("microphone");
    case CachedAttachmentCategory::video:
        return QStringLiteral("film");
    case CachedAttachmentCategory::file:
        return QStringLiteral("document");
    case CachedAttachmentCategory::other:
        break;
    }
    return QStringLiteral("folder");
}

QString cacheFilesLine(qsizetype count, qint64 bytes)
{
    return QString::number(count) + QStringLiteral(" 个文件 · ") + formatByteSize(bytes);
}

QString cacheSelectedLine(qsizetype count)
{
    return QStringLiteral("已选 ") + QString::number(count) + QStringLiteral(" 项");
}

QString cacheDeleteLabel(bool deleting, qsizetype count, qint64 bytes)
{
    // A running deletion wins over the count, so the label stays on progress even while files are
    // still selected.
    if (deleting)
        return QStringLiteral("正在删除…");
    if (count < 1)
        return QStringLiteral("删除");
    return QStringLiteral("删除 ") + QString::number(count) + QStringLiteral(" 项 · ") + formatByteSize(bytes);
}

QString cacheDeleteQuestion(qsizetype count)
{
    return QStringLiteral("删除 ") + QString::number(count) + QStringLiteral(" 个缓存文件？");
}

CacheOpenAction cacheOpenActionOf(const QString &path, const CachedAttachment &item)
{
    // The risk is judged from the path, the stored file name and the MIME type; a missing name
    // falls back to the shown name and a missing type to an empty one. Any result but `none` leads
    // to reveal.
    const OpenRisk risk =
        openRiskOfFile(path, item.fileName.value_or(item.displayName()), item.mimeType.value_or(QString()));
    return risk == OpenRisk::none ? CacheOpenAction::open : CacheOpenAction::reveal;
}

int CacheCategoryController::tileColumns(double width, double maxTile, double gap) const
{
    return cacheTileColumns(width, maxTile, gap);
}

double CacheCategoryController::tileSize(double width, double maxTile, double gap) const
{
    return cacheTileSize(width, maxTile, gap);
}

int cacheTileColumns(double width, double maxTile, double gap)
{
    if (width <= 0 || maxTile <= 0)
        return 1;
    // n tiles need n × maxTile + (n − 1) × gap, hence the gap added on both sides of the division.
    // Width 400, maxTile 120 and gap 10 give 410 / 130 = 3.15, so 4 columns. Width 380 gives
    // exactly 3, and the small subtraction keeps rounding noise from lifting that to 4.
    return std::max(1, int(std::ceil((width + gap) / (maxTile + gap) - 1e-9)));
}

double cacheTileSize(double width, double maxTile, double gap)
{
    const int columns = cacheTileColumns(width, maxTile, gap);
    // The gaps come off first and the rest is shared: width 400 with 4 columns and gap 10 gives
    // (400 − 30) / 4 = 92.5. The floor at zero matters when gaps exceed the width: width 5,
    // maxTile 3, gap 10 gives 2 columns and −2.5, returned as 0.
    return std::max(0.0, (width - gap * (columns - 1)) / columns);
}

// Rows are keyed by relative name, the same key that the selection and the playing clip use; the
// whole row is exposed under the single role "row".
CacheCategoryController::CacheCategoryController()
    : m_rows([](const CacheFileRow &r) { return r.name; },
             {{"row", [](const CacheFileRow &r) { return QVariant::fromValue(r); }}})
{}

CacheCategoryController::~CacheCategoryController()
{
    // m_voice goes away with this object, so the stop runs on a separate bridge and has no owner.
    // A clip would otherwise have nothing here to stop it once the page closes.
    if (m_playing && m_media)
        spawnDetached(nullptr, stopAfterClose(m_media), "stop a cached voice clip");
}

quint64 CacheCategoryController::build(Ref &ref, QString category)
{
    m_category = cacheCategoryOf(category);
    m_repository = ref.watch(attachmentRepositoryProvider);
    m_media = ref.watch(mediaBridgeProvider);
    // Only the voice category gets a bridge; runPlay and runStop therefore check m_voice before
    // using it.
    if (m_category == CachedAttachmentCategory::voice && m_media) {
        m_voice = std::make_unique<VoiceBridge>(*m_media);
        connect(m_voice.get(), &VoiceBridge::voiceEvent, this, &CacheCategoryController::onVoiceEvent);
    }
    // A snapshot, if there is one, fills the page at once, and the reload below then replaces it
    // with a fresh listing.
    if (m_repository) {
        if (auto snapshot = m_repository->peekCachedAttachments())
            setItems(*snapshot);
    }
    reload();
    // The counter makes each build return a new value, even for the same category.
    return ++m_revision;
}

QString CacheCategoryController::pathOf(const CachedAttachment &item) const
{
    return m_repository ? m_repository->pathOf(item) : QString();
}

// The pointer refers into m_items and is valid only until setItems replaces the list; copy the
// item before handing it to a coroutine.
const CachedAttachment *CacheCategoryController::find(const QString &name) const
{
    if (!m_items)
        return nullptr;
    for (const CachedAttachment &item : *m_items) {
        if (item.relativeName == name)
            return &item;
    }
    return nullptr;
}

CacheCategoryController::Phase CacheCategoryController::phase() const
{
    // m_failed counts only while nothing has been listed. A failed refresh keeps the old files on
    // screen, with errorInfo set beside them.
    if (!m_items)
        return m_failed ? Phase::Failed : Phase::Loading;
    return m_items->isEmpty() ? Phase::Empty : Phase::Listed;
}

QString CacheCategoryController::headerLine() const
{
    if (m_selecting)
        return cacheSelectedLine(m_selection.size());
    if (!m_items)
        return {};
    return cacheFilesLine(m_items->size(), totalBytes(*m_items));
}

bool CacheCategoryController::allSelected() const
{
    // Comparing sizes is enough because the selection holds only listed names, a rule kept by
    // setItems and the selecting methods. An empty listing never counts as fully selected.
    return m_items && !m_items->isEmpty() && m_selection.size() == m_items->size();
}

QString CacheCategoryController::deleteLabel() const
{
    qint64 bytes = 0;
    if (m_items) {
        for (const CachedAttachment &item : *m_items) {
            if (m_selection.contains(item.relativeName))
                bytes += item.byteSize;
        }
    }
    return cacheDeleteLabel(m_deleting, m_selection.size(), bytes);
}

void CacheCategoryController::setItems(QList<CachedAttachment> items)
{
    // The repository is not asked for a category, so its listing is narrowed here.
    items.removeIf([this](const CachedAttachment &item) { return item.category() != m_category; });
    QSet<QString> listed;
    for (const CachedAttachment &item : items)
        listed.insert(item.relativeName);
    // Names that vanished from the listing leave the selection before the rows are rebuilt;
    // otherwise the count and allSelected would include files that are gone.
    m_selection.removeIf([&listed](const QString &name) { return !listed.contains(name); });
    m_items = std::move(items);
    rebuildRows();
    emit listingChanged();
    // The header line and the delete label are notified through selectionChanged yet depend on the
    // items, so a new listing has to emit it too.
    emit selectionChanged();
}

// Builds every row anew from the current state, so call it after the items, the selection or the
// playing clip has changed, not before. With no listing it applies an empty set.
void CacheCategoryController::rebuildRows()
{
    std::vector<CacheFileRow> rows;
    if (m_items) {
        rows.reserve(m_items->size());
        for (const CachedAttachment &item : *m_items) {
            CacheFileRow row;
            row.name = item.relativeName;
            row.title = item.displayName();
            row.subtitle = item.typeDescription();
            row.sizeLabel = item.sizeLabel();
            row.path = pathOf(item);
            row.selected = m_selection.contains(item.relativeName);
            row.playing = m_playing && m_playing->name == item.relativeName;
            rows.push_back(std::move(row));
        }
    }
    m_rows.apply(rows);
}

// Keeps the order of m_items, as fileNames does, so the index sent with viewerRequested fits both
// lists.
QStringList CacheCategoryController::filePaths() const
{
    QStringList out;
    for (const CachedAttachment &item : m_items.value_or(QList<CachedAttachment>()))
        out.append(pathOf(item));
    return out;
}

QStringList CacheCategoryController::fileNames() const
{
    QStringList out;
    for (const CachedAttachment &item : m_items.value_or(QList<CachedAttachment>()))
        out.append(item.displayName());
    return out;
}

void CacheCategoryController::reload()
{
    if (!mounted() || !m_repository)
        return;
    // Counts overlapping loads so that refreshingChanged fires only when the first starts and the
    // last ends: two quick reloads go 1, 2, 1, 0 and emit twice.
    ++m_loads;
    if (m_loads == 1)
        emit refreshingChanged();
    spawnDetached(this, runLoad(++m_generation), "list a cache category");
}

QCoro::Task<> CacheCategoryController::runLoad(quint64 generation)
{
    // Taken before the first wait, because the controller may be destroyed while the listing runs;
    // after the wait no member may be read until this has been checked.
    QPointer<CacheCategoryController> self(this);
    std::shared_ptr<AttachmentRepository> repository = m_repository;
    std::optional<QList<CachedAttachment>> listed;
    std::exception_ptr failure;
    try {
        auto listing = repository->cachedAttachments();
        listed = co_await listing;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->mounted())
        co_return;
    // Only the newest listing is applied: an older one may predate a deletion.
    if (generation == m_generation) {
        if (listed) {
            m_failed = false;
            m_errorInfo = ErrorInfo();
            setItems(std::move(*listed));
        } else {
            // m_items is left alone, so an earlier listing survives the failure.
            m_failed = true;
            m_errorInfo = ErrorInfo::of(failure);
            emit listingChanged();
        }
    }
    if (--m_loads == 0)
        emit refreshingChanged();
}

void CacheCategoryController::toggleSelecting()
{
    selectionHaptic();
    m_selecting = !m_selecting;
    m_selection.clear();
    rebuildRows();
    emit selectionChanged();
}

void CacheCategoryController::toggleSelected(const QString &name)
{
    // Refusing names that are not listed keeps the selection a subset of the items, which
    // allSelected relies on.
    if (!find(name))
        return;
    selectionHaptic();
    // remove() returns false when the name was not there, which is the case where it must be
    // added.
    if (!m_selection.remove(name))
        m_selection.insert(name);
    rebuildRows();
    emit selectionChanged();
}

void CacheCategoryController::selectByHold(const QString &name)
{
    if (m_selecting || !find(name))
        return;
    selectionHaptic();
    m_selecting = true;
    m_selection = {name};
    rebuildRows();
    emit selectionChanged();
}

void CacheCategoryController::toggleSelectAll()
{
    // A partial selection is completed, not inverted: with 2 of 5 chosen this selects all 5, and
    // the next call clears them.
    if (allSelected()) {
        m_selection.clear();
    } else {
        m_selection.clear();
        if (m_items) {
            for (const CachedAttachment &item : *m_items)
                m_selection.insert(item.relativeName);
        }
    }
    rebuildRows();
    emit selectionChanged();
}

void CacheCategoryController::activate(const QString &name)
{
    if (m_selecting) {
        toggleSelected(name);
        return;
    }
    const CachedAttachment *item = find(name);
    if (!item)
        return;
    const QString path = pathOf(*item);
    switch (m_category) {
    case CachedAttachmentCategory::image:
    case CachedAttachmentCategory::thumbnail: {
        int index = 0;
        // The position in m_items is also the position in filePaths() and fileNames().
        for (qsizetype i = 0; i < m_items->size(); ++i) {
            if (m_items->at(i).relativeName == name)
                index = int(i);
        }
        emit viewerRequested(index);
        return;
    }
    case CachedAttachmentCategory::voice:
        // A tap on the playing clip stops it; a tap on another moves the mark straight to that
        // one. The mark is set before the coroutine starts, so the row reacts at once, and runPlay
        // takes it back if playing fails.
        if (m_playing && m_playing->name == name) {
            setPlaying(std::nullopt);
            spawnDetached(this, runStop(), "stop a cached voice clip");
        } else {
            setPlaying(Playing{name, path});
            spawnDetached(this, runPlay(path), "play a cached voice clip");
        }
        return;
    default:
        // The item is copied into the coroutine, since a reload during the wait may replace the
        // list that `item` points into.
        spawnDetached(this, runOpen(path, *item), "open a cached file");
        return;
    }
}

void CacheCategoryController::setPlaying(std::optional<Playing> playing)
{
    const QString before = playingName();
    m_playing = std::move(playing);
    // Rows and signal are skipped when the name stays the same, for instance when playback that
    // was already cleared is cleared again.
    if (playingName() == before)
        return;
    rebuildRows();
    emit playingChanged();
}

QCoro::Task<> CacheCategoryController::runPlay(QString path)
{
    QPointer<CacheCategoryController> self(this);
    try {
        // Thrown inside the try, so a missing bridge ends in the same toast as a failed playback.
        if (!m_voice)
            throw std::runtime_error("no voice bridge");
        auto playing = m_voice->playVoice(path);
        co_await playing;
    } catch (...) {
        if (!self)
            co_return;
        // Another clip may have been started during the wait; its mark must survive the failure of
        // this one.
        if (m_playing && m_playing->path == path)
            setPlaying(std::nullopt);
        toastError(QStringLiteral("VOICE_PLAY_FAILED"), QStringLiteral("这段语音播放不了"));
    }
}

QCoro::Task<> CacheCategoryController::runStop()
{
    if (!m_voice)
        co_return;
    auto stopping = m_voice->stopVoice();
    co_await stopping;
}

void CacheCategoryController::onVoiceEvent(const QVariantMap &event)
{
    const QString state = event.value(QStringLiteral("state")).toString();
    // Only the states that end a playback matter here; others leave the mark as it is.
    if (state != QLatin1String("completed") && state != QLatin1String("stopped") && state != QLatin1String("error"))
        return;
    if (!m_playing)
        return;
    const QVariant path = event.value(QStringLiteral("path"));
    // An end event without a path is taken to mean the current clip. One with a path must match,
    // so a late "stopped" for clip A does not clear the mark of clip B.
    if (!path.isValid() || path.isNull() || path.toString() == m_playing->path)
        setPlaying(std::nullopt);
}

QCoro::Task<> CacheCategoryController::runOpen(QString path, CachedAttachment item)
{
    QPointer<CacheCategoryController> self(this);
    // Held locally so that the bridge outlives the call even if the page closes meanwhile.
    std::shared_ptr<MediaBridge> media = m_media;
    try {
        // A program, a script or a desktop entry from a chat is never run:
        // the file manager shows it instead.
        if (cacheOpenActionOf(path, item) == CacheOpenAction::reveal) {
            auto revealing = SystemFileExport::revealInFinder(path);
            const bool shown = co_await revealing;
            if (!shown && self)
                toastError(QStringLiteral("REVEAL_FAILED"), QStringLiteral("无法在文件管理器中显示该文件"));
            co_return;
        }
        // A missing or blank type becomes the generic binary type, and a blank file name below
        // gives way to the shown name.
        const QString mime = item.mimeType && !item.mimeType->trimmed().isEmpty()
                                 ? *item.mimeType
                                 : QStringLiteral("application/octet-stream");
        const QString name = item.fileName && !item.fileName->trimmed().isEmpty() ? *item.fileName : item.displayName();
        auto opening = media->open(path, mime, name);
        co_await opening;
    } catch (const MediaBridgeException &e) {
        if (self)
            toastError(e.code(), e.message());
    } catch (...) {
        if (self)
            ActionFeedback::reportError(std::current_exception());
    }
}

void CacheCategoryController::requestDelete()
{
    if (m_deleting || !m_items)
        return;
    // The items are copied at the time of asking, so a later change of selection or a refresh
    // while the dialog is open does not alter what is deleted. Clearing first drops the items of a
    // question that was never confirmed.
    m_asked.clear();
    for (const CachedAttachment &item : *m_items) {
        if (m_selection.contains(item.relativeName))
            m_asked.append(item);
    }
    if (m_asked.isEmpty())
        return;
    emit deleteConfirmationRequested(cacheDeleteQuestion(m_asked.size()));
}

void CacheCategoryController::confirmDelete()
{
    if (m_deleting || m_asked.isEmpty() || !m_repository)
        return;
    // Set before the coroutine starts, so a second request or confirmation is refused from here
    // on; the signal updates canDelete and the label.
    m_deleting = true;
    emit selectionChanged();
    // The exchange empties m_asked, so one question can be confirmed only once.
    spawnDetached(this, runDelete(std::exchange(m_asked, {})), "delete cached files");
}

QCoro::Task<> CacheCategoryController::runDelete(QList<CachedAttachment> items)
{
    QPointer<CacheCategoryController> self(this);
    std::shared_ptr<AttachmentRepository> repository = m_repository;
    for (const CachedAttachment &item : items) {
        try {
            auto deleting = repository->deleteCached(item);
            co_await deleting;
        } catch (...) {
            if (self)
                toastError(QStringLiteral("CACHE_DELETE_FAILED"), QStringLiteral("部分文件没有删掉，请重试"));
            // The first failure ends the run with a single toast. With 5 files and a failure on
            // the third, two are deleted and the last two are not tried.
            break;
        }
    }
    if (!self || !self->mounted())
        co_return;
    // Reached after success and failure alike: selecting ends, and the reload shows which files
    // are really left. Its newer generation also makes runLoad drop a listing begun before the
    // deletion finished.
    m_deleting = false;
    m_selecting = false;
    m_selection.clear();
    rebuildRows();
    emit selectionChanged();
    reload();
}

} // namespace orvane::settings
