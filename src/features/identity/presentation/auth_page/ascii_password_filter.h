#pragma once

#include <QString>

namespace orvane::identity {

// What the password fields let through: visible ASCII only ("!" to "~"); the
// space, Chinese and every other character are dropped as they are typed or
// pasted.
struct AsciiFilterResult {
    QString text;
    int caret = 0;
    // Something was dropped (the field then shows its ASCII hint).
    bool rejected = false;
    bool operator==(const AsciiFilterResult &) const = default;
};

// The edit's text and caret (in UTF-16 units) after the filter. The caret
// moves left by the characters removed before it, so it stays behind the
// same kept character; it never leaves 0..length.
AsciiFilterResult filterAsciiPassword(const QString &text, int caret);

// The same for the code fields: ASCII digits only.
AsciiFilterResult filterDigits(const QString &text, int caret);

} // namespace orvane::identity
