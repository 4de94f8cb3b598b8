#pragma once

// The notification center's list: the first page, further pages on request,
// a silent refresh 220 ms after the last of a burst of realtime notification
// events, and marking read with an optimistic update. Every answer patches
// the list as it stands when the answer arrives: a refresh in between is
// never overwritten by rows held from before it.

#include "core/actions/action_state.h"
#include "core/errors/api_exception.h"
#include "core/providers/list_model.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "core/realtime/event_stream.h"
#include "core/realtime/realtime_events.h"
#include "core/time/clock.h"
#include "features/notifications/application/notification_detail.h"
#include "features/notifications/application/notification_items.h"
#include "features/notifications/application/notification_pages.h"
#include "features/notifications/application/notification_rows.h"
#include "features/notifications/application/refresh_debounce.h"
#include "features/notifications/domain/app_notification.h"
#include "features/notifications/domain/notification_rules.h"
#include "shared/widgets/states/state_rules.h"

#include <QObject>
#include <QSet>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <vector>

namespace orvane::notifications {

struct NotificationListState {
    NotificationItems items;
    std::optional<QString> nextCursor;
    bool loadingMore = false;
    bool marking = false;
    std::optional<QString> softError; // the user message of the last failure

    bool hasMore() const { return nextCursor.has_value(); }
    int unreadCount() const;

    static NotificationListState fromPage(NotificationListPage page);
};

class NotificationsController : public ORVANE_ASYNC_NOTIFIER(orvane::notifications::NotificationListState) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through NotificationsHandle")
    Q_PROPERTY(orvane::ListModelBase *rows READ rows CONSTANT FINAL)
    Q_PROPERTY(int unreadCount READ unreadCount NOTIFY listChanged FINAL)
    Q_PROPERTY(bool empty READ empty NOTIFY listChanged FINAL)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY listChanged FINAL)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY listChanged FINAL)
    Q_PROPERTY(bool marking READ marking NOTIFY listChanged FINAL)
    Q_PROPERTY(QString softError READ softError NOTIFY listChanged FINAL)
    // The first load's failure, while there is no list.
    Q_PROPERTY(orvane::ErrorInfo loadError READ loadError NOTIFY listChanged FINAL)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY listChanged FINAL)
    Q_PROPERTY(orvane::ActionState *refreshing READ refreshing CONSTANT FINAL)
    Q_PROPERTY(orvane::ActionState *markingRead READ markingRead CONSTANT FINAL)
    Q_PROPERTY(orvane::ActionState *markingAll READ markingAll CONSTANT FINAL)
    Q_PROPERTY(orvane::ActionState *openingLink READ openingLink CONSTANT FINAL)

