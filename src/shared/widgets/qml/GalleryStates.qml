import QtQuick
import Orvane.Design
import Orvane.Widgets

// Loading, empty and error states for the kit gallery.
Column {
    width: 460
    spacing: 16
    Accessible.role: Accessible.Grouping
    Accessible.name: "加载、空白与出错"
    V2SectionHeader { width: parent.width; title: "进行中的任务"; subtitle: "按截止时间排序" }
    Row {
        spacing: 8
        V2Pill { label: "待确认"; tone: Tokens.palette.warning }
        V2Pill { label: "已完成"; tone: Tokens.palette.success; filled: false; icon: "check" }
    }
    V2LoadingList { width: parent.width; itemCount: 2; minCardHeight: 80 }
    V2EmptyState { width: parent.width; height: 240; title: "还没有任务"; body: "新建一个任务，邀请成员一起推进。"; actionLabel: "新建任务"; hasAction: true; badgeText: "3" }
    V2ErrorState { width: parent.width; height: 220; error: StateRules.fromScriptError("服务暂时不可用，请稍后再试。", "TypeError") }
    OrvaneErrorView { width: parent.width; message: "没有加载出来，请重试。"; code: "INTERNAL_ERROR"; requestId: "req-7" }
    OrvaneEmptyState { width: parent.width; height: 260; title: "收件箱是空的"; body: "" }
    Row {
        spacing: 24
        OrvaneLoadingIndicator { label: "加载中…"; size: 40 }
        OrvanePageLoading { width: 120; height: 100; label: "正在同步" }
    }
}
