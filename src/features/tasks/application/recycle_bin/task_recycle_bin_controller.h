#pragma once

#include "core/actions/action_state.h"
#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/tasks/application/archive/task_archive_controller.h"
#include "features/tasks/application/archive/task_pages_loader.h"
#include "shared/widgets/states/state_rules.h"

#include <QObject>
#include <QSet>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include <qcoro/qcorotask.h>

namespace orvane::tasks {

struct BinRow {
    QString id;
    QString title;
    QString subtitle;
    bool voided = false;
    bool restoring = false;
};

// The voided and deleted tasks of one space, within the service's 30 days:
// when each will be purged, restoring the deleted ones.
class TaskRecycleBinController : public ORVANE_NOTIFIER(quint64, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through TaskRecycleBinHandle")
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged FINAL)
    Q_PROPERTY(Mode mode READ mode NOTIFY contentChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString failureLine READ failureLine NOTIFY contentChanged FINAL)
    Q_PROPERTY(orvane::ErrorInfo errorInfo READ errorInfo NOTIFY contentChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *rows READ rows CONSTANT FINAL)
    // Restores in flight (one run per row).
    Q_PROPERTY(orvane::ActionState *restoring READ restoring CONSTANT FINAL)

public:
    enum class Mode { Skeleton = int(PagesMode::Skeleton), Error, Empty, List };
    Q_ENUM(Mode)

    TaskRecycleBinController();
    quint64 build(Ref &ref, QString orvaneId) override;

    bool loading() const { return m_loader && m_loader->state().loading; }
    Mode mode() const;
    int count() const { return m_loader ? int(m_loader->state().rows.size()) : 0; }
    bool hasMore() const { return m_loader && m_loader->state().nextCursor.has_value(); }
    QString failureLine() const;
    ErrorInfo errorInfo() const;
    ListModelBase *rows() { return &m_rows; }
    ActionState *restoring() { return &m_restore; }
    bool isRestoring(const QString &taskId) const { return m_restoring.contains(taskId); }

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void loadMore();
    // False when the row is not a deleted one or is being restored already.
    Q_INVOKABLE bool restore(const QString &taskId);

signals:
    void loadingChanged();
    void contentChanged();

private:
    struct Shown {
        bool loading = false;
        Mode mode = Mode::Skeleton;
        int count = 0;
        bool hasMore = false;
        QString failureLine;
        QString errorCode;
        QString errorMessage;
        QString errorRequestId;
        bool operator==(const Shown &) const = default;
    };
    Shown shown() const;
    void changedRows();
    void publish();
    QCoro::Task<> runRestore(QString taskId);

    QString m_orvaneId;
    std::shared_ptr<TaskRepository> m_repository;
    std::unique_ptr<TaskPagesLoader> m_loader;
    QSet<QString> m_restoring;
    quint64 m_revision = 0;
    Shown m_shown;
    ActionState m_restore{ActionState::Mode::Counted};
    KeyedListModel<BinRow> m_rows;
};

inline const NotifierFamily<TaskRecycleBinController, QString> taskRecycleBinProvider{QStringLiteral("taskRecycleBin"),
                                                                                      AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(TaskRecycleBinHandle, orvane::tasks::TaskRecycleBinController, taskRecycleBinProvider)

} // namespace orvane::tasks
