#pragma once

#include <QHash>
#include <QMutex>
#include <memory>

namespace orvane {

// Values shared by whoever asks for the same key (pictures and textures of
// one look): each lives while someone holds it, and its entry goes with it.
// Safe to use from the render thread and the GUI thread alike.
template <typename Key, typename Value> class SharedByKey {
public:
    // The value held for `key`, or a new one from make() (a shared_ptr to it).
    template <typename Make> std::shared_ptr<Value> get(const Key &key, Make make)
    {
        {
            QMutexLocker lock(&m_mutex);
            if (std::shared_ptr<Value> found = m_entries.value(key).lock())
                return found;
        }
        std::shared_ptr<Value> made = make();
        QMutexLocker lock(&m_mutex);
        for (auto it = m_entries.begin(); it != m_entries.end();)
            it = it->expired() ? m_entries.erase(it) : std::next(it);
        m_entries.insert(key, made);
        return made;
    }

private:
    QMutex m_mutex;
    QHash<Key, std::weak_ptr<Value>> m_entries;
};

} // namespace orvane
