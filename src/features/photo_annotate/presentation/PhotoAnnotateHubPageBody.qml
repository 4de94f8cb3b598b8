pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Orvane.Widgets
import Orvane.Editor
import Orvane.PhotoAnnotate

// What the hub shows of its controller: the header (title, queue banner,
// chips, spinner or empty state), the grid of photos with its gesture layer
// for drag-selection, and the bottom bar with the batch's buttons.
Item {
    id: root
    required property PhotoAnnotateHubController controller

    readonly property int columns: root.controller.columnsFor(root.Window.width > 0 ? root.Window.width : root.width)
    readonly property real gap: 6
    // The tiles' width, at most 1120 with 16 at the sides; the view is one
    // gap wider, so that each cell holds a tile and the gap after it.
    readonly property real tilesWidth: Math.min(1120, root.width - 32)
    readonly property real cell: (root.tilesWidth + root.gap) / root.columns

    Component.onCompleted: root.controller.start()

    Component {
        id: continuousPage
        ContinuousAnnotatePage {}
    }
    OrvanePush {
        id: continuousRoute
        pageComponent: continuousPage
        name: "photo-annotate-continuous"
        modal: true
        ModalProperty { id: continuousOpening; name: "opening" }
    }
    function goBack(): void {
        if (OrvaneModals.navigatorOf(root))
            OrvaneModals.navigatorOf(root).maybePop()
    }
    Connections {
        target: root.controller
        function onContinuousRequested(opening: string) {
            if (!OrvaneModals.navigatorOf(root))
                return
            continuousOpening.value = opening
            continuousRoute.push(root)
        }
        function onScrollRequested(offset: real) {
            grid.contentY = grid.originY + offset
        }
    }

    // The gesture layer's points on the grid (relative to the first tile,
    // which the view places at its content's origin with the header above)
    // and in the window (for the edge zones, 76 from the window's top and bottom).
    readonly property real windowHeight: root.Window.height > 0 ? root.Window.height : root.height
    onWindowHeightChanged: grid.report()
    function gridX(x: real): real { return x + grid.contentX }
    function gridY(y: real): real { return y + gestures.y + grid.contentY }
    function windowY(y: real): real { return OrvaneModals.windowRect(gestures).y + y }
    function beginSelecting(x: real, y: real): void {
        gestures.selecting = root.controller.beginDragSelect(root.gridX(x), root.gridY(y), root.windowY(y))
        gestures.preventStealing = gestures.selecting
    }
    function moveSelecting(x: real, y: real): void {
        root.controller.updateDragSelect(root.gridX(x), root.gridY(y), root.windowY(y))
    }
    function finishSelecting(): void {
        if (gestures.selecting)
            root.controller.endDragSelect()
        gestures.selecting = false
        gestures.preventStealing = false
    }

    PhotoHubGridHeader {
        id: headerSource
        controller: root.controller
    }

    GridView {
        id: grid
        objectName: "photo-hub-grid"
        width: root.tilesWidth + root.gap
        x: (root.width - root.tilesWidth) / 2
        height: root.height
        clip: false
        bottomMargin: 24 + bar.height
        cellWidth: root.cell
        cellHeight: root.cell
        cacheBuffer: Math.max(0, root.cell * 2)
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick
        interactive: !root.controller.dragging
        header: headerSource.header
        model: root.controller.mode === PhotoAnnotateHubController.Tiles ? root.controller.tiles : null
        ScrollBar.vertical: ScrollBar {}
        Accessible.role: Accessible.List
        Accessible.name: "照片"

        function report(): void {
            root.controller.setGridLayout(root.tilesWidth, root.columns)
            root.controller.setEdgeZones(root.windowHeight, 0, 0)
            root.controller.setScrollExtent(grid.contentY - grid.originY,
                                            Math.max(0, grid.contentHeight + grid.bottomMargin - grid.height))
        }
        onContentYChanged: grid.report()
        onContentHeightChanged: grid.report()
        onWidthChanged: grid.report()
        onCellWidthChanged: grid.report()
        onHeightChanged: grid.report()
        Component.onCompleted: grid.report()

        delegate: PhotoHubTile {
            id: tileDelegate
            required property int index
            objectName: "photo-hub-tile-" + tileDelegate.index
            width: root.cell - root.gap
            height: root.cell - root.gap
            multiSelect: root.controller.multiSelect
            onClicked: root.controller.tapTile(tileDelegate.index)
        }

        // The pointer over the tiles (the header above them keeps its own):
        // taps, long presses and drag-selection.
        MouseArea {
            id: gestures
            objectName: "photo-hub-gestures"
            width: root.tilesWidth
            y: Math.max(0, -grid.contentY)
            height: Math.max(0, grid.height - gestures.y)
            z: 2
            enabled: root.controller.mode === PhotoAnnotateHubController.Tiles
            acceptedButtons: Qt.LeftButton
            pressAndHoldInterval: 450
            property real pressX: 0
            property real pressY: 0
            property bool selecting: false

            onPressed: (mouse) => {
                gestures.pressX = mouse.x
                gestures.pressY = mouse.y
                gestures.selecting = false
            }
            onPressAndHold: (mouse) => {
                if (!gestures.selecting)
                    root.beginSelecting(mouse.x, mouse.y)
            }
            onPositionChanged: (mouse) => {
                if (gestures.selecting) {
                    root.moveSelecting(mouse.x, mouse.y)
                    return
                }
                const dx = Math.abs(mouse.x - gestures.pressX)
                const dy = Math.abs(mouse.y - gestures.pressY)
                if (root.controller.multiSelect && dx > 10 && dx > dy) {
                    root.beginSelecting(gestures.pressX, gestures.pressY)
                    if (gestures.selecting)
                        root.moveSelecting(mouse.x, mouse.y)
                }
            }
            onClicked: (mouse) => {
                if (gestures.selecting)
                    return
                const index = root.controller.tileIndexAt(root.gridX(mouse.x), root.gridY(mouse.y))
                if (index >= 0)
                    root.controller.tapTile(index)
            }
            onReleased: root.finishSelecting()
            onCanceled: root.finishSelecting()
        }
    }

    V2EditorActions {
        id: bar
        anchors.bottom: parent.bottom
        width: parent.width
        hasBack: true
        onBack: root.goBack()

        QuietButton {
            objectName: "photo-annotate-cancel-selection"
            visible: root.controller.batchActions
            text: "取消"
            buttonHeight: 40
            Accessible.name: "取消"
            onClicked: root.controller.cancelSelection()
        }
        V2EditorPrimaryButton {
            objectName: "photo-annotate-start-batch"
            visible: root.controller.batchActions
            label: root.controller.startLabel
            busyLabel: "处理中…"
            onTriggered: root.controller.startBatch()
        }
    }
}
