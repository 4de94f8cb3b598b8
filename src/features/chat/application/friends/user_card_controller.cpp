/*
 * Keeps one user's card, derives from it what the page may offer, and runs the actions that change
 * the relation. build() takes a cached card if there is one and starts a fetch; show() is where
 * later cards arrive and signal. The actions pass through start(), which refuses while m_acting is
 * busy, and change(), which calls the repository, fetches the card again and then invalidates the
 * friend and request lists. Opening the direct chat shares m_acting, so it cannot overlap a
 * change.
 */
#include "features/chat/application/friends/user_card_controller.h"

#include "core/errors/api_exception.h"
#include "core/logging/app_logger.h"
#include "features/chat/api/active_conversation.h"
#include "features/chat/application/chat_unread_controller.h"
#include "features/chat/application/social_controllers.h"
#include "features/chat/data/chat_repository.h"
#include "features/chat/data/social_repository.h"

#include <QPointer>

namespace orvane::chat {

UserCardControls userCardControls(Relation relation, bool hasPendingRequest, bool busy)
{
    using P = UserCardControls;
    // The defaults leave everything disabled, so a case sets only what its relation adds; self
    // keeps its primary part disabled.
    UserCardControls c;
    switch (relation) {
    case Relation::self:
        c.primary = P::SelfNote;
        break;
    case Relation::friendOf:
        c.primary = P::FriendActions;
        c.primaryEnabled = !busy;
        c.friendRows = true;
        break;
    case Relation::requested:
        c.primary = P::Withdraw;
        // Withdrawing needs the request's id. For a requested relation with no pending request the
        // button is still Withdraw but disabled, even when nothing is busy; incoming works the
        // same way.
        c.primaryEnabled = !busy && hasPendingRequest;
        break;
    case Relation::incoming:
        c.primary = P::Answer;
        c.primaryEnabled = !busy && hasPendingRequest;
        break;
    case Relation::blocked:
        c.primary = P::Unblock;
        c.primaryEnabled = !busy;
        break;
    case Relation::none:
        c.primary = P::Add;
        c.primaryEnabled = !busy;
        break;
    }
    c.blockAndReport = relation != Relation::self && relation != Relation::blocked;
    c.secondaryEnabled = !busy;
    return c;
}

UserCardController::UserCardController()
{
    // controls() depends on the busy state as well as on the card, so a busy change must signal
    // controlsChanged too.
    connect(&m_acting, &ActionState::busyChanged, this, &UserCardController::controlsChanged);
}

quint64 UserCardController::build(Ref &ref, QString userId)
{
    m_userId = userId;
    const auto repository = ref.watch(socialRepositoryProvider);
    // The cached card only bridges the wait, so a failure to read it is logged and the fetch below
    // still runs.
    try {
        if (std::optional<UserCard> cached = repository->peekCard(userId))
            m_card = std::move(*cached);
    } catch (const std::exception &e) {
        AppLogger::instance().warn(QStringLiteral("资料卡缓存读不出"), QString::fromUtf8(e.what()));
    }
    spawnDetached(this, refresh(), "load a user card");
    // The count grows with each build, so the notifier's state differs from the one before even
    // for the same user.
    return ++m_loads;
}

UserCardInfo UserCardController::info() const
{
    UserCardInfo i;
    if (!m_card)
        return i;
    i.userId = m_card->user.id;
    i.userCode = m_card->user.userCode;
    i.displayName = m_card->user.displayName;
    i.remark = m_card->remark;
    // The user's own remark wins over the display name: remark "Ann" with display name "Ann Lee"
    // shows "Ann", and an empty remark shows "Ann Lee".
    i.shownName = m_card->remark.isEmpty() ? m_card->user.displayName : m_card->remark;
    i.avatarPreset = m_card->user.avatarPreset.value_or(QString());
    i.relation = relationWire(m_card->relation);
    i.isBot = m_card->isBot();
    return i;
}

UserCardControls UserCardController::controls() const
{
    // With no card yet the relation is unknown, so busy is passed as true: the result is Add with
    // both the primary and the secondary parts disabled.
    if (!m_card)
        return userCardControls(Relation::none, false, true);
    return userCardControls(m_card->relation, m_card->pendingRequestId.has_value(), m_acting.busy());
}

void UserCardController::show(UserCard card)
{
    // A fetched card equal to the cached one emits nothing. An empty m_card never equals a card,
    // so the first one always signals.
    if (m_card == card)
        return;
    m_card = std::move(card);
    emit cardChanged();
    emit controlsChanged();
}

QCoro::Task<> UserCardController::refresh()
{
    QPointer<UserCardController> self(this);
    if (!mounted())
        co_return;
    const auto repository = ref().read(socialRepositoryProvider);
    try {
        UserCard card = co_await repository->card(m_userId);
        if (!self || !self->mounted())
            co_return;
        self->show(std::move(card));
        // A card that arrives ends an earlier failure, so the error state does not stay beside it.
        if (!self->m_failure.isEmpty()) {
            self->m_failure.clear();
            emit self->failureChanged();
        }
    } catch (...) {
        if (!self || !self->mounted())
            co_return;
        // A card already shown stays, and the failure with it goes unsaid.
        if (!self->m_card) {
            self->m_failure = ActionFeedback::userMessage(std::current_exception());
            self->m_failureInfo = ErrorInfo::of(std::current_exception());
            emit self->failureChanged();
        }
    }
}

void UserCardController::retry()
{
    if (!m_failure.isEmpty()) {
        m_failure.clear();
        emit failureChanged();
    }
    spawnDetached(this, refresh(), "reload a user card");
}

bool UserCardController::start(Change change, QString argument)
{
    if (!m_card || m_acting.busy())
        return false;
    return runAction(m_acting, this, &UserCardController::change, change, std::move(argument));
}

bool UserCardController::addFriend(const QString &note)
{
    return start(Change::SendRequest, note);
}
bool UserCardController::accept()
{
    // The pending id is tested before it is dereferenced, so without a request this returns false
    // and sends nothing. reject() and withdraw() follow the same order.
    return m_card && m_card->pendingRequestId && start(Change::Accept, *m_card->pendingRequestId);
}
bool UserCardController::reject()
{
    return m_card && m_card->pendingRequestId && start(Change::Reject, *m_card->pendingRequestId);
}
bool UserCardController::withdraw()
{
    return m_card && m_card->pendingRequestId && start(Change::Cancel, *m_card->pendingRequestId);
}
bool UserCardController::unblock()
{
    return start(Change::Unblock);
}
bool UserCardController::setRemark(const QString &remark)
{
    // A remark of blanks only becomes empty here, and info() treats an empty remark as none.
    return start(Change::SetRemark, remark.trimmed());
}
bool UserCardController::removeFriend()
{
    return start(Change::RemoveFriend);
}
bool UserCardController::block()
{
    return start(Change::Block);
}

QCoro::Task<> UserCardController::change(Change change, QString argument)
{
    QPointer<UserCardController> self(this);
    const auto repository = ref().read(socialRepositoryProvider);
    // Copied into the coroutine before the first wait, so the calls below do not depend on the
    // controller's member.
    const QString userId = m_userId;
    switch (change) {
    case Change::SendRequest: {
        const SendRequestResult result = co_await repository->sendRequest(userId, argument);
        // The service can answer a request with an immediate friendship, which the note tells the
        // user. The controller is checked here because the wait has just ended and it may be gone.
        if (result.accepted && self)
            self->m_acting.setNote(QStringLiteral("你们已经是好友了"));
        break;
    }
    case Change::Accept:
        co_await repository->accept(argument);
        break;
    case Change::Reject:
        co_await repository->reject(argument);
        break;
    case Change::Cancel:
        co_await repository->cancel(argument);
        break;
    case Change::Unblock:
        co_await repository->unblock(userId);
        break;
    case Change::SetRemark:
        co_await repository->setRemark(userId, argument);
        break;
    case Change::RemoveFriend:
        co_await repository->removeFriend(userId);
        break;
    case Change::Block:
        co_await repository->block(userId);
        break;
    }
    if (!self || !self->mounted())
        co_return;
    UserCard card = co_await repository->card(userId);
    if (!self || !self->mounted())
        co_return;
    // The new card is shown before the lists are invalidated, so the controls already match the
    // new relation when those start to reload.
    self->show(std::move(card));
    self->ref().invalidate(friendsProvider);
    self->ref().invalidate(friendRequestsProvider);
    if (auto *unread = self->ref().notifier(chatUnreadProvider))
        unread->requestRefresh();
    if (change == Change::Accept)
        emit self->requestAccepted();
}

bool UserCardController::openDirectChat()
{
    if (!m_card || m_acting.busy())
        return false;
    return runAction(m_acting, this, &UserCardController::openDirect);
}

QCoro::Task<> UserCardController::openDirect()
{
    QPointer<UserCardController> self(this);
    const auto repository = ref().read(chatRepositoryProvider);
    const Conversation conversation = co_await repository->openDirect(m_userId);
    if (!self || !self->mounted())
        co_return;
    // The open conversation is read after the wait, so alreadyOpen reflects the room open at this
    // moment and not the one at the tap.
    emit self->directChatReady(conversation.id, activeConversationId().value() == conversation.id);
}

} // namespace orvane::chat
