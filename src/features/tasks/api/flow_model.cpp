/*
 * Converts between flow modes and dependency edges, and walks those edges to number steps and to
 * find everything that waits for an item. IdSet and DependencyMap pair an ordered list with a hash
 * index, so lookups are quick and results come out in a repeatable order. An id without an entry
 * reads as having no dependencies, which spares the walks a separate check. Both walks use their
 * own stack instead of recursion, so a long chain does not deepen the call stack, and both end
 * even when the edges form a cycle.
 */
#include "features/tasks/api/flow_model.h"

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

// Compares against itemFlowModeName, so the two directions agree. The match is exact and
// case-sensitive, and a new mode has to be added to this list to be found.
std::optional<ItemFlowMode> itemFlowModeFromName(const QString &name)
{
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

bool IdSet::insert(const QString &id)
{
    if (m_index.contains(id))
        return false;
    // The size before the append is the new id's 0-based place.
    m_index.insert(id, static_cast<int>(m_order.size()));
    m_order.append(id);
    return true;
}

bool IdSet::remove(const QString &id)
{
    if (!m_index.contains(id))
        return false;
    m_order.removeOne(id);
    // Removal shifts every later id, so the index is rebuilt: taking a from a, b, c leaves b at 0
    // and c at 1.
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
    // Setting an id again replaces its dependencies but keeps its first place in the order.
    if (!m_index.contains(id))
        m_ids.append(id);
    m_index.insert(id, std::move(deps));
}

const IdSet &DependencyMap::of(const QString &id) const
{
    // One shared empty set lets the function return a reference for unknown ids too. A reference
    // to a stored set lasts only until the map changes.
    static const IdSet empty;
    const auto it = m_index.constFind(id);
    return it == m_index.constEnd() ? empty : *it;
}

bool DependencyMap::operator==(const DependencyMap &other) const
{
    // Order counts: the same entries added in another order compare unequal.
    if (m_ids != other.m_ids)
        return false;
    return std::all_of(m_ids.begin(), m_ids.end(), [&](const QString &id) { return of(id) == other.of(id); });
}

ItemFlowMode inferFlowMode(const QStringList &ids, const DependencyMap &deps)
{
    const bool allEmpty = std::all_of(ids.begin(), ids.end(), [&](const QString &id) { return deps.of(id).isEmpty(); });
    // An empty list or a single free item ends here, so a sequence of one reads back as parallel.
    if (allEmpty)
        return ItemFlowMode::parallel;
    if (ids.size() <= 1 || !deps.of(ids.first()).isEmpty())
        return ItemFlowMode::custom;
    for (int i = 1; i < ids.size(); ++i) {
        const IdSet &set = deps.of(ids[i]);
        // The size is tested first, so first() never runs on an empty set. a, b{a}, c{b} is
        // sequential; c{a, b} makes it custom.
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
                // Dependencies outside ids are dropped, so no edge points at an item the caller
                // left out.
                if (listed.contains(d))
                    set.insert(d);
            }
            break;
        }
        // Items with no edges get an entry as well, so the result's ids follow the order of the
        // input.
        result.set(ids[i], std::move(set));
    }
    return result;
}

