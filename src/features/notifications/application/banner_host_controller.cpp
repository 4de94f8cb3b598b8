/*
 * Shows realtime events as one banner at a time, and important announcements as sheets that follow
 * one another. build connects the realtime service, the chat feed and the session user to the
 * handlers. A banner handler fills its own payload field and m_view, then calls show, which starts
 * the dismiss timer. Announcements enter m_queue, drain starts a run guarded by m_draining,
 * drainStep presents the first or waits for a navigator, and sheetClosed carries the run on. The
 * announcement and ticket coroutines check after a wait that the controller is still there and
 * mounted.
 */
#include "features/notifications/application/banner_host_controller.h"

#include "core/auth/auth_providers.h"
#include "core/json/json_document.h"
#include "core/json/json_readers.h"
#include "core/realtime/realtime_providers.h"
#include "core/realtime/realtime_service.h"
#include "core/wiring/media_bridge_provider.h"
#include "features/chat/api/active_conversation.h"
#include "features/notifications/api/unread_count_controller.h"
#include "features/notifications/application/notification_pages.h"
#include "features/notifications/application/notification_routing.h"
#include "features/notifications/application/notifications_controller.h"
#include "features/notifications/data/notification_repository.h"
#include "features/notifications/domain/notification_texts.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/tasks/api/task_repository.h"
#include "features/tasks/api/task_ticket_moments.h"
#include "features/tickets/api/tickets_face.h"

#include <boost/json.hpp>

