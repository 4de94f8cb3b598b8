#pragma once

// Enters the providers of the report sheet into a container's registry.

namespace orvane {
class ProviderRegistry;
}

namespace orvane::report {

void registerReportProviders(ProviderRegistry &registry);

} // namespace orvane::report
