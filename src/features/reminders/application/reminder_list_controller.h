#pragma once

// One reminder list page: the reminders of a smart view, a list or a search
// as the reminder state holds them, shown as cards keyed by reminder id, and
// what the page does with them: complete and reopen, flag, snooze, edit,
// delete, create, refresh, and open the chat message a reminder came from.
// Every change goes through the repository and is followed by a reload of
// the reminder state; the page keeps no copy of its own.

#include "core/actions/action_state.h"
#include "core/providers/async_value.h"
#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "core/time/iso8601.h"
#include "features/reminders/application/reminder_editor_controller.h"
#include "features/reminders/application/reminder_list_route.h"
#include "features/reminders/domain/reminder_models.h"
#include "shared/widgets/states/state_rules.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::reminders {

size_t qHash(const ReminderListRoute &route, size_t seed = 0);

// A card's entrance: 220 ms and 24 ms more per position, the addition capped at 140 ms.
int reminderCardEntranceMs(int position);
// The source chip's line: "sender · conversation：preview".
QString reminderSourceLine(const ReminderSourceSnapshot &snapshot);
// "已延后 15 分钟" below an hour, else "已延后 1 小时".
QString reminderSnoozeNote(int minutes);
// "已完成本次 · 下次 <time>" when the reminder as shown repeats and the one
// the service returned has a remind time; nothing otherwise.
std::optional<QString> reminderCompletionNote(const ReminderItem &shown, const ReminderItem &returned, Instant now);
// What the editor starts with: the reminder (none to create), the page's
// list, the flag in the flagged view, and a remind time an hour from now
// when creating in the today view.
ReminderEditorOptions reminderEditorOptions(const ReminderListRoute &route, std::optional<ReminderItem> reminder,
                                            Instant now);

// One entry of a reminder's actions sheet.
struct ReminderItemAction {
    QString value; // "snooze:15", "snooze:60", "flag", "edit", "delete"
    QString label;
    bool destructive = false;
    bool operator==(const ReminderItemAction &) const = default;
};
// The sheet's entries: the snoozes only for a pending reminder.
QList<ReminderItemAction> reminderItemActions(const ReminderItem &reminder);

// A reminder card as its delegate reads it.
class ReminderCardRow {
    Q_GADGET
    QML_VALUE_TYPE(reminderCardRow)
    Q_PROPERTY(QString reminderId MEMBER reminderId FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)
    // Empty: no notes line.
    Q_PROPERTY(QString notes MEMBER notes FINAL)
    // The priority's mark ("", "!", "!!", "!!!"), coral for high, else the accent.
    Q_PROPERTY(QString mark MEMBER mark FINAL)
    Q_PROPERTY(bool markCoral MEMBER markCoral FINAL)
    Q_PROPERTY(bool completed MEMBER completed FINAL)
    Q_PROPERTY(bool flagged MEMBER flagged FINAL)
    Q_PROPERTY(bool overdue MEMBER overdue FINAL)
    // Its completion change is in flight: the circle does not react.
    Q_PROPERTY(bool busy MEMBER busy FINAL)
    // The meta line: the time chip (the snooze time while snoozed) and the repeat chip.
    Q_PROPERTY(bool hasMeta MEMBER hasMeta FINAL)
    Q_PROPERTY(QString timeText MEMBER timeText FINAL)
    Q_PROPERTY(bool snoozed MEMBER snoozed FINAL)
    Q_PROPERTY(QString repeatText MEMBER repeatText FINAL)
    // The source chip, when the reminder carries a snapshot; it reacts only
    // for a chat message with both ids known.
    Q_PROPERTY(bool hasSource MEMBER hasSource FINAL)
    Q_PROPERTY(QString sourceText MEMBER sourceText FINAL)
    Q_PROPERTY(bool sourceOpens MEMBER sourceOpens FINAL)
    Q_PROPERTY(int entranceMs MEMBER entranceMs FINAL)

public:
    QString reminderId, title, notes, mark, timeText, repeatText, sourceText;
    bool markCoral = false;
    bool completed = false;
    bool flagged = false;
    bool overdue = false;
    bool busy = false;
    bool hasMeta = false;
    bool snoozed = false;
    bool hasSource = false;
    bool sourceOpens = false;
    int entranceMs = 220;
    // What the row was made of: the reminder and the local day (its time
    // chip names days relative to it).
    ReminderItem source;
    qint64 day = 0;

    static ReminderCardRow of(const ReminderItem &reminder, Instant now, int position, bool busy);
    bool operator==(const ReminderCardRow &) const = default;
};

// The card rows of a listing at `now`. A reminder's row is taken again from
// `shown` (when given) while the reminder, the local day and its overdue
// state are what the row was made of; only its place and busy state change.
std::vector<ReminderCardRow> reminderCardRows(const QList<ReminderItem> &items, Instant now, const QSet<QString> &busy,
                                              const KeyedListModel<ReminderCardRow> *shown = nullptr);

