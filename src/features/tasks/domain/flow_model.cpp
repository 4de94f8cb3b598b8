/*
 * Models which items of a task must wait for which others. IdSet and DependencyMap hold the edges
 * in insertion order with a hash beside them for lookup. inferFlowMode reads a mode out of the
 * edges, and edgesForFlow goes the other way and writes the edges for a mode. flowSteps numbers
 * the items by depth, dependentsOf follows the edges backwards, and stepTagSentence words an
 * item's place for display.
 */
#include "features/tasks/domain/flow_model.h"

#include <algorithm>
#include <vector>

namespace orvane {

QString itemFlowModeLabel(ItemFlowMode mode)
{
    switch (mode) {
    case ItemFlowMode::parallel:
        return QStringLiteral("同时进行");
    case ItemFlowMode::sequential:
        return QStringLiteral("依次进行");
    case ItemFlowMode::custom:
        return QStringLiteral("自定义先后");
    }
    return {};
}

QString itemFlowModeName(ItemFlowMode mode)
{
    switch (mode) {
    case ItemFlowMode::parallel:
        return QStringLiteral("parallel");
    case ItemFlowMode::sequential:
        return QStringLiteral("sequential");
    case ItemFlowMode::custom:
        return QStringLiteral("custom");
    }
    return {};
}

std::optional<ItemFlowMode> itemFlowModeFromName(const QString &name)
{
    // Inverts itemFlowModeName by trying each mode, so a new mode must be added to this list too,
    // or its name reads back as none.
    for (ItemFlowMode m : {ItemFlowMode::parallel, ItemFlowMode::sequential, ItemFlowMode::custom}) {
        if (itemFlowModeName(m) == name)
            return m;
    }
    return std::nullopt;
}

IdSet::IdSet(std::initializer_list<QString> ids)
{
    for (const QString &id : ids)
        insert(id);
}

IdSet::IdSet(const QStringList &ids)
{
    for (const QString &id : ids)
        insert(id);
}

// m_order keeps the ids in insertion order and m_index maps each to its position there, so both
// must change together. A duplicate returns false and keeps its old place.
bool IdSet::insert(const QString &id)
{
    if (m_index.contains(id))
        return false;
    m_index.insert(id, static_cast<int>(m_order.size()));
    m_order.append(id);
    return true;
}

bool IdSet::remove(const QString &id)
{
    if (!m_index.contains(id))
        return false;
    m_order.removeOne(id);
    // Ids behind the removed one move up, so all positions are rebuilt: removing a from a, b, c
    // leaves b at 0 and c at 1.
    m_index.clear();
    for (int i = 0; i < m_order.size(); ++i)
        m_index.insert(m_order[i], i);
    return true;
}

DependencyMap::DependencyMap(std::initializer_list<std::pair<QString, IdSet>> entries)
{
    for (const auto &[id, deps] : entries)
        set(id, deps);
}

void DependencyMap::set(const QString &id, IdSet deps)
{
    // Replacing the set of a known id keeps its place in m_ids, whose order counts in operator==.
    if (!m_index.contains(id))
        m_ids.append(id);
    m_index.insert(id, std::move(deps));
}

const IdSet &DependencyMap::of(const QString &id) const
{
    // An id without an entry reads as having no dependencies; the static gives the returned
    // reference something lasting to point at. A reference to a stored set should not be held
    // across a later set().
    static const IdSet empty;
    const auto it = m_index.constFind(id);
    return it == m_index.constEnd() ? empty : *it;
}

bool DependencyMap::operator==(const DependencyMap &other) const
{
    if (m_ids != other.m_ids)
        return false;
    return std::all_of(m_ids.begin(), m_ids.end(), [&](const QString &id) { return of(id) == other.of(id); });
}

// An empty list counts as parallel, since no id has a dependency. Sequential needs a free first
// item and each later one depending on just its predecessor: with a, b, c, the edges b on a and c
// on b are sequential, but c on a makes it custom.
ItemFlowMode inferFlowMode(const QStringList &ids, const DependencyMap &deps)
{
    const bool allEmpty = std::all_of(ids.begin(), ids.end(), [&](const QString &id) { return deps.of(id).isEmpty(); });
    if (allEmpty)
        return ItemFlowMode::parallel;
    if (ids.size() <= 1 || !deps.of(ids.first()).isEmpty())
        return ItemFlowMode::custom;
    for (int i = 1; i < ids.size(); ++i) {
        const IdSet &set = deps.of(ids[i]);
        if (set.size() != 1 || set.toList().first() != ids[i - 1])
            return ItemFlowMode::custom;
    }
    return ItemFlowMode::sequential;
}

DependencyMap edgesForFlow(ItemFlowMode mode, const QStringList &ids, const DependencyMap &deps)
{
    DependencyMap result;
    QHash<QString, bool> listed;
    for (const QString &id : ids)
        listed.insert(id, true);
    for (int i = 0; i < ids.size(); ++i) {
        IdSet set;
        switch (mode) {
        case ItemFlowMode::parallel:
            break;
        case ItemFlowMode::sequential:
            if (i > 0)
                set.insert(ids[i - 1]);
            break;
        case ItemFlowMode::custom:
            for (const QString &d : deps.of(ids[i])) {
                // Only the custom mode reads the old edges, and it drops those to ids outside the
                // list, such as an item that was removed.
                if (listed.contains(d))
                    set.insert(d);
            }
            break;
        }
        // Every id gets an entry, even with an empty set, so the result's ids follow the list.
        result.set(ids[i], std::move(set));
    }
    return result;
}

// An item's step is 1 without listed dependencies, otherwise one more than the highest step among
// them: if b and c need a, and d needs both, the steps are 1, 2, 2, 3. The walk is depth first on
// an explicit stack, so long chains do not deepen the call stack.
QHash<QString, int> flowSteps(const QStringList &ids, const DependencyMap &deps)
{
    QHash<QString, int> memo;
    QHash<QString, bool> listed;
    for (const QString &id : ids)
        listed.insert(id, true);
    QHash<QString, bool> onPath;
    struct Frame {
        QString id;
        // Points into the caller's map or at the shared empty set, so deps must not change during
        // the walk.
        const IdSet *deps;
        int next;
        int best;
    };
    std::vector<Frame> stack;
    for (const QString &root : ids) {
        if (memo.contains(root))
            continue;
        onPath.insert(root, true);
        stack.push_back({root, &deps.of(root), 0, 1});
        while (!stack.empty()) {
            const size_t top = stack.size() - 1;
            if (stack[top].next < stack[top].deps->size()) {
                const QString d = stack[top].deps->toList()[stack[top].next++];
                if (!listed.contains(d))
                    continue;
                // A finished dependency is used from memo; one still on the path closes a cycle
                // and is not entered again, which keeps the loop finite. If a and b need each
                // other and a is listed first, b gets 2 and a gets 3.
                if (const auto it = memo.constFind(d); it != memo.constEnd()) {
                    stack[top].best = std::max(stack[top].best, *it + 1);
                } else if (onPath.contains(d)) {
                    stack[top].best = std::max(stack[top].best, 2); // a cycle counts as step 1
                } else {
                    onPath.insert(d, true);
                    stack.push_back({d, &deps.of(d), 0, 1});
                }
                continue;
            }
            // Copied before the pop destroys the frame; its result then raises the parent's best.
            const Frame done = stack.back();
            stack.pop_back();
            onPath.remove(done.id);
            memo.insert(done.id, done.best);
            if (!stack.empty())
                stack.back().best = std::max(stack.back().best, done.best + 1);
        }
    }
    return memo;
}

// Collects direct and indirect dependents by reversing the edges and walking from id. If b needs a
// and c needs b, asking for a gives b and c. The id itself appears only when it lies on a cycle.
IdSet dependentsOf(const QString &id, const DependencyMap &deps)
{
    QHash<QString, IdSet> reverse;
    for (const QString &item : deps.ids()) {
        for (const QString &d : deps.of(item))
            reverse[d].insert(item);
    }
    IdSet result;
    std::vector<QString> stack{id};
    while (!stack.empty()) {
        const QString current = stack.back();
        stack.pop_back();
        const auto it = reverse.constFind(current);
        if (it == reverse.constEnd())
            continue;
        for (const QString &dependent : *it) {
            // Only a newly found id is pushed, so shared dependents are expanded once and cycles
            // end.
            if (result.insert(dependent))
                stack.push_back(dependent);
        }
    }
    return result;
}

QString stepTagSentence(const QStringList &after, int sameStepCount)
{
    QString text;
    if (after.isEmpty()) {
        text = QStringLiteral("起始");
    } else {
        text = QStringLiteral("在");
        for (const QString &label : after)
            text += QStringLiteral("「") + label + QStringLiteral("」");
        text += QStringLiteral("之后");
    }
    // sameStepCount includes the item itself, hence the minus one: a count of 3 speaks of 2
    // others, and 1 adds nothing.
    if (sameStepCount >= 2)
        text += QStringLiteral("，与另外 %1 条同时进行").arg(sameStepCount - 1);
    return text;
}

} // namespace orvane
