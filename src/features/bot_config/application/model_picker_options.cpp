#include "features/bot_config/application/model_picker_options.h"

#include "features/bot_config/domain/create_bot_form.h"

namespace orvane::botconfig {

QList<int> ModelPickerOptions::filtered(const QString &filter) const
{
    return filterModelOptions(models, filter);
}

QString ModelPickerOptions::id(int index) const
{
    return index >= 0 && index < models.size() ? models[index].id : QString();
}

QString ModelPickerOptions::displayName(int index) const
{
    return index >= 0 && index < models.size() ? models[index].displayName : QString();
}

} // namespace orvane::botconfig