// An item's step is one more than the highest step among its listed dependencies, or 1 without
// any: a, b{a}, c{a, b} gives 1, 2, 3.
QHash<QString, int> flowSteps(const QStringList &ids, const DependencyMap &deps)
{
    // Listed items are numbered once (the first of repeated ids), so the walk
    // below looks up each dependency a single time and keeps its steps and
    // its path in flat arrays.
    QHash<QString, int> position;
    position.reserve(ids.size());
    // These point into ids, which must stay unchanged during the call.
    std::vector<const QString *> listed;
    listed.reserve(std::size_t(ids.size()));
    for (const QString &id : ids) {
        if (!position.contains(id)) {
            position.insert(id, int(listed.size()));
            listed.push_back(&id);
        }
    }
    const std::size_t count = listed.size();
    std::vector<int> step(count, 0); // 0: not worked out yet
    std::vector<char> onPath(count, 0);
    // One item on the current path: next is the dependency to look at next, and best the highest
    // step found for the item so far.
    struct Frame {
        int item;
        const IdSet *deps;
        int next;
        int best;
    };
    std::vector<Frame> stack;
    for (std::size_t root = 0; root < count; ++root) {
        if (step[root] != 0)
            continue;
        onPath[root] = 1;
        stack.push_back({int(root), &deps.of(*listed[root]), 0, 1});
        while (!stack.empty()) {
            Frame &top = stack.back();
            if (top.next < top.deps->size()) {
                // next moves on before a child is pushed, so the parent resumes at its following
                // dependency.
                const auto it = position.constFind(top.deps->toList()[top.next++]);
                if (it == position.constEnd())
                    continue; // not in the list
                const int d = *it;
                if (step[std::size_t(d)] != 0) {
                    top.best = std::max(top.best, step[std::size_t(d)] + 1);
                } else if (onPath[std::size_t(d)]) {
                    // For a{b}, b{a} the walk from a reaches b, which finds a on the path and gets
                    // 2; a then gets 3. The numbers in a cycle depend on which item is listed
                    // first.
                    top.best = std::max(top.best, 2); // a cycle counts as step 1
                } else {
                    onPath[std::size_t(d)] = 1;
                    // The push may move the frames and leave top dangling, so the loop fetches it
                    // again before any further use.
                    stack.push_back({d, &deps.of(*listed[std::size_t(d)]), 0, 1});
                }
                continue;
            }
            // Copied because pop_back ends the life of the frame top refers to.
            const Frame done = top;
            stack.pop_back();
            onPath[std::size_t(done.item)] = 0;
            step[std::size_t(done.item)] = done.best;
            if (!stack.empty())
                stack.back().best = std::max(stack.back().best, done.best + 1);
        }
    }
    QHash<QString, int> result;
    result.reserve(qsizetype(count));
    for (std::size_t i = 0; i < count; ++i)
        result.insert(*listed[i], step[i]);
    return result;
}

// Follows edges backwards through every level: with b{a} and c{b}, the dependents of a are b and
// c. In a cycle the result holds id itself. setDependencies refuses these ids as prerequisites,
// since choosing one would close a loop.
IdSet dependentsOf(const QString &id, const DependencyMap &deps)
{
    // The reverse map as flat arrays over the map's items: the dependents of
    // item j are waiting[first[j] .. first[j + 1]), in map order. Slot n
    // stands for `id` when it has no entry of its own.
    const QStringList &items = deps.ids();
    const int n = int(items.size());
    QHash<QString, int> index;
    index.reserve(n);
    for (int i = 0; i < n; ++i)
        index.insert(items[i], i);
    const int start = index.value(id, n);
    std::vector<std::pair<int, int>> edges; // (prerequisite, dependent)
    // There are n + 1 slots, counting the extra one, plus an end mark.
    std::vector<int> first(std::size_t(n) + 2, 0);
    for (int i = 0; i < n; ++i) {
        for (const QString &d : deps.of(items[i])) {
            int j = index.value(d, -1);
            if (j < 0 && start == n && d == id)
                j = n;
            if (j < 0)
                continue;
            edges.emplace_back(j, i);
            ++first[std::size_t(j) + 1];
        }
    }
    // Running sums turn counts into start offsets: 0, 2, 0, 1 becomes 0, 2, 2, 3, so slot 0 covers
    // places 0 and 1, and slot 1 is empty.
    for (std::size_t j = 1; j < first.size(); ++j)
        first[j] += first[j - 1];
    std::vector<int> waiting(edges.size());
    // A separate write cursor per slot, because the walk below still needs first intact.
    std::vector<int> fill(first.begin(), first.end() - 1);
    for (const auto &[j, i] : edges)
        waiting[std::size_t(fill[std::size_t(j)]++)] = i;

    IdSet result;
    // A dependent is always a real item, so slot n needs no mark here.
    std::vector<char> found(std::size_t(n), 0);
    std::vector<int> stack{start};
    while (!stack.empty()) {
        const int current = stack.back();
        stack.pop_back();
        for (int k = first[std::size_t(current)]; k < first[std::size_t(current) + 1]; ++k) {
            const int dependent = waiting[std::size_t(k)];
            if (!found[std::size_t(dependent)]) {
                // Marked when pushed, so an item reached by two routes is added once and cycles
                // come to an end.
                found[std::size_t(dependent)] = 1;
                result.insert(items[dependent]);
                stack.push_back(dependent);
            }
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
    // The count includes the item itself, so 3 reads as 2 others and 1 adds nothing. arg() runs on
    // this piece alone, so a "%1" inside a label stays as typed.
    if (sameStepCount >= 2)
        text += QStringLiteral("，与另外 %1 条同时进行").arg(sameStepCount - 1);
    return text;
}

} // namespace orvane
