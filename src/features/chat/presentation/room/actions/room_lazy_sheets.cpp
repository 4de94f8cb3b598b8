/*
 * Maps each room sheet to the QML document that draws it, and points the lazy component at that
 * document whenever the chosen sheet changes.
 */
#include "features/chat/presentation/room/actions/room_lazy_sheets.h"

namespace orvane::chat {

namespace {

QString fileOf(ChatRoomSheet::Sheet sheet)
{
    using Sheet = ChatRoomSheet::Sheet;
    // There is no default case, so a compiler that checks enum switches can warn when a new sheet
    // is added without a document.
    switch (sheet) {
    case Sheet::Pins:
        return QStringLiteral("qrc:/Orvane/Chat/ChatPinsSheet.qml");
    case Sheet::Settings:
        return QStringLiteral("qrc:/Orvane/Chat/ChatSettingsSheet.qml");
    case Sheet::HallMutes:
        return QStringLiteral("qrc:/Orvane/Chat/ChatHallMutesSheet.qml");
    case Sheet::Forward:
        return QStringLiteral("qrc:/Orvane/Chat/ChatForwardSheet.qml");
    case Sheet::Mention:
        return QStringLiteral("qrc:/Orvane/Chat/ChatMentionSheet.qml");
    case Sheet::TaskPicker:
        return QStringLiteral("qrc:/Orvane/Chat/ChatTaskPickerSheet.qml");
    case Sheet::QuickReminder:
        return QStringLiteral("qrc:/Orvane/Chat/ChatQuickReminderSheet.qml");
    case Sheet::Search:
        return QStringLiteral("qrc:/Orvane/Chat/ChatSearchPage.qml");
    case Sheet::SpaceFiles:
        return QStringLiteral("qrc:/Orvane/Attachments/OrvaneFilesPage.qml");
    case Sheet::ReactionPicker:
        return QStringLiteral("qrc:/Orvane/Chat/ReactionPickerSheet.qml");
    case Sheet::QuickReactions:
        return QStringLiteral("qrc:/Orvane/Chat/QuickReactionsPage.qml");
    }
    return {};
}

} // namespace

// The base class starts with the document of Pins, the value m_sheet starts with, so
// setSheet(Pins) on a new object can return early.
ChatRoomSheet::ChatRoomSheet(QObject *parent) : LazyComponent(fileOf(Sheet::Pins), parent) {}

void ChatRoomSheet::setSheet(Sheet sheet)
{
    if (sheet == m_sheet)
        return;
    // Sheet and URL are both set before the signal, so a handler that reads sheet() already gets
    // the new one.
    m_sheet = sheet;
    setUrl(QUrl(fileOf(sheet)));
    emit sheetChanged();
}

} // namespace orvane::chat
