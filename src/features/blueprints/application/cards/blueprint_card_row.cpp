/*
 * Turns a blueprint summary into the row a card shows and defines the roles a list model reads
 * from it; blueprintFacts() supplies the facts line that cardRowOf() copies in.
 */
#include "features/blueprints/application/cards/blueprint_card_row.h"

namespace orvane::blueprints {

QString blueprintFacts(const BlueprintSummary &summary)
{
    QString facts;
    if (summary.orvaneName) {
        facts = *summary.orvaneName;
        // A deleted source wins over an unavailable one, so at most one note is added. Space A
        // with 3 items gives "A · 3 个条目"; without a space name it is just "3 个条目".
        if (summary.sourceDeleted)
            facts += QStringLiteral("（原蓝图已删除，收藏仍可用）");
        else if (!summary.sourceAvailable)
            facts += QStringLiteral("（已不在该岚驿）");
        facts += QStringLiteral(" · ");
    }
    return facts + QStringLiteral("%1 个条目").arg(summary.itemCount);
}

BlueprintCardRow cardRowOf(const BlueprintSummary &s)
{
    return {s.id, s.title, s.description.trimmed(), blueprintFacts(s), s.isFavorite, s.canEdit, s.canDelete};
}

std::vector<KeyedListModel<BlueprintCardRow>::Role> cardRowRoles()
{
    using R = BlueprintCardRow;
    return {{"blueprintId", [](const R &r) { return QVariant(r.id); }},
            {"title", [](const R &r) { return QVariant(r.title); }},
            {"description", [](const R &r) { return QVariant(r.description); }},
            {"facts", [](const R &r) { return QVariant(r.facts); }},
            {"favorite", [](const R &r) { return QVariant(r.favorite); }},
            {"canEdit", [](const R &r) { return QVariant(r.canEdit); }},
            {"canDelete", [](const R &r) { return QVariant(r.canDelete); }}};
}

} // namespace orvane::blueprints
