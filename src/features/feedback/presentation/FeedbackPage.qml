import QtQuick
import Orvane.Widgets
import Orvane.Feedback

// "意见反馈" as the hub opens it (route "feedback").
Item {
    id: page
    objectName: "feedback-page"
    property OrvaneRoute route: null

    FeedbackPageHandle { id: handle }

    Loader {
        anchors.fill: parent
        active: !!handle.controller
        sourceComponent: Component {
            FeedbackPageBody {
                controller: handle.controller // qmllint disable unqualified
            }
        }
    }
}
