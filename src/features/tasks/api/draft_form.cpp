/*
 * Keeps the task form's starting state and turns its drafts into two results: a JSON string that
 * stands for the form's state, and the list of items to send. Both read the live members, so
 * neither needs a refresh after an edit. While the form is edited, the edges sit in each draft's
 * dependsOn; buildItems works them out again because blank drafts are not sent. Text reaches JSON
 * as UTF-8 through the two draft_json helpers.
 */
#include "features/tasks/api/draft_form.h"

#include "features/tasks/api/draft_json.h"

#include "core/json/json_write.h"

#include <QDateTime>
#include <algorithm>
#include <atomic>
#include <boost/json.hpp>

namespace orvane {

boost::json::string draft_json::text(const QString &s)
{
    const QByteArray utf8 = s.toUtf8();
    return boost::json::string(utf8.constData(), static_cast<size_t>(utf8.size()));
}

boost::json::array draft_json::textArray(const QStringList &list)
{
    boost::json::array out;
    for (const QString &s : list)
        out.emplace_back(text(s));
    return out;
}

namespace {

using draft_json::text;
using draft_json::textArray;

std::atomic<qint64> draftCounter{0};

// The draft's key and upload flag stay out, so an upload starting changes nothing here. Keys still
// appear through dependsOn, which lists the drafts waited for.
boost::json::array draftJson(const ItemDraft &d)
{
    return boost::json::array{text(d.title), text(d.content), textArray(d.attachmentIds),
                              textArray(d.dependsOn.toList())};
}

} // namespace

QString newDraftKey()
{
    const qint64 micros = QDateTime::currentMSecsSinceEpoch() * 1000;
    // The clock has millisecond resolution, so the time part ends in 000. The atomic counter is
    // what keeps keys made within one millisecond apart.
    return QStringLiteral("draft-%1-%2").arg(micros).arg(++draftCounter);
}

std::optional<QString> ItemDraft::titleOrNull() const
{
    const QString t = title.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

QString draftLabel(const ItemDraft &draft, int position)
{
    const QString t = draft.content.trimmed();
    if (t.isEmpty())
        return QStringLiteral("第 %1 条").arg(position);
    // Exactly 12 pass uncut; 13 become 12 plus the ellipsis.
    if (t.size() > 12)
        return t.left(12) + QStringLiteral("…");
    return t;
}

TaskDraftForm::TaskDraftForm()
{
    // removeDraft refuses to take the last action, so starting with one means the group is never
    // empty.
    addDraft(ItemKind::action);
    m_final.kind = ItemKind::finalConfirmation;
    // draft(key) finds the final draft by this key, as it does any other.
    m_final.key = newDraftKey();
    m_final.content = QStringLiteral("确认任务完成，确认。");
}

const ItemDraft &TaskDraftForm::addDraft(ItemKind kind, std::optional<QString> key)
{
    ItemDraft d;
    // Every kind but precondition becomes an action, the same split group() makes, so no final
    // confirmation can land in a group.
    d.kind = kind == ItemKind::precondition ? ItemKind::precondition : ItemKind::action;
    d.key = key.value_or(newDraftKey());
    QList<ItemDraft> &list = group(d.kind);
    list.append(d);
    // In sequential mode this makes the new draft wait for the one before it. The returned
    // reference points into the list, so a later add or removal can invalidate it.
    reapplyFlow(d.kind);
    return list.last();
}

void TaskDraftForm::setAssignees(const QStringList &ids)
{
    // IdSet drops repeats and keeps the first place: a, b, a becomes a, b.
    assigneeIds = IdSet(ids).toList();
}

QString TaskDraftForm::fingerprint() const
{
    // Sorting a copy makes the same people picked in another order give the same fingerprint,
    // while the form keeps its selection order.
    QStringList sorted = assigneeIds;
    std::sort(sorted.begin(), sorted.end());
    boost::json::array preconditions;
    for (const ItemDraft &d : m_preconditions)
        preconditions.emplace_back(draftJson(d));
    boost::json::array actions;
    for (const ItemDraft &d : m_actions)
        actions.emplace_back(draftJson(d));
    // Values are told apart by position alone, so moving one changes every fingerprint.
    boost::json::array list{
        text(title),
        text(description),
        textArray(sorted),
        priority == TaskPriority::urgent ? "urgent" : "normal",
        allowOthersEdit,
        boost::json::array{text(itemFlowModeName(m_preconditionFlow)), text(itemFlowModeName(m_actionFlow))},
        recurring,
        nullptr, // the recurrence rule: not edited on this form
        scheduleEnabled,
        std::move(preconditions),
        std::move(actions),
        text(m_final.title),
        text(m_final.content),
        textArray(m_final.attachmentIds),
        blueprint ? boost::json::value(text(blueprint->id)) : boost::json::value(nullptr),
    };
    const std::string out = writeJson(list);
    return QString::fromUtf8(out.data(), static_cast<qsizetype>(out.size()));
}

void TaskDraftForm::applyBlueprint(DraftBlueprint chosen)
{
    // Both texts are copied before the move below, which may leave chosen without them.
    title = chosen.title;
    description = chosen.description;
    blueprint = std::move(chosen);
}

TaskDraftForm::Built TaskDraftForm::buildItems() const
{
    Built built;
    const auto anyUploading = [this] {
        for (const QList<ItemDraft> *list : {&m_preconditions, &m_actions}) {
            if (std::any_of(list->begin(), list->end(), [](const ItemDraft &d) { return d.uploading; }))
                return true;
        }
        return m_final.uploading;
    };
    // This comes before the blueprint return, so a running upload holds back a blueprint publish
    // too.
    if (anyUploading()) {
        built.error = QStringLiteral("请等待附件上传完成，或重试、移除失败的附件。");
        return built;
    }
    // Here an empty list with no error is a success, not a refusal.
    if (blueprint)
        return built;
    for (const QList<ItemDraft> *list : {&m_preconditions, &m_actions}) {
        for (const ItemDraft &d : *list) {
            // Blank drafts are skipped further down, so without this check their attachments would
            // be dropped silently.
            if (!d.attachmentIds.isEmpty() && d.content.trimmed().isEmpty()) {
                built.error = QStringLiteral("含附件的条目还需要填写内容。");
                return built;
            }
        }
    }
    if (std::none_of(m_actions.begin(), m_actions.end(),
                     [](const ItemDraft &d) { return !d.content.trimmed().isEmpty(); })) {
        built.error = QStringLiteral("至少需要一个有内容的执行条目。");
        return built;
    }
    if (m_final.content.trimmed().isEmpty()) {
        built.error = QStringLiteral("最终确认条目的内容不能为空。");
        return built;
    }
    for (ItemKind kind : {ItemKind::precondition, ItemKind::action}) {
        QStringList sent;
        for (const ItemDraft &d : group(kind)) {
            if (!d.content.trimmed().isEmpty())
                sent.append(d.key);
        }
        // Edges are built over the sent keys alone. With A, blank B and C in sequence, C waits for
        // B in the form but for A in the result. In custom mode an edge to a blank draft is
        // dropped.
        const DependencyMap edges = edgesForFlow(flow(kind), sent, groupDependencies(kind));
        for (const ItemDraft &d : group(kind)) {
            if (d.content.trimmed().isEmpty())
                continue;
            TaskItemDraft item;
            item.key = d.key;
            item.kind = kind;
            item.content.title = d.titleOrNull();
            item.content.text = d.content.trimmed();
            item.content.attachments = d.attachmentIds;
            item.dependsOn = edges.of(d.key).toList();
            built.items.append(item);
        }
    }
    TaskItemDraft final;
    final.key = m_final.key;
    final.kind = ItemKind::finalConfirmation;
    final.content.title = m_final.titleOrNull();
    final.content.text = m_final.content.trimmed();
    final.content.attachments = m_final.attachmentIds;
    built.items.append(final);
    return built;
}

} // namespace orvane
