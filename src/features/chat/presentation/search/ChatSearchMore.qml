import QtQuick
import Orvane.Widgets
import Orvane.Chat

// The end of the results: the spinner while more load, else "加载更多"
// while the service has more.
Item {
    id: more
    property ChatSearchController controller: null

    width: ListView.view ? ListView.view.width : 0
    height: 56
    KitSpinner {
        visible: !!more.controller && more.controller.loadingMore
        anchors.centerIn: parent
    }
    QuietButton {
        objectName: "chat-search-more"
        visible: !!more.controller && !more.controller.loadingMore && more.controller.hasMore
        anchors.centerIn: parent
        text: "加载更多"
        onClicked: {
            if (more.controller)
                more.controller.loadMore()
        }
    }
}
