#include "features/tasks/application/archive/task_archive_controller.h"

#include "core/actions/action_state.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/tasks/application/plaza/task_plaza_controller.h"

namespace orvane::tasks {

QString pagesFailureLine(const TaskPagesState &state)
{
    if (!state.error || !state.loaded)
        return QString();
    return QStringLiteral("加载失败：") + ErrorInfo::of(state.error).message;
}

PagesMode pagesMode(const TaskPagesState *state)
{
    if (!state)
        return PagesMode::Skeleton;
    if (!state->loaded)
        return state->error ? PagesMode::Error : PagesMode::Skeleton;
    return state->rows.isEmpty() ? PagesMode::Empty : PagesMode::List;
}

TaskArchiveController::TaskArchiveController()
    : m_rows([](const ArchiveRow &r) { return r.id; },
             {{"taskId", [](const ArchiveRow &r) { return QVariant(r.id); }},
              {"card", [](const ArchiveRow &r) { return QVariant::fromValue(r.card); }}},
             this)
{}

quint64 TaskArchiveController::build(Ref &ref, QString orvaneId)
{
    m_orvaneId = orvaneId;
    if (const auto current = ref.read(currentOrvaneProvider))
        m_manager = managesCurrent(*current);
    // The space list may arrive after the page opened, or the role change.
    ref.listen(currentOrvaneProvider, [this](const auto &) { followRole(); });
    m_loader = std::make_unique<TaskPagesLoader>(ref.read(taskRepositoryProvider), orvaneId, TaskPagesLoader::Filter(),
                                                 [this] { changedRows(); });
    ref.onDispose([this] {
        if (m_loader)
            m_loader->detach();
    });
    const bool cached = m_loader->applyCached(scope());
    QMetaObject::invokeMethod(
        this,
        [this, cached] {
            if (!mounted())
                return;
            changedRows();
            spawnDetached(this, m_loader->load(scope(), true, cached), "load the archive");
        },
        Qt::QueuedConnection);
    return ++m_revision;
}

bool TaskArchiveController::managesCurrent(const std::optional<OrvaneSummary> &current) const
{
    return current && current->id == m_orvaneId &&
           (current->role == OrvaneRole::owner || current->role == OrvaneRole::admin);
}

void TaskArchiveController::followRole()
{
    if (!mounted() || !m_loader)
        return;
    const auto current = ref().read(currentOrvaneProvider);
    m_manager = current && managesCurrent(*current);
    if (!m_manager && m_wholeSpace && !m_loader->state().loading) {
        // Everybody else sees only what they took part in.
        m_wholeSpace = false;
        m_loader->clear();
        const bool cached = m_loader->applyCached(scope());
        changedRows();
        spawnDetached(this, m_loader->load(scope(), true, cached), "load the archive");
        return;
    }
    publish();
}

TaskArchiveController::Mode TaskArchiveController::mode() const
{
    return Mode(int(pagesMode(m_loader ? &m_loader->state() : nullptr)));
}

QString TaskArchiveController::failureLine() const
{
    return m_loader ? pagesFailureLine(m_loader->state()) : QString();
}

ErrorInfo TaskArchiveController::errorInfo() const
{
    return m_loader && m_loader->state().error ? ErrorInfo::of(m_loader->state().error) : ErrorInfo();
}

TaskArchiveController::Shown TaskArchiveController::shown() const
{
    const ErrorInfo error = errorInfo();
    return Shown{manager(), wholeSpace(),  loading(),  mode(),        count(),
                 hasMore(), failureLine(), error.code, error.message, error.requestId};
}

void TaskArchiveController::publish()
{
    const Shown now = shown();
    const Shown before = std::exchange(m_shown, now);
    if (now.manager != before.manager || now.wholeSpace != before.wholeSpace)
        emit scopeChanged();
    if (now.loading != before.loading)
        emit loadingChanged();
    Shown content = now;
    content.manager = before.manager;
    content.wholeSpace = before.wholeSpace;
    content.loading = before.loading;
    if (!(content == before))
        emit contentChanged();
}

void TaskArchiveController::changedRows()
{
    if (!mounted() || !m_loader)
        return;
    std::vector<ArchiveRow> rows;
    for (const TaskListItem &row : m_loader->state().rows)
        rows.push_back({row.id, plazaCard(row, false)});
    m_rows.apply(std::move(rows));
    publish();
    setState(++m_revision);
}

void TaskArchiveController::refresh()
{
    if (mounted() && m_loader)
        spawnDetached(this, m_loader->load(scope(), true, false), "refresh the archive");
}

void TaskArchiveController::loadMore()
{
    if (mounted() && m_loader && hasMore())
        spawnDetached(this, m_loader->load(scope(), false, false), "load more of the archive");
}

void TaskArchiveController::changeScope(bool wholeSpace)
{
    if (!mounted() || !m_loader || !m_manager || m_loader->state().loading || wholeSpace == m_wholeSpace)
        return;
    m_wholeSpace = wholeSpace;
    m_loader->clear();
    const bool cached = m_loader->applyCached(scope());
    changedRows();
    spawnDetached(this, m_loader->load(scope(), true, cached), "load the archive");
}

QVariantList TaskArchiveController::scopeMenuItems() const
{
    const auto entry = [](const QString &value, const QString &label, bool checked) {
        return QVariantMap{{QStringLiteral("value"), value},
                           {QStringLiteral("label"), label},
                           {QStringLiteral("checked"), checked},
                           {QStringLiteral("section"), QStringLiteral("scope")},
                           {QStringLiteral("name"), QStringLiteral("archive-scope-") + value}};
    };
    return {entry(QStringLiteral("receipts"), QStringLiteral("我参与的"), !m_wholeSpace),
            entry(QStringLiteral("completed"), QStringLiteral("全岚驿"), m_wholeSpace)};
}

void TaskArchiveController::scopeMenuPicked(const QVariant &picked)
{
    const QString value = picked.toString();
    if (value == QLatin1String("receipts") || value == QLatin1String("completed"))
        changeScope(value == QLatin1String("completed"));
}

} // namespace orvane::tasks
