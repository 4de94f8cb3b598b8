/*
 * Builds the list of pages that can be rendered as screenshots. An entry joins a QML source and
 * window sizes with up to two callbacks on a PageHarness: the first registers providers and seeds
 * the fake service, the second looks up what was seeded and returns the page's properties. The
 * second depends on the first, so an entry's callbacks belong together. Data mostly passes between
 * them through the service's store, where the signed-in account is found again by its address.
 * Controllers handed to QML are owned by the engine or by globals here, as the properties hold
 * bare pointers.
 */
#include "screenshot_runner.h"
// ---- usage ----
#include "settings/usage_shots.h"
// ---- end of usage ----

#include "settings/profile_shots.h"
#include "settings/sticker_shots.h"
#include "settings/storage_shots.h"
// ---- appearance ----
#include "settings/appearance_shots.h"
// ---- end of appearance ----
// ---- fun lab ----
#include "settings/fun_lab_shots.h"
// ---- end of fun lab ----
#include "settings/tokens_shots.h"
// ---- tickets ----
#include "tickets/tickets_shots.h"
#include "tickets_wallet/wallet_shots.h"
// ---- end of tickets ----
// ---- wallet detail ----
#include "tickets_detail/wallet_detail_shots.h"
// ---- end of wallet detail ----
// ---- ticket scene ----
#include "tickets/scene/ticket_scene_shots.h"
// ---- end of ticket scene ----

#include "chat_composer_shots.h"
#include "chat_room_rows/room_rows_demo.h"

#include "app/app_frame.h"
#include "application/example_notes_controller.h"
#include "chat_voice/room_media_shots.h"
#include "chat_voice/voice_shots.h"
#include "core/json/json_document.h"
#include "core/json/json_readers.h"
#include "core/providers/ui_providers.h"
#include "core/storage/chat_drafts.h"
#include "core/time/clock.h"
#include "example_routes.h"
#include "features/app_update/api/app_update_controller.h"
#include "features/attachments/api/attachment_models.h"
#include "features/attachments/api/attachment_value.h"
#include "features/attachments/application/shared_files/orvane_files_controller.h"
#include "features/blueprints/application/blueprint_providers.h"
#include "features/blueprints/application/editor/blueprint_editor_controller.h"
#include "features/blueprints/application/library/blueprint_pages_registration.h"
#include "features/chat/api/chat_feed.h"
#include "features/chat/application/chat_registration.h"
// bot creation
#include "features/bot_config/application/bot_config_registration.h"
#include "support/fake_service/fake_bot_create.h"
// bots
#include "annotate/annotation_page_shots.h"
#include "bots/bot_card_shots.h"
#include "character_cards/card_picker_shots.h"
#include "character_cards/character_card_shots.h"
#include "features/bot_config/application/bot_config_registration.h"
#include "features/bots/api/bots_registration.h"
#include "features/bots/application/bot_interaction_sheet.h"
#include "features/bots/application/bot_interactions.h"
#include "features/chat/application/emoji/quick_reactions_controller.h"
#include "features/feedback/application/feedback_page_controller.h"
#include "features/identity/application/auth_page_controller.h"
#include "features/identity/presentation/avatar/profile_avatar_service.h"
#include "features/legal/application/legal_document_controller.h"
#include "features/notifications/application/banner_host_controller.h"
#include "features/notifications/application/notification_registration.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/orvanes/application/hub/personal_hub_controller.h"
#include "features/orvanes/application/list/orvane_list_page_controller.h"
#include "features/orvanes/application/manage/orvane_members_controller.h"
#include "features/presence/application/presence_controller.h"
#include "features/previews/application/link_preview_controller.h"
#include "features/report/application/report_sheet_controller.h"
#include "features/schedules/application/schedule_registration.h"
#include "features/shell/application/shell_providers.h"
#include "features/tasks/api/recurrence_section_controller.h"
#include "features/tasks/application/create/create_task_controller.h"
#include "features/tasks/application/edit/task_edit_controller.h"
#include "features/tasks/application/plaza/task_browsing_registration.h"
#include "features/tasks/application/task_item_card_controller.h"
#include "features/tasks/application/task_registration.h"
#include "features/tasks/presentation/detail/detail_demo.h"
#include "local_direct_hall/hall_answer_shots.h"
#include "photo_annotate/continuous_annotate_shots.h"
#include "photo_annotate/photo_annotate_shots.h"
#include "reminders/editor_shots.h"
#include "support/fake_service/fake_bots.h"
#include "support/fake_service/fake_chat.h"
#include "support/fake_service/fake_notifications.h"
#include "support/fake_service/fake_small_features.h"
#include "support/fake_service/fake_social.h"
#include "support/fake_service/routes/attachment_routes.h"
#include "support/fake_service/routes/shared_file_routes.h"
#include "support/page/page_harness.h"
#include "transfer/transfer_shots.h"
// A reminder list page.
#include "reminders/list_page_shots.h"
// ---- cache ----
#include "settings/cache_shots.h"
// ---- end of cache ----
// ---- permission guide ----
#include "core/storage/ui_prefs.h"
#include "settings/guide_shots.h"
#include "support/run_until.h"
// ---- end of permission guide ----
// The standalone on-device bots.
#include "local_direct/local_direct_shots.h"
#include "local_hosts/local_host_shots.h"
#include "reminders/reminders_shots.h"
// The home shell over the ambient ocean.
#include "shared/design/ambient_backdrop_mode.h"
#include "shared/design/ascii_ocean/ocean_hub.h"
#include "shared/design/motion/ambient_motion.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <memory>

using namespace orvane::shell;

