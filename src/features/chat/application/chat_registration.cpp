/*
 * Enters the chat feature's providers into the given registry, together with those of the features
 * whose content the chat pages show. Presence, previews, reports and bots come first, then the
 * chat repositories and lists, the room, the outbox sender, the composer and the page controllers.
 * Some go in as a group through a helper function, the others one by one with add().
 */
#include "features/chat/application/chat_registration.h"

#include "features/bots/api/bots_registration.h"
#include "features/chat/api/chat_feed.h"
#include "features/chat/api/chat_outbox_sending.h"
#include "features/chat/api/chat_unread_totals.h"
#include "features/chat/application/bot_activities.h"
#include "features/chat/application/chat_outbox_sender.h"
#include "features/chat/application/chat_room_controller.h"
#include "features/chat/application/chat_unread_controller.h"
#include "features/chat/application/conversations_controller.h"
#include "features/chat/application/emoji/quick_reactions_controller.h"
#include "features/chat/application/friends/bot_card_controller.h"
#include "features/chat/application/friends/friend_pages_controllers.h"
#include "features/chat/application/friends/user_card_controller.h"
#include "features/chat/application/markdown/chat_link_controller.h"
#include "features/chat/application/messages/hall_file_share_controller.h"
#include "features/chat/application/messages/messages_tab_controller.h"
#include "features/chat/application/messages/share_task_controller.h"
#include "features/chat/application/pinned_conversations_controller.h"
#include "features/chat/application/room/chat_page_controller.h"
#include "features/chat/application/room/commands/bot_activity_strip.h"
#include "features/chat/application/room/commands/bot_command_bar.h"
#include "features/chat/application/room/composer/chat_composer_controller.h"
#include "features/chat/application/search/chat_search_controller.h"
#include "features/chat/application/social_controllers.h"
#include "features/chat/data/chat_repository.h"
#include "features/chat/data/social_repository.h"
#include "features/presence/api/presence_registration.h"
#include "features/previews/api/previews_registration.h"
#include "features/report/api/report_registration.h"

namespace orvane::chat {

void registerChatProviders(ProviderRegistry &registry)
{
    // What the chat pages show of other features (each skips what is there already).
    presence::registerPresenceProviders(registry);
    previews::registerPreviewProviders(registry);
    report::registerReportProviders(registry);
    bots::registerBotProviders(registry);
    // The room controller works with the repository, the feed, the conversation list and the
    // unread counter entered here: it watches the first two and reaches the other two through
    // their notifiers.
    registry.add(chatRepositoryProvider);
    registry.add(chatFeedProvider);
    registry.add(conversationsProvider);
    registry.add(pinnedConversationsProvider);
    registry.add(chatUnreadProvider);
    registry.add(chatUnreadTotalsProvider);
    registry.add(socialRepositoryProvider);
    registry.add(friendsProvider);
    registry.add(friendRequestsProvider);
    registry.add(blockedUsersProvider);
    registry.add(conversationBotActivitiesProvider);
    // The room goes through a helper that asks the registry first, because a test may already have
    // entered the room provider.
    registerChatRoomProviders(registry);
    // These two belong together: the next provider derives its number from the sender's state, so
    // watching it builds the sender. Registration alone sends nothing.
    registry.add(chatOutboxSenderProvider);
    registry.add(chatOutboxSendingProvider);
    registerChatEmojiProviders(registry);
    registerChatLinkProviders(registry);
    registry.add(chatPageProvider);
    registerChatComposerProviders(registry);
    registry.add(botCommandBarProvider);
    registry.add(botActivityStripProvider);
    registry.add(userCardProvider);
    registry.add(botCardProvider);
    registry.add(addFriendProvider);
    registry.add(friendRequestsPageProvider);
    registry.add(blockedUsersPageProvider);
    registry.add(messagesTabProvider);
    registry.add(shareTaskProvider);
    registry.add(chatSearchProvider);
    registry.add(hallFileShareProvider);
}

} // namespace orvane::chat
