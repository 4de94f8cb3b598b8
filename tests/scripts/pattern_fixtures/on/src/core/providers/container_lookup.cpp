/*
 * Finds the ProviderContainer of the QML engine an item belongs to.
 */
#include "container_lookup.h"

namespace fixture {

ProviderContainer *containerOf(QObject *item)
{
    return ProviderContainer::of(qmlEngine(item));
}

} // namespace fixture
