/*
 * Turns typed text into search queries: each change stops the running wait, then either ends the
 * search or restarts a single-shot timer whose callback publishes the pending text.
 */
#include "features/tasks/application/plaza/plaza_search_debounce.h"

namespace orvane::tasks {

PlazaSearchDebounce::PlazaSearchDebounce(std::function<void(const QString &)> onQuery) : m_onQuery(std::move(onQuery))
{}

void PlazaSearchDebounce::textChanged(const QString &text)
{
    if (m_timer)
        m_timer->stop();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        // Without a query there is no search to end, so m_onQuery isn't called.
        if (!m_query.isEmpty()) {
            m_query.clear();
            m_onQuery(m_query);
        }
        return;
    }
    m_pending = trimmed;
    if (!m_timer) {
        m_timer = Clock::instance().createTimer();
        m_timer->setSingleShot(true);
        m_timer->setCallback([this] {
            if (m_pending == m_query)
                return;
            m_query = m_pending;
            m_onQuery(m_query);
        });
    }
    m_timer->start(quietMs);
}

// Doesn't call m_onQuery, so the caller must refresh whatever depends on the query.
void PlazaSearchDebounce::reset()
{
    if (m_timer)
        m_timer->stop();
    m_pending.clear();
    m_query.clear();
}

} // namespace orvane::tasks
