import QtQuick

// The sheet as the modal host builds it (a modal's component cannot come
// from a bound file); its space goes in as the `orvaneId` property.
QtObject {
    readonly property Component transferSheet: Component {
        TransferSheet {}
    }
}
