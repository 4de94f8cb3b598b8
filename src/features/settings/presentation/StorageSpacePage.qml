import QtQuick

// Stand-in: the storage page, opened under "storage-space".
Item {
    objectName: "StorageSpacePage"
    // "local" or "cloud".
    property string initialTab: "local"
}
