#pragma once

#include "core/providers/concern_signals.h"
#include "core/providers/list_model.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "core/realtime/event_stream.h"
#include "core/realtime/realtime_events.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/orvanes/application/people/join_request_rows.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace orvane::orvanes {

// The join-requests card of the management page: the first page of pending
// requests (the cached one at once, then the service's), approve and reject
// on the spot, one decision at a time. It keeps what it had when a reload
// fails and takes no space while there is nothing pending.
class JoinRequestsCardController : public ORVANE_ASYNC_NOTIFIER(quint64, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through JoinRequestsCardHandle")
    Q_PROPERTY(bool shown READ shown NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString pill READ pill NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool showAll READ showAll NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString showAllLabel READ showAllLabel NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *rows READ rows CONSTANT FINAL)

public:
    JoinRequestsCardController();

    QCoro::Task<quint64> build(Ref ref, QString orvaneId) override;

    bool shown() const;
    QString pill() const;
    bool showAll() const;
    QString showAllLabel() const;
    bool busy() const { return m_busy; }
    ListModelBase *rows() { return &m_rows; }
    const std::optional<JoinRequestPage> &page() const { return m_page; }

    // Loads the first page again (after the full page closes, on a change).
    Q_INVOKABLE void reload();
    // False when nothing starts (a decision is running).
    Q_INVOKABLE bool approve(const QString &requestId);
    Q_INVOKABLE bool reject(const QString &requestId);

signals:
    void contentChanged();
    void busyChanged();

private:
    using Row = JoinRequestRow;
    QCoro::Task<> reloadTask();
    QCoro::Task<> resolveTask(QString requestId, bool approving);
    bool resolve(const QString &requestId, bool approving);
    void publish();

    QString m_orvaneId;
    std::shared_ptr<OrvaneRepository> m_repository;
    std::optional<JoinRequestPage> m_page;
    bool m_busy = false;
    JoinRequestRows m_rows;
    quint64 m_revision = 0;
    EventSubscription m_changes;
    ConcernSignals m_concerns;
};

inline const AsyncNotifierFamily<JoinRequestsCardController, QString> joinRequestsCardProvider{"orvaneJoinRequestsCard",
                                                                                               AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(JoinRequestsCardHandle, orvane::orvanes::JoinRequestsCardController, joinRequestsCardProvider)

} // namespace orvane::orvanes
