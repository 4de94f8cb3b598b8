/*
 * Drives three friend pages: looking a user up, answering friend requests and managing the blocked
 * list. An action returns at once whether it started, and a coroutine then waits for the
 * repository and reaches its controller afterwards only through a QPointer, since the page may be
 * gone by then. Answers and block changes do not edit the lists by hand: they refresh or
 * invalidate the shared providers, and the blocked rows are rebuilt when blockedUsersProvider
 * reports a new value.
 */
#include "features/chat/application/friends/friend_pages_controllers.h"

#include "core/auth/auth_providers.h"
#include "core/errors/api_exception.h"
#include "features/chat/application/chat_unread_controller.h"
#include "features/chat/application/social_controllers.h"
#include "features/chat/data/social_repository.h"
#include "features/orvanes/api/session_profile.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QPointer>

namespace orvane::chat {

// ---- add friend ----

QString myUserCodeSubtitle(bool discoverable)
{
    return discoverable ? QStringLiteral("把它告诉对方，对方就能找到你")
                        : QStringLiteral("你已关闭“可被搜索”，只有同岚驿成员能加你");
}

quint64 AddFriendController::build(Ref &ref)
{
    (void)ref.watch(socialRepositoryProvider);
    // Sign-in changes can alter the user's own code or its discoverability while the page is open,
    // so they run followProfile again.
    ref.listen(authControllerProvider, [this](const auto &) {
        if (mounted())
            followProfile(this->ref());
    });
    followProfile(ref);
    return 0;
}

void AddFriendController::followProfile(const Ref &ref)
{
    const auto profile = orvanes::sessionProfileOf(ref);
    const QString code = profile ? profile->userCode.trimmed() : QString();
    // Without a profile the code is blank, which hides the section, and discoverable falls back to
    // true, the same value the member starts with.
    const bool discoverable = profile ? profile->discoverable : true;
    // An auth change that leaves both values alone emits nothing, so the bindings are not read
    // again for it.
    if (code == m_myCode && discoverable == m_discoverable)
        return;
    m_myCode = code;
    m_discoverable = discoverable;
    emit profileChanged();
}

bool AddFriendController::search(const QString &query)
{
    const QString trimmed = query.trimmed();
    // A query typed while a lookup runs is refused, not queued, so two results can never race for
    // m_found.
    if (trimmed.isEmpty() || m_searching)
        return false;
    m_searching = true;
    m_error.clear();
    // The previous card and error go before the signal, so the page does not show an old result
    // while the new lookup runs.
    m_found.reset();
    emit searchChanged();
    spawnDetached(this, lookup(trimmed), "look a user up");
    return true;
}

QCoro::Task<> AddFriendController::lookup(QString query)
{
    QPointer<AddFriendController> self(this);
    const auto repository = ref().read(socialRepositoryProvider);
    // The outcome stays in locals until the controller is known to be alive; at most one of the
    // two is filled.
    std::optional<UserCard> found;
    QString error;
    try {
        found = co_await repository->lookup(query);
    } catch (...) {
        // Whatever went wrong ends the search, so the button comes back.
        error = ActionFeedback::userMessage(std::current_exception());
    }
    if (!self || !self->mounted())
        co_return;
    self->m_found = std::move(found);
    self->m_error = error;
    self->m_searching = false;
    emit self->searchChanged();
}

// ---- friend requests ----

quint64 FriendRequestsPageController::build(Ref &ref)
{
    (void)ref.watch(socialRepositoryProvider);
    return 0;
}

void FriendRequestsPageController::reload()
{
    if (mounted())
        ref().invalidate(friendRequestsProvider);
}

bool FriendRequestsPageController::start(Answer answer, const QString &requestId)
{
    if (requestId.isEmpty() || m_busy.contains(requestId))
        return false;
    // The flag is set before the action starts, so a second tap on the same request is refused at
    // once. If runAction refuses, the flag must be taken back here because answer(), which
    // normally releases it, will not.
    m_busy.insert(requestId);
    emit busyChanged();
    if (!runAction(m_acting, this, &FriendRequestsPageController::answer, answer, requestId)) {
        release(requestId);
        return false;
    }
    return true;
}

void FriendRequestsPageController::release(const QString &requestId)
{
    // remove() tells whether the id was there, so releasing an id twice signals only once.
    if (m_busy.remove(requestId))
        emit busyChanged();
}

QCoro::Task<> FriendRequestsPageController::answer(Answer answer, QString requestId)
{
    QPointer<FriendRequestsPageController> self(this);
    const auto repository = ref().read(socialRepositoryProvider);
    // The request's flag clears however the answer ends.
    struct Release {
        // The destructor runs when the coroutine ends, by co_return or by an exception. The owner
        // is a QPointer because the controller can be destroyed during a wait.
        QPointer<FriendRequestsPageController> owner;
        QString id;
        ~Release()
        {
            if (owner)
                owner->release(id);
        }
    } release{self, requestId};
    switch (answer) {
    case Answer::Accept:
        co_await repository->accept(requestId);
        break;
    case Answer::Reject:
        co_await repository->reject(requestId);
        break;
    case Answer::Cancel:
        co_await repository->cancel(requestId);
        break;
    }
    // An exception from the repository leaves before this point, so a failed answer refreshes
    // nothing and emits no requestAccepted.
    if (!self || !self->mounted())
        co_return;
    // Waiting for the refresh keeps the request's busy flag set until the reload is over, so its
    // buttons do not come back on a row that is about to go.
    if (auto *requests = self->ref().notifier(friendRequestsProvider)) {
        co_await requests->refresh();
        if (!self || !self->mounted())
            co_return;
    }
    self->ref().invalidate(friendsProvider);
    if (auto *unread = self->ref().notifier(chatUnreadProvider))
        unread->requestRefresh();
    if (answer == Answer::Accept)
        emit self->requestAccepted(requestId);
}

// ---- blocked users ----

BlockedUsersController::BlockedUsersController()
    : m_rows([](const BlockedUserRow &r) { return r.userId; },
             {{"blocked", [](const BlockedUserRow &r) { return QVariant::fromValue(r); }}})
{}

quint64 BlockedUsersController::build(Ref &ref)
{
    (void)ref.watch(socialRepositoryProvider);
    QPointer<BlockedUsersController> self(this);
    ref.listen(
        blockedUsersProvider,
        [self](const AsyncValue<QList<BlockedUser>> &value) {
            if (!self)
                return;
            // Loading and error count only while no list is held. With three rows shown, a reload
            // that fails leaves loading false, the error empty and the three rows in place.
            self->m_loading = value.isLoading() && !value.hasValue();
            self->m_error =
                value.hasError() && !value.hasValue() ? ActionFeedback::userMessage(value.error()) : QString();
            self->m_errorInfo = self->m_error.isEmpty() ? ErrorInfo{} : ErrorInfo::of(value.error());
            if (const QList<BlockedUser> *list = value.valueOrNull()) {
                std::vector<BlockedUserRow> rows;
                rows.reserve(std::size_t(list->size()));
                for (const BlockedUser &b : *list)
                    rows.push_back(
                        {b.user.id, b.user.userCode, b.user.displayName, b.user.avatarPreset.value_or(QString())});
                self->m_rows.apply(std::move(rows));
            }
            emit self->listChanged();
        },
        true);
    return 0;
}

void BlockedUsersController::reload()
{
    if (mounted())
        ref().invalidate(blockedUsersProvider);
}

bool BlockedUsersController::unblock(const QString &userId, const QString &displayName)
{
    return runAction(m_acting, this, &BlockedUsersController::unblockUser, userId, displayName);
}

QCoro::Task<> BlockedUsersController::unblockUser(QString userId, QString displayName)
{
    QPointer<BlockedUsersController> self(this);
    const auto repository = ref().read(socialRepositoryProvider);
    co_await repository->unblock(userId);
    if (!self || !self->mounted())
        co_return;
    self->ref().invalidate(blockedUsersProvider);
    // The snackbar can outlast the page, so its undo holds a weak pointer and does nothing once
    // the controller is gone or unmounted. The undo runs under the same m_acting as the
    // unblocking.
    OrvaneSnackbar::show(QStringLiteral("已把 ") + displayName + QStringLiteral(" 移出黑名单"), [self, userId] {
        if (self && self->mounted())
            runAction(self->m_acting, self.data(), &BlockedUsersController::blockAgain, userId);
    });
}

QCoro::Task<> BlockedUsersController::blockAgain(QString userId)
{
    QPointer<BlockedUsersController> self(this);
    const auto repository = ref().read(socialRepositoryProvider);
    co_await repository->block(userId);
    if (self && self->mounted())
        self->ref().invalidate(blockedUsersProvider);
}

} // namespace orvane::chat
