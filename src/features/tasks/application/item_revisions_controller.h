#pragma once

// The state of the item revisions sheet: the first page of an item's
// revisions, older pages on demand, and what the sheet shows meanwhile. It
// reads only; it loads once when it is built and again only on 重试.
//
// One instance per item, keyed by itemRevisionsKey(taskId, itemId) and
// reached through ItemRevisionsHandle.

#include "core/actions/action_state.h"
#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/tasks/api/task_revision_models.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace orvane {

// One revision as the sheet shows it.
class ItemRevisionEntry {
    Q_GADGET
    QML_VALUE_TYPE(itemRevisionEntry)
    Q_PROPERTY(qint64 version MEMBER version FINAL)
    Q_PROPERTY(QString versionLabel MEMBER versionLabel FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString text MEMBER text FINAL)
    Q_PROPERTY(QString authorName MEMBER authorName FINAL)
    Q_PROPERTY(QString authorPreset MEMBER authorPreset FINAL)
    Q_PROPERTY(QString authorLine MEMBER authorLine FINAL)
    Q_PROPERTY(QString changedAt MEMBER changedAt FINAL)
    Q_PROPERTY(bool isCurrent MEMBER isCurrent FINAL)

public:
    static ItemRevisionEntry from(const TaskItemRevision &revision);

    qint64 version = 0;
    QString versionLabel, title, text, authorName, authorPreset, authorLine, changedAt;
    bool isCurrent = false;
    // Where it stands in the list (the model's key; not shown).
    int place = 0;
    friend bool operator==(const ItemRevisionEntry &, const ItemRevisionEntry &) = default;
};

// The family key of an item's revisions.
QString itemRevisionsKey(const QString &taskId, const QString &itemId);

// The controller's own state lives in its members; the provider's state
// only counts the changes for the container's watchers.
struct ItemRevisionsState {
    quint64 revision = 0;
    friend bool operator==(const ItemRevisionsState &, const ItemRevisionsState &) = default;
};

class ItemRevisionsController : public ORVANE_NOTIFIER(ItemRevisionsState, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through ItemRevisionsHandle")
    Q_PROPERTY(QString taskId READ taskId NOTIFY identityChanged FINAL)
    Q_PROPERTY(QString itemId READ itemId NOTIFY identityChanged FINAL)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged FINAL)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY titleChanged FINAL)
    // The first page: its load, its failure and which body the sheet shows.
    Q_PROPERTY(bool loading READ loading NOTIFY loadChanged FINAL)
    Q_PROPERTY(QString error READ error NOTIFY loadChanged FINAL)
    Q_PROPERTY(orvane::ItemRevisionsController::Body body READ body NOTIFY loadChanged FINAL)
    // The rows and whether older ones can be asked for.
    Q_PROPERTY(bool empty READ empty NOTIFY rowsChanged FINAL)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY rowsChanged FINAL)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY loadingMoreChanged FINAL)
    Q_PROPERTY(orvane::ActionState *loadingOlder READ loadingOlder CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *revisions READ revisions CONSTANT FINAL)

public:
    // Which body the sheet shows.
    enum class Body { Loading, Error, Content };
    Q_ENUM(Body)

    using Loader = std::function<QCoro::Task<TaskItemRevisionPage>(QString taskId, QString itemId,
                                                                   std::optional<qint64> beforeVersion)>;
    using RowModel = KeyedListModel<ItemRevisionEntry>;

    ItemRevisionsController();
    ~ItemRevisionsController() override;

    // Reads the ids from the key and starts the first load through the task repository.
    ItemRevisionsState build(Ref &ref, QString key) override;

    // Tests and C++ owners: which item, and where pages come from.
    void setLoader(Loader loader) { m_loader = std::move(loader); }
    void setTaskId(const QString &id);
    void setItemId(const QString &id);

    QString taskId() const { return m_taskId; }
    QString itemId() const { return m_itemId; }
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString subtitle() const;
    bool loading() const { return m_loading; }
    bool loadingMore() const { return m_loadingOlder.busy(); }
    bool hasMore() const { return m_hasMore; }
    QString error() const { return m_error; }
    Body body() const;
    bool empty() const { return m_model.rowCount() == 0; }
    std::optional<qint64> nextBeforeVersion() const { return m_nextBeforeVersion; }
    const std::optional<TaskItemRevisionPage> &page() const { return m_page; }
    RowModel *rows() { return &m_model; }
    ListModelBase *revisions() { return &m_model; }
    ActionState *loadingOlder() { return &m_loadingOlder; }

    Q_INVOKABLE void load();
    // Starts the older page as an action: a failure reaches the user through
    // ActionFeedback and keeps the list and the button.
    Q_INVOKABLE bool loadMore();

    // The awaitable form of load (it never throws).
    QCoro::Task<> loadTask();
    // The older page's body (it throws what the loader throws).
    QCoro::Task<> loadOlder();

signals:
    void identityChanged();
    void titleChanged();
    void loadChanged();
    void rowsChanged();
    void loadingMoreChanged();

private:
    void showRows(const QList<TaskItemRevision> &revisions);

    QString m_taskId;
    QString m_itemId;
    QString m_title;
    std::optional<TaskItemRevisionPage> m_page;
    QString m_error;
    bool m_loading = true;
    bool m_hasMore = false;
    std::optional<qint64> m_nextBeforeVersion;
    int m_loadGeneration = 0;
    Loader m_loader;
    RowModel m_model;
    ActionState m_loadingOlder;
};

inline const NotifierFamily<ItemRevisionsController, QString> itemRevisionsProvider{"itemRevisions", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(ItemRevisionsHandle, orvane::ItemRevisionsController, itemRevisionsProvider)

} // namespace orvane
