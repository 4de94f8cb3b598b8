pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Design
import Orvane.Tasks

// 任务信息 and, for whoever may use them, 操作.
Column {
    id: footer
    objectName: "detail-footer"
    required property TaskDetailController controller
    signal exportTapped()
    signal clearUrgentTapped()
    signal voidTapped()
    signal deleteTapped()
    spacing: 16

    GroupedSection {
        width: parent.width
        header: "任务信息"
        Repeater {
            model: footer.controller.infoRows
            delegate: GroupedRow {
                id: infoRow
                required property detailInfoRow modelData
                objectName: infoRow.modelData.key
                width: parent ? parent.width : 0
                title: infoRow.modelData.label
                subtitle: infoRow.modelData.subtitle
                icon: infoRow.modelData.icon
                iconColor: infoRow.modelData.tone === TaskDetailController.SuccessInfo ? Tokens.palette.success
                    : infoRow.modelData.tone === TaskDetailController.WarningInfo ? Tokens.palette.warning
                                                                                  : Tokens.palette.textSecondary
                value: infoRow.modelData.value
                Accessible.name: infoRow.modelData.label + " " + infoRow.modelData.value
            }
        }
    }
    GroupedSection {
        objectName: "detail-actions"
        width: parent.width
        visible: footer.controller.showActions
        header: "操作"
        GroupedRow {
            objectName: "audit-export-trigger"
            width: parent ? parent.width : 0
            visible: footer.controller.showExport
            enabled: !footer.controller.exporting && footer.controller.online
            title: footer.controller.exporting ? "正在导出…" : "导出审计记录"
            subtitle: "含全部修订与确认历史"
            icon: footer.controller.exporting ? "clock" : "send"
            tappable: true
            onClicked: footer.exportTapped()
            Accessible.name: title
        }
        GroupedRow {
            objectName: "detail-clear-urgent"
            width: parent ? parent.width : 0
            visible: footer.controller.showClearUrgent
            enabled: footer.controller.online
            title: "取消紧急"
            subtitle: "任务继续执行，只去掉紧急标记"
            icon: "info"
            iconColor: Tokens.palette.warning
            tappable: true
            onClicked: footer.clearUrgentTapped()
            Accessible.name: title
        }
        GroupedRow {
            objectName: "detail-void"
            width: parent ? parent.width : 0
            visible: footer.controller.showVoid
            enabled: footer.controller.online
            title: "作废任务"
            subtitle: "移入回收站，不能恢复"
            icon: "blocked"
            destructive: true
            tappable: true
            onClicked: footer.voidTapped()
            Accessible.name: title
        }
        GroupedRow {
            objectName: "detail-delete"
            width: parent ? parent.width : 0
            visible: footer.controller.showDelete
            enabled: footer.controller.online
            title: "删除任务"
            subtitle: "移入回收站，30 天内可恢复"
            icon: "trash"
            destructive: true
            tappable: true
            onClicked: footer.deleteTapped()
            Accessible.name: title
        }
    }
}
