#include "features/notifications/application/notification_items.h"

#include <QSet>

namespace orvane::notifications {

NotificationItems::NotificationItems(QList<AppNotification> items)
{
    m_size = items.size();
    if (!items.isEmpty())
        m_pages.append(std::move(items));
    m_repeats = index().placeOf.size() != m_size;
}

bool NotificationItems::isFirstOfId(const AppNotification &item, qsizetype place) const
{
    if (!m_repeats)
        return true;
    const IdIndex &ids = index();
    const auto it = ids.placeOf.constFind(item.id);
    return it != ids.placeOf.cend() && *it == place;
}

const NotificationItems::IdIndex &NotificationItems::index() const
{
    // Built on first use, and afresh by a copy that no longer ends the line
    // (an older copy that grows): its ids are the ones placed before its size.
    if (!m_ids || m_ids->size < m_size) {
        auto ids = std::make_shared<IdIndex>();
        ids->placeOf.reserve(m_size);
        qsizetype place = 0;
        for (const AppNotification &n : *this) {
            if (!ids->placeOf.contains(n.id))
                ids->placeOf.insert(n.id, place);
            ++place;
        }
        ids->size = m_size;
        m_ids = std::move(ids);
    }
    return *m_ids;
}

bool NotificationItems::containsId(const QString &id) const
{
    const IdIndex &ids = index();
    const auto it = ids.placeOf.constFind(id);
    return it != ids.placeOf.cend() && *it < m_size;
}

const AppNotification *NotificationItems::find(const QString &id) const
{
    for (const AppNotification &n : *this)
        if (n.id == id)
            return &n;
    return nullptr;
}

qsizetype NotificationItems::appendNew(QList<AppNotification> page)
{
    QList<AppNotification> fresh;
    fresh.reserve(page.size());
    QSet<QString> inPage;
    for (AppNotification &n : page) {
        if (containsId(n.id) || inPage.contains(n.id))
            continue;
        inPage.insert(n.id);
        fresh.append(std::move(n));
    }
    if (fresh.isEmpty())
        return 0;
    // This copy ends the line unless a longer one shares the index: then it
    // takes an index of its own before placing its ids.
    if (index().size != m_size) {
        auto own = std::make_shared<IdIndex>();
        for (auto it = m_ids->placeOf.cbegin(); it != m_ids->placeOf.cend(); ++it)
            if (*it < m_size)
                own->placeOf.insert(it.key(), *it);
        own->size = m_size;
        m_ids = std::move(own);
    }
    for (const AppNotification &n : fresh)
        m_ids->placeOf.insert(n.id, m_size++);
    m_ids->size = m_size;
    const qsizetype added = fresh.size();
    m_pages.append(std::move(fresh));
    return added;
}

QList<AppNotification> NotificationItems::toList() const
{
    QList<AppNotification> out;
    out.reserve(m_size);
    for (const AppNotification &n : *this)
        out.append(n);
    return out;
}

} // namespace orvane::notifications
