import QtQuick
import Orvane.Widgets
import Orvane.Identity

// The avatar flow on a navigator's first page, as the pages that use it hold it.
OrvaneNavigator {
    initialPage: Component {
        Item {
            objectName: "avatar-host"
            AvatarPickFlow {
                objectName: "avatar-flow"
                title: "岚驿头像"
            }
        }
    }
}
