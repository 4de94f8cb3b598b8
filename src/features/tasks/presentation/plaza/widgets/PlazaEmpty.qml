import QtQuick
import Orvane.Widgets

// The plaza's empty state: a title, a message and an optional action.
V2EmptyState {
    id: empty
    property string message: ""
    property string action: ""
    signal actionPicked()
    body: empty.message
    actionLabel: empty.action
    hasAction: empty.action !== ""
    onActionTriggered: empty.actionPicked()
    Accessible.name: empty.title
}
