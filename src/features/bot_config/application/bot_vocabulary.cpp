#include "features/bot_config/application/bot_vocabulary.h"

#include "features/bot_config/domain/bot_scope_vocabulary.h"

namespace orvane::botconfig {

using namespace bots;

namespace {

const BotToolCategoryDef *categoryOf(const QString &id)
{
    for (const BotToolCategoryDef &d : botToolCategories())
        if (d.id == id)
            return &d;
    return nullptr;
}

} // namespace

QString BotVocabulary::scopeLabel(const QString &scope) const
{
    return botScopeDisplayLabel(scope);
}

QString BotVocabulary::scopeSubtitle(const QString &scope) const
{
    return botScopeSubtitle(scope);
}

bool BotVocabulary::scopeSensitive(const QString &scope) const
{
    for (const BotScopeDescriptor &d : botScopeDescriptors())
        if (d.scope == scope)
            return d.sensitive;
    return false;
}

QString BotVocabulary::toolCategoryLabel(const QString &id) const
{
    return bots::botToolCategoryLabel(id);
}

QString BotVocabulary::toolCategoryDescription(const QString &id) const
{
    const BotToolCategoryDef *d = categoryOf(id);
    return d ? d->description : QString();
}

QString BotVocabulary::toolCategoryBlockedHint(const QString &id) const
{
    const BotToolCategoryDef *d = categoryOf(id);
    return d ? botconfig::toolCategoryBlockedHint(*d) : QString();
}

QStringList BotVocabulary::dutyWires() const
{
    QStringList out;
    for (BotDuty d : allBotDuties())
        out << botDutyWire(d);
    return out;
}

QString BotVocabulary::dutyLabel(const QString &wire) const
{
    for (BotDuty d : allBotDuties())
        if (botDutyWire(d) == wire)
            return botDutyLabel(d);
    return wire;
}

QString BotVocabulary::compactPercent(double value) const
{
    return compactThresholdPercent(value);
}

} // namespace orvane::botconfig
