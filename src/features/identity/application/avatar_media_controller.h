#pragma once

#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace orvane {
class MediaBridge;
class ProfileRepository;
class SessionManager;
} // namespace orvane

namespace orvane::identity {

// What every avatar change works with: the media bridge that picks and
// prepares photos, the folder cropped files go to, the profile repository
// that uploads them and the session that adopts the new profile.
struct AvatarMedia {
    std::shared_ptr<MediaBridge> bridge;
    QString workDirectory;
    std::shared_ptr<ProfileRepository> profiles;
    std::shared_ptr<SessionManager> sessions;
    bool operator==(const AvatarMedia &) const = default;
};

// The avatar pieces' hold on the container: a page sets it on the picker and
// the uploader it creates (AvatarPickFlow and the shell do), so that they
// need no lookup of their own.
class AvatarMediaController : public ORVANE_NOTIFIER(orvane::identity::AvatarMedia) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through AvatarMediaHandle")

public:
    AvatarMedia build(Ref &ref) override;

    std::shared_ptr<MediaBridge> bridge() const { return state().bridge; }
    QString workDirectory() const { return state().workDirectory; }
    std::shared_ptr<ProfileRepository> profiles() const { return state().profiles; }
    std::shared_ptr<SessionManager> sessions() const { return state().sessions; }
};

inline const NotifierProvider<AvatarMediaController> avatarMediaProvider{QStringLiteral("avatarMedia"),
                                                                         AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(AvatarMediaHandle, orvane::identity::AvatarMediaController, avatarMediaProvider)

} // namespace orvane::identity
