import QtQuick

// Keeps the module's QML side present before its first page lands.
QtObject {}
