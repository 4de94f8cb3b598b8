// Qt Quick's own file dialogs, as the pickers open them over a window when no
// desktop portal answers (QtQuick.Dialogs draws them in the window here).
#include "core/media/native/toolkit_file_picker.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

class ToolkitPickerTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        window = std::make_unique<QQuickWindow>();
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nItem {}\n", QUrl(QStringLiteral("qrc:/toolkit-test/Page.qml")));
        page.reset(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_TRUE(page) << component.errorString().toStdString();
        page->setParentItem(window->contentItem());
        window->resize(800, 600);
        window->show();
    }

    // The dialog the picker has open over the window, once it is there.
    QObject *openDialog(const char *className)
    {
        QObject *found = nullptr;
        waitUntil([&] {
            for (QObject *child : window->findChildren<QObject *>()) {
                if (QLatin1String(child->metaObject()->className()) == QLatin1String(className) &&
                    child->property("visible").toBool())
                    found = child;
            }
            return found != nullptr;
        });
        return found;
    }

    // Clicks a file in the dialog Qt Quick draws (its selection is what accept takes).
    void choose(const QUrl &file)
    {
        for (QObject *child : window->findChildren<QObject *>()) {
            if (child->inherits("QQuickFileDialogImpl") && child->property("visible").toBool())
                child->setProperty("selectedFile", file);
        }
    }

    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> page;
    ToolkitFilePicker picker{[this] { return window.get(); }};
};

TEST_F(ToolkitPickerTest, ImagesFilesAndFoldersThroughTheWindowsOwnDialogs)
{
    ASSERT_TRUE(runUntil(picker.available())) << "qml6-module-qtquick-dialogs must be installed";
    const QString a = QDir(home.path()).filePath("图 1.png");
    writeFile(a, "png");

    // Images, several: the image filter over the pictures; cancelled: nothing.
    auto picking = picker.openFiles(FilePicker::Filter::images, true);
    QObject *dialog = openDialog("QQuickFileDialog");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->property("title").toString(), "选择图片");
    EXPECT_EQ(dialog->property("fileMode").toInt(), 1);
    EXPECT_TRUE(dialog->property("nameFilters").toStringList().value(0).startsWith("图片 (*.jpg"));
    EXPECT_EQ(dialog->property("parentWindow").value<QWindow *>(), window.get());
    QMetaObject::invokeMethod(dialog, "reject");
    EXPECT_TRUE(runUntil(std::move(picking)).isEmpty());

    // Any file, one: the chosen file as a local path.
    picking = picker.openFiles(FilePicker::Filter::anyFile, false);
    dialog = openDialog("QQuickFileDialog");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->property("title").toString(), "选择文件");
    EXPECT_EQ(dialog->property("fileMode").toInt(), 0);
    EXPECT_FALSE(dialog->property("nameFilters").toStringList().join(' ').contains("图片"));
    choose(QUrl::fromLocalFile(a));
    QMetaObject::invokeMethod(dialog, "accept");
    EXPECT_EQ(runUntil(std::move(picking)), QStringList{a});

    // Any file of some extensions: the dialog offers only those names.
    picking = picker.openFiles(FilePicker::Filter::anyFile, false, {QStringLiteral("md"), QStringLiteral("png")});
    dialog = openDialog("QQuickFileDialog");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->property("nameFilters").toStringList(), QStringList{"文件 (*.md *.MD *.png *.PNG)"});
    QMetaObject::invokeMethod(dialog, "reject");
    EXPECT_TRUE(runUntil(std::move(picking)).isEmpty());

    // Saving: the suggested name is preselected.
    auto saving = picker.saveFile(QStringLiteral("任务.ndjson"), QStringLiteral("application/x-ndjson"));
    dialog = openDialog("QQuickFileDialog");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->property("fileMode").toInt(), 2);
    const QUrl suggested = dialog->property("selectedFile").toUrl();
    EXPECT_EQ(QFileInfo(suggested.toLocalFile()).fileName(), "任务.ndjson");
    QMetaObject::invokeMethod(dialog, "accept");
    EXPECT_EQ(runUntil(std::move(saving)), std::optional<QString>(suggested.toLocalFile()));

    // A folder, titled as asked.
    const QString folder = QDir(home.path()).filePath("项目 A");
    QDir().mkpath(folder);
    auto choosing = picker.openFolder(QStringLiteral("选择本地工作区目录"));
    dialog = openDialog("QQuickFolderDialog");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->property("title").toString(), "选择本地工作区目录");
    dialog->setProperty("selectedFolder", QUrl::fromLocalFile(folder));
    QMetaObject::invokeMethod(dialog, "accept");
    EXPECT_EQ(runUntil(std::move(choosing)), std::optional<QString>(folder));
}

TEST_F(ToolkitPickerTest, AWindowThatGoesWhileTheDialogIsOpenEndsItAsCancelled)
{
    auto picking = picker.openFiles(FilePicker::Filter::images, false);
    ASSERT_TRUE(openDialog("QQuickFileDialog"));
    page.reset();
    window.reset();
    EXPECT_TRUE(runUntil(std::move(picking)).isEmpty());

    // The module is there, but no window to open a dialog over: no dialog at all.
    EXPECT_TRUE(runUntil(picker.available()));
    bool unanswered = false;
    try {
        runUntil(picker.openFiles(FilePicker::Filter::anyFile, false));
    } catch (const PickerUnanswered &) {
        unanswered = true;
    }
    EXPECT_TRUE(unanswered);
}

} // namespace
