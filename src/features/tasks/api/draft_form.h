#pragma once

// The create-task form as plain data: the header fields, the item drafts of
// the three kinds with a flow mode per group, the fingerprint the
// unsaved-changes guard compares, and the items a submission sends.

#include "features/tasks/api/flow_model.h"
#include "features/tasks/api/task_requests.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <utility>

namespace orvane {

// "draft-" + microseconds since the epoch + "-" + a process-wide counter.
QString newDraftKey();

struct ItemDraft {
    ItemKind kind = ItemKind::action;
    QString key;
    QString title;
    QString content;
    QStringList attachmentIds;
    IdSet dependsOn;
    bool uploading = false;

    // The trimmed title, or none when it is blank.
    std::optional<QString> titleOrNull() const;
};

// What the form keeps of a blueprint it publishes from.
struct DraftBlueprint {
    struct Item {
        ItemKind kind = ItemKind::action;
        std::optional<QString> title;
        QString text;
    };
    QString id;
    QString title;
    QString description;
    qint64 currentVersion = 0;
    QList<Item> items;
};

// The label of a draft in step tags and the dependency sheet: its trimmed
// content cut to 12 characters plus "…", or "第 n 条" (position from 1) when empty.
QString draftLabel(const ItemDraft &draft, int position);

struct DraftStepTag {
    bool shown = false;    // two or more drafts and a mode other than parallel
    bool editable = false; // custom mode
    int step = 1;
    std::optional<QStringList> after; // custom mode only
    int sameStepCount = 1;
    QString sentence() const { return after ? stepTagSentence(*after, sameStepCount) : QString(); }
};

// What the task form and the blueprint form share about one group of drafts
// (preconditions or actions). A draft type has `key` and `dependsOn`.
namespace draft_group {

// The group a page's QML names by number: 0 the preconditions, 1 the actions
// (the final confirmation is no group of its own).
inline std::optional<ItemKind> kindOfGroup(int group)
{
    if (group == 0)
        return ItemKind::precondition;
    if (group == 1)
        return ItemKind::action;
    return std::nullopt;
}

template <typename Draft> QStringList keys(const QList<Draft> &drafts)
{
    QStringList out;
    for (const Draft &d : drafts)
        out.append(d.key);
    return out;
}

template <typename Draft> DependencyMap dependencies(const QList<Draft> &drafts)
{
    DependencyMap deps;
    for (const Draft &d : drafts)
        deps.set(d.key, d.dependsOn);
    return deps;
}

// A non-custom mode rewrites every set of the group; custom keeps them.
template <typename Draft> void reapplyFlow(QList<Draft> &drafts, ItemFlowMode mode)
{
    if (mode == ItemFlowMode::custom)
        return;
    const DependencyMap edges = edgesForFlow(mode, keys(drafts));
    for (Draft &d : drafts)
        d.dependsOn = edges.of(d.key);
}

// `label(draft, position)` names a draft in "after".
template <typename Draft, typename Label>
DraftStepTag stepTag(const QList<Draft> &drafts, ItemFlowMode mode, const Draft &d, Label label)
{
    DraftStepTag tag;
    tag.shown = drafts.size() >= 2 && mode != ItemFlowMode::parallel;
    tag.editable = mode == ItemFlowMode::custom;
    const QStringList ks = keys(drafts);
    const QHash<QString, int> steps = flowSteps(ks, dependencies(drafts));
    tag.step = steps.value(d.key, 1);
    tag.sameStepCount = static_cast<int>(
        std::count_if(ks.begin(), ks.end(), [&](const QString &k) { return steps.value(k, 1) == tag.step; }));
    if (tag.editable) {
        QStringList after;
        for (int i = 0; i < drafts.size(); ++i) {
            if (d.dependsOn.contains(drafts[i].key))
                after.append(label(drafts[i], i + 1));
        }
        tag.after = after;
    }
    return tag;
}

template <typename Draft, typename Label>
QList<DependencyCandidate> candidates(const QList<Draft> &drafts, const QString &key, Label label)
{
    QList<DependencyCandidate> out;
    for (int i = 0; i < drafts.size(); ++i) {
        if (drafts[i].key != key)
            out.append({drafts[i].key, label(drafts[i], i + 1)});
    }
    return out;
}

// The chosen drafts of the group other than `key` and outside `blocked`.
template <typename Draft>
IdSet keptDependencies(const QList<Draft> &drafts, const QString &key, const IdSet &chosen, const IdSet &blocked)
{
    QHash<QString, bool> sameGroup;
    for (const Draft &other : drafts)
        sameGroup.insert(other.key, true);
    IdSet kept;
    for (const QString &id : chosen) {
        if (id != key && sameGroup.contains(id) && !blocked.contains(id))
            kept.insert(id);
    }
    return kept;
}

// Takes `key` out of both groups' dependencies, then drops it from `group`.
template <typename Draft>
void remove(QList<Draft> &preconditions, QList<Draft> &actions, QList<Draft> &group, const QString &key)
{
    for (QList<Draft> *list : {&preconditions, &actions}) {
        for (Draft &d : *list)
            d.dependsOn.remove(key);
    }
    group.erase(std::remove_if(group.begin(), group.end(), [&](const Draft &d) { return d.key == key; }), group.end());
}

} // namespace draft_group

// The drafts of a form: the preconditions and the actions, each a group with
// a flow mode, and the final confirmation. `Label(draft, position)` names a
// draft in step tags and the dependency sheet. The task form and the
// blueprint form are each one of these with their own fields and checks.
template <typename Draft, QString (*Label)(const Draft &, int)> class DraftGroups {
public:
    using DraftType = Draft;
    enum class RemoveResult { removed, refusedLastAction, notFound };

    QList<Draft> &group(ItemKind kind) { return kind == ItemKind::precondition ? m_preconditions : m_actions; }
    const QList<Draft> &group(ItemKind kind) const
    {
        return kind == ItemKind::precondition ? m_preconditions : m_actions;
    }
    Draft &finalDraft() { return m_final; }
    const Draft &finalDraft() const { return m_final; }
    // Any draft, the final one included; null when unknown.
    Draft *draft(const QString &key) { return const_cast<Draft *>(std::as_const(*this).draft(key)); }
    const Draft *draft(const QString &key) const
    {
        ItemKind kind{};
        if (const Draft *d = findInGroup(key, &kind))
            return d;
        return m_final.key == key ? &m_final : nullptr;
    }

    ItemFlowMode flow(ItemKind kind) const
    {
        return kind == ItemKind::precondition ? m_preconditionFlow : m_actionFlow;
    }
    void setFlow(ItemKind kind, ItemFlowMode mode)
    {
        if (kind == ItemKind::finalConfirmation)
            return;
        (kind == ItemKind::precondition ? m_preconditionFlow : m_actionFlow) = mode;
        reapplyFlow(kind);
    }
    // A non-custom mode rewrites every set of the group; custom keeps them
    // (switching to custom starts from the dependencies the drafts have).
    void reapplyFlow(ItemKind kind)
    {
        if (kind == ItemKind::finalConfirmation)
            return;
        draft_group::reapplyFlow(group(kind), flow(kind));
    }

    // The last action stays; the final draft is no group's.
    RemoveResult removeDraft(const QString &key)
    {
        ItemKind kind{};
        if (!findInGroup(key, &kind))
            return RemoveResult::notFound;
        if (kind == ItemKind::action && m_actions.size() < 2)
            return RemoveResult::refusedLastAction;
        draft_group::remove(m_preconditions, m_actions, group(kind), key);
        reapplyFlow(kind);
        return RemoveResult::removed;
    }

    DraftStepTag stepTag(const QString &key) const
    {
        ItemKind kind{};
        const Draft *d = findInGroup(key, &kind);
        return d ? draft_group::stepTag(group(kind), flow(kind), *d, Label) : DraftStepTag{};
    }
    QList<DependencyCandidate> dependencyCandidates(const QString &key) const
    {
        ItemKind kind{};
        return findInGroup(key, &kind) ? draft_group::candidates(group(kind), key, Label)
                                       : QList<DependencyCandidate>{};
    }
    IdSet blockedDependencies(const QString &key) const
    {
        ItemKind kind{};
        return findInGroup(key, &kind) ? dependentsOf(key, groupDependencies(kind)) : IdSet{};
    }
    // Keeps only the other drafts of the same group that do not already wait
    // for this one (so no cycle can form); false for an unknown or final draft.
    bool setDependencies(const QString &key, const IdSet &chosen)
    {
        ItemKind kind{};
        if (!findInGroup(key, &kind))
            return false;
        draft(key)->dependsOn = draft_group::keptDependencies(group(kind), key, chosen, blockedDependencies(key));
        return true;
    }

protected:
    DependencyMap groupDependencies(ItemKind kind) const { return draft_group::dependencies(group(kind)); }
    // A draft of the two groups (not the final one), and the group's kind.
    const Draft *findInGroup(const QString &key, ItemKind *kind) const
    {
        for (ItemKind k : {ItemKind::precondition, ItemKind::action}) {
            for (const Draft &d : group(k)) {
                if (d.key == key) {
                    *kind = k;
                    return &d;
                }
            }
        }
        return nullptr;
    }

    QList<Draft> m_preconditions;
    QList<Draft> m_actions;
    Draft m_final;
    ItemFlowMode m_preconditionFlow = ItemFlowMode::parallel;
    ItemFlowMode m_actionFlow = ItemFlowMode::parallel;
};

class TaskDraftForm : public DraftGroups<ItemDraft, &draftLabel> {
public:
    TaskDraftForm();

    QString title;
    QString description;
    QStringList assigneeIds; // selection order, no repeats
    TaskPriority priority = TaskPriority::normal;
    bool allowOthersEdit = false;
    bool privateTask = false;
    std::optional<DraftBlueprint> blueprint;
    // Schedule mode is not offered here: these stay at their first values but
    // keep their places in the fingerprint.
    bool recurring = false;
    bool scheduleEnabled = true;

    const ItemDraft &addDraft(ItemKind kind, std::optional<QString> key = std::nullopt);

    void setAssignees(const QStringList &ids);

    QString fingerprint() const;

    // Adopts a blueprint: title and description become the blueprint's;
    // assignees, urgency and the switches stay as they are.
    void applyBlueprint(DraftBlueprint chosen);

    struct Built {
        std::optional<QString> error; // the refusal to report, when any
        QList<TaskItemDraft> items;
    };
    // The checks after the title, in their order, and the items to send
    // (none when publishing from a blueprint).
    Built buildItems() const;
};

} // namespace orvane
