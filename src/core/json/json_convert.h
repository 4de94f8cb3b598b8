#pragma once

// Copies parsed JSON out of a document into owned Boost.JSON values, for JSON
// that a model keeps as JSON (payloads, error details). Member order is kept.

#include "core/json/json_readers.h"

#include <boost/json.hpp>

namespace orvane {

// A missing value gives null.
boost::json::value toBoostValue(JsonValue value, boost::json::storage_ptr storage = {});
boost::json::object toBoostObject(JsonObject object, boost::json::storage_ptr storage = {});
boost::json::array toBoostArray(JsonArray array, boost::json::storage_ptr storage = {});

} // namespace orvane
