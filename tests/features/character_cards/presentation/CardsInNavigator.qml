import QtQuick
import Orvane.Widgets
import Orvane.CharacterCards

// The library as the first page of a navigator, so that the editor is
// pushed over it and its dialogs open as they do in the client.
OrvaneNavigator {
    initialPage: Component {
        CharacterCardsPage {}
    }
}
