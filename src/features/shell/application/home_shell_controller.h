#pragma once

#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/provider_container.h"
#include "core/providers/typed_handle.h"
#include "core/realtime/event_stream.h"
#include "features/orvanes/api/orvane_models.h"
#include "features/shell/application/app_updater.h"
#include "features/shell/application/split_pane_controller.h"
#include "features/shell/home_shell/home_tab.h"
#include "shared/widgets/route/lazy_component.h"
#include "shared/widgets/route/orvane_promise.h"
#include "shared/widgets/tour/orvane_tour.h"

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <memory>

namespace orvane {
class AppLifecycleListener;
class ClockTimer;
class OrvaneNavigator;
} // namespace orvane

namespace orvane::shell {

// The home shell's state: the current tab, one split pane per tab, the
// master width shared by the four tabs, the counts and flags the bars show,
// and the actions that pages and bars share (open a task, publish, the
// appearance and host console pages, sign-out). While it lives it keeps the
// realtime sync running, checks for updates on its schedule and routes
// opened notifications. The shell's state lives in the members; the
// provider's state only marks that the shell was started.
struct HomeShellStarted {
    bool operator==(const HomeShellStarted &) const = default;
};

class HomeShellController : public ORVANE_NOTIFIER(orvane::shell::HomeShellStarted) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through HomeShellHandle")
    Q_PROPERTY(int currentTab READ currentTab NOTIFY currentTabChanged FINAL)
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY wideChanged FINAL)
    Q_PROPERTY(bool wide READ wide NOTIFY wideChanged FINAL)
    Q_PROPERTY(double masterWidth READ masterWidth NOTIFY masterWidthChanged FINAL)
    Q_PROPERTY(bool currentHasDetail READ currentHasDetail NOTIFY currentHasDetailChanged FINAL)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QString userName READ userName NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QString initial READ initial NOTIFY spacesChanged FINAL)
    Q_PROPERTY(QString currentSpaceName READ currentSpaceName NOTIFY spacesChanged FINAL)
    Q_PROPERTY(bool hasCurrentSpace READ hasCurrentSpace NOTIFY spacesChanged FINAL)
    Q_PROPERTY(QString currentSpaceId READ currentSpaceId NOTIFY spacesChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *spaces READ spaces CONSTANT FINAL)
    // The current space's tasks (taskId, title, status, …); null without a space.
    Q_PROPERTY(orvane::ListModelBase *plazaRows READ plazaRows NOTIFY plazaChanged FINAL)
    // The four tabs as the bars list them: label, icon, tourKey, badge.
    Q_PROPERTY(orvane::ListModelBase *tabs READ tabs CONSTANT FINAL)
    Q_PROPERTY(int messagesBadge READ messagesBadge NOTIFY countsChanged FINAL)
    Q_PROPERTY(int messagesSegment READ messagesSegment NOTIFY messagesSegmentChanged FINAL)
    Q_PROPERTY(bool online READ online NOTIFY countsChanged FINAL)
    Q_PROPERTY(bool hostConnected READ hostConnected NOTIFY countsChanged FINAL)
    Q_PROPERTY(int runningBots READ runningBots NOTIFY countsChanged FINAL)
    Q_PROPERTY(bool signingOut READ signingOut NOTIFY signingOutChanged FINAL)
    // The pages the shell opens in a pane, given by HomeShellBody.qml; each
    // is compiled when it is first opened.
    Q_PROPERTY(orvane::LazyComponent *taskDetailPage MEMBER m_taskDetailPage NOTIFY pagesChanged FINAL)
    Q_PROPERTY(orvane::LazyComponent *createTaskPage MEMBER m_createTaskPage NOTIFY pagesChanged FINAL)
    Q_PROPERTY(orvane::LazyComponent *appearancePage MEMBER m_appearancePage NOTIFY pagesChanged FINAL)
    Q_PROPERTY(orvane::LazyComponent *localHostConsolePage MEMBER m_localHostConsolePage NOTIFY pagesChanged FINAL)
    Q_PROPERTY(orvane::LazyComponent *remindersHubPage MEMBER m_remindersHubPage NOTIFY pagesChanged FINAL)
    Q_PROPERTY(orvane::LazyComponent *chatPage MEMBER m_chatPage NOTIFY pagesChanged FINAL)
    Q_PROPERTY(orvane::LazyComponent *managePage MEMBER m_managePage NOTIFY pagesChanged FINAL)
    Q_PROPERTY(orvane::LazyComponent *joinRequestsPage MEMBER m_joinRequestsPage NOTIFY pagesChanged FINAL)
    // 扫描任务票, pushed over the whole window from the plaza's scan action.
    Q_PROPERTY(orvane::LazyComponent *ticketScannerPage MEMBER m_ticketScannerPage NOTIFY pagesChanged FINAL)
    // The receipt wallet (orvaneId, empty for the wallet without a space).
    Q_PROPERTY(orvane::LazyComponent *ticketWalletPage MEMBER m_ticketWalletPage NOTIFY pagesChanged FINAL)
    // The ticket style is on: the plaza's completed entry opens the receipt wallet.
    Q_PROPERTY(bool ticketStyleOn READ ticketStyleOn NOTIFY ticketStyleChanged FINAL)
    // Where dialogs of the shell are anchored (the shell's root item).
    Q_PROPERTY(QQuickItem *view MEMBER m_view NOTIFY viewChanged FINAL)
    // The guided tour that points at the bars' controls.
    Q_PROPERTY(orvane::OrvaneTour *tour MEMBER m_tour NOTIFY viewChanged FINAL)

