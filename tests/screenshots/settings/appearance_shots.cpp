#include "appearance_shots.h"

#include "core/providers/ui_providers.h"
#include "features/settings/api/settings_face.h"
#include "shared/design/appearance/design_providers.h"
#include "support/page/page_harness.h"

namespace orvane::screenshots {

void prepareAppearance(test::PageHarness &page)
{
    page.container().override(nightModeSettingsProvider, [] {
        return std::make_unique<NightModeController>(NightModeSettings{true, NightWindow{1320, 420}});
    });
    page.container().override(chatBackgroundProvider, [] {
        return std::make_unique<ChatBackgroundController>(ChatBackgroundSettings{QStringLiteral("doodle_mint"), -0.05});
    });
    page.container().override(chatBubbleStyleProvider, [] {
        return std::make_unique<ChatBubbleStyleController>(ChatBubbleStyle{20, 17});
    });
    registerUiProviders(page.container().registry());
    registerDesignProviders(page.container().registry());
    settings::registerSettingsProviders(page.container().registry());
}

} // namespace orvane::screenshots
