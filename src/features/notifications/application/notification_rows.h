#pragma once

// The center's rows: the notifications in day groups as a keyed list, kept
// in step with the list by patches (a further page joins the ends of its
// groups, a marked row is worded anew) and rebuilt only when the list is
// replaced. A row's texts are worded when a delegate reads it.

#include "core/providers/list_model.h"
#include "features/notifications/application/notification_detail.h"
#include "features/notifications/application/notification_items.h"
#include "features/notifications/domain/app_notification.h"
#include "features/notifications/domain/notification_rules.h"

#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>
#include <vector>

namespace orvane::notifications {

// A row of the center's model: the notification, its day group and whether
// it opens its group. Its texts are worded when a delegate reads the row.
struct NotificationEntry {
    AppNotification notification;
    QString dayGroup;
    bool groupStart = false;
    bool operator==(const NotificationEntry &) const = default;
};

// One row of the center as its delegate reads it.
class NotificationRow {
    Q_GADGET
    QML_VALUE_TYPE(notificationRow)
    Q_PROPERTY(QString notificationId MEMBER notificationId FINAL)
    Q_PROPERTY(QString type MEMBER type FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString body MEMBER body FINAL)
    Q_PROPERTY(QString iconLabel MEMBER iconLabel FINAL)
    Q_PROPERTY(QString timeText MEMBER timeText FINAL)
    Q_PROPERTY(QString dayGroup MEMBER dayGroup FINAL)
    // An int for QML: a value type's enum does not convert to a QML int property in 6.4.
    Q_PROPERTY(int tone READ toneValue FINAL)
    Q_PROPERTY(QString icon MEMBER icon FINAL)
    Q_PROPERTY(bool unread MEMBER unread FINAL)
    Q_PROPERTY(bool hasActor MEMBER hasActor FINAL)
    // The first row of its day group (it carries the group's heading).
    Q_PROPERTY(bool groupStart MEMBER groupStart FINAL)
    Q_PROPERTY(QString actorName MEMBER actorName FINAL)
    Q_PROPERTY(QString avatarPreset MEMBER avatarPreset FINAL)
public:
    int toneValue() const { return int(tone); }
    QString notificationId, type, title, body, iconLabel, timeText, dayGroup, icon, actorName, avatarPreset;
    NotificationDetail::Tone tone = NotificationDetail::Tone::accentSoft;
    bool unread = false;
    bool hasActor = false;
    bool groupStart = false;
    bool operator==(const NotificationRow &) const = default;

    static NotificationRow from(const NotificationEntry &entry, const std::optional<QString> &viewer);
};

// The rows in day groups: groups in the order of their first item, items in
// list order within a group, one row per id (its first item). Only the
// group keys are worked out here, not the rows' texts.
std::vector<NotificationEntry> groupedEntries(const NotificationItems &items, const DayGroupBounds &bounds);

class NotificationRows {
public:
    using Viewer = std::function<std::optional<QString>()>;
    NotificationRows(Viewer viewer, QObject *parent);

    ListModelBase *model() { return &m_model; }
    const std::vector<NotificationEntry> &entries() const { return m_model.rows(); }

    // The rows of a list that replaces the one shown, sorted into the day
    // groups of `now`.
    void rebuild(const NotificationItems &items, Instant now);
    void clear();
    // Items new to the list (and to the rows), added at its end: each joins
    // the end of its group, or opens a new group after the others.
    void append(const QList<AppNotification> &fresh);
    // The rows of these ids take their items' new values.
    void reword(const NotificationItems &items, const QSet<QString> &ids);
    bool built() const { return m_bounds.has_value(); }
    // Whether `now` lies on another day than the one the rows were sorted on
    // (after midnight, or a clock set back).
    bool dayChanged(Instant now) const { return m_bounds && (now >= m_bounds->tomorrow() || now < m_bounds->today()); }
    // When the day the rows were sorted on ends (local midnight).
    std::optional<Instant> dayEnds() const { return m_bounds ? std::optional(m_bounds->tomorrow()) : std::nullopt; }

private:
    struct GroupRange {
        QString label;
        int end = 0; // one past its last row
    };
    KeyedListModel<NotificationEntry> m_model;
    // The day groups the rows were sorted with, and their ranges in order.
    std::optional<DayGroupBounds> m_bounds;
    std::vector<GroupRange> m_groups;
};

} // namespace orvane::notifications
