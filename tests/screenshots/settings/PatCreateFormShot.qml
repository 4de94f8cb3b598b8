import QtQuick
import Orvane.Widgets
import Orvane.Settings

// The tokens page with its create form open over it (the "form" demo), as
// the page's "新建令牌" opens it.
OrvaneNavigator {
    id: navigator

    PersonalTokensHandle {
        id: handle
    }
    function openDemo(name: string) {
        if (name === "form" && handle.controller && handle.controller.prepareCreate())
            form.open(navigator)
    }
    OrvaneDialog {
        id: form
        title: "新建访问令牌"
        subtitle: "用于本地工具直连岚驿"
        maxWidth: 480
        content: Component {
            PatCreateFormView {}
        }
        actions: Component {
            PatCreateFormActions {}
        }
        ModalProperty { name: "form"; value: handle.controller ? handle.controller.createForm : null }
    }
    initialPage: Component {
        PersonalTokensPage {}
    }
}
