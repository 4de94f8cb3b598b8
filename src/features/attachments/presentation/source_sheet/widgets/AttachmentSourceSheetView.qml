pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Attachments

// Where new media comes from: one row per source the device offers; a tap
// closes the sheet with the row's source.
VurireSheet {
    id: sourceSheet
    // attachmentSourceChoice values
    property var rows: []

    maxHeightFactor: 0.8
    body: Component {
        Item {
            id: bodyRoot
            implicitHeight: list.implicitHeight + 24
            GroupedSection {
                id: list
                x: 16
                y: 4
                width: bodyRoot.width - 32
                Repeater {
                    model: sourceSheet.rows
                    GroupedRow {
                        id: sourceRow
                        required property attachmentSourceChoice modelData
                        objectName: modelData.key
                        title: modelData.title
                        subtitle: modelData.subtitle
                        subtitleLines: 1
                        chevron: false
                        // Keeps the leading slot; the glyph is drawn over it.
                        leading: Component {
                            Item {
                                width: 22
                                height: 22
                            }
                        }
                        AttachmentGlyph {
                            x: 14
                            anchors.verticalCenter: parent.verticalCenter
                            width: 22
                            height: 22
                            size: 22
                            name: sourceRow.modelData.icon
                            color: Tokens.palette.accent
                        }
                        tappable: true
                        onClicked: {
                            KitRules.haptic("selection")
                            if (sourceSheet.route)
                                sourceSheet.route.close(sourceRow.modelData.value)
                        }
                    }
                }
            }
        }
    }
}
