#pragma once

// Lenient reading rules shared by the feature records, on top of the strict
// readers: values that never fail the read, and integer rules that never
// convert an out-of-range number.

#include "core/json/json_readers.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace orvane {

// True only for the JSON literal true.
bool isJsonTrue(JsonValue value);
// False only for the JSON literal false.
bool isJsonFalse(JsonValue value);
// A string is kept; any other value (missing, null, a number) gives none.
std::optional<QString> looseString(JsonValue value);
// The value when it is an integer (or a number with an integral value that an
// int64 holds); none for anything else. Never fails.
std::optional<qint64> looseInt(JsonValue value);
// A number cut toward zero; missing or null gives none; another type, or a
// number outside the int64 range, fails with JsonFormatException at path.
std::optional<qint64> truncatedIntOrNull(JsonValue value, std::string_view path);
// The key must be a string or missing/null; another type fails at path.
std::optional<QString> stringOrAbsent(JsonValue value, std::string_view path);
// The text form of any scalar value (strings as they are, numbers in decimal,
// booleans as true/false, null as "null"); objects and lists as compact JSON.
QString jsonValueText(JsonValue value);

} // namespace orvane
