/*
 * Computes how large a dialog card may grow and what a text prompt returns.
 */
#include "shared/widgets/dialogs/dialog_placement.h"

#include <algorithm>

namespace orvane {

DialogPlacement DialogPlacement::of(bool compact, QSizeF window, double keyboard, double requestedMaxWidth)
{
    DialogPlacement p;
    p.compact = compact;
    p.margin = compact ? compactMargin : wideMargin;
    const double free = std::max(0.0, window.width() - 2 * p.margin);
    p.maxWidth = std::max(0.0, std::min(requestedMaxWidth, free));
    // A negative keyboard height counts as none. A compact 500 x 800 window with a keyboard of 300
    // leaves 500, so the card may be 430 high and at most 476 wide.
    const double usable = std::max(0.0, window.height() - std::max(0.0, keyboard));
    p.maxHeight = compact ? usable * 0.86 : std::max(0.0, usable - 48);
    return p;
}

std::optional<QString> textPromptResult(const QString &text, bool allowEmpty)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() && !allowEmpty)
        return std::nullopt;
    return trimmed;
}

} // namespace orvane
