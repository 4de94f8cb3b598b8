/*
 * Loads an item's revision history page by page and turns it into display rows. The key handed to
 * build() names the task and the item, and build() starts the first load, whose answer replaces
 * the held page and the rows. loadMore() then fetches from the stored cursor and appends to that
 * same page, after which the rows are rebuilt from the whole of it. Both coroutines write the
 * page, cursor and has-more flag, and touch them after a wait only once the controller is known to
 * be alive.
 */
#include "features/tasks/application/item_revisions_controller.h"

#include "core/errors/api_exception.h"
#include "core/time/orvane_time.h"
#include "features/tasks/api/task_repository.h"

#include <QPointer>

namespace orvane {

// Flattens a revision into display strings, with absent optional values becoming empty ones. The
// place is not set here; showRows() assigns it, since only the list knows it.
ItemRevisionEntry ItemRevisionEntry::from(const TaskItemRevision &r)
{
    const QString reason = r.changeReason.value_or(QString()).trimmed();
    ItemRevisionEntry row;
    row.version = r.version;
    row.versionLabel = QStringLiteral("第 ") + QString::number(r.version) + QStringLiteral(" 版");
    row.title = r.content.title.value_or(QString()).trimmed();
    row.text = r.content.text;
    row.authorName = r.author.displayName;
    row.authorPreset = r.author.avatarPreset.value_or(QString());
    // A reason that is blank after trimming leaves the name alone; otherwise "Ann" with " typo "
    // reads "Ann：typo".
    row.authorLine = reason.isEmpty() ? r.author.displayName : r.author.displayName + QStringLiteral("：") + reason;
    row.changedAt = OrvaneTime::precise(r.changedAt);
    row.isCurrent = r.isCurrent;
    return row;
}

// The page host joins the ids the same way.
QString itemRevisionsKey(const QString &taskId, const QString &itemId)
{
    return taskId + QLatin1Char('/') + itemId;
}

ItemRevisionsController::ItemRevisionsController()
    // Rows are keyed by their place in the list: an older page may repeat a
    // version the list already holds, and both stay.
    : m_model([](const ItemRevisionEntry &r) { return QString::number(r.place); },
              {{"entry", [](const ItemRevisionEntry &r) { return QVariant::fromValue(r); }}})
{
    // The busy flag belongs to the action, so its changes are passed on as the controller's own
    // signals.
    connect(&m_loadingOlder, &ActionState::busyChanged, this, [this] {
        emit loadingMoreChanged();
        emit changed();
    });
}

ItemRevisionsController::~ItemRevisionsController() = default;

ItemRevisionsState ItemRevisionsController::build(Ref &ref, QString key)
{
    // Split at the first slash: "t1/i2" gives cut 2, task "t1" and item "i2". A key without a
    // slash returns before anything is set or loaded.
    const qsizetype cut = key.indexOf(QLatin1Char('/'));
    if (cut < 0)
        return {};
    m_taskId = key.left(cut);
    m_itemId = key.mid(cut + 1);
    std::shared_ptr<TaskRepository> repository = ref.watch(taskRepositoryProvider);
    // A loader that is already set is kept. The lambda holds the shared pointer, so the repository
    // lives at least as long as the loader.
    if (repository && !m_loader) {
        m_loader = [repository](QString taskId, QString itemId, std::optional<qint64> before) {
            return repository->itemRevisions(std::move(taskId), std::move(itemId), before);
        };
    }
    if (!m_taskId.isEmpty() && !m_itemId.isEmpty())
        load();
    return {};
}

// Changes the identity only and starts no request; the rows stay until load() is called. The same
// goes for setItemId().
void ItemRevisionsController::setTaskId(const QString &id)
{
    if (id == m_taskId)
        return;
    m_taskId = id;
    emit identityChanged();
    emit changed();
}

void ItemRevisionsController::setItemId(const QString &id)
{
    if (id == m_itemId)
        return;
    m_itemId = id;
    emit identityChanged();
    emit changed();
}

void ItemRevisionsController::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged();
    emit changed();
}

QString ItemRevisionsController::subtitle() const
{
    const QString trimmed = m_title.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("最新的修订排在最前") : trimmed;
}

// Loading wins over an error and an error wins over the rows, so rows kept from an earlier load
// stay hidden behind either.
ItemRevisionsController::Body ItemRevisionsController::body() const
{
    if (m_loading)
        return Body::Loading;
    if (!m_error.isEmpty())
        return Body::Error;
    return Body::Content;
}

