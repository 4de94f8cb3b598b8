/*
 * Filters a list of models and turns the matches into rows for the sheet. New options and new
 * filter text both end in refresh(), which rebuilds the rows from the two; a value equal to the
 * held one returns early, so no signal goes out.
 */
#include "features/bot_config/application/model_picker_options.h"

#include "features/bot_config/domain/create_bot_form.h"

#include <vector>

namespace orvane::botconfig {

QList<int> ModelPickerOptions::filtered(const QString &filter) const
{
    return filterModelOptions(models, filter);
}

QString ModelPickerOptions::id(int index) const
{
    // An index outside the list, such as -1 or 3 for three models, gives an empty string.
    return index >= 0 && index < models.size() ? models[index].id : QString();
}

QString ModelPickerOptions::displayName(int index) const
{
    return index >= 0 && index < models.size() ? models[index].displayName : QString();
}

ModelPickerList::ModelPickerList(QObject *parent)
    : QObject(parent), m_rows([](const ModelPickerRow &r) { return r.modelId; },
                              {{"modelId", [](const ModelPickerRow &r) { return QVariant(r.modelId); }},
                               {"displayName", [](const ModelPickerRow &r) { return QVariant(r.displayName); }}},
                              this)
{}

void ModelPickerList::setOptions(const ModelPickerOptions &options)
{
    if (options == m_options)
        return;
    m_options = options;
    // The rows are rebuilt before the signal, so a handler already finds the new ones.
    refresh();
    emit optionsChanged();
}

void ModelPickerList::setFilter(const QString &filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    refresh();
    emit filterChanged();
}

void ModelPickerList::refresh()
{
    std::vector<ModelPickerRow> rows;
    for (const int index : m_options.filtered(m_filter))
        rows.push_back({m_options.id(index), m_options.displayName(index)});
    m_rows.apply(std::move(rows));
}

} // namespace orvane::botconfig
