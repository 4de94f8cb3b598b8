/*
 * Adds the updater's and the home shell's providers to the registry it is handed, updater first.
 */
#include "features/shell/application/shell_providers.h"

#include "features/shell/application/app_updater.h"
#include "features/shell/application/home_shell_controller.h"

namespace orvane::shell {

void registerShellProviders(ProviderRegistry &registry)
{
    registry.add(appUpdaterProvider);
    registry.add(homeShellProvider);
}

} // namespace orvane::shell
