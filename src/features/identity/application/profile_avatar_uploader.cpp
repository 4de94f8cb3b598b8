/*
 * Turns a cropped file into the signed-in user's avatar in three awaited steps: prepare, upload,
 * adopt. uploadOwnAvatar() covers the first two and needs no QObject; uploadTask() adds the
 * session step and the closing signal, and runs under m_uploading through runAction.
 */
#include "features/identity/application/profile_avatar_uploader.h"

#include "core/auth/session_manager.h"
#include "core/errors/api_exception.h"
#include "features/identity/api/identity_face.h"

#include <QPointer>

namespace orvane::identity {

QCoro::Task<UserProfile> uploadOwnAvatar(std::shared_ptr<ProfileRepository> profiles, QString workDirectory,
                                         QString croppedPath)
{
    auto preparing = prepareAvatarImage(profiles->mediaBridge(), workDirectory, croppedPath);
    PreparedUpload prepared = co_await preparing;
    auto sending = profiles->uploadAvatar(prepared);
    UserProfile profile = co_await sending;
    co_return profile;
}

void ProfileAvatarUploader::setMedia(AvatarMediaController *media)
{
    if (media == m_media)
        return;
    m_media = media;
    emit mediaChanged();
}

bool ProfileAvatarUploader::upload(const QString &croppedPath)
{
    if (croppedPath.isEmpty())
        return false;
    return runAction(m_uploading, this, &ProfileAvatarUploader::uploadTask, croppedPath);
}

QCoro::Task<> ProfileAvatarUploader::uploadTask(QString croppedPath)
{
    QPointer<ProfileAvatarUploader> self(this);
    if (!m_media)
        throw ApiException(QStringLiteral("UNSUPPORTED"), QStringLiteral("当前设备不支持这项操作。"));
    // Shared pointers taken before the first co_await keep both objects alive if the page and its
    // media controller go away during the upload.
    std::shared_ptr<ProfileRepository> profiles = m_media->profiles();
    std::shared_ptr<SessionManager> sessions = m_media->sessions();
    const QString workDirectory = m_media->workDirectory();

    auto sending = uploadOwnAvatar(profiles, workDirectory, croppedPath);
    UserProfile profile = co_await sending;
    auto adopting = sessions->applyProfile(profile);
    co_await adopting;
    // By now the session has adopted the profile, even if the uploader was destroyed on the way;
    // only the signal is skipped then.
    if (self)
        emit self->uploaded();
}

} // namespace orvane::identity
