#pragma once

// One user's card as the signed-in user sees it: the cached card at once and a
// fresh one from the service, the controls its relation offers, and the
// actions that change the relation. The actions run one at a time: each waits
// for the service, fetches the card again so the controls follow the new
// relation, then lets the friend list, the requests and the unread totals
// reload. A second tap while one runs sends nothing.

#include "core/actions/action_state.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/chat/domain/social_models.h"
#include "shared/widgets/states/state_rules.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace orvane::chat {

// What the card offers for a relation, and whether each part can be used now.
class UserCardControls {
    Q_GADGET
    QML_VALUE_TYPE(userCardControls)
    Q_PROPERTY(int primary MEMBER primary FINAL)
    Q_PROPERTY(bool primaryEnabled MEMBER primaryEnabled FINAL)
    Q_PROPERTY(bool friendRows MEMBER friendRows FINAL)
    Q_PROPERTY(bool blockAndReport MEMBER blockAndReport FINAL)
    Q_PROPERTY(bool secondaryEnabled MEMBER secondaryEnabled FINAL)

public:
    // self: "这是你自己"; friendOf: message and task; requested: withdraw;
    // incoming: reject and accept; blocked: unblock; none: add.
    enum Primary { SelfNote, FriendActions, Withdraw, Answer, Unblock, Add };

    int primary = Add; // a Primary
    bool primaryEnabled = false;
    bool friendRows = false;       // "设置备注" and "删除好友"
    bool blockAndReport = false;   // "加入黑名单" and "举报"
    bool secondaryEnabled = false; // the friend rows and the block and report buttons
    bool operator==(const UserCardControls &) const = default;
};

UserCardControls userCardControls(Relation relation, bool hasPendingRequest, bool busy);

// The card as the view reads it.
class UserCardInfo {
    Q_GADGET
    QML_VALUE_TYPE(userCardInfo)
    Q_PROPERTY(QString userId MEMBER userId FINAL)
    Q_PROPERTY(QString userCode MEMBER userCode FINAL)
    Q_PROPERTY(QString displayName MEMBER displayName FINAL)
    Q_PROPERTY(QString shownName MEMBER shownName FINAL)
    Q_PROPERTY(QString remark MEMBER remark FINAL)
    Q_PROPERTY(QString avatarPreset MEMBER avatarPreset FINAL)
    Q_PROPERTY(QString relation MEMBER relation FINAL)
    Q_PROPERTY(bool isBot MEMBER isBot FINAL)

public:
    QString userId, userCode, displayName, shownName, remark, avatarPreset;
    QString relation; // the wire value: SELF, FRIEND, REQUESTED, INCOMING, BLOCKED, NONE
    bool isBot = false;
    bool operator==(const UserCardInfo &) const = default;
};

class UserCardController : public ORVANE_NOTIFIER(quint64, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through UserCardHandle")
    Q_PROPERTY(bool hasCard READ hasCard NOTIFY cardChanged FINAL)
    Q_PROPERTY(orvane::chat::UserCardInfo card READ info NOTIFY cardChanged FINAL)
    Q_PROPERTY(orvane::chat::UserCardControls controls READ controls NOTIFY controlsChanged FINAL)
    Q_PROPERTY(QString failure READ failure NOTIFY failureChanged FINAL)
    Q_PROPERTY(orvane::ErrorInfo failureInfo READ failureInfo NOTIFY failureChanged FINAL)
    Q_PROPERTY(orvane::ActionState *acting READ acting CONSTANT FINAL)

public:
    // What the relation offers first (UserCardControls::Primary, for QML).
    enum Primary {
        SelfNote = UserCardControls::SelfNote,
        FriendActions = UserCardControls::FriendActions,
        Withdraw = UserCardControls::Withdraw,
        Answer = UserCardControls::Answer,
        Unblock = UserCardControls::Unblock,
        Add = UserCardControls::Add,
    };
    Q_ENUM(Primary)

    UserCardController();
    quint64 build(Ref &ref, QString userId) override;

    bool hasCard() const { return m_card.has_value(); }
    const std::optional<UserCard> &card() const { return m_card; }
    UserCardInfo info() const;
    UserCardControls controls() const;
    QString failure() const { return m_failure; }
    ErrorInfo failureInfo() const { return m_failureInfo; }
    ActionState *acting() { return &m_acting; }
    bool busy() const { return m_acting.busy(); }

    // Fetches the card; a failure shows only while no card is shown.
    QCoro::Task<> refresh();
    // The error state's retry: the skeleton again, then a fresh load.
    Q_INVOKABLE void retry();

    // The relation's actions; false when refused (busy, or nothing to act on).
    Q_INVOKABLE bool addFriend(const QString &note);
    Q_INVOKABLE bool accept();
    Q_INVOKABLE bool reject();
    Q_INVOKABLE bool withdraw();
    Q_INVOKABLE bool unblock();
    Q_INVOKABLE bool setRemark(const QString &remark);
    Q_INVOKABLE bool removeFriend();
    Q_INVOKABLE bool block();
    // Opens (or creates) the direct chat; directChatReady tells where it is.
    Q_INVOKABLE bool openDirectChat();

signals:
    void cardChanged();
    void controlsChanged();
    void failureChanged();
    // A request was accepted here (the card celebrates).
    void requestAccepted();
    // The direct chat with this user; alreadyOpen when its room is the open one.
    void directChatReady(const QString &conversationId, bool alreadyOpen);

private:
    enum class Change { SendRequest, Accept, Reject, Cancel, Unblock, SetRemark, RemoveFriend, Block };
    bool start(Change change, QString argument = {});
    QCoro::Task<> change(Change change, QString argument);
    QCoro::Task<> openDirect();
    void show(UserCard card);

    QString m_userId;
    std::optional<UserCard> m_card;
    QString m_failure;
    ErrorInfo m_failureInfo;
    quint64 m_loads = 0;
    ActionState m_acting;
};

inline const NotifierFamily<UserCardController, QString> userCardProvider{"userCard", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(UserCardHandle, orvane::chat::UserCardController, userCardProvider)

} // namespace orvane::chat
