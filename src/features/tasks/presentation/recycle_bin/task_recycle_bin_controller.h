/*
 * Declares the controller behind the recycle bin page, the row type it shows and the provider that
 * hands it out per space. Most getters read the loader's state directly and share one change
 * signal, while the rows reach QML through a separate keyed model. The loader exists only after
 * build() has run, so the getters that need it test the pointer first and answer with an empty
 * value.
 */
#pragma once

#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/tasks/presentation/archive/task_pages_loader.h"
#include "shared/widgets/states/state_rules.h"

#include <QObject>
#include <QSet>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include <qcoro/qcorotask.h>

namespace orvane::tasks {

// A task prepared for display. Rows are built afresh on each rebuild, so a change made to one
// directly would be lost.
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
    Q_PROPERTY(bool loading READ loading NOTIFY changed FINAL)
    // error, skeleton, list, empty
    Q_PROPERTY(QString mode READ mode NOTIFY changed FINAL)
    Q_PROPERTY(int count READ count NOTIFY changed FINAL)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed FINAL)
    Q_PROPERTY(QString failureLine READ failureLine NOTIFY changed FINAL)
    Q_PROPERTY(orvane::ErrorInfo errorInfo READ errorInfo NOTIFY changed FINAL)
    Q_PROPERTY(orvane::ListModelBase *rows READ rows CONSTANT FINAL)

public:
    TaskRecycleBinController();
    quint64 build(Ref &ref, QString orvaneId) override;

    bool loading() const { return m_loader && m_loader->state().loading; }
    QString mode() const;
    // Number of rows loaded so far, not the size of the whole bin; it grows as further pages
    // arrive.
    int count() const { return m_loader ? int(m_loader->state().rows.size()) : 0; }
    bool hasMore() const { return m_loader && m_loader->state().nextCursor.has_value(); }
    QString failureLine() const;
    ErrorInfo errorInfo() const;
    // The model object stays the same for the controller's lifetime, which is why the property can
    // be CONSTANT; only its contents change.
    ListModelBase *rows() { return &m_rows; }
    bool isRestoring(const QString &taskId) const { return m_restoring.contains(taskId); }

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void loadMore();
    // False when the row is not a deleted one or is being restored already.
    Q_INVOKABLE bool restore(const QString &taskId);

private:
    void changedRows();
    QCoro::Task<> runRestore(QString taskId);

    QString m_orvaneId;
    std::shared_ptr<TaskRepository> m_repository;
    std::unique_ptr<TaskPagesLoader> m_loader;
    // Ids with a restore request under way. It is kept apart from the loader's rows, so a reload
    // that replaces them does not lose the busy marks.
    QSet<QString> m_restoring;
    // Only ever counts up, so each published state differs from the one before.
    quint64 m_revision = 0;
    KeyedListModel<BinRow> m_rows;
};

// Keyed by the space id, which is the argument build() receives.
inline const NotifierFamily<TaskRecycleBinController, QString> taskRecycleBinProvider{QStringLiteral("taskRecycleBin"),
                                                                                      AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(TaskRecycleBinHandle, orvane::tasks::TaskRecycleBinController, taskRecycleBinProvider)

} // namespace orvane::tasks
