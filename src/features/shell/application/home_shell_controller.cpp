/*
 * Keeps the state of the home shell and turns provider changes, notifications and user actions
 * into signals and opened pages. follow subscribes to the session, spaces, counts, connectivity
 * and update sources once, and its callbacks store the new values before they emit. Each tab owns
 * a split pane, and most pages open as the root of a pane's detail or are pushed on a navigator,
 * with a promise that settles when the page closes. Notification opens pass through Opener into
 * the same methods. The panes have to exist before a page can open in them.
 */
#include "features/shell/application/home_shell_controller.h"
#include "features/app_update/api/app_update_controller.h"

#include "core/actions/action_state.h"
#include "core/auth/auth_providers.h"
#include "core/connectivity/app_connectivity.h"
#include "core/logging/app_logger.h"
#include "core/logging/startup_marks.h"
#include "core/media/push_bridge.h"
#include "core/realtime/app_lifecycle.h"
#include "core/realtime/app_release_signal.h"
#include "core/realtime/realtime_sync_controller.h"
#include "core/text/first_grapheme.h"
#include "core/time/clock.h"
#include "features/chat/api/active_conversation.h"
#include "features/chat/api/chat_outbox_sending.h"
#include "features/chat/api/chat_unread_totals.h"
#include "features/chat/api/messages_tab_rules.h"
#include "features/chat/api/unread_notifications.h"
#include "features/local_hosts/api/desktop_local_host_controller.h"
#include "features/notifications/api/push_registration.h"
#include "features/notifications/api/unread_count_controller.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/reminders/api/reminders_face.h"
#include "features/settings/api/macos_setup_guide.h"
#include "features/shell/home_shell/open_routing.h"
#include "features/shell/widgets/v2_shell/nav_rules.h"
#include "features/tasks/api/task_list_controller.h"
#include "features/tickets/api/tickets_face.h"
#include "shared/widgets/route/orvane_modals.h"
#include "shared/widgets/route/orvane_navigator.h"
#include "shared/widgets/route/orvane_promise.h"
#include "shared/widgets/route/orvane_route.h"

#include <QHash>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtQml/qqml.h>
#include <algorithm>
#include <exception>
#include <limits>

