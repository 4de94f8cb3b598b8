#pragma once

#include "core/actions/action_state.h"
#include "core/providers/list_model.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/tasks/application/archive/task_pages_controller.h"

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
class TaskRecycleBinController : public orvane::tasks::TaskPagesController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through TaskRecycleBinHandle")
    // Restores in flight (one run per row).
    Q_PROPERTY(orvane::ActionState *restoring READ restoring CONSTANT FINAL)

public:
    TaskRecycleBinController();
    quint64 build(Ref &ref, QString orvaneId) override;

    ListModelBase *rows() override { return &m_rows; }
    ActionState *restoring() { return &m_restore; }
    bool isRestoring(const QString &taskId) const { return m_restoring.contains(taskId); }

    // False when the row is not a deleted one or is being restored already.
    Q_INVOKABLE bool restore(const QString &taskId);

protected:
    TaskListScope source() const override { return TaskListScope::deleted; }
    void applyRows(const QList<TaskListItem> &rows) override;

private:
    QCoro::Task<> runRestore(QString taskId);

    std::shared_ptr<TaskRepository> m_repository;
    QSet<QString> m_restoring;
    ActionState m_restore{ActionState::Mode::Counted};
    KeyedListModel<BinRow> m_rows;
};

inline const NotifierFamily<TaskRecycleBinController, QString> taskRecycleBinProvider{QStringLiteral("taskRecycleBin"),
                                                                                      AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(TaskRecycleBinHandle, orvane::tasks::TaskRecycleBinController, taskRecycleBinProvider)

} // namespace orvane::tasks
