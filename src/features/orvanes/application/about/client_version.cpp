/*
 * Fetches the version label from the media bridge and flattens the provider's value to plain text
 * for display.
 */
#include "features/orvanes/application/about/client_version.h"

#include "core/wiring/media_bridge_provider.h"

namespace orvane::orvanes {

namespace detail {

QCoro::Task<std::optional<QString>> buildClientVersionLabel(Ref ref)
{
    const auto bridge = ref.read(mediaBridgeProvider);
    std::optional<QString> label = co_await bridge->versionLabel();
    co_return label;
}

} // namespace detail

QString clientVersionLabelOf(const AsyncValue<std::optional<QString>> &value)
{
    // Null means no value has loaded; a loaded value can itself be none, so both layers are
    // checked.
    const std::optional<QString> *label = value.valueOrNull();
    return label && *label ? **label : QString();
}

} // namespace orvane::orvanes
