/*
 * Turns simdjson values into Qt types while tolerating input that would stop a strict read. A
 * missing value is settled before its element is touched, and the element's JSON type then decides
 * the result. Both integer readers lean on the strict jsonInt(): looseInt() swallows its
 * JsonFormatException, while truncatedIntOrNull() lets it through to the caller.
 */
#include "features/attachments/api/json_rules.h"

#include <cmath>
#include <sstream>

namespace orvane {

using simdjson::dom::element_type;

bool isJsonTrue(JsonValue value)
{
    bool b = false;
    // get() fails on anything but a boolean, so the number 1 and the string "true" are both
    // refused.
    return !value.isMissing() && value.element().get(b) == simdjson::SUCCESS && b;
}

bool isJsonFalse(JsonValue value)
{
    bool b = true;
    return !value.isMissing() && value.element().get(b) == simdjson::SUCCESS && !b;
}

std::optional<QString> looseString(JsonValue value)
{
    std::string_view s;
    if (value.isMissing() || value.element().get(s) != simdjson::SUCCESS)
        return std::nullopt;
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

std::optional<qint64> looseInt(JsonValue value)
{
    if (value.isMissing())
        return std::nullopt;
    const auto type = value.element().type();
    // simdjson types an integer above the int64 maximum as UINT64, so 9223372036854775808 gives
    // none here, before jsonInt() is asked.
    if (type != element_type::INT64 && type != element_type::DOUBLE)
        return std::nullopt;
    try {
        return jsonInt(value, "");
    } catch (const JsonFormatException &) {
        return std::nullopt;
    }
}

std::optional<qint64> truncatedIntOrNull(JsonValue value, std::string_view path)
{
    if (value.isNull())
        return std::nullopt;
    switch (value.element().type()) {
    case element_type::INT64:
        return value.element().get_int64().value_unsafe();
    case element_type::DOUBLE: {
        const double d = std::trunc(value.element().get_double().value_unsafe());
        // The upper bound is exclusive because 2^63 is an exact double that qint64 cannot hold,
        // and converting it would be undefined. So -2.7 gives -2, while 9.3e18 goes on to the
        // failure below.
        if (std::isfinite(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            return qint64(d);
        break;
    }
    default:
        break;
    }
    // Not a number, or one beyond the integer range: the strict reader's failure.
    (void)jsonInt(value, path);
    // Keeps the failure at path even if jsonInt() returns normally.
    throw JsonFormatException(QString::fromUtf8(path.data(), qsizetype(path.size())));
}

std::optional<QString> stringOrAbsent(JsonValue value, std::string_view path)
{
    if (value.isNull())
        return std::nullopt;
    return jsonString(value, path);
}

QString jsonValueText(JsonValue value)
{
    if (value.isMissing())
        return QStringLiteral("null");
    const simdjson::dom::element e = value.element();
    switch (e.type()) {
    case element_type::STRING: {
        const std::string_view s = e.get_string().value_unsafe();
        return QString::fromUtf8(s.data(), qsizetype(s.size()));
    }
    case element_type::INT64:
        return QString::number(e.get_int64().value_unsafe());
    case element_type::UINT64:
        return QString::number(e.get_uint64().value_unsafe());
    case element_type::BOOL:
        return e.get_bool().value_unsafe() ? QStringLiteral("true") : QStringLiteral("false");
    case element_type::NULL_VALUE:
        return QStringLiteral("null");
    default: {
        // Doubles land here beside objects and arrays, in simdjson's own number format.
        const std::string text = simdjson::minify(e);
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    }
}

} // namespace orvane
