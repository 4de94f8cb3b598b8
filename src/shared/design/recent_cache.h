#pragma once

#include <cstddef>
#include <deque>

namespace orvane {

// The values made for the last few keys, for painters whose inputs repeat
// from frame to frame. A returned reference stays valid until its entry is
// the oldest one pushed out. Not shared between threads: keep one per thread.
template <typename Key, typename Value, std::size_t Capacity> class RecentCache {
public:
    // The value for `key`, made by make(Value &) when it is not held.
    template <typename Make> const Value &get(const Key &key, Make make)
    {
        for (const Entry &e : m_entries) {
            if (e.key == key)
                return e.value;
        }
        Entry fresh{key, {}};
        make(fresh.value);
        if (m_entries.size() >= Capacity)
            m_entries.pop_front();
        m_entries.push_back(std::move(fresh));
        return m_entries.back().value;
    }

private:
    struct Entry {
        Key key;
        Value value;
    };
    std::deque<Entry> m_entries;
};

} // namespace orvane
