#pragma once

// Writing owned JSON as text. JSON has no infinities and no NaN: Boost.JSON
// would write them as "Infinity", "-Infinity" and "NaN", which no reader
// (Boost.JSON's own included) takes back, so one such number read from
// "1e400" would make the whole file unreadable after its next write. Every
// JSON text the client writes goes through here, and such numbers become null.

#include <QString>
#include <boost/json.hpp>

#include <string>

namespace orvane {

std::string writeJson(const boost::json::value &value);
std::string writeJson(const boost::json::object &object);
std::string writeJson(const boost::json::array &array);

// Replaces every number that is not finite by null, in place. Walks without
// recursion, so any nesting is fine.
void replaceNonFiniteNumbers(boost::json::value &root);

// A text as a JSON string (UTF-8).
boost::json::string jsonString(const QString &text);

} // namespace orvane