namespace orvane::screenshots {

namespace {

// The home shell as it opens for a signed-in user.
void prepareHomeShell(test::PageHarness &page)
{
    // The shell brings together pages of spaces, tasks, blueprints and identity, so this one shot
    // needs the registrations of all these features. A page added to the shell needs its own call
    // here as well.
    registerOrvaneProviders(page.container().registry());
    orvanes::registerOrvanePageProviders(page.container().registry());
    registerTaskProviders(page.container().registry());
    registerBlueprintProviders(page.container().registry());
    blueprints::registerBlueprintPageProviders(page.container().registry());
    registerShellProviders(page.container().registry());
    identity::registerIdentityPageProviders(page.container().registry());
    // Gives the harness its account. The write that follows is run to its end by runUntil, so the
    // shell isn't loaded while the flag is still being stored.
    page.signIn();
    // The permission guide was shown at an earlier launch.
    test::runUntil(UiPrefs::writeMacOsSetupGuideSeen(true));
}

// For one shot: the ambient mode `home`, a seeded ocean and the still frame
// that reduced motion shows (so the picture is the same on every run). The
// window owns it; the mode, the motion gate and the process's ocean come back
// when the shot's window goes.
class OceanShot : public QObject {
public:
    // The initialiser list reads the current mode and motion flag before the body changes them, so
    // the destructor puts back the state from before this shot. The ocean draws its numbers from
    // the fixed seed 66 and its clock returns 0 at each call, so neither chance nor time can
    // change the picture.
    explicit OceanShot(QObject *window)
        : QObject(window), m_mode(ambientBackdropMode().value()), m_motion(AmbientMotion::platformDisablesAnimations()),
          m_hub(std::make_unique<ocean::OceanHub>(ocean::seededDraw(66), [] { return qint64(0); })), m_use(m_hub.get())
    {
        // Motion is switched off before the mode changes, so whatever reacts to the new mode
        // already finds animations disabled.
        AmbientMotion::setPlatformDisablesAnimations(true);
        ambientBackdropMode().set(AmbientBackdropMode::home);
    }
    // Runs when the window deletes its children. The body restores the two process-wide settings
    // while the hub still exists; the members are destroyed after it, in reverse order of their
    // declaration.
    ~OceanShot() override
    {
        ambientBackdropMode().set(m_mode);
        AmbientMotion::setPlatformDisablesAnimations(m_motion);
    }

private:
    // Saved values, not settings of this shot. If two such objects were alive at once, they would
    // have to end in the reverse order of their creation for the right state to come back.
    AmbientBackdropMode m_mode;
    bool m_motion;
    std::unique_ptr<ocean::OceanHub> m_hub;
    // Declared after m_hub because it is built from a pointer to it. Members are destroyed in
    // reverse order, so the override ends before the hub it refers to is deleted; declared the
    // other way round, it would be constructed from an m_hub that isn't set yet.
    ocean::OceanHub::Override m_use;
};
// The item cards page's cards, each in the state it shows, kept by the engine.
QVariantMap itemCards(test::PageHarness &page)
{
    // Dereferences the parse result without a check, so it takes only literals in valid ISO 8601
    // form; a malformed one leaves no value to read.
    const auto at = [](const char *iso) { return *parseIso8601(QString::fromLatin1(iso)); };
    // Fills only what the cards have in common. A null title leaves content.title as constructed,
    // which makes a card with text alone. Permissions, confirmations and the edited flag keep
    // their defaults until the lines below set them.
    const auto item = [](const char *id, ItemKind kind, qint64 version, const char *title, const char *text) {
        TaskItemView v;
        v.id = QString::fromLatin1(id);
        v.kind = kind;
        v.currentVersion = version;
        if (title)
            v.content.title = QString::fromUtf8(title);
        v.content.text = QString::fromUtf8(text);
        return v;
    };
    // Makes the controller behind one card. The QVariant carries a bare QObject pointer and owns
    // nothing, so the engine is made the parent and deletes the controller. The set callback is
    // optional: an empty std::function tests false and is skipped.
    const auto card = [&page](const TaskItemView &v, const std::function<void(TaskItemCardController &)> &set = {}) {
        auto *c = new TaskItemCardController(&page.engine());
        c->setItemView(v);
        if (set)
            set(*c);
        // Called last, after the item and the changes made by the callback, so the card starts
        // from its finished state.
        c->start();
        return QVariant::fromValue<QObject *>(c);
    };
    // The plain case: version 1, unconfirmed, and the user may confirm it. That it is the next
    // step is state of the controller and not of the item, so setIsNext adds it below.
    TaskItemView ready = item("a", ItemKind::action, 1, "检查配电箱", "确认所有空开处于断开状态，并拍照留存。");
    ready.canConfirm = true;
    // Version 2 goes with the edited flag, as the item was changed after its first version. The
    // null title also makes this a card that has only its text.
    TaskItemView midDrag = item("b", ItemKind::action, 2, nullptr, "关闭总阀门，等待压力表归零。");
    midDrag.edited = true;
    midDrag.canConfirm = true;
    // The fields of a sealed card have to agree. myConfirmationId is "me", the id of the single
    // entry in activeConfirmations, and that entry's userId is the same "me" that setMyUserId
    // gives the controller below. Changing one of them alone breaks the match that makes the
    // confirmation the user's own.
    TaskItemView sealed = item("c", ItemKind::precondition, 1, "到场签到", "抵达现场后签到。");
    sealed.confirmed = true;
    sealed.myConfirmationId = QStringLiteral("me");
    sealed.canRevokeOwn = true;
    ConfirmationView mine;
    mine.id = QStringLiteral("me");
    mine.userId = QStringLiteral("me");
    mine.displayName = QStringLiteral("林晓");
    mine.confirmedAt = at("2026-03-07T09:05:00Z");
    sealed.activeConfirmations = {mine};
    // The view itself is an ordinary item that can be confirmed. The failure is not part of it: it
    // comes from the phase and the error that the callback below sets on the controller.
    TaskItemView failed = item("d", ItemKind::finalConfirmation, 3, nullptr, "负责人最终确认。");
    failed.canConfirm = true;
    // canConfirm keeps its default here, and the reason for the block goes to the controller below
    // as plain text.
    TaskItemView blocked = item("e", ItemKind::action, 1, nullptr, "通电测试。");
    // Another user, u2, has confirmed, but the confirmed flag keeps its default and canConfirm is
    // true. So one confirmation is in place while the user's own is still to come.
    TaskItemView cosign = item("f", ItemKind::action, 1, nullptr, "两人复核读数。");
    cosign.canConfirm = true;
    ConfirmationView other;
    other.userId = QStringLiteral("u2");
    other.displayName = QStringLiteral("阿强");
    other.confirmedAt = at("2026-03-07T08:00:00Z");
    cosign.activeConfirmations = {other};
    // The callbacks run inside card, before start. The keys are the names under which the page
    // gets its controllers, so renaming one means changing ItemCardsPage.qml as well.
    return {{QStringLiteral("ready"), card(ready, [](TaskItemCardController &c) { c.setIsNext(true); })},
            {QStringLiteral("midDrag"), card(midDrag, [](TaskItemCardController &c) { c.setIsNext(true); })},
            {QStringLiteral("sealed"), card(sealed,
                                            [](TaskItemCardController &c) {
                                                // The same id and name as in the confirmation above,
                                                // so the controller can tell that it belongs to the
                                                // current user.
                                                c.setMyUserId(QStringLiteral("me"));
                                                c.setMyDisplayName(QStringLiteral("林晓"));
                                            })},
            {QStringLiteral("failed"), card(failed,
                                            [](TaskItemCardController &c) {
                                                // A final card after a failed attempt. The phase
                                                // says that it failed and the exception says why:
                                                // its code is a version conflict and its message
                                                // says that the item has been modified. Both are
                                                // set, since the phase alone carries no reason.
                                                c.setIsFinal(true);
                                                c.setPhase(ConfirmPhase::failed);
                                                c.setLastErrorException(
                                                    ApiException(QStringLiteral("ITEM_VERSION_CONFLICT"),
                                                                 QStringLiteral("条目已被修改")));
                                            })},
            {QStringLiteral("blocked"),
             card(blocked, [](TaskItemCardController &c) { c.setBlockedReason(QStringLiteral("先完成前置条件")); })},
            {QStringLiteral("cosign"), card(cosign, [](TaskItemCardController &c) { c.setIsNext(true); })}};
}

// The base that many preparations below start from: it registers providers, signs in and then
// seeds the demo space for the account found by its address. If that account isn't found, no demo
// space is seeded, and demoSpace then returns an empty id.
void prepareDemoSpace(test::PageHarness &page)
{
    registerOrvaneProviders(page.container().registry());
    orvanes::registerOrvaneManageProviders(page.container().registry());
    orvanes::registerPersonalPageProviders(page.container().registry());
    identity::useProfileAvatarService(page.container());
    page.signIn();
    if (test::FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn")))
        page.service().store().seedDemo(*me);
    presence::registerPresenceProviders(page.container().registry());
    test::seedDemoSmallFeatures(page.service());
}
// A task detail page in one gate state: the task is seeded before the page
// loads and handed to it as its taskId.
Page detailPage(const char *name, test::DemoGate gate)
{
    // One string shared by both callbacks: the first stores the new task's id in it and the second
    // reads it. Capturing the pointer and not the string is what connects them, because each
    // closure keeps its own captures and the Page is copied into the list. The string outlives a
    // single run, and each preparation overwrites it.
    auto taskId = std::make_shared<QString>();
    return {QString::fromLatin1(name),
            QStringLiteral("qrc:/Orvane/Tasks/TaskDetailPage.qml"),
            {{390, 844}, {700, 900}, {1280, 900}},
            {},
            true,
            [taskId, gate](test::PageHarness &page) {
                // The sign-in has to come before the seeding, because seedDetailTask is given the
                // address of the account and so needs that account to exist.
                registerTaskProviders(page.container().registry());
                page.signIn();
                *taskId = test::seedDetailTask(page.service(), QStringLiteral("page@example.cn"), gate);
                // Only the actions state gets the extra file; the other gates show the task just
                // as seedDetailTask made it.
                if (gate == test::DemoGate::actions) {
                    // The first action's own file, in its tray.
                    test::FakeTask &task = *page.service().store().task(*taskId);
                    // The body is only the signature that opens a PDF, not a document that could
                    // be read. The file is scoped to the task's own space and credited to the
                    // task's creator, so it fits the task that it is attached to.
                    const test::FakeAttachment &file =
                        test::fakeAttachments(page.service())
                            .add(*task.orvaneId, QStringLiteral("物料清单.pdf"), QStringLiteral("application/pdf"),
                                 "%PDF", task.createdBy);
                    // Index 1 is that first action, so the seeded task must have at least two
                    // items. The assignment replaces the item's attachments instead of adding to
                    // them.
                    task.items[1].attachments = {file.id};
                }
            },
            [taskId](test::PageHarness &) {
                // The id is read when the properties are asked for, after the preparation has
                // stored it. A copy taken while the Page was being built would still be empty.
                return QVariantMap{{QStringLiteral("taskId"), *taskId}};
            }};
}
// The recurrence sections of the shot: the demo space's weekly schedule with
// its runs, and a new schedule on the last day and the 30th of each month.
std::unique_ptr<schedules::RecurrenceSectionController> g_existingSection;
// The properties hold bare pointers, so these two globals keep the controllers alive after
// recurrenceSections has returned. The next call replaces both and deletes the earlier pair, so
// the page that used them must be gone by then.
std::unique_ptr<schedules::RecurrenceSectionController> g_freshSection;
// Turns the stored schedule into the app's model by writing it as the service's JSON and parsing
// that with TaskSchedule::fromJson. The section therefore works on what a client would receive and
// not on the fake's own record.
QVariantMap recurrenceSections(test::PageHarness &page)
{
    // A missing account is no error here: scheduleJson then gets an empty user id.
    const test::FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
    // first() needs a list that isn't empty, so this function depends on prepareDemoSpace having
    // seeded the demo schedule. The reference is used to the end, as the new section takes its
    // space from it too.
    test::FakeSchedule &demo = page.service().store().schedules().first();
    const std::string json = boost::json::serialize(page.service().store().scheduleJson(demo, me ? me->id : QString()));
    const JsonDocument doc = JsonDocument::parse(json);
    // The schedule sits under the key "schedule", one level below the root of the document.
    const TaskSchedule schedule = TaskSchedule::fromJson(jsonMap(doc.root(), "schedule"));
    const auto repository = page.container().read(scheduleRepositoryProvider);
    g_existingSection = std::make_unique<schedules::RecurrenceSectionController>();
    // setup hands over the stored schedule with its rule and its enabled state. attach adds the
    // repository only after that, and the new section below follows the same order.
    g_existingSection->setup(demo.orvaneId, schedule.rule, schedule, true, schedule.enabled, QString());
    g_existingSection->attach(repository);
    ScheduleRule monthly;
    monthly.type = ScheduleRuleType::monthlyDay;
    // -1 stands for the last day of the month. In a month of 31 days the rule names the 31st and
    // the 30th; in a month of 30 days both entries mean the same date.
    monthly.days = {-1, 30};
    monthly.hour = 18;
    g_freshSection = std::make_unique<schedules::RecurrenceSectionController>();
    // std::nullopt says that no schedule is stored yet, where the existing section passes its
    // record. The new one starts enabled and carries a note that this page's content is published
    // when the time comes.
    g_freshSection->setup(demo.orvaneId, monthly, std::nullopt, true, true, QStringLiteral("到点按本页内容自动发布。"));
    g_freshSection->attach(repository);
    return {{QStringLiteral("existing"), QVariant::fromValue<QObject *>(g_existingSection.get())},
            {QStringLiteral("fresh"), QVariant::fromValue<QObject *>(g_freshSection.get())}};
}
// ---- bot creation: the demo space with one of this computer's hosts ----
QVariantMap demoSpace(test::PageHarness &page);
// Makes the new-bot shots, which differ only in name and mode. The number reaches the page
// unchanged as its mode property; going by the entries in the list, 0 is hosted, 1 on the device,
// 2 the local bridge and 3 an external token.
Page createBotShot(const char *name, int mode)
{
    return {QString::fromLatin1(name),
            QStringLiteral("qrc:/screenshots/CreateBotShot.qml"),
            {{390, 844}, {1280, 900}},
            {},
            true,
            [](test::PageHarness &page) {
                // Adds the bot providers to those of the demo space and then seeds one local host.
                // prepareDemoSpace has signed in by then, so the service already has the account
                // when the host is added.
                prepareDemoSpace(page);
                bots::registerBotProviders(page.container().registry());
                botconfig::registerBotConfigProviders(page.container().registry());
                test::seedDemoLocalHost(page.service());
            },
            [mode](test::PageHarness &page) {
                // Starts from demoSpace for the orvaneId and adds to that map. The name is a fixed
                // text and isn't read from the store, so it doesn't follow a change in the demo
                // data.
                QVariantMap props = demoSpace(page);
                props.insert(QStringLiteral("orvaneName"), QStringLiteral("晨星工作室"));
                props.insert(QStringLiteral("mode"), mode);
                return props;
            }};
}

// ---- bots: the interaction sheets, one of each kind ----
std::vector<std::unique_ptr<bots::BotInteractionSheetController>> g_botSheets;
// Puts one waiting interaction of each kind into the fake service, in the order approval,
// question, plan review. botSheets pairs them with its names by position, so a new kind or another
// order has to be changed in both functions.
void prepareBotSheets(test::PageHarness &page)
{
    bots::registerBotProviders(page.container().registry());
    page.signIn();
    const test::FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
    auto &fake = test::fakeBots(page.service());
    for (const char *kind : {"APPROVAL", "QUESTION", "PLAN_REVIEW"}) {
        // Held by reference, so the payload edit below changes the stored interaction and not a
        // copy of it.
        boost::json::object &item = fake.addInteraction(QString::fromLatin1(kind), me->id, QStringLiteral("orv_demo"),
                                                        QStringLiteral("c1"), 245000, false);
        // Compares the text through QLatin1String, because == on two char pointers would compare
        // addresses. Only the approval gets a diff preview, a timeout that goes from 30 to 60.
        if (QLatin1String(kind) == QLatin1String("APPROVAL"))
            item["payload"].as_object()["diffPreview"] = "- timeout = 30\n+ timeout = 60";
    }
}
// Makes one sheet controller for each waiting interaction and files it under the name the page
// knows. With the items in the order of seeding, index 0 becomes "approval", index 1 "question"
// and index 2 "plan".
QVariantMap botSheets(test::PageHarness &page)
{
    auto *pending = page.container().notifier(bots::globalBotInteractionsProvider);
    // The notifier may not have its items yet when it is first read, so the page waits for them.
    // The number has to equal the count of kinds that prepareBotSheets seeds: with a fourth kind,
    // the test for exactly 3 would fail once all four were there.
    page.waitUntil([pending] { return pending->items().size() == 3; });
    // Deletes the controllers of an earlier call. Their pointers were given to that call's page as
    // properties, so that page must no longer be in use.
    g_botSheets.clear();
    QVariantMap out;
    const char *names[] = {"approval", "question", "plan"};
    // Bounded by the names as well as by the items present. If the wait ends with fewer than three
    // items, the map has fewer keys and nothing is read past the end.
    for (int i = 0; i < 3 && i < pending->items().size(); ++i) {
        // The notifier serves as both of the first two arguments, and the id selects the
        // interaction that this sheet is about.
        g_botSheets.push_back(
            std::make_unique<bots::BotInteractionSheetController>(pending, pending, pending->items()[i].id));
        // The variant holds the raw pointer while g_botSheets owns the controller. When the vector
        // grows it moves the unique_ptrs and not the controllers, so pointers stored in earlier
        // turns stay valid.
        out.insert(QString::fromLatin1(names[i]), QVariant::fromValue<QObject *>(g_botSheets.back().get()));
    }
    return out;
}
// Gives the page the first space of the signed-in user. Without an account or without spaces the
// orvaneId key is still there but empty, so the functions below that read it get an empty string.
// Many of them start from this map and add their own keys.
QVariantMap demoSpace(test::PageHarness &page)
{
    const test::FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
    // The empty list in the second branch lets the return below treat a missing account like an
    // account without spaces.
    const auto spaces = me ? page.service().store().spacesOf(me->id) : QList<test::FakeSpace *>();
    return {{QStringLiteral("orvaneId"), spaces.isEmpty() ? QString() : spaces.first()->id}};
}
// A space with three photos and two documents for the attachment views.
void prepareAttachments(test::PageHarness &page)
{
    page.signIn();
    test::FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
    if (!me)
        return;
    // Only the id of the new space is kept. It becomes the scope of the files below, and
    // attachmentsPage later reads it back from them.
    const QString space = page.service().store().createSpace(QStringLiteral("附件岚驿"), *me).id;
    auto &files = test::fakeAttachments(page.service());
    // The counter sets both the name and the picture: i = 0, 1 and 2 give the photos numbered 1 to
    // 3, with 40, 130 and 220 as the third argument of demoPng. The small picture of 120 by 90
    // gets the same number as the large one, so the two belong together.
    for (int i = 0; i < 3; ++i)
        files.add(space, QStringLiteral("现场照片%1.png").arg(i + 1), QStringLiteral("image/png"),
                  test::demoPng(320, 240, 40 + i * 90), me->id, test::demoPng(120, 90, 40 + i * 90));
    files.add(space, QStringLiteral("验收单.pdf"), QStringLiteral("application/pdf"), test::demoPdf("验收单"), me->id);
    // The body is the plain word "sheet" and not a workbook; only the name and the MIME type make
    // this a spreadsheet.
    files.add(space, QStringLiteral("物料清单.xlsx"),
              QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"), "sheet", me->id);
}
// Reads the stored files back as the app's records and deals them out to the parts of the page.
// Positions matter: the ranges below count on the photos coming before the documents, which is the
// order in which prepareAttachments adds them.
QVariantMap attachmentsPage(test::PageHarness &page)
{
    auto &files = test::fakeAttachments(page.service());
    QList<AttachmentMeta> records;
    QString scope;
    for (const test::FakeAttachment &a : files.all()) {
        // Overwritten at each turn, so the scope of the last file remains. That is enough because
        // prepareAttachments puts all its files into one space; with no files the scope stays
        // empty.
        scope = a.scope;
        // parse is given a view of this text, so the text is kept in a named string that lasts as
        // long as doc.
        const std::string text = boost::json::serialize(files.json(a));
        const JsonDocument doc = JsonDocument::parse(std::string_view(text));
        records.append(AttachmentMeta::fromJson(jsonMap(doc.root(), "attachment")));
    }
    // QList::mid cuts off what lies past the end, and a count of -1 takes everything from the
    // start index on. With the five files, list(0, -1) holds all of them, list(0, 4) the photos
    // and the PDF, list(0, 2) the first two photos and list(2, 1) only the third.
    const auto list = [&](qsizetype from, qsizetype count) {
        return QVariant::fromValue(attachments::AttachmentList::of(records.mid(from, count)));
    };
    // Collects the ids that count as confirmed, beginning with the first two photos, the same two
    // that footerInitial holds.
    QStringList confirmed;
    for (const AttachmentMeta &r : records.mid(0, 2))
        confirmed.append(r.id);
    // No record has this id, so the page also gets a confirmed attachment that it can't find among
    // its records.
    confirmed.append(QStringLiteral("gone"));
    return {{QStringLiteral("scope"), scope},
            {QStringLiteral("attachments"), list(0, -1)},
            {QStringLiteral("draftInitial"), list(0, 4)},
            {QStringLiteral("footerInitial"), list(0, 2)},
            {QStringLiteral("staged"), list(2, 1)},
            {QStringLiteral("confirmedIds"), confirmed}};
}
// The demo space with its shared files: uploads, hall shares and bot output.
void prepareSharedFiles(test::PageHarness &page)
{
    // Comes first because the shared files are seeded into a service that must already hold the
    // demo space; sharedFilesPage and viewerDemo both look for that space afterwards.
    prepareDemoSpace(page);
    attachments::registerAttachmentPageProviders(page.container().registry());
    test::seedDemoSharedFiles(page.service());
}
QVariantMap sharedFilesPage(test::PageHarness &page)
{
    QVariantMap props = demoSpace(page);
    // Here the name is read from the store, where other shots pass a fixed text. If the space
    // isn't found, the page gets no orvaneName key at all.
    if (test::FakeSpace *space = page.service().store().space(props.value(QStringLiteral("orvaneId")).toString()))
        props[QStringLiteral("orvaneName")] = space->name;
    return props;
}
// The image rows of the demo space's shared files, as the viewer takes them.
QVariantMap viewerDemo(test::PageHarness &page)
{
    const QString scope = demoSpace(page).value(QStringLiteral("orvaneId")).toString();
    QList<AttachmentMeta> images;
    test::FakeAttachments &store = test::fakeAttachments(page.service());
    // A shared file only names its attachment, so each one is looked up in the attachment store.
    // An entry is passed over if its attachment isn't there, if it belongs to another space or if
    // it isn't an image. The rest keep the order of the shared files, and so that order decides
    // which image comes second, the one the viewer opens on.
    for (const test::FakeSharedFile &f : test::fakeSharedFiles(page.service()).all()) {
        const test::FakeAttachment *a = store.find(f.attachmentId);
        if (!a || f.orvaneId != scope || a->mediaKind != QLatin1String("IMAGE"))
            continue;
        const std::string text = boost::json::serialize(store.json(*a));
        const JsonDocument doc = JsonDocument::parse(std::string_view(text));
        images.append(AttachmentMeta::fromJson(jsonMap(doc.root(), "attachment")));
    }
    // With no matching file the page still gets both keys, with an empty list under images.
    return {{QStringLiteral("scope"), scope},
            {QStringLiteral("images"), QVariant::fromValue(attachments::AttachmentList::of(images))}};
}
// Registers the space providers and signs in, but seeds nothing. A page that needs a space gets
// one through its properties function, as the transcription sheet does with ownSpace.
void signInForPersonalPages(test::PageHarness &page)
{
    registerOrvaneProviders(page.container().registry());
    orvanes::registerOrvanePageProviders(page.container().registry());
    page.signIn();
}
QVariantMap ownSpace(test::PageHarness &page)
{
    const test::FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
    if (!me)
        return {};
    // This creates the space and doesn't look one up, so each call adds another of the same name
    // to the store. It needs the account made by signInForPersonalPages; without it the lines
    // above return an empty map.
    return {{QStringLiteral("orvaneId"), page.service().store().createSpace(QStringLiteral("晨星岚驿"), *me).id}};
}
// A request of the signed-in user that waits for another space's approval.
void addPendingJoinRequest(test::PageHarness &page)
{
    const test::FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
    if (!me)
        return;
    // The space belongs to a second account, so the request is one that the user has sent and that
    // somebody else has to decide.
    const test::FakeAccount &host = page.service().accounts().createAccount(
        QStringLiteral("host@example.cn"), QStringLiteral("pass-word-1"), QStringLiteral("林岚"));
    test::FakeSpace &space = page.service().store().createSpace(QStringLiteral("山海摄影社"), host, true);
    // The request is written straight into the space's list and not sent through a join call, so
    // its id, display name and time are filled in by hand. The time is read from the app's Clock,
    // which makes the request look as if it had just been sent.
    test::FakeJoinRequest request;
    request.id = page.service().store().newId("jr");
    request.orvaneId = space.id;
    request.userId = me->id;
    request.displayName = me->displayName;
    request.requestedAt = Clock::instance().now();
    space.joinRequests.append(request);
}
// The demo space with the task pages' providers.
void prepareTaskBrowsing(test::PageHarness &page)
{
    // The demo space brings the account and the data; the task registrations only add to the
    // registry afterwards. Preparations can therefore be stacked, and prepareBlueprints builds on
    // this one in the same way.
    prepareDemoSpace(page);
    registerTaskProviders(page.container().registry());
    tasks::registerTaskBrowsingProviders(page.container().registry());
}
// The blueprint pages over the demo space's blueprints.
void prepareBlueprints(test::PageHarness &page)
{
    // Takes over all that the task pages need, so a blueprint shot has the demo space, the task
    // providers and the blueprint providers in one container.
    prepareTaskBrowsing(page);
    registerBlueprintProviders(page.container().registry());
    blueprints::registerBlueprintPageProviders(page.container().registry());
}
QVariantMap demoBlueprint(test::PageHarness &page)
{
    QVariantMap props = demoSpace(page);
    // Matches by exact title and doesn't stop at a match, so of two blueprints with this title the
    // later one would be used. With no match the page gets only the orvaneId, so the title has to
    // stay in step with the demo data.
    for (const test::FakeBlueprint &b : page.service().store().blueprints())
        if (b.title == QStringLiteral("版本发布检查单"))
            props.insert(QStringLiteral("blueprintId"), b.id);
    return props;
}
// The demo task with the most activity.
QVariantMap demoTask(test::PageHarness &page)
{
    const QString space = demoSpace(page).value(QStringLiteral("orvaneId")).toString();
    // Space and title both have to match, so a task with the same title in another space isn't
    // taken.
    for (const test::FakeTask &t : page.service().store().tasks())
        if (t.orvaneId == space && t.title == QStringLiteral("新版官网上线"))
            return {{QStringLiteral("taskId"), t.id}, {QStringLiteral("taskTitle"), t.title}};
    // A miss still gives the taskId key, with an empty value, and leaves out the title.
    return {{QStringLiteral("taskId"), QString()}};
}
void prepareSpaceList(test::PageHarness &page)
{
    registerOrvaneProviders(page.container().registry());
    orvanes::registerOrvanePageProviders(page.container().registry());
    page.signIn();
    // The spaces are created in the order of the names, which are UTF-8 literals and so go through
    // fromUtf8. Without the account nothing is created and the list stays empty.
    if (test::FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn")))
        for (const char *name : {"晨星岚驿", "暮光工作室", "周末读书会", "家务分工", "旅行计划"})
            page.service().store().createSpace(QString::fromUtf8(name), *me);
}
// A landscape photo for the crop page: sky, hills and a sun off centre.
QVariantMap cropPhoto(test::PageHarness &)
{
    // Format_RGB32 has no transparency, which suits the JPEG written below. At 3 to 2 the photo
    // isn't square, so a square crop has to leave part of it out.
    QImage photo(2400, 1600, QImage::Format_RGB32);
    QPainter p(&photo);
    // Runs straight down the full height: both points have x = 0, with the blue at y = 0 and the
    // warm tone at y = 1600.
    QLinearGradient sky(0, 0, 0, 1600);
    sky.setColorAt(0, QColor(0x6f, 0xa8, 0xdc));
    sky.setColorAt(1, QColor(0xf6, 0xd5, 0xa7));
    p.fillRect(photo.rect(), sky);
    // Without a pen the ellipses get no outline, so the shapes meet the sky directly.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf2, 0x9e, 0x4c));
    // A radius of 260 around (1500, 650) covers x from 1240 to 1760 and y from 390 to 910. The
    // middle of the photo is (1200, 800), so a crop that is shifted or mirrored can be seen from
    // where the sun stands.
    p.drawEllipse(QPointF(1500, 650), 260, 260);
    p.setBrush(QColor(0x4f, 0x7a, 0x4a));
    // The rectangle reaches from x = -400 to 1600 and from y = 1050 to 2150. The photo ends at y =
    // 1600, exactly at the ellipse's middle, so only the upper half shows and looks like a hill.
    p.drawEllipse(QRectF(-400, 1050, 2000, 1100));
    p.setBrush(QColor(0x3b, 0x5e, 0x39));
    // Painted last, so it lies in front. It starts at x = 900 and covers part of the first hill,
    // which ends at 1600; its right end, at 3100, lies outside the photo.
    p.drawEllipse(QRectF(900, 1150, 2200, 1000));
    // Finishes the painting before the image is saved, so save doesn't run while a painter is
    // still active on the image.
    p.end();
    // The page takes a path and not an image, so the photo has to be a file. The name is fixed, so
    // a later call writes over the file of the earlier one.
    const QString path = QDir::home().filePath(QStringLiteral("crop-photo.jpg"));
    photo.save(path, "JPEG", 90);
    // The work directory is only named here; this function doesn't create it.
    return {{QStringLiteral("imagePath"), path},
            {QStringLiteral("workDirectory"), QDir::home().filePath(QStringLiteral("avatar-work"))}};
}
void prepareLegal(test::PageHarness &page)
{
    // There is no sign-in here, because the document is one that can be read before there is an
    // account.
    legal::registerLegalProviders(page.container().registry());
}
void preparePreviews(test::PageHarness &page)
{
    previews::registerPreviewProviders(page.container().registry());
    page.signIn();
    // Called here directly because this preparation doesn't go through prepareDemoSpace, which
    // would otherwise seed the same data.
    test::seedDemoSmallFeatures(page.service());
}
void prepareReports(test::PageHarness &page)
{
    // Neither an account nor demo data is set up. Both report shots use this preparation, and the
    // demo name of the entry, message or user, tells them apart.
    report::registerReportProviders(page.container().registry());
}
void prepareFeedback(test::PageHarness &page)
{
    feedback::registerFeedbackProviders(page.container().registry());
}
// Returns a preparation instead of being one, so a single body serves both update shots. The flag
// is captured by value, because the closure is kept in the page list and called long after this
// function has returned.
std::function<void(test::PageHarness &)> prepareUpdatePrompt(bool mandatory)
{
    return [mandatory](test::PageHarness &page) {
        appupdate::registerAppUpdateProviders(page.container().registry());
        // The release is newer than the running version passed below in both parts: 2.5.0 against
        // 2.4.0 and build 320 against 311. Nothing here compares them, so updateAvailable is set
        // by hand and has to agree with the numbers.
        appupdate::AppReleaseInfo release;
        release.latestVersion = QStringLiteral("2.5.0");
        release.latestBuild = 320;
        release.notes = QStringLiteral("· 聊天支持语音消息与图片相册\n· 任务确认更快\n· 修复若干已知问题");
        release.updateAvailable = true;
        release.mandatory = mandatory;
        release.downloadUrl = QStringLiteral("https://downloads.orvane.app/orvane-2.5.0.dmg");
        // 52,743,372 bytes are about 52.7 MB, or 50.3 MiB, depending on the unit in which a size
        // is shown.
        release.downloadByteSize = 52'743'372;
        // Hands the release straight to the notifier, so no update check has to find it first. If
        // there is no notifier of this kind, the call is skipped.
        if (auto *c = page.container().notifier(appupdate::appUpdateProvider))
            c->presentRelease(release, QStringLiteral("2.4.0（311）"));
    };
}
QVariantMap legalTerms(test::PageHarness &)
{
    // The page picks its document by id, and this one is the privacy document.
    return {{QStringLiteral("documentId"), QStringLiteral("privacy")}};
}
void prepareChatEmoji(test::PageHarness &page)
{
    chat::registerChatEmojiProviders(page.container().registry());
}
// The room's wallpaper as the appearance settings chose it.
void prepareChatBackdrop(test::PageHarness &page)
{
    // Replaces the provider's controller by one made from the literal settings below, so the
    // wallpaper depends on no stored choice. The override takes a factory and not an object, so
    // the controller is made for the container that asks for it.
    page.container().override(chatBackgroundProvider, [] {
        return std::make_unique<ChatBackgroundController>(ChatBackgroundSettings{QStringLiteral("doodle_sky"), 0.05});
    });
    registerUiProviders(page.container().registry());
}
// ---- the messages tab (conversations, friends, user cards, search) ----
// The demo space with its hall, direct chats, friends and a request.
void prepareMessages(test::PageHarness &page)
{
    prepareDemoSpace(page);
    test::FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
    // Leaves before the chat registration as well as before the seeding, so without the account
    // the page has neither the data nor the chat providers.
    if (!me)
        return;
    test::seedDemoAttachments(page.service());
    test::seedDemoSocial(page.service(), *me);
    test::seedDemoChat(page.service());
    chat::registerChatProviders(page.container().registry());
}
// The first hall framed as the conversation open in the wide detail pane.
QVariantMap firstConversationSelected(test::PageHarness &page)
{
    test::FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
    if (!me)
        return {};
    const QString space = page.firstSpaceId(*me);
    // The key is the conversation's id with the prefix "chat:", so a hall with the id h1 gives
    // "chat:h1". The prefix belongs to the page's key and isn't part of the stored id.
    return {{QStringLiteral("selectedKey"), QStringLiteral("chat:") + test::fakeChat(page.service()).hallOf(space).id}};
}
QVariantMap friendsSegment(test::PageHarness &)
{
    // The segments go by index. 2 is the friends one, and this property is all that separates the
    // shot from messages-tab.
    return {{QStringLiteral("segment"), 2}};
}
// Six accounts, one for each relation to the signed-in user.
QVariantMap cardsOfEveryRelation(test::PageHarness &page)
{
    test::FakeService &service = page.service();
    test::FakeAccount *me = service.accounts().findByEmail(QStringLiteral("page@example.cn"));
    if (!me)
        return {};
    test::FakeSocial &social = test::fakeSocial(service);
    // Creates an account and returns a reference to it, so its id can be used at once in the calls
    // below. The addresses are converted from Latin-1 and the names from UTF-8, because only the
    // names hold Chinese text.
    const auto account = [&](const char *email, const char *name) -> test::FakeAccount & {
        return service.accounts().createAccount(QString::fromLatin1(email), QStringLiteral("password-1"),
                                                QString::fromUtf8(name));
    };
    test::FakeAccount &buddy = account("card-friend@orvane.test", "林小满");
    // A friend with a remark. The remark is the display name without its first character, so the
    // card shows which of the two it uses.
    social.befriend(me->id, buddy.id);
    social.setRemark(me->id, buddy.id, QStringLiteral("小满"));
    test::FakeAccount &asked = account("card-asked@orvane.test", "周一舟");
    // The first id is the sender and the second the receiver. Here the user has asked and waits;
    // in the next request the ids are the other way round, and the user is the one who has to
    // answer.
    social.addRequest(me->id, asked.id, QStringLiteral("你好"));
    test::FakeAccount &asking = account("card-asking@orvane.test", "陈可");
    social.addRequest(asking.id, me->id, QStringLiteral("我是晨星的陈可"));
    test::FakeAccount &blocked = account("card-blocked@orvane.test", "某人");
    // The first id is the one who blocks, so this is an account blocked by the user and not one
    // that has blocked the user.
    social.block(me->id, blocked.id);
    // No call to the social data follows for this account, so it stays without any relation.
    test::FakeAccount &stranger = account("card-none@orvane.test", "路人");
    // The order is fixed and begins with the user's own id, so the card for oneself is in the
    // picture too.
    return {{QStringLiteral("userIds"), QStringList{me->id, buddy.id, asked.id, asking.id, blocked.id, stranger.id}}};
}
QVariantMap demoHallSearch(test::PageHarness &page)
{
    // Takes the first hall among the user's conversations and passes over direct chats. The query
    // is a fixed word, so the search finds something only while the seeded messages contain it.
    // Without a hall the page gets no properties.
    for (test::FakeConversation *c :
         test::fakeChat(page.service())
             .conversationsOf(page.service().accounts().findByEmail(QStringLiteral("page@example.cn"))->id))
        if (c->isHall())
            return {{QStringLiteral("conversationId"), c->id}, {QStringLiteral("query"), QStringLiteral("周报")}};
    return {};
}

// The conversation page: the demo hall and the demo direct chat.
void prepareChatRoom(test::PageHarness &page)
{
    // The hall belongs to the demo space, so the space has to be there before the chats are
    // seeded. prepareChatBackdrop adds the fixed wallpaper and the UI providers that the room
    // uses.
    prepareDemoSpace(page);
    test::seedDemoChat(page.service());
    chat::registerChatProviders(page.container().registry());
    prepareChatBackdrop(page);
}
QVariantMap demoHall(test::PageHarness &page)
{
    // The hall is found by the id of the demo space. Preparations call this function as well as
    // the page entries, so what they add lands in the conversation that the page opens.
    const QString space = demoSpace(page).value(QStringLiteral("orvaneId")).toString();
    return {{QStringLiteral("conversationId"), test::fakeChat(page.service()).hallOf(space).id}};
}
// A busy demo hall: a morning's worth of messages more, and two requests of
// the duty bot waiting for the user, which the room's banner shows.
void prepareBusyHall(test::PageHarness &page)
{
    prepareChatRoom(page);
    // The bot providers serve the banner with the waiting requests; the plain room shots do
    // without them.
    bots::registerBotProviders(page.container().registry());
    const test::FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
    // This account isn't created here, so it has to come from the demo data that prepareChatRoom
    // seeds. If either account is missing, the room stays as prepareChatRoom left it.
    const test::FakeAccount *lin = page.service().accounts().findByEmail(QStringLiteral("lin@orvane.test"));
    if (!me || !lin)
        return;
    const QString space = demoSpace(page).value(QStringLiteral("orvaneId")).toString();
    const QString hall = test::fakeChat(page.service()).hallOf(space).id;
    const char *lines[] = {"设备清单我更新到共享表格了，大家核对一下自己负责的那几行。",
                           "收到，下午三点前核对完。",
                           "配电箱那一项需要两个人复核读数，谁有空？",
                           "我可以，四点后在现场。",
                           "好，那就四点，记得带上测温枪。",
                           "顺便提醒：周五的例行检查改到上午十点。"};
    int i = 0;
    for (const char *line : lines)
        test::fakeChat(page.service()).postAs(hall, (i++ % 2 == 0) ? lin->id : me->id, QString::fromUtf8(line));
    auto &bots = test::fakeBots(page.service());
    // These carry the ids of the demo space and its hall, where prepareBotSheets uses fixed texts,
    // because the room's banner has to match them to the conversation it shows.
    bots.addInteraction(QStringLiteral("APPROVAL"), me->id, space, hall, 245000, false);
    bots.addInteraction(QStringLiteral("QUESTION"), me->id, space, hall, 245000, false);
}
// The busy hall with "@" typed: the member picker over the rows.
void prepareBusyHallMention(test::PageHarness &page)
{
    prepareBusyHall(page);
    const test::FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
    if (!me)
        return;
    // The drafts are bound to the user before one is saved, so the text is stored for the account
    // that opens the room.
    ChatDrafts::bindUser(me->id);
    // The id comes from demoHall, which also gives the page its conversation, so the composer
    // finds this draft when it opens. The "@" has to stay the last character, because text after
    // it would narrow or close the picker.
    ChatDrafts::save(demoHall(page).value(QStringLiteral("conversationId")).toString(), QStringLiteral("今晚的复盘 @"));
}
QVariantMap demoDirect(test::PageHarness &page)
{
    const test::FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
    const test::FakeAccount *lin = page.service().accounts().findByEmail(QStringLiteral("lin@orvane.test"));
    // A direct chat is found by its two members, so if one of them is missing there is no
    // conversation to name and the page gets no properties.
    if (!me || !lin)
        return {};
    return {{QStringLiteral("conversationId"), test::fakeChat(page.service()).directBetween(me->id, lin->id).id}};
}
// The room with its voice and image pieces (the demo hall and two voice messages).
void prepareRoomMedia(test::PageHarness &page)
{
    // Comes before the media, because demoHall can name the hall only after the demo space and its
    // chats exist.
    prepareChatRoom(page);
    screenshots::prepareRoomMediaShots(page, demoHall(page).value(QStringLiteral("conversationId")).toString());
}
QVariantMap roomMediaProperties(test::PageHarness &page)
{
    // Extends the map of demoHall, so the page opens the same conversation that prepareRoomMedia
    // has filled.
    QVariantMap properties = demoHall(page);
    // Names the voice message for the page. It is read after prepareRoomMedia has run, so the id
    // stands for a message that is already in the hall.
    properties.insert(QStringLiteral("voiceId"), screenshots::roomMediaShotVoiceId());
    // Only pickedMedia is taken from the map of chatImagesShot, which the album and preview
    // entries use as a whole.
    properties.insert(QStringLiteral("pickedMedia"),
                      screenshots::chatImagesShot(page).value(QStringLiteral("pickedMedia")));
    return properties;
}
} // namespace

// ---- bot configuration: the bots page, a bot's detail page and two subpages ----
namespace botconfigshots {
void prepare(test::PageHarness &page)
{
    prepareDemoSpace(page);
    bots::registerBotProviders(page.container().registry());
    botconfig::registerBotConfigProviders(page.container().registry());
    const test::FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
    if (!me)
        return;
    // The demo bots are seeded before the desk bot. firstBot opens the first bot of a space, so
    // the order of these calls has a say in which bot the detail shots show.
    test::seedDemoBots(page.service(), me->id);
    // Each of the user's spaces gets the desk bot, so it is there whichever space demoSpace
    // returns. It is of the local bridge kind, and the last argument gives its engine and its
    // workspace.
    for (test::FakeSpace *space : page.service().store().spacesOf(me->id))
        test::fakeBots(page.service())
            .addBot(
                space->id, QStringLiteral("bot_desk"), QStringLiteral("工位助手"), QStringLiteral("LOCAL_BRIDGE"),
                {{"localEngine", "codex"}, {"localWorkspaceAlias", "orvane"}, {"localWorkspacePath", "/work/orvane"}});
}
QVariantMap space(test::PageHarness &page)
{
    // The name is a fixed text and replaces nothing that demoSpace returned, as that map holds
    // only the orvaneId.
    QVariantMap props = demoSpace(page);
    props.insert(QStringLiteral("orvaneName"), QStringLiteral("岚驿"));
    return props;
}
// Serves the detail page and its subpages alike. A null kind leaves out both kind and title, so
// the title is ignored in that case and the callers pass an empty one. With "params", for example,
// the page gets both keys and opens that subpage.
QVariantMap firstBot(test::PageHarness &page, const char *kind, const char *title)
{
    QVariantMap props = space(page);
    // Looks in the same space that the page opens, so props must already hold the orvaneId that
    // space put there.
    const auto &list = test::fakeBots(page.service()).botsOf(props.value(QStringLiteral("orvaneId")).toString());
    // In a space without bots the botId key is left out. The id is a JSON string in UTF-8 and is
    // converted for the QML side.
    if (!list.isEmpty())
        props.insert(QStringLiteral("botId"), QString::fromUtf8(list.first().at("id").as_string().c_str()));
    if (kind) {
        props.insert(QStringLiteral("kind"), QString::fromLatin1(kind));
        props.insert(QStringLiteral("title"), QString::fromUtf8(title));
    }
    return props;
}
} // namespace botconfigshots

// ---- notifications: the center, its detail sheet and the three banners ----
namespace notificationshots {
void prepare(test::PageHarness &page, bool withDemo)
{
    registerOrvaneProviders(page.container().registry());
    notifications::registerNotificationProviders(page.container().registry());
    page.signIn();
    // The demo notifications are optional. The empty center has to show an account without them,
    // and the banner shots leave them out as well.
    if (!withDemo)
        return;
    if (test::FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn")))
        test::seedDemoNotifications(page.service(), me->id);
}
void banner(test::PageHarness &page, int kind)
{
    // Signs in without the demo notifications, so the banner in the picture comes from the event
    // built below.
    prepare(page, false);
    // Fetched before an event is sent, although the chat case doesn't use the pointer: the host
    // has to exist by the time the feed delivers the message.
    auto *host = page.container().notifier(notifications::bannerHostProvider);
    RealtimeNotificationEvent n;
    RealtimeChatEvent c;
    // 0 is a task notification, 1 a chat message, and every other value falls to the reminder. The
    // page list passes 0, 1 and 2.
    switch (kind) {
    case 0:
        // The event goes directly to the host, so nothing has to be stored or sent by the service.
        // The payload carries the two names that the banner's text needs, that of the person and
        // that of the task.
        n.notificationId = QStringLiteral("n1");
        n.type = QStringLiteral("TASK_ASSIGNEE_ADDED");
        n.payload = {{"actorDisplayName", "林小满"}, {"taskTitle", "修理水龙头"}};
        host->handleNotification(n);
        break;
    case 1:
        // The conversation id appears in the event and again in the message, and the two have to
        // agree. mentionAll goes with the mention of everyone in the text, the preview repeats
        // that text, and the sender is someone other than the signed-in user.
        c.conversationId = QStringLiteral("hall-1");
        c.orvaneId = QStringLiteral("o1");
        c.message = boost::json::object{{"id", "m1"},
                                        {"conversationId", "hall-1"},
                                        {"seq", 1},
                                        {"kind", "TEXT"},
                                        {"sender", {{"id", "u-lin"}, {"displayName", "林小满"}}},
                                        {"body", {{"text", "@所有人 今晚一起打扫客厅"}}},
                                        {"mentions", boost::json::array{}},
                                        {"mentionAll", true},
                                        {"recalled", false},
                                        {"preview", "@所有人 今晚一起打扫客厅"},
                                        {"createdAt", "2026-03-07T10:00:00Z"}};
        // Delivered to the chat feed and not to the host, because a chat message reaches the
        // banner by way of the feed.
        page.container().read(chat::chatFeedProvider)->deliver(c);
        break;
    default:
        // The record holds no due time. It is the type of the event, reminder.due, that says the
        // reminder is due.
        host->handleReminder(
            {QStringLiteral("reminder.due"), boost::json::object{{"id", "r1"},
                                                                 {"title", "交本月房租"},
                                                                 {"priority", "HIGH"},
                                                                 {"notes", "转给房东前记得截图"},
                                                                 {"createdAt", "2026-03-01T10:00:00Z"},
                                                                 {"updatedAt", "2026-03-01T10:00:00Z"}}});
    }
}
} // namespace notificationshots

// Returns the same list at each call: the statics are built once, at the first call, and last
// until the process ends. Building them seeds nothing, because the callbacks are only stored here
// and run later, for the page that is being shown or rendered.
const std::vector<Page> &pages()
{
    static const QString gallery = QStringLiteral("qrc:/Orvane/Widgets/KitGallery.qml");
    static const QString editorKit = QStringLiteral("qrc:/screenshots/EditorKitPage.qml");
    // The usual pair, a phone of 390 by 844 and a desktop window of 1280 by 900. Entries whose
    // layout changes at some other width give sizes of their own.
    static const std::vector<QSize> phoneAndDesktop{{390, 844}, {1280, 900}};
    // The sign-in page on both sides of its wide layout.
    static const QString authPage = QStringLiteral("qrc:/Orvane/Identity/AuthPage.qml");
    static const QString authSplash = QStringLiteral("qrc:/Orvane/Identity/AuthSplashPage.qml");
    // One pixel apart, around the width where the layout changes: 819 gives the narrow form and
    // 820 the wide one, so a change of that limit shows in one of the two pictures.
    static const std::vector<QSize> narrowAndWide{{819, 760}, {820, 760}};
    // Registers the providers of the sign-in page and nothing more. No account is signed in, since
    // the page in the picture is the one that does this.
    static const auto signIn = [](test::PageHarness &page) {
        identity::registerIdentityPageProviders(page.container().registry());
    };
    // Members go by position: after the full-height flag come the preparation and then the
    // properties callback. Trailing ones can be left out, as auth-splash does after its sizes, but
    // one in the middle has to be filled with {}. task-item-cards does so, as it has properties
    // but no preparation.
    static const std::vector<Page> list{
        // name                 source    sizes            demo             full height
        {QStringLiteral("kit-gallery"), gallery, phoneAndDesktop, {}, true},
        {QStringLiteral("chat-markdown"),
         QStringLiteral("qrc:/screenshots/ChatMarkdownShot.qml"),
         phoneAndDesktop,
         {},
         true},
        {QStringLiteral("kit-dialog"), gallery, {{599, 800}, {600, 800}}, QStringLiteral("dialog")},
        {QStringLiteral("kit-confirm"), gallery, phoneAndDesktop, QStringLiteral("confirm")},
        {QStringLiteral("kit-prompt"), gallery, phoneAndDesktop, QStringLiteral("prompt")},
        {QStringLiteral("kit-action-sheet"), gallery, phoneAndDesktop, QStringLiteral("action-sheet")},
        {QStringLiteral("kit-menu"), gallery, phoneAndDesktop, QStringLiteral("menu")},
        {QStringLiteral("kit-popconfirm"), gallery, phoneAndDesktop, QStringLiteral("popconfirm")},
        {QStringLiteral("kit-filter-menu"), gallery, phoneAndDesktop, QStringLiteral("filter-menu")},
        {QStringLiteral("kit-popover"), gallery, phoneAndDesktop, QStringLiteral("popover")},
        {QStringLiteral("kit-sheet"), gallery, phoneAndDesktop, QStringLiteral("sheet")},
        {QStringLiteral("kit-picker"), gallery, phoneAndDesktop, QStringLiteral("picker")},
        {QStringLiteral("kit-date-picker"), gallery, phoneAndDesktop, QStringLiteral("date-picker")},
        {QStringLiteral("kit-time-picker"), gallery, phoneAndDesktop, QStringLiteral("time-picker")},
        {QStringLiteral("editor-kit"), editorKit, phoneAndDesktop, {}, true},
        // Item cards mid-drag, sealed, failed, blocked and awaiting a co-signature.
        {QStringLiteral("task-item-cards"),
         QStringLiteral("qrc:/screenshots/ItemCardsPage.qml"),
         phoneAndDesktop,
         {},
         true,
         {},
         itemCards},
        {QStringLiteral("auth-splash"), authSplash, phoneAndDesktop},
        {QStringLiteral("auth-page"), authPage, narrowAndWide, {}, false, signIn},
        // ---- notifications ----
        {QStringLiteral("notification-center-empty"),
         QStringLiteral("qrc:/Orvane/Notifications/NotificationCenterPage.qml"),
         phoneAndDesktop,
         {},
         false,
         [](test::PageHarness &page) { notificationshots::prepare(page, false); }},
        {QStringLiteral("notification-center"),
         QStringLiteral("qrc:/Orvane/Notifications/NotificationCenterPage.qml"),
         phoneAndDesktop,
         {},
         false,
         [](test::PageHarness &page) { notificationshots::prepare(page, true); }},
        {QStringLiteral("notification-detail-sheet"),
         QStringLiteral("qrc:/screenshots/NotificationDetailShot.qml"),
         phoneAndDesktop,
         {},
         false,
         [](test::PageHarness &page) { notificationshots::prepare(page, true); }},
        {QStringLiteral("notification-banner"),
         QStringLiteral("qrc:/screenshots/NotificationBannerShot.qml"),
         phoneAndDesktop,
         {},
         false,
         [](test::PageHarness &page) { notificationshots::banner(page, 0); }},
        {QStringLiteral("notification-banner-chat"),
         QStringLiteral("qrc:/screenshots/NotificationBannerShot.qml"),
         phoneAndDesktop,
         {},
         false,
         [](test::PageHarness &page) { notificationshots::banner(page, 1); }},
        {QStringLiteral("notification-banner-reminder"),
         QStringLiteral("qrc:/screenshots/NotificationBannerShot.qml"),
         phoneAndDesktop,
         {},
         false,
         [](test::PageHarness &page) { notificationshots::banner(page, 2); }},
        // ---- end of notifications ----
        // ---- tickets ----
        {QStringLiteral("tickets-medieval"),
         QStringLiteral("qrc:/screenshots/TicketsSheetShot.qml"),
         phoneAndDesktop,
         {},
         true,
         {},
         [](test::PageHarness &page) { return ticketSheetProperties(page, 0); }},
        {QStringLiteral("tickets-industrial"),
         QStringLiteral("qrc:/screenshots/TicketsSheetShot.qml"),
         phoneAndDesktop,
         {},
         true,
         {},
         [](test::PageHarness &page) { return ticketSheetProperties(page, 1); }},
        {QStringLiteral("tickets-modern"),
         QStringLiteral("qrc:/screenshots/TicketsSheetShot.qml"),
         phoneAndDesktop,
         {},
         true,
         {},
         [](test::PageHarness &page) { return ticketSheetProperties(page, 2); }},
        {QStringLiteral("tickets-future"),
         QStringLiteral("qrc:/screenshots/TicketsSheetShot.qml"),
         phoneAndDesktop,
         {},
         true,
         {},
         [](test::PageHarness &page) { return ticketSheetProperties(page, 3); }},
        // 扫描任务票 (no camera offscreen: the view's own error state), and
        // its warning look after a code that is not a ticket.
        {QStringLiteral("ticket-scanner"), QStringLiteral("qrc:/screenshots/TicketScannerShot.qml"), phoneAndDesktop},
        {QStringLiteral("ticket-scanner-warning"), QStringLiteral("qrc:/screenshots/TicketScannerShot.qml"),
         phoneAndDesktop, QStringLiteral("warning")},
        // The receipt wallet of the demo space, by month.
        {QStringLiteral("ticket-wallet"),
         QStringLiteral("qrc:/Orvane/Tickets/TicketWalletPage.qml"),
         {{390, 844}, {1280, 900}},
         {},
         false,
         prepareTicketWallet,
         ticketWalletProperties},
        // ---- end of tickets ----
        // ---- wallet detail ----
        {QStringLiteral("ticket-wallet-detail"),
         QStringLiteral("qrc:/screenshots/WalletDetailShot.qml"),
         phoneAndDesktop,
         QStringLiteral("picked"),
         false,
         {},
         [](test::PageHarness &page) { return walletDetailProperties(page); }},
        // ---- end of wallet detail ----
        // ---- ticket scene ----
        {QStringLiteral("ticket-scene-receipt-feeding"),
         QStringLiteral("qrc:/screenshots/TicketSceneShot.qml"),
         {{390, 844}, {1280, 900}},
         {},
         false,
         {},
         [](test::PageHarness &page) { return ticketSceneProperties(page, QStringLiteral("feeding")); }},
        {QStringLiteral("ticket-scene-receipt-printed"),
         QStringLiteral("qrc:/screenshots/TicketSceneShot.qml"),
         {{390, 844}, {1280, 900}},
         {},
         false,
         {},
         [](test::PageHarness &page) { return ticketSceneProperties(page, QStringLiteral("printed")); }},
        {QStringLiteral("ticket-scene-receipt-tearing"),
         QStringLiteral("qrc:/screenshots/TicketSceneShot.qml"),
         {{390, 844}, {1280, 900}},
         {},
         false,
         {},
         [](test::PageHarness &page) { return ticketSceneProperties(page, QStringLiteral("tearing")); }},
        {QStringLiteral("ticket-scene-send-sent"),
         QStringLiteral("qrc:/screenshots/TicketSceneShot.qml"),
         {{390, 844}, {1280, 900}},
         {},
         false,
         {},
         [](test::PageHarness &page) { return ticketSceneProperties(page, QStringLiteral("sent")); }},
        // ---- end of ticket scene ----
        // ---- appearance ----
        {QStringLiteral("appearance-schedule"),
         QStringLiteral("qrc:/Orvane/Settings/AppearancePage.qml"),
         {{390, 844}, {1280, 900}, {1600, 900}},
         {},
         true,
         prepareAppearance},
        // ---- end of appearance ----
        // ---- fun lab ----
        {QStringLiteral("fun-lab"),
         QStringLiteral("qrc:/Orvane/Settings/FunLabPage.qml"),
         {{390, 844}, {900, 900}},
         {},
         true,
         prepareFunLab},
        // ---- end of fun lab ----
        // ---- usage ----
        {QStringLiteral("compute-usage"),
         QStringLiteral("qrc:/Orvane/Settings/ComputeUsagePage.qml"),
         phoneAndDesktop,
         {},
         false,
         prepareComputeUsage},
        {QStringLiteral("compute-usage-ample"),
         QStringLiteral("qrc:/Orvane/Settings/ComputeUsagePage.qml"),
         phoneAndDesktop,
         {},
         false,
         prepareAmpleComputeUsage},
        {QStringLiteral("compute-ledger"),
         QStringLiteral("qrc:/Orvane/Settings/ComputeLedgerPage.qml"),
         phoneAndDesktop,
         {},
         false,
         prepareComputeUsage},
        // ---- end of usage ----
        // ---- personal access tokens ----
        {QStringLiteral("personal-tokens"),
         QStringLiteral("qrc:/Orvane/Settings/PersonalTokensPage.qml"),
         phoneAndDesktop,
         {},
         false,
         preparePersonalTokens},
        {QStringLiteral("personal-token-form"), QStringLiteral("qrc:/screenshots/PatCreateFormShot.qml"),
         phoneAndDesktop, QStringLiteral("form"), false, preparePersonalTokens},
        {QStringLiteral("personal-token-dialog"), QStringLiteral("qrc:/screenshots/CreatedPatTokenShot.qml"),
         phoneAndDesktop, QStringLiteral("created"), false, preparePersonalTokens},
        // ---- end of personal access tokens ----
        // ---- reminders hub ----
        {QStringLiteral("reminders-hub"),
         QStringLiteral("qrc:/Orvane/Reminders/RemindersHubPage.qml"),
         phoneAndDesktop,
         {},
         false,
         prepareRemindersHub},
        {QStringLiteral("reminder-list-editor"), QStringLiteral("qrc:/screenshots/ReminderListEditorShot.qml"),
         phoneAndDesktop, QStringLiteral("edit"), false, prepareRemindersHub, reminderListEditorProperties},
        // ---- end of reminders hub ----
        // ---- account profile and aura ring ----
        {QStringLiteral("account-profile"),
         QStringLiteral("qrc:/Orvane/Settings/AccountProfilePage.qml"),
         phoneAndDesktop,
         {},
         false,
         profileshots::prepare},
        {QStringLiteral("pro-ring-picker"), QStringLiteral("qrc:/screenshots/ProfileRingShot.qml"), phoneAndDesktop,
         QStringLiteral("ring"), false, profileshots::prepare},
        {QStringLiteral("account-profile-avatar"), QStringLiteral("qrc:/screenshots/ProfileRingShot.qml"),
         phoneAndDesktop, QStringLiteral("avatar"), false, profileshots::prepare},
        {QStringLiteral("account-profile-nickname"), QStringLiteral("qrc:/screenshots/ProfileRingShot.qml"),
         phoneAndDesktop, QStringLiteral("nickname"), false, profileshots::prepare},
        // ---- end of account profile and aura ring ----
        // ---- cloud ----
        // The permission guide after a launch from the disk image, and from the hub.
        {QStringLiteral("macos-setup-guide"),
         QStringLiteral("qrc:/Orvane/Settings/MacOsSetupGuidePage.qml"),
         phoneAndDesktop,
         {},
         false,
         prepareSetupGuideFromDiskImage,
         setupGuideLaunchProperties},
        {QStringLiteral("macos-setup-guide-installed"),
         QStringLiteral("qrc:/Orvane/Settings/MacOsSetupGuidePage.qml"),
         phoneAndDesktop,
         {},
         false,
         prepareSetupGuideInstalled},
        {QStringLiteral("storage-space-local"),
         QStringLiteral("qrc:/Orvane/Settings/StorageSpacePage.qml"),
         phoneAndDesktop,
         {},
         false,
         storageshots::prepare},
        {QStringLiteral("storage-space-cloud"),
         QStringLiteral("qrc:/Orvane/Settings/StorageSpacePage.qml"),
         phoneAndDesktop,
         {},
         false,
         storageshots::prepare,
         [](test::PageHarness &) {
             // Page and preparation are those of storage-space-local, and this property alone
             // opens the other tab. The return type is written out because a lambda can't deduce
             // one from bare braces.
             return QVariantMap{{QStringLiteral("initialTab"), QStringLiteral("cloud")}};
         }},
        // The cards with the storage chart, in each skin.
        {QStringLiteral("storage-space-local-chart-porcelain"),
         QStringLiteral("qrc:/Orvane/Settings/StorageSpacePage.qml"),
         phoneAndDesktop,
         {},
         false,
         storageshots::prepareChartPorcelain},
        {QStringLiteral("storage-space-local-chart-sunlit"),
         QStringLiteral("qrc:/Orvane/Settings/StorageSpacePage.qml"),
         phoneAndDesktop,
         {},
         false,
         storageshots::prepareChartSunlit},
        {QStringLiteral("storage-space-cloud-chart-porcelain"),
         QStringLiteral("qrc:/Orvane/Settings/StorageSpacePage.qml"),
         phoneAndDesktop,
         {},
         false,
         storageshots::prepareChartPorcelain,
         [](test::PageHarness &) {
             // The data and the skin are those of the local porcelain shot, so the two pictures
             // differ only by the tab.
             return QVariantMap{{QStringLiteral("initialTab"), QStringLiteral("cloud")}};
         }},
        {QStringLiteral("storage-space-cloud-chart-sunlit"),
         QStringLiteral("qrc:/Orvane/Settings/StorageSpacePage.qml"),
         phoneAndDesktop,
         {},
         false,
         storageshots::prepareChartSunlit,
         [](test::PageHarness &) {
             // Once more only the tab is given here; the skin comes from prepareChartSunlit.
             return QVariantMap{{QStringLiteral("initialTab"), QStringLiteral("cloud")}};
         }},
        {QStringLiteral("storage-cloud-files"), QStringLiteral("qrc:/screenshots/StorageFilesShot.qml"),
         phoneAndDesktop, QStringLiteral("selection"), false, storageshots::prepare, storageshots::allFiles},
        // ---- end of cloud ----
        // ---- sticker editor ----
        // A tall phone shows every section, the ground's stops and angle included.
        {QStringLiteral("sticker-editor"),
         QStringLiteral("qrc:/screenshots/StickerEditorShot.qml"),
         {{390, 1960}, {1280, 900}},
         QStringLiteral("tilted"),
         false,
         stickershots::prepare},
        // ---- end of sticker editor ----
        // ---- bot configuration ----
        {QStringLiteral("orvane-bots"),
         QStringLiteral("qrc:/Orvane/BotConfig/OrvaneBotsPage.qml"),
         phoneAndDesktop,
         {},
         false,
         botconfigshots::prepare,
         botconfigshots::space},
        {QStringLiteral("orvane-bot-detail"),
         QStringLiteral("qrc:/Orvane/BotConfig/OrvaneBotDetailPage.qml"),
         phoneAndDesktop,
         {},
         true,
         botconfigshots::prepare,
         [](test::PageHarness &page) { return botconfigshots::firstBot(page, nullptr, ""); }},
        {QStringLiteral("bot-detail-capabilities"),
         QStringLiteral("qrc:/screenshots/BotDetailSubpageShot.qml"),
         phoneAndDesktop,
         {},
         true,
         botconfigshots::prepare,
         [](test::PageHarness &page) { return botconfigshots::firstBot(page, "capabilities", "权限与工具"); }},
        {QStringLiteral("bot-detail-params"),
         QStringLiteral("qrc:/screenshots/BotDetailSubpageShot.qml"),
         phoneAndDesktop,
         {},
         false,
         botconfigshots::prepare,
         [](test::PageHarness &page) { return botconfigshots::firstBot(page, "params", "推理与上下文"); }},
        // ---- bot detail: the model subpages and the quick profile dialog ----
        {QStringLiteral("bot-detail-model-byok"),
         QStringLiteral("qrc:/screenshots/BotDetailSubpageShot.qml"),
         phoneAndDesktop,
         {},
         true,
         botconfigshots::prepare,
         [](test::PageHarness &page) { return botconfigshots::firstBot(page, "model", "模型连接"); }},
        {QStringLiteral("bot-detail-duty-sheet"),
         QStringLiteral("qrc:/screenshots/BotDutySheetShot.qml"),
         phoneAndDesktop,
         {},
         true,
         botconfigshots::prepare,
         [](test::PageHarness &page) { return botconfigshots::firstBot(page, "duties", "岚驿职责"); }},
        {QStringLiteral("bot-quick-profile"),
         QStringLiteral("qrc:/screenshots/BotQuickProfileShot.qml"),
         phoneAndDesktop,
         {},
         true,
         botconfigshots::prepare,
         [](test::PageHarness &page) { return botconfigshots::firstBot(page, nullptr, ""); }},
        // ---- end of bot detail ----
        // ---- end of bot configuration ----
        // A page against the fake service: the example feature's notes.
        {QStringLiteral("example-notes"),
         QStringLiteral("qrc:/Orvane/Example/ExampleNotesPage.qml"),
         phoneAndDesktop,
         {},
         false,
         [](test::PageHarness &page) {
             // Shared ownership, because the routes go on using the backend after this callback
             // has returned.
             auto backend = std::make_shared<test::ExampleNotesBackend>();
             // The second note has its flag set and the other two don't, so the picture holds a
             // row in each state.
             backend->notes = {{"n1", "买牛奶", false}, {"n2", "写周报", true}, {"n3", "订下周的会议室", false}};
             // The connection below has a slot that does nothing; it exists to hold a copy of the
             // shared pointer. The connection ends with the service, and the copy goes with it, so
             // the backend isn't deleted while the service still answers requests.
             backend->install(page.service());
             // The backend lives as long as the service's routes that use it.
             QObject::connect(&page.service(), &QObject::destroyed, [backend] {});
             example::registerExampleProviders(page.container().registry());
             page.signIn();
         }},
        // The 我的 tab's space list: stacked, and in two columns from 900 px.
        {QStringLiteral("orvane-list"),
         QStringLiteral("qrc:/Orvane/Orvanes/OrvaneListPage.qml"),
         {{390, 844}, {1100, 800}},
         {},
         false,
         [](test::PageHarness &page) {
             // The same providers, sign-in and five spaces as in prepareSpaceList. What differs is
             // the waiting request at the end, which the all-orvanes shot does without.
             registerOrvaneProviders(page.container().registry());
             orvanes::registerOrvanePageProviders(page.container().registry());
             page.signIn();
             if (test::FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn")))
                 for (const char *name : {"晨星岚驿", "暮光工作室", "周末读书会", "家务分工", "旅行计划"})
                     page.service().store().createSpace(QString::fromUtf8(name), *me);
             // Has to follow the sign-in, because it looks up the user's account and returns
             // without a request if there is none.
             addPendingJoinRequest(page);
         }},
        // Every space, and the create and join dialogs over the list.
        {QStringLiteral("all-orvanes"),
         QStringLiteral("qrc:/Orvane/Orvanes/AllOrvanesPage.qml"),
         {{390, 844}, {1100, 800}},
         {},
         false,
         prepareSpaceList},
        {QStringLiteral("orvane-create-dialog"),
         QStringLiteral("qrc:/screenshots/OrvaneSpaceDialogs.qml"),
         {{390, 844}, {1100, 800}},
         QStringLiteral("create"),
         false,
         prepareSpaceList},
        {QStringLiteral("orvane-join-dialog"),
         QStringLiteral("qrc:/screenshots/OrvaneSpaceDialogs.qml"),
         {{390, 844}, {1100, 800}},
         QStringLiteral("join"),
         false,
         prepareSpaceList},
        // A legal document as the sign-in page opens it.
        {QStringLiteral("legal-document"),
         QStringLiteral("qrc:/Orvane/Legal/LegalDocumentPage.qml"),
         phoneAndDesktop,
         {},
         false,
         prepareLegal,
         legalTerms},
        // The avatar crop over a generated photo; the narrow one has the smallest square.
        {QStringLiteral("avatar-crop"),
         QStringLiteral("qrc:/Orvane/Identity/AvatarCropPage.qml"),
         {{180, 640}, {390, 844}, {1280, 900}},
         {},
         false,
         {},
         cropPhoto},
        // The home shell: the bottom bar below 1024 px, the rail from there.
        {QStringLiteral("home-shell"),
         QStringLiteral("qrc:/Orvane/Shell/HomeShell.qml"),
         {{1023, 760}, {1024, 760}},
         {},
         false,
         prepareHomeShell},
        // The home shell over the ambient ocean (the mode 主页面, the still frame).
        {QStringLiteral("home-shell-ocean"),
         QStringLiteral("qrc:/Orvane/Shell/HomeShell.qml"),
         {{390, 844}, {1280, 860}},
         {},
         false,
         [](test::PageHarness &page) {
             // Created first, so the mode, the still frame and the seeded ocean are in place when
             // the shell is prepared. The result of new isn't kept because the window is the
             // parent: it deletes the object, and the destructor then restores the settings for
             // the next shot.
             new OceanShot(&page.window());
             prepareHomeShell(page);
         }},
        // Space management, members and join requests over the demo space,
        // on both sides of the two-column width.
        {QStringLiteral("orvane-manage"),
         QStringLiteral("qrc:/Orvane/Orvanes/OrvaneManagePage.qml"),
         {{390, 844}, {899, 900}, {900, 900}},
         {},
         false,
         prepareDemoSpace,
         demoSpace},
        {QStringLiteral("orvane-members"),
         QStringLiteral("qrc:/Orvane/Orvanes/OrvaneMembersPage.qml"),
         {{390, 844}, {1280, 900}},
         {},
         false,
         prepareDemoSpace,
         demoSpace},
        {QStringLiteral("orvane-join-requests"),
         QStringLiteral("qrc:/Orvane/Orvanes/OrvaneJoinRequestsPage.qml"),
         {{390, 844}, {1280, 900}},
         {},
         false,
         prepareDemoSpace,
         demoSpace},
        // The task detail page in each gate state, and voided.
        detailPage("task-detail-preconditions", test::DemoGate::preconditions),
        detailPage("task-detail-actions", test::DemoGate::actions),
        detailPage("task-detail-final", test::DemoGate::finalReady),
        detailPage("task-detail-completed", test::DemoGate::completed),
        detailPage("task-detail-voided", test::DemoGate::voided),
        // The attachment views: draft fields, a strip with its notices and evidence.
        {QStringLiteral("attachment-views"),
         QStringLiteral("qrc:/screenshots/AttachmentViewsPage.qml"),
         {{390, 844}, {1100, 900}},
         {},
         true,
         prepareAttachments,
         attachmentsPage},
        // A space's shared files, stacked on a phone and at the two-column width.
        {QStringLiteral("orvane-files"),
         QStringLiteral("qrc:/Orvane/Attachments/OrvaneFilesPage.qml"),
         {{390, 844}, {1280, 900}},
         {},
         false,
         prepareSharedFiles,
         sharedFilesPage},
        // The full-screen viewer on the second of the space's images.
        {QStringLiteral("attachment-viewer"),
         QStringLiteral("qrc:/screenshots/AttachmentViewerDemo.qml"),
         {{390, 844}, {1280, 900}},
         QStringLiteral("viewer"),
         false,
         prepareSharedFiles,
         viewerDemo},
        // The personal pages of the hub, and the transcription sheet of a space.
        {QStringLiteral("privacy-security"),
         QStringLiteral("qrc:/Orvane/Orvanes/PrivacySecurityPage.qml"),
         {{390, 844}, {1100, 800}},
         {},
         false,
         signInForPersonalPages},
        {QStringLiteral("about"),
         QStringLiteral("qrc:/Orvane/Orvanes/OrvaneAboutPage.qml"),
         {{390, 844}, {1100, 800}},
         {},
         false,
         signInForPersonalPages},
        {QStringLiteral("voice-transcription"),
         QStringLiteral("qrc:/screenshots/VoiceTranscriptionShot.qml"),
         {{390, 844}, {1100, 800}},
         {},
         false,
         signInForPersonalPages,
         ownSpace},
        // The create-task page of the demo space, one column and two.
        {QStringLiteral("create-task"),
         QStringLiteral("qrc:/Orvane/Tasks/CreateTaskPage.qml"),
         {{900, 900}, {1200, 900}},
         {},
         true,
         [](test::PageHarness &page) {
             // The account and the data come from the demo space; the two registrations add the
             // shared task providers and those of the create page. The schedule shots below open
             // the same page and so repeat these three calls.
             prepareDemoSpace(page);
             registerTaskProviders(page.container().registry());
             registerCreateTaskProviders(page.container().registry());
         },
         [](test::PageHarness &page) {
             // The plain new task: the page gets its space and nothing else that changes its form.
             // The next two entries add startRecurring or scheduleId to the same map.
             QVariantMap props = demoSpace(page);
             props.insert(QStringLiteral("orvaneName"), QStringLiteral("晨星工作室"));
             return props;
         }},
        // The create-task page composing a new schedule, and editing the demo schedule.
        {QStringLiteral("create-schedule"),
         QStringLiteral("qrc:/Orvane/Tasks/CreateTaskPage.qml"),
         {{900, 900}, {1200, 900}},
         {},
         true,
         [](test::PageHarness &page) {
             prepareDemoSpace(page);
             registerTaskProviders(page.container().registry());
             registerCreateTaskProviders(page.container().registry());
         },
         [](test::PageHarness &page) {
             QVariantMap props = demoSpace(page);
             props.insert(QStringLiteral("orvaneName"), QStringLiteral("晨星工作室"));
             // Starts the page as a schedule. With no scheduleId beside it there is no stored
             // schedule to load, so it is a new one.
             props.insert(QStringLiteral("startRecurring"), true);
             return props;
         }},
        {QStringLiteral("create-schedule-edit"),
         QStringLiteral("qrc:/Orvane/Tasks/CreateTaskPage.qml"),
         {{900, 900}, {1200, 900}},
         {},
         true,
         [](test::PageHarness &page) {
             prepareDemoSpace(page);
             registerTaskProviders(page.container().registry());
             registerCreateTaskProviders(page.container().registry());
         },
         [](test::PageHarness &page) {
             QVariantMap props = demoSpace(page);
             props.insert(QStringLiteral("orvaneName"), QStringLiteral("晨星工作室"));
             // The check protects first(), which needs a list that isn't empty. Without a schedule
             // the page gets no scheduleId and opens just as it does for create-task.
             if (!page.service().store().schedules().isEmpty())
                 props.insert(QStringLiteral("scheduleId"), page.service().store().schedules().first().id);
             return props;
         }},
        // The edit page of the demo space's task in progress, one column and two.
        {QStringLiteral("task-edit"),
         QStringLiteral("qrc:/Orvane/Tasks/TaskEditPage.qml"),
         {{900, 900}, {1200, 900}},
         {},
         true,
         [](test::PageHarness &page) {
             prepareDemoSpace(page);
             registerTaskProviders(page.container().registry());
             // The edit page has providers of its own, which take the place of those of the create
             // page.
             registerTaskEditProviders(page.container().registry());
         },
         [](test::PageHarness &page) {
             // Takes the first task with this title whatever its space, where demoTask compares
             // the space too. Both returns name QVariantMap, because all returns of a lambda must
             // have the same type for it to be deduced.
             for (const test::FakeTask &t : page.service().store().tasks()) {
                 if (t.title == QStringLiteral("新版官网上线"))
                     return QVariantMap{{QStringLiteral("taskId"), t.id}};
             }
             // Without such a task the page gets no taskId key, not an empty one.
             return QVariantMap();
         }},
        // The blueprint editor: a new blueprint, and the demo blueprint with its schedule.
        {QStringLiteral("blueprint-editor-new"),
         QStringLiteral("qrc:/Orvane/Blueprints/BlueprintEditorPage.qml"),
         {{900, 900}, {1200, 900}},
         {},
         true,
         [](test::PageHarness &page) {
             prepareDemoSpace(page);
             registerTaskProviders(page.container().registry());
             registerBlueprintProviders(page.container().registry());
             // The editor has its own providers, so this preparation registers them in place of
             // the ones for the library pages, which prepareBlueprints uses. demoSpace alone as
             // properties, without a blueprintId, makes the page start a new blueprint.
             blueprints::registerBlueprintEditorProviders(page.container().registry());
         },
         demoSpace},
        {QStringLiteral("blueprint-editor"),
         QStringLiteral("qrc:/Orvane/Blueprints/BlueprintEditorPage.qml"),
         {{900, 900}, {1200, 900}},
         {},
         true,
         [](test::PageHarness &page) {
             // The same four calls as for the new blueprint. Only the properties differ: the
             // blueprintId added below makes the page open an existing one.
             prepareDemoSpace(page);
             registerTaskProviders(page.container().registry());
             registerBlueprintProviders(page.container().registry());
             blueprints::registerBlueprintEditorProviders(page.container().registry());
         },
         [](test::PageHarness &page) {
             QVariantMap props = demoSpace(page);
             const QString space = props.value(QStringLiteral("orvaneId")).toString();
             // Stops at the first blueprint of the space, so the order in the store decides which
             // one is edited; demoBlueprint chooses by title instead. If the space has none, the
             // page gets no blueprintId.
             for (const test::FakeBlueprint &b : page.service().store().blueprints()) {
                 if (b.orvaneId == space) {
                     props.insert(QStringLiteral("blueprintId"), b.id);
                     break;
                 }
             }
             return props;
         }},
        // The 任务 tab's plaza (one card a line, then two), the recycle bin, the archive and a task's timeline.
        {QStringLiteral("task-plaza"),
         QStringLiteral("qrc:/Orvane/Tasks/TaskPlazaPage.qml"),
         {{390, 844}, {1280, 900}},
         {},
         false,
         prepareTaskBrowsing},
        {QStringLiteral("task-recycle-bin"),
         QStringLiteral("qrc:/Orvane/Tasks/TaskRecycleBinPage.qml"),
         {{390, 844}, {1280, 900}},
         {},
         false,
         prepareTaskBrowsing,
         demoSpace},
        {QStringLiteral("task-archive"),
         QStringLiteral("qrc:/Orvane/Tasks/TaskArchivePage.qml"),
         {{390, 844}, {1280, 900}},
         {},
         false,
         prepareTaskBrowsing,
         demoSpace},
        // The schedules of the demo space, and two recurrence sections.
        {QStringLiteral("schedule-list"),
         QStringLiteral("qrc:/Orvane/Schedules/ScheduleListPage.qml"),
         {{390, 844}, {1280, 900}},
         {},
         false,
         [](test::PageHarness &page) {
             // The schedules are part of the demo space's data, so only the providers of the page
             // have to be added.
             prepareDemoSpace(page);
             schedules::registerSchedulePageProviders(page.container().registry());
         },
         [](test::PageHarness &page) {
             // The id is looked up in the store while the name is a fixed text, the same pairing
             // as on the create-task page.
             QVariantMap props = demoSpace(page);
             props.insert(QStringLiteral("orvaneName"), QStringLiteral("晨星工作室"));
             return props;
         }},
        // bot creation: the new-bot page in each mode, and the one-time token dialog
        createBotShot("create-bot-hosted", 0),
        createBotShot("create-bot-on-device", 1),
        createBotShot("create-bot-local-bridge", 2),
        createBotShot("create-bot-external-token", 3),
        {QStringLiteral("bot-one-time-token"),
         QStringLiteral("qrc:/screenshots/OneTimeTokenShot.qml"),
         {{390, 844}, {1280, 900}},
         {},
         false,
         {},
         {}},
        // bots: the bot cards, the command bar, the activity strip and the tray
        {QStringLiteral("bot-cards"),
         QStringLiteral("qrc:/screenshots/BotCardsShot.qml"),
         {{390, 2400}, {1640, 1200}},
         {},
         true,
         prepareBotCards,
         botCards},
        // bots
        {QStringLiteral("bot-interaction-sheets"),
         QStringLiteral("qrc:/screenshots/BotInteractionShot.qml"),
         {{390, 1900}, {1640, 760}},
         {},
         true,
         prepareBotSheets,
         botSheets},
        {QStringLiteral("recurrence-section"),
         QStringLiteral("qrc:/screenshots/RecurrenceSectionShot.qml"),
         {{390, 844}, {1200, 900}},
         {},
         true,
         prepareDemoSpace,
         recurrenceSections},
        {QStringLiteral("task-timeline"),
         QStringLiteral("qrc:/Orvane/Tasks/TaskTimelinePage.qml"),
         {{390, 844}, {1280, 900}},
         {},
         false,
         prepareTaskBrowsing,
         demoTask},
        // The 蓝图 tab's library (the deck's gap changes at 430), the favourites and a blueprint.
        {QStringLiteral("blueprint-library"),
         QStringLiteral("qrc:/Orvane/Blueprints/BlueprintLibraryPage.qml"),
         {{390, 844}, {430, 900}, {1280, 900}},
         {},
         false,
         prepareBlueprints,
         demoSpace},
        {QStringLiteral("blueprint-favorites"),
         QStringLiteral("qrc:/Orvane/Blueprints/BlueprintFavoritesPage.qml"),
         {{390, 844}, {1280, 900}},
         {},
         false,
         prepareBlueprints,
         demoSpace},
        {QStringLiteral("blueprint-detail"),
         QStringLiteral("qrc:/Orvane/Blueprints/BlueprintDetailPage.qml"),
         {{390, 844}, {1100, 900}},
         {},
         true,
         prepareBlueprints,
         demoBlueprint},
        // The chat's reaction picker and quick reactions, emoji-only messages and small visuals.
        {QStringLiteral("chat-reaction-picker"), QStringLiteral("qrc:/screenshots/ReactionPickerShot.qml"),
         phoneAndDesktop, QStringLiteral("picker"), false, prepareChatEmoji},
        {QStringLiteral("chat-quick-reactions"), QStringLiteral("qrc:/screenshots/ReactionPickerShot.qml"),
         phoneAndDesktop, QStringLiteral("quick"), false, prepareChatEmoji},
        {QStringLiteral("chat-emoji-messages"), QStringLiteral("qrc:/screenshots/ChatEmojiShot.qml"), phoneAndDesktop},
        {QStringLiteral("chat-backdrop"),
         QStringLiteral("qrc:/screenshots/ChatBackdropShot.qml"),
         phoneAndDesktop,
         {},
         false,
         prepareChatBackdrop},
        {QStringLiteral("chat-visuals"),
         QStringLiteral("qrc:/screenshots/ChatVisualsShot.qml"),
         phoneAndDesktop,
         {},
         true},
        // Link previews, the report sheet, the update prompts and the feedback page.
        {QStringLiteral("link-preview-cards"),
         QStringLiteral("qrc:/screenshots/LinkPreviewShot.qml"),
         phoneAndDesktop,
         {},
         false,
         preparePreviews},
        {QStringLiteral("report-sheet-message"), QStringLiteral("qrc:/screenshots/ReportSheetShot.qml"),
         phoneAndDesktop, QStringLiteral("message"), false, prepareReports},
        {QStringLiteral("report-sheet-user"), QStringLiteral("qrc:/screenshots/ReportSheetShot.qml"), phoneAndDesktop,
         QStringLiteral("user"), false, prepareReports},
        {QStringLiteral("update-prompt"), QStringLiteral("qrc:/screenshots/UpdatePromptShot.qml"), phoneAndDesktop,
         QStringLiteral("prompt"), false, prepareUpdatePrompt(false)},
        {QStringLiteral("update-prompt-mandatory"), QStringLiteral("qrc:/screenshots/UpdatePromptShot.qml"),
         phoneAndDesktop, QStringLiteral("prompt"), false, prepareUpdatePrompt(true)},
        {QStringLiteral("feedback"),
         QStringLiteral("qrc:/Orvane/Feedback/FeedbackPage.qml"),
         phoneAndDesktop,
         {},
         true,
         prepareFeedback},
        // The room's composer: a quote, a mention target, waiting images and the inline "@" list.
        {QStringLiteral("chat-composer"),
         QStringLiteral("qrc:/screenshots/ChatComposerShot.qml"),
         phoneAndDesktop,
         {},
         false,
         prepareChatComposer,
         chatComposerShot},
        // The room's message rows: every kind of row and bubble.
        {QStringLiteral("chat-room-rows"),
         QStringLiteral("qrc:/screenshots/ChatRoomRowsShot.qml"),
         phoneAndDesktop,
         {},
         true,
         prepareChatRoomRows,
         chatRoomRowsDemo},
        // ---- the messages tab: conversations and friends, user cards, friend pages, search ----
        {QStringLiteral("messages-tab"),
         QStringLiteral("qrc:/Orvane/Chat/MessagesTab.qml"),
         phoneAndDesktop,
         {},
         false,
         prepareMessages},
        {QStringLiteral("messages-friends"),
         QStringLiteral("qrc:/Orvane/Chat/MessagesTab.qml"),
         phoneAndDesktop,
         {},
         false,
         prepareMessages,
         friendsSegment},
        {QStringLiteral("user-cards"),
         QStringLiteral("qrc:/screenshots/UserCardsShot.qml"),
         {{390, 844}, {1280, 900}},
         {},
         true,
         prepareMessages,
         cardsOfEveryRelation},
        {QStringLiteral("add-friend"),
         QStringLiteral("qrc:/Orvane/Chat/AddFriendPage.qml"),
         phoneAndDesktop,
         {},
         false,
         prepareMessages},
        {QStringLiteral("messages-selected"),
         QStringLiteral("qrc:/Orvane/Chat/MessagesTab.qml"),
         {{1280, 900}},
         {},
         false,
         prepareMessages,
         firstConversationSelected},
        // ---- on-device bots: a streamed hall answer with the activity strip ----
        {QStringLiteral("hall-local-direct-answer"),
         QStringLiteral("qrc:/Orvane/Chat/ChatPage.qml"),
         {{390, 844}, {1280, 900}},
         {},
         false,
         [](test::PageHarness &page) {
             // Signs in and seeds the demo halls, so it has to run before prepareHallAnswer adds
             // an answer to the room. Both need the same page, since the data lives in its
             // service.
             prepareMessages(page);
             prepareHallAnswer(page);
         },
         hallAnswer},
        {QStringLiteral("friend-requests"),
         QStringLiteral("qrc:/Orvane/Chat/FriendRequestsPage.qml"),
         phoneAndDesktop,
         {},
         false,
         prepareMessages},
        {QStringLiteral("chat-search"),
         QStringLiteral("qrc:/screenshots/ChatSearchShot.qml"),
         phoneAndDesktop,
         {},
         false,
         prepareMessages,
         demoHallSearch},
        // The room's voice messages and image sending: the hold overlay locked and
        // cancelling, bubbles mid-playback, an album stack and the send preview.
        {QStringLiteral("chat-voice"),
         QStringLiteral("qrc:/screenshots/ChatVoiceShot.qml"),
         {{390, 844}},
         {},
         false,
         {},
         screenshots::chatVoiceShot},
        {QStringLiteral("chat-album"),
         QStringLiteral("qrc:/screenshots/ChatAlbumShot.qml"),
         {{390, 844}},
         {},
         false,
         {},
         screenshots::chatImagesShot},
        {QStringLiteral("chat-image-preview"),
         QStringLiteral("qrc:/screenshots/ChatImagesShot.qml"),
         {{390, 844}},
         {},
         false,
         {},
         screenshots::chatImagesShot},
        // The conversation page's voice and image pieces: a voice bubble playing,
        // the hold overlay recording and locked, and the send preview over the page.
        {QStringLiteral("chat-room-voice-bubble"),
         QStringLiteral("qrc:/screenshots/ChatRoomMediaShot.qml"),
         {{390, 844}},
         QStringLiteral("bubble"),
         false,
         prepareRoomMedia,
         roomMediaProperties},
        {QStringLiteral("chat-room-voice-recording"),
         QStringLiteral("qrc:/screenshots/ChatRoomMediaShot.qml"),
         {{390, 844}},
         QStringLiteral("recording"),
         false,
         prepareRoomMedia,
         roomMediaProperties},
        {QStringLiteral("chat-room-voice-locked"),
         QStringLiteral("qrc:/screenshots/ChatRoomMediaShot.qml"),
         {{390, 844}},
         QStringLiteral("locked"),
         false,
         prepareRoomMedia,
         roomMediaProperties},
        {QStringLiteral("chat-room-image-preview"),
         QStringLiteral("qrc:/screenshots/ChatRoomMediaShot.qml"),
         {{390, 844}},
         QStringLiteral("preview"),
         false,
         prepareRoomMedia,
         roomMediaProperties},
        // The conversation page: the demo hall (narrow and wide) and a direct chat.
        {QStringLiteral("chat-page-hall"),
         QStringLiteral("qrc:/Orvane/Chat/ChatPage.qml"),
         phoneAndDesktop,
         {},
         false,
         prepareChatRoom,
         demoHall},
        {QStringLiteral("chat-page-direct"),
         QStringLiteral("qrc:/Orvane/Chat/ChatPage.qml"),
         {{390, 844}},
         {},
         false,
         prepareChatRoom,
         demoDirect},
        // A busy hall with the bot banner under the pinned bar: the header, the
        // pinned bar, the banner and the composer over the rows.
        {QStringLiteral("chat-page-hall-busy"),
         QStringLiteral("qrc:/Orvane/Chat/ChatPage.qml"),
         phoneAndDesktop,
         {},
         false,
         prepareBusyHall,
         demoHall},
        {QStringLiteral("chat-page-hall-mention"),
         QStringLiteral("qrc:/Orvane/Chat/ChatPage.qml"),
         phoneAndDesktop,
         {},
         false,
         prepareBusyHallMention,
         demoHall},
        // ---- the room's sheets and pickers over the demo hall ----
        {QStringLiteral("chat-sheet-forward"),
         QStringLiteral("qrc:/screenshots/ChatRoomSheetsShot.qml"),
         {{390, 844}},
         QStringLiteral("forward"),
         false,
         prepareChatRoom,
         demoHall},
        {QStringLiteral("chat-sheet-mention"),
         QStringLiteral("qrc:/screenshots/ChatRoomSheetsShot.qml"),
         {{390, 844}},
         QStringLiteral("mention"),
         false,
         prepareChatRoom,
         demoHall},
        {QStringLiteral("chat-sheet-task-picker"),
         QStringLiteral("qrc:/screenshots/ChatRoomSheetsShot.qml"),
         {{390, 844}},
         QStringLiteral("task"),
         false,
         prepareChatRoom,
         demoHall},
        {QStringLiteral("chat-sheet-reminder"),
         QStringLiteral("qrc:/screenshots/ChatRoomSheetsShot.qml"),
         {{390, 844}},
         QStringLiteral("reminder"),
         false,
         prepareChatRoom,
         demoHall},
        {QStringLiteral("chat-sheet-mute"),
         QStringLiteral("qrc:/screenshots/ChatRoomSheetsShot.qml"),
         {{390, 844}},
         QStringLiteral("mute"),
         false,
         prepareChatRoom,
         demoHall},
        {QStringLiteral("chat-sheet-stickers"),
         QStringLiteral("qrc:/screenshots/ChatRoomSheetsShot.qml"),
         {{390, 844}},
         QStringLiteral("sticker"),
         false,
         prepareChatRoom,
         demoHall},
        {QStringLiteral("chat-sheet-undo"),
         QStringLiteral("qrc:/screenshots/ChatRoomSheetsShot.qml"),
         {{390, 844}},
         QStringLiteral("undo"),
         false,
         prepareChatRoom,
         demoHall},
        {QStringLiteral("chat-sheet-pins"),
         QStringLiteral("qrc:/screenshots/ChatRoomSheetsShot.qml"),
         {{390, 844}},
         QStringLiteral("pins"),
         false,
         prepareChatRoom,
         demoHall},
        {QStringLiteral("chat-sheet-settings"),
         QStringLiteral("qrc:/screenshots/ChatRoomSheetsShot.qml"),
         {{390, 844}},
         QStringLiteral("settings"),
         false,
         prepareChatRoom,
         demoHall},
        {QStringLiteral("chat-sheet-multiselect"),
         QStringLiteral("qrc:/screenshots/ChatRoomSheetsShot.qml"),
         {{390, 844}},
         QStringLiteral("multiselect"),
         false,
         prepareChatRoom,
         demoHall},
        {QStringLiteral("chat-sheet-menu-text"),
         QStringLiteral("qrc:/screenshots/ChatRoomSheetsShot.qml"),
         {{390, 844}},
         QStringLiteral("menu-text"),
         false,
         prepareChatRoom,
         demoHall},
        {QStringLiteral("chat-sheet-menu-image"),
         QStringLiteral("qrc:/screenshots/ChatRoomSheetsShot.qml"),
         {{390, 844}},
         QStringLiteral("menu-image"),
         false,
         prepareChatRoom,
         demoHall},
        // ---- end of the room's sheets ----
        // ---- the standalone on-device bots: the list, the editor, the chat mid-stream ----
        {QStringLiteral("local-direct-bots"),
         QStringLiteral("qrc:/Orvane/LocalDirectPages/LocalDirectBotsPage.qml"),
         phoneAndDesktop,
         {},
         false,
         prepareLocalDirectPages},
        {QStringLiteral("local-direct-bot-editor"),
         QStringLiteral("qrc:/Orvane/LocalDirectPages/LocalDirectBotEditorPage.qml"),
         phoneAndDesktop,
         {},
         false,
         prepareLocalDirectPages,
         localDirectEditedBot},
        {QStringLiteral("local-direct-chat-streaming"),
         QStringLiteral("qrc:/screenshots/LocalDirectChatShot.qml"),
         phoneAndDesktop,
         {},
         false,
         prepareLocalDirectPages,
         localDirectEditedBot},
        // ---- end of the standalone on-device bots ----
        // ---- this computer's 本机引擎 console: running with its log open, and the removal question ----
        // A phone-sized window, and the detail pane beside the rail and the list of a 1280 px window.
        {QStringLiteral("local-host-console-log"),
         QStringLiteral("qrc:/screenshots/LocalHostConsoleShot.qml"),
         {{390, 1500}, {800, 1450}},
         QStringLiteral("log"),
         false,
         prepareLocalHostConsole},
        {QStringLiteral("local-host-console-removal"),
         QStringLiteral("qrc:/screenshots/LocalHostConsoleShot.qml"),
         {{390, 844}, {800, 900}},
         QStringLiteral("removal"),
         false,
         prepareLocalHostConsole},
        // ---- end of the console ----
        // ---- 相册标注: the continuous page (drawn on) and its watermark sheet ----
        {QStringLiteral("continuous-annotate"),
         QStringLiteral("qrc:/screenshots/ContinuousAnnotateShot.qml"),
         {{390, 844}, {800, 900}},
         QStringLiteral("drawn"),
         false,
         preparePhotoAnnotate,
         continuousAnnotateOpening},
        {QStringLiteral("continuous-annotate-watermark-sheet"),
         QStringLiteral("qrc:/screenshots/ContinuousAnnotateShot.qml"),
         {{390, 844}, {800, 900}},
         QStringLiteral("watermark"),
         false,
         preparePhotoAnnotate,
         continuousAnnotateOpening},
        // ---- end of 相册标注 ----
        // ---- 角色卡库: the grid at 2, 3, 3 and 4 columns (its width is the window's less 32), the editor,
        // and the editor's export sheet ----
        {QStringLiteral("character-cards-library"),
         QStringLiteral("qrc:/screenshots/CharacterCardsShot.qml"),
         {{611, 2000}, {612, 1500}, {851, 1500}, {852, 1200}},
         {},
         false,
         prepareCharacterCards},
        {QStringLiteral("character-card-editor"),
         QStringLiteral("qrc:/screenshots/CharacterCardEditorShot.qml"),
         {{390, 1250}, {800, 1150}},
         {},
         false,
         prepareCharacterCards,
         characterCardEditorSeed},
        {QStringLiteral("character-card-export-sheet"),
         QStringLiteral("qrc:/screenshots/CharacterCardEditorShot.qml"),
         {{390, 844}, {800, 900}},
         QStringLiteral("export"),
         false,
         prepareCharacterCards,
         characterCardEditorSeed},
        // ---- end of 角色卡库 ----
        // ---- the character card library picker of the bot editors ----
        {QStringLiteral("character-card-picker"), QStringLiteral("qrc:/screenshots/CharacterCardPickerShot.qml"),
         phoneAndDesktop, QStringLiteral("picker"), false, prepareCharacterCardPicker},
        // ---- end of the picker ----
        // ---- the attachment annotation page: drawn on, the text tool's hint, the watermark sheet ----
        {QStringLiteral("annotation-page"),
         QStringLiteral("qrc:/screenshots/AnnotationPageShot.qml"),
         {{390, 844}, {1000, 760}},
         {},
         false,
         prepareAnnotationPage,
         annotationPageDrawn},
        {QStringLiteral("annotation-page-text"),
         QStringLiteral("qrc:/screenshots/AnnotationPageShot.qml"),
         {{390, 844}},
         QStringLiteral("text"),
         false,
         prepareAnnotationPage,
         annotationPagePlain},
        {QStringLiteral("annotation-watermark-sheet"),
         QStringLiteral("qrc:/screenshots/AnnotationPageShot.qml"),
         {{390, 844}, {1000, 760}},
         QStringLiteral("sheet"),
         false,
         prepareAnnotationPage,
         annotationPageDrawn},
        // ---- end of the annotation page ----
        // ---- 相册标注: the hub at 3, 4 and 6 columns with its marks and queue banner, three photos
        // selected, and the export queue sheet ----
        {QStringLiteral("photo-annotate-hub"),
         QStringLiteral("qrc:/screenshots/PhotoAnnotateHubShot.qml"),
         {{390, 844}, {899, 800}, {900, 800}},
         {},
         false,
         preparePhotoAnnotateHub},
        {QStringLiteral("photo-annotate-hub-selecting"),
         QStringLiteral("qrc:/screenshots/PhotoAnnotateHubShot.qml"),
         {{390, 844}, {1100, 820}},
         QStringLiteral("select"),
         false,
         preparePhotoAnnotateHub},
        {QStringLiteral("photo-export-queue-sheet"),
         QStringLiteral("qrc:/screenshots/PhotoAnnotateHubShot.qml"),
         {{390, 844}, {900, 800}},
         QStringLiteral("queue"),
         false,
         preparePhotoAnnotateHub},
        // ---- end of 相册标注 ----
        // ---- 隔空快传: the sheet with a file, peers (the user's own desk computer and an unverified
        // client of the local network) and its cards (incoming, peer to peer, face to face, received,
        // waiting), and the face-to-face code ----
        {QStringLiteral("transfer-sheet"),
         QStringLiteral("qrc:/screenshots/TransferSheetShot.qml"),
         {{390, 1500}, {800, 1400}},
         QStringLiteral("sheet"),
         false,
         prepareTransferSheet},
        {QStringLiteral("transfer-sheet-empty"),
         QStringLiteral("qrc:/screenshots/TransferSheetShot.qml"),
         {{390, 844}, {800, 900}},
         QStringLiteral("empty"),
         false,
         prepareEmptyTransferSheet},
        {QStringLiteral("transfer-qr-share"),
         QStringLiteral("qrc:/screenshots/TransferSheetShot.qml"),
         {{390, 844}, {800, 900}},
         QStringLiteral("qr"),
         false,
         prepareTransferSheet},
        // ---- end of 隔空快传 ----
        // ---- a reminder list page with a card of every kind ----
        {QStringLiteral("reminder-list-page"),
         QStringLiteral("qrc:/screenshots/ReminderListPageShot.qml"),
         phoneAndDesktop,
         {},
         false,
         prepareReminderListPage,
         reminderListPageRoute},
        // ---- end of the reminder list page ----
        // ---- the reminder editor with its repeat options open ----
        {QStringLiteral("reminder-editor"), QStringLiteral("qrc:/screenshots/ReminderEditorShot.qml"), phoneAndDesktop,
         QStringLiteral("repeat"), false, prepareReminderEditor, reminderEditorProperties},
        // ---- end of the reminder editor ----
        // ---- cache ----
        {QStringLiteral("cache-image-grid"),
         QStringLiteral("qrc:/screenshots/CacheCategoryShot.qml"),
         phoneAndDesktop,
         {},
         false,
         prepareCachePages,
         cacheImagePageProperties},
        {QStringLiteral("cache-voice-list"), QStringLiteral("qrc:/screenshots/CacheCategoryShot.qml"), phoneAndDesktop,
         QStringLiteral("playing"), false, prepareCachePages, cacheVoicePageProperties},
        // ---- end of cache ----
    };
    // Callers get the one static list by reference, which stays valid for the rest of the run. It
    // is const, so a caller can't change an entry for those that come after it.
    return list;
}

} // namespace orvane::screenshots
