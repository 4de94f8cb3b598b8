#pragma once

// Strict readers over parsed JSON (simdjson DOM). A reader takes one value and
// the path of the field it came from ("task.title") and returns the value with
// the expected type, or throws JsonFormatException naming the path and the type
// actually found. Nothing is coerced except integral floating-point numbers
// for jsonInt, and nothing is defaulted.
//
// The values are views into a parsed document (JsonDocument): read what you
// keep into models before the document goes away.
//
//   const JsonObject o = jsonMap(value, "task");
//   task.title = jsonString(field(o, "title"), "task.title");
//   task.dueAt = jsonDateTimeOrNull(field(o, "dueAt"), "task.dueAt");

#include "core/json/json_format_exception.h"
#include "core/json/json_fwd.h"
#include "core/time/iso8601.h"

#include <QList>
#include <QString>
#include <optional>
#include <simdjson.h>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace orvane {

// One value of a parsed document, or the absence of one (a missing member).
// Readers treat a missing value exactly like null.
class JsonValue {
public:
    JsonValue() = default; // missing
    JsonValue(simdjson::dom::element element) : m_element(element), m_present(true) {}

    bool isMissing() const { return !m_present; }
    // Missing or JSON null.
    bool isNull() const { return !m_present || m_element.type() == simdjson::dom::element_type::NULL_VALUE; }
    // The element; only meaningful when !isMissing().
    simdjson::dom::element element() const { return m_element; }

private:
    simdjson::dom::element m_element;
    bool m_present = false;
};

// The member `key` of an object, or a missing value when there is none.
inline JsonValue field(JsonObject object, std::string_view key)
{
    auto r = object.at_key(key);
    if (r.error())
        return {};
    return JsonValue(r.value_unsafe());
}

// The name of the value's JSON type as the failure messages show it.
QString jsonTypeName(JsonValue value);

QString jsonString(JsonValue value, std::string_view path);
std::optional<QString> jsonStringOrNull(JsonValue value, std::string_view path);
// A 64-bit integer; a finite floating-point number equal to its rounding is
// accepted and converted (2.0 gives 2, 2.5 fails).
qint64 jsonInt(JsonValue value, std::string_view path);
std::optional<qint64> jsonIntOrNull(JsonValue value, std::string_view path);
bool jsonBool(JsonValue value, std::string_view path);
JsonObject jsonMap(JsonValue value, std::string_view path);
std::optional<JsonObject> jsonMapOrNull(JsonValue value, std::string_view path);
JsonArray jsonList(JsonValue value, std::string_view path);
// Text holding an ISO-8601 date-time (see core/time/iso8601.h).
Instant jsonDateTime(JsonValue value, std::string_view path);
std::optional<Instant> jsonDateTimeOrNull(JsonValue value, std::string_view path);
// Any value as text, for members read "in their text form": a text as it is, a
// number (shortest form) or boolean written out, an object or array as compact
// JSON. None for a missing value or null. Never fails.
std::optional<QString> jsonTextForm(JsonValue value);

namespace detail {
[[noreturn]] void throwNotAnObject(JsonValue value, std::string_view path, size_t index);
}

// A list of models: jsonList(value, path), then every element, in order, must
// be an object (path + "[" + index + "]") and is passed to reader. The first
// failing element fails the whole list.
template <typename Reader>
auto jsonObjectList(JsonValue value, std::string_view path, Reader &&reader)
    -> QList<std::decay_t<std::invoke_result_t<Reader &, JsonObject>>>
{
    using Model = std::decay_t<std::invoke_result_t<Reader &, JsonObject>>;
    const JsonArray array = jsonList(value, path);
    QList<Model> out;
    out.reserve(qsizetype(array.size()));
    size_t index = 0;
    for (simdjson::dom::element element : array) {
        JsonObject object;
        if (element.get(object) != simdjson::SUCCESS)
            detail::throwNotAnObject(element, path, index);
        out.append(reader(object));
        ++index;
    }
    return out;
}

} // namespace orvane
