/*
 * Converts annotation vectors to and from JSON. Writing builds boost::json objects; reading walks
 * a simdjson document through the JsonValue wrappers. The readers nest as the data does, from
 * snapshot to item to points, and each hands down a path so that a failure deep inside names the
 * exact member. Absent members take defaults and list entries of the wrong shape are mostly
 * dropped, while a scalar of the wrong kind throws. The public functions for a single item or
 * watermark share the same readers, starting from an empty path.
 */
#include "image_painter/annotation_snapshot.h"

#include "core/json/json_document.h"
#include "core/json/json_readers.h"

#include <boost/json.hpp>

#include <QLocale>

#include <cmath>
#include <string>

namespace orvane::imagepainter {

namespace {

using simdjson::dom::element_type;

// An empty prefix adds no dot: "" and "mode" give "mode", while "items[2]" and "mode" give
// "items[2].mode".
std::string member(std::string_view prefix, std::string_view key)
{
    std::string path(prefix);
    if (!path.empty())
        path += '.';
    path += key;
    return path;
}

// Calls nest for a list inside a list: element(element("points", 3), 1) gives "points[3][1]".
std::string element(std::string_view prefix, size_t index)
{
    return std::string(prefix) + '[' + std::to_string(index) + ']';
}

// Being noreturn lets the number switches end in this call without returning a value from that
// branch.
[[noreturn]] void failNumber(JsonValue value, std::string_view path)
{
    throw JsonFormatException(QStringLiteral("字段 ") + QString::fromUtf8(path.data(), qsizetype(path.size())) +
                              QStringLiteral(" 应为数字，实际为 ") + jsonTypeName(value));
}

// A missing value has no element to ask for its type, so it is reported as null before element()
// is touched.
element_type typeOf(JsonValue value)
{
    return value.isMissing() ? element_type::NULL_VALUE : value.element().type();
}

// Any of simdjson's three number kinds as a double; anything else fails.
double number(JsonValue value, std::string_view path)
{
    switch (typeOf(value)) {
    case element_type::INT64:
        return double(value.element().get_int64().value_unsafe());
    case element_type::UINT64:
        return double(value.element().get_uint64().value_unsafe());
    case element_type::DOUBLE:
        return value.element().get_double().value_unsafe();
    default:
        failNumber(value, path);
    }
}

// The fallback stands in for an absent or null member only; a string or a list still throws from
// number().
double numberOr(JsonValue value, std::string_view path, double fallback)
{
    return value.isNull() ? fallback : number(value, path);
}

// The low 32 bits of the number as an integer (a negative one in two's
// complement). A double is truncated first, and only when the truncation is
// an int64: a larger or non-finite one gives the default instead of
// converting out of range.
quint32 colorOf(JsonValue value, std::string_view path)
{
    switch (typeOf(value)) {
    case element_type::NULL_VALUE:
        return kDefaultPaintColor;
    case element_type::INT64:
        // Widening to 64 bits and then cutting to 32 keeps the bit pattern, so -16777216 reads as
        // 0xFF000000, opaque black.
        return quint32(quint64(value.element().get_int64().value_unsafe()));
    case element_type::UINT64:
        return quint32(value.element().get_uint64().value_unsafe());
    case element_type::DOUBLE: {
        const double d = std::trunc(value.element().get_double().value_unsafe());
        // The upper bound is exclusive because 2^63 is itself one past the largest int64, while
        // -2^63 is representable and allowed.
        if (std::isfinite(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            return quint32(quint64(qint64(d)));
        return kDefaultPaintColor;
    }
    default:
        failNumber(value, path);
    }
}

QString stringOrEmpty(JsonValue value, std::string_view path)
{
    return jsonStringOrNull(value, path).value_or(QString());
}

// A watermark line as text, whatever the entry holds.
QString textForm(simdjson::dom::element e)
{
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
        // Gives the fewest digits that read back as the same double, so 0.1 becomes "0.1" rather
        // than a long expansion.
        return QString::number(e.get_double().value_unsafe(), 'g', QLocale::FloatingPointShortest);
    case element_type::BOOL:
        return e.get_bool().value_unsafe() ? QStringLiteral("true") : QStringLiteral("false");
    case element_type::NULL_VALUE:
        return QStringLiteral("null");
    default:
        // Lists and objects become their compact JSON text, so an entry of any kind yields a line
        // instead of an error.
        return QString::fromStdString(simdjson::minify(e));
    }
}

// One coordinate of points[at]; the path is made only for the failure (a long
// stroke holds thousands of coordinates).
double coordinate(simdjson::dom::element e, std::string_view path, size_t at, size_t axis)
{
    switch (e.type()) {
    case element_type::INT64:
        return double(e.get_int64().value_unsafe());
    case element_type::UINT64:
        return double(e.get_uint64().value_unsafe());
    case element_type::DOUBLE:
        return e.get_double().value_unsafe();
    default:
        failNumber(JsonValue(e), element(element(path, at), axis));
    }
}

// A null entry is data: it is kept as a missing point, which lifts the pen when the stroke is
// drawn. An entry that is no list, or has fewer than two elements, is dropped without a gap, so
// its neighbours are joined. Elements after the second are ignored, but a coordinate that is not a
// number throws.
PaintPoints readPoints(JsonValue value, std::string_view path)
{
    PaintPoints points;
    if (value.isNull())
        return points;
    const JsonArray array = jsonList(value, path);
    points.reserve(qsizetype(array.size()));
    size_t index = 0;
    for (simdjson::dom::element entry : array) {
        // Taken before any entry can be skipped, so a path in an error counts positions in the
        // JSON list, not in the points kept so far.
        const size_t at = index++;
        if (entry.type() == element_type::NULL_VALUE) {
            points.append(std::nullopt);
            continue;
        }
        JsonArray pair;
        if (entry.get(pair) != simdjson::SUCCESS || pair.size() < 2)
            continue;
        auto coordinates = pair.begin();
        const double x = coordinate(*coordinates, path, at, 0);
        ++coordinates;
        const double y = coordinate(*coordinates, path, at, 1);
        // Not reachable from JSON text, but a peer's map may carry one; it
        // would poison every path it joined.
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        points.append(QPointF(x, y));
    }
    return points;
}

// Reads one item; prefix is where the object sits in the document and serves error messages only.
// Members are looked up by name, so their order in the input does not matter.
PaintInfo readItem(JsonObject object, std::string_view prefix)
{
    PaintInfo item;
    const std::string modePath = member(prefix, "mode");
    // An unknown mode name falls back to FreeStyle, whereas an absent mode leaves the value
    // PaintInfo starts with.
    if (const auto name = jsonStringOrNull(field(object, "mode"), modePath))
        item.mode = paintModeFromName(*name).value_or(PaintMode::FreeStyle);
    item.points = readPoints(field(object, "points"), member(prefix, "points"));
    item.color = colorOf(field(object, "color"), member(prefix, "color"));
    const double width = numberOr(field(object, "strokeWidth"), member(prefix, "strokeWidth"), kDefaultStrokeWidth);
    // A width that is not finite would spoil the pens, bounds and font sizes computed from it, so
    // the default replaces it.
    item.strokeWidth = std::isfinite(width) ? width : kDefaultStrokeWidth;
    item.text = stringOrEmpty(field(object, "text"), member(prefix, "text"));
    return item;
}

// Blank lines are kept as long as the specification as a whole is not empty; drawing filters them
// out later. Absent or null lines end as no watermark.
std::optional<WatermarkSpec> readWatermark(JsonObject object, std::string_view prefix)
{
    WatermarkSpec spec;
    const JsonValue lines = field(object, "lines");
    if (!lines.isNull()) {
        for (simdjson::dom::element entry : jsonList(lines, member(prefix, "lines")))
            spec.lines.append(textForm(entry));
    }
    if (spec.isEmpty())
        return std::nullopt;
    return spec;
}

// Items are appended in list order, which is also their drawing order. The top-level paths are
// bare member names, since there is no enclosing prefix.
AnnotationVectorSnapshot readSnapshot(JsonObject object)
{
    AnnotationVectorSnapshot snapshot;
    snapshot.originalWidth = numberOr(field(object, "originalWidth"), "originalWidth", 0);
    snapshot.originalHeight = numberOr(field(object, "originalHeight"), "originalHeight", 0);
    const JsonValue items = field(object, "items");
    if (!items.isNull()) {
        size_t index = 0;
        for (simdjson::dom::element entry : jsonList(items, "items")) {
            // Counts skipped entries too: if entry 0 is not an object, the next one is still
            // reported as items[1].
            const size_t at = index++;
            JsonObject itemObject;
            if (entry.get(itemObject) != simdjson::SUCCESS)
                continue;
            snapshot.items.append(readItem(itemObject, element("items", at)));
        }
    }
    JsonObject watermark;
    // Unlike items, a watermark of the wrong kind is ignored rather than thrown on. The missing
    // test has to come first, because element() is meant for a value that exists.
    if (const JsonValue value = field(object, "watermark");
        !value.isMissing() && value.element().get(watermark) == simdjson::SUCCESS)
        snapshot.watermark = readWatermark(watermark, "watermark");
    return snapshot;
}

} // namespace

bool AnnotationVectorSnapshot::hasEdits() const
{
    return !items.isEmpty() || (watermark && !watermark->isEmpty());
}

// The object keeps its members in insertion order, so the order of these assignments is the order
// in the written format. A blank watermark is left out and therefore reads back as none.
boost::json::object AnnotationVectorSnapshot::toJson() const
{
    boost::json::object out;
    out["originalWidth"] = boost::json::value(originalWidth);
    out["originalHeight"] = boost::json::value(originalHeight);
    boost::json::array list;
    list.reserve(size_t(items.size()));
    for (const PaintInfo &item : items)
        list.emplace_back(paintInfoToJson(item));
    out["items"] = std::move(list);
    if (watermark && !watermark->isEmpty())
        out["watermark"] = watermarkToJson(*watermark);
    return out;
}

AnnotationVectorSnapshot AnnotationVectorSnapshot::fromJson(JsonObject object)
{
    return readSnapshot(object);
}

// The document lives only inside the try block, so the snapshot must be complete before it goes;
// its strings are QString copies, not views into the text. A parse failure is rethrown as
// JsonFormatException, which leaves callers one exception type to handle.
AnnotationVectorSnapshot AnnotationVectorSnapshot::fromJsonText(QByteArrayView text)
{
    try {
        const JsonDocument document = JsonDocument::parse(text.toByteArray());
        return readSnapshot(jsonMap(document.root(), "snapshot"));
    } catch (const JsonParseException &e) {
        throw JsonFormatException(e.message());
    }
}

// The inverse of readItem: missing points become null entries and keep their place, so the breaks
// in a stroke survive the round trip.
boost::json::object paintInfoToJson(const PaintInfo &item)
{
    boost::json::object out;
    out["mode"] = paintModeName(item.mode).toStdString();
    boost::json::array points;
    points.reserve(size_t(item.points.size()));
    for (const PaintPoint &point : item.points) {
        // JSON has no infinities: writeJson would turn the coordinate into
        // null, and a pair with a null fails the whole read. The reader skips
        // such a point, so the writer leaves it out.
        if (point && (!std::isfinite(point->x()) || !std::isfinite(point->y())))
            continue;
        if (point)
            points.emplace_back(boost::json::array{boost::json::value(point->x()), boost::json::value(point->y())});
        else
            points.emplace_back(nullptr);
    }
    out["points"] = std::move(points);
    // Written unsigned, so 0xFF000000 appears as 4278190080 and not as a negative number.
    out["color"] = std::uint64_t(item.color);
    out["strokeWidth"] = boost::json::value(item.strokeWidth);
    // Empty text is omitted, as the reader turns an absent member back into an empty string.
    if (!item.text.isEmpty())
        out["text"] = item.text.toStdString();
    return out;
}

// The empty prefix makes error paths start at the item's own members, for example "points[0][1]".
PaintInfo paintInfoFromJson(JsonObject object)
{
    return readItem(object, {});
}

// Writes the lines as they are, blank ones included; leaving out a blank watermark is up to the
// caller, as toJson does.
boost::json::object watermarkToJson(const WatermarkSpec &watermark)
{
    boost::json::array lines;
    lines.reserve(size_t(watermark.lines.size()));
    for (const QString &line : watermark.lines)
        lines.emplace_back(line.toStdString());
    boost::json::object out;
    out["lines"] = std::move(lines);
    return out;
}

std::optional<WatermarkSpec> watermarkFromJson(JsonObject object)
{
    return readWatermark(object, {});
}

} // namespace orvane::imagepainter
