#pragma once

#include "features/chat/application/markdown/chat_markdown_ast.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <list>

namespace orvane::chat {

// Parsed markdown by its exact source text, least recently used first. A hit
// moves the entry to the back; a miss parses, adds at the back and drops
// the front entry beyond the capacity.
class ChatMarkdownCache {
public:
    static constexpr int kCapacity = 400;

    explicit ChatMarkdownCache(int capacity = kCapacity) : m_capacity(capacity) {}

    MdTreePtr parse(const QString &markdown);

    int size() const { return static_cast<int>(m_order.size()); }
    bool contains(const QString &markdown) const { return m_index.contains(markdown); }
    // The cached texts, least recently used first.
    QStringList keys() const;
    // How many parses the cache has run.
    qint64 misses() const { return m_misses; }

private:
    struct Entry {
        QString source;
        MdTreePtr tree;
    };
    int m_capacity;
    std::list<Entry> m_order;
    QHash<QString, std::list<Entry>::iterator> m_index;
    qint64 m_misses = 0;
};

// The one cache of the process, shared by every chat text view.
ChatMarkdownCache &chatMarkdownCache();

} // namespace orvane::chat
