import QtQuick
import Orvane.Widgets
import Orvane.CharacterCards

// 角色卡库 as the shell opens it, the first page of a navigator.
OrvaneNavigator {
    initialPage: Component {
        CharacterCardsPage {}
    }
}
