#include "app/provider_registration.h"

#include "features/blueprints/application/blueprint_providers.h"
#include "features/orvanes/application/orvane_providers.h"
#include "features/shell/home_shell/shell_providers.h"
#include "features/tasks/application/task_registration.h"
#include "shared/design/appearance/design_providers.h"

namespace orvane {

void registerClientProviders(ProviderRegistry &registry)
{
    registerDesignProviders(registry);
    registerOrvaneProviders(registry);
    registerBlueprintProviders(registry);
    registerTaskProviders(registry);
    registerShellProviders(registry);
}

} // namespace orvane
