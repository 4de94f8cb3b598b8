pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Feedback

// "意见反馈" as the hub opens it (route "feedback").
Item {
    id: page
    objectName: "feedback-page"
    property OrvaneRoute route: null

    FeedbackPageHandle { id: handle }

    KitPageHost {
        anchors.fill: parent
        ready: !!handle.controller
        FeedbackPageBody {
            controller: handle.controller
        }
    }
}
