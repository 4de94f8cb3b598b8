pragma ComponentBehavior: Bound

import QtQuick

// Stands in for the page of the same name until its own part lands.
StandInPage {
    id: page
    objectName: "ChatPage"
    property string conversationId: ""
    property string messageId: ""
    title: "会话"
    subtitle: conversationId
}
