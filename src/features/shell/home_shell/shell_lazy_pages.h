#pragma once

#include "shared/widgets/route/lazy_component.h"

// The shell's content reached only on the way: each is compiled, with the
// modules it imports, when its tab is first shown or its page first opened,
// so that a session's first screen pays for the plaza alone.

namespace orvane::shell {

// The blueprints tab's master pane and the pages it opens.
class BlueprintsTabComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit BlueprintsTabComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Shell/ShellBlueprintsTab.qml"), parent)
    {}
};
// The messages tab's master pane and the pages it opens.
class MessagesTabComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit MessagesTabComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Shell/ShellMessagesTab.qml"), parent)
    {}
};
// The personal hub's master pane and the pages it opens.
class MyTabComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit MyTabComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Shell/ShellMyTab.qml"), parent)
    {}
};
// A space's schedules (orvaneId, orvaneName), from the plaza.
class SchedulesPageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SchedulesPageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Shell/ShellSchedulesPage.qml"), parent)
    {}
};
// The hub's feedback page.
class FeedbackPageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FeedbackPageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Feedback/FeedbackPage.qml"), parent)
    {}
};
// The hub's standalone on-device bots.
class LocalDirectBotsPageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit LocalDirectBotsPageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/LocalDirectPages/LocalDirectBotsPage.qml"), parent)
    {}
};
// The hub's storage page (initialTab "local" or "cloud").
class StorageSpacePageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit StorageSpacePageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Settings/StorageSpacePage.qml"), parent)
    {}
};
// The hub's account profile page.
class AccountProfilePageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit AccountProfilePageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Settings/AccountProfilePage.qml"), parent)
    {}
};
// The hub's compute usage page.
class ComputeUsagePageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ComputeUsagePageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Settings/ComputeUsagePage.qml"), parent)
    {}
};
// The privacy page's personal access tokens.
class PersonalTokensPageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PersonalTokensPageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Settings/PersonalTokensPage.qml"), parent)
    {}
};

// The hub's fun lab, 不要点 (it pushes the sticker editor itself).
class FunLabPageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FunLabPageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Settings/FunLabPage.qml"), parent)
    {}
};

// The hub's permission guide (without its launch mode).
class MacOsSetupGuidePageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit MacOsSetupGuidePageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Settings/MacOsSetupGuidePage.qml"), parent)
    {}
};

// The pages the controller opens (HomeShellController's taskDetailPage and
// the others) and the sheets they open in turn.
// A task's detail (taskId).
class TaskDetailPageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TaskDetailPageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Shell/ShellTaskDetailPage.qml"), parent)
    {}
};
// The receipt wallet of a space (orvaneId; empty without a space).
class TicketWalletPageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TicketWalletPageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Shell/ShellTicketWalletPage.qml"), parent)
    {}
};
// The messages tab's friend pages, opened in the tab's split: 添加好友 (its
// direct task goes through the shell), the friend requests (with their user
// cards) and the blocked users.
class AddFriendPageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit AddFriendPageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Shell/ShellAddFriendPage.qml"), parent)
    {}
};
class FriendRequestsPageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FriendRequestsPageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Shell/ShellFriendRequestsPage.qml"), parent)
    {}
};
class BlockedUsersPageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit BlockedUsersPageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Chat/BlockedUsersPage.qml"), parent)
    {}
};
// A space's completed tasks (orvaneId).
class TaskArchivePageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TaskArchivePageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Shell/ShellTaskArchivePage.qml"), parent)
    {}
};
// A space's recycle bin (orvaneId).
class TaskRecycleBinPageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TaskRecycleBinPageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Shell/ShellTaskRecycleBinPage.qml"), parent)
    {}
};
// A new task, a task from a blueprint, a schedule.
class TaskCreatePageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TaskCreatePageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Tasks/CreateTaskPage.qml"), parent)
    {}
};
// 扫描任务票, from the plaza's scan action.
class TicketScannerPageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TicketScannerPageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Tickets/TicketScannerPage.qml"), parent)
    {}
};
// 外观, from the rail's appearance button and the personal hub ("appearance").
class AppearancePageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit AppearancePageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Settings/AppearancePage.qml"), parent)
    {}
};
// This computer's host console ("local-host-console").
class HostConsolePageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit HostConsolePageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/LocalHosts/LocalHostConsolePage.qml"), parent)
    {}
};
// 角色卡库, from the blueprints tab's tools ("character-cards").
class CharacterCardsPageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit CharacterCardsPageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/CharacterCards/CharacterCardsPage.qml"), parent)
    {}
};
// 相册标注, from the blueprints tab's tools ("photo-annotate-hub").
class PhotoAnnotateHubPageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PhotoAnnotateHubPageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/PhotoAnnotate/PhotoAnnotateHubPage.qml"), parent)
    {}
};
class RemindersHubPageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit RemindersHubPageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Reminders/RemindersHubPage.qml"), parent)
    {}
};
// A conversation (conversationId).
class ChatRoomPageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ChatRoomPageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Shell/ShellChatPage.qml"), parent)
    {}
};
// A space's management page (orvaneId) and its join requests.
class SpaceManagePageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SpaceManagePageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Shell/ShellManagePage.qml"), parent)
    {}
};
class JoinRequestsPageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit JoinRequestsPageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Orvanes/OrvaneJoinRequestsPage.qml"), parent)
    {}
};
// A task shared into a conversation (taskId, orvaneId, orvaneName).
class ShareTaskSheetComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ShareTaskSheetComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Chat/ShareTaskSheet.qml"), parent)
    {}
};
// A user's card (userId, botCommands).
class UserCardSheetComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit UserCardSheetComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Shell/ShellUserCardSheet.qml"), parent)
    {}
};

} // namespace orvane::shell
