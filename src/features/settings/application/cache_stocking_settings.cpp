/*
 * Turns the raw ids kept in UiPrefs into typed chart settings and writes an effective change back
 * as ids. build supplies the first state, change replaces it, and reset goes through change, so
 * both share the same equality test and the same write.
 */
#include "features/settings/application/cache_stocking_settings.h"

#include "core/actions/action_state.h"
#include "core/storage/ui_prefs.h"
#include "shared/widgets/toast/unsaved_prefs_report.h"

namespace orvane::settings {

CacheStockingSettingsController::CacheStockingSettingsController(std::optional<CacheStockingSettings> initial,
                                                                 bool persist)
    : m_initial(std::move(initial)), m_persist(persist)
{}

CacheStockingSettings CacheStockingSettingsController::build(Ref &)
{
    // A fixed initial value wins outright: the stored preferences are not even read.
    if (m_initial)
        return *m_initial;
    const CacheStockingPrefs stored = UiPrefs::readCacheStockingSettings();
    CacheStockingSettings s;
    s.enabled = stored.enabled;
    s.skinStyle = stockingChartStyleFromId(stored.skinStyle);
    s.stockingColor = stockingColorPresetFromId(stored.stockingColor);
    s.plumpness = CacheStockingSettings::sanitizePlumpness(stored.plumpness);
    return s;
}

void CacheStockingSettingsController::change(const CacheStockingSettings::Change &change)
{
    if (!mounted())
        return;
    const CacheStockingSettings next = state().copyWith(change);
    // An equal result stops here, so picking the current value again causes neither a state change
    // nor a write.
    if (next == state())
        return;
    setState(next);
    if (m_persist) {
        spawnDetached(this,
                      UiPrefs::writeCacheStockingSettings(next.enabled, stockingChartStyleId(next.skinStyle),
                                                          stockingColorPresetId(next.stockingColor), next.plumpness),
                      "write the stocking chart settings");
        spawnDetached(this, reportUnsavedPrefs(), "report unsaved stocking chart settings");
    }
}

void CacheStockingSettingsController::reset()
{
    // Names all four fields, so nothing of the old state survives the copyWith; at the defaults
    // already, it does nothing.
    change({.enabled = false,
            .skinStyle = StockingChartStyle::sunlit,
            .stockingColor = StockingColorPreset::black,
            .plumpness = 0.2});
}

} // namespace orvane::settings
