/*
 * Shows the finished tasks of a space in one of two scopes and lets managers switch between them.
 * Paging and loading come from the base class, which asks source() for the scope at each load and
 * calls applyRows and publishOwn when there is something to show. m_wholeSpace picks the scope and
 * m_manager decides whether the user may change it, so m_wholeSpace must be set before restart().
 */
#include "features/tasks/application/archive/task_archive_controller.h"

#include "core/actions/action_state.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/tasks/application/plaza/task_plaza_controller.h"

namespace orvane::tasks {

namespace {

// The role counts only when the current space is the one shown; an owner of another space gets
// false here.
bool manages(const std::optional<OrvaneSummary> &current, const QString &orvaneId)
{
    return current && current->id == orvaneId &&
           (current->role == OrvaneRole::owner || current->role == OrvaneRole::admin);
}

} // namespace

TaskArchiveController::TaskArchiveController()
    : TaskPagesController({"load the archive", "refresh the archive", "load more of the archive"}),
      m_rows([](const ArchiveRow &r) { return r.id; },
             {{"taskId", [](const ArchiveRow &r) { return QVariant(r.id); }},
              {"card", [](const ArchiveRow &r) { return QVariant::fromValue(r.card); }}},
             this)
{}

quint64 TaskArchiveController::build(Ref &ref, QString orvaneId)
{
    if (const auto current = ref.read(currentOrvaneProvider))
        m_manager = manages(*current, orvaneId);
    // The space list may arrive after the page opened, or the role change.
    ref.listen(currentOrvaneProvider, [this](const auto &) { followRole(); });
    return startPages(ref, orvaneId, TaskPagesLoader::Filter());
}

void TaskArchiveController::followRole()
{
    // The loader exists only once startPages has run, so a change of space before that is ignored.
    if (!mounted() || !loader())
        return;
    const auto current = ref().read(currentOrvaneProvider);
    m_manager = current && manages(*current, orvaneId());
    if (!m_manager && m_wholeSpace && !loader()->state().loading) {
        // Everybody else sees only what they took part in.
        m_wholeSpace = false;
        // restart() publishes through changedRows(), so the branch returns without a second
        // publish().
        restart();
        return;
    }
    publish();
}

void TaskArchiveController::publishOwn()
{
    // The new pair is stored before the signal goes out, so a slot that leads back here finds
    // nothing changed and the signal is not repeated.
    const std::pair<bool, bool> now{m_manager, m_wholeSpace};
    if (std::exchange(m_shownScope, now) != now)
        emit scopeChanged();
}

void TaskArchiveController::applyRows(const QList<TaskListItem> &rows)
{
    std::vector<ArchiveRow> shown;
    for (const TaskListItem &row : rows)
        shown.push_back({row.id, plazaCard(row, false)});
    m_rows.apply(std::move(shown));
}

void TaskArchiveController::changeScope(bool wholeSpace)
{
    // Choosing the scope already shown does nothing, which spares a reload, and a switch is
    // ignored while a load is running.
    if (!mounted() || !loader() || !m_manager || loader()->state().loading || wholeSpace == m_wholeSpace)
        return;
    m_wholeSpace = wholeSpace;
    restart();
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
    // Other values are dropped first; without this test an unknown value would compare unequal to
    // "completed" and switch to the user's own tasks.
    if (value == QLatin1String("receipts") || value == QLatin1String("completed"))
        changeScope(value == QLatin1String("completed"));
}

} // namespace orvane::tasks
