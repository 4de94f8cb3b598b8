#pragma once

// Copies parsed JSON out of a document into owned Boost.JSON values, for JSON
// that a model keeps as JSON (payloads, error details). Member order is kept.

#include "core/json/json_readers.h"

#include <QVariant>
#include <boost/json.hpp>
#include <initializer_list>
#include <string_view>

namespace orvane {

// A missing value gives null.
boost::json::value toBoostValue(JsonValue value, boost::json::storage_ptr storage = {});
boost::json::object toBoostObject(JsonObject object, boost::json::storage_ptr storage = {});
// The same without the members named in `skipped`.
boost::json::object toBoostObject(JsonObject object, std::initializer_list<std::string_view> skipped,
                                  boost::json::storage_ptr storage = {});
boost::json::array toBoostArray(JsonArray array, boost::json::storage_ptr storage = {});

// The value as Qt's variants: null, bool, qint64, quint64, double, QString,
// QVariantList and QVariantMap (a map's members in key order).
QVariant toQVariant(const boost::json::value &value);

} // namespace orvane
