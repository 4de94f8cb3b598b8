#pragma once

// The plaza's search field: the query follows the typed text once it has
// been quiet for 300 ms; blank text ends the search at once; the same text
// typed again asks for nothing new.

#include "core/time/clock.h"

#include <QString>
#include <functional>
#include <memory>

namespace orvane::tasks {

class PlazaSearchDebounce {
public:
    static constexpr qint64 quietMs = 300;

    // Called with the new query (trimmed; empty ends the search).
    explicit PlazaSearchDebounce(std::function<void(const QString &)> onQuery);

    void textChanged(const QString &text);
    // Stops a pending query and forgets the text and the query.
    void reset();
    const QString &query() const { return m_query; }
    bool pending() const { return m_timer && m_timer->isActive(); }

private:
    std::function<void(const QString &)> m_onQuery;
    std::unique_ptr<ClockTimer> m_timer;
    QString m_pending;
    QString m_query;
};

} // namespace orvane::tasks
