#pragma once

#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "core/realtime/event_stream.h"
#include "core/realtime/realtime_events.h"
#include "features/orvanes/data/orvane_repository.h"
#include "features/schedules/data/schedule_repository.h"
#include "shared/widgets/states/state_rules.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <exception>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {

struct ScheduleCardRow {
    QString id;
    QVariantMap card;
};

// What one schedule card shows: name, rule text, the chips (what it
// publishes, urgency, assignees), the status line and its tone (success,
// muted or warning, the card outlined in warning), and whether the switch is
// offered, in flight, and the card can be opened.
QVariantMap scheduleCardData(const TaskSchedule &schedule, bool mayToggle, bool busy, bool tappable);

// The schedules of one space (周期任务): cache first, then the service;
// owners and admins switch them on and off and open them. Every load takes a
// number and only the newest load's answer is applied, and a schedule the
// page already holds at a newer version (a switch that answered meanwhile)
// is kept over an older copy.
class ScheduleListController : public ORVANE_NOTIFIER(quint64, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through ScheduleListHandle")
    Q_PROPERTY(QString orvaneId READ orvaneId NOTIFY changed FINAL)
    Q_PROPERTY(QString orvaneName READ orvaneName NOTIFY changed FINAL)
    Q_PROPERTY(bool canManage READ canManage NOTIFY changed FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY changed FINAL)
    // error, skeleton, empty or list
    Q_PROPERTY(QString mode READ mode NOTIFY changed FINAL)
    Q_PROPERTY(orvane::ErrorInfo errorInfo READ errorInfo NOTIFY changed FINAL)
    Q_PROPERTY(orvane::ListModelBase *rows READ rows CONSTANT FINAL)

public:
    ScheduleListController();
    quint64 build(Ref &ref, QString orvaneId) override;

    QString orvaneId() const { return m_orvaneId; }
    QString orvaneName() const { return m_orvaneName; }
    bool canManage() const { return m_canManage; }
    bool loading() const { return m_loadsRunning > 0; }
    QString mode() const;
    ErrorInfo errorInfo() const;
    ListModelBase *rows() { return &m_rows; }
    const std::optional<QList<TaskSchedule>> &schedules() const { return m_schedules; }
    const QSet<QString> &busy() const { return m_busy; }

    Q_INVOKABLE void refresh();
    // The switch of one card: ignored while that schedule's change is on its
    // way; the card moves only when the service answers.
    Q_INVOKABLE void toggle(const QString &scheduleId, bool enabled);
    // The blueprint id of a schedule (empty for a template), for the editor.
    Q_INVOKABLE QString blueprintIdOf(const QString &scheduleId) const;

    QCoro::Task<> load();
    QCoro::Task<> toggleTask(QString scheduleId, bool enabled);

private:
    void publish();
    void onChange(const RealtimeOrvaneChange &change);
    const TaskSchedule *find(const QString &id) const;

    QString m_orvaneId;
    QString m_orvaneName;
    std::shared_ptr<ScheduleRepository> m_schedulesRepo;
    std::shared_ptr<OrvaneRepository> m_orvanes;
    EventSubscription m_changes;
    std::optional<QList<TaskSchedule>> m_schedules;
    std::exception_ptr m_error;
    bool m_canManage = false;
    QSet<QString> m_busy;
    quint64 m_loadSequence = 0;
    int m_loadsRunning = 0;
    quint64 m_revision = 0;
    KeyedListModel<ScheduleCardRow> m_rows;
};

inline const NotifierFamily<ScheduleListController, QString> scheduleListProvider{QStringLiteral("scheduleList"),
                                                                                  AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(ScheduleListHandle, orvane::ScheduleListController, scheduleListProvider)

} // namespace orvane
