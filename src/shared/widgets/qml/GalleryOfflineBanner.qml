import QtQuick
import Orvane.Widgets

// The offline banner inside the banner host, for the kit gallery (it shows
// only while the client is offline; online, a caption says so).
NotificationBannerHost {
    width: 460
    height: 120
    Accessible.role: Accessible.Grouping
    Accessible.name: "离线横幅"

    GalleryCaption {
        visible: !OfflineFlag.offline
        anchors.centerIn: parent
        text: "当前在线，离线横幅不显示；断网后会出现在这里。"
    }
}
