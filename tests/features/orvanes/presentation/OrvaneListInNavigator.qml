import QtQuick
import Orvane.Widgets
import Orvane.Orvanes

// The space list as the first page of a navigator; detail pages are pushed.
OrvaneNavigator {
    id: nav
    initialPage: Component {
        OrvaneListPage {
            userName: "测试用户"
            onDetailRequested: function (component, name, key) { nav.orvaneRoute(component, name, {}) }
        }
    }
}
