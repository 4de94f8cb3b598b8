pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Design
import Orvane.Tasks

// 任务信息 and, for whoever may use them, 操作.
Column {
    id: footer
    required property TaskDetailPageModel model
    signal exportTapped()
    signal clearUrgentTapped()
    signal voidTapped()
    signal deleteTapped()
    spacing: 16

    GroupedSection {
        width: parent.width
        header: "任务信息"
        Repeater {
            model: footer.model.infoRows
            delegate: GroupedRow {
                required property var modelData
                objectName: modelData.key
                width: parent ? parent.width : 0
                title: modelData.label
                subtitle: modelData.subtitle
                icon: modelData.icon
                iconColor: modelData.tone === "success" ? Tokens.palette.success
                    : modelData.tone === "warning" ? Tokens.palette.warning : Tokens.palette.textSecondary
                value: modelData.value
                Accessible.name: modelData.label + " " + modelData.value
            }
        }
    }
    GroupedSection {
        objectName: "detail-actions"
        width: parent.width
        visible: footer.model.showActions
        header: "操作"
        GroupedRow {
            objectName: "audit-export-trigger"
            width: parent ? parent.width : 0
            visible: footer.model.showExport
            enabled: !footer.model.exporting && footer.model.online
            title: footer.model.exporting ? "正在导出…" : "导出审计记录"
            subtitle: "含全部修订与确认历史"
            icon: footer.model.exporting ? "clock" : "send"
            tapAction: enabled ? function () { footer.exportTapped() } : null
            Accessible.name: title
        }
        GroupedRow {
            objectName: "detail-clear-urgent"
            width: parent ? parent.width : 0
            visible: footer.model.showClearUrgent
            enabled: footer.model.online
            title: "取消紧急"
            subtitle: "任务继续执行，只去掉紧急标记"
            icon: "info"
            iconColor: Tokens.palette.warning
            tapAction: enabled ? function () { footer.clearUrgentTapped() } : null
            Accessible.name: title
        }
        GroupedRow {
            objectName: "detail-void"
            width: parent ? parent.width : 0
            visible: footer.model.showVoid
            enabled: footer.model.online
            title: "作废任务"
            subtitle: "移入回收站，不能恢复"
            icon: "blocked"
            destructive: true
            tapAction: enabled ? function () { footer.voidTapped() } : null
            Accessible.name: title
        }
        GroupedRow {
            objectName: "detail-delete"
            width: parent ? parent.width : 0
            visible: footer.model.showDelete
            enabled: footer.model.online
            title: "删除任务"
            subtitle: "移入回收站，30 天内可恢复"
            icon: "trash"
            destructive: true
            tapAction: enabled ? function () { footer.deleteTapped() } : null
            Accessible.name: title
        }
    }
}