namespace orvane::shell {

namespace {

// A page's component, compiled on its first use; none without the page.
QQmlComponent *compiled(LazyComponent *page)
{
    return page ? page->component() : nullptr;
}

// A count of the service as the badges take it.
int chatCount(qint64 n)
{
    // A negative count becomes 0 and one beyond the range of int becomes its maximum, where a
    // plain cast could wrap to a wrong number.
    return int(std::clamp<qint64>(n, 0, std::numeric_limits<int>::max()));
}
} // namespace

// The open routing's view of the shell.
class HomeShellController::Opener final : public shell::OpenTarget {
public:
    // Holds a plain reference to the shell, so an opener must not outlive it; openFromPush keeps
    // one on the stack for a single routing call.
    explicit Opener(HomeShellController &shell) : m_shell(shell) {}
    void switchTab(shell::HomeTab tab) override { m_shell.switchTab(static_cast<int>(tab)); }
    void openChat(const QString &conversationId, const std::optional<QString> &messageId) override
    {
        m_shell.openChat(conversationId, messageId);
    }
    void openRemindersHub() override { m_shell.openRemindersHub(); }
    bool routeNotification(const QString &type, const std::optional<QString> &orvaneId) override
    {
        return m_shell.routeNotification(type, orvaneId);
    }
    void setMessagesSegment(int segment) override { m_shell.setMessagesSegment(segment); }
    void openTask(const QString &taskId, shell::HomeTab tab) override
    {
        m_shell.openTask(taskId, static_cast<int>(tab));
    }

private:
    HomeShellController &m_shell;
};

// The first function of each model gives a row's key, which has to be unique: a space's id or a
// tab's name. spaceNameOf looks a space up by that key.
HomeShellController::HomeShellController()
    : m_spaces([](const SpaceRow &r) { return r.id; },
               {{"orvaneId", [](const SpaceRow &r) { return QVariant(r.id); }},
                {"name", [](const SpaceRow &r) { return QVariant(r.name); }},
                {"initial", [](const SpaceRow &r) { return QVariant(r.initial); }},
                {"current", [](const SpaceRow &r) { return QVariant(r.current); }}},
               this),
      m_tabs([](const TabRow &r) { return r.name; },
             {{"label", [](const TabRow &r) { return QVariant(r.label); }},
              {"icon", [](const TabRow &r) { return QVariant(r.icon); }},
              {"tourKey", [](const TabRow &r) { return QVariant(r.tourKey); }},
              {"badge", [](const TabRow &r) { return QVariant(r.badge); }}},
             this)
{
    updateTabs();
    // The badge is part of the messages row, so a changed count has to rebuild the rows.
    connect(this, &HomeShellController::countsChanged, this, &HomeShellController::updateTabs);
    connect(this, &HomeShellController::viewChanged, this, [this] {
        // The view may arrive before it has a window, so the window is watched too. The connection
        // is unique because viewChanged can come again with the same view, and a second one would
        // run the slot twice.
        if (m_view)
            connect(m_view, &QQuickItem::windowChanged, this, &HomeShellController::maybeMarkPlazaShown,
                    Qt::UniqueConnection);
        maybeMarkPlazaShown();
    });
}

void HomeShellController::updateTabs()
{
    // Matched to the tabs by position: a new or moved tab needs its icon at the same index, and
    // the array must hold at least homeTabCount entries.
    static const QString icons[] = {QStringLiteral("checklist"), QStringLiteral("book"), QStringLiteral("mail"),
                                    QStringLiteral("store")};
    std::vector<TabRow> rows;
    for (int i = 0; i < shell::homeTabCount; ++i) {
        const auto tab = static_cast<shell::HomeTab>(i);
        rows.push_back({shell::tabName(tab), shell::tabLabel(tab), icons[i], shell::tabTourKey(tab),
                        tab == shell::HomeTab::messages ? messagesBadge() : 0});
    }
    m_tabs.apply(std::move(rows));
}

HomeShellController::~HomeShellController() = default;

HomeShellStarted HomeShellController::build(Ref &ref)
{
    follow(ref.container());
    return {};
}

void HomeShellController::follow(ProviderContainer &container)
{
    // The first container stays for good. A second call would otherwise double the connections
    // below and start the schedule again.
    if (m_container)
        return;
    m_container = &container;
    // The panes come first because the handlers below can open pages, and openChat and
    // openConversation read m_splits without creating it; with no pane they would return without
    // opening anything.
    ensureSplits();

    // Lives exactly as long as a signed-in shell is shown.
    m_syncKeepAlive = container.watch(realtimeSyncProvider);
    m_pushKeepAlive = container.watch(notifications::pushRegistrationProvider);
    // Messages left unsent go out whatever page is open.
    m_outboxKeepAlive = container.watch(chat::chatOutboxSendingProvider);
    m_notificationsSub = container.listen(notifications::unreadCountProvider, [this](const auto &) {
        // Without a value the count is unknown rather than 0. The badge still treats it as 0, but
        // m_unreadNotifications keeps the difference.
        const auto count = m_container->read(notifications::unreadCountProvider);
        setUnreadNotifications(count.hasValue() ? std::optional<int>(count.value()) : std::nullopt);
    });
    // The chat's unread totals: the same controller's figures the messages
    // tab shows, so the rail and the tab never count apart.
    m_chatUnreadSub = container.listen(
        chat::chatUnreadTotalsProvider,
        [this](const std::shared_ptr<AsyncValue<chat::ChatUnread>> &totals) {
            // Missing totals, as while they load or after a failure, make both counts unknown
            // instead of keeping the old figures.
            if (const chat::ChatUnread *now = totals ? totals->valueOrNull() : nullptr)
                setChatUnread(chatCount(now->messages), chatCount(now->friendRequests));
            else
                setChatUnread(std::nullopt, std::nullopt);
        },
        true);
    connect(&PushBridge::instance(), &PushBridge::opened, this, &HomeShellController::openFromPush);
    // The ticket style decides what the plaza's completed entry opens.
    m_ticketStyleSub = container.listen(
        tickets::ticketStyleProvider,
        [this](const tickets::TicketStyleSettings &style) {
            // Other parts of the style may change as well, so the signal goes out only when the
            // enabled flag differs from the stored one.
            if (style.enabled == m_ticketStyleOn)
                return;
            m_ticketStyleOn = style.enabled;
            emit ticketStyleChanged();
        },
        true);
    // Reading it once starts the reminder sync for the rest of the run; a
    // click on a reminder's notification is routed as a push open is.
    container.read(reminders::reminderSyncProvider);
    if (const auto scheduler = container.read(reminders::reminderLocalSchedulerProvider))
        connect(scheduler.get(), &reminders::ReminderLocalScheduler::opened, this, &HomeShellController::openFromPush);
    // A reminder's source message, opened from the reminder pages: the
    // messages tab shows the room at that message.
    if (const auto navigation = container.read(reminders::reminderNavigationProvider))
        connect(navigation.get(), &reminders::ReminderNavigation::sourceMessageRequested, this,
                [this](const QString &conversationId, const QString &messageId) {
                    switchTab(static_cast<int>(shell::HomeTab::messages));
                    openConversation(conversationId, messageId);
                });
    m_sessionSub = container.listen(authControllerProvider, [this](const auto &) { onSession(); });
    m_listSub = container.listen(orvaneListProvider, [this](const auto &) { onSpaces(); });
    m_currentSub = container.listen(currentOrvaneProvider, [this](const auto &) { onSpaces(); });
    m_onlineSub = container.listen(appConnectivityOnlineProvider, [this](const bool &online) {
        if (online == m_online)
            return;
        m_online = online;
        emit countsChanged();
    });
    m_online = container.read(appConnectivityOnlineProvider);
    // This computer's host: reading it starts its supervision, which lasts
    // until the app quits; the rail counts its running bots.
    m_localHostSub = container.listen(
        localhosts::desktopLocalHostProvider,
        [this](const localhosts::DesktopLocalHostRuntimeState &host) {
            // setLocalHost emits without comparing, so the comparison is made here. Without it
            // each host report would rebuild the tab rows, even one that changes neither the
            // connection nor the number of bots.
            if (host.connected != m_hostSaysConnected || host.activeBotCount() != m_activeBots)
                setLocalHost(host.connected, host.activeBotCount());
        },
        true);

    m_updater = container.read(appUpdaterProvider);
    if (auto *updates = container.notifier(appupdate::appUpdateProvider)) {
        // The updater spaces the automatic checks and logs their failures; it
        // starts none while the prompt is on screen.
        QPointer<appupdate::AppUpdateController> controller(updates);
        m_updater->setCheck([controller] { return appupdate::runAutomaticUpdateCheck(controller); });
        // A weak pointer, so that this connection does not keep the updater alive; the handler
        // does nothing once the updater or the controller is gone.
        std::weak_ptr<AppUpdater> updater = m_updater;
        connect(updates, &appupdate::AppUpdateController::promptChanged, this, [updater, controller] {
            if (auto u = updater.lock(); u && controller)
                u->setPromptOpen(controller->promptOpen());
        });
    }
    QPointer<HomeShellController> self(this);
    // The schedule asks the second function from its hourly timer only. The startup check, a
    // return to the foreground and an announced release do not ask it. Both functions test self,
    // since a timer could fire while the shell goes away.
    m_updates = std::make_unique<UpdateCheckSchedule>(
        [self](bool force) {
            if (self && self->m_updater)
                self->m_updater->autoCheck(force);
        },
        [self] { return self && self->m_foreground; });
    if (auto lifecycle = container.read(appLifecycleProvider)) {
        m_lifecycle = lifecycle->createListener();
        if (m_lifecycle) {
            connect(m_lifecycle.get(), &AppLifecycleListener::hidden, this, [this] { m_foreground = false; });
            connect(m_lifecycle.get(), &AppLifecycleListener::shown, this, [this] {
                m_foreground = true;
                m_updates->resumed();
            });
        }
    }
    m_releases = AppReleaseSignal::stream().listen([self](const QString &platform) {
        if (self)
            self->m_updates->releaseAnnounced(platform);
    });
    // Takes over the state as it is at this moment, since the listeners above report changes. The
    // session goes first, so that the user is known when the spaces arrive.
    onSession();
    onSpaces();
}

void HomeShellController::ensureSplits()
{
    // The panes are made all together, so the first one stands for the rest and repeated calls
    // cost nothing.
    if (m_splits[0])
        return;
    for (int i = 0; i < shell::homeTabCount; ++i)
        m_splits[size_t(i)] = new SplitPaneController(shell::tabName(static_cast<shell::HomeTab>(i)), this);
    // Only the current tab counts as reached at the start; the others are marked by switchTab when
    // they are first shown.
    m_splits[size_t(m_currentTab)]->markReached();
    for (SplitPaneController *split : m_splits)
        connect(split, &SplitPaneController::hasDetailChanged, this, [this, split] {
            // A pane in the background may gain or lose its detail without a signal, because
            // currentHasDetail speaks of the current tab. switchTab makes up for it by comparing
            // the two tabs itself.
            if (m_splits[size_t(m_currentTab)] == split)
                emit currentHasDetailChanged();
        });
}

void HomeShellController::onSession()
{
    if (!m_container)
        return;
    const auto state = m_container->read(authControllerProvider);
    std::optional<QString> userId = sessionUserIdOf(state);
    QString name;
    if (const auto *session = state.valueOrNull(); session && *session)
        name = (*session)->user.displayName;
    // The auth state can change without a new user or name, for example on a refresh of the
    // session, and then no signal goes out.
    if (userId == m_userId && name == m_userName)
        return;
    m_userId = userId;
    m_userName = name;
    emit sessionChanged();
    maybeLogFirstBuild();
}

void HomeShellController::onSpaces()
{
    if (!m_container)
        return;
    const auto list = m_container->read(orvaneListProvider);
    const auto shared = m_container->read(currentOrvaneProvider);
    const std::optional<OrvaneSummary> current = shared ? *shared : std::nullopt;
    m_currentSpace = current;
    std::vector<SpaceRow> rows;
    // Without a list the count drops to 0 and the model is emptied, but m_spacesLoaded stays true
    // once a list has been seen.
    if (const OrvaneList *value = list.valueOrNull()) {
        m_spacesLoaded = true;
        m_spaceCount = int(value->items.size());
        for (const OrvaneSummary &s : value->items)
            rows.push_back({s.id, s.name, initialOf(s.name, QStringLiteral("·")), current && current->id == s.id});
    } else {
        m_spaceCount = 0;
    }
    m_spaces.apply(std::move(rows));
    emit spacesChanged();
    maybeLogFirstBuild();
    followPlaza();
}

// The plaza lists the current space's tasks while the shell is shown.
void HomeShellController::followPlaza()
{
    const QString spaceId = m_currentSpace ? m_currentSpace->id : QString();
    // onSpaces runs on each change of the list or the current space, so an unchanged id leaves the
    // running subscription alone.
    if (spaceId == m_plazaSpaceId)
        return;
    // Stored before the subscription is made, because its callback compares this id with its own
    // query. The old subscription and rows are dropped together, so that rows of the former space
    // are not shown under the new one.
    m_plazaSpaceId = spaceId;
    m_plazaSub = {};
    m_plazaRows = nullptr;
    if (!spaceId.isEmpty() && m_container) {
        const TaskListQuery query{spaceId, TaskView::all};
        QPointer<HomeShellController> self(this);
        m_plazaSub = m_container->listen(taskListProvider(query), [self, query](const auto &) {
            // A late call for a space that has been left is ignored, as its rows would replace
            // those of the current one.
            if (!self || !self->m_container || self->m_plazaSpaceId != query.orvaneId)
                return;
            TaskListController *list = self->m_container->notifier(taskListProvider(query));
            if (list && list->rows() != self->m_plazaRows) {
                self->m_plazaRows = list->rows();
                emit self->plazaChanged();
                self->maybeMarkPlazaShown();
            }
        });
        // Rows that are already there are taken at once; the listener handles a later exchange of
        // the model.
        if (TaskListController *list = m_container->notifier(taskListProvider(query)))
            m_plazaRows = list->rows();
    }
    emit plazaChanged();
    maybeMarkPlazaShown();
}

void HomeShellController::maybeMarkPlazaShown()
{
    // The mark is taken once per controller and needs rows, a view and a window. These arrive in
    // no fixed order, so each place where one of them may have come calls this again, and the
    // calls that come too early return.
    if (m_plazaMarked || !StartupMarks::enabled())
        return;
    // Drops the watch of an earlier attempt first, so that at most one exists and none stays on
    // the rows of a former space.
    disconnect(m_plazaRowsWatch);
    if (!m_plazaRows)
        return;
    if (m_plazaRows->rowCount() == 0 || !m_view || !m_view->window()) {
        // The rows come later (the cache, then the service), the view with the page.
        m_plazaRowsWatch =
            connect(m_plazaRows, &QAbstractItemModel::rowsInserted, this, &HomeShellController::maybeMarkPlazaShown);
        return;
    }
    // Set before the frame comes, so that calls made in between do not connect a second time.
    m_plazaMarked = true;
    // The lambda needs its own connection to end it after the first frame, but the connection
    // exists only once connect has returned. The shared pointer is filled then and read later.
    auto once = std::make_shared<QMetaObject::Connection>();
    // Direct: the mark is taken on the render thread as the frame is swapped.
    *once = connect(
        m_view->window(), &QQuickWindow::frameSwapped, m_view->window(),
        [once] {
            StartupMarks::mark("plaza-tasks");
            QObject::disconnect(*once);
        },
        Qt::DirectConnection);
}

void HomeShellController::maybeLogFirstBuild()
{
    // Logged once, when a signed-in user is known. Both onSession and onSpaces call this, and
    // whichever first finds the user writes the line; a list that has not loaded is logged as 0
    // spaces.
    if (m_firstBuildLogged || !m_userId || !m_container)
        return;
    m_firstBuildLogged = true;
    // The list as it is now (the session is followed before the spaces are).
    const auto list = m_container->read(orvaneListProvider);
    const OrvaneList *spaces = list.valueOrNull();
    const qsizetype count = spaces ? spaces->items.size() : 0;
    AppLogger::instance().info(QStringLiteral("主界面已加载 user=%1 orvanes=%2").arg(m_userName).arg(count));
}

void HomeShellController::setWindowWidth(double width)
{
    // qFuzzyCompare scales its tolerance by the smaller value, so it is of no use next to 0.
    // Adding 1 to both sides keeps it working for a width of 0.
    if (qFuzzyCompare(width + 1, m_windowWidth + 1))
        return;
    m_windowWidth = width;
    emit wideChanged();
}

bool HomeShellController::currentHasDetail() const
{
    const SplitPaneController *split = m_splits[size_t(m_currentTab)];
    return split && split->hasDetail();
}

QString HomeShellController::initial() const
{
    return shell::railInitial(m_currentSpace ? std::optional<QString>(m_currentSpace->name) : std::nullopt);
}

int HomeShellController::messagesBadge() const
{
    // Unknown counts enter the sum rule as 0, so a source that has not loaded does not hold back
    // the others.
    return navrules::messagesBadge(m_unreadNotifications.value_or(0), m_chatMessages.value_or(0),
                                   m_friendRequests.value_or(0));
}

bool HomeShellController::hostConnected() const
{
    // The host's own report and the device's online state are stored apart and combined on each
    // read, so either can change without waiting for the other.
    return navrules::hostConnected(m_online, m_hostSaysConnected);
}

int HomeShellController::runningBots() const
{
    return navrules::runningBotCount(hostConnected(), m_activeBots);
}

void HomeShellController::setUnreadNotifications(std::optional<int> count)
{
    m_unreadNotifications = count;
    // The chat feature reads this shared count, so it has to be set along with the member; an
    // unknown count goes there as 0.
    chat::unreadNotificationCount().set(count.value_or(0));
    emit countsChanged();
}

void HomeShellController::setChatUnread(std::optional<int> messages, std::optional<int> friendRequests)
{
    if (messages == m_chatMessages && friendRequests == m_friendRequests)
        return;
    m_chatMessages = messages;
    m_friendRequests = friendRequests;
    emit countsChanged();
}

void HomeShellController::setLocalHost(bool connected, int activeBotCount)
{
    m_hostSaysConnected = connected;
    m_activeBots = activeBotCount;
    emit countsChanged();
}

SplitPaneController *HomeShellController::splitFor(int tab)
{
    ensureSplits();
    // An index that names no tab gives null, and the callers answer that with a dismissed promise.
    const auto t = shell::tabAt(tab);
    return t ? m_splits[size_t(*t)] : nullptr;
}

void HomeShellController::switchTab(int tab)
{
    const auto t = shell::tabAt(tab);
    if (!t || *t == m_currentTab)
        return;
    // Read before m_currentTab changes, because currentHasDetail looks at the current tab. Going
    // from a tab with a detail to one without emits both signals; between two tabs that each show
    // one, only currentTabChanged goes out.
    const bool hadDetail = currentHasDetail();
    m_currentTab = *t;
    ensureSplits();
    // Marked before the signal, so that its receivers already find the new pane reached.
    m_splits[size_t(*t)]->markReached();
    emit currentTabChanged();
    if (hadDetail != currentHasDetail())
        emit currentHasDetailChanged();
}

void HomeShellController::selectTab(int tab)
{
    const auto t = shell::tabAt(tab);
    if (!t)
        return;
    // In a narrow window, choosing another tab closes the detail left open there, so the tab
    // starts at its own page. switchTab alone keeps the detail, which is what routing needs when
    // it has just opened one or is about to.
    if (!wide() && *t != m_currentTab)
        if (SplitPaneController *split = m_splits[size_t(*t)]; split && split->hasDetail())
            split->closeDetail();
    switchTab(tab);
}

void HomeShellController::setMasterWidth(double width)
{
    if (qFuzzyCompare(width + 1, m_masterWidth + 1))
        return;
    m_masterWidth = width;
    emit masterWidthChanged();
}

OrvanePromise *HomeShellController::openTask(const QString &taskId, int tab)
{
    SplitPaneController *split = splitFor(tab);
    if (!split || taskId.isEmpty())
        return OrvanePromise::dismissed(this);
    const QString key = QStringLiteral("task:") + taskId;
    // A task that is already open is not opened a second time. The key alone is not enough: after
    // the detail has closed, the same task may be opened again, so hasDetail is asked as well. For
    // task 42 the key is "task:42".
    if (split->selectedKey() == key && split->hasDetail())
        return OrvanePromise::dismissed(this);
    return split->openRoot(compiled(m_taskDetailPage), QStringLiteral("task-detail"), key,
                           {{QStringLiteral("taskId"), taskId}});
}

OrvanePromise *HomeShellController::openCompleted(const QString &orvaneId, QQmlComponent *archivePage)
{
    SplitPaneController *split = splitFor(static_cast<int>(shell::HomeTab::tasks));
    if (!split)
        return OrvanePromise::dismissed(this);
    const QVariantMap properties{{QStringLiteral("orvaneId"), orvaneId}};
    // The wallet opens even with an empty orvaneId, whereas the archive below needs both an id and
    // a component. Both use the same name and key, so the pane treats them as one entry.
    if (m_ticketStyleOn && m_ticketWalletPage)
        return split->openRoot(compiled(m_ticketWalletPage), QStringLiteral("task-completed"),
                               QStringLiteral("completed"), properties);
    if (orvaneId.isEmpty() || !archivePage)
        return OrvanePromise::dismissed(this);
    return split->openRoot(archivePage, QStringLiteral("task-completed"), QStringLiteral("completed"), properties);
}

OrvanePromise *HomeShellController::replaceWithWallet(QQuickItem *from, const QString &orvaneId)
{
    OrvaneNavigator *navigator = from ? OrvaneNavigator::of(from) : nullptr;
    if (!navigator || !m_ticketWalletPage)
        return OrvanePromise::dismissed(this);
    const QVariantMap properties{{QStringLiteral("orvaneId"), orvaneId}};
    QQmlComponent *wallet = compiled(m_ticketWalletPage);
    // The detail of a tab's pane: the wallet becomes the pane's page.
    for (SplitPaneController *split : m_splits) {
        // Comparing navigators tells where the item lives: if it stands in a tab's detail, the
        // wallet takes over that pane and no route has to be removed.
        if (split && split->navigator() == navigator)
            return split->openRoot(wallet, QStringLiteral("task-completed"), QStringLiteral("completed"), properties);
    }
    // A detail pushed over another page: the wallet takes its route's place
    // (pushed first, so that the page below never shows between them).
    OrvaneRoute *route = routeOf(from);
    OrvanePromise *promise = navigator->orvaneRoute(wallet, QStringLiteral("task-completed"), properties);
    // The navigator's first route is left in place, so a wallet opened from there simply lies
    // above it.
    if (route && !route->isFirst())
        navigator->removeRoute(route, QVariant(), false);
    return promise;
}

OrvanePromise *HomeShellController::openInCurrent(QQmlComponent *page, const QString &name, const QString &key,
                                                  const QVariantMap &properties)
{
    SplitPaneController *split = m_splits[size_t(m_currentTab)];
    return split ? split->openRoot(page, name, key, properties) : OrvanePromise::dismissed(this);
}

OrvanePromise *HomeShellController::publishTask()
{
    // Offline, the form does not open at all and the caller gets a promise that is already
    // dismissed. Without a current space it does open, but with no space filled in.
    if (!m_online)
        return OrvanePromise::dismissed(this);
    QVariantMap properties;
    if (m_currentSpace) {
        properties.insert(QStringLiteral("orvaneId"), m_currentSpace->id);
        properties.insert(QStringLiteral("orvaneName"), m_currentSpace->name);
    }
    return openInCurrent(compiled(m_createTaskPage), QStringLiteral("create-task"), QStringLiteral("create-task"),
                         properties);
}

OrvanePromise *HomeShellController::openAppearance()
{
    return openInCurrent(compiled(m_appearancePage), QStringLiteral("appearance"), QStringLiteral("appearance"));
}

OrvanePromise *HomeShellController::pushOver(QQuickItem *from, QQmlComponent *page, const QString &name,
                                             const QVariantMap &properties)
{
    // The navigator is the one around the given item, so the page covers whatever that navigator
    // shows. A missing item, navigator or page gives a dismissed promise, never null, and callers
    // can use the result directly.
    OrvaneNavigator *navigator = from ? OrvaneNavigator::of(from) : nullptr;
    if (!navigator || !page)
        return OrvanePromise::dismissed(this);
    return navigator->orvaneRoute(page, name, properties);
}

OrvanePromise *HomeShellController::sendDirectTask(const QString &userId)
{
    return pushOver(m_view, compiled(m_createTaskPage), QStringLiteral("create-direct-task"),
                    {{QStringLiteral("initialAssigneeIds"), QVariantList{userId}}});
}

OrvanePromise *HomeShellController::pushOverThenReload(QQuickItem *from, QQmlComponent *page, const QString &name,
                                                       const QVariantMap &properties, bool onlyDecided)
{
    OrvanePromise *closed = pushOver(from, page, name, properties);
    // A promise that is already settled means that no page was opened, so there is nothing to
    // reload after.
    if (from && !closed->isSettled()) {
        // The context ends the connection with `from`.
        connect(closed, &OrvanePromise::settledWith, from, [from, onlyDecided](const QVariant &, bool decided) {
            // With onlyDecided the page below reloads just when the closed page gave an answer,
            // and without it after each close. The method is called by name, so the item has to
            // offer an invokable "reload" without arguments.
            if (decided || !onlyDecided)
                QMetaObject::invokeMethod(from, "reload");
        });
    }
    return closed;
}

QString HomeShellController::spaceNameOf(const QString &orvaneId) const
{
    // The current space comes first because it has its own provider: its name is known even while
    // the list is empty. An id found in neither place gives an empty string.
    if (m_currentSpace && m_currentSpace->id == orvaneId)
        return m_currentSpace->name;
    const SpaceRow *row = orvaneId.isEmpty() ? nullptr : m_spaces.find(orvaneId);
    return row ? row->name : QString();
}

QString HomeShellController::hubEntryTitle(const QString &key) const
{
    static const QHash<QString, QString> titles{
        {QStringLiteral("account-profile"), QStringLiteral("账号与资料")},
        {QStringLiteral("fun-lab"), QStringLiteral("不要点")},
        {QStringLiteral("local-direct-bots"), QStringLiteral("旧版端侧 Bot")},
        {QStringLiteral("feedback"), QStringLiteral("意见反馈")},
        {QStringLiteral("macos-setup-guide"), QStringLiteral("系统权限与安装检查")},
        {QStringLiteral("personal-tokens"), QStringLiteral("个人访问令牌")},
        {QStringLiteral("blocked-users"), QStringLiteral("黑名单")},
    };
    // A key that is not in the table gives an empty title.
    return titles.value(key);
}

OrvanePromise *HomeShellController::scanTicket()
{
    // The keyboard focus leaves the plaza's fields first.
    if (QQuickWindow *window = m_view ? m_view->window() : nullptr)
        if (QQuickItem *focused = window->activeFocusItem())
            focused->setFocus(false);
    OrvanePromise *scanned = pushOver(m_view, compiled(m_ticketScannerPage), QStringLiteral("scan-ticket"), {});
    QPointer<HomeShellController> self(this);
    connect(scanned, &OrvanePromise::settledWith, this, [self](const QVariant &value, bool decided) {
        // The scanner answers with a task id. Leaving it without a decision, or with an empty id,
        // opens nothing.
        const QString taskId = value.toString();
        if (self && decided && !taskId.isEmpty())
            self->openTask(taskId, static_cast<int>(shell::HomeTab::tasks));
    });
    return scanned;
}

OrvanePromise *HomeShellController::openLocalHostConsole()
{
    return openInCurrent(compiled(m_localHostConsolePage), QStringLiteral("local-host-console"),
                         QStringLiteral("local-host-console"));
}

void HomeShellController::openChat(const QString &conversationId, const std::optional<QString> &messageId)
{
    SplitPaneController *split = m_splits[size_t(shell::HomeTab::messages)];
    if (!split)
        return;
    QVariantMap properties{{QStringLiteral("conversationId"), conversationId}};
    // The property is left out when there is no message, so the page keeps its own default instead
    // of getting an empty id.
    if (messageId)
        properties.insert(QStringLiteral("messageId"), *messageId);
    split->openRoot(compiled(m_chatPage), QStringLiteral("chat"), QStringLiteral("chat:") + conversationId, properties);
}

// Unlike openChat, this first asks the chat rules whether the room is on screen already, so a
// second click on the same conversation need not build the page anew. It does not select the
// messages tab; the reminder handler in follow does that before calling it.
void HomeShellController::openConversation(const QString &conversationId, const QString &messageId)
{
    SplitPaneController *split = m_splits[size_t(shell::HomeTab::messages)];
    if (!split || conversationId.isEmpty())
        return;
    chat::ConversationOpenContext context;
    context.inSplitTab = true;
    context.detailMounted = split->navigator() != nullptr;
    context.selectedKey = split->selectedKey();
    context.detailOpen = split->hasDetail();
    context.activeConversationId = chat::activeConversationId().value();
    // An empty string stands for "no message" on this side, while the rules and openChat expect an
    // empty optional.
    const std::optional<QString> message = messageId.isEmpty() ? std::nullopt : std::optional<QString>(messageId);
    switch (chat::planConversationOpen(context, conversationId, message)) {
    case chat::ConversationOpen::ReturnToRoom:
    case chat::ConversationOpen::ReturnToDetail:
        // The room is on screen already: what stands above it (menus, dialogs,
        // sheets, all carried by the window's outermost navigator) closes.
        if (OrvaneNavigator *root = OrvaneNavigator::rootOf(split->navigator()))
            root->popModals();
        return;
    case chat::ConversationOpen::PushRoom:
    case chat::ConversationOpen::OpenInDetail:
        openChat(conversationId, message);
        return;
    }
}

void HomeShellController::openRemindersHub()
{
    openInCurrent(compiled(m_remindersHubPage), QStringLiteral("reminders-hub-push"), QStringLiteral("reminders"));
}

OrvanePromise *HomeShellController::openManage(const QString &orvaneId)
{
    SplitPaneController *split = splitFor(static_cast<int>(shell::HomeTab::orvanes));
    if (!split || orvaneId.isEmpty() || !m_managePage)
        return OrvanePromise::dismissed(this);
    OrvanePromise *ended =
        split->openRoot(compiled(m_managePage), QStringLiteral("orvane-manage"), QStringLiteral("orvane:") + orvaneId,
                        {{QStringLiteral("orvaneId"), orvaneId}});
    QPointer<HomeShellController> self(this);
    // Managing a space can rename or remove it, so the detail and the list are fetched anew
    // however the page was left, decided or not.
    const auto reload = [self, orvaneId] {
        if (!self || !self->m_container)
            return;
        self->m_container->invalidate(orvaneDetailProvider(orvaneId));
        self->m_container->invalidate(orvaneListProvider);
    };
    // A settled promise is handled at once, since a connection made now would wait for a signal
    // that has already been sent.
    if (ended->isSettled())
        reload();
    else
        connect(ended, &OrvanePromise::settledWith, this, reload);
    return ended;
}

// Lays the manage page over the detail of the spaces tab instead of replacing it, so going back
// returns to that detail. It needs the pane's navigator, and without one the promise is dismissed.
OrvanePromise *HomeShellController::pushManageOver(const QString &orvaneId)
{
    SplitPaneController *split = splitFor(static_cast<int>(shell::HomeTab::orvanes));
    OrvaneNavigator *navigator = split ? split->navigator() : nullptr;
    if (!navigator || orvaneId.isEmpty() || !m_managePage)
        return OrvanePromise::dismissed(this);
    return navigator->orvaneRoute(compiled(m_managePage), QStringLiteral("orvane-manage"),
                                  {{QStringLiteral("orvaneId"), orvaneId}});
}

OrvaneNavigator *HomeShellController::routingNavigator() const
{
    // The current tab's own navigator is preferred, so a routed page opens inside that tab. The
    // one around the whole view serves when the pane has none.
    if (const SplitPaneController *split = m_splits[size_t(m_currentTab)])
        if (OrvaneNavigator *navigator = split->navigator())
            return navigator;
    return m_view ? OrvaneNavigator::of(m_view) : nullptr;
}

void HomeShellController::selectSpace(const QString &orvaneId)
{
    if (!m_container)
        return;
    const auto list = m_container->read(orvaneListProvider);
    // The space is taken from the loaded list, so an id that is not in it changes neither the
    // active space nor the tab.
    if (const OrvaneList *value = list.valueOrNull())
        for (const OrvaneSummary &s : value->items)
            if (s.id == orvaneId) {
                m_container->notifier(activeOrvaneProvider)->select(s);
                switchTab(static_cast<int>(shell::HomeTab::tasks));
                return;
            }
}

// Returns true when a page was opened or a space will be selected, and false when at most some
// data was refreshed. An approval without a space id therefore refreshes the lists and still
// returns false.
bool HomeShellController::routeNotification(const QString &type, const std::optional<QString> &orvaneId)
{
    if (!m_container)
        return false;
    if (type == QStringLiteral("ORVANE_JOIN_APPROVED")) {
        m_container->invalidate(myJoinRequestsProvider);
        m_container->invalidate(orvaneListProvider);
        if (!orvaneId)
            return false;
        // Selected once the list has reloaded with the new space in it.
        auto pending = std::make_shared<Subscription>();
        QPointer<HomeShellController> self(this);
        const QString id = *orvaneId;
        *pending = m_container->listen(orvaneListProvider, [self, pending, id](const auto &state) {
            // Invalidating the list makes it load again, and a loading state may still carry the
            // old value without the new space. Such states are passed over, as are failures, until
            // a finished list arrives.
            if (!self || state.isLoading() || !state.hasValue())
                return;
            self->m_container->notifier(activeOrvaneProvider)->selectById(id);
            // The subscription is held by its own callback through the shared pointer. Closing it
            // is queued, because closing it here would end the callback while it still runs.
            QMetaObject::invokeMethod(
                self, [pending] { pending->close(); }, Qt::QueuedConnection);
        });
        return true;
    }
    if (type == QStringLiteral("ORVANE_JOIN_REJECTED")) {
        m_container->invalidate(myJoinRequestsProvider);
        return false;
    }
    if (type == QStringLiteral("ORVANE_DELETED") || type == QStringLiteral("ORVANE_MEMBER_REMOVED")) {
        m_container->invalidate(orvaneListProvider);
        // A deletion also clears the active space, while a removed membership only reloads the
        // list.
        if (type == QStringLiteral("ORVANE_DELETED"))
            m_container->notifier(activeOrvaneProvider)->select(std::nullopt);
        return false;
    }
    const bool joinRequests = type == QStringLiteral("ORVANE_JOIN_REQUESTED");
    if (joinRequests || type == QStringLiteral("ORVANE_STORAGE_WARNING")) {
        OrvaneNavigator *navigator = routingNavigator();
        // Both types open a page for one space and differ just in the component and the route
        // name. All three parts, id, navigator and page, have to be there before anything is
        // pushed.
        QQmlComponent *page = compiled(joinRequests ? m_joinRequestsPage.data() : m_managePage.data());
        if (!orvaneId || !navigator || !page)
            return false;
        navigator->orvaneRoute(page,
                               joinRequests ? QStringLiteral("orvane-join-requests") : QStringLiteral("orvane-manage"),
                               {{QStringLiteral("orvaneId"), *orvaneId}});
        return true;
    }
    return false;
}

void HomeShellController::openFromPush(const QVariantMap &payload)
{
    // A shell that is no longer shown routes nothing.
    if (!mounted())
        return;
    // Push notifications, reminder notifications and the one that launched the app all end here.
    // The routing rules read the payload and call back through the opener.
    Opener opener(*this);
    shell::routeOpen(payload, opener);
}

bool HomeShellController::back()
{
    SplitPaneController *split = m_splits[size_t(m_currentTab)];
    // False tells the caller that no detail was open, so the step back is left to it. True says
    // the pane was asked to pop, not that the page agreed to close.
    if (!split || !split->hasDetail())
        return false;
    split->maybePop();
    return true;
}

// May be called again after the first frame. The schedule ignores a repeat by itself, the guides
// are held back only while a run is under way, and the launch notification is taken once.
void HomeShellController::firstFrameShown()
{
    if (m_updates)
        m_updates->firstFrame();
    // The permission guide first; the tour's wait starts once it has closed
    // (a check under way already schedules it).
    if (!m_postLaunchGuidesRunning)
        spawnDetached(this, runPostLaunchGuides(), "run the post-launch guides");
    // Then the notification that launched the app, if any.
    if (!m_initialOpenTaken) {
        m_initialOpenTaken = true;
        spawnDetached(this, routeInitialOpen(), "route the launch notification");
    }
}

QCoro::Task<> HomeShellController::runPostLaunchGuides()
{
    // The controller can be destroyed while the guide is on screen, so after the wait members are
    // reached through this pointer alone. The same holds in routeInitialOpen and signOut.
    QPointer<HomeShellController> self(this);
    m_postLaunchGuidesRunning = true;
    co_await settings::MacOsSetupGuide::maybeShowOnLaunch(m_view);
    if (!self)
        co_return;
    // Cleared before mounted is asked, so a shell hidden in the meantime can run the guides again
    // later.
    self->m_postLaunchGuidesRunning = false;
    if (self->mounted())
        self->scheduleCoreTour();
}

QCoro::Task<> HomeShellController::routeInitialOpen()
{
    QPointer<HomeShellController> self(this);
    const std::optional<QVariantMap> payload = co_await PushBridge::instance().takeInitialOpen();
    if (self && self->mounted() && payload)
        self->openFromPush(*payload);
}

void HomeShellController::setMessagesSegment(int segment)
{
    // Segments run from 0 to 2; another value, or the current one, is ignored without a signal.
    if (segment == m_messagesSegment || segment < 0 || segment > 2)
        return;
    m_messagesSegment = segment;
    emit messagesSegmentChanged();
}

void HomeShellController::scheduleCoreTour()
{
    // Kept in a member because the timer has to outlive this call.
    m_tourTimer = Clock::instance().createTimer();
    m_tourTimer->setSingleShot(true);
    m_tourTimer->setCallback([this] { showCoreTour(); });
    m_tourTimer->start(tourDelayMs);
}

void HomeShellController::showCoreTour()
{
    // Checked when the delay is over, not when it starts, since the user may have changed tabs or
    // opened a page while it ran.
    if (!m_tour || !m_view || m_currentTab != shell::HomeTab::tasks)
        return;
    // Not over a page pushed above the shell.
    const OrvaneRoute *route = routeOf(m_view);
    const bool routeIsCurrent = !route || route->isCurrent();
    if (!routeIsCurrent)
        return;
    QList<TourStep> steps;
    for (const shell::CoreTourStep &step : shell::coreTourSteps(hasCurrentSpace()))
        steps.append({tourTarget(step.targetKey), step.title, step.body});
    m_tour->maybeShow(steps, routeIsCurrent);
}

// The shown control that carries a tour key (the bar on screen has them).
QQuickItem *HomeShellController::tourTarget(const QString &key) const
{
    // Searches depth first. A hidden item ends its whole branch, so of two bars with the same keys
    // the visible one is found. Null means that no shown control has the key.
    std::function<QQuickItem *(QQuickItem *)> search = [&](QQuickItem *item) -> QQuickItem * {
        if (!item || !item->isVisible())
            return nullptr;
        if (item->property("tourKey").toString() == key)
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = search(child))
                return found;
        return nullptr;
    };
    return search(m_view);
}

