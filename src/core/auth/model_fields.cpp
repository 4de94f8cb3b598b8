/*
 * Turns optional JSON members into plain C++ values for the session and profile models. The
 * readers share one order: absence is checked first and gives none, then the type is tested, and a
 * wrong type goes to typeError, which throws with the member's path; textIfText answers none
 * instead.
 */
#include "core/auth/model_fields.h"

#include "core/auth/json_type_error.h"
#include "core/json/json_convert.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace orvane::detail {

namespace {

using simdjson::dom::element_type;

[[noreturn]] void typeError(JsonValue value, std::string_view path, const char *expected)
{
    throw JsonTypeError(QStringLiteral("字段 ") + QString::fromUtf8(path.data(), qsizetype(path.size())) +
                        QStringLiteral(" 应为") + QString::fromUtf8(expected) + QStringLiteral("，实际为 ") +
                        jsonTypeName(value));
}

// Compares as doubles before the cast, because converting an out-of-range double to int is
// undefined. -2.7 becomes -2, and 3e10 becomes 2147483647.
int clampToInt(double d)
{
    const double t = std::trunc(d);
    if (t >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (t <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(t);
}

} // namespace

std::optional<int> truncatedInt(JsonValue value, std::string_view path)
{
    if (value.isNull())
        return std::nullopt;
    const auto e = value.element();
    switch (e.type()) {
    case element_type::INT64: {
        const qint64 v = e.get_int64().value_unsafe();
        if (v > std::numeric_limits<int>::max())
            return std::numeric_limits<int>::max();
        if (v < std::numeric_limits<int>::min())
            return std::numeric_limits<int>::min();
        return int(v);
    }
    // simdjson reports this type only for integers above the signed 64-bit range, so the value is
    // beyond int in any case.
    case element_type::UINT64:
        return std::numeric_limits<int>::max();
    case element_type::DOUBLE:
        return clampToInt(e.get_double().value_unsafe());
    default:
        typeError(value, path, "数字");
    }
}

std::optional<QString> trimmedText(JsonValue value, std::string_view path)
{
    if (value.isNull())
        return std::nullopt;
    std::string_view s;
    if (value.element().get(s) != simdjson::SUCCESS)
        typeError(value, path, "字符串");
    const QString text = QString::fromUtf8(s.data(), qsizetype(s.size())).trimmed();
    // Checked after trimming, so text of blanks alone counts as absent.
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

std::optional<boost::json::object> objectOrNone(JsonValue value, std::string_view path)
{
    if (value.isNull())
        return std::nullopt;
    JsonObject o;
    if (value.element().get(o) != simdjson::SUCCESS)
        typeError(value, path, "对象");
    // The copy owns its data and can outlive the parsed document.
    return toBoostObject(o);
}

std::optional<QString> textIfText(JsonValue value)
{
    // JSON null needs no check of its own: it fails the string test below.
    if (value.isMissing())
        return std::nullopt;
    std::string_view s;
    if (value.element().get(s) != simdjson::SUCCESS)
        return std::nullopt;
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

std::string storedDateTime(Instant instant)
{
    // The stored form of the time module, which writes only what its reader reads back.
    return toIso8601StoredUtf8(instant);
}

} // namespace orvane::detail
