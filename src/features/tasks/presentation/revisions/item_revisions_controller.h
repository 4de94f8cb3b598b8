#pragma once

// The state of the item revisions sheet: the first page of an item's
// revisions, older pages on demand, and what the sheet shows meanwhile. It
// reads only; it loads once when it is set up and again only on 重试.

#include "features/tasks/domain/task_revision_models.h"

#include <QAbstractListModel>
#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace orvane {

// The revisions shown, in the order received; older pages are appended.
class ItemRevisionListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by ItemRevisionsController")
public:
    enum Role {
        VersionRole = Qt::UserRole + 1,
        VersionLabelRole,
        TitleRole,
        TextRole,
        AuthorNameRole,
        AuthorPresetRole,
        AuthorLineRole,
        ChangedAtRole,
        IsCurrentRole,
    };
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void append(const QList<TaskItemRevision> &rows);
    void clear();
    const QList<TaskItemRevision> &rows() const { return m_rows; }

private:
    QList<TaskItemRevision> m_rows;
};

class ItemRevisionsController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString taskId READ taskId WRITE setTaskId NOTIFY changed FINAL)
    Q_PROPERTY(QString itemId READ itemId WRITE setItemId NOTIFY changed FINAL)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed FINAL)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY changed FINAL)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed FINAL)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed FINAL)
    Q_PROPERTY(QString error READ error NOTIFY changed FINAL)
    Q_PROPERTY(QString body READ body NOTIFY changed FINAL)
    Q_PROPERTY(bool empty READ empty NOTIFY changed FINAL)
    Q_PROPERTY(orvane::ItemRevisionListModel *revisions READ revisions CONSTANT FINAL)

public:
    using Loader = std::function<QCoro::Task<TaskItemRevisionPage>(QString taskId, QString itemId,
                                                                   std::optional<qint64> beforeVersion)>;

    explicit ItemRevisionsController(QObject *parent = nullptr);
    ~ItemRevisionsController() override;

    void classBegin() override {}
    // Starts the first load, through the task repository of the engine's container
    // unless a loader was set.
    void componentComplete() override;

    // Tests and C++ owners: where pages come from.
    void setLoader(Loader loader) { m_loader = std::move(loader); }

    QString taskId() const { return m_taskId; }
    void setTaskId(const QString &id);
    QString itemId() const { return m_itemId; }
    void setItemId(const QString &id);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString subtitle() const;
    bool loading() const { return m_loading; }
    bool loadingMore() const { return m_loadingMore; }
    bool hasMore() const { return m_hasMore; }
    QString error() const { return m_error; }
    QString body() const;
    bool empty() const { return m_model.rowCount() == 0; }
    std::optional<qint64> nextBeforeVersion() const { return m_nextBeforeVersion; }
    const std::optional<TaskItemRevisionPage> &page() const { return m_page; }
    ItemRevisionListModel *revisions() { return &m_model; }

    Q_INVOKABLE void load();
    Q_INVOKABLE void loadMore();

    // The awaitable forms behind the two (they never throw).
    QCoro::Task<> loadTask();
    QCoro::Task<> loadMoreTask();

signals:
    void changed();

private:
    Loader loader();
    void loadWhenIdentified();

    QString m_taskId;
    QString m_itemId;
    QString m_title;
    std::optional<TaskItemRevisionPage> m_page;
    QString m_error;
    bool m_loading = true;
    bool m_loadingMore = false;
    bool m_hasMore = false;
    std::optional<qint64> m_nextBeforeVersion;
    int m_loadGeneration = 0;
    bool m_complete = false;
    Loader m_loader;
    ItemRevisionListModel m_model;
};

} // namespace orvane
