#pragma once

// How the items of one group (the preconditions, or the actions) wait for each
// other. Items are named by strings, so the same functions serve stored items
// (ids) and drafts (keys). Stored data may hold cycles: every walk here is
// iterative and visits each item once.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace orvane {

enum class ItemFlowMode { parallel, sequential, custom };

QString itemFlowModeLabel(ItemFlowMode mode); // "同时进行", "依次进行", "自定义先后"
QString itemFlowModeName(ItemFlowMode mode);  // "parallel", "sequential", "custom"
std::optional<ItemFlowMode> itemFlowModeFromName(const QString &name);

// A set of ids that keeps insertion order.
class IdSet {
public:
    IdSet() = default;
    IdSet(std::initializer_list<QString> ids);
    explicit IdSet(const QStringList &ids);

    bool contains(const QString &id) const { return m_index.contains(id); }
    // False when already present.
    bool insert(const QString &id);
    bool remove(const QString &id);
    int size() const { return static_cast<int>(m_order.size()); }
    bool isEmpty() const { return m_order.isEmpty(); }
    const QStringList &toList() const { return m_order; }
    QStringList::const_iterator begin() const { return m_order.begin(); }
    QStringList::const_iterator end() const { return m_order.end(); }
    bool operator==(const IdSet &other) const { return m_order == other.m_order; }

private:
    QStringList m_order;
    QHash<QString, int> m_index;
};

// Item → the items it waits for; entries keep insertion order. A missing
// entry is an empty set.
class DependencyMap {
public:
    DependencyMap() = default;
    DependencyMap(std::initializer_list<std::pair<QString, IdSet>> entries);

    void set(const QString &id, IdSet deps);
    const IdSet &of(const QString &id) const;
    bool contains(const QString &id) const { return m_index.contains(id); }
    const QStringList &ids() const { return m_ids; }
    int size() const { return static_cast<int>(m_ids.size()); }
    bool operator==(const DependencyMap &other) const;

private:
    QStringList m_ids;
    QHash<QString, IdSet> m_index;
};

ItemFlowMode inferFlowMode(const QStringList &ids, const DependencyMap &deps);
// One fresh entry per listed id, in list order.
DependencyMap edgesForFlow(ItemFlowMode mode, const QStringList &ids, const DependencyMap &deps = {});
// The step of every listed id: 1 + the highest step of its listed
// prerequisites; an item met again while its own step is worked out counts 1.
QHash<QString, int> flowSteps(const QStringList &ids, const DependencyMap &deps);
// Every item that waits for `id` directly or through others; holds `id`
// itself only when it lies on a cycle.
IdSet dependentsOf(const QString &id, const DependencyMap &deps);

// One choosable row of the dependency sheet.
struct DependencyCandidate {
    QString id;
    QString label;
    bool operator==(const DependencyCandidate &) const = default;
};

// The sentence of a step tag: "起始", or "在「a」「b」之后", then
// "，与另外 n 条同时进行" when others share the step.
QString stepTagSentence(const QStringList &after, int sameStepCount);

} // namespace orvane
