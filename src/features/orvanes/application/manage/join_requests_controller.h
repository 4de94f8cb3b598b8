/*
 * Declares the controller behind the join-requests page and the provider that makes one per space
 * id. The page binds to the properties, which are computed from the items, cursor, flags and
 * error, while the invokable methods start the tasks that change this state. publish() links the
 * two: it refreshes m_rows and the revision after a change. The private tasks share m_loading,
 * m_busy and m_generation to keep overlapping loads and decisions apart.
 */
#pragma once

#include "core/actions/action_state.h"
#include "core/providers/concern_signals.h"
#include "core/providers/list_model.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "core/realtime/event_stream.h"
#include "core/realtime/realtime_events.h"
#include "features/orvanes/api/orvane_models.h"
#include "features/orvanes/api/orvane_repository.h"
#include "features/orvanes/application/people/join_request_rows.h"
#include "shared/widgets/states/state_rules.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QtQml/qqmlregistration.h>
#include <exception>
#include <optional>

namespace orvane::orvanes {

// The join-requests page of one space: the pending requests page by page (the
// cached first page at once, then revalidated), a decision per request, and
// approving every loaded request in turn.
class JoinRequestsController : public ORVANE_ASYNC_NOTIFIER(quint64, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through JoinRequestsHandle")
    Q_PROPERTY(orvane::ListModelBase *rows READ rows CONSTANT FINAL)
    Q_PROPERTY(int loadedCount READ loadedCount NOTIFY contentChanged FINAL)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool loaded READ loaded NOTIFY progressChanged FINAL)
    Q_PROPERTY(bool pageLoading READ pageLoading NOTIFY progressChanged FINAL)
    Q_PROPERTY(bool hasCursor READ hasCursor NOTIFY progressChanged FINAL)
    Q_PROPERTY(bool approvingAll READ approvingAll NOTIFY approvingChanged FINAL)
    Q_PROPERTY(bool showSearch READ showSearch NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool showApproveAll READ showApproveAll NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool showErrorView READ showErrorView NOTIFY progressChanged FINAL)
    Q_PROPERTY(QString pageError READ pageError NOTIFY progressChanged FINAL)
    Q_PROPERTY(orvane::ErrorInfo pageErrorInfo READ pageErrorInfo NOTIFY progressChanged FINAL)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString approveAllMessage READ approveAllMessage NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY contentChanged FINAL)

public:
    JoinRequestsController();

    QCoro::Task<quint64> build(Ref ref, QString orvaneId) override;

    ListModelBase *rows() { return &m_rows; }
    int loadedCount() const { return static_cast<int>(m_items.size()); }
    // Counts the rows after the search filter, while loadedCount ignores it. With 12 loaded and 3
    // matching, they give 3 and 12.
    int shownCount() const { return static_cast<int>(m_rows.rowCount()); }
    bool loaded() const { return m_loaded; }
    // A silent refresh of cached rows does not count as loading for the page.
    bool pageLoading() const { return m_loading && !m_silent; }
    bool hasCursor() const { return m_cursor.has_value(); }
    bool approvingAll() const { return m_approvingAll; }
    // Tests the loaded items and not the matches, so the search field doesn't vanish while a
    // search narrows the list. It appears from 9 items on.
    bool showSearch() const { return m_items.size() > 8; }
    bool showApproveAll() const { return m_items.size() >= 2; }
    // The full error view needs an empty list; if a later page fails, the rows stay and pageError
    // carries the text.
    bool showErrorView() const { return m_error && m_items.isEmpty(); }
    QString pageError() const;
    ErrorInfo pageErrorInfo() const { return m_error ? ErrorInfo::of(m_error) : ErrorInfo(); }
    QString emptyText() const;
    QString approveAllMessage() const;
    QString searchText() const { return m_search; }
    void setSearchText(const QString &text);

    const QList<JoinRequest> &items() const { return m_items; }
    // An approve-all run marks all rows busy, not just the one being sent.
    bool isBusy(const QString &requestId) const { return m_approvingAll || m_busy.contains(requestId); }

    // Starts a top-level task each; false when it is not started.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void more();
    Q_INVOKABLE bool approve(const QString &requestId);
    Q_INVOKABLE bool reject(const QString &requestId);
    // After the page's confirmation.
    Q_INVOKABLE bool approveAll();
    // The list's scroll position: a further page when less than 400 remain below.
    Q_INVOKABLE void scrolled(qreal remainingBelow);

signals:
    void contentChanged();
    // Loading pages, the cursor and the page's failure.
    void progressChanged();
    void approvingChanged();

private:
    using Row = JoinRequestRow;
    // Silent keeps the rows until the answer comes; otherwise the list restarts empty from the
    // first page.
    QCoro::Task<> reloadTask(bool silent);
    QCoro::Task<> moreTask();
    // Throws the service's error again after clearing the row's busy mark, so callers have to
    // expect it.
    QCoro::Task<> resolveTask(QString requestId, bool approve);
    QCoro::Task<> approveAllTask();
    void publish();
    void onChange(const RealtimeOrvaneChange &change);

    QString m_orvaneId;
    std::shared_ptr<OrvaneRepository> m_repository;
    JoinRequestRows m_rows;
    QList<JoinRequest> m_items;
    // Empty before the first page and also after the last one; m_loaded tells the two apart.
    std::optional<QString> m_cursor;
    bool m_loaded = false;
    bool m_loading = false;
    // Has a meaning only while m_loading is set: that load then stays hidden from pageLoading.
    bool m_silent = false;
    std::exception_ptr m_error;
    // Ids with a decision under way. An id goes in before the request and comes out after it,
    // whether it succeeded or not.
    QSet<QString> m_busy;
    bool m_approvingAll = false;
    // The decisions (one per row at a time) and the approve-all run.
    ActionState m_deciding{ActionState::Mode::Counted};
    ActionState m_approving;
    QString m_search;
    // The published value. It only goes up, so each publish gives a new number even when the row
    // count is the same.
    quint64 m_revision = 0;
    // A reload from the first page starts a new generation of pages.
    quint64 m_generation = 0;
    // Kept as a member so that the subscription lasts beyond build().
    EventSubscription m_changes;
    ConcernSignals m_concerns;
};

// Keyed by the space id, which build() receives as its second argument.
inline const AsyncNotifierFamily<JoinRequestsController, QString> joinRequestsProvider{"orvaneJoinRequests",
                                                                                       AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(JoinRequestsHandle, orvane::orvanes::JoinRequestsController, joinRequestsProvider)

} // namespace orvane::orvanes
