/*
 * Pairs a recency list with a hash of iterators into it, so that finding, refreshing and evicting
 * a text need no walk through the list.
 */
#include "features/chat/application/markdown/chat_markdown_cache.h"

namespace orvane::chat {

MdTreePtr ChatMarkdownCache::parse(const QString &markdown)
{
    if (const auto found = m_index.constFind(markdown); found != m_index.constEnd()) {
        // Splicing relinks the node in place, so the iterator held in m_index stays valid.
        m_order.splice(m_order.end(), m_order, found.value());
        return m_order.back().tree;
    }
    ++m_misses;
    MdTreePtr tree = parseChatMarkdown(markdown);
    m_order.push_back({markdown, tree});
    m_index.insert(markdown, std::prev(m_order.end()));
    while (static_cast<int>(m_order.size()) > m_capacity) {
        // The key is read from the front entry, so this must come before the pop.
        m_index.remove(m_order.front().source);
        m_order.pop_front();
    }
    // The local pointer still holds the tree when a capacity of 0 has just evicted its entry.
    return tree;
}

QStringList ChatMarkdownCache::keys() const
{
    QStringList out;
    out.reserve(static_cast<qsizetype>(m_order.size()));
    for (const Entry &e : m_order)
        out.append(e.source);
    return out;
}

ChatMarkdownCache &chatMarkdownCache()
{
    static ChatMarkdownCache cache;
    return cache;
}

} // namespace orvane::chat