void HomeShellController::logout()
{
    // A request made while a sign-out is running is dropped. Without a view there is nothing to
    // lay the dialog over.
    if (m_signingOut || !m_view)
        return;
    QVariantMap cancel{{QStringLiteral("label"), QStringLiteral("取消")},
                       {QStringLiteral("value"), false},
                       {QStringLiteral("variant"), QStringLiteral("quiet")}};
    QVariantMap confirm{{QStringLiteral("label"), QStringLiteral("退出")},
                        {QStringLiteral("value"), true},
                        {QStringLiteral("variant"), QStringLiteral("inkDanger")}};
    QVariantMap options{{QStringLiteral("title"), QStringLiteral("退出登录")},
                        {QStringLiteral("subtitle"), QStringLiteral("退出后需要重新输入邮箱和密码登录。")},
                        {QStringLiteral("message"), QStringLiteral("确定要退出当前账号吗？")},
                        {QStringLiteral("buttons"), QVariantList{cancel, confirm}}};
    OrvaneModals *modals = nullptr;
    if (QQmlEngine *engine = qmlEngine(m_view)) {
        // The dialogs live in a QML singleton, which is reached through the view's engine. If the
        // type is not registered, nothing opens and the user stays signed in.
        const int id = qmlTypeId("Orvane.Widgets", 1, 0, "OrvaneModals");
        if (id >= 0)
            modals = engine->singletonInstance<OrvaneModals *>(id);
    }
    if (!modals)
        return;
    OrvanePromise *promise = modals->showOrvaneDialog(m_view, options);
    QPointer<HomeShellController> self(this);
    const auto onAnswer = [self](const QVariant &value, bool decided) {
        // Only a decided, boolean true signs out. The type is tested because toBool would turn a
        // text such as "yes" into true as well, and closing the dialog without a choice leaves
        // decided false.
        if (self && decided && value.typeId() == QMetaType::Bool && value.toBool())
            spawnDetached(self, self->signOut(), "sign out");
    };
    if (promise->isSettled())
        onAnswer(promise->value(), promise->isDecided());
    else
        connect(promise, &OrvanePromise::settledWith, this, onAnswer);
}

QCoro::Task<> HomeShellController::signOut()
{
    QPointer<HomeShellController> self(this);
    if (!m_container)
        co_return;
    m_signingOut = true;
    emit signingOutChanged();
    // Both services are read into locals before the first wait, so the sign-out can go on even if
    // the controller is destroyed on the way.
    auto manager = m_container->read(sessionManagerProvider);
    auto push = m_container->read(notifications::pushRegistrationProvider);
    try {
        // The device's push token (none on this platform) goes with the sign-out.
        std::optional<QString> token;
        // The token is released first because logout takes it as its argument; without a
        // registration service logout gets none.
        if (push)
            token = co_await push->unregister();
        co_await manager->logout(token);
    } catch (const std::exception &error) {
        AppLogger::instance().warn(QStringLiteral("退出登录失败：") + QString::fromUtf8(error.what()));
    } catch (...) {
        AppLogger::instance().warn(QStringLiteral("退出登录失败"));
    }
    if (!self)
        co_return;
    // Reset after a failure as well as after success, so that the user can try again.
    m_signingOut = false;
    emit signingOutChanged();
}

} // namespace orvane::shell
