#include "core/platform/worker.h"
#include "image_painter/image_painter_controller.h"
#include "image_painter/paint_scene.h"
#include "image_painter/png_encoder.h"

#include <QPointer>
#include <exception>

namespace orvane::imagepainter {
namespace {

// Draws the scene at the picture's size and encodes it; empty when there is
// no picture or the encoder yields nothing.
QByteArray encodeScene(const PaintScene &scene, QSizeF itemSpace)
{
    QByteArray bytes;
    try {
        QImage canvas = renderScene(scene, itemSpace);
        if (canvas.isNull())
            return {};
        bytes = encodePng(canvas);
    } catch (const std::exception &) {
        return {}; // out of memory for a large canvas: no export
    }
    return bytes;
}

} // namespace

QCoro::Task<std::optional<QByteArray>> ImagePainterController::exportImage()
{
    if (m_image.isNull())
        co_return std::nullopt;
    // What paint() reads, as it is now: later changes do not reach the export.
    PaintScene scene = captureScene(*this);
    const QSizeF itemSpace = m_imageSize;
    QPointer<ImagePainterController> alive(this);
    auto encoding = runOnWorker([scene = std::move(scene), itemSpace] { return encodeScene(scene, itemSpace); });
    QByteArray bytes = co_await std::move(encoding);
    if (!alive || bytes.isEmpty())
        co_return std::nullopt;
    co_return bytes;
}

} // namespace orvane::imagepainter
