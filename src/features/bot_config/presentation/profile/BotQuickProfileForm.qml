pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.BotConfig

// The "编辑资料" dialog's content for one bot: its name, description and
// avatar. It closes with true when a bot came back from the service (a save,
// or an avatar change before "取消"), else without a decision.
Item {
    id: form
    property OrvaneModalRoute route: null
    property string orvaneId: ""
    property string botId: ""

    width: parent ? parent.width : 420
    implicitHeight: host.item ? host.implicitHeight : 96
    height: implicitHeight

    BotQuickProfileHandle {
        id: handle
        key: form.orvaneId + "/" + form.botId
    }
    OrvanePageLoading {
        visible: !host.item && !(handle.controller && handle.controller.error !== "")
        anchors.fill: parent
        label: "正在加载…"
    }
    KitText {
        visible: !host.item && !!handle.controller && handle.controller.error !== ""
        width: parent.width
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: handle.controller ? handle.controller.error : ""
        font.pixelSize: 13
        font.weight: Font.Medium
        color: Tokens.palette.danger
        Accessible.name: text
    }
    KitPageHost {
        id: host
        width: parent.width
        ready: handle.controller ? handle.controller.hasValue : false
        BotQuickProfileFormBody {
            controller: handle.controller
            route: form.route
        }
    }
}
