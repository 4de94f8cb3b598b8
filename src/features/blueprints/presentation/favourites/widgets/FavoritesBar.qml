import QtQuick
import Orvane.Editor

// The favourites page's bottom bar: back and refresh.
V2EditorActions {
    id: bar
    signal refreshRequested()
    hasBack: true
    refreshable: true
    onRefreshTapped: bar.refreshRequested()
}
