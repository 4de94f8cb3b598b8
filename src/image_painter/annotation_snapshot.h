#pragma once

// An annotation as vectors, detached from any controller: the size of the item
// space, the items in drawing order and the watermark. Its JSON form is both a
// stored format (the photo export queue's jobs) and a message format (the
// native renderer): members in the order written here, colours as unsigned
// 32-bit integers, doubles as floating-point numbers.

#include "core/json/json_fwd.h"
#include "image_painter/paint_info.h"

#include <QByteArray>
#include <QList>
#include <optional>

namespace orvane::imagepainter {

struct AnnotationVectorSnapshot {
    double originalWidth = 0;
    double originalHeight = 0;
    QList<PaintInfo> items;
    std::optional<WatermarkSpec> watermark;

    // Items, or a watermark with a line that is not blank.
    bool hasEdits() const;
    bool operator==(const AnnotationVectorSnapshot &) const = default;

    boost::json::object toJson() const;
    // Tolerant of missing members and of entries that are not items or
    // points (skipped); a value of the wrong kind throws JsonFormatException.
    static AnnotationVectorSnapshot fromJson(JsonObject object);
    // The same from JSON text (throws JsonFormatException on bad text).
    static AnnotationVectorSnapshot fromJsonText(QByteArrayView text);
};

boost::json::object paintInfoToJson(const PaintInfo &item);
PaintInfo paintInfoFromJson(JsonObject object);
boost::json::object watermarkToJson(const WatermarkSpec &watermark);
// None for a watermark without a line that is not blank.
std::optional<WatermarkSpec> watermarkFromJson(JsonObject object);

} // namespace orvane::imagepainter
