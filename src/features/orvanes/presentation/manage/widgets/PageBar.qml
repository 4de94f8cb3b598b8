import QtQuick
import Orvane.Editor

// The space pages' bottom bar, from the editor kit: back, the refresh while
// `canRefresh` holds (refreshRequested), and the page's own actions at its end.
V2EditorActions {
    id: bar
    property bool canRefresh: false
    default property alias extra: holder.data
    signal refreshRequested()

    function goBack() {
        actions.pop()
    }

    width: parent ? Math.min(520, parent.width - 28) : 520
    hasBack: true
    refreshable: bar.canRefresh
    onRefreshTapped: bar.refreshRequested()
    onBack: bar.goBack()

    PageActions {
        id: actions
        context: bar
    }
    Row {
        id: holder
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
    }
}
