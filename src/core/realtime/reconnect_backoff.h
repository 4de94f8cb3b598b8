#pragma once

#include <QSet>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <random>
#include <vector>

namespace orvane {

// Exponential back-off with jitter: 1, 2, 4, 8, 16, 30, 30, ... seconds, each
// plus 0 to 250 ms drawn uniformly. Not a cryptographic source, on purpose.
class ReconnectBackoff {
public:
    static constexpr qint64 baseMs = 1000;
    static constexpr qint64 ceilingMs = 30000;
    static constexpr int jitterMs = 250;

    ReconnectBackoff();
    explicit ReconnectBackoff(std::uint_fast32_t seed) : m_random(seed) {}

    // The next delay in milliseconds; the attempt count goes up by one.
    qint64 nextDelay();
    void reset() { m_attempt = 0; }
    int attempt() const { return m_attempt; }

private:
    int m_attempt = 0;
    std::minstd_rand m_random;
};

// Remembers the last 2000 distinct task event ids: constant-time look-up in
// the set, the queue only gives the order of forgetting. Ids are compared as
// texts; those in plain decimal form (the service's own) are kept as numbers
// in a flat table, the rest as texts.
class EventDeduplicator {
public:
    static constexpr int capacity = 2000;

    EventDeduplicator();

    // True when the id was seen among the remembered ones; otherwise remembers it.
    bool isDuplicate(const QString &id);
    int size() const { return int(m_order.size()); }

private:
    // Open addressing with linear probing; 0 marks an empty slot, so keys are stored plus one.
    class NumberSet {
    public:
        NumberSet();
        bool insert(quint64 key); // false when present
        void erase(quint64 key);

    private:
        size_t home(quint64 stored) const;
        std::vector<quint64> m_slots;
        size_t m_mask;
    };
    struct Entry {
        bool isNumber = false;
        quint64 number = 0;
        QString text;
    };
    static std::optional<quint64> numberOf(QStringView id);
    void forget(const Entry &entry);

    NumberSet m_numbers;
    QSet<QString> m_texts;
    // A ring in arrival order: the oldest id is overwritten by the newest.
    std::vector<Entry> m_order;
    size_t m_next = 0;
};

// Resume cursors are decimal integers of any length, kept as text.
namespace resume_cursor {
// Optional sign, then one or more ASCII digits; nothing else.
bool isDecimalInteger(QStringView text);
// Numeric comparison of two decimal integers (isDecimalInteger holds for both):
// negative, zero or positive as a is below, equal to or above b.
int compare(QStringView a, QStringView b);
} // namespace resume_cursor

} // namespace orvane
