#pragma once

// The client's view of spaces: the user's list, each open space's detail, the
// space the user picked (remembered per user), the current space of the task
// pages, and the user's pending join requests. Cached values show at once and
// are revalidated silently.

#include "core/providers/provider.h"
#include "core/providers/provider_registry.h"
#include "core/providers/typed_handle.h"
#include "features/orvanes/api/orvane_models.h"
#include "features/orvanes/api/orvane_repository.h"

#include <QList>
#include <optional>

namespace orvane {

// The list with a revision: summaries compare by id only, and a renamed space
// must still reach the watchers. Revisions grow across every list of the
// process; `answered` marks a list the service gave (not the cached one shown
// before it).
struct OrvaneList {
    QList<OrvaneSummary> items;
    quint64 revision = 0;
    bool answered = false;
    friend bool operator==(const OrvaneList &a, const OrvaneList &b) { return a.revision == b.revision; }
};

struct OrvaneDetailValue {
    OrvaneDetail detail;
    quint64 revision = 0;
    friend bool operator==(const OrvaneDetailValue &a, const OrvaneDetailValue &b) { return a.revision == b.revision; }
};

class OrvaneListController : public ORVANE_ASYNC_NOTIFIER(OrvaneList) {
    Q_OBJECT
public:
    QCoro::Task<OrvaneList> build(Ref ref) override;

    QCoro::Task<> refresh();
    QCoro::Task<OrvaneDetail> create(QString name, bool joinApprovalRequired);
    QCoro::Task<JoinOrvaneOutcome> join(QString code, std::optional<QString> note);
    QCoro::Task<OrvaneDetail> detail(QString orvaneId);

private:
    QCoro::Task<> silentRefresh(quint64 build);
    static OrvaneList next(QList<OrvaneSummary> items, bool answered);
    std::shared_ptr<OrvaneRepository> m_repository;
    quint64 m_builds = 0;
};

class OrvaneDetailController : public ORVANE_ASYNC_NOTIFIER(OrvaneDetailValue, QString) {
    Q_OBJECT
public:
    QCoro::Task<OrvaneDetailValue> build(Ref ref, QString orvaneId) override;

    QCoro::Task<> refresh();
    QCoro::Task<> updateSettings(std::optional<bool> membersCanPublish, std::optional<bool> joinApprovalRequired,
                                 std::optional<bool> hallTaskFeed);
    QCoro::Task<> changeMemberRole(QString userId, OrvaneRole role);
    QCoro::Task<> removeMember(QString userId);
    QCoro::Task<OrvaneInvite> createInvite();
    QCoro::Task<> revokeInvite(QString inviteId);
    QCoro::Task<> deleteOrvane();

private:
    QCoro::Task<> silentRefresh(quint64 build);
    OrvaneDetailValue next(OrvaneDetail detail) { return {std::move(detail), ++m_revision}; }
    QString m_orvaneId;
    std::shared_ptr<OrvaneRepository> m_repository;
    quint64 m_revision = 0;
    quint64 m_builds = 0;
};

class ActiveOrvaneController : public ORVANE_NOTIFIER(std::optional<OrvaneSummary>) {
    Q_OBJECT
public:
    std::optional<OrvaneSummary> build(Ref &ref) override;
    void select(const std::optional<OrvaneSummary> &summary);
    void selectById(const QString &orvaneId);
    // The revision of the list shown when the active space was picked.
    quint64 selectedAtRevision() const { return m_selectedAt; }

private:
    std::optional<QString> m_userId;
    quint64 m_selectedAt = 0;
};

// The current space of the task pages: the active space's entry in the list,
// else the entry of the id stored for the user, else the first space. A space
// just created or joined (active, but not yet in the loaded list) is itself
// the result until a list the service answered after the pick
// (`listAnsweredSincePick`) lacks it: then it was deleted or the user left it,
// and the rule falls through to the first space.
std::optional<OrvaneSummary> resolveCurrentOrvane(const std::optional<OrvaneSummary> &active,
                                                  const std::optional<QString> &storedId,
                                                  const std::optional<QList<OrvaneSummary>> &list,
                                                  bool listAnsweredSincePick = false);

inline const AsyncNotifierProvider<OrvaneListController> orvaneListProvider{"orvaneList"};
inline const AsyncNotifierFamily<OrvaneDetailController, QString> orvaneDetailProvider{"orvaneDetail",
                                                                                       AutoDispose::Yes};
inline const NotifierProvider<ActiveOrvaneController> activeOrvaneProvider{"activeOrvane"};

namespace detail {
std::optional<OrvaneSummary> buildCurrentOrvane(Ref &ref);
QCoro::Task<QList<MyJoinRequest>> buildMyJoinRequests(Ref ref);
} // namespace detail

inline const Provider<std::optional<OrvaneSummary>> currentOrvaneProvider{"currentOrvane", &detail::buildCurrentOrvane};
inline const FutureProvider<QList<MyJoinRequest>> myJoinRequestsProvider{"myJoinRequests", &detail::buildMyJoinRequests,
                                                                         AutoDispose::Yes};

void registerOrvaneProviders(ProviderRegistry &registry);

// Points the annotation watermark's space name at the current space; called
// once on a container before first use (start-up, and tests that need it).
void useCurrentSpaceForAnnotations(ProviderContainer &container);

} // namespace orvane
