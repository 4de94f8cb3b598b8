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
    AttachmentOpening {
        id: opening
        context: root
    }
    Connections {
        target: root.controller
        function onViewerRequested(scope: string, images: var, index: int) {
            opening.showViewer(scope, images, index)
        }
        function onOpenRequested(scope: string, attachment: var) {
            opening.openAttachment(scope, attachment, [])
        }
    }

    function showActions(fileId: string) {
        if (!root.controller)
            return
        const data = root.controller.actionsFor(fileId)
        OrvaneModals.showOrvaneActionSheet(root, data.actions, data.title, data.message).then(function (choice) {
            if (!root.controller)
                return
            if (choice === "open")
                root.controller.open(fileId)
            else if (choice === "send")
                root.controller.sendToHall(fileId, root.hallConversationId)
            else if (choice === "delete")
                root.askRemoval(fileId)
        })
    }
    function askRemoval(fileId: string) {
        const q = root.controller.removalQuestion(fileId)
        OrvaneModals.showOrvaneConfirm(root, {
            title: q.title,
            message: q.message,
            confirmLabel: q.confirmLabel,
            destructive: true
        }).then(function (ok) {
            if (ok === true && root.controller)
                root.controller.remove(fileId)
        })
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

            Rectangle {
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
                Rectangle {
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
                                onOpened: fileId => { if (root.controller) root.controller.open(fileId) }
                                onMoreRequested: fileId => root.showActions(fileId)
                            }
                        }
                    }
                }
            }

            QuietButton {
                objectName: "orvane-files-load-more"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: root.controller ? root.controller.hasMore && root.controller.count > 0 : false
                text: root.controller ? root.controller.loadMoreLabel : "加载更多"
                activeFocusOnTab: true
                pressAction: root.controller && !root.controller.loadingMore ? function () { root.controller.loadMore() } : null
            }
        }
    }

    Rectangle {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 72
        color: Tokens.palette.background
        Rectangle {
            width: parent.width
            height: 1
            color: Tokens.palette.divider
        }
        Row {
            anchors.centerIn: parent
            width: Math.min(760, root.width - 40)
            spacing: 10
            QuietButton {
                objectName: "orvane-files-back"
                text: "返回"
                activeFocusOnTab: true
                pressAction: function () {
                    const nav = OrvaneModals.navigatorOf(root)
                    if (nav)
                        nav.maybePop()
                }
            }
            QuietButton {
                objectName: "orvane-files-refresh"
                text: "刷新"
                visible: root.controller ? !root.controller.pageLoading : false
                activeFocusOnTab: true
                pressAction: function () { if (root.controller) root.controller.reload() }
            }
            Item {
                width: parent.width - x - upload.width
                height: 1
            }
            OrvaneButton {
                id: upload
                objectName: "orvane-files-upload-button"
                text: "上传文件"
                busy: root.controller ? root.controller.uploading : false
                busyLabel: "上传中…"
                activeFocusOnTab: true
                pressAction: root.controller && !OfflineFlag.offline ? function () { root.controller.upload() } : null
            }
        }
    }
}
