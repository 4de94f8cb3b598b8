#pragma once

#include "core/appearance/accent_preset.h"

#include <QString>
#include <QtGlobal>

namespace orvane {

// One of the four fixed colour tables behind the palettes: "day" and "arctic"
// (light), "night" and "black" (dark). Colours are ARGB.
struct VurireColors {
    Brightness brightness;
    quint32 background;
    quint32 card;
    quint32 elevated;
    quint32 fill;
    quint32 textPrimary;
    quint32 textSecondary;
    quint32 textTertiary;
    quint32 divider;
    quint32 border;
    quint32 success;
    quint32 danger;
    quint32 warning;
    quint32 violet;
    quint32 onInverse;
    quint32 gold;

    static const VurireColors day;
    static const VurireColors arctic;
    static const VurireColors night;
    static const VurireColors black;

    // The theme-style ids in force. Written by the theme-style controller;
    // any id but "arctic" (light) or "black" (dark) selects the default table.
    static QString lightStyle;
    static QString darkStyle;

    // The table of the brightness for the current style ids.
    static const VurireColors &resolve(Brightness brightness);
};

} // namespace orvane
