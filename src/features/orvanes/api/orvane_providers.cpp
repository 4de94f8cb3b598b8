/*
 * Holds the list of spaces, the detail of each opened space, and the picked and the current space
 * as provider state over one repository. The list and the detail show a cached answer first and
 * then ask the service again. After an await the controller may be gone, so the coroutines that
 * touch it afterwards check a QPointer and mounted() first. The current space is derived from the
 * pick, the stored id and the list, using list revisions to tell whether an answer is newer than
 * the pick. Registration at the end connects these providers to realtime sync.
 */
#include "features/orvanes/api/orvane_providers.h"

#include "core/actions/action_state.h"
#include "core/auth/auth_providers.h"
#include "core/json/api_parsing.h"
#include "core/offline/offline_cache.h"
#include "core/providers/provider_container.h"
#include "core/realtime/realtime_sync_registry.h"
#include "core/storage/ui_prefs.h"
#include "features/attachments/api/annotation_space_name.h"

#include <QPointer>
#include <QTimer>

namespace orvane {

// ---- the list ----

OrvaneList OrvaneListController::next(QList<OrvaneSummary> items, bool answered)
{
    // The counter is shared by all controllers and only grows, so revisions stay comparable across
    // rebuilds. The first is 1, which leaves 0 for a pick made before there was a list.
    static quint64 revisions = 0;
    return {std::move(items), ++revisions, answered};
}

QCoro::Task<OrvaneList> OrvaneListController::build(Ref ref)
{
    const std::optional<QString> userId = *ref.watch(sessionUserIdProvider);
    // Counted before the signed-out exit, so that signing out also makes a silentRefresh still
    // under way outdated.
    const quint64 build = ++m_builds;
    if (!userId)
        co_return next({}, false);
    m_repository = ref.watch(orvaneRepositoryProvider);
    const auto repository = m_repository;
    QPointer<OrvaneListController> self(this);
    co_await OfflineCache::ensureLoaded();
    // `this` may have been destroyed during the await, and the timer below needs it.
    if (!self)
        co_return next({}, false);
    const auto cached = peekSafely([&] { return repository->peekList(); });
    // An empty cached list counts as no cache: the build waits for the service, and a failure
    // there becomes the build's failure.
    if (!cached || cached->isEmpty()) {
        QList<OrvaneSummary> items = co_await repository->list();
        co_return next(std::move(items), true);
    }
    // Put off to the event loop, so the cached list is returned before the service is asked. That
    // list goes out with `answered` false, which keeps it from overruling a fresh pick.
    QTimer::singleShot(0, this, [self, build] {
        if (self && self->mounted())
            spawnDetached(self, self->silentRefresh(build), "revalidate spaces");
    });
    co_return next(*cached, false);
}

QCoro::Task<> OrvaneListController::silentRefresh(quint64 build)
{
    QPointer<OrvaneListController> self(this);
    const auto repository = m_repository;
    try {
        QList<OrvaneSummary> items = co_await repository->list();
        // A rebuild in the meantime makes this answer outdated: one started by build 2 is dropped
        // once m_builds is 3.
        if (self && self->mounted() && self->m_builds == build)
            self->setData(next(std::move(items), true));
    } catch (...) {
        // The cached list stays.
    }
}

QCoro::Task<> OrvaneListController::refresh()
{
    QPointer<OrvaneListController> self(this);
    // No build has run for a signed-in user yet, so there is nothing to refresh.
    if (!m_repository)
        co_return;
    const auto repository = m_repository;
    try {
        QList<OrvaneSummary> items = co_await repository->list();
        if (self && self->mounted())
            self->setData(next(std::move(items), true));
    } catch (...) {
        // Unlike silentRefresh, a refresh that was asked for shows its failure in the state.
        if (self && self->mounted())
            self->setFailure(std::current_exception());
    }
}

QCoro::Task<OrvaneDetail> OrvaneListController::create(QString name, bool joinApprovalRequired)
{
    QPointer<OrvaneListController> self(this);
    const auto repository = ref().read(orvaneRepositoryProvider);
    OrvaneDetail created = co_await repository->create(name, joinApprovalRequired);
    // The list is rebuilt only after the service accepted the space; a failure goes to the caller
    // and leaves the list alone. The created space is returned even if the controller is gone.
    if (self && self->mounted())
        self->ref().invalidateSelf();
    co_return created;
}

QCoro::Task<JoinOrvaneOutcome> OrvaneListController::join(QString code, std::optional<QString> note)
{
    QPointer<OrvaneListController> self(this);
    const auto repository = ref().read(orvaneRepositoryProvider);
    JoinOrvaneOutcome outcome = co_await repository->join(code, note);
    // Runs for each outcome, a pending one included, not only for JOINED.
    if (self && self->mounted())
        self->ref().invalidateSelf();
    co_return outcome;
}

// Passes the answer through without touching the list's state.
QCoro::Task<OrvaneDetail> OrvaneListController::detail(QString orvaneId)
{
    const auto repository = ref().read(orvaneRepositoryProvider);
    OrvaneDetail d = co_await repository->detail(orvaneId);
    co_return d;
}

// ---- one space ----

QCoro::Task<OrvaneDetailValue> OrvaneDetailController::build(Ref ref, QString orvaneId)
{
    // Kept for the later methods, which take no id and act on this space.
    m_orvaneId = orvaneId;
    m_repository = ref.watch(orvaneRepositoryProvider);
    const quint64 build = ++m_builds;
    const auto repository = m_repository;
    const auto cached = peekSafely([&] { return repository->peekDetail(orvaneId); });
    QPointer<OrvaneDetailController> self(this);
    if (!cached) {
        OrvaneDetail d = co_await repository->detail(orvaneId);
        // next is called through the controller, so when that is gone the detail goes out with
        // revision 0.
        co_return self ? self->next(std::move(d)) : OrvaneDetailValue{std::move(d), 0};
    }
    // As with the list, the cached detail is returned first and checked against the service
    // afterwards.
    QTimer::singleShot(0, this, [self, build] {
        if (self && self->mounted())
            spawnDetached(self, self->silentRefresh(build), "revalidate spaces");
    });
    co_return next(*cached);
}

QCoro::Task<> OrvaneDetailController::silentRefresh(quint64 build)
{
    QPointer<OrvaneDetailController> self(this);
    const auto repository = m_repository;
    const QString id = m_orvaneId;
    try {
        OrvaneDetail d = co_await repository->detail(id);
        // An answer that belongs to an earlier build is dropped; a failure leaves the cached
        // detail in place.
        if (self && self->mounted() && self->m_builds == build)
            self->setData(self->next(std::move(d)));
    } catch (...) {
    }
}

QCoro::Task<> OrvaneDetailController::refresh()
{
    QPointer<OrvaneDetailController> self(this);
    const auto repository = m_repository;
    const QString id = m_orvaneId;
    try {
        OrvaneDetail d = co_await repository->detail(id);
        if (self && self->mounted())
            self->setData(self->next(std::move(d)));
    } catch (...) {
        if (self && self->mounted())
            self->setFailure(std::current_exception());
    }
}

QCoro::Task<> OrvaneDetailController::updateSettings(std::optional<bool> membersCanPublish,
                                                     std::optional<bool> joinApprovalRequired,
                                                     std::optional<bool> hallTaskFeed)
{
    QPointer<OrvaneDetailController> self(this);
    OrvaneRepository::SettingsChange change;
    // An empty optional is handed on as empty, so the repository can tell "not given" from false.
    change.membersCanPublish = membersCanPublish;
    change.joinApprovalRequired = joinApprovalRequired;
    change.hallTaskFeed = hallTaskFeed;
    const auto repository = m_repository;
    OrvaneDetail d = co_await repository->updateSettings(m_orvaneId, change);
    if (!self || !self->mounted())
        co_return;
    self->setData(self->next(std::move(d)));
    // The list's summaries carry the settings too and would otherwise keep the old ones.
    self->ref().invalidate(orvaneListProvider);
}

QCoro::Task<> OrvaneDetailController::changeMemberRole(QString userId, OrvaneRole role)
{
    QPointer<OrvaneDetailController> self(this);
    const auto repository = m_repository;
    OrvaneDetail d = co_await repository->changeMemberRole(m_orvaneId, userId, role);
    // The service answers with the whole detail, so no second request is needed. A failure goes to
    // the caller and the shown detail stays.
    if (self && self->mounted())
        self->setData(self->next(std::move(d)));
}

QCoro::Task<> OrvaneDetailController::removeMember(QString userId)
{
    QPointer<OrvaneDetailController> self(this);
    const auto repository = m_repository;
    co_await repository->removeMember(m_orvaneId, userId);
    if (!self || !self->mounted())
        co_return;
    // Removal brings back no detail, so it is fetched anew. refresh catches its own failure and
    // puts it in the state; the caller therefore sees an exception only if the removal itself
    // failed.
    co_await self->refresh();
}

QCoro::Task<OrvaneInvite> OrvaneDetailController::createInvite()
{
    const auto repository = m_repository;
    // OrvaneDetail holds no invites, so neither creating nor revoking one changes the state.
    OrvaneInvite invite = co_await repository->createInvite(m_orvaneId);
    co_return invite;
}

QCoro::Task<> OrvaneDetailController::revokeInvite(QString inviteId)
{
    const auto repository = m_repository;
    co_await repository->revokeInvite(m_orvaneId, inviteId);
}

QCoro::Task<> OrvaneDetailController::deleteOrvane()
{
    QPointer<OrvaneDetailController> self(this);
    const auto repository = m_repository;
    const QString id = m_orvaneId;
    co_await repository->deleteOrvane(id);
    if (!self || !self->mounted())
        co_return;
    // Reached only once the service has deleted the space; a failure before that leaves both the
    // list and this detail as they were.
    self->ref().invalidate(orvaneListProvider);
    self->ref().invalidateSelf();
}

// ---- the picked and the current space ----

std::optional<OrvaneSummary> ActiveOrvaneController::build(Ref &ref)
{
    // Watching the session drops the pick when the user changes. The id remembered for that user
    // is not read here but in buildCurrentOrvane.
    m_userId = *ref.watch(sessionUserIdProvider);
    return std::nullopt;
}

void ActiveOrvaneController::select(const std::optional<OrvaneSummary> &summary)
{
    const auto list = ref().read(orvaneListProvider);
    // Noted before setState, because whoever reacts to the new pick compares the list's revision
    // with this number.
    m_selectedAt = list.hasValue() ? list.value().revision : 0;
    setState(summary);
    // Remembered per user, so a pick made while signed out is not stored. Picking nothing writes
    // an empty value in place of the id.
    if (m_userId)
        spawnDetached(
            this, UiPrefs::writeActiveOrvane(*m_userId, summary ? std::optional<QString>(summary->id) : std::nullopt),
            "remember the active space");
}

void ActiveOrvaneController::selectById(const QString &orvaneId)
{
    const auto list = ref().read(orvaneListProvider);
    // Without a list, or with an id it does not hold, the present pick stays.
    if (!list.hasValue())
        return;
    for (const OrvaneSummary &s : list.value().items)
        if (s.id == orvaneId) {
            select(s);
            return;
        }
}

// Looks for the picked id, or the stored one if nothing is picked, and returns the list's own
// copy, which may be newer than the pick. Say a space is picked at revision 4 and the list lacks
// it: the pick holds until the service answers with revision 5, and if that lacks it too, the
// first space is taken.
std::optional<OrvaneSummary> resolveCurrentOrvane(const std::optional<OrvaneSummary> &active,
                                                  const std::optional<QString> &storedId,
                                                  const std::optional<QList<OrvaneSummary>> &list,
                                                  bool listAnsweredSincePick)
{
    // While the list is unknown there is no current space, not even a picked one.
    if (!list)
        return std::nullopt;
    const std::optional<QString> wanted = active ? std::optional<QString>(active->id) : storedId;
    if (wanted)
        for (const OrvaneSummary &s : *list)
            if (s.id == *wanted)
                return s;
    // Created or joined a moment ago: the list does not hold it yet.
    if (active && !listAnsweredSincePick)
        return active;
    if (list->isEmpty())
        return std::nullopt;
    return list->first();
}

namespace detail {

std::optional<OrvaneSummary> buildCurrentOrvane(Ref &ref)
{
    const std::optional<QString> userId = *ref.watch(sessionUserIdProvider);
    const std::optional<OrvaneSummary> active = ref.watch(activeOrvaneProvider);
    const auto list = ref.watch(orvaneListProvider);
    std::optional<QString> stored;
    // The stored id matters only without a pick, so the preferences are not read otherwise.
    if (!active && userId)
        stored = UiPrefs::readActiveOrvane(*userId);
    bool answeredSincePick = false;
    // Only a list the service answered can overrule the pick; a cached one may have a higher
    // revision and still be older than the joining.
    if (active && list.hasValue() && list.value().answered)
        if (const ActiveOrvaneController *picker = ref.notifier(activeOrvaneProvider))
            answeredSincePick = list.value().revision > picker->selectedAtRevision();
    return resolveCurrentOrvane(
        active, stored, list.hasValue() ? std::optional<QList<OrvaneSummary>>(list.value().items) : std::nullopt,
        answeredSincePick);
}

QCoro::Task<QList<MyJoinRequest>> buildMyJoinRequests(Ref ref)
{
    const auto repository = ref.watch(orvaneRepositoryProvider);
    const QList<MyJoinRequest> all = co_await repository->myJoinRequests();
    QList<MyJoinRequest> pending;
    // Resolved requests are left out; the rest keep the service's order.
    for (const MyJoinRequest &r : all)
        if (r.status == QLatin1String("PENDING"))
            pending.append(r);
    co_return pending;
}

} // namespace detail

void useCurrentSpaceForAnnotations(ProviderContainer &container)
{
    container.override(attachments::annotationSpaceNameProvider, [](Ref &ref) -> std::optional<QString> {
        const auto current = ref.watch(currentOrvaneProvider);
        // Two levels are checked: whether the provider has a value, and whether that value holds a
        // space.
        if (!current || !*current)
            return std::nullopt;
        return (*current)->name;
    });
}

void registerOrvaneProviders(ProviderRegistry &registry)
{
    registry.add(orvaneRepositoryProvider);
    registry.add(orvaneListProvider);
    registry.add(orvaneDetailProvider);
    registry.add(activeOrvaneProvider);
    registry.add(currentOrvaneProvider);
    registry.add(myJoinRequestsProvider);

    auto &sync = RealtimeSyncRegistry::instance();
    // Static, so each sync registration happens once, on the first call, and lasts as long as the
    // program; the registry.add calls above run each time.
    static const RealtimeSyncRegistration listSync =
        sync.registerProvider(RealtimeSyncTarget::orvaneList, orvaneListProvider);
    static const RealtimeSyncRegistration detailSync =
        sync.registerFamily(RealtimeSyncTarget::orvaneDetail, orvaneDetailProvider);
    static const RealtimeSyncRegistration requestsSync =
        sync.registerProvider(RealtimeSyncTarget::myJoinRequests, myJoinRequestsProvider);
    static const RealtimeSyncRegistration currentSync =
        sync.registerCurrentOrvane([](ProviderContainer &container) -> std::optional<QString> {
            // Read at the moment of asking, not watched, so each call sees the space that is
            // current then.
            const auto current = container.read(currentOrvaneProvider);
            return current && *current ? std::optional<QString>((*current)->id) : std::nullopt;
        });
}

} // namespace orvane
