import QtQuick
import Orvane.Widgets
import Orvane.Orvanes

// The privacy page as the first page of a navigator, which shows its dialogs.
OrvaneNavigator {
    initialPage: Component {
        PrivacySecurityPage {}
    }
}
