#pragma once

// Reading a record from JSON text in the tests of the storage and usage
// records, and changing one member of a JSON text on the way.

#include "core/json/json_document.h"
#include "core/json/json_readers.h"

#include <QString>

#include <boost/json.hpp>
#include <string>

namespace orvane::settings::test {

template <typename Record> Record readRecord(const std::string &json)
{
    const JsonDocument doc = JsonDocument::parse(std::string_view(json));
    return Record::fromJson(jsonMap(doc.root(), "root"));
}

// The reader's message, or empty text when the object reads.
template <typename Record> QString failureOf(const std::string &json)
{
    try {
        (void)readRecord<Record>(json);
    } catch (const JsonFormatException &e) {
        return e.message();
    }
    return QString();
}

// `json` with the member at the dotted path (object keys, or array indexes)
// set to the JSON text `value`, or removed when `value` is empty.
inline std::string withMember(const std::string &json, const std::string &path, const std::string &value)
{
    boost::json::value root = boost::json::parse(json);
    boost::json::value *at = &root;
    std::string rest = path;
    for (;;) {
        const size_t dot = rest.find('.');
        const std::string key = rest.substr(0, dot);
        const bool last = dot == std::string::npos;
        if (at->is_array()) {
            boost::json::array &a = at->as_array();
            const size_t index = std::stoul(key);
            if (last) {
                if (value.empty())
                    a.erase(a.begin() + std::ptrdiff_t(index));
                else
                    a[index] = boost::json::parse(value);
                break;
            }
            at = &a[index];
        } else {
            boost::json::object &o = at->as_object();
            if (last) {
                if (value.empty())
                    o.erase(key);
                else
                    o[key] = boost::json::parse(value);
                break;
            }
            at = &o[key];
        }
        rest = rest.substr(dot + 1);
    }
    return boost::json::serialize(root);
}

} // namespace orvane::settings::test
