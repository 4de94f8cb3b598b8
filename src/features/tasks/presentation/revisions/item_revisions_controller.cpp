/*
 * Shows the revision history of one task item, page by page, through a list model and a
 * controller. Once the component is complete and both ids are set, loadTask() fetches the first
 * page and replaces the model's rows; loadMoreTask() uses the cursor of the last page to append
 * older ones. A generation counter lets a newer first load overrule one still under way. A failed
 * first load becomes the error body, while a failed further page only raises a toast.
 */
#include "features/tasks/presentation/revisions/item_revisions_controller.h"

#include "core/actions/action_state.h"
#include "core/diagnostics/uncaught.h"
#include "core/providers/provider_container.h"
#include "core/time/orvane_time.h"
#include "features/tasks/data/task_repository.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QPointer>
#include <QQmlEngine>

namespace orvane {

// ---- list ----

int ItemRevisionListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children, so any valid parent gets 0.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ItemRevisionListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TaskItemRevision &r = m_rows.at(index.row());
    // Trimmed first, so a reason of blanks counts as none and the author line shows the name
    // without a trailing colon.
    const QString reason = r.changeReason.value_or(QString()).trimmed();
    switch (role) {
    case VersionRole:
        return r.version;
    case VersionLabelRole:
        return QStringLiteral("第 ") + QString::number(r.version) + QStringLiteral(" 版");
    case TitleRole:
        return r.content.title.value_or(QString()).trimmed();
    case TextRole:
        return r.content.text;
    case AuthorNameRole:
        return r.author.displayName;
    case AuthorPresetRole:
        return r.author.avatarPreset.value_or(QString());
    case AuthorLineRole:
        return reason.isEmpty() ? r.author.displayName : r.author.displayName + QStringLiteral("：") + reason;
    case ChangedAtRole:
        return OrvaneTime::precise(r.changedAt);
    case IsCurrentRole:
        return r.isCurrent;
    default:
        return {};
    }
}

QHash<int, QByteArray> ItemRevisionListModel::roleNames() const
{
    return {{VersionRole, "version"},       {VersionLabelRole, "versionLabel"},
            {TitleRole, "title"},           {TextRole, "text"},
            {AuthorNameRole, "authorName"}, {AuthorPresetRole, "authorPreset"},
            {AuthorLineRole, "authorLine"}, {ChangedAtRole, "changedAt"},
            {IsCurrentRole, "isCurrent"}};
}

void ItemRevisionListModel::append(const QList<TaskItemRevision> &rows)
{
    // Without rows the last index below would be smaller than the first, which beginInsertRows()
    // does not accept.
    if (rows.isEmpty())
        return;
    // Both indexes are inclusive: adding 10 rows to 20 announces 20 to 29.
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + rows.size() - 1));
    m_rows += rows;
    endInsertRows();
}

void ItemRevisionListModel::clear()
{
    // An empty model would announce the range 0 to -1, so it returns early.
    if (m_rows.isEmpty())
        return;
    beginRemoveRows({}, 0, int(m_rows.size() - 1));
    m_rows.clear();
    endRemoveRows();
}

// ---- controller ----

ItemRevisionsController::ItemRevisionsController(QObject *parent) : QObject(parent), m_model(this) {}

ItemRevisionsController::~ItemRevisionsController() = default;

void ItemRevisionsController::componentComplete()
{
    // Until this is set, the id setters only store their values. Ids given in the QML declaration
    // therefore lead to one load, not one per property.
    m_complete = true;
    loadWhenIdentified();
}

// A sheet opened as a modal gets its ids after it is built: the first page
// loads once both are known, and again for another item.
void ItemRevisionsController::loadWhenIdentified()
{
    if (m_complete && !m_taskId.isEmpty() && !m_itemId.isEmpty())
        load();
}

void ItemRevisionsController::setTaskId(const QString &id)
{
    if (id == m_taskId)
        return;
    // Setting both ids in turn on a loaded sheet starts two loads, the first with the new task and
    // the old item. The second raises the generation, so the first result is dropped.
    m_taskId = id;
    emit changed();
    loadWhenIdentified();
}

void ItemRevisionsController::setItemId(const QString &id)
{
    if (id == m_itemId)
        return;
    m_itemId = id;
    emit changed();
    loadWhenIdentified();
}

void ItemRevisionsController::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit changed();
}

QString ItemRevisionsController::subtitle() const
{
    const QString trimmed = m_title.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("最新的修订排在最前") : trimmed;
}

