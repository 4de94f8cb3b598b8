/*
 * Prepares a bot's avatar by handing the cropped file to the identity feature's image routine,
 * together with a media bridge and a work directory fixed at construction.
 */
#include "features/bot_config/application/bot_avatar_preparer.h"

#include "core/wiring/media_bridge_provider.h"
#include "features/attachments/api/attachment_repository.h"
#include "features/identity/api/avatar_crop.h"

namespace orvane::botconfig {

MediaBotAvatarPreparer::MediaBotAvatarPreparer(std::shared_ptr<MediaBridge> bridge, QString workDirectory)
    : m_bridge(std::move(bridge)), m_workDirectory(std::move(workDirectory))
{}

QCoro::Task<PreparedUpload> MediaBotAvatarPreparer::prepare(QString croppedPath)
{
    co_return co_await identity::prepareAvatarImage(m_bridge, m_workDirectory, croppedPath);
}

std::shared_ptr<BotAvatarPreparer> makeBotAvatarPreparer(Ref &ref)
{
    // The directory is read once, when the preparer is made; an existing preparer keeps that path.
    return std::make_shared<MediaBotAvatarPreparer>(ref.read(mediaBridgeProvider),
                                                    ref.read(attachmentRepositoryProvider)->workDirectory());
}

} // namespace orvane::botconfig
