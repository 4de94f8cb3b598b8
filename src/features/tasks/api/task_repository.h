#pragma once

#include "core/wiring/api_client_provider.h"
#include "features/tasks/api/task_requests.h"
#include "features/tasks/api/task_revision_models.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {

// The reply of confirm and revoke; only the numbers the detail controller logs are kept.
struct ConfirmationResult {
    qint64 taskVersion = 0;
    qint64 eventSequence = 0;

    static ConfirmationResult fromJson(JsonObject object);
};

struct AuditExportDownload {
    QByteArray bytes;
    QString fileName; // already made safe
};

struct AuditExportResult {
    QString path;
    qint64 byteCount = 0;
    bool usedFallback = false;
};

struct TaskListOptions {
    std::optional<QString> cursor;
    int limit = 30;
    TaskListScope scope = TaskListScope::current;
};
struct MyTaskListOptions {
    std::optional<QString> cursor;
    QString kind = QStringLiteral("all");
    int limit = 30;
    TaskListScope scope = TaskListScope::current;
};

// The client of the tasks resource. Holds nothing but the ApiClient. Every
// successful change forgets the cached GETs it makes stale (the task, the
// space's lists, the cross-space lists) after its reply has been read; a
// failed change or a malformed reply forgets nothing. Ids become encoded
// path segments (INVALID_ID for an id holding "/"); malformed replies fail
// as INVALID_RESPONSE.
class TaskRepository {
public:
    using ListOptions = TaskListOptions;
    using MyListOptions = MyTaskListOptions;
    struct TaskChange {
        qint64 expectedTaskVersion = 0;
        std::optional<QString> title;
        std::optional<QString> description;
        std::optional<QStringList> assigneeIds;
    };

    explicit TaskRepository(std::shared_ptr<ApiClient> apiClient) : m_apiClient(std::move(apiClient)) {}

    const std::shared_ptr<ApiClient> &apiClient() const { return m_apiClient; }

    QCoro::Task<TaskSnapshot> get(QString id) const;
    std::optional<TaskSnapshot> peekGet(const QString &id) const;
    QCoro::Task<TaskListPage> list(QString orvaneId, TaskView view, ListOptions options = ListOptions()) const;
    std::optional<TaskListPage> peekList(const QString &orvaneId, TaskView view,
                                         ListOptions options = ListOptions()) const;
    QCoro::Task<TaskListPage> listMy(MyListOptions options = MyListOptions()) const;
    std::optional<TaskListPage> peekListMy(MyListOptions options = MyListOptions()) const;
    QCoro::Task<TaskListPage> search(QString orvaneId, QString q) const;
    QCoro::Task<TaskListPage> searchMy(QString q) const;
    QCoro::Task<boost::json::object> overview(QString orvaneId) const;
    QCoro::Task<boost::json::object> myOverview() const;

    // An empty key lets the client make a new one for this request.
    QCoro::Task<TaskSnapshot> create(QString orvaneId, CreateTaskRequest request, QString idempotencyKey = {}) const;
    QCoro::Task<TaskSnapshot> createDirect(CreateDirectTaskRequest request, QString idempotencyKey) const;
    QCoro::Task<TaskSnapshot> updateTask(QString id, TaskChange change) const;
    // Clears the urgent mark; nothing raises a task to urgent later.
    QCoro::Task<TaskSnapshot> updatePriority(QString id) const;
    QCoro::Task<TaskSnapshot> addItem(QString id, TaskContent content, ItemKind kind) const;
    QCoro::Task<TaskSnapshot> editItem(QString id, QString itemId, TaskContent content,
                                       qint64 expectedItemVersion) const;
    QCoro::Task<TaskSnapshot> deleteItem(QString id, QString itemId) const;
    QCoro::Task<TaskSnapshot> setDependencies(QString id, QString itemId, QStringList dependsOn) const;
    QCoro::Task<TaskSnapshot> reorder(QString id, QStringList itemIds, ItemKind kind) const;
    QCoro::Task<ConfirmationResult> confirm(QString id, QString itemId, QStringList attachmentIds,
                                            qint64 expectedItemVersion) const;
    QCoro::Task<ConfirmationResult> revoke(QString id, QString confirmationId) const;
    QCoro::Task<TaskSnapshot> cancel(QString id, std::optional<QString> reason) const;
    // When the recycle bin will purge the task.
    QCoro::Task<Instant> deleteTask(QString id) const;
    QCoro::Task<TaskSnapshot> restore(QString id) const;

    QCoro::Task<TimelinePage> timeline(QString id, std::optional<qint64> beforeSequence = std::nullopt) const;
    QCoro::Task<QList<TimelineEvent>> eventsAfter(QString id, qint64 afterSequence) const;
    QCoro::Task<TaskItemRevisionPage> itemRevisions(QString id, QString itemId,
                                                    std::optional<qint64> beforeVersion = std::nullopt) const;
    QCoro::Task<AuditExportDownload> downloadAudit(QString id) const;
    // Writes the export into <home>/Library/Application Support/orvane_client/exports
    // (mode 700) as a new file (mode 600) that never replaces an existing one.
    static QCoro::Task<AuditExportResult> writeAuditFallback(QString id, AuditExportDownload download);
    // The same, synchronously (the coroutine above wraps it).
    static AuditExportResult writeAuditFallbackNow(const QString &id, const AuditExportDownload &download);

    static QString safeFileName(const std::optional<QString> &name, const QString &taskId);

    // Queries as sent.
    static QueryParams listQuery(TaskView view, const ListOptions &options);
    static QueryParams myListQuery(const MyListOptions &options);

private:
    std::shared_ptr<ApiClient> m_apiClient;
};

inline const Provider<TaskRepository> taskRepositoryProvider{
    QStringLiteral("taskRepository"),
    [](Ref &ref) { return std::make_shared<TaskRepository>(ref.watch(apiClientProvider)); }};

} // namespace orvane
