#include "features/chat/application/chat_registration.h"

#include "features/chat/application/bot_activities.h"
#include "features/chat/application/chat_room_controller.h"
#include "features/chat/application/chat_unread_controller.h"
#include "features/chat/application/conversations_controller.h"
#include "features/chat/application/emoji/quick_reactions_controller.h"
#include "features/chat/application/markdown/chat_link_controller.h"
#include "features/chat/application/pinned_conversations_controller.h"
#include "features/chat/application/room/chat_page_controller.h"
#include "features/chat/application/room/composer/chat_composer_controller.h"
#include "features/chat/application/social_controllers.h"
#include "features/chat/data/chat_repository.h"
#include "features/chat/data/social_repository.h"

namespace orvane::chat {

void registerChatProviders(ProviderRegistry &registry)
{
    registry.add(chatRepositoryProvider);
    registry.add(conversationsProvider);
    registry.add(pinnedConversationsProvider);
    registry.add(chatUnreadProvider);
    registry.add(socialRepositoryProvider);
    registry.add(friendsProvider);
    registry.add(friendRequestsProvider);
    registry.add(blockedUsersProvider);
    registry.add(conversationBotActivitiesProvider);
    registerChatRoomProviders(registry);
    registerChatEmojiProviders(registry);
    registerChatLinkProviders(registry);
    registry.add(chatPageProvider);
    registerChatComposerProviders(registry);
}

} // namespace orvane::chat