public:
    static constexpr qint64 refreshDelayMs = 220;
    // How long the day groups go at most without a look at the clock.
    static constexpr qint64 dayCheckMs = 10 * 60 * 1000;

    // The colour of a notification's type (a row's, a detail's or a banner's `tone`).
    enum class Tone {
        AccentTone = int(NotificationDetail::Tone::accent),
        AccentSoftTone = int(NotificationDetail::Tone::accentSoft),
        SuccessTone = int(NotificationDetail::Tone::success),
        DangerTone = int(NotificationDetail::Tone::danger),
        WarningTone = int(NotificationDetail::Tone::warning)
    };
    Q_ENUM(Tone)

    NotificationsController();
    ~NotificationsController() override;

    QCoro::Task<NotificationListState> build(Ref ref) override;

    // Raise the ApiException after updating the state.
    QCoro::Task<> refresh();
    QCoro::Task<> markRead(QString id);
    QCoro::Task<> markAllRead();
    // Raises nothing.
    QCoro::Task<> loadMore();
    QCoro::Task<> silentRefresh();

    // For the page: the pull and the error state's reload (error toast), the
    // soft-error card's retry (quiet), the paging control, a row's mark-read
    // (only while online and unread) and the header's mark-all.
    Q_INVOKABLE bool pullToRefresh() { return runAction(m_refreshing, this, &NotificationsController::refresh); }
    Q_INVOKABLE bool retry() { return runQuietAction(m_refreshing, this, &NotificationsController::refresh); }
    Q_INVOKABLE void requestLoadMore();
    Q_INVOKABLE bool markOneRead(const QString &id);
    Q_INVOKABLE bool markEveryRead();

    // A row tap: marks it read (online, unread) and routes it on the pages'
    // navigator; false when the caller shows the detail sheet instead.
    Q_INVOKABLE bool open(const QString &id, orvane::notifications::NotificationPages *pages);
    // The detail sheet of a row; navigation only when allowed and the
    // notification leads somewhere. Showing it marks the row read.
    Q_INVOKABLE orvane::notifications::NotificationDetail detail(const QString &id, bool allowNavigate);
    // The sheet's "前往查看".
    Q_INVOKABLE void navigate(const QString &id, orvane::notifications::NotificationPages *pages);
    // The detail sheet's action button: the announcement's address when it
    // has one, else "前往查看" when the sheet was shown allowing it.
    Q_INVOKABLE void runDetailAction(const orvane::notifications::NotificationDetail &detail,
                                     orvane::notifications::NotificationPages *pages);
    Q_INVOKABLE bool openLink(const QString &url)
    {
        return runAction(m_openingLink, this, &NotificationsController::openLinkBody, url);
    }

    // The notification of a row, for routing and the detail sheet.
    std::optional<AppNotification> find(const QString &id) const;
    std::optional<QString> viewerId() const { return m_viewer; }

    ListModelBase *rows() { return m_rows.model(); }
    int unreadCount() const;
    bool empty() const;
    bool hasMore() const;
    bool loadingMore() const;
    bool marking() const;
    QString softError() const;
    ErrorInfo loadError() const;
    bool loadFailed() const { return !state().hasValue() && state().hasError(); }
    ActionState *refreshing() { return &m_refreshing; }
    ActionState *markingRead() { return &m_markingRead; }
    ActionState *markingAll() { return &m_markingAll; }
    ActionState *openingLink() { return &m_openingLink; }

signals:
    void listChanged();
    // The task a notification points at is to be opened (the page's onOpenTask).
    void taskOpened(const QString &taskId);

private:
    // How the rows follow a new state: rebuilt, left as they are (only the
    // flags changed), a further page's rows added, or some rows worded anew.
    struct RowPatch {
        enum Kind { Rebuild, Keep, Append, Reword } kind = Rebuild;
        qsizetype appended = 0; // Append: the last this many items are new
        QSet<QString> ids;      // Reword: the rows of these ids
    };

    QCoro::Task<> openLinkBody(QString url);
    bool route(const AppNotification &n, NotificationPages *pages);
    void scheduleRefresh();
    void publishRows();
    // The day groups follow the calendar: at local midnight the rows are
    // sorted again (今天 becomes 昨天), the list itself unchanged.
    void followDay();
    void regroupIfTheDayChanged();
    const NotificationListState *current() const;
    void update(NotificationListState next);
    void update(NotificationListState next, RowPatch patch);
    // Fetches the first page and makes it the list; a failure keeps the list
    // beside the error, and is raised to the caller when `raise` is set.
    QCoro::Task<> reloadFirstPage(QString failureLine, bool raise);
    // Makes a fetched first page the list (a refresh of either kind).
    void replaceFirstPage(NotificationListPage page);
    // Keeps the list and shows the failure beside it.
    void keepWithError(const ApiException &e, const QString &logLine, const QString &detail, bool endsLoadMore = false);

    NotificationRows m_rows;
    std::optional<RowPatch> m_patch;
    ActionState m_refreshing;
    ActionState m_markingRead{ActionState::Mode::Counted};
    ActionState m_markingAll;
    ActionState m_openingLink;
    std::vector<EventSubscription> m_subscriptions;
    std::unique_ptr<RefreshDebounce> m_refresh;
    std::unique_ptr<ClockTimer> m_dayTimer;
    std::optional<QString> m_viewer;
    bool m_disposed = false;
    // Raised by every replacement of the first page: a page fetched by
    // loadMore before it no longer belongs to the list.
    quint64 m_generation = 0;
    // How many mark-read and mark-all calls are in flight.
    int m_markCalls = 0;
};

inline const AsyncNotifierProvider<NotificationsController> notificationsProvider{"notifications", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(NotificationsHandle, orvane::notifications::NotificationsController, notificationsProvider)

} // namespace orvane::notifications
