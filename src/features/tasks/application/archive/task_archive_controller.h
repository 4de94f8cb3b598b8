#pragma once

#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/orvanes/api/orvane_models.h"
#include "features/tasks/application/archive/task_pages_loader.h"
#include "features/tasks/application/plaza/plaza_card_rows.h"
#include "shared/widgets/states/state_rules.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace orvane::tasks {

struct ArchiveRow {
    QString id;
    PlazaCard card;
    friend bool operator==(const ArchiveRow &, const ArchiveRow &) = default;
};

// What a paged list's page shows.
enum class PagesMode { Skeleton, Error, Empty, List };

// The finished tasks of one space: those the user took part in, or (owners
// and admins) all of the space's, 30 to a page.
class TaskArchiveController : public ORVANE_NOTIFIER(quint64, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through TaskArchiveHandle")
    Q_PROPERTY(bool manager READ manager NOTIFY scopeChanged FINAL)
    Q_PROPERTY(bool wholeSpace READ wholeSpace NOTIFY scopeChanged FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged FINAL)
    Q_PROPERTY(Mode mode READ mode NOTIFY contentChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString failureLine READ failureLine NOTIFY contentChanged FINAL)
    Q_PROPERTY(orvane::ErrorInfo errorInfo READ errorInfo NOTIFY contentChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *rows READ rows CONSTANT FINAL)

public:
    enum class Mode { Skeleton = int(PagesMode::Skeleton), Error, Empty, List };
    Q_ENUM(Mode)

    TaskArchiveController();
    quint64 build(Ref &ref, QString orvaneId) override;

    bool manager() const { return m_manager; }
    bool wholeSpace() const { return m_wholeSpace; }
    bool loading() const { return m_loader && m_loader->state().loading; }
    Mode mode() const;
    int count() const { return m_loader ? int(m_loader->state().rows.size()) : 0; }
    bool hasMore() const { return m_loader && m_loader->state().nextCursor.has_value(); }
    QString failureLine() const;
    ErrorInfo errorInfo() const;
    ListModelBase *rows() { return &m_rows; }
    TaskListScope scope() const { return m_wholeSpace ? TaskListScope::completed : TaskListScope::receipts; }

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void changeScope(bool wholeSpace);
    // The scope menu's entries (the anchored menu's items), the current one checked.
    Q_INVOKABLE QVariantList scopeMenuItems() const;
    // A chosen entry's value: "receipts" or "completed".
    Q_INVOKABLE void scopeMenuPicked(const QVariant &value);

signals:
    void scopeChanged();
    void loadingChanged();
    void contentChanged();

private:
    // What the page's properties last showed, to signal only what changed.
    struct Shown {
        bool manager = false;
        bool wholeSpace = false;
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
    bool managesCurrent(const std::optional<OrvaneSummary> &current) const;
    // The manager flag follows the current space and the user's role in it.
    void followRole();

    QString m_orvaneId;
    bool m_manager = false;
    bool m_wholeSpace = false;
    std::unique_ptr<TaskPagesLoader> m_loader;
    quint64 m_revision = 0;
    Shown m_shown;
    KeyedListModel<ArchiveRow> m_rows;
};

inline const NotifierFamily<TaskArchiveController, QString> taskArchiveProvider{QStringLiteral("taskArchive"),
                                                                                AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(TaskArchiveHandle, orvane::tasks::TaskArchiveController, taskArchiveProvider)

// "加载失败：" and the failure's sentence, or empty.
QString pagesFailureLine(const TaskPagesState &state);
// What a paged list shows (the skeleton without a loader).
PagesMode pagesMode(const TaskPagesState *state);

} // namespace orvane::tasks
