#pragma once

// A receipt saved as a picture: the card with its margin painted at three
// times its size on the era's background, encoded as PNG on a worker,
// written to share/ticket_<id>.png in the application folder, handed to the
// photo album and removed again.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

class QPainter;

namespace orvane {
class MediaBridge;
}

namespace orvane::tickets {

// The card's capture boundary as the worker paints it. Made on the GUI thread
// from a copy of what the card shows; `paint` draws the boundary (in logical
// pixels, from its top-left corner) and must touch nothing of the GUI thread.
struct TicketCapture {
    QSizeF size; // 336 × (card height + 36)
    QColor background;
    std::function<void(QPainter &)> paint;
};

inline constexpr double ticketPictureRatio = 3; // device pixels per logical pixel
inline constexpr int ticketPictureMargin = 72;  // device pixels of background round the boundary

// Only a task id in the service's lower-case UUID form names a file.
bool isTicketImageId(const QString &taskId);
// "<application folder>/share"; throws StateError without a home folder.
QString ticketShareFolder();
// The boundary at ×3, on its background with the margin: its width is
// 3 × boundary width + 144.
QImage composeTicketPicture(const TicketCapture &capture);
// The composed picture as PNG; empty when encoding fails.
QByteArray encodeTicketPicture(const TicketCapture &capture);

// The steps of one save, each ending in a MediaBridgeException (ENCODE_FAILED
// "图片没有生成出来", or the album's) or another failure.
class TicketImageExport {
public:
    // Refuses an id that is not a lower-case UUID (std::invalid_argument)
    // before anything is painted or written.
    static QCoro::Task<> save(QString taskId, TicketCapture capture, std::shared_ptr<MediaBridge> bridge);

    // The worker's half: paint, compose, encode and write through a
    // temporary file renamed over `path`. Returns the path written.
    static QString writePicture(const QString &path, const TicketCapture &capture);
};

} // namespace orvane::tickets
