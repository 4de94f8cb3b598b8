#pragma once

// The JSON types by name only, for headers that declare readers and writers
// (`static Task fromJson(JsonObject)`, `boost::json::object toJson() const`)
// without reading or writing anything themselves. Parsing and Boost.JSON are
// heavy to compile: a .cpp that reads includes core/json/json_readers.h, one
// that writes <boost/json.hpp>.

#include <boost/json/fwd.hpp>

namespace simdjson::dom {
class element;
class object;
class array;
} // namespace simdjson::dom

namespace orvane {

using JsonObject = simdjson::dom::object;
using JsonArray = simdjson::dom::array;
class JsonValue;
class JsonDocument;
class JsonBody;
class SharedJsonObject;

} // namespace orvane
