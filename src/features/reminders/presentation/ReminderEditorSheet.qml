pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Reminders

// "新建提醒" / "编辑提醒": title and notes, the quick times, the remind time,
// its repeat, the list and the flag; "保存" closes the sheet with the saved
// reminder's id, "取消" (or the barrier, or a drag) with nothing.
Item {
    id: sheet
    objectName: "reminder-editor-sheet"
    property OrvaneModalRoute route: null
    property ReminderEditorController editor: null

    readonly property bool busy: !!sheet.editor && sheet.editor.saving.busy
    readonly property real windowHeight: sheet.route ? sheet.route.height : 800
    readonly property real bottomMargin: KitRules.keyboardHeight + 10
    readonly property real naturalHeight: zone.height + content.implicitHeight + 24

    width: parent ? parent.width : 420
    height: Math.min(sheet.windowHeight * 0.88, sheet.naturalHeight) + sheet.bottomMargin
    Accessible.role: Accessible.Dialog
    Accessible.name: sheet.editor ? sheet.editor.heading : ""

    // Takes the focus from the text fields (the keyboard goes).
    function dropFocus() {
        sheet.forceActiveFocus()
    }
    // The custom time: a day, then the hour and minute of that day.
    function openCustomPick() {
        if (!sheet.editor)
            return
        sheet.dropFocus()
        sheet.editor.beginCustomPick()
        sheet.dayPicked = false
        datePicker.open(sheet, sheet.editor.customPick.first, sheet.editor.customPick.last,
                        sheet.editor.customPick.initial)
    }
    property bool dayPicked: false
    OrvaneDatePicker {
        id: datePicker
        onPicked: (day) => {
            if (!sheet.editor)
                return
            sheet.editor.pickDay(day)
            sheet.dayPicked = true
        }
        // The time picker follows once the date picker has gone.
        onClosed: {
            if (!sheet.dayPicked || !sheet.editor)
                return
            sheet.dayPicked = false
            timePicker.open(sheet, sheet.editor.customPick.hour, sheet.editor.customPick.minute)
        }
    }
    OrvaneTimePicker {
        id: timePicker
        onPicked: (hour, minute) => {
            if (sheet.editor)
                sheet.editor.pickTime(hour, minute)
        }
    }

    Connections {
        target: sheet.editor
        function onSaved(reminderId: string) {
            if (sheet.route)
                sheet.route.close(reminderId)
        }
    }

    // The editor arrives once the sheet is made: a new reminder's title takes the focus.
    onEditorChanged: {
        if (sheet.editor && !sheet.editor.editing)
            titleField.forceActiveFocus()
    }

    Item {
        id: card
        x: 10
        width: parent.width - 20
        height: parent.height - sheet.bottomMargin
        y: zone.displacement

        ContinuousRect {
            anchors.fill: parent
            radius: 28
            color: Tokens.palette.card
        }
        MouseArea {
            anchors.fill: parent
            onClicked: sheet.dropFocus()
        }

        ElasticSheetController {
            id: zone
            width: parent.width
            height: 16 + header.height
            panelHeight: card.height
            route: sheet.route
            RoundRect {
                y: 8
                anchors.horizontalCenter: parent.horizontalCenter
                width: 40
                height: 4
                radius: 2
                color: Tokens.palette.border
            }
            Item {
                id: header
                y: 16
                width: parent.width
                height: 48
                TapHandler {
                    onTapped: sheet.dropFocus()
                }
                Pressable {
                    id: cancelButton
                    objectName: "reminder-editor-cancel"
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: cancelText.implicitWidth + 20
                    height: 40
                    shape: "stadium"
                    label: "取消"
                    enabled: !sheet.busy
                    activeFocusOnTab: true
                    onClicked: {
                        if (sheet.route)
                            sheet.route.maybePop()
                    }
                    KitText {
                        id: cancelText
                        anchors.centerIn: parent
                        text: "取消"
                        color: Tokens.palette.textSecondary
                        font: Tokens.labelFont(16, 500)
                    }
                }
                KitText {
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, parent.width - 2 * 96)
                    horizontalAlignment: Text.AlignHCenter
                    text: sheet.editor ? sheet.editor.heading : ""
                    color: Tokens.palette.textPrimary
                    font: Tokens.titleFont(17, 600)
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Pressable {
                    id: saveButton
                    objectName: "reminder-editor-save"
                    x: parent.width - width - 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: saveText.implicitWidth + 20
                    height: 40
                    shape: "stadium"
                    label: saveText.text
                    enabled: !sheet.busy
                    opacity: sheet.busy ? 0.5 : 1
                    activeFocusOnTab: true
                    onClicked: {
                        if (sheet.editor)
                            sheet.editor.save()
                    }
                    KitText {
                        id: saveText
                        anchors.centerIn: parent
                        text: sheet.busy ? "保存中" : "保存"
                        color: Tokens.palette.accent
                        font: Tokens.labelFont(16, 600)
                    }
                }
            }
        }

        Flickable {
            id: scroller
            objectName: "reminder-editor-scroller"
            anchors.top: zone.bottom
            width: parent.width
            height: parent.height - zone.height
            contentWidth: width
            contentHeight: content.implicitHeight + 24
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            onMovementStarted: sheet.dropFocus()

            EntranceSlide {
                x: 16
                y: 4
                width: scroller.width - 32
                height: content.implicitHeight
                offset: Qt.point(0, 12)
                duration: 360

                Column {
                    id: content
                    width: parent.width
                    spacing: 14

                    // The title and the notes.
                    Item {
                        width: content.width
                        height: textColumn.implicitHeight
                        ContinuousRect {
                            anchors.fill: parent
                            radius: 18
                            color: Tokens.palette.fill
                        }
                        Column {
                            id: textColumn
                            width: parent.width
                            OrvaneTextField {
                                id: titleField
                                objectName: "reminder-title-input"
                                width: textColumn.width
                                height: 48
                                surface: "none"
                                leftPadding: 14
                                rightPadding: 14
                                placeholderText: "提醒我做什么…"
                                maximumLength: 200
                                font: Tokens.labelFont(16, 500)
                                text: sheet.editor ? sheet.editor.title : ""
                                onTextEdited: {
                                    if (sheet.editor)
                                        sheet.editor.title = titleField.text
                                }
                                Keys.onReturnPressed: notesField.forceActiveFocus()
                                Keys.onEnterPressed: notesField.forceActiveFocus()
                            }
                            Rectangle {
                                x: 14
                                width: textColumn.width - 14
                                height: 1
                                color: Tokens.palette.divider
                            }
                            // One to four lines; beyond that the notes scroll.
                            Flickable {
                                id: notesScroller
                                readonly property real lineHeight: notesMetrics.height
                                width: textColumn.width
                                height: Math.min(Math.max(notesField.implicitHeight, notesScroller.lineHeight + 24),
                                                 4 * notesScroller.lineHeight + 24)
                                contentWidth: width
                                contentHeight: notesField.height
                                clip: true
                                interactive: contentHeight > height
                                boundsBehavior: Flickable.StopAtBounds
                                // Keeps the caret's line in view.
                                function reveal(top: real, bottom: real) {
                                    if (top < notesScroller.contentY)
                                        notesScroller.contentY = top
                                    else if (bottom > notesScroller.contentY + notesScroller.height)
                                        notesScroller.contentY = bottom - notesScroller.height
                                }
                                OrvaneTextArea {
                                    id: notesField
                                    objectName: "reminder-notes-input"
                                    width: notesScroller.width
                                    height: Math.max(implicitHeight, notesScroller.height)
                                    surface: "none"
                                    leftPadding: 14
                                    rightPadding: 14
                                    topPadding: 12
                                    bottomPadding: 12
                                    placeholderText: "备注（可选）"
                                    font: Tokens.labelFont(14, 400)
                                    text: sheet.editor ? sheet.editor.notes : ""
                                    onTextChanged: {
                                        if (!sheet.editor || notesField.text === sheet.editor.notes)
                                            return
                                        sheet.editor.notes = notesField.text
                                        // Past the limit the editor keeps the first 2000.
                                        if (notesField.text !== sheet.editor.notes)
                                            notesField.text = sheet.editor.notes
                                    }
                                    onCursorRectangleChanged: notesScroller.reveal(notesField.cursorRectangle.y,
                                                                                   notesField.cursorRectangle.y
                                                                                   + notesField.cursorRectangle.height
                                                                                   + notesField.bottomPadding)
                                    FontMetrics {
                                        id: notesMetrics
                                        font: notesField.font
                                    }
                                }
                            }
                        }
                    }

                    // The quick times.
                    ListView {
                        id: presetRow
                        objectName: "reminder-presets"
                        width: content.width
                        height: 36
                        orientation: ListView.Horizontal
                        spacing: 8
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        model: sheet.editor ? sheet.editor.presets : null
                        delegate: Pressable {
                            id: presetPill
                            required property int index
                            required property string text
                            required property bool selected
                            objectName: "reminder-preset-" + presetPill.index
                            width: presetLabel.implicitWidth + 8
                            height: 36
                            shape: "stadium"
                            label: presetPill.text
                            activeFocusOnTab: true
                            Accessible.checkable: true
                            Accessible.checked: presetPill.selected
                            onClicked: {
                                if (sheet.editor)
                                    sheet.editor.tapPreset(presetPill.index)
                            }
                            V2Pill {
                                id: presetLabel
                                anchors.centerIn: parent
                                implicitWidth: presetText.implicitWidth + 28
                                height: 32
                                label: ""
                                Accessible.ignored: true
                                tone: presetPill.selected ? Tokens.palette.accent : Tokens.palette.textSecondary
                                filled: true
                                KitText {
                                    id: presetText
                                    anchors.centerIn: parent
                                    text: presetPill.text
                                    color: presetPill.selected ? Tokens.palette.accent : Tokens.palette.textPrimary
                                    font: Tokens.labelFont(13.5, presetPill.selected ? 600 : 500)
                                }
                            }
                        }
                    }

                    // Time, repeat, list and flag.
                    GroupedSection {
                        id: settings
                        width: content.width

                        GroupedRow {
                            id: timeRow
                            objectName: "reminder-time-row"
                            icon: "alarm"
                            iconColor: Tokens.palette.accent
                            title: "提醒时间"
                            tappable: true
                            activeFocusOnTab: true
                            chevron: !!sheet.editor && !sheet.editor.hasTime
                            onClicked: sheet.openCustomPick()
                            trailing: Component {
                                Row {
                                    spacing: 8
                                    KitText {
                                        objectName: "reminder-time-value"
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: sheet.editor ? sheet.editor.timeValue : ""
                                        color: !sheet.editor || sheet.editor.timeTone === ReminderEditorController.Muted
                                               ? Tokens.palette.textTertiary
                                               : (sheet.editor.timeTone === ReminderEditorController.Accent
                                                  ? Tokens.palette.accent : Tokens.palette.textSecondary)
                                        font: Tokens.labelFont(14, 500)
                                    }
                                    CircleIconButton {
                                        objectName: "reminder-clear-time"
                                        visible: !!sheet.editor && sheet.editor.hasTime
                                        anchors.verticalCenter: parent.verticalCenter
                                        diameter: 24
                                        icon: "close"
                                        label: "清除提醒时间"
                                        onClicked: {
                                            if (sheet.editor)
                                                sheet.editor.clearTime()
                                        }
                                    }
                                }
                            }
                        }

                        // The repeat row and its options, while a time is set.
                        Item {
                            id: repeatBlock
                            width: settings.width
                            height: sheet.editor && sheet.editor.hasTime ? repeatColumn.implicitHeight : 0
                            visible: height > 0
                            clip: true
                            Behavior on height {
                                NumberAnimation {
                                    duration: 340
                                    easing: SpringEasing.entrance
                                }
                            }
                            Column {
                                id: repeatColumn
                                width: parent.width
                                GroupedRow {
                                    objectName: "reminder-repeat-row"
                                    icon: "repeat"
                                    iconColor: Tokens.palette.violet
                                    title: "重复"
                                    tappable: !!sheet.editor && sheet.editor.hasTime
                                    activeFocusOnTab: true
                                    chevron: false
                                    onClicked: {
                                        if (sheet.editor)
                                            sheet.editor.toggleRepeatOptions()
                                    }
                                    trailing: Component {
                                        Row {
                                            spacing: 4
                                            KitText {
                                                anchors.verticalCenter: parent.verticalCenter
                                                text: sheet.editor ? sheet.editor.repeatLabel : ""
                                                color: sheet.editor && sheet.editor.repeatValue !== "NONE"
                                                       ? Tokens.palette.textSecondary : Tokens.palette.textTertiary
                                                font: Tokens.labelFont(14, 500)
                                            }
                                            KitIcon {
                                                anchors.verticalCenter: parent.verticalCenter
                                                size: 18
                                                name: sheet.editor && sheet.editor.repeatOptionsOpen ? "chevron-up"
                                                                                                     : "chevron-down"
                                                color: Tokens.palette.textTertiary
                                            }
                                        }
                                    }
                                }
                                Item {
                                    id: repeatOptions
                                    objectName: "reminder-repeat-options"
                                    width: parent.width
                                    height: sheet.editor && sheet.editor.repeatOptionsOpen ? repeatGrid.implicitHeight + 14 : 0
                                    visible: height > 0
                                    clip: true
                                    Behavior on height {
                                        NumberAnimation {
                                            duration: 260
                                            easing: SpringEasing.snap
                                        }
                                    }
                                    VurireOptionGrid {
                                        id: repeatGrid
                                        x: 14
                                        width: parent.width - 28
                                        columns: 3
                                        options: sheet.editor ? sheet.editor.repeatOptions : []
                                        selected: sheet.editor ? sheet.editor.repeatValue : ""
                                        onActivated: function (value) {
                                            if (sheet.editor)
                                                sheet.editor.chooseRepeat(String(value))
                                        }
                                    }
                                }
                            }
                        }

                        // The list row and its pills, while lists are known.
                        Column {
                            id: listBlock
                            width: settings.width
                            visible: !!sheet.editor && sheet.editor.showsListRow
                            GroupedRow {
                                objectName: "reminder-list-row"
                                icon: sheet.editor ? sheet.editor.listIcon : ""
                                iconColor: sheet.editor ? sheet.editor.listColor(Tokens.palette, sheet.editor.listColorKey)
                                                        : Tokens.palette.accent
                                title: "列表"
                                tappable: !!sheet.editor && sheet.editor.listChoosable
                                activeFocusOnTab: tappable
                                chevron: false
                                onClicked: {
                                    if (sheet.editor)
                                        sheet.editor.toggleListOptions()
                                }
                                trailing: Component {
                                    Row {
                                        spacing: 4
                                        KitText {
                                            objectName: "reminder-list-value"
                                            anchors.verticalCenter: parent.verticalCenter
                                            width: Math.min(implicitWidth, 140)
                                            elide: Text.ElideRight
                                            text: sheet.editor ? sheet.editor.listName : ""
                                            color: Tokens.palette.textSecondary
                                            font: Tokens.labelFont(14, 500)
                                        }
                                        KitIcon {
                                            visible: !!sheet.editor && sheet.editor.listChoosable
                                            anchors.verticalCenter: parent.verticalCenter
                                            size: 18
                                            name: sheet.editor && sheet.editor.listOptionsOpen ? "chevron-up"
                                                                                               : "chevron-down"
                                            color: Tokens.palette.textTertiary
                                        }
                                    }
                                }
                            }
                            Item {
                                objectName: "reminder-list-options"
                                width: parent.width
                                height: sheet.editor && sheet.editor.listOptionsOpen ? listFlow.implicitHeight + 14 : 0
                                visible: height > 0
                                clip: true
                                Behavior on height {
                                    NumberAnimation {
                                        duration: 260
                                        easing: SpringEasing.snap
                                    }
                                }
                                Flow {
                                    id: listFlow
                                    x: 14
                                    width: parent.width - 28
                                    spacing: 8
                                    Repeater {
                                        model: sheet.editor ? sheet.editor.lists : null
                                        delegate: Pressable {
                                            id: listPill
                                            required property string listId
                                            required property string name
                                            required property string icon
                                            required property string colorKey
                                            required property bool selected
                                            readonly property color tone: sheet.editor
                                                                          ? sheet.editor.listColor(Tokens.palette, listPill.colorKey)
                                                                          : Tokens.palette.accent
                                            objectName: "reminder-list-pill-" + listPill.listId
                                            width: listPillLabel.implicitWidth
                                            height: 32
                                            shape: "stadium"
                                            label: listPill.name
                                            activeFocusOnTab: true
                                            Accessible.checkable: true
                                            Accessible.checked: listPill.selected
                                            onClicked: {
                                                if (sheet.editor)
                                                    sheet.editor.chooseList(listPill.listId)
                                            }
                                            V2Pill {
                                                id: listPillLabel
                                                anchors.centerIn: parent
                                                implicitWidth: listPillRow.implicitWidth + 24
                                                height: 30
                                                label: ""
                                                Accessible.ignored: true
                                                tone: listPill.tone
                                                filled: listPill.selected
                                                Row {
                                                    id: listPillRow
                                                    anchors.centerIn: parent
                                                    spacing: 5
                                                    KitIcon {
                                                        anchors.verticalCenter: parent.verticalCenter
                                                        size: 14
                                                        name: listPill.icon
                                                        color: listPill.tone
                                                    }
                                                    KitText {
                                                        anchors.verticalCenter: parent.verticalCenter
                                                        text: listPill.name
                                                        color: listPill.selected ? listPill.tone : Tokens.palette.textPrimary
                                                        font: Tokens.labelFont(13, listPill.selected ? 600 : 500)
                                                    }
                                                }
                                            }
                                        }
                                    }
                                }
                            }
                        }

                        GroupedRow {
                            id: flagRow
                            objectName: "reminder-flag-row"
                            readonly property bool flagged: !!sheet.editor && sheet.editor.flagged
                            icon: flagRow.flagged ? "flag-filled" : "flag"
                            iconColor: flagRow.flagged ? Tokens.palette.warning : Tokens.palette.textSecondary
                            title: "旗标"
                            tappable: true
                            activeFocusOnTab: true
                            chevron: false
                            onClicked: {
                                if (sheet.editor)
                                    sheet.editor.toggleFlag()
                            }
                            trailing: Component {
                                OrvaneSwitch {
                                    id: flagSwitch
                                    objectName: "reminder-flag-switch"
                                    checked: !!sheet.editor && sheet.editor.flagged
                                    Accessible.name: "旗标"
                                    onToggled: {
                                        if (sheet.editor)
                                            sheet.editor.flagged = flagSwitch.checked
                                    }
                                    // A toggle replaces the binding: the row's taps reach the switch here.
                                    Connections {
                                        target: sheet.editor
                                        function onFlagChanged() {
                                            flagSwitch.checked = !!sheet.editor && sheet.editor.flagged
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
