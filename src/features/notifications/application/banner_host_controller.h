#pragma once

// The in-app banner host's state, for the whole life of the window: at most
// one banner (a service notification for 3 s, a chat message from someone
// else for 3.5 s, a due reminder for 8 s; a newer one replaces it), and the
// important announcements of the signed-in user, queued and presented one
// after another in the detail sheet, each marked read when its sheet closes.
// QML draws the banner and the sheet and reports taps, flings and closes.

#include "core/actions/action_state.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "core/realtime/event_stream.h"
#include "core/realtime/realtime_events.h"
#include "core/time/clock.h"
#include "features/chat/api/chat_feed.h"
#include "features/chat/api/chat_models.h"
#include "features/notifications/application/notification_detail.h"
#include "features/notifications/application/notification_pages.h"
#include "features/notifications/domain/app_notification.h"
#include "features/reminders/api/reminders_face.h"
#include "features/tasks/api/task_models.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <vector>

namespace orvane {
class RealtimeService;
}
namespace orvane::chat {
class ChatFeed;
}

namespace orvane::notifications {

// The banner on screen as QML draws it.
class BannerView {
    Q_GADGET
    QML_VALUE_TYPE(bannerView)
    Q_PROPERTY(QString key MEMBER key FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString text MEMBER text FINAL)
    // An int for QML: a value type's enum does not convert to a QML int property in 6.4.
    Q_PROPERTY(int tone READ toneValue FINAL)
    Q_PROPERTY(QString icon MEMBER icon FINAL)
    Q_PROPERTY(QString avatarName MEMBER avatarName FINAL)
    Q_PROPERTY(QString avatarPreset MEMBER avatarPreset FINAL)
    Q_PROPERTY(bool urgent MEMBER urgent FINAL)
public:
    int toneValue() const { return int(tone); }
    QString key, title, text, icon, avatarName, avatarPreset;
    NotificationDetail::Tone tone = NotificationDetail::Tone::accentSoft;
    bool urgent = false; // a reminder of high priority
    bool operator==(const BannerView &) const = default;
};

struct BannerHostStarted {
    bool operator==(const BannerHostStarted &) const = default;
};

class BannerHostController : public ORVANE_NOTIFIER(orvane::notifications::BannerHostStarted) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through BannerHostHandle")
    Q_PROPERTY(Kind kind READ kind NOTIFY bannerChanged FINAL)
    Q_PROPERTY(orvane::notifications::BannerView banner READ banner NOTIFY bannerChanged FINAL)
    Q_PROPERTY(bool sheetOpen READ sheetOpen NOTIFY sheetChanged FINAL)
    Q_PROPERTY(orvane::notifications::NotificationDetail sheet READ sheet NOTIFY sheetChanged FINAL)
    Q_PROPERTY(orvane::notifications::NotificationPages *pages READ pages WRITE setPages NOTIFY pagesChanged FINAL)
    Q_PROPERTY(orvane::ActionState *reminderAction READ reminderAction CONSTANT FINAL)
    Q_PROPERTY(orvane::ActionState *openingLink READ openingLink CONSTANT FINAL)

public:
    enum class Kind { None, Notification, Chat, Reminder };
    Q_ENUM(Kind)

    static constexpr qint64 notificationMs = 3000;
    static constexpr qint64 chatMs = 3500;
    static constexpr qint64 reminderMs = 8000;
    static constexpr qint64 navigatorWaitMs = 250;
    static constexpr qint64 retryMs = 300;
    static constexpr int maxRetries = 10;
    static constexpr double flingVelocity = -120;

    BannerHostController();
    ~BannerHostController() override;

    BannerHostStarted build(Ref &ref) override;

    // The four feeds (public for a scripted feed).
    void handleNotification(const RealtimeNotificationEvent &event);
    void handleNotificationsChanged(const RealtimeNotificationsChanged &event);
    void handleChat(const orvane::chat::ChatFeedMessage &event);
    void handleReminder(const RealtimeReminderEvent &event);
    void handleUser(const std::optional<QString> &userId);

