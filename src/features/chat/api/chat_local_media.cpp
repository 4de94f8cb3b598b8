/*
 * Keeps a bounded map from attachment id to local path as a list in insertion order plus a hash of
 * iterators into it, so replacing, looking up and evicting need no scan. The two containers must
 * change together: an id in one is also in the other.
 */
#include "features/chat/api/chat_local_media.h"

#include <QFileInfo>
#include <QHash>
#include <list>
#include <utility>

namespace orvane::chat {
namespace {

struct Store {
    std::list<std::pair<QString, QString>> order; // oldest first
    QHash<QString, std::list<std::pair<QString, QString>>::iterator> byId;
};

Store &store()
{
    static Store s;
    return s;
}

void forget(Store &s, const QString &id)
{
    const auto it = s.byId.constFind(id);
    if (it == s.byId.cend())
        return;
    // The list node goes first, because the hash entry holds the iterator that finds it.
    s.order.erase(*it);
    s.byId.erase(it);
}

} // namespace

void ChatLocalMedia::remember(const QString &attachmentId, const QString &path)
{
    if (attachmentId.isEmpty() || path.isEmpty())
        return;
    Store &s = store();
    // An id remembered again moves to the newest end instead of leaving a second node behind.
    forget(s, attachmentId);
    s.order.emplace_back(attachmentId, path);
    s.byId.insert(attachmentId, std::prev(s.order.end()));
    while (s.order.size() > size_t(kCapacity)) {
        s.byId.remove(s.order.front().first);
        s.order.pop_front();
    }
}

std::optional<QString> ChatLocalMedia::pathFor(const std::optional<QString> &attachmentId)
{
    if (!attachmentId || attachmentId->isEmpty())
        return std::nullopt;
    Store &s = store();
    const auto it = s.byId.constFind(*attachmentId);
    if (it == s.byId.cend())
        return std::nullopt;
    const QString path = (*it)->second;
    if (!QFileInfo::exists(path)) {
        forget(s, *attachmentId);
        return std::nullopt;
    }
    return path;
}

int ChatLocalMedia::size()
{
    return int(store().order.size());
}

void ChatLocalMedia::clearForTesting()
{
    store().order.clear();
    store().byId.clear();
}

} // namespace orvane::chat
