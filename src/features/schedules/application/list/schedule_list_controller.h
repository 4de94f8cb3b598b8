#pragma once

#include "core/actions/action_state.h"
#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "core/realtime/event_stream.h"
#include "core/realtime/realtime_events.h"
#include "features/orvanes/api/orvane_repository.h"
#include "features/tasks/api/schedule_repository.h"
#include "shared/widgets/states/state_rules.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <exception>
#include <map>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::schedules {

// What one schedule card shows: name, rule text, the chips (what it
// publishes, urgency, assignees), the status line and its tone (success,
// muted or warning, the card outlined in warning), and whether the switch is
// offered, in flight, and the card can be opened.
class ScheduleCard {
    Q_GADGET
    QML_VALUE_TYPE(scheduleCard)
    Q_PROPERTY(QString id MEMBER id FINAL)
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(QString ruleText MEMBER ruleText FINAL)
    Q_PROPERTY(bool enabled MEMBER enabled FINAL)
    Q_PROPERTY(QString sourceIcon MEMBER sourceIcon FINAL)
    Q_PROPERTY(QString sourceText MEMBER sourceText FINAL)
    Q_PROPERTY(bool urgent MEMBER urgent FINAL)
    Q_PROPERTY(QString assigneesText MEMBER assigneesText FINAL)
    Q_PROPERTY(QString statusText MEMBER statusText FINAL)
    // An int for QML: a value type's enum does not convert in 6.4's compiled bindings.
    Q_PROPERTY(int statusTone READ statusToneValue FINAL)
    Q_PROPERTY(bool warningBorder MEMBER warningBorder FINAL)
    Q_PROPERTY(bool mayToggle MEMBER mayToggle FINAL)
    Q_PROPERTY(bool busy MEMBER busy FINAL)
    Q_PROPERTY(bool tappable MEMBER tappable FINAL)
    Q_PROPERTY(QString blueprintId MEMBER blueprintId FINAL)

public:
    int statusToneValue() const { return int(statusTone); }
    // The status line's colour: the next run (success), paused by the service
    // (warning, with the card's border) or by hand (muted).
    enum class Tone { success, warning, muted };
    Q_ENUM(Tone)

    QString id;
    QString name;
    QString ruleText;
    bool enabled = false;
    QString sourceIcon;
    QString sourceText;
    bool urgent = false;
    QString assigneesText;
    QString statusText;
    Tone statusTone = Tone::muted;
    bool warningBorder = false;
    bool mayToggle = false;
    bool busy = false;
    bool tappable = false;
    QString blueprintId;

    friend bool operator==(const ScheduleCard &, const ScheduleCard &) = default;
};

struct ScheduleCardRow {
    QString id;
    ScheduleCard card;
};

ScheduleCard scheduleCardData(const TaskSchedule &schedule, bool mayToggle, bool busy, bool tappable);

// The schedules of one space (周期任务): cache first, then the service;
// owners and admins switch them on and off and open them. Every load takes a
// number and only the newest load's answer is applied, and a schedule the
// page already holds at a newer version (a switch that answered meanwhile)
// is kept over an older copy.
class ScheduleListController : public ORVANE_NOTIFIER(quint64, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through ScheduleListHandle")
    Q_PROPERTY(QString orvaneId READ orvaneId CONSTANT FINAL)
    Q_PROPERTY(QString orvaneName READ orvaneName NOTIFY spaceChanged FINAL)
    Q_PROPERTY(bool canManage READ canManage NOTIFY spaceChanged FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged FINAL)
    Q_PROPERTY(orvane::schedules::ScheduleListController::Mode mode READ mode NOTIFY contentChanged FINAL)
    Q_PROPERTY(orvane::ErrorInfo errorInfo READ errorInfo NOTIFY contentChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *rows READ rows CONSTANT FINAL)

public:
    enum class Mode { skeleton, error, empty, list };
    Q_ENUM(Mode)
    // A card's status tone, for QML.
    enum class CardTone {
        success = int(ScheduleCard::Tone::success),
        warning = int(ScheduleCard::Tone::warning),
        muted = int(ScheduleCard::Tone::muted)
    };
    Q_ENUM(CardTone)

    ScheduleListController();
    quint64 build(Ref &ref, QString orvaneId) override;

    QString orvaneId() const { return m_orvaneId; }
    QString orvaneName() const { return m_orvaneName; }
    bool canManage() const { return m_canManage; }
    bool loading() const { return m_loadsRunning > 0; }
    Mode mode() const;
    ErrorInfo errorInfo() const;
    ListModelBase *rows() { return &m_rows; }
    const std::optional<QList<TaskSchedule>> &schedules() const { return m_schedules; }
    bool busy(const QString &scheduleId) const;

    Q_INVOKABLE void refresh();
    // The switch of one card: ignored while that schedule's change is on its
    // way; the card moves only when the service answers.
    Q_INVOKABLE void toggle(const QString &scheduleId, bool enabled);
    // The blueprint id of a schedule (empty for a template), for the editor.
    Q_INVOKABLE QString blueprintIdOf(const QString &scheduleId) const;

    QCoro::Task<> load();

signals:
    void spaceChanged();
    void loadingChanged();
    void contentChanged();

private:
    QCoro::Task<> toggleTask(QString scheduleId, bool enabled);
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
    // One switch action per schedule: several may be on their way at once.
    std::map<QString, std::unique_ptr<ActionState>> m_toggles;
    quint64 m_loadSequence = 0;
    int m_loadsRunning = 0;
    quint64 m_revision = 0;
    struct Shown {
        QString orvaneName;
        bool canManage = false;
        bool loading = false;
        Mode mode = Mode::skeleton;
        std::exception_ptr error;
    };
    Shown m_shown;
    KeyedListModel<ScheduleCardRow> m_rows;
};

inline const NotifierFamily<ScheduleListController, QString> scheduleListProvider{QStringLiteral("scheduleList"),
                                                                                  AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(ScheduleListHandle, orvane::schedules::ScheduleListController, scheduleListProvider)

} // namespace orvane::schedules