void ItemRevisionsController::showRows(const QList<TaskItemRevision> &revisions)
{
    const bool wasEmpty = empty();
    std::vector<ItemRevisionEntry> next;
    next.reserve(revisions.size());
    for (const TaskItemRevision &revision : revisions) {
        next.push_back(ItemRevisionEntry::from(revision));
        // Taken after the push, so the first row gets place 0. The model uses it as the row key,
        // which keeps keys unique even when versions repeat.
        next.back().place = int(next.size()) - 1;
    }
    m_model.apply(std::move(next));
    // Signals only a switch between empty and filled; the callers signal a change of the has-more
    // flag themselves.
    if (wasEmpty != empty())
        emit rowsChanged();
}

void ItemRevisionsController::load()
{
    spawnDetached(this, loadTask(), "load item revisions");
}

bool ItemRevisionsController::loadMore()
{
    // An older page needs a cursor to start from and a first page to be appended to.
    if (!m_hasMore || !m_nextBeforeVersion || !m_page)
        return false;
    return runAction(m_loadingOlder, this, &ItemRevisionsController::loadOlder);
}

QCoro::Task<> ItemRevisionsController::loadTask()
{
    QPointer<ItemRevisionsController> self(this);
    // Each load takes a new number and only the latest may write its result: if load 2 starts
    // while load 1 waits, the answer to 1 is dropped at the check below.
    const int generation = ++m_loadGeneration;
    const bool wasLoading = m_loading;
    const bool hadError = !m_error.isEmpty();
    m_loading = true;
    m_error.clear();
    if (!wasLoading || hadError) {
        emit loadChanged();
        emit changed();
    }
    // Copied into the coroutine frame, so the callable stays valid during the wait even if the
    // controller is destroyed.
    const Loader fetch = m_loader;
    std::optional<TaskItemRevisionPage> page;
    QString failure;
    try {
        // Thrown inside the try, so a missing loader ends in the same error state as a failed
        // request.
        if (!fetch)
            throw ApiException(QStringLiteral("INTERNAL_ERROR"), QStringLiteral("no task repository"));
        page = co_await fetch(m_taskId, m_itemId, std::nullopt);
    } catch (...) {
        // Whatever went wrong, the sheet leaves its skeleton for the error body.
        failure = ActionFeedback::userMessage(std::current_exception());
    }
    // The pointer must be tested first, because after the wait the controller, and with it every
    // member, may be gone.
    if (!self || generation != self->m_loadGeneration)
        co_return;
    if (page) {
        const bool hadMore = self->m_hasMore;
        self->m_hasMore = page->hasMore;
        self->m_nextBeforeVersion = page->nextBeforeVersion;
        self->m_page = std::move(page);
        self->showRows(self->m_page->revisions);
        if (hadMore != self->m_hasMore)
            emit self->rowsChanged();
    } else {
        // Only the error is set; the page, cursor and rows of an earlier load are left as they
        // were.
        self->m_error = failure;
    }
    self->m_loading = false;
    emit self->loadChanged();
    emit self->changed();
}

// Nothing is caught here, so a failure leaves through the action that runs this coroutine and
// never reaches m_error, which would replace the list with the error body.
QCoro::Task<> ItemRevisionsController::loadOlder()
{
    QPointer<ItemRevisionsController> self(this);
    const Loader fetch = m_loader;
    if (!fetch)
        throw ApiException(QStringLiteral("INTERNAL_ERROR"), QStringLiteral("no task repository"));
    // The list and the button stay when this fails, so the user can try again.
    TaskItemRevisionPage next = co_await fetch(m_taskId, m_itemId, m_nextBeforeVersion);
    if (!self || !self->m_page)
        co_return;
    TaskItemRevisionPage merged = next;
    // Older revisions go after the held ones: 9, 8 followed by 7, 6 becomes 9, 8, 7, 6 at places 0
    // to 3, so the existing rows keep their keys.
    merged.revisions = self->m_page->revisions + next.revisions;
    const bool hadMore = self->m_hasMore;
    self->m_hasMore = next.hasMore;
    // The cursor moves only after a successful answer, so a retry after a failure asks for the
    // same page again.
    self->m_nextBeforeVersion = next.nextBeforeVersion;
    self->m_page = std::move(merged);
    self->showRows(self->m_page->revisions);
    if (hadMore != self->m_hasMore)
        emit self->rowsChanged();
    emit self->changed();
}

} // namespace orvane