public:
    static constexpr double wideFrom = 1024;
    static constexpr double initialMasterWidth = 400;
    static constexpr qint64 tourDelayMs = 1200;

    HomeShellController();
    ~HomeShellController() override;

    HomeShellStarted build(Ref &ref) override;

    int currentTab() const { return static_cast<int>(m_currentTab); }
    double windowWidth() const { return m_windowWidth; }
    void setWindowWidth(double width);
    bool wide() const { return m_windowWidth >= wideFrom; }
    double masterWidth() const { return m_masterWidth; }
    bool currentHasDetail() const;
    bool signedIn() const { return m_userId.has_value(); }
    QString userName() const { return m_userName; }
    QString initial() const;
    QString currentSpaceName() const { return m_currentSpace ? m_currentSpace->name : QString(); }
    bool hasCurrentSpace() const { return m_currentSpace.has_value(); }
    QString currentSpaceId() const { return m_currentSpace ? m_currentSpace->id : QString(); }
    ListModelBase *spaces() { return &m_spaces; }
    ListModelBase *tabs() { return &m_tabs; }
    ListModelBase *plazaRows() const { return m_plazaRows; }
    int messagesBadge() const;
    int messagesSegment() const { return m_messagesSegment; }
    bool online() const { return m_online; }
    bool hostConnected() const;
    int runningBots() const;
    bool signingOut() const { return m_signingOut; }

    // The badge's sources (the unread notification count and the chat's unread
    // totals, which the shell follows itself); each counts 0 without a value.
    void setUnreadNotifications(std::optional<int> count);
    void setChatUnread(std::optional<int> messages, std::optional<int> friendRequests);
    // This computer's host (connected flag and running bots), none while unknown.
    void setLocalHost(bool connected, int activeBotCount);

    Q_INVOKABLE orvane::shell::SplitPaneController *splitFor(int tab);
    bool ticketStyleOn() const { return m_ticketStyleOn; }
    // The plaza's completed entry ("task-completed" under the key "completed"):
    // the receipt wallet while the ticket style is on (without a space when
    // there is none), else the space's archive (nothing without a space).
    Q_INVOKABLE orvane::OrvanePromise *openCompleted(const QString &orvaneId, QQmlComponent *archivePage);
    // After a finished completion: the receipt wallet of the task's own space
    // takes the place of the detail page `from`.
    Q_INVOKABLE orvane::OrvanePromise *replaceWithWallet(QQuickItem *from, const QString &orvaneId);
    Q_INVOKABLE void switchTab(int tab);
    // A tap on a tab of the bars. On a narrow window another tab shows its
    // list: a detail it kept from the wide layout closes.
    Q_INVOKABLE void selectTab(int tab);
    Q_INVOKABLE void setMasterWidth(double width);
    // Opens a task's detail in a tab's pane; nothing when it is already shown there.
    Q_INVOKABLE orvane::OrvanePromise *openTask(const QString &taskId, int tab);
    Q_INVOKABLE orvane::OrvanePromise *publishTask();
    Q_INVOKABLE orvane::OrvanePromise *openAppearance();
    Q_INVOKABLE orvane::OrvanePromise *openLocalHostConsole();
    // The ticket scanner over the window ("scan-ticket"); the task whose id it
    // returns opens in the tasks pane, nothing when it returns none.
    Q_INVOKABLE orvane::OrvanePromise *scanTicket();
    // The title of a personal-hub entry another feature provides, by its
    // selection key ("account-profile", …); empty for an unknown key.
    Q_INVOKABLE QString hubEntryTitle(const QString &key) const;
    // Pushes `page` on the navigator `from` lies in (a tab's detail pane, or the
    // window's); the promise completes when it closes, at once without a navigator.
    Q_INVOKABLE orvane::OrvanePromise *pushOver(QQuickItem *from, QQmlComponent *page, const QString &name,
                                                const QVariantMap &properties);
    // A task addressed to this one user, written over the whole window
    // ("create-direct-task"); the promise completes when the page closes.
    Q_INVOKABLE orvane::OrvanePromise *sendDirectTask(const QString &userId);
    // The same, then `from`'s reload() once the pushed page has closed (only
    // after a decision, a save, when `onlyDecided`), while `from` still lives.
    Q_INVOKABLE orvane::OrvanePromise *pushOverThenReload(QQuickItem *from, QQmlComponent *page, const QString &name,
                                                          const QVariantMap &properties, bool onlyDecided);
    // A space's name from the signed-in user's list; empty when it is not listed.
    Q_INVOKABLE QString spaceNameOf(const QString &orvaneId) const;
    // A space's management page in the 我的 tab's pane; once it has ended the
    // space list and that space's detail reload.
    Q_INVOKABLE orvane::OrvanePromise *openManage(const QString &orvaneId);
    // The same page pushed over what the pane shows (from the all-spaces
    // page); nothing reloads afterwards.
    Q_INVOKABLE orvane::OrvanePromise *pushManageOver(const QString &orvaneId);
    // Picks a space from the space list and shows its tasks.
    Q_INVOKABLE void selectSpace(const QString &orvaneId);
    // The sign-out question, then the sign-out.
    Q_INVOKABLE void logout();
    // A legal document over the whole window, from the personal hub: the
    // window's root navigator shows it (legalDocumentRequested).
    Q_INVOKABLE void openLegalDocument(const QString &documentId) { emit legalDocumentRequested(documentId); }
    Q_INVOKABLE void openFromPush(const QVariantMap &payload);
    // The system back action: closes the current tab's detail; false when
    // there is none and the shell's own route may go.
    Q_INVOKABLE bool back();
    // The shell's first frame is on screen.
    Q_INVOKABLE void firstFrameShown();
    Q_INVOKABLE void setMessagesSegment(int segment);
    // A conversation opened from the messages tab: its room becomes the
    // messages pane's detail, unless it is shown there already; a message id
    // (may be empty) always opens the room afresh at that message.
    Q_INVOKABLE void openConversation(const QString &conversationId, const QString &messageId);
    // (Re)starts the wait before the core tour.
    void scheduleCoreTour();

    AppUpdater *updater() const { return m_updater.get(); }
    bool routeNotification(const QString &type, const std::optional<QString> &orvaneId);

