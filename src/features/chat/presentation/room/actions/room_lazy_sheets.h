#pragma once

#include "shared/widgets/route/lazy_component.h"

#include <QtQml/qqmlregistration.h>

// The sheets and pages a room opens from its menus, tray and header: each is
// compiled, with what it imports, when it is first opened, so that opening a
// room pays for the list and the composer alone.

namespace orvane::chat {

// One of them, named by `sheet`:
//   ChatRoomSheet { id: pinsSheet; sheet: ChatRoomSheet.Pins }
class ChatRoomSheet : public orvane::LazyComponent {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Sheet sheet READ sheet WRITE setSheet NOTIFY sheetChanged FINAL)

public:
    enum class Sheet {
        Pins,           // the pinned messages
        Settings,       // the room's settings
        HallMutes,      // a hall's muted members
        Forward,        // the forward target
        Mention,        // the mention picker
        TaskPicker,     // the task card picker
        QuickReminder,  // a message's quick reminder
        Search,         // the room's search (conversationId, conversationTitle, room)
        SpaceFiles,     // a space's shared files (orvaneId, orvaneName, hallConversationId)
        ReactionPicker, // every reaction, by section
        QuickReactions, // the quick reactions page
    };
    Q_ENUM(Sheet)

    explicit ChatRoomSheet(QObject *parent = nullptr);

    Sheet sheet() const { return m_sheet; }
    void setSheet(Sheet sheet);

signals:
    void sheetChanged();

private:
    Sheet m_sheet = Sheet::Pins;
};

} // namespace orvane::chat
