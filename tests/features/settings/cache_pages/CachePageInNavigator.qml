import QtQuick
import Orvane.Widgets
import Orvane.Settings

// A category page as a navigator's first page, so that its viewer and its
// dialog open over it.
OrvaneNavigator {
    id: navigator
    property string category
    initialPage: Component {
        AttachmentCacheCategoryPage {
            category: navigator.category
        }
    }
}
