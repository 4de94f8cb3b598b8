import QtQuick
import Orvane.Widgets
import Orvane.Settings

// The tokens page with the dialog of a token just created over it (the
// "created" demo): the options the page's form opens it with.
OrvaneNavigator {
    id: navigator
    readonly property string token: "orv_pat_3f9c1a7be2d84c6f90a5b1e7d3c2f48a6b0e9d1c7a5f3e2b8d4c6a0f1e9b7d3c"

    function openDemo(name: string) {
        if (name === "created")
            created.open(navigator)
    }
    OrvaneDialog {
        id: created
        title: "令牌已创建"
        subtitle: "仅展示这一次，请立即保存。"
        maxWidth: 480
        barrierDismissible: false
        content: Component {
            CreatedPatTokenContent {}
        }
        ModalProperty { name: "token"; value: navigator.token }
        ModalProperty {
            name: "configuration"
            value: "{\n  \"mcpServers\": {}\n}"
        }
    }
    initialPage: Component {
        PersonalTokensPage {}
    }
}
