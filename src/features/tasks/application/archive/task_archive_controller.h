#pragma once

#include "core/providers/list_model.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/orvanes/api/orvane_models.h"
#include "features/tasks/application/archive/task_pages_controller.h"
#include "features/tasks/application/archive/task_pages_loader.h"
#include "features/tasks/application/plaza/plaza_card_rows.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace orvane::tasks {

struct ArchiveRow {
    QString id;
    PlazaCard card;
    friend bool operator==(const ArchiveRow &, const ArchiveRow &) = default;
};

// The finished tasks of one space: those the user took part in, or (owners
// and admins) all of the space's, 30 to a page.
class TaskArchiveController : public orvane::tasks::TaskPagesController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through TaskArchiveHandle")
    Q_PROPERTY(bool manager READ manager NOTIFY scopeChanged FINAL)
    Q_PROPERTY(bool wholeSpace READ wholeSpace NOTIFY scopeChanged FINAL)

public:
    TaskArchiveController();
    quint64 build(Ref &ref, QString orvaneId) override;

    bool manager() const { return m_manager; }
    bool wholeSpace() const { return m_wholeSpace; }
    ListModelBase *rows() override { return &m_rows; }
    TaskListScope scope() const { return m_wholeSpace ? TaskListScope::completed : TaskListScope::receipts; }

    Q_INVOKABLE void changeScope(bool wholeSpace);
    // The scope menu's entries (the anchored menu's items), the current one checked.
    Q_INVOKABLE QVariantList scopeMenuItems() const;
    // A chosen entry's value: "receipts" or "completed".
    Q_INVOKABLE void scopeMenuPicked(const QVariant &value);

signals:
    void scopeChanged();

protected:
    TaskListScope source() const override { return scope(); }
    void applyRows(const QList<TaskListItem> &rows) override;
    void publishOwn() override;

private:
    // The manager flag follows the current space and the user's role in it.
    void followRole();

    bool m_manager = false;
    bool m_wholeSpace = false;
    // What manager and wholeSpace last showed.
    std::pair<bool, bool> m_shownScope{false, false};
    KeyedListModel<ArchiveRow> m_rows;
};

inline const NotifierFamily<TaskArchiveController, QString> taskArchiveProvider{QStringLiteral("taskArchive"),
                                                                                AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(TaskArchiveHandle, orvane::tasks::TaskArchiveController, taskArchiveProvider)

} // namespace orvane::tasks
