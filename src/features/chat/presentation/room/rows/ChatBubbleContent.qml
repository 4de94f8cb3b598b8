pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// What goes inside a message row's bubble, by the message's kind, with the
// quote of the replied-to message above it. Also drawn inside the message
// menu as the preview of the bubble.
Item {
    id: root
    required property chatMessageRow row
    property real maxWidth: 300
    property real windowWidth: 420
    property real bubbleRadius: 20
    property real fontSize: 15.5
    property bool multiSelect: false
    // The page's voice player (the voice bubble plays through it).
    property VoicePlaybackController voicePlayback: null

    signal taskOpened(string taskId)
    signal replyTargetTapped(string messageId)
    signal imageOpened(string messageId)
    signal voiceToggled()
    signal voiceSought(real positionMs)
    signal linkTapped(string link)

    readonly property bool mine: root.row.mine
    readonly property int body: root.row.body
    readonly property color textColor: root.mine ? "white" : Tokens.palette.textPrimary
    readonly property color fallbackColor: root.mine ? "white" : Tokens.palette.textSecondary

    implicitWidth: Math.max(quote.visible ? quote.width : 0, bodyLoader.width)
    implicitHeight: (quote.visible ? quote.height + 3 : 0) + bodyLoader.height
    width: implicitWidth
    height: implicitHeight

    // The quote is made only for a message that has one.
    Item {
        id: quote
        visible: root.row.hasReply
        // As large as the quote view (the slot itself has no size).
        readonly property Item view: quoteView.item
        x: root.mine ? root.width - width : 0
        width: quote.visible && quote.view ? quote.view.width : 0
        height: quote.visible && quote.view ? quote.view.height : 0
        MadeWhen {
            id: quoteView
            when: root.row.hasReply
            ChatReplyQuote {
                messageId: root.row.replyMessageId
                name: root.row.replyName
                preview: root.row.replyPreview
                unavailable: root.row.replyUnavailable
                tappable: !root.multiSelect
                fontSize: root.fontSize - 3
                maxWidth: root.maxWidth
                onTapped: root.replyTargetTapped(root.row.replyMessageId)
            }
        }
    }
    // Links open only after the confirmation that shows the whole link. The
    // opener is made at the first tap on a link of this bubble.
    property bool linkOpenerMade: false
    property string firstLink: ""
    signal linkRequested(string link)
    function openLink(link: string) {
        if (root.linkOpenerMade) {
            root.linkRequested(link)
            return
        }
        root.firstLink = link
        root.linkOpenerMade = true
    }
    MadeWhen {
        when: root.linkOpenerMade
        ChatLinkOpener {
            id: linkOpener
            objectName: "row-link-opener"
            context: root
            width: 0
            height: 0
            Component.onCompleted: linkOpener.openLink(root.firstLink)
            Connections {
                target: root
                function onLinkRequested(link: string) {
                    linkOpener.openLink(link)
                }
            }
        }
    }
    // The body: one of the views below, made only for its kind.
    Item {
        id: bodyLoader
        y: quote.visible ? quote.height + 3 : 0
        x: root.mine ? root.width - width : 0
        width: childrenRect.width
        height: childrenRect.height

        MadeWhen {
            when: root.body === ChatRowKinds.Text
            ChatTextBubble {
                mine: root.mine
                groupedWithOlder: root.row.groupedWithOlder
                lastInGroup: root.row.lastInGroup
                highlighted: root.row.mentionsMe && !root.mine
                radius: root.bubbleRadius
                Column {
                    spacing: 8
                    ChatMarkdown {
                        id: markdown
                        objectName: "row-text"
                        width: Math.min(implicitWidth, root.maxWidth - 28)
                        text: root.row.text
                        fontSize: root.fontSize
                        textColor: root.textColor
                        lineHeight: 1.42
                        accent: root.mine ? "white" : Tokens.palette.accent
                        accentBubble: root.mine
                        linksTappable: true
                        onLinkTapped: (target) => root.openLink(target)
                    }
                    MadeWhen {
                        when: root.row.linkPreviewUrl.length > 0
                        ChatRowLinkPreviewSlot {
                            url: root.row.linkPreviewUrl
                            mine: root.mine
                            onLinkTapped: (link) => root.openLink(link)
                        }
                    }
                }
            }
        }
        MadeWhen {
            when: root.body === ChatRowKinds.OnlyEmoji
            Row {
                Repeater {
                    model: root.row.emojiKeys
                    delegate: EmojiView {
                        required property string modelData
                        emoji: modelData
                        size: ChatVisuals.emojiOnlySize(root.row.emojiKeys.length)
                        width: size
                        height: size
                        autoplay: root.row.fresh
                        interactive: true
                    }
                }
            }
        }
        MadeWhen {
            when: root.body === ChatRowKinds.StickerEmoji
            Item {
                implicitWidth: 124
                implicitHeight: 124
                EmojiView {
                    x: 2
                    y: 2
                    emoji: root.row.emojiKeys.length > 0 ? root.row.emojiKeys[0] : ""
                    size: 120
                    width: 120
                    height: 120
                    autoplay: root.row.fresh
                    interactive: true
                }
            }
        }
        MadeWhen {
            when: root.body === ChatRowKinds.StickerSprite
            Item {
                implicitWidth: sprite.implicitWidth + 8
                implicitHeight: sprite.implicitHeight + 8
                StickerSprite {
                    id: sprite
                    x: 4
                    y: 4
                    sticker: root.row.stickerName
                    size: 92
                    animate: root.row.fresh
                    interactive: true
                }
            }
        }
        MadeWhen {
            when: root.body === ChatRowKinds.Image
            ChatImageBubble {
                messageId: root.row.messageId
                localPath: root.row.localPath
                attachment: root.row.attachment
                hasAttachment: root.row.hasAttachment
                scope: root.row.scope
                aspect: root.row.imageAspect
                windowWidth: root.windowWidth
                tappable: root.row.imageTappable
                onOpened: (messageId) => root.imageOpened(messageId)
            }
        }
        MadeWhen {
            when: root.body === ChatRowKinds.Album
            ChatRowAlbumSlot {
                row: root.row
                windowWidth: root.windowWidth
                onImageOpened: (messageId) => root.imageOpened(messageId)
            }
        }
        MadeWhen {
            when: root.body === ChatRowKinds.File
            ChatFileBubble {
                fileName: root.row.fileName
                mimeType: root.row.fileMimeType
                icon: root.row.fileIcon
                byteSize: root.row.fileSize
                mine: root.mine
                uploading: root.row.uploading
                attachment: root.row.attachment
                hasAttachment: root.row.hasAttachment
                scope: root.row.scope
            }
        }
        MadeWhen {
            when: root.body === ChatRowKinds.Voice
            ChatRowVoiceSlot {
                row: root.row
                playback: root.voicePlayback
                onVoiceToggled: root.voiceToggled()
                onVoiceSought: (ms) => root.voiceSought(ms)
            }
        }
        MadeWhen {
            when: root.body === ChatRowKinds.TaskCard
            ChatBountyCard {
                implicitWidth: 268
                width: 268
                taskId: root.row.taskId
                title: root.row.taskTitle
                urgent: root.row.taskUrgent
                spaceName: root.row.taskSpaceName
                headline: root.row.taskHeadline
                onOpened: (taskId) => root.taskOpened(taskId)
            }
        }
        MadeWhen {
            when: root.body === ChatRowKinds.Expired
            ChatExpiredBubble {
                mine: root.mine
                groupedWithOlder: root.row.groupedWithOlder
                lastInGroup: root.row.lastInGroup
                radius: root.bubbleRadius
                icon: root.row.expiredIcon
                text: root.row.expiredText
            }
        }
        MadeWhen {
            when: root.body === ChatRowKinds.Fallback
            ChatTextBubble {
                mine: root.mine
                groupedWithOlder: root.row.groupedWithOlder
                lastInGroup: root.row.lastInGroup
                radius: root.bubbleRadius
                KitText {
                    objectName: "row-fallback-text"
                    width: Math.min(implicitWidth, root.maxWidth - 28)
                    text: root.row.lineText
                    wrapMode: Text.Wrap
                    maximumLineCount: 40
                    color: root.fallbackColor
                    font.pixelSize: 14
                }
            }
        }
    }
}
