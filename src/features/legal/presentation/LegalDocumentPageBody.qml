pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Legal

// The title with the line under it, the rendered body (headings, sub-headings,
// dotted items and selectable paragraphs; nothing is a link), and for the
// credits the button that lists the components' licences.
Item {
    id: root
    required property LegalDocumentController controller
    property OrvaneRoute route: null

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height + 48 + actions.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            x: Math.max(24, (scroller.width - width) / 2)
            y: 24
            width: Math.min(720, scroller.width - 48)
            spacing: 0
            Item { width: 1; height: 16 }
            VurirePageTitle {
                width: parent.width
                title: root.controller.title
                subtitle: root.controller.subtitle
                compact: true
            }
            Item { width: 1; height: 8 }
            Repeater {
                model: root.controller.lines
                delegate: LegalLineView {
                    required property legalLineRow line
                    width: column.width
                    kind: line.kind
                    text: line.text
                    html: line.html
                }
            }
            Item {
                width: 1
                height: 20
                visible: root.controller.offersLicences
            }
            QuietButton {
                objectName: "legal-licences"
                visible: root.controller.offersLicences
                text: "查看组件许可全文"
                Accessible.name: text
                onClicked: licences.visible = true
            }
            Column {
                id: licences
                objectName: "legal-licences-list"
                visible: false
                width: parent.width
                spacing: 10
                topPadding: 16
                KitText {
                    text: "岚驿 · 组件许可"
                    font: Tokens.titleFont(16, 600)
                    color: Tokens.palette.textPrimary
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Repeater {
                    model: root.controller.components
                    delegate: Column {
                        id: componentRow
                        required property shippedComponentRow component
                        width: licences.width
                        spacing: 2
                        Accessible.role: Accessible.ListItem
                        Accessible.name: componentRow.component.name + "，" + componentRow.component.licence
                        KitText {
                            text: componentRow.component.name + "（" + componentRow.component.licence + "）"
                            font: Tokens.labelFont(14, 600)
                            color: Tokens.palette.textPrimary
                        }
                        KitText {
                            width: parent.width
                            wrapMode: Text.Wrap
                            maximumLineCount: 40
                            text: componentRow.component.use
                            font: Tokens.labelFont(13, 400)
                            color: Tokens.palette.textSecondary
                        }
                    }
                }
            }
        }
    }

    // The bottom action bar, with the back button only.
    V2EditorActions {
        id: actions
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        width: Math.min(520, root.width - 28)
        hasBack: true
        onBack: {
            if (OrvaneModals.navigatorOf(root))
                OrvaneModals.navigatorOf(root).maybePop()
        }
    }
}
