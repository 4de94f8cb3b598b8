#include "screenshot_runner.h"

namespace orvane::screenshots {

const std::vector<Page> &pages()
{
    static const QString gallery = QStringLiteral("qrc:/Orvane/Widgets/KitGallery.qml");
    static const QString editorKit = QStringLiteral("qrc:/screenshots/EditorKitPage.qml");
    static const std::vector<QSize> phoneAndDesktop{{390, 844}, {1280, 900}};
    static const std::vector<Page> list{
        // name                 source    sizes            demo             full height
        {QStringLiteral("kit-gallery"), gallery, phoneAndDesktop, {}, true},
        {QStringLiteral("kit-dialog"), gallery, {{599, 800}, {600, 800}}, QStringLiteral("dialog")},
        {QStringLiteral("kit-confirm"), gallery, phoneAndDesktop, QStringLiteral("confirm")},
        {QStringLiteral("kit-prompt"), gallery, phoneAndDesktop, QStringLiteral("prompt")},
        {QStringLiteral("kit-action-sheet"), gallery, phoneAndDesktop, QStringLiteral("action-sheet")},
        {QStringLiteral("kit-menu"), gallery, phoneAndDesktop, QStringLiteral("menu")},
        {QStringLiteral("kit-popconfirm"), gallery, phoneAndDesktop, QStringLiteral("popconfirm")},
        {QStringLiteral("kit-sheet"), gallery, phoneAndDesktop, QStringLiteral("sheet")},
        {QStringLiteral("kit-picker"), gallery, phoneAndDesktop, QStringLiteral("picker")},
        {QStringLiteral("editor-kit"), editorKit, phoneAndDesktop, {}, true},
    };
    return list;
}

} // namespace orvane::screenshots
