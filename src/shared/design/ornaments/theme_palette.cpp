/*
 * Gives painted items the applied theme's palette, or the light one until a theme is applied, and
 * ties a change callback to the object's lifetime through the token the constructor stores.
 */
#include "shared/design/ornaments/theme_palette.h"

#include "shared/design/app_theme.h"
#include "shared/design/app_v2_tokens.h"

namespace orvane {

ThemePalette::ThemePalette(std::function<void()> onChange)
{
    m_token =
        AppTheme::appliedTokens().subscribe([fn = std::move(onChange)](const std::optional<AppV2Tokens> &) { fn(); });
}

ThemePalette::~ThemePalette()
{
    AppTheme::appliedTokens().unsubscribe(m_token);
}

const AppV2Palette &ThemePalette::current()
{
    const auto &applied = AppTheme::appliedTokens().value();
    return applied ? applied->palette() : AppV2Tokens::light().palette();
}

} // namespace orvane
