#pragma once

#include <QString>

namespace orvane {

// The first user-perceived character of a text: its first grapheme cluster,
// so that an emoji, a supplementary-plane character or a letter with
// combining marks is never cut in half. Empty for an empty text.
QString firstGrapheme(const QString &text);

// The first `count` user-perceived characters of a text, never splitting a
// grapheme cluster; `cut`, when given, tells whether anything was left out.
QString firstGraphemes(const QString &text, int count, bool *cut = nullptr);

// At most `units` UTF-16 units of a text (a field's length limit), cut at the
// last grapheme boundary within them, so that no character is split.
QString graphemesWithinUnits(const QString &text, int units);

// The initial shown for a name: its first grapheme, or `fallback` when the
// name is empty or only white space.
QString initialOf(const QString &name, const QString &fallback);

} // namespace orvane
