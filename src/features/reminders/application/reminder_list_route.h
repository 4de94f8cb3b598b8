#pragma once

// What opens a reminder list page: its title and accent, and the listing it
// shows (a smart view, one list, or a search over all pending reminders),
// with the route name it is pushed under. The hub makes these; the list page
// reads them.

#include "features/reminders/application/reminder_state.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane::reminders {

class ReminderListRoute {
    Q_GADGET
    QML_VALUE_TYPE(reminderListRoute)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QColor accent MEMBER accent FINAL)
    // The view's wire value ("today", …, "completed"); empty for none.
    Q_PROPERTY(QString view MEMBER view FINAL)
    Q_PROPERTY(QString listId MEMBER listId FINAL)
    Q_PROPERTY(QString search MEMBER search FINAL)
    Q_PROPERTY(QString routeName MEMBER routeName FINAL)
public:
    QString title;
    QColor accent;
    QString view;
    QString listId;
    QString search;
    QString routeName;

    // The listing's key: empty members are none.
    ReminderListQuery query() const;
    bool completedView() const { return view == QLatin1String("completed"); }

    bool operator==(const ReminderListRoute &) const = default;
};

} // namespace orvane::reminders
