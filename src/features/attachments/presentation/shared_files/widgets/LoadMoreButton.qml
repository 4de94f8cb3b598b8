import QtQuick
import Orvane.Widgets
import Orvane.Attachments

// "加载更多" below the rows: "加载中…" and disabled while the next page loads.
QuietButton {
    id: root
    property OrvaneFilesController controller: null

    objectName: "orvane-files-load-more"
    text: root.controller ? root.controller.loadMoreLabel : "加载更多"
    activeFocusOnTab: true
    enabled: root.controller && !root.controller.loadingMore
    onClicked: root.controller.loadMore()
}
