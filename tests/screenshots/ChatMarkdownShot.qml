pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Chat

// Chat texts as bubbles show them: headings, quotes, lists, a table, code,
// a details block (one open), mentions and links, on other people's bubbles
// and on the accent-filled bubble of one's own message.
Flickable {
    id: page
    contentWidth: width
    contentHeight: column.implicitHeight + 48
    boundsBehavior: Flickable.StopAtBounds
    Accessible.role: Accessible.Pane
    Accessible.name: "聊天文本"

    Rectangle { anchors.fill: parent; color: Tokens.palette.background; z: -1 }

    readonly property var messages: [
        { mine: false, text: "## 本周发布计划\n@林晓 @阿强 请看一下：\n\n1. 冻结代码\n2. **回归测试**，见 [测试清单](https://example.com/checklist)\n3. 上线 ~~周四~~ 周五\n\n> 注意：上线前要先备份数据库。\n> 有问题找 @值班同学" },
        { mine: true, text: "收到 👍 我负责第 2 步，`make test` 全绿再说。\n- [x] 单元测试\n- [ ] 页面截图\n\n进度在 www.example.com/board" },
        { mine: false, text: "| 模块 | 负责人 | 状态 |\n|---|---|:---:|\n| 登录 | 林晓 | ✅ |\n| 聊天 | 阿强 | 进行中 |\n| 任务广场 | — | 待定 |" },
        { mine: false, text: "```cpp\nint main() {\n    return run(\"orvane\"); // <b>不是标签</b>\n}\n```\n行内代码里的控制字符会显示出来：`a\u202Eb`" },
        { mine: false, text: "<details><summary>▶ 执行计划（机器人）</summary><b>步骤一</b>：拉取代码<br>步骤二：运行 <i>全部</i> 测试<hr>预计 20 分钟</details>\n<details><summary>日志</summary>没有错误</details>" },
        { mine: true, text: "<details><summary>我的备注</summary>记得 **周五** 之前更新文档</details>" },
        { mine: false, text: "机器人附带的图片和 HTML 只显示为文字：![架构图](https://example.com/a.png) <img src=x onerror=alert(1)>" }
    ]

    Column {
        id: column
        x: 16
        y: 24
        width: page.width - 32
        spacing: 14

        Repeater {
            model: page.messages
            delegate: Item {
                id: row
                required property var modelData
                required property int index
                readonly property bool mine: row.modelData.mine
                width: column.width
                height: bubble.height

                Rectangle {
                    id: bubble
                    readonly property real maxWidth: Math.min(520, row.width * 0.82)
                    x: row.mine ? row.width - width : 0
                    width: Math.min(maxWidth, Math.max(text.implicitWidth, 40) + 28)
                    height: text.implicitHeight + 20
                    radius: 18
                    color: row.mine ? Tokens.palette.accent : Tokens.palette.card
                    border.width: row.mine ? 0 : 1
                    border.color: Tokens.palette.divider

                    ChatMarkdown {
                        id: text
                        objectName: "chat-markdown-shot-" + row.index
                        x: 14
                        y: 10
                        width: bubble.width - 28
                        text: row.modelData.text
                        fontSize: 15
                        lineHeight: 1.42
                        textColor: row.mine ? "white" : Tokens.palette.textPrimary
                        accent: row.mine ? "white" : Tokens.palette.accent
                        accentBubble: row.mine
                        linksTappable: true
                    }
                }
            }
        }
    }

    // The first details block shows open.
    Timer {
        interval: 1
        running: true
        onTriggered: {
            const first = page.findDetails(column)
            if (first)
                first.toggle()
        }
    }
    function findDetails(item: Item): Item {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.objectName === "chat-markdown-details-header")
                return child.parent.parent
            const found = page.findDetails(child)
            if (found)
                return found
        }
        return null
    }
}
