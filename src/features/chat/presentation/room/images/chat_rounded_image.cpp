#include "features/chat/presentation/room/images/chat_rounded_image.h"

#include <QFutureWatcher>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace orvane::chat {

namespace {

QImage decode(const QString &path, int longest)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        size.transpose();
    if (size.isValid() && std::max(size.width(), size.height()) > longest) {
        const QSize scaled = size.scaled(longest, longest, Qt::KeepAspectRatio);
        reader.setScaledSize(reader.transformation() & QImageIOHandler::TransformationRotate90 ? scaled.transposed()
                                                                                               : scaled);
    }
    return reader.read();
}

} // namespace

ChatRoundedImage::ChatRoundedImage(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &ChatRoundedImage::lookChanged, this, [this] { update(); });
}

void ChatRoundedImage::setSource(const QUrl &source)
{
    if (m_source == source)
        return;
    m_source = source;
    m_image = QImage();
    emit sourceChanged();
    update();
    const quint64 generation = ++m_generation;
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
        self->update();
    });
    watcher->setFuture(QtConcurrent::run(decode, path, m_decodeSize));
}

void ChatRoundedImage::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(0, 0, width(), height());
    QPainterPath clip;
    clip.addRoundedRect(box, m_radius, m_radius);
    painter->setClipPath(clip);
    if (m_image.isNull()) {
        painter->fillRect(box, m_placeholder);
        return;
    }
    // Cover: the middle of the image at the box's aspect.
    const QSizeF img = m_image.size();
    const double scale = std::max(box.width() / img.width(), box.height() / img.height());
    const QSizeF part(box.width() / scale, box.height() / scale);
    const QRectF from((img.width() - part.width()) / 2, (img.height() - part.height()) / 2, part.width(),
                      part.height());
    painter->drawImage(box, m_image, from);
}

} // namespace orvane::chat
