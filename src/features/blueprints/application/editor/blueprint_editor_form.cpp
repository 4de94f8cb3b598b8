/*
 * Holds the editable state of a blueprint and converts it both ways: stored items become drafts
 * grouped as preconditions, actions and one final confirmation, and build() turns the drafts back
 * into trimmed items ready to save. Draft keys tie the two directions together, since dependencies
 * between items are expressed through them. The form and the schedule settings are also serialized
 * to JSON text, so that a caller can detect changes by comparing two strings. Validation happens
 * only in build(), so drafts may be blank or incomplete while they are being edited.
 */
#include "features/blueprints/application/editor/blueprint_editor_form.h"

#include "core/json/json_write.h"
#include "features/tasks/api/draft_json.h"

#include <QDateTime>
#include <algorithm>
#include <atomic>
#include <boost/json.hpp>

namespace orvane::blueprints {

namespace {

std::atomic<qint64> keyCounter{0};

const QString kDefaultFinalText = QStringLiteral("确认任务完成，确认。");

using draft_json::text;
using draft_json::textArray;

QString jsonText(const boost::json::value &v)
{
    const std::string out = writeJson(v);
    return QString::fromUtf8(out.data(), static_cast<qsizetype>(out.size()));
}

// Takes the list by value, so the caller's order stays untouched. Used where order carries no
// meaning, so that picking the same ids in another order does not count as a change.
QStringList sorted(QStringList list)
{
    std::sort(list.begin(), list.end());
    return list;
}

BlueprintDraft blankDraft(ItemKind kind, QString text = {})
{
    BlueprintDraft d;
    d.kind = kind;
    d.key = newBlueprintItemKey();
    d.text = std::move(text);
    return d;
}

QString base36(quint64 n)
{
    return QString::number(n, 36);
}

} // namespace

QString newBlueprintItemKey()
{
    const qint64 micros = QDateTime::currentMSecsSinceEpoch() * 1000;
    // The time prefix is the same for keys made within one millisecond; the counter suffix is what
    // keeps those apart.
    return QStringLiteral("k") + base36(static_cast<quint64>(micros)) + QString::number(++keyCounter);
}

QStringList BlueprintDraft::attachmentIds() const
{
    QStringList ids;
    for (const AttachmentMeta &meta : attachments)
        ids.append(meta.id);
    return ids;
}

TaskContent BlueprintDraft::content() const
{
    TaskContent c;
    const QString t = title.trimmed();
    // A blank title leaves the optional unset instead of storing an empty string.
    if (!t.isEmpty())
        c.title = t;
    c.text = text.trimmed();
    c.attachments = attachmentIds();
    return c;
}

QString blueprintDraftLabel(const BlueprintDraft &draft, int position)
{
    const QString label = draft.content().summary().trimmed();
    if (label.isEmpty())
        return QStringLiteral("第 %1 条").arg(position);
    // Counts UTF-16 units: 12 are shown whole, while 13 become the first 12 plus the ellipsis.
    if (label.size() > 12)
        return label.left(12) + QStringLiteral("…");
    return label;
}

QString BlueprintScheduling::fingerprint() const
{
    boost::json::array list{recurring, text(jsonText(rule.toJson())), enabled, textArray(sorted(assigneeIds)),
                            text(taskPriorityWire(priority))};
    return jsonText(list);
}

BlueprintEditorForm::BlueprintEditorForm()
{
    m_actions.append(blankDraft(ItemKind::action));
    // The final text is prefilled, but the action starts blank, so a new form does not pass
    // build() until an action gets text.
    m_final = blankDraft(ItemKind::finalConfirmation, kDefaultFinalText);
}

BlueprintEditorForm BlueprintEditorForm::fromBlueprint(const BlueprintView &blueprint)
{
    BlueprintEditorForm form;
    // The constructor has already added a blank action, which would otherwise sit ahead of the
    // loaded ones.
    form.m_actions.clear();
    form.title = blueprint.title;
    form.description = blueprint.description;
    std::optional<BlueprintDraft> finalCandidate;
    for (const BlueprintItem &item : blueprint.items) {
        BlueprintDraft d;
        d.kind = item.kind;
        d.key = item.key.isEmpty() ? newBlueprintItemKey() : item.key;
        d.title = item.content.title.value_or(QString());
        d.text = item.content.text;
        d.attachments = blueprint.attachmentsFor(item.content.attachments);
        d.dependsOn = IdSet(item.dependsOn);
        switch (item.kind) {
        case ItemKind::precondition:
            form.m_preconditions.append(d);
            break;
        case ItemKind::action:
            form.m_actions.append(d);
            break;
        case ItemKind::finalConfirmation:
            // The last final item of the blueprint is the one edited.
            finalCandidate = d;
            break;
        }
    }
    if (form.m_actions.isEmpty())
        form.m_actions.append(blankDraft(ItemKind::action));
    // Without a final item in the blueprint, the constructor's prefilled one stays.
    if (finalCandidate)
        form.m_final = *finalCandidate;
    // The flow mode is derived from the dependencies, so this has to wait until both groups are
    // complete.
    for (ItemKind kind : {ItemKind::precondition, ItemKind::action}) {
        const ItemFlowMode mode = inferFlowMode(draft_group::keys(form.group(kind)), form.groupDependencies(kind));
        (kind == ItemKind::precondition ? form.m_preconditionFlow : form.m_actionFlow) = mode;
    }
    return form;
}

const BlueprintDraft &BlueprintEditorForm::addDraft(ItemKind kind)
{
    // Any kind other than precondition is added as an action, so a second final confirmation
    // cannot arise here.
    const ItemKind k = kind == ItemKind::precondition ? ItemKind::precondition : ItemKind::action;
    QList<BlueprintDraft> &list = group(k);
    list.append(blankDraft(k));
    reapplyFlow(k);
    // The reference points into the group's list and may dangle once that list changes again.
    return list.last();
}

// Uses the raw, untrimmed texts, so even an added space makes the state differ. Draft order and
// attachment order count as well, while assignees and dependencies are sorted first and compare as
// sets.
QString BlueprintEditorForm::draftState(const BlueprintScheduling &scheduling) const
{
    boost::json::array list{
        text(title),
        text(description),
        boost::json::array{text(itemFlowModeName(m_preconditionFlow)), text(itemFlowModeName(m_actionFlow))},
        scheduling.recurring,
        text(jsonText(scheduling.rule.toJson())),
        scheduling.enabled,
        textArray(sorted(scheduling.assigneeIds)),
        text(taskPriorityWire(scheduling.priority)),
    };
    const auto add = [&list](const BlueprintDraft &d) {
        list.emplace_back(boost::json::array{text(itemKindWire(d.kind)), text(d.key), text(d.title), text(d.text),
                                             textArray(d.attachmentIds()), textArray(sorted(d.dependsOn.toList()))});
    };
    for (const BlueprintDraft &d : m_preconditions)
        add(d);
    for (const BlueprintDraft &d : m_actions)
        add(d);
    add(m_final);
    return jsonText(list);
}

// Checks run in a fixed order and the first failure returns: title, action text, final text, then
// uploads. Only the title problem goes to titleError; the others go to error. On failure, items
// stays empty.
BlueprintEditorForm::Built BlueprintEditorForm::build() const
{
    Built built;
    built.title = title.trimmed();
    if (built.title.isEmpty()) {
        built.titleError = QStringLiteral("蓝图标题不能为空。");
        return built;
    }
    const auto hasText = [](const BlueprintDraft &d) { return !d.text.trimmed().isEmpty(); };
    if (std::none_of(m_actions.begin(), m_actions.end(), hasText)) {
        built.error = QStringLiteral("至少需要一个有内容的执行条目。");
        return built;
    }
    if (!hasText(m_final)) {
        built.error = QStringLiteral("最终确认内容不能为空。");
        return built;
    }
    // Uploads are checked on every draft, including those without text that would be left out
    // below.
    const auto busy = [](const BlueprintDraft &d) { return d.attachmentsBusy; };
    if (std::any_of(m_preconditions.begin(), m_preconditions.end(), busy) ||
        std::any_of(m_actions.begin(), m_actions.end(), busy) || m_final.attachmentsBusy) {
        built.error = QStringLiteral("请等待附件上传完成，或重试、移除失败的附件。");
        return built;
    }
    built.description = description.trimmed();
    for (ItemKind kind : {ItemKind::precondition, ItemKind::action}) {
        // The kept keys are collected in a first pass because the edges depend on the whole list.
        // With sequential drafts A, B and C where B has no text, kept is A, C, so C follows A
        // rather than the dropped B. A draft with only a title or attachments is dropped too.
        QStringList kept;
        for (const BlueprintDraft &d : group(kind)) {
            if (hasText(d))
                kept.append(d.key);
        }
        // Sequential chains the kept drafts, custom keeps choices among them.
        const DependencyMap edges = edgesForFlow(flow(kind), kept, groupDependencies(kind));
        for (const BlueprintDraft &d : group(kind)) {
            if (!hasText(d))
                continue;
            BlueprintItemDraft item;
            item.kind = kind;
            item.content = d.content();
            item.key = d.key;
            item.dependsOn = edges.of(d.key).toList();
            built.items.append(item);
        }
    }
    // The final confirmation always comes last and is given no dependencies of its own.
    BlueprintItemDraft last;
    last.kind = ItemKind::finalConfirmation;
    last.content = m_final.content();
    last.key = m_final.key;
    built.items.append(last);
    return built;
}

QString blueprintScheduleName(const QString &title)
{
    // Limits the name to 60 UTF-16 units; a title of 61 loses its last one, with no ellipsis
    // added.
    return title.size() > 60 ? title.left(60) : title;
}

} // namespace orvane::blueprints
