#include "features/chat/application/chat_registration.h"

#include "features/chat/application/bot_activities.h"
#include "features/chat/application/social_controllers.h"
#include "features/chat/data/social_repository.h"

namespace orvane::chat {

void registerChatProviders(ProviderRegistry &registry)
{
    registry.add(socialRepositoryProvider);
    registry.add(friendsProvider);
    registry.add(friendRequestsProvider);
    registry.add(blockedUsersProvider);
    registry.add(conversationBotActivitiesProvider);
}

} // namespace orvane::chat
