/*
 * Checks simdjson elements against the type a reader expects and converts them to Qt and standard
 * types. The strict readers return the value or throw, and type mismatches go through one shared
 * routine that puts the field path and the type found into a Chinese message. The OrNull readers
 * answer nullopt for a missing or null value and otherwise hand over to their strict counterpart,
 * so a present value of the wrong type still throws. No state is kept between calls.
 */
#include "core/json/json_readers.h"

#include <QLocale>

#include <cmath>

namespace orvane {

namespace {

using simdjson::dom::element_type;

QString pathText(std::string_view path)
{
    return QString::fromUtf8(path.data(), qsizetype(path.size()));
}

// Copies everything it needs into the message, so the path may be a temporary. An integer found in
// task.title gives "字段 task.title 应为字符串，实际为 整数".
[[noreturn]] void fail(JsonValue value, std::string_view path, const QString &expected)
{
    throw JsonFormatException(QStringLiteral("字段 ") + pathText(path) + QStringLiteral(" 应为") + expected +
                              QStringLiteral("，实际为 ") + jsonTypeName(value));
}

// A missing value carries a default element that no parser filled, so it is classed as null
// without touching that element.
element_type typeOf(JsonValue value)
{
    return value.isMissing() ? element_type::NULL_VALUE : value.element().type();
}

// The result points into the parsed document; the callers here convert it before they return.
std::string_view stringView(JsonValue value, std::string_view path)
{
    std::string_view s;
    if (value.isMissing() || value.element().get(s) != simdjson::SUCCESS)
        fail(value, path, QStringLiteral("字符串"));
    return s;
}

} // namespace

QString jsonTypeName(JsonValue value)
{
    switch (typeOf(value)) {
    case element_type::NULL_VALUE:
        return QStringLiteral("null");
    case element_type::BOOL:
        return QStringLiteral("布尔值");
    case element_type::INT64:
        return QStringLiteral("整数");
    // simdjson uses UINT64 only for integers above the int64 maximum, for example
    // 9223372036854775808.
    case element_type::UINT64:
        return QStringLiteral("超出 64 位范围的整数");
    case element_type::DOUBLE:
        return QStringLiteral("浮点数");
    case element_type::STRING:
        return QStringLiteral("字符串");
    case element_type::ARRAY:
        return QStringLiteral("数组");
    case element_type::OBJECT:
        return QStringLiteral("对象");
    }
    return QStringLiteral("未知类型");
}

std::optional<QString> jsonTextForm(JsonValue value)
{
    if (value.isNull())
        return std::nullopt;
    // Past the null check the element is real, and each value_unsafe below sits under its matching
    // type case, so there is no error to test for.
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
    case element_type::DOUBLE:
        // The fewest digits that still read back as the same double: 0.1 stays "0.1".
        return QString::number(e.get_double().value_unsafe(), 'g', QLocale::FloatingPointShortest);
    case element_type::BOOL:
        return e.get_bool().value_unsafe() ? QStringLiteral("true") : QStringLiteral("false");
    // Only arrays and objects get here, as null has already returned.
    default:
        return QString::fromStdString(simdjson::minify(e));
    }
}

QString jsonString(JsonValue value, std::string_view path)
{
    const std::string_view s = stringView(value, path);
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

std::optional<QString> jsonStringOrNull(JsonValue value, std::string_view path)
{
    if (value.isNull())
        return std::nullopt;
    return jsonString(value, path);
}

qint64 jsonInt(JsonValue value, std::string_view path)
{
    switch (typeOf(value)) {
    case element_type::INT64:
        return value.element().get_int64().value_unsafe();
    // 1e3 is parsed as a double and becomes 1000; 1e19 is integral too but lies beyond the range
    // below, so it breaks out to the shared failure.
    case element_type::DOUBLE: {
        const double d = value.element().get_double().value_unsafe();
        // [-2^63, 2^63): the doubles that convert to int64 without overflow.
        if (std::isfinite(d) && d == std::round(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            return qint64(d);
        break;
    }
    // UINT64 lands here as well: an integer too large for qint64 is refused, not wrapped.
    default:
        break;
    }
    fail(value, path, QStringLiteral("整数"));
}

std::optional<qint64> jsonIntOrNull(JsonValue value, std::string_view path)
{
    if (value.isNull())
        return std::nullopt;
    return jsonInt(value, path);
}

bool jsonBool(JsonValue value, std::string_view path)
{
    bool b = false;
    if (value.isMissing() || value.element().get(b) != simdjson::SUCCESS)
        fail(value, path, QStringLiteral("布尔值"));
    return b;
}

JsonObject jsonMap(JsonValue value, std::string_view path)
{
    JsonObject o;
    if (value.isMissing() || value.element().get(o) != simdjson::SUCCESS)
        fail(value, path, QStringLiteral("对象"));
    return o;
}

std::optional<JsonObject> jsonMapOrNull(JsonValue value, std::string_view path)
{
    if (value.isNull())
        return std::nullopt;
    return jsonMap(value, path);
}

JsonArray jsonList(JsonValue value, std::string_view path)
{
    JsonArray a;
    if (value.isMissing() || value.element().get(a) != simdjson::SUCCESS)
        fail(value, path, QStringLiteral("数组"));
    return a;
}

Instant jsonDateTime(JsonValue value, std::string_view path)
{
    const std::string_view s = stringView(value, path);
    // A value that is not text has already thrown in stringView, so a failure here is about the
    // content and the message quotes the text.
    if (auto t = parseIso8601(s))
        return *t;
    throw JsonFormatException(QStringLiteral("字段 ") + pathText(path) + QStringLiteral(" 不是合法的 ISO-8601 时间：") +
                              QString::fromUtf8(s.data(), qsizetype(s.size())));
}

std::optional<Instant> jsonDateTimeOrNull(JsonValue value, std::string_view path)
{
    if (value.isNull())
        return std::nullopt;
    return jsonDateTime(value, path);
}

namespace detail {
void throwNotAnObject(JsonValue value, std::string_view path, size_t index)
{
    // Element 2 of "items" is reported as "items[2]". The string is built only on failure, so a
    // good list doesn't pay for it.
    const std::string elementPath = std::string(path) + '[' + std::to_string(index) + ']';
    fail(value, elementPath, QStringLiteral("对象"));
}
} // namespace detail

} // namespace orvane
