/*
 * Guards the handles to a provider's build through the shared BuildScope, whose element pointer is
 * null once the build is over; that is checked before the element or the scope's counters are
 * touched.
 */
#include "core/providers/ref.h"

namespace orvane {

void KeepAliveLink::close()
{
    // Emptied first, so a second close() or the destructor finds nothing and the count drops only
    // once.
    auto scope = std::exchange(m_scope, {}).lock();
    if (!scope || !scope->element)
        return;
    --scope->keepAliveLinks;
    scope->element->maybeScheduleDispose();
}

detail::Element &Ref::ownerElement() const
{
    if (!m_scope || !m_scope->element)
        throw ProviderDisposedError("the provider build this Ref belongs to is over");
    return *m_scope->element;
}

void Ref::invalidateSelf() const
{
    ownerElement().markDirty(false);
}

void Ref::onDispose(std::function<void()> fn) const
{
    // Called for its throw alone, before the scope is changed.
    ownerElement();
    m_scope->disposeCallbacks.push_back(std::move(fn));
}

KeepAliveLink Ref::keepAlive() const
{
    ownerElement();
    ++m_scope->keepAliveLinks;
    return KeepAliveLink(m_scope);
}

} // namespace orvane
