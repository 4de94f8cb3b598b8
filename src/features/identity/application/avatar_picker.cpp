/*
 * Runs one avatar pick from the button press to a single closing signal. pick() raises the picking
 * flag and starts pickTask(), which asks the bridge for its capabilities, lets
 * chooseAvatarSource() put the question to the user, and fetches one photo. The outcome is
 * collected in local values and reported at the end, where cropRequested or cancelled follows the
 * cleared flag.
 */
#include "features/identity/application/avatar_picker.h"

#include "core/actions/action_state.h"
#include "core/diagnostics/uncaught.h"
#include "core/errors/api_exception.h"
#include "features/attachments/api/attachment_source_sheet.h"

#include <QPointer>

namespace orvane::identity {

QCoro::Task<std::optional<bool>> chooseAvatarSource(QPointer<QQuickItem> context, MediaCapabilities capabilities,
                                                    QString title)
{
    if (!context)
        co_return std::nullopt;
    QPointer<OrvanePromise> promise = showAttachmentSourceSheet(context, capabilities, true, title);
    auto answering = awaitAttachmentSource(promise);
    const std::optional<AttachmentSource> source = co_await answering;
    // The answer counts only if the device has that source: a gallery answer with
    // capabilities.gallery false falls through to none, just like a dismissed sheet.
    if (source == AttachmentSource::camera && capabilities.camera)
        co_return true;
    if (source == AttachmentSource::gallery && capabilities.gallery)
        co_return false;
    co_return std::nullopt;
}

AvatarPicker::AvatarPicker(QObject *parent) : QObject(parent) {}

void AvatarPicker::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged();
}

QQuickItem *AvatarPicker::context() const
{
    if (m_context)
        return m_context;
    // Null when the parent is not a QQuickItem; chooseAvatarSource() then gives none and the pick
    // ends as cancelled.
    return qobject_cast<QQuickItem *>(parent());
}

void AvatarPicker::setContext(QQuickItem *context)
{
    if (context == m_context)
        return;
    m_context = context;
    emit contextChanged();
}

void AvatarPicker::setMedia(AvatarMediaController *media)
{
    if (media == m_media)
        return;
    m_media = media;
    emit mediaChanged();
}

bool AvatarPicker::pick()
{
    if (m_picking)
        return false;
    // Set before the task starts, so a second call made while the sheet is open is turned away.
    m_picking = true;
    emit pickingChanged();
    spawnDetached(pickTask());
    return true;
}

QCoro::Task<> AvatarPicker::pickTask()
{
    // The picker can be destroyed during any co_await, so self is tested after each one before a
    // member is touched. The bridge and the folder are copied to locals first, because m_media may
    // go away as well.
    QPointer<AvatarPicker> self(this);
    std::shared_ptr<MediaBridge> bridge;
    QString workDirectory;
    if (m_media) {
        bridge = m_media->bridge();
        workDirectory = m_media->workDirectory();
    }
    const ApiException unsupported(QStringLiteral("UNSUPPORTED"),
                                   QStringLiteral("当前设备不支持选择图片，请在手机或 Mac 上设置头像。"));
    std::optional<ApiException> failure;
    std::optional<QString> picked;
    std::optional<bool> camera;
    if (!bridge) {
        failure = unsupported;
    } else {
        auto asking = bridge->capabilities();
        const MediaCapabilities capabilities = co_await asking;
        if (!self)
            co_return;
        if (!capabilities.camera && !capabilities.gallery) {
            failure = unsupported;
        } else {
            auto choosing = chooseAvatarSource(self->context(), capabilities, self->m_title);
            camera = co_await choosing;
            if (!self)
                co_return;
        }
    }
    // Tests that a choice was made, not which one: gallery is a present false and must enter here
    // too.
    if (camera) {
        QList<PickedMedia> media;
        try {
            auto picking = bridge->pickImages(*camera, 1);
            media = co_await picking;
        } catch (const MediaBridgeException &e) {
            failure = ApiException(e.code(), e.message());
        }
        if (!self)
            co_return;
        if (!media.isEmpty())
            picked = media.first().path;
    }
    // Cleared before the closing signals, so that a handler of cropRequested or cancelled can call
    // pick() again.
    self->m_picking = false;
    emit self->pickingChanged();
    if (failure)
        ActionFeedback::reportError(std::make_exception_ptr(*failure));
    if (picked)
        emit self->cropRequested(*picked, workDirectory);
    else
        emit self->cancelled();
}

} // namespace orvane::identity
