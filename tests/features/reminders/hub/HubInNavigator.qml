import QtQuick
import Orvane.Widgets
import Orvane.Reminders

// The hub as the first page of a navigator, so that list pages are pushed
// over it and its sheets open as they do in the client.
OrvaneNavigator {
    initialPage: Component {
        RemindersHubPage {}
    }
}