namespace orvane::notifications {

namespace {

std::optional<QString> payloadAnnouncementId(const boost::json::object &payload)
{
    return payloadNonEmpty(payload, "announcementId");
}

// Gives a live event the same shape as a stored notification, so both kinds can share the queue
// and the sheet.
AppNotification notificationOf(const RealtimeNotificationEvent &e)
{
    AppNotification n;
    n.id = e.notificationId;
    n.type = e.type;
    n.orvaneId = e.orvaneId;
    n.taskId = e.taskId;
    n.payload = SharedJsonObject(e.payload);
    n.createdAt = e.createdAt;
    return n;
}

// A mention of everyone counts as a mention of this user.
bool mentionsUser(const chat::ChatMessage &m, const QString &userId)
{
    return m.mentionAll || m.mentions.contains(userId);
}

} // namespace

BannerHostController::BannerHostController() = default;

BannerHostController::~BannerHostController() = default;

BannerHostStarted BannerHostController::build(Ref &ref)
{
    // The callbacks can run after the controller is gone, so they test this pointer before
    // touching it.
    QPointer<BannerHostController> self(this);
    ref.listen(
        realtimeServiceProvider,
        [self](const std::shared_ptr<RealtimeService> &service) {
            if (self)
                self->resubscribe(service);
        },
        true);
    ref.listen(
        chat::chatFeedProvider,
        [self](const std::shared_ptr<chat::ChatFeed> &feed) {
            if (self)
                self->followFeed(feed);
        },
        true);
    ref.listen(
        sessionUserIdProvider,
        [self](const std::shared_ptr<std::optional<QString>> &userId) {
            if (self)
                self->handleUser(userId ? *userId : std::nullopt);
        },
        true);
    // Ends the subscriptions and timers together with the provider, so nothing arrives at a
    // disposed host.
    ref.onDispose([this] {
        m_subscriptions.clear();
        m_feedSubscription.cancel();
        m_dismissTimer.reset();
        m_retryTimer.reset();
        m_waitTimer.reset();
    });
    return {};
}

void BannerHostController::resubscribe(const std::shared_ptr<RealtimeService> &service)
{
    // Dropped before the null check: a replaced service must not deliver events twice, and a
    // missing one leaves no old subscription behind.
    m_subscriptions.clear();
    if (!service)
        return;
    QPointer<BannerHostController> self(this);
    m_subscriptions.push_back(service->notificationEvents().listen([self](const RealtimeNotificationEvent &e) {
        if (self)
            self->handleNotification(e);
    }));
    m_subscriptions.push_back(service->notificationsChanged().listen([self](const RealtimeNotificationsChanged &e) {
        if (self)
            self->handleNotificationsChanged(e);
    }));
    m_subscriptions.push_back(service->reminderEvents().listen([self](const RealtimeReminderEvent &e) {
        if (self)
            self->handleReminder(e);
    }));
}

void BannerHostController::followFeed(const std::shared_ptr<chat::ChatFeed> &feed)
{
    // The old feed is released first for the same reason as in resubscribe, also when no new feed
    // follows.
    m_feedSubscription.cancel();
    if (!feed)
        return;
    m_feedSubscription = chat::ChatFeed::hold(connect(feed.get(), &chat::ChatFeed::messageCreated, this,
                                                      [this](const chat::ChatFeedMessage &e) { handleChat(e); }));
}

bool BannerHostController::hostMounted() const
{
    return mounted();
}

bool BannerHostController::navigatorReady() const
{
    return m_pages && m_pages->ready();
}

void BannerHostController::setPages(NotificationPages *pages)
{
    if (m_pages == pages)
        return;
    // Signals from the former pages would otherwise still start a drain.
    if (m_pages)
        disconnect(m_pages, nullptr, this, nullptr);
    m_pages = pages;
    // A navigator that turns up lets waiting announcements through.
    if (m_pages)
        connect(m_pages, &NotificationPages::pagesChanged, this, [this] {
            // A run in progress is left alone, and so is a pending retry, which will drain by
            // itself.
            if (navigatorReady() && !m_queue.isEmpty() && !m_draining && !m_retryTimer)
                drain();
        });
    emit pagesChanged();
    // The new pages may be ready already, in which case no pagesChanged needs to follow.
    if (navigatorReady() && !m_queue.isEmpty())
        drain();
}

// ---- banners ----

void BannerHostController::show(Kind kind, qint64 durationMs)
{
    // Callers must fill m_view and the payload field first, because the signal at the end makes
    // the new banner visible.
    m_kind = kind;
    // Created once and reused for later banners.
    if (!m_dismissTimer) {
        m_dismissTimer = Clock::instance().createTimer();
        m_dismissTimer->setSingleShot(true);
        QPointer<BannerHostController> self(this);
        m_dismissTimer->setCallback([self] {
            if (self)
                self->dismiss();
        });
    }
    // Restarting gives a banner that replaces another its full time, not what was left of the old
    // one.
    m_dismissTimer->stop();
    m_dismissTimer->start(durationMs);
    emit bannerChanged();
}

void BannerHostController::clearBanners()
{
    // Empties the payloads only; m_kind and m_view are left to the caller, which either sets new
    // ones or resets them as dismiss does.
    m_notification.reset();
    m_chat.reset();
    m_reminder.reset();
    m_hall = false;
}

void BannerHostController::dismiss()
{
    if (m_dismissTimer)
        m_dismissTimer->stop();
    if (!hostMounted())
        return;
    // Remembered before the reset, so dismissing with no banner up sends no signal.
    const bool had = m_kind != Kind::None;
    clearBanners();
    m_kind = Kind::None;
    m_view = {};
    if (had)
        emit bannerChanged();
}

void BannerHostController::dragEnded(double velocity)
{
    // A velocity at or above the threshold keeps the banner, and its timer runs on.
    if (velocity < flingVelocity)
        dismiss();
}

void BannerHostController::handleNotification(const RealtimeNotificationEvent &e)
{
    if (!hostMounted())
        return;
    // Either decision makes the user's join requests stale; an approval also changes the list of
    // orvanes.
    if (e.type == QLatin1String("ORVANE_JOIN_APPROVED") || e.type == QLatin1String("ORVANE_JOIN_REJECTED")) {
        ref().invalidate(myJoinRequestsProvider);
        if (e.type == QLatin1String("ORVANE_JOIN_APPROVED"))
            ref().invalidate(orvaneListProvider);
    }
    if (e.type == QLatin1String("SYSTEM_ANNOUNCEMENT")) {
        const auto *important = e.payload.if_contains("important");
        // Only a boolean true sends an announcement to the sheet queue; with the member missing,
        // false or of another type it goes on as an ordinary banner.
        if (important && important->is_bool() && important->as_bool()) {
            enqueue(notificationOf(e));
            return;
        }
    }
    clearBanners();
    m_notification = e;
    BannerView v;
    v.key = e.notificationId;
    const NotificationText text = describeNotification(e.type, e.payload, m_userId);
    // The described texts are used when there is a payload and a title; otherwise the title comes
    // from the type alone. A described title with an empty body still gets the general "点按查看"
    // line.
    const bool described = !e.payload.empty() && !text.title.isEmpty();
    v.title = described ? text.title : notificationBannerTitle(e.type);
    v.text = described && !text.body.isEmpty() ? text.body : QStringLiteral("点按查看");
    const NotificationVisual visual = notificationVisualForType(e.type);
    // The tone is carried over by its number, so both enums must keep their values in step.
    v.tone = NotificationDetail::Tone(int(visual.tone));
    v.icon = visual.icon;
    m_view = v;
    show(Kind::Notification, notificationMs);
}

void BannerHostController::handleChat(const chat::ChatFeedMessage &e)
{
    if (!hostMounted())
        return;
    // A message in the conversation on screen is already visible there.
    if (chat::activeConversationId().value() == e.conversationId)
        return;
    const chat::ChatMessage *message = &e.message;
    if (!m_userId)
        return;
    // The user's own messages also come through the feed, for instance from another device, and
    // must not raise a banner.
    if (!message->sender || message->sender->id == *m_userId)
        return;
    // Muting is tested before mentions, so a mention in a muted conversation stays silent too.
    if (chat::mutedConversationIds().value().contains(e.conversationId))
        return;
    // Sent only after the filters, so a suppressed message causes no vibration either.
    emit haptic(QStringLiteral("selection"));
    clearBanners();
    m_chat = *message;
    // The feed message carries an orvane id when it belongs to a hall.
    m_hall = e.orvaneId.has_value();
    BannerView v;
    v.key = message->id;
    const QString name = message->sender->displayName;
    // A mention takes precedence over the hall title, and a plain sender name is what remains for
    // direct messages.
    v.title = mentionsUser(*message, *m_userId) ? name + QStringLiteral(" 在大厅提到了你")
              : m_hall                          ? name + QStringLiteral(" · 岚驿大厅")
                                                : name;
    v.text = message->preview;
    v.avatarName = name;
    v.avatarPreset = message->sender->avatarPreset.value_or(QString());
    m_view = v;
    show(Kind::Chat, chatMs);
}

void BannerHostController::handleReminder(const RealtimeReminderEvent &e)
{
    // Other reminder events, and a due event without its reminder, show nothing.
    if (!hostMounted() || e.kind != QLatin1String("reminder.due") || !e.reminder)
        return;
    std::optional<reminders::ReminderItem> reminder;
    try {
        // The event holds a Boost.JSON object while the reminder reader takes the parser's own
        // type, so the object is written to text and parsed again.
        const JsonDocument doc = JsonDocument::parse(boost::json::serialize(*e.reminder));
        reminder = reminders::ReminderItem::fromJson(jsonMap(doc.root(), "reminder"));
    } catch (...) {
        // Returning here, before clearBanners, leaves the banner that is up untouched when the
        // reminder cannot be read.
        return;
    }
    emit haptic(QStringLiteral("medium"));
    clearBanners();
    m_reminder = reminder;
    BannerView v;
    // The prefix keeps reminder keys apart from notification and message ids: reminder 7 becomes
    // "rem-7".
    v.key = QStringLiteral("rem-") + reminder->id;
    v.title = reminder->title;
    v.text = dueReminderDetailLine(*reminder);
    // High priority turns the banner urgent and changes its tone from accent to danger.
    v.urgent = reminder->priority == reminders::ReminderPriority::high;
    v.icon = QStringLiteral("bell-ringing");
    v.tone = v.urgent ? NotificationDetail::Tone::danger : NotificationDetail::Tone::accent;
    m_view = v;
    show(Kind::Reminder, reminderMs);
}

void BannerHostController::handleNotificationsChanged(const RealtimeNotificationsChanged &e)
{
    if (!hostMounted())
        return;
    if (e.announcementId && !e.announcementId->isEmpty()) {
        const QString id = *e.announcementId;
        // An announcement named by the event is taken out of the queue before its sheet can open,
        // and a banner showing it is dismissed.
        m_queue.removeIf([&](const AppNotification &n) { return payloadAnnouncementId(n.payloadObject()) == id; });
        if (m_notification && payloadAnnouncementId(m_notification->payload) == id)
            dismiss();
    }
    // Done for each such event, with or without an announcement id, since the counts and lists may
    // have changed on the service.
    ref().invalidate(unreadCountProvider);
    ref().invalidate(notificationsProvider);
}

// ---- taps ----

void BannerHostController::tapBanner()
{
    // Copied before dismiss, which empties these fields; the switch below works on the copies
    // alone.
    const Kind kind = m_kind;
    const auto notification = m_notification;
    const auto message = m_chat;
    const auto reminder = m_reminder;
    dismiss();
    if (!hostMounted())
        return;
    switch (kind) {
    case Kind::None:
        return;
    case Kind::Notification:
        // An assignment plays its incoming ticket first while the ticket style is on.
        if (notification->type == QLatin1String("TASK_ASSIGNEE_ADDED") && !isEmptyId(notification->taskId) &&
            ref().read(tickets::ticketStyleProvider).enabled) {
            // The coroutine takes the event by value because the local copy ends with this
            // function. It routes the tap itself once the ticket has played.
            spawnDetached(this, playIncomingTicket(*notification), "play the incoming ticket");
            return;
        }
        routeTapped(*notification);
        return;
    case Kind::Chat:
        // The conversation may have been opened while the banner was up, and then there is nowhere
        // to go.
        if (chat::activeConversationId().value() != message->conversationId)
            emit openChat(message->conversationId, QString(), QStringLiteral("chat-banner"));
        return;
    case Kind::Reminder:
        // Jumping to the message needs both the conversation and the message id; with either
        // missing or empty the tap opens the reminders hub.
        if (reminder->sourceType == reminders::ReminderSourceType::chatMessage && reminder->sourceConversationId &&
            !reminder->sourceConversationId->isEmpty() && reminder->sourceMessageId &&
            !reminder->sourceMessageId->isEmpty())
            emit openChat(*reminder->sourceConversationId, *reminder->sourceMessageId,
                          QStringLiteral("reminder-chat-jump"));
        else
            emit openRemindersHub(QStringLiteral("reminders-hub-banner"));
        return;
    }
}

void BannerHostController::routeTapped(const RealtimeNotificationEvent &e)
{
    if (!hostMounted())
        return;
    QPointer<BannerHostController> self(this);
    // Without a ready navigator the router gets no pages, but it can still open a task through the
    // callback.
    const bool handled = routeNotification(ref().container(), navigatorReady() ? m_pages.data() : nullptr, e.orvaneId,
                                           e.type, e.taskId, [self](const QString &taskId) {
                                               if (self)
                                                   emit self->openTask(taskId);
                                           });
    if (!handled && navigatorReady()) {
        // What has no page of its own opens as a sheet. It goes to the front so the tapped item
        // comes before waiting announcements, and it skips m_seen so that an earlier showing does
        // not block it. If a run is active, drain returns at once and the item is next after the
        // current sheet.
        m_queue.prepend(notificationOf(e));
        drain();
    }
}

std::optional<QString> incomingTicketPeer(const boost::json::object &payload, const TaskSnapshot &task)
{
    // The person who acted is preferred; the task's creator stands in when the payload has no
    // name, and without either the ticket shows no peer.
    if (const auto actor = payloadNonEmpty(payload, "actorDisplayName"))
        return *actor;
    if (task.creator && !task.creator->displayName.trimmed().isEmpty())
        return task.creator->displayName;
    return std::nullopt;
}

QCoro::Task<> BannerHostController::playIncomingTicket(RealtimeNotificationEvent e)
{
    QPointer<BannerHostController> self(this);
    // Stays empty when the fetch fails, which skips the ticket but not the routing at the end.
    std::optional<TaskSnapshot> task;
    try {
        const auto repository = ref().read(taskRepositoryProvider);
        TaskSnapshot snapshot = co_await repository->get(*e.taskId);
        task = std::move(snapshot);
    } catch (...) {
        // A task that cannot be fetched skips the moment.
    }
    // The user may have left while the task was loading; the members are reached through self from
    // here on.
    if (!self || !self->hostMounted())
        co_return;
    if (task && self->navigatorReady()) {
        const std::shared_ptr<TaskTicketMoments> moments = self->ref().read(taskTicketMomentsProvider);
        // Held weakly, as the navigator can be destroyed while the ticket plays.
        const QPointer<QQuickItem> context = self->m_pages->navigator();
        try {
            auto playing =
                moments->play(context, *task, TicketMomentKind::receive, incomingTicketPeer(e.payload, *task));
            co_await playing;
        } catch (...) {
            // The tap routes on all the same.
        }
        // Playing is another wait, so the check is made again before the tap is routed.
        if (!self || !self->hostMounted())
            co_return;
    }
    self->routeTapped(e);
}

bool BannerHostController::completeReminder()
{
    // Kept before dismiss clears it. The banner closes at once, without waiting for the service,
    // and false means there was no reminder to act on.
    const auto reminder = m_reminder;
    dismiss();
    if (!reminder)
        return false;
    return runAction(m_reminderAction, this, &BannerHostController::completeBody, reminder->id);
}

bool BannerHostController::snoozeReminder()
{
    const auto reminder = m_reminder;
    dismiss();
    if (!reminder)
        return false;
    // Shares its action state with completeReminder, so both buttons work on one action.
    return runAction(m_reminderAction, this, &BannerHostController::snoozeBody, reminder->id);
}

QCoro::Task<> BannerHostController::completeBody(QString reminderId)
{
    const auto repository = ref().read(reminders::reminderRepositoryProvider);
    // Both are read before the wait; after it the refresh needs only this local handle, not the
    // controller's ref. If the request throws, the refresh is skipped.
    const auto sync = ref().read(reminders::reminderSyncProvider);
    co_await repository->complete(reminderId);
    refreshReminders(sync);
}

QCoro::Task<> BannerHostController::snoozeBody(QString reminderId)
{
    const auto repository = ref().read(reminders::reminderRepositoryProvider);
    // Taken before the wait for the same reason as in completeBody.
    const auto sync = ref().read(reminders::reminderSyncProvider);
    co_await repository->snooze(reminderId, 15);
    refreshReminders(sync);
}

void BannerHostController::refreshReminders(const std::shared_ptr<reminders::ReminderSyncController> &sync)
{
    // The hub and every open list reload, and the desktop's schedule follows
    // the changed time or state; the sync controller outlives the banner.
    sync->invalidateAll();
    sync->startSyncLocalSchedule();
}

bool BannerHostController::openLink(const QString &url)
{
    // Runs under its own action state, apart from the reminder actions.
    return runAction(m_openingLink, this, &BannerHostController::openLinkBody, url);
}

QCoro::Task<> BannerHostController::openLinkBody(QString url)
{
    const auto bridge = ref().read(mediaBridgeProvider);
    co_await openNotificationLink(bridge, url);
}

// ---- announcements ----

void BannerHostController::resetAnnouncements()
{
    // Forgets ids, queue and retry count together, so nothing from one user's run carries over to
    // the next.
    m_seen.clear();
    m_queue.clear();
    m_retryTimer.reset();
    m_waitTimer.reset();
    m_retries = 0;
    // Must be cleared, or the next user's drain would take the old run as still active and return.
    m_draining = false;
    // What was shown to the previous user closes with it.
    if (m_presenting) {
        m_presenting.reset();
        m_presentedTo.reset();
        m_sheet = {};
        emit sheetChanged();
    }
    // Sent even when no sheet is recorded. A sheet that reports its closing afterwards finds
    // m_presenting empty in sheetClosed and is ignored.
    emit closeSheets();
}

void BannerHostController::handleUser(const std::optional<QString> &userId)
{
    // Set before the early return below, because the banner handlers read it as well.
    m_userId = userId;
    if (!userId) {
        m_announcementUser.reset();
        resetAnnouncements();
        return;
    }
    // The same user reported again keeps the queue and the seen ids, so announcements are not
    // fetched and shown twice.
    if (m_announcementUser == userId)
        return;
    resetAnnouncements();
    // Set after the reset and before the check starts, so a repeated report of this user stops
    // above.
    m_announcementUser = userId;
    spawnDetached(this, checkPending(*userId), "check pending announcements");
}

QCoro::Task<> BannerHostController::checkPending(QString userId)
{
    QPointer<BannerHostController> self(this);
    if (!hostMounted())
        co_return;
    const auto repository = ref().read(notificationRepositoryProvider);
    QList<AppNotification> pending;
    try {
        pending = co_await repository->listPendingImportantAnnouncements();
    } catch (...) {
        // A failed fetch queues nothing; live announcements still arrive through enqueue.
        co_return;
    }
    // An answer that arrives after a sign-out or a change of user belongs to someone else and is
    // dropped.
    if (!self || !self->hostMounted() || self->m_userId != userId)
        co_return;
    for (const AppNotification &n : pending)
        if (!self->m_seen.contains(n.id)) {
            // A live event may have queued the same announcement during the fetch; the shared set
            // of ids lets it in once.
            self->m_seen.insert(n.id);
            self->m_queue.append(n);
        }
    if (!self->m_queue.isEmpty())
        self->drain();
}

void BannerHostController::enqueue(const AppNotification &n)
{
    // Seen ids stay until the announcements are reset, so a repeated event does not reopen a sheet
    // the user has closed.
    if (m_seen.contains(n.id))
        return;
    m_seen.insert(n.id);
    m_queue.append(n);
    drain();
}

void BannerHostController::drain()
{
    // One run at a time: a call during a run only leaves its item in the queue, where drainStep
    // finds it later.
    if (m_draining || !hostMounted())
        return;
    m_draining = true;
    drainStep();
}

void BannerHostController::drainStep()
{
    if (!hostMounted() || m_queue.isEmpty() || m_presenting) {
        // The run ends when the queue is empty or the host is gone, but stays marked active while
        // a sheet is open, because sheetClosed continues it.
        m_draining = m_presenting.has_value();
        return;
    }
    // Presenting needs a navigator. The run stays active during the wait, so neither pagesChanged
    // nor a new announcement starts a second one.
    if (!navigatorReady()) {
        if (!m_waitTimer) {
            m_waitTimer = Clock::instance().createTimer();
            m_waitTimer->setSingleShot(true);
            QPointer<BannerHostController> self(this);
            m_waitTimer->setCallback([self] {
                if (!self)
                    return;
                // The queue can empty during the wait, for example when an announcement is
                // withdrawn.
                if (!self->hostMounted() || self->m_queue.isEmpty()) {
                    self->m_draining = false;
                    return;
                }
                if (!self->navigatorReady()) {
                    // Ends the run before the retry is planned; the retry calls drain, which would
                    // return at once if the flag were still set.
                    self->m_draining = false;
                    self->scheduleRetry();
                    return;
                }
                // A navigator was found, so later failures get the full number of retries again.
                self->m_retries = 0;
                self->present(self->m_queue.takeFirst());
            });
        }
        m_waitTimer->start(navigatorWaitMs);
        return;
    }
    m_retries = 0;
    present(m_queue.takeFirst());
}

void BannerHostController::scheduleRetry()
{
    // One retry timer at most is pending, and an empty queue needs none.
    if (!hostMounted() || m_queue.isEmpty() || m_retryTimer)
        return;
    // After the last retry the queue is kept. Pages that become ready or a newly queued
    // announcement start another run.
    if (m_retries >= maxRetries)
        return;
    ++m_retries;
    m_retryTimer = Clock::instance().createTimer();
    m_retryTimer->setSingleShot(true);
    QPointer<BannerHostController> self(this);
    m_retryTimer->setCallback([self] {
        if (!self)
            return;
        // Cleared from the event loop: the timer is not destroyed inside its own callback.
        QMetaObject::invokeMethod(
            self,
            [self] {
                if (!self)
                    return;
                // Reset before drain, because scheduleRetry takes an existing timer as a pending
                // retry and would not plan the next.
                self->m_retryTimer.reset();
                if (self->hostMounted() && !self->m_queue.isEmpty())
                    self->drain();
            },
            Qt::QueuedConnection);
    });
    m_retryTimer->start(retryMs);
}

void BannerHostController::present(AppNotification n)
{
    const std::optional<QString> viewer = m_userId;
    // Remembers who saw the sheet, so closing it can tell whether the same user is still signed
    // in.
    m_presentedTo = m_userId;
    m_sheet = NotificationDetail::from(n, viewer, false);
    // Moved only after the sheet has been built from it. From here until it is reset, drainStep
    // will not open another sheet.
    m_presenting = std::move(n);
    emit sheetChanged();
}

void BannerHostController::sheetClosed()
{
    // Also covers a second report of the same closing, which would otherwise advance the queue
    // twice.
    if (!m_presenting)
        return;
    // Copied because the reset below destroys the original, while the id is still needed.
    const AppNotification n = *m_presenting;
    const std::optional<QString> shownTo = m_presentedTo;
    // Cleared before the queue goes on, since drainStep stops while something is presented.
    m_presenting.reset();
    m_presentedTo.reset();
    m_sheet = {};
    emit sheetChanged();
    // Marked read only for the user who saw it. That path moves on to the next announcement after
    // the request; the other moves on at once.
    if (hostMounted() && shownTo && m_userId == shownTo)
        spawnDetached(this, markPresentedRead(n.id, *shownTo), "mark the announcement read");
    else
        drainStep();
}

QCoro::Task<> BannerHostController::markPresentedRead(QString notificationId, QString userId)
{
    QPointer<BannerHostController> self(this);
    const auto repository = ref().read(notificationRepositoryProvider);
    try {
        co_await repository->markRead(notificationId);
        // After a change of user the counts belong to someone else and are left alone.
        if (self && self->hostMounted() && self->m_userId == userId) {
            self->ref().invalidate(unreadCountProvider);
            self->ref().invalidate(notificationsProvider);
        }
    } catch (...) {
        // Silent: the sheet is gone and the announcement stays pending on the service.
    }
    // Reached after success and failure alike, so a failed request does not hold up the queue. A
    // reset in the meantime has cleared m_draining, and this old run then stops here.
    if (self && self->m_draining && self->m_userId == userId)
        self->drainStep();
}

} // namespace orvane::notifications
