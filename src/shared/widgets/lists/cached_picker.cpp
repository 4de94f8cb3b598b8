/*
 * Fills a picker from the cache, then from a fetch that start() or retry() launches detached.
 * setQuery() only narrows the list the subclass already keeps, without loading again.
 */
#include "shared/widgets/lists/cached_picker.h"

#include "core/actions/action_state.h"
#include "core/errors/api_exception.h"

#include <QPointer>

namespace orvane {

void CachedPicker::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    // The rows are rebuilt before either signal, so handlers see those of the new query.
    applyRows();
    emit queryChanged();
    emit phaseChanged();
}

void CachedPicker::start()
{
    if (takeCached()) {
        applyRows();
        emit phaseChanged();
    }
    spawnDetached(this, refresh(), m_load);
}

QCoro::Task<> CachedPicker::refresh()
{
    // The picker can be destroyed while the fetch is suspended, so both outcomes test this pointer
    // before touching members.
    QPointer<CachedPicker> self(this);
    try {
        auto fetching = fetch();
        co_await fetching;
        if (!self)
            co_return;
        self->m_error.clear();
        self->applyRows();
        emit self->phaseChanged();
    } catch (const ApiException &e) {
        if (!self)
            co_return;
        // With a list shown from the cache the failure changes nothing.
        if (!self->listed()) {
            self->m_error = e.userMessage();
            emit self->phaseChanged();
        }
    }
}

void CachedPicker::retry()
{
    m_error.clear();
    emit phaseChanged();
    spawnDetached(this, refresh(), m_reload);
}

} // namespace orvane
