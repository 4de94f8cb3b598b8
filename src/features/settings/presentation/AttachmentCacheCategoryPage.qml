import QtQuick

// Stand-in: one category of this device's attachment cache, pushed as
// "attachment-cache-<category>".
Item {
    objectName: "AttachmentCacheCategoryPage"
    // The category's name: "image", "thumbnail", "voice", "video", "file" or "other".
    property string category
}
