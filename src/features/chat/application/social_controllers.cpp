/*
 * Loads the friend list, the friend requests and the blocked users, and shapes the first two into
 * list rows. In both controllers build() fetches the first value and listens for friend changes,
 * each of which starts refresh(). The changed signal then runs present(), which rebuilds the rows
 * from the state. refresh() waits on the repository, so after the wait it checks that its
 * controller still exists and is mounted before touching it. The blocked users need no controller,
 * just a load function.
 */
#include "features/chat/application/social_controllers.h"

#include "core/actions/action_state.h"
#include "core/auth/auth_providers.h"
#include "core/errors/api_exception.h"
#include "core/realtime/realtime_providers.h"
#include "features/chat/data/social_repository.h"

#include <QPointer>
#include <algorithm>

namespace orvane::chat {

QString friendRequestStatusLabel(FriendRequestStatus status)
{
    switch (status) {
    case FriendRequestStatus::pending:
        return {};
    case FriendRequestStatus::accepted:
        return QStringLiteral("已成为好友");
    case FriendRequestStatus::rejected:
        return QStringLiteral("未通过");
    case FriendRequestStatus::cancelled:
        return QStringLiteral("已撤回");
    }
    // Reached only by a value outside the four cases; it gets the same empty label as a pending
    // request.
    return {};
}

namespace {

FriendRequestRow requestRow(const FriendRequest &r)
{
    FriendRequestRow row;
    row.requestId = r.id;
    row.userId = r.user.id;
    row.displayName = r.user.displayName;
    row.avatarPreset = r.user.avatarPreset.value_or(QString());
    row.message = r.message;
    // QML reads this flag and the label, because status itself is not among the row's properties.
    row.pending = r.status == FriendRequestStatus::pending;
    row.status = r.status;
    row.statusLabel = friendRequestStatusLabel(r.status);
    return row;
}

// Keyed by request and not by user, so two requests with the same person stay separate rows.
KeyedListModel<FriendRequestRow>::KeyOf requestKey()
{
    return [](const FriendRequestRow &r) { return r.requestId; };
}

std::vector<KeyedListModel<FriendRequestRow>::Role> requestRoles()
{
    return {{"request", [](const FriendRequestRow &r) { return QVariant::fromValue(r); }}};
}

} // namespace

// Upper-case Latin letters come before lower-case ones ("Zoe" before "amy"), and friends with
// equal names keep the order they came in.
QList<Friend> sortFriends(QList<Friend> friends)
{
    // QString's operator< compares UTF-16 code units.
    std::stable_sort(friends.begin(), friends.end(),
                     [](const Friend &a, const Friend &b) { return a.shownName() < b.shownName(); });
    return friends;
}

// ---- friends ----

FriendsController::FriendsController()
    : m_rows([](const FriendRow &r) { return r.userId; },
             {{"friend", [](const FriendRow &r) { return QVariant::fromValue(r); }}})
{
    // Tied to the signal, so neither build() nor refresh() has to call present() itself.
    connect(this, &NotifierObject::changed, this, &FriendsController::present);
}

QCoro::Task<QList<Friend>> FriendsController::build(Ref ref)
{
    (void)ref.watch(sessionUserIdProvider);
    const auto service = ref.watch(realtimeServiceProvider);
    const auto repository = ref.watch(socialRepositoryProvider);
    // Let go of first, so a repeated build does not keep an earlier listener, even when there is
    // no service this time.
    m_friendsChanged = EventSubscription();
    if (service) {
        // The listener captures a guarded pointer and not this, so an event after the controller's
        // end starts no refresh.
        QPointer<FriendsController> self(this);
        m_friendsChanged = service->friendsChanges().listen([self](const std::monostate &) {
            if (self && self->mounted())
                spawnDetached(self, self->refresh(), "refresh the friend list");
        });
    }
    ref.onDispose([this] { m_friendsChanged = EventSubscription(); });
    // Nothing is caught here: a failed first load leaves through the task, while refresh() handles
    // an ApiException itself.
    QList<Friend> friends = co_await repository->friends();
    co_return sortFriends(std::move(friends));
}

QCoro::Task<> FriendsController::refresh()
{
    QPointer<FriendsController> self(this);
    if (!mounted())
        co_return;
    const auto repository = ref().read(socialRepositoryProvider);
    try {
        QList<Friend> friends = co_await repository->friends();
        // The controller may have gone during the wait, so its members are reached through self
        // from here on.
        if (!self || !self->mounted())
            co_return;
        self->setData(sortFriends(std::move(friends)));
    } catch (const ApiException &) {
        if (!self || !self->mounted())
            co_return;
        // With a value present the exception is dropped and the rows stay as they were.
        if (!self->state().hasValue())
            self->setFailure(std::current_exception());
    }
}

void FriendsController::present()
{
    // Without a value the models are not touched, so earlier rows remain while there is nothing to
    // replace them with.
    if (!state().hasValue())
        return;
    std::vector<FriendRow> rows;
    rows.reserve(std::size_t(state().value().size()));
    // The row is filled by position, so the order must follow FriendRow's member declaration. All
    // six are strings, and a swapped pair would still compile.
    for (const Friend &f : state().value())
        rows.push_back(FriendRow{f.user.id, f.user.userCode, f.shownName(), f.user.displayName, f.remark,
                                 f.user.avatarPreset.value_or(QString())});
    m_rows.apply(std::move(rows));
}

// ---- friend requests ----

FriendRequestsController::FriendRequestsController()
    : m_incoming(requestKey(), requestRoles()), m_outgoing(requestKey(), requestRoles())
{
    connect(this, &NotifierObject::changed, this, &FriendRequestsController::present);
}

QCoro::Task<FriendRequests> FriendRequestsController::build(Ref ref)
{
    (void)ref.watch(sessionUserIdProvider);
    const auto service = ref.watch(realtimeServiceProvider);
    const auto repository = ref.watch(socialRepositoryProvider);
    // As in FriendsController, the old listener goes before a new one is set, so one event does
    // not start two reloads.
    m_friendsChanged = EventSubscription();
    if (service) {
        QPointer<FriendRequestsController> self(this);
        m_friendsChanged = service->friendsChanges().listen([self](const std::monostate &) {
            if (self && self->mounted())
                spawnDetached(self, self->refresh(), "refresh the friend requests");
        });
    }
    ref.onDispose([this] { m_friendsChanged = EventSubscription(); });
    FriendRequests requests = co_await repository->requests();
    // Unlike the friends, the requests are not sorted; they keep the repository's order.
    co_return requests;
}

QCoro::Task<> FriendRequestsController::refresh()
{
    QPointer<FriendRequestsController> self(this);
    if (!mounted())
        co_return;
    const auto repository = ref().read(socialRepositoryProvider);
    try {
        FriendRequests requests = co_await repository->requests();
        if (!self || !self->mounted())
            co_return;
        // Incoming and outgoing travel in one value, so a reload replaces both together.
        self->setData(std::move(requests));
    } catch (const ApiException &) {
        if (!self || !self->mounted())
            co_return;
        if (!self->state().hasValue())
            self->setFailure(std::current_exception());
    }
}

void FriendRequestsController::present()
{
    if (!state().hasValue())
        return;
    // Both lists are built in full from the same state before either model is changed.
    std::vector<FriendRequestRow> incoming;
    std::vector<FriendRequestRow> outgoing;
    for (const FriendRequest &r : state().value().incoming)
        incoming.push_back(requestRow(r));
    for (const FriendRequest &r : state().value().outgoing)
        outgoing.push_back(requestRow(r));
    m_incoming.apply(std::move(incoming));
    m_outgoing.apply(std::move(outgoing));
}

// ---- blocked users ----

QCoro::Task<QList<BlockedUser>> detail::loadBlockedUsers(Ref ref)
{
    (void)ref.watch(sessionUserIdProvider);
    const auto repository = ref.watch(socialRepositoryProvider);
    // No listener for friend changes is set up here, so such an event does not reload this list.
    QList<BlockedUser> blocked = co_await repository->blocked();
    co_return blocked;
}

} // namespace orvane::chat
