import QtQuick
import Orvane.Widgets

// The offline banner inside the banner host, for the kit gallery (it shows
// only while the client is offline).
NotificationBannerHost {
    width: 460
    height: 120
    Accessible.role: Accessible.Grouping
    Accessible.name: "离线横幅"
}
