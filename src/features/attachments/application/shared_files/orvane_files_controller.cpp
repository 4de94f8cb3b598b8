/*
 * Keeps the shared-file list of one space in memory and turns the page's actions into coroutine
 * tasks. An invokable spawns its task through runTopLevel(); the task changes the fields and calls
 * publish(), which fills the row model and raises the revision, and announceConcerns() splits the
 * notifier's change into narrower signals. A task can outlive the controller, the filter or the
 * list it began with, so after a wait it goes through a QPointer and checks mounted(), and the
 * page loads also compare m_generation. build() has to run before the tasks, because it sets the
 * repository and the space id.
 */
#include "features/attachments/application/shared_files/orvane_files_controller.h"

#include "core/actions/action_state.h"
#include "core/diagnostics/uncaught.h"
#include "core/errors/api_exception.h"
#include "core/logging/app_logger.h"
#include "core/media/media_bridge.h"
#include "core/providers/async_value.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QPointer>
#include <QTimer>
#include <utility>
#include <vector>

namespace orvane::attachments {

namespace {

const QString kLoadFailed = QStringLiteral("加载岚驿共享文件失败");

// A media failure is shown as a service error with the same code and message.
ApiException asApiException(const MediaBridgeException &e)
{
    return ApiException(e.code(), e.message());
}

} // namespace

// Rows are keyed by file id, not attachment id. Each pair names a role and the function that reads
// it from a Row. "first" and "last" come from the position publish() gave the row, so they can
// change for a row whose file did not.
OrvaneFilesController::OrvaneFilesController()
    : m_rows([](const Row &r) { return r.file.id; },
             {{"fileId", [](const Row &r) { return QVariant(r.file.id); }},
              {"attachmentId", [](const Row &r) { return QVariant(r.file.attachment.id); }},
              {"fileName", [](const Row &r) { return QVariant(r.file.attachment.fileName); }},
              {"sourceLabel", [](const Row &r) { return QVariant(orvaneSharedFileSourceLabel(r.file.source)); }},
              {"botSource", [](const Row &r) { return QVariant(isBotOutput(r.file.source)); }},
              {"uploaderName", [](const Row &r) { return QVariant(r.file.uploaderName); }},
              {"avatarPreset", [](const Row &r) { return QVariant(r.file.uploaderAvatarPreset.value_or(QString())); }},
              {"metaLine", [](const Row &r) { return QVariant(orvaneFileMetaLine(r.file)); }},
              {"description", [](const Row &r) { return QVariant(r.file.description); }},
              {"isImage",
               [](const Row &r) { return QVariant(r.file.attachment.mediaKind == AttachmentMediaKind::image); }},
              {"attachment",
               [](const Row &r) { return QVariant::fromValue(attachments::AttachmentValue(r.file.attachment)); }},
              {"canDelete", [](const Row &r) { return QVariant(r.file.canDelete); }},
              {"first", [](const Row &r) { return QVariant(r.first); }},
              {"last", [](const Row &r) { return QVariant(r.last); }}})
{
    // Taken before the connection is made, so the first change is compared with the real starting
    // state. A default Shown has loading false, while m_loading starts true.
    m_announced = shown();
    connect(this, &NotifierObject::changed, this, &OrvaneFilesController::announceConcerns);
}

OrvaneFilesController::Shown OrvaneFilesController::shown() const
{
    // Filled by position: the order has to follow the fields of Shown, where neighbouring bools
    // would swap without a compile error.
    return Shown{m_filter, m_items.size(), m_loading, m_hasMore, m_loadingMore, m_uploading, m_error};
}

void OrvaneFilesController::announceConcerns()
{
    const Shown now = shown();
    // The new state is stored before any signal goes out. A handler that causes another change is
    // then compared with this state, and the same difference is not announced twice.
    const Shown before = std::exchange(m_announced, now);
    if (now.filter != before.filter)
        emit filterChanged();
    // The row count is compared, not the rows: five rows replaced by five others reach the page
    // through the model alone. Two exception pointers are equal only when they refer to the same
    // exception object, so a new failure with the same text still counts as a change.
    if (now.filter != before.filter || now.count != before.count || now.loading != before.loading ||
        now.hasMore != before.hasMore || now.loadingMore != before.loadingMore || now.error != before.error)
        emit listChanged();
    if (now.uploading != before.uploading)
        emit uploadingChanged();
}

// Shows the cached first page when the repository has one and leaves the real load to a timer, so
// building never waits for the service. The parameters are taken by value because the coroutine
// keeps its own copies.
QCoro::Task<quint64> OrvaneFilesController::build(Ref ref, QString orvaneId)
{
    m_orvaneId = orvaneId;
    m_repository = ref.watch(attachmentRepositoryProvider);
    const std::optional<OrvaneSharedFilePage> cached = m_repository->peekListOrvaneFiles(orvaneId, m_filter);
    if (cached) {
        m_items = cached->items;
        m_hasMore = cached->hasMore;
        m_nextBefore = cached->nextBefore;
        m_hasData = true;
        m_loading = false;
    }
    // With a cached page on display the load runs silently: the rows stay and no loading state is
    // set.
    const bool silent = cached.has_value();
    QPointer<OrvaneFilesController> self(this);
    // The first load starts once this value is published.
    QTimer::singleShot(0, this, [self, silent] {
        if (self && self->mounted())
            spawnDetached(self->runTopLevel(self->loadTask(silent)));
    });
    // While the state has no value yet this only fills the row model; the first revision is then
    // the one returned below.
    publish();
    co_return ++m_revision;
}

QString OrvaneFilesController::errorText() const
{
    return m_error ? ActionFeedback::userMessage(m_error) : QString();
}

// The notifier's value is a bare counter, and raising it is how observers learn that some field
// changed. A method that changes fields therefore ends with this call, and the model is updated
// before the counter so that observers find the new rows.
void OrvaneFilesController::publish()
{
    std::vector<Row> rows;
    rows.reserve(size_t(m_items.size()));
    // A single row is both first and last; of three rows, index 0 is first and index 2 is last.
    for (qsizetype i = 0; i < m_items.size(); ++i)
        rows.push_back({m_items.at(i), i == 0, i == m_items.size() - 1});
    m_rows.apply(rows);
    if (state().hasValue())
        setData(++m_revision);
}

// Nobody awaits a detached task, so an exception that leaves it ends here, in the log and in a
// toast. The task is a by-value parameter, which lets this coroutine own it until it has finished.
QCoro::Task<> OrvaneFilesController::runTopLevel(QCoro::Task<> task)
{
    try {
        co_await task;
    } catch (...) {
        AppLogger::instance().error(kLoadFailed, describeException(std::current_exception()));
        OrvaneToast::error(std::current_exception());
    }
}

// A reload does not wait for a load already running. It takes a newer generation, and the older
// answer is dropped when it arrives.
void OrvaneFilesController::reload()
{
    spawnDetached(runTopLevel(loadTask(false)));
}

void OrvaneFilesController::loadMore()
{
    spawnDetached(runTopLevel(loadMoreTask()));
}

void OrvaneFilesController::upload()
{
    spawnDetached(runTopLevel(uploadTask()));
}

// Switches the list at once, to the new filter's cached page or to an empty list, and then loads.
// The current filter and keys outside orvaneFileFilterKeys() are ignored.
void OrvaneFilesController::selectFilter(const QString &filter)
{
    if (filter == m_filter || !orvaneFileFilterKeys().contains(filter))
        return;
    const std::optional<OrvaneSharedFilePage> cached = m_repository->peekListOrvaneFiles(m_orvaneId, filter);
    m_filter = filter;
    if (cached) {
        m_items = cached->items;
        m_hasMore = cached->hasMore;
        m_nextBefore = cached->nextBefore;
        m_hasData = true;
        m_loading = false;
    } else {
        m_items.clear();
        m_hasMore = false;
        m_nextBefore.reset();
        // Nothing is held for this filter yet, so a failing load may put its error on the page.
        m_hasData = false;
    }
    publish();
    spawnDetached(runTopLevel(loadTask(cached.has_value())));
}

// Loads the first page of the current filter and replaces the rows with it. Each run takes the
// next generation and only the latest may write: with runs 4 and 5 under way, the answer to 4 is
// dropped whichever arrives first.
QCoro::Task<> OrvaneFilesController::loadTask(bool silent)
{
    const int generation = ++m_generation;
    const QString filter = m_filter;
    if (!silent) {
        m_loading = true;
        m_error = nullptr;
        publish();
    }
    // The controller may be destroyed during the wait. What the request needs is copied into
    // locals, the shared pointer keeps the repository alive, and members are reached only through
    // self afterwards.
    QPointer<OrvaneFilesController> self(this);
    auto repository = m_repository;
    const QString orvaneId = m_orvaneId;
    // self is tested first, so a controller that is gone is never dereferenced.
    const auto current = [&] {
        return self && self->mounted() && self->m_generation == generation && self->m_filter == filter;
    };
    std::exception_ptr failure;
    try {
        OrvaneSharedFilePage page = co_await repository->listOrvaneFiles(orvaneId, filter);
        // Returns without touching m_loading: when a newer load made this one stale, that load
        // clears the flag itself.
        if (!current())
            co_return;
        self->m_items = page.items;
        self->m_hasMore = page.hasMore;
        self->m_nextBefore = page.nextBefore;
        self->m_hasData = true;
        self->m_error = nullptr;
        self->m_loading = false;
        self->m_loadingMore = false;
        self->publish();
        co_return;
    } catch (const ApiException &) {
        // Kept without a log entry, unlike the other exceptions below. Both kinds then share the
        // handling after the try block.
        failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
        AppLogger::instance().error(kLoadFailed, describeException(failure));
    }
    if (!current())
        co_return;
    // m_hasData is also true after a page without rows, so a failed reload leaves such an empty
    // list as it is instead of replacing it with an error.
    if (!self->m_hasData)
        self->m_error = failure;
    self->m_loading = false;
    self->publish();
}

// Fetches the page after m_nextBefore and appends it. It remembers the generation without taking a
// new one, so a first-page load started meanwhile makes this answer stale, not the other way
// round.
QCoro::Task<> OrvaneFilesController::loadMoreTask()
{
    // The cursor test also guards the dereference of m_nextBefore below.
    if (m_loadingMore || !m_hasMore || !m_nextBefore)
        co_return;
    const int generation = m_generation;
    const QString filter = m_filter;
    const QString before = *m_nextBefore;
    m_loadingMore = true;
    publish();
    QPointer<OrvaneFilesController> self(this);
    auto repository = m_repository;
    const QString orvaneId = m_orvaneId;
    std::exception_ptr failure;
    std::optional<OrvaneSharedFilePage> page;
    try {
        page = co_await repository->listOrvaneFiles(orvaneId, filter, before);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->mounted())
        co_return;
    // Whatever happened, the button is usable again: only one next page runs at a time.
    self->m_loadingMore = false;
    // A stale answer is neither appended, which would mix two lists and overwrite the newer
    // cursor, nor reported when it is a failure.
    const bool current = self->m_generation == generation && self->m_filter == filter;
    if (page && current) {
        self->m_items.append(page->items);
        self->m_hasMore = page->hasMore;
        self->m_nextBefore = page->nextBefore;
    }
    // Published for a stale answer too, because the cleared m_loadingMore still has to reach the
    // page.
    self->publish();
    if (failure && current) {
        // Rethrown only to sort it by type: an ApiException gets a toast, anything else a log
        // entry as well.
        try {
            std::rethrow_exception(failure);
        } catch (const ApiException &) {
            OrvaneToast::error(failure);
        } catch (...) {
            AppLogger::instance().error(kLoadFailed, describeException(failure));
            OrvaneToast::error(failure);
        }
    }
}

// Lets the user pick files, five being the number passed to the picker, then prepares, uploads and
// registers them one after another. If the third of five fails, registered is 2: those two are
// brought in by a silent reload, the error is shown, and the last two files are not tried.
QCoro::Task<> OrvaneFilesController::uploadTask()
{
    if (m_uploading)
        co_return;
    QPointer<OrvaneFilesController> self(this);
    auto repository = m_repository;
    const QString orvaneId = m_orvaneId;
    std::shared_ptr<MediaBridge> bridge = repository->mediaBridge();
    auto asking = bridge->capabilities();
    const MediaCapabilities caps = co_await asking;
    if (!self || !self->mounted())
        co_return;
    if (!caps.files && !caps.gallery) {
        OrvaneToast::error(ApiException(QStringLiteral("UNSUPPORTED"), QStringLiteral("当前设备不支持选择文件。")));
        co_return;
    }
    // Checked again because the flag is set only after the wait for the capabilities. Two runs can
    // both pass the first check; the one that gets here second leaves.
    if (self->m_uploading)
        co_return;
    self->m_uploading = true;
    self->publish();
    int registered = 0;
    std::exception_ptr other;
    try {
        auto picking = bridge->pickFiles(5);
        const QList<PickedMedia> picked = co_await picking;
        // An empty pick ends the run. This return skips the common reset at the end, so the flag
        // is cleared here when the controller is still there.
        if (picked.isEmpty() || !self || !self->mounted()) {
            if (self && self->mounted()) {
                self->m_uploading = false;
                self->publish();
            }
            co_return;
        }
        // The loop uses only the local repository and bridge, so it carries on when the controller
        // goes away; only the reload afterwards needs it.
        for (const PickedMedia &media : picked) {
            auto preparing = bridge->prepare(media, repository->workDirectory());
            PreparedUpload prepared = co_await preparing;
            auto uploading = repository->upload(orvaneId, prepared);
            const AttachmentMeta meta = co_await uploading;
            auto registering = repository->registerOrvaneFile(orvaneId, meta.id);
            co_await registering;
            ++registered;
        }
        if (self && self->mounted()) {
            // Awaited, so m_uploading stays set until the list has been fetched again.
            auto reloading = self->loadTask(false);
            co_await reloading;
        }
    } catch (const ApiException &) {
        if (self && self->mounted()) {
            // Files registered before the failure are already entries of the space, so the list is
            // fetched again. The load is spawned because C++ does not allow co_await inside a
            // catch handler.
            if (registered > 0)
                spawnDetached(self->runTopLevel(self->loadTask(true)));
            OrvaneToast::error(std::current_exception());
        }
    } catch (const MediaBridgeException &e) {
        if (self && self->mounted()) {
            if (registered > 0)
                spawnDetached(self->runTopLevel(self->loadTask(true)));
            OrvaneToast::error(asApiException(e));
        }
    } catch (...) {
        // Set aside so that the uploading flag is reset first; the rethrow at the end hands it to
        // the awaiting caller.
        other = std::current_exception();
    }
    if (self && self->mounted()) {
        self->m_uploading = false;
        self->publish();
    }
    if (other)
        std::rethrow_exception(other);
}

// Returns a copy, which stays valid when a later load replaces m_items. The page may pass an id
// whose row has gone meanwhile, hence the optional.
std::optional<OrvaneSharedFile> OrvaneFilesController::fileById(const QString &fileId) const
{
    for (const OrvaneSharedFile &f : m_items) {
        if (f.id == fileId)
            return f;
    }
    return std::nullopt;
}

OrvaneFileActions OrvaneFilesController::actionsFor(const QString &fileId) const
{
    const auto file = fileById(fileId);
    if (!file)
        return {};
    const auto action = [](const char *value, const char *label, bool destructive) {
        return QVariantMap{{QStringLiteral("value"), QString::fromUtf8(value)},
                           {QStringLiteral("label"), QString::fromUtf8(label)},
                           {QStringLiteral("destructive"), destructive}};
    };
    QVariantList actions{action("open", "预览 / 下载", false), action("send", "发送到岚驿大厅", false)};
    if (file->canDelete)
        actions.append(action("delete", "从文件区移除", true));
    // Filled in the field order of OrvaneFileActions: found, title, message, actions.
    return {true, file->attachment.fileName,
            formatByteSize(file->attachment.byteSize) + QStringLiteral(" · ") +
                orvaneSharedFileSourceLabel(file->source) + QStringLiteral(" · ") + file->uploaderName,
            actions};
}

OrvaneFileRemoval OrvaneFilesController::removalQuestion(const QString &fileId) const
{
    const auto file = fileById(fileId);
    if (!file)
        return {};
    return {true, QStringLiteral("移除「") + file->attachment.fileName + QStringLiteral("」？"),
            QStringLiteral("将从岚驿共享文件区移除此条目；其他成员将无法继续在此页看到该文件。"),
            QStringLiteral("移除")};
}

void OrvaneFilesController::remove(const QString &fileId)
{
    spawnDetached(runTopLevel(removeTask(fileId)));
}

// Deletes through the repository first and drops the row only after that succeeded, so a refused
// removal leaves the list untouched. fileId is taken by value because the reference held by
// remove() may be gone before the wait ends.
QCoro::Task<> OrvaneFilesController::removeTask(QString fileId)
{
    QPointer<OrvaneFilesController> self(this);
    auto repository = m_repository;
    try {
        auto removing = repository->deleteOrvaneFile(m_orvaneId, fileId);
        co_await removing;
    } catch (const ApiException &) {
        if (self && self->mounted())
            OrvaneToast::error(std::current_exception());
        co_return;
    }
    if (!self || !self->mounted())
        co_return;
    // Does nothing when a reload has already brought a list without this file. The paging cursor
    // stays as it was.
    self->m_items.removeIf([&](const OrvaneSharedFile &f) { return f.id == fileId; });
    self->publish();
}

void OrvaneFilesController::open(const QString &fileId)
{
    const auto file = fileById(fileId);
    if (!file)
        return;
    if (file->attachment.mediaKind == AttachmentMediaKind::image) {
        // Covers the rows loaded so far, not every image of the space. The row was just found in
        // m_items, so its attachment is sure to be in the sequence.
        const ImageSequence seq = imageSequenceFor(m_items, file->attachment.id);
        Q_EMIT viewerRequested(m_orvaneId, attachments::AttachmentList::of(seq.images), seq.index);
        return;
    }
    Q_EMIT openRequested(m_orvaneId, attachments::AttachmentValue(file->attachment));
}

void OrvaneFilesController::sendToHall(const QString &fileId, const QString &hallConversationId)
{
    const auto file = fileById(fileId);
    if (!file)
        return;
    Q_EMIT sendToHallRequested(hallConversationId, file->attachment.id,
                               file->attachment.mediaKind == AttachmentMediaKind::image);
}

void registerAttachmentPageProviders(ProviderRegistry &registry)
{
    // The repository may already be entered by another attachment view's registration.
    if (!registry.contains(QStringLiteral("attachmentRepository")))
        registry.add(attachmentRepositoryProvider);
    registry.add(orvaneFilesProvider);
}

} // namespace orvane::attachments
