import QtQuick

// Centres its child in a vertically scrolling view without overscroll: in
// the middle when there is room, scrollable into view when there is not.
// Dragging it takes the focus away, which hides an on-screen keyboard.
Flickable {
    id: view
    default property alias content: holder.data
    contentWidth: width
    contentHeight: Math.max(height, holder.childrenRect.height)
    boundsBehavior: Flickable.StopAtBounds
    flickableDirection: Flickable.VerticalFlick
    clip: true
    onMovementStarted: view.forceActiveFocus()

    Item {
        id: holder
        width: view.width
        height: childrenRect.height
        y: Math.max(0, (view.height - height) / 2)
    }
}
