import QtQuick
import Orvane.BotConfig
import Orvane.CharacterCards

// What the new-bot page opens over itself: its settings subpages, the token
// dialog's content and the model and card pickers. They are declared here,
// outside the page's body: Qt 6.4 refuses to instantiate a component of a
// file with bound components anywhere but in that file's own context, and
// the navigator and the modal layer create them in theirs.
QtObject {
    readonly property Component subpage: Component { CreateBotSubpage {} }
    readonly property Component tokenContent: Component { OneTimeTokenDialogContent {} }
    readonly property Component modelPicker: Component { ModelPickerSheet {} }
    readonly property Component cardPicker: Component { CharacterCardPickerSheet {} }
}
