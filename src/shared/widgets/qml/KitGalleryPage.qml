import QtQuick
import Orvane.Widgets

// The gallery's page: one section per part of the kit, in the order of the list.
Flickable {
    id: page
    property OrvaneRoute route: null

    // Opens a demo of one of the sections by name; true when there was one.
    function openDemo(name: string): bool {
        return GalleryDemos.open(page, name)
    }

    contentWidth: width
    contentHeight: column.implicitHeight + 64
    boundsBehavior: Flickable.StopAtBounds
    Accessible.role: Accessible.Pane
    Accessible.name: "组件库"

    Column {
        id: column
        x: Math.max(16, (page.width - width) / 2)
        y: 24
        width: Math.min(page.width - 32, 1100)
        spacing: 12
        VurirePageTitle {
            title: "组件库"
            subtitle: "每个部件的外观与状态，浅色与深色主题各一份。"
            compact: page.width < 600
            count: sections.children.length
        }
        // The sections, one line each; other parts of the kit add theirs here.
        Column {
            id: sections
            width: parent.width
            spacing: 12
            GalleryButtons {}
            GalleryForms {}
            GalleryFrames {}
            GalleryPickers {}
            GalleryDialogs {}
            GalleryMenus {}
            GallerySheets {}
            GalleryRoute {}
            GallerySmallWidgets {}
            GallerySection { title: "轻提示与撤销条"; GalleryToasts { width: Math.min(420, parent.width) } }
            GallerySection { title: "加载、空与出错状态"; GalleryStates { width: Math.min(460, parent.width) } }
            GallerySection { title: "头像"; GalleryAvatars { width: Math.min(460, parent.width) } }
            GallerySection { title: "Bot 状态"; GalleryBotStatus { width: Math.min(460, parent.width) } }
            GallerySection { title: "离线横幅"; GalleryOfflineBanner { width: Math.min(460, parent.width) } }
            GallerySection { title: "新手引导"; GalleryTour { width: Math.min(420, parent.width) } }
            GallerySection { title: "扫码"; GalleryQrScanner {} }
            GallerySection { title: "文字提示"; GalleryToolTips { width: Math.min(460, parent.width); pinned: false } }
            GallerySection {
                title: "输入框与浮层"
                GalleryDemo { name: "popover"; onOpened: inputs.openPopover() }
                GalleryInputs { id: inputs; width: Math.min(460, parent.width) }
            }
        }
    }
}
