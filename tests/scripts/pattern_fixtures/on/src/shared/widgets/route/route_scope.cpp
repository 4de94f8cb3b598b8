/*
 * Takes the ProviderContainer from its QML engine when the component completes.
 */
#include "route_scope.h"

namespace fixture {

void RouteScope::componentComplete()
{
    m_container = ProviderContainer::of(qmlEngine(this));
}

} // namespace fixture
