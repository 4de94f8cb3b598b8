import QtQuick
import Orvane.LocalHosts

// The bodies of the console's dialogs, made by the dialog host.
QtObject {
    readonly property Component removal: Component {
        HostRemovalDialogContent {}
    }
}
