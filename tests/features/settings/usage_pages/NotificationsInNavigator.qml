import QtQuick
import Orvane.Widgets
import Orvane.Notifications

// The notification center as the first page of a navigator, so that the
// pages its notifications lead to are pushed over it.
OrvaneNavigator {
    initialPage: Component {
        NotificationCenterPage {}
    }
}
