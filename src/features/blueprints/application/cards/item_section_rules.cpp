/*
 * Splits a blueprint's items by kind into three display sections and words the step note of each
 * item. For every section the item keys and dependencies go through flowOf(), which yields the
 * flow mode and a step number per key; noteWith() then turns those into text. Nothing is stored
 * between calls, so the result depends only on the blueprint passed in.
 */
#include "features/blueprints/application/cards/item_section_rules.h"

#include "features/tasks/api/flow_model.h"

namespace orvane::blueprints {

namespace {

struct SectionFlow {
    ItemFlowMode mode = ItemFlowMode::parallel;
    QHash<QString, int> steps;
};

SectionFlow flowOf(const QList<BlueprintItem> &section)
{
    QStringList keys;
    DependencyMap deps;
    for (const BlueprintItem &item : section) {
        keys.append(item.key);
        deps.set(item.key, IdSet(item.dependsOn));
    }
    SectionFlow flow;
    // With fewer than two items there is nothing to order: the mode stays parallel, and noteWith()
    // therefore gives no note.
    if (section.size() >= 2)
        flow.mode = inferFlowMode(keys, deps);
    flow.steps = flowSteps(keys, deps);
    return flow;
}

std::optional<QString> noteWith(const BlueprintItem &item, const QList<BlueprintItem> &section, const SectionFlow &flow)
{
    if (flow.mode == ItemFlowMode::parallel || item.kind == ItemKind::finalConfirmation)
        return std::nullopt;
    // An item without an entry in steps counts as step 1, here and in the comparison below.
    const int step = flow.steps.value(item.key, 1);
    QStringList labels;
    int sameStep = 0;
    for (const BlueprintItem &other : section) {
        // Dependencies are matched within the section only, so a key that names an item elsewhere
        // adds no label.
        if (item.dependsOn.contains(other.key))
            labels.append(dependencyLabel(other));
        // The item counts itself, hence the minus one below: with steps A=1, B=2 and C=2, B finds
        // sameStep at 2 and reads "与另外 1 条同时进行".
        if (flow.steps.value(other.key, 1) == step)
            ++sameStep;
    }
    QString note = QStringLiteral("第 %1 步 · ").arg(step);
    if (labels.isEmpty()) {
        note += QStringLiteral("起始");
    } else {
        note += QStringLiteral("在");
        for (const QString &label : labels)
            note += QStringLiteral("「") + label + QStringLiteral("」");
        note += QStringLiteral("之后");
    }
    if (sameStep >= 2)
        note += QStringLiteral("，与另外 %1 条同时进行").arg(sameStep - 1);
    return note;
}

} // namespace

QString dependencyLabel(const BlueprintItem &item)
{
    const QString title = item.content.title.value_or(QString()).trimmed();
    const QString label = title.isEmpty() ? item.content.text : title;
    // A label of exactly 12 UTF-16 units stays whole; one of 13 becomes its first 12 and the
    // ellipsis.
    return label.size() > 12 ? label.left(12) + QStringLiteral("…") : label;
}

// Works out the flow again on each call; itemSections() does so once per section and shares it
// among the items.
std::optional<QString> stepNote(const BlueprintItem &item, const QList<BlueprintItem> &section)
{
    return noteWith(item, section, flowOf(section));
}

QList<ItemSectionView> itemSections(const BlueprintView &blueprint)
{
    struct Spec {
        const char *number;
        ItemKind kind;
        QString title;
        QString empty;
    };
    const QList<Spec> specs{
        {"01", ItemKind::precondition, QStringLiteral("前置条件"), QStringLiteral("无前置条件")},
        {"02", ItemKind::action, QStringLiteral("执行条目"), QStringLiteral("无执行条目（发布前需补齐结构）")},
        {"03", ItemKind::finalConfirmation, QStringLiteral("最终确认"), QStringLiteral("缺少最终确认条目")}};
    QList<ItemSectionView> sections;
    for (const Spec &spec : specs) {
        QList<BlueprintItem> section;
        for (const BlueprintItem &item : blueprint.items)
            if (item.kind == spec.kind)
                section.append(item);
        const SectionFlow flow = flowOf(section);
        ItemSectionView view;
        view.number = QString::fromLatin1(spec.number);
        view.title = spec.title;
        view.emptyText = spec.empty;
        view.scope = blueprint.orvaneId;
        view.subtitle = QStringLiteral("%1 个条目").arg(section.size());
        // The size is tested first, so first() is never called on an empty section.
        if (section.size() >= 2 && section.first().kind != ItemKind::finalConfirmation)
            view.subtitle += QStringLiteral(" · ") + itemFlowModeLabel(flow.mode);
        view.pill = QStringLiteral("%1 条").arg(section.size());
        view.pillAccent = !section.isEmpty();
        for (const BlueprintItem &item : section) {
            SectionItemView row;
            row.key = item.key;
            row.title = item.content.title.value_or(QString()).trimmed();
            row.text = item.content.text;
            row.stepNote = noteWith(item, section, flow).value_or(QString());
            row.attachmentIds = item.content.attachments;
            row.attachments = blueprint.attachmentsFor(item.content.attachments);
            // With 3 attachment ids of which the blueprint resolves 2, this is 1.
            row.missingAttachments = int(row.attachmentIds.size() - row.attachments.size());
            view.items.append(row);
        }
        sections.append(view);
    }
    return sections;
}

} // namespace orvane::blueprints
