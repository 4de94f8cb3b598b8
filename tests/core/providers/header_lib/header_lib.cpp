/*
 * Adds the header-defined greeting provider to the registry the caller passes in.
 */
#include "header_provider.h"

namespace orvane::header_lib {

void registerHeaderLibProviders(ProviderRegistry &registry)
{
    registry.add(greetingProvider);
}

} // namespace orvane::header_lib
