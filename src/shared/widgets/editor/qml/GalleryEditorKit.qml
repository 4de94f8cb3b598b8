import QtQuick
import Orvane.Design
import Orvane.Editor

// The editor kit for the kit gallery.
Column {
    id: section
    width: 520
    spacing: 12
    Accessible.role: Accessible.Grouping
    Accessible.name: "编辑器组件"

    V2EditorCard {
        Column {
            width: parent.width
            spacing: 12
            V2EditorField { width: parent.width; label: "标题"; hint: "给任务起个名字" }
            V2EditorField { width: parent.width; label: "说明"; hint: "最多 6 行"; maxLines: 6 }
            V2EditorField { width: parent.width; label: "口令"; obscure: true; errorText: "口令至少 8 位" }
        }
    }
    Row {
        spacing: 8
        V2EditorPill { label: "进行中"; tone: Tokens.palette.accent }
        V2EditorPill { label: "已归档"; tone: Tokens.palette.textSecondary; filled: false }
        V2CopyButton { label: "复制邀请码"; copiedLabel: "已复制"; textToCopy: "ORV-1234" }
    }
    V2EditorWarning { message: "离线时无法发布任务。"; tone: "warning" }
    V2EditorWarning { message: "这个操作不能撤销。"; tone: "danger" }
    V2ItemDraftCard { width: section.width; contentHint: "这一步要做什么"; titleHint: "可选" }
    Row {
        spacing: 8
        V2EditorSoftButton { label: "存为草稿"; icon: "edit" }
        V2EditorIconButton { icon: "more"; label: "更多" }
        V2EditorPrimaryButton { label: "发布"; busy: false }
        V2EditorPrimaryButton { label: "发布"; busy: true }
    }
    V2EditorActions {
        width: section.width
        hasBack: true
        refreshable: true
        trailing: Component { V2EditorPrimaryButton { label: "保存" } }
    }
}
