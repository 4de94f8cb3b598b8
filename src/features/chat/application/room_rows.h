#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <algorithm>
#include <climits>
#include <optional>
#include <span>
#include <vector>

namespace orvane::chat {

// Where a room's rows changed since the last look: the rows kept as they were
// at the oldest end (`keptHead`) and at the newest end (`keptTail`), counted in
// list order; every row between them may have been replaced, removed or added.
// `whole` when nothing is known (a new list, a clear): compare everything.
struct RoomRowsChange {
    bool whole = true;
    int keptHead = 0;
    int keptTail = 0;

    static RoomRowsChange everything() { return {}; }
    // `head` rows at the oldest end and `tail` at the newest end are as they were.
    static RoomRowsChange kept(int head, int tail) { return {false, head, tail}; }
};

// A room's messages in list order, read in place: one list, or the confirmed
// rows and then the pending ones. It holds no copy, so it lives no longer than
// what it reads.
template <typename Msg> class BasicRowsView {
public:
    class const_iterator {
    public:
        using value_type = Msg;
        using difference_type = qsizetype;
        const_iterator(const BasicRowsView *view, qsizetype at) : m_view(view), m_at(at) {}
        const Msg &operator*() const { return (*m_view)[m_at]; }
        const Msg *operator->() const { return &(*m_view)[m_at]; }
        const_iterator &operator++()
        {
            ++m_at;
            return *this;
        }
        friend bool operator==(const const_iterator &a, const const_iterator &b) { return a.m_at == b.m_at; }

    private:
        const BasicRowsView *m_view;
        qsizetype m_at;
    };

    BasicRowsView() = default;
    BasicRowsView(const QList<Msg> &list) : m_first(list.constData(), size_t(list.size())) {}
    BasicRowsView(const std::vector<Msg> &first, const std::vector<Msg> &second) : m_first(first), m_second(second) {}

    qsizetype size() const { return qsizetype(m_first.size() + m_second.size()); }
    bool isEmpty() const { return m_first.empty() && m_second.empty(); }
    const Msg &operator[](qsizetype i) const
    {
        return size_t(i) < m_first.size() ? m_first[size_t(i)] : m_second[size_t(i) - m_first.size()];
    }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    QList<Msg> mid(qsizetype from, qsizetype count) const
    {
        QList<Msg> out;
        out.reserve(count);
        for (qsizetype i = from; i < from + count; ++i)
            out.append((*this)[i]);
        return out;
    }

private:
    std::span<const Msg> m_first;
    std::span<const Msg> m_second;
};

// How the room reads the three things it orders rows by. The default reads
// the members `id`, `seq` and `pendingKey` (an optional string).
template <typename Msg> struct RoomRowTraits {
    static const QString &id(const Msg &m) { return m.id; }
    static qint64 seq(const Msg &m) { return m.seq; }
    static bool isPending(const Msg &m) { return m.pendingKey.has_value(); }
};

// The rows a room holds: the confirmed messages sorted by seq (each id once),
// then the pending rows in the order they were added. Confirmed rows live in
// one sorted vector with an id -> seq index, so finding a row is a hash look-up
// and a binary search, one new message is one insertion, and a page is one
// linear merge (no map, no sort of what is held).
template <typename Msg, typename Traits = RoomRowTraits<Msg>> class BasicRoomRows {
public:
    const std::vector<Msg> &confirmed() const { return m_confirmed; }
    const std::vector<Msg> &pending() const { return m_pending; }
    int size() const { return int(m_confirmed.size() + m_pending.size()); }
    bool isEmpty() const { return m_confirmed.empty() && m_pending.empty(); }

    // What changed since the last call (a new list answers `whole`), and
    // starts counting afresh.
    RoomRowsChange takeChange()
    {
        RoomRowsChange out;
        out.whole = m_whole;
        out.keptHead = std::min(m_keptHead, size());
        out.keptTail = std::min(m_keptTail, size());
        m_whole = false;
        m_keptHead = INT_MAX;
        m_keptTail = INT_MAX;
        return out;
    }
    // Marks every row as changed (a row's look changed outside the rows).
    void markAllChanged() { m_whole = true; }

    // Every row in list order.
    QList<Msg> all() const
    {
        QList<Msg> out;
        out.reserve(qsizetype(size()));
        for (const Msg &m : m_confirmed)
            out.append(m);
        for (const Msg &m : m_pending)
            out.append(m);
        return out;
    }
    BasicRowsView<Msg> view() const { return {m_confirmed, m_pending}; }
    template <typename F> void forEach(F &&f) const
    {
        for (const Msg &m : m_confirmed)
            f(m);
        for (const Msg &m : m_pending)
            f(m);
    }

    // The highest seq among the confirmed rows, 0 without any.
    qint64 heldSeq() const { return m_confirmed.empty() ? 0 : Traits::seq(m_confirmed.back()); }
    const Msg *oldestConfirmed() const { return m_confirmed.empty() ? nullptr : &m_confirmed.front(); }

    const Msg *findConfirmed(const QString &id) const
    {
        const int at = confirmedIndex(id);
        return at < 0 ? nullptr : &m_confirmed[size_t(at)];
    }
    const Msg *findPending(const QString &id) const
    {
        const int at = pendingIndex(id);
        return at < 0 ? nullptr : &m_pending[size_t(at)];
    }
    const Msg *find(const QString &id) const
    {
        if (const Msg *m = findConfirmed(id))
            return m;
        return findPending(id);
    }
    bool contains(const QString &id) const { return find(id) != nullptr; }

    // Puts server messages in: a held id is replaced by its new copy, a new id
    // joins at its seq. A page in ascending seq (as the service lists them) is
    // merged in one pass; any other order is sorted first. Answers whether
    // anything changed.
    bool merge(std::vector<Msg> incoming)
    {
        if (incoming.empty())
            return false;
        if (incoming.size() == 1)
            return mergeOne(std::move(incoming.front()));
        // The last copy of an id in one call wins.
        QHash<QString, size_t> lastOf;
        lastOf.reserve(qsizetype(incoming.size()));
        for (size_t i = 0; i < incoming.size(); ++i)
            lastOf.insert(Traits::id(incoming[i]), i);
        std::vector<Msg> fresh;
        fresh.reserve(incoming.size());
        bool changed = false;
        for (size_t i = 0; i < incoming.size(); ++i) {
            Msg &m = incoming[i];
            if (lastOf.value(Traits::id(m)) != i)
                continue;
            const int at = confirmedIndex(Traits::id(m));
            if (at >= 0 && Traits::seq(m_confirmed[size_t(at)]) == Traits::seq(m)) {
                touch(at, 1);
                m_confirmed[size_t(at)] = std::move(m); // same place
                changed = true;
                continue;
            }
            if (at >= 0)
                eraseConfirmedAt(at); // its seq moved: it joins again below
            fresh.push_back(std::move(m));
        }
        if (fresh.empty())
            return changed;
        const auto bySeq = [](const Msg &a, const Msg &b) { return Traits::seq(a) < Traits::seq(b); };
        if (!std::is_sorted(fresh.begin(), fresh.end(), bySeq))
            std::stable_sort(fresh.begin(), fresh.end(), bySeq);
        for (const Msg &m : fresh)
            m_seqOf.insert(Traits::id(m), Traits::seq(m));
        // The new rows land between the first and the last one's places.
        touch(insertionPoint(Traits::seq(fresh.front())), 0);
        touch(insertionPoint(Traits::seq(fresh.back())), 0);
        if (m_confirmed.empty() || Traits::seq(fresh.front()) > Traits::seq(m_confirmed.back())) {
            // Newer than everything held: appended as they are.
            m_confirmed.insert(m_confirmed.end(), std::make_move_iterator(fresh.begin()),
                               std::make_move_iterator(fresh.end()));
            return true;
        }
        std::vector<Msg> merged;
        const size_t total = m_confirmed.size() + fresh.size();
        merged.reserve(total + total / 4 + 16); // room for the live messages that follow
        auto a = m_confirmed.begin();
        auto b = fresh.begin();
        while (a != m_confirmed.end() && b != fresh.end()) {
            if (Traits::seq(*b) < Traits::seq(*a))
                merged.push_back(std::move(*b++));
            else
                merged.push_back(std::move(*a++));
        }
        merged.insert(merged.end(), std::make_move_iterator(a), std::make_move_iterator(m_confirmed.end()));
        merged.insert(merged.end(), std::make_move_iterator(b), std::make_move_iterator(fresh.end()));
        m_confirmed = std::move(merged);
        return true;
    }

    // One server message (a realtime event, a send's answer).
    bool mergeOne(Msg m)
    {
        const QString id = Traits::id(m);
        const int at = confirmedIndex(id);
        if (at >= 0 && Traits::seq(m_confirmed[size_t(at)]) == Traits::seq(m)) {
            touch(at, 1);
            m_confirmed[size_t(at)] = std::move(m);
            return true;
        }
        if (at >= 0)
            eraseConfirmedAt(at);
        const qint64 seq = Traits::seq(m);
        auto pos = m_confirmed.begin() + insertionPoint(seq);
        touch(int(pos - m_confirmed.begin()), 0);
        m_seqOf.insert(id, seq);
        m_confirmed.insert(pos, std::move(m));
        return true;
    }

    // Replaces the confirmed row of the same id in place; false when not held.
    bool replaceConfirmed(Msg m)
    {
        const int at = confirmedIndex(Traits::id(m));
        if (at < 0)
            return false;
        if (Traits::seq(m) != Traits::seq(m_confirmed[size_t(at)]))
            return mergeOne(std::move(m));
        touch(at, 1);
        m_confirmed[size_t(at)] = std::move(m);
        return true;
    }

    // Applies f to the confirmed row of the id; false when not held. f must
    // not change the row's id or seq.
    template <typename F> bool updateConfirmed(const QString &id, F &&f)
    {
        const int at = confirmedIndex(id);
        if (at < 0)
            return false;
        touch(at, 1);
        f(m_confirmed[size_t(at)]);
        return true;
    }

    bool removeConfirmed(const QString &id)
    {
        const int at = confirmedIndex(id);
        if (at < 0)
            return false;
        eraseConfirmedAt(at);
        return true;
    }

    // Keeps only the confirmed rows whose seq is above `seq`.
    void dropConfirmedUpTo(qint64 seq)
    {
        auto keep = m_confirmed.begin() + insertionPoint(seq);
        touch(0, int(keep - m_confirmed.begin()));
        for (auto it = m_confirmed.begin(); it != keep; ++it)
            m_seqOf.remove(Traits::id(*it));
        m_confirmed.erase(m_confirmed.begin(), keep);
    }

    template <typename Pred> int removeConfirmedIf(Pred &&pred)
    {
        int removed = 0;
        int first = -1, last = -1;
        for (size_t i = 0; i < m_confirmed.size(); ++i) {
            if (pred(std::as_const(m_confirmed[i]))) {
                first = first < 0 ? int(i) : first;
                last = int(i);
            }
        }
        if (first < 0)
            return 0;
        touch(first, last - first + 1);
        auto out = m_confirmed.begin();
        for (auto it = m_confirmed.begin(); it != m_confirmed.end(); ++it) {
            if (pred(std::as_const(*it))) {
                m_seqOf.remove(Traits::id(*it));
                ++removed;
            } else {
                if (out != it)
                    *out = std::move(*it);
                ++out;
            }
        }
        m_confirmed.erase(out, m_confirmed.end());
        return removed;
    }

    // Pending rows.
    bool appendPending(Msg m)
    {
        if (pendingIndex(Traits::id(m)) >= 0)
            return false;
        touch(size(), 0);
        m_pending.push_back(std::move(m));
        return true;
    }
    void appendPending(std::vector<Msg> rows)
    {
        for (Msg &m : rows)
            appendPending(std::move(m));
    }
    bool replacePending(Msg m)
    {
        const int at = pendingIndex(Traits::id(m));
        if (at < 0)
            return false;
        touch(int(m_confirmed.size()) + at, 1);
        m_pending[size_t(at)] = std::move(m);
        return true;
    }
    bool removePending(const QString &id)
    {
        const int at = pendingIndex(id);
        if (at < 0)
            return false;
        touch(int(m_confirmed.size()) + at, 1);
        m_pending.erase(m_pending.begin() + at);
        return true;
    }
    // The pending row `pendingId` turns into the confirmed message `m`.
    void confirmPending(const QString &pendingId, Msg m)
    {
        removePending(pendingId);
        mergeOne(std::move(m));
    }

    void clear()
    {
        m_confirmed.clear();
        m_pending.clear();
        m_seqOf.clear();
        m_whole = true;
    }

private:
    int confirmedIndex(const QString &id) const
    {
        const auto it = m_seqOf.constFind(id);
        if (it == m_seqOf.cend())
            return -1;
        const qint64 seq = *it;
        auto lo = std::lower_bound(m_confirmed.begin(), m_confirmed.end(), seq,
                                   [](const Msg &row, qint64 s) { return Traits::seq(row) < s; });
        for (; lo != m_confirmed.end() && Traits::seq(*lo) == seq; ++lo) {
            if (Traits::id(*lo) == id)
                return int(lo - m_confirmed.begin());
        }
        return -1;
    }
    int pendingIndex(const QString &id) const
    {
        for (size_t i = 0; i < m_pending.size(); ++i) {
            if (Traits::id(m_pending[i]) == id)
                return int(i);
        }
        return -1;
    }
    // The place a confirmed row of this seq joins at (after equal seqs).
    int insertionPoint(qint64 seq) const
    {
        return int(std::upper_bound(m_confirmed.begin(), m_confirmed.end(), seq,
                                    [](qint64 s, const Msg &row) { return s < Traits::seq(row); }) -
                   m_confirmed.begin());
    }
    // Notes, before a change, that `removed` rows from list position `at` on
    // go (or are replaced) and new ones may come in there.
    void touch(int at, int removed)
    {
        m_keptHead = std::min(m_keptHead, at);
        m_keptTail = std::min(m_keptTail, size() - at - removed);
    }
    void eraseConfirmedAt(int at)
    {
        touch(at, 1);
        m_seqOf.remove(Traits::id(m_confirmed[size_t(at)]));
        m_confirmed.erase(m_confirmed.begin() + at);
    }

    std::vector<Msg> m_confirmed; // ascending seq
    std::vector<Msg> m_pending;   // insertion order
    QHash<QString, qint64> m_seqOf;
    // Since the last takeChange.
    bool m_whole = true;
    int m_keptHead = INT_MAX;
    int m_keptTail = INT_MAX;
};

struct ChatMessage;
using RowsView = BasicRowsView<ChatMessage>;

} // namespace orvane::chat
