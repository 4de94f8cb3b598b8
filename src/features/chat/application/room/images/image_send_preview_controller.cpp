/*
 * Holds the picked images of a send preview, the one being looked at and the full-size choice, and
 * gives the page its texts. Each change to the list brings the current index back into range
 * before signals go out, so the getters can use it directly. The outcome leaves through confirmed
 * or dismissed, or is read as a map from resultMap.
 */
#include "features/chat/application/room/images/image_send_preview_controller.h"

#include <QVariantMap>
#include <algorithm>

namespace orvane::chat {

ImageSendPreviewController::ImageSendPreviewController(QObject *parent) : QObject(parent) {}

void ImageSendPreviewController::setMedia(QList<PickedMedia> media)
{
    m_media = std::move(media);
    // The inner max keeps the upper bound at 0 for an empty list; std::clamp must not get an upper
    // bound below the lower one.
    m_current = std::clamp(m_current, 0, std::max(0, count() - 1));
    emit mediaChanged();
    emit currentChanged();
}

void ImageSendPreviewController::setMediaList(const QVariantList &media)
{
    QList<PickedMedia> picked;
    // Entries that fromMap does not accept are dropped, so the resulting list can be shorter than
    // the one passed in.
    for (const QVariant &item : media)
        if (const auto m = PickedMedia::fromMap(item.toMap()))
            picked.append(*m);
    setMedia(std::move(picked));
}

QStringList ImageSendPreviewController::paths() const
{
    QStringList out;
    for (const PickedMedia &m : m_media)
        out.append(m.path);
    return out;
}

QString ImageSendPreviewController::title() const
{
    if (count() == 1)
        return QStringLiteral("发送图片");
    return QStringLiteral("发送 %1 张图片").arg(count());
}

QString ImageSendPreviewController::confirmLabel() const
{
    if (count() == 1)
        return QStringLiteral("添加");
    return QStringLiteral("%1 %2 张").arg(m_actionLabel).arg(count());
}

void ImageSendPreviewController::setActionLabel(const QString &label)
{
    if (m_actionLabel == label)
        return;
    m_actionLabel = label;
    emit mediaChanged();
}

void ImageSendPreviewController::setCurrentIndex(int index)
{
    index = std::clamp(index, 0, std::max(0, count() - 1));
    if (m_current == index)
        return;
    m_current = index;
    emit currentChanged();
}

QString ImageSendPreviewController::currentPath() const
{
    // Only emptiness needs a check, as m_current is kept inside a non-empty list.
    return m_media.isEmpty() ? QString() : m_media.at(m_current).path;
}

QString ImageSendPreviewController::currentName() const
{
    return m_media.isEmpty() ? QString() : m_media.at(m_current).name;
}

void ImageSendPreviewController::setFullSize(bool on)
{
    if (m_fullSize == on)
        return;
    m_fullSize = on;
    emit fullSizeChanged();
}

QString ImageSendPreviewController::hint() const
{
    return m_fullSize ? QStringLiteral("不压缩，文件较大") : QStringLiteral("默认压缩到长边 2560，省流量");
}

void ImageSendPreviewController::removeCurrent()
{
    // The last image cannot be removed, so the list never becomes empty this way.
    if (m_media.size() < 2)
        return;
    m_media.removeAt(m_current);
    // Removing the last of three moves the index from 2 to 1. Elsewhere the index stays and the
    // next image takes the place.
    m_current = std::clamp(m_current, 0, count() - 1);
    emit mediaChanged();
    emit currentChanged();
}

void ImageSendPreviewController::replaceAnnotated(int index, const QString &originalPath,
                                                  const attachments::AnnotationPageResult &result)
{
    // The path is compared as well as the index, because images may have been removed or replaced
    // since the annotation began. A result that no longer matches its image is dropped.
    if (index < 0 || index >= count() || m_media.at(index).path != originalPath || !result.valid())
        return;
    m_media[index] = PickedMedia{result.path, result.name, result.mimeType};
    emit mediaChanged();
    // The index has not moved, but the image shown under it has changed.
    if (index == m_current)
        emit currentChanged();
}

void ImageSendPreviewController::confirm()
{
    emit confirmed(m_media, m_fullSize);
}

QVariantMap ImageSendPreviewController::resultMap() const
{
    QVariantList media;
    for (const PickedMedia &m : m_media)
        media.append(QVariantMap{{QStringLiteral("path"), m.path},
                                 {QStringLiteral("name"), m.name},
                                 {QStringLiteral("mimeType"), m.mimeType}});
    // Carries the same two things as the confirmed signal, as plain maps and a flag.
    return {{QStringLiteral("media"), media}, {QStringLiteral("original"), m_fullSize}};
}

void ImageSendPreviewController::dismiss()
{
    emit dismissed();
}

} // namespace orvane::chat
