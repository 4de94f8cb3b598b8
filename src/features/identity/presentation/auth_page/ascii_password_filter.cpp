/*
 * Drops unwanted UTF-16 units in one pass and shifts the caret by the units dropped before it; the
 * two public filters differ only in the predicate they hand to the shared template.
 */
#include "features/identity/presentation/auth_page/ascii_password_filter.h"

#include <algorithm>

namespace orvane::identity {

namespace {

template <typename Keep> AsciiFilterResult filterKept(const QString &text, int caret, Keep keep)
{
    AsciiFilterResult result;
    result.text.reserve(text.size());
    int removedBeforeCaret = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (keep(c)) {
            result.text.append(QChar(c));
            continue;
        }
        result.rejected = true;
        // With "a b" and the caret at 3, the space at index 1 goes, so the caret becomes 2. A unit
        // dropped at or after the caret does not move it.
        if (i < caret)
            ++removedBeforeCaret;
    }
    if (!result.rejected) {
        result.caret = std::clamp(caret, 0, static_cast<int>(text.size()));
        return result;
    }
    result.caret = std::clamp(caret - removedBeforeCaret, 0, static_cast<int>(result.text.size()));
    return result;
}

} // namespace

AsciiFilterResult filterAsciiPassword(const QString &text, int caret)
{
    return filterKept(text, caret, [](char16_t c) { return c >= 0x21 && c <= 0x7E; });
}

AsciiFilterResult filterDigits(const QString &text, int caret)
{
    return filterKept(text, caret, [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

} // namespace orvane::identity
