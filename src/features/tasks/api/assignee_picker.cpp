/*
 * Holds the working selection behind two sheets, one for people and one for dependencies. In both,
 * begin loads the candidates and the current choice, toggles edit a private set of ids, and a
 * final signal hands that set to the owner. Changes to the set end in publish, which rebuilds the
 * rows and then compares the derived values with those last announced, so property signals go out
 * just for real differences. The free functions hold the filter and select-all rules that the
 * people sheet applies.
 */
#include "features/tasks/api/assignee_picker.h"

#include <utility>

namespace orvane {

QList<OrvaneMember> visibleMembers(const QList<OrvaneMember> &members, const QString &query)
{
    const QString q = query.trimmed().toLower();
    if (q.isEmpty())
        return members;
    QList<OrvaneMember> out;
    for (const OrvaneMember &m : members) {
        if (m.displayName.toLower().contains(q) || orvaneRoleLabel(m.role).toLower().contains(q))
            out.append(m);
    }
    return out;
}

bool everyMemberSelected(const QList<OrvaneMember> &members, const IdSet &selected)
{
    // all_of is true for an empty list, so without the first test a picker with no members would
    // offer "清空" instead of "全选".
    return !members.isEmpty() && std::all_of(members.begin(), members.end(),
                                             [&](const OrvaneMember &m) { return selected.contains(m.userId); });
}

IdSet selectAllOrClear(const QList<OrvaneMember> &members, const IdSet &selected)
{
    if (everyMemberSelected(members, selected))
        return {};
    IdSet next = selected;
    for (const OrvaneMember &m : members)
        next.insert(m.userId);
    return next;
}

// m_face must be initialised last, since face() reads the members, the selection and the row
// count. The declaration order in the class ensures this.
AssigneePickerState::AssigneePickerState(QObject *parent)
    : QObject(parent),
      m_rows([](const Row &r) { return r.member.userId; },
             {{"userId", [](const Row &r) { return QVariant(r.member.userId); }},
              {"displayName", [](const Row &r) { return QVariant(r.member.displayName); }},
              {"roleLabel", [](const Row &r) { return QVariant(orvaneRoleLabel(r.member.role)); }},
              {"avatarPreset", [](const Row &r) { return QVariant(r.member.avatarPreset.value_or(QString())); }},
              {"selected", [](const Row &r) { return QVariant(r.selected); }}},
             this),
      m_face(face())
{}

void AssigneePickerState::begin(QList<OrvaneMember> members, const QStringList &selected)
{
    m_members = std::move(members);
    // Ids that match no member stay in the set: they count in the labels and are passed on by
    // confirm.
    m_selected = IdSet(selected);
    m_query.clear();
    publish();
}

void AssigneePickerState::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    // Handlers of this signal still see the previous rows, because publish replaces them
    // afterwards.
    emit queryChanged();
    publish();
}

QString AssigneePickerState::subtitle() const
{
    return m_selected.isEmpty() ? QStringLiteral("可多选，也可以暂不指派")
                                : QStringLiteral("已选 %1 人").arg(m_selected.size());
}

QString AssigneePickerState::toggleAllLabel() const
{
    return everyMemberSelected(m_members, m_selected) ? QStringLiteral("清空") : QStringLiteral("全选");
}

QString AssigneePickerState::confirmLabel() const
{
    return m_selected.isEmpty() ? QStringLiteral("暂不指派") : QStringLiteral("指派给 %1 人").arg(m_selected.size());
}

void AssigneePickerState::toggle(const QString &userId)
{
    // remove reports whether the id was there, so a failed removal means it has to be added.
    if (!m_selected.remove(userId))
        m_selected.insert(userId);
    publish();
}

void AssigneePickerState::toggleAll()
{
    m_selected = selectAllOrClear(m_members, m_selected);
    publish();
}

void AssigneePickerState::confirm()
{
    emit accepted(m_selected.toList());
}

void AssigneePickerState::publish()
{
    std::vector<Row> rows;
    for (const OrvaneMember &m : visibleMembers(m_members, m_query))
        rows.push_back({m, m_selected.contains(m.userId)});
    m_rows.apply(std::move(rows));
    // face() takes its empty flag from m_rows, so the new rows must already be applied. Empty here
    // means that the filter matched nobody, even if members exist.
    const Face before = std::exchange(m_face, face());
    if (m_face.empty != before.empty)
        emit emptyChanged();
    // The label can change while the count stays put: two people selected out of two gives "清空",
    // but a new begin with the same two out of three gives "全选".
    if (m_face.selectedCount != before.selectedCount || m_face.toggleAllLabel != before.toggleAllLabel)
        emit selectionChanged();
}

DependencySheetState::DependencySheetState(QObject *parent)
    : QObject(parent), m_rows([](const Row &r) { return r.candidate.id; },
                              {{"candidateId", [](const Row &r) { return QVariant(r.candidate.id); }},
                               {"label", [](const Row &r) { return QVariant(r.candidate.label); }},
                               {"blocked", [](const Row &r) { return QVariant(r.blocked); }},
                               {"selected", [](const Row &r) { return QVariant(r.selected); }}},
                              this)
{}

// The selection is taken as given. An id that is both blocked and selected stays selected and
// counted, because toggle refuses it.
void DependencySheetState::begin(QString itemId, QList<DependencyCandidate> candidates, IdSet blocked, IdSet selected)
{
    m_itemId = std::move(itemId);
    m_candidates = std::move(candidates);
    m_blocked = std::move(blocked);
    m_selected = std::move(selected);
    publish();
}

QString DependencySheetState::applyLabel() const
{
    return m_selected.isEmpty() ? QStringLiteral("设为并行") : QStringLiteral("需先完成 %1 项").arg(m_selected.size());
}

void DependencySheetState::toggle(const QString &id)
{
    const bool known =
        std::any_of(m_candidates.begin(), m_candidates.end(), [&](const DependencyCandidate &c) { return c.id == id; });
    // An unknown id would otherwise enter the set and raise the count in the label with no row to
    // show for it.
    if (!known || m_blocked.contains(id))
        return;
    if (!m_selected.remove(id))
        m_selected.insert(id);
    publish();
}

void DependencySheetState::apply()
{
    emit applied(m_itemId, m_selected.toList());
}

void DependencySheetState::publish()
{
    std::vector<Row> rows;
    for (const DependencyCandidate &c : m_candidates)
        rows.push_back({c, m_blocked.contains(c.id), m_selected.contains(c.id)});
    m_rows.apply(std::move(rows));
    // The stored values start as an empty sheet would announce them, so a first begin with three
    // candidates and no selection emits emptyChanged alone. The label contains the count, so
    // comparing the text also catches a changed count.
    const bool wasEmpty = std::exchange(m_announcedEmpty, empty());
    const QString wasLabel = std::exchange(m_announcedApply, applyLabel());
    if (m_announcedEmpty != wasEmpty)
        emit emptyChanged();
    if (m_announcedApply != wasLabel)
        emit selectionChanged();
}

} // namespace orvane
