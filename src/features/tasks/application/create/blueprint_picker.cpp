/*
 * Fetches a space's blueprints, turns them into sheet rows and reports the user's pick. open()
 * starts list() as an action on m_listing; when the answer arrives, the rows are replaced first
 * and the signals follow, so a sheet that opens on `listed` finds its content in place. A failure
 * leaves the previous rows and emits neither signal.
 */
#include "features/tasks/application/create/blueprint_picker.h"

#include "core/errors/api_exception.h"
#include "features/tasks/api/blueprint_repository.h"

#include <QPointer>

namespace orvane {

std::vector<BlueprintPickerRow> blueprintPickerRows(const QList<BlueprintSummary> &blueprints)
{
    std::vector<BlueprintPickerRow> rows;
    rows.reserve(size_t(blueprints.size()));
    for (const BlueprintSummary &blueprint : blueprints) {
        // Version 3 by an author named Lin reads "第 3 版 · Lin".
        rows.push_back(
            {blueprint.id, blueprint.title,
             QStringLiteral("第 %1 版 · %2").arg(blueprint.currentVersion).arg(blueprint.author.displayName)});
    }
    return rows;
}

BlueprintPicker::BlueprintPicker(Resource resource, QObject *parent)
    : QObject(parent), m_resource(std::move(resource)),
      m_rows([](const BlueprintPickerRow &r) { return r.blueprintId; },
             {{"blueprintId", [](const BlueprintPickerRow &r) { return QVariant(r.blueprintId); }},
              {"title", [](const BlueprintPickerRow &r) { return QVariant(r.title); }},
              {"subtitle", [](const BlueprintPickerRow &r) { return QVariant(r.subtitle); }}},
             this)
{}

bool BlueprintPicker::open(const QString &orvaneId)
{
    if (orvaneId.isEmpty())
        return false;
    return runAction(m_listing, this, &BlueprintPicker::list, orvaneId);
}

void BlueprintPicker::choose(const QString &blueprintId)
{
    // An id that is not among the current rows is ignored.
    if (!blueprintId.isEmpty() && m_rows.find(blueprintId))
        emit chosen(blueprintId);
}

QCoro::Task<> BlueprintPicker::list(QString orvaneId)
{
    QPointer<BlueprintPicker> self(this);
    // Asked anew for each listing, and held here so that the repository outlives the wait even if
    // the picker does not.
    const std::shared_ptr<BlueprintRepository> repository = m_resource ? m_resource() : nullptr;
    if (!repository)
        throw ApiException(QStringLiteral("UNSUPPORTED"), QStringLiteral("当前设备不支持这项操作。"));
    auto listing = repository->list(orvaneId);
    const QList<BlueprintSummary> blueprints = co_await listing;
    // The page may have closed meanwhile: then nothing opens.
    if (!self)
        co_return;
    self->m_rows.apply(blueprintPickerRows(blueprints));
    emit self->rowsChanged();
    emit self->listed();
}

} // namespace orvane
