#pragma once

// The messages tab: the unread figures of its title and ribbon, the ribbon's
// indicator, the body's moves between segments, the pull-to-refresh of the
// conversation and friend segments and a conversation's pin.

#include "core/actions/action_state.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/chat/api/messages_tab_rules.h"

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane::chat {

class MessagesTabController : public ORVANE_NOTIFIER(quint64) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through MessagesTabHandle")
    Q_PROPERTY(int messages READ messages NOTIFY countsChanged FINAL)
    Q_PROPERTY(int friendRequests READ friendRequests NOTIFY countsChanged FINAL)
    Q_PROPERTY(int notifications READ notifications NOTIFY countsChanged FINAL)
    Q_PROPERTY(int titleCount READ titleCount NOTIFY countsChanged FINAL)
    Q_PROPERTY(orvane::ActionState *refreshing READ refreshing CONSTANT FINAL)
    Q_PROPERTY(orvane::ActionState *refreshingFriends READ refreshingFriends CONSTANT FINAL)
    Q_PROPERTY(orvane::ActionState *opening READ opening CONSTANT FINAL)

public:
    static constexpr int slideMs = 380;

    enum class Move { Stay, Jump, Animate };
    Q_ENUM(Move)

    MessagesTabController();
    ~MessagesTabController() override;
    quint64 build(Ref &ref) override;

    int messages() const { return m_messages; }
    int friendRequests() const { return m_friendRequests; }
    int notifications() const { return m_notifications; }
    int titleCount() const { return messagesTitleCount(m_messages, m_friendRequests, m_notifications); }
    ActionState *refreshing() { return &m_refreshing; }
    ActionState *refreshingFriends() { return &m_refreshingFriends; }
    ActionState *opening() { return &m_opening; }

    Q_INVOKABLE double indicatorWidth(double page) const { return ribbonIndicator(page, 0).width; }
    Q_INVOKABLE double indicatorCenter(double page, double tabWidth) const
    {
        return ribbonIndicator(page, tabWidth).centerX;
    }
    // The body settled on a page by a swipe: true when the segment follows
    // (with a selection haptic).
    Q_INVOKABLE bool swiped(int page, int selected);
    // A tap on the ribbon's tab `index`: true when it changes the segment
    // (with a selection haptic); the selected tab changes nothing.
    Q_INVOKABLE bool pick(int index, int selected);
    // The segment changed (from a tab, the shell or a swipe): how the body moves.
    Q_INVOKABLE orvane::chat::MessagesTabController::Move segmentChanged(int segment, double currentPage,
                                                                         bool reduceMotion)
    {
        return Move(int(m_pager.segmentChanged(segment, currentPage, reduceMotion)));
    }

    // Pull-to-refresh: the conversations (a failure reaches the error toast)
    // and the friends (which keep their lists and raise nothing).
    Q_INVOKABLE bool refreshConversations();
    Q_INVOKABLE bool refreshFriends();
    Q_INVOKABLE bool togglePin(const QString &conversationId);
    // The error states' retries: the list loads again.
    Q_INVOKABLE void retryConversations();
    Q_INVOKABLE void retryFriends();

    // A friend row's message button: opens (or creates) the direct chat;
    // directChatReady names it. A failure goes to the error toast.
    Q_INVOKABLE bool openDirectChat(const QString &userId);

signals:
    void countsChanged();
    void directChatReady(const QString &conversationId);

private:
    QCoro::Task<> reloadConversations();
    QCoro::Task<> reloadFriends();
    QCoro::Task<> openDirect(QString userId);
    void readCounts();

    int m_messages = 0;
    int m_friendRequests = 0;
    int m_notifications = 0;
    int m_notificationsToken = 0;
    QMetaObject::Connection m_unreadConnection;
    SegmentPager m_pager;
    ActionState m_refreshing;
    ActionState m_refreshingFriends;
    ActionState m_opening;
};

inline const NotifierProvider<MessagesTabController> messagesTabProvider{"messagesTab", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(MessagesTabHandle, orvane::chat::MessagesTabController, messagesTabProvider)

} // namespace orvane::chat
