import QtQuick
import Orvane.CharacterCards

// What the card pages' modals are made of, built by the modal hosts.
QtObject {
    readonly property Component exportSheet: Component {
        CharacterCardExportSheet {}
    }
    readonly property Component markdownExample: Component {
        CharacterCardMarkdownExample {}
    }
    readonly property Component editorPage: Component {
        CharacterCardEditorPage {}
    }
}
