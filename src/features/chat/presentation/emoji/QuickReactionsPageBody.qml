import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Chat

// The quick reactions: the row of the current ones (a tap removes one unless
// it is the last), the count, and every emoji below (a tap adds or removes).
Item {
    id: root
    required property QuickReactionsController controller

    OrvaneScaffold {
        id: scaffold
        anchors.fill: parent
        maxBodyWidth: 760
        body: Component {
            Item {
                id: page
                readonly property edgeInsets insets: Tokens.pageInsets(page.width, 0, 0, 0)

                Column {
                    id: top
                    x: page.insets.left
                    y: page.insets.top
                    width: page.width - page.insets.left - page.insets.right
                    spacing: 0

                    VurirePageTitle {
                        width: parent.width
                        title: "常用气泡表情"
                    }
                    Item { width: 1; height: 14 }

                    // The current ones, then an empty circle per free place.
                    Item {
                        width: parent.width
                        height: 44 + 16
                        CardShadowBox {
                            anchors.fill: parent
                            radius: 18
                        }
                        ContinuousRect {
                            anchors.fill: parent
                            radius: 18
                            color: Tokens.palette.elevated
                        }
                        Row {
                            id: slots
                            x: 10
                            y: 8
                            width: parent.width - 20
                            readonly property real slotWidth: width / root.controller.maximum
                            Repeater {
                                model: root.controller.keys
                                delegate: Pressable {
                                    id: chosen
                                    required property string modelData
                                    objectName: "quick-" + modelData
                                    width: slots.slotWidth
                                    height: 44
                                    pressedScale: 0.86
                                    label: "移除" + ChatVisuals.emojiLabel(chosen.modelData)
                                    action: function () { root.controller.toggle(chosen.modelData) }
                                    EmojiView {
                                        anchors.centerIn: parent
                                        width: 32
                                        height: 32
                                        size: 32
                                        emoji: chosen.modelData
                                    }
                                }
                            }
                            Repeater {
                                model: Math.max(0, root.controller.maximum - root.controller.count)
                                delegate: Item {
                                    width: slots.slotWidth
                                    height: 44
                                    Accessible.ignored: true
                                    Rectangle {
                                        anchors.centerIn: parent
                                        width: 28
                                        height: 28
                                        radius: 14
                                        color: Tokens.palette.fill
                                    }
                                }
                            }
                        }
                    }
                    Item { width: 1; height: 6 }
                    KitText {
                        objectName: "quick-reactions-caption"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        font.pixelSize: 12
                        color: Tokens.palette.muted
                        text: root.controller.count + "/" + root.controller.maximum + " · 点上面的表情移除，点下面的表情加入"
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Item { width: 1; height: 6 }
                }

                EmojiSectionGrid {
                    objectName: "quick-reactions-grid"
                    x: top.x
                    y: top.y + top.height
                    width: top.width
                    height: page.height - y
                    columns: 7
                    selected: root.controller.keys
                    bottomPadding: Tokens.pageBottom(0, 24) + scaffold.bodyBottomInset
                    pick: function (key) { root.controller.toggle(key) }
                }
            }
        }
        bottomBar: Component {
            V2EditorActions {
                hasBack: true
                onBack: {
                    const nav = OrvaneModals.navigatorOf(root)
                    if (nav)
                        nav.maybePop()
                }
                trailing: Component {
                    QuietButton {
                        objectName: "quick-reactions-reset"
                        text: "恢复默认"
                        buttonHeight: 36
                        pressAction: function () { root.controller.reset() }
                    }
                }
            }
        }
    }
}
