import QtQuick
import Orvane.Widgets
import Orvane.Tasks

// The plaza as the first page of a navigator, so that its menus open over it
// as they do in the client; the recycle bin it asks for is counted.
OrvaneNavigator {
    id: navigator
    property string recycleBinAskedFor: ""
    initialPage: Component {
        TaskPlazaPage {
            onOpenRecycleBin: orvaneId => navigator.recycleBinAskedFor = orvaneId
        }
    }
}
