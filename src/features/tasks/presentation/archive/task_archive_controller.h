/*
 * Declares the notifier behind the archive list and the provider family that creates it per space
 * id. Its state is a bare revision number: the content sits in the loader and the row model, and
 * the properties read it from there. Before build has made the loader the getters fall back to
 * empty values.
 */
#pragma once

#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/tasks/presentation/archive/task_pages_loader.h"
#include "shared/widgets/states/state_rules.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace orvane::tasks {

// One list row: id is the key the model tells rows apart by, card the map built from the task for
// display.
struct ArchiveRow {
    QString id;
    QVariantMap card;
};

// The finished tasks of one space: those the user took part in, or (owners
// and admins) all of the space's, 30 to a page.
class TaskArchiveController : public ORVANE_NOTIFIER(quint64, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through TaskArchiveHandle")
    Q_PROPERTY(bool manager READ manager NOTIFY changed FINAL)
    Q_PROPERTY(bool wholeSpace READ wholeSpace NOTIFY changed FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY changed FINAL)
    // error, skeleton, list, empty
    Q_PROPERTY(QString mode READ mode NOTIFY changed FINAL)
    Q_PROPERTY(int count READ count NOTIFY changed FINAL)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed FINAL)
    Q_PROPERTY(QString failureLine READ failureLine NOTIFY changed FINAL)
    Q_PROPERTY(orvane::ErrorInfo errorInfo READ errorInfo NOTIFY changed FINAL)
    Q_PROPERTY(orvane::ListModelBase *rows READ rows CONSTANT FINAL)

public:
    TaskArchiveController();
    quint64 build(Ref &ref, QString orvaneId) override;

    bool manager() const { return m_manager; }
    bool wholeSpace() const { return m_wholeSpace; }
    bool loading() const { return m_loader && m_loader->state().loading; }
    QString mode() const;
    int count() const { return m_loader ? int(m_loader->state().rows.size()) : 0; }
    // A next cursor is the only sign of a further page; loadMore does nothing without one.
    bool hasMore() const { return m_loader && m_loader->state().nextCursor.has_value(); }
    QString failureLine() const;
    ErrorInfo errorInfo() const;
    ListModelBase *rows() { return &m_rows; }
    // Derived on each call, so a load started after m_wholeSpace changes uses the new scope.
    TaskListScope scope() const { return m_wholeSpace ? TaskListScope::completed : TaskListScope::receipts; }

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void changeScope(bool wholeSpace);

private:
    // Called by the loader, by the queued step of build and by changeScope; does nothing once
    // unmounted.
    void changedRows();

    bool m_manager = false;
    bool m_wholeSpace = false;
    std::unique_ptr<TaskPagesLoader> m_loader;
    // Increased for every published state; carries no meaning beyond being different.
    quint64 m_revision = 0;
    // Lives as long as the controller and is updated in place, which is why the rows property can
    // be CONSTANT.
    KeyedListModel<ArchiveRow> m_rows;
};

// The QString argument is the space id that build receives.
inline const NotifierFamily<TaskArchiveController, QString> taskArchiveProvider{QStringLiteral("taskArchive"),
                                                                                AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(TaskArchiveHandle, orvane::tasks::TaskArchiveController, taskArchiveProvider)

// "加载失败：" and the failure's sentence, or empty.
QString pagesFailureLine(const TaskPagesState &state);
// skeleton, error, empty or list for a paged list (skeleton without a loader).
QString pagesMode(const TaskPagesState *state);

} // namespace orvane::tasks
