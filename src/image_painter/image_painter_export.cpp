#include "image_painter/image_painter_controller.h"

namespace orvane::imagepainter {

// Placeholder body: the export lands with the painter.
QCoro::Task<std::optional<QByteArray>> ImagePainterController::exportImage()
{
    co_return std::nullopt;
}

} // namespace orvane::imagepainter
