#pragma once

// The loaded notifications of the center, first page first, kept as the
// pages they arrived in. Copies share the pages: a further page is added
// without copying the ones held, and marking an item read copies only the
// page that holds it. The ids are indexed once for all copies, so that a
// further page is checked for repeats without a pass over the held items.

#include "features/notifications/domain/app_notification.h"

#include <QHash>
#include <QList>
#include <QString>
#include <iterator>
#include <memory>
#include <utility>

namespace orvane::notifications {

class NotificationItems {
public:
    NotificationItems() = default;
    explicit NotificationItems(QList<AppNotification> items);

    qsizetype size() const { return m_size; }
    // Whether an id occurs more than once (only a page the list was made
    // from can hold repeats: further pages add new ids only).
    bool hasRepeats() const { return m_repeats; }
    // Whether the item at this place (in list order) is the first with its id.
    bool isFirstOfId(const AppNotification &item, qsizetype place) const;
    bool isEmpty() const { return m_size == 0; }
    bool containsId(const QString &id) const;
    // The first item with this id, or null.
    const AppNotification *find(const QString &id) const;

    // Appends the page's items whose ids are not held yet (nor repeated in
    // the page), in page order; answers how many were added.
    qsizetype appendNew(QList<AppNotification> page);

    // Calls `change` on every item for which `matches` holds; the pages
    // without such an item stay shared.
    template <typename Matches, typename Change> void patch(Matches matches, Change change)
    {
        for (qsizetype p = 0; p < m_pages.size(); ++p) {
            const QList<AppNotification> &page = std::as_const(m_pages)[p];
            bool hit = false;
            for (const AppNotification &n : page)
                if (matches(n)) {
                    hit = true;
                    break;
                }
            if (!hit)
                continue;
            for (AppNotification &n : m_pages[p])
                if (matches(n))
                    change(n);
        }
    }

    QList<AppNotification> toList() const;
    // The page appended last (the first page before any was appended).
    QList<AppNotification> lastPage() const { return m_pages.isEmpty() ? QList<AppNotification>() : m_pages.last(); }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = AppNotification;
        using difference_type = std::ptrdiff_t;
        using pointer = const AppNotification *;
        using reference = const AppNotification &;

        const_iterator() = default;
        const_iterator(const QList<QList<AppNotification>> *pages, qsizetype page, qsizetype item)
            : m_pages(pages), m_page(page), m_item(item)
        {
            skipEmpty();
        }
        reference operator*() const { return m_pages->at(m_page).at(m_item); }
        pointer operator->() const { return &**this; }
        const_iterator &operator++()
        {
            ++m_item;
            skipEmpty();
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const const_iterator &a, const const_iterator &b)
        {
            return a.m_page == b.m_page && a.m_item == b.m_item;
        }

    private:
        void skipEmpty()
        {
            while (m_pages && m_page < m_pages->size() && m_item >= m_pages->at(m_page).size()) {
                ++m_page;
                m_item = 0;
            }
        }
        const QList<QList<AppNotification>> *m_pages = nullptr;
        qsizetype m_page = 0;
        qsizetype m_item = 0;
    };
    const_iterator begin() const { return {&m_pages, 0, 0}; }
    const_iterator end() const { return {&m_pages, m_pages.size(), 0}; }

private:
    // Every id ever appended along this line of copies, with the place it
    // was appended at: a copy holds the ids placed before its own size.
    struct IdIndex {
        QHash<QString, qsizetype> placeOf;
        qsizetype size = 0;
    };
    const IdIndex &index() const;

    QList<QList<AppNotification>> m_pages;
    qsizetype m_size = 0;
    bool m_repeats = false;
    mutable std::shared_ptr<IdIndex> m_ids;
};

} // namespace orvane::notifications
