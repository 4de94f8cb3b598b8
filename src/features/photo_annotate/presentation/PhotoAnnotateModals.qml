import QtQuick

// The tool's sheets as the modal hosts build them (a modal's component
// cannot come from a bound file).
QtObject {
    // 保存队列; opened without options.
    readonly property Component exportQueueSheet: Component {
        PhotoExportQueueSheet {}
    }
}
