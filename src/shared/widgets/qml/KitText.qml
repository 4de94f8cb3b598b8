import QtQuick

// Text from anywhere, always as plain text, one line with an ellipsis unless told.
Text {
    textFormat: Text.PlainText
    elide: Text.ElideRight
    maximumLineCount: 1
}
