pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.Attachments

// A space's shared files: member uploads, hall shares and bot output, with
// filter chips, paging, upload, opening, sending to the hall and removal.
Item {
    id: root
    objectName: "OrvaneFilesPage"
    required property string orvaneId
    property string orvaneName: ""
    property string hallConversationId: ""

    readonly property OrvaneFilesController controller: handle.controller
    property errorInfo noError

    OrvaneFilesHandle {
        id: handle
        key: root.orvaneId
    }
    OrvaneFilesActions {
        id: rowActions
        context: root
        controller: root.controller
        hallConversationId: root.hallConversationId
    }

    Rectangle {
        anchors.fill: parent
        color: Tokens.palette.background
    }

    Flickable {
        id: flick
        objectName: "orvane-files-scroll"
        anchors.fill: parent
        anchors.bottomMargin: bar.height
        contentWidth: width
        contentHeight: body.implicitHeight + 28 + 16
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: body
            width: Math.min(760, flick.width - 40)
            x: (flick.width - width) / 2
            topPadding: 16
            spacing: 16

            VurirePageTitle {
                width: parent.width
                compact: true
                title: "岚驿文件"
                subtitle: root.orvaneName
                count: root.controller && root.controller.countShown ? root.controller.count : 0
                Accessible.role: Accessible.Heading
                Accessible.name: "岚驿文件"
            }

            Flow {
                width: parent.width
                spacing: 8
                Repeater {
                    model: root.controller ? root.controller.filterKeys : []
                    delegate: FilterChip {
                        required property string modelData
                        required property int index
                        key: modelData
                        label: root.controller ? root.controller.filterLabels[index] : ""
                        selected: root.controller ? root.controller.filter === modelData : false
                        onPicked: if (root.controller) root.controller.selectFilter(modelData)
                    }
                }
            }

            V2LoadingList {
                objectName: "orvane-files-skeleton"
                width: parent.width
                visible: root.controller ? root.controller.showSkeleton : true
                itemCount: 4
                minCardHeight: 68
            }

            V2ErrorState {
                objectName: "orvane-files-error"
                width: parent.width
                visible: root.controller ? root.controller.showError : false
                error: root.controller ? root.controller.errorInfo : root.noError
                title: "没有加载出来"
                onRetry: if (root.controller) root.controller.reload()
            }

            RoundRect {
                objectName: "orvane-files-empty"
                width: parent.width
                height: 64
                radius: 18
                color: Tokens.palette.card
                visible: root.controller ? root.controller.showEmpty : false
                Accessible.role: Accessible.StaticText
                Accessible.name: emptyLabel.text
                Row {
                    x: 18
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    KitText {
                        text: "🗀"
                        font.pixelSize: 20
                        color: Tokens.palette.textTertiary
                        Accessible.ignored: true
                    }
                    KitText {
                        id: emptyLabel
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.controller ? root.controller.emptyText : ""
                        color: Tokens.palette.textSecondary
                        font.pixelSize: 15
                    }
                }
            }

            Item {
                width: parent.width
                height: card.height
                visible: root.controller ? root.controller.count > 0 : false
                CardShadowBox {
                    anchors.fill: card
                    radius: 18
                    visible: !Tokens.isDark
                }
                RoundRect {
                    id: card
                    width: parent.width
                    height: rows.height
                    radius: 18
                    color: Tokens.palette.card
                    clip: true
                    Column {
                        id: rows
                        width: parent.width
                        Repeater {
                            model: root.controller ? root.controller.rows : null
                            delegate: SharedFileRow {
                                width: rows.width
                                scope: root.orvaneId
                                controller: root.controller
                                actions: rowActions
                            }
                        }
                    }
                }
            }

            LoadMoreButton {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: root.controller ? root.controller.hasMore && root.controller.count > 0 : false
                controller: root.controller
            }
        }
    }

    OrvaneFilesBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: Math.min(760, root.width - 40)
        controller: root.controller
    }
}