// Loading takes precedence over an error, so a new attempt shows the skeleton at once. An empty
// result still counts as content.
QString ItemRevisionsController::body() const
{
    if (m_loading)
        return QStringLiteral("loading");
    if (!m_error.isEmpty())
        return QStringLiteral("error");
    return QStringLiteral("content");
}

// A loader that has been set wins; otherwise one is built on the repository from the engine's
// provider container. Without a container the result is an empty function, which callers must test
// before calling.
ItemRevisionsController::Loader ItemRevisionsController::loader()
{
    if (m_loader)
        return m_loader;
    ProviderContainer *container = ProviderContainer::of(qmlEngine(this));
    if (!container)
        return {};
    std::shared_ptr<TaskRepository> repository = container->read(taskRepositoryProvider);
    // Captures the shared pointer by value, so the repository stays alive as long as the function
    // does.
    return [repository](QString taskId, QString itemId, std::optional<qint64> before) {
        return repository->itemRevisions(std::move(taskId), std::move(itemId), before);
    };
}

void ItemRevisionsController::load()
{
    spawnDetached(this, loadTask(), "load item revisions");
}

void ItemRevisionsController::loadMore()
{
    spawnDetached(this, loadMoreTask(), "load older item revisions");
}

QCoro::Task<> ItemRevisionsController::loadTask()
{
    QPointer<ItemRevisionsController> self(this);
    // Each first load takes a new number and remembers it across the wait.
    const int generation = ++m_loadGeneration;
    m_loading = true;
    m_error.clear();
    emit changed();
    const Loader fetch = loader();
    std::optional<TaskItemRevisionPage> page;
    QString failure;
    try {
        // Thrown inside the try block, so a missing repository ends in the same error body as a
        // failed request.
        if (!fetch)
            throw ApiException(QStringLiteral("INTERNAL_ERROR"), QStringLiteral("no task repository"));
        page = co_await fetch(m_taskId, m_itemId, std::nullopt);
    } catch (...) {
        // Whatever went wrong, the sheet leaves its skeleton for the error body.
        failure = ActionFeedback::userMessage(std::current_exception());
    }
    // self is tested first, as the generation can't be read from a destroyed object. A load
    // overtaken by another leaves m_loading alone: if number 1 returns while number 2 is running,
    // the skeleton stays until 2 is done.
    if (!self || generation != self->m_loadGeneration)
        co_return;
    if (page) {
        // Old rows are cleared only once the new page is here; after a failure the model still
        // holds them behind the error body.
        self->m_model.clear();
        self->m_model.append(page->revisions);
        self->m_hasMore = page->hasMore;
        self->m_nextBeforeVersion = page->nextBeforeVersion;
        // Moved last, since the lines above still read from page.
        self->m_page = std::move(page);
    } else {
        self->m_error = failure;
    }
    self->m_loading = false;
    emit self->changed();
}

QCoro::Task<> ItemRevisionsController::loadMoreTask()
{
    // Stops a second request for the same cursor while one is running, and any request before a
    // first page has set the cursor.
    if (m_loadingMore || !m_hasMore || !m_nextBeforeVersion || !m_page)
        co_return;
    QPointer<ItemRevisionsController> self(this);
    // Set before the first wait, so a further call already finds it.
    m_loadingMore = true;
    emit changed();
    const Loader fetch = loader();
    std::optional<TaskItemRevisionPage> next;
    std::exception_ptr failure;
    try {
        if (!fetch)
            throw ApiException(QStringLiteral("INTERNAL_ERROR"), QStringLiteral("no task repository"));
        next = co_await fetch(m_taskId, m_itemId, m_nextBeforeVersion);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (next) {
        // Takes the remaining fields from the newer page and joins the revisions, older rows last,
        // so m_page matches what the model shows.
        TaskItemRevisionPage merged = *next;
        merged.revisions = self->m_page->revisions + next->revisions;
        // Appends instead of resetting, so the view keeps its existing rows and only learns of the
        // new ones.
        self->m_model.append(next->revisions);
        self->m_hasMore = next->hasMore;
        self->m_nextBeforeVersion = next->nextBeforeVersion;
        self->m_page = std::move(merged);
    } else {
        // The list and the button stay, so the user can try again.
        OrvaneToast::error(failure);
    }
    // Cleared after success and failure alike; otherwise the guard at the top would refuse later
    // attempts.
    self->m_loadingMore = false;
    emit self->changed();
}

} // namespace orvane
