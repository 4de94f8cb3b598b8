#include "app/provider_registration.h"

#include "app/application/root_gate.h"
#include "core/providers/ui_providers.h"
#include "features/app_update/api/app_update_controller.h"
#include "features/attachments/application/attachment_services.h"
#include "features/attachments/application/shared_files/orvane_files_controller.h"
#include "features/blueprints/application/blueprint_providers.h"
#include "features/blueprints/application/editor/blueprint_editor_controller.h"
#include "features/blueprints/application/library/blueprint_pages_registration.h"
#include "features/bot_config/application/bot_config_registration.h"
#include "features/bots/api/bots_registration.h"
#include "features/bots/application/bot_interaction_host.h"
#include "features/character_cards/api/character_card_registration.h"
#include "features/chat/api/active_conversation.h"
#include "features/chat/application/chat_registration.h"
#include "features/feedback/application/feedback_page_controller.h"
#include "features/identity/application/auth_page_controller.h"
#include "features/legal/application/legal_document_controller.h"
#include "features/local_direct_bots/api/local_direct_bot_providers.h"
#include "features/local_direct_pages/application/local_direct_chat_controller.h"
#include "features/notifications/application/notification_registration.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/orvanes/application/list/orvane_list_page_controller.h"
#include "features/orvanes/application/manage/orvane_members_controller.h"
#include "features/photo_annotate/api/photo_annotate_registration.h"
#include "features/presence/application/presence_controller.h"
#include "features/previews/application/link_preview_controller.h"
#include "features/reminders/api/reminders_face.h"
#include "features/report/application/report_sheet_controller.h"
#include "features/schedules/application/schedule_registration.h"
#include "features/settings/api/settings_face.h"
#include "features/shell/application/shell_providers.h"
#include "features/tasks/application/create/create_task_controller.h"
#include "features/tasks/application/edit/task_edit_controller.h"
#include "features/tasks/application/plaza/task_browsing_registration.h"
#include "features/tasks/application/task_registration.h"
#include "features/tickets/api/tickets_face.h"
#include "features/transfer/api/transfer_registration.h"
#include "shared/design/appearance/design_providers.h"
#include "shared/widgets/widget_providers.h"

namespace orvane {

void registerClientProviders(ProviderRegistry &registry)
{
    registry.add(rootGateProvider);
    registerDesignProviders(registry);
    registerWidgetProviders(registry);
    registerUiProviders(registry);
    registerOrvaneProviders(registry);
    orvanes::registerOrvaneManageProviders(registry);
    orvanes::registerOrvanePageProviders(registry);
    registerBlueprintProviders(registry);
    blueprints::registerBlueprintPageProviders(registry);
    blueprints::registerBlueprintEditorProviders(registry);
    registerTaskProviders(registry);
    registerCreateTaskProviders(registry);
    registerTaskEditProviders(registry);
    tasks::registerTaskBrowsingProviders(registry);
    identity::registerIdentityPageProviders(registry);
    shell::registerShellProviders(registry);
    attachments::registerAttachmentProviders(registry);
    attachments::registerAttachmentPageProviders(registry);
    schedules::registerSchedulePageProviders(registry);
    chat::registerChatProviders(registry);
    presence::registerPresenceProviders(registry);
    previews::registerPreviewProviders(registry);
    report::registerReportProviders(registry);
    legal::registerLegalProviders(registry);
    appupdate::registerAppUpdateProviders(registry);
    feedback::registerFeedbackProviders(registry);
    bots::registerBotProviders(registry);
    bots::botHostActiveConversation() = &chat::activeConversationId();
    notifications::registerNotificationProviders(registry);
    charactercards::registerCharacterCardProviders(registry);
    botconfig::registerBotConfigProviders(registry);
    localdirect::registerLocalDirectBotProviders(registry);
    localdirect::registerLocalDirectPageProviders(registry);
    photoannotate::registerPhotoAnnotateProviders(registry);
    transfer::registerTransferProviders(registry);
    reminders::registerReminderProviders(registry);
    tickets::registerTicketProviders(registry);
    settings::registerSettingsProviders(registry);
}

} // namespace orvane
