pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.PhotoAnnotate

// 水印: which lines the current photo's watermark carries. Closes with the
// switches as the controller's watermarkAnswer gives them (all off too);
// dismissed, with nothing.
VurireSheet {
    id: sheet
    property ContinuousAnnotatePageController controller: null
    property bool timeOn: sheet.controller ? sheet.controller.watermarkChoice.time : true
    property bool personOn: sheet.controller ? sheet.controller.watermarkChoice.person : true
    property bool orgOn: sheet.controller ? sheet.controller.watermarkChoice.org : true

    title: "水印"
    subtitle: "盖在图片左下角，随图片一起保存"
    maxHeightFactor: 0.8

    component SwitchRow: GroupedRow {
        id: row
        property bool on: false
        signal flipped(bool value)
        chevron: false
        tappable: true
        trailing: Component {
            Item {
                width: 44
                height: 26
            }
        }
        onClicked: row.flipped(!row.on)
        OrvaneSwitch {
            id: rowSwitch
            objectName: row.objectName + "-switch"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            checked: row.on
            Accessible.name: row.title
            onToggled: row.flipped(rowSwitch.checked)
        }
    }

    body: Component {
        Column {
            width: sheet.width
            leftPadding: 16
            rightPadding: 16
            topPadding: 4
            bottomPadding: 8
            GroupedSection {
                width: sheet.width - 32
                SwitchRow {
                    objectName: "continuous-watermark-time"
                    icon: "clock"
                    title: "时间"
                    subtitle: "精确到分钟，取应用水印的时刻"
                    on: sheet.timeOn
                    onFlipped: (value) => sheet.timeOn = value
                }
                SwitchRow {
                    objectName: "continuous-watermark-person"
                    icon: "person"
                    title: "人员"
                    subtitle: "你的昵称"
                    on: sheet.personOn
                    onFlipped: (value) => sheet.personOn = value
                }
                SwitchRow {
                    objectName: "continuous-watermark-org"
                    icon: "institution"
                    title: "组织"
                    subtitle: "当前岚驿名称"
                    on: sheet.orgOn
                    onFlipped: (value) => sheet.orgOn = value
                }
            }
        }
    }
    footer: Component {
        Item {
            width: sheet.width
            implicitHeight: apply.height + 24
            InkButton {
                id: apply
                objectName: "continuous-watermark-apply"
                x: 16
                y: 8
                width: sheet.width - 32
                expand: true
                buttonHeight: 48
                text: sheet.controller ? sheet.controller.watermarkApplyLabel(sheet.timeOn, sheet.personOn, sheet.orgOn)
                                       : ""
                label: apply.text
                onClicked: {
                    if (sheet.route && sheet.controller)
                        sheet.route.close(sheet.controller.watermarkAnswer(sheet.timeOn, sheet.personOn, sheet.orgOn))
                }
            }
        }
    }
}
