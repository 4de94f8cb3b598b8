#pragma once

#include "core/providers/provider.h"
#include "features/settings/domain/cache_stocking_types.h"

#include <optional>

namespace orvane::settings {

// Owns the chart settings: read from the preference file when first used,
// changed one field at a time (an effective change is stored, without waiting),
// reset to the defaults.
class CacheStockingSettingsController : public Notifier<CacheStockingSettings> {
    Q_OBJECT

public:
    // initial: a fixed first value instead of the stored one; persist false:
    // changes are never written.
    explicit CacheStockingSettingsController(std::optional<CacheStockingSettings> initial = std::nullopt,
                                             bool persist = true);

    CacheStockingSettings build(Ref &ref) override;

    // copyWith of the current state; when that is not equal to it, it becomes
    // the state and (with persist) is written.
    void change(const CacheStockingSettings::Change &change);
    // Chart off, sunlit, black, plumpness 0.2.
    void reset();

private:
    std::optional<CacheStockingSettings> m_initial;
    bool m_persist;
};

inline const NotifierProvider<CacheStockingSettingsController> cacheStockingSettingsProvider{
    QStringLiteral("cacheStockingSettings")};

} // namespace orvane::settings
