import QtQuick
import Orvane.Widgets

// A picker sheet of the personal pages: a title, a subtitle and one row per
// choice with the check on the current one; a tap closes it with the choice.
VurirePickerSheet {
    id: sheet
    property string sheetTitle: ""
    property string sheetSubtitle: ""
    property real heightLimit: 0.6
    title: sheet.sheetTitle
    subtitle: sheet.sheetSubtitle
    maxHeightFactor: sheet.heightLimit
}