signals:
    void currentTabChanged();
    void wideChanged();
    void masterWidthChanged();
    void currentHasDetailChanged();
    void sessionChanged();
    void spacesChanged();
    void countsChanged();
    void messagesSegmentChanged();
    void signingOutChanged();
    void plazaChanged();
    void pagesChanged();
    void viewChanged();
    void ticketStyleChanged();
    void legalDocumentRequested(const QString &documentId);

private:
    // Follows the session, the spaces and the connection in `container`.
    void follow(ProviderContainer &container);
    void ensureSplits();
    void onSession();
    void onSpaces();
    void maybeLogFirstBuild();
    // With start-up marks on: "plaza-tasks" at the first frame swapped once
    // the plaza has tasks to show and the shell is in a window.
    void maybeMarkPlazaShown();
    void followPlaza();
    OrvanePromise *openInCurrent(QQmlComponent *page, const QString &name, const QString &key,
                                 const QVariantMap &properties = {});
    void openChat(const QString &conversationId, const std::optional<QString> &messageId);
    void openRemindersHub();
    // Where a notification's space page is pushed: the current tab's detail
    // pane, else the navigator the shell lies in.
    OrvaneNavigator *routingNavigator() const;
    QCoro::Task<> routeInitialOpen();
    // The permission guide after a launch, then the wait before the core tour.
    QCoro::Task<> runPostLaunchGuides();
    QCoro::Task<> signOut();
    void showCoreTour();
    QQuickItem *tourTarget(const QString &key) const;
    class Opener;

    ProviderContainer *m_container = nullptr;
    shell::HomeTab m_currentTab = shell::HomeTab::tasks;
    double m_windowWidth = 0;
    double m_masterWidth = initialMasterWidth;
    std::array<SplitPaneController *, shell::homeTabCount> m_splits{};
    std::optional<QString> m_userId;
    QString m_userName;
    std::optional<OrvaneSummary> m_currentSpace;
    int m_spaceCount = 0;
    bool m_spacesLoaded = false;
    bool m_firstBuildLogged = false;
    bool m_plazaMarked = false;
    QMetaObject::Connection m_plazaRowsWatch;
    int m_messagesSegment = 0;
    std::optional<int> m_unreadNotifications, m_chatMessages, m_friendRequests;
    bool m_online = true;
    bool m_hostSaysConnected = false;
    int m_activeBots = 0;
    bool m_signingOut = false;
    bool m_foreground = true;
    // The page's: they go with it, and the controller may stay a turn longer.
    QPointer<LazyComponent> m_taskDetailPage;
    QPointer<LazyComponent> m_createTaskPage;
    QPointer<LazyComponent> m_appearancePage;
    QPointer<LazyComponent> m_localHostConsolePage;
    QPointer<LazyComponent> m_remindersHubPage;
    QPointer<LazyComponent> m_chatPage;
    QPointer<LazyComponent> m_managePage;
    QPointer<LazyComponent> m_joinRequestsPage;
    QPointer<LazyComponent> m_ticketScannerPage;
    QPointer<LazyComponent> m_ticketWalletPage;
    Subscription m_ticketStyleSub;
    bool m_ticketStyleOn = false;
    bool m_initialOpenTaken = false;
    bool m_postLaunchGuidesRunning = false;
    QPointer<QQuickItem> m_view;
    QPointer<OrvaneTour> m_tour;
    std::unique_ptr<ClockTimer> m_tourTimer;

    struct SpaceRow {
        QString id;
        QString name;
        QString initial;
        bool current = false;
    };
    KeyedListModel<SpaceRow> m_spaces;
    struct TabRow {
        QString name;
        QString label;
        QString icon;
        QString tourKey;
        int badge = 0;
    };
    KeyedListModel<TabRow> m_tabs;
    void updateTabs();

    std::shared_ptr<AppUpdater> m_updater;
    std::unique_ptr<UpdateCheckSchedule> m_updates;
    std::unique_ptr<AppLifecycleListener> m_lifecycle;
    EventSubscription m_releases;
    QString m_plazaSpaceId;
    QPointer<ListModelBase> m_plazaRows;
    Subscription m_plazaSub;
    Subscription m_sessionSub, m_listSub, m_currentSub, m_onlineSub, m_syncKeepAlive;
    Subscription m_notificationsSub, m_chatUnreadSub, m_pushKeepAlive, m_outboxKeepAlive;
    Subscription m_localHostSub;
};

inline const NotifierProvider<HomeShellController> homeShellProvider{QStringLiteral("homeShell"), AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(HomeShellHandle, orvane::shell::HomeShellController, homeShellProvider)

} // namespace orvane::shell
