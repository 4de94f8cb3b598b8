#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <algorithm>
#include <concepts>
#include <functional>
#include <vector>

namespace orvane {

// The QML face of every list: a row count that bindings can follow.
class ListModelBase : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    using QAbstractListModel::QAbstractListModel;
    int count() const { return rowCount(); }

signals:
    void countChanged();
};

namespace detail {
// One structural step of a refresh, for KeyedListModel.
struct ListEdit {
    enum Kind { Remove, Insert, Move } kind;
    int first = 0;
    int last = 0;
    int destination = 0; // Move: the row before which the moved row lands, counted before the move
    int source = 0;      // Insert: the index in the new snapshot of the first inserted row
};
// The removals, insertions and moves that turn the keys `before` into `after`
// (keys unique in each), with as few moves as possible: the rows that keep
// their relative order (a longest increasing run) stay; every other
// surviving row moves once. Removals come first, from the end.
std::vector<ListEdit> planListEdits(const std::vector<QString> &before, const std::vector<QString> &after);
} // namespace detail

// A list of rows keyed by id. `apply` takes a whole new snapshot and patches
// the model to it with row removals, insertions, moves and data changes
// (only the roles whose values changed), never a reset, so delegates, the
// current item and the scroll position survive a refresh.
//
//   KeyedListModel<TaskRow> m_rows{[](const TaskRow &r) { return r.id; },
//                                  {{"title", [](const TaskRow &r) { return QVariant(r.title); }},
//                                   {"done", [](const TaskRow &r) { return QVariant(r.done); }}}};
//
// A controller keeps its model as a member (so QML keeps one object) and
// exposes it as a `ListModelBase *` property. Rows whose key repeats in a
// snapshot keep their first occurrence.
template <typename Row> class KeyedListModel : public ListModelBase {
public:
    struct Role {
        QByteArray name;
        std::function<QVariant(const Row &)> read;
    };
    using KeyOf = std::function<QString(const Row &)>;

    KeyedListModel(KeyOf keyOf, std::vector<Role> roles, QObject *parent = nullptr)
        : ListModelBase(parent), m_keyOf(std::move(keyOf)), m_roles(std::move(roles))
    {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        const int r = role - Qt::UserRole - 1;
        if (r < 0 || r >= static_cast<int>(m_roles.size()))
            return {};
        return m_roles[r].read(m_rows[index.row()]);
    }
    QHash<int, QByteArray> roleNames() const override
    {
        QHash<int, QByteArray> names;
        for (int i = 0; i < static_cast<int>(m_roles.size()); ++i)
            names.insert(Qt::UserRole + 1 + i, m_roles[i].name);
        return names;
    }
    // The role number of a role name, or -1.
    int roleOf(const QByteArray &name) const
    {
        for (int i = 0; i < static_cast<int>(m_roles.size()); ++i) {
            if (m_roles[i].name == name)
                return Qt::UserRole + 1 + i;
        }
        return -1;
    }

    const std::vector<Row> &rows() const { return m_rows; }
    const Row *find(const QString &key) const
    {
        for (const Row &row : m_rows) {
            if (m_keyOf(row) == key)
                return &row;
        }
        return nullptr;
    }

    // The row of a key, or -1.
    int indexOfKey(const QString &key) const
    {
        if (!m_keyRowValid) {
            m_keyRow.clear();
            m_keyRow.reserve(static_cast<qsizetype>(m_rows.size()));
            for (int i = 0; i < static_cast<int>(m_rows.size()); ++i)
                m_keyRow.insert(m_keyOf(m_rows[i]), i); // keys are unique in m_rows
            m_keyRowValid = true;
        }
        return m_keyRow.value(key, -1);
    }

    // Patches by key, for one row at a time (a realtime event); `apply` stays
    // the path of a full reload. They answer false and leave the model as it
    // is when the key is unknown (replace, remove) or already there (insert).

    // The row with the same key becomes `row`; dataChanged names only the
    // roles whose values changed, and nothing is emitted when none did.
    bool replace(Row row)
    {
        const int at = indexOfKey(m_keyOf(row));
        if (at < 0)
            return false;
        QList<int> changed;
        if (!sameRow(m_rows[at], row)) {
            for (int r = 0; r < static_cast<int>(m_roles.size()); ++r) {
                if (m_roles[r].read(m_rows[at]) != m_roles[r].read(row))
                    changed << Qt::UserRole + 1 + r;
            }
        }
        m_rows[at] = std::move(row);
        if (!changed.isEmpty())
            emit dataChanged(index(at), index(at), changed);
        return true;
    }
    // The row `at` edited in place by `edit`, which answers whether it
    // changed it (and keeps its key): for a row too large to compare whole,
    // whose owner knows which part it changed. A change names every role.
    template <typename Edit> bool edit(int at, Edit &&edit)
    {
        if (at < 0 || at >= rowCount())
            return false;
        const bool edited = std::forward<Edit>(edit)(m_rows[at]);
        Q_ASSERT(m_keyRowValid ? m_keyRow.value(m_keyOf(m_rows[at]), -1) == at : true);
        if (!edited)
            return true;
        QList<int> changed;
        for (int r = 0; r < static_cast<int>(m_roles.size()); ++r)
            changed << Qt::UserRole + 1 + r;
        emit dataChanged(index(at), index(at), changed);
        return true;
    }
    // Inserts `row` before the row `at` (clamped to the list; -1 for the end).
    bool insert(Row row, int at = -1)
    {
        if (indexOfKey(m_keyOf(row)) >= 0)
            return false;
        const int size = rowCount();
        const int landing = at < 0 || at > size ? size : at;
        beginInsertRows({}, landing, landing);
        m_rows.insert(m_rows.begin() + landing, std::move(row));
        m_keyRowValid = false;
        endInsertRows();
        emit countChanged();
        return true;
    }
    // Inserts the rows, in their order, before the row `at` (clamped; -1 for
    // the end) in one step, for a batch of new rows (a further page). Their
    // keys are new: the caller keeps keys unique. Rows added at the end keep
    // the keys' places known.
    void insertRows(std::vector<Row> rows, int at = -1)
    {
        if (rows.empty())
            return;
        const int size = rowCount();
        const int landing = at < 0 || at > size ? size : at;
        const int count = static_cast<int>(rows.size());
        beginInsertRows({}, landing, landing + count - 1);
        m_rows.insert(m_rows.begin() + landing, std::make_move_iterator(rows.begin()),
                      std::make_move_iterator(rows.end()));
        if (m_keyRowValid && landing == size) {
            for (int i = landing; i < landing + count; ++i) {
                Q_ASSERT(!m_keyRow.contains(m_keyOf(m_rows[i])));
                m_keyRow.insert(m_keyOf(m_rows[i]), i);
            }
        } else {
            m_keyRowValid = false;
        }
        endInsertRows();
        emit countChanged();
    }
    // The row with the same key goes to the place `to` (its index once moved,
    // clamped to the list) and becomes `row`: one move and the data change of
    // the roles that changed, for a row that changed its place (a realtime
    // event). The keys' places stay known without hashing every row again.
    bool move(Row row, int to)
    {
        const int from = indexOfKey(m_keyOf(row));
        if (from < 0)
            return false;
        to = std::clamp(to, 0, rowCount() - 1);
        if (to != from) {
            beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
            const auto first = m_rows.begin();
            if (to > from)
                std::rotate(first + from, first + from + 1, first + to + 1);
            else
                std::rotate(first + to, first + from, first + from + 1);
            for (int i = std::min(from, to); i <= std::max(from, to); ++i)
                m_keyRow.insert(m_keyOf(m_rows[i]), i);
            endMoveRows();
        }
        return replace(std::move(row));
    }
    bool remove(const QString &key)
    {
        const int at = indexOfKey(key);
        if (at < 0)
            return false;
        beginRemoveRows({}, at, at);
        m_rows.erase(m_rows.begin() + at);
        m_keyRowValid = false;
        endRemoveRows();
        emit countChanged();
        return true;
    }

    void apply(std::vector<Row> next)
    {
        // The common refresh keeps every row where it is: no plan, no hashing.
        if (sameKeys(next)) {
            updateValues(std::move(next));
            return;
        }
        next = uniqueByKey(std::move(next));
        m_keyRowValid = false;
        const int countBefore = rowCount();
        std::vector<QString> before;
        before.reserve(m_rows.size());
        for (const Row &row : m_rows)
            before.push_back(m_keyOf(row));
        std::vector<QString> after;
        after.reserve(next.size());
        for (const Row &row : next)
            after.push_back(m_keyOf(row));
        for (const detail::ListEdit &edit : detail::planListEdits(before, after))
            perform(edit, next);
        // Structure now matches; rows moved or kept still hold their old values.
        updateValues(std::move(next));
        if (rowCount() != countBefore)
            emit countChanged();
    }

private:
    bool sameKeys(const std::vector<Row> &next) const
    {
        if (next.size() != m_rows.size())
            return false;
        for (std::size_t i = 0; i < next.size(); ++i) {
            if (m_keyOf(next[i]) != m_keyOf(m_rows[i]))
                return false;
        }
        return true;
    }

    std::vector<Row> uniqueByKey(std::vector<Row> rows) const
    {
        QHash<QString, bool> seen;
        std::vector<Row> out;
        out.reserve(rows.size());
        for (Row &row : rows) {
            const QString key = m_keyOf(row);
            if (seen.contains(key))
                continue;
            seen.insert(key, true);
            out.push_back(std::move(row));
        }
        return out;
    }

    void perform(const detail::ListEdit &edit, const std::vector<Row> &next)
    {
        switch (edit.kind) {
        case detail::ListEdit::Remove:
            beginRemoveRows({}, edit.first, edit.last);
            m_rows.erase(m_rows.begin() + edit.first, m_rows.begin() + edit.last + 1);
            endRemoveRows();
            break;
        case detail::ListEdit::Insert:
            beginInsertRows({}, edit.first, edit.last);
            m_rows.insert(m_rows.begin() + edit.first, next.begin() + edit.source,
                          next.begin() + edit.source + (edit.last - edit.first + 1));
            endInsertRows();
            break;
        case detail::ListEdit::Move: {
            beginMoveRows({}, edit.first, edit.first, {}, edit.destination);
            Row row = std::move(m_rows[edit.first]);
            m_rows.erase(m_rows.begin() + edit.first);
            const int landing = edit.destination > edit.first ? edit.destination - 1 : edit.destination;
            m_rows.insert(m_rows.begin() + landing, std::move(row));
            endMoveRows();
            break;
        }
        }
    }

    void updateValues(std::vector<Row> next)
    {
        int runStart = -1;
        QList<int> runRoles;
        auto flush = [&](int end) {
            if (runStart >= 0)
                emit dataChanged(index(runStart), index(end - 1), runRoles);
            runStart = -1;
            runRoles.clear();
        };
        for (int i = 0; i < static_cast<int>(next.size()); ++i) {
            QList<int> changed;
            if (!sameRow(m_rows[i], next[i])) {
                for (int r = 0; r < static_cast<int>(m_roles.size()); ++r) {
                    if (m_roles[r].read(m_rows[i]) != m_roles[r].read(next[i]))
                        changed << Qt::UserRole + 1 + r;
                }
            }
            m_rows[i] = std::move(next[i]);
            if (changed.isEmpty()) {
                flush(i);
                continue;
            }
            if (runStart < 0)
                runStart = i;
            for (int role : changed) {
                if (!runRoles.contains(role))
                    runRoles << role;
            }
        }
        flush(static_cast<int>(m_rows.size()));
    }

    static bool sameRow(const Row &a, const Row &b)
    {
        if constexpr (std::equality_comparable<Row>)
            return a == b;
        else
            return false;
    }

    KeyOf m_keyOf;
    std::vector<Role> m_roles;
    std::vector<Row> m_rows;
    // Row of each key, built on the first patch by key after a change of structure.
    mutable QHash<QString, int> m_keyRow;
    mutable bool m_keyRowValid = false;
};

} // namespace orvane
