import QtQuick

// The pieces the duty rows hand to their GroupedRow. The rows' file is
// bound (`pragma ComponentBehavior: Bound`), and the row makes its trailing
// component in a loader, which refuses a bound component in Qt 6.4: the
// component is declared here, in a file that is not bound.
QtObject {
    // Keeps the switch's place at the row's end (the switch sits over it).
    readonly property Component switchSpace: Component {
        Item {
            width: 42
            height: 30
        }
    }
}
