import QtQuick
import Orvane.Widgets
import Orvane.Editor
import Orvane.Settings

// The create form's actions under it: "取消", and "生成令牌", which waits for
// the network and reads "生成中…" while the token is being created. "取消"
// is disabled meanwhile too. The dialog hands its actions only their route:
// the form is the page controller's, through its handle.
Row {
    id: actions
    property OrvaneModalRoute route: null
    readonly property PatCreateForm form: handle.controller ? handle.controller.createForm : null
    readonly property bool idle: actions.form ? !actions.form.submitting : false
    spacing: 10

    PersonalTokensHandle {
        id: handle
    }

    QuietButton {
        objectName: "pat-create-cancel"
        anchors.verticalCenter: parent.verticalCenter
        text: "取消"
        buttonHeight: 44
        enabled: actions.idle
        Accessible.name: "取消"
        onClicked: { if (actions.route) actions.route.dismiss() }
    }
    V2EditorPrimaryButton {
        objectName: "pat-create-submit"
        anchors.verticalCenter: parent.verticalCenter
        label: "生成令牌"
        busy: actions.form ? actions.form.submitting : false
        busyLabel: "生成中…"
        onTriggered: { if (actions.form) actions.form.submit(actions) }
    }
}
