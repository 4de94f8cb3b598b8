#pragma once

// The friend list, the friend requests and the blocked users of the signed-in
// user. The friend list and the requests reload when the service says that
// friends changed; a failed reload keeps what is shown, only a first load
// shows its failure. Pages reload them after their own changes.

#include "core/providers/list_model.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "core/realtime/event_stream.h"
#include "features/chat/domain/social_models.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane::chat {

// A copy ordered by shown name, compared by UTF-16 code units.
QList<Friend> sortFriends(QList<Friend> friends);

// One friend as a roster row reads it.
class FriendRow {
    Q_GADGET
    QML_VALUE_TYPE(friendRow)
    Q_PROPERTY(QString userId MEMBER userId FINAL)
    Q_PROPERTY(QString userCode MEMBER userCode FINAL)
    Q_PROPERTY(QString shownName MEMBER shownName FINAL)
    Q_PROPERTY(QString displayName MEMBER displayName FINAL)
    Q_PROPERTY(QString remark MEMBER remark FINAL)
    Q_PROPERTY(QString avatarPreset MEMBER avatarPreset FINAL)

public:
    QString userId, userCode, shownName, displayName, remark, avatarPreset;
    bool operator==(const FriendRow &) const = default;
};

// The label of a request that is no longer pending ("" while pending).
QString friendRequestStatusLabel(FriendRequestStatus status);

// One friend request as its row reads it.
class FriendRequestRow {
    Q_GADGET
    QML_VALUE_TYPE(friendRequestRow)
    Q_PROPERTY(QString requestId MEMBER requestId FINAL)
    Q_PROPERTY(QString userId MEMBER userId FINAL)
    Q_PROPERTY(QString displayName MEMBER displayName FINAL)
    Q_PROPERTY(QString avatarPreset MEMBER avatarPreset FINAL)
    Q_PROPERTY(QString message MEMBER message FINAL)
    Q_PROPERTY(bool pending MEMBER pending FINAL)
    // The label of a request no longer pending ("已成为好友", …); "" while pending.
    Q_PROPERTY(QString statusLabel MEMBER statusLabel FINAL)

public:
    QString requestId, userId, displayName, avatarPreset, message;
    bool pending = true;
    FriendRequestStatus status = FriendRequestStatus::pending;
    QString statusLabel;
    bool operator==(const FriendRequestRow &) const = default;
};

class FriendsController : public ORVANE_ASYNC_NOTIFIER(QList<orvane::chat::Friend>) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through FriendsHandle")
    Q_PROPERTY(orvane::ListModelBase *friends READ friends CONSTANT FINAL)

public:
    FriendsController();
    QCoro::Task<QList<Friend>> build(Ref ref) override;
    // Reloads the list; a failure shows only while nothing is listed yet.
    QCoro::Task<> refresh();

    ListModelBase *friends() { return &m_rows; }

private:
    void present();

    EventSubscription m_friendsChanged;
    KeyedListModel<FriendRow> m_rows;
};

inline const AsyncNotifierProvider<FriendsController> friendsProvider{"friends", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(FriendsHandle, orvane::chat::FriendsController, friendsProvider)

class FriendRequestsController : public ORVANE_ASYNC_NOTIFIER(orvane::chat::FriendRequests) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through FriendRequestsHandle")
    Q_PROPERTY(orvane::ListModelBase *incoming READ incoming CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *outgoing READ outgoing CONSTANT FINAL)

public:
    FriendRequestsController();
    QCoro::Task<FriendRequests> build(Ref ref) override;
    QCoro::Task<> refresh();

    ListModelBase *incoming() { return &m_incoming; }
    ListModelBase *outgoing() { return &m_outgoing; }

private:
    void present();

    EventSubscription m_friendsChanged;
    KeyedListModel<FriendRequestRow> m_incoming;
    KeyedListModel<FriendRequestRow> m_outgoing;
};

inline const AsyncNotifierProvider<FriendRequestsController> friendRequestsProvider{"friendRequests", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(FriendRequestsHandle, orvane::chat::FriendRequestsController, friendRequestsProvider)

namespace detail {
QCoro::Task<QList<BlockedUser>> loadBlockedUsers(Ref ref);
}

// The blocked users; pages invalidate it after blocking or unblocking.
inline const FutureProvider<QList<BlockedUser>> blockedUsersProvider{"blockedUsers", &detail::loadBlockedUsers,
                                                                     AutoDispose::Yes};

} // namespace orvane::chat
