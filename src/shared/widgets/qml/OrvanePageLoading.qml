import QtQuick

// A page while it loads: a centred loading indicator of size 56 with its label.
Item {
    id: page
    property string label: ""
    OrvaneLoadingIndicator {
        anchors.centerIn: parent
        label: page.label
        size: 56
    }
}
