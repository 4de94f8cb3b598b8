import QtQuick
import Orvane.Widgets
import Orvane.Chat

// The block list as the first page of a navigator, so that its pop-confirm
// comes over it as it does in the client.
OrvaneNavigator {
    initialPage: Component {
        BlockedUsersPage {}
    }
}
