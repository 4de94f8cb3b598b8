#pragma once

#include "core/actions/action_state.h"
#include "features/identity/application/avatar_media_controller.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace orvane::identity {

// The signed-in user's own avatar from a cropped PNG: prepared through the
// media bridge, sent with ProfileRepository.uploadAvatar (ticket, storage PUT,
// completion), and the returned profile adopted by the session, so every
// screen that shows the profile rebuilds. Failures go to the error toast.
class ProfileAvatarUploader : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::ActionState *uploading READ uploading CONSTANT FINAL)
    // Where the repositories come from (the page's AvatarMediaHandle).
    Q_PROPERTY(orvane::identity::AvatarMediaController *media READ media WRITE setMedia NOTIFY mediaChanged FINAL)

public:
    explicit ProfileAvatarUploader(QObject *parent = nullptr) : QObject(parent) {}

    ActionState *uploading() { return &m_uploading; }
    AvatarMediaController *media() const { return m_media; }
    void setMedia(AvatarMediaController *media);

    // False while an upload runs, or for an empty path.
    Q_INVOKABLE bool upload(const QString &croppedPath);

signals:
    // The session holds the new profile.
    void uploaded();
    void mediaChanged();

private:
    QCoro::Task<> uploadTask(QString croppedPath);

    ActionState m_uploading;
    QPointer<AvatarMediaController> m_media;
};

} // namespace orvane::identity
