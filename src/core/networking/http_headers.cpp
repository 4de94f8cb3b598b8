/*
 * Keeps header fields in a list that is searched from the front without regard to case; adding
 * goes through the same search as lookup and removal, so a name is held at most once.
 */
#include "core/networking/http_headers.h"

namespace orvane {

HttpHeaders::HttpHeaders(std::initializer_list<Entry> entries)
{
    // Going through set() folds duplicates: {"Accept", "a"} followed by {"accept", "b"} leaves one
    // entry, "Accept" with value "b".
    for (const Entry &e : entries)
        set(e.first, e.second);
}

qsizetype HttpHeaders::indexOf(QStringView name) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (QStringView(m_entries[i].first).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void HttpHeaders::set(const QString &name, const QString &value)
{
    const qsizetype i = indexOf(name);
    if (i >= 0)
        m_entries[i].second = value;
    else
        m_entries.append({name, value});
}

void HttpHeaders::remove(QStringView name)
{
    const qsizetype i = indexOf(name);
    if (i >= 0)
        m_entries.removeAt(i);
}

std::optional<QString> HttpHeaders::value(QStringView name) const
{
    const qsizetype i = indexOf(name);
    if (i < 0)
        return std::nullopt;
    return m_entries[i].second;
}

} // namespace orvane
