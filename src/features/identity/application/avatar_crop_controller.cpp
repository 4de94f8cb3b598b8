/*
 * Decodes a picture, tracks a square crop over it while the user pans and zooms, and writes the
 * chosen area as a PNG. Setting a path only clears the previous result; load() does the decoding
 * and centres the crop, and pan() and zoomAt() do nothing until loaded() holds. confirm() renders
 * the crop into the work directory and hands the file's path on through accepted().
 */
#include "features/identity/application/avatar_crop_controller.h"

#include "core/actions/action_state.h"
#include "core/errors/api_exception.h"
#include "core/time/clock.h"

#include <chrono>

namespace orvane::identity {

AvatarCropController::AvatarCropController(QObject *parent) : QObject(parent)
{
    m_geometry.side = avatarCropSide(m_availableWidth);
}

void AvatarCropController::setImagePath(const QString &path)
{
    if (path == m_imagePath)
        return;
    m_imagePath = path;
    m_decoded = QImage();
    m_failed = false;
    // Re-arms load(), which otherwise runs once per path, even after a failed decode.
    m_loadedOnce = false;
    emit imagePathChanged();
    emit statusChanged();
}

void AvatarCropController::setWorkDirectory(const QString &directory)
{
    if (directory == m_workDirectory)
        return;
    m_workDirectory = directory;
    emit workDirectoryChanged();
}

void AvatarCropController::setAvailableWidth(qreal width)
{
    if (width == m_availableWidth)
        return;
    m_availableWidth = width;
    const qreal side = avatarCropSide(width);
    // Without an image only the side is stored; load() later builds the whole geometry from the
    // current width.
    if (loaded())
        m_geometry.resize(side);
    else
        m_geometry.side = side;
    emit availableWidthChanged();
    emit geometryChanged();
}

QUrl AvatarCropController::imageUrl() const
{
    return loaded() ? QUrl::fromLocalFile(m_imagePath) : QUrl();
}

void AvatarCropController::load()
{
    if (m_loadedOnce)
        return;
    m_loadedOnce = true;
    m_decoded = m_imagePath.isEmpty() ? QImage() : decodeAvatarImage(m_imagePath);
    // An empty path also ends up here as a failure, because it leaves a null image.
    m_failed = m_decoded.isNull();
    if (!m_failed)
        m_geometry = AvatarCropGeometry::centred(QSizeF(m_decoded.size()), avatarCropSide(m_availableWidth));
    emit statusChanged();
    emit geometryChanged();
}

void AvatarCropController::pan(qreal dx, qreal dy)
{
    if (!loaded())
        return;
    m_geometry.pan(QPointF(dx, dy));
    emit geometryChanged();
}

void AvatarCropController::zoomAt(qreal factor, qreal x, qreal y)
{
    if (!loaded())
        return;
    m_geometry.zoomBy(factor, QPointF(x, y));
    emit geometryChanged();
}

// False means only that canConfirm() refused; a failed write is reported to the user and still
// returns true.
bool AvatarCropController::confirm()
{
    if (!canConfirm())
        return false;
    m_busy = true;
    emit statusChanged();
    QString path;
    try {
        const auto micros =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::instance().now().time_since_epoch()).count();
        path = writeAvatarPng(renderAvatarCrop(m_decoded, m_geometry), m_workDirectory, micros);
    } catch (const ApiException &) {
        // Cleared so that the page leaves its busy state after a failure.
        m_busy = false;
        emit statusChanged();
        ActionFeedback::reportError(std::current_exception());
        return true;
    }
    // Stays busy while the page closes.
    emit accepted(path);
    return true;
}

} // namespace orvane::identity
