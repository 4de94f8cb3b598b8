#include "image_painter/annotation_snapshot.h"

#include "core/json/json_readers.h"

#include <boost/json.hpp>

namespace orvane::imagepainter {

// Placeholder bodies: the codec lands with its tests.
bool AnnotationVectorSnapshot::hasEdits() const
{
    return !items.isEmpty() || (watermark && !watermark->isEmpty());
}
boost::json::object AnnotationVectorSnapshot::toJson() const
{
    return {};
}
AnnotationVectorSnapshot AnnotationVectorSnapshot::fromJson(JsonObject)
{
    return {};
}
AnnotationVectorSnapshot AnnotationVectorSnapshot::fromJsonText(QByteArrayView)
{
    return {};
}
boost::json::object paintInfoToJson(const PaintInfo &)
{
    return {};
}
PaintInfo paintInfoFromJson(JsonObject)
{
    return {};
}
boost::json::object watermarkToJson(const WatermarkSpec &)
{
    return {};
}
std::optional<WatermarkSpec> watermarkFromJson(JsonObject)
{
    return std::nullopt;
}

} // namespace orvane::imagepainter
