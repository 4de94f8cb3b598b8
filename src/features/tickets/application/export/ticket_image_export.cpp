/*
 * Paints a ticket card, stores it as a PNG in the share folder and has the photo album take a
 * copy. save() checks the id and the folder, then sends writePicture() to a worker, which encodes
 * what composeTicketPicture() paints. A failure to paint travels up as a null image, then as empty
 * bytes, and becomes an exception in writePicture().
 */
#include "features/tickets/application/export/ticket_image_export.h"

#include "core/media/media_bridge.h"
#include "core/platform/worker.h"
#include "core/storage/app_paths.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <cmath>
#include <stdexcept>

namespace orvane::tickets {

bool isTicketImageId(const QString &taskId)
{
    // The pattern is anchored, so the whole text must match: a suffix, a path separator or an
    // upper-case digit rules the id out as part of a file name.
    static const QRegularExpression uuid(QRegularExpression::anchoredPattern(
        QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")));
    return uuid.match(taskId).hasMatch();
}

QString ticketShareFolder()
{
    return AppPaths::appSupportDirectory() + QStringLiteral("/share");
}

QImage composeTicketPicture(const TicketCapture &capture)
{
    // A card is a few thousand pixels tall at most; a size past what the
    // painter can draw is refused before anything is allocated.
    constexpr double largestSide = 32767 - 2 * ticketPictureMargin;
    const double sw = capture.size.width() * ticketPictureRatio;
    const double sh = capture.size.height() * ticketPictureRatio;
    // The negated test also refuses a NaN size, and it runs on doubles because a huge side would
    // not fit an int. A boundary of 336 × 500 passes as 1008 × 1500 and gives a picture of 1152 ×
    // 1644.
    if (!(sw > 0 && sh > 0 && sw <= largestSide && sh <= largestSide))
        return QImage();
    const int w = int(std::lround(sw));
    const int h = int(std::lround(sh));
    QImage picture(w + 2 * ticketPictureMargin, h + 2 * ticketPictureMargin, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return picture;
    picture.fill(capture.background);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The margin is in device pixels, so it is applied before the scale; after it, 72 would become
    // 216.
    painter.translate(ticketPictureMargin, ticketPictureMargin);
    painter.scale(ticketPictureRatio, ticketPictureRatio);
    painter.setClipRect(QRectF(QPointF(), capture.size));
    if (capture.paint)
        capture.paint(painter);
    painter.end();
    return picture;
}

QByteArray encodeTicketPicture(const TicketCapture &capture)
{
    QByteArray bytes;
    const QImage picture = composeTicketPicture(capture);
    if (picture.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed save may leave part of a PNG in the buffer; the caller knows a failure only by
    // empty bytes.
    if (!picture.save(&buffer, "PNG"))
        bytes.clear();
    return bytes;
}

QString TicketImageExport::writePicture(const QString &path, const TicketCapture &capture)
{
    const QByteArray bytes = encodeTicketPicture(capture);
    if (bytes.isEmpty())
        throw MediaBridgeException(QStringLiteral("ENCODE_FAILED"), QStringLiteral("图片没有生成出来"));
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw std::runtime_error("the share folder cannot be made");
    // Beside the target under a temporary name, flushed, then renamed over
    // an earlier picture of the same task.
    QSaveFile out(path);
    // A short write counts as a failure, and cancelling leaves an earlier picture at the path
    // unchanged.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        throw std::runtime_error("the picture cannot be written");
    }
    if (!out.commit())
        throw std::runtime_error("the picture cannot be written");
    return path;
}

QCoro::Task<> TicketImageExport::save(QString taskId, TicketCapture capture, std::shared_ptr<MediaBridge> bridge)
{
    if (!isTicketImageId(taskId))
        throw std::invalid_argument("not a task id");
    const QString path = ticketShareFolder() + QStringLiteral("/ticket_") + taskId + QStringLiteral(".png");
    // The application folder is private (700); the worker adds share/ to it.
    if (!AppPaths::ensureAppSupportDirectory())
        throw std::runtime_error("the application folder cannot be made");
    auto writing = runOnWorker([path, capture = std::move(capture)] { return writePicture(path, capture); });
    const QString written = co_await writing;
    // The album keeps its own copy; ours goes whether the copy was made or not.
    std::exception_ptr failure;
    // The album's failure is held back so that the file is removed first, then rethrown to the
    // caller.
    try {
        auto saving = bridge->saveImageToAlbum(written);
        co_await saving;
    } catch (...) {
        failure = std::current_exception();
    }
    QFile::remove(written);
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace orvane::tickets
