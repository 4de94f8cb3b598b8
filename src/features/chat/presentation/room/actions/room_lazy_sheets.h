#pragma once

#include "shared/widgets/route/lazy_component.h"

// The sheets and pages a room opens from its menus, tray and header: each is
// compiled, with what it imports, when it is first opened, so that opening a
// room pays for the list and the composer alone.

namespace orvane::chat {

// The pinned messages.
class ChatPinsSheetComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ChatPinsSheetComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Chat/ChatPinsSheet.qml"), parent)
    {}
};
// The room's settings.
class ChatSettingsSheetComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ChatSettingsSheetComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Chat/ChatSettingsSheet.qml"), parent)
    {}
};
// A hall's muted members.
class ChatHallMutesSheetComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ChatHallMutesSheetComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Chat/ChatHallMutesSheet.qml"), parent)
    {}
};
// The forward target.
class ChatForwardSheetComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ChatForwardSheetComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Chat/ChatForwardSheet.qml"), parent)
    {}
};
// The mention picker.
class ChatMentionSheetComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ChatMentionSheetComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Chat/ChatMentionSheet.qml"), parent)
    {}
};
// The task card picker.
class ChatTaskPickerSheetComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ChatTaskPickerSheetComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Chat/ChatTaskPickerSheet.qml"), parent)
    {}
};
// A message's quick reminder.
class ChatQuickReminderSheetComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ChatQuickReminderSheetComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Chat/ChatQuickReminderSheet.qml"), parent)
    {}
};
// The room's search (conversationId, conversationTitle, room).
class ChatSearchPageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ChatSearchPageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Chat/ChatSearchPage.qml"), parent)
    {}
};
// A space's shared files (orvaneId, orvaneName, hallConversationId).
class SpaceFilesPageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SpaceFilesPageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Attachments/OrvaneFilesPage.qml"), parent)
    {}
};
// Every reaction, by section.
class ReactionPickerSheetComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ReactionPickerSheetComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Chat/ReactionPickerSheet.qml"), parent)
    {}
};
// The quick reactions page.
class QuickReactionsPageComponent : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit QuickReactionsPageComponent(QObject *parent = nullptr)
        : LazyComponent(QStringLiteral("qrc:/Orvane/Chat/QuickReactionsPage.qml"), parent)
    {}
};

} // namespace orvane::chat
