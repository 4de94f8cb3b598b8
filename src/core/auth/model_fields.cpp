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
    throw JsonTypeError(QStringLiteral("字段 ") + QString::fromUtf8(path.data(), qsizetype(path.size()))
                        + QStringLiteral(" 应为") + QString::fromUtf8(expected) + QStringLiteral("，实际为 ")
                        + jsonTypeName(value));
}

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
    return toBoostObject(o);
}

std::optional<QString> textIfText(JsonValue value)
{
    if (value.isMissing())
        return std::nullopt;
    std::string_view s;
    if (value.element().get(s) != simdjson::SUCCESS)
        return std::nullopt;
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

std::string storedDateTime(Instant instant)
{
    using namespace std::chrono;
    const auto day = floor<days>(instant);
    const year_month_day ymd{day};
    const hh_mm_ss<microseconds> tod{instant - day};
    const int micros = int(tod.subseconds().count());
    const int y = int(ymd.year());
    char buf[64];
    // Years outside 0..9999 take the expanded form with a sign and six digits.
    const char *yearFormat = (y < 0 || y > 9999) ? "%+07d" : "%04d";
    int n = std::snprintf(buf, sizeof buf, yearFormat, y);
    n += std::snprintf(buf + n, sizeof buf - size_t(n), "-%02u-%02uT%02d:%02d:%02d.%03d", unsigned(ymd.month()),
                       unsigned(ymd.day()), int(tod.hours().count()), int(tod.minutes().count()),
                       int(tod.seconds().count()), micros / 1000);
    if (micros % 1000 != 0)
        n += std::snprintf(buf + n, sizeof buf - size_t(n), "%03d", micros % 1000);
    buf[n++] = 'Z';
    return std::string(buf, size_t(n));
}

} // namespace orvane::detail
