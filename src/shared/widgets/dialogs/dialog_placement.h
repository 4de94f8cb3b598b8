#pragma once

#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <optional>

namespace orvane {

// Where a modal dialog card sits and how large it may grow. The layout is
// chosen once, from the caller's window width when the dialog opens; the
// height limit follows the window afterwards.
struct DialogPlacement {
    static constexpr double compactBelowWidth = 600;
    static constexpr double compactMargin = 12;
    static constexpr double wideMargin = 24;

    bool compact = false;
    double margin = 0;    // from the window's (safe-area) edges
    double maxWidth = 0;  // of the card
    double maxHeight = 0; // of the card

    static bool isCompact(double windowWidth) { return windowWidth < compactBelowWidth; }
    // The card's limits in a window of `window` (already inside the safe area)
    // with the keyboard taking `keyboard` at the bottom.
    static DialogPlacement of(bool compact, QSizeF window, double keyboard, double requestedMaxWidth);
};

// The text prompt's answer: the trimmed text, or none for an empty one unless
// empty answers are allowed.
std::optional<QString> textPromptResult(const QString &text, bool allowEmpty);

} // namespace orvane