class ReminderListController : public ORVANE_NOTIFIER(quint64, ReminderListRoute) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through ReminderListHandle")
    Q_PROPERTY(orvane::reminders::ReminderListRoute route READ route CONSTANT FINAL)
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(QColor accent READ accent CONSTANT FINAL)
    Q_PROPERTY(bool completedView READ completedView CONSTANT FINAL)
    // "暂无提醒", or "暂无已完成提醒" in the completed view, with its icon.
    Q_PROPERTY(QString emptyTitle READ emptyTitle CONSTANT FINAL)
    Q_PROPERTY(QString emptyIcon READ emptyIcon CONSTANT FINAL)
    Q_PROPERTY(Phase phase READ phase NOTIFY listingChanged FINAL)
    Q_PROPERTY(orvane::ErrorInfo errorInfo READ errorInfo NOTIFY listingChanged FINAL)
    // The reminders loaded (0 while nothing is).
    Q_PROPERTY(int count READ count NOTIFY listingChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *cards READ cards CONSTANT FINAL)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged FINAL)
    // Each action's last note (invisible) and failure.
    Q_PROPERTY(orvane::ActionState *completing READ completing CONSTANT FINAL)
    Q_PROPERTY(orvane::ActionState *flagging READ flagging CONSTANT FINAL)
    Q_PROPERTY(orvane::ActionState *snoozing READ snoozing CONSTANT FINAL)
    Q_PROPERTY(orvane::ActionState *deleting READ deleting CONSTANT FINAL)

public:
    // Loading and Failed only while nothing was loaded: a reload after a
    // success keeps the reminders on screen.
    enum class Phase { Loading, Failed, Empty, Listed };
    Q_ENUM(Phase)

    ReminderListController();
    ~ReminderListController() override;
    quint64 build(Ref &ref, ReminderListRoute route) override;

    ReminderListRoute route() const { return m_route; }
    QString title() const { return m_route.title; }
    QColor accent() const { return m_route.accent; }
    bool completedView() const { return m_route.completedView(); }
    QString emptyTitle() const;
    QString emptyIcon() const;
    Phase phase() const { return m_phase; }
    ErrorInfo errorInfo() const { return m_errorInfo; }
    int count() const { return m_hasItems ? int(m_items.size()) : 0; }
    ListModelBase *cards() { return &m_cards; }
    bool refreshing() const { return m_refreshing; }
    ActionState *completing() { return &m_completing; }
    ActionState *flagging() { return &m_flagging; }
    ActionState *snoozing() { return &m_snoozing; }
    ActionState *deleting() { return &m_deleting; }
    bool isBusy(const QString &reminderId) const { return m_busy.contains(reminderId); }
    const QList<ReminderItem> &items() const { return m_items; }

    // The completion circle: reopens a completed reminder, completes a
    // pending one. False while that reminder's change is in flight.
    Q_INVOKABLE bool toggleCompletion(const QString &reminderId);
    Q_INVOKABLE bool toggleFlag(const QString &reminderId);
    Q_INVOKABLE bool snooze(const QString &reminderId, int minutes);
    Q_INVOKABLE bool remove(const QString &reminderId);
    // The actions sheet's entries for a reminder (value, label, destructive).
    Q_INVOKABLE QVariantList actionItems(const QString &reminderId) const;
    // The sheet's answer: "edit" asks for the editor (editRequested), the
    // others run their action. An unknown value or reminder does nothing.
    Q_INVOKABLE void runItemAction(const QString &reminderId, const QString &value);
    // The editor for a reminder, or for a new one (empty id); the opener
    // that receives it owns it from then on.
    Q_INVOKABLE orvane::reminders::ReminderEditorController *newEditor(const QString &reminderId);
    // The source chip: the room at the message, when the chip opens.
    Q_INVOKABLE void openSource(const QString &reminderId);
    // The refresh button, pull-to-refresh and the error state's reload;
    // ignored while one runs.
    Q_INVOKABLE void refresh();

signals:
    void listingChanged();
    void refreshingChanged();
    // The actions sheet chose "编辑详情".
    void editRequested(const QString &reminderId);

private:
    void follow(const AsyncValue<QList<ReminderItem>> &value);
    void rebuildRows();
    void setBusy(const QString &reminderId, bool busy);
    const ReminderItem *find(const QString &reminderId) const;
    QCoro::Task<> runToggleCompletion(ReminderItem shown);
    QCoro::Task<> runToggleFlag(ReminderItem shown);
    QCoro::Task<> runSnooze(QString reminderId, int minutes);
    QCoro::Task<> runRemove(QString reminderId);
    QCoro::Task<> runRefresh();

    ReminderListRoute m_route;
    ReminderListQuery m_query;
    Phase m_phase = Phase::Loading;
    ErrorInfo m_errorInfo;
    QList<ReminderItem> m_items;
    bool m_hasItems = false;
    bool m_listingLoading = true;
    QSet<QString> m_busy;
    KeyedListModel<ReminderCardRow> m_cards;
    bool m_refreshing = false;
    ActionState m_completing{ActionState::Mode::Counted};
    ActionState m_flagging{ActionState::Mode::Counted};
    ActionState m_snoozing{ActionState::Mode::Counted};
    ActionState m_deleting{ActionState::Mode::Counted};
    quint64 m_revision = 0;
};

inline const NotifierFamily<ReminderListController, ReminderListRoute> reminderListPageProvider{"reminderListPage",
                                                                                                AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(ReminderListHandle, orvane::reminders::ReminderListController, reminderListPageProvider)

} // namespace orvane::reminders
