/*
 * Turns a saved blueprint's items of one kind into a section ready for display. The items are
 * filtered by kind first, then their keys and dependencies feed the shared flow functions, which
 * yield the section's mode and a step number per item. A second pass builds the rows from those
 * results, so the mode and steps must be known before it starts. Nothing is stored between calls.
 */
#include "features/blueprints/application/editor/blueprint_item_section.h"

#include <algorithm>

namespace orvane::blueprints {

namespace {

QString sectionTitle(ItemKind kind)
{
    switch (kind) {
    case ItemKind::precondition:
        return QStringLiteral("前置条件");
    case ItemKind::action:
        return QStringLiteral("执行条目");
    case ItemKind::finalConfirmation:
        break;
    }
    return QStringLiteral("最终确认");
}

QString emptyNoteOf(ItemKind kind)
{
    switch (kind) {
    case ItemKind::precondition:
        return QStringLiteral("无前置条件");
    case ItemKind::action:
        return QStringLiteral("无执行条目（发布前需补齐结构）");
    case ItemKind::finalConfirmation:
        break;
    }
    return QStringLiteral("缺少最终确认条目");
}

// Names an item inside another item's step note. A 12-character title stays whole, while one of 13
// becomes its first 12 plus the ellipsis. A blank title falls back to the text, which is not
// trimmed here.
QString waitLabel(const BlueprintItem &item)
{
    const QString title = item.content.title.value_or(QString()).trimmed();
    const QString label = title.isEmpty() ? item.content.text : title;
    return label.size() > 12 ? label.left(12) + QStringLiteral("…") : label;
}

} // namespace

BlueprintItemSection blueprintItemSection(const BlueprintView &blueprint, ItemKind kind)
{
    BlueprintItemSection section;
    section.kind = kind;
    section.title = sectionTitle(kind);
    section.emptyNote = emptyNoteOf(kind);

    QList<BlueprintItem> items;
    for (const BlueprintItem &item : blueprint.items) {
        if (item.kind == kind)
            items.append(item);
    }
    QStringList keys;
    DependencyMap deps;
    for (const BlueprintItem &item : items) {
        keys.append(item.key);
        deps.set(item.key, IdSet(item.dependsOn));
    }
    // With fewer than two items there is no order to infer, so the mode is fixed to parallel and
    // the row loop adds no step note.
    section.mode = items.size() < 2 ? ItemFlowMode::parallel : inferFlowMode(keys, deps);
    const QHash<QString, int> steps = flowSteps(keys, deps);

    const int count = static_cast<int>(items.size());
    section.subtitle = QStringLiteral("%1 个条目").arg(count);
    // The count is tested first, so first() is not reached on an empty list.
    if (count >= 2 && items.first().kind != ItemKind::finalConfirmation)
        section.subtitle += QStringLiteral(" · ") + itemFlowModeLabel(section.mode);
    section.pill = QStringLiteral("%1 条").arg(count);
    section.pillAccent = count > 0;

    for (const BlueprintItem &item : items) {
        BlueprintSectionItem row;
        row.key = item.key;
        row.title = item.content.title.value_or(QString()).trimmed();
        row.text = item.content.text;
        row.attachments = blueprint.attachmentsFor(item.content.attachments);
        // Counts the ids the blueprint's index lacks; an id listed twice and absent counts twice.
        for (const QString &id : item.content.attachments)
            row.missingAttachments += blueprint.attachments.contains(id) ? 0 : 1;
        if (section.mode != ItemFlowMode::parallel && item.kind != ItemKind::finalConfirmation) {
            const int step = steps.value(item.key, 1);
            QStringList after;
            // Walking the section's items rather than dependsOn puts the labels in item order and
            // drops dependencies on keys outside this kind.
            for (const BlueprintItem &other : items) {
                if (item.dependsOn.contains(other.key))
                    after.append(waitLabel(other));
            }
            // Counts the items sharing this step, the item itself included, so the result is at
            // least 1. With steps 1, 2, 2 the last two rows get 2.
            const int same = static_cast<int>(
                std::count_if(keys.begin(), keys.end(), [&](const QString &k) { return steps.value(k, 1) == step; }));
            row.stepNote = QStringLiteral("第 %1 步 · ").arg(step) + stepTagSentence(after, same);
        }
        section.items.append(row);
    }
    return section;
}

QList<BlueprintItemSection> blueprintItemSections(const BlueprintView &blueprint)
{
    return {blueprintItemSection(blueprint, ItemKind::precondition), blueprintItemSection(blueprint, ItemKind::action),
            blueprintItemSection(blueprint, ItemKind::finalConfirmation)};
}

} // namespace orvane::blueprints
