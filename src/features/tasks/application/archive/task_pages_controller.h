#pragma once

#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "features/tasks/application/archive/task_pages_loader.h"
#include "shared/widgets/states/state_rules.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace orvane::tasks {

// What a paged list's page shows.
enum class PagesMode { Skeleton, Error, Empty, List };

// "加载失败：" and the failure's sentence, or empty.
QString pagesFailureLine(const TaskPagesState &state);
// What a paged list shows (the skeleton without a loader).
PagesMode pagesMode(const TaskPagesState *state);

// One space's tasks read 30 to a page from one source (a scope of the task
// list): the cached first page at once, then the service's, more on demand.
// The archive and the recycle bin are this list over their own source, each
// with rows of its own.
class TaskPagesController : public ORVANE_NOTIFIER(quint64, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the archive's or the recycle bin's controller")
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged FINAL)
    Q_PROPERTY(orvane::tasks::TaskPagesController::Mode mode READ mode NOTIFY contentChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString failureLine READ failureLine NOTIFY contentChanged FINAL)
    Q_PROPERTY(orvane::ErrorInfo errorInfo READ errorInfo NOTIFY contentChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *rows READ rows CONSTANT FINAL)

public:
    enum class Mode { Skeleton = int(PagesMode::Skeleton), Error, Empty, List };
    Q_ENUM(Mode)

    bool loading() const { return m_loader && m_loader->state().loading; }
    Mode mode() const;
    int count() const { return m_loader ? int(m_loader->state().rows.size()) : 0; }
    bool hasMore() const { return m_loader && m_loader->state().nextCursor.has_value(); }
    QString failureLine() const;
    ErrorInfo errorInfo() const;
    virtual ListModelBase *rows() = 0;

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void loadMore();

signals:
    void loadingChanged();
    void contentChanged();

protected:
    // What the detached loads are logged as (string literals).
    struct Texts {
        const char *load;
        const char *refresh;
        const char *more;
    };
    explicit TaskPagesController(Texts texts) : m_texts(texts) {}

    // The source the pages are read from now.
    virtual TaskListScope source() const = 0;
    // The loader's rows into the page's own rows.
    virtual void applyRows(const QList<TaskListItem> &rows) = 0;
    // Signals what a subclass shows beside the list; called on every publish.
    virtual void publishOwn() {}

    // In build(): the loader over the space, the cached first page at once and
    // the service's on the next turn of the event loop.
    quint64 startPages(Ref &ref, QString orvaneId, TaskPagesLoader::Filter filter);
    // Drops the rows and loads the first page of source() again (cached first).
    void restart();
    // The rows changed: the row model, the properties and the state follow.
    void changedRows();
    void publish();

    TaskPagesLoader *loader() const { return m_loader.get(); }
    const QString &orvaneId() const { return m_orvaneId; }

private:
    // What the page's properties last showed, to signal only what changed.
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

    Texts m_texts;
    QString m_orvaneId;
    std::unique_ptr<TaskPagesLoader> m_loader;
    quint64 m_revision = 0;
    Shown m_shown;
};

} // namespace orvane::tasks
