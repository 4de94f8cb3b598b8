#pragma once

#include <QPointF>
#include <QString>
#include <vector>

namespace orvane::formrules {

// The widest a grouped row's value text may be.
double groupedRowValueWidth(double available, bool hasTrailing);
// The chevron: the flag when given, else exactly for a tappable,
// non-destructive row without a trailing view.
bool groupedRowShowsChevron(int flag /* -1 unset, 0 no, 1 yes */, bool hasTap, bool hasTrailing, bool destructive);

// The badge's label ("" shows nothing), side padding and font size.
QString badgeLabel(int count, int maxShown);
double badgePadding(const QString &label);
double badgeFontSize(double size);

// The glass panel's fill opacity (of the elevated colour). Over a blurred
// backdrop: 72 % in dark mode, 74 % in light mode, 98 % in high contrast.
// Where nothing blurs what lies behind the panel, it is opaque: even 2 % of
// a bubble's text shows as a ghost on it.
double glassFillOpacity(bool dark, bool highContrast, bool backdropBlurred);

// Side margin of the scaffold.
double scaffoldSideMargin(double windowWidth, bool sideMargin);
struct ScrimStop {
    double position;
    double opacity;
};
// The status-bar scrim's gradient over a top inset h (fading over 34 px).
std::vector<ScrimStop> statusBarScrimStops(double h);

// The nudge of a circular button's icon for optical balance.
QPointF opticalIconOffset(const QString &icon);

// Avatar stack: the width of `count` (≤ 3 drawn) avatars and the overflow label.
double avatarStackWidth(int names, double size);
QString avatarOverflowLabel(int names);

// Rows of an option grid.
int optionGridRows(int options, int columns);

} // namespace orvane::formrules
