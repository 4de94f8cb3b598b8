import QtQuick
import Orvane.Widgets

// Toasts and the undo snackbar for the kit gallery (drawn as cards, not through the service).
Column {
    width: 420
    spacing: 12
    Accessible.role: Accessible.Grouping
    Accessible.name: "提示与撤销"
    OrvaneToastCard {
        width: parent.width
        sequence: 1
        message: "网络不稳定，保存失败了。"
        detail: "错误码 NETWORK_TIMEOUT · req-42"
    }
    OrvaneToastCard {
        width: parent.width
        sequence: 2
        message: "当前离线，只能查看本机保存的内容，联网后才能修改。"
    }
    OrvaneSnackbarBar {
        width: parent.width
        sequence: 1
        message: "已删除 1 条任务"
    }
}
