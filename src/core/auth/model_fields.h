#pragma once

// Lenient readers for the optional members of the session and profile models.
// Each one treats a missing member and JSON null alike and throws
// JsonTypeError when the member has a type it does not accept.

#include "core/json/json_readers.h"

#include <QString>
#include <optional>
#include <string_view>

#include <boost/json.hpp>

namespace orvane::detail {

// A number truncated towards zero (clamped to the int range); none when absent.
std::optional<int> truncatedInt(JsonValue value, std::string_view path);
// Text with surrounding blanks removed; none when absent or blank.
std::optional<QString> trimmedText(JsonValue value, std::string_view path);
// An object copied out of the document; none when absent.
std::optional<boost::json::object> objectOrNone(JsonValue value, std::string_view path);
// The text when the member is text; none for any other value.
std::optional<QString> textIfText(JsonValue value);

// The UTC form the stored records use: "2026-03-07T09:05:00.000Z", with three
// more digits when the microseconds within the millisecond are not zero
// ("2026-03-07T09:05:00.000123Z").
std::string storedDateTime(Instant instant);

} // namespace orvane::detail
