#pragma once

// The friend pages: finding a user by user code, answering and withdrawing
// friend requests, and the blocked users with unblocking and its undo.

#include "core/actions/action_state.h"
#include "core/providers/list_model.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/chat/domain/social_models.h"
#include "shared/widgets/states/state_rules.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace orvane::chat {

// The add-friend page: one lookup at a time, the last one's card or error.
// The line under the user's own code on the add-friend page.
QString myUserCodeSubtitle(bool discoverable);

class AddFriendController : public ORVANE_NOTIFIER(quint64) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through AddFriendHandle")
    Q_PROPERTY(bool searching READ searching NOTIFY searchChanged FINAL)
    Q_PROPERTY(QString foundUserId READ foundUserId NOTIFY searchChanged FINAL)
    Q_PROPERTY(QString error READ error NOTIFY searchChanged FINAL)
    // The signed-in user's own code, shown so they can hand it on; blank hides the section.
    Q_PROPERTY(QString myUserCode READ myUserCode NOTIFY profileChanged FINAL)
    Q_PROPERTY(QString myUserCodeHint READ myUserCodeHint NOTIFY profileChanged FINAL)

public:
    quint64 build(Ref &ref) override;

    QString myUserCode() const { return m_myCode; }
    QString myUserCodeHint() const { return myUserCodeSubtitle(m_discoverable); }

    bool searching() const { return m_searching; }
    QString foundUserId() const { return m_found ? m_found->user.id : QString(); }
    const std::optional<UserCard> &found() const { return m_found; }
    QString error() const { return m_error; }

    // Looks the trimmed query up as typed; false when it is empty or a lookup runs.
    Q_INVOKABLE bool search(const QString &query);

signals:
    void searchChanged();
    void profileChanged();

private:
    QCoro::Task<> lookup(QString query);
    void followProfile(const Ref &ref);

    QString m_myCode;
    bool m_discoverable = true;

    bool m_searching = false;
    std::optional<UserCard> m_found;
    QString m_error;
};

inline const NotifierProvider<AddFriendController> addFriendProvider{"addFriend", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(AddFriendHandle, orvane::chat::AddFriendController, addFriendProvider)

// The friend requests page's actions. Each request has its own busy flag: a
// second tap on a request whose answer is still on its way sends nothing.
class FriendRequestsPageController : public ORVANE_NOTIFIER(quint64) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through FriendRequestsPageHandle")
    Q_PROPERTY(QStringList busyRequests READ busyRequests NOTIFY busyChanged FINAL)
    Q_PROPERTY(orvane::ActionState *acting READ acting CONSTANT FINAL)

public:
    quint64 build(Ref &ref) override;

    QStringList busyRequests() const { return QStringList(m_busy.begin(), m_busy.end()); }
    // Bind it beside busyRequests, whose signal tells when to read it again.
    Q_INVOKABLE bool isBusy(const QString &requestId) const { return m_busy.contains(requestId); }
    ActionState *acting() { return &m_acting; }

    // The error state's retry and the page's refresh: the requests load again.
    Q_INVOKABLE void reload();
    Q_INVOKABLE bool accept(const QString &requestId) { return start(Answer::Accept, requestId); }
    Q_INVOKABLE bool reject(const QString &requestId) { return start(Answer::Reject, requestId); }
    Q_INVOKABLE bool withdraw(const QString &requestId) { return start(Answer::Cancel, requestId); }

signals:
    void busyChanged();
    void requestAccepted(const QString &requestId);

private:
    enum class Answer { Accept, Reject, Cancel };
    bool start(Answer answer, const QString &requestId);
    QCoro::Task<> answer(Answer answer, QString requestId);
    void release(const QString &requestId);

    QSet<QString> m_busy;
    ActionState m_acting{ActionState::Mode::Counted};
};

inline const NotifierProvider<FriendRequestsPageController> friendRequestsPageProvider{"friendRequestsPage",
                                                                                       AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(FriendRequestsPageHandle, orvane::chat::FriendRequestsPageController, friendRequestsPageProvider)

class BlockedUserRow {
    Q_GADGET
    QML_VALUE_TYPE(blockedUserRow)
    Q_PROPERTY(QString userId MEMBER userId FINAL)
    Q_PROPERTY(QString userCode MEMBER userCode FINAL)
    Q_PROPERTY(QString displayName MEMBER displayName FINAL)
    Q_PROPERTY(QString avatarPreset MEMBER avatarPreset FINAL)

public:
    QString userId, userCode, displayName, avatarPreset;
    bool operator==(const BlockedUserRow &) const = default;
};

// The blocked users page: the list, unblocking, and the snackbar's undo that
// blocks again.
class BlockedUsersController : public ORVANE_NOTIFIER(quint64) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through BlockedUsersHandle")
    Q_PROPERTY(orvane::ListModelBase *users READ users CONSTANT FINAL)
    Q_PROPERTY(bool loading READ listLoading NOTIFY listChanged FINAL)
    Q_PROPERTY(QString listError READ listError NOTIFY listChanged FINAL)
    Q_PROPERTY(orvane::ErrorInfo listErrorInfo READ listErrorInfo NOTIFY listChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY listChanged FINAL)
    Q_PROPERTY(orvane::ActionState *acting READ acting CONSTANT FINAL)

public:
    BlockedUsersController();
    quint64 build(Ref &ref) override;

    ListModelBase *users() { return &m_rows; }
    bool listLoading() const { return m_loading; }
    QString listError() const { return m_error; }
    ErrorInfo listErrorInfo() const { return m_errorInfo; }
    int count() const { return m_rows.rowCount(); }
    ActionState *acting() { return &m_acting; }

    Q_INVOKABLE void reload();
    // Unblocks, then offers "撤销" that blocks the user again.
    Q_INVOKABLE bool unblock(const QString &userId, const QString &displayName);

signals:
    void listChanged();

private:
    QCoro::Task<> unblockUser(QString userId, QString displayName);
    QCoro::Task<> blockAgain(QString userId);

    KeyedListModel<BlockedUserRow> m_rows;
    bool m_loading = true;
    QString m_error;
    ErrorInfo m_errorInfo;
    ActionState m_acting;
};

inline const NotifierProvider<BlockedUsersController> blockedUsersPageProvider{"blockedUsersPage", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(BlockedUsersHandle, orvane::chat::BlockedUsersController, blockedUsersPageProvider)

} // namespace orvane::chat
