#pragma once

#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/tasks/application/timeline/timeline_rules.h"
#include "shared/widgets/states/state_rules.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <exception>

namespace orvane::tasks {

struct TimelineEntry {
    QString key;
    bool header = false;
    bool firstHeader = false;
    QString label;  // the day, or the event's sentence
    QString time;   // hours and minutes
    QString actor;  // display name, empty without one
    QString avatar; // the actor's avatar preset
    QString icon;
    TimelineTone tone = TimelineTone::tertiary;
    bool lastOfDay = false;
};

// One task's activity as the page draws it: day headers and event rows from
// the task's timeline, names of assignees from the task when it is loaded.
class TaskTimelinePageController : public ORVANE_NOTIFIER(quint64, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through TaskTimelinePageHandle")
    Q_PROPERTY(Mode mode READ mode NOTIFY contentChanged FINAL)
    Q_PROPERTY(orvane::ErrorInfo errorInfo READ errorInfo NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY pagingChanged FINAL)
    Q_PROPERTY(bool hasOlder READ hasOlder NOTIFY pagingChanged FINAL)
    Q_PROPERTY(QString softError READ softError NOTIFY softErrorChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *rows READ rows CONSTANT FINAL)

public:
    enum class Mode { Skeleton, Error, Empty, List };
    Q_ENUM(Mode)
    // The colour of an event row's icon (its `tone`).
    enum class Tone {
        Accent = int(TimelineTone::accent),
        Success = int(TimelineTone::success),
        Danger = int(TimelineTone::danger),
        Violet = int(TimelineTone::violet),
        Secondary = int(TimelineTone::secondary),
        Tertiary = int(TimelineTone::tertiary)
    };
    Q_ENUM(Tone)

    TaskTimelinePageController();
    quint64 build(Ref &ref, QString taskId) override;

    Mode mode() const { return m_mode; }
    bool loadingMore() const { return m_loadingMore; }
    bool hasOlder() const { return m_hasOlder; }
    QString softError() const { return m_softError; }
    ErrorInfo errorInfo() const { return m_error ? ErrorInfo::of(m_error) : ErrorInfo(); }
    ListModelBase *rows() { return &m_rows; }

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void loadMore();
    // The error state's reload: a new first load.
    Q_INVOKABLE void reload();

signals:
    void contentChanged();
    void pagingChanged();
    void softErrorChanged();

private:
    void recompute();

    QString m_taskId;
    Subscription m_timeline;
    Subscription m_detail;
    Mode m_mode = Mode::Skeleton;
    bool m_loadingMore = false;
    bool m_hasOlder = false;
    QString m_softError;
    std::exception_ptr m_error;
    quint64 m_revision = 0;
    KeyedListModel<TimelineEntry> m_rows;
};

inline const NotifierFamily<TaskTimelinePageController, QString> taskTimelinePageProvider{
    QStringLiteral("taskTimelinePage"), AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(TaskTimelinePageHandle, orvane::tasks::TaskTimelinePageController, taskTimelinePageProvider)

} // namespace orvane::tasks
