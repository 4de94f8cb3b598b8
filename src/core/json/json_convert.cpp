/*
 * Deep-copies simdjson elements into Boost.JSON values, and Boost.JSON values into QVariants. The
 * first copy recurses through assign, which hands containers to fillObject and fillArray, and
 * these call assign for each child. Targets are created inside their parent before being filled,
 * so the whole tree uses the storage given to the public function.
 */
#include "core/json/json_convert.h"

#include <algorithm>

namespace orvane {

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// Declared ahead because assign and the two fill functions call each other.
void fillObject(boost::json::object &out, JsonObject in, std::initializer_list<std::string_view> skipped = {});
void fillArray(boost::json::array &out, JsonArray in);

// Writes the element into `out`, which already uses the target storage.
void assign(boost::json::value &out, element e)
{
    // value_unsafe skips the error check; that is valid here because each case has already
    // established the element's type.
    switch (e.type()) {
    case element_type::NULL_VALUE:
        out.emplace_null();
        break;
    case element_type::BOOL:
        out.emplace_bool() = e.get_bool().value_unsafe();
        break;
    case element_type::INT64:
        out.emplace_int64() = e.get_int64().value_unsafe();
        break;
    case element_type::UINT64:
        out.emplace_uint64() = e.get_uint64().value_unsafe();
        break;
    case element_type::DOUBLE:
        out.emplace_double() = e.get_double().value_unsafe();
        break;
    case element_type::STRING:
        out.emplace_string() = e.get_string().value_unsafe();
        break;
    case element_type::ARRAY:
        fillArray(out.emplace_array(), e.get_array().value_unsafe());
        break;
    case element_type::OBJECT:
        fillObject(out.emplace_object(), e.get_object().value_unsafe());
        break;
    }
}

void fillObject(boost::json::object &out, JsonObject in, std::initializer_list<std::string_view> skipped)
{
    const auto kept = [&](std::string_view key) {
        return std::find(skipped.begin(), skipped.end(), key) == skipped.end();
    };
    // Counting first lets reserve allocate once for exactly the members that are kept, or slightly
    // more if keys repeat.
    size_t count = 0;
    for (const auto &member : in)
        count += kept(member.key) ? 1 : 0;
    out.reserve(count);
    for (const auto &member : in) {
        if (!kept(member.key))
            continue;
        // emplace keeps the first of duplicate keys, like field() does.
        auto [it, inserted] = out.emplace(member.key, nullptr);
        if (inserted)
            assign(it->value(), member.value);
    }
}

void fillArray(boost::json::array &out, JsonArray in)
{
    out.reserve(in.size());
    for (element e : in) {
        // A null slot is appended first so that assign builds the element in the array's own
        // storage.
        out.emplace_back(nullptr);
        assign(out.back(), e);
    }
}

} // namespace

boost::json::value toBoostValue(JsonValue value, boost::json::storage_ptr storage)
{
    boost::json::value out(std::move(storage));
    // A missing value has no element to read; `out` is then returned as the null it was
    // constructed as.
    if (!value.isMissing())
        assign(out, value.element());
    return out;
}

boost::json::object toBoostObject(JsonObject object, boost::json::storage_ptr storage)
{
    boost::json::object out(std::move(storage));
    fillObject(out, object);
    return out;
}

boost::json::object toBoostObject(JsonObject object, std::initializer_list<std::string_view> skipped,
                                  boost::json::storage_ptr storage)
{
    boost::json::object out(std::move(storage));
    // Skipping applies to the top level only, because assign calls fillObject without a skip list:
    // leaving out "a" from {"a":1,"b":{"a":2}} gives {"b":{"a":2}}.
    fillObject(out, object, skipped);
    return out;
}

boost::json::array toBoostArray(JsonArray array, boost::json::storage_ptr storage)
{
    boost::json::array out(std::move(storage));
    fillArray(out, array);
    return out;
}

QVariant toQVariant(const boost::json::value &value)
{
    const auto text = [](std::string_view t) { return QString::fromUtf8(t.data(), qsizetype(t.size())); };
    switch (value.kind()) {
    case boost::json::kind::null:
        // A variant holding nullptr is valid but null, so a JSON null differs from the invalid
        // QVariant that `{}` would give.
        return QVariant::fromValue(nullptr);
    case boost::json::kind::bool_:
        return value.get_bool();
    case boost::json::kind::int64:
        // The cast fixes the variant's type to Qt's own 64-bit integer on platforms where int64_t
        // is a different built-in type.
        return qint64(value.get_int64());
    case boost::json::kind::uint64:
        return quint64(value.get_uint64());
    case boost::json::kind::double_:
        return value.get_double();
    case boost::json::kind::string:
        return text(value.get_string());
    case boost::json::kind::array: {
        QVariantList list;
        list.reserve(qsizetype(value.get_array().size()));
        for (const boost::json::value &entry : value.get_array())
            list.append(toQVariant(entry));
        return list;
    }
    case boost::json::kind::object: {
        QVariantMap map;
        for (const auto &member : value.get_object())
            map.insert(text(member.key()), toQVariant(member.value()));
        return map;
    }
    }
    return {};
}

} // namespace orvane
