/*
 * Decodes an image on a worker thread and paints it clipped to rounded corners. Setting a source
 * clears the held image and starts a decode; a look change starts another only when the decode
 * sizes differ from those last asked for. Each decode carries a generation number, so only the
 * newest one's result is kept. Painting uses that image and the rectangle worked out from it, or
 * the placeholder while there is none.
 */
#include "features/chat/presentation/room/images/chat_rounded_image.h"

#include <QFutureWatcher>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>

namespace orvane::chat {

namespace {

// Decoded with its orientation applied, at `longest` on its longer side or,
// when `width` is set, at that width; never enlarged.
QImage decode(const QString &path, int longest, int width)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    // The reader's size is the stored one, before orientation. The quarter-turn bit is set in
    // every transformation that swaps the sides, so a 4000 × 3000 file shown upright counts as
    // 3000 × 4000 below.
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    if (turned)
        size.transpose();
    if (size.isValid()) {
        QSize scaled;
        // With width 600, 3000 × 4000 becomes 600 × 800; without a width and with longest 480 it
        // becomes 360 × 480. The lower bound of 1 keeps a very flat picture from rounding to no
        // height.
        if (width > 0 && size.width() > width)
            scaled = QSize(width, std::max(1, int(std::lround(double(size.height()) * width / size.width()))));
        else if (width <= 0 && std::max(size.width(), size.height()) > longest)
            scaled = size.scaled(longest, longest, Qt::KeepAspectRatio);
        // Scaling happens before the turn, so the size goes back to stored orientation. It stays
        // invalid for a small enough picture, which is then read at full size.
        if (scaled.isValid())
            reader.setScaledSize(turned ? scaled.transposed() : scaled);
    }
    return reader.read();
}

} // namespace

ChatRoundedImage::ChatRoundedImage(QQuickItem *parent) : PaintedPictureItem(parent)
{
    setAntialiasing(true);
    connect(this, &ChatRoundedImage::lookChanged, this, [this] {
        // The sizes may be set after the source: decode again at the new ones.
        if (!m_source.isEmpty() && (m_decodedSize != m_decodeSize || m_decodedWidth != m_decodeWidth))
            load();
        emit pictureChanged();
        update();
    });
    connect(this, &QQuickItem::widthChanged, this, &ChatRoundedImage::pictureChanged);
    connect(this, &QQuickItem::heightChanged, this, &ChatRoundedImage::pictureChanged);
}

void ChatRoundedImage::setSource(const QUrl &source)
{
    if (m_source == source)
        return;
    m_source = source;
    m_image = QImage();
    emit sourceChanged();
    emit pictureChanged();
    update();
    load();
}

// Decodes the source at the current sizes; a picture already shown stays
// until the new one is there.
void ChatRoundedImage::load()
{
    // Counted up even for an empty source, so that a decode still running for the former one is
    // dropped when it finishes.
    const quint64 generation = ++m_generation;
    m_decodedSize = m_decodeSize;
    m_decodedWidth = m_decodeWidth;
    const QUrl source = m_source;
    const QString path = source.isLocalFile() ? source.toLocalFile() : source.toString();
    if (path.isEmpty())
        return;
    auto *watcher = new QFutureWatcher<QImage>(this);
    QPointer<ChatRoundedImage> self(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [self, watcher, generation] {
        watcher->deleteLater();
        if (!self || self->m_generation != generation)
            return;
        self->m_image = watcher->result();
        emit self->pictureChanged();
        self->update();
    });
    watcher->setFuture(QtConcurrent::run(decode, path, m_decodeSize, m_decodeWidth));
}

QRectF ChatRoundedImage::pictureRect() const
{
    const QRectF box(0, 0, width(), height());
    if (!m_fit || m_image.isNull() || m_image.width() <= 0 || m_image.height() <= 0)
        return box;
    // A 400 × 400 image in a 200 × 100 box gets scale 0.25: 100 × 100, starting at x 50.
    const double scale = std::min(box.width() / m_image.width(), box.height() / m_image.height());
    const QSizeF shown(m_image.width() * scale, m_image.height() * scale);
    return QRectF((box.width() - shown.width()) / 2, (box.height() - shown.height()) / 2, shown.width(),
                  shown.height());
}

void ChatRoundedImage::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = pictureRect();
    QPainterPath clip;
    clip.addRoundedRect(box, m_radius, m_radius);
    painter->setClipPath(clip);
    if (m_image.isNull()) {
        painter->fillRect(box, m_placeholder);
        return;
    }
    if (m_fit) {
        painter->drawImage(box, m_image);
        return;
    }
    // Cover: the middle of the image at the box's aspect.
    const QSizeF img = m_image.size();
    // The same image and box give scale 0.5, so a 400 × 200 part starting at y 100 is drawn.
    const double scale = std::max(box.width() / img.width(), box.height() / img.height());
    const QSizeF part(box.width() / scale, box.height() / scale);
    const QRectF from((img.width() - part.width()) / 2, (img.height() - part.height()) / 2, part.width(),
                      part.height());
    painter->drawImage(box, m_image, from);
}

} // namespace orvane::chat
