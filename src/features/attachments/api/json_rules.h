#pragma once

// Lenient reading rules shared by the feature records, on top of the strict
// readers: values that never fail the read, and integer rules that never
// convert an out-of-range number.

#include "core/json/json_readers.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace orvane {

// The members of one object looked up by name, for readers that take many
// keys from the same object. Lookups continue from the member after the last
// one found, so reading keys in the order the service writes them costs one
// comparison each instead of a scan from the start; any other order still
// finds every member. A missing member gives a missing value, as field() does.
class JsonFields {
public:
    explicit JsonFields(JsonObject object) : m_object(object), m_next(object.begin()) {}

    JsonValue operator[](std::string_view key)
    {
        const auto end = m_object.end();
        for (auto it = m_next; it != end; ++it) {
            if (it.key() == key)
                return take(it);
        }
        for (auto it = m_object.begin(); it != m_next; ++it) {
            if (it.key() == key)
                return take(it);
        }
        return {};
    }
    JsonObject object() const { return m_object; }

private:
    JsonValue take(JsonObject::iterator it)
    {
        JsonValue value((*it).value);
        m_next = ++it;
        return value;
    }

    JsonObject m_object;
    JsonObject::iterator m_next;
};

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
