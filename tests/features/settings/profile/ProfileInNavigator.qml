import QtQuick
import Orvane.Widgets
import Orvane.Settings

// The profile page as the first page of a navigator, which shows its dialogs and sheet.
OrvaneNavigator {
    initialPage: Component {
        AccountProfilePage {}
    }
}
