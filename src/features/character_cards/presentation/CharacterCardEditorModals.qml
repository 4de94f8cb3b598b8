import QtQuick
import Orvane.CharacterCards

// What the editor's sheet and dialog are made of, built by the modal hosts.
QtObject {
    readonly property Component exportSheet: Component {
        CharacterCardExportSheet {}
    }
    readonly property Component markdownExample: Component {
        CharacterCardMarkdownExample {}
    }
}
