#pragma once

#include "features/bot_config/application/direct_credential_store.h"

#include <QString>
#include <memory>

namespace orvane {
class MediaBridge;
}

namespace orvane::botconfig {

// A cropped avatar as the account's own avatar is prepared: a PNG named
// avatar.png, through the media bridge.
class MediaBotAvatarPreparer final : public BotAvatarPreparer {
public:
    MediaBotAvatarPreparer(std::shared_ptr<MediaBridge> bridge, QString workDirectory);
    QCoro::Task<PreparedUpload> prepare(QString croppedPath) override;

private:
    std::shared_ptr<MediaBridge> m_bridge;
    QString m_workDirectory;
};

} // namespace orvane::botconfig
