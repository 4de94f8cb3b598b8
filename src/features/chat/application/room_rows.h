#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <algorithm>
#include <optional>
#include <vector>

namespace orvane::chat {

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
            m_confirmed[size_t(at)] = std::move(m);
            return true;
        }
        if (at >= 0)
            eraseConfirmedAt(at);
        const qint64 seq = Traits::seq(m);
        auto pos = std::upper_bound(m_confirmed.begin(), m_confirmed.end(), seq,
                                    [](qint64 s, const Msg &row) { return s < Traits::seq(row); });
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
        auto keep = std::upper_bound(m_confirmed.begin(), m_confirmed.end(), seq,
                                     [](qint64 s, const Msg &row) { return s < Traits::seq(row); });
        for (auto it = m_confirmed.begin(); it != keep; ++it)
            m_seqOf.remove(Traits::id(*it));
        m_confirmed.erase(m_confirmed.begin(), keep);
    }

    template <typename Pred> int removeConfirmedIf(Pred &&pred)
    {
        int removed = 0;
        auto out = m_confirmed.begin();
        for (auto it = m_confirmed.begin(); it != m_confirmed.end(); ++it) {
            if (pred(*it)) {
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
        m_pending[size_t(at)] = std::move(m);
        return true;
    }
    bool removePending(const QString &id)
    {
        const int at = pendingIndex(id);
        if (at < 0)
            return false;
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
    void eraseConfirmedAt(int at)
    {
        m_seqOf.remove(Traits::id(m_confirmed[size_t(at)]));
        m_confirmed.erase(m_confirmed.begin() + at);
    }

    std::vector<Msg> m_confirmed; // ascending seq
    std::vector<Msg> m_pending;   // insertion order
    QHash<QString, qint64> m_seqOf;
};

} // namespace orvane::chat
