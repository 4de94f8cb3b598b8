/*
 * Holds the arithmetic behind a resumable event stream: how long to wait before reconnecting,
 * whether an event id was met before, and which of two resume cursors is further on. The
 * deduplicator pairs a lookup set with a ring of the same ids, and each id in one must be in the
 * other, or forgetting the oldest would miss. Cursors are compared as text, so their length has no
 * numeric limit.
 */
#include "core/realtime/reconnect_backoff.h"

#include <algorithm>

namespace orvane {

ReconnectBackoff::ReconnectBackoff() : m_random(std::random_device{}()) {}

qint64 ReconnectBackoff::nextDelay()
{
    // The cap keeps the shift small however long the failures last. 1000 << 5 is 32000, already
    // above the ceiling, so the sixth and later delays are 30000 before jitter.
    const int exponent = std::min(m_attempt, 5);
    const qint64 delay = std::min(baseMs << exponent, ceilingMs);
    std::uniform_int_distribution<int> jitter(0, jitterMs);
    ++m_attempt;
    return delay + jitter(m_random);
}

EventDeduplicator::NumberSet::NumberSet() : m_slots(4096, 0), m_mask(4096 - 1)
{
    static_assert(2 * EventDeduplicator::capacity <= 4096, "the table stays at most half full");
}

size_t EventDeduplicator::NumberSet::home(quint64 stored) const
{
    // The multiplication spreads neighbouring ids over the table. Shifting by 52 leaves the top 12
    // bits, 0 to 4095, one value per slot.
    return size_t((stored * 0x9E3779B97F4A7C15ull) >> 52) & m_mask;
}

bool EventDeduplicator::NumberSet::insert(quint64 key)
{
    const quint64 stored = key + 1;
    // Ends because free slots remain: isDuplicate inserts before it forgets, so at most 2001 of
    // the 4096 are taken.
    for (size_t i = home(stored);; i = (i + 1) & m_mask) {
        if (m_slots[i] == stored)
            return false;
        if (m_slots[i] == 0) {
            m_slots[i] = stored;
            return true;
        }
    }
}

void EventDeduplicator::NumberSet::erase(quint64 key)
{
    const quint64 stored = key + 1;
    size_t i = home(stored);
    while (m_slots[i] != stored) {
        if (m_slots[i] == 0)
            return;
        i = (i + 1) & m_mask;
    }
    // Backward shift: later members of the probe run move up into the gap.
    m_slots[i] = 0;
    for (size_t j = (i + 1) & m_mask; m_slots[j] != 0; j = (j + 1) & m_mask) {
        const size_t h = home(m_slots[j]);
        // An entry may stay only if its home lies after the gap and no later than its own slot,
        // counted around the table's end. With the gap at 5 and an entry at 7, home 6 stays and
        // home 5 moves. With the gap at 4095 and an entry at 1, home 0 stays. Without the move, a
        // lookup would stop at the gap and miss the entry.
        const bool stays = (i <= j) ? (i < h && h <= j) : (i < h || h <= j);
        if (!stays) {
            m_slots[i] = m_slots[j];
            m_slots[j] = 0;
            i = j;
        }
    }
}

std::optional<quint64> EventDeduplicator::numberOf(QStringView id)
{
    // Only the canonical form, so that two different texts never share a number.
    if (id.isEmpty() || id.size() > 19 || (id.size() > 1 && id.front() == u'0'))
        return std::nullopt;
    // Nineteen digits reach at most 9999999999999999999, which fits in 64 bits with room for the
    // plus one that NumberSet adds. "7" becomes a number, while "07" stays a text.
    quint64 n = 0;
    for (QChar c : id) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + quint64(c.unicode() - u'0');
    }
    return n;
}

EventDeduplicator::EventDeduplicator()
{
    m_order.reserve(capacity);
}

void EventDeduplicator::forget(const Entry &entry)
{
    if (entry.isNumber)
        m_numbers.erase(entry.number);
    else
        m_texts.remove(entry.text);
}

bool EventDeduplicator::isDuplicate(const QString &id)
{
    Entry entry;
    if (const auto number = numberOf(id)) {
        if (!m_numbers.insert(*number))
            return true;
        entry.isNumber = true;
        entry.number = *number;
    } else {
        if (m_texts.contains(id))
            return true;
        m_texts.insert(id);
        entry.text = id;
    }
    if (m_order.size() < size_t(capacity)) {
        m_order.push_back(std::move(entry));
    } else {
        // Once the ring is full, m_next points at the oldest id. It must leave the lookup set
        // before its entry is overwritten. A repeated id returned earlier, so being seen again
        // does not make it younger.
        forget(m_order[m_next]);
        m_order[m_next] = std::move(entry);
        m_next = (m_next + 1) % size_t(capacity);
    }
    return false;
}

namespace resume_cursor {

namespace {

struct Parts {
    bool negative = false;
    QStringView digits; // without leading zeros; empty for zero
};

Parts split(QStringView text)
{
    Parts p;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        p.negative = text.front() == u'-';
        text = text.mid(1);
    }
    qsizetype i = 0;
    while (i < text.size() && text[i] == u'0')
        ++i;
    p.digits = text.mid(i);
    if (p.digits.isEmpty())
        p.negative = false; // -0 is 0
    return p;
}

int compareMagnitude(QStringView a, QStringView b)
{
    // Without leading zeros the longer number is the larger, so "99" is below "100" although '9'
    // sorts after '1'.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

} // namespace

bool isDecimalInteger(QStringView text)
{
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+'))
        text = text.mid(1);
    if (text.isEmpty())
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

int compare(QStringView a, QStringView b)
{
    const Parts pa = split(a);
    const Parts pb = split(b);
    if (pa.negative != pb.negative)
        return pa.negative ? -1 : 1;
    const int magnitude = compareMagnitude(pa.digits, pb.digits);
    // Below zero the larger magnitude is the smaller number: for -5 and -12 the magnitudes give
    // -1, turned into 1.
    return pa.negative ? -magnitude : magnitude;
}

} // namespace resume_cursor

} // namespace orvane