    // QML's reports.
    Q_INVOKABLE void dismiss();
    // The end of a vertical drag on the banner.
    Q_INVOKABLE void dragEnded(double velocity);
    Q_INVOKABLE void tapBanner();
    Q_INVOKABLE void viewReminder() { tapBanner(); }
    Q_INVOKABLE bool completeReminder();
    Q_INVOKABLE bool snoozeReminder();
    // The announcement sheet was closed (any button, or the close control).
    Q_INVOKABLE void sheetClosed();
    // The sheet's action with an address.
    Q_INVOKABLE bool openLink(const QString &url);

    Kind kind() const { return m_kind; }
    BannerView banner() const { return m_view; }
    bool sheetOpen() const { return m_presenting.has_value(); }
    NotificationDetail sheet() const { return m_sheet; }
    NotificationPages *pages() const { return m_pages; }
    void setPages(NotificationPages *pages);
    ActionState *reminderAction() { return &m_reminderAction; }
    ActionState *openingLink() { return &m_openingLink; }

    // For tests: where the announcement state stands.
    QList<AppNotification> queue() const { return m_queue; }
    int retries() const { return m_retries; }
    bool draining() const { return m_draining; }
    std::optional<QString> announcementUser() const { return m_announcementUser; }

signals:
    void bannerChanged();
    void sheetChanged();
    void pagesChanged();
    // The host closes every sheet it opened (a change of user).
    void closeSheets();
    void haptic(const QString &kind);
    // Pushes the frame carries out on the root navigator.
    void openTask(const QString &taskId);
    void openChat(const QString &conversationId, const QString &messageId, const QString &routeName);
    void openRemindersHub(const QString &routeName);

private:
    bool hostMounted() const;
    bool navigatorReady() const;
    void show(Kind kind, qint64 durationMs);
    void clearBanners();
    void resetAnnouncements();
    void enqueue(const AppNotification &n);
    void drain();
    void drainStep();
    void scheduleRetry();
    void present(AppNotification n);
    void routeTapped(const RealtimeNotificationEvent &e);
    QCoro::Task<> playIncomingTicket(RealtimeNotificationEvent e);
    QCoro::Task<> checkPending(QString userId);
    QCoro::Task<> markPresentedRead(QString notificationId, QString userId);
    QCoro::Task<> completeBody(QString reminderId);
    QCoro::Task<> snoozeBody(QString reminderId);
    static void refreshReminders(const std::shared_ptr<reminders::ReminderSyncController> &sync);
    QCoro::Task<> openLinkBody(QString url);
    void resubscribe(const std::shared_ptr<orvane::RealtimeService> &service);
    void followFeed(const std::shared_ptr<orvane::chat::ChatFeed> &feed);

    Kind m_kind = Kind::None;
    BannerView m_view;
    std::optional<RealtimeNotificationEvent> m_notification;
    std::optional<chat::ChatMessage> m_chat;
    bool m_hall = false;
    std::optional<reminders::ReminderItem> m_reminder;
    std::unique_ptr<ClockTimer> m_dismissTimer;

    std::optional<QString> m_userId;
    std::optional<QString> m_announcementUser;
    QSet<QString> m_seen;
    QList<AppNotification> m_queue;
    bool m_draining = false;
    std::unique_ptr<ClockTimer> m_waitTimer;
    std::unique_ptr<ClockTimer> m_retryTimer;
    int m_retries = 0;
    // The announcement whose sheet is open, and the user it was shown to.
    std::optional<AppNotification> m_presenting;
    std::optional<QString> m_presentedTo;
    NotificationDetail m_sheet;

    QPointer<NotificationPages> m_pages;
    ActionState m_reminderAction{ActionState::Mode::Counted};
    ActionState m_openingLink;
    std::vector<EventSubscription> m_subscriptions;
    EventSubscription m_feedSubscription;
};

// Who sent an incoming ticket: the notification's actor, else the task's creator.
std::optional<QString> incomingTicketPeer(const boost::json::object &payload, const TaskSnapshot &task);

inline const NotifierProvider<BannerHostController> bannerHostProvider{QStringLiteral("notificationBannerHost")};
ORVANE_PROVIDER_HANDLE(BannerHostHandle, orvane::notifications::BannerHostController, bannerHostProvider)

} // namespace orvane::notifications
