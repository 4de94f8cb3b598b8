#pragma once

#include "shared/design/app_v2_palette.h"

#include <functional>

namespace orvane {

// The palette that painted items draw with: the one the applied theme's
// tokens carry (what QML reads as Tokens.palette), or the static light
// palette before any theme was applied. A watcher calls back on every change
// for as long as it lives.
class ThemePalette {
public:
    explicit ThemePalette(std::function<void()> onChange);
    ~ThemePalette();
    ThemePalette(const ThemePalette &) = delete;
    ThemePalette &operator=(const ThemePalette &) = delete;

    static const AppV2Palette &current();

private:
    int m_token = 0;
};

} // namespace orvane
