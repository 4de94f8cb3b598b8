/*
 * Adds the shell's app updater provider to the registry passed in.
 */
#include "features/shell/home_shell/shell_providers.h"

#include "features/shell/home_shell/app_updater.h"

namespace orvane {

void registerShellProviders(ProviderRegistry &registry)
{
    registry.add(appUpdaterProvider);
}

} // namespace orvane
